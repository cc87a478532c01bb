// The template-set chooser on a tree of fixture sets: which folders the tree
// shows, what a folder lists with its marks, the automatic and the initial
// choice, a link back to the root, and the remembered root.

#include "core/values/settingsaccessors.h"
#include "testmain.h"
#include "throwawaysigningkeys.h"
#include "usersettingsfile.h"
#include "wizardfixture.h"
#include "wizards/wizardfoldermodel.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <unistd.h>

// Builds one temporary folder tree of template sets, then has each case drive a chooser or its
// folder model over it and compare rows, buttons, chosen file and description with fixed
// expectations. The tree is made once in initTestCase and the cases leave it as it is, so a set
// added there can change several expected lists and counts. What the cases do change is the stored
// user settings, which init clears between them. Expected paths are written relative to the tree
// and made absolute by the private tree method.
class TestWizardWidgetTemplateSet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void tree();
    void indexForPath_data();
    void indexForPath();
    void listing_data();
    void listing();
    void clickedSet();
    void initialChoice_data();
    void initialChoice();
    void linkToRootEnds();
    void browseAndReset();
    void missingRoot();

private:
    // An empty argument gives the root itself without a trailing slash, which the row named root
    // in indexForPath_data needs. This overload is no slot, so Qt Test does not run it. In a
    // non-const method a call without an argument picks the slot of the same name, so pass the
    // path.
    QString tree(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? m_tree : m_tree + QLatin1Char('/') + relative;
    }
    // Lists the folder as a click on its row does.
    void clickFolder(WizardWidgetTemplateSet& chooser, const QString& name);
    static QStringList texts(const WizardWidgetTemplateSet& chooser);
    static QList<bool> enabled(const WizardWidgetTemplateSet& chooser);

    QTemporaryDir m_root;
    // Holds the public key and config/template_config.ini, whose DefaultPath is m_tree.
    QString m_program;
    QString m_tree;
    // A second root beside m_tree with the single folder Mine, so browsing to it takes the rows
    // from seven to one.
    QString m_otherTree;
    ThrowawaySigningKeys m_keys;
    bool m_unreadableSet = false;
};

// Runs once before the cases. If a check fails here, Qt Test runs none of them, so no case meets a
// half-built tree. The user settings are isolated before anything else is set up.
void TestWizardWidgetTemplateSet::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(m_root.isValid());
    QVERIFY(m_keys.isValid());
    m_program = m_root.filePath(QStringLiteral("program"));
    m_tree = m_root.filePath(QStringLiteral("tree"));
    m_otherTree = m_root.filePath(QStringLiteral("other"));
    QVERIFY(m_keys.installPublicKey(m_program));
    // The standard template folder is the tree itself.
    QVERIFY(WizardFixture::writeText(m_program + QStringLiteral("/config/template_config.ini"),
                                     "[TemplateSet]\nDefaultPath=" + m_tree.toUtf8() + "\n"));
    setProgramFolder(m_program);

    // Fixture name without its suffix, and the target below m_tree; a fixture may serve several
    // targets. The folder names are test data themselves: t01, t02 and t5 are version folders,
    // while T1, t1a and tools only look similar and must get rows. linkToRootEnds counts on the 18
    // entries here.
    const struct
    {
        const char* fixture;
        const char* target;
    } files[] = {
        {"plain", "plain.vo2set"},
        {"same1", "Alpha/t01/same.vo2set"},
        {"same2", "Alpha/t02/same.vo2set"},
        {"current", "Versions/current.vo2set"},
        {"newer", "Versions/newer.vo2set"},
        {"old", "Versions/old.vo2set"},
        {"noversion", "Versions/noversion.vo2set"},
        {"nameless", "Versions/nameless.vo2set"},
        {"signed", "Versions/Signed.vo2set"},
        {"badsig", "Versions/badsig.vo2set"},
        {"newer", "Outdated/newer.vo2set"},
        {"old", "Outdated/old.vo2set"},
        {"plain", "T1/plain.vo2set"},
        {"plain", "t1a/plain.vo2set"},
        {"plain", "tools/plain.vo2set"},
        {"plain", "t5/plain.vo2set"},
        {"plain", ".hidden/plain.vo2set"},
        {"plain", "Links/plain.vo2set"},
    };
    for (const auto& file : files) {
        const QString name = QString::fromLatin1(file.fixture) + QStringLiteral(".vo2set");
        QVERIFY(WizardFixture::copyData(QStringLiteral("sets/") + name, tree(QString::fromLatin1(file.target))));
    }
    // Signed after the copy, because the signature is made for the file in the tree. badsig gets a
    // ready-made .sig file from the test data instead.
    QVERIFY(m_keys.sign(tree(QStringLiteral("Versions/Signed.vo2set"))));
    QVERIFY(QFile::copy(WizardFixture::dataFile(QStringLiteral("sets/badsig.vo2set.sig")),
                        tree(QStringLiteral("Versions/badsig.vo2set.sig"))));
    QVERIFY(QDir().mkpath(tree(QStringLiteral("empty/deeper"))));
    // The link lies inside the folder it points to, so Links/up/Links/up could be followed without
    // end.
    QVERIFY(QFile::link(m_tree, tree(QStringLiteral("Links/up"))));
    // Root reads every file whatever its permissions.
    m_unreadableSet = geteuid() != 0;
    if (m_unreadableSet) {
        const QString unreadable = tree(QStringLiteral("Versions/unreadable.vo2set"));
        QVERIFY(WizardFixture::copyData(QStringLiteral("sets/plain.vo2set"), unreadable));
        // Without any permission bits an ordinary user cannot open the file. The expected lists
        // hold with and without it, since an unreadable set gets no button.
        QVERIFY(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
    }
    QVERIFY(WizardFixture::copyData(QStringLiteral("sets/plain.vo2set"), m_otherTree + QStringLiteral("/Mine/mine.vo2set")));
}

