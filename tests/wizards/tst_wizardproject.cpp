// The new-project wizard as the user walks it: the name page's names that
// follow each other, the code page's set and next page, the project-variable
// editors, the new-model page's proposals and completeness, the questions
// of Finish, the folders its files land in and the namespace URIs it takes,
// and the folders and values it remembers across runs.

#include "askrecorder.h"
#include "core/values/settingsaccessors.h"
#include "modaldriver.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgetlineedit.h"
#include "wizardfixture.h"
#include "wizards/wizardpagecode.h"
#include "wizards/wizardpageexistingmodels.h"
#include "wizards/wizardpageflags.h"
#include "wizards/wizardpagenewmodel.h"
#include "project/projectmodelnode.h"
#include "wizards/wizardpageprojectname.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardwidgetmodel.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Asks the button and not the page, so a test also sees whether QWizard took up the page's change
// of completeness. A page that changed its state without emitting completeChanged() would leave
// the button as it was.
bool nextEnabled(const QWizard& wizard)
{
    return wizard.button(QWizard::NextButton)->isEnabled();
}

// QWizard enables Finish only where the wizard may end and the page is complete, so the tests ask
// this on the new-model page, the last one they walk to.
bool finishEnabled(const QWizard& wizard)
{
    return wizard.button(QWizard::FinishButton)->isEnabled();
}

// Goes through openUserSettings() for each read instead of keeping a settings object, so the tests
// look at what the wizard stored. An absent key gives an invalid QVariant, which cancelWrites()
// uses to tell "not written" from "written empty".
QVariant setting(const QString& key)
{
    return openUserSettings()->value(key);
}

// Compares with a leading slash so that only the whole file name matches: "Opc.Ua.Di.NodeSet2.xml"
// finds ".../Opc.Ua.Di.NodeSet2.xml" but not ".../MyOpc.Ua.Di.NodeSet2.xml". With the same name in
// two folders the first row wins. Without a match the result is null, and the tests use it
// unchecked, so pass only names the models folder holds.
WizardWidgetModel* rowOf(WizardPageExistingModels* page, const QString& fileName)
{
    for (WizardWidgetModel* row : page->rows()) {
        if (row->fileName().endsWith(QLatin1Char('/') + fileName))
            return row;
    }
    return nullptr;
}

} // namespace

// Qt Test finds the private slots by name: initTestCase() runs once, init() and cleanup() around
// each data row, and a slot ending in _data fills the table of the slot it is named after. Each
// test builds its own wizard; what they share is the program folder, the two folders below it and
// the settings file. A new test has to leave the program folder as it found it, and may count on
// finding no settings.
class TestWizardProject : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namesFollow_data();
    void namesFollow();
    void nameCompleteness();
    void rememberedFolders_data();
    void rememberedFolders();
    void cancelWrites_data();
    void cancelWrites();
    void codePageFlow();
    void codePageCompleteness();
    void flagsPage();
    void newModelProposals();
    void newModelCompleteness();
    void noNewModel();
    void finishQuestions();
    void filesStayInFolders_data();
    void filesStayInFolders();
    void namespaceUris_data();
    void namespaceUris();

private:
    // Set once in initTestCase() and kept for the whole run. It supplies the template sets, the
    // models folder and the paths below which the tests write, so a test that moves one of its
    // files has to move it back.
    std::unique_ptr<WizardProgram> m_program;
    // Holds no trailing slash, and neither does m_output. The pages report folders with one, which
    // is why expected values append it, while expected file paths put a slash between folder and
    // name.
    QString m_projects;
    QString m_output;
};

// The settings are isolated first, before the program folder or any wizard exists, because the
// tests delete and overwrite the settings file. If a check fails here, Qt Test runs none of the
// test functions, so they need not test m_program again.
void TestWizardProject::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    m_program = std::make_unique<WizardProgram>();
    QVERIFY(m_program->isValid());
    m_projects = m_program->path(QStringLiteral("projects"));
    m_output = m_program->path(QStringLiteral("generated"));
    QVERIFY(QDir().mkpath(m_projects));
    QVERIFY(QDir().mkpath(m_output));
}

// Runs before every data row, not just every test. Wizards store folders even when cancelled, so
// without this the row "no settings file" and the cancel rows would start with what an earlier row
// left.
void TestWizardProject::init()
{
    UserSettingsFile::remove();
}

// Qt Test calls this after a failed row too, so a check that returns early from a test doesn't
// skip the reset.
void TestWizardProject::cleanup()
{
    ProjectFixture::reset();
}

// A name derived from the project name is put in lower case, with spaces, dots and colons turned
// into underscores: "My Plant 1.0" gives my_plant_1_0. In the other direction the project name
// takes the typed file name unchanged.
void TestWizardProject::namesFollow_data()
{
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("laterProjectName");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("projectFile");

    QTest::newRow("project name first") << "project" << "My Plant 1.0" << "" << "My Plant 1.0" << "my_plant_1_0"
                                        << "my_plant_1_0.vo2pro";
    QTest::newRow("colon") << "project" << "Line:2" << "" << "Line:2" << "line_2" << "line_2.vo2pro";
    QTest::newRow("file name first") << "file" << "plant" << "Plant X" << "Plant X" << "plant" << "plant.vo2pro";
    // An ending that is already there is not added twice, so the path stays plant.vo2pro. The
    // comparison heeds case: plant.VO2PRO in the next row counts as a name without the ending and
    // becomes plant.VO2PRO.vo2pro.
    QTest::newRow("ending kept") << "file" << "plant.vo2pro" << "" << "plant.vo2pro" << "plant.vo2pro"
                                 << "plant.vo2pro";
    QTest::newRow("ending in capitals") << "file" << "plant.VO2PRO" << "" << "plant.VO2PRO" << "plant.VO2PRO"
                                        << "plant.VO2PRO.vo2pro";
}

