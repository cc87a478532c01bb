/*
 * Tests how nodes and their references are stored as binary records and read back, including
 * records in the layouts of older versions. Writer and Reader wrap an encoder and a decoder over a
 * byte array with matching index tables; persistedFields and referenceLines turn the model into
 * text lines that can be compared before and after. Most records are followed by a sentinel
 * number, which is found only if the reader consumed exactly the bytes of the record. Nodes enter
 * a global registry as they are created, so a node has to be gone before another with the same id
 * is read.
 */
#include "core/model/categoryfactory.h"
#include "core/model/internalreference.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uamethod.h"
#include "core/model/uaobject.h"
#include "core/model/uaobjecttype.h"
#include "core/model/uareference.h"
#include "core/model/uareferencetype.h"
#include "core/model/uavariable.h"
#include "core/model/uavariabletype.h"
#include "core/model/uaview.h"
#include "core/values/namespacetable.h"
#include "documentation/nodedocumentation.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include "tracecapture.h"

#include "testmain.h"

#include <QDataStream>
#include <QDomDocument>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Used for writing and for reading, so namespace indexes come back unchanged. The user and group
// numbers below are the ones that get translated.
const QList<quint16> NamespaceTable{0, 1};
// Program numbers 1..3 are written as file numbers 3, 1, 2 and read back.
const QList<quint16> UserWriteMap{0, 3, 1, 2};
// The inverse of the map above: user 1 is written as 3, and entry 3 here gives 1 again. The
// numbers form a cycle of three, so using the write map for reading would be noticed: 1 would
// become 3 and then 2.
const QList<quint16> UserReadMap{0, 2, 3, 1};
// Exchanges 1 and 2, which makes the map its own inverse; the read map has the same content for
// that reason.
const QList<quint16> GroupWriteMap{0, 2, 1};
const QList<quint16> GroupReadMap{0, 2, 1};
// Written behind a record. A reader that takes a byte too many or too few finds another number in
// its place.
const quint32 Sentinel = 0xC0FFEE42;

// Index 1 is the test namespace that initTestCase adds behind the base namespace.
UaNodeId nodeIdOf(quint32 n)
{
    return UaNodeId(n, 1);
}

// Returns the document node and not its root element. QDom nodes are handles to shared data, so
// the content outlives the local document.
QDomNode xmlFragment(const QString& text)
{
    QDomDocument document;
    document.setContent(text, true);
    return document;
}

// An indent of -1 adds no whitespace between elements, and trimming takes off what surrounds the
// text, so equal XML gives equal strings.
QString xmlText(const QDomNode& node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return text.trimmed();
}

// The fields that the record of the node's class persists, as text lines, so
// that a difference shows which field it is.
QStringList persistedFields(RoDidiNode* node)
{
    QStringList f;
    f << "NodeClass=" + QString::number(node->nodeClass()) << "NodeId=" + node->nodeId().toString()
      << QString("BrowseName=%1:%2").arg(node->browseName().namespaceIndex()).arg(node->browseName().name())
      << "DisplayName=" + node->displayName().locale() + "|" + node->displayName().text()
      << "SymbolicName=" + node->symbolicName()
      << "Description=" + node->description().locale() + "|" + node->description().text()
      << "WriteMask=" + QString::number(node->writeMask());
    const NodeAccessInfo info = node->nodeAccessInfo();
    // Gives for example "0,1 u3:4 o:2": signing not required, encryption required, user 3 with
    // permissions 4, others with 2. Permissions are in hexadecimal. An absent access information
    // reads "null o:0", which keeps it apart from one that is present with its flags off.
    QString access = info.isNull() ? QString("null") : QString("%1,%2").arg(info.signingRequired()).arg(info.encryptionRequired());
    for (const AssignedPermissions& p : info.userPermissions())
        access += QString(" u%1:%2").arg(p.id()).arg(p.permissions(), 0, 16);
    for (const AssignedPermissions& p : info.groupPermissions())
        access += QString(" g%1:%2").arg(p.id()).arg(p.permissions(), 0, 16);
    access += QString(" o:%1").arg(info.otherPermissions().permissions(), 0, 16);
    f << "Access=" + access;
    f << "Documentation=" + (node->documentation() ? node->documentation()->toText() : QString("none"));
    QStringList extensions;
    for (const QDomNode& e : node->extensions())
        extensions << xmlText(e);
    f << "Extensions=" + extensions.join(";");

    const auto value = [&] { return "Value=" + QString(node->value().isNull() ? "null" : node->value().toString()); };
    const auto dims = [&] {
        QStringList d;
        for (quint32 n : node->arrayDimensions())
            d << QString::number(n);
        return "ArrayDimensions=" + d.join(",");
    };
    // Adds the attributes that belong to the class. A new persisted attribute needs a line here,
    // or the round trip compares equal without looking at it.
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        f << "EventNotifier=" + QString::number(node->eventNotifier());
        break;
    case RoDidiNode::ObjectType:
        f << "IsAbstract=" + QString::number(node->isAbstract());
        break;
    case RoDidiNode::Method:
        f << "Executable=" + QString::number(node->executable());
        break;
    case RoDidiNode::View:
        f << "ContainsNoLoops=" + QString::number(node->containsNoLoops())
          << "EventNotifier=" + QString::number(node->eventNotifier());
        break;
    case RoDidiNode::ReferenceType:
        f << "IsAbstract=" + QString::number(node->isAbstract()) << "Symmetric=" + QString::number(node->symmetric())
          << "InverseName=" + node->inverseName().locale() + "|" + node->inverseName().text();
        break;
    case RoDidiNode::VariableType:
        f << "IsAbstract=" + QString::number(node->isAbstract()) << "DataType=" + node->dataType().toString()
          << value() << "ValueRank=" + QString::number(node->valueRank()) << dims();
        break;
    case RoDidiNode::Variable:
        f << "DataType=" + node->dataType().toString() << "ValueRank=" + QString::number(node->valueRank())
          << dims() << value() << "AccessLevel=" + QString::number(node->accessLevel())
          << QString("AccessLevelEx=%1,%2").arg(node->hasAccessLevelEx()).arg(node->accessLevelEx(), 0, 16)
          << "MinimumSamplingInterval=" + QString::number(node->minimumSamplingInterval())
          << "Historizing=" + QString::number(node->historizing());
        break;
    default:
        break;
    }
    return f;
}

