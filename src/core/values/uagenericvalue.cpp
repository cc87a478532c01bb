/*
 * Builds, reads, writes and compares values of structure DataTypes whose layout comes from the
 * model at run time. A value is a handle on a shared record with a flat list of field values, one
 * entry per field along the supertype chain. Defaults, lookup, encoding and decoding walk that
 * chain in the same order, so an entry's position is what ties it to its field. Reading needs the
 * DataType bound first, then replaces the whole list together with the decode problem. Field
 * changes go through a detached record. The functions at the end plug generic and union bodies
 * into the structure body codec.
 */
#include "core/values/uagenericvalue.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/daenumeration.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/genericvaluehooks.h"
#include "core/values/standardnodeids.h"
#include "core/values/structurebodycodec.h"
#include "core/values/structurechain.h"
#include "core/values/structurefieldencoding.h"
#include "core/values/traceoutput.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"

#include <QDomElement>
#include <QLoggingCategory>

// The threshold is Info, so the per-field debug lines of decode stay silent until a logging rule
// enables them for this category.
Q_LOGGING_CATEGORY(lcGenericValue, "quorvelle.genericvalue", QtInfoMsg)

namespace {

// Neither of these two base types contributes default fields; a field typed as plain Structure
// names no concrete layout to fill.
const UaNodeId StructureId(StandardNodeIds::Structure, 0);
const UaNodeId UnionId(StandardNodeIds::Union, 0);

QString browseNameOf(const QObject* node)
{
    // The hook is optional: without it, or without a node, the name is empty and only decode's
    // debug output is poorer for it.
    const GenericValueHooks& hooks = genericValueHooks();
    return node && hooks.browseName ? hooks.browseName(node) : QString();
}

// Decides in both encode and decode whether an EncodingMask exists at all, so the two must go on
// using the same count. A supertype with one optional field and a subtype with two give 3.
int optionalFieldCount(const QList<StructureLevel>& chain)
{
    int count = 0;
    for (const StructureLevel& level : chain) {
        if (level.structure)
            count += level.structure->optionalFieldCount();
    }
    return count;
}

int firstEnumValueOf(const UaNodeId& dataTypeId)
{
    // An enumeration whose first entry has the value 3 gives 3, so the default is a declared value
    // even where 0 is not. A DataType without an enumeration definition, or with no entries, gives
    // 0.
    const auto* enumeration = dynamic_cast<const DaEnumeration*>(definitionOfDataType(dataTypeId));
    return enumeration && enumeration->childCount() > 0 ? enumeration->child(0)->value() : 0;
}

UaExtensionObject standardDefault(const UaNodeId& type)
{
    // Looks at the number alone, so the caller must have asked isStandardStructureType first: any
    // number but the first three ends as an EnumValueType.
    switch (type.numericIdentifier()) {
    case StandardNodeIds::Argument: return UaExtensionObject(UaArgument());
    case StandardNodeIds::Range: return UaExtensionObject(UaRange());
    case StandardNodeIds::EUInformation: return UaExtensionObject(UaEUInformation());
    default: return UaExtensionObject(UaEnumValueType());
    }
}

} // namespace

// Gives one field its starting value, going through withDefaults for nested structures. An
// optional field starts as null, which encode treats as absent. The path lists the DataTypes being
// filled at this moment and must be handed on unchanged to nested calls.
UaValue UaGenericValue::defaultFieldValue(const DaField* field, QList<UaNodeId>& path)
{
    UaValue value;
    if (field->isOptional())
        return value;
    const UaNodeId type = field->dataTypeId();
    // Any rank other than -1 counts as an array, also the ranks that would allow a scalar.
    const bool array = field->valueRank() != -1;
    const int kind = valueKindOfDataType(type);

    if (kind == UaValue::ExtensionObject) {
        // The value gets its type, and for an array its array type, but no body, since any
        // structure may be put here later.
        if (type == StructureId) {
            value.setValueType(UaValue::ExtensionObject);
            if (array)
                value.setArrayType(UaValue::Array);
            return value;
        }
        // Arrays start without elements. This also keeps a structure that holds an array of itself
        // from recursing, before the path is even looked at.
        if (array)
            return extensionObjectArrayValue({});
        // The standard structures are held by their own classes.
        if (isStandardStructureType(type))
            return extensionObjectValue(standardDefault(type));
        const DaAbstractEncoding* definition = definitionOfDataType(type);
        UaExtensionObject object;
        if (!definition)
            return extensionObjectValue(object);
        // A DataType of kind ExtensionObject can still be defined by an enumeration; it is then
        // held as an option set. Unions are bound without a walk through their fields.
        switch (definition->definitionType()) {
        case DaAbstractEncoding::Enumeration: return extensionObjectValue(UaExtensionObject(UaOptionSet(type)));
        case DaAbstractEncoding::Union: object.setUnion(UaUnion(type)); return extensionObjectValue(object);
        default: break;
        }
        if (path.contains(type)) {
            tracePrintLine(QStringLiteral("Structure %1 holds itself in field %2: its default value ends there")
                               .arg(type.toShortString(), field->name()),
                           0);
            // The inner value is bound to its DataType but has no field entries. With a structure
            // Item whose field next is an Item, the outer value gets all its entries and next gets
            // an Item with an empty list.
            UaGenericValue empty;
            empty.setDataTypeId(type);
            object.setGenericValue(empty);
        } else {
            object.setGenericValue(withDefaults(type, path));
        }
        return extensionObjectValue(object);
    }
    if (kind == UaValue::Enumeration) {
        if (array)
            value.setArrayType(UaValue::Array);
        else
            value.setEnumeration(firstEnumValueOf(type));
        return value;
    }
    value.setValueType(kind);
    if (array)
        value.setArrayType(UaValue::Array);
    return value;
}

