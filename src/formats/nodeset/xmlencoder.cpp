#include "formats/nodeset/xmlencoder.h"

#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dastructure.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/iencodeable.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uaoptionset.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uarange.h"
#include "core/values/uastatuscode.h"
#include "core/values/uaunion.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/nodesettexts.h"

#include <QDateTime>
#include <QUuid>
#include <QVariant>

namespace {

QString types()
{
    return NodeSetNames::typesNamespace();
}

// The element name of a structure value: its type's XML name. A name that
// cannot be one stays as it is, so that the document check refuses it.
template<typename Value>
QString structureElementName(const Value& value)
{
    const DaStructure* definition = value.structureDefinition();
    const QString name = xmlTypeName(definition, findNode(value.dataTypeId()));
    if (!name.isEmpty())
        return name;
    return definition ? definition->name().name() : QStringLiteral("Structure");
}

} // namespace

XmlEncoder::XmlEncoder(const QDomElement& parent)
    : m_document(parent.ownerDocument()),
      m_current(parent),
      m_namespaces(&m_ownNamespaces)
{
}

XmlEncoder::~XmlEncoder() = default;

void XmlEncoder::setDocumentNamespaces(const QList<quint16>& namespaces)
{
    m_ownNamespaces = namespaces;
    m_namespaces = &m_ownNamespaces;
}

void XmlEncoder::shareDocumentNamespaces(QList<quint16>* namespaces)
{
    m_namespaces = namespaces ? namespaces : &m_ownNamespaces;
}

void XmlEncoder::pushNamespace(const QString& uri)
{
    m_namespaceStack.append(uri);
}

void XmlEncoder::popNamespace()
{
    if (!m_namespaceStack.isEmpty())
        m_namespaceStack.removeLast();
}

int XmlEncoder::encodingType() const
{
    return 2;
}

int XmlEncoder::documentNamespaceIndex(quint16 namespaceIndex)
{
    int position = int(m_namespaces->indexOf(namespaceIndex));
    if (position < 0) {
        m_namespaces->append(namespaceIndex);
        position = int(m_namespaces->size()) - 1;
    }
    return position;
}

QString XmlEncoder::nodeIdText(const UaNodeId& id)
{
    QString prefix;
    if (m_namespaces->isEmpty() || id.namespaceIndex() != m_namespaces->first())
        prefix = QStringLiteral("ns=%1;").arg(documentNamespaceIndex(id.namespaceIndex()));
    switch (id.identifierType()) {
    case UaNodeId::Numeric: return prefix + QStringLiteral("i=%1").arg(id.numericIdentifier());
    case UaNodeId::String: return prefix + QStringLiteral("s=") + id.stringIdentifier();
    case UaNodeId::Guid: return prefix + QStringLiteral("g=") + guidText(id.guidIdentifier());
    case UaNodeId::Opaque: return prefix + QStringLiteral("b=") + QString::fromLatin1(id.opaqueIdentifier().toBase64());
    default: return prefix;
    }
}

QDomElement XmlEncoder::createElement(const QString& name)
{
    QDomElement element = m_document.createElement(name);
    const qsizetype depth = m_namespaceStack.size();
    const bool inherits = depth >= 2 && m_namespaceStack.at(depth - 1) == m_namespaceStack.at(depth - 2);
    if (depth > 0 && !inherits)
        element.setAttribute(QStringLiteral("xmlns"), m_namespaceStack.last());
    return element;
}

QDomElement XmlEncoder::appendTextElement(const QString& name, const QString& text)
{
    QDomElement element = createElement(name);
    element.appendChild(m_document.createTextNode(text));
    m_current.appendChild(element);
    return element;
}

void XmlEncoder::enter(const QDomElement& element)
{
    m_current = element;
}

void XmlEncoder::leave()
{
    m_current = m_current.parentNode().toElement();
}

// ---- simple values ----------------------------------------------------------

void XmlEncoder::encodeVariant(const QString& name, const QVariant& value)
{
    // The text of the stored kind, as the typed operations write it.
    switch (value.metaType().id()) {
    case QMetaType::Bool: encodeBoolean(name, value.toBool()); break;
    case QMetaType::Double: encodeDouble(name, value.toDouble()); break;
    case QMetaType::Float: encodeFloat(name, value.toFloat()); break;
    case QMetaType::QByteArray: encodeByteString(name, value.toByteArray()); break;
    case QMetaType::QDateTime: encodeDateTime(name, value.toDateTime()); break;
    default: appendTextElement(name, value.toString()); break;
    }
}

