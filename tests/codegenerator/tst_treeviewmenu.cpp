// The entries of the information-model tree's menu, for the node under the
// pointer, over the base model, DI and a small user model, in every lock
// state and in both the browsing and the editing view.

#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"

#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "nodetreemodel.h"
#include "project/modellocking.h"
#include "views/uainformationmodel.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "testnodedocument.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

using NamespaceFixture::ns0;
using Entry = TreeView::MenuEntry;

namespace {

const QString UserUri = QStringLiteral("urn:quorvelle:tests:treemenu");

enum class Locks {
    Open,       // base and DI fixed, the user model free
    UserLocked, // the user model locked as well
    AllLocked   // every model above the base locked
};

} // namespace

// Lets a QVariant hold the value, which the test data columns need. The macro has to stand at
// global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Locks)

class TestTreeViewMenu : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    std::unique_ptr<TestDocumentFactory> m_documents;
    NodeTreeModel* m_tree = nullptr;
    // Stays 0, the index of the base model, until buildUserModel has added the user's namespace;
    // user() gives wrong NodeIds before that.
    quint16 m_user = 0;
    // Test rows by name, not by node, since one node may have two rows, as PumpType does. These
    // are plain indexes, not persistent ones, so once a row is recorded nothing may be inserted
    // before it or removed ahead of it.
    QHash<QString, QModelIndex> m_rows;

    UaNodeId user(quint32 id) const { return UaNodeId(id, m_user); }
    // Makes a node in the user's namespace. A null typeDefinition leaves the HasTypeDefinition
    // reference out, as the ObjectType and the DataType built below need.
    RoDidiNode* make(int nodeClass, quint32 id, const QString& name, const UaNodeId& typeDefinition)
    {
        RoDidiNode* node = NamespaceFixture::makeNode(nodeClass, user(id), name);
        if (!typeDefinition.isNull())
            node->addForwardReference(typeDefinition, StandardIds::hasTypeDefinition());
        return node;
    }
    // Adds a tree row and records it for the tests. The parent is looked up by name and must have
    // been recorded before: an unknown name yields an invalid index, the same value that asks for
    // a top-level row.
    QModelIndex row(const QString& name, RoDidiNode* node, const QString& parent = QString())
    {
        const QModelIndex index = m_tree->add(node, parent.isEmpty() ? QModelIndex() : m_rows.value(parent));
        m_rows.insert(name, index);
        return index;
    }
    void buildUserModel();
    void setLocks(Locks locks);
    void setMode(int mode);
    QMenu* menu() const { return m_window->form()->tvInformationModel->contextMenu; }
    // The entries the menu shows.
    QList<TreeView::MenuEntry> visibleEntries() const
    {
        return WindowFixture::entryIds<TreeView::MenuEntry>(menu(), true);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void entries_data();
    void entries();
    void anInsertedEntryMovesNoOther();
    void noMenuOffTheRows();
    void organizesLoopEnds();
    void columnFollowsExpansion();
    void informationModelIndexesNameTheirNodes();
};

