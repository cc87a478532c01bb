// Values of option sets below OptionSet in the standard OptionSet body: read
// on import, kept by the consistency check, written back equal to NodeSet2
// XML and to a binary model file.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaoptionset.h"
#include "formats/binary/binaryexporter.h"
#include "namespacefixture.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kUri = QStringLiteral("http://quorvelle.example.org/OptionSets/");

QString fixture()
{
    // QUORVELLE_TEST_DATA has to expand to a string literal, because it is joined with the path at
    // compile time inside QStringLiteral.
    return QStringLiteral(QUORVELLE_TEST_DATA "/optionsets/optionsetvalues.xml");
}

// Each element of the node's value as "DataType value/valid bits" in hex;
// a body that is not an option set as "raw".
QStringList optionSetsOf(quint32 id)
{
    QStringList result;
    const int ns = namespaceIndex(kUri);
    // A negative index means the namespace is not loaded. It is tested before the cast, since -1
    // would turn into the valid looking index 65535.
    RoDidiNode* node = ns < 0 ? nullptr : findNode(UaNodeId(id, quint16(ns)));
    // The marker text makes valuesAreRead fail with a readable difference. valuesComeBack compares
    // two routes only, so it would accept the marker on both sides.
    if (!node)
        return {QStringLiteral("no node")};
    for (const UaExtensionObject& object : extensionObjectsOf(node->value())) {
        if (object.bodyType() != UaExtensionObject::OptionSetBody) {
            result.append(QStringLiteral("raw"));
            continue;
        }
        const UaOptionSet set = object.toOptionSet();
        // Type 3001 with value byte 0x05 and valid bits 0x07 gives "DoorFlags 05/07". toHex()
        // writes two lower case digits per byte, which the expected texts rely on.
        result.append(QStringLiteral("%1 %2/%3")
                          .arg(set.dataTypeId() == UaNodeId(3001u, quint16(ns)) ? QStringLiteral("DoorFlags")
                               : set.dataTypeId() == UaNodeId(3002u, quint16(ns)) ? QStringLiteral("GateFlags")
                                                                                     : set.dataTypeId().toString(),
                               QString::fromLatin1(set.value().toHex()), QString::fromLatin1(set.validBits().toHex())));
    }
    return result;
}

} // namespace

// The imports and exports run once in initTestCase, which fills m_values. The test slots only
// compare stored texts, so they depend neither on their order nor on the models loaded at that
// moment.
class TestOptionSetValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void valuesAreRead_data();
    void valuesAreRead();
    void valuesComeBack_data();
    void valuesComeBack();

private:
    QTemporaryDir m_dir;
    QStringList m_importLines;
    // One list of values per route: "import", "NodeSet2 XML", "binary file".
    QMap<QString, QMap<quint32, QStringList>> m_values;
};

void TestOptionSetValues::initTestCase()
{
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("QUORVELLE_KEEP_EXPORTS"));
    if (!m_dir.autoRemove())
        qInfo().noquote() << "files in" << m_dir.path();
    const QList<quint32> ids{6001, 6002, 6003, 6004};
    // Reads the nodes loaded right now, so it has to run before the next reset. The route is the
    // key under which the values are looked up later.
    auto collect = [&](const QString& route) {
        for (quint32 id : ids)
            m_values[route].insert(id, optionSetsOf(id));
    };
    const QString base = shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"));
    NamespaceFixture::reset();
    QVERIFY(importModelFile(base));
    {
        // The capture covers the fixture's import alone. Lines traced for the base model would
        // otherwise reach the filters in valuesAreRead.
        TraceCapture capture;
        QVERIFY(importModelFile(fixture()));
        m_importLines = capture.lines();
    }
    collect(QStringLiteral("import"));

    TraceCapture quiet;
    QStringList written;
    // Both files are written from the nodes of the first import, hence before the loop below
    // resets them.
    QVERIFY(writeNodeSets(m_dir.path(), {kUri}, QStringLiteral("optionsets"), written));
    BinaryExporter exporter;
    const QString binary = m_dir.filePath(QStringLiteral("optionsets.ua"));
    QVERIFY(exporter.exportModel(binary, kUri));

    for (const QString& file : {written.first(), binary}) {
        // Each file is read into a fresh state holding the base model only, so a value cannot be
        // left over from the fixture or the other route.
        NamespaceFixture::reset();
        QVERIFY(importModelFile(base));
        QVERIFY2(importModelFile(file), qPrintable(file));
        // These names must match the routes in valuesComeBack_data. An unknown route gives an
        // empty list there and the comparison fails.
        collect(file == binary ? QStringLiteral("binary file") : QStringLiteral("NodeSet2 XML"));
    }
}

void TestOptionSetValues::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestOptionSetValues::valuesAreRead_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("scalar under the XML encoding of OptionSet") << 6001u << QStringList{"DoorFlags 05/07"};
    QTest::newRow("array, elements under OptionSet and its encoding")
        << 6002u << QStringList{"DoorFlags 02/07", "DoorFlags 07/07"};
    // 0b is binary 1011: bits 0, 1 and 3 are set out of the four valid ones in 0f.
    QTest::newRow("subtype of a subtype") << 6003u << QStringList{"GateFlags 0b/0f"};
    QTest::newRow("OPC UA Binary body") << 6004u << QStringList{"GateFlags 09/0f"};
}

void TestOptionSetValues::valuesAreRead()
{
    QFETCH(quint32, id);
    QFETCH(QStringList, expected);
    // Nothing was cleared or left undecoded.
    QCOMPARE(m_importLines.filter(QStringLiteral("OptionSet")), QStringList());
    QCOMPARE(m_importLines.filter(QStringLiteral("cleared")), QStringList());
    QCOMPARE(m_values.value(QStringLiteral("import")).value(id), expected);
}

void TestOptionSetValues::valuesComeBack_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<quint32>("id");
    for (const QString& route : {QStringLiteral("NodeSet2 XML"), QStringLiteral("binary file")}) {
        // Two routes with four nodes each give eight rows, so a failure names both the format and
        // the node.
        for (quint32 id : {6001u, 6002u, 6003u, 6004u})
            QTest::newRow(qPrintable(QStringLiteral("%1, node %2").arg(route).arg(id))) << route << id;
    }
}

void TestOptionSetValues::valuesComeBack()
{
    QFETCH(QString, route);
    QFETCH(quint32, id);
    QCOMPARE(m_values.value(route).value(id), m_values.value(QStringLiteral("import")).value(id));
}

QUORVELLE_TEST_MAIN(TestOptionSetValues)
#include "tst_optionsetvalues.moc"
