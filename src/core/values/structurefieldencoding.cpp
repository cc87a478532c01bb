/*
 * Writes, reads and checks the value of one structure field as its DataType demands. The public
 * functions ask for the value kind first: visitPlainKind() covers the built-in types, enumerations
 * have their own branch, and extension objects go on to shapeOf(), which picks the layout of the
 * body. Before writing, a body with a definite layout passes through resolveBody(), and
 * fieldValueWriteProblem() runs the same step without writing. Writer and reader must agree on
 * kind, shape and skipped fields, or a positional stream falls out of step.
 */
#include "core/values/structurefieldencoding.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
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

const UaNodeId StructureId(StandardNodeIds::Structure, 0);
// Compared with encodingType() of the encoder or decoder. The code tests for XmlForm alone, so any
// other number is handled like the binary form.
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

bool isAbstractDataType(const UaNodeId& type)
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    // Without a registered node access the type counts as concrete.
    return access && access->nodeInfo(type).isAbstract;
}

// In XML a field whose DataType is abstract holds an ExtensionObject (with
// the TypeId of what it holds), as the Types schema of such structures says.
Shape shapeOf(const UaNodeId& type, int form = BinaryForm)
{
    // Comes before the definition lookup because Structure needs none: its field carries the type
    // of what it holds.
    if (type == StructureId || (form == XmlForm && isAbstractDataType(type)))
        return Shape::AnyStructure;
    // Tested ahead of the definition, so these four types keep their own classes whether or not
    // the model defines them.
    if (isStandardStructureType(type))
        return Shape::Standard;
    const DaAbstractEncoding* definition = definitionOfDataType(type);
    if (!definition)
        return Shape::NoDefinition;
    switch (definition->definitionType()) {
    // The callers come here with a DataType whose value kind is ExtensionObject, so an enumeration
    // definition means an option set and not a plain enumeration number.
    case DaAbstractEncoding::Enumeration: return Shape::OptionSet;
    case DaAbstractEncoding::Union: return Shape::Union;
    default: return Shape::Structure;
    }
}

