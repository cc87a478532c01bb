/*
 * Implements a copy-on-write handle for a typed value whose body is raw bytes, XML or a decoded
 * structure. Copies share one reference-counted record, and the setters detach before they write.
 * decodeBody turns a raw body into a structure later: it picks a path by the kind of body and by
 * the DataType its type id leads to. The paths decode into local values and store the result as
 * their last step, so a failed attempt leaves the raw body in place. DataType nodes, decoders and
 * the structure codec come from registered hooks; bodies that need a hook which is not registered
 * stay raw.
 */
#include "core/values/uaextensionobject.h"

#include "core/values/checkingdecoder.h"
#include "core/values/dastructure.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/debuglog.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/structurebodycodec.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"

#include <QDataStream>
#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <QTextStream>

namespace {

// The reference taken here belongs to the static pointer and is not given back, so the record
// outlives the handles that share it. Its encoding is the default 3, NoBodyEncoding.
UaExtensionObjectPrivate* sharedEmpty()
{
    static UaExtensionObjectPrivate* empty = [] {
        auto* d = new UaExtensionObjectPrivate;
        d->ref();
        return d;
    }();
    return empty;
}

// Looks at direct children and answers the first match, or a null element if there is none. The
// tree must have been parsed with namespace processing, because localName() is empty otherwise.
QDomElement childElement(const QDomElement& element, const QString& namespaceUri, const QString& localName)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.namespaceURI() == namespaceUri && child.localName() == localName)
            return child;
    }
    return QDomElement();
}

// Presence is what counts: an element without content is found too.
bool hasChildElement(const QDomElement& element, const QString& namespaceUri, const QString& localName)
{
    return !childElement(element, namespaceUri, localName).isNull();
}

// Tests the record's real class, whatever the type id says. A body without a record answers false,
// since dynamic_cast of a null pointer gives null.
template<typename Record>
bool holds(const RoDidiStructure& body)
{
    return dynamic_cast<const Record*>(body.record()) != nullptr;
}

// The DataType of a raw body: the owner of the encoding node it names or,
// for bodies this program wrote from structure values, the DataType itself.
QObject* rawBodyDataType(const UaNodeId& id)
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    if (!access)
        return nullptr;
    if (QObject* owner = access->dataTypeOfEncoding(id))
        return owner;
    return access->findDataTypeNode(id);
}

// OptionSet itself or a DataType below it: their bodies are OptionSet's.
bool isOptionSetType(const QObject* dataType)
{
    if (!dataType)
        return false;
    if (dataTypeNodeIdOf(dataType) == UaNodeId(StandardNodeIds::OptionSet, 0))
        return true;
    // A non-null dataType comes from rawBodyDataType, which found it through this same access
    // object, so there is one to call here.
    return dataTypeNodeAccess()->isOptionSet(dataType);
}

// Null when the node's definition is not a DaStructure; the decoders then leave the body raw.
const DaStructure* structureDefinitionOf(const QObject* dataType)
{
    return dynamic_cast<const DaStructure*>(dataTypeDefinitionOf(dataType));
}

// The element that holds the fields of an XML body, read with namespaces.
// Bodies that went through a model file were parsed without namespace
// processing, so they are parsed again from their text, into `reparsed`,
// which the caller keeps while it reads the element.
QDomElement bodyElement(const QDomNode& node, QDomDocument& reparsed)
{
    // Accepts a whole document, an element, or another node, such as a fragment, whose first child
    // element is then taken.
    QDomElement element = node.isDocument() ? node.toDocument().documentElement() : node.toElement();
    if (element.isNull() && !node.isNull())
        element = node.firstChildElement();
    if (element.isNull())
        return element;
    // An empty namespace is the sign of a tree parsed without namespace processing. Indent -1
    // makes save() add no white space, so the text content stays as it was.
    if (element.namespaceURI().isEmpty()) {
        QString text;
        QTextStream stream(&text);
        element.save(stream, -1);
        if (!reparsed.setContent(text, true))
            return QDomElement();
        element = reparsed.documentElement();
    }
    // The Body wrapper is stepped over: for a Body that contains a Range element the result is the
    // Range. An empty Body gives a null element, which the callers have to test.
    if (element.localName() == QLatin1String("Body"))
        element = element.firstChildElement();
    return element;
}

// Writes the trace line and nothing else. The caller still has to return false before it changes
// the record.
void keepRaw(const QString& what, const UaNodeId& typeId, const QString& reason)
{
    tracePrintLine(QStringLiteral("%1 body of type %2 is kept undecoded: %3")
                       .arg(what, typeId.toShortString(), reason),
                   0);
}

} // namespace

