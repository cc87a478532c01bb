/*
 * Builds a question form from an icon, a text, a check box and a row of buttons. All constructors
 * end in buildForm(). With two buttons the answer is the result of exec(), accepted or rejected;
 * with a list of buttons each one accepts, and its position is kept for pressedButton().
 */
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
    buildForm({tr("&Yes"), tr("&No")}, 0, QStyle::SP_MessageBoxQuestion, true);
}

DialogAskAgain::DialogAskAgain(const QString& title, const QString& question, const QString& acceptText,
                               const QString& rejectText, int icon, QWidget* parent)
    : QDialog(parent), m_title(title), m_question(question)
{
    buildForm({acceptText, rejectText}, 0, icon, true);
}

DialogAskAgain::DialogAskAgain(const QString& title, const QString& question, const QStringList& buttonTexts,
                               int defaultIndex, int icon, QWidget* parent)
    : QDialog(parent), m_title(title), m_question(question)
{
    buildForm(buttonTexts, defaultIndex, icon, false);
}

bool DialogAskAgain::askAgain() const
{
    // The box is a child of the dialog, so read this before the dialog is destroyed. It holds the
    // user's choice after a rejection too.
    return !m_dontAskAgain->isChecked();
}

void DialogAskAgain::buildForm(const QStringList& buttonTexts, int defaultIndex, int icon, bool twoButtons)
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
    buttons->addStretch();
    QList<QPushButton*> made;
    for (const QString& text : buttonTexts) {
        auto* button = new QPushButton(text, this);
        buttons->addWidget(button);
        made.append(button);
    }
    layout->addLayout(buttons);
    // This branch needs at least two texts, which both constructors passing true supply.
    if (twoButtons) {
        connect(made.at(0), &QPushButton::clicked, this, &QDialog::accept);
        connect(made.at(1), &QPushButton::clicked, this, &QDialog::reject);
    } else {
        for (int i = 0; i < made.size(); ++i) {
            connect(made.at(i), &QPushButton::clicked, this, [this, i]() {
                // Stored before accept() ends exec(), so the caller finds it set: the last of
                // three buttons stores 2.
                m_pressed = i;
                accept();
            });
        }
    }
    // Changing window flags hides a widget that is already shown, so it is done while the form is
    // being built.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Enter answers with the default button, which holds the focus.
    if (defaultIndex >= 0 && defaultIndex < made.size()) {
        made.at(defaultIndex)->setDefault(true);
        made.at(defaultIndex)->setFocus(Qt::OtherFocusReason);
    }

    // The int is cast unchecked, so callers must pass a QStyle::StandardPixmap value. If the style
    // has no such icon, the label stays empty.
    const QIcon pixmapIcon = style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon), nullptr, this);
    if (!pixmapIcon.isNull()) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(pixmapIcon.pixmap(QSize(size, size), QIcon::Normal, QIcon::Off));
    }
}
