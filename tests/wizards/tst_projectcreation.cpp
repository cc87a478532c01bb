// The project built from an accepted new-project wizard: the project's
// settings, the base models imported in order, converted and locked, the new
// model; and every failure, after which the address space is that of a plain
// close (or, for a cancelled close, as it was).

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "core/model/modifiednamespaces.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/binary/binaryexporter.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "wizardfixture.h"
#include "wizards/wizardpageexistingmodels.h"
#include "wizards/wizardpagenewmodel.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardwidgetmodel.h"
#include "writeobstacles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <optional>

namespace {

// Tests name a model by URI and look its index up when needed, as the index depends on the order
// of the imports.
const QString baseUri = QStringLiteral("http://opcfoundation.org/UA/");
const QString diUri = QStringLiteral("http://opcfoundation.org/UA/DI/");
const QString machineryUri = QStringLiteral("http://opcfoundation.org/UA/Machinery/");

// The window's close as the tests see it: with `ask` the scripted answer
// decides; a close clears what a project leaves, with or without one open.
struct Closer
{
    // The `ask` argument of each call in order: {true} after a creation that succeeds, {true,
    // false} after one that fails once the close is done.
    QList<bool> calls;
    // Read only for a call with `ask` set; a close without a question cannot be refused.
    bool agrees = true;

    ProjectCloser function()
    {
        // The lambda keeps a pointer to this object, so the Closer must outlive the function it
        // hands out.
        return [this](bool ask) {
            // Recorded ahead of the refusal, so a refused close shows in `calls` as well.
            calls.append(ask);
            if (ask && !agrees)
                return false;
            // Reached only by an agreed close, which is why a refused one leaves the address space
            // as it was.
            ProjectFixture::reset();
            return true;
        };
    }
};

QString conversionNote(const QString& file)
{
    // Built in the form of AskRecorder::lines(), fields joined by '|', so that it can be compared
    // with a whole recorded line.
    return QStringLiteral("Format conversion|The file %1 is saved in xml format.\nThe model will be converted to the "
                          "optimized Quorvelle internal format. The original xml file will not be modified.\nCall "
                          "\"Export XML\" to save the model in xml format.||400")
        .arg(file);
}

int nodeCount(const QString& uri)
{
    // Counts the nodes of this one namespace. createdProject() calls it before and after the trip
    // through the binary file, both times with the same losses allowed, so the two numbers can be
    // compared.
    return int(snapshotNamespaces({uri}, binaryModelFileLosses()).nodes.size());
}

} // namespace

// Each case walks a real wizard over its own fixture folders through finishedWizard(), then passes
// a Closer to createProject(), the step under test. The outcome is read from four sides: the
// returned project, the closer's calls, the recorded questions and the address space. That space
// is global, so it is reset around each case, and m_closed holds its empty state for comparison.
class TestProjectCreation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void createdProject();
    void newModelOnly();
    void baseModelsOnly();
    void failures_data();
    void failures();
    void cancelledClose();

private:
    // The wizard walked with the set, the browsed files and the ticked
    // folder rows, then finished; null after a test failure.
    std::unique_ptr<WizardProject> finishedWizard(const QString& set, const QStringList& browsed,
                                                  const QStringList& folderRows, bool newModel = true);
    QString copyOfModel(const QString& folder, const QString& modelsFile);

    // Made anew in init() for each case, data rows included, so no converted .ua file of one case
    // is met by the next.
    std::unique_ptr<WizardProgram> m_program;
    // Taken once, after a reset; failures() expects the address space to equal it when creation
    // gives up.
    AddressSpaceSnapshot m_closed;
};

void TestProjectCreation::initTestCase()
{
    // Comes first, so that everything after it, the removal in init() included, works on the
    // isolated settings.
    QVERIFY(UserSettingsFile::isolate());
    // The same reset that an agreed close runs, so m_closed describes just what such a close
    // leaves.
    ProjectFixture::reset();
    m_closed = snapshotWholeAddressSpace();
}

void TestProjectCreation::init()
{
    // createProject() stores the variable values of ticked models, and the page fills rows from
    // them; without the removal a case could start with values typed in an earlier one.
    UserSettingsFile::remove();
    // Conversions write beside the models: every case starts afresh.
    m_program = std::make_unique<WizardProgram>();
    QVERIFY(m_program->isValid());
}

void TestProjectCreation::cleanup()
{
    m_program.reset();
    ProjectFixture::reset();
}