void TestWizardWidgetTemplateSet::cleanupTestCase()
{
    setProgramFolder(QString());
}

// Qt Test calls this before each case and each data row. Otherwise a root stored by browseAndReset
// or missingRoot would be the starting folder of a case run after it.
void TestWizardWidgetTemplateSet::init()
{
    // Every case starts in the standard folder.
    UserSettingsFile::remove();
}

// Finds the row by its exact text among the top-level rows and emits the view's clicked signal by
// name, so no window has to be shown. A missing row fails the case, but QVERIFY2 returns from this
// helper alone and the caller's next lines still run.
void TestWizardWidgetTemplateSet::clickFolder(WizardWidgetTemplateSet& chooser, const QString& name)
{
    QTreeView* view = chooser.folderView();
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    QMetaObject::invokeMethod(view, "clicked", Q_ARG(QModelIndex, found.first()));
}

// Keeps the order of buttons(), so a comparison checks the order along with the labels.
QStringList TestWizardWidgetTemplateSet::texts(const WizardWidgetTemplateSet& chooser)
{
    QStringList result;
    for (const QRadioButton* button : chooser.buttons())
        result.append(button->text());
    return result;
}

QList<bool> TestWizardWidgetTemplateSet::enabled(const WizardWidgetTemplateSet& chooser)
{
    QList<bool> result;
    for (const QRadioButton* button : chooser.buttons())
        result.append(button->isEnabled());
    return result;
}

