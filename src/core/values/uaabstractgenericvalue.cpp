/*
 * Gives structure values whose DataType is identified by a node id their common ground: finding
 * the type's node, reading a body and refusing a bad write. The id is bound in the value's record,
 * and the encoding ids and the structure definition are reached through the node found for it.
 * Reading a body creates a decoder from a registered factory, runs decode() and leaves a text in
 * decodeProblem when the body does not fit. Changes to the record go through detachedBase(), plain
 * reads through base().
 */
#include "core/values/uaabstractgenericvalue.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/dastructure.h"
#include "core/values/genericvaluehooks.h"
#include "core/values/structurebodycodec.h"
#include "core/values/structurechain.h"
#include "core/values/traceoutput.h"

#include <QDataStream>
#include <QDebug>
#include <QDomElement>
#include <QIODevice>

UaAbstractGenericValuePrivate::UaAbstractGenericValuePrivate() = default;

// Members are copied by name, so a member added to the record must be added here too, or a copied
// record starts with its default.
UaAbstractGenericValuePrivate::UaAbstractGenericValuePrivate(const UaAbstractGenericValuePrivate& other)
    : RoDidiStructurePrivate(other),
      dataTypeId(other.dataTypeId),
      dataType(other.dataType),
      decodeProblem(other.decodeProblem)
{
}

UaAbstractGenericValuePrivate::~UaAbstractGenericValuePrivate() = default;

QString UaAbstractGenericValuePrivate::property(const QString& /*name*/) const
{
    return QString();
}

UaNodeId UaAbstractGenericValuePrivate::xmlEncodingId() const
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    const QObject* node = dataTypeNode();
    return access && node ? access->defaultXmlEncodingId(node) : UaNodeId();
}

// The id is kept even when no node is found for it, so that dataTypeNode() can try again later. An
// old decodeProblem is left alone; rebind() clears it.
void UaAbstractGenericValuePrivate::bind(const UaNodeId& id)
{
    dataTypeId = id;
    dataType = findDataTypeNodeObject(id);
}

QObject* UaAbstractGenericValuePrivate::dataTypeNode() const
{
    // Repeats the lookup as long as there is no node, which covers an id bound before its DataType
    // could be found. A null id is not looked up.
    if (!dataType && !dataTypeId.isNull())
        dataType = findDataTypeNodeObject(dataTypeId);
    return dataType.data();
}

UaAbstractGenericValue::UaAbstractGenericValue(RoDidiStructurePrivate* record)
    : RoDidiStructure(record),
      Encodeable(nullptr)
{
}

UaAbstractGenericValue::UaAbstractGenericValue(const UaAbstractGenericValue& other)
    : RoDidiStructure(other),
      Encodeable(nullptr)
{
}

// Only the RoDidiStructure part is assigned; the Encodeable base of this object stays as it is.
UaAbstractGenericValue& UaAbstractGenericValue::operator=(const UaAbstractGenericValue& other)
{
    RoDidiStructure::operator=(other);
    return *this;
}

UaAbstractGenericValue::~UaAbstractGenericValue() = default;

QString UaAbstractGenericValue::property(const QString& /*name*/) const
{
    return QString();
}

UaNodeId UaAbstractGenericValue::xmlEncodingId() const
{
    return base()->xmlEncodingId();
}

// The node's own id takes precedence; the stored one answers while no node can be found.
UaNodeId UaAbstractGenericValue::dataTypeId() const
{
    if (const QObject* node = dataTypeNode())
        return dataTypeNodeIdOf(node);
    return base()->dataTypeId;
}

// Null when the DataType's definition is of a kind other than DaStructure.
const DaStructure* UaAbstractGenericValue::structureDefinition() const
{
    return dynamic_cast<const DaStructure*>(dataTypeDefinitionOf(dataTypeNode()));
}

UaNodeId UaAbstractGenericValue::binaryEncodingId() const
{
    const GenericValueHooks& hooks = genericValueHooks();
    const QObject* node = dataTypeNode();
    return node && hooks.defaultBinaryEncodingId ? hooks.defaultBinaryEncodingId(node) : UaNodeId();
}

QByteArray UaAbstractGenericValue::toBinary(const QList<quint16>& namespaceTable) const
{
    QByteArray bytes;
    const GenericValueHooks& hooks = genericValueHooks();
    if (!hooks.binaryEncoder) {
        qWarning() << "No binary encoder registered; structure body of" << dataTypeId().toShortString()
                   << "stays empty";
        return bytes;
    }
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The encoder writes through the stream into bytes, so both have to outlive it. If the hook
    // returns no encoder, the result is empty.
    std::unique_ptr<AbstractEncoder> encoder = hooks.binaryEncoder(&stream, namespaceTable);
    if (encoder)
        const_cast<UaAbstractGenericValue*>(this)->encode(encoder.get());
    return bytes;
}

