/*
 * Checks how the encoding Objects of structure DataTypes (Default Binary, Default XML and Default
 * JSON), their descriptions and the dictionaries holding these are created, completed and removed.
 * Before each test init() rebuilds the model with the structures Pump and Valve in namespace 1.
 * The tests then run one call, read the graph back through encodingNodes, classifyEncodingNodes
 * and descriptionNode, and look at the modified mark of the namespace. That mark and the node
 * registry are state shared by the whole process, so a test clears the marks right before the call
 * it wants to judge. Where a slot has the name of the function under test, the leading :: is
 * needed to reach the function instead of the slot.
 */
#include "core/model/encodingnodes.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "encodingfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace EncodingFixture;

namespace {

// HasEncoding leads from a DataType to its encoding Objects, HasDescription from an encoding to
// the Variable that describes it.
const UaNodeId HasEncoding(38u, 0);
const UaNodeId HasDescription(39u, 0);

// A null entry turns into the text "null", so a list with a dead node fails the comparison with a
// readable difference instead of crashing.
QStringList names(const QList<RoDidiNode*>& nodes)
{
    QStringList result;
    for (RoDidiNode* node : nodes)
        result.append(node ? node->browseName().name() : QStringLiteral("null"));
    return result;
}

// Sorted, so that the comparison does not depend on the order in which the encodings were added.
// Expected lists must therefore be in alphabetical order: Binary, JSON, XML.
QStringList sortedEncodingNames(RoDidiNode* type)
{
    QStringList result = targetNames(type, HasEncoding);
    result.sort();
    return result;
}

// Sums the HasDescription targets over the encodings of the type. A complete type gives 2, one for
// binary and one for XML, as the JSON encoding has no description.
int descriptionCount(RoDidiNode* type)
{
    int count = 0;
    for (const QPointer<RoDidiNode>& encoding : encodingNodes(type))
        count += targetNames(encoding.data(), HasDescription).size();
    return count;
}

// Both pointers are cleared before the search, so a dictionary that is not found reads as null
// whatever the caller passed in. Tests that delete a dictionary and call this again with the same
// variables depend on it.
void dictionaries(RoDidiNode*& binary, RoDidiNode*& xml)
{
    binary = nullptr;
    xml = nullptr;
    findDictionaryNodes(1, binary, xml);
}

} // namespace

class TestEncodingNodes : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void updateEncodingNodes_data();
    void updateEncodingNodes();
    void createdShapes();
    void missingPiecesCompleted();
    void namespacesWithoutStructures_data();
    void namespacesWithoutStructures();
    void structureTypesOfNamespace();
    void subtypeLoopEnds();
    void classifyTakesLastOfEqualNames();
    void createEncodingNodes_data();
    void createEncodingNodes();
    void createEncodingNodesWithTakenId();
    void binaryDictionaryWithoutXmlDictionary();
    void encodingSymbolicNames_data();
    void encodingSymbolicNames();
};

// QtTest runs this before each test function and again before each data row, so no row sees nodes
// left by an earlier one.
void TestEncodingNodes::init()
{
    reset();
    buildBaseModel();
    structure(3001, QStringLiteral("Pump"), {ns0(6)});
    structure(3002, QStringLiteral("Valve"), {ns0(12)});
    // Building the structures may mark namespace 1 as modified. Taking the marks here, with the
    // result dropped, lets the tests start from a clear state.
    ModifiedNamespaces::instance()->takeModified();
}