QString TestProjectCreation::copyOfModel(const QString& folder, const QString& modelsFile)
{
    const QString copy = m_program->path(folder) + QLatin1Char('/') + modelsFile;
    // QFile::copy() creates no folders, so the target must exist first; mkpath() also succeeds
    // when an earlier call has made it.
    QDir().mkpath(m_program->path(folder));
    QFile::copy(m_program->modelsFolder() + QLatin1Char('/') + modelsFile, copy);
    return copy;
}

// Row values and the new model's variables are filled in on the way, because Next and Finish have
// to be accepted. A null result means that a step did not go through, so each caller verifies the
// pointer before using it.
std::unique_ptr<WizardProject> TestProjectCreation::finishedWizard(const QString& set, const QStringList& browsed,
                                                                   const QStringList& folderRows, bool newModel)
{
    auto wizard = std::make_unique<WizardProject>();
    walkToPage(*wizard, *m_program, set, WizardProject::ExistingModelsPage);
    // A failed check inside walkToPage() returns only from that function, so the failure has to be
    // looked up here before the page is used.
    if (QTest::currentTestFailed())
        return nullptr;
    WizardPageExistingModels* page = wizard->existingModelsPage();
    for (const QString& file : browsed) {
        // One script per click: it holds the single answer for the file dialog that the click
        // opens, and must be alive while the button is pressed.
        FileDialogScript script({file});
        QTest::mouseClick(page->findButton(), Qt::LeftButton);
    }
    // Ticked and typed as the user does, so the page tells the wizard.
    QCoreApplication::processEvents();
    for (WizardWidgetModel* row : page->rows()) {
        // Only the last part of the path is compared, so a name listed here also matches a browsed
        // copy of that name. Such a row is already ticked and the click would untick it; do not
        // pass one name both ways.
        if (folderRows.contains(row->fileName().split(QLatin1Char('/')).last()))
            QTest::mouseClick(row->checkBox(), Qt::LeftButton);
        // Unticked rows need no values, and a row without editors has nothing to fill.
        if (!row->isChecked() || row->editors().isEmpty())
            continue;
        // Relies on Prefix being the first variable of the set. The cast gives null for an editor
        // of another kind, which is then passed over.
        auto* prefix = qobject_cast<QLineEdit*>(row->editors().first());
        // Values given by the set or remembered are kept: with the set "Binary" the base model
        // stays at "Ua" while the browsed DI, empty until now, gets "Pre".
        if (prefix && prefix->isEnabled() && prefix->text().isEmpty())
            typeText(prefix, QStringLiteral("Pre"));
    }
    if (!pressWizardButton(*wizard, QWizard::NextButton))
        return nullptr;
    WizardPageNewModel* newModelPage = wizard->newModelPage();
    if (!newModel)
        QTest::mouseClick(newModelPage->noNewModelButton(), Qt::LeftButton);
    // All line edits get the same text; createdProject() reads it back as the new model's Prefix.
    for (QWidget* editor : newModelPage->variableEditors()) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            typeText(edit, QStringLiteral("Plant"));
    }
    // The press alone is not enough: a wizard that stays open has not been accepted, and its
    // project must not be created.
    if (!pressWizardButton(*wizard, QWizard::FinishButton) || wizard->result() != QDialog::Accepted)
        return nullptr;
    return wizard;
}

