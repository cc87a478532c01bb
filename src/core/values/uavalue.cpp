/*
 * Implements a shared, copy-on-write value that holds either a scalar or an array of one kind.
 * Constructors and setters pick a kind, an array type and one storage in the shared record: a
 * QVariant for the plain kinds, a typed list for the others. Copies only raise the record's count,
 * so a change to an existing value must go through detach() before it writes. Reading methods
 * answer a default or an empty list when the storage holds nothing that fits. encode() writes kind
 * and array type ahead of the content, because decode() needs both to know what follows, and
 * decode() replaces the value only after a complete read.
 */
#include "core/values/uavalue.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/refcounted.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"

#include <QMetaType>

// The record behind one or more UaValue objects. valueType names the storage that counts; the
// others may still hold content from an earlier kind and must not be taken for the value. A scalar
// of a list kind is the first element of its list, and an empty list stands for the default.
class UaValuePrivate : public RefCounted
{
public:
    int valueType = UaValue::Null;
    int arrayType = UaValue::Scalar;
    // Content of the kinds listed in isVariantKind(), both scalars and arrays. Integers of up to
    // 16 bits, Int32 and Enumeration are stored as int, UInt32 as uint, the 64-bit kinds as
    // qlonglong and qulonglong.
    QVariant value;
    QList<UaNodeId> nodeIds;
    QList<UaLocalizedText> localizedTexts;
    QList<UaQualifiedName> qualifiedNames;
    QList<UaStatusCode> statusCodes;
    QList<QUuid> guids;
    QList<UaExtensionObject> extensionObjects;
};

namespace {

// The process-wide empty record. Its first reference is never given back, so
// it is never deleted.
UaValuePrivate* emptyRecord()
{
    // A local static is initialised once, even when several threads make the first call together.
    static UaValuePrivate* const record = [] {
        auto* r = new UaValuePrivate;
        // With this extra reference the first default value brings the count to 2. detach()
        // therefore copies the record before a write, and the shared empty content is never
        // changed through a UaValue.
        r->ref();
        return r;
    }();
    return record;
}

// The kinds whose content is the QVariant.
bool isVariantKind(int kind)
{
    // This list decides which branch encode(), decode() and operator== take. A kind added here
    // must also get a default in defaultScalar() and be stored in the QVariant by its setter.
    switch (kind) {
    case UaValue::Bool:
    case UaValue::ByteString:
    case UaValue::DateTime:
    case UaValue::Double:
    case UaValue::Float:
    case UaValue::Int8:
    case UaValue::Int16:
    case UaValue::Int32:
    case UaValue::Int64:
    case UaValue::String:
    case UaValue::Byte:
    case UaValue::UInt16:
    case UaValue::UInt32:
    case UaValue::UInt64:
    case UaValue::Enumeration:
        return true;
    default:
        return false;
    }
}

// Default content of a scalar of the kind. Answers false for the kinds whose
// storage is left alone (list kinds, 23 to 26 and unknown numbers).
bool defaultScalar(int kind, QVariant* value)
{
    switch (kind) {
    case UaValue::Bool: *value = QVariant(false); return true;
    case UaValue::ByteString: *value = QVariant(QByteArray("")); return true;
    // These two get an invalid QVariant, which clears whatever an earlier kind left there.
    case UaValue::DataValue:
    case UaValue::Null: *value = QVariant(); return true;
    case UaValue::DateTime: *value = QVariant(QDateTime()); return true;
    case UaValue::Double: *value = QVariant(0.0); return true;
    case UaValue::Float: *value = QVariant(0.0f); return true;
    // The small integer kinds share int as their stored type, as in the constructors and setters.
    // A fresh Byte thus has the same representation as one set to 0.
    case UaValue::Int8:
    case UaValue::Int16:
    case UaValue::Int32:
    case UaValue::Byte:
    case UaValue::UInt16:
    case UaValue::Enumeration: *value = QVariant(int(0)); return true;
    case UaValue::Int64: *value = QVariant(qlonglong(0)); return true;
    case UaValue::UInt32: *value = QVariant(uint(0)); return true;
    case UaValue::UInt64: *value = QVariant(qulonglong(0)); return true;
    case UaValue::String: *value = QVariant(QString(QLatin1String(""))); return true;
    default: return false;
    }
}

// Only a stored list is an array's content. Qt would also convert a text or
// a byte string into a list, but a scalar kept by an array reads as empty.
bool holdsList(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList;
}

// Gives one result for each stored element. An element that QVariant cannot convert becomes the
// default of the target type and is not skipped, so length and positions stay the same.
template <typename T, typename Convert>
QList<T> convertList(const QVariant& value, Convert convert)
{
    QList<T> result;
    if (!holdsList(value))
        return result;
    // toList() also turns a stored QStringList into a list of QVariant, so both accepted forms run
    // through the same loop.
    const QVariantList list = value.toList();
    result.reserve(list.size());
    for (const QVariant& element : list)
        result.append(convert(element));
    return result;
}

// Counterpart of convertList(). The callback chooses the stored type of each element, which should
// be the one the scalar setter of the same kind uses.
template <typename T, typename Make>
QVariant makeList(const QList<T>& values, Make make)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T& element : values)
        list.append(make(element));
    return QVariant(list);
}

// Reads one element and appends it; a failed read leaves the list alone.
template <typename T, typename Read>
bool readElement(QList<T>& list, Read read)
{
    // The element is read into a local first, so a read that fails halfway leaves no partial entry
    // behind.
    T element;
    if (!read(element))
        return false;
    list.append(element);
    return true;
}

