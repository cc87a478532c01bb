// The variables pages and the template-set wizard over an open project: the
// editors of each kind and their values, the model rows of the project's
// models, what applyToProject changes (and a cancelled wizard does not), and
// the registered wizard that the project reader runs.

#include "askrecorder.h"
#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "formats/binary/binaryexporter.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectreader.h"
#include "project/templatesetwizard.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "wizardfixture.h"
#include "wizards/wizardmodelswidget.h"
#include "wizards/wizardpagemodelvariables.h"
#include "wizards/wizardpageprojectvariables.h"
#include "wizards/wizardpagetemplateset.h"
#include "wizards/wizardtemplateset.h"
#include "wizards/wizardwidgetmodel.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

const QString baseUri = QStringLiteral("http://opcfoundation.org/UA/");
const QString diUri = QStringLiteral("http://opcfoundation.org/UA/DI/");

// Gives an empty string when no button is checked, so a comparison with the expected choice fails
// instead of following a null pointer.
QString checkedText(const QButtonGroup* group)
{
    return group->checkedButton() ? group->checkedButton()->text() : QString();
}

// What applyToProject may change, as text.
QStringList describe(const ProjectModel& project)
{
    // The fixed order is set, output path, master template, description, then template variables,
    // project variables and models. The expected lists in applySameSet and applyOtherSet follow
    // this order line by line.
    QStringList lines{project.templateSet(), project.outputPath(), project.masterTemplate(),
                      project.templateSetDescription()};
    for (const TemplateVariable& variable : project.templateVariables())
        lines.append(QStringLiteral("template variable ") + variable.name());
    // Kept in a local so that begin() and end() belong to the same map. A QMap runs in key order,
    // and upper case sorts before lower case: "Threads" comes before "projectname" in the expected
    // lists.
    const QMap<QString, QString> projectVariables = project.projectVariables();
    for (auto it = projectVariables.begin(); it != projectVariables.end(); ++it)
        lines.append(QStringLiteral("project %1=%2").arg(it.key(), it.value()));
    for (const ProjectModelNodeModel* entry : project.models()) {
        // Builds one line for each model: path, " generate" if set, " base" if the file is a base
        // model, then the variables in key order. DI becomes "<path> generate Count=0 Flag=false
        // Mode=A Prefix=Dev" in applySameSet.
        QString line = entry->fileName() + (entry->generate() ? QStringLiteral(" generate") : QString())
                       + (ProjectModel::isBaseModelFile(entry->fileName()) ? QStringLiteral(" base") : QString());
        // A copy for the same reason as the project variables: both iterators must come from one
        // map.
        const QMap<QString, QString> values = entry->modelVariables();
        for (auto it = values.begin(); it != values.end(); ++it)
            line += QStringLiteral(" %1=%2").arg(it.key(), it.value());
        lines.append(line);
    }
    return lines;
}

} // namespace

// Tests the template-set wizard against real projects. initTestCase builds the wizard program and
// the binary model files once, and the tests share them. Each test then makes its own project with
// openProject, drives a wizard through its buttons or a ModalDriver, and checks pages or the text
// from describe. User settings are removed before each test and the global project state is reset
// after it, so the tests don't depend on their order.
class TestWizardTemplateSet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void projectVariables_data();
    void projectVariables();
    void modelVariables();
    void applySameSet();
    void applyOtherSet();
    void cancelledWizard();
    void readerRunsWizard();
    void noWizardHeadless();

private:
    // A project of the base model, DI and an own model, with the set of the
    // template folder and no output path.
    std::unique_ptr<ProjectModel> openProject(const QString& setFolder);

    // Made in initTestCase and not with the test object, because the user settings have to be
    // isolated first.
    std::unique_ptr<WizardProgram> m_program;
    // Full paths of the three binary model files. They are set once in initTestCase and are only
    // read afterwards.
    QString m_base;
    QString m_di;
    QString m_own;
};

