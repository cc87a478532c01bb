#include "codegenerator/abstractmodelview.h"
#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "nodetreemodel.h"
#include "project/modellocking.h"
#include "projectfixture.h"
#include "testmain.h"
#include "windowfixture.h"
#include "probedocument.h"
#include "testnodedocument.h"
#include "usersettingsfile.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using NamespaceFixture::ns0;

Q_DECLARE_METATYPE(NodeDocumentKind)

namespace {

UaNodeId ns1(quint32 id)
{
    return UaNodeId(id, 1);
}

// Types and instances of every node class in namespace 1 over the small
// standard address space.
void buildModel()
{
    ProjectFixture::reset();
    NamespaceFixture::reset();
    NamespaceFixture::buildBaseModel();
    addNamespace(QStringLiteral("urn:central"));
    using NamespaceFixture::addSubtype;
    using NamespaceFixture::makeNode;
    makeNode(RoDidiNode::ObjectType, ns0(2318), QStringLiteral("HistoricalDataConfigurationType"));
    addSubtype(ns0(NamespaceFixture::BaseObjectType), ns0(2318));
    makeNode(RoDidiNode::DataType, ns0(29), QStringLiteral("Enumeration"));
    addSubtype(ns0(24), ns0(29));
    makeNode(RoDidiNode::DataType, ns0(12755), QStringLiteral("OptionSet"));
    addSubtype(ns0(22), ns0(12755));

    makeNode(RoDidiNode::ObjectType, ns1(100), QStringLiteral("PumpType"));
    addSubtype(ns0(NamespaceFixture::BaseObjectType), ns1(100));
    makeNode(RoDidiNode::ObjectType, ns1(101), QStringLiteral("ValveType"));
    addSubtype(ns0(NamespaceFixture::BaseObjectType), ns1(101));
    NamespaceFixture::addDeclaration(findNode(ns1(100)), RoDidiNode::Variable, ns1(102), QStringLiteral("Speed"),
                                     StandardIds::hasComponent(), ns0(NamespaceFixture::BaseDataVariableType),
                                     ns0(NamespaceFixture::Mandatory));
    RoDidiNode* level = makeNode(RoDidiNode::Variable, ns1(200), QStringLiteral("Level"));
    level->addForwardReference(ns0(NamespaceFixture::BaseDataVariableType), StandardIds::hasTypeDefinition());
    RoDidiNode* history = makeNode(RoDidiNode::Object, ns1(201), QStringLiteral("History"));
    history->addForwardReference(ns0(2318), StandardIds::hasTypeDefinition());
    RoDidiNode* pump = makeNode(RoDidiNode::Object, ns1(202), QStringLiteral("Pump1"));
    pump->addForwardReference(ns1(100), StandardIds::hasTypeDefinition());
    makeNode(RoDidiNode::Method, ns1(300), QStringLiteral("Start"));
    makeNode(RoDidiNode::ReferenceType, ns1(400), QStringLiteral("Feeds"));
    addSubtype(ns0(33), ns1(400));
    makeNode(RoDidiNode::DataType, ns1(500), QStringLiteral("Mode"));
    addSubtype(ns0(29), ns1(500));
    makeNode(RoDidiNode::DataType, ns1(501), QStringLiteral("Point"));
    addSubtype(ns0(22), ns1(501));
    makeNode(RoDidiNode::DataType, ns1(502), QStringLiteral("Flags"));
    addSubtype(ns0(12755), ns1(502));
    makeNode(RoDidiNode::DataType, ns1(503), QStringLiteral("Celsius"));
    addSubtype(ns0(24), ns1(503));
    makeNode(RoDidiNode::View, ns1(600), QStringLiteral("Overview"));
}

} // namespace

