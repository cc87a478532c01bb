#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AbstractDecoder;
class AbstractEncoder;
class QDataStream;
class QObject;

// What the structure and union values need from the layers above them
// beyond DataTypeNodeAccess: the model layer answers questions about
// DataType nodes, the binary layer makes encoders for byte bodies and the
// NodeSet layer tells which elements of an XML body were never read. Each
// layer fills its members; an empty member answers "unknown".
struct GenericValueHooks
{
    // Model layer: the UaValue kind of a DataType (UaValue::Null when
    // unknown).
    std::function<int(const UaNodeId& dataTypeId)> valueTypeOfDataType;
    // Model layer: the NodeId of the DataType's "Default Binary" encoding.
    std::function<UaNodeId(const QObject* dataType)> defaultBinaryEncodingId;
    // Model layer: the name of the node's BrowseName.
    std::function<QString(const QObject* dataType)> browseName;

    // Binary layer: an encoder writing the positional form on the stream
    // (no header), mapping namespaces through the table.
    std::function<std::unique_ptr<AbstractEncoder>(QDataStream* stream, const QList<quint16>& namespaceTable)>
        binaryEncoder;

    // NodeSet layer: the child elements of the elements a decoder read from
    // that no read looked at; empty for decoders of other forms.
    std::function<QStringList(const AbstractDecoder* decoder)> unreadElements;
};

GenericValueHooks& genericValueHooks();