// Both tests must hold: the body is in decoded form and its record is of the wanted class. A null
// record fails the cast and gives false.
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
    // Keeps the number of the id and drops the namespace. The callers build one for a field after
    // shapeOf() has answered Standard, which is why the default branches below can stand for
    // EnumValueType.
    explicit StandardStructure(const UaNodeId& type = UaNodeId())
        : m_type(type.numericIdentifier())
    {
    }

    // Gives the element name of an array item in XML, and with "NoOf" in front the name of the
    // count in the other forms, such as "NoOfRange".
    static QString itemName(const UaNodeId& type)
    {
        switch (type.numericIdentifier()) {
        case StandardNodeIds::Argument: return QStringLiteral("Argument");
        case StandardNodeIds::Range: return QStringLiteral("Range");
        case StandardNodeIds::EUInformation: return QStringLiteral("EUInformation");
        default: return QStringLiteral("EnumValueType");
        }
    }

    // False when the extension object holds another kind of body.
    bool take(const UaExtensionObject& object)
    {
        // Copies the value out after the record class has been checked; on false the members stay
        // as they were. resolveBody() uses this as a plain type test, StandardItems::from() to get
        // the value.
        switch (m_type) {
        case StandardNodeIds::Argument:
            if (!holdsRecord<UaArgumentPrivate>(object))
                return false;
            m_argument = object.toArgument();
            return true;
        case StandardNodeIds::Range:
            if (!holdsRecord<UaRangePrivate>(object))
                return false;
            m_range = object.toRange();
            return true;
        case StandardNodeIds::EUInformation:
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
        case StandardNodeIds::Argument: return UaExtensionObject(m_argument);
        case StandardNodeIds::Range: return UaExtensionObject(m_range);
        case StandardNodeIds::EUInformation: return UaExtensionObject(m_information);
        default: return UaExtensionObject(m_entry);
        }
    }

    void encode(AbstractEncoder* encoder) override
    {
        // Push and pop must stay paired on every path, or the fields written after this one would
        // land in the Types namespace.
        encoder->pushNamespace(typesSchemaNamespace(0));
        // An Argument in XML cannot use its own encode(), because the element names differ; see
        // encodeArgumentXml().
        if (m_type == StandardNodeIds::Argument && encoder->encodingType() == XmlForm)
            encodeArgumentXml(encoder);
        else
            object()->encode(encoder);
        encoder->popNamespace();
    }

    void decode(AbstractDecoder* decoder) override
    {
        // decode() returns nothing, so a failure inside shows in the answer of the
        // decodeEncodeable() call that led here. The pushed namespace is popped on both branches.
        decoder->pushNamespace(typesSchemaNamespace(0));
        if (m_type == StandardNodeIds::Argument && decoder->encodingType() == XmlForm)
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
        // Keep names and order in step with decodeArgumentXml().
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
        // Starts as -1, the rank of a scalar, because the result of decodeInt32() below is not
        // looked at.
        qint32 valueRank = -1;
        QList<quint32> dimensions;
        UaLocalizedText description;
        decoder->decodeString(QStringLiteral("Name"), name);
        // Takes both spellings: "DataType" is tried first, and "DataTypeId" when that one cannot
        // be read.
        if (!decoder->decodeNodeId(QStringLiteral("DataType"), dataType))
            decoder->decodeNodeId(QStringLiteral("DataTypeId"), dataType);
        decoder->decodeInt32(QStringLiteral("ValueRank"), valueRank);
        decoder->decodeUInt32Array(QStringLiteral("ArrayDimensions"), dimensions);
        decoder->decodeLocalizedText(QStringLiteral("Description"), description);
        // The constructor takes the description second, although it is read last.
        m_argument = UaArgument(name, description, dataType, valueRank, dimensions);
    }

    // The pointer leads into this object, so it is good for as long as this object lives; encode()
    // and decode() use it at once.
    IEncodeable* object()
    {
        switch (m_type) {
        case StandardNodeIds::Argument: return &m_argument;
        case StandardNodeIds::Range: return &m_range;
        case StandardNodeIds::EUInformation: return &m_information;
        default: return &m_entry;
        }
    }

    // Chooses which of the four members below is in use; the others keep their defaults.
    // itemName(), take(), toExtensionObject() and object() switch on the same number, so a further
    // standard type needs a member here, a case in each of them and one in
    // isStandardStructureType().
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
    // The list cannot default-construct its items: an item has to know its DataType before its
    // fields are read. The make function supplies a fresh one for each item.
    ItemList(const QString& itemName, std::function<Item()> make)
        : m_itemName(itemName),
          m_make(std::move(make))
    {
    }

    // Filled by the caller before encode(), and by decode() when reading.
    QList<Item> items;
    // Carries a failure out of decode(), which has no return value. It turns false when the count
    // or a counted item cannot be read. The XML branch leaves it true, since a missing item is
    // simply the end of the list there.
    bool complete = true;

    void encode(AbstractEncoder* encoder) override
    {
        // XML needs no count, as its reader stops at the first missing element. In the other forms
        // two Range items give "NoOfRange" with 2, then the fields of both.
        if (encoder->encodingType() != XmlForm)
            encoder->encodeUInt32(QStringLiteral("NoOf") + m_itemName, quint32(items.size()));
        encoder->pushNamespace(typesSchemaNamespace(0));
        // The reference is not const because the encoder takes a pointer to an item whose encode()
        // may change it.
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
            // The count comes from the data, so no room is reserved for it; the list grows with
            // the items really read. A count of 5 with two readable items stops at the third and
            // leaves complete false.
            for (quint32 i = 0; complete && i < count; ++i) {
                Item item = m_make();
                complete = decoder->decodeEncodeable(m_itemName, &item);
                if (complete)
                    items.append(item);
            }
        } else {
            // The limit is 1048576 items. A failed decodeEncodeable() is the regular way out of
            // this loop and not an error.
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

// The structure and union values as field bodies: how each is taken from
// and put into an extension object, and the operations that write and read
// it.
template<typename Value>
struct ValueBody;

// The operations are pointers to member functions, called as (encoder->*Body::encode)(...). Their
// types are deduced by auto, which works as long as the named functions are not overloaded.
template<>
struct ValueBody<UaGenericValue>
{
    using Record = UaGenericValuePrivate;
    static UaGenericValue of(const UaExtensionObject& object) { return object.toGenericValue(); }
    static void put(UaExtensionObject& object, const UaGenericValue& value) { object.setGenericValue(value); }
    static constexpr auto encode = &AbstractEncoder::encodeGenericValue;
    static constexpr auto encodeArray = &AbstractEncoder::encodeGenericValueArray;
    static constexpr auto decode = &AbstractDecoder::decodeGenericValue;
    static constexpr auto decodeArray = &AbstractDecoder::decodeGenericValueArray;
};

// Must offer the same names as the specialisation above, since encodeValues(), decodeValues() and
// holdsValueOf() use them by name. A Value without a specialisation does not compile, as the
// primary template is only declared.
template<>
struct ValueBody<UaUnion>
{
    using Record = UaUnionPrivate;
    static UaUnion of(const UaExtensionObject& object) { return object.toUnion(); }
    static void put(UaExtensionObject& object, const UaUnion& value) { object.setUnion(value); }
    static constexpr auto encode = &AbstractEncoder::encodeUnion;
    static constexpr auto encodeArray = &AbstractEncoder::encodeUnionArray;
    static constexpr auto decode = &AbstractDecoder::decodeUnion;
    static constexpr auto decodeArray = &AbstractDecoder::decodeUnionArray;
};

// Whether the object holds a value of the DataType; problem tells when it
// does but the value cannot be written.
template<typename Value>
bool holdsValueOf(const UaExtensionObject& object, const UaNodeId& type, QString* problem)
{
    if (!holdsRecord<typename ValueBody<Value>::Record>(object))
        return false;
    const Value value = ValueBody<Value>::of(object);
    // The DataType must match exactly; a value of a subtype is refused like one of a foreign type.
    if (value.dataTypeId() != type)
        return false;
    *problem = value.writeProblem();
    // True even when a problem was found: the type fits, and resolveBody() looks at the problem
    // text before it looks at this answer.
    return true;
}

// Expects objects that writableBody() has prepared. An empty list is fine for an array, which is
// then written with no elements.
template<typename Value>
void encodeValues(AbstractEncoder* encoder, const QString& name, bool array, const QList<UaExtensionObject>& objects)
{
    using Body = ValueBody<Value>;
    // first() needs a non-empty list; encodeExtensionObjectField() appends exactly one object for
    // a scalar field.
    if (!array) {
        (encoder->*Body::encode)(name, Body::of(objects.first()));
        return;
    }
    QList<Value> values;
    for (const UaExtensionObject& object : objects)
        values.append(Body::of(object));
    (encoder->*Body::encodeArray)(name, values);
}

// Expects ok to come in as true: the array branch lowers it on failure but does not raise it.
template<typename Value>
UaValue decodeValues(AbstractDecoder* decoder, const QString& name, const UaNodeId& type, bool array, bool& ok)
{
    using Body = ValueBody<Value>;
    if (!array) {
        Value value;
        // The scalar call has no parameter for the DataType, so the value has to carry it into the
        // decoder; the array call below gets it as an argument.
        value.setDataTypeId(type);
        // Success needs both a true answer and no problem noted in the value. The value is
        // returned in either case, so the caller must look at ok and not at whether something came
        // back.
        ok = (decoder->*Body::decode)(name, value) && value.decodeProblem().isEmpty();
        UaExtensionObject object;
        Body::put(object, value);
        return extensionObjectValue(object);
    }
    QList<Value> values;
    if (!(decoder->*Body::decodeArray)(name, values, type)) {
        ok = false;
        return UaValue();
    }
    QList<UaExtensionObject> objects;
    for (const Value& value : std::as_const(values)) {
        // One bad element does not shorten the array: of three elements with a problem in the
        // second, all three are returned and ok is false.
        if (!value.decodeProblem().isEmpty())
            ok = false;
        UaExtensionObject object;
        Body::put(object, value);
        objects.append(object);
    }
    return extensionObjectArrayValue(objects);
}

// The bodies written as encodeable items of their own classes: the item's
// name in an array, how an item is made for the DataType, taken from an
// extension object and put into one.
struct StandardItems
{
    using Item = StandardStructure;
    static QString name(const UaNodeId& type) { return StandardStructure::itemName(type); }
    static StandardStructure make(const UaNodeId& type) { return StandardStructure(type); }
    static StandardStructure from(const UaNodeId& type, const UaExtensionObject& object)
    {
        StandardStructure structure(type);
        // The answer can be dropped, because the object comes from writableBody() and so holds
        // this type, either its own value or the default.
        structure.take(object);
        return structure;
    }
    static UaExtensionObject wrap(const StandardStructure& structure) { return structure.toExtensionObject(); }
};

// An array has the same bytes and elements as generic OptionSet (i=12755)
// values with the fields "Value" and "ValidBits".
struct OptionSetItems
{
    using Item = UaOptionSet;
    // The element name does not depend on the DataType, so arrays of different option set types
    // look alike in XML.
    static QString name(const UaNodeId& /*type*/) { return QStringLiteral("OptionSet"); }
    static UaOptionSet make(const UaNodeId& type) { return UaOptionSet(type); }
    static UaOptionSet from(const UaNodeId& /*type*/, const UaExtensionObject& object) { return object.toOptionSet(); }
    static UaExtensionObject wrap(const UaOptionSet& optionSet) { return UaExtensionObject(optionSet); }
};

// Counterpart of decodeItems(). Both must use the same Items class for a shape, since it fixes the
// item name and the way an item is made.
template<typename Items>
void encodeItems(AbstractEncoder* encoder, const QString& name, const UaNodeId& type, bool array,
                 const QList<UaExtensionObject>& objects)
{
    using Item = typename Items::Item;
    if (!array) {
        Item item = Items::from(type, objects.first());
        // A scalar is written straight under the field's name, without an element for its type.
        encoder->encodeEncodeable(name, &item);
        return;
    }
    ItemList<Item> list(Items::name(type), [type] { return Items::make(type); });
    for (const UaExtensionObject& object : objects)
        list.items.append(Items::from(type, object));
    // The list itself is the encodeable of the field, so the items lie one level deeper: in XML a
    // field "Limits" of type Range gives one element Limits with a Range element in it for each
    // item.
    encoder->encodeEncodeable(name, &list);
}

template<typename Items>
UaValue decodeItems(AbstractDecoder* decoder, const QString& name, const UaNodeId& type, bool array, bool& ok)
{
    using Item = typename Items::Item;
    if (!array) {
        Item item = Items::make(type);
        // Assigns ok directly, and the item is wrapped even after a failure, so ok decides whether
        // the result counts.
        ok = decoder->decodeEncodeable(name, &item);
        return extensionObjectValue(Items::wrap(item));
    }
    ItemList<Item> list(Items::name(type), [type] { return Items::make(type); });
    // A list that broke off inside is known by its complete flag, so both are tested. Such an
    // array is dropped as a whole, and a null value is returned with ok false.
    if (!decoder->decodeEncodeable(name, &list) || !list.complete) {
        ok = false;
        return UaValue();
    }
    QList<UaExtensionObject> objects;
    for (const Item& item : std::as_const(list.items))
        objects.append(Items::wrap(item));
    return extensionObjectArrayValue(objects);
}

// The texts carry their article because they are set after "it holds" in the messages of
// resolveBody().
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
    // Stays without a body for the shapes that have no default and for a structure that contains
    // itself.
    UaExtensionObject object;
    switch (shape) {
    case Shape::Standard: return StandardStructure(type).toExtensionObject();
    case Shape::OptionSet: return UaExtensionObject(UaOptionSet(type));
    case Shape::Union: object.setUnion(UaUnion(type)); return object;
    case Shape::Structure:
        // A default of such a type would have to hold another default of the same type, and so on
        // without end. The question is therefore asked before the value is built.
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
    // A copy, because decoding changes the object, while the message below still describes the
    // body as it was given.
    UaExtensionObject object = given;
    switch (object.bodyType()) {
    case UaExtensionObject::NoBody:
        resolved = defaultBody(type, shape, problem);
        // The empty text is the sign of success, so problem has to be empty when this function is
        // called.
        return problem->isEmpty();
    case UaExtensionObject::BinaryBody:
    case UaExtensionObject::XmlBody:
        // Bodies kept raw in memory carry the process's namespace indices.
        object.decodeBody(identityNamespaceTable());
        // Whether decoding worked is read off the encoding: if it is still binary or XML, the raw
        // body was left in place.
        if (object.encoding() == UaExtensionObject::BinaryEncoding
            || object.encoding() == UaExtensionObject::XmlEncoding) {
            *problem = QStringLiteral("it holds %1 of type %2 that cannot be decoded as %3")
                           .arg(bodyKindText(given), given.dataTypeId().toShortString(), type.toShortString());
            return false;
        }
        // The body is decoded now and has to pass the same type checks as one that came decoded.
        break;
    case UaExtensionObject::ByteStringBody:
        *problem = QStringLiteral("it holds a ByteString body, which cannot be written as %1")
                       .arg(type.toShortString());
        return false;
    default:
        break;
    }

    bool fits = false;
    QString inner;
    switch (shape) {
    // The temporary serves as a type test; its copy of the value is thrown away and the object
    // itself is passed on.
    case Shape::Standard: fits = StandardStructure(type).take(object); break;
    // Option sets are matched by their record class alone, while structures and unions must also
    // carry the field's DataType.
    case Shape::OptionSet: fits = holdsRecord<UaOptionSetPrivate>(object); break;
    case Shape::Structure: fits = holdsValueOf<UaGenericValue>(object, type, &inner); break;
    case Shape::Union: fits = holdsValueOf<UaUnion>(object, type, &inner); break;
    // The callers have dealt with the two remaining shapes before they come here.
    default: fits = true; break;
    }
    // Asked before fits, since a value of the right type with a write problem has fits set to true
    // and must be refused all the same.
    if (!inner.isEmpty()) {
        *problem = inner;
        return false;
    }
    if (!fits) {
        *problem = QStringLiteral("it holds %1 of type %2, not a value of %3")
                       .arg(bodyKindText(object), object.dataTypeId().toShortString(), type.toShortString());
        return false;
    }
    // Set on success, so after a refusal the caller must not use it.
    resolved = object;
    return true;
}

QString extensionObjectProblem(const DaField* field, const UaValue& value)
{
    const UaNodeId type = field->dataTypeId();
    // No encoder is at hand here, so the shape is that of the binary form, in which an abstract
    // DataType is judged by its own definition.
    const Shape shape = shapeOf(type);
    // Structure takes any body, and a field without a definition is not written at all, so there
    // is nothing to refuse.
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
    // Stops at the first element that fails. Positions count from 0: the third element of "Limits"
    // is reported as "field Limits, element 2".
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
    // Normally succeeds, giving the decoded body, the default of an object without one, or the
    // object unchanged.
    if (resolveBody(object, field->dataTypeId(), shape, resolved, &problem))
        return resolved;
    tracePrintLine(QStringLiteral("Field %1 is written with its default value: %2").arg(field->name(), problem), 0);
    // The default may have a problem of its own; it is dropped, as the reason for using the
    // default has just been traced.
    QString ignored;
    return defaultBody(field->dataTypeId(), shape, &ignored);
}

void encodeExtensionObjectField(const DaField* field, const UaValue& value, AbstractEncoder* encoder)
{
    // The symbolic name goes into the stream; the messages use name() instead.
    const QString name = field->symbolicName();
    const UaNodeId type = field->dataTypeId();
    // Each rank other than -1 takes the array path, so 1 and 2 are handled alike.
    const bool array = field->valueRank() != -1;
    // The encoder's form matters here: a field of an abstract DataType becomes AnyStructure in XML
    // but keeps the shape of its definition in binary.
    const Shape shape = shapeOf(type, encoder->encodingType());

    // The objects go out as they are, without resolveBody(): any type is allowed here, and a raw
    // body need not be decoded.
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
        // Each object in gives one object out, so the length and the positions of the array hold
        // even when an element is replaced by its default.
        for (const UaExtensionObject& object : extensionObjectsOf(value))
            objects.append(writableBody(field, object, shape));
    } else {
        // Exactly one object, which encodeItems() and encodeValues() count on for a scalar.
        objects.append(writableBody(field, firstExtensionObjectOf(value), shape));
    }

    switch (shape) {
    case Shape::Standard: encodeItems<StandardItems>(encoder, name, type, array, objects); return;
    case Shape::OptionSet: encodeItems<OptionSetItems>(encoder, name, type, array, objects); return;
    case Shape::Structure: encodeValues<UaGenericValue>(encoder, name, array, objects); return;
    case Shape::Union: encodeValues<UaUnion>(encoder, name, array, objects); return;
    // AnyStructure and NoDefinition have returned above.
    default: return;
    }
}