UaExtensionObjectPrivate::UaExtensionObjectPrivate() = default;

// The members are listed by hand, so a new one has to be added here, or detach() loses its value
// on the first write to a shared record.
UaExtensionObjectPrivate::UaExtensionObjectPrivate(const UaExtensionObjectPrivate& other)
    : RefCounted(other),
      typeId(other.typeId),
      dataTypeNode(other.dataTypeNode),
      encoding(other.encoding)
{
    switch (encoding) {
    case UaExtensionObject::XmlEncoding:
        xmlDocument = other.xmlDocument;
        xmlBody = other.xmlBody;
        break;
    case UaExtensionObject::DecodedEncoding:
        body = other.body;
        break;
    // The two byte encodings share this field, so both are copied here.
    default:
        bytes = other.bytes;
        break;
    }
}

UaExtensionObjectPrivate::~UaExtensionObjectPrivate() = default;

// Empty objects allocate nothing: they take one more reference on the shared record, and the first
// setter gives them a record of their own.
UaExtensionObject::UaExtensionObject()
    : d(sharedEmpty())
{
    d->ref();
}

// The record is new, so it is written without detach(). Unlike setArgument(), this leaves the
// DataType node unset; it is looked up on the first request. The other constructors that take a
// structure do the same.
UaExtensionObject::UaExtensionObject(const UaArgument& argument)
    : d(new UaExtensionObjectPrivate)
{
    d->ref();
    d->encoding = DecodedEncoding;
    d->body = argument;
    d->typeId = UaNodeId(StandardNodeIds::Argument, 0);
}

UaExtensionObject::UaExtensionObject(const UaRange& range)
    : d(new UaExtensionObjectPrivate)
{
    d->ref();
    d->encoding = DecodedEncoding;
    d->body = range;
    d->typeId = UaNodeId(StandardNodeIds::Range, 0);
}

UaExtensionObject::UaExtensionObject(const UaEUInformation& information)
    : d(new UaExtensionObjectPrivate)
{
    d->ref();
    d->encoding = DecodedEncoding;
    d->body = information;
    d->typeId = UaNodeId(StandardNodeIds::EUInformation, 0);
}

UaExtensionObject::UaExtensionObject(const UaEnumValueType& entry)
    : d(new UaExtensionObjectPrivate)
{
    d->ref();
    d->encoding = DecodedEncoding;
    d->body = entry;
    d->typeId = UaNodeId(StandardNodeIds::EnumValueType, 0);
}

UaExtensionObject::UaExtensionObject(const UaOptionSet& optionSet)
    : d(new UaExtensionObjectPrivate)
{
    d->ref();
    d->encoding = DecodedEncoding;
    d->body = optionSet;
    // The id comes from the value and is not fixed to OptionSet, because a model can define its
    // own option set types.
    d->typeId = optionSet.dataTypeId();
}

UaExtensionObject::UaExtensionObject(const UaExtensionObject& other)
    : d(other.d)
{
    d->ref();
}

// The new record is referenced before the old one is released. In a self-assignment with a count
// of 1, the opposite order would drop the record to 0 while it is still needed.
UaExtensionObject& UaExtensionObject::operator=(const UaExtensionObject& other)
{
    other.d->ref();
    UaExtensionObjectPrivate* old = d;
    d = other.d;
    old->deref();
    return *this;
}

UaExtensionObject::~UaExtensionObject()
{
    d->deref();
}

// After this call the record belongs to this handle alone and may be written. With two handles on
// a record the count is 2: the first to write moves to a copy, the old count falls to 1, and the
// other handle then writes in place.
void UaExtensionObject::detach()
{
    // The empty record is tested by identity as well, so it is copied whatever its count: a write
    // to it would show in the other empty objects.
    if (d->refCount() <= 1 && d != sharedEmpty())
        return;
    auto* copy = new UaExtensionObjectPrivate(*d);
    copy->ref();
    UaExtensionObjectPrivate* old = d;
    d = copy;
    old->deref();
}

int UaExtensionObject::encoding() const
{
    return d->encoding;
}

UaNodeId UaExtensionObject::typeId() const
{
    return d->typeId;
}

// Fills the cache from a const method, which the mutable member allows. A failed lookup is not
// remembered, so a node that is loaded later is found by a later call. A deleted node reads as
// null and leads to a new lookup.
QObject* UaExtensionObject::cachedDataTypeNode() const
{
    // Only a cache: every handle sharing the record would find the same node.
    if (!d->dataTypeNode)
        d->dataTypeNode = findDataTypeNodeObject(d->typeId);
    return d->dataTypeNode.data();
}

