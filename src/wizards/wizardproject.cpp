#include "wizards/wizardproject.h"

#include "core/values/settingsaccessors.h"
#include "project/templatesetinfo.h"
#include "wizards/wizardpagecode.h"
#include "wizards/wizardpageflags.h"
#include "wizards/wizardpageprojectname.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>

namespace {

const QString projectGroup = QStringLiteral("Project");
const QString projectPathKey = QStringLiteral("ProjectPath");
const QString outputPathKey = QStringLiteral("OutputPath");

// A remembered folder is proposed only while it exists.
QString existingFolder(const QSettings& settings, const QString& key)
{
    const QString path = settings.value(key).toString();
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

} // namespace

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
    if (m_rememberedProjectPath.isEmpty())
        m_rememberedProjectPath = QDir::homePath();
}

void WizardProject::createPages()
{
    m_projectNamePage = new WizardPageProjectName(this);
    m_codePage = new WizardPageCode(this);
    m_flagsPage = new WizardPageFlags(this);
    setPage(ProjectNamePage, m_projectNamePage);
    setPage(CodePage, m_codePage);
    setPage(FlagsPage, m_flagsPage);
    setMinimumWidth(800);
}

void WizardProject::writeSettings()
{
    const auto settings = openUserSettings();
    settings->beginGroup(projectGroup);
    QStringList parts = m_projectNamePage->projectFilePath().split(QLatin1Char('/'));
    parts.removeLast();
    settings->setValue(projectPathKey, parts.join(QLatin1Char('/')));
    const bool codePageReached = m_codePage->isInitialized();
    if (codePageReached)
        settings->setValue(outputPathKey, m_codePage->outputDirectory());
    settings->endGroup();
}

QString WizardProject::templateSetFile() const
{
    return m_codePage ? m_codePage->templateSetFile() : QString();
}

QString WizardProject::outputPath() const
{
    return m_rememberedOutputPath;
}

QString WizardProject::projectLocation() const
{
    return m_projectNamePage ? m_projectNamePage->location() : m_rememberedProjectPath;
}

int WizardProject::selectedAdditionalModelCount() const
{
    return 0;
}

bool WizardProject::isNamespaceUriSelected(const QString&) const
{
    return false;
}

void WizardProject::accept()
{
    AbstractProjectWizard::accept();
}
