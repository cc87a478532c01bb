/*
 * Locates the NodeSet files the tests work on, imports them, and writes namespaces back out as
 * XML. The list of relative names is the base for the full paths and the test rows, so its order
 * decides both the import order and the row index. Exports go through writeNodeSets to numbered
 * files, which are then read back and joined into one byte array for comparison. The marked base
 * model is made by editing the shipped text, not by importing and exporting it.
 */
#include "shippedmodels.h"

#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <memory>

// QUORVELLE_TEST_DATA has to be a string literal, since it is joined to its neighbours at compile
// time.
QString shippedModelFile(const QString& relative)
{
    if (relative.startsWith(QLatin1String("models/")))
        return QStringLiteral(QUORVELLE_TEST_DATA "/../../") + relative;
    return QStringLiteral(QUORVELLE_TEST_DATA "/nodesets/") + relative;
}

const QStringList& shippedModelNames()
{
    static const QStringList names{
        QStringLiteral("models/Opc.Ua.NodeSet2.xml"),
        QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"),
        QStringLiteral("IA/Opc.Ua.IA.NodeSet2.xml"),
        QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml"),
        QStringLiteral("Robotics/Opc.Ua.Robotics.NodeSet2.xml"),
        QStringLiteral("PackML/Opc.Ua.PackML.NodeSet2.xml"),
        QStringLiteral("AutoID/Opc.Ua.AutoID.NodeSet2.xml"),
        QStringLiteral("ADI/Opc.Ua.Adi.NodeSet2.xml"),
        QStringLiteral("GDS/Opc.Ua.Gds.NodeSet2.xml"),
        QStringLiteral("IA/Opc.Ua.IA.NodeSet2.examples.xml"),
        QStringLiteral("Machinery/Opc.Ua.Machinery.Examples.NodeSet2.xml"),
    };
    return names;
}

QStringList shippedModelFiles()
{
    QStringList files;
    for (const QString& name : shippedModelNames())
        files.append(shippedModelFile(name));
    return files;
}

void addShippedModelRows()
{
    QTest::addColumn<int>("index");
    const QStringList names = shippedModelNames();
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(QFileInfo(names.at(i)).fileName())) << i;
}

bool importModelFile(const QString& fileName, QString* uri)
{
    std::unique_ptr<AbstractImporter> importer(createImporter(fileName));
    if (!importer || !importer->import(fileName))
        return false;
    // Written only after a successful import; on failure the caller's string keeps its old value.
    if (uri)
        *uri = importer->namespaceUri();
    return true;
}

QByteArray fileContents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeNodeSets(const QString& directory, const QStringList& uris, const QString& prefix, QStringList& files)
{
    for (qsizetype i = 0; i < uris.size(); ++i) {
        // The name is appended before the write, so after a failure the last entry of files is the
        // one that failed.
        files.append(QDir(directory).filePath(QStringLiteral("%1-%2.xml").arg(prefix).arg(i)));
        XmlWriterNewSchema writer;
        if (!writer.write(files.last(), uris.at(i)))
            return false;
    }
    return true;
}

QByteArray exportedNodeSets(const QString& directory, const QStringList& uris)
{
    // Counts calls over the whole process, failed ones included: the first call writes
    // export0-0.xml, export0-1.xml and so on, the next starts at export1-0.xml, so an earlier
    // export in the same directory is not overwritten.
    static int round = 0;
    QStringList files;
    if (!writeNodeSets(directory, uris, QStringLiteral("export%1").arg(round++), files))
        return QByteArray("<export failed>");
    QByteArray bytes;
    for (const QString& file : files)
        bytes += fileContents(file);
    return bytes;
}

QStringList designToolOnlyNodeIds()
{
    return {QStringLiteral("i=3062"), QStringLiteral("i=3063"), QStringLiteral("i=15085")};
}

QString writeDesignToolOnlyBaseModel(const QString& directory)
{
    QByteArray text = fileContents(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")));
    for (const QString& id : designToolOnlyNodeIds()) {
        // The closing quote is part of the search text, so "i=3062" cannot match a longer id such
        // as "i=30620". The new attribute goes right behind that quote. One id that is not found
        // ends the whole call before any file is written.
        const QByteArray tag = "<UAObject NodeId=\"" + id.toLatin1() + "\"";
        const qsizetype at = text.indexOf(tag);
        if (at < 0)
            return QString();
        text.insert(at + tag.size(), " DesignToolOnly=\"true\"");
    }
    const QString fileName = QDir(directory).filePath(QStringLiteral("Opc.Ua.NodeSet2.xml"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return fileName;
}
