#pragma once

#include "wizards/abstractprojectwizard.h"

#include <QMap>
#include <QString>

class ProjectModel;
class WizardPageModelVariables;
class WizardPageProjectVariables;
class WizardPageTemplateSet;

// Changes the open project's template set, output folder and variables. The
// project stays as it is while the wizard runs; applyToProject, called after
// the wizard was accepted, writes the choices into it.
class WizardTemplateSet : public AbstractProjectWizard
{
    Q_OBJECT
public:
    // The project-variable editors start from `defaults` where the project
    // keeps no value.
    WizardTemplateSet(ProjectModel* project, const QMap<QString, QString>& defaults, QWidget* parent = nullptr);
    ~WizardTemplateSet() override;

    QString templateSetFile() const override;
    // False, changing nothing, when the chosen set cannot be read.
    bool applyToProject();

    WizardPageTemplateSet* templateSetPage() const { return m_page0; }
    WizardPageProjectVariables* projectVariablesPage() const { return m_page1; }
    WizardPageModelVariables* modelVariablesPage() const { return m_page2; }

private:
    void createPages();

    ProjectModel* m_project;
    WizardPageTemplateSet* m_page0 = nullptr;
    WizardPageProjectVariables* m_page1 = nullptr;
    WizardPageModelVariables* m_page2 = nullptr;
    QMap<QString, QString> m_defaults;
};

// Runs the wizard modally over the project; true when it was accepted (the
// choices are then applied).
bool runTemplateSetWizardDialog(ProjectModel* project, const QMap<QString, QString>& defaults, QWidget* parent);