class TestCentralArea : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    std::unique_ptr<TestDocumentFactory> m_factory;
    NodeTreeModel* m_tree = nullptr;
    QList<UserQuestion> m_asked;
    int m_answer = AskButton::Cancel;

    TreeView* tree() const { return m_window->form()->tvInformationModel; }
    void select(const UaNodeId& id)
    {
        tree()->setCurrentIndex(m_tree->indexOf(findNode(id)));
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The button of the view tool bar that shows the action.
    QToolButton* viewButton(QAction* action) const
    {
        for (QToolButton* button : m_window->form()->ViewToolbar->findChildren<QToolButton*>()) {
            if (button->defaultAction() == action)
                return button;
        }
        return nullptr;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void documentKinds_data();
    void documentKinds();
    void saveChangesOnLeaving_data();
    void saveChangesOnLeaving();
    void cancelPutsTheTreeBack();
    void okReturnsToTheViewItCameFrom_data();
    void okReturnsToTheViewItCameFrom();
    void editModelWithoutNodeShowsTheGraphics();
    void documentReusedForTheSameShape_data();
    void documentReusedForTheSameShape();
    void readOnlyDocumentOffersSubtypes();
    void addTypeWhenEverythingIsLocked();
    void historyIgnoredWhileADocumentIsOpen();
    void viewButtonsShowTheView_data();
    void viewButtonsShowTheView();
    void refusedSaveKeepsTheRealDocument();
    void savedOnLeavingFromTheGraphics_data();
    void savedOnLeavingFromTheGraphics();
};

void TestCentralArea::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    NodeTreeModel::installReader();
}

void TestCentralArea::init()
{
    buildModel();
    m_factory = std::make_unique<TestDocumentFactory>();
    m_window = std::make_unique<MainWindow>();
    m_asked.clear();
    m_answer = AskButton::Cancel;
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question);
        return UserAnswer{m_answer, false};
    });
    m_tree = new NodeTreeModel;
    for (quint32 id : {100u, 101u, 102u, 200u, 201u, 202u, 300u, 400u, 500u, 501u, 502u, 503u, 600u})
        m_tree->add(findNode(ns1(id)));
    for (quint32 id : {22u, 29u})
        m_tree->add(findNode(ns0(id)));
    m_window->setInformationModel(m_tree);
    probe().setProjectActionsEnabled(true);
    probe().connectViews(true);
}

void TestCentralArea::cleanup()
{
    m_window.reset();
    m_factory.reset();
    setAskHandler({});
    flushDeletes();
}

void TestCentralArea::cleanupTestCase()
{
    setIndexNodeReader({});
    ProjectFixture::reset();
    NamespaceFixture::reset();
}

void TestCentralArea::documentKinds_data()
{
    QTest::addColumn<UaNodeId>("node");
    QTest::addColumn<NodeDocumentKind>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("object type") << ns1(100) << NodeDocumentKind::ModifyNode << false;
    QTest::newRow("instance declaration") << ns1(102) << NodeDocumentKind::ModifyInstanceDeclaration << false;
    QTest::newRow("variable") << ns1(200) << NodeDocumentKind::ModifyInstance << false;
    QTest::newRow("historical configuration") << ns1(201) << NodeDocumentKind::ModifyHistory << false;
    QTest::newRow("object") << ns1(202) << NodeDocumentKind::ModifyInstance << false;
    QTest::newRow("method") << ns1(300) << NodeDocumentKind::ModifyMethod << false;
    QTest::newRow("reference type") << ns1(400) << NodeDocumentKind::ModifyReferenceType << false;
    QTest::newRow("enumeration") << ns1(500) << NodeDocumentKind::ModifyEnumeratedDataType << false;
    QTest::newRow("Enumeration itself") << ns0(29) << NodeDocumentKind::ModifyEnumeratedDataType << true;
    QTest::newRow("structure") << ns1(501) << NodeDocumentKind::ModifyStructure << false;
    QTest::newRow("Structure itself") << ns0(22) << NodeDocumentKind::ModifyStructure << true;
    QTest::newRow("option set") << ns1(502) << NodeDocumentKind::ModifyBitfield << false;
    QTest::newRow("simple data type") << ns1(503) << NodeDocumentKind::ModifySimpleDataType << false;
    QTest::newRow("view") << ns1(600) << NodeDocumentKind::ModifyNode << true;
}

