/*
 * Keeps an option set's bytes, valid bits and DataType in a record that copies share. The setters
 * call detach() before writing, so a change stays out of the other copies. Binding to a DataType
 * stores its id and node, and the valid bits are then derived from the number of entries in the
 * node's enumeration. That enumeration also supplies the names for toString(). Encoding writes
 * just the two byte strings, so decode() carries the DataType over from the old record.
 */
#include "core/values/uaoptionset.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/daenumeration.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

namespace {

// Null when the node has no definition or one of another kind, so callers test one pointer for
// both cases.
const DaEnumeration* enumerationOf(const QObject* node)
{
    const DaAbstractEncoding* definition = dataTypeDefinitionOf(node);
    if (!definition || definition->definitionType() != DaAbstractEncoding::Enumeration)
        return nullptr;
    return dynamic_cast<const DaEnumeration*>(definition);
}

// True when both arrays have the same length and value sets no bit outside validBits. With valid
// bits 03, value 02 fits, while 04 does not because 04 & ~03 is non-zero. A value that is merely
// longer by a zero byte fails as well.
bool fits(const QByteArray& value, const QByteArray& validBits)
{
    if (value.size() != validBits.size())
        return false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (quint8(value.at(i)) & ~quint8(validBits.at(i)))
            return false;
    }
    return true;
}

QString hexText(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QStringLiteral("(empty)") : QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

// Offers no parts by name: the result is a null string whatever is asked for.
QString UaOptionSetPrivate::property(const QString& /*name*/) const
{
    return QString();
}

// A null id means that the node could not be looked up. OptionSet's encoding is the fallback just
// for a node that was found but has no XML encoding itself.
UaNodeId UaOptionSetPrivate::xmlEncodingId() const
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    if (!access)
        return UaNodeId();
    const QObject* node = access->findDataTypeNode(dataTypeId);
    if (!node)
        return UaNodeId();
    const UaNodeId own = access->defaultXmlEncodingId(node);
    // The body is OptionSet's: a type without an encoding of its own is
    // written under OptionSet's, which every reader knows.
    return own.isNull() ? UaNodeId(StandardNodeIds::OptionSet_Encoding_DefaultXml, 0) : own;
}

// Starts on the common empty record, so nothing is allocated until a setter detaches.
UaOptionSet::UaOptionSet()
    : RoDidiStructure(sharedEmptyStructureRecord<UaOptionSetPrivate>())
{
}

UaOptionSet::UaOptionSet(const QByteArray& value, const QByteArray& validBits)
    : RoDidiStructure(new UaOptionSetPrivate)
{
    data()->value = value;
    data()->validBits = validBits;
}

UaOptionSet::UaOptionSet(const UaNodeId& dataTypeId)
    : RoDidiStructure(new UaOptionSetPrivate)
{
    // The order matters: the valid bits are computed from the node that bind() stores, and the
    // zero value takes its length from the valid bits.
    bind(dataTypeId);
    computeValidBits();
    data()->value = QByteArray(data()->validBits.size(), '\0');
}

UaOptionSet::UaOptionSet(const QByteArray& value, const UaNodeId& dataTypeId)
    : RoDidiStructure(new UaOptionSetPrivate)
{
    bind(dataTypeId);
    computeValidBits();
    data()->value = value;
}

UaOptionSet::UaOptionSet(UaOptionSetPrivate* record)
    : RoDidiStructure(record)
{
}

UaOptionSet::UaOptionSet(const UaOptionSet& other)
    : RoDidiStructure(other), IEncodeable(other)
{
}

UaOptionSet& UaOptionSet::operator=(const UaOptionSet& other)
{
    RoDidiStructure::operator=(other);
    return *this;
}

UaOptionSet::~UaOptionSet() = default;

// Must run before each write through data() on a handle that may be shared. Pointers to the record
// taken earlier may refer to the old one afterwards, so fetch data() again.
void UaOptionSet::detach()
{
    if (isShared())
        adopt(new UaOptionSetPrivate(*data()));
}

void UaOptionSet::bind(const UaNodeId& dataTypeId)
{
    data()->dataTypeId = dataTypeId;
    data()->dataTypeNode = findDataTypeNodeObject(dataTypeId);
}

// Leaves the valid bits untouched when the node has no enumeration; in a new record they are then
// empty.
void UaOptionSet::computeValidBits()
{
    const DaEnumeration* enumeration = enumerationOf(data()->dataTypeNode.data());
    if (enumeration)
        data()->validBits = validBitsFor(enumeration->childCount());
}