void TestWizardProject::namesFollow()
{
    QFETCH(QString, firstField);
    QFETCH(QString, firstText);
    QFETCH(QString, laterProjectName);
    QFETCH(QString, projectName);
    QFETCH(QString, fileName);
    QFETCH(QString, projectFile);

    WizardProject wizard;
    wizard.show();
    WizardPageProjectName* page = wizard.projectNamePage();
    page->locationField()->setText(m_projects);
    // The field typed first leads and the other one follows. Any value of firstField but "file"
    // selects the project name, so a misspelt one in the table would test the wrong direction
    // without an error.
    typeText(firstField == QLatin1String("file") ? page->fileNameField() : page->projectNameField(), firstText);
    // Typing into the project name after the file name must not pull the file name along: "plant"
    // stays while the project becomes "Plant X".
    if (!laterProjectName.isEmpty())
        typeText(page->projectNameField(), laterProjectName);
    QCOMPARE(page->projectName(), projectName);
    QCOMPARE(page->fileNameField()->text(), fileName);
    QCOMPARE(page->projectFilePath(), m_projects + QLatin1Char('/') + projectFile);
    QVERIFY(nextEnabled(wizard));
}

// Changes one condition at a time and returns to a good state in between, so each disabled Next
// has a single cause: no name yet, a folder that doesn't exist, an empty folder, and a cleared
// project name.
void TestWizardProject::nameCompleteness()
{
    WizardProject wizard;
    wizard.show();
    WizardPageProjectName* page = wizard.projectNamePage();
    page->locationField()->setText(m_projects);
    QVERIFY(!nextEnabled(wizard));
    typeText(page->projectNameField(), QStringLiteral("Plant"));
    QVERIFY(nextEnabled(wizard));
    page->locationField()->setText(m_projects + QStringLiteral("/missing"));
    QVERIFY(!nextEnabled(wizard));
    page->locationField()->setText(QString());
    QVERIFY(!nextEnabled(wizard));
    page->locationField()->setText(m_projects);
    QVERIFY(nextEnabled(wizard));
    // Once both names were typed, neither follows: clearing the name keeps
    // the file name and disables Next.
    typeText(page->fileNameField(), QStringLiteral("own"));
    page->projectNameField()->clear();
    QCOMPARE(page->fileNameField()->text(), QStringLiteral("own"));
    QVERIFY(!nextEnabled(wizard));
}

// The words in angle brackets stand for folders known only at run time; rememberedFolders()
// replaces them in the settings and in the expected values alike. A remembered folder that no
// longer exists falls back to the home folder.
void TestWizardProject::rememberedFolders_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("output");
    QTest::newRow("no settings file") << QByteArray() << "<home>/" << "<home>/";
    QTest::newRow("stale folders") << QByteArray("[Project]\nProjectPath=/no/such/folder\nOutputPath=/no/such/out\n")
                                   << "<home>/" << "<home>/";
    QTest::newRow("remembered") << QByteArray("[Project]\nProjectPath=<projects>\nOutputPath=<output>\n")
                                << "<projects>/" << "<output>/";
    // Without a remembered output folder the code page proposes the location of the project, so
    // both columns name the same folder. In the first two rows this gives the home folder twice.
    QTest::newRow("project folder only") << QByteArray("[Project]\nProjectPath=<projects>\n") << "<projects>/"
                                         << "<projects>/";
}

void TestWizardProject::rememberedFolders()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, location);
    QFETCH(QString, output);
    // Takes the text by value because QString::replace() changes its string in place; the fetched
    // columns stay as they are and the lambda returns a changed copy.
    const auto expand = [this](QString text) {
        return text.replace(QStringLiteral("<home>"), QDir::homePath())
            .replace(QStringLiteral("<projects>"), m_projects)
            .replace(QStringLiteral("<output>"), m_output);
    };
    // The file is written before the wizard is built, so the values are there whenever it reads
    // them. For the empty row nothing is written, which tests a file that doesn't exist and not
    // one without content.
    if (!settings.isEmpty())
        UserSettingsFile::write(expand(QString::fromUtf8(settings)).toUtf8());
    WizardProject wizard;
    wizard.show();
    // cleanPath() drops the trailing slash and one is put back, so the comparison doesn't depend
    // on how the home path is written: "/home/u/" becomes "/home/u" and then "/home/u/" again.
    QCOMPARE(wizard.projectNamePage()->location(), QDir::cleanPath(expand(location)) + QLatin1Char('/'));
    typeText(wizard.projectNamePage()->projectNameField(), QStringLiteral("Plant"));
    // The output folder is compared only after the code page was entered through Next, since its
    // proposal can depend on the location chosen on the first page.
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.codePage()->outputDirectory(), QDir::cleanPath(expand(output)) + QLatin1Char('/'));
    QCOMPARE(wizard.windowTitle(), QStringLiteral("New Quorvelle Project"));
    QVERIFY(!wizard.pixmap(QWizard::WatermarkPixmap).isNull());
    QCOMPARE(wizard.codePage()->pixmap(QWizard::WatermarkPixmap).size(), QSize(164, 314));
    QCOMPARE(wizard.wizardStyle(), QWizard::ClassicStyle);
}

// The page ids are cast because the column is of type int and Qt Test insists on the exact type.
// The test compares them with >=, so it relies on the ids rising in the order in which the pages
// are walked.
void TestWizardProject::cancelWrites_data()
{
    QTest::addColumn<int>("lastPage");
    QTest::newRow("cancel on the first page") << int(WizardProject::ProjectNamePage);
    QTest::newRow("cancel on the code page") << int(WizardProject::CodePage);
    QTest::newRow("cancel on the base models") << int(WizardProject::ExistingModelsPage);
}

