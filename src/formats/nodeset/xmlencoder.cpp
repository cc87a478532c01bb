/*
 * Builds the XML form of values as DOM elements directly below the parent given to the
 * constructor. A write creates an element, appends it to the current one and, for nested values,
 * enters it until its fields are written. Two namespace lists are at work: the stack decides which
 * xmlns an element declares, and the document list turns process indices into those of the file,
 * growing as new ones appear. Extension objects and arrays are put together from the same
 * single-value writes, mostly in a form that XmlDecoder reads back.
 */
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

#include <type_traits>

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
    // The element name comes from the definition and the DataType's node together. Without a
    // usable XML name the definition's own name is taken, and "Structure" when there is no
    // definition at all.
    const DaStructure* definition = value.structureDefinition();
    const QString name = xmlTypeName(definition, findNode(value.dataTypeId()));
    if (!name.isEmpty())
        return name;
    return definition ? definition->name().name() : QStringLiteral("Structure");
}

} // namespace

// New elements come from the parent's own document, so they can be appended without an import.
// Until a list is shared, m_namespaces points to the encoder's own empty one.
XmlEncoder::XmlEncoder(const QDomElement& parent)
    : m_document(parent.ownerDocument()),
      m_current(parent),
      m_namespaces(&m_ownNamespaces)
{
}

XmlEncoder::~XmlEncoder() = default;

// Copies the list and ends any sharing, so indices added later stay inside this encoder.
void XmlEncoder::setDocumentNamespaces(const QList<quint16>& namespaces)
{
    m_ownNamespaces = namespaces;
    m_namespaces = &m_ownNamespaces;
}

// The encoder keeps the pointer and appends to the caller's list, so the list has to outlive it.
// In this way several encoders can number the namespaces of one document consistently. Null goes
// back to the own list.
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

// The position in the list is the index in the document. With {0, 3} namespace 3 gives 1, while
// namespace 5 is appended and gives 2. Entries are never moved, since texts already written refer
// to their positions.
int XmlEncoder::documentNamespaceIndex(quint16 namespaceIndex)
{
    int position = int(m_namespaces->indexOf(namespaceIndex));
    if (position < 0) {
        m_namespaces->append(namespaceIndex);
        position = int(m_namespaces->size()) - 1;
    }
    return position;
}

// The first namespace of the list is index 0 and is written without a prefix: with {0, 3} an id in
// namespace 0 becomes "i=85", and one in namespace 3 "ns=1;i=85".
QString XmlEncoder::nodeIdText(const UaNodeId& id)
{
    QString prefix;
    // While the list is empty the first id registers its namespace and is written with "ns=0;".
    // Later ids of that namespace drop the prefix, which means the same.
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

// Declares the namespace on top of the stack unless the entry below is the same, in which case the
// element inherits it from its parent. The stack {A} writes xmlns="A", {A, A} writes nothing, and
// {A, B} writes xmlns="B". This holds only if the enclosing element was created before the last
// push, as the callers here do.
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

// Goes up by the DOM parent, not by a stack of its own. An element therefore has to be appended to
// its parent before leave is called; otherwise the current element would become null.
void XmlEncoder::leave()
{
    m_current = m_current.parentNode().toElement();
}

// ---- values -------------------------------------------------------------------

namespace {

// The kinds written as text.
template<typename T>
QString valueText(const T& value)
{
    // bool is tested first because QString::number would write it as 1 or 0. The last branch gets
    // the integers, and 8-bit ones come out as numbers, not as characters.
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_same_v<T, double>)
        return numberText(value);
    else if constexpr (std::is_same_v<T, float>)
        return floatText(value);
    else if constexpr (std::is_same_v<T, QString>)
        return value;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return QString::fromLatin1(value.toBase64());
    else if constexpr (std::is_same_v<T, QDateTime>)
        return dateTimeText(value);
    else
        return QString::number(value);
}

} // namespace