QByteArray UaOptionSet::validBitsFor(int n)
{
    if (n <= 0)
        return QByteArray();
    // Rounds up to whole bytes, then trims the last one. For n = 10 that is 2 bytes with lastBits
    // = 2, giving FF 03; for n = 8 lastBits is 8, so the single byte stays FF.
    QByteArray bits((n + 7) / 8, char(0xFF));
    const int lastBits = ((n - 1) % 8) + 1;
    bits[bits.size() - 1] = char((1u << lastBits) - 1u);
    return bits;
}

QByteArray UaOptionSet::value() const { return data()->value; }
QByteArray UaOptionSet::validBits() const { return data()->validBits; }
UaNodeId UaOptionSet::dataTypeId() const { return data()->dataTypeId; }

const DaEnumeration* UaOptionSet::definition() const
{
    // Written although the method is const, and without detaching. The lookup is skipped for a
    // null id, and it is repeated on later calls while no node is found.
    UaOptionSetPrivate* record = data();
    // Only a cache: every handle sharing the record would find the same node.
    if (!record->dataTypeNode && !record->dataTypeId.isNull())
        record->dataTypeNode = findDataTypeNodeObject(record->dataTypeId);
    return enumerationOf(record->dataTypeNode.data());
}

void UaOptionSet::setValue(const QByteArray& value)
{
    detach();
    data()->value = value;
}

void UaOptionSet::setValidBits(const QByteArray& validBits)
{
    detach();
    data()->validBits = validBits;
}

void UaOptionSet::setDataTypeId(const UaNodeId& dataTypeId)
{
    detach();
    bind(dataTypeId);
    computeValidBits();
    UaOptionSetPrivate* record = data();
    // The old value survives a change of DataType if it has the new length and sets no undefined
    // bit.
    if (fits(record->value, record->validBits))
        return;
    // An empty value had nothing to lose, so it is filled with zero bytes without a trace line.
    if (!record->value.isEmpty()) {
        tracePrintLine(QStringLiteral("Option set value %1 does not fit the valid bits %2 of DataType %3 "
                                      "and is reset to zero")
                           .arg(hexText(record->value), hexText(record->validBits),
                                dataTypeId.toShortString()),
                       0);
    }
    record->value = QByteArray(record->validBits.size(), '\0');
}

QString UaOptionSet::toString() const
{
    const DaEnumeration* enumeration = definition();
    if (!enumeration)
        return QString();
    const QByteArray& value = data()->value;
    QString text;
    for (int i = 0; i < enumeration->childCount(); ++i) {
        const int byte = i / 8;
        // The value may be shorter than the definition needs, as setValue() does not check it;
        // bits beyond its end count as not set. Entry 9 is tested in byte 1 with mask 02.
        const bool set = byte < value.size() && (quint8(value.at(byte)) & (1u << (i % 8)));
        const DaEnumValue* entry = enumeration->child(i);
        if (set && entry)
            text += entry->name() + QLatin1Char('|');
    }
    if (text.isEmpty())
        return QStringLiteral("(None)");
    // Each name was added with a bar behind it, so the last bar goes: "Read|Write|" becomes
    // "(Read|Write)".
    text.chop(1);
    return QStringLiteral("(%1)").arg(text);
}

bool UaOptionSet::operator==(const UaOptionSet& other) const
{
    if (d == other.d)
        return true;
    return data()->value == other.data()->value && data()->validBits == other.data()->validBits;
}

void UaOptionSet::encode(AbstractEncoder* encoder)
{
    encoder->pushNamespace(typesSchemaNamespace(0));
    encoder->encodeByteString(QStringLiteral("Value"), data()->value);
    encoder->encodeByteString(QStringLiteral("ValidBits"), data()->validBits);
    encoder->popNamespace();
}

void UaOptionSet::decode(AbstractDecoder* decoder)
{
    // Read before adopt() replaces the record, since the DataType is not part of the encoded body.
    const UaNodeId kept = data()->dataTypeId;
    auto* record = new UaOptionSetPrivate;
    // This extra reference is held until after adopt() and must stay paired with the deref() at
    // the end.
    record->ref();
    decoder->pushNamespace(typesSchemaNamespace(0));
    decoder->decodeByteString(QStringLiteral("Value"), record->value);
    decoder->decodeByteString(QStringLiteral("ValidBits"), record->validBits);
    decoder->popNamespace();
    // The node is left unset in the new record; definition() looks it up from this id when first
    // asked.
    record->dataTypeId = kept.isNull() ? UaNodeId(StandardNodeIds::OptionSet, 0) : kept;
    adopt(record);
    record->deref();
}
