#pragma once

#include <QMap>
#include <QString>

#include <functional>

class ProjectModel;

// The wizard that changes a project's template set and variables belongs to
// a layer above this one, which registers it here. Until one is registered,
// every run answers as a cancelled wizard.

// Runs the wizard on the project, its variable editors starting from
// `variables`; true when it was accepted and its choices were applied.
using TemplateSetWizard = std::function<bool(ProjectModel* project, const QMap<QString, QString>& variables)>;
void setTemplateSetWizard(TemplateSetWizard wizard);
bool runTemplateSetWizard(ProjectModel* project, const QMap<QString, QString>& variables);
