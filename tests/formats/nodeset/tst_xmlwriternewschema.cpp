/*
 * Exercises the nodeset XML export: the tests build a small node model in shared registries, let
 * an XmlWriterNewSchema turn it into a DOM document or a file, and compare the outcome with the
 * expected text, order or messages. The model, the users, the settings file and the progress
 * factory outlive a single test, so init() resets the first three before each data row, and a test
 * that installs anything further takes it back itself. Checks on whole documents parse the output
 * again, while those on single values and definitions call the writer's element methods on a bare
 * document after setting a namespace list.
 */
#include "core/model/modelcontentinformation.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/namespacetable.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uarange.h"
#include "core/values/uavalue.h"
#include "documentation/nodedocumentation.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/nodesetserializer.h"
#include "formats/nodeset/nodesettexts.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include "binarymodelfixture.h"
#include "hierarchyfixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "writeobstacles.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimeZone>

#include <limits>

using namespace HierarchyFixture;

namespace {

// The identifier comes first and the namespace index second: ns(1, 3) is identifier 1 in namespace
// 3. The index is the registry's; the number printed in the XML is the namespace's position in the
// exported list and may differ.
UaNodeId ns(quint32 id, quint16 index)
{
    return UaNodeId(id, index);
}

// Namespace 0 of the fixture and the test namespaces urn:a (1), urn:b (2),
// urn:c (3).
void buildModel()
{
    // The order of the addNamespace calls fixes the indexes 1, 2 and 3 that the tests pass to
    // ns(), so a new namespace belongs at the end.
    build();
    addNamespace(QStringLiteral("urn:a"));
    addNamespace(QStringLiteral("urn:b"));
    addNamespace(QStringLiteral("urn:c"));
    // Users live in a manager of their own and not in the node model, so the two names that tests
    // add are removed here by hand. Otherwise a row would start with the users of the row before
    // it.
    UserManagerment::users()->remove(QStringLiteral("alice"));
    UserManagerment::users()->remove(QStringLiteral("bob"));
}

// The exported document as a reader sees it.
QDomDocument exported(XmlWriterNewSchema& writer, const QList<quint16>& namespaces)
{
    // The document is written out and parsed again with namespace processing on. Without that step
    // Qt leaves localName() empty for elements made by plain createElement(), and nodeElements()
    // depends on localName(). It also means that the tests see what survives serialization, not
    // the writer's own tree.
    QDomDocument document = writer.createDocument(namespaces, false);
    QDomDocument parsed;
    parsed.setContent(document.toByteArray(4), true);
    return parsed;
}

// Returns the node elements in document order, which writeOrder() and exportModelsUnion() rely on.
// Only direct children of the root are visited.
QList<QDomElement> nodeElements(const QDomDocument& document)
{
    QList<QDomElement> result;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Zero stands for an element that is no node, such as NamespaceUris, Aliases or the
        // document's own Extensions; these are passed over.
        if (NodeSetNames::nodeClassOfElement(e.localName()) != 0)
            result.append(e);
    }
    return result;
}

// Searches by the text in the file, so the number after "ns=" is the position in the exported
// namespace list. When {3} is exported, the node ns(1, 3) is found as "ns=1;i=1", because
// namespace 3 takes position 1.
QDomElement nodeElement(const QDomDocument& document, const QString& nodeIdText)
{
    for (const QDomElement& e : nodeElements(document)) {
        if (e.attribute(QStringLiteral("NodeId")) == nodeIdText)
            return e;
    }
    // A null element answers further lookups with null elements, empty strings or the given
    // default, so callers can chain calls on it; a check that expects an absent attribute does not
    // prove by itself that the node was found.
    return QDomElement();
}

// The DOM keeps attributes in a hash, so its own output has no fixed order:
// write elements with their attributes sorted by name instead.
QString compact(const QDomNode& node)
{
    // Escapes quotes as well as the ampersand and angle brackets, so a quote in a text shows up
    // here as &quot;, unlike in the saved file, where fileLayout() expects it unescaped.
    if (node.isText())
        return node.toText().data().toHtmlEscaped();
    // Comments and other node kinds vanish, and so does a document node: callers have to pass an
    // element such as documentElement(), or they compare two empty strings.
    if (!node.isElement())
        return QString();
    const QDomElement element = node.toElement();
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList attributeTexts;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // The two-argument form of arg() fills both places in one pass. Chained calls would treat
        // a "%1" inside an attribute value as a further place to fill.
        attributeTexts.append(QStringLiteral("%1=\"%2\"").arg(attribute.name(), attribute.value().toHtmlEscaped()));
    }
    // Sorting the finished texts orders them by attribute name, which is why expected strings list
    // ArrayDimensions before DataType, Name and ValueRank, whatever order the writer set them in.
    attributeTexts.sort();
    QString children;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        children += compact(child);
    const QString head = attributeTexts.isEmpty() ? element.tagName()
                                                  : element.tagName() + QLatin1Char(' ') + attributeTexts.join(QLatin1Char(' '));
    // An element whose children all yield nothing takes the short form too, so an empty body reads
    // as <uax:Body/> in the expected strings.
    if (children.isEmpty())
        return QStringLiteral("<%1/>").arg(head);
    return QStringLiteral("<%1>%2</%3>").arg(head, children, element.tagName());
}

// Looks at direct children with that tag name only and keeps their order. A null parent gives an
// empty list, so a missing section fails a comparison with a filled one.
QStringList childTexts(const QDomElement& parent, const QString& name)
{
    QStringList texts;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        texts.append(e.text());
    return texts;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot named like a test with
// "_data" appended fills that test's table, and the test then runs once per row, so the two must
// be renamed together. initTestCase() and init() are found by their names as well: the first runs
// once, the second before each row.
class TestXmlWriterNewSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void namespacePositionsByFirstUse();
    void aliasesFirstNameWinsOnlyUsed();
    void referenceFilters_data();
    void referenceFilters();
    void accessLevel_data();
    void accessLevel();
    void permissionTexts_data();
    void permissionTexts();
    void writeOrder();
    void parentNodeIdOnInstancesOnly_data();
    void parentNodeIdOnInstancesOnly();
    void unwritablePath_data();
    void unwritablePath();
    void fullDiskKeepsTheOldFile();
    void exportValidatesAndCarriesHash();
    void fileLayout();
    void referenceTexts_data();
    void referenceTexts();
    void exportModelsUnion();
    void progress_data();
    void progress();
    void values_data();
    void values();
    void extensionObjectBodies_data();
    void extensionObjectBodies();
    void definitions_data();
    void definitions();
    void definitionOfOtherKindSkipped();
    void collectors();
};

void TestXmlWriterNewSchema::initTestCase()
{
    // init() deletes the settings file, so the tests must not run against the settings of whoever
    // starts them: either the redirection succeeds or the environment already names another
    // configuration folder. If this check fails, Qt Test runs none of the test functions.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
}

void TestXmlWriterNewSchema::init()
{
    // Removing the file puts the export options back to their defaults; accessLevel() writes its
    // own afterwards. The model is rebuilt for each row, so node pointers from an earlier row must
    // not be kept.
    UserSettingsFile::remove();
    buildModel();
}