// The element itself belongs to the namespace around it, and only what fill writes is in the Types
// namespace. That is why the push comes after createElement; the pop and leave afterwards restore
// the state for the next field.
template<typename Fill>
void XmlEncoder::writeInTypes(const QString& name, Fill fill)
{
    QDomElement element = createElement(name);
    m_current.appendChild(element);
    enter(element);
    pushNamespace(types());
    fill();
    popNamespace();
    leave();
}

template<typename T>
void XmlEncoder::write(const QString& name, const T& value)
{
    // Chooses the form by the type at compile time: built-in types with fixed children go through
    // writeInTypes, nested values encode themselves, and the rest is plain text.
    if constexpr (std::is_same_v<T, UaNodeId>) {
        writeInTypes(name, [&] { appendTextElement(QStringLiteral("Identifier"), nodeIdText(value)); });
    } else if constexpr (std::is_same_v<T, QUuid>) {
        writeInTypes(name, [&] { appendTextElement(QStringLiteral("String"), guidText(value)); });
    } else if constexpr (std::is_same_v<T, UaStatusCode>) {
        writeInTypes(name, [&] { appendTextElement(QStringLiteral("Code"), QString::number(value.code())); });
    } else if constexpr (std::is_same_v<T, UaExtensionObject>) {
        writeInTypes(name, [&] { writeExtensionObjectContent(value); });
    } else if constexpr (std::is_same_v<T, UaQualifiedName>) {
        writeInTypes(name, [&] {
            // A namespace not yet in the list is registered by this write, just as it is for node
            // ids.
            const bool first = !m_namespaces->isEmpty() && m_namespaces->first() == value.namespaceIndex();
            appendTextElement(QStringLiteral("NamespaceIndex"),
                              QString::number(first ? 0 : documentNamespaceIndex(value.namespaceIndex())));
            appendTextElement(QStringLiteral("Name"), value.name());
        });
    } else if constexpr (std::is_same_v<T, UaLocalizedText>) {
        writeInTypes(name, [&] {
            // Empty parts are left out. XmlDecoder reads a missing Locale or Text as an empty
            // string, so nothing is lost.
            if (!value.locale().isEmpty())
                appendTextElement(QStringLiteral("Locale"), value.locale());
            if (!value.text().isEmpty())
                appendTextElement(QStringLiteral("Text"), value.text());
        });
    } else if constexpr (std::is_same_v<T, IEncodeable*>) {
        QDomElement element = createElement(name);
        m_current.appendChild(element);
        enter(element);
        // A null pointer still leaves its empty element in the document.
        if (value)
            value->encode(this);
        leave();
    } else if constexpr (std::is_same_v<T, UaGenericValue> || std::is_same_v<T, UaUnion>) {
        // The value is constant here, while encodeEncodeable is given a pointer to an object that
        // encodes itself, so it works on a copy.
        T copy = value;
        encodeEncodeable(name, &copy);
    } else if constexpr (std::is_same_v<T, QDomNode>) {
        QDomElement element = createElement(name);
        // A DOM node has a single parent, so appending the original would move it out of the tree
        // it belongs to. The copy is made for this document and leaves the source intact.
        if (!value.isNull())
            element.appendChild(deepCopyNode(m_document, value));
        m_current.appendChild(element);
    } else if constexpr (std::is_same_v<T, QVariant>) {
        // The text of the stored kind, as the typed operations write it.
        switch (value.metaType().id()) {
        // The typed calls keep the special formatting of numbers, dates and Base64, which
        // QVariant's own toString would not follow. Kinds such as integers and strings need none
        // and take the default.
        case QMetaType::Bool: write(name, value.toBool()); break;
        case QMetaType::Double: write(name, value.toDouble()); break;
        case QMetaType::Float: write(name, value.toFloat()); break;
        case QMetaType::QByteArray: write(name, value.toByteArray()); break;
        case QMetaType::QDateTime: write(name, value.toDateTime()); break;
        default: appendTextElement(name, value.toString()); break;
        }
    } else {
        appendTextElement(name, valueText(value));
    }
}

