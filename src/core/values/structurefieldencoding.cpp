#include "core/values/structurefieldencoding.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/structurechain.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"

#include <functional>

namespace {

const UaNodeId StructureId(22u, 0);
const int BinaryForm = 0;
const int XmlForm = 2;
// A list read from XML ends when no further item element is found; this
// only guards against a decoder that does not move on.
const int MaximumXmlItems = 1 << 20;

// How a field of kind ExtensionObject is written.
enum class Shape {
    NoDefinition, // nothing can be written or read
    AnyStructure, // Structure itself: the extension object with its type
    Standard,     // Argument, Range, EUInformation, EnumValueType
    OptionSet,
    Structure,
    Union
};

Shape shapeOf(const UaNodeId& type)
{
    if (type == StructureId)
        return Shape::AnyStructure;
    if (isStandardStructureType(type))
        return Shape::Standard;
    const DaAbstractEncoding* definition = definitionOfDataType(type);
    if (!definition)
        return Shape::NoDefinition;
    switch (definition->definitionType()) {
    case DaAbstractEncoding::Enumeration: return Shape::OptionSet;
    case DaAbstractEncoding::Union: return Shape::Union;
    default: return Shape::Structure;
    }
}

template<typename Record>
bool holdsRecord(const UaExtensionObject& object)
{
    return object.encoding() == UaExtensionObject::DecodedEncoding
        && dynamic_cast<const Record*>(object.body().record()) != nullptr;
}

// One of the standard structures by its own class; its fields lie in the
// OPC UA Types namespace.
class StandardStructure : public IEncodeable
{
public:
    explicit StandardStructure(const UaNodeId& type = UaNodeId())
        : m_type(type.numericIdentifier())
    {
    }

    static QString itemName(const UaNodeId& type)
    {
        switch (type.numericIdentifier()) {
        case 296: return QStringLiteral("Argument");
        case 884: return QStringLiteral("Range");
        case 887: return QStringLiteral("EUInformation");
        default: return QStringLiteral("EnumValueType");
        }
    }

    // False when the extension object holds another kind of body.
    bool take(const UaExtensionObject& object)
    {
        switch (m_type) {
        case 296:
            if (!holdsRecord<UaArgumentPrivate>(object))
                return false;
            m_argument = object.toArgument();
            return true;
        case 884:
            if (!holdsRecord<UaRangePrivate>(object))
                return false;
            m_range = object.toRange();
            return true;
        case 887:
            if (!holdsRecord<UaEUInformationPrivate>(object))
                return false;
            m_information = object.toEUInformation();
            return true;
        default:
            if (!holdsRecord<UaEnumValueTypePrivate>(object))
                return false;
            m_entry = object.toEnumValueType();
            return true;
        }
    }

    UaExtensionObject toExtensionObject() const
    {
        switch (m_type) {
        case 296: return UaExtensionObject(m_argument);
        case 884: return UaExtensionObject(m_range);
        case 887: return UaExtensionObject(m_information);
        default: return UaExtensionObject(m_entry);
        }
    }

    void encode(AbstractEncoder* encoder) override
    {
        encoder->pushNamespace(typesSchemaNamespace(0));
        if (m_type == 296 && encoder->encodingType() == XmlForm)
            encodeArgumentXml(encoder);
        else
            object()->encode(encoder);
        encoder->popNamespace();
    }

    void decode(AbstractDecoder* decoder) override
    {
        decoder->pushNamespace(typesSchemaNamespace(0));
        if (m_type == 296 && decoder->encodingType() == XmlForm)
            decodeArgumentXml(decoder);
        else
            object()->decode(decoder);
        decoder->popNamespace();
    }

private:
    // The XML form of an Argument names its type "DataType", as NodeSet
    // files have it; the model file's record calls it "DataTypeId".
    void encodeArgumentXml(AbstractEncoder* encoder)
    {
        encoder->encodeString(QStringLiteral("Name"), m_argument.name());
        encoder->encodeNodeId(QStringLiteral("DataType"), m_argument.dataTypeId());
        encoder->encodeInt32(QStringLiteral("ValueRank"), m_argument.valueRank());
        encoder->encodeUInt32Array(QStringLiteral("ArrayDimensions"), m_argument.arrayDimensions());
        encoder->encodeLocalizedText(QStringLiteral("Description"), m_argument.description());
    }