// Lists each reference under the node that holds it. A reference linked at both ends therefore
// gives two lines that differ in the leading node id, and one that was linked at a single end
// after reading shows up as a missing line.
QStringList referenceLines()
{
    QStringList lines;
    for (const QPointer<RoDidiNode>& node : nodeRegistry()) {
        // The registry holds QPointers, which are null for a node that was deleted.
        if (!node)
            continue;
        for (const QPointer<UaReference>& r : node->references()) {
            if (r)
                lines << QString("%1 %2 -> %3 via %4")
                             .arg(node->nodeId().toString(), r->sourceId().toString(), r->targetId().toString(),
                                  r->referenceTypeId().toString());
        }
        for (const QPointer<InternalReference>& r : node->internalReferences()) {
            if (r)
                lines << QString("%1 %2 -[%3]-> %4")
                             .arg(node->nodeId().toString(), r->sourceId().toString())
                             .arg(r->kind())
                             .arg(r->targetId().toString());
        }
    }
    // The file reader decides the order of arrival; the set is what persists.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// One writer over a byte array with the test's tables.
struct Writer
{
    Writer() : stream(&bytes, QIODevice::WriteOnly), encoder(&stream, NamespaceTable)
    {
        encoder.setUserIndexMap(UserWriteMap);
        encoder.setGroupIndexMap(GroupWriteMap);
    }
    // The order of these members matters: the stream writes into bytes and the encoder into the
    // stream, and members are constructed in the order of their declaration.
    QByteArray bytes;
    QDataStream stream;
    BinaryEncoder encoder;
};

struct Reader
{
    // The version tells the decoder which layout to expect, since the record itself doesn't carry
    // it. The stream is built on the member and not on the parameter, so bytes has to be declared
    // before it.
    Reader(const QByteArray& data, int version) : bytes(data), stream(bytes), decoder(&stream)
    {
        decoder.setNamespaceTable(NamespaceTable);
        decoder.setEncodingVersion(version);
        decoder.setUserIndexMap(UserReadMap);
        decoder.setGroupIndexMap(GroupReadMap);
    }
    // As the file reader does it: class and NodeId first, then the node reads
    // the rest of its record.
    RoDidiNode* readNode()
    {
        // Class 0 is one that createNode refuses, so if not even the class can be read, the result
        // is null. For a refused class the stream stays behind the NodeId and the rest of the
        // record is unread.
        qint32 nodeClass = 0;
        UaNodeId id;
        decoder.decodeInt32("NodeClass", nodeClass);
        decoder.decodeNodeId("NodeId", id);
        RoDidiNode* node = createNode(nodeClass, id);
        if (node)
            node->decode(&decoder);
        return node;
    }
    bool sentinelFollows()
    {
        // Reads the sentinel, so it can succeed only once, and also requires that nothing follows
        // it.
        quint32 value = 0;
        return decoder.decodeUInt32("Sentinel", value) && value == Sentinel && stream.atEnd();
    }
    QByteArray bytes;
    QDataStream stream;
    BinaryDecoder decoder;
};

// The common part of a record, written field by field in the layout of the
// given version. extensionBlock writes everything after WriteMask/UserWriteMask
// up to the class attributes.
// The attributes every record starts with, up to the WriteMask; the
// SymbolicName is left empty.
void writeHead(BinaryEncoder& e, int nodeClass, const UaNodeId& id, const UaQualifiedName& browseName,
               UaLocalizedText displayName, UaLocalizedText description, quint32 writeMask)
{
    // The order of these calls is the order in the file. The two texts are parameters by value
    // because the encoder is given their addresses.
    e.encodeInt32("NodeClass", nodeClass);
    e.encodeNodeId("NodeId", id);
    e.encodeQualifiedName("BrowseName", browseName);
    e.encodeEncodeable("DisplayName", &displayName);
    e.encodeString("SymbolicName", QString());
    e.encodeEncodeable("Description", &description);
    e.encodeUInt32("WriteMask", writeMask);
}

// Files up to version 3 hold a second mask behind the WriteMask. It gets 0x7F and the WriteMask
// 0x60, so a reader that confuses them doesn't report the 96 that oldVersions looks for.
void writeCommonPart(BinaryEncoder& e, int nodeClass, const UaNodeId& id, int version,
                     const std::function<void(BinaryEncoder&)>& afterWriteMask)
{
    writeHead(e, nodeClass, id, UaQualifiedName("Pump", 1), UaLocalizedText("Pump", "en"),
              UaLocalizedText("Moves water", "en"), 0x60);
    if (version <= 3)
        e.encodeUInt32("UserWriteMask", 0x7F);
    afterWriteMask(e);
}

} // namespace

