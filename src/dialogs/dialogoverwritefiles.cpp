#include "dialogs/dialogoverwritefiles.h"

#include "widgets/fields/dialogrows.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

DialogOverwriteFiles::DialogOverwriteFiles(const QString& filePath, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("File already exists"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* questionRow = new QHBoxLayout;
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    questionRow->addWidget(icon);
    // The folder is the project's output folder; the name is what counts.
    const QString name = filePath.section(QLatin1Char('/'), -1);
    auto* question = new QLabel(tr("Do you want to overwrite the file %1?").arg(name), this);
    question->setTextFormat(Qt::PlainText);
    questionRow->addWidget(question);
    layout->addLayout(questionRow);

    m_implementationFiles = new QCheckBox(tr("Overwrite Implementation Files"), this);
    layout->addWidget(m_implementationFiles);
    m_dontAskAgain = new QCheckBox(tr("Don't ask again"), this);
    layout->addWidget(m_dontAskAgain);

    QList<QPushButton*> buttons;
    layout->addLayout(dialogButtonRow(this, {tr("&Yes"), tr("YesTo&All"), tr("&No"), tr("NoToAll")}, buttons));
    QPushButton* yes = buttons.at(0);
    QPushButton* yesToAll = buttons.at(1);
    QPushButton* no = buttons.at(2);
    QPushButton* noToAll = buttons.at(3);
    connect(yes, &QPushButton::clicked, this, &DialogOverwriteFiles::sltYesClicked);
    connect(yesToAll, &QPushButton::clicked, this, &DialogOverwriteFiles::sltYesToAllClicked);
    connect(no, &QPushButton::clicked, this, &DialogOverwriteFiles::sltNoClicked);
    connect(noToAll, &QPushButton::clicked, this, &DialogOverwriteFiles::sltNoToAllClicked);
    // Enter right away answers "YesTo&All".
    yesToAll->setDefault(true);
    yesToAll->setFocus(Qt::OtherFocusReason);
}

void DialogOverwriteFiles::setOverwriteImplementationFiles(bool on)
{
    m_implementationFiles->setChecked(on);
}

bool DialogOverwriteFiles::overwriteImplementationFiles() const
{
    return m_implementationFiles->isChecked();
}

bool DialogOverwriteFiles::dontAskAgain() const
{
    return m_dontAskAgain->isChecked();
}

void DialogOverwriteFiles::sltYesClicked()
{
    m_answer = Yes;
    accept();
}

void DialogOverwriteFiles::sltYesToAllClicked()
{
    m_answer = m_implementationFiles->isChecked() ? YesToAllWithImplementationFiles : YesToAll;
    accept();
}

void DialogOverwriteFiles::sltNoClicked()
{
    m_answer = No;
    accept();
}

void DialogOverwriteFiles::sltNoToAllClicked()
{
    m_answer = NoToAll;
    accept();
}
