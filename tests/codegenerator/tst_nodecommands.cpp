// Deleting nodes from the window over the sample project (the base model, DI
// and Machinery below the sample's own model): what goes with a folder, what
// a deleted type or DataType leaves behind, the refusals, a cancelled
// question, and loops of Organizes references; then the node search.

#include "codegenerator/findnodehelper.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"

#include "addressspacecomparison.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "dialogs/dialogfindgraphicsnode.h"
#include "hierarchyfixture.h"
#include "nodetreemodel.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "treefixture.h"
#include "views/uainformationmodel.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "views/boldnodesdelegate.h"
#include "windowfixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Ids of namespace 0. The tests hang new nodes below these nodes of the base model and compare
// attributes with them after a deletion.
const UaNodeId Objects(85u, 0);
const UaNodeId FolderType(61u, 0);
const UaNodeId BaseObjectType(58u, 0);
const UaNodeId Structure(22u, 0);
const UaNodeId BaseDataType(24u, 0);
const UaNodeId HasEncoding(38u, 0);
const UaNodeId EncodingType(76u, 0);

// QUORVELLE_PROGRAM is the path of the built program; absolutePath() drops the file name and
// leaves the folder, from which init() copies the sample project.
QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}

} // namespace

// Each data row gets a fresh window and its own project: init() makes both, cleanup() closes the
// window. A test builds nodes with make() or folder(), makes one current with select() and runs
// the window's command. What came of it is then read from the node registry, the recorded view
// calls, the scripted dialogs and the message boxes kept in m_ask.
class TestNodeCommands : public ScriptedWindowTest
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    NodeTreeModel* m_tree = nullptr;
    // Namespace index of the project's last model, set in init(). It must be 3, because texts such
    // as "3:77001" are written out below.
    quint16 m_ns = 0;
    // Not reset by init(), so ids run on through the whole program (90000, 90001 and so on) and
    // nextId() does not hand out the same one twice.
    quint32 m_next = 90000;

    // The view made last. init() empties its list of calls, so what a test finds there comes from
    // the test itself.
    RecordingModelView* view() const { return m_views->last(); }

    UaNodeId nextId() { return UaNodeId(m_next++, m_ns); }

    // Without a parent the node is left unlinked and the caller has to place it, as the type kinds
    // of deletion() do with addSubtype(). The reference is Organizes unless HasComponent or
    // HasEncoding is passed.
    RoDidiNode* make(int nodeClass, const QString& name, RoDidiNode* parent = nullptr,
                     const UaNodeId& reference = StandardIds::organizes())
    {
        RoDidiNode* node = HierarchyFixture::node(nodeClass, nextId(), name);
        if (parent)
            HierarchyFixture::link(parent, node, reference);
        return node;
    }

    RoDidiNode* folder(const QString& name, RoDidiNode* parent)
    {
        RoDidiNode* node = make(RoDidiNode::Object, name, parent);
        node->setTypeDefinitionId(FolderType);
        return node;
    }

    // The commands take no node as argument, so a test makes its node current first. add() returns
    // the index to use, which is why init() gives the window a NodeTreeModel.
    void select(RoDidiNode* node)
    {
        m_window->form()->tvInformationModel->setCurrentIndex(m_tree->add(node));
    }

    // Keeps the lines that end in " deleted." and a line break, trimmed, so that a test can count
    // how often a node was reported as deleted.
    QStringList deletionLines(const TraceCapture& trace) const
    {
        QStringList lines;
        for (const QString& line : trace.texts()) {
            if (line.endsWith(QLatin1String(" deleted.\n")))
                lines.append(line.trimmed());
        }
        return lines;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void deletion_data();
    void deletion();
    void cancelledDeletionChangesNothing();
    void baseNamespaceIsRefused_data();
    void baseNamespaceIsRefused();
    void lockedModelIsRefused();
    void organizesLoops_data();
    void organizesLoops();
    void findCyclesThroughMatches();
    void findByNodeIdAndSkipsDeleted();
    void userNodesAreBold();
};