    void decodeArgumentXml(AbstractDecoder* decoder)
    {
        QString name;
        UaNodeId dataType;
        qint32 valueRank = -1;
        QList<quint32> dimensions;
        UaLocalizedText description;
        decoder->decodeString(QStringLiteral("Name"), name);
        if (!decoder->decodeNodeId(QStringLiteral("DataType"), dataType))
            decoder->decodeNodeId(QStringLiteral("DataTypeId"), dataType);
        decoder->decodeInt32(QStringLiteral("ValueRank"), valueRank);
        decoder->decodeUInt32Array(QStringLiteral("ArrayDimensions"), dimensions);
        decoder->decodeLocalizedText(QStringLiteral("Description"), description);
        m_argument = UaArgument(name, description, dataType, valueRank, dimensions);
    }

    IEncodeable* object()
    {
        switch (m_type) {
        case 296: return &m_argument;
        case 884: return &m_range;
        case 887: return &m_information;
        default: return &m_entry;
        }
    }

    quint32 m_type;
    UaArgument m_argument;
    UaRange m_range;
    UaEUInformation m_information;
    UaEnumValueType m_entry;
};

// An array of encodeable items inside a field's element. Binary: the count,
// then each item's fields, as every array of the positional form. XML: one
// element per item, named after the item's type, in the OPC UA Types
// namespace, as the array items of structures appear in NodeSet files.
template<typename Item>
class ItemList : public IEncodeable
{
public:
    ItemList(const QString& itemName, std::function<Item()> make)
        : m_itemName(itemName),
          m_make(std::move(make))
    {
    }

    QList<Item> items;
    bool complete = true;

    void encode(AbstractEncoder* encoder) override
    {
        if (encoder->encodingType() != XmlForm)
            encoder->encodeUInt32(QStringLiteral("NoOf") + m_itemName, quint32(items.size()));
        encoder->pushNamespace(typesSchemaNamespace(0));
        for (Item& item : items)
            encoder->encodeEncodeable(m_itemName, &item);
        encoder->popNamespace();
    }