QString UaAbstractGenericValue::decodeProblem() const
{
    return base()->decodeProblem;
}

// Returns true only when the type changed. With the same id the record is not touched, so an
// existing decodeProblem survives; otherwise the text is dropped, as it was about the former type.
bool UaAbstractGenericValue::rebind(const UaNodeId& id)
{
    if (id == dataTypeId())
        return false;
    UaAbstractGenericValuePrivate* record = detachedBase();
    record->bind(id);
    record->decodeProblem.clear();
    return true;
}

// A body's type id may name an encoding of a DataType or the DataType itself. The encoding is
// tried first, and an id that is neither gives a null id.
UaNodeId UaAbstractGenericValue::bodyDataTypeId(const UaNodeId& typeId)
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    if (!access)
        return UaNodeId();
    if (const QObject* owner = access->dataTypeOfEncoding(typeId))
        return access->nodeIdOf(owner);
    if (access->findDataTypeNode(typeId))
        return typeId;
    return UaNodeId();
}

void UaAbstractGenericValue::decodeXmlBody(const QList<quint16>& namespaceTable, const QDomNode& body)
{
    const XmlBodyDecoderFactory factory = xmlBodyDecoderFactory();
    const QDomElement element = structureFieldsElement(body);
    if (!factory || element.isNull()) {
        detachedBase()->decodeProblem = factory ? QStringLiteral("the XML body holds no element")
                                                : QStringLiteral("no XML decoder is registered");
        return;
    }
    std::unique_ptr<AbstractDecoder> decoder = factory(element, namespaceTable);
    if (!decoder)
        return;
    decode(decoder.get());
    // Asked after decode(), when the decoder can tell which elements were not consumed. Only the
    // first is named, and a problem that decode() noted itself is kept. Without the hook, leftover
    // elements go unreported.
    const GenericValueHooks& hooks = genericValueHooks();
    const QStringList unread = hooks.unreadElements ? hooks.unreadElements(decoder.get()) : QStringList();
    if (!unread.isEmpty() && decodeProblem().isEmpty())
        detachedBase()->decodeProblem = QStringLiteral("%1 is not a field of it").arg(unread.first());
}

void UaAbstractGenericValue::decodeBinaryBody(const QList<quint16>& namespaceTable, const QByteArray& body)
{
    const BinaryBodyDecoderFactory factory = binaryBodyDecoderFactory();
    if (!factory) {
        detachedBase()->decodeProblem = QStringLiteral("no binary decoder is registered");
        return;
    }
    QDataStream stream(body);
    std::unique_ptr<AbstractDecoder> decoder = factory(&stream, namespaceTable);
    if (!decoder)
        return;
    decode(decoder.get());
    // A problem found by decode() is closer to the cause than the byte counts below, so it is not
    // overwritten.
    if (!decodeProblem().isEmpty())
        return;
    // Too few bytes show in the stream status, too many in the position. If decoding stops at byte
    // 8 of 12, the text reads "4 of its 12 bytes are left over".
    if (stream.status() != QDataStream::Ok)
        detachedBase()->decodeProblem = QStringLiteral("the %1 bytes end before the value does").arg(body.size());
    else if (!stream.atEnd())
        detachedBase()->decodeProblem = QStringLiteral("%1 of its %2 bytes are left over")
                                            .arg(body.size() - stream.device()->pos())
                                            .arg(body.size());
}

// Must be asked before the caller raises the write depth: at any depth but 0 it returns false
// without calling writeProblem(), so a nested value adds no line of its own. On true the caller
// has to write nothing.
bool UaAbstractGenericValue::refusesWrite(const char* kind) const
{
    if (structureWriteDepth() != 0)
        return false;
    const QString problem = writeProblem();
    if (problem.isEmpty())
        return false;
    // Level 0 marks an error line. The refusal holds even when no sink is registered and the line
    // is dropped.
    tracePrintLine(QStringLiteral("Value of %1 %2 is not written: %3")
                       .arg(QLatin1String(kind), dataTypeId().toShortString(), problem),
                   0);
    return true;
}

// On true the caller must stop reading. The reason is stored in this value, and the decoder is
// marked as failed so that the failure is also visible to whoever else uses that decoder.
bool UaAbstractGenericValue::nestsTooDeep(const StructureReadScope& scope, AbstractDecoder* decoder)
{
    if (!scope.tooDeep())
        return false;
    detachedBase()->decodeProblem =
        QStringLiteral("its structures nest deeper than %1 levels").arg(MaximumStructureNesting);
    decoder->setFailed();
    return true;
}
