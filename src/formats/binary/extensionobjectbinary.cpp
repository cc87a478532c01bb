/*
 * Writes and reads an extension object as its type id, a number for the kind of body and then the
 * body. Structures and unions go through the registered structure codec into a byte string and are
 * marked as binary bodies, so decoding gives them back as bytes and not as a structure. Decoding
 * fills a local object that replaces the caller's once the decoder still reports success at the
 * end. The install function registers how a BinaryDecoder is made for a stream and a namespace
 * table.
 */
#include "formats/binary/extensionobjectbinary.h"

#include "core/values/structurebodycodec.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "formats/binary/datastreamforms.h"

#include <QDataStream>
#include <QDomNode>

namespace {

// The kind written. A body that the DataType's kind cannot describe (an
// option set whose DataType is not loaded, a standard structure under
// another type) is written by its own class, so that no structure writer is
// handed a record it does not know.
int writtenKind(const UaExtensionObject& value)
{
    const int kind = value.bodyType();
    // The other kinds already name the class that writes them. These two would reach the structure
    // codec, so the record's real class is looked at: a generic value that holds a UaRangePrivate
    // is written as a range.
    if (kind != UaExtensionObject::GenericValueBody && kind != UaExtensionObject::UnionBody)
        return kind;
    // A null record fails all the casts below, and the kind stays as it was.
    const RoDidiStructurePrivate* record = value.body().record();
    if (dynamic_cast<const UaOptionSetPrivate*>(record))
        return UaExtensionObject::OptionSetBody;
    if (dynamic_cast<const UaArgumentPrivate*>(record))
        return UaExtensionObject::ArgumentBody;
    if (dynamic_cast<const UaRangePrivate*>(record))
        return UaExtensionObject::RangeBody;
    if (dynamic_cast<const UaEUInformationPrivate*>(record))
        return UaExtensionObject::EUInformationBody;
    if (dynamic_cast<const UaEnumValueTypePrivate*>(record))
        return UaExtensionObject::EnumValueTypeBody;
    return kind;
}

// The bodies held by their own classes, written and read as the class
// writes and reads itself.
template<typename Body>
void encodeOwnBody(BinaryEncoder* encoder, const QString& name, Body body)
{
    // The parameter is a local object, so it has an address even when the caller passes a
    // temporary.
    encoder->encodeEncodeable(name, &body);
}

// Body is deduced from the setter, which thereby selects the class to decode. The setter runs even
// after a failed decode; decodeExtensionObjectBinary asks the decoder afterwards and then discards
// the object.
template<typename Body>
void decodeOwnBody(BinaryDecoder* decoder, const QString& name, UaExtensionObject& read,
                   void (UaExtensionObject::*set)(const Body&))
{
    Body body;
    decoder->decodeEncodeable(name, &body);
    (read.*set)(body);
}

} // namespace

void encodeExtensionObjectBinary(BinaryEncoder* encoder, const UaExtensionObject& value)
{
    const int kind = writtenKind(value);
    // The reader has no case for the generic and union kinds and would fail on their numbers, so
    // both are announced as binary bodies.
    const bool structured = kind == UaExtensionObject::GenericValueBody || kind == UaExtensionObject::UnionBody;
    encoder->encodeNodeId(QStringLiteral("TypeId"), value.dataTypeId());
    encoder->encodeInt32(QStringLiteral("BodyType"), structured ? int(UaExtensionObject::BinaryBody) : kind);

    switch (kind) {
    case UaExtensionObject::ArgumentBody:
        encodeOwnBody(encoder, QStringLiteral("Argument"), value.toArgument());
        break;
    case UaExtensionObject::RangeBody:
        encodeOwnBody(encoder, QStringLiteral("Range"), value.toRange());
        break;
    case UaExtensionObject::EUInformationBody:
        encodeOwnBody(encoder, QStringLiteral("EUInformation"), value.toEUInformation());
        break;
    case UaExtensionObject::EnumValueTypeBody:
        encodeOwnBody(encoder, QStringLiteral("EnumValueType"), value.toEnumValueType());
        break;
    case UaExtensionObject::OptionSetBody:
        encodeOwnBody(encoder, QStringLiteral("OptionSet"), value.toOptionSet());
        break;
    case UaExtensionObject::GenericValueBody:
    case UaExtensionObject::UnionBody: {
        const StructureBodyCodec& codec = structureBodyCodec();
        // Encoded apart from the main output first, because a byte string carries its length ahead
        // of its bytes.
        const QByteArray bytes = encoder->encodeNestedBody([&](BinaryEncoder& nested) {
            if (codec.write)
                codec.write(value.body(), &nested);
        });
        encoder->encodeByteString(QStringLiteral("Body"), bytes);
        break;
    }
    case UaExtensionObject::BinaryBody:
        encoder->encodeByteString(QStringLiteral("Body"), value.binaryBody());
        break;
    case UaExtensionObject::XmlBody:
        encoder->encodeXmlElement(QStringLiteral("Body"), value.xmlBody());
        break;
    case UaExtensionObject::ByteStringBody:
        encoder->encodeByteString(QStringLiteral("Body"), value.byteStringBody());
        break;
    // An object without a body ends after its kind, and the reader's NoBody case takes nothing
    // more either.
    default:
        break;
    }
}

