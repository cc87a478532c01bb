// Deleting a node with the children only it holds, without a window: a folder
// of 10 000 nodes, children and nodes that others still reference, models
// that may not be changed, a refused confirmation and loops of Organizes;
// what a deletion changes beyond the node, counted before it is asked for,
// and the models it reaches.

#include "core/model/subtreedeletion.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "addressspacecomparison.h"
#include "datatypefixture.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"
#include "registryqueries.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QTest>

using HierarchyFixture::ns0;

namespace {

// What the deletion reported, as lines such as "reached 2:5", "going 2:5".
class RecordingObserver : public NodeDeletionObserver
{
public:
    // One entry per callback in the order they came, except for a node that goes without
    // references; that one raises the counter below but leaves no line here.
    QStringList calls;
    int reached = 0;
    int going = 0;

    void childReached(const UaNodeId& child) override
    {
        // The counters stand apart from the lines, so a test can check how many callbacks came
        // without searching the texts.
        ++reached;
        calls.append(QStringLiteral("reached ") + child.toShortString());
    }
    void instanceChanged(RoDidiNode* instance) override
    {
        calls.append(QStringLiteral("instance ") + instance->nodeId().toShortString());
    }
    void nodeGoing(RoDidiNode* node) override
    {
        // Counted before the look at the references, so a node that had already lost them would
        // show as a count without a line.
        ++going;
        // Still whole: its references are there.
        if (!node->references().isEmpty())
            calls.append(QStringLiteral("going ") + node->nodeId().toShortString());
    }
};

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around every row, and takes the
// rows from the slot of the same name ending in _data. The helpers above the slots are plain
// members and are not run by themselves. A row therefore begins with a newly built address space;
// only the counter for node ids carries on.
class TestSubtreeDeletion : public QObject
{
    Q_OBJECT

private:
    // Indices into the namespace table, set anew by init. They are taken in rising order, so that
    // a node of m_lower lies in a model below the folder's and a node of m_other in one above it.
    quint16 m_lower = 0;
    quint16 m_user = 0;
    quint16 m_other = 0;
    // One counter serves all namespaces and is not reset between tests: ids given in turn are
    // 1000, 1001, 1002, whatever models they go to. No two nodes of a run get the same number from
    // it.
    quint32 m_next = 1000;

