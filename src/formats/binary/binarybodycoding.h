#pragma once

#include <QList>

class BinaryDecoder;
class BinaryEncoder;
class QDataStream;
class UaGenericValue;
class UaNodeId;
class UaUnion;

// Lets the value layer write and read the byte bodies of structure and
// union values with this layer's encoder and decoder. Calling it again does
// nothing; programs that read or write model files call it once at
// start-up.
void installBinaryBodyCoding();

// The binary form of structure and union values: the value's own fields,
// nothing around them; arrays as the count followed by the elements, each
// element bound to the array's DataType before it reads itself (the encoder
// writes such an array as any other list).
void encodeGenericValueBinary(BinaryEncoder* encoder, const UaGenericValue& value);
void encodeUnionBinary(BinaryEncoder* encoder, const UaUnion& value);
bool decodeGenericValueBinary(BinaryDecoder* decoder, UaGenericValue& value);
bool decodeUnionBinary(BinaryDecoder* decoder, UaUnion& value);
// Appends; a count the remaining bytes cannot hold fails the stream.
bool decodeGenericValueArrayBinary(BinaryDecoder* decoder, QList<UaGenericValue>& values,
                                   const UaNodeId& dataTypeId);
bool decodeUnionArrayBinary(BinaryDecoder* decoder, QList<UaUnion>& values,
                            const UaNodeId& dataTypeId);
