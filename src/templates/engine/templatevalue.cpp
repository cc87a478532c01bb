#include "templates/engine/templatevalue.h"

#include <QLocale>

namespace {

// Most operands are short decimal numbers or names: those are read here, the
// rest by the locale (a parse costs about a microsecond). True when `decided`
// is set and the text reads as `number`.
bool readPlainNumber(const QString& text, double* number, bool* decided)
{
    *decided = false;
    const qsizetype size = text.size();
    if (size == 0)
        return false;
    const char16_t first = text.at(0).unicode();
    if (first >= u'0' && first <= u'9') {
        // Up to 15 digits every value is exact in a double.
        if (size > 15)
            return false;
        double value = 0.0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10.0 + double(c - u'0');
        }
        *decided = true;
        *number = value;
        return true;
    }
    const bool letter = (first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z');
    if (!letter && first != u'_')
        return false;
    // Of the texts that start so, only "inf" and "nan" (in any case, white
    // space after them) are numbers: those are left to the locale.
    switch (first) {
    case u'e':
    case u'E':
    case u'i':
    case u'I':
    case u'n':
    case u'N':
        *decided = size < 3 || (size > 3 && !text.at(3).isSpace());
        return false;
    default:
        *decided = true;
        return false;
    }
}

} // namespace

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
    bool decided = false;
    double number = 0.0;
    bool ok = readPlainNumber(text, &number, &decided);
    if (!decided)
        number = QLocale::c().toDouble(text, &ok);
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