// Gives the "Name_5" text of an enumeration value. An empty text has two meanings that found
// separates: false when the id leads to no enumeration, true when the enumeration has no entry for
// the value. With an entry Running = 0, value 0 gives "Running_0" and value 9 gives an empty text.
QString XmlEncoder::enumerationText(qint32 value, const UaNodeId& dataTypeId, bool* found)
{
    *found = false;
    // The cast gives null for an unknown id as well as for a node of another class, so one test
    // covers both.
    auto* dataType = dynamic_cast<UaDataType*>(findNode(dataTypeId));
    if (!dataType || !dataType->definition()
        || dataType->definition()->definitionType() != DaAbstractEncoding::Enumeration)
        return QString();
    *found = true;
    // The static cast relies on the check of definitionType above.
    const auto* definition = static_cast<const DaEnumeration*>(dataType->definition());
    for (int i = 0; i < definition->childCount(); ++i) {
        const DaEnumValue* entry = definition->child(i);
        if (entry && entry->value() == value)
            return QStringLiteral("%1_%2").arg(entry->name()).arg(value);
    }
    return QString();
}

void XmlEncoder::writeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId)
{
    bool found = false;
    const QString text = enumerationText(value, dataTypeId, &found);
    // A value without an entry is written as its number alone, which parseEnumeration of the
    // decoder accepts as well.
    appendTextElement(name, text.isEmpty() ? QString::number(value) : text);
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
    // A decoded body is announced by the id of its XML encoding, since XML is what follows; other
    // bodies keep the type id they are stored with.
    encodeNodeId(QStringLiteral("TypeId"), decoded ? value.body().xmlEncodingId() : value.dataTypeId());

    QDomElement body = createElement(QStringLiteral("Body"));
    m_current.appendChild(body);
    enter(body);
    switch (kind) {
    case UaExtensionObject::GenericValueBody: {
        const UaGenericValue structure = value.toGenericValue();
        // Pushed after Body was created, so Body remains in the Types namespace while the
        // structure and its fields get the namespace that belongs to their DataType.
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
        // The caller has pushed the Types namespace and writeInTypes pushes it again, so the
        // fields inherit it from Argument and carry no xmlns of their own.
        writeInTypes(QStringLiteral("Argument"), [&] {
            encodeString(QStringLiteral("Name"), argument.name());
            encodeNodeId(QStringLiteral("DataType"), argument.dataTypeId());
            encodeInt32(QStringLiteral("ValueRank"), argument.valueRank());
            encodeUInt32Array(QStringLiteral("ArrayDimensions"), argument.arrayDimensions());
            encodeLocalizedText(QStringLiteral("Description"), argument.description());
        });
        break;
    }
    case UaExtensionObject::RangeBody: {
        const UaRange range = value.toRange();
        writeInTypes(QStringLiteral("Range"), [&] {
            encodeDouble(QStringLiteral("Low"), range.low());
            encodeDouble(QStringLiteral("High"), range.high());
        });
        break;
    }
    case UaExtensionObject::EUInformationBody: {
        const UaEUInformation information = value.toEUInformation();
        writeInTypes(QStringLiteral("EUInformation"), [&] {
            encodeString(QStringLiteral("NamespaceUri"), information.namespaceUri());
            encodeInt32(QStringLiteral("UnitId"), information.unitId());
            encodeLocalizedText(QStringLiteral("DisplayName"), information.displayName());
            encodeLocalizedText(QStringLiteral("Description"), information.description());
        });
        break;
    }
    case UaExtensionObject::EnumValueTypeBody: {
        const UaEnumValueType entry = value.toEnumValueType();
        writeInTypes(QStringLiteral("EnumValueType"), [&] {
            encodeInt64(QStringLiteral("Value"), entry.value());
            encodeLocalizedText(QStringLiteral("DisplayName"), entry.displayName());
            encodeLocalizedText(QStringLiteral("Description"), entry.description());
        });
        break;
    }
    case UaExtensionObject::OptionSetBody: {
        // A named variable is needed, because its address is passed on.
        UaOptionSet optionSet = value.toOptionSet();
        encodeEncodeable(QStringLiteral("OptionSet"), &optionSet);
        break;
    }
    // Both kinds of bytes are written alike, as Base64 in a ByteString element. XmlDecoder takes
    // either of them back as a ByteString body.
    case UaExtensionObject::BinaryBody:
        encodeByteString(QStringLiteral("ByteString"), value.binaryBody());
        break;
    case UaExtensionObject::ByteStringBody:
        encodeByteString(QStringLiteral("ByteString"), value.byteStringBody());
        break;
    case UaExtensionObject::XmlBody:
        // A null node leaves Body empty, which the decoder reads as an object with a type and no
        // body.
        if (!value.xmlBody().isNull())
            m_current.appendChild(deepCopyNode(m_document, value.xmlBody()));
        break;
    default:
        break;
    }
    leave();
}