// The column "result" holds the names of the nodes the call returns. They are the two systems when
// the dictionary pair is created or removed, and none when the pair stays as it was. The rows also
// show the JSON modes: 0 adds the JSON encoding, 1 drops it, and 2 leaves it as found.
void TestEncodingNodes::updateEncodingNodes_data()
{
    QTest::addColumn<bool>("startComplete");
    QTest::addColumn<int>("withoutDictionary");
    QTest::addColumn<int>("jsonMode");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QStringList>("encodings");
    QTest::addColumn<int>("descriptions");
    QTest::addColumn<bool>("hasDictionaries");

    // The order counts here, because the returned list is compared unsorted.
    const QStringList systems{QStringLiteral("OPC Binary"), QStringLiteral("XML Schema")};
    const QStringList all{QStringLiteral("Default Binary"), QStringLiteral("Default JSON"),
                          QStringLiteral("Default XML")};
    const QStringList noJson{QStringLiteral("Default Binary"), QStringLiteral("Default XML")};

    QTest::newRow("(0,0) creates everything") << false << 0 << 0 << systems << all << 2 << true;
    // Removing the dictionaries takes the descriptions along, hence 0, but all three encodings
    // stay on the type.
    QTest::newRow("(1,2) removes dictionaries, keeps encodings") << true << 1 << 2 << systems << all << 0 << false;
    // The dictionaries are already there, so nothing is returned although the JSON encodings go
    // and the namespace counts as modified.
    QTest::newRow("(0,1) completes and drops JSON") << true << 0 << 1 << QStringList() << noJson << 2 << true;
    QTest::newRow("(0,1) on a bare model") << false << 0 << 1 << systems << noJson << 2 << true;
    // Without dictionaries the call creates no encodings either, so a type that has none keeps
    // none.
    QTest::newRow("(1,2) on a bare model changes nothing") << false << 1 << 2 << QStringList() << QStringList()
                                                          << 0 << false;
}

void TestEncodingNodes::updateEncodingNodes()
{
    QFETCH(bool, startComplete);
    QFETCH(int, withoutDictionary);
    QFETCH(int, jsonMode);
    QFETCH(QStringList, result);
    QFETCH(QStringList, encodings);
    QFETCH(int, descriptions);
    QFETCH(bool, hasDictionaries);

    if (startComplete)
        ::updateEncodingNodes(1, EncodingNodeOptions(0, 0));
    // Forgets the marks of the preparing call, so that isModified below speaks only for the call
    // under test.
    ModifiedNamespaces::instance()->takeModified();

    const EncodingNodeOptions options(withoutDictionary, jsonMode);
    QCOMPARE(names(::updateEncodingNodes(1, options)), result);
    // Both structures are checked, as the call has to treat every structure of the namespace and
    // not just the first.
    for (quint32 id : {3001u, 3002u}) {
        RoDidiNode* type = findNode(ns1(id));
        QCOMPARE(sortedEncodingNames(type), encodings);
        QCOMPARE(descriptionCount(type), descriptions);
    }
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    dictionaries(binary, xml);
    QCOMPARE(binary != nullptr, hasDictionaries);
    QCOMPARE(xml != nullptr, hasDictionaries);
    // Only a bare model that also ends without encodings is left untouched. The row "(0,1) on a
    // bare model" has startComplete false but two encodings, so a change is expected; "(1,2) on a
    // bare model" has neither.
    const bool changed = startComplete || !encodings.isEmpty();
    QCOMPARE(ModifiedNamespaces::instance()->isModified(1), changed);

    // A second call with the same options finds everything in place.
    ModifiedNamespaces::instance()->takeModified();
    // The node count catches duplicates that the name lists of the two types would not show, such
    // as a second dictionary.
    const int count = nodeCount(1);
    QVERIFY(::updateEncodingNodes(1, options).isEmpty());
    QCOMPARE(nodeCount(1), count);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(1));
}