void TestCentralArea::documentKinds()
{
    QFETCH(UaNodeId, node);
    QFETCH(NodeDocumentKind, kind);
    QFETCH(bool, readOnly);
    select(node);
    m_window->form()->actViewTypes->trigger();
    QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
    QCOMPARE(m_factory->requests().size(), 1);
    QCOMPARE(m_factory->requests().first().kind, kind);
    QCOMPARE(m_factory->requests().first().node, findNode(node));
    TestNodeDocument* document = m_factory->last();
    QVERIFY(document);
    QCOMPARE(probe().nodeDocument(), document);
    QCOMPARE(document->isReadOnly(), readOnly);
    QVERIFY(m_window->form()->actViewTypes->isChecked());
    QVERIFY(!m_window->form()->actViewModel->isChecked());
    QVERIFY(probe().modelView()->isHidden());
}

void TestCentralArea::saveChangesOnLeaving_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("saves");
    QTest::newRow("Save") << int(AskButton::Save) << true << true << 1;
    QTest::newRow("Save refused") << int(AskButton::Save) << false << false << 1;
    QTest::newRow("Discard") << int(AskButton::Discard) << true << true << 0;
    QTest::newRow("Cancel") << int(AskButton::Cancel) << true << false << 0;
}

void TestCentralArea::saveChangesOnLeaving()
{
    QFETCH(int, answer);
    QFETCH(bool, saveSucceeds);
    QFETCH(bool, left);
    QFETCH(int, saves);
    select(ns1(100));
    probe().sltViewTypes();
    QPointer<TestNodeDocument> document = m_factory->last();
    QVERIFY(document);

    // An unmodified document goes without a question.
    QVERIFY(probe().maybeSaveNodeDocument(false));
    QVERIFY(m_asked.isEmpty());

    document->setModified(true);
    document->setSaveSucceeds(saveSucceeds);
    m_answer = answer;
    m_window->form()->actViewModel->trigger();
    flushDeletes();

    QCOMPARE(m_asked.size(), 1);
    const UserQuestion& question = m_asked.first();
    QCOMPARE(question.title, QStringLiteral("Save Changes"));
    QCOMPARE(question.text, QStringLiteral("The node has been modified."));
    QCOMPARE(question.informativeText, QStringLiteral("Do you want to save your changes?"));
    QCOMPARE(question.buttons, int(AskButton::Save | AskButton::Discard | AskButton::Cancel));
    QCOMPARE(question.defaultButton, int(AskButton::Save));
    if (document)
        QCOMPARE(document->saves(), saves);
    if (left) {
        QVERIFY(document.isNull());
        QVERIFY(!probe().nodeDocument());
        QCOMPARE(m_window->viewMode(), int(MainWindow::GraphicsView));
        QVERIFY(!probe().modelView()->isHidden());
        QVERIFY(m_window->form()->actViewModel->isChecked());
    } else {
        QVERIFY(document);
        QCOMPARE(probe().nodeDocument(), document.data());
        QVERIFY(document->isModified());
        QCOMPARE(document->discards(), 0);
        QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
        QVERIFY(probe().modelView()->isHidden());
    }
}

