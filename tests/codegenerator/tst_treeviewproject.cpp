// The project tree's menus: which entries of the window's models-folder and
// model menus show for the selected row, by model kind, lock state and
// feature switches; and the model colour dialog.

#include "codegenerator/dialogsetcolor.h"
#include "codegenerator/lumocolorlisteditor.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/treeviewproject.h"

#include "core/values/askuser.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The position in this list is the model's row under the models folder, its index in m_entries and
// the index passed to lock() and setLockFixed(). Append new URIs at the end: one inserted earlier
// would make the literal rows 0 to 5 in the tests mean other models.
const QStringList uris{QStringLiteral("http://opcfoundation.org/UA/"), QStringLiteral("http://opcfoundation.org/UA/DI/"),
                       QStringLiteral("urn:plant"),    QStringLiteral("urn:line"),
                       QStringLiteral("urn:locked"),   QStringLiteral("urn:models-folder")};

using ModelEntry = TreeViewProject::ModelMenuEntry;
using ModelsEntry = TreeViewProject::ModelsMenuEntry;

// The model menu's entries as bits, one per id.
constexpr int bit(ModelEntry id)
{
    // The shift is done in int, so an id's value has to stay below 31. An id with the value 3
    // gives 8.
    return 1 << int(id);
}

// Unscoped, so that the enumerators combine with | into a plain int without casts. ExportHtml is
// in none of the expected masks below, so its showing up in any row makes that row fail.
enum Entry {
    Generate = bit(ModelEntry::GenerateNamespace),
    DontGenerate = bit(ModelEntry::DontGenerateNamespace),
    Settings = bit(ModelEntry::ModelSettings),
    Remove = bit(ModelEntry::RemoveModel),
    Update = bit(ModelEntry::UpdateFromFile),
    Compress = bit(ModelEntry::CompressNodeIds),
    Colour = bit(ModelEntry::SetModelColor),
    Publish = bit(ModelEntry::PublishModel),
    ExportXml = bit(ModelEntry::ExportXml),
    ExportIds = bit(ModelEntry::ExportNodeIds),
    ExportHtml = bit(ModelEntry::ExportHtml),
    Lock = bit(ModelEntry::LockModel),
    Unlock = bit(ModelEntry::UnlockModel),
    Extensions = bit(ModelEntry::SetModelExtensions),
    Encoding = bit(ModelEntry::UpdateEncodingNodes),
    Consistency = bit(ModelEntry::CheckConsistency),
};

// Folds the visible entries into one number, so a single QCOMPARE catches an entry that is missing
// as well as one too many. The order of the entries is lost; the models folder's test compares
// lists for that.
int visibleMask(QMenu* menu)
{
    int mask = 0;
    for (ModelEntry id : WindowFixture::entryIds<ModelEntry>(menu, true))
        mask |= bit(id);
    return mask;
}

} // namespace

// init() builds the window before a test writes its settings, so the rows with a feature switch
// hold only if the switches are read later than the window's construction.
class TestTreeViewProject : public QObject
{
    Q_OBJECT

private:
    // The tree belongs to this window's form, so tree() is usable only between init() and
    // cleanup().
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ProjectModel> m_project;
    // In the order of uris, and filled anew by each buildProject().
    QList<ProjectModelNodeModel*> m_entries;
    // The models' folder: nothing is read from it, and nothing written
    // there can reach a real folder.
    QTemporaryDir m_folder;