    void decode(AbstractDecoder* decoder) override
    {
        decoder->pushNamespace(typesSchemaNamespace(0));
        if (decoder->encodingType() != XmlForm) {
            quint32 count = 0;
            complete = decoder->decodeUInt32(QStringLiteral("NoOf") + m_itemName, count);
            for (quint32 i = 0; complete && i < count; ++i) {
                Item item = m_make();
                complete = decoder->decodeEncodeable(m_itemName, &item);
                if (complete)
                    items.append(item);
            }
        } else {
            while (items.size() < MaximumXmlItems) {
                Item item = m_make();
                if (!decoder->decodeEncodeable(m_itemName, &item))
                    break;
                items.append(item);
            }
        }
        decoder->popNamespace();
    }

private:
    QString m_itemName;
    std::function<Item()> m_make;
};

QString bodyKindText(const UaExtensionObject& object)
{
    switch (object.bodyType()) {
    case UaExtensionObject::NoBody: return QStringLiteral("no body");
    case UaExtensionObject::ArgumentBody: return QStringLiteral("an Argument");
    case UaExtensionObject::RangeBody: return QStringLiteral("a Range");
    case UaExtensionObject::EUInformationBody: return QStringLiteral("an EUInformation");
    case UaExtensionObject::EnumValueTypeBody: return QStringLiteral("an EnumValueType");
    case UaExtensionObject::GenericValueBody: return QStringLiteral("a structure value");
    case UaExtensionObject::UnionBody: return QStringLiteral("a union value");
    case UaExtensionObject::BinaryBody: return QStringLiteral("an undecoded binary body");
    case UaExtensionObject::XmlBody: return QStringLiteral("an undecoded XML body");
    case UaExtensionObject::OptionSetBody: return QStringLiteral("an option set");
    case UaExtensionObject::ByteStringBody: return QStringLiteral("a ByteString body");
    default: return QStringLiteral("an unknown body");
    }
}

// The value a field of the DataType gets when its extension object has no
// body.
UaExtensionObject defaultBody(const UaNodeId& type, Shape shape, QString* problem)
{
    UaExtensionObject object;
    switch (shape) {
    case Shape::Standard: return StandardStructure(type).toExtensionObject();
    case Shape::OptionSet: return UaExtensionObject(UaOptionSet(type));
    case Shape::Union: object.setUnion(UaUnion(type)); return object;
    case Shape::Structure:
        if (structureContainsItself(type)) {
            *problem = QStringLiteral("it has no body, and DataType %1 contains itself, so it has no default")
                           .arg(type.toShortString());
            return object;
        }
        object.setGenericValue(UaGenericValue(type));
        return object;
    default: return object;
    }
}

// The extension object in the form the field's DataType is written in:
// decoded when it is raw, the DataType's default when it has no body.
bool resolveBody(const UaExtensionObject& given, const UaNodeId& type, Shape shape, UaExtensionObject& resolved,
                 QString* problem)
{
    UaExtensionObject object = given;
    switch (object.bodyType()) {
    case UaExtensionObject::NoBody:
        resolved = defaultBody(type, shape, problem);
        return problem->isEmpty();
    case UaExtensionObject::BinaryBody:
    case UaExtensionObject::XmlBody:
        // Bodies kept raw in memory carry the process's namespace indices.
        object.decodeBody(identityNamespaceTable());
        if (object.encoding() == UaExtensionObject::BinaryEncoding
            || object.encoding() == UaExtensionObject::XmlEncoding) {
            *problem = QStringLiteral("it holds %1 of type %2 that cannot be decoded as %3")
                           .arg(bodyKindText(given), given.dataTypeId().toShortString(), type.toShortString());
            return false;
        }
        break;
    case UaExtensionObject::ByteStringBody:
        *problem = QStringLiteral("it holds a ByteString body, which cannot be written as %1")
                       .arg(type.toShortString());
        return false;
    default:
        break;
    }

    bool fits = false;
    switch (shape) {
    case Shape::Standard: fits = StandardStructure(type).take(object); break;
    case Shape::OptionSet: fits = holdsRecord<UaOptionSetPrivate>(object); break;
    case Shape::Structure:
        if (holdsRecord<UaGenericValuePrivate>(object)) {
            const UaGenericValue value = object.toGenericValue();
            fits = value.dataTypeId() == type;
            if (fits) {
                const QString inner = value.writeProblem();
                if (!inner.isEmpty()) {
                    *problem = inner;
                    return false;
                }
            }
        }
        break;
    case Shape::Union:
        if (holdsRecord<UaUnionPrivate>(object)) {
            const UaUnion value = object.toUnion();
            fits = value.dataTypeId() == type;
            if (fits) {
                const QString inner = value.writeProblem();
                if (!inner.isEmpty()) {
                    *problem = inner;
                    return false;
                }
            }
        }
        break;
    default: fits = true; break;
    }
    if (!fits) {
        *problem = QStringLiteral("it holds %1 of type %2, not a value of %3")
                       .arg(bodyKindText(object), object.dataTypeId().toShortString(), type.toShortString());
        return false;
    }
    resolved = object;
    return true;
}

QString extensionObjectProblem(const DaField* field, const UaValue& value)
{
    const UaNodeId type = field->dataTypeId();
    const Shape shape = shapeOf(type);
    if (shape == Shape::AnyStructure || shape == Shape::NoDefinition)
        return QString();
    UaExtensionObject resolved;
    QString problem;
    if (field->valueRank() == -1) {
        if (!resolveBody(firstExtensionObjectOf(value), type, shape, resolved, &problem))
            return QStringLiteral("field %1: %2").arg(field->name(), problem);
        return QString();
    }
    const QList<UaExtensionObject> objects = extensionObjectsOf(value);
    for (int i = 0; i < objects.size(); ++i) {
        if (!resolveBody(objects.at(i), type, shape, resolved, &problem))
            return QStringLiteral("field %1, element %2: %3").arg(field->name()).arg(i).arg(problem);
    }
    return QString();
}

// Writes the resolved body; one that cannot be resolved (the structure
// values check beforehand, so only direct callers get here) is written as
// the DataType's default, so that the stream keeps its place.
UaExtensionObject writableBody(const DaField* field, const UaExtensionObject& object, Shape shape)
{
    UaExtensionObject resolved;
    QString problem;
    if (resolveBody(object, field->dataTypeId(), shape, resolved, &problem))
        return resolved;
    tracePrintLine(QStringLiteral("Field %1 is written with its default value: %2").arg(field->name(), problem), 0);
    QString ignored;
    return defaultBody(field->dataTypeId(), shape, &ignored);
}

void encodeExtensionObjectField(const DaField* field, const UaValue& value, AbstractEncoder* encoder)
{
    const QString name = field->symbolicName();
    const UaNodeId type = field->dataTypeId();
    const bool array = field->valueRank() != -1;
    const Shape shape = shapeOf(type);

    if (shape == Shape::AnyStructure) {
        if (array)
            encoder->encodeExtensionObjectArray(name, extensionObjectsOf(value));
        else
            encoder->encodeExtensionObject(name, firstExtensionObjectOf(value));
        return;
    }
    if (shape == Shape::NoDefinition) {
        // The reader reads nothing for such a field either, so the stream
        // stays in step; the value itself is lost.
        if (!value.isNull() && !extensionObjectsOf(value).isEmpty())
            tracePrintLine(QStringLiteral("Field %1 is not written: its DataType %2 has no definition")
                               .arg(field->name(), type.toShortString()),
                           0);
        return;
    }

    QList<UaExtensionObject> objects;
    if (array) {
        for (const UaExtensionObject& object : extensionObjectsOf(value))
            objects.append(writableBody(field, object, shape));
    } else {
        objects.append(writableBody(field, firstExtensionObjectOf(value), shape));
    }

    switch (shape) {
    case Shape::Standard: {
        if (!array) {
            StandardStructure structure(type);
            structure.take(objects.first());
            encoder->encodeEncodeable(name, &structure);
            return;
        }
        ItemList<StandardStructure> list(StandardStructure::itemName(type), [type] { return StandardStructure(type); });
        for (const UaExtensionObject& object : objects) {
            StandardStructure structure(type);
            structure.take(object);
            list.items.append(structure);
        }
        encoder->encodeEncodeable(name, &list);
        return;
    }
    case Shape::OptionSet: {
        if (!array) {
            UaOptionSet optionSet = objects.first().toOptionSet();
            encoder->encodeEncodeable(name, &optionSet);
            return;
        }
        // The same bytes and elements as generic OptionSet (i=12755) values
        // with the fields "Value" and "ValidBits".
        ItemList<UaOptionSet> list(QStringLiteral("OptionSet"), [type] { return UaOptionSet(type); });
        for (const UaExtensionObject& object : objects)
            list.items.append(object.toOptionSet());
        encoder->encodeEncodeable(name, &list);
        return;
    }
    case Shape::Structure: {
        if (!array) {
            encoder->encodeGenericValue(name, objects.first().toGenericValue());
            return;
        }
        QList<UaGenericValue> values;
        for (const UaExtensionObject& object : objects)
            values.append(object.toGenericValue());
        encoder->encodeGenericValueArray(name, values);
        return;
    }
    case Shape::Union: {
        if (!array) {
            encoder->encodeUnion(name, objects.first().toUnion());
            return;
        }
        QList<UaUnion> values;
        for (const UaExtensionObject& object : objects)
            values.append(object.toUnion());
        encoder->encodeUnionArray(name, values);
        return;
    }
    default:
        return;
    }
}

UaValue decodeExtensionObjectField(const DaField* field, AbstractDecoder* decoder, bool& ok)
{
    const QString name = field->symbolicName();
    const UaNodeId type = field->dataTypeId();
    const bool array = field->valueRank() != -1;

    switch (shapeOf(type)) {
    case Shape::AnyStructure: {
        if (array) {
            QList<UaExtensionObject> objects;
            if (decoder->decodeExtensionObjectArray(name, objects))
                return extensionObjectArrayValue(objects);
        } else {
            UaExtensionObject object;
            if (decoder->decodeExtensionObject(name, object))
                return extensionObjectValue(object);
        }
        ok = false;
        return UaValue();
    }
    case Shape::NoDefinition:
        return UaValue();
    case Shape::Standard: {
        if (!array) {
            StandardStructure structure(type);
            ok = decoder->decodeEncodeable(name, &structure);
            return extensionObjectValue(structure.toExtensionObject());
        }
        ItemList<StandardStructure> list(StandardStructure::itemName(type), [type] { return StandardStructure(type); });
        if (!decoder->decodeEncodeable(name, &list) || !list.complete) {
            ok = false;
            return UaValue();
        }
        QList<UaExtensionObject> objects;
        for (const StandardStructure& structure : std::as_const(list.items))
            objects.append(structure.toExtensionObject());
        return extensionObjectArrayValue(objects);
    }
    case Shape::OptionSet: {
        if (!array) {
            UaOptionSet optionSet(type);
            ok = decoder->decodeEncodeable(name, &optionSet);
            return extensionObjectValue(UaExtensionObject(optionSet));
        }
        ItemList<UaOptionSet> list(QStringLiteral("OptionSet"), [type] { return UaOptionSet(type); });
        if (!decoder->decodeEncodeable(name, &list) || !list.complete) {
            ok = false;
            return UaValue();
        }
        QList<UaExtensionObject> objects;
        for (const UaOptionSet& optionSet : std::as_const(list.items))
            objects.append(UaExtensionObject(optionSet));
        return extensionObjectArrayValue(objects);
    }
    case Shape::Structure: {
        if (!array) {
            UaGenericValue value;
            value.setDataTypeId(type);
            ok = decoder->decodeGenericValue(name, value) && value.decodeProblem().isEmpty();
            UaExtensionObject object;
            object.setGenericValue(value);
            return extensionObjectValue(object);
        }
        QList<UaGenericValue> values;
        if (!decoder->decodeGenericValueArray(name, values, type)) {
            ok = false;
            return UaValue();
        }
        QList<UaExtensionObject> objects;
        for (const UaGenericValue& value : std::as_const(values)) {
            if (!value.decodeProblem().isEmpty())
                ok = false;
            UaExtensionObject object;
            object.setGenericValue(value);
            objects.append(object);
        }
        return extensionObjectArrayValue(objects);
    }
    case Shape::Union: {
        if (!array) {
            UaUnion value;
            value.setDataTypeId(type);
            ok = decoder->decodeUnion(name, value) && value.decodeProblem().isEmpty();
            UaExtensionObject object;
            object.setUnion(value);
            return extensionObjectValue(object);
        }
        QList<UaUnion> values;
        if (!decoder->decodeUnionArray(name, values, type)) {
            ok = false;
            return UaValue();
        }
        QList<UaExtensionObject> objects;
        for (const UaUnion& value : std::as_const(values)) {
            if (!value.decodeProblem().isEmpty())
                ok = false;
            UaExtensionObject object;
            object.setUnion(value);
            objects.append(object);
        }
        return extensionObjectArrayValue(objects);
    }
    }
    return UaValue();
}

// A plain kind: the scalar or array operation, the value made from what was
// read.
template<typename T>
UaValue readPlain(AbstractDecoder* decoder, const QString& name, bool array, bool& ok,
                  bool (AbstractDecoder::*scalarRead)(const QString&, T&),
                  bool (AbstractDecoder::*arrayRead)(const QString&, QList<T>&),
                  const std::function<void(UaValue&, const T&)>& setScalar,
                  const std::function<void(UaValue&, const QList<T>&)>& setArray)
{
    UaValue value;
    if (array) {
        QList<T> list;
        if ((decoder->*arrayRead)(name, list)) {
            setArray(value, list);
            return value;
        }
    } else {
        T scalar{};
        if ((decoder->*scalarRead)(name, scalar)) {
            setScalar(value, scalar);
            return value;
        }
    }
    ok = false;
    return UaValue();
}

} // namespace