void TestEncodingNodes::createdShapes()
{
    ::updateEncodingNodes(1, EncodingNodeOptions(0, 0));
    RoDidiNode* pump = findNode(ns1(3001));
    RoDidiNode* binaryDictionary = nullptr;
    RoDidiNode* xmlDictionary = nullptr;
    dictionaries(binaryDictionary, xmlDictionary);
    QVERIFY(binaryDictionary && xmlDictionary);

    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(pump, binary, xml, json);
    QVERIFY(binary && xml && json);
    // The symbolic names are written differently from the browse names: no space, and only the
    // first letter of Xml and Json is upper case.
    const struct
    {
        RoDidiNode* encoding;
        const char* symbolicName;
    } expected[] = {{binary, "DefaultBinary"}, {xml, "DefaultXml"}, {json, "DefaultJson"}};
    for (const auto& e : expected) {
        QCOMPARE(e.encoding->nodeClass(), RoDidiNode::Object);
        // The NodeId belongs to the namespace of the type, while the browse name stays in
        // namespace 0, where the default encoding names are defined.
        QCOMPARE(e.encoding->nodeId().namespaceIndex(), quint16(1));
        QCOMPARE(e.encoding->browseName().namespaceIndex(), quint16(0));
        QCOMPARE(e.encoding->displayName(), UaLocalizedText(e.encoding->browseName().name(), QString()));
        QCOMPARE(e.encoding->symbolicName(), QString::fromLatin1(e.symbolicName));
        QCOMPARE(e.encoding->eventNotifier(), quint8(0));
        QCOMPARE(e.encoding->typeDefinitionId(), ns0(76));
    }
    QVERIFY(!descriptionNode(json));

    // The value of a description tells where the type stands in its dictionary: the plain type
    // name for binary, an XPath to the element for XML.
    const struct
    {
        RoDidiNode* encoding;
        RoDidiNode* dictionary;
        QString value;
    } descriptions[] = {{binary, binaryDictionary, QStringLiteral("Pump")},
                        {xml, xmlDictionary, QStringLiteral("//xs:element[@name='Pump']")}};
    for (const auto& d : descriptions) {
        QPointer<RoDidiNode> description = descriptionNode(d.encoding);
        QVERIFY(description);
        QCOMPARE(description->nodeClass(), RoDidiNode::Variable);
        QCOMPARE(description->browseName(), UaQualifiedName(QStringLiteral("Pump"), 1));
        QCOMPARE(description->value().toString(), d.value);
        QCOMPARE(description->valueRank(), -1);
        QCOMPARE(description->accessLevel(), quint8(1));
        QCOMPARE(description->typeDefinitionId(), ns0(69));
        // A description is tied to its dictionary twice, by the model parent and by a HasComponent
        // reference, and both have to be there.
        QCOMPARE(description->modelParent().data(), d.dictionary);
        QVERIFY(targetNames(d.dictionary, StandardIds::hasComponent()).contains(QStringLiteral("Pump")));
    }
    // The dictionary itself has no model parent, unlike the descriptions below it.
    QCOMPARE(binaryDictionary->modelParent().data(), nullptr);
}

// Takes single pieces out of a complete set and expects the next call to put back just these. Pump
// loses its XML encoding and its binary description, Valve only the reference from the dictionary
// to a description.
void TestEncodingNodes::missingPiecesCompleted()
{
    ::updateEncodingNodes(1, EncodingNodeOptions(0, 0));
    RoDidiNode* pump = findNode(ns1(3001));
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(pump, binary, xml, json);
    // The local pointer xml dangles from here on. It must not be read until it is cleared and
    // filled again after the update.
    delete xml;
    deleteDescriptionNodes(binary);
    // A description that lost its dictionary link.
    RoDidiNode* valve = findNode(ns1(3002));
    RoDidiNode* valveBinary = nullptr;
    RoDidiNode* valveXml = nullptr;
    RoDidiNode* valveJson = nullptr;
    classifyEncodingNodes(valve, valveBinary, valveXml, valveJson);
    RoDidiNode* binaryDictionary = nullptr;
    RoDidiNode* xmlDictionary = nullptr;
    dictionaries(binaryDictionary, xmlDictionary);
    QPointer<RoDidiNode> valveDescription = descriptionNode(valveBinary);
    // Deletes only the reference object. The description and the dictionary both stay, so the
    // update has to notice a missing link between existing nodes.
    delete binaryDictionary->findReference(valveDescription->nodeId(), StandardIds::hasComponent(), false).data();
    ModifiedNamespaces::instance()->takeModified();

    // The result is empty because both dictionaries were kept; the repaired nodes are not
    // reported.
    QVERIFY(::updateEncodingNodes(1, EncodingNodeOptions(0, 0)).isEmpty());
    QCOMPARE(sortedEncodingNames(pump).size(), 3);
    QCOMPARE(descriptionCount(pump), 2);
    binary = xml = json = nullptr;
    classifyEncodingNodes(pump, binary, xml, json);
    QCOMPARE(descriptionNode(binary)->modelParent().data(), binaryDictionary);
    QCOMPARE(descriptionNode(xml)->modelParent().data(), xmlDictionary);
    // Exactly one, so the link is restored and not added a second time.
    QVERIFY(targetNames(binaryDictionary, StandardIds::hasComponent()).count(QStringLiteral("Valve")) == 1);
    // The old description is linked again rather than replaced by a new node.
    QCOMPARE(descriptionNode(valveBinary), valveDescription);
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
}