void TestXmlWriterNewSchema::namespacePositionsByFirstUse()
{
    RoDidiNode* objects = findNode(ns0(Objects));
    // The object sits in the highest of the three namespaces on purpose: references to a higher
    // namespace than the node's own are left out, so from here both urn:a and urn:b can be reached
    // and come into the list.
    RoDidiNode* object = node(RoDidiNode::Object, ns(1, 3), QStringLiteral("Obj"));
    link(objects, object, ns0(Organizes));
    // Forward references are listed by their targets' display names: the
    // urn:b node comes first, so urn:b takes position 2.
    RoDidiNode* inB = node(RoDidiNode::Variable, ns(1, 2), QStringLiteral("Alpha"));
    // Created and linked in the opposite order of the expected positions: Beta has the lower
    // namespace index, yet Alpha decides that urn:b is met first.
    RoDidiNode* inA = node(RoDidiNode::Variable, ns(1, 1), QStringLiteral("Beta"));
    link(object, inB, ns0(HasComponent));
    link(object, inA, ns0(HasComponent));

    XmlWriterNewSchema writer;
    const QDomDocument document = exported(writer, {3});
    // Index 0 keeps position 0, the exported namespace 3 gets position 1, then 2 and 1 follow as
    // they are first used. Registry index 1 is therefore written as "ns=3" and registry index 3 as
    // "ns=1".
    QCOMPARE(writer.namespaceList(), (QList<quint16>{0, 3, 2, 1}));
    const QDomElement root = document.documentElement();
    // Namespace 0 has no Uri entry, so the first Uri belongs to position 1. A reader that counts
    // the entries from one gets back the numbers used in the node ids.
    QCOMPARE(childTexts(root.firstChildElement(QStringLiteral("NamespaceUris")), QStringLiteral("Uri")),
             (QStringList{QStringLiteral("urn:c"), QStringLiteral("urn:b"), QStringLiteral("urn:a")}));
    const QDomElement element = nodeElement(document, QStringLiteral("ns=1;i=1"));
    QCOMPARE(element.attribute(QStringLiteral("BrowseName")), QStringLiteral("1:Obj"));
    // The forward references come first, sorted by target name, and the inverse Organizes to the
    // Objects folder (i=85) comes last.
    QCOMPARE(childTexts(element.firstChildElement(QStringLiteral("References")), QStringLiteral("Reference")),
             (QStringList{QStringLiteral("ns=2;i=1"), QStringLiteral("ns=3;i=1"), QStringLiteral("i=85")}));
    const QByteArray bytes = writer.createDocument({3}, false).toByteArray();
    // The number after the "s" prefix is the list position as well: urn:c at position 1 gets s1
    // and urn:a at position 3 gets s3.
    QVERIFY(bytes.contains("xmlns:s1=\"urn:c/Types.xsd\""));
    QVERIFY(bytes.contains("xmlns:s3=\"urn:a/Types.xsd\""));

    // Namespace 0 alone: no prefixes, no URIs, no s-declarations.
    const QByteArray base = writer.createDocument({0}, false).toByteArray();
    // The Objects folder of namespace 0 does hold a reference to the node in namespace 3, but it
    // leads to a higher namespace and is dropped. That keeps the list at namespace 0 alone and the
    // text free of "ns=1;".
    QVERIFY(base.contains("<NamespaceUris/>"));
    QVERIFY(!base.contains("xmlns:s1"));
    QVERIFY(!base.contains("ns=1;"));
}

void TestXmlWriterNewSchema::aliasesFirstNameWinsOnlyUsed()
{
    // A model's own reference type named like a standard one met earlier.
    RoDidiNode* ownType = node(RoDidiNode::ReferenceType, ns(100, 1), QStringLiteral("HasComponent"));
    // Hanging the new type below the standard HasComponent does two things: it is a reference type
    // that has the same name as its parent, and its inverse HasSubtype reference is what brings
    // the HasSubtype alias into the expected list.
    addSubtype(findNode(ns0(HasComponent)), ownType);
    RoDidiNode* parent = node(RoDidiNode::Object, ns(1, 1), QStringLiteral("Parent"));
    RoDidiNode* a = node(RoDidiNode::Variable, ns(2, 1), QStringLiteral("A"));
    RoDidiNode* b = node(RoDidiNode::Variable, ns(3, 1), QStringLiteral("B"));
    link(parent, a, ns0(HasComponent));
    link(parent, b, ownType->nodeId());
    a->setDataType(ns0(Int32));
    b->setDataType(ns0(Structure));
    // Made after the writer: no alias.
    XmlWriterNewSchema writer;
    // The writer above already exists when this type is created, and its alias table does not
    // include it. Moving the constructor below these lines would give the type an alias and change
    // the expected DataType text of node C.
    RoDidiNode* late = node(RoDidiNode::DataType, ns(50, 1), QStringLiteral("Late"));
    addSubtype(findNode(ns0(Structure)), late);
    RoDidiNode* c = node(RoDidiNode::Variable, ns(4, 1), QStringLiteral("C"));
    link(parent, c, ns0(HasComponent));
    c->setDataType(late->nodeId());

    const QDomDocument document = exported(writer, {1});
    QCOMPARE(writer.aliases().value(ns0(HasComponent)), QStringLiteral("HasComponent"));
    // Two ids share the name HasComponent, and an alias must stand for a single id. The standard
    // type keeps the name, and the model's own type is written by its node id instead, here
    // "ns=1;i=100".
    QVERIFY(!writer.aliases().contains(ownType->nodeId()));
    QStringList aliases;
    const QDomElement section = document.documentElement().firstChildElement(QStringLiteral("Aliases"));
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        aliases.append(e.attribute(QStringLiteral("Alias")) + QLatin1Char('=') + e.text());
    // Ascending NodeId order, only those that some attribute used.
    QCOMPARE(aliases, (QStringList{QStringLiteral("Int32=i=6"), QStringLiteral("Structure=i=22"),
                                   QStringLiteral("HasSubtype=i=45"), QStringLiteral("HasComponent=i=47")}));
    const QDomElement parentElement = nodeElement(document, QStringLiteral("ns=1;i=1"));
    QStringList types;
    const QDomElement references = parentElement.firstChildElement(QStringLiteral("References"));
    for (QDomElement e = references.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        types.append(e.attribute(QStringLiteral("ReferenceType")));
    // One entry each for A, B and C in name order: the middle one uses the model's own reference
    // type, so its full id stands between two aliases.
    QCOMPARE(types, (QStringList{QStringLiteral("HasComponent"), QStringLiteral("ns=1;i=100"),
                                 QStringLiteral("HasComponent")}));
    QCOMPARE(nodeElement(document, QStringLiteral("ns=1;i=4")).attribute(QStringLiteral("DataType")),
             QStringLiteral("ns=1;i=50"));
}

// One row per rule on whether a reference is written with its node. The tested node is in
// namespace 1, so an otherNamespace of 0 is lower, 1 the same and 2 higher. Inverse HasSubtype,
// for instance, is written, while the forward direction is not.
void TestXmlWriterNewSchema::referenceFilters_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("otherNamespace");
    QTest::addColumn<bool>("written");
    QTest::newRow("forward HasSubtype") << quint32(HasSubtype) << true << 1 << false;
    QTest::newRow("inverse HasSubtype") << quint32(HasSubtype) << false << 0 << true;
    QTest::newRow("inverse HasTypeDefinition") << quint32(HasTypeDefinition) << false << 1 << false;
    QTest::newRow("inverse HasModellingRule") << quint32(HasModellingRule) << false << 1 << false;
    QTest::newRow("inverse HasModelParent") << quint32(HasModelParent) << false << 1 << false;
    QTest::newRow("forward HasTypeDefinition") << quint32(HasTypeDefinition) << true << 0 << true;
    QTest::newRow("forward HasModelParent") << quint32(HasModelParent) << true << 1 << true;
    // A type of 0 makes the test create a subtype of HasSubtype and use that. The forward
    // reference is written, so the filter compares with the exact type id and does not take in
    // subtypes.
    QTest::newRow("forward subtype of HasSubtype") << 0u << true << 1 << true;
    QTest::newRow("forward to higher namespace") << quint32(HasComponent) << true << 2 << false;
    QTest::newRow("inverse from higher namespace") << quint32(HasComponent) << false << 2 << false;
    QTest::newRow("forward to lower namespace") << quint32(HasComponent) << true << 0 << true;
}

