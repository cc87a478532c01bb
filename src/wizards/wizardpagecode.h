#pragma once

#include "wizards/abstractwizardpage.h"
#include "wizards/templatesetcache.h"

class DialogWidgetDirectory;
class WizardWidgetTemplateSet;

// Page 1 of the new-project wizard: the template set that drives code
// generation and the folder generated code goes to. The project-variables
// page follows only when the set has project variables.
class WizardPageCode : public AbstractWizardPage
{
    Q_OBJECT
public:
    explicit WizardPageCode(QWizard* wizard);

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

    // The chooser's checked set; empty before the form exists.
    QString templateSetFile() const;
    QString outputDirectory() const;

    WizardWidgetTemplateSet* chooser() const { return m_chooser; }
    DialogWidgetDirectory* outputFolderField() const { return m_outputFolderField; }
    const TemplateSetCache& templateSetCache() const { return m_templateSet; }

private slots:
    void sltOutChanged(const QString& text);

private:
    void buildForm();
    // The remembered output folder, else the project's Location.
    QString proposedOutput() const;

    WizardWidgetTemplateSet* m_chooser = nullptr;
    DialogWidgetDirectory* m_outputFolderField = nullptr;
    QString m_templateFolder;
    // The field's text as last proposed: while it shows that, the user has
    // not chosen a folder of their own.
    QString m_proposedOutput;
    bool m_formBuilt = false;
    mutable TemplateSetCache m_templateSet;
};