    // Uses up a number with each call, so a caller that needs the id again must read it from the
    // node.
    UaNodeId nextId(quint16 ns) { return UaNodeId(m_next++, ns); }
    // A folder of the user model unless another namespace is given.
    RoDidiNode* folder(const QString& name, RoDidiNode* parent, int ns = -1)
    {
        // The default is -1 because a member cannot be a default argument and 0 is a real
        // namespace; the parameter is an int since a quint16 could not hold the mark. Any negative
        // value means m_user.
        RoDidiNode* node = HierarchyFixture::node(RoDidiNode::Object, nextId(ns < 0 ? m_user : quint16(ns)), name);
        node->setTypeDefinitionId(ns0(HierarchyFixture::FolderType));
        // With a null parent the node stays in the registry with no folder holding it, which is
        // what nodesOneByOne starts from.
        if (parent)
            HierarchyFixture::link(parent, node, StandardIds::organizes());
        return node;
    }
    RoDidiNode* objects() const { return findNode(ns0(HierarchyFixture::Objects)); }
    RoDidiNode* buildReach(const QString& kind, quint16 other);

private slots:
    void init();
    void cleanup();
    void largeFolder();
    void keptAndGone_data();
    void keptAndGone();
    void modelsThatMayNotChange_data();
    void modelsThatMayNotChange();
    void reachBeyond_data();
    void reachBeyond();
    void reachIntoLockedModel_data();
    void reachIntoLockedModel();
    void nodesOneByOne();
    void refusedConfirmationChangesNothing();
    void organizesLoopsEnd();
    void singleNodeKeepsItsInstances();
};

void TestSubtreeDeletion::init()
{
    HierarchyFixture::build();
    // The order of these three calls matters: modelsThatMayNotChange needs one namespace
    // registered before the user's and one after it.
    m_lower = quint16(addNamespace(QStringLiteral("urn:quorvelle:tests:deletion:lower")));
    m_user = quint16(addNamespace(QStringLiteral("urn:quorvelle:tests:deletion")));
    m_other = quint16(addNamespace(QStringLiteral("urn:quorvelle:tests:deletion:other")));
    // Drops the marks left by the setup, so that a namespace found modified later was marked by
    // the test itself.
    ModifiedNamespaces::instance()->takeModified();
}

void TestSubtreeDeletion::cleanup()
{
    // Has to be here and not at the end of the tests that set a hook: a failing QCOMPARE or
    // QVERIFY returns at once, and the hook would then still lock a namespace in the next row.
    setCanEditNamespaceHook({});
    clearInformationModel();
}

// Builds one folder, 10000 children and a component under each, then deletes them in one call. The
// numbers expected below follow from that shape: 1 + 2 * 10000 = 20001 nodes, of which 10000 are
// reached as children and 10001 are announced as going.
void TestSubtreeDeletion::largeFolder()
{
    const qsizetype before = nodeRegistry().size();
    RoDidiNode* big = folder(QStringLiteral("Big"), objects());
    // Guards instead of plain pointers: a QPointer turns null when its object is destroyed, so
    // each can still be asked after the deletion.
    QList<QPointer<RoDidiNode>> children;
    for (int i = 0; i < 10000; ++i) {
        RoDidiNode* child = folder(QStringLiteral("Item%1").arg(i), big);
        // A component goes with the child that is its model parent.
        RoDidiNode* part = HierarchyFixture::node(RoDidiNode::Variable, nextId(m_user), QStringLiteral("Part"));
        HierarchyFixture::link(child, part, StandardIds::hasComponent());
        part->setModelParent(child);
        children.append(child->selfGuard());
    }
    QCOMPARE(nodeRegistry().size(), before + 20001);

    RecordingObserver observer;
    int asked = 0;
    // Counts the call and answers yes in one expression, as the count is above 0 from the first
    // call on. A single question is expected for the whole folder, not one for each child.
    const SubtreeDeletion deletion = deleteSubtree(big, &observer, [&asked](const DeletionPlan&) { return ++asked > 0; });

    QCOMPARE(deletion.outcome, SubtreeDeletion::Deleted);
    QCOMPARE(asked, 1);
    // Back to the size before the folder was built, so the 10000 components are gone as well,
    // though no guard was kept for them.
    QCOMPARE(nodeRegistry().size(), before);
    for (const QPointer<RoDidiNode>& child : std::as_const(children))
        QVERIFY(!child);
    QCOMPARE(observer.reached, 10000);
    // The folder and its children; the components go with their parents.
    QCOMPARE(observer.going, 10001);
    QCOMPARE(deletion.namespaces, QList<quint16>{m_user});
    QVERIFY(ModifiedNamespaces::instance()->isModified(m_user));
    // The folder's own parent, and the folder as every child's: once each.
    QCOMPARE(deletion.parents.size(), 2);
    QVERIFY(deletion.parents.contains(ns0(HierarchyFixture::Objects)));
    // The children must not end up under Objects in place of their folder. The bound is loose,
    // since the base nodes of the fixture hang there too.
    QVERIFY(objects()->childNodes().size() < 10);
}

void TestSubtreeDeletion::keptAndGone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a child another folder organizes stays") << "shared";
    QTest::newRow("a child held only by the folder goes") << "only";
    QTest::newRow("a child with another model parent stays") << "modelParent";
    QTest::newRow("a reference from elsewhere to the folder goes with it") << "referenced";
    QTest::newRow("a DataType that stays keeps its users") << "dataType";
}

