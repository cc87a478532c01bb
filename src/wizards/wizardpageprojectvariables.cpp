/*
 * Fills the project-variable editors of the base page with values from the open project or, where
 * those are empty, from the given defaults. The template set is read again to learn the variables'
 * order and types.
 */
#include "wizards/wizardpageprojectvariables.h"

#include "project/projectmodel.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "wizards/abstractprojectwizard.h"
#include "wizards/variableeditors.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <memory>

// The project is kept as a plain pointer and not owned; when it is null the editors keep what the
// base page gave them.
WizardPageProjectVariables::WizardPageProjectVariables(ProjectModel* project,
                                                       const QMap<QString, QString>& defaults, QWizard* wizard)
    : WizardPageFlags(wizard), m_defaults(defaults), m_project(project)
{
    setTitle(QStringLiteral("Set Project Variables"));
}

WizardPageProjectVariables::~WizardPageProjectVariables() = default;

void WizardPageProjectVariables::initializePage()
{
    // The editors and button groups filled below belong to the base page, so its initialization
    // comes first.
    WizardPageFlags::initializePage();
    const auto* wizard = dynamic_cast<const AbstractProjectWizard*>(ownerWizard());
    const std::unique_ptr<TemplateSetInfo> set(
        wizard ? TemplateSetReader().read(wizard->templateSetFile()) : nullptr);
    if (!set || !m_project)
        return;
    const QList<QWidget*> editors = this->editors();
    const QList<QButtonGroup*> groups = this->groups();
    // Two cursors walk the base page's lists in step with the variables. For a String, a Radio
    // with options and another String, the values go to editor 0, group 0 and editor 1. This holds
    // only while the base page lists them in the order of projectVariables().
    int editor = 0;
    int group = 0;
    for (const TemplateVariable& variable : set->projectVariables()) {
        QString value = m_project->projectVariable(variable.name());
        if (value.isEmpty() && m_defaults.contains(variable.name()))
            value = m_defaults.value(variable.name());
        if (variable.type() != TemplateVariableType::Radio) {
            if (editor < editors.size())
                setVariableEditorValue(editors.at(editor++), value);
            continue;
        }
        // A Radio variable without options has no group of its own.
        if (variable.choices().isEmpty() || group >= groups.size())
            continue;
        for (QAbstractButton* button : groups.at(group++)->buttons()) {
            // Options are matched by their exact text; a value that matches none leaves the
            // group's selection untouched.
            if (button->text() == value) {
                button->setChecked(true);
                break;
            }
        }
    }
}

int WizardPageProjectVariables::nextId() const
{
    return 2;
}