// Builds the user's nodes first and the tree rows after them, parents before children. It needs
// the base model and DI imported and m_tree created, and it sets m_user, on which user() and
// setLocks depend.
void TestTreeViewMenu::buildUserModel()
{
    m_user = quint16(addNamespace(UserUri));
    const UaNodeId baseObjectType = ns0(58);
    const UaNodeId folderType = ns0(61);

    RoDidiNode* pumpType = make(RoDidiNode::ObjectType, 9000, QStringLiteral("PumpType"), UaNodeId());
    NamespaceFixture::addSubtype(baseObjectType, pumpType->nodeId());
    // Speed is mandatory and Flow optional, so that the instance has one child of each kind. The
    // expected entries differ in just this point: Pump1/Flow offers DeleteNode and Pump1/Speed
    // does not.
    NamespaceFixture::addDeclaration(pumpType, RoDidiNode::Variable, user(9001), QStringLiteral("Speed"),
                                     StandardIds::hasComponent(), ns0(63), ns0(NamespaceFixture::Mandatory));
    NamespaceFixture::addDeclaration(pumpType, RoDidiNode::Variable, user(9002), QStringLiteral("Flow"),
                                     StandardIds::hasComponent(), ns0(63), ns0(NamespaceFixture::Optional));
    // A Method has no type definition, so it is made without make(), and its reference, modelling
    // rule and model parent are set one by one.
    RoDidiNode* start = NamespaceFixture::makeNode(RoDidiNode::Method, user(9003), QStringLiteral("Start"));
    pumpType->addForwardReference(start->nodeId(), StandardIds::hasComponent());
    start->addForwardReference(ns0(NamespaceFixture::Mandatory), StandardIds::hasModellingRule());
    start->setModelParent(pumpType);

    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* pump = nullptr;
    {
        Istantiator istantiator;
        pump = istantiator.createInstance(objects, pumpType->nodeId(), m_user, true, UaNodeId());
    }
    QVERIFY(pump);
    RoDidiNode* speed = nullptr;
    RoDidiNode* flow = nullptr;
    // The test does not choose the NodeIds of the instance's children, so it finds them by browse
    // name.
    for (const QPointer<RoDidiNode>& child : pump->modelChildren()) {
        if (child && child->browseName().name() == QLatin1String("Speed"))
            speed = child;
        if (child && child->browseName().name() == QLatin1String("Flow"))
            flow = child;
    }
    // Flow must exist as well, although the type only declares it as optional, because a row for
    // it is added below.
    QVERIFY(speed && flow);

    RoDidiNode* history = make(RoDidiNode::Object, 9600, QStringLiteral("PumpHistory"), ns0(2318));
    pump->addForwardReference(history->nodeId(), StandardIds::hasComponent());
    // Set in addition to the HasComponent reference; the reference alone is not relied on to fill
    // in the model parent.
    history->setModelParent(pump);
    RoDidiNode* aggregates = make(RoDidiNode::Object, 9601, QStringLiteral("AggregateFunctions"), folderType);
    // Only the browse name moves to namespace 0. The NodeId stays in the user's namespace, so the
    // node still follows the lock of the user model, as the locked row for it expects.
    aggregates->setBrowseName(UaQualifiedName(QStringLiteral("AggregateFunctions"), 0));
    history->addForwardReference(aggregates->nodeId(), StandardIds::hasComponent());
    aggregates->setModelParent(history);

    RoDidiNode* mode = make(RoDidiNode::DataType, 9300, QStringLiteral("PumpMode"), UaNodeId());
    NamespaceFixture::addSubtype(ns0(29), mode->nodeId());
    // The null last argument stands where the pump's declarations pass their modelling rule, so
    // EnumStrings is declared without one.
    RoDidiNode* enumStrings = NamespaceFixture::addDeclaration(mode, RoDidiNode::Variable, user(9301),
                                                               QStringLiteral("EnumStrings"), StandardIds::hasProperty(),
                                                               ns0(68), UaNodeId());
    enumStrings->setBrowseName(UaQualifiedName(QStringLiteral("EnumStrings"), 0));

    RoDidiNode* dictionary = make(RoDidiNode::Variable, 9400, QStringLiteral("PumpDictionary"), ns0(72));
    // Reached from the dictionary by a HasComponent reference only; no model parent is set here.
    RoDidiNode* description = make(RoDidiNode::Variable, 9401, QStringLiteral("PumpPoint"), ns0(69));
    dictionary->addForwardReference(description->nodeId(), StandardIds::hasComponent());

    // A legal loop: each folder organizes the other, and nothing else leads
    // to them.
    RoDidiNode* folderA = make(RoDidiNode::Object, 9500, QStringLiteral("FolderA"), folderType);
    RoDidiNode* folderB = make(RoDidiNode::Object, 9501, QStringLiteral("FolderB"), folderType);
    // With these two references a walk up from FolderA reaches FolderB and then FolderA again, so
    // code that climbs to a type has to notice the repetition. organizesLoopEnds checks this.
    folderA->addForwardReference(folderB->nodeId(), StandardIds::organizes());
    folderB->addForwardReference(folderA->nodeId(), StandardIds::organizes());

    // An opaque identifier of two bytes, with the length given explicitly. Its expected entries
    // are those of FolderA, which has a numeric identifier, less RecalculateNodeIds.
    RoDidiNode* blob = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(QByteArray("\x01\x02", 2), m_user),
                                                  QStringLiteral("Blob"));
    blob->addForwardReference(baseObjectType, StandardIds::hasTypeDefinition());

    // The rows as the tree shows them.
    for (quint32 id : {58u, 68u, 62u, 33u, 31u, 84u, 29u, 22u, 12756u, 12755u, 7u, 11u, 296u, 256u})
        row(QStringLiteral("i=%1").arg(id), findNode(ns0(id)));
    row(QStringLiteral("Objects"), objects);
    row(QStringLiteral("Pump1"), pump, QStringLiteral("Objects"));
    row(QStringLiteral("Pump1/Speed"), speed, QStringLiteral("Pump1"));
    row(QStringLiteral("Pump1/Flow"), flow, QStringLiteral("Pump1"));
    row(QStringLiteral("PumpHistory"), history, QStringLiteral("Pump1"));
    row(QStringLiteral("AggregateFunctions"), aggregates, QStringLiteral("PumpHistory"));
    row(QStringLiteral("PumpType"), pumpType);
    row(QStringLiteral("PumpType/Speed"), findNode(user(9001)), QStringLiteral("PumpType"));
    row(QStringLiteral("PumpType/Flow"), findNode(user(9002)), QStringLiteral("PumpType"));
    row(QStringLiteral("PumpType/Start"), start, QStringLiteral("PumpType"));
    row(QStringLiteral("PumpMode"), mode);
    row(QStringLiteral("PumpMode/EnumStrings"), enumStrings, QStringLiteral("PumpMode"));
    row(QStringLiteral("PumpDictionary"), dictionary);
    row(QStringLiteral("PumpDictionary/PumpPoint"), description, QStringLiteral("PumpDictionary"));
    row(QStringLiteral("FolderA"), folderA);
    row(QStringLiteral("FolderA/FolderB"), folderB, QStringLiteral("FolderA"));
    row(QStringLiteral("Blob"), blob);
    // DI's own type dictionary, in a model that cannot be edited.
    RoDidiNode* diDictionary = nullptr;
    // Index 1 is DI, because initTestCase imports it directly after the base model. The first
    // Variable with the same type definition as PumpDictionary is taken, whatever its name.
    for (RoDidiNode* candidate : plainNamespaceNodes(1)) {
        if (candidate->nodeClass() == RoDidiNode::Variable && candidate->typeDefinitionId() == ns0(72)) {
            diDictionary = candidate;
            break;
        }
    }
    QVERIFY(diDictionary);
    row(QStringLiteral("DI dictionary"), diDictionary);
    // A second row for the same node. Only this row is disabled, so "PumpType" keeps its menu
    // while "PumpType, disabled" has none, which shows that the row decides here and not the node.
    QModelIndex disabled = row(QStringLiteral("PumpType, disabled"), pumpType);
    m_tree->setEnabled(disabled, false);
}