void encodeFieldValue(const DaField* field, const UaValue& value, AbstractEncoder* encoder)
{
    if (!field || !encoder)
        return;
    const QString name = field->symbolicName();
    const bool array = field->valueRank() != -1;
    const UaNodeId type = field->dataTypeId();

    switch (valueKindOfDataType(type)) {
    case UaValue::Bool:
        array ? encoder->encodeBooleanArray(name, value.toBoolArray()) : encoder->encodeBoolean(name, value.toBool());
        break;
    case UaValue::Int8:
        array ? encoder->encodeSByteArray(name, value.toInt8Array()) : encoder->encodeSByte(name, value.toInt8());
        break;
    case UaValue::Byte:
        array ? encoder->encodeByteArray(name, value.toByteArray()) : encoder->encodeByte(name, value.toByte());
        break;
    case UaValue::Int16:
        array ? encoder->encodeInt16Array(name, value.toInt16Array()) : encoder->encodeInt16(name, value.toInt16());
        break;
    case UaValue::UInt16:
        array ? encoder->encodeUInt16Array(name, value.toUInt16Array())
              : encoder->encodeUInt16(name, value.toUInt16());
        break;
    case UaValue::Int32:
        array ? encoder->encodeInt32Array(name, value.toInt32Array()) : encoder->encodeInt32(name, value.toInt32());
        break;
    case UaValue::UInt32:
        array ? encoder->encodeUInt32Array(name, value.toUInt32Array())
              : encoder->encodeUInt32(name, value.toUInt32());
        break;
    case UaValue::Int64:
        array ? encoder->encodeInt64Array(name, value.toInt64Array()) : encoder->encodeInt64(name, value.toInt64());
        break;
    case UaValue::UInt64:
        array ? encoder->encodeUInt64Array(name, value.toUInt64Array())
              : encoder->encodeUInt64(name, value.toUInt64());
        break;
    case UaValue::Float:
        array ? encoder->encodeFloatArray(name, value.toFloatArray()) : encoder->encodeFloat(name, value.toFloat());
        break;
    case UaValue::Double:
        array ? encoder->encodeDoubleArray(name, value.toDoubleArray())
              : encoder->encodeDouble(name, value.toDouble());
        break;
    case UaValue::String:
        array ? encoder->encodeStringArray(name, value.toStringArray())
              : encoder->encodeString(name, value.toString());
        break;
    case UaValue::ByteString:
        array ? encoder->encodeByteStringArray(name, value.toByteStringArray())
              : encoder->encodeByteString(name, value.toByteString());
        break;
    case UaValue::Guid:
        array ? encoder->encodeGuidArray(name, value.guids()) : encoder->encodeGuid(name, value.toGuid());
        break;
    case UaValue::DateTime:
        array ? encoder->encodeDateTimeArray(name, value.toDateTimeArray())
              : encoder->encodeDateTime(name, value.toDateTime());
        break;
    case UaValue::NodeId:
        array ? encoder->encodeNodeIdArray(name, value.nodeIds()) : encoder->encodeNodeId(name, value.toNodeId());
        break;
    case UaValue::QualifiedName:
        array ? encoder->encodeQualifiedNameArray(name, value.qualifiedNames())
              : encoder->encodeQualifiedName(name, value.toQualifiedName());
        break;
    case UaValue::LocalizedText:
        array ? encoder->encodeLocalizedTextArray(name, value.localizedTexts())
              : encoder->encodeLocalizedText(name, value.toLocalizedText());
        break;
    case UaValue::StatusCode:
        array ? encoder->encodeStatusCodeArray(name, value.statusCodes())
              : encoder->encodeStatusCode(name, value.toStatusCode());
        break;
    case UaValue::Enumeration:
        array ? encoder->encodeEnumerationArray(name, value.toInt32Array(), type)
              : encoder->encodeEnumeration(name, value.toInt32(), type);
        break;
    case UaValue::ExtensionObject:
        encodeExtensionObjectField(field, value, encoder);
        break;
    default:
        // DataValue, Null, XmlElement, ExpandedNodeId, DiagnosticInfo and
        // Variant fields have no form here; the reader skips them too.
        break;
    }
}

