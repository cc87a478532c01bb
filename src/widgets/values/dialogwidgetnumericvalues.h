#pragma once

#include "core/values/uavalue.h"

#include <QLineEdit>
#include <QStringList>

// The one-line field of Boolean, number and String values, scalar or as an
// array of comma-separated elements. Text that its kind cannot hold is drawn
// red and never converted: the field then answers the value it was given.
class DialogWidgetNumericValues : public QLineEdit
{
    Q_OBJECT

public:
    DialogWidgetNumericValues(UaValue::ValueType kind, int valueRank, QWidget* parent = nullptr);

    void setMaxStringLength(quint32 length);
    void setType(UaValue::ValueType kind);
    void setValueRank(int valueRank);

    void setValue(const UaValue& value);
    // The given value while the text is still the one it was shown as, so
    // that nothing is lost to the text form (String elements holding ",").
    UaValue value() const;
    // The value the text reads as, whatever was given.
    UaValue parsedValue() const { return parsed(); }
    // Ranks above 0 with valid text: the element count.
    QList<quint32> arrayDimensions() const;

    bool isValid() const { return m_valid; }
    // Why the text does not pass, for the message that refuses it: the
    // element, and whether it is no number of the kind or out of its range.
    // Empty while the text passes.
    QString problem() const;
    UaValue::ValueType type() const { return m_kind; }
    int valueRank() const { return m_valueRank; }

    // The kinds this field edits.
    static bool handlesKind(int kind);
    // The shortest text that reads back to the same number.
    static QString doubleText(double value);
    static QString floatText(float value);
    // The elements of a list text: one split for checking, reading and
    // counting. The empty text has none.
    static QStringList splitElements(const QString& text);

public slots:
    void sltTextChanged(const QString& text);

private:
    bool listMode() const { return m_valueRank >= 0; }
    bool elementPasses(const QString& element) const;
    QString elementProblem(const QString& element) const;
    bool textPasses(const QString& text) const;
    QString scalarText(const UaValue& value) const;
    QString listText(const UaValue& value) const;
    UaValue parsed() const;

    UaValue m_stored;
    bool m_valid = false;
    // The text is the one setValue wrote, unchanged since.
    bool m_showsStored = false;
    bool m_settingText = false;
    UaValue::ValueType m_kind;
    int m_valueRank;
    quint32 m_maxStringLength = 0;
};
