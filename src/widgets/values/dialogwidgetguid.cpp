/*
 * Keeps a GUID as the text of a line edit, which is the single source for guid(). Typing,
 * setGuid() and the button all end in textChanged, where sltEdited() renews the validity, the red
 * marking and the signal; setting the text already shown raises nothing.
 */
#include "widgets/values/dialogwidgetguid.h"

#include "widgets/fields/fieldpalette.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool isGuidText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    if (!QUuid::fromString(trimmed).isNull())
        return true;
    // The null GUID parses to the same as garbage: compare its text forms.
    const QString lower = trimmed.toLower();
    // Both spellings of the all-zero GUID are accepted here, with and without braces.
    return lower == QUuid().toString() || lower == QUuid().toString(QUuid::WithoutBraces);
}

} // namespace

DialogWidgetGuid::DialogWidgetGuid(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_generate(new QPushButton(tr("Generate"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    layout->addWidget(m_generate);
    setFocusProxy(m_edit);
    connect(m_generate, &QPushButton::clicked, this, &DialogWidgetGuid::sltGenerate);
    connect(m_edit, &QLineEdit::textChanged, this, &DialogWidgetGuid::sltEdited);
}

QUuid DialogWidgetGuid::guid() const
{
    // Trimmed in the same way as in isGuidText(), so a text accepted with blanks around it also
    // reads as that GUID.
    return QUuid::fromString(m_edit->text().trimmed());
}

void DialogWidgetGuid::setGuid(const QUuid& guid)
{
    m_edit->setText(guid.toString());
}

void DialogWidgetGuid::sltGenerate()
{
    m_edit->setText(QUuid::createUuid().toString());
}

void DialogWidgetGuid::sltEdited(const QString& text)
{
    m_valid = isGuidText(text);
    markValid(m_edit, m_valid);
    emit valueChanged();
}
