/*
 * Tests the new-project dialog against a small signed template set in a temporary program folder.
 * initTestCase() writes the set, closes and signs it, and then names the folder, so that each
 * dialog built later can offer it. The tests reach the fields through one helper struct and follow
 * acceptance, focus movement and the project handed back. The file chooser is replaced by a
 * function that returns a prepared path.
 */
#include "dialogs/dialognewproject.h"

#include "core/values/settingsaccessors.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "throwawaysigningkeys.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgettemplatesetbox.h"
#include "widgets/fields/filedialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Gathers the dialog's widgets so that tests can name them. The pointers stay owned by the dialog,
// so a Form must not be used after its dialog is gone; missing and ok remain null if no text
// matches.
struct Form
{
    explicit Form(DialogNewProject& dialog)
    {
        // The output path's edit sits inside its own directory widget, so a search of direct
        // children leaves it out. Indexes 0 and 1 depend on the dialog creating the file name
        // before the project name.
        const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        fileName = edits.at(0);
        projectName = edits.at(1);
        outputPath = dialog.findChild<DialogWidgetDirectory*>()->lineEdit();
        templateSet = dialog.findChild<DialogWidgetTemplateSetBox*>()->comboBox();
        // findChildren() returns hidden widgets as well, so the label is found before the dialog
        // has ever shown it.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == QLatin1String("Missing Parameters"))
                missing = label;
        }
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("&Ok"))
                ok = button;
        }
    }
    QLineEdit* fileName = nullptr;
    QLineEdit* projectName = nullptr;
    QLineEdit* outputPath = nullptr;
    QComboBox* templateSet = nullptr;
    QLabel* missing = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace

// The new-project dialog: its completeness, the keys, the file chooser and
// the project it builds, with the template set's master template.
class TestDialogNewProject : public QObject
{
    Q_OBJECT

private:
    // Serves as the program folder for the whole run. It is deleted with the test object, after
    // cleanupTestCase() has set the program folder back to empty.
    QTemporaryDir m_root;
    ThrowawaySigningKeys m_keys;
    // Full path of the set file, which createProject() expects back from the project's
    // templateSet().
    QString m_set;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(m_keys.isValid());
        // The public key goes into the same folder that is named as program folder below, next to
        // the templates signed with these keys.
        QVERIFY(m_keys.installPublicKey(m_root.path()));
        m_set = m_root.filePath(QStringLiteral("templates/fixture/Fixture.vo2set"));
        QVERIFY(QDir().mkpath(m_root.filePath(QStringLiteral("templates/fixture"))));
        QFile set(m_set);
        QVERIFY(set.open(QIODevice::WriteOnly));
        // The backslash at the line end continues the description on the next line.
        // createProject() expects "Types of the model\nin C++": the break is kept, while the
        // blanks around it are dropped.
        set.write("NAME: Fixture\nDESCRIPTION: Types of the model \\\n  in C++\nDEFAULTTEMPLATE: master.vo2\n");
        // Closing writes out the buffered text, so the signature is made over the complete file.
        set.close();
        QVERIFY(m_keys.sign(m_set));
        setProgramFolder(m_root.path());
    }
    void cleanupTestCase() { setProgramFolder(QString()); }
    // The function set by fileButton() refers to that test's local variables, so it must be gone
    // before anything else could ask for a file. cleanup() runs after a failed test too.
    void cleanup() { setFileDialogFunction({}); }

    void missingParameters()
    {
        DialogNewProject dialog(QStringLiteral("/out"));
        const Form form(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Project"));
        QCOMPARE(form.outputPath->text(), QStringLiteral("/out"));
        QVERIFY(dialog.minimumWidth() >= 500);
        form.fileName->setText(QStringLiteral("demo"));
        // The dialog is not shown in this test, so isVisible() would be false for any child.
        // isHidden() tells whether the label itself is hidden, whatever its parent's state.
        QVERIFY(form.missing->isHidden());
        bool accepted = false;
        connect(&dialog, &QDialog::accepted, [&accepted] { accepted = true; });
        // The project name is still empty, so OK is refused and the label appears.
        form.ok->click();
        QVERIFY(!accepted);
        QVERIFY(!form.missing->isHidden());
        form.projectName->setText(QStringLiteral("Demo"));
        // With the last field filled, Return accepts the dialog; returnMovesTheFocus() covers the
        // case with fields still empty.
        QTest::keyClick(form.projectName, Qt::Key_Return);
        QVERIFY(accepted);
        // Never hidden again.
        QVERIFY(!form.missing->isHidden());
    }

    void returnMovesTheFocus()
    {
        // Braces are needed here: with parentheses this line would declare a function instead of a
        // dialog.
        DialogNewProject dialog{QString()};
        const Form form(dialog);
        dialog.show();
        // Keyboard focus is given in the active window only, so the focus checks have to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        form.fileName->setFocus();
        QList<QWidget*> visited;
        for (int i = 0; i < 3; ++i) {
            // Sends the key to whatever has the focus now, so each press goes on from where the
            // last one ended. Three presses go through project name and output path and back to
            // the file name.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited.append(QApplication::focusWidget());
        }
        QCOMPARE(visited, (QList<QWidget*>{form.projectName, form.outputPath, form.fileName}));
        form.templateSet->setFocus();
        QTest::keyClick(form.templateSet, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.outputPath);
        QVERIFY(dialog.isVisible());
    }

    void escapeIgnored()
    {
        DialogNewProject dialog(QStringLiteral("/out"));
        ModalDriver driver([](QWidget* modal) {
            // Runs while exec() is blocking and sends Escape to the open dialog.
            QTest::keyClick(modal, Qt::Key_Escape);
            // Still open: end it the way the close button does.
            if (modal->isVisible())
                qobject_cast<QDialog*>(modal)->done(42);
        });
        // 42 is neither Accepted nor Rejected. Had Escape closed the dialog, exec() would have
        // returned Rejected, which is 0.
        QCOMPARE(dialog.exec(), 42);
    }

    void createProject_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("projectFile");
        QTest::newRow("no ending") << "demo" << "demo.vo2pro";
        QTest::newRow("with ending") << "demo.vo2pro" << "demo.vo2pro";
        // The ending is compared with its case: ".VO2PRO" does not count, so ".vo2pro" is added
        // after it.
        QTest::newRow("upper-case ending") << "/p/demo.VO2PRO" << "/p/demo.VO2PRO.vo2pro";
    }

    void createProject()
    {
        QFETCH(QString, file);
        QFETCH(QString, projectFile);
        // The modified flag is static and shared by all projects. Clearing it first makes the last
        // check show that creating the project set it.
        ProjectModel::setModified(false);
        // The "." step and the trailing slash have to be cleaned away, giving "/data/out" in the
        // project.
        DialogNewProject dialog(QStringLiteral("/data/./out/"));
        const Form form(dialog);
        form.fileName->setText(file);
        form.projectName->setText(QStringLiteral("Demo"));
        QCOMPARE(form.templateSet->currentText(), QStringLiteral("Fixture"));
        // The caller owns the returned project. The dialog need not be accepted or shown, as the
        // fields are read when the call is made.
        const std::unique_ptr<ProjectModel> project(dialog.createProject());
        QCOMPARE(project->fileName(), projectFile);
        QCOMPARE(project->projectName(), QStringLiteral("Demo"));
        QCOMPARE(project->outputPath(), QStringLiteral("/data/out"));
        QCOMPARE(project->templateSet(), m_set);
        // The set names its default template as plain "master.vo2", which is resolved against the
        // folder of the set file.
        QCOMPARE(project->masterTemplate(), m_root.filePath(QStringLiteral("templates/fixture/master.vo2")));
        QCOMPARE(project->templateSetDescription(), QStringLiteral("Types of the model\nin C++"));
        QVERIFY(ProjectModel::isModified());
    }

    void fileButton_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("newFileName");
        QTest::addColumn<QString>("newProjectName");
        const QString home = QDir::homePath() + QLatin1Char('/');
        // The proposal is the project name in lower case under the home folder. The chosen file
        // then replaces the name with the part before the first dot: "Plant.main.vo2pro" gives
        // "Plant", not "Plant.main".
        QTest::newRow("project name proposed") << "" << "My Project" << home + "my project" << "/p/Plant.main.vo2pro"
                                               << "/p/Plant.main.vo2pro" << "Plant";
        QTest::newRow("file name proposed") << "plant" << "" << home + "plant" << "/p/plant.vo2pro"
                                            << "/p/plant.vo2pro" << "plant";
        QTest::newRow("both empty") << "" << "" << home << "/p/x.vo2pro" << "/p/x.vo2pro" << "x";
        // The new base name "plant" differs from "PLANT" by case alone, so the spelling already
        // typed is kept.
        QTest::newRow("name equal but for case") << "" << "PLANT" << home + "plant" << "/p/plant.vo2pro"
                                                 << "/p/plant.vo2pro" << "PLANT";
        // An empty answer means that the chooser was cancelled, and both fields keep their text.
        QTest::newRow("a chosen path proposed again") << "/p/old.vo2pro" << "Old" << "/p/old.vo2pro" << ""
                                                      << "/p/old.vo2pro" << "Old";
    }

    void fileButton()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, projectName);
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        QFETCH(QString, newFileName);
        QFETCH(QString, newProjectName);
        FileDialogRequest asked;
        // Stands in for the real chooser: it copies the request for the checks below and answers
        // at once with the row's path, so no window opens.
        setFileDialogFunction([&](const FileDialogRequest& request) {
            asked = request;
            return chosen;
        });
        DialogNewProject dialog{QString()};
        const Form form(dialog);
        form.fileName->setText(fileName);
        form.projectName->setText(projectName);
        dialog.sltFileButtonClicked();
        QCOMPARE(asked.kind, FileDialogRequest::SaveFile);
        QCOMPARE(asked.caption, QStringLiteral("Project Name"));
        QCOMPARE(asked.filter, QStringLiteral("Project File *.vo2pro"));
        QCOMPARE(asked.startPath, start);
        QCOMPARE(form.fileName->text(), newFileName);
        QCOMPARE(form.projectName->text(), newProjectName);
    }
};

QUORVELLE_TEST_MAIN(TestDialogNewProject)
#include "tst_dialognewproject.moc"
