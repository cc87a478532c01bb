/*
 * Reads the content of a value element into a UaValue. The name of the first child element picks
 * the decoder method: a name starting with "ListOf" goes to the array chain, any other to the
 * scalar chain. Both chains hand the work to an XmlDecoder through two small templates, and report
 * separately whether the type name was recognised and whether decoding worked. The entry function
 * turns these two answers into its result, with a detail text when the value could not be read.
 */
#include "formats/nodeset/nodesetvaluereader.h"

#include "core/values/extensionobjectvalues.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/xmldecoder.h"

namespace {

// T is named at the call, while the decoder method arrives as a member pointer whose type is
// deduced. That deduction needs a method name without overloads, and the method must fill an item
// of exactly this T.
template<typename T, typename Decode>
bool scalar(XmlDecoder& decoder, const QString& name, UaValue& value, Decode decode)
{
    T item{};
    // On failure value is left alone; it changes only after a complete decode.
    if (!(decoder.*decode)(name, item))
        return false;
    value = UaValue(item);
    return true;
}

// Works like scalar, but a UaValue gets its list through a setter for the element type. The
// decoder method and the setter must therefore agree on QList<T>.
template<typename T, typename Decode, typename Set>
bool array(XmlDecoder& decoder, const QString& name, UaValue& value, Decode decode, Set set)
{
    QList<T> items;
    if (!(decoder.*decode)(name, items))
        return false;
    // Filled apart from the caller's value, so nothing of an earlier value can remain beside the
    // new list.
    UaValue result;
    (result.*set)(items);
    value = result;
    return true;
}

// The type selects the decoder method and the name is the element it looks for. A false return has
// two meanings: with known true the type was recognised but its content did not decode, with known
// false no branch matched. A new type needs a branch here and, for its lists, one in readArray.
bool readScalar(XmlDecoder& d, const QString& type, const QString& name, UaValue& value, bool& known)
{
    known = true;
    if (type == QLatin1String("Boolean"))
        return scalar<bool>(d, name, value, &XmlDecoder::decodeBoolean);
    if (type == QLatin1String("SByte"))
        return scalar<qint8>(d, name, value, &XmlDecoder::decodeSByte);
    if (type == QLatin1String("Byte"))
        return scalar<quint8>(d, name, value, &XmlDecoder::decodeByte);
    if (type == QLatin1String("Int16"))
        return scalar<qint16>(d, name, value, &XmlDecoder::decodeInt16);
    if (type == QLatin1String("UInt16"))
        return scalar<quint16>(d, name, value, &XmlDecoder::decodeUInt16);
    if (type == QLatin1String("Int32"))
        return scalar<qint32>(d, name, value, &XmlDecoder::decodeInt32);
    if (type == QLatin1String("UInt32"))
        return scalar<quint32>(d, name, value, &XmlDecoder::decodeUInt32);
    if (type == QLatin1String("Int64"))
        return scalar<qint64>(d, name, value, &XmlDecoder::decodeInt64);
    if (type == QLatin1String("UInt64"))
        return scalar<quint64>(d, name, value, &XmlDecoder::decodeUInt64);
    if (type == QLatin1String("Float"))
        return scalar<float>(d, name, value, &XmlDecoder::decodeFloat);
    if (type == QLatin1String("Double"))
        return scalar<double>(d, name, value, &XmlDecoder::decodeDouble);
    if (type == QLatin1String("String"))
        return scalar<QString>(d, name, value, &XmlDecoder::decodeString);
    if (type == QLatin1String("DateTime"))
        return scalar<QDateTime>(d, name, value, &XmlDecoder::decodeDateTime);
    if (type == QLatin1String("ByteString"))
        return scalar<QByteArray>(d, name, value, &XmlDecoder::decodeByteString);
    if (type == QLatin1String("Guid"))
        return scalar<QUuid>(d, name, value, &XmlDecoder::decodeGuid);
    if (type == QLatin1String("NodeId"))
        return scalar<UaNodeId>(d, name, value, &XmlDecoder::decodeNodeId);
    if (type == QLatin1String("QualifiedName"))
        return scalar<UaQualifiedName>(d, name, value, &XmlDecoder::decodeQualifiedName);
    if (type == QLatin1String("LocalizedText"))
        return scalar<UaLocalizedText>(d, name, value, &XmlDecoder::decodeLocalizedText);
    if (type == QLatin1String("StatusCode"))
        return scalar<UaStatusCode>(d, name, value, &XmlDecoder::decodeStatusCode);
    // Written out because the value is made by extensionObjectValue instead of a UaValue
    // constructor call.
    if (type == QLatin1String("ExtensionObject")) {
        UaExtensionObject object;
        if (!d.decodeExtensionObject(name, object))
            return false;
        value = extensionObjectValue(object);
        return true;
    }
    // Reached only when no branch matched, since each branch returns.
    known = false;
    return false;
}

// Here type and name differ: for a ListOfInt32 element the type is "Int32", which selects the
// branch, and the name is "ListOfInt32", which the decoder looks for.
bool readArray(XmlDecoder& d, const QString& type, const QString& name, UaValue& value, bool& known)
{
    known = true;
    if (type == QLatin1String("Boolean"))
        return array<bool>(d, name, value, &XmlDecoder::decodeBooleanArray, &UaValue::setBoolArray);
    if (type == QLatin1String("SByte"))
        return array<qint8>(d, name, value, &XmlDecoder::decodeSByteArray, &UaValue::setInt8Array);
    if (type == QLatin1String("Byte"))
        return array<quint8>(d, name, value, &XmlDecoder::decodeByteArray, &UaValue::setByteArray);
    if (type == QLatin1String("Int16"))
        return array<qint16>(d, name, value, &XmlDecoder::decodeInt16Array, &UaValue::setInt16Array);
    if (type == QLatin1String("UInt16"))
        return array<quint16>(d, name, value, &XmlDecoder::decodeUInt16Array, &UaValue::setUInt16Array);
    if (type == QLatin1String("Int32"))
        return array<qint32>(d, name, value, &XmlDecoder::decodeInt32Array, &UaValue::setInt32Array);
    if (type == QLatin1String("UInt32"))
        return array<quint32>(d, name, value, &XmlDecoder::decodeUInt32Array, &UaValue::setUInt32Array);
    if (type == QLatin1String("Int64"))
        return array<qint64>(d, name, value, &XmlDecoder::decodeInt64Array, &UaValue::setInt64Array);
    if (type == QLatin1String("UInt64"))
        return array<quint64>(d, name, value, &XmlDecoder::decodeUInt64Array, &UaValue::setUInt64Array);
    if (type == QLatin1String("Float"))
        return array<float>(d, name, value, &XmlDecoder::decodeFloatArray, &UaValue::setFloatArray);
    if (type == QLatin1String("Double"))
        return array<double>(d, name, value, &XmlDecoder::decodeDoubleArray, &UaValue::setDoubleArray);
    // Written out because the setter is given a QStringList made from the decoded list, a step
    // that the template does not have.
    if (type == QLatin1String("String")) {
        QList<QString> items;
        if (!d.decodeStringArray(name, items))
            return false;
        UaValue result;
        result.setStringArray(QStringList(items));
        value = result;
        return true;
    }
    if (type == QLatin1String("DateTime"))
        return array<QDateTime>(d, name, value, &XmlDecoder::decodeDateTimeArray, &UaValue::setDateTimeArray);
    if (type == QLatin1String("ByteString"))
        return array<QByteArray>(d, name, value, &XmlDecoder::decodeByteStringArray, &UaValue::setByteStringArray);
    if (type == QLatin1String("Guid"))
        return array<QUuid>(d, name, value, &XmlDecoder::decodeGuidArray, &UaValue::setGuidArray);
    if (type == QLatin1String("NodeId"))
        return array<UaNodeId>(d, name, value, &XmlDecoder::decodeNodeIdArray, &UaValue::setNodeIdArray);
    if (type == QLatin1String("QualifiedName"))
        return array<UaQualifiedName>(d, name, value, &XmlDecoder::decodeQualifiedNameArray,
                                      &UaValue::setQualifiedNameArray);
    if (type == QLatin1String("LocalizedText"))
        return array<UaLocalizedText>(d, name, value, &XmlDecoder::decodeLocalizedTextArray,
                                      &UaValue::setLocalizedTextArray);
    if (type == QLatin1String("StatusCode"))
        return array<UaStatusCode>(d, name, value, &XmlDecoder::decodeStatusCodeArray, &UaValue::setStatusCodeArray);
    // The list becomes a value through extensionObjectArrayValue, so there is no setter to pass to
    // the template.
    if (type == QLatin1String("ExtensionObject")) {
        QList<UaExtensionObject> objects;
        if (!d.decodeExtensionObjectArray(name, objects))
            return false;
        value = extensionObjectArrayValue(objects);
        return true;
    }
    known = false;
    return false;
}

} // namespace