    TreeViewProject* tree() const { return m_window->form()->tvProject; }
    // Needs buildProject() first, as the models' row is asked from m_project.
    QModelIndex entryIndex(int row) const { return m_project->index(row, 0, m_project->modelsIndex()); }
    void selectOnly(const QModelIndex& index)
    {
        // Changes the selection and leaves the current index where it was;
        // currentNodeIsTheFirstSelected() depends on that difference.
        tree()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }
    // A project over the six models: base and DI are base models, the plant
    // model is free, the line model is marked for generation, one model is
    // locked and one has a fixed lock (it lies in the models folder).
    void buildProject(bool baseUriIsBaseModel)
    {
        // Lock state sits in a singleton that outlives m_project, and the numbers 4 and 5 below
        // name the intended models only if the six are added to a freshly reset fixture.
        ProjectFixture::reset();
        m_project = std::make_unique<ProjectModel>();
        m_entries = ProjectFixture::addModels(*m_project, m_folder.path(), uris);
        // With false, row 0 has the base URI but not the base model mark, which separates the
        // rules for the URI from those for the mark.
        if (baseUriIsBaseModel)
            m_project->markAsBaseModel(m_entries.at(0));
        m_project->markAsBaseModel(m_entries.at(1));
        m_entries.at(3)->setGenerate(true);
        // QVERIFY returns from this helper alone: if the lock fails, the fixed lock and setModel()
        // are skipped while the calling test runs on.
        QVERIFY(ModelLocking::instance()->lock(4));
        ModelLocking::instance()->setLockFixed(5);
        // setModel() gives the view a new selection model, so tests fetch selectionModel() only
        // after this call. The view does not take ownership; m_project has to outlive its use
        // there.
        tree()->setModel(m_project.get());
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void modelMenu_data();
    void modelMenu();
    void unchangedEntriesKeepTheirState();
    void anInsertedEntryMovesNoOther();
    void modelsFolderMenu_data();
    void modelsFolderMenu();
    void noMenuForOtherRows();
    void currentNodeIsTheFirstSelected();
    void colourList_data();
    void colourList();
    void colourDialog_data();
    void colourDialog();
};

void TestTreeViewProject::initTestCase()
{
    // The tests write and delete the user settings file, so they must not run against a real one.
    // A failure here makes Qt Test leave out all test functions.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
}

void TestTreeViewProject::init()
{
    // Has to come before the window is made, so that neither the window nor the test sees switches
    // written by the previous row.
    UserSettingsFile::remove();
    m_window = std::make_unique<MainWindow>();
    // Any question raised along the way is answered with Cancel at once, so no test waits for a
    // user.
    setAskHandler([](const UserQuestion&) { return UserAnswer{AskButton::Cancel, false}; });
}

void TestTreeViewProject::cleanup()
{
    // The tree in the window holds a plain pointer to the project, so the window goes first. The
    // ask handler stays until both are gone and still answers a question raised while they are
    // torn down.
    m_window.reset();
    m_project.reset();
    setAskHandler({});
    ProjectFixture::reset();
}

void TestTreeViewProject::cleanupTestCase()
{
    ProjectFixture::reset();
}

void TestTreeViewProject::modelMenu_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("baseUriIsBaseModel");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("expected");

    const int baseModel = Remove | Colour | ExportIds | Encoding;
    // What an unlocked, ordinary model shows with the switches off. The other masks are easiest to
    // read as differences from this one.
    const int free = Generate | Settings | Remove | Update | Compress | Colour | Publish | ExportXml | ExportIds | Lock
                     | Encoding | Consistency;
    // This is free without Compress, Publish and Lock: the entries that go once a model is locked,
    // whether the lock is fixed or not.
    const int notLockable = Generate | Settings | Remove | Update | Colour | ExportXml | ExportIds | Encoding
                            | Consistency;
    const QByteArray none;
    const QByteArray accessInfo("[NodeAccessInfo]\nEnabled=true\n");
    const QByteArray simpleView("[SimpleExtensionsView]\nEnabled=true\n");

    QTest::newRow("base model with the base URI") << 0 << true << none << baseModel;
    // Differs from the row above by Settings alone: among base models, only the one with the base
    // URI goes without it.
    QTest::newRow("base model") << 1 << true << none << (baseModel | Settings);
    QTest::newRow("free model") << 2 << true << none << free;
    // Either of the two switches is enough to show Extensions, so each gets a row of its own.
    QTest::newRow("free model, access information") << 2 << true << accessInfo << (free | Extensions);
    QTest::newRow("free model, simple extensions") << 2 << true << simpleView << (free | Extensions);
    QTest::newRow("model marked for generation") << 3 << true << none << ((free & ~Generate) | DontGenerate);
    // The switch for access information is on here and in the next row, yet Extensions is not
    // expected: a lock hides it. Unlock is what tells an ordinary lock from a fixed one.
    QTest::newRow("locked model") << 4 << true << accessInfo << (notLockable | Unlock);
    QTest::newRow("fixed lock") << 5 << true << accessInfo << notLockable;
    // Not a base model, but the base URI (with its fixed lock): "Generate
    // Namespace" keeps its state (visible as created), no settings.
    QTest::newRow("base URI, not a base model") << 0 << false << none << (free & ~Settings & ~Compress & ~Publish & ~Lock);
}

