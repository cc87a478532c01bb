/*
 * Lets the user pick a template set and an existing output folder, and decides which page follows.
 * The form is built on the first initializePage; later visits at most refresh the proposed folder.
 * Until then the getters return empty strings and the page is incomplete. Changes in either widget
 * are passed on as completeChanged, which makes the wizard ask isComplete again.
 */
#include "wizards/wizardpagecode.h"

#include "core/values/settingsaccessors.h"
#include "project/templatesetinfo.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>

WizardPageCode::WizardPageCode(QWizard* wizard)
    : AbstractWizardPage(wizard), m_templateFolder(templateConfigPath())
{
    setTitle(tr("Generate Code"));
}

void WizardPageCode::initializePage()
{
    if (!m_formBuilt) {
        buildForm();
    } else if (m_outputFolderField->text() == m_proposedOutput) {
        // Not edited since it was proposed: it follows a Location changed
        // on the first page.
        m_outputFolderField->setText(proposedOutput());
        // Read back from the field rather than taken from proposedOutput(), so the comparison on
        // the next visit is between two texts of the same field.
        m_proposedOutput = m_outputFolderField->text();
    }
    setInitialized();
}

QString WizardPageCode::proposedOutput() const
{
    const auto* project = qobject_cast<const WizardProject*>(ownerWizard());
    if (!project)
        return QString();
    return project->outputPath().isEmpty() ? project->projectLocation() : project->outputPath();
}

void WizardPageCode::buildForm()
{
    m_formBuilt = true;
    auto* layout = new QVBoxLayout(this);
    m_chooser = new WizardWidgetTemplateSet(m_templateFolder, this);
    layout->addWidget(m_chooser);
    layout->addWidget(new DarkLabel("Output Directory for Generated Code", this));
    m_outputFolderField = new DialogWidgetDirectory(proposedOutput(), this);
    m_proposedOutput = m_outputFolderField->text();
    m_outputFolderField->setWhatsThis(tr("Choose the target directory of the generated code."));
    layout->addWidget(m_outputFolderField);
    // Connected after the field has its first text, so building the form does not emit
    // completeChanged.
    connect(m_outputFolderField, &DialogWidgetDirectory::sigFileChanged, this, &WizardPageCode::sltOutChanged);
    connect(m_chooser, &WizardWidgetTemplateSet::completeChanged, this, &WizardPageCode::completeChanged);
}

bool WizardPageCode::isComplete() const
{
    // The test for empty text is needed because QDir treats an empty path as the current
    // directory, which would pass exists().
    return m_chooser && m_chooser->isComplete() && !m_outputFolderField->lineEdit()->text().isEmpty()
           && QDir(m_outputFolderField->text()).exists();
}

int WizardPageCode::nextId() const
{
    // A set that cannot be read counts as one without project variables, so the flags page is
    // skipped.
    const TemplateSetInfo* info = m_templateSet.read(templateSetFile());
    if (info && !info->projectVariables().isEmpty())
        return WizardProject::FlagsPage;
    return WizardProject::ExistingModelsPage;
}

QString WizardPageCode::templateSetFile() const
{
    return m_chooser ? m_chooser->templateSetFile() : QString();
}

QString WizardPageCode::outputDirectory() const
{
    return m_outputFolderField ? m_outputFolderField->text() : QString();
}

void WizardPageCode::sltOutChanged(const QString&)
{
    emit completeChanged();
}