void TestEncodingNodes::namespacesWithoutStructures_data()
{
    QTest::addColumn<bool>("withEnumeration");
    QTest::newRow("no DataType at all") << false;
    QTest::newRow("enumerations only") << true;
}

void TestEncodingNodes::namespacesWithoutStructures()
{
    QFETCH(bool, withEnumeration);
    addNamespace(QStringLiteral("urn:empty"));
    if (withEnumeration) {
        // The namespace added above gets index 2, after the base namespace and the model namespace
        // 1, so the NodeId has to use 2 as well.
        auto* enumeration = new UaDataType(UaNodeId(3001, 2));
        enumeration->setBrowseName(UaQualifiedName(QStringLiteral("Mode"), 2));
        enumeration->addInverseReference(ns0(29), StandardIds::hasSubtype());
    }
    ModifiedNamespaces::instance()->takeModified();
    // Namespace 0 is counted too, so that a node wrongly added to the base model would also be
    // noticed.
    const int count = nodeCount(0) + nodeCount(2);
    // Runs all six combinations of the options one after the other; the count is compared once
    // after the last.
    for (int withoutDictionary : {0, 1}) {
        for (int jsonMode : {0, 1, 2})
            QVERIFY(::updateEncodingNodes(2, EncodingNodeOptions(withoutDictionary, jsonMode)).isEmpty());
    }
    QCOMPARE(nodeCount(0) + nodeCount(2), count);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(2));
}

void TestEncodingNodes::structureTypesOfNamespace()
{
    // A model subtype of a base structure is found below it, depth first.
    auto* special = structure(3003, QStringLiteral("SpecialPump"));
    special->addInverseReference(ns1(3001), StandardIds::hasSubtype());
    // Its supertype is a structure of namespace 0 other than the root of all structures, so the
    // search has to walk through foreign types to find it.
    structure(3004, QStringLiteral("Argument2"))->addInverseReference(ns0(296), StandardIds::hasSubtype());

    // Hides the helper names() inside this function.
    QStringList names;
    for (const QPointer<RoDidiNode>& type : namespaceStructureTypes(1))
        names.append(type->browseName().name());
    // Pump and Valve from init() plus the two types made here.
    QCOMPARE(names.size(), 4);
    // Depth first means that the subtype follows its supertype directly: with Pump at 0,
    // SpecialPump has to be at 1, before Valve.
    QVERIFY(names.indexOf(QStringLiteral("SpecialPump")) == names.indexOf(QStringLiteral("Pump")) + 1);
    QVERIFY(names.contains(QStringLiteral("Argument2")));

    // For the base namespace the starting type itself is part of the list and comes first, while
    // the enumeration base must not appear.
    const QList<QPointer<RoDidiNode>> base = namespaceStructureTypes(0);
    QVERIFY(!base.isEmpty());
    QCOMPARE(base.first()->nodeId(), ns0(22));
    for (const QPointer<RoDidiNode>& type : base)
        QVERIFY(type->nodeId() != ns0(29));
}

void TestEncodingNodes::subtypeLoopEnds()
{
    // A file can hold Pump -> Valve -> Pump.
    findNode(ns1(3001))->addForwardReference(ns1(3002), StandardIds::hasSubtype());
    findNode(ns1(3002))->addForwardReference(ns1(3001), StandardIds::hasSubtype());
    TraceCapture trace;
    const QList<QPointer<RoDidiNode>> types = namespaceStructureTypes(1);
    // Each type is listed once, although the loop leads back to Pump.
    QCOMPARE(types.size(), 2);
    QVERIFY(!trace.lines(0).isEmpty());
    QVERIFY(trace.lines(0).first().startsWith(QStringLiteral("Loop in the subtype hierarchy")));
    // The list taken from a looping model must still be usable. JSON mode 2 adds no JSON encoding,
    // so Valve ends with two.
    createDictionaryNodes(types, 2);
    QCOMPARE(sortedEncodingNames(findNode(ns1(3002))).size(), 2);
}

