#pragma once

#include "wizards/wizardpageflags.h"

#include <QMap>
#include <QString>

class ProjectModel;

// The project-variable editors filled with the open project's values; a value
// the project keeps empty comes from the defaults given.
class WizardPageProjectVariables : public WizardPageFlags
{
public:
    WizardPageProjectVariables(ProjectModel* project, const QMap<QString, QString>& defaults, QWizard* wizard);
    ~WizardPageProjectVariables() override;

    void initializePage() override;
    int nextId() const override;

private:
    QMap<QString, QString> m_defaults;
    ProjectModel* m_project;
};