void TestWizardTemplateSet::initTestCase()
{
    // Comes first, before the wizard program exists and before any test removes the user settings
    // file.
    QVERIFY(UserSettingsFile::isolate());
    m_program = std::make_unique<WizardProgram>();
    QVERIFY(m_program->isValid());
    // Binary files of the standard models, and one of the project's own.
    m_base = m_program->modelsFolder() + QStringLiteral("/Opc.Ua.NodeSet2.ua");
    m_di = m_program->modelsFolder() + QStringLiteral("/Opc.Ua.Di.NodeSet2.ua");
    m_own = m_program->path(QStringLiteral("projects/own.ua"));
    // QFile::copy creates no folders, so the folder of own.ua must exist before the copy below.
    QVERIFY(QDir().mkpath(m_program->path(QStringLiteral("projects"))));
    // The base model goes in before DI, which needs the base namespace. The exporter then writes
    // what has been imported, choosing the model by its namespace URI.
    QVERIFY(importModelFile(m_program->modelsFolder() + QStringLiteral("/Opc.Ua.NodeSet2.xml")));
    QVERIFY(importModelFile(m_program->modelsFolder() + QStringLiteral("/Opc.Ua.Di.NodeSet2.xml")));
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(m_base, baseUri));
    QVERIFY(exporter.exportModel(m_di, diUri));
    // The own model is a byte copy of DI's file, although openProject lists it under "urn:own".
    // QFile::copy doesn't overwrite: it returns false if own.ua already exists.
    QVERIFY(QFile::copy(m_di, m_own));
    // Drops the imported models again, so that the tests start with the files alone.
    ProjectFixture::reset();
}

void TestWizardTemplateSet::init()
{
    // Settings written during one test must not decide what the next wizard shows.
    UserSettingsFile::remove();
}

void TestWizardTemplateSet::cleanup()
{
    ProjectFixture::reset();
}

// The caller owns the returned project and has to keep it alive while the wizard uses it, since
// the wizard works on the plain pointer. The base model is left without variables on purpose,
// while DI and the own model bring values that can be followed through the wizard.
std::unique_ptr<ProjectModel> TestWizardTemplateSet::openProject(const QString& setFolder)
{
    auto project = std::make_unique<ProjectModel>();
    // Nothing is written to disk here. The name still matters, because its folder becomes the
    // output path that the wizard offers when the project has none.
    project->setFileName(m_program->path(QStringLiteral("projects/p.vo2pro")));
    project->setProjectName(QStringLiteral("p"));
    project->setTemplateSet(m_program->setFile(setFolder));
    auto* base = new ProjectModelNodeModel(QStringLiteral("Opc.Ua.NodeSet2.ua"), m_base, baseUri);
    project->appendBaseModel(base);
    // DI starts as an ordinary, generated model with Prefix "Dev". applyOtherSet shows it turning
    // into a base model with the Prefix "Di" of the other set.
    auto* di = new ProjectModelNodeModel(QStringLiteral("Opc.Ua.Di.NodeSet2.ua"), m_di, diUri);
    project->appendModel(di);
    di->setGenerate(true);
    di->setModelVariable(QStringLiteral("Prefix"), QStringLiteral("Dev"));
    auto* own = new ProjectModelNodeModel(QStringLiteral("own.ua"), m_own, QStringLiteral("urn:own"));
    project->appendModel(own);
    own->setGenerate(true);
    own->setModelVariable(QStringLiteral("Prefix"), QStringLiteral("Own"));
    own->setModelVariable(QStringLiteral("Flag"), QStringLiteral("true"));
    // The tests ask isModified() and baseModelFiles() of the class and not of an object, so this
    // project has to be the current one.
    ProjectModel::setCurrentProject(project.get());
    return project;
}

void TestWizardTemplateSet::projectVariables_data()
{
    // "stored" goes into the project, "fallback" into the wizard's defaults, and "shown" is the
    // value the page must report.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("shown");
    QTest::newRow("radio choice") << "Level" << "C" << "" << "C";
    // An unknown choice falls back to the first one, "A". The model rows behave differently: there
    // an unknown choice leaves the value empty.
    QTest::newRow("radio not a choice") << "Level" << "D" << "" << "A";
    QTest::newRow("bool true") << "Debug" << "true" << "" << "true";
    // Only the exact text "true" ticks the box; "True" reads as false.
    QTest::newRow("bool capital True") << "Debug" << "True" << "" << "false";
    // The editor's upper limit is 127, so 200 is cut down to 127 and not refused or wrapped.
    QTest::newRow("uint8 above the range") << "Threads" << "200" << "" << "127";
    QTest::newRow("uint8 not a number") << "Threads" << "x" << "" << "0";
    QTest::newRow("string") << "projectname" << "Mine" << "Default" << "Mine";
    // A stored empty text counts as no value, so the default wins. In the row above, the stored
    // "Mine" wins over the same default.
    QTest::newRow("empty: the default") << "projectname" << "" << "Default" << "Default";
    QTest::newRow("empty, no default") << "projectname" << "" << "" << "";
    // The new-project wizard's project name is no field here.
    QTest::newRow("name variable") << "ProjectNameSpace" << "" << "" << "";
}