// Checks what a cancelled wizard still stores. Both folders are remembered, but the output folder
// only once the code page was reached, and the ticked base model gets an empty entry only if its
// page was reached.
void TestWizardProject::cancelWrites()
{
    QFETCH(int, lastPage);
    // A value another set gave DI stays; the base model gets an entry.
    const QString di = m_program->modelsFolder() + QStringLiteral("/Opc.Ua.Di.NodeSet2.xml");
    {
        const auto settings = openUserSettings();
        settings->setValue(QStringLiteral("ModelVariables"),
                           QVariantMap{{di, QVariantMap{{QStringLiteral("Other"), QStringLiteral("kept")}}}});
    }
    {
        // The wizard lives in a block of its own so that it is gone before the settings are
        // compared; whatever it stores up to its destruction counts. The driver is declared after
        // it and so destroyed first, which keeps the reference its lambda holds valid.
        auto wizard = std::make_unique<WizardProject>();
        // The driver answers the modal run: the pages are walked, then the
        // wizard is cancelled.
        ModalDriver driver([&](QWidget*) {
            wizard->projectNamePage()->locationField()->setText(m_projects);
            typeText(wizard->projectNamePage()->projectNameField(), QStringLiteral("My Plant"));
            // The stages build on each other: a row that ends on the base models also runs the
            // steps of the code page. Thus the output folder is set in the last two rows and left
            // alone in the first.
            if (lastPage >= WizardProject::CodePage) {
                pressWizardButton(*wizard, QWizard::NextButton);
                chooseTemplateFolder(wizard->codePage()->chooser(), QStringLiteral("Full"));
                wizard->codePage()->outputFolderField()->setText(m_output);
            }
            // Two presses are needed because the set Full has project variables, which puts the
            // page for them between the code page and the base models.
            if (lastPage >= WizardProject::ExistingModelsPage) {
                pressWizardButton(*wizard, QWizard::NextButton);
                pressWizardButton(*wizard, QWizard::NextButton);
                wizard->existingModelsPage()->rows().at(1)->setChecked(true);
            }
            QCOMPARE(wizard->currentId(), lastPage);
            wizard->reject();
        });
        QCOMPARE(wizard->exec(), int(QDialog::Rejected));
        // Rejected alone doesn't prove that the pages were walked, so the driver is asked whether
        // its lambda ran at all.
        QVERIFY(driver.ran());
    }
    // The location is stored as it was set, without a trailing slash, and already when the first
    // page is cancelled. The output folder below is stored with a slash added.
    QCOMPARE(setting(QStringLiteral("Project/ProjectPath")).toString(), m_projects);
    // The code page was not reached, so its key must be absent and not merely empty, and the model
    // variables still hold just the one seeded entry.
    if (lastPage == WizardProject::ProjectNamePage) {
        QVERIFY(!setting(QStringLiteral("Project/OutputPath")).isValid());
        QCOMPARE(setting(QStringLiteral("ModelVariables")).toMap().size(), 1);
        return;
    }
    QCOMPARE(setting(QStringLiteral("Project/OutputPath")).toString(), m_output + QLatin1Char('/'));
    const QVariantMap stored = setting(QStringLiteral("ModelVariables")).toMap();
    QCOMPARE(stored.value(di).toMap(), (QVariantMap{{QStringLiteral("Other"), QStringLiteral("kept")}}));
    const QString base = m_program->modelsFolder() + QStringLiteral("/Opc.Ua.NodeSet2.xml");
    // The seeded map had one entry, for DI; the second is the base model's. It is there but empty,
    // because the page where values for the model variables are entered was not reached.
    if (lastPage == WizardProject::ExistingModelsPage) {
        // Cancelled: the ticked rows' entries, without new values.
        QCOMPARE(stored.size(), 2);
        QVERIFY(stored.contains(base));
        QVERIFY(stored.value(base).toMap().isEmpty());
    } else {
        QCOMPARE(stored.size(), 1);
    }
}

// The page after the code page depends on the chosen set: Full has project variables and leads to
// their editors, Simple has none and leads straight to the base models.
void TestWizardProject::codePageFlow()
{
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("Full"), WizardProject::ExistingModelsPage);
    QVERIFY(wizard.flagsPage()->isInitialized());
    // Back to the code page and another set: no project variables, so both
    // ways skip them.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QCOMPARE(wizard.currentId(), int(WizardProject::FlagsPage));
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QCOMPARE(wizard.currentId(), int(WizardProject::CodePage));
    QVERIFY(chooseTemplateFolder(wizard.codePage()->chooser(), QStringLiteral("Simple")));
    QCOMPARE(wizard.templateSetFile(), m_program->setFile(QStringLiteral("Simple")));
    QCOMPARE(wizard.codePage()->nextId(), int(WizardProject::ExistingModelsPage));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), int(WizardProject::ExistingModelsPage));
    // Back follows the pages that were really visited. The variables page was shown earlier for
    // Full, but it isn't part of this walk, so one press returns to the code page.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QCOMPARE(wizard.currentId(), int(WizardProject::CodePage));
    // A set that can no longer be read leads to the base models too.
    QVERIFY(chooseTemplateFolder(wizard.codePage()->chooser(), QStringLiteral("Full")));
    QCOMPARE(wizard.codePage()->nextId(), int(WizardProject::FlagsPage));
    const QString set = m_program->setFile(QStringLiteral("Full"));
    // Nothing on the page changes between the comparisons, only the file on disk, so nextId() has
    // to look at the set each time it is asked and not keep an earlier answer. The file gets its
    // name back because later tests use the same program folder.
    QVERIFY(QFile::rename(set, set + QStringLiteral(".away")));
    QCOMPARE(wizard.codePage()->nextId(), int(WizardProject::ExistingModelsPage));
    QVERIFY(QFile::rename(set + QStringLiteral(".away"), set));
    QCOMPARE(wizard.codePage()->nextId(), int(WizardProject::FlagsPage));
}

