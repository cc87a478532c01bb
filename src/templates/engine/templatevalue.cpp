#include "templates/engine/templatevalue.h"

#include <QLocale>

void Value::setNumber(double number)
{
    m_text.clear();
    m_kind = Number;
    m_number = number;
}

void Value::setText(const QString& text)
{
    m_kind = Text;
    m_number = 0.0;
    m_text = text;
}

void Value::setFromText(const QString& text)
{
    if (text == QLatin1String("true")) {
        setNumber(1.0);
        return;
    }
    if (text == QLatin1String("false")) {
        setNumber(0.0);
        return;
    }
    if (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        setText(text.size() > 1 ? text.mid(1, text.size() - 2) : QString());
        return;
    }
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (ok) {
        setNumber(number);
        return;
    }
    setText(text);
}

void Value::clear()
{
    m_kind = Empty;
    m_number = 0.0;
    m_text.clear();
}

bool Value::isTrue() const
{
    switch (m_kind) {
    case Number:
        return m_number != 0.0;
    case Text:
        return !m_text.isEmpty();
    default:
        return false;
    }
}

QString Value::toString() const
{
    switch (m_kind) {
    case Number:
        return QString::number(m_number, 'g', 6);
    case Text:
        return m_text;
    default:
        return QString();
    }
}

bool Value::operator==(const Value& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Number:
        return m_number == other.m_number;
    case Text:
        return m_text == other.m_text;
    default:
        return true;
    }
}

bool Value::operator<(const Value& other) const
{
    if (m_kind != other.m_kind)
        return m_kind < other.m_kind;
    switch (m_kind) {
    case Number:
        return m_number < other.m_number;
    case Text:
        // UTF-16 order differs from UTF-8 byte order above the surrogates.
        return m_text.toUtf8() < other.m_text.toUtf8();
    default:
        return false;
    }
}