// Mirrors encodeExtensionObjectField() shape by shape. The caller passes ok as true, and it is
// lowered when something cannot be read.
UaValue decodeExtensionObjectField(const DaField* field, AbstractDecoder* decoder, bool& ok)
{
    const QString name = field->symbolicName();
    const UaNodeId type = field->dataTypeId();
    const bool array = field->valueRank() != -1;

    // Passing the decoder's form makes the choice match the one made when writing in that form.
    switch (shapeOf(type, decoder->encodingType())) {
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
        // Reached from both branches above when the decoder refuses the field.
        ok = false;
        return UaValue();
    }
    case Shape::NoDefinition:
        // Null with ok left true: nothing was written for such a field, so nothing is missing.
        return UaValue();
    case Shape::Standard: return decodeItems<StandardItems>(decoder, name, type, array, ok);
    case Shape::OptionSet: return decodeItems<OptionSetItems>(decoder, name, type, array, ok);
    case Shape::Structure: return decodeValues<UaGenericValue>(decoder, name, type, array, ok);
    case Shape::Union: return decodeValues<UaUnion>(decoder, name, type, array, ok);
    }
    // Each shape returns inside the switch; this gives the function a value at its end.
    return UaValue();
}

// A plain kind: how its scalar and its array are taken from and put into a
// value, and the encoder's and decoder's operations for them.
template<typename T, auto Get, auto GetArray, auto Set, auto SetArray, auto Encode, auto EncodeArray, auto Decode,
         auto DecodeArray>