void TestTreeViewProject::modelMenu()
{
    QFETCH(int, row);
    QFETCH(bool, baseUriIsBaseModel);
    QFETCH(QByteArray, settings);
    QFETCH(int, expected);
    if (!settings.isEmpty())
        UserSettingsFile::write(settings);
    // Comes after the settings are written and before the fixed lock on row 0, because it resets
    // the fixture.
    buildProject(baseUriIsBaseModel);
    // The base namespace comes from the models folder: its lock is fixed.
    if (!baseUriIsBaseModel)
        ModelLocking::instance()->setLockFixed(0);
    selectOnly(entryIndex(row));
    QMenu* menu = tree()->prepareContextMenu();
    QVERIFY(menu);
    // Compares pointers: the tree has to hand out the very menu it was given, not a copy with the
    // same entries.
    QCOMPARE(menu, tree()->modelMenu());
    QCOMPARE(visibleMask(menu), expected);
}

void TestTreeViewProject::unchangedEntriesKeepTheirState()
{
    buildProject(false);
    ModelLocking::instance()->setLockFixed(0);
    // After a model marked for generation "Generate Namespace" is hidden...
    selectOnly(entryIndex(3));
    QMenu* menu = tree()->prepareContextMenu();
    QVERIFY(menu);
    // The menu is updated in place, so an action looked up once can be checked again after later
    // calls.
    QAction* generate = MenuEntryId::find(menu, ModelEntry::GenerateNamespace);
    QVERIFY(!generate->isVisible());
    // ...and the base URI leaves it so, while "Don't Generate" goes.
    selectOnly(entryIndex(0));
    QCOMPARE(tree()->prepareContextMenu(), menu);
    QVERIFY(!generate->isVisible());
    QVERIFY(!MenuEntryId::find(menu, ModelEntry::DontGenerateNamespace)->isVisible());
    // Entries no rule touches keep what a caller set.
    QAction* remove = MenuEntryId::find(menu, ModelEntry::RemoveModel);
    // Remove belongs to the expected entries of a free model, so if a rule did set it, selecting
    // row 2 would bring it back.
    remove->setVisible(false);
    selectOnly(entryIndex(2));
    tree()->prepareContextMenu();
    QVERIFY(!remove->isVisible());
    // The free model does have a rule for this entry and shows it again, so it was hidden for row
    // 0 only because the state was carried over.
    QVERIFY(generate->isVisible());
}

void TestTreeViewProject::anInsertedEntryMovesNoOther()
{
    buildProject(true);
    QMenu* menu = tree()->modelMenu();
    // Both actions live on the stack. A menu does not own inserted actions, and QAction's
    // destructor takes them out again before cleanup() deletes the window.
    QAction first(QStringLiteral("First"));
    QAction middle(QStringLiteral("Middle"));
    menu->insertAction(menu->actions().first(), &first);
    // Entries before ExportXml have now moved by one place, ExportXml and those after it by two.
    // Rules that went by position instead of id would hit the wrong entries.
    menu->insertAction(MenuEntryId::find(menu, ModelEntry::ExportXml), &middle);
    // The model marked for generation: a rule for each entry after the
    // inserted ones decides as before.
    selectOnly(entryIndex(3));
    QCOMPARE(tree()->prepareContextMenu(), menu);
    // The same set that modelMenu() expects for row 3: free with Generate exchanged for
    // DontGenerate.
    QCOMPARE(visibleMask(menu), Settings | Remove | Update | Compress | Colour | Publish | ExportXml | ExportIds | Lock
                                    | Encoding | Consistency | DontGenerate);
    // No rule touches them.
    QVERIFY(first.isVisible());
    QVERIFY(middle.isVisible());
}