// The count, then the elements. No room is reserved for the count: each
// element must be read before it takes memory, and the first that fails
// ends the list.
template <typename T, typename Read>
bool readElements(AbstractDecoder* decoder, const QString& countName, QList<T>& list, Read read)
{
    quint32 count = 0;
    bool ok = decoder->decodeUInt32(countName, count);
    // With a count of 5 and a failure at the third element, the list ends with two elements and
    // the answer is false. A count of 0 succeeds with an empty list.
    for (quint32 i = 0; ok && i < count; ++i)
        ok = readElement(list, read);
    return ok;
}

// Marks the source failed, so that the reader of the section learns of the
// damage and every later read answers false.
void failDecoder(AbstractDecoder* decoder)
{
    decoder->setFailed();
}

// The display text of an extension object: an argument's name, the display
// name of engineering units, the names of an option set's bits.
QString extensionObjectText(const UaExtensionObject& object)
{
    // The id may name the data type or its default XML encoding, so both numbers are tested below.
    // The numbers mean these types only in namespace 0 with a numeric identifier.
    const UaNodeId id = object.dataTypeId();
    const int body = object.bodyType();
    QString text;
    if (id.namespaceIndex() == 0 && id.identifierType() == UaNodeId::Numeric) {
        const quint32 number = id.numericIdentifier();
        // The body type is checked as well as the id, because an object can carry the id of an
        // argument while its body is held in another form.
        if ((number == StandardNodeIds::Argument || number == StandardNodeIds::Argument_Encoding_DefaultXml)
            && body == UaExtensionObject::ArgumentBody)
            text = object.toArgument().name();
        else if ((number == StandardNodeIds::EUInformation
                  || number == StandardNodeIds::EUInformation_Encoding_DefaultXml)
                 && body == UaExtensionObject::EUInformationBody)
            text = object.toEUInformation().displayName().text();
    }
    // An option set is recognised by its body alone, since its data type can have any id. This
    // also runs when one of the branches above found an empty name.
    if (text.isEmpty() && body == UaExtensionObject::OptionSetBody)
        text = object.toOptionSet().toString();
    return text;
}

} // namespace

// A default value allocates no record of its own: it takes a share in the process-wide empty one.
UaValue::UaValue()
    : d(emptyRecord())
{
    d->ref();
}

// Takes a share in the record. A new record has no reference yet, so constructors that delegate
// here with a fresh one hold a count of 1 and may write through d without calling detach().
UaValue::UaValue(UaValuePrivate* record)
    : d(record)
{
    d->ref();
}

// Copying costs one count and no content. The two values part when one of them is changed and
// detach() gives it its own record.
UaValue::UaValue(const UaValue& other)
    : IEncodeable(other)
    , d(other.d)
{
    d->ref();
}

UaValue& UaValue::operator=(const UaValue& other)
{
    // Take the new reference first: assigning a value to itself keeps it.
    other.d->ref();
    // For a self-assignment with a count of 1 the count runs 1, 2, 1. Releasing first would reach
    // 0 and lose the record that is about to be kept.
    d->deref();
    d = other.d;
    return *this;
}

// Gives back this value's share; the record goes away with its last holder.
UaValue::~UaValue()
{
    d->deref();
}

// Generates the constructors of the plain kinds. The third argument fixes the type inside the
// QVariant and must agree with the matching setter and with defaultScalar(). The macro is
// undefined after its last use.
#define QV_SCALAR_CONSTRUCTOR(ArgType, kind, stored)                                              \
    UaValue::UaValue(ArgType value)                                                              \
        : UaValue(new UaValuePrivate)                                                            \
    {                                                                                            \
        d->valueType = kind;                                                                     \
        d->value = QVariant(stored(value));                                                      \
    }

// The C++ argument type alone selects the kind here, so a qint32 gives Int32. An Enumeration is
// also stored as int and has to be made with setEnumeration().
QV_SCALAR_CONSTRUCTOR(bool, Bool, bool)
QV_SCALAR_CONSTRUCTOR(const QByteArray&, ByteString, QByteArray)
QV_SCALAR_CONSTRUCTOR(const QDateTime&, DateTime, QDateTime)
QV_SCALAR_CONSTRUCTOR(double, Double, double)
QV_SCALAR_CONSTRUCTOR(float, Float, float)
QV_SCALAR_CONSTRUCTOR(qint8, Int8, int)
QV_SCALAR_CONSTRUCTOR(qint16, Int16, int)
QV_SCALAR_CONSTRUCTOR(qint32, Int32, int)
QV_SCALAR_CONSTRUCTOR(qint64, Int64, qlonglong)
QV_SCALAR_CONSTRUCTOR(const QString&, String, QString)
QV_SCALAR_CONSTRUCTOR(quint8, Byte, int)
QV_SCALAR_CONSTRUCTOR(quint16, UInt16, int)
QV_SCALAR_CONSTRUCTOR(quint32, UInt32, uint)
QV_SCALAR_CONSTRUCTOR(quint64, UInt64, qulonglong)

#undef QV_SCALAR_CONSTRUCTOR

UaValue::UaValue(const QUuid& value)
    : UaValue(new UaValuePrivate)
{
    // The list kinds put their scalar in as a single element and leave arrayType at its default,
    // Scalar.
    d->valueType = Guid;
    d->guids.append(value);
}

UaValue::UaValue(const UaLocalizedText& value)
    : UaValue(new UaValuePrivate)
{
    d->valueType = LocalizedText;
    d->localizedTexts.append(value);
}