void TestWizardTemplateSet::projectVariables()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, fallback);
    QFETCH(QString, shown);
    std::unique_ptr<ProjectModel> project = openProject(QStringLiteral("Full"));
    // Only the variable under test is stored; the others of the set keep their starting values.
    project->setProjectVariables({{name, stored}});
    QMap<QString, QString> defaults;
    // An empty fallback means no entry in the map at all, not an entry with an empty text.
    if (!fallback.isEmpty())
        defaults.insert(name, fallback);
    WizardTemplateSet wizard(project.get(), defaults);
    wizard.show();
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Project Settings"));
    // The project's set is already chosen when the wizard opens, which is why Next can be pressed
    // at once.
    QCOMPARE(wizard.templateSetFile(), m_program->setFile(QStringLiteral("Full")));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), 1);
    WizardPageProjectVariables* page = wizard.projectVariablesPage();
    QCOMPARE(page->title(), QStringLiteral("Set Project Variables"));
    QCOMPARE(page->variableValues().value(name), shown);
    // For the radio variable the button itself is checked too, not just the reported value.
    // Level's group is the first on the page.
    if (name == QLatin1String("Level"))
        QCOMPARE(checkedText(page->groups().first()), shown);
}

void TestWizardTemplateSet::modelVariables()
{
    std::unique_ptr<ProjectModel> project = openProject(QStringLiteral("Full"));
    WizardTemplateSet wizard(project.get(), {});
    wizard.show();
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    // Two steps lead from the set page over the project variables (id 1) to the model variables
    // (id 2).
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), 2);
    WizardPageModelVariables* page = wizard.modelVariablesPage();
    QCOMPARE(page->title(), QStringLiteral("Set Model Variables"));
    // The rows stand in the project's order: base model, DI, own model.
    const QList<QWidget*> rows = page->modelsWidget()->models();
    QCOMPARE(rows.size(), 3);
    for (QWidget* widget : rows) {
        auto* row = qobject_cast<WizardWidgetModel*>(widget);
        // The project's models are ticked and the tick is locked: the wizard can change their
        // variables but can't leave one out. With this set none of the rows is fixed, so their
        // editors stay open.
        QVERIFY(row->isChecked());
        QVERIFY(!row->checkBox()->isEnabled());
        QVERIFY(!row->isFixed());
    }
    // The base model has no Prefix yet: the page waits for it.
    QCOMPARE(page->modelVariableValuesList(),
             (QList<QMap<QString, QString>>{{{"Prefix", ""}, {"Flag", "false"}, {"Mode", "A"}, {"Count", "0"}},
                                            {{"Prefix", "Dev"}, {"Flag", "false"}, {"Mode", "A"}, {"Count", "0"}},
                                            {{"Prefix", "Own"}, {"Flag", "true"}, {"Mode", "A"}, {"Count", "0"}}}));
    // One ticked row with an empty String value is enough to hold back Finish, here the base
    // model's Prefix.
    QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
    auto* first = qobject_cast<WizardWidgetModel*>(rows.first());
    // The editors follow the order of the set's variables, so the first one is the line edit of
    // Prefix.
    typeText(qobject_cast<QLineEdit*>(first->editors().first()), QStringLiteral("Ua"));
    QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());

    // Back and forth with the same set keeps what was typed.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    // "Ua" exists only in the editor so far, not in the project. Finding it here shows that the
    // rows were not rebuilt from the project.
    QCOMPARE(page->modelVariableValuesList().first().value(QStringLiteral("Prefix")), QStringLiteral("Ua"));

    // Another set: rebuilt, its standard models fixed with their options.
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QVERIFY(pressWizardButton(wizard, QWizard::BackButton));
    QVERIFY(chooseTemplateFolder(wizard.templateSetPage()->chooser(), QStringLiteral("Other")));
    // The other set has no project variables, so the set page leads straight to id 2 and skips id
    // 1.
    QCOMPARE(wizard.templateSetPage()->nextId(), 2);
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), 2);
    // The rows are fetched again because the page has made new ones; "rows" and "first" from above
    // must not be used after this point.
    const QList<QWidget*> otherRows = page->modelsWidget()->models();
    QCOMPARE(otherRows.size(), 3);
    auto* di = qobject_cast<WizardWidgetModel*>(otherRows.at(1));
    QVERIFY(di->isFixed());
    QVERIFY(qobject_cast<WizardWidgetModel*>(otherRows.at(0))->isFixed());
    QVERIFY(!qobject_cast<WizardWidgetModel*>(otherRows.at(2))->isFixed());
    // DI takes Prefix "Di" and Flag "true" from the set in place of the project's "Dev". The own
    // model keeps its project values, the typed "Ua" is gone, and Mode and Count vanish because
    // this set doesn't declare them.
    QCOMPARE(page->modelVariableValuesList(),
             (QList<QMap<QString, QString>>{{{"Prefix", ""}, {"Flag", "false"}},
                                            {{"Prefix", "Di"}, {"Flag", "true"}},
                                            {{"Prefix", "Own"}, {"Flag", "true"}}}));
}