void TestTreeViewProject::modelsFolderMenu_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QList<ModelsEntry>>("expected");
    QTest::addColumn<QString>("accessText");
    // Expected entries are lists, not masks, so their order counts: the three adds come first,
    // then ExportModels, then EditAccessNames.
    const QList<ModelsEntry> adds{ModelsEntry::AddStandardModel, ModelsEntry::AddExistingModel,
                                  ModelsEntry::AddNewModel};
    QTest::newRow("switches off") << QByteArray() << adds << QString();
    QTest::newRow("export of several models") << QByteArray("[MultipleNamespaces]\nExportEnabled=true\n")
                                              << (adds + QList<ModelsEntry>{ModelsEntry::ExportModels}) << QString();
    QTest::newRow("access information, roles")
        << QByteArray("[NodeAccessInfo]\nEnabled=true\nMode=0\n")
        << (adds + QList<ModelsEntry>{ModelsEntry::EditAccessNames}) << "Edit Roles for NodeAccessInfo...";
    QTest::newRow("access information, users and groups")
        << QByteArray("[NodeAccessInfo]\nEnabled=true\nMode=1\n[MultipleNamespaces]\nExportEnabled=true\n")
        << (adds + QList<ModelsEntry>{ModelsEntry::ExportModels, ModelsEntry::EditAccessNames})
        << "Edit Users and Groups for NodeAccessInfo...";
}

void TestTreeViewProject::modelsFolderMenu()
{
    QFETCH(QByteArray, settings);
    QFETCH(QList<ModelsEntry>, expected);
    QFETCH(QString, accessText);
    if (!settings.isEmpty())
        UserSettingsFile::write(settings);
    buildProject(true);
    selectOnly(m_project->modelsIndex());
    QMenu* menu = tree()->prepareContextMenu();
    QVERIFY(menu);
    QCOMPARE(menu, tree()->modelsMenu());
    QCOMPARE(WindowFixture::entryIds<ModelsEntry>(menu, true), expected);
    // The access names' entry names what the mode edits.
    if (!accessText.isEmpty())
        QCOMPARE(MenuEntryId::find(menu, ModelsEntry::EditAccessNames)->text(), accessText);
}

void TestTreeViewProject::noMenuForOtherRows()
{
    buildProject(true);
    const QModelIndex root = m_project->index(0, 0);
    selectOnly(root);
    QVERIFY(!tree()->prepareContextMenu());
    const QModelIndex templates = m_project->index(1, 0, root);
    // Makes sure that row 1 really is the template set; otherwise the missing menu below could
    // come from some other row.
    QCOMPARE(static_cast<ProjectModelNode*>(templates.internalPointer()), m_project->templateSetNode());
    selectOnly(templates);
    QVERIFY(!tree()->prepareContextMenu());
    // Clears the selection only; the current index alone must not open a menu.
    tree()->selectionModel()->clearSelection();
    QVERIFY(!tree()->prepareContextMenu());
    // Without a model nothing opens either.
    TreeViewProject bare;
    // The bare tree is given a menu, so the null result comes from the missing model and not from
    // a missing menu.
    bare.setModelMenu(tree()->modelMenu());
    QVERIFY(!bare.prepareContextMenu());
}

