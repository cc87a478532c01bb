// Deleting a node with the children only it holds, without a window: a folder
// of 10 000 nodes, children and nodes that others still reference, models
// that may not be changed, a refused confirmation and loops of Organizes.

#include "core/model/subtreedeletion.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QTest>

using HierarchyFixture::ns0;

namespace {

// What the deletion reported, as lines such as "reached 2:5", "going 2:5".
class RecordingObserver : public NodeDeletionObserver
{
public:
    QStringList calls;
    int reached = 0;
    int going = 0;

    void childReached(const UaNodeId& child) override
    {
        ++reached;
        calls.append(QStringLiteral("reached ") + child.toShortString());
    }
    void instanceChanged(RoDidiNode* instance) override
    {
        calls.append(QStringLiteral("instance ") + instance->nodeId().toShortString());
    }
    void nodeGoing(RoDidiNode* node) override
    {
        ++going;
        // Still whole: its references are there.
        if (!node->references().isEmpty())
            calls.append(QStringLiteral("going ") + node->nodeId().toShortString());
    }
};

} // namespace

class TestSubtreeDeletion : public QObject
{
    Q_OBJECT

private:
    quint16 m_user = 0;
    quint16 m_other = 0;
    quint32 m_next = 1000;

    UaNodeId nextId(quint16 ns) { return UaNodeId(m_next++, ns); }
    // A folder of the user model unless another namespace is given.
    RoDidiNode* folder(const QString& name, RoDidiNode* parent, int ns = -1)
    {
        RoDidiNode* node = HierarchyFixture::node(RoDidiNode::Object, nextId(ns < 0 ? m_user : quint16(ns)), name);
        node->setTypeDefinitionId(ns0(HierarchyFixture::FolderType));
        if (parent)
            HierarchyFixture::link(parent, node, StandardIds::organizes());
        return node;
    }
    RoDidiNode* objects() const { return findNode(ns0(HierarchyFixture::Objects)); }

private slots:
    void init();
    void cleanup();
    void largeFolder();
    void keptAndGone_data();
    void keptAndGone();
    void modelsThatMayNotChange_data();
    void modelsThatMayNotChange();
    void refusedConfirmationChangesNothing();
    void organizesLoopsEnd();
    void singleNodeKeepsItsInstances();
};

void TestSubtreeDeletion::init()
{
    HierarchyFixture::build();
    m_user = quint16(addNamespace(QStringLiteral("urn:quorvelle:tests:deletion")));
    m_other = quint16(addNamespace(QStringLiteral("urn:quorvelle:tests:deletion:other")));
    ModifiedNamespaces::instance()->takeModified();
}

void TestSubtreeDeletion::cleanup()
{
    setCanEditNamespaceHook({});
    clearInformationModel();
}

