#pragma once

#include <QList>
#include <QString>

class BinaryDecoder;
class BinaryEncoder;
class UaExtensionObject;

// The binary form of an ExtensionObject: NodeId "TypeId", Int32 "BodyType",
// then the body of that kind. Structure and union values are written as a
// binary body of their DataType (kind 9) holding their bytes.
void encodeExtensionObjectBinary(BinaryEncoder* encoder, const UaExtensionObject& value);
// Fails the decoder on a body kind that is never written.
bool decodeExtensionObjectBinary(BinaryDecoder* decoder, UaExtensionObject& value);
// The least bytes an ExtensionObject takes: TypeId (namespace, identifier
// type, number) and BodyType.
constexpr int MinimumExtensionObjectSize = 2 + 4 + 4 + 4;

// Lets extension objects decode their binary bodies with BinaryDecoder;
// calling it again does nothing.
void installBinaryBodyDecoderFactory();
