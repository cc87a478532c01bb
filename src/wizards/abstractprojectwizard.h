#pragma once

#include <QString>
#include <QWizard>

// The base of the project wizards: their pages work with the template set it
// answers.
class AbstractProjectWizard : public QWizard
{
public:
    explicit AbstractProjectWizard(QWidget* parent = nullptr);

    // The template-set file (*.vo2set) the pages work with; empty while none
    // is chosen.
    virtual QString templateSetFile() const = 0;
};
