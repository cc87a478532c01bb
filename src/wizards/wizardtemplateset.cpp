#include "wizards/wizardtemplateset.h"

#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "wizards/wizardpagemodelvariables.h"
#include "wizards/wizardpageprojectvariables.h"
#include "wizards/wizardpagetemplateset.h"

#include <memory>

WizardTemplateSet::WizardTemplateSet(ProjectModel* project, const QMap<QString, QString>& defaults, QWidget* parent)
    : AbstractProjectWizard(parent), m_project(project), m_defaults(defaults)
{
    createPages();
    setWindowTitle(QStringLiteral("Project Settings"));
    setWizardStyle(QWizard::ClassicStyle);
}

WizardTemplateSet::~WizardTemplateSet() = default;

void WizardTemplateSet::createPages()
{
    m_page0 = new WizardPageTemplateSet(m_project, this);
    m_page1 = new WizardPageProjectVariables(m_project, m_defaults, this);
    m_page2 = new WizardPageModelVariables(m_project, this);
    setPage(0, m_page0);
    setPage(1, m_page1);
    setPage(2, m_page2);
    setMinimumWidth(800);
}

QString WizardTemplateSet::templateSetFile() const
{
    return m_page0 ? m_page0->templateSetFile() : QString();
}

bool WizardTemplateSet::applyToProject()
{
    const QString file = templateSetFile();
    const std::unique_ptr<TemplateSetInfo> set(TemplateSetReader().read(file));
    if (!set || !m_project)
        return false;
    m_project->setTemplateSetDescription(set->description());
    QList<TemplateVariable> stringVariables;
    for (const TemplateVariable& variable : set->variables()) {
        if (variable.type() == TemplateVariableType::String)
            stringVariables.append(variable);
    }
    m_project->setTemplateVariables(stringVariables);
    m_project->setMasterTemplate(resolveTemplatePath(file, set->masterTemplate()));
    if (m_project->templateSet() != file) {
        m_project->setTemplateSet(file);
        QStringList baseModels;
        for (const QString& model : set->standardModels()) {
            const QString path = resolveTemplatePath(file, model);
            if (ProjectModelNodeModel* entry = m_project->findModel(path)) {
                baseModels.append(path);
                entry->setGenerate(false);
            }
        }
        ProjectModel::setBaseModelFiles(baseModels);
    }
    m_project->setOutputPath(m_page0->outputPath());
    ProjectModel::clearModelVariables();
    m_project->setProjectVariables(set->projectVariables().isEmpty() ? QMap<QString, QString>()
                                                                     : m_page1->variableValues());
    const QList<QMap<QString, QString>> modelValues = m_page2->modelVariableValuesList();
    const QList<ProjectModelNodeModel*> models = m_project->models();
    for (int i = 0; i < models.size(); ++i) {
        models.at(i)->clearModelVariables();
        if (i >= modelValues.size())
            continue;
        for (auto it = modelValues.at(i).begin(); it != modelValues.at(i).end(); ++it)
            models.at(i)->setModelVariable(it.key(), it.value());
    }
    return true;
}

bool runTemplateSetWizardDialog(ProjectModel* project, const QMap<QString, QString>& defaults, QWidget* parent)
{
    WizardTemplateSet wizard(project, defaults, parent);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    wizard.applyToProject();
    return true;
}