void TestWizardProject::codePageCompleteness()
{
    WizardProject wizard;
    wizard.show();
    wizard.projectNamePage()->locationField()->setText(m_projects);
    typeText(wizard.projectNamePage()->projectNameField(), QStringLiteral("Plant"));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    WizardPageCode* page = wizard.codePage();
    QCOMPARE(page->title(), QStringLiteral("Generate Code"));
    // No set checked: the standard folder itself is no row of the tree.
    QVERIFY(page->templateSetFile().isEmpty());
    QVERIFY(!nextEnabled(wizard));
    // Choosing a set is enough to enable Next, since the page already proposes an existing output
    // folder. The steps below then spoil that folder alone, first with a missing one and then with
    // an empty text.
    QVERIFY(chooseTemplateFolder(page->chooser(), QStringLiteral("Simple")));
    QVERIFY(nextEnabled(wizard));
    page->outputFolderField()->setText(m_output + QStringLiteral("/missing"));
    QVERIFY(!nextEnabled(wizard));
    page->outputFolderField()->setText(QString());
    QVERIFY(!nextEnabled(wizard));
    page->outputFolderField()->setText(m_output);
    QVERIFY(nextEnabled(wizard));
}

void TestWizardProject::flagsPage()
{
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("Full"), WizardProject::FlagsPage, QStringLiteral("My Plant"));
    WizardPageFlags* page = wizard.flagsPage();
    QCOMPARE(page->title(), QStringLiteral("Project Settings"));
    // Four editors stand for five variables: Level is a choice between buttons and is reached
    // through groups(). The indexes below follow from this: 1 is projectname, 2 the check box
    // Debug and 3 the spin box Threads.
    QCOMPARE(page->editors().size(), 4);
    // Only a variable whose name holds "Name" starts with the project name.
    QCOMPARE(page->variableValues(), (QMap<QString, QString>{{"ProjectNameSpace", "My Plant"},
                                                             {"projectname", ""},
                                                             {"Debug", "false"},
                                                             {"Level", "A"},
                                                             {"Threads", "0"}}));
    QCOMPARE(page->groups().size(), 1);
    QCOMPARE(page->groups().first()->objectName(), QStringLiteral("Level"));
    auto* name = qobject_cast<QLineEdit*>(page->editors().at(1));
    QVERIFY(name);
    QCOMPARE(name->accessibleName(), QStringLiteral("projectname"));
    // The editor accepts only what can form an identifier, key by key: 9 is refused at the first
    // place, a and b are taken, the hyphen is refused, and c, _ and 1 are taken, which leaves
    // abc_1. A digit is thus allowed anywhere but in front.
    QTest::keyClicks(name, QStringLiteral("9ab-c_1"));
    QCOMPARE(name->text(), QStringLiteral("abc_1"));
    qobject_cast<QCheckBox*>(page->editors().at(2))->setChecked(true);
    page->groups().first()->buttons().at(2)->setChecked(true);
    // QSpinBox::setValue() limits a value to its range, so 300 ends up as the maximum 127, the
    // value expected below.
    qobject_cast<QSpinBox*>(page->editors().at(3))->setValue(300);
    QCOMPARE(page->variableValues(), (QMap<QString, QString>{{"ProjectNameSpace", "My Plant"},
                                                             {"projectname", "abc_1"},
                                                             {"Debug", "true"},
                                                             {"Level", "C"},
                                                             {"Threads", "127"}}));
    QVERIFY(page->isComplete());
    // Entered again, the editors start afresh.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(page->variableValues().value(QStringLiteral("Debug")), QStringLiteral("false"));
    QCOMPARE(page->variableValues().value(QStringLiteral("projectname")), QString());
}

// The proposals start from the project name: Plant gives the file plant.ua in the project's folder
// and a URI made from the same name. Each one follows the model name until the user types into its
// own field.
void TestWizardProject::newModelProposals()
{
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("Full"), WizardProject::ExistingModelsPage);
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), int(WizardProject::NewModelPage));
    WizardPageNewModel* page = wizard.newModelPage();
    QCOMPARE(page->modelNameField()->text(), QStringLiteral("Plant"));
    QCOMPARE(page->fileNameField()->text(), QStringLiteral("plant.ua"));
    QCOMPARE(page->locationField()->text(), m_projects + QLatin1Char('/'));
    QCOMPARE(page->namespaceUriField()->text(), WizardPageNewModel::defaultNamespaceUri(QStringLiteral("Plant")));
    QCOMPARE(page->variableEditors().size(), 4);
    QCOMPARE(page->modelFilePath(), m_projects + QStringLiteral("/plant.ua"));

    // The typed ending isn't doubled: "Boiler Room.ua" gives boiler_room.ua and not
    // boiler_room_ua.ua. The URI is made from the whole model name, with the ending in it.
    typeText(page->modelNameField(), QStringLiteral("Boiler Room.ua"));
    QCOMPARE(page->fileNameField()->text(), QStringLiteral("boiler_room.ua"));
    QCOMPARE(page->namespaceUriField()->text(),
             WizardPageNewModel::defaultNamespaceUri(QStringLiteral("Boiler Room.ua")));
    // Typed file name and URI no longer follow the model name.
    typeText(page->fileNameField(), QStringLiteral("mine"));
    typeText(page->namespaceUriField(), QStringLiteral("urn:mine"));
    typeText(page->modelNameField(), QStringLiteral("Other"));
    QCOMPARE(page->fileNameField()->text(), QStringLiteral("mine"));
    QCOMPARE(page->namespaceUriField()->text(), QStringLiteral("urn:mine"));
    // The ending is added to the path only; the field keeps showing "mine" as typed.
    QCOMPARE(page->modelFilePath(), m_projects + QStringLiteral("/mine.ua"));
    // Leaving the page and coming back proposes afresh.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(page->fileNameField()->text(), QStringLiteral("plant.ua"));
    // Coming back also forgets that the fields were typed into, so the file name follows the model
    // name again.
    typeText(page->modelNameField(), QStringLiteral("Again"));
    QCOMPARE(page->fileNameField()->text(), QStringLiteral("again.ua"));
}

