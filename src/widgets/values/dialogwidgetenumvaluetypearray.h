#pragma once

#include "core/values/uaenumvaluetype.h"

#include <QList>
#include <QWidget>

class DialogWidgetGenericValue;

// An array of EnumValueType structures (the EnumValues of an enumeration),
// edited in the generic structure editor: each element goes through the
// binary form into a generic structure value and back.
class DialogWidgetEnumValueTypeArray : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetEnumValueTypeArray(QWidget* parent = nullptr);

    void setEnumValues(const QList<UaEnumValueType>& values);
    QList<UaEnumValueType> enumValues() const;

    DialogWidgetGenericValue* genericEditor() const { return m_inner; }

signals:
    void valueChanged();

private slots:
    void sltInnerValueChanged();

private:
    DialogWidgetGenericValue* m_inner;
};
