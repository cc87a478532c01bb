#pragma once

#include "core/values/uagenericvalue.h"
#include "core/values/uanodeid.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"

#include <QList>
#include <QString>

class DaField;
class DaStructure;

// The tree behind the generic value editor: built from a structure or union
// value (or a list of them) with the definitions of their DataTypes, it holds
// the user's edits, and every node turns its subtree back into a value.
// Definitions belong to the DataType nodes and must outlive the tree.
class AbstractGenericValueNode
{
public:
    enum Kind { ArrayKind = 0, ArrayElementKind = 1, OtherKind = 2 };

    AbstractGenericValueNode() = default;
    virtual ~AbstractGenericValueNode();
    AbstractGenericValueNode(const AbstractGenericValueNode&) = delete;
    AbstractGenericValueNode& operator=(const AbstractGenericValueNode&) = delete;

    virtual QString displayName() const = 0;
    // Rebuilt from the children where there are any.
    virtual UaValue value() = 0;
    virtual AbstractGenericValueNode* child(int row) const;
    virtual UaNodeId dataTypeId() const = 0;
    virtual int kind() const = 0;
    virtual bool isOptional() const;

    // Takes ownership.
    void addChild(AbstractGenericValueNode* node);
    void removeChildren();
    int childCount() const { return int(m_children.size()); }
    // The child's row, -1 for a node that is no child of this one.
    int indexOf(const AbstractGenericValueNode* node) const;
    AbstractGenericValueNode* parent() const { return m_parent; }

protected:
    // Takes the child out of the list and deletes it.
    void deleteChild(int row);

private:
    QList<AbstractGenericValueNode*> m_children;
    AbstractGenericValueNode* m_parent = nullptr;
    // The row in the parent, kept so that finding it costs nothing.
    int m_row = 0;
};

// A scalar field of a structure, or the member of a union.
class GenericValueNode : public AbstractGenericValueNode
{
public:
    GenericValueNode(const DaField* field, const UaValue& value);

    QString displayName() const override;
    UaValue value() override;
    UaNodeId dataTypeId() const override;
    int kind() const override { return OtherKind; }
    bool isOptional() const override;

    void setValue(const UaValue& value) { m_value = value; }
    quint32 maxStringLength() const;
    const DaField* field() const { return m_field; }

protected:
    const DaField* m_field;
    UaValue m_value;
    QString m_typeSuffix;
};

// One element of an array field.
class GenericValueArrayElementNode : public GenericValueNode
{
public:
    GenericValueArrayElementNode(const DaField* field, const UaValue& value);

    QString displayName() const override { return m_typeName; }
    int kind() const override { return ArrayElementKind; }
    bool isOptional() const override { return false; }

private:
    QString m_typeName;
};

// A scalar union-typed field with its selected member as its one child.
class GenericValueUnionNode : public AbstractGenericValueNode
{
public:
    GenericValueUnionNode(const DaField* field, const UaValue& value);

    QString displayName() const override;
    UaValue value() override;
    UaNodeId dataTypeId() const override;
    int kind() const override { return OtherKind; }
    bool isOptional() const override;

    const DaField* selectedField() const { return m_selectedField; }
    void setSelectedField(const DaField* field) { m_selectedField = field; }
    const DaField* field() const { return m_field; }

protected:
    // The root classes below have no field.
    GenericValueUnionNode() = default;
    void addMemberChild(const UaUnion& value);

    const DaField* m_field = nullptr;
    const DaField* m_selectedField = nullptr;
    UaValue m_value;
    QString m_typeSuffix;
};

// The union value being edited.
class GenericValueUnionRootNode : public GenericValueUnionNode
{
public:
    explicit GenericValueUnionRootNode(const UaUnion& value);

    QString displayName() const override;
    UaValue value() override;
    UaNodeId dataTypeId() const override { return m_dataTypeId; }
    bool isOptional() const override { return false; }

private:
    UaNodeId m_dataTypeId;
    const DaStructure* m_definition;
};

// One union of an array of unions.
class GenericValueUnionRootArrayElementNode : public GenericValueUnionRootNode
{
public:
    explicit GenericValueUnionRootArrayElementNode(const UaUnion& value) : GenericValueUnionRootNode(value) {}
    int kind() const override { return ArrayElementKind; }
};

// The nodes that hold array elements as their children.
class AbstractGenericValueArrayNode : public AbstractGenericValueNode
{
public:
    int kind() const override { return ArrayKind; }
    // Appends an element with a default value.
    virtual void addElement() = 0;
    virtual void removeElement(int row);
};

// An array-valued field.
class GenericValueArrayNode : public AbstractGenericValueArrayNode
{
public:
    GenericValueArrayNode(const DaField* field, const UaValue& value);

    QString displayName() const override;
    UaValue value() override;
    UaNodeId dataTypeId() const override;
    bool isOptional() const override;
    void addElement() override;

    // The one ArrayDimensions entry of the field; 0 (no limit) otherwise.
    quint32 maxElements() const;
    bool isNullSet() const { return m_null; }
    void setNull(bool null) { m_null = null; }
    const DaField* field() const { return m_field; }

private:
    const DaField* m_field;
    QString m_typeSuffix;
    bool m_null;
};

// The structure value being edited.
class GenericValueRootNode : public AbstractGenericValueNode
{
public:
    explicit GenericValueRootNode(const UaGenericValue& value);

    QString displayName() const override;
    UaValue value() override;
    UaNodeId dataTypeId() const override { return m_dataTypeId; }
    int kind() const override { return OtherKind; }

private:
    UaGenericValue m_value;
    UaNodeId m_dataTypeId;
    const DaStructure* m_definition;
};

// One structure of an array of structures.
class GenericValueRootArrayElementNode : public GenericValueRootNode
{
public:
    explicit GenericValueRootArrayElementNode(const UaGenericValue& value) : GenericValueRootNode(value) {}
    int kind() const override { return ArrayElementKind; }
};

// An array of structures or unions being edited: what both share.
class AbstractGenericValueArrayRootNode : public AbstractGenericValueArrayNode
{
public:
    QString displayName() const override;
    UaValue value() override;
    UaNodeId dataTypeId() const override { return m_dataTypeId; }

protected:
    explicit AbstractGenericValueArrayRootNode(const UaNodeId& dataTypeId);

    UaNodeId m_dataTypeId;

private:
    const DaStructure* m_definition;
};

// An array of structures being edited.
class GenericValueArrayRootNode : public AbstractGenericValueArrayRootNode
{
public:
    GenericValueArrayRootNode(const UaNodeId& dataTypeId, const QList<UaGenericValue>& values);
    void addElement() override;
};

// An array of unions being edited.
class GenericValueUnionArrayRootNode : public AbstractGenericValueArrayRootNode
{
public:
    GenericValueUnionArrayRootNode(const UaNodeId& dataTypeId, const QList<UaUnion>& values);
    void addElement() override;
};

// No member: a union with nothing selected.
class NullValueNode : public AbstractGenericValueNode
{
public:
    QString displayName() const override { return QStringLiteral("Null"); }
    UaValue value() override { return UaValue(); }
    UaNodeId dataTypeId() const override { return UaNodeId(); }
    int kind() const override { return OtherKind; }
};

// The node that stands for a field holding the value; a NullValueNode for
// no field.
AbstractGenericValueNode* createGenericValueNode(const DaField* field, const UaValue& value);