class TestNodePersistence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void factory_data();
    void factory();
    void roundTripAllClasses();
    void recordLayout();
    void emptyNodeRecord();
    void oldVersions_data();
    void oldVersions();
    void unknownExtensionBits_data();
    void unknownExtensionBits();
    void decodeHasNoSetterSideEffects();
    void truncatedRecords();
};

void TestNodePersistence::initTestCase()
{
    // Adds the namespaces only to an empty table: the first call gives index 0, the second index
    // 1, on which nodeIdOf and NamespaceTable rely.
    if (namespaceCount() == 0) {
        addNamespace("http://opcfoundation.org/UA/");
        addNamespace("urn:quorvelle:test");
    }
}

// Runs after a failed test too. Several tests use the same ids, such as 5001 and 6001, so their
// nodes must not stay registered; the categories live in a separate singleton and need their own
// call.
void TestNodePersistence::cleanup()
{
    clearInformationModel();
    CategoryFactory::instance()->clear();
}

void TestNodePersistence::factory_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<bool>("created");
    // Valid classes are single bits from 1 to 128. The refused values are no bit, two bits (3),
    // the bit above the range (256) and a negative number.
    for (int c : {1, 2, 4, 8, 16, 32, 64, 128})
        QTest::addRow("class %d", c) << c << true;
    for (int c : {0, 3, 256, -1})
        QTest::addRow("class %d", c) << c << false;
}

void TestNodePersistence::factory()
{
    QFETCH(int, nodeClass);
    QFETCH(bool, created);
    const UaNodeId id = nodeIdOf(77);
    // Creating a node also registers it under its id. For a refused class both pointers are null,
    // so the comparison below also shows that nothing was registered.
    RoDidiNode* node = createNode(nodeClass, id);
    QCOMPARE(node != nullptr, created);
    QCOMPARE(findNode(id), node);
    if (node)
        QCOMPARE(int(node->nodeClass()), nodeClass);
}