UaValue::UaValue(const UaNodeId& value)
    : UaValue(new UaValuePrivate)
{
    d->valueType = NodeId;
    d->nodeIds.append(value);
}

UaValue::UaValue(const UaQualifiedName& value)
    : UaValue(new UaValuePrivate)
{
    d->valueType = QualifiedName;
    d->qualifiedNames.append(value);
}

UaValue::UaValue(UaStatusCode value)
    : UaValue(new UaValuePrivate)
{
    d->valueType = StatusCode;
    d->statusCodes.append(value);
}

// An empty list still gives an array of LocalizedText with length 0, not a Null value.
UaValue::UaValue(const QList<UaLocalizedText>& values)
    : UaValue(new UaValuePrivate)
{
    d->valueType = LocalizedText;
    d->arrayType = Array;
    d->localizedTexts = values;
}

// Swaps in the shared empty record and does not wipe the current one, so other values that share
// it keep their content.
void UaValue::clear()
{
    UaValuePrivate* empty = emptyRecord();
    empty->ref();
    d->deref();
    d = empty;
}

// Makes sure this value is the only holder of its record. It must run before any write to a record
// that may be shared; otherwise the change would show up in every copy.
void UaValue::detach()
{
    // A count of 1 means that this value is the sole holder and can write in place. With a count
    // of 3, this value moves to a copy and the old record is left with 2.
    if (d->refCount() <= 1)
        return;
    auto* copy = new UaValuePrivate;
    copy->valueType = d->valueType;
    copy->arrayType = d->arrayType;
    // Only the current kind's storage travels with the copy.
    switch (d->valueType) {
    case Guid: copy->guids = d->guids; break;
    case LocalizedText: copy->localizedTexts = d->localizedTexts; break;
    case NodeId: copy->nodeIds = d->nodeIds; break;
    case QualifiedName: copy->qualifiedNames = d->qualifiedNames; break;
    case StatusCode: copy->statusCodes = d->statusCodes; break;
    case ExtensionObject: copy->extensionObjects = d->extensionObjects; break;
    // The plain kinds land here, along with those that have no typed list, such as Null and
    // DataValue.
    default: copy->value = d->value; break;
    }
    copy->ref();
    d->deref();
    d = copy;
}

int UaValue::valueType() const
{
    return d->valueType;
}

int UaValue::arrayType() const
{
    return d->arrayType;
}

// Relies on Bool being the lowest and Variant the highest kind number. decode() uses it to refuse
// numbers outside that range.
bool UaValue::isKnownValueType(int kind)
{
    return kind >= Bool && kind <= Variant;
}

bool UaValue::isNull() const
{
    // This holds for an array of kind Null too. An empty string or a zero is not null: apart from
    // Null, only ExtensionObject can answer true.
    if (d->valueType == Null)
        return true;
    if (d->valueType != ExtensionObject)
        return false;
    // An array is null only when it is empty: elements without a type are
    // still elements and must be saved.
    if (d->arrayType == Array)
        return d->extensionObjects.isEmpty();
    return d->extensionObjects.isEmpty() || d->extensionObjects.first().dataTypeId().isNull();
}

// A scalar counts as 1, even when its kind is Null, so the length alone cannot tell it from an
// array of one element. The optional isArray result makes that distinction; pass a null pointer
// when it is not needed.
int UaValue::arrayLength(bool* isArray) const
{
    if (isArray)
        *isArray = d->arrayType == Array;
    if (d->arrayType != Array)
        return 1;
    switch (d->valueType) {
    case DataValue:
    case Null:
        return 0;
    case Guid: return int(d->guids.size());
    case ExtensionObject: return int(d->extensionObjects.size());
    case LocalizedText: return int(d->localizedTexts.size());
    case NodeId: return int(d->nodeIds.size());
    case QualifiedName: return int(d->qualifiedNames.size());
    case StatusCode: return int(d->statusCodes.size());
    default:
        break;
    }
    // Kinds beyond Enumeration, and negative numbers, have no array content to count. The kinds
    // that get past this point keep theirs in the QVariant.
    if (d->valueType > Enumeration || d->valueType < 0)
        return 0;
    // After setArrayType(Array) on a scalar 7 the QVariant still holds the 7, and the length is 0.
    if (!holdsList(d->value))
        return 0;
    return int(d->value.toList().size());
}