// Walks through the conditions of Finish one by one: a value for each String model variable, a
// namespace URI of its own, a file name and an existing folder. After each refusal the field is
// put right, so the next one has a single cause.
void TestWizardProject::newModelCompleteness()
{
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("Full"), WizardProject::ExistingModelsPage);
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    WizardPageNewModel* page = wizard.newModelPage();
    // Only the base model is ticked: the button is hidden, and the String
    // model variable Prefix has no value yet.
    QVERIFY(page->noNewModelButton()->isHidden());
    QVERIFY(!finishEnabled(wizard));
    auto* prefix = qobject_cast<QLineEdit*>(page->variableEditors().first());
    QVERIFY(prefix);
    typeText(prefix, QStringLiteral("Pl"));
    QVERIFY(finishEnabled(wizard));
    // This is the namespace of the OPC UA base model, which is ticked on the page before, so a new
    // model can't have it as well. Any other valid URI, such as urn:plant, enables Finish again.
    typeText(page->namespaceUriField(), QStringLiteral("http://opcfoundation.org/UA/"));
    QVERIFY(!finishEnabled(wizard));
    typeText(page->namespaceUriField(), QStringLiteral("urn:plant"));
    QVERIFY(finishEnabled(wizard));
    typeText(page->fileNameField(), QString());
    QVERIFY(!finishEnabled(wizard));
    // The file name is restored before the folder is spoilt; otherwise Finish would stay disabled
    // for the old reason and the folder checks would prove nothing.
    typeText(page->fileNameField(), QStringLiteral("plant"));
    page->locationField()->setText(QString());
    QVERIFY(!finishEnabled(wizard));
    page->locationField()->setText(m_projects + QStringLiteral("/missing"));
    QVERIFY(!finishEnabled(wizard));
    page->locationField()->setText(m_projects);
    QVERIFY(finishEnabled(wizard));
}

// A project can do without a new model once a model besides the base one is chosen. The count
// below is 1 although two rows are ticked, because the base model isn't counted as additional.
void TestWizardProject::noNewModel()
{
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("Simple"), WizardProject::ExistingModelsPage);
    WizardPageExistingModels* models = wizard.existingModelsPage();
    rowOf(models, QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))->setChecked(true);
    QCOMPARE(wizard.selectedAdditionalModelCount(), 1);
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    WizardPageNewModel* page = wizard.newModelPage();
    QVERIFY(!page->noNewModelButton()->isHidden());
    // One click empties the three fields together. All of them empty means that no new model is
    // wanted, which is a complete page.
    QTest::mouseClick(page->noNewModelButton(), Qt::LeftButton);
    QVERIFY(page->modelNameField()->text().isEmpty());
    QVERIFY(page->fileNameField()->text().isEmpty());
    QVERIFY(page->namespaceUriField()->text().isEmpty());
    QVERIFY(!page->wantsNewModel());
    QVERIFY(finishEnabled(wizard));
    // A single filled field counts as the wish for a new model again, and a URI without a name and
    // a file is incomplete. Emptying it leads back to the complete state.
    typeText(page->namespaceUriField(), QStringLiteral("urn:alone"));
    QVERIFY(!finishEnabled(wizard));
    typeText(page->namespaceUriField(), QString());
    QVERIFY(finishEnabled(wizard));
    // Without a new model there is no entry either, so a caller has to be ready for null.
    QVERIFY(!page->modelNode());
}

// Finish checks in a fixed order: first the chosen models for equal namespaces, then the files
// that would be replaced. A clash stops it with a warning, so the question about the file comes
// only once the clash is gone.
void TestWizardProject::finishQuestions()
{
    AskRecorder recorder;
    // This is just the file the new-model page proposes for a project named Plant, so the question
    // comes up without typing anything on that page.
    const QString existing = m_projects + QStringLiteral("/plant.ua");
    QVERIFY(WizardFixture::writeText(existing, "old model"));
    WizardProject wizard;
    walkToPage(wizard, *m_program, QStringLiteral("Simple"), WizardProject::ExistingModelsPage);
    // DI twice, from the models folder and browsed from elsewhere: refused.
    const QString copy = m_program->path(QStringLiteral("elsewhere/Opc.Ua.Di.NodeSet2.xml"));
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
    QVERIFY(QFile::copy(m_program->modelsFolder() + QStringLiteral("/Opc.Ua.Di.NodeSet2.xml"), copy));
    rowOf(wizard.existingModelsPage(), QStringLiteral("Opc.Ua.Di.NodeSet2.xml"))->setChecked(true);
    {
        FileDialogScript script({copy});
        QTest::mouseClick(wizard.existingModelsPage()->findButton(), Qt::LeftButton);
    }
    // The duplicate is advisory on the page.
    QCOMPARE(recorder.asked.size(), 1);
    QCOMPARE(recorder.asked.last().text, QStringLiteral("Two models with the same NamespaceUri are chosen."));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QVERIFY(finishEnabled(wizard));
    // The recorder collects every question, so the list is emptied before each step whose
    // questions are counted. Otherwise the advice from the models page would be counted with the
    // warning of Finish.
    recorder.asked.clear();
    QVERIFY(pressWizardButton(wizard, QWizard::FinishButton));
    QVERIFY(wizard.isVisible());
    QCOMPARE(recorder.lines(),
             QStringList{"Warning|Two models with the same NamespaceUri are chosen.|Please deselect a model|400"});

    // One DI left: now the existing model file is asked about.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    // Unticking one of the two rows with DI ends the clash. The other stays ticked, so the wizard
    // still has an additional model.
    wizard.existingModelsPage()->rows().last()->setChecked(false);
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    recorder.asked.clear();
    recorder.answers = {AskButton::No};
    QVERIFY(pressWizardButton(wizard, QWizard::FinishButton));
    QCOMPARE(recorder.asked.size(), 1);
    QCOMPARE(recorder.asked.first().title, QStringLiteral("Model already exists"));
    QCOMPARE(recorder.asked.first().text,
             QStringLiteral("The model file %1 already exists. Do you want to overwrite this file?").arg(existing));
    // After No the wizard stays open on the same page with the file name untouched, so the user
    // can choose another name or press Finish again, as the test does next.
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.currentId(), int(WizardProject::NewModelPage));
    QCOMPARE(wizard.newModelPage()->fileNameField()->text(), QStringLiteral("plant.ua"));
    recorder.answers = {AskButton::Yes};
    QVERIFY(pressWizardButton(wizard, QWizard::FinishButton));
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // Nothing is written by Finish.
    QCOMPARE(ProjectFixture::fileContents(existing), QByteArray("old model"));
}

