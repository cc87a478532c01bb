#include "wizards/abstractwizardpage.h"

#include <QPixmap>

AbstractWizardPage::AbstractWizardPage(QWizard* wizard)
    : QWizardPage(wizard), m_ownerWizard(wizard)
{
    const QPixmap watermark(QStringLiteral(":/icons/wizard_quorvelle.bmp"));
    if (!watermark.isNull())
        setPixmap(QWizard::WatermarkPixmap,
                  watermark.scaled(164, 314, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