// The order of the imports fixes the namespace indexes the tests use: base model 0, DI 1, then the
// user model. The tree is filled before the window gets it, and the window is shown before any
// test asks for row positions.
void TestTreeViewMenu::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    ProjectFixture::reset();
    NamespaceFixture::reset();
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"))));
    NodeTreeModel::installReader();
    m_documents = std::make_unique<TestDocumentFactory>();
    m_window = std::make_unique<MainWindow>();
    setAskHandler([](const UserQuestion&) { return UserAnswer{AskButton::Cancel, false}; });
    m_tree = new NodeTreeModel;
    buildUserModel();
    m_window->setInformationModel(m_tree);
    probe().setProjectActionsEnabled(true);
    probe().connectViews(true);
    // Tall enough to leave space below the last row, which noMenuOffTheRows needs for a point that
    // hits no row.
    m_window->resize(1200, 3000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A row below a collapsed parent has an empty visual rectangle, and the tests find their click
    // point from that rectangle.
    m_window->form()->tvInformationModel->expandAll();
}

// The window goes first, while the document factory, the ask handler and the index reader it may
// use are still in place.
void TestTreeViewMenu::cleanupTestCase()
{
    m_window.reset();
    m_documents.reset();
    setAskHandler({});
    setIndexNodeReader({});
    ModelLocking::deleteInstance();
    NamespaceFixture::reset();
}