void TestXmlWriterNewSchema::referenceFilters()
{
    QFETCH(quint32, type);
    QFETCH(bool, forward);
    QFETCH(int, otherNamespace);
    QFETCH(bool, written);
    UaNodeId typeId = ns0(type);
    // The subtype has to exist before the writer is made and before the link uses its id.
    if (type == 0) {
        RoDidiNode* subtype = node(RoDidiNode::ReferenceType, ns(200, 0), QStringLiteral("HasSpecialSubtype"));
        addSubtype(findNode(ns0(HasSubtype)), subtype);
        typeId = subtype->nodeId();
    }
    RoDidiNode* x = node(RoDidiNode::ObjectType, ns(1, 1), QStringLiteral("X"));
    RoDidiNode* other = node(RoDidiNode::ObjectType, ns(500, quint16(otherNamespace)), QStringLiteral("Other"));
    // The reference is seen from x in both cases: for an inverse row the link starts at the other
    // node, so x holds the receiving end.
    forward ? link(x, other, typeId) : link(other, x, typeId);

    XmlWriterNewSchema writer;
    const QDomDocument document = exported(writer, {1});
    // When the other node is in namespace 1 it is exported as well, with identifier 500; picking
    // "ns=1;i=1" keeps the check on x and its side of the reference.
    const QDomElement references = nodeElement(document, QStringLiteral("ns=1;i=1")).firstChildElement(QStringLiteral("References"));
    // Present, possibly empty, since the node holds a reference.
    QVERIFY(!references.isNull());
    const QDomElement reference = references.firstChildElement(QStringLiteral("Reference"));
    QCOMPARE(!reference.isNull(), written);
    if (written) {
        // IsForward appears on inverse references only. A forward one leaves it out, and readers
        // then assume the schema's default of true.
        QCOMPARE(reference.hasAttribute(QStringLiteral("IsForward")), !forward);
        if (!forward)
            QCOMPARE(reference.attribute(QStringLiteral("IsForward")), QStringLiteral("false"));
    }
}

// An empty expected text means that the attribute must be absent. Level 1 is the default and is
// left out, while level 0 is written as "0".
void TestXmlWriterNewSchema::accessLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<quint32>("extended");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("accessLevel");
    QTest::addColumn<QString>("userAccessLevel");
    const QByteArray none;
    const QByteArray noEx("[XmlExport]\nDisableAccessLevelEx=true\n");
    const QByteArray user("[XmlExport]\nUserAccessLevel=true\n");
    const QByteArray both("[XmlExport]\nDisableAccessLevelEx=true\nUserAccessLevel=true\n");
    QTest::newRow("default level") << 1 << 0u << none << QString() << QString();
    // The extended bits are combined with the level: 1 | 0x100 = 257, and 3 | 0x100 = 259 in a
    // later row. With DisableAccessLevelEx set the bits are ignored, so level 1 becomes the
    // default again and the attribute disappears.
    QTest::newRow("extended bit 8") << 1 << 0x100u << none << QStringLiteral("257") << QString();
    QTest::newRow("extended bit 8, extended off") << 1 << 0x100u << noEx << QString() << QString();
    QTest::newRow("level 3 and extended, extended off") << 3 << 0x100u << both << QStringLiteral("3") << QStringLiteral("3");
    // UserAccessLevel is written only when the settings ask for it, and it carries the plain
    // level: 3, although AccessLevel beside it shows 259.
    QTest::newRow("level 3 and extended") << 3 << 0x100u << user << QStringLiteral("259") << QStringLiteral("3");
    QTest::newRow("level 0") << 0 << 0u << none << QStringLiteral("0") << QString();
}

void TestXmlWriterNewSchema::accessLevel()
{
    QFETCH(int, level);
    QFETCH(quint32, extended);
    QFETCH(QByteArray, settings);
    QFETCH(QString, accessLevel);
    QFETCH(QString, userAccessLevel);
    // The options go to disk before the writer is made, so it finds them whether it reads them on
    // construction or during the export.
    UserSettingsFile::write(settings);
    RoDidiNode* variable = node(RoDidiNode::Variable, ns(1, 1), QStringLiteral("V"));
    variable->setDataType(ns0(BaseDataType));
    variable->setValueRank(-1);
    variable->setAccessLevel(quint8(level));
    variable->setAccessLevelEx(extended);

    XmlWriterNewSchema writer;
    const QDomElement element = nodeElement(exported(writer, {1}), QStringLiteral("ns=1;i=1"));
    // The default "-" tells an absent attribute from one that is present but empty; a plain
    // attribute() call returns an empty string for both.
    QCOMPARE(element.attribute(QStringLiteral("AccessLevel"), QStringLiteral("-")),
             accessLevel.isEmpty() ? QStringLiteral("-") : accessLevel);
    QCOMPARE(element.attribute(QStringLiteral("UserAccessLevel"), QStringLiteral("-")),
             userAccessLevel.isEmpty() ? QStringLiteral("-") : userAccessLevel);
    // Defaults leave the other attributes out.
    QVERIFY(!element.hasAttribute(QStringLiteral("DataType")));
    QVERIFY(!element.hasAttribute(QStringLiteral("ValueRank")));
    QVERIFY(!element.hasAttribute(QStringLiteral("ArrayDimensions")));
}

// Each bit has a short name, written in rising bit order and joined by semicolons: 7 = 1 + 2 + 4
// gives "AR;R;W", 0x300 = 256 + 512 gives "E;X", and 1024 alone gives "AW". The row with 0x7FF
// pins the whole sequence of eleven names, so inserting a name in the middle shows up there.
void TestXmlWriterNewSchema::permissionTexts_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0u << QString();
    QTest::newRow("AR R W") << 7u << QStringLiteral("AR;R;W");
    QTest::newRow("AW alone") << 1024u << QStringLiteral("AW");
    QTest::newRow("all eleven") << 0x7FFu << QStringLiteral("AR;R;W;B;HR;HI;HM;HD;E;X;AW");
    QTest::newRow("events and execute") << 0x300u << QStringLiteral("E;X");
}

void TestXmlWriterNewSchema::permissionTexts()
{
    QFETCH(quint32, mask);
    QFETCH(QString, text);
    QCOMPARE(permissionsText(Permissions(mask)), text);
    bool ok = false;
    // The text has to lead back to the same mask. The empty text counts as valid input and gives
    // 0, which is why ok must be true in the first row too.
    QCOMPARE(permissionsFromText(text, &ok), mask);
    QVERIFY(ok);

    // In a node's access information, with the user's name as ID.
    const quint16 alice = UserManagerment::users()->add(QStringLiteral("alice"));
    NodeAccessInfo info;
    // The permission entry holds the manager's number for alice, not her name; the export has to
    // translate it, and the ID attribute checked below shows the name.
    info.setUserPermissions({AssignedPermissions(mask, alice)});
    info.setOtherPermissions(Permissions(mask));
    info.setSigningRequired(true);
    RoDidiNode* object = node(RoDidiNode::Object, ns(1, 1), QStringLiteral("O"));
    object->setNodeAccessInfo(info);
    XmlWriterNewSchema writer;
    const QDomElement access = nodeElement(exported(writer, {1}), QStringLiteral("ns=1;i=1"))
                                   .firstChildElement(QStringLiteral("Extensions"))
                                   .firstChildElement(QStringLiteral("Extension"))
                                   .firstChildElement(QStringLiteral("NodeAccessInfo"));
    QCOMPARE(access.namespaceURI(), NodeSetNames::vendorNamespace());
    QCOMPARE(access.attribute(QStringLiteral("SigningRequired")), QStringLiteral("true"));
    // A requirement that was not set leaves its attribute out instead of writing "false".
    QVERIFY(!access.hasAttribute(QStringLiteral("EncryptionRequired")));
    QCOMPARE(access.firstChildElement(QStringLiteral("User")).attribute(QStringLiteral("ID")), QStringLiteral("alice"));
    QCOMPARE(access.firstChildElement(QStringLiteral("User")).text(), text);
    // With mask 0 the Other element is dropped, whereas the User element stays with an empty text:
    // a named user without permissions is still information, so the two cases must not be merged.
    QCOMPARE(access.firstChildElement(QStringLiteral("Other")).isNull(), mask == 0);
}

