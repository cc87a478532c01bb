// The node dialogs as a user meets them, in a real window on a (virtual)
// display over the build's sample: "Add Node (Advanced)", "Modify Node
// (Advanced)" and "Add Reference" are chosen from a node's context menu in
// the information-model tree, each is used once (the type of the new node
// chosen through the picker) and left with Cancel, and opened once more and
// cancelled at once. A screen grab of each dialog shows something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/treeview.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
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
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/dialogwidgetbrowsenodeid.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Builds a node id in namespace 0, where OPC UA keeps its standard nodes, so
// ns0(StandardNodeIds::FolderType) can be compared directly with a node's type definition.
UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

// All tests share one window and one loaded project. Qt Test runs the private slots in the order
// they are declared, so later tests work on what earlier ones added. Each test therefore compares
// against values it took itself, not against fixed counts.
class TestWindowNodeDialogs : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    // Declared before m_window, so it is destroyed after it: the window goes first, then the
    // temporary folder is deleted.
    QTemporaryDir m_copy;
    QString m_project;
    std::unique_ptr<MainWindow> m_window;

    // Looked up from the window at each call, so no pointer to the tree is kept between tests.
    UaInformationModel* tree() const
    {
        return WindowFixture::informationTree(m_window.get());
    }
    // Opens the context menu of the node's row and takes the entry.
    void fromContextMenu(RoDidiNode* node, const QString& entry)
    {
        TreeView* view = m_window->form()->tvInformationModel;
        QModelIndex index;
        // The lookup may give several items for one node; the first is used. With none, the index
        // stays invalid and the check below fails. That check leaves only this helper, so callers
        // still test driver.ran() themselves.
        const QList<UaInformationModelNode*> items = tree()->findItems(node->nodeId());
        if (!items.isEmpty())
            index = tree()->indexFromItem(items.first());
        QVERIFY(index.isValid());
        WindowFixture::chooseInContextMenu(view, index, entry);
    }
    void grab(QWidget* dialog, const QString& name)
    {
        WindowFixture::verifyScreenGrab(*dialog, m_buildFolder, name);
    }
    // Finds the first Object of type FolderType in the namespace of the project's last model, or
    // nullptr if there is none; initTestCase checks for that once. After addNode there may be a
    // second match, so callers keep the returned pointer for the whole test.
    RoDidiNode* userFolder() const
    {
        const quint16 ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            if (node->nodeClass() == RoDidiNode::Object
                && node->typeDefinitionId() == ns0(StandardNodeIds::FolderType))
                return node;
        }
        return nullptr;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addNode();
    void modifyNode();
    void addReference();
};

void TestWindowNodeDialogs::initTestCase()
{
    // A skip in initTestCase also skips every test function, so none of them runs without a
    // window.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    // Has to come before the window is opened, so that settings are already redirected by then.
    // Either a successful isolate() or a preset XDG_CONFIG_HOME is enough.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    // The folder that holds the program: /build/bin/app gives /build/bin. The sample is opened
    // from here and the screen grabs are given the same folder.
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    QVERIFY(m_copy.isValid());
    m_window = WindowFixture::openSample(m_buildFolder, m_copy, m_project);
    QVERIFY(m_window);
    QVERIFY(userFolder());
}

void TestWindowNodeDialogs::cleanupTestCase()
{
    // Also reached when initTestCase stopped early, in which case m_window is still empty.
    WindowFixture::closeSample(m_window);
}

