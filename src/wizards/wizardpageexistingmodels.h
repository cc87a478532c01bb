#pragma once

#include "project/templatevariable.h"
#include "wizards/abstractwizardpage.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class WizardModelsWidget;
class WizardWidgetModel;

// Page 3 of the new-project wizard: the models a project can be based on,
// one row each: the template set's standard models (the first ticked and
// fixed), the other models of the program's models folder, and models the
// user browsed for in this or earlier runs. Ticking a model checks that no
// namespace comes twice and offers the models it needs; the checks advise,
// the wizard refuses only a namespace chosen twice.
class WizardPageExistingModels : public AbstractWizardPage
{
    Q_OBJECT
public:
    explicit WizardPageExistingModels(QWizard* wizard);
    // Remembers the browsed models ("LastUserDefinedModels").
    ~WizardPageExistingModels() override;

    void initializePage() override;
    bool isComplete() const override;

    // (Re)builds the rows for the template set last taken.
    void buildModelList();
    // The ticked rows, each before the first row that needs it.
    QList<WizardWidgetModel*> selectedModels() const;
    // Ticked rows that are not standard models of the set.
    int selectedAdditionalCount() const;
    QList<TemplateVariable> modelVariables() const { return m_modelVariables; }

    // Whether the ticked rows are consistent: no namespace twice (each second
    // one shown, and `duplicate` set) and none missing. `missing` gathers the
    // URIs needed that no ticked row defines.
    bool checkSelection(QStringList& missing, bool* duplicate = nullptr);
    void selectRequiredModels(QStringList& missing);
    static void sortByDependencies(QList<WizardWidgetModel*>& list);

    QList<WizardWidgetModel*> rows() const { return m_rows; }
    QStringList userModels() const { return m_userModels; }
    WizardModelsWidget* modelsWidget() const { return m_modelsWidget; }
    QPushButton* findButton() const { return m_findButton; }

private slots:
    void sltChanged();
    void sltSelectionChanged();
    void sltFindModel();
    void sltModelRemoved(const QString& fileName);

private:
    WizardWidgetModel* createRow(const QString& file, const QList<TemplateVariable>& variables);
    void connectRow(WizardWidgetModel* row);
    void restoreModelVariables(int firstRememberedRow);

    QString m_templateSetPath;
    QList<WizardWidgetModel*> m_rows;
    WizardModelsWidget* m_modelsWidget = nullptr;
    QStringList m_userModels;
    QList<TemplateVariable> m_modelVariables;
    QVBoxLayout* m_layout = nullptr;
    QPushButton* m_findButton = nullptr;
    QString m_lastBrowsedFile;
};