void TestWizardWidgetTemplateSet::tree()
{
    // Braces, because chooser(QString()) would declare a function. With no initial set no folder
    // is listed, which the checks on the buttons and on isComplete below rely on.
    WizardWidgetTemplateSet chooser{QString()};
    const QAbstractItemModel* model = chooser.folderView()->model();
    // Collected in model order, which ignores case: t1a and tools come before Versions, where a
    // comparison by character code would put Versions first.
    QStringList rows;
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->index(i, 0).data().toString());
    // Not shown: the root's own set, the version folder t5, the hidden and
    // the empty folders; Alpha's sets lie only in version folders.
    QCOMPARE(rows, (QStringList{"Alpha", "Links", "Outdated", "T1", "t1a", "tools", "Versions"}));
    // The rows form a flat list: a version folder such as Alpha/t01 does not appear as a child
    // either.
    for (int i = 0; i < model->rowCount(); ++i)
        QVERIFY(!model->hasChildren(model->index(i, 0)));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tempalte Sets"));
    // Another section and orientation give the same text, so the header depends on neither.
    QCOMPARE(model->headerData(3, Qt::Vertical).toString(), QStringLiteral("Tempalte Sets"));
    // Shown: the header has room for its text.
    QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).isValid());
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // Without a size hint from the model, QHeaderView takes its size from the text.
    QVERIFY(chooser.folderView()->header()->height() > 0);
    QCOMPARE(model->columnCount(), 1);
    QVERIFY(!model->index(0, 1).isValid());
    QVERIFY(!model->data(model->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(chooser.buttons().isEmpty());
    QVERIFY(!chooser.isComplete());
    QVERIFY(chooser.resetButton()->isHidden());
}

// A path is relative to the tree unless it starts with a slash. folder is the text of the expected
// row, empty where the index must be invalid.
void TestWizardWidgetTemplateSet::indexForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // t02 has no row of its own, so the path must resolve to the folder above it that has one.
    QTest::newRow("set in a version folder") << "Alpha/t02/same.vo2set" << "Alpha";
    QTest::newRow("set") << "Versions/current.vo2set" << "Versions";
    QTest::newRow("folder") << "T1" << "T1";
    // The folder on disk is Versions: the lookup respects case although the sorting of the rows
    // does not.
    QTest::newRow("case differs") << "versions/current.vo2set" << "";
    QTest::newRow("not shown") << "empty/deeper" << "";
    QTest::newRow("root") << "" << "";
    QTest::newRow("elsewhere") << "/elsewhere/x.vo2set" << "";
}

void TestWizardWidgetTemplateSet::indexForPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    WizardFolderModel model(m_tree);
    const QString full = path.startsWith(QLatin1Char('/')) ? path : tree(path);
    const QModelIndex index = model.indexForPath(full);
    QCOMPARE(index.isValid() ? index.data().toString() : QString(), folder);
}

void TestWizardWidgetTemplateSet::listing_data()
{
    QTest::addColumn<QString>("folder");
    // Buttons follow the file names without regard to case, not the labels. In Versions that is
    // current, nameless, newer, noversion, old, Signed, which is why Unversioned stands before
    // Old.
    QTest::addColumn<QStringList>("texts");
    // Runs parallel to texts: entry i tells whether the button with label i can be chosen.
    QTest::addColumn<QList<bool>>("enabled");
    // The set chosen without a click on a button, relative to the tree, or empty for none. It need
    // not be the first enabled one: Alpha gives t02 rather than t01, and Versions gives Signed
    // rather than Current.
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("description");

    // The older version is passed over by the choice, then usable again.
    QTest::newRow("two versions") << "Alpha"
                                  << QStringList{"Same (Template Version 1)", "Same (Template Version 2)"}
                                  << QList<bool>{true, true} << "Alpha/t02/same.vo2set" << "Same, template version 2.";
    // Marked sets stay disabled; the badly signed and the unreadable sets are
    // left out; a set without NAME shows its file name.
    QTest::newRow("version marks")
        << "Versions"
        << QStringList{"Current", "nameless.vo2set", "Newer (Quorvelle needs an update)", "Unversioned (Out of Date)",
                       "Old (Out of Date)", "Signed"}
        << QList<bool>{true, true, false, false, false, true} << "Versions/Signed.vo2set"
        << "Signed by the test's own key.";
    // With both sets disabled nothing is chosen, so the page stays incomplete although the folder
    // has buttons.
    QTest::newRow("all marked") << "Outdated"
                                << QStringList{"Newer (Quorvelle needs an update)", "Old (Out of Date)"}
                                << QList<bool>{false, false} << "" << "";
    QTest::newRow("one set") << "t1a" << QStringList{"Plain"} << QList<bool>{true} << "t1a/plain.vo2set"
                             << "A plain set.";
}

void TestWizardWidgetTemplateSet::listing()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, enabled);
    QFETCH(QString, checked);
    QFETCH(QString, description);

    WizardWidgetTemplateSet chooser{QString()};
    // Created before the folder click to catch its signal. Exactly one is expected even for the
    // row where the page stays incomplete.
    QSignalSpy complete(&chooser, &WizardWidgetTemplateSet::completeChanged);
    clickFolder(chooser, folder);
    // The class name is needed because the fetched variable texts hides the method; the same goes
    // for enabled.
    QCOMPARE(TestWizardWidgetTemplateSet::texts(chooser), texts);
    QCOMPARE(TestWizardWidgetTemplateSet::enabled(chooser), enabled);
    QCOMPARE(chooser.templateSetFile(), checked.isEmpty() ? QString() : tree(checked));
    QCOMPARE(chooser.isComplete(), !checked.isEmpty());
    QCOMPARE(chooser.descriptionView()->toPlainText(), description);
    QCOMPARE(complete.size(), 1);

    // A click on a marked set changes nothing.
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    for (QRadioButton* button : chooser.buttons()) {
        if (!button->isEnabled()) {
            // Six pixels from the left edge hits the indicator, where clickedSet shows that a
            // click on an enabled button takes effect. A click beside it would prove nothing.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            QVERIFY(!button->isChecked());
        }
    }
    QCOMPARE(chooser.templateSetFile(), checked.isEmpty() ? QString() : tree(checked));
}

