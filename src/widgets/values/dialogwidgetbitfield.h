#pragma once

#include "core/values/uaoptionset.h"
#include "core/values/uavalue.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QStandardItem;
class QStandardItemModel;

// The value of an option-set DataType as a drop-down list of named bits with
// a summary of the checked ones. Bits that no row names are kept as they
// came and written back unchanged.
class DialogWidgetBitfield : public QWidget
{
    Q_OBJECT

public:
    DialogWidgetBitfield(const UaNodeId& dataTypeId, QWidget* parent = nullptr);

    UaValue value() const;
    void setValue(const UaValue& value);

    void setByte(quint8 mask);
    void setUInt16(quint16 mask);
    void setUInt32(quint32 mask);
    void setUInt64(quint64 mask);
    void setOptionSet(const UaOptionSet& set);
    UaOptionSet optionSet() const;

    int rowCount() const;
    bool isRowChecked(int row) const;
    void setRowChecked(int row, bool checked);
    QString summaryText() const;
    QComboBox* comboBox() const { return m_combo; }

    // Whether the DataType is OptionSet (i=12755) or below it.
    static bool isOptionSetStructure(const UaNodeId& dataTypeId);

signals:
    void bitfieldChanged();

private slots:
    void sltItemChanged(QStandardItem* item);
    void sltTextChangedWorkaround(const QString& text);

private:
    void updateText();
    // The value type's width in bits; 0 for an OptionSet structure.
    int width() const;
    void setMask(quint64 mask, int width);
    quint64 mask() const;

    UaNodeId m_dataTypeId;
    int m_valueType;
    QComboBox* m_combo;
    QStandardItemModel* m_model;
    QLineEdit* m_summary = nullptr;
    // Bits of the last value set that no row stands for.
    quint64 m_hiddenMask = 0;
    QByteArray m_hiddenBytes;
};