void TestWindowNodeDialogs::addNode()
{
    RoDidiNode* folder = userFolder();
    QString result;
    QString chosenType;
    // The driver must exist before the menu entry is chosen, because the checks after
    // fromContextMenu already read what this lambda stored. A modal widget of another class is
    // ignored, which leaves result empty and fails the comparison.
    ModalDriver driver([this, &result, &chosenType](QWidget* modal) {
        auto* dialog = qobject_cast<DialogNodeManagement*>(modal);
        if (!dialog)
            return;
        dialog->referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
        dialog->nodeClassField()->setNodeClass(RoDidiNode::Object);
        // The type through the picker: its Add entry, then a row and OK.
        WindowFixture::whenShown<DialogBrowseNode>([&chosenType](DialogBrowseNode* browse) {
            // The row is scrolled into view first, since visualRect gives viewport coordinates and
            // a click on a row outside the visible part would miss.
            const QModelIndex row = TreeFixture::pathRow(*browse->view()->model(), QStringLiteral("FolderType"));
            browse->view()->scrollTo(row);
            QTest::mouseClick(browse->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              browse->view()->visualRect(row).center());
            // Read while the picker is still open, before OK is clicked.
            chosenType = browse->view()->currentIndex().data().toString();
            QTest::mouseClick(browse->okButton(), Qt::LeftButton);
        });
        auto* types = dialog->typeDefinitionField()->findChild<QComboBox*>();
        // The Add entry is the last one, so with four entries index 3 is selected. The whenShown
        // handler is registered above because this selection brings up the picker.
        types->setCurrentIndex(types->count() - 1);
        QTest::keyClicks(dialog->browseNameField()->findChild<QLineEdit*>(), QStringLiteral("Sensor"));
        grab(dialog, QStringLiteral("window-add-node"));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        // Add leaves the dialog open and reports in its result line, so the text is copied out
        // before Cancel closes it.
        result = dialog->resultLine()->text();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    fromContextMenu(folder, QStringLiteral("Add &Node (Advanced)"));
    QVERIFY(driver.ran());
    QCOMPARE(chosenType, QStringLiteral("FolderType"));
    QCOMPARE(result, QStringLiteral("Succeeded"));
    RoDidiNode* sensor = nullptr;
    // The list can also hold references that start at another node, such as the one from the
    // folder's parent. Requiring the folder as source keeps only those leading away from it; the
    // null checks cover references or targets that are gone.
    for (const QPointer<UaReference>& reference : folder->references()) {
        if (reference && reference->source().data() == folder && reference->target()
            && reference->target()->browseName().name() == QLatin1String("Sensor"))
            sensor = reference->target().data();
    }
    QVERIFY(sensor);
    QCOMPARE(sensor->typeDefinitionId(), ns0(StandardNodeIds::FolderType));
    // The new node must show up in the tree as well as in the model.
    QVERIFY(!tree()->findItems(sensor->nodeId()).isEmpty());

    // Opened again and cancelled: nothing more.
    const qsizetype count = folder->references().size();
    ModalDriver cancel([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    fromContextMenu(folder, QStringLiteral("Add &Node (Advanced)"));
    QVERIFY(cancel.ran());
    QCOMPARE(folder->references().size(), count);
}

void TestWindowNodeDialogs::modifyNode()
{
    RoDidiNode* folder = userFolder();
    QString result;
    ModalDriver driver([this, &result](QWidget* modal) {
        auto* dialog = qobject_cast<DialogChangeNode*>(modal);
        if (!dialog)
            return;
        auto* description = dialog->descriptionField()->textEdit();
        // Selecting everything makes the typed text replace the old description instead of being
        // mixed into it.
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Where the parts go"));
        grab(dialog, QStringLiteral("window-modify-node"));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        result = dialog->resultLine()->text();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    fromContextMenu(folder, QStringLiteral("&Modify Node (Advanced)"));
    QVERIFY(driver.ran());
    QCOMPARE(result, QStringLiteral("Succeeded"));
    QCOMPARE(folder->description().text(), QStringLiteral("Where the parts go"));

    // Escape is the keyboard way out: QDialog treats it as reject.
    ModalDriver cancel([](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogChangeNode*>(modal))
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    fromContextMenu(folder, QStringLiteral("&Modify Node (Advanced)"));
    QVERIFY(cancel.ran());
    // Still the text from the first round, so cancelling changed nothing.
    QCOMPARE(folder->description().text(), QStringLiteral("Where the parts go"));
}

void TestWindowNodeDialogs::addReference()
{
    RoDidiNode* folder = userFolder();
    QString result;
    ModalDriver driver([this, &result](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddReference*>(modal);
        if (!dialog)
            return;
        dialog->referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
        // The target is a standard node from namespace 0, so the new reference leads out of the
        // user's own namespace.
        dialog->targetField()->setNodeId(ns0(StandardNodeIds::Server));
        grab(dialog, QStringLiteral("window-add-reference"));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        result = dialog->resultLine()->text();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    fromContextMenu(folder, QStringLiteral("Add &Reference"));
    QVERIFY(driver.ran());
    QCOMPARE(result, QStringLiteral("Succeeded"));
    QVERIFY(folder->findReference(ns0(StandardNodeIds::Server), ns0(StandardNodeIds::Organizes), false));

    // Counted after the first reference was added, so only a change made by the cancelled dialog
    // could alter it.
    const qsizetype count = folder->references().size();
    ModalDriver cancel([](QWidget* modal) {
        // Closes the dialog as the window's close button would, which QDialog also treats as
        // reject.
        if (auto* dialog = qobject_cast<DialogAddReference*>(modal))
            dialog->close();
    });
    fromContextMenu(folder, QStringLiteral("Add &Reference"));
    QVERIFY(cancel.ran());
    QCOMPARE(folder->references().size(), count);
}

QUORVELLE_TEST_MAIN(TestWindowNodeDialogs)
#include "tst_windownodedialogs.moc"
