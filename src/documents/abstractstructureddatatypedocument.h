#pragma once

#include "core/values/uaqualifiedname.h"
#include "documents/abstractdatatypedocument.h"

#include <QPair>
#include <QPointer>

class DaAbstractEncoding;
class StructuredTypeModel;
class StructuredTypeModelNode;

// The base of the documents that add or change a structure or union: the
// field table, the encoding ids, and the companion VariableType whose
// component Variables mirror the fields marked Readable or Writeable. OK
// waits for content: a field, inherited fields, or IsAbstract.
class AbstractStructuredDataTypeDocument : public AbstractDataTypeDocument
{
    Q_OBJECT
public:
    explicit AbstractStructuredDataTypeDocument(QWidget* parent = nullptr);

    StructuredTypeModel* fieldModel() const;
    // The supertype the Parent field shows: the document's parent until the
    // user picks another one.
    RoDidiNode* chosenParent() const { return m_chosenParent.data(); }

    // The BrowseName text of the VariableType that goes with a DataType name:
    // PointDataType gives PointType, PointType PointVariableType, Point
    // PointType (an array: PointArraytype).
    static QString variableTypeNameForDataType(const QString& name, bool isArray);
    // Among the direct subtypes of parentType (BaseDataVariableType when
    // null), the VariableType with that BrowseName and DataType; null when
    // none.
    static RoDidiNode* findVariableTypeOfDataType(const UaQualifiedName& name, const UaNodeId& dataType,
                                                  RoDidiNode* parentType);
    // The VariableType that goes with the DataType's supertype:
    // BaseDataVariableType below Structure, null when a level has none.
    static RoDidiNode* supertypeVariableType(RoDidiNode* dataType);

protected slots:
    void sltClicked(const QModelIndex& index) override;
    void sltVariableTypeChanged();
    void sltModified() override;
    void sltNamespaceChanged(quint16 namespaceIndex) override;
    void sltModelChanged();
    void newParentNode(RoDidiNode* oldParent, RoDidiNode* newParent) override;

protected:
    void showWidgetSet(bool structureSet) override;
    virtual void buildDefinition(RoDidiNode* dataType) = 0;

    // The NodeId against which recursive fields are refused; null in an Add
    // document, which has no node yet.
    virtual UaNodeId editedStructureId() const { return UaNodeId(); }
    // A structure whose VariableType exists keeps its box whatever the
    // supertype: unchecking it would delete that VariableType.
    virtual bool hasOwnVariableType() const { return false; }
    // One field per named row, in row order: union fields for a union.
    void fillDefinitionFields(DaAbstractEncoding* definition) const;
    // At most 32 optional fields, a supertype's included.
    bool checkOptionalFieldCount();
    // Every field name can name an XML element (the XML encoding names a
    // value's elements after its fields, and the XML schema declares them);
    // otherwise a warning names the field and its row becomes current.
    bool checkFieldNamesAreXmlNames();
    // A structure lives in no namespace below those of its field types.
    void limitNamespaceToFieldTypes();
    // The "Add VariableType" box: disabled with its tool tip when the
    // supertype has no VariableType.
    void judgeVariableTypeBox(RoDidiNode* supertype);
    RoDidiNode* createVariableType(RoDidiNode* dataType);
    RoDidiNode* createFieldVariable(RoDidiNode* variableType, const StructuredTypeModelNode* row);
    // The field's VariableType (by its DataType's name) as the component's
    // type definition, with its declarations below it; BaseDataVariableType
    // when there is none.
    void typeFieldVariable(RoDidiNode* variable, const StructuredTypeModelNode* row);
    // The field table's column widths: IsArray 60, and Optional, Readable and
    // Writeable hidden for a union.
    void setFieldColumnWidths(bool isUnion);
    // A named row, or fields inherited from a supertype below Structure.
    bool hasContent() const;

    static bool isUnionNode(const RoDidiNode* node);
    static bool isStructureNode(const RoDidiNode* node);

    QPointer<RoDidiNode> m_chosenParent;

private:
    // (BrowseName of its VariableType, NodeId) for each supertype from the
    // direct one up to below Structure, topmost first.
    static QList<QPair<UaQualifiedName, UaNodeId>> collectSupertypeChain(RoDidiNode* dataType);
};
