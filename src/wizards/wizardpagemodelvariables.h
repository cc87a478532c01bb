#pragma once

#include "wizards/abstractwizardpage.h"

#include <QList>
#include <QMap>
#include <QString>

class ProjectModel;
class QHBoxLayout;
class QScrollArea;
class WizardModelsWidget;

// One row per model of the open project with an editor per model variable
// of the wizard's template set. The rows are rebuilt only when the set
// changed, so typed values survive going back and forth.
class WizardPageModelVariables : public AbstractWizardPage
{
    Q_OBJECT
public:
    WizardPageModelVariables(ProjectModel* project, QWizard* wizard);
    ~WizardPageModelVariables() override;

    void initializePage() override;
    // Every String variable of every model holds a value.
    bool isComplete() const override;

    // Entry i belongs to the project's model i.
    QList<QMap<QString, QString>> modelVariableValuesList() const;

    WizardModelsWidget* modelsWidget() const { return m_modelsWidget; }

private slots:
    void sltChanged();

private:
    QHBoxLayout* m_layout;
    QScrollArea* m_scrollArea;
    ProjectModel* m_project;
    WizardModelsWidget* m_modelsWidget = nullptr;
    QString m_builtSet;
};