void UaGenericValue::appendDefaultFields(const UaNodeId& id, QList<UaValue>& fields, QList<UaNodeId>& path)
{
    // The base types end the walk at once, leaving the list as it is.
    if (id == StructureId || id == UnionId)
        return;
    for (const StructureLevel& level : structureChain(findDataTypeNodeObject(id))) {
        // A level without a structure definition adds no entry. The other walks skip such levels
        // too; if one of them did not, later positions would shift.
        if (!level.structure)
            continue;
        for (int i = 0; i < level.structure->childCount(); ++i)
            fields.append(defaultFieldValue(level.structure->child(i), path));
    }
}

UaGenericValue UaGenericValue::withDefaults(const UaNodeId& dataTypeId, QList<UaNodeId>& path)
{
    auto* record = new UaGenericValuePrivate;
    record->bind(dataTypeId);
    // The DataType is on the path only while its own fields are filled. Two sibling fields of the
    // same DataType therefore both get full defaults, and only a structure nested inside itself is
    // cut short.
    path.append(dataTypeId);
    appendDefaultFields(dataTypeId, record->fields, path);
    path.removeLast();
    return UaGenericValue(record);
}

UaGenericValue::UaGenericValue()
    : UaAbstractGenericValue(sharedEmptyStructureRecord<UaGenericValuePrivate>())
{
}

UaGenericValue::UaGenericValue(UaGenericValuePrivate* record)
    : UaAbstractGenericValue(record)
{
}

UaGenericValue::UaGenericValue(const UaNodeId& dataTypeId)
    : UaGenericValue()
{
    QList<UaNodeId> path;
    *this = withDefaults(dataTypeId, path);
}

// Finds the element whose children are the fields. A document stands for its root element, and a
// Body wrapper, with or without a prefix, is replaced by its first child element. The result is a
// null element when the wrapper is empty.
QDomElement structureFieldsElement(const QDomNode& body)
{
    QDomElement element = body.isDocument() ? body.toDocument().documentElement() : body.toElement();
    // Qt leaves localName empty for elements parsed without namespace processing; the tag name
    // then still carries its prefix, hence the second test for ":Body".
    const QString local = element.localName().isEmpty() ? element.tagName() : element.localName();
    if (local == QLatin1String("Body") || local.endsWith(QLatin1String(":Body")))
        element = element.firstChildElement();
    return element;
}

UaGenericValue::UaGenericValue(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QDomNode& body)
    : UaGenericValue()
{
    auto* record = new UaGenericValuePrivate;
    // Binding comes before the read because decode takes the layout from this value's DataType.
    record->bind(bodyDataTypeId(typeId));
    adopt(record);
    decodeXmlBody(namespaceTable, body);
}

UaGenericValue::UaGenericValue(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QByteArray& body)
    : UaGenericValue()
{
    const UaNodeId dataTypeId = bodyDataTypeId(typeId);
    if (body.isEmpty()) {
        // Defaults need a DataType; if typeId leads to none, the value gets a fresh, unbound
        // record instead.
        if (!dataTypeId.isNull()) {
            QList<UaNodeId> path;
            *this = withDefaults(dataTypeId, path);
        } else {
            auto* record = new UaGenericValuePrivate;
            adopt(record);
        }
        return;
    }
    auto* record = new UaGenericValuePrivate;
    record->bind(dataTypeId);
    adopt(record);
    decodeBinaryBody(namespaceTable, body);
}

