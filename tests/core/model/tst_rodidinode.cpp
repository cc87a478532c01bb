/*
 * Tests what the setters of RoDidiNode change besides their own attribute, how attributes are
 * copied between nodes, and what deleting a node takes along. Nodes are found by identifier
 * through a registry and refer to one another by references and by internal relations such as
 * model parent, instance declaration and override. A change or a deletion travels along those
 * relations, so the tests build a few related nodes, change one and look at the others. init()
 * sets up the reference types before each row and cleanup() empties the shared state afterwards.
 * Corrupt loops and very deep trees check that this travelling ends.
 */
#include "core/model/categoryfactory.h"
#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "documentation/nodedocumentation.h"
#include "graphfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using GraphFixture::node;
using GraphFixture::ns0;

namespace {

// The identifiers of the tests' own nodes lie in namespace 1, apart from the reference types and
// data types, which are addressed with ns0().
UaNodeId id1(quint32 n)
{
    return UaNodeId(n, 1);
}

UaLocalizedText text(const QString& t, const QString& locale = QString())
{
    return UaLocalizedText(t, locale);
}

// Counts destructor runs, to show that each node is deleted once.
class CountingNode : public RoDidiNode
{
public:
    // The node is known under its identifier from construction on, and a test creating it with new
    // leaves the deletion to the node tree or deletes it itself.
    explicit CountingNode(const UaNodeId& id) : RoDidiNode(id) {}
    ~CountingNode() override { ++deleted; }
    NodeClass nodeClass() const override { return Object; }
    static int deleted;
};
// The counter belongs to the class and keeps its value between rows, so init() has to set it back
// to zero.
int CountingNode::deleted = 0;

// Reports its own destruction through a flag, as a test cannot ask the object once it is gone. The
// flag belongs to the caller and must outlive the documentation.
class TrackedDocumentation : public NodeDocumentation
{
public:
    explicit TrackedDocumentation(bool* flag) : m_flag(flag) {}
    ~TrackedDocumentation() override { *m_flag = true; }

private:
    bool* m_flag;
};

// The value is a one-dimensional array of three numbers, which fits value rank 1 but neither the
// scalar rank -1 nor rank 2.
UaValue arrayValue()
{
    UaValue v;
    v.setInt32Array({1, 2, 3});
    return v;
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so rows may reuse the same small
// identifiers without meeting each other's nodes.
class TestRoDidiNode : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        GraphFixture::buildReferenceTypes();
        CountingNode::deleted = 0;
    }
    void cleanup()
    {
        GraphFixture::reset();
        // The categories live in a factory shared by the whole process and are not part of the
        // node graph. They are cleared separately so that a test counting them starts from none.
        CategoryFactory::instance()->clear();
    }

    // A fresh node has the extended access level present with the value zero, which is different
    // from having none, and a rank of 0 instead of the scalar rank -1. It is already found by its
    // identifier, even when it lives on the stack as here.
    void newNode()
    {
        RoDidiNode n(id1(1));
        QCOMPARE(n.valueRank(), 0);
        QVERIFY(n.hasAccessLevelEx());
        QCOMPARE(n.accessLevelEx(), 0u);
        QCOMPARE(n.nodeClass(), RoDidiNode::Unspecified);
        QVERIFY(n.value().isNull());
        QVERIFY(n.dataType().isNull());
        QVERIFY(!n.documentation());
        QVERIFY(n.nodeAccessInfo().isNull());
        QCOMPARE(findNode(id1(1)), &n);
        n.setBrowseName(UaQualifiedName(QStringLiteral("Pump"), 1));
        QCOMPARE(n.symbolicName(), QStringLiteral("Pump"));
    }

    void accessLevelEx()
    {
        RoDidiNode n;
        n.setAccessLevelEx(0x300);
        QCOMPARE(n.accessLevelEx(), 0x300u);
        // 0x3FE consists of 0x300 and 0xFE; the low byte drops out when the level is read, which
        // leaves 0x300.
        n.setAccessLevelEx(0x3FE); // low byte bits are ignored when read
        QCOMPARE(n.accessLevelEx(), 0x300u);
        n.clearAccessLevelEx();
        QVERIFY(!n.hasAccessLevelEx());
        // Zero is a level like any other and makes the attribute present again. Whether there is
        // one must be asked with hasAccessLevelEx(), not read from the number.
        n.setAccessLevelEx(0);
        QVERIFY(n.hasAccessLevelEx());
    }

    void symbolicNameFollowsBrowseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbolic");
        QTest::newRow("identifier") << "Temperature" << "Temperature";
        // Two rules meet here: a name may not begin with a digit, so an S goes in front, and the
        // blank becomes an underscore.
        QTest::newRow("leading digit") << "1st value" << "S1st_value";
        QTest::newRow("blank") << "a b" << "a_b";
        // A reserved word is escaped by a capital first letter, not by the prefix used for digits.
        QTest::newRow("reserved word") << "class" << "Class";
    }

    void symbolicNameFollowsBrowseName()
    {
        QFETCH(QString, name);
        QFETCH(QString, symbolic);
        RoDidiNode n(id1(1));
        n.setSymbolicName(QStringLiteral("Earlier"));
        // Setting the BrowseName replaces a symbolic name given earlier. The reverse order lets a
        // symbolic name stand on its own, and it passes through the same conversion: "9 lives"
        // becomes "S9_lives".
        n.setBrowseName(UaQualifiedName(name, 1));
        QCOMPARE(n.symbolicName(), symbolic);
        n.setSymbolicName(QStringLiteral("9 lives"));
        QCOMPARE(n.symbolicName(), QStringLiteral("S9_lives"));
    }

    void browseNameAboveNodeIdNamespace()
    {
        RoDidiNode n(UaNodeId(5u, 2));
        // The capture has to exist before the setter runs, as it collects the lines written from
        // then on.
        TraceCapture trace;
        n.setBrowseName(UaQualifiedName(QStringLiteral("X"), 3));
        QCOMPARE(trace.lines(), QStringList{QStringLiteral(
                                    "NamespaceIndex of the BrowseName X (3) is higher than the NamespaceIndex of the NodeId (2:5)")});
        // The higher index is reported but not refused: the name is stored as given. Index 2 on a
        // node of namespace 2 passes silently, so the limit is the node's own index.
        QCOMPARE(n.browseName(), UaQualifiedName(QStringLiteral("X"), 3));
        trace.clear();
        n.setBrowseName(UaQualifiedName(QStringLiteral("Y"), 2));
        QVERIFY(trace.lines().isEmpty());
    }

    // The BrowseName reaches every instance and overriding node, also those
    // renamed on their own; the DisplayName only those still showing the old
    // one (text and locale).
    void namesTravelDown_data()
    {
        QTest::addColumn<UaLocalizedText>("instanceName");
        QTest::addColumn<bool>("follows");
        // The rows vary the DisplayName of the instance and of its own instance, while the
        // overriding node shows the old name in each of them and so follows in all three.
        QTest::newRow("same text and locale") << text("Speed", "en") << true;
        QTest::newRow("other locale") << text("Speed", "de") << false;
        QTest::newRow("other text") << text("Velocity", "en") << false;
    }

    void namesTravelDown()
    {
        QFETCH(UaLocalizedText, instanceName);
        QFETCH(bool, follows);
        RoDidiNode* declaration = node(id1(1), QStringLiteral("Speed"));
        declaration->setDisplayName(text("Speed", "en"));
        RoDidiNode* instance = node(id1(2), QStringLiteral("Own"));
        instance->setInstanceDeclaration(declaration);
        instance->setDisplayName(instanceName);
        RoDidiNode* grandInstance = node(id1(3), QStringLiteral("Own2"));
        // The chain is two steps long, from the declaration to the instance and from there to its
        // instance, to show that a name travels beyond direct instances.
        grandInstance->setInstanceDeclaration(instance);
        grandInstance->setDisplayName(instanceName);
        RoDidiNode* overriding = node(id1(4), QStringLiteral("Speed"));
        overriding->setOverriddenNode(declaration);
        overriding->setDisplayName(text("Speed", "en"));

        // The instances are called Own and Own2 at this point, and both still become Rate, since
        // the BrowseName is not compared with the old one first.
        declaration->setBrowseName(UaQualifiedName(QStringLiteral("Rate"), 1));
        for (RoDidiNode* n : {declaration, instance, grandInstance, overriding})
            QCOMPARE(n->browseName().name(), QStringLiteral("Rate"));

        declaration->setDisplayName(text("Rate", "en"));
        QCOMPARE(declaration->displayName(), text("Rate", "en"));
        QCOMPARE(overriding->displayName(), text("Rate", "en"));
        // A DisplayName that differs in text or locale counts as chosen for that node and is kept.
        // Matching on the text alone would overwrite the German name, which has the same text as
        // the old one.
        QCOMPARE(instance->displayName(), follows ? text("Rate", "en") : instanceName);
        QCOMPARE(grandInstance->displayName(), follows ? text("Rate", "en") : instanceName);
    }

    // Instance-declaration and override loops (corrupt models) must not make
    // the setters run for ever.
    void settersEndOnLoops()
    {
        // Two nodes are each other's instance declaration and each other's overridden node, so a
        // change to one comes back to it by both relations. A setter that simply passed the change
        // on would not return.
        RoDidiNode* a = node(id1(1), QStringLiteral("n"));
        RoDidiNode* b = node(id1(2), QStringLiteral("n"));
        a->setInstanceDeclaration(b);
        b->setInstanceDeclaration(a);
        a->setOverriddenNode(b);
        b->setOverriddenNode(a);
        a->setBrowseName(UaQualifiedName(QStringLiteral("m"), 1));
        QCOMPARE(b->browseName().name(), QStringLiteral("m"));
        a->setDisplayName(text("m"));
        QCOMPARE(b->displayName(), text("m"));
        b->setDataType(ns0(6));
        a->setDataType(ns0(7));
        // The new type replaces the one that b was given itself, so the change does reach b before
        // the loop ends the spreading.
        QCOMPARE(b->dataType(), ns0(7));
    }

    void valueRank_data()
    {
        QTest::addColumn<int>("kind"); // 0 Null, 1 scalar, 2 array
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("rank");
        QTest::addColumn<bool>("cleared");
        // A value is dropped when the new rank cannot describe it. Ranks 0, -2 and -3 leave these
        // values alone, -1 wants a scalar, 1 wants a one-dimensional array, and 2 fits neither.
        QTest::newRow("scalar rank on an array") << 2 << 0 << -1 << true;
        QTest::newRow("scalar rank on a scalar") << 1 << 0 << -1 << false;
        QTest::newRow("one dimension on a scalar") << 1 << 0 << 1 << true;
        QTest::newRow("one dimension on an array") << 2 << 0 << 1 << false;
        QTest::newRow("two dimensions") << 2 << 0 << 2 << true;
        QTest::newRow("rank 0 keeps") << 2 << -1 << 0 << false;
        QTest::newRow("any keeps") << 1 << 1 << -2 << false;
        QTest::newRow("scalar or one dimension keeps") << 2 << 1 << -3 << false;
        // The array does not fit rank 2, as the row "two dimensions" shows, but the check belongs
        // to a change of rank. Setting the rank the node already has leaves the value in place.
        QTest::newRow("same rank never clears") << 2 << 2 << 2 << false;
    }

    void valueRank()
    {
        QFETCH(int, kind);
        QFETCH(int, before);
        QFETCH(int, rank);
        QFETCH(bool, cleared);
        RoDidiNode n;
        // The earlier rank is set while the value is Null; the other way round this call could
        // clear the value before the step under test.
        n.setValueRank(before); // nothing to clear yet
        n.setValue(kind == 2 ? arrayValue() : kind == 1 ? UaValue(qint32(5)) : UaValue());
        n.setValueRank(rank);
        QCOMPARE(n.valueRank(), qint32(rank));
        QCOMPARE(n.value().isNull(), cleared);
    }

    void arrayDimensions()
    {
        RoDidiNode n;
        n.setValue(UaValue(qint32(1)));
        n.setValueRank(-1);
        // Empty dimensions say nothing about the rank, so the scalar rank -1 stays. With {2, 3}
        // the rank becomes the number of dimensions, 2.
        n.setArrayDimensions({});
        QCOMPARE(n.valueRank(), -1);
        n.setArrayDimensions({2, 3});
        QCOMPARE(n.valueRank(), 2);
        QVERIFY(!n.value().isNull()); // stored directly, no value check
        // One length means one dimension: the list {2, 3} is replaced by {7} and the rank goes
        // from 2 to 1.
        n.setArrayLength(7);
        QCOMPARE(n.arrayDimensions(), QList<quint32>{7});
        QCOMPARE(n.valueRank(), 1);
    }

    void dataTypeClearsOwnValue_data()
    {
        QTest::addColumn<UaNodeId>("type");
        QTest::addColumn<bool>("cleared");
        // These four types clear the value of the node itself, as a plain Int32 cannot stand for
        // them. The last row has the number of BaseDataType in another namespace and keeps the
        // value, so the namespace must be compared along with the number.
        QTest::newRow("Structure") << ns0(22) << true;
        QTest::newRow("BaseDataType") << ns0(24) << true;
        QTest::newRow("Enumeration") << ns0(29) << true;
        QTest::newRow("Union") << ns0(12756) << true;
        QTest::newRow("Int32") << ns0(6) << false;
        QTest::newRow("ns=2;i=24") << UaNodeId(24u, 2) << false;
    }

    void dataTypeClearsOwnValue()
    {
        QFETCH(UaNodeId, type);
        QFETCH(bool, cleared);
        RoDidiNode n;
        n.setValue(UaValue(qint32(4)));
        n.setDataType(type);
        QCOMPARE(n.dataType(), type);
        QCOMPARE(n.value().isNull(), cleared);
    }

    // An overriding node keeps its data type and value if its type is a subtype of the new one;
    // otherwise it takes over the new type, loses its value and is named in the trace. The change
    // goes on through the whole chain of overriding nodes, not just the direct ones.
    void dataTypeReachesOverridingNodes()
    {
        RoDidiNode* number = node(ns0(26), QStringLiteral("Number"), RoDidiNode::DataType);
        RoDidiNode* integer = node(ns0(27), QStringLiteral("Integer"), RoDidiNode::DataType);
        // This link makes Integer a subtype of Number, and the node that keeps its type depends on
        // it. The type used for the other two nodes is not linked below Number.
        GraphFixture::addSubtype(number->nodeId(), integer->nodeId());
        RoDidiNode* declaration = node(id1(1), QStringLiteral("D"), RoDidiNode::Variable);
        RoDidiNode* keeps = node(id1(2), QStringLiteral("Keeps"), RoDidiNode::Variable);
        RoDidiNode* follows = node(id1(3), QStringLiteral("Follows"), RoDidiNode::Variable);
        RoDidiNode* below = node(id1(4), QStringLiteral("Below"), RoDidiNode::Variable);
        keeps->setOverriddenNode(declaration);
        follows->setOverriddenNode(declaration);
        below->setOverriddenNode(follows);
        keeps->setDataType(integer->nodeId());
        follows->setDataType(ns0(12));
        below->setDataType(ns0(12));
        // The values are set after the types, so that no setter of the preparation can clear them
        // and each cleared value comes from the change below.
        for (RoDidiNode* n : {keeps, follows, below})
            n->setValue(UaValue(qint32(1)));

        TraceCapture trace;
        declaration->setDataType(number->nodeId());
        QCOMPARE(keeps->dataType(), integer->nodeId());
        QVERIFY(!keeps->value().isNull());
        QCOMPARE(follows->dataType(), number->nodeId());
        QVERIFY(follows->value().isNull());
        QCOMPARE(below->dataType(), number->nodeId());
        QVERIFY(below->value().isNull());
        // The deeper node is reported first: Below overrides Follows, yet its line comes before. A
        // change to the order of the walk shows up here.
        QCOMPARE(trace.lines(), (QStringList{
                                    QStringLiteral("Updated DataType of Below (1:4) to Number. Value cleared."),
                                    QStringLiteral("Updated DataType of Follows (1:3) to Number. Value cleared."),
                                }));
    }

    // The name of a documentation becomes a category of its node. Adding the same name again
    // changes nothing, while the same text with another namespace index is a category of its own,
    // which gives two.
    void documentationAndCategories()
    {
        RoDidiNode* n = node(id1(1), QStringLiteral("n"));
        auto* documentation = new NodeDocumentation;
        documentation->setName(UaQualifiedName(QStringLiteral("Alarms"), 1));
        // The node takes over the documentation and deletes it with itself, so the test does not
        // delete it.
        n->setDocumentation(documentation);
        QCOMPARE(n->documentation(), documentation);
        QCOMPARE(n->categories(), QList<UaQualifiedName>{UaQualifiedName(QStringLiteral("Alarms"), 1)});
        n->addCategory(UaQualifiedName(QStringLiteral("Alarms"), 1));
        n->addCategory(UaQualifiedName(QStringLiteral("Alarms"), 2));
        QCOMPARE(n->categories().size(), 2);
        QVERIFY(n->hasCategory(UaQualifiedName(QStringLiteral("Alarms"), 2)));
        QVERIFY(!n->hasCategory(UaQualifiedName(QStringLiteral("Other"), 1)));
        // A second node shares the factory's category.
        RoDidiNode* m = node(id1(2), QStringLiteral("m"));
        m->addCategory(UaQualifiedName(QStringLiteral("Alarms"), 1));
        // Two names exist although they were added through two nodes: the second node's "Alarms"
        // of namespace 1 is the entry already there.
        QCOMPARE(CategoryFactory::instance()->categoryNames().size(), 2);
        // A documentation without a group name adds no category.
        RoDidiNode* plain = node(id1(3), QStringLiteral("p"));
        plain->setDocumentation(new NodeDocumentation);
        QVERIFY(plain->categories().isEmpty());
    }

    void copyAttributes_data()
    {
        QTest::addColumn<int>("valueMode");
        QTest::addColumn<int>("arrayMode");
        QTest::addColumn<bool>("destinationHasValue");
        QTest::addColumn<bool>("valueCopied");
        QTest::addColumn<bool>("dimensionsCopied");
        // Mode 0 copies, mode 1 fills just what the destination lacks, and mode 2 copies nothing.
        // The two modes work separately: in the second row the old value stays, but the dimensions
        // are copied because the destination has none.
        QTest::newRow("0 0") << 0 << 0 << true << true << true;
        QTest::newRow("1 1 into a value") << 1 << 1 << true << false << true;
        QTest::newRow("1 1 into Null") << 1 << 1 << false << true << true;
        QTest::newRow("2 2") << 2 << 2 << false << false << false;
    }

    void copyAttributes()
    {
        QFETCH(int, valueMode);
        QFETCH(int, arrayMode);
        QFETCH(bool, destinationHasValue);
        QFETCH(bool, valueCopied);
        QFETCH(bool, dimensionsCopied);
        RoDidiNode* source = node(id1(1), QStringLiteral("Source"), RoDidiNode::Variable);
        RoDidiNode* destination = node(id1(2), QStringLiteral("Destination"), RoDidiNode::Variable);
        source->setDescription(text("about"));
        source->setWriteMask(5);
        source->setValue(UaValue(QStringLiteral("v")));
        source->setDataType(ns0(12));
        // The dimensions set the rank to 1 without a look at the value, and the rank -2 that
        // follows clears nothing. The string therefore survives the preparation; with rank -1 or 1
        // in that place, the order of these calls would matter to it or to the rank.
        source->setArrayDimensions({4});
        source->setValueRank(-2);
        source->setAccessLevel(3);
        source->setMinimumSamplingInterval(250.0);
        source->setHistorizing(true);
        source->setAccessLevelEx(0x100);
        if (destinationHasValue)
            destination->setValue(UaValue(QStringLiteral("old")));
        copyNodeAttributes(source, destination, valueMode, arrayMode);
        QCOMPARE(destination->displayName(), source->displayName());
        QCOMPARE(destination->browseName(), source->browseName());
        QCOMPARE(destination->description(), text("about"));
        QCOMPARE(destination->writeMask(), 5u);
        QCOMPARE(destination->dataType(), ns0(12));
        QCOMPARE(destination->accessLevel(), quint8(3));
        QCOMPARE(destination->minimumSamplingInterval(), 250.0);
        QVERIFY(destination->historizing());
        QCOMPARE(destination->accessLevelEx(), 0u); // never copied
        // Both sides are truth values: the row says whether the source's "v" must have arrived. In
        // the other case the destination has its "old" value or is still Null.
        QCOMPARE(destination->value().toString() == QLatin1String("v"), valueCopied);
        QCOMPARE(destination->arrayDimensions() == QList<quint32>{4}, dimensionsCopied);
    }

    // Which attributes are copied depends on the class of the source. The target is an Object
    // throughout, and still receives the loop flag and event notifier of a View and then the
    // inverse name and abstract flag of a ReferenceType.
    void copyByClass()
    {
        RoDidiNode* view = node(id1(1), QStringLiteral("V"), RoDidiNode::View);
        view->setContainsNoLoops(true);
        view->setEventNotifier(1);
        RoDidiNode* target = node(id1(2), QStringLiteral("T"), RoDidiNode::Object);
        copyNodeAttributes(view, target, 0, 0);
        QVERIFY(target->containsNoLoops());
        QCOMPARE(target->eventNotifier(), quint8(1));
        // This node comes from the reference types that init() builds, so the test changes a
        // shared node; cleanup() discards it.
        RoDidiNode* referenceType = findNode(ns0(47));
        referenceType->setInverseName(text("ComponentOf"));
        referenceType->setIsAbstract(true);
        copyNodeAttributes(referenceType, target, 0, 0);
        QCOMPARE(target->inverseName(), text("ComponentOf"));
        QVERIFY(target->isAbstract());
        QVERIFY(!target->symmetric());
    }

    // Deleting a node takes its references out of the other ends, deletes
    // its model subtree, its internal references and its documentation, and
    // leaves no guarded link to it.
    void deletion()
    {
        RoDidiNode* parent = node(id1(1), QStringLiteral("parent"));
        RoDidiNode* child = node(id1(2), QStringLiteral("child"));
        RoDidiNode* grandChild = node(id1(3), QStringLiteral("grandChild"));
        RoDidiNode* outside = node(id1(4), QStringLiteral("outside"));
        RoDidiNode* type = node(id1(5), QStringLiteral("type"), RoDidiNode::ObjectType);
        child->setModelParent(parent);
        grandChild->setModelParent(child);
        parent->addForwardReference(child->nodeId(), StandardIds::hasComponent());
        child->addForwardReference(grandChild->nodeId(), StandardIds::hasComponent());
        outside->addForwardReference(grandChild->nodeId(), StandardIds::organizes());
        parent->setTypeDefinitionId(type->nodeId());
        outside->setInstanceDeclaration(child);
        child->setOverriddenNode(type); // so that its instance is handed on, not deleted
        bool documentationDeleted = false;
        grandChild->setDocumentation(new TrackedDocumentation(&documentationDeleted));
        // Guarded pointers turn null when their object is destroyed, which lets the test ask about
        // objects it must no longer touch. They have to be taken before the deletion.
        QPointer<UaReference> typeReference = type->references().first();
        QPointer<InternalReference> childLink = grandChild->internalReferences().first();
        QList<QPointer<RoDidiNode>> gone{parent, child, grandChild};

        // Only the parent is deleted here. The child and the grandchild go as its model subtree,
        // and the type and the outside node stay, since a type definition or an Organizes
        // reference does not own its target.
        delete parent;
        for (const QPointer<RoDidiNode>& n : gone)
            QVERIFY(n.isNull());
        QVERIFY(typeReference.isNull());
        QVERIFY(childLink.isNull());
        QVERIFY(documentationDeleted);
        for (quint32 i = 1; i <= 3; ++i)
            QVERIFY(!findNode(id1(i)));
        // The outside node had one reference, to the grandchild, and the type had the other end of
        // the parent's type definition. Both ends must be gone, or they would name nodes that no
        // longer exist.
        QVERIFY(outside->references().isEmpty());
        QVERIFY(type->references().isEmpty());
        // The outside node was an instance of the child, and the child overrode the type, so the
        // type becomes its new declaration. The one internal reference left on either side is this
        // new relation.
        QCOMPARE(outside->instanceDeclaration().data(), type);
        QCOMPARE(type->internalReferences().size(), 1); // the override of the child went
        QCOMPARE(outside->internalReferences().size(), 1);
    }

    // What happens to instances depends on whether their declaration overrides another node. If it
    // does, they are handed on to the overridden node; if not, they are deleted together with the
    // declaration.
    void instancesOfDeletedDeclaration()
    {
        RoDidiNode* inherited = node(id1(1), QStringLiteral("inherited"));
        RoDidiNode* overriding = node(id1(2), QStringLiteral("overriding"));
        RoDidiNode* plain = node(id1(3), QStringLiteral("plain"));
        overriding->setOverriddenNode(inherited);
        RoDidiNode* handed = node(id1(4), QStringLiteral("handed"));
        handed->setInstanceDeclaration(overriding);
        QPointer<RoDidiNode> deleted1 = node(id1(5), QStringLiteral("deleted1"));
        QPointer<RoDidiNode> deleted2 = node(id1(6), QStringLiteral("deleted2"));
        deleted1->setInstanceDeclaration(plain);
        deleted2->setInstanceDeclaration(plain);
        QCOMPARE(plain->instances().size(), 2);

        delete overriding;
        QCOMPARE(handed->instanceDeclaration().data(), inherited);
        // The relation must be entered at both ends: the handed node names its new declaration,
        // and that declaration lists the node. The override itself disappears with the node that
        // held it.
        QCOMPARE(inherited->instances(), QList<QPointer<RoDidiNode>>{handed});
        QVERIFY(inherited->overridingNodes().isEmpty());

        delete plain;
        QVERIFY(deleted1.isNull());
        QVERIFY(deleted2.isNull());
    }

    // Model-parent and instance-declaration loops: every node of the loop is
    // deleted once.
    void deletionInLoops_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        // With a length of 1 the node is related to itself, the shortest loop the deletion has to
        // get through.
        QTest::newRow("model parent, self") << int(ModelParent) << 1;
        QTest::newRow("model parent, two") << int(ModelParent) << 2;
        QTest::newRow("model parent, five") << int(ModelParent) << 5;
        QTest::newRow("instance declaration, self") << int(InstanceDeclaration) << 1;
        QTest::newRow("instance declaration, three") << int(InstanceDeclaration) << 3;
    }

    void deletionInLoops()
    {
        QFETCH(int, kind);
        QFETCH(int, length);
        QList<QPointer<RoDidiNode>> loop;
        for (int i = 0; i < length; ++i)
            loop.append(new CountingNode(id1(quint32(i + 1))));
        for (int i = 0; i < length; ++i) {
            // The remainder closes the loop: with five nodes, the node at index 4 gets the one at
            // index 0 as its next.
            RoDidiNode* next = loop.at((i + 1) % length).data();
            // The setter refuses a node as its own model parent; the loop
            // comes from a file, as the reader enters it at both ends.
            auto* link = new InternalReference(loop.at(i), QPointer<RoDidiNode>(next), kind);
            loop.at(i)->addInternalReference(link);
            // In the self loop both ends are the same node, and a second entry would list the link
            // twice there.
            if (next != loop.at(i).data())
                next->addInternalReference(link);
        }
        // The descendants leave out the node they are asked of, even if the loop leads back to it:
        // a loop of five gives 4, a self loop 0. Instance declarations do not count as model
        // children, so those rows give 0.
        QCOMPARE(loop.first()->modelDescendants().size(), kind == ModelParent ? length - 1 : 0);
        delete loop.first().data();
        // The counter shows that no node was left out or destroyed twice, which null pointers
        // alone would not tell.
        QCOMPARE(CountingNode::deleted, length);
        for (const QPointer<RoDidiNode>& n : loop)
            QVERIFY(n.isNull());
        QVERIFY(nodeRegistry().size() == 16); // the reference types remain
    }

    // A model subtree deeper than any call stack could take.
    void deepSubtree()
    {
        RoDidiNode* root = new CountingNode(id1(1));
        RoDidiNode* parent = root;
        // Each node is the model parent of the next and also refers to it, so the deletion has to
        // clear both kinds of link all the way down without one nested call per level.
        for (quint32 i = 2; i <= 50000; ++i) {
            RoDidiNode* child = new CountingNode(id1(i));
            child->setModelParent(parent);
            parent->addForwardReference(child->nodeId(), StandardIds::hasComponent());
            parent = child;
        }
        // The root is not its own descendant, which makes 49999 out of 50000; the count of
        // deletions further down includes it.
        QCOMPARE(root->modelDescendants().size(), 49999);
        QPointer<RoDidiNode> last = parent;
        delete root;
        QCOMPARE(CountingNode::deleted, 50000);
        QVERIFY(last.isNull());
    }
};

// The moc output is included below the class because Q_OBJECT is used in this source file and not
// in a header.
QUORVELLE_TEST_MAIN(TestRoDidiNode)
#include "tst_rodidinode.moc"