void TestSubtreeDeletion::largeFolder()
{
    const qsizetype before = nodeRegistry().size();
    RoDidiNode* big = folder(QStringLiteral("Big"), objects());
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
    const SubtreeDeletion deletion = deleteSubtree(big, &observer, [&asked]() { return ++asked > 0; });

    QCOMPARE(deletion.outcome, SubtreeDeletion::Deleted);
    QCOMPARE(asked, 1);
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

void TestSubtreeDeletion::keptAndGone()
{
    QFETCH(QString, kind);
    RoDidiNode* doomed = folder(QStringLiteral("Doomed"), objects());
    RoDidiNode* other = folder(QStringLiteral("Other"), objects());
    QPointer<RoDidiNode> child;
    QPointer<RoDidiNode> user;
    if (kind == QLatin1String("modelParent")) {
        RoDidiNode* part = HierarchyFixture::node(RoDidiNode::Variable, nextId(m_user), QStringLiteral("Part"));
        HierarchyFixture::link(other, part, StandardIds::hasComponent());
        part->setModelParent(other);
        HierarchyFixture::link(doomed, part, StandardIds::organizes());
        child = part->selfGuard();
    } else if (kind == QLatin1String("dataType")) {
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
        if (kind == QLatin1String("referenced"))
            HierarchyFixture::link(other, doomed, StandardIds::hasTypeDefinition());
    }
    const UaNodeId doomedId = doomed->nodeId();

    const SubtreeDeletion deletion = deleteSubtree(doomed);

    QCOMPARE(deletion.outcome, SubtreeDeletion::Deleted);
    QVERIFY(!findNode(doomedId));
    QCOMPARE(bool(child), kind != QLatin1String("only") && kind != QLatin1String("referenced"));
    // No reference of a node that stays names a deleted one.
    for (RoDidiNode* node : {other, child.data(), objects()}) {
        if (!node)
            continue;
        for (const QPointer<UaReference>& reference : node->references())
            QVERIFY(reference && reference->sourceId() != doomedId && reference->targetId() != doomedId);
    }
    if (user)
        QCOMPARE(user->dataType(), child->nodeId());
}

void TestSubtreeDeletion::modelsThatMayNotChange_data()
{
    QTest::addColumn<bool>("lockFolder");
    QTest::addColumn<bool>("baseNamespace");
    QTest::newRow("the folder's model is locked") << true << false;
    QTest::newRow("the folder is a node of the base namespace") << false << true;
    QTest::newRow("a child's model is locked") << false << false;
}

void TestSubtreeDeletion::modelsThatMayNotChange()
{
    QFETCH(bool, lockFolder);
    QFETCH(bool, baseNamespace);
    const quint16 locked = lockFolder ? m_user : m_other;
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
    const QPointer<RoDidiNode> lockedChild = folder(QStringLiteral("Locked"), doomed, m_other)->selfGuard();
    const QPointer<RoDidiNode> freeChild = folder(QStringLiteral("Free"), doomed)->selfGuard();
    const qsizetype before = nodeRegistry().size();
    bool asked = false;
    TraceCapture trace(0);

    const SubtreeDeletion deletion = deleteSubtree(doomed, nullptr, [&asked]() { return asked = true; });

    const bool refused = lockFolder || baseNamespace;
    QCOMPARE(deletion.outcome, refused ? SubtreeDeletion::Refused : SubtreeDeletion::Deleted);
    QCOMPARE(asked, !refused);
    QCOMPARE(bool(guard), refused);
    QVERIFY(lockedChild);
    QCOMPARE(bool(freeChild), refused);
    if (refused) {
        QCOMPARE(nodeRegistry().size(), before);
        QVERIFY(deletion.namespaces.isEmpty());
        QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(trace.lines(0).first().contains(QStringLiteral("is not deleted")));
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

    const SubtreeDeletion deletion = deleteSubtree(doomed, &observer, []() { return false; });

    QCOMPARE(deletion.outcome, SubtreeDeletion::Cancelled);
    QCOMPARE(nodeRegistry().size(), before);
    QVERIFY(observer.calls.isEmpty());
    QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());

    // A node without children is not asked about.
    RoDidiNode* leaf = folder(QStringLiteral("Leaf"), objects());
    QCOMPARE(deleteSubtree(leaf, nullptr, []() { return false; }).outcome, SubtreeDeletion::Deleted);
}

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
    QList<UaNodeId> parents{ns0(HierarchyFixture::Objects)};

    deleteNodeKeepingInstances(type, parents, &observer);

    QVERIFY(!findNode(typeId));
    QCOMPARE(pump->typeDefinitionId(), ns0(HierarchyFixture::BaseObjectType));
    QCOMPARE(observer.calls.filter(QStringLiteral("instance ")),
             QStringList{QStringLiteral("instance ") + pump->nodeId().toShortString()});
    // The supertype, added once to what the list held.
    QCOMPARE(parents, (QList<UaNodeId>{ns0(HierarchyFixture::Objects), ns0(HierarchyFixture::BaseObjectType)}));
}

QUORVELLE_TEST_MAIN(TestSubtreeDeletion)
#include "tst_subtreedeletion.moc"
