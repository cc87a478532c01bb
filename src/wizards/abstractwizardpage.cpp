/*
 * Gives a page its watermark picture, stretched to exactly 164 by 314 pixels whatever its own
 * proportions.
 */
#include "wizards/abstractwizardpage.h"

#include <QPixmap>

AbstractWizardPage::AbstractWizardPage(QWizard* wizard)
    : QWizardPage(wizard), m_ownerWizard(wizard)
{
    setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":/icons/wizard_quorvelle.bmp"))
                                            .scaled(164, 314, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