void TestNodePersistence::roundTripAllClasses()
{
    // Collects from the start, so that the check at the end covers writing as well as reading.
    TraceCapture trace;
    auto* type = new UaObjectType(nodeIdOf(1001));
    type->setBrowseName(UaQualifiedName("PumpType", 1));
    type->setDisplayName(UaLocalizedText("PumpType", ""));
    type->setIsAbstract(true);
    type->setWriteMask(0x41);
    QDomDocument extensionDocument;
    extensionDocument.setContent(QString("<Vendor xmlns=\"urn:v\"><Flag on=\"1\"/></Vendor>"), true);
    type->setExtensions({extensionDocument});

    auto* object = new UaObject(nodeIdOf(5001));
    object->setBrowseName(UaQualifiedName("1st Pump", 1)); // repaired symbolic name is stored
    object->setDisplayName(UaLocalizedText("Pump", "de"));
    object->setDescription(UaLocalizedText("Die Pumpe", "de"));
    object->setEventNotifier(5);
    NodeAccessInfo access;
    access.setSigningRequired(true);
    // User 1 is written as 3 and user 3 as 2, and the group 2 below as 1. Reading has to bring
    // back the original numbers, or the access lines differ.
    access.setUserPermissions({AssignedPermissions(0x11B, 1), AssignedPermissions(0x7FF, 3)});
    access.setGroupPermission(AssignedPermissions(0x31F, 2));
    access.setOtherPermissions(Permissions(0x8));
    object->setNodeAccessInfo(access);
    auto* doc = new NodeDocumentation;
    doc->setBrief("The first pump.");
    doc->setDetails({"It pumps.\nA lot."});
    doc->setName(UaQualifiedName("Pumps", 1));
    object->setDocumentation(doc);
    // Setting the documentation has put the node into the category. This makes the later check
    // meaningful that the node read back has none.
    QVERIFY(object->hasCategory(UaQualifiedName("Pumps", 1)));

    auto* variable = new UaVariable(nodeIdOf(6001));
    variable->setBrowseName(UaQualifiedName("Speed", 1));
    variable->setDataType(UaNodeId(11, 0));
    variable->setValueRank(1);
    variable->setArrayDimensions({3});
    variable->setValue(UaValue(2.5));
    variable->setAccessLevel(3);
    variable->setAccessLevelEx(0x300);
    variable->setMinimumSamplingInterval(250.5);
    variable->setHistorizing(true);
    // Set to something other than 0, because the test expects 0 after reading: this field is not
    // part of the record.
    variable->setValueHandling(1);

    auto* unspecified = new UaVariable(nodeIdOf(6002));
    unspecified->setBrowseName(UaQualifiedName("Raw", 1));
    // Unspecified is a state of its own beside "no bits set", and the record has to keep the two
    // apart.
    unspecified->clearAccessLevelEx();

    auto* variableType = new UaVariableType(nodeIdOf(2001));
    variableType->setBrowseName(UaQualifiedName("SpeedType", 1));
    variableType->setIsAbstract(true);
    variableType->setDataType(UaNodeId(6, 0));
    variableType->setValue(UaValue(qint32(-7)));
    variableType->setValueRank(-2);
    auto* typeDoc = new NodeDocumentation;
    typeDoc->setBrief("A speed.");
    variableType->setDocumentation(typeDoc);

    auto* method = new UaMethod(nodeIdOf(7001));
    method->setBrowseName(UaQualifiedName("Start", 1));
    method->setExecutable(true);

    auto* referenceType = new UaReferenceType(nodeIdOf(4001));
    referenceType->setBrowseName(UaQualifiedName("Feeds", 1));
    referenceType->setSymmetric(true);
    referenceType->setInverseName(UaLocalizedText("FedBy", "en"));

    auto* view = new UaView(UaNodeId(QString("PumpView"), 1));
    view->setBrowseName(UaQualifiedName("PumpView", 1));
    view->setContainsNoLoops(true);
    view->setEventNotifier(1);

    object->addForwardReference(variable->nodeId(), UaNodeId(47, 1)); // a model's own type number
    object->addForwardReference(type->nodeId(), UaNodeId(40, 0));
    object->addForwardReference(method->nodeId(), referenceType->nodeId());
    view->addForwardReference(object->nodeId(), UaNodeId(35, 0));
    variable->setModelParent(object);
    method->setModelParent(object);
    object->setInstanceDeclaration(type);
    variable->setOverriddenNode(unspecified);

    QList<RoDidiNode*> nodes{type, object, variable, unspecified, variableType, method, referenceType, view};
    // Taken only after the last setter has run, since a change to one node can reach others that
    // are linked to it.
    QMap<QString, QStringList> before;
    for (RoDidiNode* node : nodes)
        before.insert(node->nodeId().toString(), persistedFields(node));
    const QStringList referencesBefore = referenceLines();
    // Guards against comparing two nearly empty lists below. Four references and four internal
    // references are set up above, and each is listed once per node that holds it.
    QVERIFY(referencesBefore.size() > 10);

    // Write nodes, then references and internal references from their sources.
    Writer w;
    // All nodes come before the references, because a reference read later has to find its source
    // and target among the nodes already created.
    for (RoDidiNode* node : nodes)
        node->encode(&w.encoder);
    QList<UaReference*> references;
    QList<InternalReference*> internals;
    for (RoDidiNode* node : nodes) {
        // A reference is listed by both of its nodes. Taking it only where the node is the source
        // writes it once.
        for (const QPointer<UaReference>& r : node->references())
            if (r && r->source() == node)
                references << r.data();
        for (const QPointer<InternalReference>& r : node->internalReferences())
            if (r && r->source() == node)
                internals << r.data();
    }
    w.encoder.encodeUInt32("References", quint32(references.size()));
    for (UaReference* r : references)
        r->encode(&w.encoder);
    w.encoder.encodeUInt32("InternalReferences", quint32(internals.size()));
    for (InternalReference* r : internals)
        r->encode(&w.encoder);
    w.encoder.encodeUInt32("Sentinel", Sentinel);
    QCOMPARE(w.stream.status(), QDataStream::Ok);

    // The nodes read next have the same ids, so the old ones must go first. From here on the
    // pointers in nodes, references and internals must not be followed; only the sizes of the
    // lists are still used.
    clearInformationModel();
    CategoryFactory::instance()->clear();
    QVERIFY(nodeRegistry().isEmpty());

    Reader r(w.bytes, 4);
    QList<RoDidiNode*> read;
    for (int i = 0; i < nodes.size(); ++i) {
        RoDidiNode* node = r.readNode();
        QVERIFY(node);
        read << node;
    }
    quint32 count = 0;
    r.decoder.decodeUInt32("References", count);
    QCOMPARE(count, quint32(references.size()));
    for (quint32 i = 0; i < count; ++i) {
        // Decoding finds the two nodes but doesn't enter the reference in their lists, so the test
        // does this by hand for both ends.
        auto* reference = new UaReference;
        reference->decode(&r.decoder);
        QVERIFY(reference->source() && reference->target());
        // Both results are stored before they are checked, because && would skip the second call
        // if the first one failed.
        const bool atSource = reference->source()->addReference(reference);
        const bool atTarget = reference->target()->addReference(reference);
        QVERIFY(atSource && atTarget);
    }
    r.decoder.decodeUInt32("InternalReferences", count);
    QCOMPARE(count, quint32(internals.size()));
    for (quint32 i = 0; i < count; ++i) {
        auto* internal = new InternalReference;
        internal->decode(&r.decoder);
        QVERIFY(internal->source() && internal->target());
        internal->source()->addInternalReference(internal);
        internal->target()->addInternalReference(internal);
    }
    QVERIFY(r.sentinelFollows());

    for (RoDidiNode* node : read)
        QCOMPARE(persistedFields(node), before.value(node->nodeId().toString()));
    QCOMPARE(referenceLines(), referencesBefore);

    // Not persisted in the binary record: categories and ValueHandling.
    RoDidiNode* readObject = findNode(nodeIdOf(5001));
    QVERIFY(readObject->categories().isEmpty());
    QVERIFY(CategoryFactory::instance()->categoryNames().isEmpty());
    QCOMPARE(static_cast<UaVariable*>(findNode(nodeIdOf(6001)))->valueHandling(), 0);
    // The two children are the variable and the method, which got this object as their model
    // parent. The link comes from the internal references, not from the node record.
    QCOMPARE(readObject->modelChildren().size(), 2);
    QCOMPARE(findNode(nodeIdOf(6001))->overriddenNode().data(), findNode(nodeIdOf(6002)));
    QCOMPARE(readObject->instanceDeclaration().data(), findNode(nodeIdOf(1001)));
    QVERIFY(trace.lines(0).isEmpty());
}

