#pragma once

#include "core/values/uaabstractgenericvalue.h"
#include "core/values/uavalue.h"

#include <QDomNode>
#include <QList>

class DaField;

class UaUnionPrivate : public UaAbstractGenericValuePrivate
{
public:
    // The selected field counted from 1 in definition order; 0 for none.
    int switchField = 0;
    UaValue value;
};

// A value of a union DataType: at most one field of its own definition
// (supertypes contribute none) holds a value.
class UaUnion : public UaAbstractGenericValue
{
public:
    UaUnion();
    // Bound to the DataType, no field selected.
    explicit UaUnion(const UaNodeId& dataTypeId);
    // An XML body of the encoding node typeId.
    UaUnion(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QDomNode& body);
    // A binary body; an empty one selects nothing. Bytes left over count as
    // a decode problem.
    UaUnion(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QByteArray& body);
    UaUnion(const UaUnion& other);
    UaUnion& operator=(const UaUnion& other);
    ~UaUnion() override;

    // Another DataType clears the value; the switch number stays.
    void setDataTypeId(const UaNodeId& id) override;

    UaValue value() const;
    int switchField() const;
    // Null when no field of the current definition is selected.
    const DaField* selectedField() const;
    // Selects the field and sets its value; a field the definition lacks
    // leaves no field selected.
    void setFieldValue(const QString& name, const UaValue& value);
    void setFieldValue(const DaField* field, const UaValue& value);

    bool operator==(const UaUnion& other) const;
    bool operator!=(const UaUnion& other) const { return !(*this == other); }

    // "SwitchField", then the selected field. Its fields lie in the
    // DataType's XML namespace, percent-encoded as the schema's target
    // namespace is.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    // Empty when the selected field can be written; otherwise the reason.
    QString writeProblem() const override;

    // The union sharing the body's record; an empty union for any other
    // kind of structure.
    static UaUnion fromStructure(const RoDidiStructure& body);

private:
    explicit UaUnion(UaUnionPrivate* record);
    const UaUnionPrivate* data() const { return static_cast<const UaUnionPrivate*>(d); }
    UaUnionPrivate* detached();
    UaAbstractGenericValuePrivate* detachedBase() override { return detached(); }
    void select(int index, const UaValue& value);
};