bool UaValue::operator==(const UaValue& other) const
{
    // Two holders of one record are equal without looking at the content, which is the usual case
    // for copies.
    if (d == other.d)
        return true;
    // Kind and array type are part of the value: an Int32 of 5 differs from an Int64 of 5, and a
    // scalar differs from an array of one element.
    if (d->arrayType != other.d->arrayType || d->valueType != other.d->valueType)
        return false;
    // Values compare as they read: a scalar of a list kind is its first
    // element or the default (a kind set by setValueType holds no element,
    // one that was read holds it), and an array whose QVariant holds no list
    // is empty.
    if (d->arrayType == Scalar) {
        // The reading methods supply the default for a missing element. A Guid scalar with an
        // empty list therefore equals one that holds a null QUuid.
        switch (d->valueType) {
        case Guid: return toGuid() == other.toGuid();
        case ExtensionObject: return toExtensionObject() == other.toExtensionObject();
        case LocalizedText: return toLocalizedText() == other.toLocalizedText();
        case NodeId: return toNodeId() == other.toNodeId();
        case QualifiedName: return toQualifiedName() == other.toQualifiedName();
        case StatusCode: return toStatusCode() == other.toStatusCode();
        default: return d->value == other.d->value;
        }
    }
    switch (d->valueType) {
    case Guid: return d->guids == other.d->guids;
    case ExtensionObject: return d->extensionObjects == other.d->extensionObjects;
    case LocalizedText: return d->localizedTexts == other.d->localizedTexts;
    case NodeId: return d->nodeIds == other.d->nodeIds;
    case QualifiedName: return d->qualifiedNames == other.d->qualifiedNames;
    case StatusCode: return d->statusCodes == other.d->statusCodes;
    default:
        break;
    }
    const bool list = holdsList(d->value);
    const bool otherList = holdsList(other.d->value);
    // Two real lists are compared as they are. The leniency below applies to the plain kinds
    // alone, since in the others the QVariant is not an array's content.
    if (!isVariantKind(d->valueType) || (list && otherList))
        return d->value == other.d->value;
    if (!list && !otherList)
        return true;
    // One side holds a list and the other a leftover scalar that reads as empty, so they match
    // only if the list is empty too. A String array that still keeps a scalar text equals
    // setStringArray() with no strings, but not one with a single string.
    return (list ? d->value : other.d->value).toList().isEmpty();
}

// These readers ignore valueType and ask the QVariant to convert, so a String "12" gives 12
// through toInt(). Content that cannot be converted, such as a list read as a number, gives the
// default of the result type.
bool UaValue::toBool() const { return d->value.toBool(); }
QByteArray UaValue::toByteString() const { return d->value.toByteArray(); }
QDateTime UaValue::toDateTime() const { return d->value.toDateTime(); }
double UaValue::toDouble() const { return d->value.toDouble(); }
float UaValue::toFloat() const { return d->value.toFloat(); }
QString UaValue::toString() const { return d->value.toString(); }
int UaValue::toInt() const { return d->value.toInt(); }
// The narrow readers cut the number down without a range check: a stored 300 comes out of toByte()
// as 44. Check valueType() first if that matters.
qint8 UaValue::toInt8() const { return qint8(d->value.toInt()); }
qint16 UaValue::toInt16() const { return qint16(d->value.toInt()); }
qint32 UaValue::toInt32() const { return qint32(d->value.toInt()); }
qint64 UaValue::toInt64() const { return qint64(d->value.toLongLong()); }
uint UaValue::toUInt() const { return d->value.toUInt(); }
quint8 UaValue::toByte() const { return quint8(d->value.toUInt()); }
quint16 UaValue::toUInt16() const { return quint16(d->value.toUInt()); }
quint32 UaValue::toUInt32() const { return quint32(d->value.toUInt()); }
quint64 UaValue::toUInt64() const { return quint64(d->value.toLongLong()); }

// This and the next four readers look at their own list and not at valueType, and fall back to a
// default object when the list is empty.
QUuid UaValue::toGuid() const
{
    return d->guids.isEmpty() ? QUuid() : d->guids.first();
}

UaNodeId UaValue::toNodeId() const
{
    return d->nodeIds.isEmpty() ? UaNodeId() : d->nodeIds.first();
}

UaLocalizedText UaValue::toLocalizedText() const
{
    return d->localizedTexts.isEmpty() ? UaLocalizedText() : d->localizedTexts.first();
}

UaQualifiedName UaValue::toQualifiedName() const
{
    return d->qualifiedNames.isEmpty() ? UaQualifiedName() : d->qualifiedNames.first();
}

UaStatusCode UaValue::toStatusCode() const
{
    return d->statusCodes.isEmpty() ? UaStatusCode() : d->statusCodes.first();
}

// These return references into the shared record without a copy. Don't keep one beyond the next
// change, assignment or destruction of this value, since the record may be released or rewritten.
// For a scalar the list normally holds its one element.
const QList<UaNodeId>& UaValue::nodeIds() const { return d->nodeIds; }
const QList<UaLocalizedText>& UaValue::localizedTexts() const { return d->localizedTexts; }
const QList<UaQualifiedName>& UaValue::qualifiedNames() const { return d->qualifiedNames; }
const QList<UaStatusCode>& UaValue::statusCodes() const { return d->statusCodes; }
const QList<QUuid>& UaValue::guids() const { return d->guids; }

// The typed array readers give an empty list for a scalar, not a list of one: an Int32 scalar 7
// yields 7 from toInt32() and nothing from toInt32Array().
QList<bool> UaValue::toBoolArray() const
{
    return convertList<bool>(d->value, [](const QVariant& v) { return v.toBool(); });
}

QList<QByteArray> UaValue::toByteStringArray() const
{
    return convertList<QByteArray>(d->value, [](const QVariant& v) { return v.toByteArray(); });
}

QList<quint8> UaValue::toByteArray() const
{
    return convertList<quint8>(d->value, [](const QVariant& v) { return quint8(v.toUInt()); });
}

QList<quint16> UaValue::toUInt16Array() const
{
    return convertList<quint16>(d->value, [](const QVariant& v) { return quint16(v.toUInt()); });
}

QList<quint32> UaValue::toUInt32Array() const
{
    return convertList<quint32>(d->value, [](const QVariant& v) { return quint32(v.toUInt()); });
}

QList<quint64> UaValue::toUInt64Array() const
{
    // The unsigned 64-bit conversion keeps values above the signed maximum, which setUInt64Array()
    // stores as qulonglong.
    return convertList<quint64>(d->value, [](const QVariant& v) { return quint64(v.toULongLong()); });
}