// Each row gives the doomed folder one child and varies what else holds that child or the folder.
// The deletion is called without observer or confirmation, so it goes ahead unasked.
void TestSubtreeDeletion::keptAndGone()
{
    QFETCH(QString, kind);
    RoDidiNode* doomed = folder(QStringLiteral("Doomed"), objects());
    RoDidiNode* other = folder(QStringLiteral("Other"), objects());
    QPointer<RoDidiNode> child;
    QPointer<RoDidiNode> user;
    // The folder only organizes the part, while the other folder is its model parent and has it as
    // a component. The part must survive and lose just the Organizes from the doomed folder.
    if (kind == QLatin1String("modelParent")) {
        RoDidiNode* part = HierarchyFixture::node(RoDidiNode::Variable, nextId(m_user), QStringLiteral("Part"));
        HierarchyFixture::link(other, part, StandardIds::hasComponent());
        part->setModelParent(other);
        HierarchyFixture::link(doomed, part, StandardIds::organizes());
        child = part->selfGuard();
    } else if (kind == QLatin1String("dataType")) {
        // The DataType is organized by both folders and so stays. The variable using it shows that
        // a type which is merely taken out of a folder does not lose its place as DataType.
        RoDidiNode* level = HierarchyFixture::node(RoDidiNode::DataType, nextId(m_user), QStringLiteral("Level"));
        HierarchyFixture::addSubtype(findNode(ns0(HierarchyFixture::Int32)), level);
        HierarchyFixture::link(doomed, level, StandardIds::organizes());
        HierarchyFixture::link(other, level, StandardIds::organizes());
        RoDidiNode* variable = HierarchyFixture::node(RoDidiNode::Variable, nextId(m_user), QStringLiteral("Value"));
        HierarchyFixture::link(other, variable, StandardIds::hasComponent());
        variable->setDataType(level->nodeId());
        child = level->selfGuard();
        user = variable->selfGuard();
    } else {
        child = folder(QStringLiteral("Child"), doomed)->selfGuard();
        if (kind == QLatin1String("shared"))
            HierarchyFixture::link(other, child, StandardIds::organizes());
        // Points at the doomed folder itself, not at its child. It doesn't save either of them,
        // and the loop below checks that the other folder no longer has the reference.
        if (kind == QLatin1String("referenced"))
            HierarchyFixture::link(other, doomed, StandardIds::hasTypeDefinition());
    }
    // Copied out first, because the node is destroyed by the call and its pointer may not be used
    // after it.
    const UaNodeId doomedId = doomed->nodeId();

    const SubtreeDeletion deletion = deleteSubtree(doomed);

    QCOMPARE(deletion.outcome, SubtreeDeletion::Deleted);
    QVERIFY(!findNode(doomedId));
    // The guard is null in the rows "only" and "referenced", where nothing but the folder held the
    // child; in "shared", "modelParent" and "dataType" it must still be set.
    QCOMPARE(bool(child), kind != QLatin1String("only") && kind != QLatin1String("referenced"));
    // No reference of a node that stays names a deleted one.
    for (RoDidiNode* node : {other, child.data(), objects()}) {
        // The child is null in the rows where it went with its folder.
        if (!node)
            continue;
        for (const QPointer<UaReference>& reference : node->references())
            QVERIFY(reference && reference->sourceId() != doomedId && reference->targetId() != doomedId);
    }
    // Set in the "dataType" row alone, where the child was just found alive, so following its
    // pointer here is fine.
    if (user)
        QCOMPARE(user->dataType(), child->nodeId());
}

void TestSubtreeDeletion::modelsThatMayNotChange_data()
{
    QTest::addColumn<bool>("lockFolder");
    QTest::addColumn<bool>("baseNamespace");
    QTest::addColumn<bool>("higherChild");
    QTest::newRow("the folder's model is locked") << true << false << false;
    QTest::newRow("the folder is a node of the base namespace") << false << true << false;
    // The folder's file keeps the reference to the child: the child stays.
    QTest::newRow("a child's lower model is locked") << false << false << false;
    // The locked model's file keeps it: it would name a node that is gone.
    QTest::newRow("a child's higher model is locked") << false << false << true;
}

