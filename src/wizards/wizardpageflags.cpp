/*
 * Turns the project variables of the template set into editors and reads them back as text by
 * variable name. createVariableWidgets runs on each initializePage and fills two pairs of parallel
 * lists: editors with their variables, and button groups with theirs. variableValues joins each
 * pair by index, so both lists of a pair must be appended and cleared together.
 */
#include "wizards/wizardpageflags.h"

#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "wizards/abstractprojectwizard.h"
#include "wizards/variableeditors.h"
#include "wizards/wizardproject.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

namespace {

// An editor at the left of its cell, the rest of the row empty.
void addLeftAligned(QGridLayout* grid, QWidget* editor, int row)
{
    auto* cell = new QHBoxLayout;
    cell->addWidget(editor);
    cell->addStretch();
    // The grid takes ownership of the cell layout, so deleting the grid later removes it, while
    // the editor belongs to the page.
    grid->addLayout(cell, row, 1);
}

} // namespace

WizardPageFlags::WizardPageFlags(QWizard* wizard)
    : AbstractWizardPage(wizard)
{
    setTitle(tr("Project Settings"));
}

WizardPageFlags::~WizardPageFlags() = default;

void WizardPageFlags::createVariableWidgets()
{
    if (m_layout) {
        delete m_layout;
        // Searches for QObject rather than QWidget because the button groups are children of the
        // page too but are not widgets. Anything else parented directly to the page would also be
        // deleted here.
        qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
        m_groups.clear();
        m_editors.clear();
        m_editorVariables.clear();
        m_groupVariables.clear();
    }
    m_layout = new QGridLayout(this);
    // The next free grid row. String and UInt8 put label and editor in one row, Bool takes one row
    // across both columns, Radio takes one for the label and one per choice. A String, a Bool and
    // a Radio with two choices use rows 0, 1 and 2 to 4, and the next variable starts at 5.
    int row = 0;

    const auto* wizard = dynamic_cast<const AbstractProjectWizard*>(ownerWizard());
    const std::unique_ptr<TemplateSetInfo> set(
        wizard ? TemplateSetReader().read(wizard->templateSetFile()) : nullptr);
    // Leaves an empty grid, and variableValues then returns an empty map. The same happens when
    // the wizard is not an AbstractProjectWizard.
    if (!set)
        return;
    // Only the new-project wizard has a project name to start name variables.
    const bool newProject = qobject_cast<const WizardProject*>(ownerWizard()) != nullptr;
    for (const TemplateVariable& variable : set->projectVariables()) {
        switch (variable.type()) {
        case TemplateVariableType::String: {
            auto* label = new QLabel(variable.label(), this);
            label->setWhatsThis(variable.toolTip());
            m_layout->addWidget(label, row, 0);
            auto* edit = new QLineEdit(this);
            edit->setWhatsThis(variable.toolTip());
            connect(edit, &QLineEdit::textEdited, this, &WizardPageFlags::sltLineEditTextModified);
            edit->setValidator(createVariableValidator(edit));
            edit->setAccessibleName(variable.name());
            addLeftAligned(m_layout, edit, row++);
            m_editors.append(edit);
            m_editorVariables.append(variable);
            // Matches any name containing "Name" with this capitalisation, "ModelName" as well as
            // "NameSuffix". setText does not emit textEdited, so the preset does not trigger the
            // slot connected above.
            if (newProject && variable.name().contains(QLatin1String("Name")))
                edit->setText(ownerWizard()->field(QStringLiteral("ProjectName")).toString());
            break;
        }
        case TemplateVariableType::Bool: {
            auto* check = new QCheckBox(variable.label(), this);
            check->setWhatsThis(variable.toolTip());
            m_layout->addWidget(check, row++, 0, 1, 2);
            m_editors.append(check);
            m_editorVariables.append(variable);
            break;
        }
        case TemplateVariableType::Radio: {
            auto* label = new QLabel(variable.label() + QLatin1Char(':'), this);
            label->setWhatsThis(variable.toolTip());
            m_layout->addWidget(label, row++, 0);
            auto* group = new QButtonGroup(this);
            for (const QString& choice : variable.choices()) {
                auto* button = new QRadioButton(choice, this);
                m_layout->addWidget(button, row++, 0, 1, 2);
                group->addButton(button);
            }
            // A group is recorded only if it has buttons. Its first choice is ticked so that the
            // variable has a value from the start.
            if (!group->buttons().isEmpty()) {
                group->buttons().first()->setChecked(true);
                group->setObjectName(variable.name());
                m_groups.append(group);
                m_groupVariables.append(variable);
            }
            break;
        }
        case TemplateVariableType::UInt8: {
            auto* label = new QLabel(variable.label(), this);
            label->setWhatsThis(variable.toolTip());
            m_layout->addWidget(label, row, 0);
            auto* spin = new QSpinBox(this);
            spin->setWhatsThis(variable.toolTip());
            spin->setRange(0, 127);
            spin->setAccessibleName(variable.name());
            addLeftAligned(m_layout, spin, row++);
            m_editors.append(spin);
            m_editorVariables.append(variable);
            break;
        }
        }
    }
}

void WizardPageFlags::initializePage()
{
    // Whatever was entered before is lost when this runs again, even if the template set is the
    // same.
    createVariableWidgets();
    setInitialized();
}

bool WizardPageFlags::isComplete() const
{
    // No entry is mandatory, so an empty line edit does not hold up the wizard.
    return true;
}

QMap<QString, QString> WizardPageFlags::variableValues() const
{
    QMap<QString, QString> values;
    // The map has one value per name: if a name occurs twice, the later insert wins, and groups
    // are inserted after the editors.
    for (int i = 0; i < m_editors.size(); ++i)
        values.insert(m_editorVariables.at(i).name(), variableEditorValue(m_editors.at(i)));
    for (int i = 0; i < m_groups.size(); ++i) {
        const QAbstractButton* checked = m_groups.at(i)->checkedButton();
        // The value of a Radio variable is the text shown on the ticked button.
        values.insert(m_groupVariables.at(i).name(), checked ? checked->text() : QString());
    }
    return values;
}

void WizardPageFlags::sltLineEditTextModified(const QString&)
{
    emit completeChanged();
}