struct PlainKind
{
    // The accessors and codec operations are template arguments, so one body serves all plain
    // kinds. The accessor comes from the field's kind and rank, not from what the value holds.
    static void write(AbstractEncoder* encoder, const QString& name, bool array, const UaValue& value)
    {
        if (array)
            (encoder->*EncodeArray)(name, (value.*GetArray)());
        else
            (encoder->*Encode)(name, (value.*Get)());
    }

    static UaValue read(AbstractDecoder* decoder, const QString& name, bool array, bool& ok)
    {
        // Set when decoding succeeds; a failure returns a fresh null value, so no half-read scalar
        // or list gets out.
        UaValue value;
        if (array) {
            QList<T> list;
            if ((decoder->*DecodeArray)(name, list)) {
                (value.*SetArray)(list);
                return value;
            }
        } else {
            // The braces give numbers and bool a definite start value of zero or false.
            T scalar{};
            if ((decoder->*Decode)(name, scalar)) {
                (value.*Set)(scalar);
                return value;
            }
        }
        ok = false;
        return UaValue();
    }
};

// Codec is pasted into four names: Int32 gives encodeInt32, encodeInt32Array, decodeInt32 and
// decodeInt32Array. The UaValue accessors are passed one by one because they follow no single
// pattern (toInt32Array, but guids and nodeIds). Kind and Codec can differ too, as Int8 goes with
// SByte. The closing parentheses create an object, from whose type a generic lambda learns the
// operations.
#define QV_PLAIN_KIND(T, Codec, Get, GetArray, Set, SetArray)                                                \
    PlainKind<T, &UaValue::Get, &UaValue::GetArray, &UaValue::Set, &UaValue::SetArray,                       \
              &AbstractEncoder::encode##Codec, &AbstractEncoder::encode##Codec##Array,                       \
              &AbstractDecoder::decode##Codec, &AbstractDecoder::decode##Codec##Array>()

