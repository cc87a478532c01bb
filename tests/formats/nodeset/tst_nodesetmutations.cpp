// Damaged NodeSet2 files: a seeded mutation loop over shipped models and
// every input that once broke the readers. A refused file says why at
// level 0 and leaves the address space exactly as it was; an accepted one
// can be written again, into a file that parses and validates, or the
// export fails with a level-0 line.
//
// QUORVELLE_NODESET_MUTATIONS=<rounds> runs a long loop (the base model and
// the companion models that need the ones below them join the sources);
// QUORVELLE_NODESET_MUTATION_SEED=<n> picks another seed.

#include "addressspacecomparison.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "namespacefixture.h"
#include "nodesetmutator.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file to damage and what must be loaded before it.
struct Source
{
    QString file;
    QStringList prerequisites; // shipped model names, in order
    bool fixtureBase = false;  // the small standard address space instead
};

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString firstLines(const QStringList& lines)
{
    return lines.mid(0, 12).join(QLatin1Char('\n'));
}

} // namespace

class TestNodeSetMutations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void brokenInputs_data();
    void brokenInputs();
    void mutatedFiles();

private:
    // Builds the address space a source is read into, unless it stands.
    void prepare(const Source& source);
    // Empty when the input was handled soundly; `accepted` tells how.
    QStringList check(const QString& path, bool* accepted = nullptr, bool* errorLine = nullptr);

    QTemporaryDir m_dir;
    QString m_prepared; // key of the address space that stands
    AddressSpaceSnapshot m_before;
};

void TestNodeSetMutations::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestNodeSetMutations::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestNodeSetMutations::prepare(const Source& source)
{
    const QString key = (source.fixtureBase ? QStringLiteral("fixture|") : QStringLiteral("|"))
        + source.prerequisites.join(QLatin1Char('|'));
    if (key == m_prepared)
        return;
    NamespaceFixture::reset();
    if (source.fixtureBase)
        NamespaceFixture::buildBaseModel();
    TraceCapture quiet;
    for (const QString& name : source.prerequisites)
        QVERIFY2(importModelFile(shippedModelFile(name)), qPrintable(name));
    m_before = snapshotWholeAddressSpace();
    m_prepared = key;
}

QStringList TestNodeSetMutations::check(const QString& path, bool* accepted, bool* errorLine)
{
    bool imported = false;
    QStringList problems;
    QStringList uris;
    {
        TraceCapture trace;
        std::unique_ptr<AbstractImporter> importer(createImporter(path));
        imported = importer && importer->import(path);
        if (imported)
            uris = importer->namespaceUris();
        const QStringList errors = trace.lines(0);
        if (errorLine)
            *errorLine = !errors.isEmpty();
        if (!imported) {
            bool named = false;
            for (const QString& line : errors)
                named = named || line.contains(path);
            if (!named)
                problems.append(QStringLiteral("refused without a level-0 line naming the file: ")
                                + trace.lines().join(QLatin1String(" / ")));
        }
    }
    if (accepted)
        *accepted = imported;
    if (!imported) {
        problems += compareSnapshots(m_before, snapshotWholeAddressSpace());
        return problems;
    }

    // What came in goes out again, into a file that can be read, or not at all.
    for (int i = 0; i < uris.size(); ++i) {
        const QString exported = m_dir.filePath(QStringLiteral("again-%1.xml").arg(i));
        QFile::remove(exported);
        TraceCapture trace;
        XmlWriterNewSchema writer;
        if (!writer.write(exported, uris.at(i))) {
            if (trace.lines(0).isEmpty())
                problems.append(QStringLiteral("export of %1 failed without a level-0 line").arg(uris.at(i)));
            if (QFileInfo::exists(exported))
                problems.append(QStringLiteral("failed export of %1 left a file").arg(uris.at(i)));
            if (errorLine)
                *errorLine = true;
            continue;
        }
        QFile file(exported);
        if (!file.open(QIODevice::ReadOnly) || !validateXmlData(nodeSetEntrySchema(), file.readAll(), exported))
            problems.append(QStringLiteral("export of %1 does not validate: ").arg(uris.at(i))
                            + trace.lines(0).join(QLatin1String(" / ")));
    }
    m_prepared.clear();
    return problems;
}