// A folder gets one child in another model and one in its own. Three rows must be refused as a
// whole, leaving both children; in the remaining one the folder goes with its own child, and the
// child of the locked lower model stays behind.
void TestSubtreeDeletion::modelsThatMayNotChange()
{
    QFETCH(bool, lockFolder);
    QFETCH(bool, baseNamespace);
    QFETCH(bool, higherChild);
    const quint16 childModel = higherChild ? m_other : m_lower;
    // With lockFolder the lock is on m_user and the other child lies in the free m_lower.
    // Otherwise the lock follows the child: m_other with higherChild, m_lower without.
    const quint16 locked = lockFolder ? m_user : childModel;
    // Captured by value, since the hook is still installed after this function has returned, until
    // cleanup takes it away.
    setCanEditNamespaceHook([locked](quint16 ns) { return ns != locked; });
    RoDidiNode* doomed = nullptr;
    if (baseNamespace) {
        // Nothing but its being the base keeps the base namespace as it is.
        setCanEditNamespaceHook({});
        doomed = HierarchyFixture::node(RoDidiNode::Object, UaNodeId(90001u, 0), QStringLiteral("Doomed"));
        HierarchyFixture::link(objects(), doomed, StandardIds::organizes());
    } else {
        doomed = folder(QStringLiteral("Doomed"), objects());
    }
    const QPointer<RoDidiNode> guard = doomed->selfGuard();
    const QPointer<RoDidiNode> lockedChild = folder(QStringLiteral("Locked"), doomed, childModel)->selfGuard();
    const QPointer<RoDidiNode> freeChild = folder(QStringLiteral("Free"), doomed)->selfGuard();
    const qsizetype before = nodeRegistry().size();
    bool asked = false;
    // Starts after the nodes are built, so the single line expected below can only come from the
    // deletion.
    TraceCapture trace(0);

    // The assignment is meant: it notes that the question was put and returns true as the answer.
    const SubtreeDeletion deletion = deleteSubtree(doomed, nullptr, [&asked](const DeletionPlan&) { return asked = true; });

    const bool refused = lockFolder || baseNamespace || higherChild;
    QCOMPARE(deletion.outcome, refused ? SubtreeDeletion::Refused : SubtreeDeletion::Deleted);
    // A refusal is settled before the question, so nobody is asked to confirm a deletion that
    // can't take place.
    QCOMPARE(asked, !refused);
    QCOMPARE(bool(guard), refused);
    // Holds in all four rows: in three nothing is deleted, and in the lower model's row this child
    // is kept while its folder goes.
    QVERIFY(lockedChild);
    QCOMPARE(bool(freeChild), refused);
    if (refused) {
        QCOMPARE(nodeRegistry().size(), before);
        QVERIFY(deletion.namespaces.isEmpty());
        QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(trace.lines(0).first().contains(QStringLiteral("is not deleted")));
        // The caller gets the very text that was traced, so a message shown to the user and the
        // trace can't differ.
        QCOMPARE(deletion.refusal, trace.lines(0).first());
        // The reason names the model that may not change.
        if (!baseNamespace)
            QVERIFY(deletion.refusal.contains(namespaceUri(locked)));
    } else {
        // The locked model is left as it was, and not marked modified.
        QCOMPARE(deletion.namespaces, QList<quint16>{m_user});
        QVERIFY(trace.lines(0).isEmpty());
    }
}

void TestSubtreeDeletion::refusedConfirmationChangesNothing()
{
    RoDidiNode* doomed = folder(QStringLiteral("Doomed"), objects());
    folder(QStringLiteral("Child"), doomed);
    const qsizetype before = nodeRegistry().size();
    RecordingObserver observer;

    const SubtreeDeletion deletion = deleteSubtree(doomed, &observer, [](const DeletionPlan&) { return false; });

    QCOMPARE(deletion.outcome, SubtreeDeletion::Cancelled);
    QCOMPARE(nodeRegistry().size(), before);
    // The observer must not hear of nodes before the answer is yes, or it would act on a deletion
    // that never happens.
    QVERIFY(observer.calls.isEmpty());
    QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());

    // A node without children is not asked about.
    RoDidiNode* leaf = folder(QStringLiteral("Leaf"), objects());
    // The callback would answer no, so the outcome Deleted proves that it was not called.
    QCOMPARE(deleteSubtree(leaf, nullptr, [](const DeletionPlan&) { return false; }).outcome, SubtreeDeletion::Deleted);
}