void TestProjectCreation::createdProject()
{
    // The set names the base model's binary file.
    const QString models = m_program->modelsFolder();
    QVERIFY(importModelFile(models + QStringLiteral("/Opc.Ua.NodeSet2.xml")));
    // The exporter writes from the address space, so the XML import has to come first. The file
    // must also exist before the wizard is walked, since the set refers to it.
    QVERIFY(BinaryExporter().exportModel(models + QStringLiteral("/Opc.Ua.NodeSet2.ua"), baseUri));
    // Empties the address space again, so that the base model found later can only come from
    // createProject().
    ProjectFixture::reset();
    AskRecorder recorder;
    // Put outside the models folder on purpose: the place of the file decides further down whether
    // its model can still be unlocked.
    const QString diCopy = copyOfModel(QStringLiteral("mine"), QStringLiteral("Opc.Ua.Di.NodeSet2.xml"));
    std::unique_ptr<WizardProject> wizard =
        finishedWizard(QStringLiteral("Binary"), {diCopy}, {QStringLiteral("Opc.Ua.Machinery.NodeSet2.xml")});
    QVERIFY(wizard);
    // Drops the questions asked while the wizard was walked; only those of createProject() are
    // compared below.
    recorder.asked.clear();
    Closer closer;
    TraceCapture trace;
    std::unique_ptr<ProjectModel> project(wizard->createProject(closer.function()));
    QVERIFY(project);
    // One call, with the question: a creation that succeeds needs no second close.
    QCOMPARE(closer.calls, QList<bool>{true});

    const QString projects = m_program->path(QStringLiteral("projects"));
    // One note per converted file, nothing else asked.
    QCOMPARE(recorder.lines(),
             (QStringList{conversionNote(diCopy), conversionNote(models + "/Opc.Ua.Machinery.NodeSet2.xml")}));
    // The converted file lies beside the XML file it was read from, with the same base name.
    const QString diBinary = m_program->path(QStringLiteral("mine/Opc.Ua.Di.NodeSet2.ua"));
    QVERIFY(QFileInfo::exists(diBinary));
    // The loading order follows the dependencies, not the rows: the browsed DI was added last to
    // the page, yet it is loaded before Machinery, which builds on it.
    QCOMPARE(trace.lines(1).filter(QStringLiteral("Model ")),
             (QStringList{"Model " + models + "/Opc.Ua.NodeSet2.ua loaded", "Model " + diBinary + " loaded",
                          "Model " + models + "/Opc.Ua.Machinery.NodeSet2.ua loaded",
                          "Model " + projects + "/plant.ua created"}));

    QCOMPARE(project->fileName(), projects + QStringLiteral("/plant.vo2pro"));
    QCOMPARE(project->projectName(), QStringLiteral("Plant"));
    QCOMPARE(project->outputPath(), m_program->path(QStringLiteral("generated")) + QLatin1Char('/'));
    const QString set = m_program->setFile(QStringLiteral("Binary"));
    QCOMPARE(project->templateSet(), set);
    QCOMPARE(project->templateSetDescription(), QStringLiteral("The base model as a binary file."));
    QCOMPARE(project->masterTemplate(), m_program->templatesFolder() + QStringLiteral("/Binary/master.vo2"));
    QCOMPARE(project->templateVariables().size(), 1);
    QCOMPARE(project->templateVariables().first().name(), QStringLiteral("Prefix"));
    QCOMPARE(project->projectVariables(), (QMap<QString, QString>{{"ProjectNameSpace", "Plant"}}));
    QVERIFY(ProjectModel::isModified());

    const QList<ProjectModelNodeModel*> entries = project->models();
    // Three base models and the new one, which comes last.
    QCOMPARE(entries.size(), 4);
    QStringList files;
    for (const ProjectModelNodeModel* entry : entries)
        files.append(entry->fileName());
    QCOMPARE(files, (QStringList{models + "/Opc.Ua.NodeSet2.ua", diBinary, models + "/Opc.Ua.Machinery.NodeSet2.ua",
                                 projects + "/plant.ua"}));
    // The standard model is a base model; the models folder's Machinery is
    // locked for good; the user's own copy of DI stays editable.
    QVERIFY(ProjectModel::isBaseModelFile(files.at(0)));
    QVERIFY(!ProjectModel::isBaseModelFile(files.at(2)));
    ModelLocking* locking = ModelLocking::instance();
    // Looked up only now, because these indexes exist once the models are imported.
    const int di = namespaceIndex(diUri);
    const int machinery = namespaceIndex(machineryUri);
    QVERIFY(locking->isLocked(quint16(machinery)));
    QVERIFY(locking->fixedModels().contains(quint16(machinery)));
    QVERIFY(locking->canLock(quint16(di)));
    QVERIFY(!locking->canLock(quint16(namespaceIndex(baseUri))));
    QCOMPARE(entries.at(0)->modelVariables(),
             (QMap<QString, QString>{{"Prefix", "Ua"}, {"Flag", "true"}, {"Mode", "A"}, {"Count", "0"}}));
    QCOMPARE(entries.at(1)->modelVariable(QStringLiteral("Prefix")), QStringLiteral("Pre"));

    ProjectModelNodeModel* created = entries.last();
    QCOMPARE(created->namespaceUri(), WizardPageNewModel::defaultNamespaceUri(QStringLiteral("Plant")));
    QVERIFY(created->generate());
    QCOMPARE(created->modelVariable(QStringLiteral("Prefix")), QStringLiteral("Plant"));
    const int own = namespaceIndex(created->namespaceUri());
    // The new namespace is appended after the imported ones, so its index is the count less one;
    // in newModelOnly(), with nothing imported, that gives 0.
    QCOMPARE(own, namespaceCount() - 1);
    QCOMPARE(ProjectModel::modelColor(own), QColor(Qt::darkGreen));
    // The new model exists in memory only: it is marked as modified, and its file is named in the
    // project but not yet written.
    QVERIFY(ModifiedNamespaces::instance()->isModified(quint16(own)));
    QVERIFY(!QFileInfo::exists(created->fileName()));

    // The converted file holds DI as it was read.
    const int diNodes = nodeCount(diUri);
    // Keeps the later comparison from passing on two empty counts.
    QVERIFY(diNodes > 100);
    // Project and wizard go before the reset, so the files are read back into an empty address
    // space with nothing left that refers to the old one.
    project.reset();
    wizard.reset();
    ProjectFixture::reset();
    // The base model first, as DI builds on it.
    QVERIFY(importModelFile(models + QStringLiteral("/Opc.Ua.NodeSet2.ua")));
    QVERIFY(importModelFile(diBinary));
    QCOMPARE(nodeCount(diUri), diNodes);

    // The values of the ticked models are remembered for the next run.
    const QVariantMap remembered = openUserSettings()->value(QStringLiteral("ModelVariables")).toMap();
    // The key is the file as it was ticked: DI is stored under its .xml path although the project
    // now uses the .ua file.
    QCOMPARE(remembered.value(diCopy).toMap().value(QStringLiteral("Prefix")).toString(), QStringLiteral("Pre"));
    QCOMPARE(remembered.value(models + "/Opc.Ua.NodeSet2.ua").toMap().value(QStringLiteral("Flag")).toString(),
             QStringLiteral("true"));
}