// Pins the order of the node elements: data types first, each followed by its property, its
// encoding with the description, and then its subtypes; after them the nodes below Objects; last
// the nodes that no walk reaches.
void TestXmlWriterNewSchema::writeOrder()
{
    RoDidiNode* structure = findNode(ns0(Structure));
    // Has the lowest identifier and is created first but is linked to nothing. It must still be
    // exported, and its place at the end shows that neither creation order nor identifier decides.
    RoDidiNode* unreached = node(RoDidiNode::Object, ns(5, 1), QStringLiteral("Unreached"));
    Q_UNUSED(unreached);
    RoDidiNode* type = node(RoDidiNode::DataType, ns(10, 1), QStringLiteral("S"));
    addSubtype(structure, type);
    declare(type, RoDidiNode::Variable, ns(11, 1), QStringLiteral("P"), ns0(HasProperty), ns0(PropertyType), UaNodeId());
    RoDidiNode* encoding = node(RoDidiNode::Object, ns(12, 1), QStringLiteral("Default XML"));
    encoding->setBrowseName(UaQualifiedName(QStringLiteral("Default XML"), 0));
    link(type, encoding, ns0(38));
    RoDidiNode* description = node(RoDidiNode::Variable, ns(13, 1), QStringLiteral("D"));
    link(encoding, description, ns0(39));
    RoDidiNode* subtype = node(RoDidiNode::DataType, ns(14, 1), QStringLiteral("S2"));
    addSubtype(type, subtype);
    RoDidiNode* object = node(RoDidiNode::Object, ns(20, 1), QStringLiteral("O"));
    link(findNode(ns0(Objects)), object, ns0(Organizes));
    RoDidiNode* child = node(RoDidiNode::Variable, ns(21, 1), QStringLiteral("V"));
    link(object, child, ns0(HasComponent));
    // Reached twice (also from the type walk), written once.
    link(type, child, ns0(HasComponent));

    XmlWriterNewSchema writer;
    QStringList order;
    for (const QDomElement& e : nodeElements(exported(writer, {1})))
        order.append(e.attribute(QStringLiteral("NodeId")));
    // Identifier 21 stands behind 20, its parent object, although data type 10 links to it too.
    // Identifier 14 follows 13, so the encoding branch of type 10 is finished before its subtype
    // starts.
    QCOMPARE(order, (QStringList{QStringLiteral("ns=1;i=10"), QStringLiteral("ns=1;i=11"), QStringLiteral("ns=1;i=12"),
                                 QStringLiteral("ns=1;i=13"), QStringLiteral("ns=1;i=14"), QStringLiteral("ns=1;i=20"),
                                 QStringLiteral("ns=1;i=21"), QStringLiteral("ns=1;i=5")}));
}

// ParentNodeId is expected for variables, objects and methods, and must be missing for the type
// classes even though the test sets a model parent on them in the same way.
void TestXmlWriterNewSchema::parentNodeIdOnInstancesOnly_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<bool>("written");
    QTest::newRow("Variable") << int(RoDidiNode::Variable) << true;
    QTest::newRow("Object") << int(RoDidiNode::Object) << true;
    QTest::newRow("Method") << int(RoDidiNode::Method) << true;
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << false;
    QTest::newRow("DataType") << int(RoDidiNode::DataType) << false;
    QTest::newRow("VariableType") << int(RoDidiNode::VariableType) << false;
}

void TestXmlWriterNewSchema::parentNodeIdOnInstancesOnly()
{
    QFETCH(int, nodeClass);
    QFETCH(bool, written);
    RoDidiNode* parent = node(RoDidiNode::ObjectType, ns(1, 1), QStringLiteral("T"));
    RoDidiNode* child = node(nodeClass, ns(2, 1), QStringLiteral("C"));
    link(parent, child, ns0(HasComponent));
    // The attribute checked here belongs to the model parent, which is set separately from the
    // HasComponent link above.
    child->setModelParent(parent);
    XmlWriterNewSchema writer;
    const QDomElement element = nodeElement(exported(writer, {1}), QStringLiteral("ns=1;i=2"));
    QCOMPARE(element.attribute(QStringLiteral("ParentNodeId"), QStringLiteral("-")),
             written ? QStringLiteral("ns=1;i=1") : QStringLiteral("-"));
}

// Three ways for a save to fail. An empty target stands for the temporary folder itself, a path
// that exists but cannot be opened as a file; in the last row the path is fine and the namespace
// is unknown.
void TestXmlWriterNewSchema::unwritablePath_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("uri");
    QTest::newRow("missing folder") << QStringLiteral("missing/sub/model.xml") << QStringLiteral("urn:a");
    QTest::newRow("a folder") << QString() << QStringLiteral("urn:a");
    QTest::newRow("unknown namespace") << QStringLiteral("model.xml") << QStringLiteral("urn:unknown");
}

