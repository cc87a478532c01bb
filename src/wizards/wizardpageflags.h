#pragma once

#include "project/templatevariable.h"
#include "wizards/abstractwizardpage.h"

#include <QList>
#include <QMap>
#include <QString>

class QButtonGroup;
class QGridLayout;

// One editor per project variable of the wizard's template set: a line edit
// (String), a check box (Bool), a group of radio buttons (Radio) or a spin box
// of 0 to 127 (UInt8). It is rebuilt each time the page is entered.
class WizardPageFlags : public AbstractWizardPage
{
    Q_OBJECT
public:
    explicit WizardPageFlags(QWizard* wizard);
    ~WizardPageFlags() override;

    // Drops what the page shows and builds the editors of the set the wizard
    // names now; none when it cannot be read.
    void createVariableWidgets();

    void initializePage() override;
    bool isComplete() const override;

    // Name to value text: the editors in order, then the groups (a Radio
    // variable without options has no group and no value).
    QMap<QString, QString> variableValues() const;

    QList<QWidget*> editors() const { return m_editors; }
    QList<QButtonGroup*> groups() const { return m_groups; }

protected:
    QList<TemplateVariable> editorVariables() const { return m_editorVariables; }
    QList<TemplateVariable> groupVariables() const { return m_groupVariables; }

private slots:
    void sltLineEditTextModified(const QString& text);

private:
    QGridLayout* m_layout = nullptr;
    QList<QButtonGroup*> m_groups;
    QList<QWidget*> m_editors;
    QList<TemplateVariable> m_editorVariables;
    QList<TemplateVariable> m_groupVariables;
};
