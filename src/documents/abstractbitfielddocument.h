#pragma once

#include "core/values/ualocalizedtext.h"
#include "documents/abstractdatatypedocument.h"

// The base of the documents that add and change an option set: the
// children page becomes the table of option bits, whose width follows the
// integer supertype chosen in the Parent field.
class AbstractBitfieldDocument : public AbstractDataTypeDocument
{
    Q_OBJECT
public:
    explicit AbstractBitfieldDocument(QWidget* parent = nullptr);

    // The own flag or the option table's; the references do not count.
    bool isModified() const override;

    // 8, 16, 32 or 64 for the integer types of namespace 0, else -1.
    static int bitWidthOfDataType(const UaNodeId& dataType);
    // Bits 0, 1, 2, ... in row order.
    void numberOptionsAscending();
    QList<UaLocalizedText> optionNames() const;
    void buildOptionSetDefinition(UaDataType* dataType) const;

protected slots:
    void sltClicked(const QModelIndex& index) override;
    void sltParentChanged(RoDidiNode* oldParent, RoDidiNode* newParent);
};