// The record of one node, compared with the fields written one by one in the
// order of the file format and the access information as hand-written bytes.
void TestNodePersistence::recordLayout()
{
    auto* method = new UaMethod(nodeIdOf(7001));
    method->setBrowseName(UaQualifiedName("Start", 1));
    method->setDisplayName(UaLocalizedText("Start", "en"));
    method->setDescription(UaLocalizedText("Starts", ""));
    method->setWriteMask(9);
    method->setExecutable(true);
    NodeAccessInfo access;
    access.setSigningRequired(true);
    access.setUserPermission(AssignedPermissions(0x11B, 1)); // written as file user 3
    access.setGroupPermission(AssignedPermissions(0x200, 2)); // written as file group 1
    access.setOtherPermissions(Permissions(0x8));
    method->setNodeAccessInfo(access);
    auto* doc = new NodeDocumentation;
    doc->setBrief(QString::fromUtf8("Startet die Pumpe – schnell."));
    method->setDocumentation(doc);

    Writer actual;
    method->encode(&actual.encoder);

    Writer expected;
    BinaryEncoder& e = expected.encoder;
    writeHead(e, 4, nodeIdOf(7001), UaQualifiedName("Start", 1), UaLocalizedText("Start", "en"),
              UaLocalizedText("Starts", ""), 9);
    // One bit per byte string that follows: 1 for the access information, 2 for the documentation,
    // together 3.
    e.encodeUInt32("ExtensionMask", 3);
    // Read in parts: 01 signing and 00 encryption; one user, number 3 with permissions 011B; one
    // group, number 1 with 0200; others 0008. The counts take four bytes, the numbers and
    // permissions two each.
    e.encodeByteString("", QByteArray::fromHex("0100" "00000001" "0003011B" "00000001" "00010200" "0008"));
    // The dash in the text takes three bytes in UTF-8, so a length counted in characters would not
    // match.
    e.encodeByteString("", QString::fromUtf8("Startet die Pumpe – schnell.").toUtf8());
    // Written even if there are no extensions, and not announced by a bit of the mask.
    e.encodeXmlElementArray("Extensions", {});
    e.encodeBoolean("Executable", true);
    QCOMPARE(actual.bytes.toHex(), expected.bytes.toHex());
}

void TestNodePersistence::emptyNodeRecord()
{
    auto* object = new UaObject(nodeIdOf(5001));
    object->setBrowseName(UaQualifiedName("Plain", 1));
    // The node derives this name from the browse name. As nothing else was set, the record holds
    // an empty string, and the reader has to derive the name again, which the last check of this
    // test confirms.
    QCOMPARE(object->symbolicName(), QString("Plain"));

    Writer w;
    object->encode(&w.encoder);
    w.encoder.encodeUInt32("Sentinel", Sentinel);

    // Mask 0, no byte strings, an empty SymbolicName.
    Writer expected;
    BinaryEncoder& e = expected.encoder;
    writeHead(e, 1, nodeIdOf(5001), UaQualifiedName("Plain", 1), UaLocalizedText(), UaLocalizedText(), 0);
    e.encodeUInt32("ExtensionMask", 0);
    e.encodeXmlElementArray("Extensions", {});
    e.encodeByte("EventNotifier", 0);
    e.encodeUInt32("Sentinel", Sentinel);
    QCOMPARE(w.bytes.toHex(), expected.bytes.toHex());

    // Frees the id 5001 before the reader creates a node with it.
    delete object;
    Reader r(w.bytes, 4);
    RoDidiNode* read = r.readNode();
    QVERIFY(r.sentinelFollows());
    QVERIFY(read->nodeAccessInfo().isNull());
    QVERIFY(!read->documentation());
    QCOMPARE(read->symbolicName(), QString("Plain"));
}