// A name derived from another one is rewritten until it is a plain file name, while a name the
// user typed is refused and quoted, not changed. The rows pair both cases with the folders and
// questions that result.
void TestWizardProject::filesStayInFolders_data()
{
    // Folders are relative to the program's temporary folder; the walk sets
    // the Location "projects" and the set Simple, and keeps every proposal
    // of the row it does not type.
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("laterLocation");
    QTest::addColumn<QString>("modelFile");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<int>("answer");
    // The page that refuses a name and says so (-1: none) and the typed name
    // it quotes; else where the files and generated code go.
    QTest::addColumn<int>("refusedOn");
    QTest::addColumn<QString>("refusedName");
    QTest::addColumn<QString>("outputFolder");
    QTest::addColumn<QString>("projectPath");
    QTest::addColumn<QString>("modelPath");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QStringList>("asked");

    const int none = -1;
    // Copied into int constants because the columns are of type int and Qt Test checks the type of
    // each value streamed into a row; an enum value would not match. The empty list is a named
    // QStringList for the same reason.
    const int yes = AskButton::Yes;
    const int no = AskButton::No;
    const int namePage = WizardProject::ProjectNamePage;
    const int modelPage = WizardProject::NewModelPage;
    const QStringList nothing;
    QTest::newRow("plain name") << "Plant" << "" << "" << "" << "" << nothing << yes << none << "" << "projects"
                                << "projects/plant.vo2pro" << "projects/plant.ua" << "http://example.org/Plant/"
                                << nothing;
    QTest::newRow("spaces") << "Plant Line" << "" << "" << "" << "" << nothing << yes << none << ""
                            << "projects" << "projects/plant_line.vo2pro" << "projects/plant_line.ua"
                            << "http://example.org/Plant%20Line/" << nothing;
    // One name takes three forms. In the project file, dots and the slash each become an
    // underscore, giving ___x. The model file replaces only the slash and gives .._x.ua, and the
    // URI encodes it as %2F, so the name remains one path segment.
    QTest::newRow("name climbing out") << "../x" << "" << "" << "" << "" << nothing << yes << none << ""
                                       << "projects" << "projects/___x.vo2pro" << "projects/.._x.ua"
                                       << "http://example.org/..%2Fx/" << nothing;
    QTest::newRow("name with backslash") << "a\\b" << "" << "" << "" << "" << nothing << yes << none << ""
                                         << "projects" << "projects/a_b.vo2pro" << "projects/a_b.ua"
                                         << "http://example.org/a%5Cb/" << nothing;
    // Two dots are refused only when they are the whole name. Inside a longer one they lead to no
    // other folder, so a..b is taken as typed.
    QTest::newRow("dots inside a file name") << "Plant" << "a..b" << "" << "" << "" << nothing << yes << none << ""
                                             << "projects" << "projects/a..b.vo2pro" << "projects/plant.ua"
                                             << "http://example.org/Plant/" << nothing;
    // Rows refused on the name page leave the later columns empty, since the test returns before
    // it compares them. Those refused on the model page still need the output folder, which is
    // compared on the way there.
    QTest::newRow("project file climbing out") << "x" << "../../escape" << "" << "" << "" << nothing << yes
                                               << namePage << "../../escape" << "" << "" << "" << "" << nothing;
    QTest::newRow("project file into a folder") << "x" << "sub/x" << "" << "" << "" << nothing << yes << namePage
                                                << "sub/x" << "" << "" << "" << "" << nothing;
    QTest::newRow("project file with backslash") << "x" << "..\\x" << "" << "" << "" << nothing << yes
                                                 << namePage << "..\\x" << "" << "" << "" << "" << nothing;
    QTest::newRow("project file ..") << "x" << ".." << "" << "" << "" << nothing << yes << namePage << ".." << ""
                                     << "" << "" << "" << nothing;
    QTest::newRow("model file climbing out") << "Plant" << "" << "" << "" << "../../escape" << nothing << yes
                                             << modelPage << "../../escape" << "projects" << "" << "" << "" << nothing;
    QTest::newRow("model file ..") << "Plant" << "" << "" << "" << ".." << nothing << yes << modelPage << ".."
                                   << "projects" << "" << "" << "" << nothing;
    QTest::newRow("model file .") << "Plant" << "" << "" << "" << "." << nothing << yes << modelPage << "."
                                  << "projects" << "" << "" << "" << nothing;
    QTest::newRow("existing project file") << "Plant" << "" << "" << "" << "" << QStringList{"projects/plant.vo2pro"}
                                           << yes << none << "" << "projects" << "projects/plant.vo2pro"
                                           << "projects/plant.ua" << "http://example.org/Plant/"
                                           << QStringList{"Project already exists"};
    // No to the first question ends Finish, so a single title is expected and the paths stay
    // empty.
    QTest::newRow("existing project file kept")
        << "Plant" << "" << "" << "" << "" << QStringList{"projects/plant.vo2pro"} << no << none << "" << "projects"
        << "" << "" << "" << QStringList{"Project already exists"};
    QTest::newRow("both files exist") << "Plant" << "" << "" << "" << ""
                                      << QStringList{"projects/plant.vo2pro", "projects/plant.ua"} << yes << none << ""
                                      << "projects" << "projects/plant.vo2pro" << "projects/plant.ua"
                                      << "http://example.org/Plant/"
                                      << QStringList{"Project already exists", "Model already exists"};
    // The output folder follows the location as long as the user hasn't edited it: changing
    // projects to elsewhere moves both. In the next row it was set to generated before, and only
    // the files move.
    QTest::newRow("location changed after back") << "Plant" << "" << "" << "elsewhere" << "" << nothing << yes
                                                 << none << "" << "elsewhere" << "elsewhere/plant.vo2pro"
                                                 << "elsewhere/plant.ua" << "http://example.org/Plant/" << nothing;
    QTest::newRow("edited output stays") << "Plant" << "" << "generated" << "elsewhere" << "" << nothing << yes
                                         << none << "" << "generated" << "elsewhere/plant.vo2pro"
                                         << "elsewhere/plant.ua" << "http://example.org/Plant/" << nothing;
}

