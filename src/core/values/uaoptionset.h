#pragma once

#include "core/values/iencodeable.h"
#include "core/values/rodidistructure.h"
#include "core/values/uanodeid.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class DaEnumeration;

class UaOptionSetPrivate : public RoDidiStructurePrivate
{
public:
    QString property(const QString& name) const override;
    UaNodeId xmlEncodingId() const override;

    QByteArray value;
    QByteArray validBits;
    UaNodeId dataTypeId;
    // The DataType node, guarded: a deleted node reads as null and is looked
    // up again. The definition is always asked of the node, so a replaced
    // definition is never read through a stale pointer.
    mutable QPointer<QObject> dataTypeNode;
};

// A set of named bits of a DataType below OptionSet (i=12755): the value
// bytes and the bytes of the bits that are defined. Bit i lies in byte i / 8
// at position i % 8 and is named by entry i of the DataType's definition.
class UaOptionSet : public RoDidiStructure, public IEncodeable
{
public:
    UaOptionSet();
    UaOptionSet(const QByteArray& value, const QByteArray& validBits);
    // Bound to the DataType: valid bits from its definition, value all zero.
    explicit UaOptionSet(const UaNodeId& dataTypeId);
    // Bound to the DataType; the value is taken unchecked.
    UaOptionSet(const QByteArray& value, const UaNodeId& dataTypeId);
    UaOptionSet(const UaOptionSet& other);
    UaOptionSet& operator=(const UaOptionSet& other);
    ~UaOptionSet() override;

    QByteArray value() const;
    QByteArray validBits() const;
    UaNodeId dataTypeId() const;
    // The enumeration that names the bits, asked of the DataType node; null
    // when there is none.
    const DaEnumeration* definition() const;

    void setValue(const QByteArray& value);
    void setValidBits(const QByteArray& validBits);
    // Binds to the DataType and recomputes the valid bits. A value that does
    // not fit them is reset to zero bytes, with an error line when it held
    // anything.
    void setDataTypeId(const UaNodeId& dataTypeId);

    // "(Read|Write)", "(None)", or empty without a definition.
    QString toString() const;

    // Bytes only; the DataType is not compared.
    bool operator==(const UaOptionSet& other) const;
    bool operator!=(const UaOptionSet& other) const { return !(*this == other); }

    // "Value" and "ValidBits" in the OPC UA Types namespace. Decoding keeps
    // the DataType (OptionSet when there was none).
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    // The valid bits of a definition with n entries.
    static QByteArray validBitsFor(int entryCount);

private:
    friend class UaExtensionObject;
    explicit UaOptionSet(UaOptionSetPrivate* record);
    UaOptionSetPrivate* data() const { return static_cast<UaOptionSetPrivate*>(d); }
    void detach();
    void bind(const UaNodeId& dataTypeId);
    void computeValidBits();
};