void TestWizardTemplateSet::applySameSet()
{
    std::unique_ptr<ProjectModel> project = openProject(QStringLiteral("Full"));
    // "Level" is a variable of the set, "Gone" is not. After applying, Level keeps "B" and Gone is
    // missing from the project.
    project->setProjectVariables({{"Level", "B"}, {"Gone", "1"}});
    WizardTemplateSet wizard(project.get(), {});
    wizard.show();
    // No output path: the project file's folder.
    QCOMPARE(wizard.templateSetPage()->outputPath(), m_program->path(QStringLiteral("projects/")));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    auto* first = qobject_cast<WizardWidgetModel*>(wizard.modelVariablesPage()->modelsWidget()->models().first());
    typeText(qobject_cast<QLineEdit*>(first->editors().first()), QStringLiteral("Ua"));
    QVERIFY(pressWizardButton(wizard, QWizard::FinishButton));
    // Finish only closes the wizard with Accepted. The caller has to call applyToProject as a
    // second step.
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // Still the project as it was until the choices are applied.
    QCOMPARE(project->outputPath(), QString());
    QVERIFY(wizard.applyToProject());
    const QString set = m_program->setFile(QStringLiteral("Full"));
    // Variables without a value are written as well, for example "project projectname=". The base
    // model gets its typed Prefix but is still not marked for generation.
    QCOMPARE(describe(*project),
             (QStringList{set, m_program->path(QStringLiteral("projects/")),
                          m_program->templatesFolder() + QStringLiteral("/Full/master.vo2"),
                          QStringLiteral("Project and model variables of every kind."), "template variable Prefix",
                          "project Debug=false", "project Level=B", "project ProjectNameSpace=",
                          "project Threads=0", "project projectname=",
                          m_base + " base Count=0 Flag=false Mode=A Prefix=Ua",
                          m_di + " generate Count=0 Flag=false Mode=A Prefix=Dev",
                          m_own + " generate Count=0 Flag=true Mode=A Prefix=Own"}));
    QVERIFY(ProjectModel::isModified());
}

void TestWizardTemplateSet::applyOtherSet()
{
    std::unique_ptr<ProjectModel> project = openProject(QStringLiteral("Full"));
    project->setProjectVariables({{"Level", "B"}});
    // Given without a closing slash; the applied path below ends in "generated/".
    project->setOutputPath(m_program->path(QStringLiteral("generated")));
    QVERIFY(QDir().mkpath(project->outputPath()));
    WizardTemplateSet wizard(project.get(), {});
    wizard.show();
    QVERIFY(chooseTemplateFolder(wizard.templateSetPage()->chooser(), QStringLiteral("Other")));
    // No project variables: straight to the model variables.
    QVERIFY(pressWizardButton(wizard, QWizard::NextButton));
    QCOMPARE(wizard.currentId(), 2);
    auto* first = qobject_cast<WizardWidgetModel*>(wizard.modelVariablesPage()->modelsWidget()->models().first());
    // Sets the value directly on the row, without typing. The wizard is never finished in this
    // test either: applyToProject reads the pages as they stand.
    first->setVariableValue(QStringLiteral("Prefix"), QStringLiteral("Ua"));
    QVERIFY(wizard.applyToProject());
    // DI is a standard model of the new set: a base model, not generated.
    QCOMPARE(describe(*project),
             (QStringList{m_program->setFile(QStringLiteral("Other")), m_program->path(QStringLiteral("generated/")),
                          m_program->templatesFolder() + QStringLiteral("/Other/other.vo2"),
                          QStringLiteral("DI as a standard model."), "template variable Prefix",
                          m_base + " base Flag=false Prefix=Ua", m_di + " base Flag=true Prefix=Di",
                          m_own + " generate Flag=true Prefix=Own"}));
    // The class lists both files as base models now, in the order of the project.
    QCOMPARE(ProjectModel::baseModelFiles(), (QStringList{m_base, m_di}));
}

