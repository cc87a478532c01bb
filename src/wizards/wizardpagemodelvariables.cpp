/*
 * Shows one row per model of an existing project so that its variables can be edited.
 * initializePage creates the rows from the project, giving each the model's own values and then,
 * for standard models, those of the template set. The rows live in m_modelsWidget, from which
 * isComplete and modelVariableValuesList read them back. They are rebuilt only when the wizard
 * names another template set.
 */
#include "wizards/wizardpagemodelvariables.h"

#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatepath.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "wizards/abstractprojectwizard.h"
#include "wizards/wizardmodelswidget.h"
#include "wizards/wizardwidgetmodel.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include <memory>

WizardPageModelVariables::WizardPageModelVariables(ProjectModel* project, QWizard* wizard)
    : AbstractWizardPage(wizard), m_layout(new QHBoxLayout(this)), m_scrollArea(new QScrollArea(this)),
      m_project(project)
{
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_scrollArea);
    setTitle(QStringLiteral("Set Model Variables"));
}

WizardPageModelVariables::~WizardPageModelVariables() = default;

void WizardPageModelVariables::initializePage()
{
    // Done first because the function can return early in two places below.
    setInitialized();
    const auto* wizard = dynamic_cast<const AbstractProjectWizard*>(ownerWizard());
    const QString file = wizard ? wizard->templateSetFile() : QString();
    // Keeps the rows, and with them the values the user has entered, while the template set is the
    // same.
    if (m_modelsWidget && file == m_builtSet)
        return;
    m_builtSet = file;
    const std::unique_ptr<TemplateSetInfo> set(TemplateSetReader().read(file));
    const QList<TemplateVariable> variables = set ? set->variables() : QList<TemplateVariable>();
    const QList<QMap<QString, QString>> options = set ? set->standardModelOptions() : QList<QMap<QString, QString>>();
    delete m_modelsWidget;
    // The scroll area takes ownership of the new widget in setWidget. The old one is deleted
    // before that; on the first visit there is none and the delete does nothing.
    m_modelsWidget = new WizardModelsWidget(variables);
    m_scrollArea->setWidget(m_modelsWidget);

    QStringList standardModels = set ? set->standardModels() : QStringList();
    for (QString& model : standardModels) {
        // Only .ua entries are resolved to a path; others stay as listed. The positions are kept,
        // because options is indexed the same way.
        if (model.endsWith(QLatin1String(".ua")))
            model = resolveTemplatePath(file, model);
    }
    QList<WizardWidgetModel*> rows;
    const QList<ProjectModelNodeModel*> models = m_project ? m_project->models() : QList<ProjectModelNodeModel*>();
    for (const ProjectModelNodeModel* model : models) {
        auto* row = new WizardWidgetModelNoCheck(variables);
        connect(row, &WizardWidgetModel::sigChanged, this, &WizardPageModelVariables::sltChanged);
        m_modelsWidget->addModel(row);
        row->setFileName(model->fileName());
        row->setChecked(true);
        const QMap<QString, QString> own = model->modelVariables();
        for (auto it = own.begin(); it != own.end(); ++it)
            row->setVariableValue(it.key(), it.value());
        rows.append(row);
    }
    // Without variables there are no values to set, and the rows are not marked as fixed either.
    if (variables.isEmpty())
        return;
    for (int i = 0; i < standardModels.size(); ++i) {
        for (WizardWidgetModel* row : std::as_const(rows)) {
            // File names are compared without regard to case, so "Models/Pump.ua" matches
            // "models/pump.ua".
            if (row->fileName().compare(standardModels.at(i), Qt::CaseInsensitive) != 0)
                continue;
            row->setFixed(true);
            // There may be fewer option maps than standard models; such a row is still fixed but
            // keeps the project's values.
            if (i >= options.size())
                continue;
            for (auto it = options.at(i).begin(); it != options.at(i).end(); ++it)
                row->setVariableValue(it.key(), it.value());
        }
    }
}

bool WizardPageModelVariables::isComplete() const
{
    // Before the first build there is nothing to fill in, so the page counts as complete.
    if (!m_modelsWidget)
        return true;
    for (QWidget* widget : m_modelsWidget->models()) {
        const auto* row = qobject_cast<const WizardWidgetModel*>(widget);
        if (row && !row->isComplete())
            return false;
    }
    return true;
}

QList<QMap<QString, QString>> WizardPageModelVariables::modelVariableValuesList() const
{
    QList<QMap<QString, QString>> values;
    if (!m_modelsWidget)
        return values;
    for (QWidget* widget : m_modelsWidget->models()) {
        const auto* row = qobject_cast<const WizardWidgetModel*>(widget);
        // A widget that is not a model row still adds an empty map, so that entry i of the result
        // belongs to entry i of models().
        values.append(row ? row->variableValues() : QMap<QString, QString>());
    }
    return values;
}

void WizardPageModelVariables::sltChanged()
{
    emit completeChanged();
}