void TestWizardProject::filesStayInFolders()
{
    QFETCH(QString, projectName);
    QFETCH(QString, projectFile);
    QFETCH(QString, output);
    QFETCH(QString, laterLocation);
    QFETCH(QString, modelFile);
    QFETCH(QStringList, existing);
    QFETCH(int, answer);
    QFETCH(int, refusedOn);
    QFETCH(QString, refusedName);
    QFETCH(QString, outputFolder);
    QFETCH(QString, projectPath);
    QFETCH(QString, modelPath);
    QFETCH(QString, uri);
    QFETCH(QStringList, asked);

    // Each row in a folder of its own, so that nothing of another row lies
    // where this one looks.
    QTemporaryDir root(m_program->path(QStringLiteral("rowXXXXXX")));
    QVERIFY(root.isValid());
    const auto folder = [&root](const QString& relative) { return root.filePath(relative); };
    QVERIFY(QDir().mkpath(folder(QStringLiteral("projects"))));
    for (const QString& file : existing)
        QVERIFY(WizardFixture::writeText(folder(file), "old"));
    // The refusal names the typed text and disables the way on.
    const auto verifyRefused = [&refusedName](QWizard& wizard, QLabel* label, QWizard::WizardButton button) {
        QVERIFY(!wizard.button(button)->isEnabled());
        QVERIFY(!label->isHidden());
        QVERIFY2(label->text().contains(QLatin1Char('"') + refusedName + QLatin1Char('"')), qPrintable(label->text()));
    };

    AskRecorder recorder;
    WizardProject wizard;
    wizard.show();
    WizardPageProjectName* namePage = wizard.projectNamePage();
    namePage->locationField()->setText(folder(QStringLiteral("projects")));
    typeText(namePage->projectNameField(), projectName);
    // Typed after the project name, because the file name would otherwise still follow it and be
    // replaced.
    if (!projectFile.isEmpty())
        typeText(namePage->fileNameField(), projectFile);
    if (refusedOn == WizardProject::ProjectNamePage) {
        verifyRefused(wizard, namePage->problemLabel(), QWizard::NextButton);
        return;
    }
    QVERIFY(namePage->problemLabel()->isHidden());
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QVERIFY(chooseTemplateFolder(wizard.codePage()->chooser(), QStringLiteral("Simple")));
    if (!output.isEmpty()) {
        // The folder is made before it is entered, as a folder that doesn't exist would disable
        // Next. The same holds for the later location below.
        QVERIFY(QDir().mkpath(folder(output)));
        wizard.codePage()->outputFolderField()->setText(folder(output));
    }
    // Goes back to the first page and forward again. The set chosen before must survive this,
    // since the code page is left through Next without choosing one again.
    if (!laterLocation.isEmpty()) {
        QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
        QVERIFY(QDir().mkpath(folder(laterLocation)));
        namePage->locationField()->setText(folder(laterLocation));
        QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    }
    QCOMPARE(wizard.codePage()->outputDirectory(), folder(outputFolder) + QLatin1Char('/'));
    // Two presses reach the new-model page, because Simple has no project variables and their page
    // is skipped.
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), int(WizardProject::NewModelPage));
    WizardPageNewModel* modelPage = wizard.newModelPage();
    if (!modelFile.isEmpty())
        typeText(modelPage->fileNameField(), modelFile);
    if (refusedOn == WizardProject::NewModelPage) {
        verifyRefused(wizard, modelPage->problemLabel(), QWizard::FinishButton);
        return;
    }
    QVERIFY(modelPage->problemLabel()->isHidden());

    // Gives the same answer once for each expected question. A row that expects none hands over an
    // empty list, and a question that comes up all the same shows in the comparison of the titles.
    recorder.answers = QList<int>(asked.size(), answer);
    QVERIFY(pressWizardButton(wizard, QWizard::FinishButton));
    QStringList titles;
    for (const UserQuestion& question : recorder.asked)
        titles.append(question.title);
    QCOMPARE(titles, asked);
    // The text names projects/plant.vo2pro, so a row that expects questions has to keep the
    // project name Plant and the location projects, and the first question must be about the
    // project file.
    if (!asked.isEmpty()) {
        // The project file comes first; headless runs replace it.
        QCOMPARE(recorder.asked.first().text,
                 QStringLiteral("The project file %1 already exists. Do you want to overwrite this file?")
                     .arg(folder(QStringLiteral("projects/plant.vo2pro"))));
        QCOMPARE(recorder.asked.first().defaultButton, int(AskButton::Yes));
    }
    if (answer == AskButton::No) {
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.currentId(), int(WizardProject::NewModelPage));
        return;
    }
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // Where project creation and the window take the files from, and the
    // folders the pages show.
    QCOMPARE(namePage->projectFilePath(), folder(projectPath));
    // The path a file goes to must lie directly in the folder the page shows. Comparing the two
    // catches a name that leads elsewhere even if the expected path in the table were wrong too.
    QCOMPARE(QFileInfo(namePage->projectFilePath()).path() + QLatin1Char('/'), namePage->location());
    QCOMPARE(modelPage->modelFilePath(), folder(modelPath));
    // Project creation hands the entry to the project; here the test owns it.
    const std::unique_ptr<ProjectModelNodeModel> entry(modelPage->modelNode());
    QVERIFY(entry);
    QCOMPARE(entry->fileName(), folder(modelPath));
    QCOMPARE(QFileInfo(entry->fileName()).path() + QLatin1Char('/'), modelPage->locationField()->text());
    QCOMPARE(entry->namespaceUri(), uri);
    // Nothing is written before the window saves.
    for (const QString& file : existing)
        QCOMPARE(ProjectFixture::fileContents(folder(file)), QByteArray("old"));
}

