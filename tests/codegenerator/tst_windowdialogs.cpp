// The window with its real dialog set over the sample project: a node added
// through "Add Node" shows in the window's tree and in a kept picker tree,
// modify and add-reference reach the model, and a reopened project gets new
// picker trees.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"

#include "askrecorder.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddreference.h"
#include "dialogs/dialogbrowsenode.h"
#include "dialogs/dialogchangenode.h"
#include "dialogs/dialognodemanagement.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetbrowsenodeid.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/treeviewbrowsenode.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Standard OPC UA nodes live in namespace 0, so a constant from StandardNodeIds is enough to name
// one.
UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Folder of the built program, cut from the path compiled in as QUORVELLE_PROGRAM: /build/bin/tool
// would give /build/bin. The sample project is copied from here.
QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}

// Row texts from the top of the tree down, joined by slashes as TreeFixture::pathRow() takes them.
// Appending "/PumpType" gives the row of the added type.
const char* const BaseObjectTypePath = "Types/ObjectTypes/BaseObjectType";

// A Node picker over BaseObjectType as a type chooser opens it; its tree.
QPointer<TreeViewBrowseNode> openTypePicker()
{
    // The picker is a local and is destroyed on return. The QPointer is therefore non-null for the
    // caller only if the tree outlives its dialog, which is how the tests tell a kept tree from a
    // deleted one.
    DialogBrowseNode picker(findNode(ns0(StandardNodeIds::BaseObjectType)), 0xffff);
    return picker.view();
}

} // namespace

// init() gives each test its own window, question recorder and project copy, while the dialog set
// and the program folder are process-wide and set once for the run. The tests drive the window
// through its actions and answer the modal dialogs from ModalDriver callbacks, then look at the
// nodes themselves as well as the trees.
class TestWindowDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_project;
    std::unique_ptr<AskRecorder> m_ask;
    std::unique_ptr<MainWindow> m_window;

    // Looked up afresh on each call, because a plain QModelIndex must not be kept across changes
    // to the model.
    QModelIndex treeRow(const QString& path) const
    {
        return TreeFixture::pathRow(*WindowProbe(m_window.get()).informationModel(), path);
    }
    void select(const QString& path)
    {
        const QModelIndex row = treeRow(path);
        QVERIFY2(row.isValid(), qPrintable(path));
        // The window's actions work on the current row, so setting it takes the place of a user's
        // click.
        m_window->form()->tvInformationModel->setCurrentIndex(row);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void addedNodeShowsInTreeAndPicker();
    void modifyAndAddReference();
    void reopenedProjectGetsNewPickerTrees();
};

void TestWindowDialogs::initTestCase()
{
    // Keeps the run off the user's own settings: either the isolation succeeds, or XDG_CONFIG_HOME
    // was already set by whoever started the test.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(programFolderOfBuild());
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
}

void TestWindowDialogs::init()
{
    // The window is built before the recorder because the recorder replaces the question handler
    // that the window brings with it.
    m_window = std::make_unique<MainWindow>();
    m_ask = std::make_unique<AskRecorder>();
    // Naming the copy after the running test keeps the projects of the tests apart in the one
    // temporary folder.
    m_project = WindowFixture::copySample(programFolderOfBuild(), m_folder, QTest::currentTestFunction());
    QVERIFY(m_window->loadProject(m_project));
}

void TestWindowDialogs::cleanup()
{
    // Closing needs the session, which is reached through the window, so it comes before the
    // resets. The test is skipped over quietly when there is no window or no open project.
    if (m_window && m_window->session()->isProjectOpen())
        QVERIFY(m_window->session()->closeProject(false));
    m_ask.reset();
    m_window.reset();
}

void TestWindowDialogs::cleanupTestCase()
{
    setWindowDialogs(nullptr);
    setProgramFolder(QString());
}