// Calls visit with the PlainKind of the value kind; false for the kinds that
// are not plain.
template<typename Visit>
bool visitPlainKind(int kind, Visit&& visit)
{
    // Each case calls visit with an object of another type, so visit must be generic, as the
    // lambdas with an auto parameter below are. Writer and reader share this table, which keeps
    // their codec operations paired.
    switch (kind) {
    case UaValue::Bool: visit(QV_PLAIN_KIND(bool, Boolean, toBool, toBoolArray, setBool, setBoolArray)); return true;
    case UaValue::Int8: visit(QV_PLAIN_KIND(qint8, SByte, toInt8, toInt8Array, setInt8, setInt8Array)); return true;
    // An array of Byte is read into a QList of quint8. ByteString is a kind of its own further
    // down, read into a QByteArray.
    case UaValue::Byte: visit(QV_PLAIN_KIND(quint8, Byte, toByte, toByteArray, setByte, setByteArray)); return true;
    case UaValue::Int16:
        visit(QV_PLAIN_KIND(qint16, Int16, toInt16, toInt16Array, setInt16, setInt16Array));
        return true;
    case UaValue::UInt16:
        visit(QV_PLAIN_KIND(quint16, UInt16, toUInt16, toUInt16Array, setUInt16, setUInt16Array));
        return true;
    case UaValue::Int32:
        visit(QV_PLAIN_KIND(qint32, Int32, toInt32, toInt32Array, setInt32, setInt32Array));
        return true;
    case UaValue::UInt32:
        visit(QV_PLAIN_KIND(quint32, UInt32, toUInt32, toUInt32Array, setUInt32, setUInt32Array));
        return true;
    case UaValue::Int64:
        visit(QV_PLAIN_KIND(qint64, Int64, toInt64, toInt64Array, setInt64, setInt64Array));
        return true;
    case UaValue::UInt64:
        visit(QV_PLAIN_KIND(quint64, UInt64, toUInt64, toUInt64Array, setUInt64, setUInt64Array));
        return true;
    case UaValue::Float:
        visit(QV_PLAIN_KIND(float, Float, toFloat, toFloatArray, setFloat, setFloatArray));
        return true;
    case UaValue::Double:
        visit(QV_PLAIN_KIND(double, Double, toDouble, toDoubleArray, setDouble, setDoubleArray));
        return true;
    case UaValue::String:
        visit(QV_PLAIN_KIND(QString, String, toString, toStringArray, setString, setStringArray));
        return true;
    case UaValue::ByteString:
        visit(QV_PLAIN_KIND(QByteArray, ByteString, toByteString, toByteStringArray, setByteString,
                            setByteStringArray));
        return true;
    case UaValue::Guid: visit(QV_PLAIN_KIND(QUuid, Guid, toGuid, guids, setGuid, setGuidArray)); return true;
    case UaValue::DateTime:
        visit(QV_PLAIN_KIND(QDateTime, DateTime, toDateTime, toDateTimeArray, setDateTime, setDateTimeArray));
        return true;
    case UaValue::NodeId:
        visit(QV_PLAIN_KIND(UaNodeId, NodeId, toNodeId, nodeIds, setNodeId, setNodeIdArray));
        return true;
    case UaValue::QualifiedName:
        visit(QV_PLAIN_KIND(UaQualifiedName, QualifiedName, toQualifiedName, qualifiedNames, setQualifiedName,
                            setQualifiedNameArray));
        return true;
    case UaValue::LocalizedText:
        visit(QV_PLAIN_KIND(UaLocalizedText, LocalizedText, toLocalizedText, localizedTexts, setLocalizedText,
                            setLocalizedTextArray));
        return true;
    case UaValue::StatusCode:
        visit(QV_PLAIN_KIND(UaStatusCode, StatusCode, toStatusCode, statusCodes, setStatusCode,
                            setStatusCodeArray));
        return true;
    // Tells the caller to handle the kind itself: enumerations, extension objects and the kinds
    // without a form.
    default: return false;
    }
}