// Records of older file versions, written field by field in their layout:
// each must be read up to the sentinel behind it, its dropped fields gone.
void TestNodePersistence::oldVersions_data()
{
    // The layouts differ as follows. Version 0 has nothing between the masks and the class
    // attributes; versions 1 and 2 have a list of XML elements there; from version 3 on, a mask
    // and its byte strings precede that list. Up to version 3 there are also UserWriteMask,
    // UserAccessLevel and UserExecutable. Version 4 drops them and adds AccessLevelEx.
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("expected"); // lines that persistedFields must hold

    // Signing 00, encryption 01, one user, no group, others 0002. The user is number 2 in the file
    // with permissions 4, and UserReadMap turns 2 into 3, hence the expected "0,1 u3:4 o:2".
    const QByteArray accessBytes = QByteArray::fromHex("0001" "00000001" "00020004" "00000000" "0002");
    // Builds a record as common part, block, class attributes and sentinel. Only bytes are made
    // here, no nodes, so the rows can share the id 900.
    const auto record = [](int version, int nodeClass, const std::function<void(BinaryEncoder&)>& block,
                           const std::function<void(BinaryEncoder&)>& attributes) {
        Writer w;
        writeCommonPart(w.encoder, nodeClass, nodeIdOf(900), version, block);
        attributes(w.encoder);
        w.encoder.encodeUInt32("Sentinel", Sentinel);
        return w.bytes;
    };
    const auto noBlock = [](BinaryEncoder&) {};
    const auto noExtensions = [](BinaryEncoder& e) {
        e.encodeUInt32("ExtensionMask", 0);
        e.encodeXmlElementArray("Extensions", {});
    };
    // The attributes of a version 4 variable, but for AccessLevelEx.
    const auto variable4 = [](quint32 accessLevelEx) {
        // Captured by value, because the returned function is called after variable4 has ended.
        return [accessLevelEx](BinaryEncoder& e) {
            e.encodeNodeId("DataTypeId", UaNodeId(11, 0));
            e.encodeInt32("ValueRank", -1);
            e.encodeUInt32Array("ArrayDimensions", {});
            e.encodeBoolean("ValueSet", false);
            e.encodeByte("AccessLevel", 1);
            e.encodeUInt32("AccessLevelEx", accessLevelEx);
            e.encodeDouble("MinimumSamplingInterval", 0.0);
            e.encodeBoolean("IsHistorizing", false);
        };
    };
    // In versions 1 and 2 the elements are wrapped. The reader keeps the first child of each
    // Extension element, so Kept and Also remain, while Second and the content of Other are
    // dropped.
    const auto wrappers = [](BinaryEncoder& e) {
        e.encodeXmlElementArray("Extensions", {xmlFragment("<Extension><Kept a=\"1\"/><Second/></Extension>"),
                                               xmlFragment("<Other><Dropped/></Other>"),
                                               xmlFragment("<Extension><Also/></Extension>")});
    };

    QTest::newRow("version 0 object")
        << 0
        << record(0, 1, noBlock, [](BinaryEncoder& e) { e.encodeByte("EventNotifier", 1); })
        << QStringList{"WriteMask=96", "Access=null o:0", "Extensions=", "EventNotifier=1"};

    QTest::newRow("version 1 object type")
        << 1
        << record(1, 8, wrappers, [](BinaryEncoder& e) { e.encodeBoolean("IsAbstract", true); })
        << QStringList{"Extensions=<Kept a=\"1\"/>;<Also/>", "IsAbstract=1"};

    QTest::newRow("version 2 variable")
        << 2
        << record(2, 2, wrappers,
                  [](BinaryEncoder& e) {
                      // The user's access level is 1 and the access level 3, so taking the wrong
                      // one would show. These files have no AccessLevelEx, and the reader reports
                      // it as specified with no bits: "1,0".
                      UaValue value(qint32(4));
                      e.encodeNodeId("DataTypeId", UaNodeId(6, 0));
                      e.encodeInt32("ValueRank", -1);
                      e.encodeUInt32Array("ArrayDimensions", {});
                      e.encodeBoolean("ValueSet", true);
                      e.encodeEncodeable("Value", &value);
                      e.encodeByte("AccessLevel", 3);
                      e.encodeByte("UserAccessLevel", 1);
                      e.encodeDouble("MinimumSamplingInterval", 100.0);
                      e.encodeBoolean("IsHistorizing", true);
                  })
        << QStringList{"Extensions=<Kept a=\"1\"/>;<Also/>", "DataType=" + UaNodeId(6, 0).toString(), "ValueRank=-1",
                       "Value=" + UaValue(qint32(4)).toString(), "AccessLevel=3",
                       "AccessLevelEx=1,0", "MinimumSamplingInterval=100", "Historizing=1"};

    QTest::newRow("version 3 method")
        << 3
        << record(3, 4,
                  [&](BinaryEncoder& e) {
                      e.encodeUInt32("ExtensionMask", 3);
                      e.encodeByteString("", accessBytes);
                      e.encodeByteString("", QByteArray("Brief.\n\nDetail."));
                      // From version 3 on, an element is kept as it stands and not unwrapped.
                      e.encodeXmlElementArray("Extensions", {xmlFragment("<Plain/>")});
                  },
                  [](BinaryEncoder& e) {
                      e.encodeBoolean("Executable", true);
                      e.encodeBoolean("UserExecutable", false);
                  })
        << QStringList{"Access=0,1 u3:4 o:2", "Documentation=Brief.\n\nDetail.", "Extensions=<Plain/>",
                       "Executable=1"};

    QTest::newRow("version 3 variable")
        << 3
        << record(3, 2,
                  noExtensions,
                  [](BinaryEncoder& e) {
                      e.encodeNodeId("DataTypeId", UaNodeId(11, 0));
                      e.encodeInt32("ValueRank", 2);
                      e.encodeUInt32Array("ArrayDimensions", {2, 3});
                      e.encodeBoolean("ValueSet", false);
                      e.encodeByte("AccessLevel", 1);
                      e.encodeByte("UserAccessLevel", 0);
                      e.encodeDouble("MinimumSamplingInterval", 0.5);
                      e.encodeBoolean("IsHistorizing", false);
                  })
        << QStringList{"ValueRank=2", "ArrayDimensions=2,3", "Value=null", "AccessLevel=1", "AccessLevelEx=1,0",
                       "MinimumSamplingInterval=0.5"};

    QTest::newRow("version 4 method")
        << 4
        << record(4, 4, noExtensions, [](BinaryEncoder& e) { e.encodeBoolean("Executable", true); })
        << QStringList{"Executable=1"};

    // A stored 0 means unspecified and gives "0,0", unlike the older versions without the field,
    // which give "1,0".
    QTest::newRow("version 4 variable, AccessLevelEx unspecified")
        << 4
        << record(4, 2, noExtensions, variable4(0))
        << QStringList{"AccessLevelEx=0,0"};

    // The low byte of 0x401 repeats the access level 1. It is not part of the extended bits, so
    // 0x400 remains.
    QTest::newRow("version 4 variable, AccessLevelEx bits")
        << 4
        << record(4, 2, noExtensions, variable4(0x401))
        << QStringList{"AccessLevelEx=1,400"};

    QTest::newRow("version 3 variable type")
        << 3
        << record(3, 16,
                  noExtensions,
                  [](BinaryEncoder& e) {
                      // A variable type stores its value before the rank and the dimensions; a
                      // variable stores it after them.
                      UaValue value(QString("x"));
                      e.encodeBoolean("IsAbstract", false);
                      e.encodeNodeId("DataTypeId", UaNodeId(12, 0));
                      e.encodeBoolean("ValueSet", true);
                      e.encodeEncodeable("Value", &value);
                      e.encodeInt32("ValueRank", -1);
                      e.encodeUInt32Array("ArrayDimensions", {});
                  })
        << QStringList{"DataType=" + UaNodeId(12, 0).toString(), "Value=" + UaValue(QString("x")).toString(), "ValueRank=-1"};
}