void TestXmlWriterNewSchema::unwritablePath()
{
    QFETCH(QString, target);
    QFETCH(QString, uri);
    node(RoDidiNode::Object, ns(1, 1), QStringLiteral("O"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fileName = target.isEmpty() ? folder.path() : folder.filePath(target);
    TraceCapture trace;
    XmlWriterNewSchema writer;
    QVERIFY(!writer.write(fileName, uri));
    // A failed save reports one line at level 0 and nothing at level 1, where a successful export
    // puts its "Exported" line. These checks come before the second writer runs, because its
    // messages would add to the count.
    QCOMPARE(trace.lines(1), QStringList());
    QCOMPARE(trace.lines(0).size(), 1);
    QVERIFY2(trace.lines(0).first().startsWith(QStringLiteral("XML file %1 could not be saved. ").arg(fileName)),
             qPrintable(trace.lines(0).first()));
    // A failed write leaves no namespace positions behind in the writer. In the row with the
    // unknown namespace the file check below also shows that no empty file was created.
    QVERIFY(writer.namespaceList().isEmpty());
    XmlWriterNewSchema other;
    QVERIFY(!other.exportModels(fileName, {uri}));
    QVERIFY(!QFileInfo(fileName).isFile());
}

// The writer's buffer meets a full disk only when it is flushed: the model's
// old file must stay whole, and the save must fail.
void TestXmlWriterNewSchema::fullDiskKeepsTheOldFile()
{
    node(RoDidiNode::Object, ns(1, 1), QStringLiteral("O"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("model.xml"));
    const QByteArray old = QByteArrayLiteral("<old/>\n");
    {
        // The inner block closes the file before the writer runs, so the old content has reached
        // the disk and no handle is open on it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    TraceCapture trace;
    XmlWriterNewSchema writer;
    {
        // The limit lives in its own block and ends with it, so it covers the save alone. The
        // document is longer than 512 bytes, which makes the write run into the limit.
        const FileSizeLimit fullDisk(512);
        QVERIFY(!writer.write(fileName, QStringLiteral("urn:a")));
    }
    QCOMPARE(trace.lines(0).size(), 1);
    QVERIFY2(trace.lines(0).first().startsWith(QStringLiteral("XML file %1 could not be saved. ").arg(fileName)),
             qPrintable(trace.lines(0).first()));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Hidden files are listed as well, so a temporary file left beside the model by the failed
    // save would be noticed, even under a dot name.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("model.xml")});
}

// Builds one model with most of the features that need care in a file, such as a structure
// definition, documentation with markup characters, access rights and blank texts. The saved file
// must pass the schema, carry a hash that a reader can compute again, and come out the same on a
// second export.
void TestXmlWriterNewSchema::exportValidatesAndCarriesHash()
{
    RoDidiNode* type = node(RoDidiNode::DataType, ns(10, 1), QStringLiteral("S"));
    addSubtype(findNode(ns0(Structure)), type);
    auto* definition = new DaStructure;
    definition->setName(UaQualifiedName(QStringLiteral("S"), 1));
    auto* field = new DaField(QStringLiteral("Count"));
    field->setDataTypeId(ns0(Int32));
    definition->addChild(field);
    static_cast<UaDataType*>(type)->setDefinition(definition);
    RoDidiNode* objectType = node(RoDidiNode::ObjectType, ns(1, 1), QStringLiteral("MachineType"));
    addSubtype(findNode(ns0(BaseObjectType)), objectType);
    objectType->setIsAbstract(true);
    // The pointer is used again further down to get the expected text, so the object must still
    // exist after it has been handed to the node.
    auto* documentation = new NodeDocumentation;
    documentation->setBrief(QStringLiteral("A machine & its <parts>"));
    objectType->setDocumentation(documentation);
    RoDidiNode* variable = declare(objectType, RoDidiNode::Variable, ns(2, 1), QStringLiteral("Speed"),
                                   ns0(HasComponent), ns0(BaseDataVariableType), ns0(Mandatory));
    variable->setDataType(UaNodeId(11u, 0));
    variable->setValueRank(-1);
    variable->setAccessLevel(3);
    variable->setValue(UaValue(2.5));
    variable->setDescription(UaLocalizedText(QStringLiteral("How fast"), QStringLiteral("en")));
    // White space only: a parser drops such texts, and so must the hash.
    RoDidiNode* blank = declare(objectType, RoDidiNode::Variable, ns(5, 1), QStringLiteral("Blank"),
                                ns0(HasComponent), ns0(BaseDataVariableType), ns0(Optional));
    blank->setDataType(UaNodeId(12u, 0));
    blank->setValueRank(-1);
    blank->setAccessLevel(1);
    blank->setValue(UaValue(QStringLiteral("   ")));
    // XML parsers turn a raw tab in an attribute value into a space. The hash computed from the
    // parsed file agrees with the stored one only if the writer takes care of that.
    blank->setSymbolicName(QStringLiteral("Blank\tName"));
    RoDidiNode* method = declare(objectType, RoDidiNode::Method, ns(3, 1), QStringLiteral("Start"), ns0(HasComponent),
                                 UaNodeId(), ns0(Optional));
    method->setExecutable(true);
    RoDidiNode* object = node(RoDidiNode::Object, ns(4, 1), QStringLiteral("Machine"));
    link(findNode(ns0(Objects)), object, ns0(Organizes));
    link(object, objectType, ns0(HasTypeDefinition));
    const quint16 bob = UserManagerment::users()->add(QStringLiteral("bob"));
    NodeAccessInfo info;
    info.setUserPermissions({AssignedPermissions(3, bob)});
    object->setNodeAccessInfo(info);

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("model.xml"));
    TraceCapture trace;
    XmlWriterNewSchema writer;
    QVERIFY(writer.write(fileName, QStringLiteral("urn:a")));
    // lines() without a level returns all messages, so this also proves that no warning was given.
    // The six nodes are the data type, the object type, two variables, the method and the object.
    QCOMPARE(trace.lines(), QStringList{QStringLiteral("Exported 6 nodes to %1").arg(fileName)});
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UANodeSet"));
    QVERIFY2(validateXmlData(nodeSetEntrySchema(), bytes, fileName), bytes.constData());

    // The reader's check: remove the hash, hash the parsed rest.
    QDomDocument parsed;
    // Namespace processing must be on, because ModelInfo is looked up by its namespace and local
    // name, whatever prefix the file uses.
    QVERIFY(parsed.setContent(bytes, true));
    QDomElement info2 = parsed.elementsByTagNameNS(NodeSetNames::vendorNamespace(), QStringLiteral("ModelInfo")).item(0).toElement();
    QCOMPARE(info2.attribute(QStringLiteral("Tool")), QStringLiteral("Quorvelle"));
    const QDomElement typeElement = parsed.documentElement().elementsByTagName(QStringLiteral("UAObjectType")).item(0).toElement();
    QCOMPARE(typeElement.firstChildElement(QStringLiteral("Documentation")).text(), documentation->toText());
    QCOMPARE(typeElement.attribute(QStringLiteral("IsAbstract")), QStringLiteral("true"));
    QCOMPARE(info2.attribute(QStringLiteral("Version")), QStringLiteral("1.6.3"));
    const QString stored = info2.attribute(QStringLiteral("Hash"));
    QCOMPARE(stored.size(), 24);
    // The stored hash cannot cover itself, so the attribute is removed before hashing. Left in
    // place, it would be hashed along with the rest and the two values would differ.
    info2.removeAttribute(QStringLiteral("Hash"));
    QCOMPARE(modelHash(parsed), stored);
    QByteArray edited = bytes;
    // Changes one letter in a description and keeps the length and the XML structure, so only a
    // hash that covers the text itself can tell the two files apart.
    edited.replace("How fast", "How fasT");
    QDomDocument changed;
    QVERIFY(changed.setContent(edited, true));
    QDomElement info3 = changed.elementsByTagNameNS(NodeSetNames::vendorNamespace(), QStringLiteral("ModelInfo")).item(0).toElement();
    // The hash attribute is removed here too; otherwise the difference could come from the
    // attribute and not from the edited text.
    info3.removeAttribute(QStringLiteral("Hash"));
    QVERIFY(modelHash(changed) != stored);

    // Exporting the same model again gives the same bytes.
    const QString second = folder.filePath(QStringLiteral("again.xml"));
    XmlWriterNewSchema again;
    QVERIFY(again.write(second, QStringLiteral("urn:a")));
    QFile secondFile(second);
    QVERIFY(secondFile.open(QIODevice::ReadOnly));
    // The second export goes to another file name with a new writer, so equal bytes mean that
    // neither the name nor the time of saving gets into the file.
    QCOMPARE(secondFile.readAll(), bytes);
}

void TestXmlWriterNewSchema::fileLayout()
{
    // The whole file of a small model, by hand: attribute order is fixed (not
    // Qt's per-process hash order), so two runs give the same bytes.
    RoDidiNode* object = node(RoDidiNode::Object, ns(7, 1), QStringLiteral("Pump"));
    object->setDescription(UaLocalizedText(QStringLiteral("A \"pump\" & <valve>"), QStringLiteral("en")));
    object->setEventNotifier(1);
    link(findNode(ns0(Objects)), object, ns0(Organizes));
    link(object, findNode(ns0(FolderType)), ns0(HasTypeDefinition));
    QDomDocument source;
    // The foreign element has its own default namespace. The expected text shows it declared on
    // Note alone and not repeated on the child Line.
    QVERIFY(source.setContent(QByteArrayLiteral("<Note xmlns=\"urn:notes\" Kind=\"x\"><Line>1</Line></Note>"), true));
    object->setExtensions({source.documentElement()});

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("pump.xml"));
    XmlWriterNewSchema writer;
    QVERIFY(writer.write(fileName, QStringLiteral("urn:a")));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const int hashAt = bytes.indexOf("Hash=\"");
    QVERIFY(hashAt > 0);
    // Skips the six characters of Hash=" and replaces the 24 characters of the value, leaving the
    // closing quote in place. The hash covers the content, so a fixed word keeps the expected text
    // independent of it.
    bytes.replace(hashAt + 6, 24, "HASH");
    // Besides the order of attributes and sections this fixes the indentation of four spaces per
    // level, and the escaping in texts, where quotes stay as they are while the ampersand and
    // angle brackets are replaced.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<UANodeSet xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:ua=\"" + NodeSetNames::vendorNamespace().toUtf8() + "\" "
        "xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" xmlns:s1=\"urn:a/Types.xsd\">\n"
        "    <NamespaceUris>\n"
        "        <Uri>urn:a</Uri>\n"
        "    </NamespaceUris>\n"
        "    <Aliases>\n"
        "        <Alias Alias=\"Organizes\">i=35</Alias>\n"
        "        <Alias Alias=\"HasTypeDefinition\">i=40</Alias>\n"
        "    </Aliases>\n"
        "    <Extensions>\n"
        "        <Extension>\n"
        "            <ua:ModelInfo Version=\"1.6.3\" Tool=\"Quorvelle\" Hash=\"HASH\"/>\n"
        "        </Extension>\n"
        "    </Extensions>\n"
        "    <UAObject NodeId=\"ns=1;i=7\" BrowseName=\"1:Pump\" EventNotifier=\"1\">\n"
        "        <DisplayName>Pump</DisplayName>\n"
        "        <Description Locale=\"en\">A \"pump\" &amp; &lt;valve&gt;</Description>\n"
        "        <References>\n"
        "            <Reference ReferenceType=\"HasTypeDefinition\">i=61</Reference>\n"
        "            <Reference ReferenceType=\"Organizes\" IsForward=\"false\">i=85</Reference>\n"
        "        </References>\n"
        "        <Extensions>\n"
        "            <Extension>\n"
        "                <Note xmlns=\"urn:notes\" Kind=\"x\">\n"
        "                    <Line>1</Line>\n"
        "                </Note>\n"
        "            </Extension>\n"
        "        </Extensions>\n"
        "    </UAObject>\n"
        "</UANodeSet>\n";
    QCOMPARE(QString::fromUtf8(bytes), QString::fromUtf8(expected));
}

// The expected pieces begin at "s=" and reach to the end tag, so they match the whole identifier
// and not just a part of it. An empty entry marks the row in which the save has to fail.
void TestXmlWriterNewSchema::referenceTexts_data()
{
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << QStringLiteral("Motor") << QByteArray("s=Motor</Reference>");
    QTest::newRow("escaped") << QStringLiteral("a&b<c>\"d\"") << QByteArray("s=a&amp;b&lt;c&gt;\"d\"</Reference>");
    // No XML text holds U+0001: the export fails and the old file stays.
    QTest::newRow("not writable") << QStringLiteral("bad\x01") << QByteArray();
}

void TestXmlWriterNewSchema::referenceTexts()
{
    // A saved node's references are written as text straight away; the file
    // must still be the built document's text (hash included), escapes and
    // checks the same as for any element.
    QFETCH(QString, targetName);
    QFETCH(QByteArray, written);
    // The ends in urn:a are not exported themselves: only the reference of
    // the urn:b node carries their texts.
    RoDidiNode* holder = node(RoDidiNode::Object, ns(1, 2), QStringLiteral("Holder"));
    link(findNode(ns0(Objects)), holder, ns0(Organizes));
    RoDidiNode* target = node(RoDidiNode::Object, UaNodeId(targetName, 1), QStringLiteral("Target"));
    // The reference type's identifier contains a quote and an ampersand. It ends up in an
    // attribute, where the quote must be escaped too, unlike in the element text of the target.
    RoDidiNode* type = node(RoDidiNode::ReferenceType, UaNodeId(QStringLiteral("Has\"Part&"), 1),
                            QStringLiteral("HasPart"));
    link(holder, target, type->nodeId());

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("b.xml"));
    // The file exists beforehand so that the failing row can show that its content is left alone
    // and the other rows that it is replaced.
    QVERIFY(BinaryModelFixture::writeFileBytes(fileName, "the old file"));
    TraceCapture trace;
    XmlWriterNewSchema writer;
    const bool saved = writer.write(fileName, QStringLiteral("urn:b"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (written.isEmpty()) {
        QVERIFY(!saved);
        QCOMPARE(bytes, QByteArray("the old file"));
        QCOMPARE(trace.lines().size(), 1);
        // The message has to name the node that holds the reference and the character at fault;
        // the user could not find the place from the file name alone.
        QVERIFY2(trace.lines().first().contains(QStringLiteral("Node Holder (")), qPrintable(trace.lines().first()));
        QVERIFY2(trace.lines().first().contains(QStringLiteral("U+0001")), qPrintable(trace.lines().first()));
        return;
    }
    QVERIFY(saved);
    QVERIFY2(bytes.contains(written), bytes.constData());
    // Exporting urn:b puts it at position 1, so urn:a, met through the reference, becomes "ns=2"
    // although its registry index is 1.
    QVERIFY2(bytes.contains("ReferenceType=\"ns=2;s=Has&quot;Part&amp;\""), bytes.constData());
    XmlWriterNewSchema builder;
    // With true as the second argument the document matches what write() saves, including the
    // hash; the tests that look only at the structure pass false. Serializing it with an indent of
    // 4 must give the very bytes of the file.
    const QDomDocument document = builder.createDocument({2}, true);
    QCOMPARE(serializeNodeSetDocument(document, 4), bytes);
}

// Two models go into one file. Their nodes and the users named in their access rights are
// combined, but the default access information can be stated once only, so a differing one is
// reported and left out.
void TestXmlWriterNewSchema::exportModelsUnion()
{
    const quint16 alice = UserManagerment::users()->add(QStringLiteral("alice"));
    const quint16 bob = UserManagerment::users()->add(QStringLiteral("bob"));
    NodeAccessInfo forAlice;
    forAlice.setUserPermissions({AssignedPermissions(1, alice)});
    NodeAccessInfo forBob;
    forBob.setUserPermissions({AssignedPermissions(2, bob)});
    node(RoDidiNode::Object, ns(1, 1), QStringLiteral("A"))->setNodeAccessInfo(forAlice);
    node(RoDidiNode::Object, ns(1, 2), QStringLiteral("B"))->setNodeAccessInfo(forBob);
    // Both defaults differ in user and mask, which triggers the conflict. With equal values there
    // would be nothing to report.
    setDefaultNodeAccessInfo(1, forAlice);
    setDefaultNodeAccessInfo(2, forBob);

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("both.xml"));
    TraceCapture trace;
    XmlWriterNewSchema writer;
    QVERIFY(writer.exportModels(fileName, {QStringLiteral("urn:a"), QStringLiteral("urn:b")}));
    QCOMPARE(trace.lines(0), QStringList{QStringLiteral(
                                 "Default access information of urn:a differs from that of urn:b and was not written")});
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(file.readAll(), true));
    const QDomElement users = document.elementsByTagNameNS(NodeSetNames::vendorNamespace(), QStringLiteral("Users")).item(0).toElement();
    QCOMPARE(childTexts(users, QStringLiteral("User")), (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
    QStringList order;
    for (const QDomElement& e : nodeElements(document))
        order.append(e.attribute(QStringLiteral("NodeId")));
    QCOMPARE(order, (QStringList{QStringLiteral("ns=1;i=1"), QStringLiteral("ns=2;i=1")}));
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Exported 2 nodes to %1").arg(fileName)});
    // The defaults are registered by namespace index, apart from the nodes of this test, so they
    // are taken out again under the same two indexes.
    removeDefaultNodeAccessInfo(1);
    removeDefaultNodeAccessInfo(2);
}

namespace {

// Notes what the export reports. The object itself passes to the exporter in a unique_ptr and is
// out of the test's reach, so it stores everything through pointers to variables of the test,
// which must outlive it.
struct RecordedProgress : XmlExportProgress
{
    QList<int>* values;
    int* maximum;
    RecordedProgress(QList<int>* v, int* m) : values(v), maximum(m) {}
    void setMaximum(int value) override { *maximum = value; }
    void setValue(int value) override { values->append(value); }
};

} // namespace

void TestXmlWriterNewSchema::progress_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("title");
    QTest::newRow("in a folder") << QStringLiteral("sub/model.xml") << QStringLiteral("Saving model model.xml");
    QTest::newRow("bare name") << QStringLiteral("model.xml") << QStringLiteral("Saving model model.xml");
}

void TestXmlWriterNewSchema::progress()
{
    QFETCH(QString, relative);
    QFETCH(QString, title);
    // The title holds the file name without its folder, so both rows expect the same text. The
    // test asks for it directly here and compares it again with what the factory received for the
    // full path.
    QCOMPARE(xmlExportProgressTitle(relative), title);
    node(RoDidiNode::Object, ns(1, 1), QStringLiteral("A"));
    node(RoDidiNode::Object, ns(2, 1), QStringLiteral("B"));
    QTemporaryDir folder;
    // The folder has to exist, since saving does not create it: the "missing folder" row of
    // unwritablePath() expects failure.
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    QString shown;
    QList<int> values;
    // Starts at -1, so a maximum that was not set at all cannot be mistaken for a count.
    int maximum = -1;
    setXmlExportProgressFactory([&](const QString& text) {
        shown = text;
        return std::make_unique<RecordedProgress>(&values, &maximum);
    });
    XmlWriterNewSchema writer;
    const bool saved = writer.write(folder.filePath(relative), QStringLiteral("urn:a"));
    // Reset before any check: the lambda refers to local variables, and a failing QVERIFY leaves
    // the function at once. A factory still installed then would write to dead variables in the
    // next export.
    setXmlExportProgressFactory(nullptr);
    QVERIFY(saved);
    QCOMPARE(shown, title);
    QCOMPARE(maximum, 2);
    // The value is the number of nodes finished so far, 1 and then 2, and ends at the maximum.
    QCOMPARE(values, (QList<int>{1, 2}));
}

// The expected text is the compact form of the Value element. A null value has no element at all,
// shown as an empty string, whereas false, an empty array, a null guid and an empty text are real
// values and must be written.
void TestXmlWriterNewSchema::values_data()
{
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<QString>("xml");
    QTest::newRow("null") << UaValue() << QString();
    QTest::newRow("false") << UaValue(false) << QStringLiteral("<Value><uax:Boolean>false</uax:Boolean></Value>");
    QTest::newRow("sbyte") << UaValue(qint8(-5)) << QStringLiteral("<Value><uax:SByte>-5</uax:SByte></Value>");
    QTest::newRow("byte") << UaValue(quint8(200)) << QStringLiteral("<Value><uax:Byte>200</uax:Byte></Value>");
    QTest::newRow("largest uint64") << UaValue(std::numeric_limits<quint64>::max())
                                    << QStringLiteral("<Value><uax:UInt64>18446744073709551615</uax:UInt64></Value>");
    QTest::newRow("double keeps digits") << UaValue(3.14159265)
                                         << QStringLiteral("<Value><uax:Double>3.14159265</uax:Double></Value>");
    // A float is written with the digits that a float needs. Converted to double first and printed
    // in full, 0.1f would read 0.10000000149.
    QTest::newRow("float tenth") << UaValue(0.1f) << QStringLiteral("<Value><uax:Float>0.1</uax:Float></Value>");
    QTest::newRow("double infinity") << UaValue(-std::numeric_limits<double>::infinity())
                                     << QStringLiteral("<Value><uax:Double>-INF</uax:Double></Value>");
    UaValue enumeration;
    enumeration.setEnumeration(3);
    QTest::newRow("enumeration") << enumeration << QStringLiteral("<Value><uax:Int32>3</uax:Int32></Value>");
    // Status codes are written as unsigned decimal numbers: 0x80000000 is 2147483648, which would
    // turn negative in a signed 32-bit type.
    QTest::newRow("status code") << UaValue(UaStatusCode(0x80000000u))
                                 << QStringLiteral("<Value><uax:StatusCode><uax:Code>2147483648</uax:Code></uax:StatusCode></Value>");
    UaValue strings;
    strings.setStringArray({});
    QTest::newRow("empty string array") << strings << QStringLiteral("<Value><uax:ListOfString/></Value>");
    // The time has an offset of 7200 seconds, so 10:20:30.005 becomes 08:20:30.005Z in UTC. In the
    // array row below the milliseconds are zero and the fraction is left out.
    QTest::newRow("date converted, ms kept")
        << UaValue(QDateTime(QDate(2020, 5, 1), QTime(10, 20, 30, 5), QTimeZone(7200)))
        << QStringLiteral("<Value><uax:DateTime>2020-05-01T08:20:30.005Z</uax:DateTime></Value>");
    UaValue dates;
    dates.setDateTimeArray({QDateTime(QDate(2020, 5, 1), QTime(10, 20, 30), Qt::UTC)});
    QTest::newRow("date array") << dates
                                << QStringLiteral("<Value><uax:ListOfDateTime><uax:DateTime>2020-05-01T10:20:30Z</uax:DateTime></uax:ListOfDateTime></Value>");
    QTest::newRow("null guid") << UaValue(QUuid())
                               << QStringLiteral("<Value><uax:Guid><uax:String>00000000-0000-0000-0000-000000000000</uax:String></uax:Guid></Value>");
    QTest::newRow("text without locale") << UaValue(UaLocalizedText(QStringLiteral("t"), QString()))
                                         << QStringLiteral("<Value><uax:LocalizedText><uax:Text>t</uax:Text></uax:LocalizedText></Value>");
    QTest::newRow("empty text") << UaValue(UaLocalizedText())
                                << QStringLiteral("<Value><uax:LocalizedText/></Value>");
    QTest::newRow("qualified name") << UaValue(UaQualifiedName(QStringLiteral("N"), 2))
                                    << QStringLiteral("<Value><uax:QualifiedName><uax:NamespaceIndex>2</uax:NamespaceIndex><uax:Name>N</uax:Name></uax:QualifiedName></Value>");
    QTest::newRow("node id") << UaValue(UaNodeId(QStringLiteral("x"), 1))
                             << QStringLiteral("<Value><uax:NodeId><uax:Identifier>ns=1;s=x</uax:Identifier></uax:NodeId></Value>");
    // 60 bytes give 60 / 3 * 4 = 80 base64 characters, which still fit on one line.
    QTest::newRow("81 base64 characters one line") << UaValue(QByteArray(60, 'a'))
                                                   << QStringLiteral("<Value><uax:ByteString>%1</uax:ByteString></Value>")
                                                          .arg(QString::fromLatin1(QByteArray(60, 'a').toBase64()));
    // 61 bytes need 21 groups of four, so 84 characters including the padding. The first line
    // takes 81 and the remaining 3 follow after a line break and eight spaces.
    const QString long64 = QString::fromLatin1(QByteArray(61, 'a').toBase64());
    QTest::newRow("82 base64 characters break") << UaValue(QByteArray(61, 'a'))
                                                << QStringLiteral("<Value><uax:ByteString>%1\n        %2</uax:ByteString></Value>")
                                                       .arg(long64.left(81), long64.mid(81));
    // 120 bytes give 160 characters, split into 81, 72 and 7. The later lines are shorter than the
    // first, so the cuts fall at 81 and 81 + 72 = 153.
    const QString lines64 = QString::fromLatin1(QByteArray(120, 'a').toBase64());
    QTest::newRow("lines after the first hold 72") << UaValue(QByteArray(120, 'a'))
                                                   << QStringLiteral("<Value><uax:ByteString>%1\n        %2\n        %3"
                                                                     "</uax:ByteString></Value>")
                                                          .arg(lines64.left(81), lines64.mid(81, 72), lines64.mid(153));
}

void TestXmlWriterNewSchema::values()
{
    QFETCH(UaValue, value);
    QFETCH(QString, xml);
    XmlWriterNewSchema writer;
    // The element methods are called without createDocument(), so the list of positions has to be
    // set by hand. With {0, 1} index and position are equal, and ids read "ns=1" as in the model.
    writer.setNamespaceList({0, 1});
    QDomDocument document;
    QDomElement parent = document.createElement(QStringLiteral("UAVariable"));
    document.appendChild(parent);
    writer.writeValue(parent, document, value);
    // writeValue() adds its result to the parent. If it adds nothing, the empty string takes its
    // place, which is what the null row expects.
    QCOMPARE(parent.firstChildElement().isNull() ? QString() : compact(parent.firstChildElement()), xml);
}

// The range row expects the type id i=885 although the test sets none in that case: it comes with
// the range itself. High is 1e6 and is written as "1e+06", so range limits do not follow the
// format of plain doubles with all their digits.
void TestXmlWriterNewSchema::extensionObjectBodies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("xml");
    QTest::newRow("range") << int(UaExtensionObject::RangeBody)
                           << QStringLiteral("<uax:ExtensionObject><uax:TypeId><uax:Identifier>i=885</uax:Identifier></uax:TypeId>"
                                             "<uax:Body><uax:Range><uax:Low>0.1</uax:Low><uax:High>1e+06</uax:High></uax:Range></uax:Body></uax:ExtensionObject>");
    QTest::newRow("binary bytes as byte string")
        << int(UaExtensionObject::BinaryBody)
        << QStringLiteral("<uax:ExtensionObject><uax:TypeId><uax:Identifier>ns=1;i=9</uax:Identifier></uax:TypeId>"
                          "<uax:Body><uax:ByteString>AAEC/w==</uax:ByteString></uax:Body></uax:ExtensionObject>");
    QTest::newRow("no body") << int(UaExtensionObject::NoBody)
                             << QStringLiteral("<uax:ExtensionObject><uax:TypeId><uax:Identifier>ns=1;i=9</uax:Identifier></uax:TypeId>"
                                               "<uax:Body/></uax:ExtensionObject>");
}

void TestXmlWriterNewSchema::extensionObjectBodies()
{
    QFETCH(int, kind);
    QFETCH(QString, xml);
    UaExtensionObject object;
    if (kind == UaExtensionObject::RangeBody) {
        UaRange range;
        range.setLow(0.1);
        range.setHigh(1e6);
        object.setRange(range);
    } else {
        object.setTypeId(ns(9, 1));
        // The length is given because the data begins with a zero byte, and a plain C string would
        // end there. The bytes 00 01 02 ff become "AAEC/w==": three bytes fill the first group,
        // and the last one needs padding.
        if (kind == UaExtensionObject::BinaryBody)
            object.setBinaryBody(QByteArray("\x00\x01\x02\xff", 4));
    }
    XmlWriterNewSchema writer;
    writer.setNamespaceList({0, 1});
    QDomDocument document;
    const QDomElement element = writer.createExtensionObjectElement(document, object);
    QCOMPARE(compact(element), xml);
}

// The numbers select a branch in definitions(). Defaults are left out, so the plain field keeps
// only its name, while a value rank of 0 is not the default and is written. An array field gets an
// ArrayDimensions attribute even when it has no dimensions.
void TestXmlWriterNewSchema::definitions_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("xml");
    QTest::newRow("plain field")
        << 0 << QStringLiteral("<Definition Name=\"1:S\"><Field Name=\"f\"/></Definition>");
    QTest::newRow("array field without dimensions")
        << 1 << QStringLiteral("<Definition Name=\"1:S\"><Field ArrayDimensions=\"\" DataType=\"Int32\" Name=\"f\" ValueRank=\"1\"/></Definition>");
    QTest::newRow("value rank 0, optional, limits")
        << 2 << QStringLiteral("<Definition Name=\"1:S\"><Field IsOptional=\"true\" MaxStringLength=\"8\" Name=\"f\" SymbolicName=\"F_\" ValueRank=\"0\"><Description Locale=\"en\">d</Description></Field></Definition>");
    QTest::newRow("enumeration gaps kept")
        << 3 << QStringLiteral("<Definition Name=\"1:E\"><Field Name=\"a\" Value=\"0\"/><Field Name=\"b\" Value=\"5\"/><Field Name=\"c\" Value=\"7\"/></Definition>");
    QTest::newRow("union") << 4 << QStringLiteral("<Definition IsUnion=\"true\" Name=\"1:S\"/>");
}