void TestWizardWidgetTemplateSet::clickedSet()
{
    WizardWidgetTemplateSet chooser{QString()};
    clickFolder(chooser, QStringLiteral("Versions"));
    // Created after the folder click, since listing a folder emits the signal too; the one
    // emission expected below comes from the mouse click.
    QSignalSpy complete(&chooser, &WizardWidgetTemplateSet::completeChanged);
    // This is Current, while the automatic choice in Versions is Signed, so the click has to move
    // the check mark.
    QRadioButton* current = chooser.buttons().first();
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // On the indicator: the rest of the row is no part of the button.
    QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(6, current->height() / 2));
    QVERIFY(current->isChecked());
    QCOMPARE(chooser.templateSetFile(), tree(QStringLiteral("Versions/current.vo2set")));
    QCOMPARE(chooser.descriptionView()->toPlainText(), QStringLiteral("The current set.\nsecond line of it"));
    QCOMPARE(current->toolTip(), QStringLiteral("Made for this program"));
    QCOMPARE(complete.size(), 1);
}

void TestWizardWidgetTemplateSet::initialChoice_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("description");
    // The initial set is checked; the description stays that of the
    // automatic choice until the user clicks.
    QTest::newRow("listed set") << "Versions/current.vo2set" << "Versions" << "Versions/current.vo2set"
                                << "Signed by the test's own key.";
    // The initial set wins over the automatic choice, which would be t02. The row is Alpha because
    // t01 has none.
    QTest::newRow("older version") << "Alpha/t01/same.vo2set" << "Alpha" << "Alpha/t01/same.vo2set"
                                   << "Same, template version 2.";
    // newer is disabled and cannot be chosen. Its folder is opened all the same, and the automatic
    // choice stands.
    QTest::newRow("marked set") << "Versions/newer.vo2set" << "Versions" << "Versions/Signed.vo2set"
                                << "Signed by the test's own key.";
    QTest::newRow("outside the root") << "/elsewhere/x.vo2set" << "" << "" << "";
}

void TestWizardWidgetTemplateSet::initialChoice()
{
    QFETCH(QString, initial);
    QFETCH(QString, folder);
    QFETCH(QString, checked);
    QFETCH(QString, description);
    const QString path = initial.startsWith(QLatin1Char('/')) ? initial : tree(initial);
    WizardWidgetTemplateSet chooser(path);
    // No click is simulated here: the constructor alone has to select the row and list its folder.
    const QModelIndex current = chooser.folderView()->currentIndex();
    QCOMPARE(current.isValid() ? current.data().toString() : QString(), folder);
    QCOMPARE(chooser.templateSetFile(), checked.isEmpty() ? QString() : tree(checked));
    QCOMPARE(chooser.descriptionView()->toPlainText(), description);
}

void TestWizardWidgetTemplateSet::linkToRootEnds()
{
    WizardWidgetTemplateSet chooser{QString()};
    clickFolder(chooser, QStringLiteral("Links"));
    // Each set file once, the root's own set through the link included.
    QSet<QString> files;
    // accessibleName holds the path by which the set was reached. Canonical paths resolve the
    // link, so Links/up/T1/plain.vo2set and T1/plain.vo2set count as one file.
    for (const QRadioButton* button : chooser.buttons())
        files.insert(QFileInfo(button->accessibleName()).canonicalFilePath());
    // A file listed under two paths would leave fewer entries in the set than there are buttons.
    QCOMPARE(files.size(), chooser.buttons().size());
    QVERIFY(files.contains(QFileInfo(tree(QStringLiteral("plain.vo2set"))).canonicalFilePath()));
    QVERIFY(files.contains(QFileInfo(tree(QStringLiteral("Versions/Signed.vo2set"))).canonicalFilePath()));
    QVERIFY(!files.contains(QFileInfo(tree(QStringLiteral(".hidden/plain.vo2set"))).canonicalFilePath()));
    // The direct path is kept; Links/up/Links/plain.vo2set leads to the same file and must not
    // replace it.
    QCOMPARE(chooser.buttons().first()->accessibleName(), tree(QStringLiteral("Links/plain.vo2set")));
    // The 18 sets copied from the table less badsig and the hidden one. The set in t5 counts,
    // although t5 gets no row in the tree.
    QCOMPARE(files.size(), 16);
}

