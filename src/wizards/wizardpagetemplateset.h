#pragma once

#include "wizards/abstractwizardpage.h"
#include "wizards/templatesetcache.h"

class DialogWidgetDirectory;
class ProjectModel;
class WizardWidgetTemplateSet;

// The first page of the template-set wizard: the project's template set and
// the folder of its generated code.
class WizardPageTemplateSet : public AbstractWizardPage
{
    Q_OBJECT
public:
    WizardPageTemplateSet(ProjectModel* project, QWizard* wizard);
    ~WizardPageTemplateSet() override;

    void initializePage() override;
    bool isComplete() const override;
    // The project-variables page when the set has project variables, else the
    // model-variables page.
    int nextId() const override;

    QString templateSetFile() const;
    // Cleaned, "/" separators and a trailing "/".
    QString outputPath() const;

    WizardWidgetTemplateSet* chooser() const { return m_chooser; }
    DialogWidgetDirectory* outputFolderField() const { return m_outputFolderField; }

private slots:
    void sltTemplateChanged();

private:
    void createWidgets();

    WizardWidgetTemplateSet* m_chooser = nullptr;
    ProjectModel* m_project;
    DialogWidgetDirectory* m_outputFolderField = nullptr;
    mutable TemplateSetCache m_templateSet;
};