// Starts from a new ModelLocking each time, so no lock of an earlier data row carries over. Index
// 0 is the base model, 1 is DI and m_user the user model.
void TestTreeViewMenu::setLocks(Locks locks)
{
    ModelLocking::deleteInstance();
    ModelLocking* locking = ModelLocking::instance();
    switch (locks) {
    case Locks::Open:
        locking->setLockFixed(0);
        locking->setLockFixed(1);
        break;
    case Locks::UserLocked:
        locking->setLockFixed(0);
        locking->setLockFixed(1);
        QVERIFY(locking->lock(m_user));
        break;
    case Locks::AllLocked:
        locking->setLockFixed(0);
        // DI is locked here instead of fixed, which is the only difference from UserLocked. It
        // matters: PumpType and Pump1 open a menu under UserLocked and none under AllLocked.
        QVERIFY(locking->lock(1));
        QVERIFY(locking->lock(m_user));
        break;
    }
}

// Switches the view only when needed, so neighbouring data rows with the same mode share it. The
// comparison at the end catches a switch that did not take place.
void TestTreeViewMenu::setMode(int mode)
{
    if (m_window->viewMode() == mode)
        return;
    if (mode == MainWindow::TypesView) {
        // The types view opens for the current node, so a type has to be current before the
        // command runs.
        m_window->form()->tvInformationModel->setCurrentIndex(m_rows.value(QStringLiteral("PumpType")));
        probe().sltViewTypes();
    } else {
        probe().sltViewModel();
    }
    QCOMPARE(m_window->viewMode(), mode);
}