QList<qint8> UaValue::toInt8Array() const
{
    return convertList<qint8>(d->value, [](const QVariant& v) { return qint8(v.toInt()); });
}

QList<qint16> UaValue::toInt16Array() const
{
    return convertList<qint16>(d->value, [](const QVariant& v) { return qint16(v.toInt()); });
}

QList<qint32> UaValue::toInt32Array() const
{
    return convertList<qint32>(d->value, [](const QVariant& v) { return qint32(v.toInt()); });
}

QList<qint64> UaValue::toInt64Array() const
{
    return convertList<qint64>(d->value, [](const QVariant& v) { return qint64(v.toLongLong()); });
}

QList<float> UaValue::toFloatArray() const
{
    return convertList<float>(d->value, [](const QVariant& v) { return v.toFloat(); });
}

QList<double> UaValue::toDoubleArray() const
{
    return convertList<double>(d->value, [](const QVariant& v) { return v.toDouble(); });
}

QList<QDateTime> UaValue::toDateTimeArray() const
{
    return convertList<QDateTime>(d->value, [](const QVariant& v) { return v.toDateTime(); });
}

QStringList UaValue::toStringArray() const
{
    // Without this test toStringList() would turn a scalar text into a list with one string.
    if (!holdsList(d->value))
        return QStringList();
    return d->value.toStringList();
}

// Changes the kind and, for a scalar, resets the content to the new kind's default. In an array
// the stored list stays, so an Int32 array changed to Int64 still offers the same numbers through
// toInt64Array().
void UaValue::setValueType(int kind)
{
    // Setting the same kind again is no reset: an Int32 of 5 stays 5. It also avoids a needless
    // copy of a shared record.
    if (kind == d->valueType)
        return;
    detach();
    d->valueType = kind;
    if (d->arrayType == Scalar) {
        // A local receives the default, so that for a kind without one the stored QVariant stays
        // untouched.
        QVariant value;
        if (defaultScalar(kind, &value))
            d->value = value;
    }
}

// Going to Array keeps the old scalar in the QVariant, where it reads as an empty array. Going to
// Scalar resets the plain kinds, so an Int32 array of 1 and 2 becomes 0, while a list kind keeps
// its list and then reads as its first element.
void UaValue::setArrayType(int arrayType)
{
    if (arrayType == d->arrayType)
        return;
    detach();
    d->arrayType = arrayType;
    if (d->arrayType == Scalar) {
        QVariant value;
        if (defaultScalar(d->valueType, &value))
            d->value = value;
    }
}

// The common start of the content setters: it detaches, sets kind and array type, and returns the
// record that is now safe to write. The caller must fill the storage belonging to the kind at
// once, because the old content is still in place.
UaValuePrivate* UaValue::reshape(int kind, int arrayType)
{
    detach();
    d->valueType = kind;
    d->arrayType = arrayType;
    return d;
}

void UaValue::setScalarVariant(int kind, const QVariant& value)
{
    reshape(kind, Scalar)->value = value;
}

void UaValue::setArrayVariant(int kind, const QVariant& value)
{
    reshape(kind, Array)->value = value;
}

// Each scalar setter replaces kind, array type and content in one go, whatever the value was
// before. The casts widen to the stored types that the constructors use.
void UaValue::setBool(bool value) { setScalarVariant(Bool, QVariant(value)); }
void UaValue::setByteString(const QByteArray& value) { setScalarVariant(ByteString, QVariant(value)); }
void UaValue::setDateTime(const QDateTime& value) { setScalarVariant(DateTime, QVariant(value)); }
void UaValue::setDouble(double value) { setScalarVariant(Double, QVariant(value)); }
void UaValue::setFloat(float value) { setScalarVariant(Float, QVariant(value)); }
void UaValue::setInt8(qint8 value) { setScalarVariant(Int8, QVariant(int(value))); }
void UaValue::setInt16(qint16 value) { setScalarVariant(Int16, QVariant(int(value))); }
void UaValue::setInt32(qint32 value) { setScalarVariant(Int32, QVariant(int(value))); }
void UaValue::setInt64(qint64 value) { setScalarVariant(Int64, QVariant(qlonglong(value))); }
void UaValue::setString(const QString& value) { setScalarVariant(String, QVariant(value)); }
void UaValue::setByte(quint8 value) { setScalarVariant(Byte, QVariant(int(value))); }
void UaValue::setUInt16(quint16 value) { setScalarVariant(UInt16, QVariant(int(value))); }
void UaValue::setUInt32(quint32 value) { setScalarVariant(UInt32, QVariant(uint(value))); }
void UaValue::setUInt64(quint64 value) { setScalarVariant(UInt64, QVariant(qulonglong(value))); }
// Stored as int like Int32; only the kind tells the two apart, so they never compare equal.
void UaValue::setEnumeration(int value) { setScalarVariant(Enumeration, QVariant(value)); }

void UaValue::setGuid(const QUuid& value)
{
    // Assigning a one-element list drops all earlier elements, so a former array leaves nothing
    // behind its new scalar.
    reshape(Guid, Scalar)->guids = {value};
}

void UaValue::setNodeId(const UaNodeId& value)
{
    reshape(NodeId, Scalar)->nodeIds = {value};
}

void UaValue::setLocalizedText(const UaLocalizedText& value)
{
    reshape(LocalizedText, Scalar)->localizedTexts = {value};
}

void UaValue::setQualifiedName(const UaQualifiedName& value)
{
    reshape(QualifiedName, Scalar)->qualifiedNames = {value};
}