UaGenericValue::UaGenericValue(const UaGenericValue& other)
    : UaAbstractGenericValue(other)
{
}

UaGenericValue& UaGenericValue::operator=(const UaGenericValue& other)
{
    UaAbstractGenericValue::operator=(other);
    return *this;
}

UaGenericValue::~UaGenericValue() = default;

UaGenericValuePrivate* UaGenericValue::detached()
{
    return detachedRecord<UaGenericValuePrivate>();
}

void UaGenericValue::setDataTypeId(const UaNodeId& id)
{
    // Positions have a meaning for one chain only, so entries of the former DataType cannot be
    // kept. The list stays empty until a decode fills it.
    if (rebind(id))
        detached()->fields.clear();
}

QList<UaValue> UaGenericValue::fieldValues() const
{
    return data()->fields;
}

// Turns a name into positions of the flat list by adding up the field counts of the levels before.
// If a supertype has two fields with the name at index 0, and the subtype has it at index 1, the
// result is 0 and 2 + 1 = 3.
QList<int> UaGenericValue::fieldPositions(const QString& name) const
{
    QList<int> positions;
    int first = 0;
    for (const StructureLevel& level : structureChain(dataTypeNode())) {
        if (!level.structure)
            continue;
        for (int i = 0; i < level.structure->childCount(); ++i) {
            if (level.structure->child(i)->name() == name) {
                positions.append(first + i);
                break;
            }
        }
        first += level.structure->childCount();
    }
    return positions;
}

UaValue UaGenericValue::fieldValue(const QString& name) const
{
    const QList<UaValue>& fields = data()->fields;
    for (const int position : fieldPositions(name)) {
        // The list may be shorter than the chain, for instance after setDataTypeId. A null entry
        // is passed over in favour of the same name on a later level.
        if (position < fields.size() && !fields.at(position).isNull())
            return fields.at(position);
    }
    return UaValue();
}

UaValue UaGenericValue::fieldValue(const DaField* field) const
{
    return field ? fieldValue(field->name()) : UaValue();
}

void UaGenericValue::setFieldValue(const QString& name, const UaValue& value)
{
    const QList<int> positions = fieldPositions(name);
    // The size is checked before detaching, so a call that changes nothing makes no copy. Only the
    // first position is written; use setFieldValueAt for a repeated name further along the chain.
    if (!positions.isEmpty() && positions.first() < data()->fields.size())
        detached()->fields[positions.first()] = value;
}

void UaGenericValue::setFieldValue(const DaField* field, const UaValue& value)
{
    if (field)
        setFieldValue(field->name(), value);
}

void UaGenericValue::setFieldValueAt(int position, const UaValue& value)
{
    if (position >= 0 && position < data()->fields.size())
        detached()->fields[position] = value;
}

bool UaGenericValue::operator==(const UaGenericValue& other) const
{
    // Handles on the same record need no comparison of fields. Otherwise definition and field
    // values decide; a decode problem plays no part.
    if (d == other.d)
        return true;
    return structureDefinition() == other.structureDefinition() && data()->fields == other.data()->fields;
}

// Walks the fields exactly as encode does and stops at the first one that cannot be written.
QString UaGenericValue::writeProblem() const
{
    const QList<UaValue>& fields = data()->fields;
    int position = 0;
    int optionalIndex = 0;
    for (const StructureLevel& level : structureChain(dataTypeNode())) {
        if (!level.structure)
            continue;
        for (int i = 0; i < level.structure->childCount(); ++i, ++position) {
            const DaField* field = level.structure->child(i);
            const UaValue value = position < fields.size() ? fields.at(position) : UaValue();
            if (field->isOptional() && value.isNull()) {
                // An absent field uses up its bit as well. The 33rd optional field has index 32:
                // it may be absent, but it can never be written.
                ++optionalIndex;
                continue;
            }
            // The mask has 32 bits: a later optional field cannot be marked
            // present, so the reader would not read it.
            if (field->isOptional() && optionalIndex++ >= 32)
                return QStringLiteral("optional field %1 has no bit left in the EncodingMask").arg(field->name());
            const QString problem = fieldValueWriteProblem(field, value);
            if (!problem.isEmpty())
                return problem;
        }
    }
    return QString();
}

