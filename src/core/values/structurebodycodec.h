#pragma once

#include "core/values/rodidistructure.h"
#include "core/values/uanodeid.h"

#include <QList>

#include <functional>
#include <memory>

class AbstractDecoder;
class AbstractEncoder;
class QDataStream;
class QDomElement;

// Raw extension-object bodies are turned into values once the model's data
// types are loaded. The decoders that read them live in the format layers
// above, and the structure and union values that hold them are built on top
// of this layer, so each of them registers its part here.

// A binary decoder on the stream (no header), mapping namespaces through the
// table of the file the body came from. The binary format layer registers it.
using BinaryBodyDecoderFactory =
    std::function<std::unique_ptr<AbstractDecoder>(QDataStream* stream, const QList<quint16>& namespaceTable)>;
void setBinaryBodyDecoderFactory(BinaryBodyDecoderFactory factory);
BinaryBodyDecoderFactory binaryBodyDecoderFactory();

// An XML decoder reading the fields of the element. The NodeSet layer
// registers it.
using XmlBodyDecoderFactory =
    std::function<std::unique_ptr<AbstractDecoder>(const QDomElement& element, const QList<quint16>& namespaceTable)>;
void setXmlBodyDecoderFactory(XmlBodyDecoderFactory factory);
XmlBodyDecoderFactory xmlBodyDecoderFactory();

// What the generic structure and union values supply:
// - read: reads a value of the DataType (a union when isUnion) from the
//   decoder into body; false when the body does not fit the definition
//   (for an XML body the reader writes the reason: only it knows which
//   element; for a binary body the caller judges the stream and writes it);
// - write: writes the fields of such a body (the nested body of an
//   extension object);
// - equal: compares two such bodies.
struct StructureBodyCodec
{
    std::function<bool(const UaNodeId& dataTypeId, bool isUnion, AbstractDecoder* decoder, RoDidiStructure& body)> read;
    std::function<void(const RoDidiStructure& body, AbstractEncoder* encoder)> write;
    std::function<bool(const RoDidiStructure& a, const RoDidiStructure& b)> equal;
};
void setStructureBodyCodec(const StructureBodyCodec& codec);
const StructureBodyCodec& structureBodyCodec();