void TestNodeCommands::initTestCase()
{
    // When a check in initTestCase() fails, Qt Test runs none of the test functions, so no window
    // is opened unless the settings are isolated or XDG_CONFIG_HOME is set.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(programFolderOfBuild());
    NodeTreeModel::installReader();
}

void TestNodeCommands::init()
{
    makeWindow();
    // Row tag and function name together give each run its own name for the copy. A function
    // without data has a null tag, so its name is just "-lockedModelIsRefused", for example.
    const QString project = WindowFixture::copySample(programFolderOfBuild(), m_folder, QTest::currentDataTag()
                                                          + QStringLiteral("-") + QTest::currentTestFunction());
    QVERIFY(m_window->loadProject(project));
    // The sample's own model is the last in the list, above the three with the indices 0 to 2, and
    // new nodes must carry its namespace.
    m_ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
    QCOMPARE(m_ns, quint16(3));
    // As a template set that names the standard models makes them.
    const QList<ProjectModelNodeModel*> models = MainWindow::currentProject()->models();
    for (int i = 0; i < 3; ++i)
        MainWindow::currentProject()->markAsBaseModel(models.at(i));
    m_tree = new NodeTreeModel;
    m_window->setInformationModel(m_tree);
    // Loading may already have asked something or moved the view. Both records are emptied last,
    // so that a test can compare whole lists with what its own command caused.
    m_ask->asked.clear();
    view()->calls.clear();
}

void TestNodeCommands::cleanup()
{
    // Checked, so that a window that does not close counts as a failure of the test that used it.
    QVERIFY(closeWindow());
}

void TestNodeCommands::deletion_data()
{
    // The kind picks both the nodes that deletion() builds and the checks it makes afterwards;
    // "structure" is what its final else stands for.
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder shared by two parents keeps its child") << "shared";
    QTest::newRow("a child held only by the folder goes") << "only";
    QTest::newRow("a child with a model parent stays") << "modelParent";
    QTest::newRow("an ObjectType's instances get its supertype") << "type";
    QTest::newRow("a structured DataType loses its encodings, its users get BaseDataType") << "structure";
}

