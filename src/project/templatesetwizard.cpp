/*
 * Keeps one process-wide wizard function and forwards runs to it; setting a new one replaces the
 * old, and an empty one makes runs answer false.
 */
#include "project/templatesetwizard.h"

namespace {

TemplateSetWizard& registered()
{
    static TemplateSetWizard wizard;
    return wizard;
}

} // namespace

void setTemplateSetWizard(TemplateSetWizard wizard)
{
    registered() = std::move(wizard);
}

bool runTemplateSetWizard(ProjectModel* project, const QMap<QString, QString>& variables)
{
    return registered() ? registered()(project, variables) : false;
}