// Each data row names a tree row from m_rows, a lock state, a view mode, the entries expected and
// whether the menu opens. The entries are compared as a list, so they must stand in the order of
// the menu and not just be the right set.
void TestTreeViewMenu::entries_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<Locks>("locks");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<Entry>>("expected");
    QTest::addColumn<bool>("opens");

    const int browse = MainWindow::GraphicsView;
    const int edit = MainWindow::TypesView;
    const Entry addType = Entry::AddNewType;
    const Entry modifyType = Entry::ModifyType;
    const Entry modifyDeclaration = Entry::ModifyInstanceDeclaration;
    const Entry addInstance = Entry::AddInstance;
    const Entry modifyInstance = Entry::ModifyInstance;
    const Entry addHistory = Entry::AddHistoricalConfiguration;
    const Entry modifyHistory = Entry::ModifyHistoricalConfiguration;
    const Entry aggregates = Entry::SelectAggregates;
    const Entry deleteNode = Entry::DeleteNode;
    const Entry recalculate = Entry::RecalculateNodeIds;
    const Entry references = Entry::AdditionalReferences;
    const Entry children = Entry::AddRemoveChildren;
    auto add = [](const char* name, const QString& row, Locks locks, int mode, const QList<Entry>& expected,
                  bool opens) { QTest::newRow(name) << row << locks << mode << expected << opens; };
    // Every row offers adding nodes and references; the nodes of models that
    // may be edited are changed through the modify dialog too.
    auto nodes = [](QList<Entry> entries) { return entries << Entry::AddNode << Entry::AddReference; };
    // Appends to the entries given, so edited({deleteNode}) yields DeleteNode, AddNode,
    // AddReference, ModifyNode in this order.
    auto edited = [](QList<Entry> entries) {
        return entries << Entry::AddNode << Entry::AddReference << Entry::ModifyNode;
    };

    // The base model cannot be edited: types offer adding and, while
    // browsing, modifying.
    add("BaseObjectType, browsing", "i=58", Locks::Open, browse, nodes({addType, modifyType}), true);
    add("BaseObjectType, editing", "i=58", Locks::Open, edit, nodes({addType}), true);
    add("PropertyType, browsing", "i=68", Locks::Open, browse, nodes({modifyType}), true);
    add("PropertyType, editing", "i=68", Locks::Open, edit, nodes({}), true);
    add("BaseVariableType, browsing", "i=62", Locks::Open, browse, nodes({modifyType}), true);
    add("reference type of the base", "i=33", Locks::Open, browse, nodes({Entry::AddNewReferenceType}), true);
    add("References", "i=31", Locks::Open, browse, nodes({}), true);
    add("Objects folder", "Objects", Locks::Open, browse, nodes({addInstance}), true);
    add("Root folder", "i=84", Locks::Open, browse, nodes({}), true);
    add("Enumeration", "i=29", Locks::Open, browse, nodes({Entry::AddNewEnumeratedDataType}), true);
    add("Structure", "i=22", Locks::Open, browse, nodes({Entry::AddNewStructuredDataType}), true);
    add("Union", "i=12756", Locks::Open, browse, nodes({Entry::AddNewUnionDataType}), true);
    add("OptionSet", "i=12755", Locks::Open, browse, nodes({Entry::AddNewOptionSetDataType}), true);
    // UInt32 offers both a plain subtype and an OptionSet, while Double in the next row offers the
    // plain subtype only.
    add("UInt32", "i=7", Locks::Open, browse, nodes({addType, Entry::AddNewOptionSetDataType}), true);
    add("Double", "i=11", Locks::Open, browse, nodes({addType}), true);
    add("a structure of the base", "i=296", Locks::Open, browse, nodes({Entry::AddNewStructuredDataType}), true);
    add("an enumeration of the base", "i=256", Locks::Open, browse, nodes({}), true);
    // The menu stays closed, yet the list is still compared: entries() skips that only for
    // AllLocked and the disabled row.
    add("DI's dictionary", "DI dictionary", Locks::Open, browse, nodes({addInstance}), false);

    // The user's type with a mandatory and an optional child and a method.
    add("type, browsing", "PumpType", Locks::Open, browse, edited({addType, modifyType, deleteNode, references}), true);
    add("type, editing", "PumpType", Locks::Open, edit, edited({addType, deleteNode, references}), true);
    // Against the unlocked row, the lock takes away DeleteNode, AdditionalReferences and
    // ModifyNode. ModifyType stays, as it does for the types of the fixed base model.
    add("type, locked", "PumpType", Locks::UserLocked, browse, nodes({addType, modifyType}), true);
    // The empty list is a placeholder, since entries() returns before comparing it; only the
    // refusal to open is checked.
    add("type, all locked", "PumpType", Locks::AllLocked, browse, {}, false);
    add("type, disabled row", "PumpType, disabled", Locks::Open, browse, {}, false);
    add("declaration, browsing", "PumpType/Speed", Locks::Open, browse,
        edited({modifyDeclaration, addHistory, deleteNode, references}), true);
    add("declaration, editing", "PumpType/Speed", Locks::Open, edit,
        edited({addHistory, deleteNode, references}), true);
    add("declaration, locked", "PumpType/Speed", Locks::UserLocked, browse, nodes({modifyDeclaration}), true);
    add("declaration, locked, editing", "PumpType/Speed", Locks::UserLocked, edit, nodes({}), true);
    // AddArguments is appended after edited() because it comes behind ModifyNode in the menu.
    add("method of the type", "PumpType/Start", Locks::Open, browse, edited({deleteNode}) << Entry::AddArguments,
        true);
    add("method of the type, locked", "PumpType/Start", Locks::UserLocked, browse, nodes({}), true);

    // The instance and its children.
    add("instance, browsing", "Pump1", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory, deleteNode, recalculate, references}), true);
    add("instance, editing", "Pump1", Locks::Open, edit,
        edited({addInstance, children, addHistory, deleteNode, recalculate, references}), true);
    add("instance, locked", "Pump1", Locks::UserLocked, browse, nodes({addInstance}), true);
    add("instance, all locked", "Pump1", Locks::AllLocked, browse, {}, false);
    // No DeleteNode here: the type declares Speed as mandatory. The optional Flow in the next row
    // has it.
    add("mandatory child", "Pump1/Speed", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory, recalculate, references}), true);
    add("optional child", "Pump1/Flow", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory, deleteNode, recalculate, references}), true);
    // Offers less than a plain instance such as Pump1: no AddInstance, no AddRemoveChildren and no
    // RecalculateNodeIds, and its own modify entry instead of ModifyInstance.
    add("historical configuration", "PumpHistory", Locks::Open, browse,
        edited({addHistory, modifyHistory, deleteNode, references}), true);
    add("historical configuration, editing", "PumpHistory", Locks::Open, edit,
        edited({addHistory, deleteNode, references}), true);
    add("aggregate functions", "AggregateFunctions", Locks::Open, browse,
        edited({addInstance, modifyInstance, addHistory, aggregates, deleteNode, recalculate, references}), true);
    add("aggregate functions, locked", "AggregateFunctions", Locks::UserLocked, browse, nodes({addInstance}), true);

    // The enumeration and its EnumStrings.
    add("enumeration, browsing", "PumpMode", Locks::Open, browse,
        edited({Entry::ModifyEnumeratedDataType, deleteNode}), true);
    add("enumeration, editing", "PumpMode", Locks::Open, edit, edited({deleteNode}), true);
    add("enumeration, locked", "PumpMode", Locks::UserLocked, browse, nodes({}), true);
    // Unlike the declaration PumpType/Speed, this one offers neither DeleteNode nor
    // AdditionalReferences.
    add("EnumStrings", "PumpMode/EnumStrings", Locks::Open, browse, edited({modifyDeclaration, addHistory}), true);

    // Dictionary variables never get a menu.
    add("dictionary", "PumpDictionary", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory, recalculate}), false);
    add("dictionary description", "PumpDictionary/PumpPoint", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory, deleteNode, recalculate}), false);

    // Folders that organize each other, and an opaque NodeId.
    add("folder in a loop", "FolderA", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory, recalculate}), true);
    add("folder in a loop, below", "FolderA/FolderB", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory, deleteNode, recalculate}), true);
    add("opaque NodeId", "Blob", Locks::Open, browse,
        edited({addInstance, modifyInstance, children, addHistory}), true);
}

