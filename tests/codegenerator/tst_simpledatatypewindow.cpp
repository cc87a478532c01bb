/*
 * Drives a MainWindow through its simple DataType commands and checks which node document opens
 * and which nodes it names. Before each test the base model is rebuilt with one more DataType,
 * Celsius, below ns0(24), and a tree holding just that row becomes the window's model with the row
 * as current index. The commands act on this current node, so the tests pass no node themselves.
 */
#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "documents/addsimpledatatypedocument.h"
#include "documents/modifysimpledatatypedocument.h"
#include "namespacefixture.h"
#include "nodetreemodel.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using NamespaceFixture::ns0;

// The window opens the simple DataType documents for its commands, and
// "Add Subtype" in an Add document leads to the Add document below the
// DataType just made.
class TestSimpleDataTypeWindow : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<MainWindow> m_window;
    NodeTreeModel* m_tree = nullptr;
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    // Carries out pending deleteLater calls at once, because a test body does not return to an
    // event loop that would do it.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void modifyOpensForASimpleType();
    void addSubtypeOpensTheNextAddDocument();
};

void TestSimpleDataTypeWindow::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    NodeTreeModel::installReader();
}

void TestSimpleDataTypeWindow::init()
{
    ProjectFixture::reset();
    NamespaceFixture::reset();
    NamespaceFixture::buildBaseModel();
    // The nodes below use namespace index 1 outright, so this must be the first namespace added
    // after the reset.
    addNamespace(QStringLiteral("urn:simple"));
    NamespaceFixture::makeNode(RoDidiNode::DataType, UaNodeId(503, 1), QStringLiteral("Celsius"));
    NamespaceFixture::addSubtype(ns0(24), UaNodeId(503, 1));
    m_window = std::make_unique<MainWindow>();
    // A question raised during a test gets Cancel at once instead of waiting for a user.
    setAskHandler([](const UserQuestion&) { return UserAnswer{AskButton::Cancel, false}; });
    m_tree = new NodeTreeModel;
    m_tree->add(findNode(UaNodeId(503, 1)));
    m_window->setInformationModel(m_tree);
    probe().setProjectActionsEnabled(true);
    probe().connectViews(true);
    // Comes last, once the view has its model and its connections: an index can only become
    // current in the view that shows its model.
    m_window->form()->tvInformationModel->setCurrentIndex(m_tree->indexOf(findNode(UaNodeId(503, 1))));
}

void TestSimpleDataTypeWindow::cleanup()
{
    m_window.reset();
    setAskHandler({});
    flushDeletes();
}

void TestSimpleDataTypeWindow::cleanupTestCase()
{
    setIndexNodeReader({});
    ProjectFixture::reset();
    NamespaceFixture::reset();
}

void TestSimpleDataTypeWindow::modifyOpensForASimpleType()
{
    probe().sltViewTypes();
    auto* document = qobject_cast<ModifySimpleDataTypeDocument*>(probe().nodeDocument());
    QVERIFY(document);
    QCOMPARE(document->node(), findNode(UaNodeId(503, 1)));
    QCOMPARE(document->parentNode(), findNode(ns0(24)));
}

void TestSimpleDataTypeWindow::addSubtypeOpensTheNextAddDocument()
{
    probe().sltAddType();
    // A QPointer, because the test later asks whether this document has been deleted.
    QPointer<AddSimpleDataTypeDocument> first = qobject_cast<AddSimpleDataTypeDocument*>(probe().nodeDocument());
    QVERIFY(first);
    QCOMPARE(first->parentNode(), findNode(UaNodeId(503, 1)));
    QTest::keyClicks(first->form().name, QStringLiteral("Kelvin"));
    first->form().addSubtype->click();
    // The check on first below holds only after deferred deletes have run.
    flushDeletes();

    RoDidiNode* kelvin = nullptr;
    // The test does not know the NodeId given to the new DataType, so it looks for the browse name
    // among the nodes Celsius refers to.
    for (const QPointer<UaReference>& reference : findNode(UaNodeId(503, 1))->references()) {
        if (reference && reference->target() && reference->target()->browseName().name() == QLatin1String("Kelvin"))
            kelvin = reference->target().data();
    }
    QVERIFY(kelvin);
    QVERIFY(!first);
    auto* next = qobject_cast<AddSimpleDataTypeDocument*>(probe().nodeDocument());
    QVERIFY(next);
    QCOMPARE(next->parentNode(), kelvin);
}

QUORVELLE_TEST_MAIN(TestSimpleDataTypeWindow)
#include "tst_simpledatatypewindow.moc"