void TestCentralArea::cancelPutsTheTreeBack()
{
    select(ns1(100));
    QCOMPARE(probe().lastIndex(), m_tree->indexOf(findNode(ns1(100))));
    probe().sltViewTypes();
    QPointer<TestNodeDocument> document = m_factory->last();
    QVERIFY(document);
    document->setModified(true);

    m_answer = AskButton::Cancel;
    select(ns1(200));
    flushDeletes();
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(document);
    QCOMPARE(probe().nodeDocument(), document.data());
    QCOMPARE(document->node(), findNode(ns1(100)));
    QVERIFY(document->isModified());
    QCOMPARE(tree()->currentIndex(), m_tree->indexOf(findNode(ns1(100))));
    QCOMPARE(probe().lastIndex(), m_tree->indexOf(findNode(ns1(100))));
    QVERIFY(!tree()->selectionModel()->hasSelection());
    QCOMPARE(probe().currentNode(), findNode(ns1(100)));

    // Saving lets the selection go on to the other node, in a new document.
    m_answer = AskButton::Save;
    select(ns1(200));
    flushDeletes();
    QCOMPARE(m_asked.size(), 2);
    QVERIFY(document.isNull());
    auto* shown = qobject_cast<TestNodeDocument*>(probe().nodeDocument());
    QVERIFY(shown);
    QCOMPARE(shown->node(), findNode(ns1(200)));
    QCOMPARE(shown->kind(), NodeDocumentKind::ModifyInstance);
    QCOMPARE(probe().lastIndex(), m_tree->indexOf(findNode(ns1(200))));
}

void TestCentralArea::okReturnsToTheViewItCameFrom_data()
{
    QTest::addColumn<bool>("fromTypesView");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("from the graphics view, ok") << false << false;
    QTest::newRow("from the graphics view, cancel") << false << true;
    QTest::newRow("from the types view, ok") << true << false;
    QTest::newRow("from the types view, cancel") << true << true;
}

void TestCentralArea::okReturnsToTheViewItCameFrom()
{
    QFETCH(bool, fromTypesView);
    QFETCH(bool, cancel);
    select(ns1(100));
    if (fromTypesView)
        probe().sltViewTypes();
    else
        probe().sltModifyType();
    QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
    QPointer<TestNodeDocument> document = m_factory->last();
    QVERIFY(document);
    QCOMPARE(m_factory->requests().size(), 1);

    if (cancel)
        emit document->cancel();
    else
        emit document->ok();
    flushDeletes();

    if (fromTypesView) {
        // The Modify document of the current node is shown again.
        QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
        QVERIFY(document);
        QCOMPARE(probe().nodeDocument(), document.data());
        QCOMPARE(document->nodeChanges(), 1);
        QCOMPARE(document->node(), findNode(ns1(100)));
        QVERIFY(probe().modelView()->isHidden());
    } else {
        QCOMPARE(m_window->viewMode(), int(MainWindow::GraphicsView));
        QVERIFY(document.isNull());
        QVERIFY(!probe().nodeDocument());
        QVERIFY(!probe().modelView()->isHidden());
        QVERIFY(m_window->form()->actViewModel->isChecked());
    }
}

void TestCentralArea::editModelWithoutNodeShowsTheGraphics()
{
    tree()->setCurrentIndex(QModelIndex());
    m_window->form()->actViewTypes->trigger();
    QVERIFY(m_factory->requests().isEmpty());
    QCOMPARE(m_window->viewMode(), int(MainWindow::GraphicsView));
    QVERIFY(!probe().modelView()->isHidden());
    QVERIFY(m_window->form()->actViewModel->isChecked());
    QVERIFY(!m_window->form()->actViewTypes->isChecked());

    // Nor does a node without a document for it leave the central area empty.
    select(ns1(100));
    m_factory->setAvailable(false);
    m_window->form()->actViewTypes->trigger();
    QCOMPARE(m_factory->requests().size(), 1);
    QCOMPARE(m_window->viewMode(), int(MainWindow::GraphicsView));
    QVERIFY(!probe().modelView()->isHidden());
}