// Prefers the node's present NodeId to the stored one, so a renamed DataType is followed. The type
// id of a raw body may name an encoding node, which is no DataType; it then comes back unchanged,
// and rawBodyDataType resolves it.
UaNodeId UaExtensionObject::dataTypeId() const
{
    if (d->dataTypeNode)
        return dataTypeNodeIdOf(d->dataTypeNode.data());
    if (QObject* node = cachedDataTypeNode())
        return dataTypeNodeIdOf(node);
    return d->typeId;
}

// The encoding alone decides for raw bodies. A decoded body is judged by its type id together with
// the class of its record, and then by the model. Without a known DataType node the answer is
// GenericValueBody, so the kind can change once the model is loaded.
int UaExtensionObject::bodyType() const
{
    switch (d->encoding) {
    case BinaryEncoding: return BinaryBody;
    case XmlEncoding: return XmlBody;
    case ByteStringEncoding: return ByteStringBody;
    case DecodedEncoding: break;
    default: return NoBody;
    }

    const UaNodeId& id = d->typeId;
    // A standard id is not proof of the record's class, because setStructureBody() accepts any
    // pair. A body with the Range id and a record of another class counts as GenericValueBody, so
    // that toRange() is not asked for it.
    if (id.namespaceIndex() == 0 && id.identifierType() == UaNodeId::Numeric) {
        switch (id.numericIdentifier()) {
        case StandardNodeIds::Argument: return holds<UaArgumentPrivate>(d->body) ? ArgumentBody : GenericValueBody;
        case StandardNodeIds::Range: return holds<UaRangePrivate>(d->body) ? RangeBody : GenericValueBody;
        case StandardNodeIds::EUInformation:
            return holds<UaEUInformationPrivate>(d->body) ? EUInformationBody : GenericValueBody;
        case StandardNodeIds::EnumValueType:
            return holds<UaEnumValueTypePrivate>(d->body) ? EnumValueTypeBody : GenericValueBody;
        case StandardNodeIds::OptionSet: return holds<UaOptionSetPrivate>(d->body) ? OptionSetBody : GenericValueBody;
        default: break;
        }
    }

    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    const QObject* node = access ? access->findDataTypeNode(dataTypeId()) : nullptr;
    if (!node)
        return GenericValueBody;
    // Option sets that a model defines have ids of their own and get past the switch above.
    if (access->isOptionSet(node))
        return OptionSetBody;
    const DaStructure* structure = structureDefinitionOf(node);
    // A structure definition of any type other than Structure is taken as a union.
    if (structure && structure->definitionType() != DaAbstractEncoding::Structure)
        return UnionBody;
    return GenericValueBody;
}

const RoDidiStructure& UaExtensionObject::body() const
{
    return d->body;
}

// The record is wrapped, not copied; const is cast away because the handle's constructor takes a
// plain pointer. A null record or one of another class gives a default value, so a caller that
// must tell the two apart asks bodyType() first. The conversions below work the same way.
UaArgument UaExtensionObject::toArgument() const
{
    auto* record = dynamic_cast<const UaArgumentPrivate*>(d->body.record());
    return record ? UaArgument(const_cast<UaArgumentPrivate*>(record)) : UaArgument();
}

UaRange UaExtensionObject::toRange() const
{
    auto* record = dynamic_cast<const UaRangePrivate*>(d->body.record());
    return record ? UaRange(const_cast<UaRangePrivate*>(record)) : UaRange();
}

UaEUInformation UaExtensionObject::toEUInformation() const
{
    auto* record = dynamic_cast<const UaEUInformationPrivate*>(d->body.record());
    return record ? UaEUInformation(const_cast<UaEUInformationPrivate*>(record)) : UaEUInformation();
}

UaEnumValueType UaExtensionObject::toEnumValueType() const
{
    auto* record = dynamic_cast<const UaEnumValueTypePrivate*>(d->body.record());
    return record ? UaEnumValueType(const_cast<UaEnumValueTypePrivate*>(record)) : UaEnumValueType();
}

UaOptionSet UaExtensionObject::toOptionSet() const
{
    auto* record = dynamic_cast<const UaOptionSetPrivate*>(d->body.record());
    return record ? UaOptionSet(const_cast<UaOptionSetPrivate*>(record)) : UaOptionSet();
}