void TestWizardWidgetTemplateSet::browseAndReset()
{
    // Opens the settings anew for each reading, so it sees what was stored and not a value held by
    // the chooser.
    const auto lastPath = [] {
        const auto settings = openUserSettings();
        return settings->value(QStringLiteral("Templates/LastPath"));
    };
    WizardWidgetTemplateSet chooser{QString()};
    // Needed for the mouse clicks, and because isVisible on the Reset button is true only while
    // its parent is visible as well.
    chooser.show();
    {
        // A cancelled dialog changes nothing.
        FileDialogScript script({QString()});
        QTest::mouseClick(chooser.browseButton(), Qt::LeftButton);
        QCOMPARE(script.requests().size(), 1);
        QCOMPARE(script.requests().first().kind, FileDialogRequest::ExistingDirectory);
        QCOMPARE(script.requests().first().caption, QStringLiteral("Find template sets"));
        // The dialog opens in the current root, which is still the standard folder.
        QCOMPARE(script.requests().first().startPath, m_tree);
        QVERIFY(!lastPath().isValid());
        QCOMPARE(chooser.rootFolder(), m_tree);
    }
    {
        FileDialogScript script({m_otherTree});
        QTest::mouseClick(chooser.browseButton(), Qt::LeftButton);
        QCOMPARE(chooser.rootFolder(), m_otherTree);
        QCOMPARE(lastPath().toString(), m_otherTree);
        QCOMPARE(chooser.folderView()->model()->rowCount(), 1);
        QCOMPARE(chooser.folderView()->model()->index(0, 0).data().toString(), QStringLiteral("Mine"));
        QVERIFY(chooser.resetButton()->isVisible());
    }
    // A later chooser starts in the remembered root.
    WizardWidgetTemplateSet later{QString()};
    // chooser still exists at this point; the stored LastPath carries the root over to later.
    QCOMPARE(later.rootFolder(), m_otherTree);
    QTest::mouseClick(chooser.resetButton(), Qt::LeftButton);
    QCOMPARE(chooser.rootFolder(), m_tree);
    // Reset stores the standard folder as the last path instead of removing the entry.
    QCOMPARE(lastPath().toString(), m_tree);
    QVERIFY(chooser.resetButton()->isHidden());
    {
        // Browsing to the standard folder itself keeps Reset hidden.
        FileDialogScript script({m_tree});
        QTest::mouseClick(chooser.browseButton(), Qt::LeftButton);
        QVERIFY(chooser.resetButton()->isHidden());
        QCOMPARE(chooser.folderView()->model()->rowCount(), 7);
    }
}

void TestWizardWidgetTemplateSet::missingRoot()
{
    // No folder of this name is ever made, so the remembered root does not exist.
    setTemplatesLastPath(m_root.filePath(QStringLiteral("gone")));
    // The initial set exists in the standard tree, yet the chooser stays on the missing root and
    // lists nothing.
    WizardWidgetTemplateSet chooser{tree(QStringLiteral("Versions/current.vo2set"))};
    QCOMPARE(chooser.folderView()->model()->rowCount(), 0);
    QVERIFY(chooser.buttons().isEmpty());
    QVERIFY(!chooser.isComplete());
    // Reset stays on offer as the way back to the standard folder. isHidden is asked because the
    // chooser was not shown, so isVisible would be false in any case.
    QVERIFY(!chooser.resetButton()->isHidden());
}

// The class is declared in this .cpp, so the moc output for its Q_OBJECT has to be included here,
// after the class.
QUORVELLE_TEST_MAIN(TestWizardWidgetTemplateSet)
#include "tst_wizardwidgettemplateset.moc"