// A organizes itself and B, and B organizes A back. A walk that follows Organizes without noting
// the nodes already met would not end here, and A, held by its own child, must still be deleted.
void TestSubtreeDeletion::organizesLoopsEnd()
{
    RoDidiNode* a = folder(QStringLiteral("A"), objects());
    HierarchyFixture::link(a, a, StandardIds::organizes());
    const QPointer<RoDidiNode> b = folder(QStringLiteral("B"), a)->selfGuard();
    HierarchyFixture::link(b, a, StandardIds::organizes());
    const UaNodeId aId = a->nodeId();
    const UaNodeId bId = b->nodeId();
    RecordingObserver observer;

    QCOMPARE(deleteSubtree(a, &observer).outcome, SubtreeDeletion::Deleted);

    QVERIFY(!findNode(aId));
    QVERIFY(!b);
    // Each goes once, the folder itself last.
    QCOMPARE(observer.calls.filter(QStringLiteral("going ")),
             (QStringList{QStringLiteral("going ") + bId.toShortString(), QStringLiteral("going ") + aId.toShortString()}));
}

void TestSubtreeDeletion::singleNodeKeepsItsInstances()
{
    RoDidiNode* type = HierarchyFixture::node(RoDidiNode::ObjectType, nextId(m_user), QStringLiteral("PumpType"));
    HierarchyFixture::addSubtype(findNode(ns0(HierarchyFixture::BaseObjectType)), type);
    RoDidiNode* pump = folder(QStringLiteral("Pump"), objects());
    pump->setTypeDefinitionId(type->nodeId());
    const UaNodeId typeId = type->nodeId();
    RecordingObserver observer;
    // Filled beforehand, because the call adds to the list it is given and must leave the entries
    // already there in place.
    QList<UaNodeId> parents{ns0(HierarchyFixture::Objects)};

    deleteNodeKeepingInstances(type, parents, &observer);

    QVERIFY(!findNode(typeId));
    // The instance outlives its type and moves to the supertype: the pump was set to PumpType, a
    // subtype of BaseObjectType, and now has BaseObjectType as its type definition.
    QCOMPARE(pump->typeDefinitionId(), ns0(HierarchyFixture::BaseObjectType));
    QCOMPARE(observer.calls.filter(QStringLiteral("instance ")),
             QStringList{QStringLiteral("instance ") + pump->nodeId().toShortString()});
    // The supertype, added once to what the list held.
    QCOMPARE(parents, (QList<UaNodeId>{ns0(HierarchyFixture::Objects), ns0(HierarchyFixture::BaseObjectType)}));
}

