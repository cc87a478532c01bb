/*
 * Connects structure and union values to the binary encoder and decoder, in both directions.
 * Installing sets up the extension object decoding and gives the value layer a way to create an
 * encoder on a stream. The single-value functions hand the coder to the value, which then writes
 * or reads its own fields through it; both list readers share one template that checks the count
 * first.
 */
#include "formats/binary/binarybodycoding.h"

#include "core/values/genericvaluehooks.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "formats/binary/datastreamforms.h"
#include "formats/binary/extensionobjectbinary.h"

#include <QDataStream>

namespace {

// A structure without fields takes no bytes, so its count cannot be checked
// against the bytes left; this many such elements are still taken.
const quint64 EmptyElementAllowance = 65536;

// Elements read before a failure stay in values, so a false result can leave a longer list than
// before.
template<typename Value>
bool decodeArray(BinaryDecoder* decoder, QList<Value>& values, const UaNodeId& dataTypeId)
{
    quint32 count = 0;
    if (!decoder->isGood() || !decoder->decodeUInt32(QString(), count))
        return false;
    const qint64 left = decoder->bytesLeft();
    // With 100 bytes left a count of 65636 passes and 65637 fails the stream. A device that cannot
    // tell its size gives -1 and skips this test, so the loop then ends at the first failed read.
    if (left >= 0 && quint64(count) > quint64(left) + EmptyElementAllowance) {
        decoder->setFailed();
        return false;
    }
    for (quint32 i = 0; i < count && decoder->isGood(); ++i) {
        Value value;
        value.setDataTypeId(dataTypeId);
        value.decode(decoder);
        if (!decoder->isGood())
            return false;
        values.append(value);
    }
    return decoder->isGood();
}

} // namespace

void installBinaryBodyCoding()
{
    // Runs on every call; the encoder hook below is only filled while empty, so one set earlier is
    // kept.
    installBinaryBodyDecoderFactory();
    GenericValueHooks& hooks = genericValueHooks();
    if (!hooks.binaryEncoder) {
        hooks.binaryEncoder = [](QDataStream* stream, const QList<quint16>& namespaceTable) {
            return std::unique_ptr<AbstractEncoder>(new BinaryEncoder(stream, namespaceTable));
        };
    }
}

void encodeGenericValueBinary(BinaryEncoder* encoder, const UaGenericValue& value)
{
    // The call goes to a copy, because the value arrives const.
    UaGenericValue(value).encode(encoder);
}

void encodeUnionBinary(BinaryEncoder* encoder, const UaUnion& value)
{
    UaUnion(value).encode(encoder);
}

bool decodeGenericValueBinary(BinaryDecoder* decoder, UaGenericValue& value)
{
    if (!decoder->isGood())
        return false;
    value.decode(decoder);
    return decoder->isGood();
}

bool decodeUnionBinary(BinaryDecoder* decoder, UaUnion& value)
{
    if (!decoder->isGood())
        return false;
    value.decode(decoder);
    return decoder->isGood();
}

bool decodeGenericValueArrayBinary(BinaryDecoder* decoder, QList<UaGenericValue>& values,
                                   const UaNodeId& dataTypeId)
{
    return decodeArray(decoder, values, dataTypeId);
}

bool decodeUnionArrayBinary(BinaryDecoder* decoder, QList<UaUnion>& values,
                            const UaNodeId& dataTypeId)
{
    return decodeArray(decoder, values, dataTypeId);
}