void TestCentralArea::documentReusedForTheSameShape_data()
{
    QTest::addColumn<UaNodeId>("first");
    QTest::addColumn<UaNodeId>("next");
    QTest::addColumn<bool>("reused");
    QTest::addColumn<NodeDocumentKind>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("another object type") << ns1(100) << ns1(101) << true << NodeDocumentKind::ModifyNode << false;
    QTest::newRow("a variable") << ns1(100) << ns1(200) << false << NodeDocumentKind::ModifyInstance << false;
    QTest::newRow("an instance declaration")
        << ns1(100) << ns1(102) << false << NodeDocumentKind::ModifyInstanceDeclaration << false;
    QTest::newRow("a data type") << ns1(100) << ns1(503) << false << NodeDocumentKind::ModifySimpleDataType << false;
    // Same shape, but the read-only document of the kind's head is no
    // document to edit in, nor the other way round.
    QTest::newRow("Structure itself, then a structure")
        << ns0(22) << ns1(501) << false << NodeDocumentKind::ModifyStructure << false;
    QTest::newRow("a structure, then Structure itself")
        << ns1(501) << ns0(22) << false << NodeDocumentKind::ModifyStructure << true;
    QTest::newRow("Enumeration itself, then an enumeration")
        << ns0(29) << ns1(500) << false << NodeDocumentKind::ModifyEnumeratedDataType << false;
}

void TestCentralArea::documentReusedForTheSameShape()
{
    QFETCH(UaNodeId, first);
    QFETCH(UaNodeId, next);
    QFETCH(bool, reused);
    QFETCH(NodeDocumentKind, kind);
    QFETCH(bool, readOnly);
    select(first);
    probe().sltViewTypes();
    QPointer<TestNodeDocument> opened = m_factory->last();
    QVERIFY(opened);

    select(next);
    flushDeletes();
    auto* shown = qobject_cast<TestNodeDocument*>(probe().nodeDocument());
    QVERIFY(shown);
    QCOMPARE(shown->node(), findNode(next));
    QCOMPARE(shown->kind(), kind);
    QCOMPARE(shown->isReadOnly(), readOnly);
    QCOMPARE(shown == opened.data(), reused);
    QCOMPARE(opened.isNull(), !reused);
    QCOMPARE(probe().documentsShown(), 1);
    QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
}

void TestCentralArea::readOnlyDocumentOffersSubtypes()
{
    select(ns0(22));
    probe().sltViewTypes();
    TestNodeDocument* structure = m_factory->last();
    QVERIFY(structure);
    QVERIFY(structure->isReadOnly());
    emit structure->sigAddSubtype(findNode(ns0(22)));
    flushDeletes();
    QCOMPARE(m_factory->requests().size(), 2);
    QCOMPARE(m_factory->requests().last().kind, NodeDocumentKind::AddStructure);
    QCOMPARE(m_factory->requests().last().node, findNode(ns0(22)));
    QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
    QCOMPARE(probe().documentsShown(), 1);
}

void TestCentralArea::addTypeWhenEverythingIsLocked()
{
    select(ns1(100));
    QVERIFY(ModelLocking::instance()->lock(1));
    probe().sltAddType();
    QVERIFY(m_factory->requests().isEmpty());
    QCOMPARE(m_window->viewMode(), int(MainWindow::GraphicsView));

    QVERIFY(ModelLocking::instance()->unlock(1));
    probe().sltAddType();
    QCOMPARE(m_factory->requests().size(), 1);
    QCOMPARE(m_factory->requests().first().kind, NodeDocumentKind::AddNode);
    QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
}

void TestCentralArea::historyIgnoredWhileADocumentIsOpen()
{
    probe().setBackEnabled(true);
    QVERIFY(m_window->form()->actBack->isEnabled());
    select(ns1(100));
    probe().sltViewTypes();
    QVERIFY(probe().nodeDocument());
    emit probe().modelView()->backEnabledChanged(true);
    emit probe().modelView()->forwardEnabledChanged(true);
    QVERIFY(!m_window->form()->actBack->isEnabled());
    QVERIFY(!m_window->form()->actForward->isEnabled());
    probe().sltViewModel();
    flushDeletes();
    emit probe().modelView()->backEnabledChanged(false);
    QVERIFY(!m_window->form()->actBack->isEnabled());
    emit probe().modelView()->forwardEnabledChanged(true);
    QVERIFY(m_window->form()->actForward->isEnabled());
}

