#pragma once

#include <QWizardPage>

// The base of every page of the project wizards. A page keeps its wizard
// from construction (it builds parts of its form before the wizard has taken
// it over) and says whether the user has reached it.
class AbstractWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    explicit AbstractWizardPage(QWizard* wizard);

    QWizard* ownerWizard() const { return m_ownerWizard; }
    // Set by initializePage(), the first time the user reaches the page.
    bool isInitialized() const { return m_initialized; }

protected:
    void setInitialized() { m_initialized = true; }

private:
    QWizard* m_ownerWizard;
    bool m_initialized = false;
};