// Answers the byte field whatever the encoding is, and byteStringBody() reads the same field. Ask
// encoding() first to know what the bytes mean.
QByteArray UaExtensionObject::binaryBody() const
{
    return d->bytes;
}

QByteArray UaExtensionObject::byteStringBody() const
{
    return d->bytes;
}

// The record holds the document this node belongs to. Keep an object that shares the record, or
// the document itself, for as long as the node is used.
QDomNode UaExtensionObject::xmlBody() const
{
    return d->xmlBody;
}

// The names tested first hide fields of the same name: a structure with a field called "type"
// cannot be asked for it here. Names other than these reach the body only when it is decoded.
QString UaExtensionObject::property(const QString& name) const
{
    if (name == QLatin1String("typeId") || name == QLatin1String("id"))
        return d->typeId.toShortString();
    if (name == QLatin1String("type")) {
        switch (bodyType()) {
        case ArgumentBody: return QStringLiteral("Argument");
        case RangeBody: return QStringLiteral("Range");
        case EUInformationBody: return QStringLiteral("EUInformation");
        case EnumValueTypeBody: return QStringLiteral("EnumValue");
        case BinaryBody: return QStringLiteral("ByteString");
        // The remaining kinds, such as XML, unions and option sets, answer a null string.
        default: return QString();
        }
    }
    if (d->encoding == DecodedEncoding)
        return d->body.property(name);
    return QString();
}

// Goes from cheap tests to costly ones: same record, then encoding and type id, then kind, and the
// content last.
bool UaExtensionObject::operator==(const UaExtensionObject& other) const
{
    if (d == other.d)
        return true;
    if (d->encoding != other.d->encoding || d->typeId != other.d->typeId)
        return false;
    // Equal type ids do not imply equal kinds. Under the Range id one object may hold a Range
    // record (kind 2) and the other a generic one (kind 7). Without this test the second would be
    // compared as a default Range.
    const int kind = bodyType();
    if (kind != other.bodyType())
        return false;
    switch (d->encoding) {
    case BinaryEncoding:
    case ByteStringEncoding:
        return d->bytes == other.d->bytes;
    case XmlEncoding:
        return d->xmlBody == other.d->xmlBody;
    case DecodedEncoding:
        break;
    // Two objects without a body are equal once their type ids are.
    default:
        return true;
    }
    switch (kind) {
    case ArgumentBody: return toArgument() == other.toArgument();
    case RangeBody: return toRange() == other.toRange();
    case EUInformationBody: return toEUInformation() == other.toEUInformation();
    case EnumValueTypeBody: return toEnumValueType() == other.toEnumValueType();
    case OptionSetBody: return toOptionSet() == other.toOptionSet();
    default: {
        if (d->body.record() == other.d->body.record())
            return true;
        // With no comparison registered, two different records count as unequal even if their
        // fields agree.
        const StructureBodyCodec& codec = structureBodyCodec();
        return codec.equal && codec.equal(d->body, other.d->body);
    }
    }
}

// The cached node is replaced even when the lookup finds nothing. dataTypeId() prefers the cache,
// so a node left from the former id would hide the new one.
void UaExtensionObject::setTypeId(const UaNodeId& id)
{
    detach();
    d->typeId = id;
    // Null unless the node is a DataType.
    d->dataTypeNode = findDataTypeNodeObject(id);
}

// The common last step of the typed setters and the decoders. Raw bytes or XML held before are not
// cleared; the encoding tells which field counts. setTypeId() detaches again, which does nothing
// because the record is already unshared.
void UaExtensionObject::setStructureBody(const RoDidiStructure& body, const UaNodeId& typeId)
{
    detach();
    d->body = body;
    d->encoding = DecodedEncoding;
    setTypeId(typeId);
}

void UaExtensionObject::setArgument(const UaArgument& argument)
{
    setStructureBody(argument, UaNodeId(StandardNodeIds::Argument, 0));
}

void UaExtensionObject::setRange(const UaRange& range)
{
    setStructureBody(range, UaNodeId(StandardNodeIds::Range, 0));
}

void UaExtensionObject::setEUInformation(const UaEUInformation& information)
{
    setStructureBody(information, UaNodeId(StandardNodeIds::EUInformation, 0));
}

void UaExtensionObject::setEnumValueType(const UaEnumValueType& entry)
{
    setStructureBody(entry, UaNodeId(StandardNodeIds::EnumValueType, 0));
}

// The type id is read from the option set at this moment, so bind() has to come before this call.
void UaExtensionObject::setOptionSet(const UaOptionSet& optionSet)
{
    setStructureBody(optionSet, optionSet.dataTypeId());
}

