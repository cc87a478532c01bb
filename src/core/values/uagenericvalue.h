#pragma once

#include "core/values/uaabstractgenericvalue.h"
#include "core/values/uavalue.h"

#include <QDomNode>
#include <QList>

class DaField;

class UaGenericValuePrivate : public UaAbstractGenericValuePrivate
{
public:
    // One value per field along the DataType's supertype chain, deepest
    // supertype first; an absent optional field holds a null value.
    QList<UaValue> fields;
};

// A value of a structure DataType of a model, laid out by the definitions
// of the DataType and its supertypes.
class UaGenericValue : public UaAbstractGenericValue
{
public:
    UaGenericValue();
    // Bound to the DataType, with the default value of every field.
    explicit UaGenericValue(const UaNodeId& dataTypeId);
    // An XML body of the encoding node typeId, read with the namespace
    // table of its document.
    UaGenericValue(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QDomNode& body);
    // A binary body; an empty one gives the defaults. Bytes left over after
    // the value count as a decode problem.
    UaGenericValue(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QByteArray& body);
    UaGenericValue(const UaGenericValue& other);
    UaGenericValue& operator=(const UaGenericValue& other);
    ~UaGenericValue() override;

    // Keeps the fields for the value's own DataType; another one empties
    // them (the decoders bind before they read).
    void setDataTypeId(const UaNodeId& id) override;

    QList<UaValue> fieldValues() const;
    // The first non-null value of a field of that name along the chain.
    UaValue fieldValue(const QString& name) const;
    UaValue fieldValue(const DaField* field) const;
    // Sets the first field of that name; an unknown name changes nothing.
    void setFieldValue(const QString& name, const UaValue& value);
    void setFieldValue(const DaField* field, const UaValue& value);
    // Sets the entry at its position in the flat list, which tells apart
    // fields whose names repeat along the chain; a position outside the list
    // changes nothing.
    void setFieldValueAt(int position, const UaValue& value);

    bool operator==(const UaGenericValue& other) const;
    bool operator!=(const UaGenericValue& other) const { return !(*this == other); }

    // "EncodingMask" when any DataType of the chain has optional fields,
    // then the fields level by level. A value with a field that cannot be
    // written as its DataType asks is not written at all (error line).
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    // Empty when every field can be written; otherwise the reason.
    QString writeProblem() const override;

    // The generic value sharing the body's record; an empty value when the
    // body is another kind of structure.
    static UaGenericValue fromStructure(const RoDidiStructure& body);

private:
    friend class UaExtensionObject;
    explicit UaGenericValue(UaGenericValuePrivate* record);
    // Default values; path holds the structures being filled, so that one
    // holding itself ends instead of recursing.
    static UaGenericValue withDefaults(const UaNodeId& dataTypeId, QList<UaNodeId>& path);
    static void appendDefaultFields(const UaNodeId& dataTypeId, QList<UaValue>& fields, QList<UaNodeId>& path);
    static UaValue defaultFieldValue(const DaField* field, QList<UaNodeId>& path);
    const UaGenericValuePrivate* data() const { return static_cast<const UaGenericValuePrivate*>(d); }
    UaGenericValuePrivate* detached();
    UaAbstractGenericValuePrivate* detachedBase() override { return detached(); }
    // Positions in fields of the first field of that name on each level
    // of the chain, deepest supertype first.
    QList<int> fieldPositions(const QString& name) const;
};

// Lets structure values read, write and compare generic structure and union
// bodies (the values layer's install function calls it).
void installGenericStructureBodyCodec();
