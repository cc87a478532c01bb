/*
 * Turns a PublishedModel into a block of bytes and back. writeEntry and readEntry handle one
 * ModelTableEntry each and serve both the model itself and its required models, so the two must
 * keep the same fields in the same order. Reading fills a local record and hands it over only when
 * the whole block was read.
 */
#include "formats/binary/publishedmodelblock.h"

#include "core/model/publishedmodel.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include <QDataStream>

namespace {

// A later format adds its fields after the entries, where this reader stops.
const qint32 BlockFormat = 1;
// More entries than a damaged count could make the reader allocate.
const qint32 MaximumRequiredModels = 0xFFFF;

void writeEntry(BinaryEncoder& encoder, const ModelTableEntry& entry)
{
    encoder.encodeString(QStringLiteral("ModelUri"), entry.modelUri);
    encoder.encodeString(QStringLiteral("Version"), entry.version);
    encoder.encodeDateTime(QStringLiteral("PublicationDate"), entry.publicationDate);
    encoder.encodeString(QStringLiteral("ModelVersion"), entry.modelVersion);
    encoder.encodeString(QStringLiteral("XmlSchemaUri"), entry.xmlSchemaUri);
}

// The chain stops at the first field that fails, leaving the entry partly filled.
bool readEntry(BinaryDecoder& decoder, ModelTableEntry& entry)
{
    return decoder.decodeString(QStringLiteral("ModelUri"), entry.modelUri)
           && decoder.decodeString(QStringLiteral("Version"), entry.version)
           && decoder.decodeDateTime(QStringLiteral("PublicationDate"), entry.publicationDate)
           && decoder.decodeString(QStringLiteral("ModelVersion"), entry.modelVersion)
           && decoder.decodeString(QStringLiteral("XmlSchemaUri"), entry.xmlSchemaUri);
}

} // namespace

QByteArray publishedModelBlock(const PublishedModel& model)
{
    // Braces, because with parentheses the line would declare a function instead of an encoder.
    BinaryEncoder encoder{QList<quint16>()};
    encoder.encodeInt32(QStringLiteral("Format"), BlockFormat);
    writeEntry(encoder, model.model);
    encoder.encodeInt32(QStringLiteral("NoOfRequiredModels"), qint32(model.requiredModels.size()));
    for (const ModelTableEntry& entry : model.requiredModels)
        writeEntry(encoder, entry);
    return encoder.takeBytes();
}

bool readPublishedModelBlock(const QByteArray& block, PublishedModel& model)
{
    QDataStream stream(block);
    // As the encoder writes it, whatever the stream's default.
    stream.setVersion(QDataStream::Qt_4_8);
    BinaryDecoder decoder(&stream);
    PublishedModel read;
    qint32 format = 0;
    qint32 count = 0;
    // Any format from 1 up is accepted, since format 2 would still begin with these fields. The
    // count must lie between 0 and 65535; 65536 or -1 rejects the block before a required model is
    // read.
    if (!decoder.decodeInt32(QStringLiteral("Format"), format) || format < 1 || !readEntry(decoder, read.model)
        || !decoder.decodeInt32(QStringLiteral("NoOfRequiredModels"), count) || count < 0
        || count > MaximumRequiredModels)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        ModelTableEntry entry;
        if (!readEntry(decoder, entry))
            return false;
        read.requiredModels.append(entry);
    }
    if (!decoder.isGood())
        return false;
    model = read;
    return true;
}
