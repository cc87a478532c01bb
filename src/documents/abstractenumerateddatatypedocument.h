#pragma once

#include "core/values/uaenumvaluetype.h"
#include "core/values/ualocalizedtext.h"
#include "documents/abstractdatatypedocument.h"

class QRadioButton;

// The base of the documents that add and change an enumeration: the
// children page becomes the table of values with the three numbering
// buttons above it, and the documents get the checks and writers of the
// values: EnumStrings for 0, 1, 2, ... without descriptions, else
// EnumValues, and the enumeration definition, all from the same rows.
class AbstractEnumeratedDataTypeDocument : public AbstractDataTypeDocument
{
    Q_OBJECT
public:
    explicit AbstractEnumeratedDataTypeDocument(QWidget* parent = nullptr);

    // The own flag or the value table's; the references do not count.
    bool isModified() const override;

    QRadioButton* ascendingButton() const { return m_ascending; }
    QRadioButton* maskButton() const { return m_mask; }
    QRadioButton* gapsButton() const { return m_gaps; }

    // A row with a name exists.
    bool hasEnumValues() const;
    void warnNoEnumValues();
    // The named rows, in order, are not 0, 1, 2, ... or one has a
    // description.
    bool needsEnumValues() const;
    QList<UaLocalizedText> enumStrings() const;
    QList<UaEnumValueType> enumValues() const;
    void createEnumStringsProperty(RoDidiNode* dataType, const QList<UaLocalizedText>& strings);
    void createEnumValuesProperty(RoDidiNode* dataType, const QList<UaEnumValueType>& values);
    void buildEnumDefinition(UaDataType* dataType) const;

protected slots:
    void sltClicked(const QModelIndex& index) override;

private:
    // The property variable of the values, below the DataType.
    void createValuesProperty(RoDidiNode* dataType, const QString& name, const UaNodeId& valueDataType,
                              const UaValue& value, int count);

    QRadioButton* m_ascending = nullptr;
    QRadioButton* m_mask = nullptr;
    QRadioButton* m_gaps = nullptr;
};
