/*
 * Imports a small NodeSet with deliberate faults and checks the exact sequence of trace lines that
 * the repairs give, then the repaired nodes. The base model is loaded once for all rows, since the
 * test model refers to its nodes. Each row writes its user setting and model file before the
 * import and captures the trace around it. At the end a row deletes its own nodes and then its
 * namespace, so that the next one finds only the base model.
 */
#include "namespacefixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/xmlmodelinput.h"

#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One fault for each repair that the NodeSet reader runs after reading: a
// union definition outside Union with a field of an unknown DataType, an
// Object without TypeDefinition, no ParentNodeId at all and an array in a
// scalar Variable.
const char* const model =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
    "xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">\n"
    "<NamespaceUris><Uri>http://example.com/order/</Uri></NamespaceUris>\n"
    "<Models><Model ModelUri=\"http://example.com/order/\"><RequiredModel ModelUri=\"http://opcfoundation.org/UA/\"/>"
    "</Model></Models>\n"
    "<Aliases><Alias Alias=\"HasSubtype\">i=45</Alias><Alias Alias=\"HasTypeDefinition\">i=40</Alias>"
    "<Alias Alias=\"Int32\">i=6</Alias></Aliases>\n"
    "<UADataType NodeId=\"ns=1;i=10\" BrowseName=\"1:U\"><DisplayName>U</DisplayName>"
    "<References><Reference ReferenceType=\"HasSubtype\" IsForward=\"false\">i=22</Reference></References>"
    "<Definition Name=\"1:U\" IsUnion=\"true\"><Field Name=\"f\" DataType=\"ns=1;i=99\"/></Definition></UADataType>\n"
    "<UAObject NodeId=\"ns=1;i=20\" BrowseName=\"1:X\"><DisplayName>X</DisplayName></UAObject>\n"
    "<UAVariable NodeId=\"ns=1;i=30\" BrowseName=\"1:D\" DataType=\"Int32\" ValueRank=\"-1\"><DisplayName>D"
    "</DisplayName><References><Reference ReferenceType=\"HasTypeDefinition\">i=63</Reference></References>"
    "<Value><uax:ListOfInt32><uax:Int32>1</uax:Int32><uax:Int32>2</uax:Int32></uax:ListOfInt32></Value>"
    "</UAVariable>\n"
    "</UANodeSet>\n";

} // namespace

class TestNodeSetImportOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void repairsRunInTheReadersOrder_data();
    void repairsRunInTheReadersOrder();

private:
    // Holds order0.xml and order1.xml, one for each value of the setting.
    QTemporaryDir m_dir;
};

void TestNodeSetImportOrder::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    NamespaceFixture::reset();
    // Keeps a capture in place during the base import; its lines are not looked at.
    TraceCapture quiet;
    const QString base = QStringLiteral(QUORVELLE_TEST_DATA "/../../models/Opc.Ua.NodeSet2.xml");
    std::unique_ptr<AbstractImporter> importer(createImporter(base));
    QVERIFY(importer && importer->import(base));
}

void TestNodeSetImportOrder::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestNodeSetImportOrder::repairsRunInTheReadersOrder_data()
{
    QTest::addColumn<bool>("disableClearing");
    QTest::newRow("clearing on") << false;
    QTest::newRow("clearing off") << true;
}

void TestNodeSetImportOrder::repairsRunInTheReadersOrder()
{
    QFETCH(bool, disableClearing);
    // The setting has to be on disk before the importer runs. With clearing on the file is written
    // empty, so that row tests the default.
    UserSettingsFile::write(disableClearing ? "[Import]\nDisableClearInvalidValues=true\n" : "");
    const QString path = m_dir.filePath(QStringLiteral("order%1.xml").arg(int(disableClearing)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(model);
    file.close();

    // Started after the base import, so the lines compared below come from this model alone.
    TraceCapture trace;
    {
        std::unique_ptr<AbstractImporter> importer(createImporter(path));
        QVERIFY(importer);
        QVERIFY(importer->import(path));
    }
    // The order is the point of the test: union definition, type definition, field data types,
    // parent ids, values. U is a subtype of i=22 although it says IsUnion, which gives the first
    // line. Ids read as namespace:identifier, so 1:99 is the missing type of field f.
    QStringList expected{
        "Wrong Definition for DataType U. Unions have to be subtypes of Union node. Fallback to structure",
        "Node X (1:20) TypeDefinition error",
        "No TypeDefinition set",
        "Setting TypeDefinition to BaseObjectType",
        "DataTypeId (1:99) of field f in structure U (1:10) not found.",
        "Fallback to BaseDataType.",
        QStringLiteral("ParentNodeIds are not set in model %1. Trying to find reasonable ParentNodeIds...").arg(path),
        "Value of 1:30 has invalid ValueRank",
    };
    // The value is reported in both rows, but only the row with clearing on goes on to remove it.
    if (!disableClearing)
        expected.append(QStringLiteral("Invalid values cleared."));
    QCOMPARE(trace.lines(), expected);

    const quint16 ns = quint16(namespaceIndex(QStringLiteral("http://example.com/order/")));
    auto* type = static_cast<UaDataType*>(findNode(UaNodeId(10u, ns)));
    // The cast relies on id 10 being the UADataType of the model. The definition is now a plain
    // structure, as the first trace line announced.
    QCOMPARE(type->definition()->definitionType(), int(DaAbstractEncoding::Structure));
    // The unknown type 1:99 was replaced by i=24, BaseDataType; in the next check the object got
    // i=58, BaseObjectType.
    QCOMPARE(static_cast<DaField*>(type->definition()->child(0))->dataTypeId(), UaNodeId(24u, 0));
    QCOMPARE(findNode(UaNodeId(20u, ns))->typeDefinitionId(), UaNodeId(58u, 0));
    // The array 1, 2 does not fit ValueRank -1. It is gone with clearing on and kept with clearing
    // off.
    QCOMPARE(findNode(UaNodeId(30u, ns))->value().isNull(), !disableClearing);

    // The next row reads the model again into a fresh namespace.
    for (const UaNodeId& id : nodeRegistry().keys()) {
        // Base model nodes must survive, because initTestCase() loads them only once.
        if (id.namespaceIndex() == ns)
            delete findNode(id);
    }
    removeNamespace(QStringLiteral("http://example.com/order/"));
}

QUORVELLE_TEST_MAIN(TestNodeSetImportOrder)
#include "tst_nodesetimportorder.moc"