UaValue decodeFieldValue(const DaField* field, AbstractDecoder* decoder, bool* okOut)
{
    bool ok = true;
    UaValue result;
    if (field && decoder) {
        const QString name = field->symbolicName();
        const bool array = field->valueRank() != -1;
        const UaNodeId type = field->dataTypeId();
        using D = AbstractDecoder;
        switch (valueKindOfDataType(type)) {
        case UaValue::Bool:
            result = readPlain<bool>(decoder, name, array, ok, &D::decodeBoolean, &D::decodeBooleanArray,
                                     [](UaValue& v, const bool& x) { v.setBool(x); },
                                     [](UaValue& v, const QList<bool>& x) { v.setBoolArray(x); });
            break;
        case UaValue::Int8:
            result = readPlain<qint8>(decoder, name, array, ok, &D::decodeSByte, &D::decodeSByteArray,
                                      [](UaValue& v, const qint8& x) { v.setInt8(x); },
                                      [](UaValue& v, const QList<qint8>& x) { v.setInt8Array(x); });
            break;
        case UaValue::Byte:
            result = readPlain<quint8>(decoder, name, array, ok, &D::decodeByte, &D::decodeByteArray,
                                       [](UaValue& v, const quint8& x) { v.setByte(x); },
                                       [](UaValue& v, const QList<quint8>& x) { v.setByteArray(x); });
            break;
        case UaValue::Int16:
            result = readPlain<qint16>(decoder, name, array, ok, &D::decodeInt16, &D::decodeInt16Array,
                                       [](UaValue& v, const qint16& x) { v.setInt16(x); },
                                       [](UaValue& v, const QList<qint16>& x) { v.setInt16Array(x); });
            break;
        case UaValue::UInt16:
            result = readPlain<quint16>(decoder, name, array, ok, &D::decodeUInt16, &D::decodeUInt16Array,
                                        [](UaValue& v, const quint16& x) { v.setUInt16(x); },
                                        [](UaValue& v, const QList<quint16>& x) { v.setUInt16Array(x); });
            break;
        case UaValue::Int32:
            result = readPlain<qint32>(decoder, name, array, ok, &D::decodeInt32, &D::decodeInt32Array,
                                       [](UaValue& v, const qint32& x) { v.setInt32(x); },
                                       [](UaValue& v, const QList<qint32>& x) { v.setInt32Array(x); });
            break;
        case UaValue::UInt32:
            result = readPlain<quint32>(decoder, name, array, ok, &D::decodeUInt32, &D::decodeUInt32Array,
                                        [](UaValue& v, const quint32& x) { v.setUInt32(x); },
                                        [](UaValue& v, const QList<quint32>& x) { v.setUInt32Array(x); });
            break;
        case UaValue::Int64:
            result = readPlain<qint64>(decoder, name, array, ok, &D::decodeInt64, &D::decodeInt64Array,
                                       [](UaValue& v, const qint64& x) { v.setInt64(x); },
                                       [](UaValue& v, const QList<qint64>& x) { v.setInt64Array(x); });
            break;
        case UaValue::UInt64:
            result = readPlain<quint64>(decoder, name, array, ok, &D::decodeUInt64, &D::decodeUInt64Array,
                                        [](UaValue& v, const quint64& x) { v.setUInt64(x); },
                                        [](UaValue& v, const QList<quint64>& x) { v.setUInt64Array(x); });
            break;
        case UaValue::Float:
            result = readPlain<float>(decoder, name, array, ok, &D::decodeFloat, &D::decodeFloatArray,
                                      [](UaValue& v, const float& x) { v.setFloat(x); },
                                      [](UaValue& v, const QList<float>& x) { v.setFloatArray(x); });
            break;
        case UaValue::Double:
            result = readPlain<double>(decoder, name, array, ok, &D::decodeDouble, &D::decodeDoubleArray,
                                       [](UaValue& v, const double& x) { v.setDouble(x); },
                                       [](UaValue& v, const QList<double>& x) { v.setDoubleArray(x); });
            break;
        case UaValue::String:
            result = readPlain<QString>(decoder, name, array, ok, &D::decodeString, &D::decodeStringArray,
                                        [](UaValue& v, const QString& x) { v.setString(x); },
                                        [](UaValue& v, const QList<QString>& x) { v.setStringArray(x); });
            break;
        case UaValue::ByteString:
            result = readPlain<QByteArray>(decoder, name, array, ok, &D::decodeByteString,
                                           &D::decodeByteStringArray,
                                           [](UaValue& v, const QByteArray& x) { v.setByteString(x); },
                                           [](UaValue& v, const QList<QByteArray>& x) { v.setByteStringArray(x); });
            break;
        case UaValue::Guid:
            result = readPlain<QUuid>(decoder, name, array, ok, &D::decodeGuid, &D::decodeGuidArray,
                                      [](UaValue& v, const QUuid& x) { v.setGuid(x); },
                                      [](UaValue& v, const QList<QUuid>& x) { v.setGuidArray(x); });
            break;
        case UaValue::DateTime:
            result = readPlain<QDateTime>(decoder, name, array, ok, &D::decodeDateTime, &D::decodeDateTimeArray,
                                          [](UaValue& v, const QDateTime& x) { v.setDateTime(x); },
                                          [](UaValue& v, const QList<QDateTime>& x) { v.setDateTimeArray(x); });
            break;
        case UaValue::NodeId:
            result = readPlain<UaNodeId>(decoder, name, array, ok, &D::decodeNodeId, &D::decodeNodeIdArray,
                                         [](UaValue& v, const UaNodeId& x) { v.setNodeId(x); },
                                         [](UaValue& v, const QList<UaNodeId>& x) { v.setNodeIdArray(x); });
            break;
        case UaValue::QualifiedName:
            result = readPlain<UaQualifiedName>(
                decoder, name, array, ok, &D::decodeQualifiedName, &D::decodeQualifiedNameArray,
                [](UaValue& v, const UaQualifiedName& x) { v.setQualifiedName(x); },
                [](UaValue& v, const QList<UaQualifiedName>& x) { v.setQualifiedNameArray(x); });
            break;
        case UaValue::LocalizedText:
            result = readPlain<UaLocalizedText>(
                decoder, name, array, ok, &D::decodeLocalizedText, &D::decodeLocalizedTextArray,
                [](UaValue& v, const UaLocalizedText& x) { v.setLocalizedText(x); },
                [](UaValue& v, const QList<UaLocalizedText>& x) { v.setLocalizedTextArray(x); });
            break;
        case UaValue::StatusCode:
            result = readPlain<UaStatusCode>(decoder, name, array, ok, &D::decodeStatusCode,
                                             &D::decodeStatusCodeArray,
                                             [](UaValue& v, const UaStatusCode& x) { v.setStatusCode(x); },
                                             [](UaValue& v, const QList<UaStatusCode>& x) { v.setStatusCodeArray(x); });
            break;
        case UaValue::Enumeration:
            if (array) {
                QList<qint32> list;
                if (decoder->decodeEnumerationArray(name, list, type))
                    result.setEnumerationArray(list);
                else
                    ok = false;
            } else {
                qint32 number = 0;
                if (decoder->decodeEnumeration(name, number, type))
                    result.setEnumeration(number);
                else
                    ok = false;
            }
            break;
        case UaValue::ExtensionObject:
            result = decodeExtensionObjectField(field, decoder, ok);
            break;
        default:
            // No form for these kinds. An XML body may still carry the
            // element: an empty one is taken, one with content cannot be
            // read without losing it.
            if (decoder->encodingType() == XmlForm) {
                QString content;
                if (decoder->decodeString(name, content) && !content.trimmed().isEmpty())
                    ok = false;
            }
            break;
        }
    }
    if (okOut)
        *okOut = ok;
    return result;
}

QString fieldValueWriteProblem(const DaField* field, const UaValue& value)
{
    if (!field || valueKindOfDataType(field->dataTypeId()) != UaValue::ExtensionObject)
        return QString();
    return extensionObjectProblem(field, value);
}
