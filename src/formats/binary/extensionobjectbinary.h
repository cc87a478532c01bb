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
void encodeExtensionObjectArrayBinary(BinaryEncoder* encoder, const QList<UaExtensionObject>& values);
// Appends; the count is capped by the bytes left and the list stops at the
// first element that fails.
bool decodeExtensionObjectArrayBinary(BinaryDecoder* decoder, QList<UaExtensionObject>& values);

// Lets extension objects decode their binary bodies with BinaryDecoder;
// calling it again does nothing.
void installBinaryBodyDecoderFactory();