void XmlEncoder::encodeBoolean(const QString& name, bool value)
{
    appendTextElement(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void XmlEncoder::encodeSByte(const QString& name, qint8 value)
{
    appendTextElement(name, QString::number(value));
}

void XmlEncoder::encodeInt16(const QString& name, qint16 value)
{
    appendTextElement(name, QString::number(value));
}

void XmlEncoder::encodeInt32(const QString& name, qint32 value)
{
    appendTextElement(name, QString::number(value));
}

QString XmlEncoder::enumerationText(qint32 value, const UaNodeId& dataTypeId, bool* found)
{
    *found = false;
    auto* dataType = dynamic_cast<UaDataType*>(findNode(dataTypeId));
    if (!dataType || !dataType->definition()
        || dataType->definition()->definitionType() != DaAbstractEncoding::Enumeration)
        return QString();
    *found = true;
    const auto* definition = static_cast<const DaEnumeration*>(dataType->definition());
    for (int i = 0; i < definition->childCount(); ++i) {
        const DaEnumValue* entry = definition->child(i);
        if (entry && entry->value() == value)
            return QStringLiteral("%1_%2").arg(entry->name()).arg(value);
    }
    return QString();
}

void XmlEncoder::encodeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId)
{
    bool found = false;
    const QString text = enumerationText(value, dataTypeId, &found);
    appendTextElement(name, text.isEmpty() ? QString::number(value) : text);
}

void XmlEncoder::encodeInt64(const QString& name, qint64 value)
{
    appendTextElement(name, QString::number(value));
}

void XmlEncoder::encodeByte(const QString& name, quint8 value)
{
    appendTextElement(name, QString::number(value));
}

void XmlEncoder::encodeUInt16(const QString& name, quint16 value)
{
    appendTextElement(name, QString::number(value));
}

void XmlEncoder::encodeUInt32(const QString& name, quint32 value)
{
    appendTextElement(name, QString::number(value));
}

void XmlEncoder::encodeUInt64(const QString& name, quint64 value)
{
    appendTextElement(name, QString::number(value));
}

void XmlEncoder::encodeDouble(const QString& name, double value)
{
    appendTextElement(name, numberText(value));
}

void XmlEncoder::encodeFloat(const QString& name, float value)
{
    appendTextElement(name, floatText(value));
}

void XmlEncoder::encodeString(const QString& name, const QString& value)
{
    appendTextElement(name, value);
}

void XmlEncoder::encodeByteString(const QString& name, const QByteArray& value)
{
    appendTextElement(name, QString::fromLatin1(value.toBase64()));
}

void XmlEncoder::encodeDateTime(const QString& name, const QDateTime& value)
{
    appendTextElement(name, dateTimeText(value));
}

// ---- composite values -------------------------------------------------------

void XmlEncoder::encodeEncodeable(const QString& name, IEncodeable* object)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    if (object)
        object->encode(this);
    leave();
}

void XmlEncoder::encodeNodeId(const QString& name, const UaNodeId& value)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    pushNamespace(types());
    appendTextElement(QStringLiteral("Identifier"), nodeIdText(value));
    popNamespace();
    leave();
}

void XmlEncoder::encodeQualifiedName(const QString& name, const UaQualifiedName& value)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    pushNamespace(types());
    const bool first = !m_namespaces->isEmpty() && m_namespaces->first() == value.namespaceIndex();
    appendTextElement(QStringLiteral("NamespaceIndex"),
                      QString::number(first ? 0 : documentNamespaceIndex(value.namespaceIndex())));
    appendTextElement(QStringLiteral("Name"), value.name());
    popNamespace();
    leave();
}

void XmlEncoder::encodeLocalizedText(const QString& name, const UaLocalizedText& value)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    pushNamespace(types());
    if (!value.locale().isEmpty())
        appendTextElement(QStringLiteral("Locale"), value.locale());
    if (!value.text().isEmpty())
        appendTextElement(QStringLiteral("Text"), value.text());
    popNamespace();
    leave();
}

void XmlEncoder::encodeGuid(const QString& name, const QUuid& value)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    pushNamespace(types());
    appendTextElement(QStringLiteral("String"), guidText(value));
    popNamespace();
    leave();
}