void TestNodeCommands::deletion()
{
    QFETCH(QString, kind);
    RoDidiNode* objects = findNode(Objects);
    QVERIFY(objects);
    // Takes away the marks left from loading, so that the isModified() check after the command
    // does not rest on them.
    ModifiedNamespaces::instance()->takeModified();
    // Lets the deletion go on if it asks about nodes that go with the target. Without an answer
    // the question counts as cancelled, as cancelledDeletionChangesNothing() shows.
    dialogs().answers.insert(QStringLiteral("deleteReferencedNodes"), true);

    RoDidiNode* target = nullptr;
    // A QPointer turns null when its object is destroyed, so these can be tested after the command
    // without touching freed memory. A pointer that a kind does not set is null from the start,
    // hence the checks by kind at the end.
    QPointer<RoDidiNode> kept;
    QPointer<RoDidiNode> gone;
    QPointer<RoDidiNode> instance;
    QPointer<RoDidiNode> user;
    if (kind == QLatin1String("shared") || kind == QLatin1String("only")) {
        target = folder(QStringLiteral("Doomed"), objects);
        RoDidiNode* other = folder(QStringLiteral("Other"), objects);
        RoDidiNode* child = folder(QStringLiteral("Child"), target);
        if (kind == QLatin1String("shared")) {
            // Child now has two Organizes parents, Doomed and Other, so it is still held once
            // Doomed is gone.
            HierarchyFixture::link(other, child, StandardIds::organizes());
            kept = child->selfGuard();
        } else {
            // Doomed is the only node that refers to Child here, so nothing holds it afterwards.
            gone = child->selfGuard();
        }
    } else if (kind == QLatin1String("modelParent")) {
        // Its model parent is another node, which it goes with.
        target = folder(QStringLiteral("Doomed"), objects);
        RoDidiNode* owner = folder(QStringLiteral("Owner"), objects);
        RoDidiNode* child = make(RoDidiNode::Variable, QStringLiteral("Part"), owner, StandardIds::hasComponent());
        child->setModelParent(owner);
        HierarchyFixture::link(target, child, StandardIds::organizes());
        kept = child->selfGuard();
    } else if (kind == QLatin1String("type")) {
        target = make(RoDidiNode::ObjectType, QStringLiteral("PumpType"));
        // PumpType sits directly below BaseObjectType. When it goes, Pump1 must move up that one
        // step instead of keeping the id of a type that no longer exists.
        HierarchyFixture::addSubtype(findNode(BaseObjectType), target);
        RoDidiNode* pump = make(RoDidiNode::Object, QStringLiteral("Pump1"), objects);
        pump->setTypeDefinitionId(target->nodeId());
        instance = pump->selfGuard();
    } else {
        target = make(RoDidiNode::DataType, QStringLiteral("Reading"));
        // The supertype Structure is what makes Reading a structured DataType, which is checked
        // before the command runs.
        HierarchyFixture::addSubtype(findNode(Structure), target);
        RoDidiNode* encoding = make(RoDidiNode::Object, QStringLiteral("Default Binary"), target, HasEncoding);
        encoding->setTypeDefinitionId(EncodingType);
        gone = encoding->selfGuard();
        RoDidiNode* variable = make(RoDidiNode::Variable, QStringLiteral("Last"), objects, StandardIds::hasComponent());
        // The variable refers to the DataType by id in an attribute, not by a reference, so the
        // deletion has to find and change it separately.
        variable->setDataType(target->nodeId());
        user = variable->selfGuard();
    }
    // Only the structure kind has a DataType as its target; the cast is checked first because
    // isStructure() is then called through it.
    QVERIFY(asDataType(target) || kind != QLatin1String("structure"));
    if (kind == QLatin1String("structure"))
        QVERIFY(asDataType(target)->isStructure());
    // Copied now, because target points to a destroyed node once the command has run.
    const UaNodeId targetId = target->nodeId();
    select(target);
    TraceCapture trace;

    m_window->sltDeleteNode();

    QVERIFY(!findNode(targetId));
    // Exactly one line may name the target; a node reached by more than one path must not be
    // reported twice.
    QCOMPARE(deletionLines(trace).filter(targetId.toShortString()).size(), 1);
    QVERIFY(ModifiedNamespaces::instance()->isModified(m_ns));
    // The view has to drop the node and its hierarchy too, or it would go on showing something
    // that no longer exists.
    QVERIFY(view()->calls.contains(QStringLiteral("remove ") + targetId.toShortString()));
    QVERIFY(view()->calls.contains(QStringLiteral("clearHierarchy")));
    if (kind == QLatin1String("shared") || kind == QLatin1String("modelParent"))
        QVERIFY(kept);
    if (kind == QLatin1String("only") || kind == QLatin1String("structure"))
        QVERIFY(!gone);
    if (kind == QLatin1String("type")) {
        QVERIFY(instance);
        QCOMPARE(instance->typeDefinitionId(), BaseObjectType);
    }
    // The variable gets BaseDataType and not Structure, the direct supertype of the deleted type.
    // This differs from the ObjectType kind, where the instance gets the supertype.
    if (kind == QLatin1String("structure")) {
        QVERIFY(user);
        QCOMPARE(user->dataType(), BaseDataType);
    }
    // The question about further nodes goes through dialogs(); m_ask records message boxes, and a
    // deletion that succeeds shows none.
    QVERIFY(m_ask->asked.isEmpty());
}

void TestNodeCommands::cancelledDeletionChangesNothing()
{
    // No answer is put into dialogs().answers in this test, and that makes the question come back
    // as cancelled.
    RoDidiNode* doomed = folder(QStringLiteral("Doomed"), findNode(Objects));
    folder(QStringLiteral("Child"), doomed);
    ModifiedNamespaces::instance()->takeModified();
    // Taken after both folders exist and the marks are cleared, so any difference later comes from
    // the command.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    select(doomed);

    m_window->sltDeleteNode();

    // The number counts what goes along with the selected node: Child is counted, Doomed itself is
    // not.
    QCOMPARE(dialogs().calls, QStringList{QStringLiteral("deleteReferencedNodes Nodes deleted with it: 1")});
    const AddressSpaceSnapshot after = snapshotWholeAddressSpace();
    QCOMPARE(after.nodes, before.nodes);
    QCOMPARE(after.references, before.references);
    QCOMPARE(after.processState, before.processState);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(m_ns));
}

