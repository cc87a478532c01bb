/*
 * Checks the life of a DataType's encoding objects and their dictionary descriptions: finding
 * their ids, creating them, moving them to other ids, deleting, recreating and renaming them. The
 * usual start is pumpWithEncodings(), which sets what namespace 1 supports and then lets the model
 * code build the nodes, while encodingObject() makes a single one by hand where the BrowseName
 * matters. An EncodingIds record carries the binary, XML and JSON ids between reading and
 * applying, and a null member means "none" when read and "leave as it is" when applied. Results
 * are judged by registry lookups, node counts and the modified flag.
 */
#include "core/model/datatypeencodings.h"
#include "core/model/encodingnodes.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/valueextensionobjects.h"
#include "core/model/nodefactory.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaextensionobject.h"
#include "encodingfixture.h"

#include "testmain.h"

#include <QtTest>

using namespace EncodingFixture;

namespace {

// Standard reference i=39, which leads from an encoding object to its description variable. The
// constructor takes the numeric identifier first and the namespace second.
const UaNodeId HasDescription(39u, 0);

// Pump with binary and XML encodings and both descriptions.
UaDataType* pumpWithEncodings()
{
    // Order matters: updateEncodingNodes() works on a whole namespace, so both the flags and the
    // structure must be in place before it. With JSON off and the dictionary on, Pump ends up with
    // two encodings and two descriptions.
    ModelContentInformation::instance()->newModelAdded(1);
    ModelContentInformation::instance()->setHasJsonEncoding(1, false);
    ModelContentInformation::instance()->setHasDictionary(1, true);
    UaDataType* pump = structure(3001, QStringLiteral("Pump"), {ns0(6)});
    updateEncodingNodes(1, EncodingNodeOptions(0, 2));
    return pump;
}

// An encoding object of the DataType made by hand, with the BrowseName given.
RoDidiNode* encodingObject(UaDataType* dataType, quint32 id, const UaQualifiedName& name)
{
    RoDidiNode* node = createNode(RoDidiNode::Object, ns1(id));
    node->setBrowseName(name);
    node->setDisplayName(UaLocalizedText(name.name(), QString()));
    node->setTypeDefinitionId(ns0(StandardNodeIds::DataTypeEncodingType));
    // Adds the reference from the DataType's side and attaches no description. The node is thus a
    // bare encoding, recognised by its BrowseName.
    dataType->addForwardReference(node->nodeId(), UaNodeId(StandardNodeIds::HasEncoding, 0));
    return node;
}

} // namespace


class TestDataTypeEncodings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void encodingIds();
    void encodingIdsByBrowseName_data();
    void encodingIdsByBrowseName();
    void createFromJsonOnlyRecord();
    void applyEncodingIds_data();
    void applyEncodingIds();
    void deleteEncodingNodes();
    void deleteWithSharedDescription();
    void recreateEncodingNodes_data();
    void recreateEncodingNodes();
    void renameDescriptions();
};

// Unlike a test of values, most tests here do not look at the modified flag; those that do empty
// the set themselves just before the call.
void TestDataTypeEncodings::init()
{
    reset();
    buildBaseModel();
}

// Two ways to the same nodes must agree: classifyEncodingNodes() gives the nodes,
// encodingIdsOfDataType() their ids. JSON stays null as the namespace has none.
void TestDataTypeEncodings::encodingIds()
{
    UaDataType* pump = pumpWithEncodings();
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(pump, binary, xml, json);
    const EncodingIds ids = encodingIdsOfDataType(pump);
    QCOMPARE(ids.binary(), binary->nodeId());
    QCOMPARE(ids.xml(), xml->nodeId());
    QVERIFY(ids.json().isNull());
    // A DataType without encoding objects gives a record of nulls rather than an error.
    QVERIFY(encodingIdsOfDataType(structure(3002, QStringLiteral("Bare"))).binary().isNull());
}

