/*
 * Lets the user choose the project's template set and the output folder, starting from the values
 * the project holds. The widgets are created on the first visit, and the accessors return empty
 * strings until then. The chosen set also decides which page comes next.
 */
#include "wizards/wizardpagetemplateset.h"

#include "project/projectmodel.h"
#include "project/templatesetinfo.h"
#include "widgets/fields/darklabel.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>

WizardPageTemplateSet::WizardPageTemplateSet(ProjectModel* project, QWizard* wizard)
    : AbstractWizardPage(wizard), m_project(project)
{
}

WizardPageTemplateSet::~WizardPageTemplateSet() = default;

// The widgets are built once, so the choices made survive a return to this page.
void WizardPageTemplateSet::initializePage()
{
    if (!m_chooser)
        createWidgets();
    setInitialized();
}

void WizardPageTemplateSet::createWidgets()
{
    setTitle(QStringLiteral("Select Template Set and Output Path"));
    auto* layout = new QVBoxLayout(this);
    m_chooser = new WizardWidgetTemplateSet(m_project ? m_project->templateSet() : QString(), this);
    connect(m_chooser, &WizardWidgetTemplateSet::completeChanged, this, &WizardPageTemplateSet::sltTemplateChanged);
    layout->addWidget(m_chooser);
    layout->addWidget(new DarkLabel("Output Directory for Generated Code", this));

    QString folder = m_project ? QDir::fromNativeSeparators(m_project->outputPath()) : QString();
    // A project without an output path proposes the folder of its own file: "C:/plants/a.vo2pro"
    // gives "C:/plants". split returns at least one part, so removeLast has something to remove.
    if (folder.isEmpty() && m_project) {
        QStringList parts = QDir::fromNativeSeparators(m_project->fileName()).split(QLatin1Char('/'));
        parts.removeLast();
        folder = parts.join(QLatin1Char('/'));
    }
    m_outputFolderField = new DialogWidgetDirectory(folder, this);
    m_outputFolderField->setWhatsThis(tr("Choose the target directory of the generated code."));
    layout->addWidget(m_outputFolderField);
    connect(m_outputFolderField, &DialogWidgetDirectory::sigFileChanged, this,
            &WizardPageTemplateSet::completeChanged);
}

bool WizardPageTemplateSet::isComplete() const
{
    // Both widgets are created together, so testing the chooser also guards the folder field.
    return m_chooser && m_chooser->isComplete() && !m_outputFolderField->lineEdit()->text().isEmpty()
           && QDir(outputPath()).exists();
}

// QWizard asks for the next page repeatedly, hence the cached read. A set that cannot be read
// gives null and leads to page 2, as does one without project variables.
int WizardPageTemplateSet::nextId() const
{
    const TemplateSetInfo* set = m_templateSet.read(templateSetFile());
    return set && !set->projectVariables().isEmpty() ? 1 : 2;
}

QString WizardPageTemplateSet::templateSetFile() const
{
    return m_chooser ? m_chooser->templateSetFile() : QString();
}

QString WizardPageTemplateSet::outputPath() const
{
    return m_outputFolderField ? m_outputFolderField->text() : QString();
}

// Passes the chooser's change on, so that QWizard asks isComplete again.
void WizardPageTemplateSet::sltTemplateChanged()
{
    emit completeChanged();
}