void TestNodeCommands::baseNamespaceIsRefused_data()
{
    // The column deleting picks the command; both commands show the same main text and differ in
    // the informative one.
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("informative");
    QTest::newRow("delete: box 4") << true << "You must not delete a node with namepace index 0";
    QTest::newRow("modify: box 3") << false << "You must not modify a node with namepace index 0";
}

void TestNodeCommands::baseNamespaceIsRefused()
{
    QFETCH(bool, deleting);
    QFETCH(QString, informative);
    select(findNode(Objects));
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    if (deleting)
        m_window->sltDeleteNode();
    else
        probe().sltChangeNode();
    // A line joins the parts of one box with bars. Comparing the whole list also proves that
    // exactly one box was shown.
    QCOMPARE(m_ask->lines(), QStringList{QStringLiteral("Warning|Node with namespace index 0 selected|") + informative
                                         + QStringLiteral("|400")});
    QCOMPARE(m_ask->asked.first().kind, QuestionKind::Warning);
    QVERIFY(findNode(Objects));
    QCOMPARE(snapshotWholeAddressSpace().nodes, before.nodes);
    // The refusal comes before the question about further nodes is put.
    QVERIFY(dialogs().calls.isEmpty());
}

void TestNodeCommands::lockedModelIsRefused()
{
    // With a yes at hand, the refusal cannot be mistaken for a cancelled question.
    dialogs().answers.insert(QStringLiteral("deleteReferencedNodes"), true);
    RoDidiNode* doomed = folder(QStringLiteral("Doomed"), findNode(Objects));
    folder(QStringLiteral("Child"), doomed);
    ModifiedNamespaces::instance()->takeModified();
    // Locked only after the folders are made, so that the lock concerns nothing but the deletion.
    QVERIFY(ModelLocking::instance()->lock(m_ns));
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    select(doomed);
    TraceCapture trace(0);

    m_window->sltDeleteNode();

    // Not asked about: a warning names the model, and so does the output.
    QVERIFY(dialogs().calls.isEmpty());
    QCOMPARE(m_ask->asked.size(), 1);
    QCOMPARE(m_ask->asked.first().kind, QuestionKind::Warning);
    QCOMPARE(m_ask->asked.first().text, QStringLiteral("Node not deleted"));
    QVERIFY(m_ask->asked.first().informativeText.contains(namespaceUri(m_ns)));
    QCOMPARE(trace.lines(0).filter(QStringLiteral("is not deleted")).size(), 1);
    QCOMPARE(snapshotWholeAddressSpace().nodes, before.nodes);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(m_ns));
    // The lock is kept in a shared instance and the other tests work in namespace 3 as well, so it
    // must be given back before the next one starts.
    QVERIFY(ModelLocking::instance()->unlock(m_ns));
}

void TestNodeCommands::organizesLoops_data()
{
    // Following Organizes references without remembering the nodes already seen would never end on
    // either shape: A to A, or A to B and back to A.
    QTest::addColumn<bool>("selfReference");
    QTest::newRow("a node that organizes itself") << true;
    QTest::newRow("A and B organize each other") << false;
}

void TestNodeCommands::organizesLoops()
{
    QFETCH(bool, selfReference);
    dialogs().answers.insert(QStringLiteral("deleteReferencedNodes"), true);
    RoDidiNode* a = folder(QStringLiteral("A"), findNode(Objects));
    // Stays null when A organizes itself, so the later check on b has meaning only for the pair.
    QPointer<RoDidiNode> b;
    if (selfReference) {
        HierarchyFixture::link(a, a, StandardIds::organizes());
    } else {
        b = folder(QStringLiteral("B"), a)->selfGuard();
        HierarchyFixture::link(b, a, StandardIds::organizes());
    }
    const UaNodeId aId = a->nodeId();
    select(a);
    TraceCapture trace;

    m_window->sltDeleteNode();

    QVERIFY(!findNode(aId));
    QVERIFY(!b);
    const QStringList deleted = deletionLines(trace);
    // A alone gives one line. With B, whose only parent is A, there are two: the way back from B
    // to A must not add a third.
    QCOMPARE(deleted.size(), selfReference ? 1 : 2);
    QCOMPARE(deleted.filter(aId.toShortString()).size(), 1);
    QVERIFY(ModifiedNamespaces::instance()->isModified(m_ns));
}

