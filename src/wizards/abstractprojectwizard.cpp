/*
 * Hands the parent to QWizard and sets no extra window flags.
 */
#include "wizards/abstractprojectwizard.h"

AbstractProjectWizard::AbstractProjectWizard(QWidget* parent)
    : QWizard(parent, Qt::WindowFlags())
{
}