// Objects are matched by their BrowseName in namespace 0 only.
void TestDataTypeEncodings::encodingIdsByBrowseName_data()
{
    QTest::addColumn<UaQualifiedName>("name");
    QTest::addColumn<int>("member"); // 0 binary, 1 XML, 2 JSON, -1 none

    QTest::newRow("only Default XML") << UaQualifiedName(QStringLiteral("Default XML"), 0) << 1;
    QTest::newRow("only Default JSON") << UaQualifiedName(QStringLiteral("Default JSON"), 0) << 2;
    QTest::newRow("Default Binary outside namespace 0") << UaQualifiedName(QStringLiteral("Default Binary"), 1)
                                                        << -1;
    // The name must match in full: "Default Bin" is the start of "Default Binary" and is still not
    // accepted.
    QTest::newRow("another name") << UaQualifiedName(QStringLiteral("Default Bin"), 0) << -1;
}

void TestDataTypeEncodings::encodingIdsByBrowseName()
{
    QFETCH(UaQualifiedName, name);
    QFETCH(int, member);

    UaDataType* valve = structure(3005, QStringLiteral("Valve"));
    encodingObject(valve, 9100, name);
    const EncodingIds ids = encodingIdsOfDataType(valve);
    // At most one member is expected to hold 1:9100. With -1 all three comparisons are against a
    // null id.
    QCOMPARE(ids.binary(), member == 0 ? ns1(9100) : UaNodeId());
    QCOMPARE(ids.xml(), member == 1 ? ns1(9100) : UaNodeId());
    QCOMPARE(ids.json(), member == 2 ? ns1(9100) : UaNodeId());

    // A record of the nulls it gave back moves nothing.
    ModifiedNamespaces::instance()->takeModified();
    ::applyEncodingIds(valve, EncodingIds());
    // The object survives even in the rows where it was not recognised, so applying nulls neither
    // deletes nor re-keys it.
    QVERIFY(findNode(ns1(9100)));
    QCOMPARE(encodingIdsOfDataType(valve).binary(), ids.binary());
    QVERIFY(!ModifiedNamespaces::instance()->isModified(1));
}

// A namespace without JSON encodings gets no JSON object from a record
// that names only one; the two others get ids of their own.
void TestDataTypeEncodings::createFromJsonOnlyRecord()
{
    ModelContentInformation::instance()->newModelAdded(1);
    ModelContentInformation::instance()->setHasJsonEncoding(1, false);
    ModelContentInformation::instance()->setHasDictionary(1, false);
    UaDataType* motor = structure(3010, QStringLiteral("Motor"));

    ::createEncodingNodes(motor, EncodingIds(UaNodeId(), UaNodeId(), ns1(9003)));
    const EncodingIds ids = encodingIdsOfDataType(motor);
    QVERIFY(ids.json().isNull());
    QVERIFY(!findNode(ns1(9003)));
    QVERIFY(!ids.binary().isNull() && !ids.xml().isNull());
    // The ids are chosen by the call, so their values are not fixed here, only the rules:
    // different from each other, in the namespace of the DataType, and equal neither to the
    // DataType's id nor to the JSON id that was passed but not used.
    QVERIFY(ids.binary() != ids.xml());
    for (const UaNodeId& id : {ids.binary(), ids.xml()}) {
        QCOMPARE(id.namespaceIndex(), quint16(1));
        QVERIFY(id != motor->nodeId());
        QVERIFY(id != ns1(9003));
    }
}

// The two flags say whether an encoding is expected at the given id or at the one it had before.
void TestDataTypeEncodings::applyEncodingIds_data()
{
    QTest::addColumn<UaNodeId>("binary");
    QTest::addColumn<UaNodeId>("xml");
    QTest::addColumn<UaNodeId>("json");
    QTest::addColumn<bool>("binaryMoves");
    QTest::addColumn<bool>("xmlMoves");

    QTest::newRow("both new") << ns1(9001) << ns1(9002) << UaNodeId() << true << true;
    // Traced: binary is null, so it stays; XML goes to 1:9002; 1:9003 has no JSON object to move
    // and none is created for it.
    QTest::newRow("null keeps, JSON without encoding ignored") << UaNodeId() << ns1(9002) << ns1(9003) << false
                                                               << true;
    QTest::newRow("nothing") << UaNodeId() << UaNodeId() << UaNodeId() << false << false;
}