void TestNodePersistence::oldVersions()
{
    QFETCH(int, version);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, expected);
    TraceCapture trace;
    Reader r(record, version);
    RoDidiNode* node = r.readNode();
    QVERIFY(node);
    QVERIFY(r.sentinelFollows());
    const QStringList fields = persistedFields(node);
    QVERIFY(fields.contains("BrowseName=1:Pump"));
    QVERIFY(fields.contains("DisplayName=en|Pump"));
    QVERIFY(fields.contains("Description=en|Moves water"));
    QVERIFY(fields.contains("WriteMask=96"));
    // The rows name only the lines that tell something about their version, so each line is
    // searched for and the rest is left alone.
    for (const QString& line : expected)
        QVERIFY2(fields.contains(line), qPrintable(line + " not in\n" + fields.join('\n')));
    QVERIFY(trace.lines(0).isEmpty());
}

void TestNodePersistence::unknownExtensionBits_data()
{
    // Bits 1 and 2 of the mask are known. 5 is 4 + 1 and leaves one unknown bit; 0x80000004 has
    // two, the third and the highest; 15 is 8 + 4 + 2 + 1 and leaves 8 and 4.
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("unknownStrings");
    QTest::newRow("mask 5") << quint32(5) << 1;
    QTest::newRow("mask 4 and bit 31") << quint32(0x80000004) << 2;
    QTest::newRow("mask 7 and 8") << quint32(15) << 2;
}

// Bits the reader does not know: one error line, one byte string skipped per
// bit, and the rest of the record read as usual.
void TestNodePersistence::unknownExtensionBits()
{
    QFETCH(quint32, mask);
    QFETCH(int, unknownStrings);
    TraceCapture trace;
    Writer w;
    writeCommonPart(w.encoder, 1, nodeIdOf(901), 4, [&](BinaryEncoder& e) {
        e.encodeUInt32("ExtensionMask", mask);
        if (mask & 1)
            e.encodeByteString("", QByteArray::fromHex("0000" "00000000" "00000000" "0003"));
        if (mask & 2)
            e.encodeByteString("", QByteArray("Brief"));
        // The unknown strings follow the known ones. A byte string carries its own length, so the
        // reader can step over it without understanding the content.
        for (int i = 0; i < unknownStrings; ++i)
            e.encodeByteString("UnknownExtenions", QByteArray("future data ") + QByteArray::number(i));
        e.encodeXmlElementArray("Extensions", {xmlFragment("<After/>")});
    });
    // Comes after the skipped strings and the extensions. Reading 4 here shows that the reader was
    // back in step.
    w.encoder.encodeByte("EventNotifier", 4);
    w.encoder.encodeUInt32("Sentinel", Sentinel);

    Reader r(w.bytes, 4);
    RoDidiNode* node = r.readNode();
    QVERIFY(r.sentinelFollows());
    QCOMPARE(trace.lines(0), QStringList{"Ignoring unknown extensions at node level. Please update to a "
                                         "newer version of Quorvelle"});
    QCOMPARE(node->nodeAccessInfo().isNull(), !(mask & 1));
    // The access bytes above hold no flags, no users, no groups and 0003 for the others.
    if (mask & 1)
        QCOMPARE(node->nodeAccessInfo().otherPermissions().permissions(), quint32(3));
    QCOMPARE(node->documentation() != nullptr, bool(mask & 2));
    QCOMPARE(node->extensions().size(), 1);
    QCOMPARE(xmlText(node->extensions().first()), QString("<After/>"));
    QCOMPARE(node->eventNotifier(), quint8(4));
}