// Unsupported means that the kind of value is not handled here, Invalid that it is handled but its
// content did not decode. Both set detail and leave value default-constructed; on Read detail is
// not touched, so a text from an earlier call would remain in it.
NodeSetValueRead readNodeSetValue(const QDomElement& valueElement, const QList<quint16>& namespaceTable,
                                  UaValue& value, QString& detail)
{
    // Cleared first, so that an element without child elements counts as read and gives a default
    // value, not what the caller passed in.
    value = UaValue();
    // Only the first child element decides the type; text before it is skipped.
    const QDomElement child = valueElement.firstChildElement();
    if (child.isNull())
        return NodeSetValueRead::Read;
    // localName() is empty for a DOM built without namespace processing. The part after the last
    // colon then serves: "uax:Int32" gives "Int32", and a name without a colon stays whole.
    const QString local = child.localName().isEmpty() ? child.tagName().section(QLatin1Char(':'), -1)
                                                      : child.localName();
    // Checked only when the DOM knows namespaces; otherwise the URI would be empty and every value
    // would be turned away.
    if (!child.localName().isEmpty() && child.namespaceURI() != NodeSetNames::typesNamespace()) {
        detail = QStringLiteral("element %1 of namespace %2").arg(local, child.namespaceURI());
        return NodeSetValueRead::Unsupported;
    }
    // Set on the parent, not on the child, because the decoder methods are given the child's name
    // to look for. The namespace table and the namespace are set before the first decode call.
    XmlDecoder decoder(valueElement);
    decoder.setNamespaceTable(namespaceTable);
    decoder.pushNamespace(NodeSetNames::typesNamespace());
    bool known = false;
    bool read = false;
    // "ListOf" has six characters, so mid(6) leaves the element type. A bare "ListOf" leaves an
    // empty type, which matches no branch and ends as Unsupported.
    if (local.startsWith(QLatin1String("ListOf")))
        read = readArray(decoder, local.mid(6), local, value, known);
    else
        read = readScalar(decoder, local, local, value, known);
    // Must be tested before read, which is false for an unknown type too; the other way round,
    // such a type would be reported as Invalid.
    if (!known) {
        detail = local;
        value = UaValue();
        return NodeSetValueRead::Unsupported;
    }
    if (!read) {
        detail = QStringLiteral("its %1 element does not read as that kind").arg(local);
        value = UaValue();
        return NodeSetValueRead::Invalid;
    }
    return NodeSetValueRead::Read;
}
