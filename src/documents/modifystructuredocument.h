#pragma once

#include "documents/abstractstructureddatatypedocument.h"

#include <QPointer>

class UaReference;

// Changes a structure or union: attributes, supertype, namespace, encoding
// ids, the fields and the companion VariableType. A changed shape clears the
// values of every node that holds one and gives the DataType's own nodes
// defaults of the new definition; a move gives the DataType a new NodeId and
// new encoding objects in its new namespace.
class ModifyStructureDocument : public AbstractStructuredDataTypeDocument
{
    Q_OBJECT
public:
    explicit ModifyStructureDocument(RoDidiNode* dataType, QWidget* parentWidget = nullptr);

    // The row whose field name is the node's BrowseName text; null when none.
    StructuredTypeModelNode* findFieldRow(const RoDidiNode* node) const;
    // The VariableType's component of the row's field; null when none.
    static RoDidiNode* findComponentOfField(RoDidiNode* variableType, const StructuredTypeModelNode* row);
    // The structure's own VariableType, found by its name below the
    // VariableType of the supertype; null when none.
    RoDidiNode* ownVariableType() const;

protected slots:
    void accept() override;
    void sltAddSubtype() override;

protected:
    void loadFromNode() override;
    bool validate() override;
    void buildDefinition(RoDidiNode* dataType) override;
    UaNodeId editedStructureId() const override;
    bool hasOwnVariableType() const override;

private:
    void loadFields(RoDidiNode* dataType);
    void loadVariableType(RoDidiNode* dataType);
    // Validated and applied when modified; false when refused.
    bool applyChanges();
    void apply(RoDidiNode* dataType);
    // True when the supertype itself changed.
    bool changeSupertype(RoDidiNode* dataType);
    void moveToNamespace(RoDidiNode* dataType, quint16 oldNamespace, quint16 newNamespace, bool tableModified);
    void renameDescriptions(RoDidiNode* dataType, bool moved);
    void applyVariableType(RoDidiNode* dataType, bool tableModified);
    void updateFieldVariable(RoDidiNode* variable, const StructuredTypeModelNode* row);

    bool m_rebuild = false;
};
