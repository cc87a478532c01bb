/*
 * Combines two line edits into one LocalizedText and forwards their signals as its own. Both
 * fields feed the same two slots, so a change of the locale is reported just like one of the text.
 * Reading builds the value from the current contents, with no copy kept beside them.
 */
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QHBoxLayout>
#include <QLineEdit>

DialogWidgetLocalizedText::DialogWidgetLocalizedText(QWidget* parent)
    : QWidget(parent), m_locale(new QLineEdit(this)), m_text(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_locale->setMaximumWidth(30);
    layout->addWidget(m_locale);
    layout->addWidget(m_text);
    setFocusProxy(m_text);
    for (QLineEdit* edit : {m_locale, m_text}) {
        connect(edit, &QLineEdit::textEdited, this, &DialogWidgetLocalizedText::sltTextEdited);
        connect(edit, &QLineEdit::textChanged, this, &DialogWidgetLocalizedText::sltTextChanged);
    }
}

void DialogWidgetLocalizedText::setLocalizedText(const UaLocalizedText& value)
{
    // Each field that really changes raises textChanged by itself. Receivers can thus run once
    // with the new locale beside the old text, before the second call completes the value.
    m_locale->setText(value.locale());
    m_text->setText(value.text());
}

UaLocalizedText DialogWidgetLocalizedText::localizedText() const
{
    return UaLocalizedText(m_text->text(), m_locale->text());
}

QString DialogWidgetLocalizedText::text() const
{
    return m_text->text();
}

void DialogWidgetLocalizedText::setText(const QString& text)
{
    // Replaces the text alone and leaves the locale as it is.
    m_text->setText(text);
}

QString DialogWidgetLocalizedText::locale() const
{
    return m_locale->text();
}

void DialogWidgetLocalizedText::setCompleter(QCompleter* completer)
{
    m_text->setCompleter(completer);
}

void DialogWidgetLocalizedText::setPlaceholderText(const QString& text)
{
    m_text->setPlaceholderText(text);
}

QString DialogWidgetLocalizedText::placeholderText() const
{
    return m_text->placeholderText();
}

void DialogWidgetLocalizedText::focusText()
{
    m_text->setFocus(Qt::OtherFocusReason);
}

void DialogWidgetLocalizedText::sltTextEdited(const QString& text)
{
    emit textEdited(text);
}

void DialogWidgetLocalizedText::sltTextChanged(const QString& text)
{
    emit textChanged(text);
}