void TestWindowDialogs::addedNodeShowsInTreeAndPicker()
{
    // Opened before the node is added, so that the last lines can show that a tree which already
    // existed picks up the new type.
    QPointer<TreeViewBrowseNode> kept = openTypePicker();
    QVERIFY(kept);
    // The last model of the project is the one that receives new nodes here; its namespace index
    // is looked up from the URI rather than assumed.
    const quint16 user = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
    select(BaseObjectTypePath);
    QString result;
    // The driver must exist before the action is triggered, since the dialog is handled while
    // trigger() is still running. Any other modal widget is left alone, in which case result stays
    // empty and the comparison with "Succeeded" fails.
    ModalDriver driver([&result](QWidget* modal) {
        auto* dialog = qobject_cast<DialogNodeManagement*>(modal);
        if (!dialog)
            return;
        dialog->referenceTypeField()->setNodeId(ns0(StandardNodeIds::HasSubtype));
        dialog->browseNameField()->setName(QStringLiteral("PumpType"));
        dialog->displayNameField()->setText(QStringLiteral("PumpType"));
        dialog->addButton()->click();
        // Add leaves the dialog open and reports on its result line. The text is read first, and
        // Cancel then merely closes the dialog without taking the added node back.
        result = dialog->resultLine()->text();
        dialog->cancelButton()->click();
    });
    m_window->form()->actAddNode->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(result, QStringLiteral("Succeeded"));

    const QModelIndex added = treeRow(QStringLiteral("%1/PumpType").arg(BaseObjectTypePath));
    QVERIFY(added.isValid());
    RoDidiNode* pumpType = nullptr;
    // The test never chose a node id, so the new node is found by its browse name among the nodes
    // of the model's namespace.
    for (RoDidiNode* node : plainNamespaceNodes(user)) {
        if (node->browseName().name() == QLatin1String("PumpType"))
            pumpType = node;
    }
    QVERIFY(pumpType);
    // No node class was picked in the dialog; a subtype added below BaseObjectType has to come out
    // as an ObjectType.
    QCOMPARE(int(pumpType->nodeClass()), int(RoDidiNode::ObjectType));
    QVERIFY(ModifiedNamespaces::instance()->isModified(user));
    // The kept picker tree shows the new type too.
    QCOMPARE(openTypePicker().data(), kept.data());
    // The picker's rows start below BaseObjectType, so the path is just "PumpType" and not the
    // long path used in the window's tree.
    QVERIFY(TreeFixture::pathRow(*kept->model(), QStringLiteral("PumpType")).isValid());
}

void TestWindowDialogs::modifyAndAddReference()
{
    const quint16 user = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
    RoDidiNode* folder = nullptr;
    // Any Object typed as FolderType will do; with several, the last one found is used.
    for (RoDidiNode* node : plainNamespaceNodes(user)) {
        if (node->nodeClass() == RoDidiNode::Object && node->typeDefinitionId() == ns0(StandardNodeIds::FolderType))
            folder = node;
    }
    QVERIFY(folder);
    // A node can have more than one item in the tree, so findItems() returns a list. The first
    // item's index is enough, and an invalid index means that the folder has no row.
    const QModelIndex row = [&] {
        for (UaInformationModelNode* item :
             dynamic_cast<UaInformationModel*>(WindowProbe(m_window.get()).informationModel())->findItems(folder->nodeId()))
            return dynamic_cast<UaInformationModel*>(WindowProbe(m_window.get()).informationModel())->indexFromItem(item);
        return QModelIndex();
    }();
    QVERIFY2(row.isValid(), "the sample's folder is not shown");
    m_window->form()->tvInformationModel->setCurrentIndex(row);

    QString result;
    ModalDriver change([&result](QWidget* modal) {
        auto* dialog = qobject_cast<DialogChangeNode*>(modal);
        if (!dialog)
            return;
        dialog->descriptionField()->setText(QStringLiteral("Described"));
        dialog->addButton()->click();
        result = dialog->resultLine()->text();
        dialog->cancelButton()->click();
    });
    m_window->form()->actChangeNode->trigger();
    QVERIFY(change.ran());
    QCOMPARE(result, QStringLiteral("Succeeded"));
    // Checked on the pointer taken before the dialog opened: the change is made to the existing
    // node, not to a replacement.
    QCOMPARE(folder->description().text(), QStringLiteral("Described"));

    ModalDriver reference([&result](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddReference*>(modal);
        if (!dialog)
            return;
        // The target is a standard node, so this adds a reference that leads out of the sample's
        // own namespace.
        dialog->referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
        dialog->targetField()->setNodeId(ns0(StandardNodeIds::Server));
        dialog->addButton()->click();
        result = dialog->resultLine()->text();
        dialog->cancelButton()->click();
    });
    m_window->form()->actAddReference->trigger();
    QVERIFY(reference.ran());
    QCOMPARE(result, QStringLiteral("Succeeded"));
    QVERIFY(folder->findReference(ns0(StandardNodeIds::Server), ns0(StandardNodeIds::Organizes), false));
}

void TestWindowDialogs::reopenedProjectGetsNewPickerTrees()
{
    QPointer<TreeViewBrowseNode> kept = openTypePicker();
    QVERIFY(kept);
    // Opened again while the same project is still open, so the window has to close the old one on
    // the way.
    m_window->openProject(m_project);
    QVERIFY(m_window->session()->isProjectOpen());
    // The old tree was built over the nodes of the closed project, so it has to be deleted along
    // with them; the QPointer turns null when that happens.
    QVERIFY(!kept);
    QPointer<TreeViewBrowseNode> again = openTypePicker();
    QVERIFY(again);
    // FolderType is a standard subtype of BaseObjectType. Finding its row shows that the new tree
    // is filled and not merely created.
    QVERIFY(TreeFixture::pathRow(*again->model(), QStringLiteral("FolderType")).isValid());
}

QUORVELLE_TEST_MAIN(TestWindowDialogs)
#include "tst_windowdialogs.moc"
