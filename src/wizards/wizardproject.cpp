/*
 * Runs the new-project wizard: it creates the pages, answers their questions about each other and
 * remembers folders and model variables in the user settings. The pages reach shared choices such
 * as the location, the template set and the selected models through this class. Settings are read
 * before the pages exist and written in the destructor, while they still do. Finishing passes
 * through accept, which can keep the dialog open.
 */
#include "wizards/wizardproject.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "project/templatesetinfo.h"
#include "wizards/wizardpagecode.h"
#include "wizards/wizardpageexistingmodels.h"
#include "wizards/wizardpageflags.h"
#include "wizards/wizardpagenewmodel.h"
#include "wizards/wizardpageprojectname.h"
#include "wizards/wizardwidgetmodel.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>

namespace {

const QString projectGroup = QStringLiteral("Project");
const QString projectPathKey = QStringLiteral("ProjectPath");
const QString outputPathKey = QStringLiteral("OutputPath");
const QString modelVariablesKey = QStringLiteral("ModelVariables");

// A remembered folder is proposed only while it exists.
QString existingFolder(const QSettings& settings, const QString& key)
{
    const QString path = settings.value(key).toString();
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

// The overwrite question of a file the new project would replace; Yes goes
// on.
bool replaceAllowed(const QString& title, const QString& text)
{
    // Only an explicit Yes allows the replacement; any other answer counts as a refusal.
    return askUser(QuestionKind::Warning, title, text, AskButton::Yes | AskButton::No, AskButton::Yes)
           == AskButton::Yes;
}

} // namespace

// readSettings has to precede createPages, because the project-name page asks for the remembered
// folder in its constructor. createVariableWidgets needs the flags page and so follows.
WizardProject::WizardProject(QWidget* parent)
    : AbstractProjectWizard(parent)
{
    readSettings();
    setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":/icons/brennholt.ico")));
    createPages();
    setWindowTitle(tr("New Quorvelle Project"));
    m_flagsPage->createVariableWidgets();
    setWizardStyle(QWizard::ClassicStyle);
}

// Runs after a cancelled wizard as well as a finished one. The pages are child widgets, deleted
// only later by the base class, so they can still be read here.
WizardProject::~WizardProject()
{
    writeSettings();
}

void WizardProject::readSettings()
{
    const auto settings = openUserSettings();
    settings->beginGroup(projectGroup);
    m_rememberedProjectPath = existingFolder(*settings, projectPathKey);
    m_rememberedOutputPath = existingFolder(*settings, outputPathKey);
    settings->endGroup();
    // Only the project folder falls back to the home directory; a missing output folder stays
    // empty.
    if (m_rememberedProjectPath.isEmpty())
        m_rememberedProjectPath = QDir::homePath();
}

void WizardProject::createPages()
{
    m_projectNamePage = new WizardPageProjectName(this);
    m_codePage = new WizardPageCode(this);
    m_flagsPage = new WizardPageFlags(this);
    m_existingModelsPage = new WizardPageExistingModels(this);
    m_newModelPage = new WizardPageNewModel(this);
    setPage(ProjectNamePage, m_projectNamePage);
    setPage(CodePage, m_codePage);
    setPage(FlagsPage, m_flagsPage);
    setPage(ExistingModelsPage, m_existingModelsPage);
    setPage(NewModelPage, m_newModelPage);
    setMinimumWidth(800);
}

void WizardProject::writeSettings()
{
    const auto settings = openUserSettings();
    settings->beginGroup(projectGroup);
    // Keeps the folder alone: "/work/plant.vo2pro" is stored as "/work".
    QStringList parts = m_projectNamePage->projectFilePath().split(QLatin1Char('/'));
    parts.removeLast();
    settings->setValue(projectPathKey, parts.join(QLatin1Char('/')));
    // If the user leaves before the code page, its output folder was never shown to them, so the
    // remembered one is kept, and so are the model variables.
    const bool codePageReached = m_codePage->isInitialized();
    if (codePageReached)
        settings->setValue(outputPathKey, m_codePage->outputDirectory());
    settings->endGroup();
    if (codePageReached)
        saveModelVariables();
}

// Stores a map from model file name to a map of variable names and values. Existing entries are
// read first and merged, so models not selected now, and variables the current template set does
// not have, keep their values. No settings group is opened here: the key lies outside "Project".
void WizardProject::saveModelVariables()
{
    const auto settings = openUserSettings();
    QVariantMap remembered = settings->value(modelVariablesKey).toMap();
    for (const WizardWidgetModel* row : m_existingModelsPage->selectedModels()) {
        QVariantMap entry = remembered.value(row->fileName()).toMap();
        if (m_templateSetInfo) {
            for (const TemplateVariable& variable : m_templateSetInfo->variables())
                entry.insert(variable.name(), row->variableValue(variable.name()));
        }
        remembered.insert(row->fileName(), entry);
    }
    settings->setValue(modelVariablesKey, remembered);
}

QString WizardProject::templateSetFile() const
{
    return m_codePage ? m_codePage->templateSetFile() : QString();
}

// This is the folder remembered from the settings, not the one entered on the code page; it is
// empty if that folder no longer exists.
QString WizardProject::outputPath() const
{
    return m_rememberedOutputPath;
}

// While the project-name page is being constructed its pointer is not set yet, and the remembered
// folder serves instead; later the page's current input counts.
QString WizardProject::projectLocation() const
{
    return m_projectNamePage ? m_projectNamePage->location() : m_rememberedProjectPath;
}

int WizardProject::selectedAdditionalModelCount() const
{
    return m_existingModelsPage ? m_existingModelsPage->selectedAdditionalCount() : 0;
}

// Compares the URIs exactly, including case. The new-model page uses it to refuse a URI that a
// selected model already has.
bool WizardProject::isNamespaceUriSelected(const QString& uri) const
{
    if (!m_existingModelsPage)
        return false;
    for (const WizardWidgetModel* row : m_existingModelsPage->selectedModels()) {
        if (row->namespaceUri() == uri)
            return true;
    }
    return false;
}

// Each early return leaves the wizard open with its input intact. The base class accepts only
// after the selection check and both overwrite questions have passed, so a No to the second
// question does not leave the project half accepted.
void WizardProject::accept()
{
    // Two models of one namespace cannot both be imported.
    if (m_existingModelsPage->isInitialized()) {
        QStringList missing;
        bool duplicate = false;
        m_existingModelsPage->checkSelection(missing, &duplicate);
        if (duplicate)
            return;
    }
    // The window saves the project file and the new model over any file
    // of their names.
    const QString projectFile = m_projectNamePage->projectFilePath();
    if (QFileInfo::exists(projectFile)
        && !replaceAllowed(tr("Project already exists"),
                           tr("The project file %1 already exists. Do you want to overwrite this file?")
                               .arg(projectFile)))
        return;
    const QString path = m_newModelPage->modelFilePath();
    // wantsNewModel is tested first, because the path names no real model file when the file name
    // is empty.
    if (m_newModelPage->wantsNewModel() && QFileInfo::exists(path)
        && !replaceAllowed(tr("Model already exists"),
                           tr("The model file %1 already exists. Do you want to overwrite this file?").arg(path)))
        return;
    AbstractProjectWizard::accept();
}