void TestProjectCreation::newModelOnly()
{
    // This set fixes no standard model, so with no row ticked the base list stays empty.
    std::unique_ptr<WizardProject> wizard = finishedWizard(QStringLiteral("NoStandard"), {}, {});
    QVERIFY(wizard);
    Closer closer;
    std::unique_ptr<ProjectModel> project(wizard->createProject(closer.function()));
    QVERIFY(project);
    QCOMPARE(project->models().size(), 1);
    // Not even the base namespace is brought in, so the new model takes index 0.
    QCOMPARE(namespaceCount(), 1);
    QCOMPARE(namespaceUri(0), WizardPageNewModel::defaultNamespaceUri(QStringLiteral("Plant")));
    QVERIFY(project->projectVariables().isEmpty());
}

void TestProjectCreation::baseModelsOnly()
{
    AskRecorder recorder;
    std::unique_ptr<WizardProject> wizard =
        finishedWizard(QStringLiteral("Simple"), {}, {QStringLiteral("Opc.Ua.Di.NodeSet2.xml")}, false);
    QVERIFY(wizard);
    Closer closer;
    TraceCapture trace;
    std::unique_ptr<ProjectModel> project(wizard->createProject(closer.function()));
    QVERIFY(project);
    // The base model, which the set "Simple" ticks by itself, and the ticked DI.
    QCOMPARE(project->models().size(), 2);
    // With no new model chosen, no line of the trace may report a created one.
    QCOMPARE(trace.lines(1).filter(QStringLiteral(" created")), QStringList());
    QCOMPARE(namespaceCount(), 2);
    // The set lists the base model by its XML file, which the converted
    // binary file no longer matches: a locked model of the models folder, not
    // a base model of the project.
    const QString base = m_program->modelsFolder() + QStringLiteral("/Opc.Ua.NodeSet2.ua");
    QCOMPARE(project->models().first()->fileName(), base);
    QVERIFY(!ProjectModel::isBaseModelFile(base));
    // Index 0 is the base model, the first to be imported.
    QVERIFY(ModelLocking::instance()->isLocked(0));
    QVERIFY(ModelLocking::instance()->fixedModels().contains(0));
}

void TestProjectCreation::failures_data()
{
    // "failure" picks the obstacle in failures(). The messages carry <mine> and <models> in place
    // of folders, because this function runs before init() has made the fixture.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("unreadable file") << "unreadable" << "Invalid File|Could not read file <mine>/Opc.Ua.Di.NodeSet2.xml||400";
    QTest::newRow("third of three") << "third" << "Invalid File|Could not read file <mine>/Opc.Ua.Machinery.NodeSet2.xml||400";
    // The first conversion, that of the base model, fails.
    QTest::newRow("a full disk")
        << "full" << "Format conversion|Could not write file <models>/Opc.Ua.NodeSet2.ua||400";
    // Where permission bits do not hold, the write would go through and the case could not fail as
    // expected, so the row is left out.
    if (permissionBitsHold()) {
        QTest::newRow("read-only folder")
            << "readonly" << "Format conversion|Could not write file <mine>/Opc.Ua.Di.NodeSet2.ua||400";
    }
    QTest::newRow("existing binary kept") << "existing"
                                          << "Model already exists|The model file <mine>/Opc.Ua.Di.NodeSet2.ua already "
                                             "exists. Do you want to overwrite this file?||14000";
    QTest::newRow("new URI named by a model") << "named"
                                              << "New Model|The namespace URI http://example.org/Plant/ is already "
                                                 "used by another model.||400";
}