void TestTreeViewProject::currentNodeIsTheFirstSelected()
{
    buildProject(true);
    tree()->collapseAll();
    QVERIFY(!tree()->isExpanded(m_project->modelsIndex()));
    // A row inside a collapsed branch, and the template set after it.
    QItemSelectionModel* selection = tree()->selectionModel();
    selection->select(m_project->index(1, 0, m_project->index(0, 0)), QItemSelectionModel::ClearAndSelect);
    // Selected second but expected as the current node: first means first in the tree, not first
    // to be selected.
    selection->select(entryIndex(4), QItemSelectionModel::Select);
    QCOMPARE(tree()->currentNode(), static_cast<ProjectModelNode*>(m_entries.at(4)));
    // The menu follows the selection, not the current row.
    tree()->setCurrentIndex(m_project->modelsIndex());
    // setCurrentIndex() also selected the models folder. This call moves the selection to row 4
    // and leaves the current index on the folder, so a menu chosen by the current index would be
    // the wrong one.
    selection->select(entryIndex(4), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(tree()->prepareContextMenu(), tree()->modelMenu());
}

void TestTreeViewProject::colourList_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a named colour") << QColor(Qt::red) << QStringLiteral("red");
    // Aqua and cyan are the same colour, and colorNames() lists aqua earlier; gray and grey below
    // are the same case.
    QTest::newRow("several names: the first in Qt's order") << QColor(0, 255, 255) << QStringLiteral("aqua");
    QTest::newRow("grey and gray") << QColor(128, 128, 128) << QStringLiteral("gray");
    QTest::newRow("no name") << QColor(1, 2, 3) << QString();
    // The named colours are opaque, so a red with alpha 10 must not be shown as red.
    QTest::newRow("a name, but transparent") << QColor(255, 0, 0, 10) << QString();
    QTest::newRow("invalid") << QColor() << QString();
}

void TestTreeViewProject::colourList()
{
    QFETCH(QColor, colour);
    QFETCH(QString, shown);
    LumoColorListEditor editor;
    QCOMPARE(editor.comboBox()->count(), int(QColor::colorNames().size()));
    QVERIFY(!editor.comboBox()->hasFrame());
    QCOMPARE(editor.comboBox()->itemText(0), QColor::colorNames().first());
    editor.setColor(colour);
    QCOMPARE(editor.comboBox()->currentText(), shown);
    if (shown.isEmpty()) {
        // No entry may stay selected for a colour without a name, or the editor would return a
        // colour that was never set.
        QCOMPARE(editor.comboBox()->currentIndex(), -1);
        QVERIFY(!editor.color().isValid());
    } else {
        QCOMPARE(editor.color(), colour);
    }
}

void TestTreeViewProject::colourDialog_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QString>("choose"); // empty: keep what is preselected
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("result");
    QTest::newRow("accepted with another colour") << QColor(Qt::red) << QStringLiteral("blue") << true
                                                  << QColor(Qt::blue);
    QTest::newRow("cancelled") << QColor(Qt::red) << QStringLiteral("blue") << false << QColor(Qt::red);
    // Accepting takes the colour from the list, where nothing is selected for (1, 2, 3), so the
    // result is invalid. Cancelling, in the next row, keeps the start colour.
    QTest::newRow("unnamed colour accepted as is") << QColor(1, 2, 3) << QString() << true << QColor();
    QTest::newRow("unnamed colour cancelled") << QColor(1, 2, 3) << QString() << false << QColor(1, 2, 3);
}

void TestTreeViewProject::colourDialog()
{
    QFETCH(QColor, start);
    QFETCH(QString, choose);
    QFETCH(bool, accept);
    QFETCH(QColor, result);
    DialogSetColor dialog(start);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Model Color"));
    // Holds for the unnamed colour too, which the editor cannot represent: until it is accepted,
    // the dialog answers with the colour it was given.
    QCOMPARE(dialog.color(), start);
    QVERIFY(dialog.okButton()->isDefault());
    QCOMPARE(dialog.focusProxy(), dialog.editor());
    if (!choose.isEmpty())
        dialog.editor()->comboBox()->setCurrentText(choose);
    // The dialog is never run with exec(); the click accepts or rejects it directly, so its result
    // can be read on the next line.
    QTest::mouseClick(accept ? dialog.okButton() : dialog.cancelButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.color(), result);
}

// The class with Q_OBJECT is defined in a .cpp, so its .moc has to be included at the end for the
// meta-object to be built.
QUORVELLE_TEST_MAIN(TestTreeViewProject)
#include "tst_treeviewproject.moc"