void TestDataTypeEncodings::applyEncodingIds()
{
    QFETCH(UaNodeId, binary);
    QFETCH(UaNodeId, xml);
    QFETCH(UaNodeId, json);
    QFETCH(bool, binaryMoves);
    QFETCH(bool, xmlMoves);

    UaDataType* pump = pumpWithEncodings();
    const EncodingIds before = encodingIdsOfDataType(pump);
    // The pointers are fetched under the old ids, so the later lookups can prove that the node
    // moved and was not replaced by a new one.
    RoDidiNode* binaryNode = findNode(before.binary());
    RoDidiNode* xmlNode = findNode(before.xml());
    ModifiedNamespaces::instance()->takeModified();

    ::applyEncodingIds(pump, EncodingIds(binary, xml, json));
    const EncodingIds after = encodingIdsOfDataType(pump);
    QCOMPARE(after.binary(), binaryMoves ? binary : before.binary());
    QCOMPARE(after.xml(), xmlMoves ? xml : before.xml());
    QVERIFY(after.json().isNull());
    QVERIFY(!findNode(json));
    // The same nodes, re-keyed in the registry.
    QCOMPARE(findNode(after.binary()), binaryNode);
    QCOMPARE(findNode(after.xml()), xmlNode);
    // One moved id is enough to mark the namespace; a record that moves nothing leaves it
    // unmarked.
    QCOMPARE(ModifiedNamespaces::instance()->isModified(1), binaryMoves || xmlMoves);

    // The record it now holds changes nothing.
    ModifiedNamespaces::instance()->takeModified();
    ::applyEncodingIds(pump, after);
    QCOMPARE(encodingIdsOfDataType(pump).binary(), after.binary());
    QVERIFY(!ModifiedNamespaces::instance()->isModified(1));
}

void TestDataTypeEncodings::deleteEncodingNodes()
{
    UaDataType* pump = pumpWithEncodings();
    structure(3002, QStringLiteral("Valve"));
    // The second run gives Valve its encodings, since Pump's were made before Valve existed. The
    // count is taken after it, so both types are included.
    updateEncodingNodes(1, EncodingNodeOptions(0, 2));
    const int count = nodeCount(1);
    ::deleteEncodingNodes(pump);
    // Two encodings and two descriptions gone, Valve's untouched.
    QCOMPARE(nodeCount(1), count - 4);
    QVERIFY(encodingNodes(pump).isEmpty());
    QCOMPARE(encodingNodes(findNode(ns1(3002))).size(), 2);

    ::deleteEncodingNodes(pump);
    // A second call finds no encodings and removes nothing, so deleting may be repeated.
    QCOMPARE(nodeCount(1), count - 4);
}

// A description that two encodings refer to must be deleted once. Here the binary one is reached
// twice and the XML one once, and still four nodes disappear: two encodings and two descriptions.
void TestDataTypeEncodings::deleteWithSharedDescription()
{
    UaDataType* pump = pumpWithEncodings();
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(pump, binary, xml, json);
    // The binary description is also reached from the XML encoding.
    xml->addForwardReference(descriptionNode(binary)->nodeId(), HasDescription);
    const int count = nodeCount(1);
    ::deleteEncodingNodes(pump);
    QCOMPARE(nodeCount(1), count - 4);
}

void TestDataTypeEncodings::recreateEncodingNodes_data()
{
    QTest::addColumn<bool>("updateValues");
    QTest::newRow("values kept") << false;
    QTest::newRow("values re-pointed") << true;
}