// Nothing stops a type from having two encodings of the same name, as createEncodingObject does
// not look for an existing one. This pins down which of them classifyEncodingNodes reports: the
// last in the order of encodingNodes.
void TestEncodingNodes::classifyTakesLastOfEqualNames()
{
    RoDidiNode* pump = findNode(ns1(3001));
    createEncodingObject(pump, UaQualifiedName(QStringLiteral("Default Binary"), 0));
    createEncodingObject(pump, UaQualifiedName(QStringLiteral("Default Binary"), 0));
    const QList<QPointer<RoDidiNode>> encodings = encodingNodes(pump);
    QCOMPARE(encodings.size(), 2);
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(pump, binary, xml, json);
    QCOMPARE(binary, encodings.last().data());
    QVERIFY(!xml && !json);
}

void TestEncodingNodes::createEncodingNodes_data()
{
    QTest::addColumn<bool>("json");
    QTest::addColumn<bool>("dictionary");
    QTest::addColumn<bool>("givenIds");

    QTest::newRow("allocated ids, no JSON, no dictionary") << false << false << false;
    QTest::newRow("given ids, JSON and dictionary") << true << true << true;
    QTest::newRow("allocated ids with dictionary") << false << true << false;
}

void TestEncodingNodes::createEncodingNodes()
{
    QFETCH(bool, json);
    QFETCH(bool, dictionary);
    QFETCH(bool, givenIds);

    ::updateEncodingNodes(1, EncodingNodeOptions(0, 2)); // the dictionaries
    // createEncodingNodes takes no options. The two flags stored for the namespace decide whether
    // a JSON encoding and descriptions are made.
    ModelContentInformation::instance()->newModelAdded(1);
    ModelContentInformation::instance()->setHasJsonEncoding(1, json);
    ModelContentInformation::instance()->setHasDictionary(1, dictionary);
    // Motor is made after the update above, so it has no encodings yet and all that is found later
    // comes from createEncodingNodes.
    UaDataType* motor = structure(3010, QStringLiteral("Motor"));
    ModifiedNamespaces::instance()->takeModified();

    // The order is binary, XML, JSON. A default EncodingIds leaves the choice of the ids to the
    // call.
    const EncodingIds ids = givenIds ? EncodingIds(ns1(9001), ns1(9002), ns1(9003)) : EncodingIds();
    ::createEncodingNodes(motor, ids);

    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* jsonEncoding = nullptr;
    classifyEncodingNodes(motor, binary, xml, jsonEncoding);
    QVERIFY(binary && xml);
    QCOMPARE(jsonEncoding != nullptr, json);
    // The JSON encoding may be read here without a null check only because the row with given ids
    // also asks for JSON. A new row with ids but no JSON would need one.
    if (givenIds) {
        QCOMPARE(binary->nodeId(), ns1(9001));
        QCOMPARE(xml->nodeId(), ns1(9002));
        QCOMPARE(jsonEncoding->nodeId(), ns1(9003));
    } else {
        QCOMPARE(binary->nodeId().namespaceIndex(), quint16(1));
        QCOMPARE(binary->nodeId().identifierType(), UaNodeId::Numeric);
        QVERIFY(binary->nodeId() != xml->nodeId());
    }
    QCOMPARE(binary->symbolicName(), QStringLiteral("DefaultBinary"));
    QCOMPARE(xml->symbolicName(), QStringLiteral("DefaultXml"));
    // Finding the node by its id proves that it is registered and not merely linked to the type.
    QCOMPARE(findNode(binary->nodeId()), binary);

    QCOMPARE(bool(descriptionNode(binary)), dictionary);
    QCOMPARE(bool(descriptionNode(xml)), dictionary);
    if (dictionary) {
        RoDidiNode* binaryDictionary = nullptr;
        RoDidiNode* xmlDictionary = nullptr;
        dictionaries(binaryDictionary, xmlDictionary);
        QCOMPARE(descriptionNode(binary)->modelParent().data(), binaryDictionary);
        QCOMPARE(descriptionNode(xml)->value().toString(), QStringLiteral("//xs:element[@name='Motor']"));
        QCOMPARE(descriptionNode(xml)->modelParent().data(), xmlDictionary);
    }
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
}