void TestNodeSetMutations::brokenInputs_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets-broken"));
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << dir.filePath(file);
    if (files.isEmpty())
        QTest::newRow("none") << QString();
}

void TestNodeSetMutations::brokenInputs()
{
    QFETCH(QString, path);
    QVERIFY2(!path.isEmpty(), "tests/data/nodesets-broken holds no kept inputs");
    // Every kept input was damaged from a model that needs only the base
    // model, and is read on the small standard address space.
    prepare({QString(), {}, true});
    bool errorLine = false;
    const QStringList problems = check(path, nullptr, &errorLine);
    QVERIFY2(problems.isEmpty(), qPrintable(firstLines(problems)));
    QVERIFY(errorLine);
}

void TestNodeSetMutations::mutatedFiles()
{
    const int requested = qEnvironmentVariableIntValue("QUORVELLE_NODESET_MUTATIONS");
    const bool longRun = requested > 0;
    const int rounds = longRun ? requested : 40;
    bool seedGiven = false;
    const int seed = qEnvironmentVariableIntValue("QUORVELLE_NODESET_MUTATION_SEED", &seedGiven);

    // Models that need only the base model are read on the small standard
    // address space: quick to build and to compare.
    QList<Source> sources{{QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"), {}, true},
                          {QStringLiteral("GDS/Opc.Ua.Gds.NodeSet2.xml"), {}, true},
                          {QStringLiteral("PackML/Opc.Ua.PackML.NodeSet2.xml"), {}, true}};
    if (longRun) {
        const QString base = QStringLiteral("models/Opc.Ua.NodeSet2.xml");
        const QString di = QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml");
        const QString ia = QStringLiteral("IA/Opc.Ua.IA.NodeSet2.xml");
        const QString machinery = QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml");
        sources += {{base, {}, false},
                    {di, {base}, false},
                    {ia, {base, di}, false},
                    {machinery, {base, di}, false},
                    {QStringLiteral("Robotics/Opc.Ua.Robotics.NodeSet2.xml"), {base, di}, false},
                    {QStringLiteral("AutoID/Opc.Ua.AutoID.NodeSet2.xml"), {base, di}, false},
                    {QStringLiteral("ADI/Opc.Ua.Adi.NodeSet2.xml"), {base, di}, false},
                    {QStringLiteral("Machinery/Opc.Ua.Machinery.Examples.NodeSet2.xml"), {base, di, machinery},
                     false},
                    {QStringLiteral("IA/Opc.Ua.IA.NodeSet2.examples.xml"), {base, di, ia}, false}};
    }
    QList<NodeSetMutator> mutators;
    for (const Source& source : std::as_const(sources)) {
        QFile file(shippedModelFile(source.file));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(source.file));
        mutators.append(NodeSetMutator(file.readAll()));
    }

    QRandomGenerator random(seedGiven ? quint32(seed) : 20250117u);
    const QString input = m_dir.filePath(QStringLiteral("mutated.xml"));
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        const int which = int(random.bounded(quint32(sources.size())));
        const NodeSetMutator::Mutation mutation = mutators.at(which).mutate(random);
        prepare(sources.at(which));
        QVERIFY(writeBytes(input, mutation.bytes));
        bool wasAccepted = false;
        const QStringList problems = check(input, &wasAccepted);
        accepted += wasAccepted ? 1 : 0;
        if (!problems.isEmpty()) {
            const QString kept = QDir::temp().filePath(QStringLiteral("nodeset-mutation-%1.xml").arg(round));
            writeBytes(kept, mutation.bytes);
            QFAIL(qPrintable(QStringLiteral("round %1, %2 of %3 (input kept as %4):\n%5")
                                 .arg(round)
                                 .arg(mutation.description, sources.at(which).file, kept, firstLines(problems))));
        }
    }
    qInfo("%d rounds, %d damaged files accepted", rounds, accepted);
}

QUORVELLE_TEST_MAIN(TestNodeSetMutations)
#include "tst_nodesetmutations.moc"