void TestNodeCommands::findCyclesThroughMatches()
{
    RoDidiNode* objects = findNode(Objects);
    QList<UaNodeId> ids;
    for (int i = 0; i < 3; ++i)
        ids.append(folder(QStringLiteral("Twin"), objects)->nodeId());
    QStringList shown;
    // Repeating a text steps through its matches in the order the nodes were made. Four searches
    // over three nodes show the first, second and third, then the first again.
    for (int i = 0; i < 4; ++i) {
        m_window->sltFindNode(QStringLiteral("Twin"));
        shown.append(view()->callsOf(QStringLiteral("show")).last());
    }
    const QString show = QStringLiteral("show ");
    QCOMPARE(shown, (QStringList{show + ids.at(0).toShortString(), show + ids.at(1).toShortString(),
                                 show + ids.at(2).toShortString(), show + ids.at(0).toShortString()}));

    // A text with one match shows it again.
    view()->calls.clear();
    m_window->sltFindNode(QStringLiteral("BaseObjectType"));
    m_window->sltFindNode(QStringLiteral("BaseObjectType"));
    QCOMPARE(view()->callsOf(QStringLiteral("show")),
             (QStringList(2, QStringLiteral("show ") + BaseObjectType.toShortString())));

    // The find command opens its dialog once and turns the zoom off.
    probe().sltFind();
    probe().sltFind();
    // Two calls create one dialog, because the window keeps it, but the zoom is set to 0 on both.
    QCOMPARE(dialogs().calls, QStringList{QStringLiteral("createFindDialog")});
    QCOMPARE(view()->callsOf(QStringLiteral("zoom")), (QStringList(2, QStringLiteral("zoom 0"))));
    QVERIFY(probe().findDialog());
    // What the user sends from it is looked for.
    auto* find = qobject_cast<DialogFindGraphicsNode*>(probe().findDialog());
    QVERIFY(find);
    view()->calls.clear();
    find->lineEdit()->setText(QStringLiteral("BaseObjectType"));
    find->accept();
    QCOMPARE(view()->callsOf(QStringLiteral("show")), QStringList{QStringLiteral("show ") + BaseObjectType.toShortString()});
}