// A proposed URI encodes the model name as one path segment, while a typed URI is left as it is
// and either taken or refused. An empty typedUri means that the row tests the proposal.
void TestWizardProject::namespaceUris_data()
{
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QString>("typedUri");
    // The URI the page holds, and whether the page takes it.
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("taken");

    QTest::newRow("proposal of a plain name") << "Plant" << "" << "http://example.org/Plant/" << true;
    QTest::newRow("proposal with a space") << "Plant Line" << "" << "http://example.org/Plant%20Line/" << true;
    // The percent sign is encoded itself, as %25, so that it can't be read as the start of an
    // escape. The umlaut goes through UTF-8 and gives two bytes, %C3%BC.
    QTest::newRow("proposal with percent and umlaut") << "50% Müller" << ""
                                                      << "http://example.org/50%25%20M%C3%BCller/" << true;
    QTest::newRow("proposal with a slash") << "a/b" << "" << "http://example.org/a%2Fb/" << true;
    // These characters may stand in a path segment as they are, so encoding them would only make
    // the URI harder to read. Slash, brackets and quotes in the rows around it may not.
    QTest::newRow("proposal keeps what a segment holds") << "a:b@c(1)_~.-" << ""
                                                         << "http://example.org/a:b@c(1)_~.-/" << true;
    QTest::newRow("proposal with brackets and quotes") << "x[1]\"<y>\"" << ""
                                                       << "http://example.org/x%5B1%5D%22%3Cy%3E%22/" << true;
    QTest::newRow("typed urn") << "Plant" << "urn:plant" << "urn:plant" << true;
    QTest::newRow("typed encoded") << "Plant" << "http://example.org/Plant%20Line/"
                                   << "http://example.org/Plant%20Line/" << true;
    // From here on each row breaks one rule: no scheme, a relative name, a scheme with nothing
    // after it, an empty authority, a bare space, and an escape without hexadecimal digits. The
    // field keeps the refused text, so uri equals typedUri.
    QTest::newRow("typed words") << "Plant" << "not a uri" << "not a uri" << false;
    QTest::newRow("typed relative") << "Plant" << "plant" << "plant" << false;
    QTest::newRow("typed scheme only") << "Plant" << "urn:" << "urn:" << false;
    QTest::newRow("typed empty authority") << "Plant" << "http://" << "http://" << false;
    QTest::newRow("typed space") << "Plant" << "http://example.org/Plant Line/" << "http://example.org/Plant Line/"
                                 << false;
    QTest::newRow("typed bad escape") << "Plant" << "http://example.org/%zz/" << "http://example.org/%zz/" << false;
}

void TestWizardProject::namespaceUris()
{
    QFETCH(QString, modelName);
    QFETCH(QString, typedUri);
    QFETCH(QString, uri);
    QFETCH(bool, taken);

    WizardProject wizard;
    // The set Simple asks for no value of a model variable, so the URI alone decides about Finish.
    // With Full the empty Prefix would keep it disabled in every row.
    walkToPage(wizard, *m_program, QStringLiteral("Simple"), WizardProject::NewModelPage);
    WizardPageNewModel* page = wizard.newModelPage();
    // Set, not typed: the key clicks of the test library are ASCII only.
    page->modelNameField()->setText(modelName);
    if (!typedUri.isEmpty())
        typeText(page->namespaceUriField(), typedUri);
    QCOMPARE(page->namespaceUriField()->text(), uri);
    QCOMPARE(finishEnabled(wizard), taken);
    // The message and the button must agree: the label is hidden exactly when the URI is taken, so
    // Finish isn't disabled without a reason shown.
    QCOMPARE(page->problemLabel()->isHidden(), taken);
    if (!taken) {
        QCOMPARE(page->problemLabel()->text(),
                 QStringLiteral("The namespace URI \"%1\" is refused: it must be an absolute URI with a scheme, "
                                "such as http://example.org/Model/ or urn:example:model.")
                     .arg(uri));
        // A URI of its own again, and the reason goes.
        typeText(page->namespaceUriField(), QStringLiteral("urn:plant"));
        QVERIFY(finishEnabled(wizard));
        QVERIFY(page->problemLabel()->isHidden());
    }
}

// Supplies the program's main function for this class. The moc file is included after it because a
// class with Q_OBJECT that is defined in a source file needs its generated code in the same
// translation unit.
QUORVELLE_TEST_MAIN(TestWizardProject)
#include "tst_wizardproject.moc"