void TestCentralArea::viewButtonsShowTheView_data()
{
    // Steps: a click on a tool-bar button ("model", "types"), a command of
    // the tree's menu ("modify", "add", "delete" the current node), "select
    // <n>" to make a node current, or "no documents" from then on.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("pressed");
    QTest::newRow("types view, graphics view") << QStringList{"types", "model"} << QStringList{"types", "model"};
    QTest::newRow("types view clicked twice") << QStringList{"types", "types"} << QStringList{"types", "types"};
    QTest::newRow("types view without a document")
        << QStringList{"no documents", "types", "types"} << QStringList{"model", "model", "model"};
    QTest::newRow("Modify Type from the graphics view") << QStringList{"modify", "model"}
                                                        << QStringList{"types", "model"};
    QTest::newRow("Add New Type from the graphics view") << QStringList{"add", "model", "types"}
                                                         << QStringList{"types", "model", "types"};
    QTest::newRow("node of the open document deleted")
        << QStringList{"select 202", "types", "delete", "select 100", "types", "select 101", "types"}
        << QStringList{"model", "types", "model", "model", "types", "types", "types"};
    QTest::newRow("node of the open document deleted, then the buttons")
        << QStringList{"select 200", "types", "delete", "model", "select 101", "types"}
        << QStringList{"model", "types", "model", "model", "model", "types"};
}

void TestCentralArea::viewButtonsShowTheView()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, pressed);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const MainWindowForm* f = m_window->form();
    QToolButton* model = viewButton(f->actViewModel);
    QToolButton* types = viewButton(f->actViewTypes);
    QVERIFY(model && types);
    select(ns1(100));
    m_answer = AskButton::Discard;
    for (int i = 0; i < steps.size(); ++i) {
        const QString& step = steps.at(i);
        if (step == QLatin1String("no documents"))
            m_factory->setAvailable(false);
        else if (step == QLatin1String("model"))
            QTest::mouseClick(model, Qt::LeftButton);
        else if (step == QLatin1String("types"))
            QTest::mouseClick(types, Qt::LeftButton);
        else if (step == QLatin1String("modify"))
            probe().sltModifyType();
        else if (step == QLatin1String("add"))
            probe().sltAddType();
        else if (step == QLatin1String("delete"))
            m_window->sltDeleteNode();
        else if (step.startsWith(QLatin1String("select ")))
            select(ns1(step.mid(7).toUInt()));
        flushDeletes();
        const bool typesView = pressed.at(i) == QLatin1String("types");
        QCOMPARE(m_window->viewMode(), int(typesView ? MainWindow::TypesView : MainWindow::GraphicsView));
        // One button of the pair shows pressed, the one of the view shown.
        QCOMPARE(f->actViewTypes->isChecked(), typesView);
        QCOMPARE(f->actViewModel->isChecked(), !typesView);
        QCOMPARE(types->isChecked(), typesView);
        QCOMPARE(model->isChecked(), !typesView);
        // The view of the mode is what the central area shows: the graph, or
        // one document, after a "types" click the current node's.
        QVERIFY2(probe().modelView()->isVisible() != typesView, qPrintable(step));
        QCOMPARE(probe().documentsShown(), typesView ? 1 : 0);
        if (typesView)
            QVERIFY(probe().nodeDocument() && probe().nodeDocument()->isVisible());
        if (step == QLatin1String("types") && typesView)
            QCOMPARE(probe().nodeDocument()->node(), probe().currentNode());
    }
}

