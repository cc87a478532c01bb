#pragma once

#include "documents/abstractstructureddatatypedocument.h"

// Adds a structure, or a union below Union, as a subtype of a structured
// DataType: the DataType with its definition, its encoding objects, the
// type dictionaries its namespace still lacks and, when asked, the
// companion VariableType.
class AddStructureDocument : public AbstractStructuredDataTypeDocument
{
    Q_OBJECT
public:
    explicit AddStructureDocument(RoDidiNode* supertype, QWidget* parentWidget = nullptr);

    // The new DataType; null when its NodeId is taken.
    RoDidiNode* createNode();

protected slots:
    void accept() override;
    // As OK, but the window is asked for an Add document below the new
    // structure instead of closing this one.
    void sltAddSubtype() override;

protected:
    bool validate() override;
    void buildDefinition(RoDidiNode* dataType) override;

private:
    // Validated, created and announced; null when refused.
    RoDidiNode* createAndAnnounce();
};
