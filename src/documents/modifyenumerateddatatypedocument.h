#pragma once

#include "documents/abstractenumerateddatatypedocument.h"

// Changes an enumeration: its attributes and namespace, and from the value
// table its EnumStrings or EnumValues property and its definition.
class ModifyEnumeratedDataTypeDocument : public AbstractEnumeratedDataTypeDocument
{
    Q_OBJECT
public:
    explicit ModifyEnumeratedDataTypeDocument(RoDidiNode* dataType, QWidget* parentWidget = nullptr);

    RoDidiNode* enumStringsProperty() const;
    RoDidiNode* enumValuesProperty() const;

protected slots:
    void accept() override;
    void sltAddSubtype() override;

protected:
    void loadFromNode() override;
    bool validate() override;

private:
    void loadRows(RoDidiNode* dataType);
    // Validated and applied when modified; false when refused.
    bool applyChanges();
    // The property that is written holds the rows; the other one goes.
    void writeValues(RoDidiNode* dataType);
    void moveProperty(RoDidiNode* property, RoDidiNode* dataType);
    void announceDictionaries(quint16 ns);
};