void UaValue::setStatusCode(UaStatusCode value)
{
    reshape(StatusCode, Scalar)->statusCodes = {value};
}

void UaValue::setGuidArray(const QList<QUuid>& values)
{
    reshape(Guid, Array)->guids = values;
}

void UaValue::setNodeIdArray(const QList<UaNodeId>& values)
{
    reshape(NodeId, Array)->nodeIds = values;
}

void UaValue::setLocalizedTextArray(const QList<UaLocalizedText>& values)
{
    reshape(LocalizedText, Array)->localizedTexts = values;
}

void UaValue::setQualifiedNameArray(const QList<UaQualifiedName>& values)
{
    reshape(QualifiedName, Array)->qualifiedNames = values;
}

void UaValue::setStatusCodeArray(const QList<UaStatusCode>& values)
{
    reshape(StatusCode, Array)->statusCodes = values;
}

void UaValue::setStringArray(const QStringList& values)
{
    // The one setter that stores a QStringList directly and not a list of QVariant. This is why
    // holdsList() has to accept both types.
    setArrayVariant(String, QVariant(values));
}

void UaValue::setBoolArray(const QList<bool>& values)
{
    setArrayVariant(Bool, makeList(values, [](bool v) { return QVariant(v); }));
}

void UaValue::setByteStringArray(const QList<QByteArray>& values)
{
    setArrayVariant(ByteString, makeList(values, [](const QByteArray& v) { return QVariant(v); }));
}

void UaValue::setByteArray(const QList<quint8>& values)
{
    // An array of Byte is a list of separate numbers. It is a different kind of value from a
    // ByteString, which keeps its bytes together in one QByteArray.
    setArrayVariant(Byte, makeList(values, [](quint8 v) { return QVariant(int(v)); }));
}

void UaValue::setUInt16Array(const QList<quint16>& values)
{
    setArrayVariant(UInt16, makeList(values, [](quint16 v) { return QVariant(int(v)); }));
}

void UaValue::setUInt32Array(const QList<quint32>& values)
{
    setArrayVariant(UInt32, makeList(values, [](quint32 v) { return QVariant(uint(v)); }));
}

void UaValue::setUInt64Array(const QList<quint64>& values)
{
    setArrayVariant(UInt64, makeList(values, [](quint64 v) { return QVariant(qulonglong(v)); }));
}

void UaValue::setInt8Array(const QList<qint8>& values)
{
    setArrayVariant(Int8, makeList(values, [](qint8 v) { return QVariant(int(v)); }));
}

void UaValue::setInt16Array(const QList<qint16>& values)
{
    setArrayVariant(Int16, makeList(values, [](qint16 v) { return QVariant(int(v)); }));
}

void UaValue::setInt32Array(const QList<qint32>& values)
{
    setArrayVariant(Int32, makeList(values, [](qint32 v) { return QVariant(int(v)); }));
}

void UaValue::setInt64Array(const QList<qint64>& values)
{
    setArrayVariant(Int64, makeList(values, [](qint64 v) { return QVariant(qlonglong(v)); }));
}

void UaValue::setFloatArray(const QList<float>& values)
{
    setArrayVariant(Float, makeList(values, [](float v) { return QVariant(v); }));
}

void UaValue::setDoubleArray(const QList<double>& values)
{
    setArrayVariant(Double, makeList(values, [](double v) { return QVariant(v); }));
}

void UaValue::setDateTimeArray(const QList<QDateTime>& values)
{
    setArrayVariant(DateTime, makeList(values, [](const QDateTime& v) { return QVariant(v); }));
}

void UaValue::setEnumerationArray(const QList<qint32>& values)
{
    // The elements are stored as int, so toInt32Array() reads them back; that method does not look
    // at the kind.
    setArrayVariant(Enumeration, makeList(values, [](qint32 v) { return QVariant(int(v)); }));
}

// ---- text -----------------------------------------------------------------

QString UaValue::typeName() const
{
    // Indexed by the kind number, so the order of the names must follow the order of the
    // enumerators in UaValue. A kind inserted in the middle needs an entry at the same position.
    static const char* const names[] = {
        "Bool", "ByteString", "", "DateTime", "Double",
        "Double", // Float is shown under the name of Double
        "Guid", "Int8", "Int16", "Int32", "Int64", "ExtensionObject", "LocalizedText", "NodeId",
        "Null", "QualifiedName", "StatusCode", "String", "Byte", "UInt16", "UInt32", "UInt64",
        "Enumeration"};
    const int kind = d->valueType;
    QString name;
    // The bounds test keeps the index inside the table. Kinds after Enumeration get no name of
    // their own.
    if (kind >= 0 && kind <= Enumeration)
        name = QString::fromLatin1(names[kind]);
    // A String array gives "ListOfString" and a Float array "ListOfDouble". Null stays "Null" even
    // as an array.
    if (d->arrayType == Array && kind != Null)
        name.prepend(QLatin1String("ListOf"));
    return name;
}