// Sets locks and mode, finds the middle of the row on screen and asks the tree to prepare its menu
// there, just as a click would give a point and not a node. It then compares the result and the
// visible entries.
void TestTreeViewMenu::entries()
{
    QFETCH(QString, row);
    QFETCH(Locks, locks);
    QFETCH(int, mode);
    QFETCH(QList<Entry>, expected);
    QFETCH(bool, opens);
    setLocks(locks);
    setMode(mode);
    TreeView* tree = m_window->form()->tvInformationModel;
    const QModelIndex index = m_rows.value(row);
    QVERIFY(index.isValid());
    // Must come before visualRect, which gives viewport coordinates for the present scroll
    // position.
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    // Makes sure the point really hits the row, so that a wrong list later cannot come from a
    // neighbouring row.
    QCOMPARE(tree->indexAt(at), index);

    // Entries of an earlier opening never stay.
    for (QAction* action : menu()->actions())
        action->setVisible(true);
    const bool opened = tree->prepareContextMenu(at);
    QCOMPARE(opened, opens);
    // These rows end with the refusal to open. The dictionary rows are refused too but go on,
    // because their entries are still chosen.
    if (locks == Locks::AllLocked || row.endsWith(QLatin1String("disabled")))
        return;
    QCOMPARE(visibleEntries(), expected);
}

// Shows that entries are found by their id and not by their place in the menu.
void TestTreeViewMenu::anInsertedEntryMovesNoOther()
{
    setLocks(Locks::Open);
    setMode(MainWindow::GraphicsView);
    TreeView* tree = m_window->form()->tvInformationModel;
    const QModelIndex index = m_rows.value(QStringLiteral("Pump1"));
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    // The same list as for the data row "instance, browsing"; the two have to change together.
    const QList<Entry> expected{Entry::AddInstance,        Entry::ModifyInstance,     Entry::AddRemoveChildren,
                                Entry::AddHistoricalConfiguration, Entry::DeleteNode, Entry::RecalculateNodeIds,
                                Entry::AdditionalReferences, Entry::AddNode, Entry::AddReference,
                                Entry::ModifyNode};
    QAction first(QStringLiteral("First"));
    QAction middle(QStringLiteral("Middle"));
    // Together the two insertions shift the actions by different amounts: those ahead of
    // DeleteNode move by one place, DeleteNode and those after it by two. Code counting positions
    // would show or hide the wrong entries.
    menu()->insertAction(menu()->actions().first(), &first);
    menu()->insertAction(MenuEntryId::find(menu(), Entry::DeleteNode), &middle);
    QVERIFY(tree->prepareContextMenu(at));
    QCOMPARE(visibleEntries(), expected);
    // Entries of no command of the tree are hidden with the others.
    QVERIFY(!first.isVisible());
    QVERIFY(!middle.isVisible());
    // Both actions live on the stack while the menu outlasts this test, so they are taken out
    // here, and the original places are checked once more.
    menu()->removeAction(&first);
    menu()->removeAction(&middle);
    QVERIFY(tree->prepareContextMenu(at));
    QCOMPARE(visibleEntries(), expected);
}