void XmlEncoder::encodeXmlElement(const QString& name, const QDomNode& value)
{
    QDomElement element = createElement(name);
    if (!value.isNull())
        element.appendChild(deepCopyNode(m_document, value));
    m_current.appendChild(element);
}

void XmlEncoder::encodeStatusCode(const QString& name, const UaStatusCode& value)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    pushNamespace(types());
    appendTextElement(QStringLiteral("Code"), QString::number(value.code()));
    popNamespace();
    leave();
}

void XmlEncoder::encodeExtensionObject(const QString& name, const UaExtensionObject& value)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    pushNamespace(types());
    writeExtensionObjectContent(value);
    popNamespace();
    leave();
}

// Every body kind, as the NodeSet writer writes them at the top of a value;
// in the Types namespace, which the caller has pushed.
void XmlEncoder::writeExtensionObjectContent(const UaExtensionObject& value)
{
    const int kind = value.bodyType();
    if (kind == UaExtensionObject::NoBody) {
        // Without a body only the type: the null type ("i=0") for the null
        // extension object, which readers take back as such.
        encodeNodeId(QStringLiteral("TypeId"), value.dataTypeId());
        return;
    }
    const bool decoded = value.encoding() == UaExtensionObject::DecodedEncoding;
    encodeNodeId(QStringLiteral("TypeId"), decoded ? value.body().xmlEncodingId() : value.dataTypeId());

    QDomElement body = createElement(QStringLiteral("Body"));
    m_current.appendChild(body);
    enter(body);
    switch (kind) {
    case UaExtensionObject::GenericValueBody: {
        const UaGenericValue structure = value.toGenericValue();
        pushNamespace(encodedXsdNamespaceUri(structure.dataTypeId().namespaceIndex()));
        encodeGenericValue(structureElementName(structure), structure);
        popNamespace();
        break;
    }
    case UaExtensionObject::UnionBody: {
        const UaUnion structure = value.toUnion();
        pushNamespace(encodedXsdNamespaceUri(structure.dataTypeId().namespaceIndex()));
        encodeUnion(structureElementName(structure), structure);
        popNamespace();
        break;
    }
    case UaExtensionObject::ArgumentBody: {
        const UaArgument argument = value.toArgument();
        QDomElement element = createElement(QStringLiteral("Argument"));
        m_current.appendChild(element);
        enter(element);
        pushNamespace(types());
        encodeString(QStringLiteral("Name"), argument.name());
        encodeNodeId(QStringLiteral("DataType"), argument.dataTypeId());
        encodeInt32(QStringLiteral("ValueRank"), argument.valueRank());
        encodeUInt32Array(QStringLiteral("ArrayDimensions"), argument.arrayDimensions());
        encodeLocalizedText(QStringLiteral("Description"), argument.description());
        popNamespace();
        leave();
        break;
    }
    case UaExtensionObject::RangeBody: {
        const UaRange range = value.toRange();
        QDomElement element = createElement(QStringLiteral("Range"));
        m_current.appendChild(element);
        enter(element);
        pushNamespace(types());
        encodeDouble(QStringLiteral("Low"), range.low());
        encodeDouble(QStringLiteral("High"), range.high());
        popNamespace();
        leave();
        break;
    }
    case UaExtensionObject::EUInformationBody: {
        const UaEUInformation information = value.toEUInformation();
        QDomElement element = createElement(QStringLiteral("EUInformation"));
        m_current.appendChild(element);
        enter(element);
        pushNamespace(types());
        encodeString(QStringLiteral("NamespaceUri"), information.namespaceUri());
        encodeInt32(QStringLiteral("UnitId"), information.unitId());
        encodeLocalizedText(QStringLiteral("DisplayName"), information.displayName());
        encodeLocalizedText(QStringLiteral("Description"), information.description());
        popNamespace();
        leave();
        break;
    }
    case UaExtensionObject::EnumValueTypeBody: {
        const UaEnumValueType entry = value.toEnumValueType();
        QDomElement element = createElement(QStringLiteral("EnumValueType"));
        m_current.appendChild(element);
        enter(element);
        pushNamespace(types());
        encodeInt64(QStringLiteral("Value"), entry.value());
        encodeLocalizedText(QStringLiteral("DisplayName"), entry.displayName());
        encodeLocalizedText(QStringLiteral("Description"), entry.description());
        popNamespace();
        leave();
        break;
    }
    case UaExtensionObject::OptionSetBody: {
        UaOptionSet optionSet = value.toOptionSet();
        encodeEncodeable(QStringLiteral("OptionSet"), &optionSet);
        break;
    }
    case UaExtensionObject::BinaryBody:
        encodeByteString(QStringLiteral("ByteString"), value.binaryBody());
        break;
    case UaExtensionObject::ByteStringBody:
        encodeByteString(QStringLiteral("ByteString"), value.byteStringBody());
        break;
    case UaExtensionObject::XmlBody:
        if (!value.xmlBody().isNull())
            m_current.appendChild(deepCopyNode(m_document, value.xmlBody()));
        break;
    default:
        break;
    }
    leave();
}