#undef QV_PLAIN_KIND

} // namespace

void encodeFieldValue(const DaField* field, const UaValue& value, AbstractEncoder* encoder)
{
    // Without a field or encoder nothing is written; decodeFieldValue() likewise gives null and
    // reports success.
    if (!field || !encoder)
        return;
    const QString name = field->symbolicName();
    const bool array = field->valueRank() != -1;
    const UaNodeId type = field->dataTypeId();
    // Taken from the field's DataType and not from the value, so the layout of the stream does not
    // depend on what the value happens to hold.
    const int kind = valueKindOfDataType(type);

    // A true answer means the kind was plain and the field is written.
    if (visitPlainKind(kind, [&](auto plain) { plain.write(encoder, name, array, value); }))
        return;
    switch (kind) {
    case UaValue::Enumeration:
        // The DataType goes along with the number, for a scalar as for an array.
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
    // Starts as true and is lowered when something cannot be read, so a field that is skipped
    // counts as read.
    bool ok = true;
    UaValue result;
    if (field && decoder) {
        const QString name = field->symbolicName();
        const bool array = field->valueRank() != -1;
        const UaNodeId type = field->dataTypeId();
        const int kind = valueKindOfDataType(type);
        // Puts its outcome into result and ok by reference. The answer of visitPlainKind() says
        // whether the kind was plain, not whether reading worked.
        const auto readPlain = [&](auto plain) { result = plain.read(decoder, name, array, ok); };
        if (!visitPlainKind(kind, readPlain)) {
            switch (kind) {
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
                    // A missing element and one with white space alone pass; "abc" sets ok to
                    // false. The result stays null either way.
                    if (decoder->decodeString(name, content) && !content.trimmed().isEmpty())
                        ok = false;
                }
                break;
            }
        }
    }
    // The caller may pass null when it does not want to know.
    if (okOut)
        *okOut = ok;
    return result;
}

QString fieldValueWriteProblem(const DaField* field, const UaValue& value)
{
    // Plain kinds, enumerations and kinds without a form are not examined, so an empty text for
    // them says nothing about the value. A null field gives an empty text too.
    if (!field || valueKindOfDataType(field->dataTypeId()) != UaValue::ExtensionObject)
        return QString();
    // Uses the same resolveBody() as the writer, so a body that the writer would replace by a
    // default is reported here beforehand.
    return extensionObjectProblem(field, value);
}