// ---- arrays -----------------------------------------------------------------

template<typename T>
void XmlEncoder::writeArray(const QString& name, const QList<T>& values)
{
    if constexpr (std::is_same_v<T, QDomNode>) {
        // The nodes themselves, without item elements.
        QDomElement list = createElement(name);
        // The list is not entered, because the copies are appended to it directly and the current
        // element stays where it is.
        m_current.appendChild(list);
        for (const QDomNode& value : values) {
            if (!value.isNull())
                list.appendChild(deepCopyNode(m_document, value));
        }
    } else if constexpr (std::is_same_v<T, UaGenericValue> || std::is_same_v<T, UaUnion>) {
        // Each item named after its structure, in the structure's namespace.
        QDomElement list = createElement(name);
        m_current.appendChild(list);
        enter(list);
        for (const T& value : values) {
            // Pushed for each item, since the items may be of different DataTypes. The push comes
            // before write, so the item element itself carries the structure's namespace.
            pushNamespace(encodedXsdNamespaceUri(value.dataTypeId().namespaceIndex()));
            write(structureElementName(value), value);
            popNamespace();
        }
        leave();
    } else if constexpr (std::is_same_v<T, IEncodeable*>) {
        // The classes of the items are not known here: each item is named
        // after the list without its "ListOf", in the namespace around it.
        QString itemName = name;
        // "ListOfPump" gives items named "Pump". The size test keeps a list named just "ListOf"
        // from giving an empty element name.
        if (itemName.startsWith(QLatin1String("ListOf")) && itemName.size() > 6)
            itemName = itemName.mid(6);
        QDomElement list = createElement(name);
        m_current.appendChild(list);
        enter(list);
        // Pushing the same namespace once more makes createElement see two equal entries, so the
        // items inherit from the list and do not repeat the declaration. With an empty stack there
        // is nothing to inherit, and the items declare the Types namespace.
        pushNamespace(m_namespaceStack.isEmpty() ? types() : m_namespaceStack.last());
        for (IEncodeable* object : values)
            write(itemName, object);
        popNamespace();
        leave();
    } else {
        // The decoder's readArray looks for items by this same function, so both sides agree on
        // the name.
        const QString itemName = NodeSetNames::builtInTypeName<T>();
        writeInTypes(name, [&] {
            for (const T& value : values)
                write(itemName, value);
        });
    }
}

// Items are named after the enumeration, in its namespace, when the DataType is known as one, and
// otherwise "Int32" in the Types namespace. The decoder's counterpart accepts items of any name,
// so it reads both forms.
void XmlEncoder::writeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId& dataTypeId)
{
    QDomElement list = createElement(name);
    auto* dataType = dynamic_cast<UaDataType*>(findNode(dataTypeId));
    const bool found = dataType && dataType->definition()
                       && dataType->definition()->definitionType() == DaAbstractEncoding::Enumeration;
    // The list is appended only at the end and has no parent until then, so leave could not find
    // the way back. The previous element is remembered and restored instead.
    QDomElement saved = m_current;
    enter(list);
    if (found) {
        pushNamespace(encodedXsdNamespaceUri(dataTypeId.namespaceIndex()));
        QString itemName = xmlTypeName(dataType->definition(), dataType);
        if (itemName.isEmpty())
            itemName = dataType->definition()->name().name();
        // An item without a matching entry is written as a bare number under the same element
        // name, so a list may mix "Running_0" and "9".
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

// Has to follow the templates above, which the instantiated operations of FormEncoder call.
template class FormEncoder<XmlEncoder>;