void XmlEncoder::encodeGenericValue(const QString& name, const UaGenericValue& value)
{
    UaGenericValue copy = value;
    encodeEncodeable(name, &copy);
}

void XmlEncoder::encodeUnion(const QString& name, const UaUnion& value)
{
    UaUnion copy = value;
    encodeEncodeable(name, &copy);
}

// ---- arrays -----------------------------------------------------------------

template<typename T, typename Text>
void XmlEncoder::encodeTextArray(const QString& name, const QString& itemName, const QList<T>& values, Text text)
{
    QDomElement list = createElement(name);
    m_current.appendChild(list);
    enter(list);
    pushNamespace(types());
    for (const T& value : values)
        appendTextElement(itemName, text(value));
    popNamespace();
    leave();
}

namespace {
template<typename T>
QString decimal(const T& value)
{
    return QString::number(value);
}
} // namespace

void XmlEncoder::encodeBooleanArray(const QString& name, const QList<bool>& values)
{
    encodeTextArray(name, QStringLiteral("Boolean"), values,
                    [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); });
}

void XmlEncoder::encodeDoubleArray(const QString& name, const QList<double>& values)
{
    encodeTextArray(name, QStringLiteral("Double"), values, numberText);
}

void XmlEncoder::encodeFloatArray(const QString& name, const QList<float>& values)
{
    encodeTextArray(name, QStringLiteral("Float"), values, floatText);
}

void XmlEncoder::encodeSByteArray(const QString& name, const QList<qint8>& values)
{
    encodeTextArray(name, QStringLiteral("SByte"), values, decimal<qint8>);
}

void XmlEncoder::encodeInt16Array(const QString& name, const QList<qint16>& values)
{
    encodeTextArray(name, QStringLiteral("Int16"), values, decimal<qint16>);
}

void XmlEncoder::encodeInt32Array(const QString& name, const QList<qint32>& values)
{
    encodeTextArray(name, QStringLiteral("Int32"), values, decimal<qint32>);
}

void XmlEncoder::encodeInt64Array(const QString& name, const QList<qint64>& values)
{
    encodeTextArray(name, QStringLiteral("Int64"), values, decimal<qint64>);
}

void XmlEncoder::encodeByteArray(const QString& name, const QList<quint8>& values)
{
    encodeTextArray(name, QStringLiteral("Byte"), values, decimal<quint8>);
}

void XmlEncoder::encodeStringArray(const QString& name, const QList<QString>& values)
{
    encodeTextArray(name, QStringLiteral("String"), values, [](const QString& value) { return value; });
}

void XmlEncoder::encodeUInt16Array(const QString& name, const QList<quint16>& values)
{
    encodeTextArray(name, QStringLiteral("UInt16"), values, decimal<quint16>);
}

void XmlEncoder::encodeUInt32Array(const QString& name, const QList<quint32>& values)
{
    encodeTextArray(name, QStringLiteral("UInt32"), values, decimal<quint32>);
}

void XmlEncoder::encodeUInt64Array(const QString& name, const QList<quint64>& values)
{
    encodeTextArray(name, QStringLiteral("UInt64"), values, decimal<quint64>);
}

void XmlEncoder::encodeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId& dataTypeId)
{
    QDomElement list = createElement(name);
    auto* dataType = dynamic_cast<UaDataType*>(findNode(dataTypeId));
    const bool found = dataType && dataType->definition()
                       && dataType->definition()->definitionType() == DaAbstractEncoding::Enumeration;
    QDomElement saved = m_current;
    enter(list);
    if (found) {
        pushNamespace(encodedXsdNamespaceUri(dataTypeId.namespaceIndex()));
        QString itemName = xmlTypeName(dataType->definition(), dataType);
        if (itemName.isEmpty())
            itemName = dataType->definition()->name().name();
        for (qint32 value : values) {
            bool known = false;
            const QString text = enumerationText(value, dataTypeId, &known);
            appendTextElement(itemName, text.isEmpty() ? QString::number(value) : text);
        }
    } else {
        pushNamespace(types());
        for (qint32 value : values)
            appendTextElement(QStringLiteral("Int32"), QString::number(value));
    }
    popNamespace();
    m_current = saved;
    m_current.appendChild(list);
}