void TestXmlWriterNewSchema::definitions()
{
    QFETCH(int, which);
    QFETCH(QString, xml);
    const bool enumeration = which == 3;
    auto* type = static_cast<UaDataType*>(node(RoDidiNode::DataType, ns(1, 1), enumeration ? QStringLiteral("E") : QStringLiteral("S")));
    // The definition's kind has to fit the branch of the type tree that the data type hangs from,
    // as definitionOfOtherKindSkipped() shows, so the parent is chosen together with the
    // definition.
    addSubtype(findNode(ns0(enumeration ? Enumeration : Structure)), type);
    if (enumeration) {
        auto* definition = new DaEnumeration;
        definition->setName(UaQualifiedName(QStringLiteral("E"), 1));
        // The values 0, 5 and 7 leave gaps, which tells a writer that stores the values from one
        // that numbers the entries by position.
        for (auto [name, value] : {std::pair{"a", 0}, std::pair{"b", 5}, std::pair{"c", 7}}) {
            auto* entry = new DaEnumValue(QLatin1String(name));
            entry->setValue(value);
            definition->addChild(entry);
        }
        type->setDefinition(definition);
    } else {
        // The union is handled through the base class pointer and gets no fields, so its row
        // checks the IsUnion attribute on an otherwise empty definition.
        DaStructure* definition = which == 4 ? new DaUnion : new DaStructure;
        definition->setName(UaQualifiedName(QStringLiteral("S"), 1));
        if (which < 4) {
            auto* field = new DaField(QStringLiteral("f"));
            if (which == 1) {
                field->setDataTypeId(ns0(Int32));
                field->setValueRank(1);
            } else if (which == 2) {
                field->setValueRank(0);
                field->setOptional(true);
                field->setMaxStringLength(8);
                field->setSymbolicName(QStringLiteral("F_"));
                field->setDescription(UaLocalizedText(QStringLiteral("d"), QStringLiteral("en")));
            }
            definition->addChild(field);
        }
        type->setDefinition(definition);
    }
    XmlWriterNewSchema writer;
    writer.setNamespaceList({0, 1});
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("UADataType"));
    writer.writeDefinition(element, document, type);
    // Attribute order is the DOM's; compare by a canonical re-serialization.
    QDomDocument expected;
    QVERIFY(expected.setContent(xml));
    QDomDocument actual;
    // Both sides go through the same parser and compact(), so differences in notation alone, such
    // as quoting or the form of empty elements, do not count.
    QVERIFY(actual.setContent(compact(element.firstChildElement())));
    QCOMPARE(compact(actual.documentElement()), compact(expected.documentElement()));
}