bool decodeExtensionObjectBinary(BinaryDecoder* decoder, UaExtensionObject& value)
{
    UaNodeId typeId;
    qint32 kind = 0;
    // The kind is not read once the type id has failed, and value has not been touched at this
    // point.
    if (!decoder->decodeNodeId(QStringLiteral("TypeId"), typeId)
        || !decoder->decodeInt32(QStringLiteral("BodyType"), kind))
        return false;

    UaExtensionObject read;
    read.setTypeId(typeId);
    switch (kind) {
    case UaExtensionObject::NoBody:
        break;
    case UaExtensionObject::ArgumentBody:
        decodeOwnBody(decoder, QStringLiteral("Argument"), read, &UaExtensionObject::setArgument);
        break;
    case UaExtensionObject::RangeBody:
        decodeOwnBody(decoder, QStringLiteral("Range"), read, &UaExtensionObject::setRange);
        break;
    case UaExtensionObject::EUInformationBody:
        decodeOwnBody(decoder, QStringLiteral("EUInformation"), read, &UaExtensionObject::setEUInformation);
        break;
    case UaExtensionObject::EnumValueTypeBody:
        decodeOwnBody(decoder, QStringLiteral("EnumValueType"), read, &UaExtensionObject::setEnumValueType);
        break;
    case UaExtensionObject::OptionSetBody:
        decodeOwnBody(decoder, QStringLiteral("OptionSet"), read, &UaExtensionObject::setOptionSet);
        break;
    case UaExtensionObject::BinaryBody: {
        QByteArray bytes;
        decoder->decodeByteString(QStringLiteral("Body"), bytes);
        read.setBinaryBody(bytes);
        break;
    }
    case UaExtensionObject::XmlBody: {
        QDomNode node;
        decoder->decodeXmlElement(QStringLiteral("Body"), node);
        read.setXmlBody(node);
        break;
    }
    case UaExtensionObject::ByteStringBody: {
        QByteArray bytes;
        decoder->decodeByteString(QStringLiteral("Body"), bytes);
        read.setByteStringBody(bytes);
        break;
    }
    default:
        // Nothing tells how long such a body is: what follows cannot be read.
        decoder->setFailed();
        return false;
    }
    // Catches failures of the body reads above, whose results the cases do not look at. The
    // caller's value then keeps its previous content.
    if (!decoder->isGood())
        return false;
    value = read;
    return true;
}

void installBinaryBodyDecoderFactory()
{
    // A repeated call returns early and so does not replace a factory set in the meantime.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    setBinaryBodyDecoderFactory([](QDataStream* stream, const QList<quint16>& namespaceTable) {
        auto decoder = std::make_unique<BinaryDecoder>(stream);
        // Set before the decoder is handed out, so that it has the table from the first value it
        // decodes.
        decoder->setNamespaceTable(namespaceTable);
        // Naming the base type here gives the lambda its return type; the caller becomes the owner
        // of the decoder.
        return std::unique_ptr<AbstractDecoder>(std::move(decoder));
    });
}
