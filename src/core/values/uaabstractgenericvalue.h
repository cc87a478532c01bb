#pragma once

#include "core/values/encodeable.h"
#include "core/values/rodidistructure.h"
#include "core/values/uanodeid.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

class AbstractDecoder;
class DaStructure;
class QDomNode;
class StructureReadScope;

class UaAbstractGenericValuePrivate : public RoDidiStructurePrivate
{
public:
    UaAbstractGenericValuePrivate();
    UaAbstractGenericValuePrivate(const UaAbstractGenericValuePrivate& other);
    ~UaAbstractGenericValuePrivate() override;

    QString property(const QString& name) const override;
    UaNodeId xmlEncodingId() const override;

    // Takes the registry's DataType node under the id (none when there is
    // no such node).
    void bind(const UaNodeId& id);
    // The DataType node. Guarded: a deleted node reads as null and is looked
    // up again under the id, so a reloaded DataType is found.
    QObject* dataTypeNode() const;

    UaNodeId dataTypeId;
    mutable QPointer<QObject> dataType;
    // Why the last decode into this record was incomplete; empty when every
    // field was read. Neither compared nor stored.
    QString decodeProblem;
};

// Common base of the generic structure value and the union value: the
// DataType binding, the encoding NodeIds and the binary body. The definition
// is always asked of the DataType node, never kept.
class UaAbstractGenericValue : public RoDidiStructure, public Encodeable
{
public:
    ~UaAbstractGenericValue() override;

    QString property(const QString& name) const override;
    UaNodeId xmlEncodingId() const override;
    // Binds an empty value to its type before a decoder reads it.
    virtual void setDataTypeId(const UaNodeId& id) = 0;

    // The NodeId of the DataType node (it follows a renamed node); the id
    // bound when the node is not loaded; null when never bound.
    UaNodeId dataTypeId() const;
    // The node's definition when it is a structure or union; null without a
    // node or such a definition.
    const DaStructure* structureDefinition() const;
    UaNodeId binaryEncodingId() const;

    // The binary body: the value encoded through a binary encoder with the
    // namespace table. Empty while no binary encoder is registered.
    QByteArray toBinary(const QList<quint16>& namespaceTable) const;

    // Empty when the last decode read every field; otherwise the reason.
    QString decodeProblem() const;
    // Empty when the value can be written; otherwise the reason.
    virtual QString writeProblem() const = 0;

protected:
    explicit UaAbstractGenericValue(RoDidiStructurePrivate* record);
    UaAbstractGenericValue(const UaAbstractGenericValue& other);
    UaAbstractGenericValue& operator=(const UaAbstractGenericValue& other);

    const UaAbstractGenericValuePrivate* base() const
    {
        return static_cast<const UaAbstractGenericValuePrivate*>(d);
    }
    UaAbstractGenericValuePrivate* base() { return static_cast<UaAbstractGenericValuePrivate*>(d); }
    QObject* dataTypeNode() const { return base()->dataTypeNode(); }
    // The subclass's record, detached for writing.
    virtual UaAbstractGenericValuePrivate* detachedBase() = 0;
    // The record as the subclass's Record, copied first when another handle
    // shares it or it is the class's empty record.
    template<typename Record>
    Record* detachedRecord()
    {
        if (isShared() || d == sharedEmptyStructureRecord<Record>())
            adopt(new Record(*static_cast<const Record*>(d)));
        return static_cast<Record*>(d);
    }

    // Binds the record to another DataType and forgets the last decode's
    // problem; false, with nothing done, for the DataType it has.
    bool rebind(const UaNodeId& id);

    // The DataType of a body: the owner of the encoding node it names or,
    // for bodies this program wrote from values, the DataType itself.
    static UaNodeId bodyDataTypeId(const UaNodeId& typeId);
    // Decode a body into the value bound beforehand; what keeps the body
    // from fitting is left as the decode problem.
    void decodeXmlBody(const QList<quint16>& namespaceTable, const QDomNode& body);
    void decodeBinaryBody(const QList<quint16>& namespaceTable, const QByteArray& body);

    // Only the outermost value being written checks the whole value first:
    // true, with an error line naming the kind ("structure", "union"), when
    // it cannot be written.
    bool refusesWrite(const char* kind) const;
    // True, with the problem set and the decoder failed, when the value lies
    // nested deeper than is read.
    bool nestsTooDeep(const StructureReadScope& scope, AbstractDecoder* decoder);
};