void TestNodeCommands::findByNodeIdAndSkipsDeleted()
{
    RoDidiNode* objects = findNode(Objects);
    // The id is fixed so that the search text can spell it out. It lies below 90000, where m_next
    // starts, so nextId() does not reach it.
    RoDidiNode* target = HierarchyFixture::node(RoDidiNode::Object, UaNodeId(77001u, m_ns), QStringLiteral("Target"));
    HierarchyFixture::link(objects, target, StandardIds::organizes());
    // A node whose name reads like that NodeId does not compete with it.
    folder(QStringLiteral("3:77001"), objects);
    m_window->sltFindNode(QStringLiteral("3:77001"));
    // The text is read as namespace 3 and id 77001 first; the folder with that very name is not
    // even among the matches.
    QCOMPARE(probe().findNodeHelper()->matches(), QList<RoDidiNode*>{target});
    QCOMPARE(view()->callsOf(QStringLiteral("show")), QStringList{QStringLiteral("show 3:77001")});

    // Without such a node the text is a name: the folder of that name.
    delete target;
    view()->calls.clear();
    // The search for another text in between makes the next "3:77001" a new search and not a
    // repeat.
    m_window->sltFindNode(QStringLiteral("Target"));
    m_window->sltFindNode(QStringLiteral("3:77001"));
    QCOMPARE(probe().findNodeHelper()->matches().size(), 1);
    QCOMPARE(probe().findNodeHelper()->matches().first()->browseName().name(), QStringLiteral("3:77001"));

    // A match deleted between two searches is passed over.
    RoDidiNode* first = folder(QStringLiteral("Pair"), objects);
    RoDidiNode* second = folder(QStringLiteral("Pair"), objects);
    m_window->sltFindNode(QStringLiteral("Pair"));
    QCOMPARE(probe().findNodeHelper()->current(), first);
    // First is the current match and second would be next. With second gone, the repeated search
    // has to pass over it and come round to first.
    delete second;
    view()->calls.clear();
    m_window->sltFindNode(QStringLiteral("Pair"));
    QCOMPARE(view()->callsOf(QStringLiteral("show")), QStringList{QStringLiteral("show ") + first->nodeId().toShortString()});
    delete first;
    view()->calls.clear();
    m_window->sltFindNode(QStringLiteral("Pair"));
    // With both matches deleted, the remembered search has nothing left to show and must not touch
    // either node.
    QVERIFY(view()->callsOf(QStringLiteral("show")).isEmpty());

    // Nothing matches: nothing is shown and nobody is asked, but the find
    // window says so until the next search finds something.
    probe().sltFind();
    auto* find = qobject_cast<DialogFindGraphicsNode*>(probe().findDialog());
    QVERIFY(find);
    // isVisibleTo() tells whether the label would show along with the find window, so the check
    // does not depend on that window being on the screen.
    QVERIFY(!find->messageLabel()->isVisibleTo(find));
    find->lineEdit()->setText(QStringLiteral("no such name"));
    find->accept();
    QVERIFY(view()->callsOf(QStringLiteral("show")).isEmpty());
    QVERIFY(m_ask->asked.isEmpty());
    QVERIFY(find->messageLabel()->isVisibleTo(find));
    QVERIFY2(find->messageLabel()->text().contains(QStringLiteral("No node matches \"no such name\"")),
             qPrintable(find->messageLabel()->text()));
    find->lineEdit()->setText(QStringLiteral("BaseObjectType"));
    find->accept();
    QCOMPARE(view()->callsOf(QStringLiteral("show")), QStringList{QStringLiteral("show ") + BaseObjectType.toShortString()});
    QVERIFY(!find->messageLabel()->isVisibleTo(find));
}

void TestNodeCommands::userNodesAreBold()
{
    folder(QStringLiteral("Own"), findNode(Objects));
    // Node 84 is the Root folder, so Objects is a top-level row of this model and Own lies one
    // level below it.
    UaInformationModel model(findNode(UaNodeId(84u, 0)));
    const QModelIndex baseRow = TreeFixture::childRow(model, QModelIndex(), QStringLiteral("Objects"));
    const QModelIndex ownRow = TreeFixture::childRow(model, baseRow, QStringLiteral("Own"));
    QVERIFY(ownRow.isValid());
    // Own is in namespace 3 and drawn bold, Objects is in namespace 0 and is not. Painting and
    // measuring are asked separately, since a row painted bold but measured in normal weight could
    // be cut off.
    QVERIFY(BoldNodesDelegate::paintsBold(ownRow));
    QVERIFY(BoldNodesDelegate::sizesBold(ownRow));
    QVERIFY(!BoldNodesDelegate::paintsBold(baseRow));
    QVERIFY(!BoldNodesDelegate::sizesBold(baseRow));
    // The window's tree draws with it once a project is loaded.
    QVERIFY(qobject_cast<BoldNodesDelegate*>(m_window->form()->tvInformationModel->itemDelegate()));

    BoldNodesDelegate delegate;
    QStyleOptionViewItem option;
    option.font = QFont(QStringLiteral("Sans"), 10);
    const QSize boldSize = delegate.sizeHint(option, ownRow);
    const QSize plainSize = delegate.sizeHint(option, baseRow);
    QFont bold = option.font;
    bold.setWeight(QFont::Bold);
    // The bold text's width is a lower limit only, as a size hint may add margins around the text.
    QVERIFY(boldSize.width() >= QFontMetrics(bold).horizontalAdvance(QStringLiteral("Own")));
    QVERIFY(plainSize.isValid());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it.
QUORVELLE_TEST_MAIN(TestNodeCommands)
#include "tst_nodecommands.moc"