void UaExtensionObject::setBinaryBody(const QByteArray& bytes)
{
    detach();
    d->encoding = BinaryEncoding;
    d->bytes = bytes;
}

void UaExtensionObject::setXmlBody(const QDomNode& node)
{
    detach();
    d->encoding = XmlEncoding;
    // The node first, so that the one it replaces goes while its own document
    // is still held.
    d->xmlBody = node;
    // A null node gets an empty document, which also lets go of the former one.
    d->xmlDocument = node.isNull() ? QDomDocument() : node.ownerDocument();
}

void UaExtensionObject::setByteStringBody(const QByteArray& bytes)
{
    detach();
    d->encoding = ByteStringEncoding;
    d->bytes = bytes;
}

bool UaExtensionObject::decodeBody(const QList<quint16>& namespaceTable)
{
    quint32 standard = 0;
    // Typed kinds go on to the type id check after the switch, raw kinds go to their decoders, and
    // an empty, generic or union body has nothing left to do.
    switch (bodyType()) {
    case ArgumentBody: standard = StandardNodeIds::Argument; break;
    case RangeBody: standard = StandardNodeIds::Range; break;
    case EUInformationBody: standard = StandardNodeIds::EUInformation; break;
    case EnumValueTypeBody: standard = StandardNodeIds::EnumValueType; break;
    case OptionSetBody: standard = StandardNodeIds::OptionSet; break;
    case BinaryBody: return decodeBinaryBody(namespaceTable);
    case XmlBody: return decodeXmlBody(namespaceTable);
    case ByteStringBody: {
        // The XML form of a binary body: only option sets are read from it,
        // their layout being fixed.
        const QObject* node = rawBodyDataType(dataTypeId());
        if (!isOptionSetType(node))
            return false;
        return decodeOptionSetByteStringBody(dataTypeNodeIdOf(node));
    }
    default: return false;
    }
    // A model's own option set is stored under OptionSet; the body keeps its
    // DataType.
    const UaNodeId standardId(standard, 0);
    // An option set under a model's own DataType id gets the OptionSet id and answers true. A
    // second call finds the ids equal and answers false, so repeated calls settle.
    if (dataTypeId() == standardId)
        return false;
    setTypeId(standardId);
    return true;
}

bool UaExtensionObject::decodeBinaryBody(const QList<quint16>& namespaceTable)
{
    const QObject* node = rawBodyDataType(dataTypeId());
    // Asked before the definition is looked up, because UaOptionSet reads its own body and needs
    // no registered codec.
    if (isOptionSetType(node))
        return decodeOptionSetBinaryBody(d->bytes, namespaceTable, dataTypeNodeIdOf(node));
    const DaStructure* structure = structureDefinitionOf(node);
    if (!structure)
        return false;
    const UaNodeId dataType = dataTypeNodeIdOf(node);
    const StructureBodyCodec& codec = structureBodyCodec();
    const BinaryBodyDecoderFactory factory = binaryBodyDecoderFactory();
    if (!codec.read || !factory) {
        qCDebug(lcDebugLog) << "No decoder for binary structure bodies registered; body of"
                 << dataType.toShortString() << "stays raw";
        return false;
    }

    // Decoded into a temporary: the body is replaced only when every byte
    // was read without error.
    const QByteArray bytes = d->bytes;
    QDataStream stream(bytes);
    std::unique_ptr<AbstractDecoder> decoder = factory(&stream, namespaceTable);
    RoDidiStructure value;
    const bool isUnion = structure->definitionType() != DaAbstractEncoding::Structure;
    const bool read = decoder && codec.read(dataType, isUnion, decoder.get(), value);
    const qint64 used = stream.device() ? stream.device()->pos() : 0;
    // Tested before the result of the read, so that truncated bytes are reported as such and not
    // as a mismatch with the definition.
    if (stream.status() != QDataStream::Ok) {
        keepRaw(QStringLiteral("Binary"), dataType,
                QStringLiteral("the %1 bytes end before the value does or are damaged").arg(bytes.size()));
        return false;
    }
    if (!read) {
        keepRaw(QStringLiteral("Binary"), dataType, QStringLiteral("it does not fit the definition"));
        return false;
    }
    // A clean read is not enough. If the value ends at byte 8 of 12, the message says that 4 of
    // its 12 bytes are left over and the body stays raw, since storing the value would lose them.
    if (used != bytes.size()) {
        keepRaw(QStringLiteral("Binary"), dataType,
                QStringLiteral("%1 of its %2 bytes are left over").arg(bytes.size() - used).arg(bytes.size()));
        return false;
    }
    // The type id may have named an encoding node until now; from here on it names the DataType.
    setStructureBody(value, dataType);
    return true;
}