// Items written by the scalar operation inside the list element.
#define QV_SCALAR_ITEMS(ITEM, OPERATION)                                                                     \
    QDomElement list = createElement(name);                                                                  \
    m_current.appendChild(list);                                                                             \
    enter(list);                                                                                             \
    pushNamespace(types());                                                                                  \
    for (const auto& value : values)                                                                         \
        OPERATION(QStringLiteral(ITEM), value);                                                              \
    popNamespace();                                                                                          \
    leave();

void XmlEncoder::encodeByteStringArray(const QString& name, const QList<QByteArray>& values)
{
    QV_SCALAR_ITEMS("ByteString", encodeByteString)
}

void XmlEncoder::encodeGuidArray(const QString& name, const QList<QUuid>& values)
{
    QV_SCALAR_ITEMS("Guid", encodeGuid)
}

void XmlEncoder::encodeNodeIdArray(const QString& name, const QList<UaNodeId>& values)
{
    QV_SCALAR_ITEMS("NodeId", encodeNodeId)
}

void XmlEncoder::encodeQualifiedNameArray(const QString& name, const QList<UaQualifiedName>& values)
{
    QV_SCALAR_ITEMS("QualifiedName", encodeQualifiedName)
}

void XmlEncoder::encodeLocalizedTextArray(const QString& name, const QList<UaLocalizedText>& values)
{
    QV_SCALAR_ITEMS("LocalizedText", encodeLocalizedText)
}

void XmlEncoder::encodeDateTimeArray(const QString& name, const QList<QDateTime>& values)
{
    QV_SCALAR_ITEMS("DateTime", encodeDateTime)
}

void XmlEncoder::encodeStatusCodeArray(const QString& name, const QList<UaStatusCode>& values)
{
    QV_SCALAR_ITEMS("StatusCode", encodeStatusCode)
}

void XmlEncoder::encodeExtensionObjectArray(const QString& name, const QList<UaExtensionObject>& values)
{
    QV_SCALAR_ITEMS("ExtensionObject", encodeExtensionObject)
}

#undef QV_SCALAR_ITEMS

void XmlEncoder::encodeEncodeableArray(const QString& name, const QList<IEncodeable*>& objects)
{
    // The classes of the items are not known here: each item is named after
    // the list without its "ListOf".
    QString itemName = name;
    if (itemName.startsWith(QLatin1String("ListOf")) && itemName.size() > 6)
        itemName = itemName.mid(6);
    QDomElement list = createElement(name);
    m_current.appendChild(list);
    enter(list);
    pushNamespace(m_namespaceStack.isEmpty() ? types() : m_namespaceStack.last());
    for (IEncodeable* object : objects)
        encodeEncodeable(itemName, object);
    popNamespace();
    leave();
}

void XmlEncoder::encodeXmlElementArray(const QString& name, const QList<QDomNode>& values)
{
    QDomElement list = createElement(name);
    m_current.appendChild(list);
    for (const QDomNode& value : values) {
        if (!value.isNull())
            list.appendChild(deepCopyNode(m_document, value));
    }
}

void XmlEncoder::encodeGenericValueArray(const QString& name, const QList<UaGenericValue>& values)
{
    QDomElement list = createElement(name);
    m_current.appendChild(list);
    enter(list);
    for (const UaGenericValue& value : values) {
        pushNamespace(encodedXsdNamespaceUri(value.dataTypeId().namespaceIndex()));
        encodeGenericValue(structureElementName(value), value);
        popNamespace();
    }
    leave();
}

void XmlEncoder::encodeUnionArray(const QString& name, const QList<UaUnion>& values)
{
    QDomElement list = createElement(name);
    m_current.appendChild(list);
    enter(list);
    for (const UaUnion& value : values) {
        pushNamespace(encodedXsdNamespaceUri(value.dataTypeId().namespaceIndex()));
        encodeUnion(structureElementName(value), value);
        popNamespace();
    }
    leave();
}