QString UaValue::toDisplayString() const
{
    // Array elements are not listed. An array of kind Null gives an empty text, whereas a scalar
    // Null gives "Null" further down.
    if (d->arrayType != Scalar)
        return d->valueType == Null ? QString() : QStringLiteral("Array");
    switch (d->valueType) {
    case Bool:
        return d->value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ByteString:
        // Bytes need not be printable, so they are shown as Base64.
        return QString::fromLatin1(d->value.toByteArray().toBase64());
    case DateTime: {
        const QDateTime dateTime = d->value.toDateTime();
        return dateTime.isNull() ? QString() : dateTime.toString(Qt::ISODate);
    }
    case Double:
    case Float:
        // Six significant digits are for display only: 0.1234567 shows as 0.123457 and 1234567 as
        // 1.23457e+06. Don't parse this text to get the number back.
        return QString::number(d->value.toDouble(), 'g', 6);
    case Int8:
    case Int16:
    case Int32:
    case Enumeration:
        return QString::number(d->value.toInt());
    case Int64:
        return QString::number(d->value.toLongLong());
    case Byte:
    case UInt16:
    case UInt32:
        return QString::number(d->value.toUInt());
    case UInt64:
        return QString::number(d->value.toULongLong());
    case String:
        return d->value.toString();
    case Guid:
        return d->guids.isEmpty() ? QString() : d->guids.first().toString();
    case NodeId:
        return d->nodeIds.isEmpty() ? QString() : d->nodeIds.first().toShortString();
    case LocalizedText: {
        if (d->localizedTexts.isEmpty())
            return QString();
        const UaLocalizedText& text = d->localizedTexts.first();
        if (text.locale().isEmpty())
            return text.text();
        // A text "Pump" with locale "en" shows as "en;Pump"; without a locale only the text
        // appears.
        return text.locale() + QLatin1Char(';') + text.text();
    }
    case QualifiedName: {
        if (d->qualifiedNames.isEmpty())
            return QString();
        const UaQualifiedName& name = d->qualifiedNames.first();
        if (name.namespaceIndex() == 0)
            return name.name();
        // A name "Speed" in namespace 2 shows as "2:Speed". The name is filled in last, so a
        // percent sign inside it is not taken for a placeholder.
        return QStringLiteral("%1:%2").arg(name.namespaceIndex()).arg(name.name());
    }
    case ExtensionObject:
        return d->extensionObjects.isEmpty() ? QString() : extensionObjectText(d->extensionObjects.first());
    case Null:
        return QStringLiteral("Null");
    case StatusCode:
        return QStringLiteral("StatusCode");
    default:
        return QString();
    }
}

// ---- persistence ----------------------------------------------------------

void UaValue::encode(AbstractEncoder* encoder)
{
    // Kind and array type come first for every value, since they decide which field follows. A
    // Null value consists of these two numbers alone.
    encoder->encodeInt32(QStringLiteral("ValueType"), d->valueType);
    encoder->encodeInt32(QStringLiteral("ArrayType"), d->arrayType);
    const int kind = d->valueType;
    // One field serves scalars and arrays of the plain kinds, because the QVariant carries its own
    // type and, for an array, the whole list.
    if (isVariantKind(kind)) {
        encoder->encodeVariant(QStringLiteral("Variant"), d->value);
        return;
    }
    if (d->arrayType == Scalar) {
        switch (kind) {
        case Guid:
            // The reading method is used here and not the list itself, so a scalar whose list is
            // empty is written as the default and a reader still finds the field.
            encoder->encodeGuid(QStringLiteral("Guid"), toGuid());
            break;
        case ExtensionObject:
            encoder->encodeExtensionObject(QStringLiteral("ExtensionObject"), toExtensionObject());
            break;
        case LocalizedText: {
            // encodeEncodeable() gets a pointer to an object it may modify, so a local copy is
            // passed and not the shared element.
            UaLocalizedText text = toLocalizedText();
            encoder->encodeEncodeable(QStringLiteral("LocalizedText"), &text);
            break;
        }
        case NodeId:
            encoder->encodeNodeId(QStringLiteral("NodeId"), toNodeId());
            break;
        case QualifiedName:
            encoder->encodeQualifiedName(QStringLiteral("QualifiedName"), toQualifiedName());
            break;
        default:
            // DataValue, Null, StatusCode and 23 and above keep no content.
            break;
        }
        return;
    }

    switch (kind) {
    case Guid:
        encoder->encodeGuidArray(QStringLiteral("ListOfGuid"), d->guids);
        break;
    case ExtensionObject:
        encoder->encodeExtensionObjectArray(QStringLiteral("ListOfExtensionObjects"), d->extensionObjects);
        break;
    case LocalizedText: {
        encoder->encodeUInt32(QStringLiteral("NoOfLocalizedTexts"), quint32(d->localizedTexts.size()));
        const QList<UaLocalizedText> texts = d->localizedTexts;
        // Each text is taken by value for the same reason: the encoder needs a modifiable object
        // and the stored list must stay unchanged.
        for (UaLocalizedText text : texts)
            encoder->encodeEncodeable(QStringLiteral("LocalizedText"), &text);
        break;
    }
    case NodeId:
        encoder->encodeNodeIdArray(QStringLiteral("ListOfNodeIds"), d->nodeIds);
        break;
    case QualifiedName:
        encoder->encodeQualifiedNameArray(QStringLiteral("ListOfQualifiedNames"), d->qualifiedNames);
        break;
    default:
        break;
    }
}

