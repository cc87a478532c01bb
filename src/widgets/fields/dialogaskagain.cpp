#include "widgets/fields/dialogaskagain.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogAskAgain::DialogAskAgain(const QString& title, const QString& question, QWidget* parent)
    : QDialog(parent), m_title(title), m_question(question)
{
    buildForm(tr("&Yes"), tr("&No"), QStyle::SP_MessageBoxQuestion);
}

DialogAskAgain::DialogAskAgain(const QString& title, const QString& question, const QString& acceptText,
                               const QString& rejectText, int icon, QWidget* parent)
    : QDialog(parent), m_title(title), m_question(question)
{
    buildForm(acceptText, rejectText, icon);
}

bool DialogAskAgain::askAgain() const
{
    return !m_dontAskAgain->isChecked();
}

void DialogAskAgain::buildForm(const QString& acceptText, const QString& rejectText, int icon)
{
    auto* layout = new QVBoxLayout(this);
    auto* questionRow = new QHBoxLayout;
    auto* iconLabel = new QLabel(this);
    auto* questionLabel = new QLabel(m_question, this);
    questionRow->addWidget(iconLabel);
    questionRow->addWidget(questionLabel);
    layout->addLayout(questionRow);
    setWindowTitle(m_title);

    m_dontAskAgain = new QCheckBox(tr("Don't ask again"), this);
    layout->addWidget(m_dontAskAgain);
    auto* buttons = new QHBoxLayout;
    auto* acceptButton = new QPushButton(acceptText, this);
    auto* rejectButton = new QPushButton(rejectText, this);
    buttons->addStretch();
    buttons->addWidget(acceptButton);
    buttons->addWidget(rejectButton);
    layout->addLayout(buttons);
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(rejectButton, &QPushButton::clicked, this, &QDialog::reject);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Enter answers with the accept button, which holds the focus.
    acceptButton->setFocus(Qt::OtherFocusReason);

    const QIcon pixmapIcon = style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon), nullptr, this);
    if (!pixmapIcon.isNull()) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(pixmapIcon.pixmap(QSize(size, size), QIcon::Normal, QIcon::Off));
    }
}
