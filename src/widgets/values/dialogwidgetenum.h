#pragma once

#include "core/values/uanodeid.h"

#include <QWidget>

class QComboBox;

// A scalar value of an enumeration DataType, chosen by name from its
// EnumStrings or EnumValues. A number that no entry carries is shown as an
// entry of its own, so that it is written back as it came.
class DialogWidgetEnum : public QWidget
{
    Q_OBJECT

public:
    DialogWidgetEnum(const UaNodeId& dataTypeId, QWidget* parent = nullptr);

    // -1 when no entry is current.
    int enumValue() const;
    void setEnumValue(int value);

    QComboBox* comboBox() const { return m_combo; }

signals:
    void enumChanged();

public slots:
    void sltCurrentIndexChanged();

private:
    UaNodeId m_dataTypeId;
    QComboBox* m_combo;
    // The position of the entry made for a number no entry carried; -1 for none.
    int m_extraEntry = -1;
};