bool UaExtensionObject::decodeXmlBody(const QList<quint16>& namespaceTable)
{
    const UaNodeId id = dataTypeId();
    const QObject* node = rawBodyDataType(id);
    if (!node)
        return false;
    QDomDocument reparsed;
    // The element may belong to the document in reparsed, which is why that variable lives in this
    // method until decoding is done.
    const QDomElement element = bodyElement(d->xmlBody, reparsed);
    // Every option set has the body of OptionSet, whatever its TypeId names.
    if (isOptionSetType(node))
        return decodeStandardXmlBody(StandardNodeIds::OptionSet_Encoding_DefaultXml, element, namespaceTable,
                                     dataTypeNodeIdOf(node));
    // The cases are ids of XML encoding nodes. A body whose type id is the DataType itself matches
    // none of them and takes the general path below.
    if (id.namespaceIndex() == 0 && id.identifierType() == UaNodeId::Numeric) {
        switch (id.numericIdentifier()) {
        case StandardNodeIds::Argument_Encoding_DefaultXml:
        case StandardNodeIds::Range_Encoding_DefaultXml:
        case StandardNodeIds::EUInformation_Encoding_DefaultXml:
        case StandardNodeIds::EnumValueType_Encoding_DefaultXml:
            return decodeStandardXmlBody(id.numericIdentifier(), element, namespaceTable);
        default:
            break;
        }
    }

    const DaStructure* structure = structureDefinitionOf(node);
    if (!structure)
        return false;
    const UaNodeId dataType = dataTypeNodeIdOf(node);
    const StructureBodyCodec& codec = structureBodyCodec();
    const XmlBodyDecoderFactory factory = xmlBodyDecoderFactory();
    if (!codec.read || !factory) {
        qCDebug(lcDebugLog) << "No decoder for XML structure bodies registered; body of" << dataType.toShortString()
                 << "stays XML";
        return false;
    }
    // The standard path tests for a null element itself, so the test is needed for the general
    // path alone.
    if (element.isNull()) {
        keepRaw(QStringLiteral("XML"), dataType, QStringLiteral("it holds no element"));
        return false;
    }
    std::unique_ptr<AbstractDecoder> decoder = factory(element, namespaceTable);
    RoDidiStructure value;
    const bool isUnion = structure->definitionType() != DaAbstractEncoding::Structure;
    // The reader names what does not fit: only it knows which element.
    if (!decoder || !codec.read(dataType, isUnion, decoder.get(), value))
        return false;
    setStructureBody(value, dataType);
    return true;
}