void UaValue::decode(AbstractDecoder* decoder)
{
    // Reading goes into a fresh record whose only holder is result. It can be filled directly
    // through the pointer without detach(), and this value keeps its old content until the end.
    auto* record = new UaValuePrivate;
    UaValue result(record);

    bool ok = decoder->decodeInt32(QStringLiteral("ValueType"), record->valueType);
    // The chain of ok stops further reads after the first failure, so later fields are not taken
    // from a wrong position.
    ok = ok && decoder->decodeInt32(QStringLiteral("ArrayType"), record->arrayType);
    const int kind = record->valueType;
    if (ok && !isKnownValueType(kind)) {
        // What follows an unknown kind cannot be found: stop here rather than
        // read the rest of the stream as something else.
        failDecoder(decoder);
        ok = false;
    }

    const auto readObject = [decoder](UaExtensionObject& object) {
        return decoder->decodeExtensionObject(QStringLiteral("ExtensionObject"), object);
    };
    const auto readText = [decoder](UaLocalizedText& text) {
        return decoder->decodeEncodeable(QStringLiteral("LocalizedText"), &text);
    };
    // Must come before the test for Scalar, because the plain kinds use the same field for both
    // array types.
    if (ok && isVariantKind(kind)) {
        ok = decoder->decodeVariant(QStringLiteral("Variant"), record->value);
    } else if (ok && record->arrayType == Scalar) {
        switch (kind) {
        case Guid:
            // A scalar is read as the single element of its list, the same shape that the
            // constructors and setters produce.
            ok = readElement(record->guids,
                             [decoder](QUuid& guid) { return decoder->decodeGuid(QStringLiteral("Guid"), guid); });
            break;
        case ExtensionObject: ok = readElement(record->extensionObjects, readObject); break;
        case LocalizedText: ok = readElement(record->localizedTexts, readText); break;
        case NodeId:
            ok = readElement(record->nodeIds,
                             [decoder](UaNodeId& id) { return decoder->decodeNodeId(QStringLiteral("NodeId"), id); });
            break;
        case QualifiedName:
            ok = readElement(record->qualifiedNames, [decoder](UaQualifiedName& name) {
                return decoder->decodeQualifiedName(QStringLiteral("QualifiedName"), name);
            });
            break;
        // Kinds without stored content succeed with kind and array type alone; there is nothing
        // more to read for them.
        default:
            break;
        }
    } else if (ok) {
        switch (kind) {
        case Guid:
            ok = decoder->decodeGuidArray(QStringLiteral("ListOfGuids"), record->guids);
            break;
        case ExtensionObject:
            ok = readElements(decoder, QStringLiteral("NoOffExtensionObjects"), record->extensionObjects, readObject);
            break;
        case LocalizedText:
            ok = readElements(decoder, QStringLiteral("NoOfLocalizeTexts"), record->localizedTexts, readText);
            break;
        case NodeId:
            ok = decoder->decodeNodeIdArray(QStringLiteral("ListOfNodeIds"), record->nodeIds);
            break;
        case QualifiedName:
            ok = decoder->decodeQualifiedNameArray(QStringLiteral("ListOfQualifiedNames"), record->qualifiedNames);
            break;
        default:
            break;
        }
    }

    // A damaged record gives no half-read value: the value becomes Null and
    // the decoder tells the caller.
    if (ok)
        *this = result;
    else
        clear();
}

// ---- extension objects ------------------------------------------------------

UaValue::UaValue(const UaEUInformation& value)
    : UaValue(new UaValuePrivate)
{
    // The structure is wrapped in a UaExtensionObject, so on the outside this is an
    // ExtensionObject value; toEUInformation() unwraps it again.
    d->valueType = ExtensionObject;
    d->extensionObjects.append(UaExtensionObject(value));
}

UaValue::UaValue(const UaRange& value)
    : UaValue(new UaValuePrivate)
{
    d->valueType = ExtensionObject;
    d->extensionObjects.append(UaExtensionObject(value));
}

UaValue::UaValue(const QList<UaExtensionObject>& values)
    : UaValue(new UaValuePrivate)
{
    d->valueType = ExtensionObject;
    d->arrayType = Array;
    d->extensionObjects = values;
}

UaValue::UaValue(const QList<UaEnumValueType>& values)
    : UaValue(new UaValuePrivate)
{
    d->valueType = ExtensionObject;
    d->arrayType = Array;
    // Each entry gets its own extension object in the same order. An empty list gives an empty
    // array, for which isNull() answers true.
    for (const UaEnumValueType& value : values)
        d->extensionObjects.append(UaExtensionObject(value));
}

// Also the base of toEUInformation() and toRange(), which therefore work on a default extension
// object when nothing is stored and on the first element of an array.
UaExtensionObject UaValue::toExtensionObject() const
{
    return d->extensionObjects.isEmpty() ? UaExtensionObject() : d->extensionObjects.first();
}

UaEUInformation UaValue::toEUInformation() const
{
    return toExtensionObject().toEUInformation();
}

UaRange UaValue::toRange() const
{
    return toExtensionObject().toRange();
}

const QList<UaExtensionObject>& UaValue::extensionObjects() const
{
    // As with the other list readers, the reference points into the shared record and must not
    // outlive the next change to this value.
    return d->extensionObjects;
}

QList<UaEnumValueType> UaValue::toEnumValueTypeArray() const
{
    QList<UaEnumValueType> result;
    result.reserve(d->extensionObjects.size());
    // Every element is converted without a look at its data type or body, so the result has as
    // many entries as the list and the indexes match.
    for (const UaExtensionObject& object : d->extensionObjects)
        result.append(object.toEnumValueType());
    return result;
}

void UaValue::setExtensionObject(const UaExtensionObject& value)
{
    // Replaces the list with this one object. If the object's data type id is null, isNull() then
    // reports the value as null although its kind is ExtensionObject.
    reshape(ExtensionObject, Scalar)->extensionObjects = {value};
}

void UaValue::setExtensionObjectArray(const QList<UaExtensionObject>& values)
{
    reshape(ExtensionObject, Array)->extensionObjects = values;
}