void TestProjectCreation::failures()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    const QString mine = m_program->path(QStringLiteral("mine"));
    message.replace(QStringLiteral("<mine>"), mine);
    message.replace(QStringLiteral("<models>"), m_program->modelsFolder());
    const QString diCopy = copyOfModel(QStringLiteral("mine"), QStringLiteral("Opc.Ua.Di.NodeSet2.xml"));
    const QString machineryCopy = copyOfModel(QStringLiteral("mine"), QStringLiteral("Opc.Ua.Machinery.NodeSet2.xml"));
    const QString diBinary = mine + QStringLiteral("/Opc.Ua.Di.NodeSet2.ua");
    // DI alone for most cases; "third" adds Machinery, so its broken file is met after the base
    // model and DI have been imported.
    QStringList browsed{diCopy};
    if (failure == QLatin1String("third"))
        browsed.append(machineryCopy);
    if (failure == QLatin1String("named")) {
        browsed = {m_program->path(QStringLiteral("mine/namesplant.xml"))};
        // The folder "mine" exists by now, made for the copies above.
        QVERIFY(QFile::copy(WizardFixture::dataFile(QStringLiteral("models/namesplant.xml")), browsed.first()));
    }

    AskRecorder recorder;
    // The page reads the models while the wizard is walked, so the files must still be intact
    // here; the obstacles are set up only after it has finished.
    std::unique_ptr<WizardProject> wizard = finishedWizard(QStringLiteral("Simple"), browsed, {});
    QVERIFY(wizard);
    if (failure == QLatin1String("unreadable")) {
        QVERIFY(QFile::remove(diCopy));
    } else if (failure == QLatin1String("third")) {
        // Begins like a model file but breaks off, so the file is there and its reading fails.
        QVERIFY(WizardFixture::writeText(machineryCopy, "<UANodeSet>cut"));
    } else if (failure == QLatin1String("readonly")) {
        // Read and enter rights stay, so DI can still be loaded from its XML file and only writing
        // the .ua file beside it fails.
        QVERIFY(QFile::setPermissions(mine, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (failure == QLatin1String("existing")) {
        QVERIFY(WizardFixture::writeText(diBinary, "saved edits"));
    }

    recorder.asked.clear();
    Closer closer;
    ProjectModel* project = nullptr;
    {
        // Holds the limit for the "full" case only, and ends it with the block, before the checks
        // run.
        std::optional<FileSizeLimit> fullDisk;
        if (failure == QLatin1String("full"))
            fullDisk.emplace();
        project = wizard->createProject(closer.function());
    }
    // Ahead of the first check, because a failed one returns at once and would leave a folder that
    // cannot be cleared. For the other cases it changes nothing that matters.
    QFile::setPermissions(mine, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!project);
    // The first close asks and makes room for the project; the second, without a question, clears
    // what was built until the failure.
    QCOMPARE(closer.calls, (QList<bool>{true, false}));
    // Drops the conversion notes of models that went through. "Format conversion|The file ..." is
    // removed, while "Format conversion|Could not write file ..." shares only the title and stays.
    const QStringList asked = recorder.lines().filter(QRegularExpression(QStringLiteral("^(?!Format conversion\\|The file)")));
    QCOMPARE(asked, QStringList{message});
    QCOMPARE(compareSnapshots(m_closed, snapshotWholeAddressSpace()), QStringList());
    QVERIFY(!ProjectModel::currentProject());
    // The question is left without a scripted answer, and the user's file must keep its content
    // byte for byte.
    if (failure == QLatin1String("existing"))
        QCOMPARE(ProjectFixture::fileContents(diBinary), QByteArray("saved edits"));
}

void TestProjectCreation::cancelledClose()
{
    // Finished before the import below, which stands for a project that is open when creation
    // starts.
    std::unique_ptr<WizardProject> wizard = finishedWizard(QStringLiteral("Simple"), {}, {});
    QVERIFY(wizard);
    // What the open project holds stays as it is.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    // Taken after the import, so it holds the base model; comparing with m_closed would not show
    // whether that was kept.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    AskRecorder recorder;
    Closer closer;
    closer.agrees = false;
    QVERIFY(!wizard->createProject(closer.function()));
    // No second call: a refused close ends the creation before anything is built, so there is
    // nothing to clear.
    QCOMPARE(closer.calls, QList<bool>{true});
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
    QVERIFY(recorder.asked.isEmpty());
}

QUORVELLE_TEST_MAIN(TestProjectCreation)
#include "tst_projectcreation.moc"