// An option set is bound to the DataType that the TypeId names; under
// OptionSet itself the importer binds it to the variable's.
bool UaExtensionObject::decodeStandardXmlBody(quint32 encodingId, const QDomElement& element,
                                              const QList<quint16>& namespaceTable, const UaNodeId& optionSetType)
{
    // One routine serves five structures. It checks the element name and the child names, decodes
    // through a wrapper that notes failures, examines those, and then stores the value. An
    // encodingId without a case of its own is treated as EnumValueType in all three switches, so a
    // new structure needs a case in each.
    QString elementName;
    QStringList fields;
    switch (encodingId) {
    case StandardNodeIds::Argument_Encoding_DefaultXml:
        elementName = QStringLiteral("Argument");
        // NodeSet files name the DataType field "DataType"; this program's
        // own form names it "DataTypeId".
        fields = {QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("DataTypeId"),
                  QStringLiteral("DataType"), QStringLiteral("ValueRank"), QStringLiteral("ArrayDimensions")};
        break;
    case StandardNodeIds::Range_Encoding_DefaultXml:
        elementName = QStringLiteral("Range");
        fields = {QStringLiteral("Low"), QStringLiteral("High")};
        break;
    case StandardNodeIds::EUInformation_Encoding_DefaultXml:
        elementName = QStringLiteral("EUInformation");
        fields = {QStringLiteral("NamespaceUri"), QStringLiteral("UnitId"), QStringLiteral("DisplayName"),
                  QStringLiteral("Description")};
        break;
    case StandardNodeIds::OptionSet_Encoding_DefaultXml:
        elementName = QStringLiteral("OptionSet");
        fields = {QStringLiteral("Value"), QStringLiteral("ValidBits")};
        break;
    default:
        elementName = QStringLiteral("EnumValueType");
        fields = {QStringLiteral("Value"), QStringLiteral("DisplayName"), QStringLiteral("Description")};
        break;
    }
    // Used for the trace lines; the stored type id comes from the setters at the end.
    const UaNodeId encoding(encodingId, 0);
    const QString types = typesSchemaNamespace(0);

    const XmlBodyDecoderFactory factory = xmlBodyDecoderFactory();
    if (!factory) {
        qCDebug(lcDebugLog) << "No XML decoder registered;" << elementName << "body stays XML";
        return false;
    }
    if (element.isNull() || element.localName() != elementName || element.namespaceURI() != types) {
        keepRaw(QStringLiteral("XML"), encoding,
                QStringLiteral("it holds no %1 element of the OPC UA Types namespace").arg(elementName));
        return false;
    }
    // An element the structure does not know would be dropped silently.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // One unknown child keeps the whole body raw: a Range with Low, High and Mid is refused
        // because of Mid. A known name in another namespace is refused too.
        if (child.namespaceURI() != types || !fields.contains(child.localName())) {
            keepRaw(QStringLiteral("XML"), encoding,
                    QStringLiteral("%1 is not a field of %2").arg(child.tagName(), elementName));
            return false;
        }
    }

    std::unique_ptr<AbstractDecoder> xml = factory(element, namespaceTable);
    if (!xml) {
        keepRaw(QStringLiteral("XML"), encoding, QStringLiteral("no decoder could be made for it"));
        return false;
    }
    // decode() returns nothing, so this wrapper is what tells which fields failed. It uses the
    // decoder in xml, which is declared earlier and therefore destroyed later.
    CheckingDecoder decoder(xml.get());
    UaArgument argument;
    UaRange range;
    UaEUInformation information;
    UaEnumValueType entry;
    UaOptionSet optionSet;
    // Points to the one local value that this encoding fills; the others stay at their defaults
    // and are not stored.
    IEncodeable* structure = nullptr;
    switch (encodingId) {
    case StandardNodeIds::Argument_Encoding_DefaultXml: structure = &argument; break;
    case StandardNodeIds::Range_Encoding_DefaultXml: structure = &range; break;
    case StandardNodeIds::EUInformation_Encoding_DefaultXml: structure = &information; break;
    case StandardNodeIds::OptionSet_Encoding_DefaultXml: structure = &optionSet; break;
    default: structure = &entry; break;
    }
    decoder.pushNamespace(types);
    structure->decode(&decoder);
    decoder.popNamespace();

    // Fields may be left out of an XML body; a field that is there must read.
    const QStringList failed = decoder.failedFields();
    for (const QString& name : failed) {
        // If Low is reported as failed and the Range has no Low element, it is passed over. If the
        // element is there, its content was unreadable and the whole body stays raw.
        if (hasChildElement(element, types, name)) {
            keepRaw(QStringLiteral("XML"), encoding, QStringLiteral("its field %1 cannot be read").arg(name));
            return false;
        }
    }
    // Runs when DataType is present without DataTypeId. If both are there, the value already read
    // from DataTypeId stands.
    if (encodingId == StandardNodeIds::Argument_Encoding_DefaultXml
        && hasChildElement(element, types, QStringLiteral("DataType"))
        && !hasChildElement(element, types, QStringLiteral("DataTypeId"))) {
        // An empty element names no DataType, as an absent one does.
        UaNodeId dataTypeId;
        // No Identifier child means there is nothing to read: the id stays null and counts as
        // read.
        bool read = !hasChildElement(childElement(element, types, QStringLiteral("DataType")), types,
                                     QStringLiteral("Identifier"));
        if (!read) {
            // The namespace was popped after the main decode, so it is pushed again for this
            // single field.
            decoder.pushNamespace(types);
            read = decoder.decodeNodeId(QStringLiteral("DataType"), dataTypeId);
            decoder.popNamespace();
        }
        if (!read) {
            keepRaw(QStringLiteral("XML"), encoding, QStringLiteral("its field DataType cannot be read"));
            return false;
        }
        argument.setDataTypeId(dataTypeId);
    }
    // A field left out holds its type's default, for a number 0: the
    // program's own default of -1 would change what the file says.
    if (encodingId == StandardNodeIds::Argument_Encoding_DefaultXml
        && !hasChildElement(element, types, QStringLiteral("ValueRank")))
        argument.setValueRank(0);
    switch (encodingId) {
    case StandardNodeIds::Argument_Encoding_DefaultXml: setArgument(argument); break;
    case StandardNodeIds::Range_Encoding_DefaultXml: setRange(range); break;
    case StandardNodeIds::EUInformation_Encoding_DefaultXml: setEUInformation(information); break;
    case StandardNodeIds::OptionSet_Encoding_DefaultXml:
        // Binding comes first because setOptionSet() takes the type id from the value. The other
        // structures have fixed ids and do not use optionSetType.
        optionSet.bind(optionSetType);
        setOptionSet(optionSet);
        break;
    default: setEnumValueType(entry); break;
    }
    return true;
}