// The nodes of every row of the tables below: what is deleted, and the nodes
// of other models it reaches. `other` is the model the row reaches into.
RoDidiNode* TestSubtreeDeletion::buildReach(const QString& kind, quint16 other)
{
    if (kind == QLatin1String("referenced")) {
        RoDidiNode* doomed = folder(QStringLiteral("Doser1"), objects());
        RoDidiNode* line = folder(QStringLiteral("Line1"), objects(), other);
        HierarchyFixture::link(line, doomed, StandardIds::organizes());
        return doomed;
    }
    if (kind == QLatin1String("referenceType")) {
        RoDidiNode* type = HierarchyFixture::node(RoDidiNode::ReferenceType, nextId(m_user), QStringLiteral("FeedsInto"));
        HierarchyFixture::addSubtype(findNode(ns0(32)), type);
        // One use in the other model and one in the user's, A to B and C to D. Both references go
        // with their type, which gives the count of 2 in the table.
        HierarchyFixture::link(folder(QStringLiteral("A"), objects(), other), folder(QStringLiteral("B"), objects(), other),
                               type->nodeId());
        HierarchyFixture::link(folder(QStringLiteral("C"), objects()), folder(QStringLiteral("D"), objects()),
                               type->nodeId());
        return type;
    }
    // Both kinds build the same nodes and differ in which DataType is returned. Settings has an
    // Int32 field and a field of type Mode, so deleting Mode reaches the variables of Settings
    // too.
    if (kind == QLatin1String("enumeration") || kind == QLatin1String("structure")) {
        UaDataType* enumeration = DataTypeFixture::dataType(nextId(m_user), QStringLiteral("Mode"),
                                                            ns0(HierarchyFixture::Enumeration));
        UaDataType* settings = DataTypeFixture::structureType(nextId(m_user), QStringLiteral("Settings"),
                                                              ns0(HierarchyFixture::Structure),
                                                              {ns0(HierarchyFixture::Int32), enumeration->nodeId()});
        auto variable = [this](const QString& name, const UaNodeId& dataType, quint16 ns) {
            RoDidiNode* node = HierarchyFixture::node(RoDidiNode::Variable, nextId(ns), name);
            HierarchyFixture::link(objects(), node, StandardIds::organizes());
            node->setDataType(dataType);
            node->setValue(UaValue(QStringLiteral("filled")));
            return node;
        };
        variable(QStringLiteral("Mode1"), enumeration->nodeId(), m_user);
        variable(QStringLiteral("Settings1"), settings->nodeId(), m_user);
        variable(QStringLiteral("Settings2"), settings->nodeId(), other);
        // Without a value: given BaseDataType, nothing to clear.
        variable(QStringLiteral("Settings3"), settings->nodeId(), other)->setValue(UaValue());
        return kind == QLatin1String("enumeration") ? static_cast<RoDidiNode*>(enumeration) : settings;
    }
    RoDidiNode* type = HierarchyFixture::node(RoDidiNode::ObjectType, nextId(m_user), QStringLiteral("DoserType"));
    HierarchyFixture::addSubtype(findNode(ns0(HierarchyFixture::BaseObjectType)), type);
    // The type's Method and its arguments form the chain that goes with the type; deleting the
    // Method alone takes only the arguments along.
    RoDidiNode* method = HierarchyFixture::declare(type, RoDidiNode::Method, nextId(m_user), QStringLiteral("Dose"),
                                                   StandardIds::hasComponent(), UaNodeId(),
                                                   ns0(HierarchyFixture::Mandatory));
    RoDidiNode* arguments = HierarchyFixture::declare(method, RoDidiNode::Variable, nextId(m_user),
                                                      QStringLiteral("InputArguments"), StandardIds::hasProperty(),
                                                      ns0(HierarchyFixture::PropertyType),
                                                      ns0(HierarchyFixture::Mandatory));
    arguments->setDataType(ns0(HierarchyFixture::Argument));
    // The instance in the other model, with copies of the method and its
    // arguments made from the declarations.
    RoDidiNode* instance = folder(QStringLiteral("Doser1"), objects(), other);
    instance->setTypeDefinitionId(type->nodeId());
    RoDidiNode* methodCopy = HierarchyFixture::declare(instance, RoDidiNode::Method, nextId(other),
                                                       QStringLiteral("Dose"), StandardIds::hasComponent(), UaNodeId(),
                                                       UaNodeId());
    // This link, not the equal browse name, is set explicitly to tie the copy to its declaration;
    // the arguments get theirs below. Those two copies are the instance nodes counted in the
    // "method" and "type" rows.
    methodCopy->setInstanceDeclaration(method);
    RoDidiNode* argumentsCopy = HierarchyFixture::declare(methodCopy, RoDidiNode::Variable, nextId(other),
                                                          QStringLiteral("InputArguments"), StandardIds::hasProperty(),
                                                          ns0(HierarchyFixture::PropertyType), UaNodeId());
    argumentsCopy->setInstanceDeclaration(arguments);
    return kind == QLatin1String("method") ? method : type;
}