void UaGenericValue::encode(AbstractEncoder* encoder)
{
    const QObject* node = dataTypeNode();
    // Without a loaded DataType there is no layout, and a refused value must not leave half a
    // structure in the stream, so both checks come before any output.
    if (!encoder || !node || refusesWrite("structure"))
        return;
    StructureWriteScope scope;

    const QList<StructureLevel> chain = structureChain(node);
    const QList<UaValue>& fields = data()->fields;
    // The mask counts the optional fields of the whole chain: a reader that
    // only looked at the value's own definition would miss inherited ones.
    if (optionalFieldCount(chain) > 0) {
        quint32 mask = 0;
        // Wider than the mask, so that the shift past bit 31 does not wrap and mark an earlier
        // field. With three optional fields of which the second is null, the bits are 1, 2 and 4
        // and the mask is 5.
        quint64 bit = 1;
        int position = 0;
        for (const StructureLevel& level : chain) {
            if (!level.structure)
                continue;
            for (int i = 0; i < level.structure->childCount(); ++i, ++position) {
                if (!level.structure->child(i)->isOptional())
                    continue;
                if (position < fields.size() && !fields.at(position).isNull() && bit <= 0x80000000u)
                    mask |= quint32(bit);
                bit <<= 1;
            }
        }
        // The mask belongs to the value's own DataType, while each field below is written in the
        // namespace of the level that defines it.
        encoder->pushNamespace(encodedXsdNamespaceUri(dataTypeId().namespaceIndex()));
        encoder->encodeUInt32(QStringLiteral("EncodingMask"), mask);
        encoder->popNamespace();
    }

    int position = 0;
    for (const StructureLevel& level : chain) {
        if (!level.structure)
            continue;
        encoder->pushNamespace(encodedXsdNamespaceUri(level.id.namespaceIndex()));
        for (int i = 0; i < level.structure->childCount(); ++i, ++position) {
            const DaField* field = level.structure->child(i);
            const UaValue value = position < fields.size() ? fields.at(position) : UaValue();
            // Must skip exactly the fields whose bit stayed clear above, or a reader would take
            // the next field for this one. A mandatory field is written even when its value is
            // null.
            if (field->isOptional() && value.isNull())
                continue;
            encodeFieldValue(field, value, encoder);
        }
        encoder->popNamespace();
    }
}

// Builds the new list aside and stores it at the end, with the first problem met. A problem does
// not stop the walk, so the list still gets one entry per field.
void UaGenericValue::decode(AbstractDecoder* decoder)
{
    if (!decoder)
        return;
    const StructureReadScope scope;
    if (nestsTooDeep(scope, decoder))
        return;
    const QObject* node = dataTypeNode();
    QList<UaValue> fields;
    QString problem;
    if (!node) {
        problem = QStringLiteral("DataType %1 is not loaded").arg(dataTypeId().toShortString());
    } else {
        const QList<StructureLevel> chain = structureChain(node);
        const int optionalCount = optionalFieldCount(chain);
        quint32 mask = 0;
        if (optionalCount > 0) {
            decoder->pushNamespace(encodedXsdNamespaceUri(dataTypeId().namespaceIndex()));
            if (!decoder->decodeUInt32(QStringLiteral("EncodingMask"), mask)) {
                // With no bit set, the optional fields all count as absent and the mandatory ones
                // are still tried.
                mask = 0;
                problem = QStringLiteral("its EncodingMask cannot be read");
            }
            decoder->popNamespace();
            // With three optional fields the known bits are 7, so a mask of 9 has the unknown bit
            // 8 and is reported. From 32 fields on, every bit can belong to a field.
            const quint64 known = optionalCount >= 32 ? 0xFFFFFFFFu : ((quint64(1) << optionalCount) - 1);
            if (problem.isEmpty() && (mask & ~known) != 0)
                problem = QStringLiteral("its EncodingMask 0x%1 marks more than its %2 optional fields")
                              .arg(mask, 0, 16)
                              .arg(optionalCount);
        }
        quint64 bit = 1;
        // The chain starts with the deepest supertype, so running backwards logs the value's own
        // DataType first.
        for (int l = chain.size() - 1; l >= 0; --l)
            qCDebug(lcGenericValue).noquote() << "DataType" << browseNameOf(chain.at(l).node);
        for (const StructureLevel& level : chain) {
            if (!level.structure)
                continue;
            decoder->pushNamespace(encodedXsdNamespaceUri(level.id.namespaceIndex()));
            for (int i = 0; i < level.structure->childCount(); ++i) {
                const DaField* field = level.structure->child(i);
                qCDebug(lcGenericValue).noquote() << "    Field" << field->name();
                bool read = true;
                if (field->isOptional()) {
                    qCDebug(lcGenericValue).noquote() << "        ... is optional";
                    // The bit moves on for absent fields too, in step with encode. Optional fields
                    // past the 32nd count as absent.
                    const bool present = bit <= 0x80000000u && (mask & quint32(bit)) != 0;
                    bit <<= 1;
                    if (!present) {
                        // The null entry keeps the positions of the later fields in line with the
                        // chain.
                        fields.append(UaValue());
                        continue;
                    }
                    qCDebug(lcGenericValue).noquote() << "        ... and set";
                }
                fields.append(decodeFieldValue(field, decoder, &read));
                if (!read && problem.isEmpty())
                    problem = QStringLiteral("its field %1 cannot be read").arg(field->name());
            }
            decoder->popNamespace();
        }
    }
    // Detaching here leaves other handles on the old record untouched. An empty problem overwrites
    // the one of an earlier read.
    UaGenericValuePrivate* record = detached();
    record->fields = fields;
    record->decodeProblem = problem;
}