// Recreating replaces the nodes under new ids, whereas applyEncodingIds() keeps the nodes and
// changes their keys. Values that name the old binary encoding are followed only when updateValues
// asks for it.
void TestDataTypeEncodings::recreateEncodingNodes()
{
    QFETCH(bool, updateValues);
    UaDataType* pump = pumpWithEncodings();
    const EncodingIds before = encodingIdsOfDataType(pump);
    UaExtensionObject object;
    object.setBinaryBody(QByteArray("\x00\x00\x00\x07", 4));
    // The value must point to the old binary encoding before the call, or the two rows could not
    // be told apart.
    object.setTypeId(before.binary());
    RoDidiNode* speed = variable(6100, QStringLiteral("Speed"), pump->nodeId());
    speed->setValue(extensionObjectValue(object));

    ::recreateEncodingNodes(pump, pump->nodeId(), EncodingIds(ns1(9001), ns1(9002), UaNodeId()), updateValues);
    const EncodingIds after = encodingIdsOfDataType(pump);
    QCOMPARE(after.binary(), ns1(9001));
    QCOMPARE(after.xml(), ns1(9002));
    QVERIFY(!findNode(before.binary()));
    RoDidiNode* binary = findNode(ns1(9001));
    // The new encoding gets a description as well, and its value is the name of the type, "Pump".
    QVERIFY(descriptionNode(binary));
    QCOMPARE(descriptionNode(binary)->value().toString(), QStringLiteral("Pump"));

    const QList<UaExtensionObject> objects = extensionObjectsOf(speed->value());
    QCOMPARE(objects.size(), 1);
    // Without the update the value keeps the id of a node that no longer exists.
    QCOMPARE(objects.first().typeId(), updateValues ? ns1(9001) : before.binary());
}

// The second argument becomes the BrowseName and DisplayName of both descriptions, the third goes
// into their values. Passing Pump2 and Pump shows that the two are independent: names read Pump2,
// while the values still select Pump, in the XML case inside an XPath expression.
void TestDataTypeEncodings::renameDescriptions()
{
    UaDataType* pump = pumpWithEncodings();
    // A QPointer starts as null and becomes null again if its node is deleted, so a non-null
    // result means a description that still exists.
    QPointer<RoDidiNode> binaryDescription;
    QPointer<RoDidiNode> xmlDescription;
    renameDataTypeDescriptions(pump, UaQualifiedName(QStringLiteral("Pump2"), 1), QStringLiteral("Pump"),
                               binaryDescription, xmlDescription);
    QVERIFY(binaryDescription && xmlDescription);
    QVERIFY(binaryDescription != xmlDescription);
    for (RoDidiNode* description : {binaryDescription.data(), xmlDescription.data()}) {
        QCOMPARE(description->browseName(), UaQualifiedName(QStringLiteral("Pump2"), 1));
        QCOMPARE(description->displayName(), UaLocalizedText(QStringLiteral("Pump2"), QString()));
    }
    QCOMPARE(binaryDescription->value().toString(), QStringLiteral("Pump"));
    QCOMPARE(xmlDescription->value().toString(), QStringLiteral("//xs:element[@name='Pump']"));

    // Still the old BrowseName on the DataType, but no variable of that name
    // any more: the out-arguments stay as they are.
    QPointer<RoDidiNode> binaryAgain;
    // New, null pointers are needed for this second call; the ones above are already set and would
    // hide that nothing was written.
    QPointer<RoDidiNode> xmlAgain;
    renameDataTypeDescriptions(pump, UaQualifiedName(QStringLiteral("Pump3"), 1), QStringLiteral("Pump3"),
                               binaryAgain, xmlAgain);
    QVERIFY(!binaryAgain && !xmlAgain);
}

QUORVELLE_TEST_MAIN(TestDataTypeEncodings)
#include "tst_datatypeencodings.moc"