void TestSubtreeDeletion::reachBeyond_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("otherChanged");
    const QString other = QStringLiteral("urn:quorvelle:tests:deletion:other");
    QTest::newRow("a node another model organizes")
        << "referenced" << QStringList{QStringLiteral("References held by the model %1 deleted: 1").arg(other)} << true;
    QTest::newRow("a ReferenceType in use") << "referenceType"
                                            << QStringList{QStringLiteral("References of its ReferenceType deleted: 2")}
                                            << true;
    // Mode1, Settings1 and Settings2 hold values and lose them: 3. Only Mode1 has Mode as its own
    // DataType: 1. One field of Settings uses it: 1. The variables of Settings keep their
    // DataType, yet their values go as the structure changes.
    QTest::newRow("an enumeration used by a structure field")
        << "enumeration"
        << QStringList{QStringLiteral("Values cleared: 3"), QStringLiteral("Variables given BaseDataType: 1"),
                       QStringLiteral("Structure fields given BaseDataType: 1")}
        << true;
    // Settings1, Settings2 and Settings3 get BaseDataType: 3. Settings3 has no value, so only 2
    // are cleared.
    QTest::newRow("a structure used by variables")
        << "structure"
        << QStringList{QStringLiteral("Values cleared: 2"), QStringLiteral("Variables given BaseDataType: 3")} << true;
    // The Method takes its InputArguments along: 1. The copies in the other model are the Method
    // and its arguments under Doser1: 2.
    QTest::newRow("a Method with arguments and instance copies")
        << "method"
        << QStringList{QStringLiteral("Nodes deleted with it: 1"), QStringLiteral("Instance nodes made from it deleted: 2")}
        << true;
    // Here Dose and InputArguments go with the type: 2, and again both copies: 2. Doser1 itself
    // stays and is given BaseObjectType: 1.
    QTest::newRow("a type with an instance in another model")
        << "type"
        << QStringList{QStringLiteral("Nodes deleted with it: 2"), QStringLiteral("Instance nodes made from it deleted: 2"),
                       QStringLiteral("Instances given the supertype: 1")}
        << true;
}

// Runs through planning, a no and a yes on the same nodes. The plan must tell beforehand what is
// changed, planning and the no must leave the address space as it was, and the yes must leave no
// reference to a node that is gone.
void TestSubtreeDeletion::reachBeyond()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, changes);
    QFETCH(bool, otherChanged);
    RoDidiNode* doomed = buildReach(kind, m_other);
    const UaNodeId doomedId = doomed->nodeId();
    ModifiedNamespaces::instance()->takeModified();
    // Checked before the deletion too, so that a dangling reference found afterwards can't come
    // from the setup.
    QVERIFY(RegistryQueries::danglingReferences().isEmpty());
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();

    const DeletionPlan plan = planSubtreeDeletion(doomed);
    QVERIFY(plan.refusal.isEmpty());
    QCOMPARE(plan.changes(), changes);
    QVERIFY(plan.needsConfirmation());

    // Asked with the same plan; No changes nothing.
    QStringList asked;
    const auto answer = [&asked](bool yes) {
        // The answer is copied into the returned lambda because that outlives the call which made
        // it; the list is shared by reference, so that the test can read what was shown.
        return [&asked, yes](const DeletionPlan& shown) {
            asked = shown.changes();
            return yes;
        };
    };
    QCOMPARE(deleteSubtree(doomed, nullptr, answer(false)).outcome, SubtreeDeletion::Cancelled);
    QCOMPARE(asked, changes);
    const AddressSpaceSnapshot cancelled = snapshotWholeAddressSpace();
    QCOMPARE(cancelled.nodes, before.nodes);
    QCOMPARE(cancelled.references, before.references);
    QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());

    const SubtreeDeletion deletion = deleteSubtree(doomed, nullptr, answer(true));

    QCOMPARE(deletion.outcome, SubtreeDeletion::Deleted);
    QVERIFY(!findNode(doomedId));
    QCOMPARE(RegistryQueries::danglingReferences(), QStringList());
    // Every model whose file changed is marked, the one reached included.
    QVERIFY(ModifiedNamespaces::instance()->isModified(m_user));
    QCOMPARE(ModifiedNamespaces::instance()->isModified(m_other), otherChanged);
    QCOMPARE(deletion.namespaces.contains(m_other), otherChanged);
}