void TestTreeViewMenu::noMenuOffTheRows()
{
    setLocks(Locks::Open);
    setMode(MainWindow::GraphicsView);
    TreeView* tree = m_window->form()->tvInformationModel;
    // Two pixels above the lower edge of the viewport. The next check fails if the rows ever grow
    // down to this point.
    const QPoint below(5, tree->viewport()->height() - 2);
    QVERIFY(!tree->indexAt(below).isValid());
    QVERIFY(!tree->prepareContextMenu(below));
    QVERIFY(visibleEntries().isEmpty());

    // Without a menu nothing is touched.
    TreeView bare;
    // The view shares the tree model without owning it, so the model outlives this local view.
    bare.setModel(m_tree);
    QVERIFY(!bare.prepareContextMenu(QPoint(1, 1)));
}

// Calls isWithinType directly, without the menu. The two folders must give an answer at all
// despite their loop, and that answer is no. A declaration of an ObjectType, a property of a
// DataType and the type itself count as within a type; the Objects folder does not.
void TestTreeViewMenu::organizesLoopEnds()
{
    QVERIFY(!TreeView::isWithinType(findNode(user(9500))));
    QVERIFY(!TreeView::isWithinType(findNode(user(9501))));
    QVERIFY(TreeView::isWithinType(findNode(user(9001))));
    QVERIFY(TreeView::isWithinType(findNode(user(9301))));
    QVERIFY(TreeView::isWithinType(findNode(user(9000))));
    QVERIFY(!TreeView::isWithinType(findNode(ns0(85))));
}

void TestTreeViewMenu::columnFollowsExpansion()
{
    TreeView* tree = m_window->form()->tvInformationModel;
    const QModelIndex pumpType = m_rows.value(QStringLiteral("PumpType"));
    // Starts from a tree with top-level rows only, so the width measured next does not include
    // Speed.
    tree->collapseAll();
    const int collapsed = tree->columnWidth(0);
    RoDidiNode* speed = findNode(user(9001));
    speed->setDisplayName(UaLocalizedText(QString(QLatin1Char('S')).repeated(200), QString()));
    // The row's text is set by hand as well as the node's display name. With 200 letters it is
    // sure to be wider than any top-level row.
    m_tree->itemFromIndex(m_rows.value(QStringLiteral("PumpType/Speed")))->setText(speed->displayName().text());
    tree->expand(pumpType);
    QVERIFY(tree->columnWidth(0) > collapsed);
    tree->collapse(pumpType);
    // The width must return to exactly the former value, so the column shrinks again and does not
    // only grow.
    QCOMPARE(tree->columnWidth(0), collapsed);
    // Restores the state set up in initTestCase, on which tests that look up child rows by
    // position depend.
    tree->expandAll();
}

void TestTreeViewMenu::informationModelIndexesNameTheirNodes()
{
    // Without the reader, nodeOfIndex has to know the rows of UaInformationModel by itself, which
    // is what the loop checks.
    setIndexNodeReader({});
    UaInformationModel model(findNode(ns0(84)));
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        RoDidiNode* node = nodeOfIndex(model.index(row, 0));
        QVERIFY(node);
        names.append(node->browseName().name());
    }
    QVERIFY(names.contains(QStringLiteral("Objects")));
    QVERIFY(names.contains(QStringLiteral("Types")));
    // Rows of other models name no node without a reader.
    QVERIFY(!nodeOfIndex(m_tree->index(0, 0)));
    // Put back for whatever runs next. The same index that named no node a moment ago now names
    // ns0(58), the first row buildUserModel adds.
    NodeTreeModel::installReader();
    QCOMPARE(nodeOfIndex(m_tree->index(0, 0)), findNode(ns0(58)));
}

QUORVELLE_TEST_MAIN(TestTreeViewMenu)
#include "tst_treeviewmenu.moc"
