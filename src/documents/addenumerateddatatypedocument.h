#pragma once

#include "documents/abstractenumerateddatatypedocument.h"

// Adds an enumeration below Enumeration or one of its subtypes: the DataType
// with its EnumStrings or EnumValues property and its definition, all from
// the value table.
class AddEnumeratedDataTypeDocument : public AbstractEnumeratedDataTypeDocument
{
    Q_OBJECT
public:
    explicit AddEnumeratedDataTypeDocument(RoDidiNode* supertype, QWidget* parentWidget = nullptr);

    // The new DataType with its property, definition and, where the
    // namespace keeps them but has none yet, its type dictionaries.
    RoDidiNode* createNode();

protected slots:
    void accept() override;

protected:
    bool validate() override;
};