void TestSubtreeDeletion::reachIntoLockedModel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a node a locked model organizes") << "referenced";
    QTest::newRow("a ReferenceType a locked model uses") << "referenceType";
    QTest::newRow("a structure of variables of a locked model") << "structure";
    QTest::newRow("a declaration with copies in a locked model") << "method";
    QTest::newRow("a type with an instance in a locked model") << "type";
}

// The same nodes as in reachBeyond, but the model reached into may not be changed. The deletion is
// then refused as a whole instead of leaving out the part in the locked model.
void TestSubtreeDeletion::reachIntoLockedModel()
{
    QFETCH(QString, kind);
    RoDidiNode* doomed = buildReach(kind, m_other);
    const quint16 locked = m_other;
    setCanEditNamespaceHook([locked](quint16 ns) { return ns != locked; });
    ModifiedNamespaces::instance()->takeModified();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    bool asked = false;
    TraceCapture trace(0);

    const SubtreeDeletion deletion = deleteSubtree(doomed, nullptr, [&asked](const DeletionPlan&) { return asked = true; });

    QCOMPARE(deletion.outcome, SubtreeDeletion::Refused);
    QVERIFY(!asked);
    QVERIFY(deletion.refusal.contains(doomed->nodeId().toShortString()));
    QVERIFY(deletion.refusal.contains(QStringLiteral("urn:quorvelle:tests:deletion:other")));
    // Exactly one line, equal to the refusal: it names both the node and the model that stands in
    // the way.
    QCOMPARE(trace.lines(0), QStringList{deletion.refusal});
    const AddressSpaceSnapshot after = snapshotWholeAddressSpace();
    QCOMPARE(after.nodes, before.nodes);
    QCOMPARE(after.references, before.references);
    QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
}

// Deletes a list of nodes without going down into their children. The plan shows the difference:
// it lists the one reference held by the other model and says nothing of the child under the first
// node.
void TestSubtreeDeletion::nodesOneByOne()
{
    // Two unreferenced nodes, one of them organized by another model.
    RoDidiNode* first = folder(QStringLiteral("First"), nullptr);
    RoDidiNode* second = folder(QStringLiteral("Second"), nullptr);
    RoDidiNode* child = folder(QStringLiteral("Child"), first);
    HierarchyFixture::link(folder(QStringLiteral("Line1"), objects(), m_other), second, StandardIds::hasTypeDefinition());
    const QPointer<RoDidiNode> kept = child->selfGuard();
    // The guards are passed in as they are, and the same list then serves to check that both nodes
    // are gone.
    const QList<QPointer<RoDidiNode>> nodes{first->selfGuard(), second->selfGuard()};
    const DeletionPlan plan = planNodesDeletion(nodes);
    QCOMPARE(plan.changes(), QStringList{QStringLiteral("References held by the model "
                                                        "urn:quorvelle:tests:deletion:other deleted: 1")});

    const SubtreeDeletion deletion = deleteNodes(nodes);

    QCOMPARE(deletion.outcome, SubtreeDeletion::Deleted);
    QVERIFY(!nodes.at(0) && !nodes.at(1));
    // Only the nodes themselves: a child hung by Organizes stays.
    QVERIFY(kept);
    QCOMPARE(RegistryQueries::danglingReferences(), QStringList());
    // The model of Line1 lost its reference to the second node, so its file changed although none
    // of its nodes was deleted.
    QVERIFY(ModifiedNamespaces::instance()->isModified(m_other));
}

QUORVELLE_TEST_MAIN(TestSubtreeDeletion)
#include "tst_subtreedeletion.moc"