// Loading stores what the file holds: no repaired symbolic name, no value
// cleared for a rank that does not fit, no category from the documentation,
// no change reaching instances.
void TestNodePersistence::decodeHasNoSetterSideEffects()
{
    // The declaration gets the record, and the instance linked to it shows whether a change was
    // passed on. The instance has its own browse name, which must not become Pump.
    auto* declaration = new UaVariable(nodeIdOf(10));
    auto* instance = new UaVariable(nodeIdOf(11));
    instance->setInstanceDeclaration(declaration);
    instance->setBrowseName(UaQualifiedName("Kept", 1));

    Writer w;
    writeCommonPart(w.encoder, 2, nodeIdOf(10), 4, [](BinaryEncoder& e) {
        e.encodeUInt32("ExtensionMask", 2);
        e.encodeByteString("", QByteArray("Brief"));
        e.encodeXmlElementArray("Extensions", {});
    });
    // Two elements, while the rank written below is -1 and the dimensions are empty. The value has
    // to be kept although it doesn't fit.
    UaValue arrayValue(QList<UaLocalizedText>{UaLocalizedText("a", ""), UaLocalizedText("b", "")});
    w.encoder.encodeNodeId("DataTypeId", UaNodeId(24, 0));
    w.encoder.encodeInt32("ValueRank", -1);
    w.encoder.encodeUInt32Array("ArrayDimensions", {});
    w.encoder.encodeBoolean("ValueSet", true);
    w.encoder.encodeEncodeable("Value", &arrayValue);
    w.encoder.encodeByte("AccessLevel", 1);
    w.encoder.encodeUInt32("AccessLevelEx", 1);
    w.encoder.encodeDouble("MinimumSamplingInterval", 0.0);
    w.encoder.encodeBoolean("IsHistorizing", false);

    Reader r(w.bytes, 4);
    // Read by hand instead of with readNode, which would create a second node for an id that is in
    // use. Class and NodeId still have to be taken off the stream before the node reads the rest.
    qint32 nodeClass = 0;
    UaNodeId id;
    r.decoder.decodeInt32("NodeClass", nodeClass);
    r.decoder.decodeNodeId("NodeId", id);
    QCOMPARE(id, declaration->nodeId());
    declaration->decode(&r.decoder);

    QCOMPARE(declaration->browseName(), UaQualifiedName("Pump", 1));
    QCOMPARE(instance->browseName(), UaQualifiedName("Kept", 1));
    QCOMPARE(declaration->valueRank(), -1);
    QCOMPARE(declaration->value(), arrayValue);
    QCOMPARE(declaration->dataType(), UaNodeId(24, 0));
    // The documentation is stored, yet no category came from it, which is what setDocumentation
    // does in roundTripAllClasses when the documentation has a name.
    QVERIFY(declaration->documentation());
    QVERIFY(declaration->categories().isEmpty());
}

// Truncated records end the decoder's reading; nothing crashes and the node
// keeps what was read before the cut.
void TestNodePersistence::truncatedRecords()
{
    auto* variable = new UaVariable(nodeIdOf(6001));
    variable->setBrowseName(UaQualifiedName("Speed", 1));
    variable->setValue(UaValue(1.5));
    NodeAccessInfo access;
    access.setUserPermission(AssignedPermissions(1, 1));
    variable->setNodeAccessInfo(access);
    auto* doc = new NodeDocumentation;
    doc->setBrief("Brief");
    variable->setDocumentation(doc);
    Writer w;
    variable->encode(&w.encoder);
    // The id has to be free, since the loop creates a node with it again and again.
    delete variable;

    // Tries each length from 0 to one byte less than the full record, so the cut falls once at
    // every byte. The complete record is left out, as it would read without failure.
    for (int cut = 0; cut < w.bytes.size(); ++cut) {
        Reader r(w.bytes.left(cut), 4);
        // Null if the cut leaves no usable class. Otherwise the node is deleted at the end of the
        // pass, which frees its id for the next one.
        std::unique_ptr<RoDidiNode> node(r.readNode());
        QVERIFY(!r.decoder.isGood());
    }
}

QUORVELLE_TEST_MAIN(TestNodePersistence)
#include "tst_nodepersistence.moc"