void TestWizardTemplateSet::cancelledWizard()
{
    std::unique_ptr<ProjectModel> project = openProject(QStringLiteral("Full"));
    project->setOutputPath(m_program->path(QStringLiteral("generated/")));
    // Saving clears the modified flag and puts a file on disk, so both can be compared after the
    // cancel.
    QVERIFY(project->saveIfModified());
    const QByteArray file = ProjectFixture::fileContents(project->fileName());
    const QStringList before = describe(*project);
    // Has to exist before the wizard is run, because the call below returns only once the modal
    // dialog is closed. The driver gets the open dialog and works on it meanwhile.
    ModalDriver driver([this](QWidget* modal) {
        auto* wizard = qobject_cast<WizardTemplateSet*>(modal);
        QVERIFY(wizard);
        // Another set is chosen and the next page reached before the cancel, so there are real
        // choices that could leak into the project.
        chooseTemplateFolder(wizard->templateSetPage()->chooser(), QStringLiteral("Other"));
        pressWizardButton(*wizard, QWizard::NextButton);
        wizard->reject();
    });
    QVERIFY(!runTemplateSetWizard(project.get(), {}));
    // Without this check, a wizard that never opened would also return false and pass.
    QVERIFY(driver.ran());
    // The cancel is checked in three places: the project's content, its modified flag and the
    // bytes of its file.
    QCOMPARE(describe(*project), before);
    QVERIFY(!ProjectModel::isModified());
    QCOMPARE(ProjectFixture::fileContents(project->fileName()), file);
}

void TestWizardTemplateSet::readerRunsWizard()
{
    const QString path = m_program->path(QStringLiteral("projects/lost.vo2pro"));
    // The project file names a set in a folder "Gone" that the template folder doesn't have. This
    // makes the reader ask for another one.
    QVERIFY(WizardFixture::writeText(path, "PROJECTNAME = lost\nTEMPLATESET = " + m_program->templatesFolder().toUtf8()
                                               + "/Gone/gone.vo2set\nOUTPUTPATH = "
                                               + m_program->path(QStringLiteral("projects")).toUtf8() + "\n"));
    // Must be in place before the read, so that the question about the missing set is recorded.
    AskRecorder recorder;
    ModalDriver driver([this](QWidget* modal) {
        auto* wizard = qobject_cast<WizardTemplateSet*>(modal);
        QVERIFY(wizard);
        // The lost set is not carried over as a choice: the wizard opens with none.
        QVERIFY(wizard->templateSetFile().isEmpty());
        chooseTemplateFolder(wizard->templateSetPage()->chooser(), QStringLiteral("Other"));
        pressWizardButton(*wizard, QWizard::NextButton);
        // The project file lists no models, so no empty Prefix holds back Finish.
        pressWizardButton(*wizard, QWizard::FinishButton);
    });
    QString master;
    // The reader hands over a plain pointer, which the unique_ptr takes into ownership. The last
    // argument receives the master template, and it must be the one of the set chosen in the
    // wizard.
    std::unique_ptr<ProjectModel> project(ProjectReader().read(path, nullptr, &master));
    QVERIFY(driver.ran());
    QVERIFY(project);
    QCOMPARE(recorder.asked.first().title, QStringLiteral("TemplateSet for code generation not found"));
    QCOMPARE(project->templateSet(), m_program->setFile(QStringLiteral("Other")));
    QCOMPARE(master, m_program->templatesFolder() + QStringLiteral("/Other/other.vo2"));
}

void TestWizardTemplateSet::noWizardHeadless()
{
    std::unique_ptr<ProjectModel> project = openProject(QStringLiteral("Full"));
    setBatchMode(true);
    // The result is kept and checked later. A failing QVERIFY returns from the function, and batch
    // mode would then stay on for whatever runs next.
    const bool ran = runTemplateSetWizard(project.get(), {});
    setBatchMode(false);
    QVERIFY(!ran);
    QVERIFY(!QApplication::activeModalWidget());
}

QUORVELLE_TEST_MAIN(TestWizardTemplateSet)
#include "tst_wizardtemplateset.moc"