// Asks for a binary encoding with the id of an existing node. The call must choose another id,
// leave Pump registered under 1:3001 and report the clash.
void TestEncodingNodes::createEncodingNodesWithTakenId()
{
    UaDataType* motor = structure(3010, QStringLiteral("Motor"));
    TraceCapture trace;
    // The NodeId of the Pump DataType is taken: the new encoding must still be
    // a registered node.
    ::createEncodingNodes(motor, EncodingIds(ns1(3001), UaNodeId(), UaNodeId()));
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(motor, binary, xml, json);
    QVERIFY(binary);
    QVERIFY(binary->nodeId() != ns1(3001));
    QCOMPARE(findNode(binary->nodeId()), binary);
    QCOMPARE(findNode(ns1(3001))->browseName().name(), QStringLiteral("Pump"));
    // One line only: the null ids passed for XML and JSON mean "allocate one" and are not
    // reported.
    QCOMPARE(trace.lines(0).size(), 1);
    QVERIFY(trace.lines(0).first().startsWith(QStringLiteral("NodeId 1:3001 for the encoding Default Binary")));
}

void TestEncodingNodes::binaryDictionaryWithoutXmlDictionary()
{
    ::updateEncodingNodes(1, EncodingNodeOptions(0, 2));
    RoDidiNode* binaryDictionary = nullptr;
    RoDidiNode* xmlDictionary = nullptr;
    dictionaries(binaryDictionary, xmlDictionary);
    delete xmlDictionary;
    // A structure without encodings gives the second update something to create.
    structure(3010, QStringLiteral("Motor"));

    // No second pair: the XML description is made but hangs in no dictionary.
    QVERIFY(::updateEncodingNodes(1, EncodingNodeOptions(0, 2)).isEmpty());
    // xmlDictionary still points to the deleted node, and this call replaces it with null.
    dictionaries(binaryDictionary, xmlDictionary);
    QVERIFY(binaryDictionary && !xmlDictionary);
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    RoDidiNode* json = nullptr;
    classifyEncodingNodes(findNode(ns1(3010)), binary, xml, json);
    QCOMPARE(descriptionNode(binary)->modelParent().data(), binaryDictionary);
    QVERIFY(descriptionNode(xml));
    QVERIFY(!descriptionNode(xml)->modelParent());
}

void TestEncodingNodes::encodingSymbolicNames_data()
{
    QTest::addColumn<QString>("name");
    // An int column, because the rows stream plain int literals and QtTest wants the type to match
    // exactly. The test converts the value to quint16.
    QTest::addColumn<int>("ns");
    QTest::addColumn<QString>("symbolicName");
    QTest::newRow("binary") << "Default Binary" << 0 << "DefaultBinary";
    QTest::newRow("xml") << "Default XML" << 0 << "DefaultXml";
    QTest::newRow("json") << "Default JSON" << 0 << "DefaultJson";
    // The name alone is not enough: the standard symbolic names belong to namespace 0, and
    // otherwise the result is empty.
    QTest::newRow("binary of another namespace") << "Default Binary" << 1 << "";
    QTest::newRow("other") << "Default Text" << 0 << "";
}

void TestEncodingNodes::encodingSymbolicNames()
{
    QFETCH(QString, name);
    QFETCH(int, ns);
    QFETCH(QString, symbolicName);
    QCOMPARE(encodingSymbolicName(UaQualifiedName(name, quint16(ns))), symbolicName);
}

QUORVELLE_TEST_MAIN(TestEncodingNodes)
#include "tst_encodingnodes.moc"