// A real document under the window: Save under a refusing validation keeps
// the document, its edit and the tree's last index.
void TestCentralArea::refusedSaveKeepsTheRealDocument()
{
    setNodeDocumentFactory([](NodeDocumentKind, RoDidiNode* node, QWidget*) -> NodeDocumentPane* {
        return new ProbeDocument(ProbeDocument::Modify, node->nodeClass(), node);
    });
    select(ns1(100));
    probe().sltViewTypes();
    QPointer<ProbeDocument> document = qobject_cast<ProbeDocument*>(probe().nodeDocument());
    QVERIFY(document);
    QVERIFY(!document->isModified());
    // The name of another type of the namespace: the type-name check refuses.
    document->form().name->setText(QStringLiteral("ValveType"));
    QVERIFY(document->isModified());
    const QModelIndex last = probe().lastIndex();
    QCOMPARE(last, m_tree->indexOf(findNode(ns1(100))));

    m_answer = AskButton::Save;
    select(ns1(200));
    flushDeletes();
    QCOMPARE(m_asked.size(), 2);
    QCOMPARE(m_asked.at(0).title, QStringLiteral("Save Changes"));
    QCOMPARE(m_asked.at(1).title, QStringLiteral("TypeName already exists"));
    QVERIFY(document);
    QCOMPARE(probe().nodeDocument(), document.data());
    QCOMPARE(document->node(), findNode(ns1(100)));
    QVERIFY(document->isModified());
    QCOMPARE(document->form().name->text(), QStringLiteral("ValveType"));
    QCOMPARE(probe().lastIndex(), last);
}

// A real document opened from the graphics view goes back there when it is
// saved, also when the save is the answer to leaving it; the central area
// then shows the graph or one document, never both.
void TestCentralArea::savedOnLeavingFromTheGraphics_data()
{
    QTest::addColumn<QString>("leaveBy");
    QTest::addColumn<bool>("typesView");
    QTest::newRow("another node selected") << QStringLiteral("select") << false;
    QTest::newRow("Edit Model") << QStringLiteral("types") << true;
    QTest::newRow("View Model") << QStringLiteral("model") << false;
}

void TestCentralArea::savedOnLeavingFromTheGraphics()
{
    QFETCH(QString, leaveBy);
    QFETCH(bool, typesView);
    setNodeDocumentFactory([](NodeDocumentKind, RoDidiNode* node, QWidget*) -> NodeDocumentPane* {
        return new ProbeDocument(ProbeDocument::Modify, node->nodeClass(), node);
    });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    select(ns1(100));
    probe().sltModifyType();
    QPointer<ProbeDocument> document = qobject_cast<ProbeDocument*>(probe().nodeDocument());
    QVERIFY(document);
    QVERIFY(!probe().modelView()->isVisible());
    document->form().name->setText(QStringLiteral("PumpKind"));
    QVERIFY(document->isModified());

    m_answer = AskButton::Save;
    if (leaveBy == QLatin1String("select"))
        select(ns1(101));
    else if (leaveBy == QLatin1String("types"))
        QTest::mouseClick(viewButton(m_window->form()->actViewTypes), Qt::LeftButton);
    else
        QTest::mouseClick(viewButton(m_window->form()->actViewModel), Qt::LeftButton);
    flushDeletes();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().title, QStringLiteral("Save Changes"));
    QVERIFY(document.isNull());
    QCOMPARE(findNode(ns1(100))->displayName().text(), QStringLiteral("PumpKind"));
    QCOMPARE(m_window->viewMode(), int(typesView ? MainWindow::TypesView : MainWindow::GraphicsView));
    QCOMPARE(probe().modelView()->isVisible(), !typesView);
    QCOMPARE(probe().documentsShown(), typesView ? 1 : 0);
    QCOMPARE(m_window->form()->actViewModel->isChecked(), !typesView);
    QCOMPARE(m_window->form()->actViewTypes->isChecked(), typesView);
    if (typesView)
        QCOMPARE(probe().nodeDocument()->node(), probe().currentNode());

    // Edit Model always shows the current node's document, and only that.
    m_window->form()->actViewTypes->trigger();
    flushDeletes();
    QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
    QVERIFY(!probe().modelView()->isVisible());
    QCOMPARE(probe().documentsShown(), 1);
    QCOMPARE(probe().nodeDocument()->node(), probe().currentNode());
}

QUORVELLE_TEST_MAIN(TestCentralArea)
#include "tst_centralarea.moc"