// A structure definition on a type below Enumeration must not be written in either form. The
// element stays empty, and one message names the data type, so the loss does not go unnoticed.
void TestXmlWriterNewSchema::definitionOfOtherKindSkipped()
{
    auto* type = static_cast<UaDataType*>(node(RoDidiNode::DataType, ns(1, 1), QStringLiteral("E")));
    addSubtype(findNode(ns0(Enumeration)), type);
    type->setDefinition(new DaStructure);
    XmlWriterNewSchema writer;
    writer.setNamespaceList({0, 1});
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("UADataType"));
    TraceCapture trace;
    writer.writeDefinition(element, document, type);
    QVERIFY(element.firstChildElement().isNull());
    QCOMPARE(trace.lines(0), QStringList{QStringLiteral("The definition of DataType 1:1 does not fit its kind and was not written")});
}

void TestXmlWriterNewSchema::collectors()
{
    // The chain runs from Structure through A in namespace 3 to B and C in namespace 2. The
    // collector has to go down through A, which is not wanted itself, to find the other two.
    RoDidiNode* a = node(RoDidiNode::DataType, ns(1, 3), QStringLiteral("A"));
    addSubtype(findNode(ns0(Structure)), a);
    RoDidiNode* b = node(RoDidiNode::DataType, ns(1, 2), QStringLiteral("B"));
    addSubtype(a, b);
    RoDidiNode* c = node(RoDidiNode::DataType, ns(2, 2), QStringLiteral("C"));
    addSubtype(b, c);
    auto names = [](const QList<QPointer<RoDidiNode>>& nodes) {
        QStringList result;
        // Shows a pointer whose node is gone as "-" instead of reading through it, so it would
        // appear in the comparison.
        for (const QPointer<RoDidiNode>& n : nodes)
            result.append(n ? n->browseName().name() : QStringLiteral("-"));
        return result;
    };
    // Each base type stands before the types derived from it: B, then C. Namespace 1 has no
    // structure types, and the structure types of namespace 2 must not turn up among its
    // enumerations.
    QCOMPARE(names(collectStructureTypes(2)), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(names(collectStructureTypes(1)), QStringList());
    QCOMPARE(names(collectEnumerationTypes(2)), QStringList());
    // Structure itself belongs to the result for its own namespace and comes first, as the root of
    // the walk.
    QCOMPARE(names(collectStructureTypes(0)).first(), QStringLiteral("Structure"));
}

// The test class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has
// to be included here, after the class is complete.
QUORVELLE_TEST_MAIN(TestXmlWriterNewSchema)
#include "tst_xmlwriternewschema.moc"
