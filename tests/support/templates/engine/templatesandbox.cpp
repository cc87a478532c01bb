/*
 * Runs template text through a TemplateProcessor inside a temporary folder and hands back what it
 * wrote. The constructor makes the "out" folder and points the process-wide program folder at the
 * temporary one; the destructor undoes that setting. run() is the whole path: it writes the
 * master, generates with the kept processor and reads the result file. The processor queries the
 * sandbox's own data model, which answers from the registry that loadTemplateTestModels() must
 * have filled before.
 */
#include "templatesandbox.h"

#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "shippedmodels.h"
#include "templates/engine/templateprocessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool loadTemplateTestModels()
{
    // 0 is not tried, 1 loaded, 2 failed. A failure is remembered too, so later calls answer false
    // without importing again.
    static int state = 0;
    if (state == 0) {
        // The && chain keeps the order and stops at the first failure: DI and the fixture are
        // imported on top of the base model.
        const bool loaded = importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")))
                            && importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml")))
                            && importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/templates/fixture.NodeSet2.xml"));
        state = loaded ? 1 : 2;
    }
    return state == 1;
}

quint16 fixtureNamespace()
{
    for (int i = 0; i < namespaceCount(); ++i) {
        if (namespaceUri(quint16(i)) == QLatin1String("http://quorvelle.example/templates/fixture/"))
            return quint16(i);
    }
    // An unknown URI also gives 0, which is the index of the base namespace.
    return 0;
}

TemplateSandbox::TemplateSandbox()
{
    if (m_folder.isValid()) {
        QDir(m_folder.path()).mkpath(QStringLiteral("out"));
        setProgramFolder(m_folder.path());
    }
}

TemplateSandbox::~TemplateSandbox()
{
    // The processor holds a pointer to m_model and works in this folder, so it goes before either
    // is torn down.
    m_processor.reset();
    setProgramFolder(QString());
}

QString TemplateSandbox::outputFolder() const
{
    return path(QStringLiteral("out"));
}

QString TemplateSandbox::path(const QString& name) const
{
    return m_folder.filePath(name);
}

QString TemplateSandbox::write(const QString& name, const QByteArray& text) const
{
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(text);
    return file;
}

QByteArray TemplateSandbox::read(const QString& name) const
{
    QFile in(path(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TemplateProcessor& TemplateSandbox::newProcessor()
{
    // Destroys the old processor before the new one is constructed; the assignment alone would let
    // both exist for a moment. References handed out earlier dangle from here on.
    m_processor.reset();
    m_processor = std::make_unique<TemplateProcessor>(&m_model, outputFolder());
    return *m_processor;
}

TemplateProcessor& TemplateSandbox::processor()
{
    if (!m_processor)
        newProcessor();
    return *m_processor;
}

QByteArray TemplateSandbox::run(const QByteArray& templateText)
{
    // Without this, a run that writes nothing would return the previous run's text instead of an
    // empty array.
    QFile::remove(path(QStringLiteral("out/result.txt")));
    write(QStringLiteral("master.vo2"), "[% OUTPUTNAME OutputPath + \"/result.txt\" %]\n" + templateText);
    processor().generate(path(QStringLiteral("master.vo2")));
    return read(QStringLiteral("out/result.txt"));
}