bool UaExtensionObject::decodeOptionSetBinaryBody(const QByteArray& bytes, const QList<quint16>& namespaceTable,
                                                  const UaNodeId& dataType)
{
    // Read before the body is replaced, so the messages name the type the raw body came with. The
    // bytes argument refers to the record's own array and must not be used after setOptionSet(),
    // which may release that record.
    const UaNodeId encoding = typeId();
    const BinaryBodyDecoderFactory factory = binaryBodyDecoderFactory();
    if (!factory) {
        qDebug() << "No binary decoder registered; OptionSet body stays raw";
        return false;
    }
    QDataStream stream(bytes);
    std::unique_ptr<AbstractDecoder> decoder = factory(&stream, namespaceTable);
    if (!decoder) {
        keepRaw(QStringLiteral("Binary"), encoding, QStringLiteral("no decoder could be made for it"));
        return false;
    }
    UaOptionSet optionSet;
    // Gives no result of its own: errors show in the stream status and in the number of bytes
    // used.
    optionSet.decode(decoder.get());
    const qint64 used = stream.device() ? stream.device()->pos() : 0;
    if (stream.status() != QDataStream::Ok) {
        keepRaw(QStringLiteral("Binary"), encoding,
                QStringLiteral("the %1 bytes end before the value does or are damaged").arg(bytes.size()));
        return false;
    }
    if (used != bytes.size()) {
        keepRaw(QStringLiteral("Binary"), encoding,
                QStringLiteral("%1 of its %2 bytes are left over").arg(bytes.size() - used).arg(bytes.size()));
        return false;
    }
    optionSet.bind(dataType);
    setOptionSet(optionSet);
    return true;
}

// The OPC UA Binary form: two ByteStrings, each an Int32 length (little
// endian, -1 for null) and its bytes.
bool UaExtensionObject::decodeOptionSetByteStringBody(const UaNodeId& dataType)
{
    // Reads the two fields by hand, so this form can be decoded even when no binary decoder is
    // registered.
    const QByteArray bytes = d->bytes;
    qsizetype at = 0;
    // Reads one length and its bytes, and moves the position past them. It answers false when the
    // data ends too early or the length is impossible.
    auto take = [&](QByteArray& field) {
        if (bytes.size() - at < 4)
            return false;
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        // Put together byte by byte, so the host's byte order does not matter. The bytes 02 00 00
        // 00 give 2, and FF FF FF FF give -1.
        const qint32 length = qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        at += 4;
        // Compared with what remains before anything is taken, because mid() would quietly return
        // a shorter array. -1 passes as null; -2 and below are refused.
        if (length < -1 || length > bytes.size() - at)
            return false;
        // A null field and one of length 0 both leave the array null.
        if (length > 0)
            field = bytes.mid(at, length);
        // Without qMax, the -1 of a null field would move the position back by one byte.
        at += qMax(length, 0);
        return true;
    };
    QByteArray value;
    QByteArray validBits;
    // The order matters: the first call moves the position to where the second starts. For 01 00
    // 00 00 05 01 00 00 00 07 the position goes 4, 5, 9, 10, which equals the size, so value is 05
    // and validBits is 07.
    if (!take(value) || !take(validBits)) {
        keepRaw(QStringLiteral("ByteString"), typeId(),
                QStringLiteral("the %1 bytes end before the value does or are damaged").arg(bytes.size()));
        return false;
    }
    // Bytes after the second field mean that this is not the expected layout, so nothing is
    // stored.
    if (at != bytes.size()) {
        keepRaw(QStringLiteral("ByteString"), typeId(),
                QStringLiteral("%1 of its %2 bytes are left over").arg(bytes.size() - at).arg(bytes.size()));
        return false;
    }
    UaOptionSet optionSet(value, validBits);
    // Without this step before setOptionSet(), the body would not be stored under the DataType
    // found by the caller.
    optionSet.bind(dataType);
    setOptionSet(optionSet);
    return true;
}
