#pragma once

#include <QString>

// An operand of a template condition: nothing, a number or a text. Values of
// different kinds are unequal and ordered empty < number < text.
class Value
{
public:
    enum Kind { Empty = 0, Number = 1, Text = 2 };

    Value() = default;
    explicit Value(double number) : m_kind(Number), m_number(number) {}
    explicit Value(const QString& text) : m_kind(Text), m_text(text) {}

    int kind() const { return m_kind; }
    double number() const { return m_number; }
    const QString& text() const { return m_text; }

    void setNumber(double number);
    void setText(const QString& text);
    // "true" and "false" become 1 and 0, a quoted text its inside, a text that
    // reads as a number (C locale) that number, anything else the text.
    void setFromText(const QString& text);
    void clear();

    // A number other than 0, a text that is not empty.
    bool isTrue() const;
    // A number with six significant digits ('g'), a text as it is.
    QString toString() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }
    // Texts compare byte by byte in UTF-8.
    bool operator<(const Value& other) const;
    bool operator>(const Value& other) const { return other < *this; }
    bool operator<=(const Value& other) const { return *this < other || *this == other; }
    bool operator>=(const Value& other) const { return *this > other || *this == other; }

private:
    int m_kind = Empty;
    double m_number = 0.0;
    QString m_text;
};