// The extension object's body accessors for generic values.
UaGenericValue UaExtensionObject::toGenericValue() const
{
    // A body still held in its raw encoding is not decoded here; the caller gets an empty value.
    return encoding() == DecodedEncoding ? UaGenericValue::fromStructure(body()) : UaGenericValue();
}

UaGenericValue UaGenericValue::fromStructure(const RoDidiStructure& body)
{
    auto* record = dynamic_cast<const UaGenericValuePrivate*>(body.record());
    // The cast only lets the new handle share the record; the setters detach before they write.
    return record ? UaGenericValue(const_cast<UaGenericValuePrivate*>(record)) : UaGenericValue();
}

void UaExtensionObject::setGenericValue(const UaGenericValue& value)
{
    setStructureBody(value, value.dataTypeId());
}

namespace {

// Decoding raw extension-object bodies into structure and union values.
// Reads a value of the DataType into body; the problem of the read.
template<typename Value>
QString readValueInto(const UaNodeId& dataTypeId, AbstractDecoder* decoder, RoDidiStructure& body)
{
    // The DataType has to be set before decode, which reads by its definition. The body is filled
    // even if the read had a problem, so the returned text, not the body, tells success.
    Value value;
    value.setDataTypeId(dataTypeId);
    value.decode(decoder);
    body = value;
    return value.decodeProblem();
}

bool readBody(const UaNodeId& dataTypeId, bool isUnion, AbstractDecoder* decoder, RoDidiStructure& body)
{
    if (!decoder)
        return false;
    QString problem = isUnion ? readValueInto<UaUnion>(dataTypeId, decoder, body)
                              : readValueInto<UaGenericValue>(dataTypeId, decoder, body);
    const GenericValueHooks& hooks = genericValueHooks();
    // Asked only after the read, when whatever the decoder has left over is known. Just the first
    // leftover is named, and an earlier problem takes precedence over it.
    const QStringList unread = hooks.unreadElements ? hooks.unreadElements(decoder) : QStringList();
    if (problem.isEmpty() && !unread.isEmpty())
        problem = QStringLiteral("%1 is not a field of it").arg(unread.first());
    if (problem.isEmpty())
        return true;
    // Binary bodies are judged by their stream as well, which tells the
    // reason; an XML body has only this one.
    if (decoder->encodingType() != 0)
        tracePrintLine(QStringLiteral("XML body of %1 does not fit its definition: %2")
                           .arg(dataTypeId.toShortString(), problem),
                       0);
    return false;
}

// Picks the value class by the type of the record; a body that is neither generic nor union writes
// nothing.
void writeBody(const RoDidiStructure& body, AbstractEncoder* encoder)
{
    if (dynamic_cast<const UaGenericValuePrivate*>(body.record()))
        UaGenericValue::fromStructure(body).encode(encoder);
    else if (dynamic_cast<const UaUnionPrivate*>(body.record()))
        UaUnion::fromStructure(body).encode(encoder);
}

bool equalBodies(const RoDidiStructure& a, const RoDidiStructure& b)
{
    if (dynamic_cast<const UaGenericValuePrivate*>(a.record())
        && dynamic_cast<const UaGenericValuePrivate*>(b.record()))
        return UaGenericValue::fromStructure(a) == UaGenericValue::fromStructure(b);
    if (dynamic_cast<const UaUnionPrivate*>(a.record()) && dynamic_cast<const UaUnionPrivate*>(b.record()))
        return UaUnion::fromStructure(a) == UaUnion::fromStructure(b);
    // A generic body never equals a union body, nor does a body of any other kind equal anything
    // here.
    return false;
}

} // namespace

void installGenericStructureBodyCodec()
{
    // The three functions are local to this file and are reached from elsewhere only through this
    // codec, so it must be installed before bodies are read, written or compared with it.
    StructureBodyCodec codec;
    codec.read = readBody;
    codec.write = writeBody;
    codec.equal = equalBodies;
    setStructureBodyCodec(codec);
}
