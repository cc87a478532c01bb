/*
 * Turns a model value into the XML tree that a node set document holds for it. writeValue() leaves
 * null values out and wraps the rest in a Value element, createValueChild() chooses between one
 * element and a list, and createScalarElement() writes a single entry. Extension objects branch
 * off into a TypeId and a Body, where fixed structures are written field by field and generic,
 * union and option set bodies go through an XmlEncoder. The create functions return elements that
 * are not yet in the tree, so the caller has to append them. Generic and union bodies share the
 * writer's m_namespaces.
 */
#include "formats/nodeset/xmlwriternewschema.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/dastructure.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/nodesettexts.h"
#include "formats/nodeset/xmlencoder.h"

namespace {

// A name that no rule makes an XML name stays as it is: the document check
// of the save then fails the export and names the node.
QString bodyElementName(const DaStructure* definition, const UaNodeId& dataTypeId, const char* fallback)
{
    const QString name = xmlTypeName(definition, findNode(dataTypeId));
    if (!name.isEmpty())
        return name;
    // A definition's raw name wins over the fallback, so only a value without any definition ends
    // up under the caller's "Structure" or "Union".
    return definition ? definition->name().name() : QString::fromLatin1(fallback);
}

QDomElement textElement(QDomDocument& document, const QString& name, const QString& text)
{
    // The text goes in as a text node, so markup characters are escaped on saving: "a<b" is stored
    // as a&lt;b. The element belongs to the document but hangs nowhere until the caller appends
    // it.
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    return element;
}

// Element names of the scalar kinds; empty for kinds without an XML form.
QString scalarName(int kind)
{
    // The names carry no prefix because createValueChild() also builds list names from them.
    // Enumeration shares the name of Int32, so an array of enumerations becomes ListOfInt32.
    switch (kind) {
    case UaValue::Bool: return QStringLiteral("Boolean");
    case UaValue::Int8: return QStringLiteral("SByte");
    case UaValue::Byte: return QStringLiteral("Byte");
    case UaValue::Int16: return QStringLiteral("Int16");
    case UaValue::UInt16: return QStringLiteral("UInt16");
    case UaValue::Int32:
    case UaValue::Enumeration: return QStringLiteral("Int32");
    case UaValue::UInt32: return QStringLiteral("UInt32");
    case UaValue::Int64: return QStringLiteral("Int64");
    case UaValue::UInt64: return QStringLiteral("UInt64");
    case UaValue::Double: return QStringLiteral("Double");
    case UaValue::Float: return QStringLiteral("Float");
    case UaValue::String: return QStringLiteral("String");
    case UaValue::DateTime: return QStringLiteral("DateTime");
    case UaValue::ByteString: return QStringLiteral("ByteString");
    case UaValue::Guid: return QStringLiteral("Guid");
    case UaValue::LocalizedText: return QStringLiteral("LocalizedText");
    case UaValue::NodeId: return QStringLiteral("NodeId");
    case UaValue::QualifiedName: return QStringLiteral("QualifiedName");
    case UaValue::StatusCode: return QStringLiteral("StatusCode");
    case UaValue::XmlElement: return QStringLiteral("XmlElement");
    case UaValue::ExtensionObject: return QStringLiteral("ExtensionObject");
    default: return QString();
    }
}

QString uax(const QString& name)
{
    // createElement() takes the prefix as plain part of the tag name and declares nothing, so the
    // elements named here need an ancestor that declares the prefix.
    return NodeSetNames::typesPrefix() + QLatin1Char(':') + name;
}

// The number of entries of an array of the value's kind.
int arrayCount(const UaValue& value)
{
    // The kinds listed here are the ones that createScalarElement() reads from the value's own
    // lists. Both switches have to agree on them, or the loop in createValueChild() would count
    // one container and read another.
    switch (value.valueType()) {
    case UaValue::Guid: return int(value.guids().size());
    case UaValue::LocalizedText: return int(value.localizedTexts().size());
    case UaValue::NodeId: return int(value.nodeIds().size());
    case UaValue::QualifiedName: return int(value.qualifiedNames().size());
    case UaValue::StatusCode: return int(value.statusCodes().size());
    default: return value.arrayLength();
    }
}

} // namespace

// The fields follow the order of the type's definition, Low before High, because the XML encoding
// is a sequence and readers may reject another order. The limits are doubles, for which plain
// QString::number() would keep six significant digits by default and turn 1234567.5 into
// 1.23457e+06.
void appendRange(QDomElement& parent, QDomDocument& document, const UaRange& range)
{
    QDomElement element = document.createElement(uax(QStringLiteral("Range")));
    element.appendChild(textElement(document, uax(QStringLiteral("Low")), numberText(range.low())));
    element.appendChild(textElement(document, uax(QStringLiteral("High")), numberText(range.high())));
    parent.appendChild(element);
}

// Keep the order of the four fields: it is the sequence of the structure's definition. The two
// localized texts have parts of their own, so they go through appendLocalizedTextValue() and not
// through textElement().
void appendEUInformation(QDomElement& parent, QDomDocument& document, const UaEUInformation& information)
{
    QDomElement element = document.createElement(uax(QStringLiteral("EUInformation")));
    element.appendChild(textElement(document, uax(QStringLiteral("NamespaceUri")), information.namespaceUri()));
    element.appendChild(textElement(document, uax(QStringLiteral("UnitId")), QString::number(information.unitId())));
    appendLocalizedTextValue(element, document, uax(QStringLiteral("DisplayName")), information.displayName());
    appendLocalizedTextValue(element, document, uax(QStringLiteral("Description")), information.description());
    parent.appendChild(element);
}

// Like the other fixed structures, this one appends exactly one complete element to the parent,
// with its fields in the order of the definition.
void appendEnumValueType(QDomElement& parent, QDomDocument& document, const UaEnumValueType& entry)
{
    QDomElement element = document.createElement(uax(QStringLiteral("EnumValueType")));
    element.appendChild(textElement(document, uax(QStringLiteral("Value")), QString::number(entry.value())));
    appendLocalizedTextValue(element, document, uax(QStringLiteral("DisplayName")), entry.displayName());
    appendLocalizedTextValue(element, document, uax(QStringLiteral("Description")), entry.description());
    parent.appendChild(element);
}

void XmlWriterNewSchema::writeArgument(QDomElement& parent, QDomDocument& document, const UaArgument& argument)
{
    QDomElement element = document.createElement(uax(QStringLiteral("Argument")));
    element.appendChild(textElement(document, uax(QStringLiteral("Name")), argument.name()));
    // A NodeId is a structure in XML, so its text sits in an Identifier element inside DataType
    // and not directly in DataType.
    QDomElement dataType = document.createElement(uax(QStringLiteral("DataType")));
    dataType.appendChild(textElement(document, uax(QStringLiteral("Identifier")), nodeIdText(argument.dataTypeId())));
    element.appendChild(dataType);
    element.appendChild(textElement(document, uax(QStringLiteral("ValueRank")), QString::number(argument.valueRank())));
    QDomElement dimensions = document.createElement(uax(QStringLiteral("ArrayDimensions")));
    // One UInt32 element is written for each dimension, in order: dimensions 3 and 0 give two
    // elements. Without dimensions the ArrayDimensions element is still written, but empty.
    for (quint32 dimension : argument.arrayDimensions())
        dimensions.appendChild(textElement(document, uax(QStringLiteral("UInt32")), QString::number(dimension)));
    element.appendChild(dimensions);
    appendLocalizedTextValue(element, document, uax(QStringLiteral("Description")), argument.description());
    parent.appendChild(element);
}

void XmlWriterNewSchema::writeValue(QDomElement& parent, QDomDocument& document, const UaValue& value)
{
    const int kind = value.valueType();
    // A null value leaves no trace in the parent, not even an empty Value element.
    if (kind == UaValue::Null)
        return;
    if (kind == UaValue::ExtensionObject) {
        // A scalar is null when its object has no type; an array only when
        // it is empty, whatever its first entry holds.
        const QList<UaExtensionObject> objects = extensionObjectsOf(value);
        if (objects.isEmpty())
            return;
        // The type test holds for a scalar alone. An array whose first entry has no type is still
        // written in full, since dropping it would lose the entries behind that one.
        if (value.arrayType() == UaValue::Scalar && objects.first().dataTypeId().isNull())
            return;
    }
    QDomElement element = document.createElement(QStringLiteral("Value"));
    const QDomElement child = createValueChild(document, value);
    // The child is null for a kind without an XML form and for a value that is neither a scalar
    // nor a one-dimensional array. The Value element is then written empty.
    if (!child.isNull())
        element.appendChild(child);
    parent.appendChild(element);
}

QDomElement XmlWriterNewSchema::createValueChild(QDomDocument& document, const UaValue& value)
{
    const int kind = value.valueType();
    // This test has to come before any element is made: createScalarElement() and the list name
    // below both build on the scalar name, and an empty one would leave a bare prefix or a bare
    // "ListOf".
    const QString name = scalarName(kind);
    if (name.isEmpty())
        return QDomElement();
    if (value.arrayType() == UaValue::Scalar)
        return createScalarElement(document, value, -1);
    if (value.arrayType() != UaValue::Array)
        return QDomElement();
    // Extension objects take a path of their own because their entries are collected once there,
    // while createScalarElement() collects the whole list again for each index.
    if (kind == UaValue::ExtensionObject)
        return createExtensionObjectListElement(document, value);
    // The prefix goes before the whole list name, so an array of doubles is named ListOfDouble
    // behind the prefix. An empty array gives an empty list element, which differs from a null
    // value.
    QDomElement list = document.createElement(uax(QStringLiteral("ListOf") + name));
    const int count = arrayCount(value);
    for (int i = 0; i < count; ++i) {
        const QDomElement item = createScalarElement(document, value, i);
        if (!item.isNull())
            list.appendChild(item);
    }
    return list;
}

// Index -1: the scalar; otherwise the array entry at the index.
QDomElement XmlWriterNewSchema::createScalarElement(QDomDocument& document, const UaValue& value, int index)
{
    const int kind = value.valueType();
    const QString name = uax(scalarName(kind));
    const bool scalar = index < 0;
    // The kinds kept in lists, such as Guid or NodeId, hold a scalar as entry 0 of the same list,
    // so index -1 is mapped to 0 for them. Reading with value(i) gives a default for an index past
    // the end, where at() would assert.
    const int i = scalar ? 0 : index;
    switch (kind) {
    case UaValue::Bool: {
        const bool flag = scalar ? value.toBool() : value.toBoolArray().value(i);
        return textElement(document, name, flag ? QStringLiteral("true") : QStringLiteral("false"));
    }
    case UaValue::Int8:
        return textElement(document, name, QString::number(scalar ? value.toInt8() : value.toInt8Array().value(i)));
    case UaValue::Byte:
        return textElement(document, name, QString::number(scalar ? value.toByte() : value.toByteArray().value(i)));
    case UaValue::Int16:
        return textElement(document, name, QString::number(scalar ? value.toInt16() : value.toInt16Array().value(i)));
    case UaValue::UInt16:
        return textElement(document, name,
                           QString::number(scalar ? value.toUInt16() : value.toUInt16Array().value(i)));
    case UaValue::Int32:
    // An enumeration is written as its number alone, under Int32, because a variant carries
    // enumerations as Int32.
    case UaValue::Enumeration:
        return textElement(document, name, QString::number(scalar ? value.toInt32() : value.toInt32Array().value(i)));
    case UaValue::UInt32:
        return textElement(document, name,
                           QString::number(scalar ? value.toUInt32() : value.toUInt32Array().value(i)));
    case UaValue::Int64:
        return textElement(document, name, QString::number(scalar ? value.toInt64() : value.toInt64Array().value(i)));
    case UaValue::UInt64:
        return textElement(document, name,
                           QString::number(scalar ? value.toUInt64() : value.toUInt64Array().value(i)));
    case UaValue::Double:
        return textElement(document, name, numberText(scalar ? value.toDouble() : value.toDoubleArray().value(i)));
    // Float has a text function of its own: widened to a double, the float 0.1 would read
    // 0.10000000149011612.
    case UaValue::Float:
        return textElement(document, name, floatText(scalar ? value.toFloat() : value.toFloatArray().value(i)));
    case UaValue::String:
        return textElement(document, name, scalar ? value.toString() : value.toStringArray().value(i));
    case UaValue::DateTime:
        return textElement(document, name,
                           dateTimeText(scalar ? value.toDateTime() : value.toDateTimeArray().value(i)));
    case UaValue::ByteString:
        return textElement(document, name,
                           byteStringText(scalar ? value.toByteString() : value.toByteStringArray().value(i)));
    case UaValue::Guid:
        return createGuidElement(document, name, value.guids().value(i));
    case UaValue::LocalizedText:
        return createLocalizedTextValue(document, name, value.localizedTexts().value(i));
    case UaValue::NodeId: {
        QDomElement element = document.createElement(name);
        // As in an argument's DataType, the id's text needs the Identifier element around it.
        element.appendChild(textElement(document, uax(QStringLiteral("Identifier")), nodeIdText(value.nodeIds().value(i))));
        return element;
    }
    case UaValue::QualifiedName: {
        const UaQualifiedName qualifiedName = value.qualifiedNames().value(i);
        QDomElement element = document.createElement(name);
        // A node set document numbers its namespaces by its own table, so the index of the loaded
        // model is translated by documentNamespaceIndex() before it is written. The raw index
        // could point to another namespace in the file.
        element.appendChild(textElement(document, uax(QStringLiteral("NamespaceIndex")),
                                        QString::number(documentNamespaceIndex(qualifiedName.namespaceIndex()))));
        element.appendChild(textElement(document, uax(QStringLiteral("Name")), qualifiedName.name()));
        return element;
    }
    case UaValue::StatusCode: {
        QDomElement element = document.createElement(name);
        // The code is written as a decimal number, without the symbolic name.
        element.appendChild(textElement(document, uax(QStringLiteral("Code")),
                                        QString::number(value.statusCodes().value(i).code())));
        return element;
    }
    case UaValue::XmlElement: {
        // The value holds the element as its text; a text that is no XML
        // gives an empty element rather than a broken document.
        QDomElement element = document.createElement(name);
        QDomDocument content;
        // The text is parsed with namespace processing on, so that prefixes in it are resolved.
        // The parsed root belongs to the temporary document, which is why a deep copy made for the
        // target document is appended.
        if (scalar && content.setContent(value.toString(), true) && !content.documentElement().isNull())
            element.appendChild(deepCopyNode(document, content.documentElement()));
        return element;
    }
    case UaValue::ExtensionObject:
        return createExtensionObjectElement(document, extensionObjectsOf(value).value(i));
    default:
        return QDomElement();
    }
}

QDomElement XmlWriterNewSchema::createExtensionObjectElement(QDomDocument& document, const UaExtensionObject& object)
{
    QDomElement element = document.createElement(uax(QStringLiteral("ExtensionObject")));
    // Only a decoded object is encoded anew here, so only its TypeId is exchanged for the id of
    // the XML encoding. An object in another encoding keeps the id it holds, which has to go on
    // matching its body.
    UaNodeId typeId = object.dataTypeId();
    if (object.encoding() == UaExtensionObject::DecodedEncoding) {
        RoDidiNode* dataType = findNode(object.dataTypeId());
        // Without the DataType node, or an encoding of its own (an option
        // set below OptionSet), the body still knows its encoding.
        typeId = dataType ? defaultXmlEncodingId(dataType) : UaNodeId();
        // This covers both a missing node and a node for which no encoding was found.
        if (typeId.isNull())
            typeId = object.body().xmlEncodingId();
    }
    QDomElement type = document.createElement(uax(QStringLiteral("TypeId")));
    type.appendChild(textElement(document, uax(QStringLiteral("Identifier")), nodeIdText(typeId)));
    element.appendChild(type);
    writeExtensionObjectBody(element, document, object);
    return element;
}

QDomElement XmlWriterNewSchema::createExtensionObjectListElement(QDomDocument& document, const UaValue& value)
{
    QDomElement list = document.createElement(uax(QStringLiteral("ListOfExtensionObject")));
    // Each entry carries its own TypeId, so one list can mix objects of different types. The order
    // of the array is kept.
    for (const UaExtensionObject& object : extensionObjectsOf(value))
        list.appendChild(createExtensionObjectElement(document, object));
    return list;
}

void XmlWriterNewSchema::writeExtensionObjectBody(QDomElement& objectElement, QDomDocument& document,
                                                  const UaExtensionObject& object)
{
    // The Body is appended at the end in every case, so an object with an unhandled body type or a
    // null XML body still gets an empty Body after its TypeId.
    QDomElement body = document.createElement(uax(QStringLiteral("Body")));
    switch (object.bodyType()) {
    case UaExtensionObject::ArgumentBody:
        writeArgument(body, document, object.toArgument());
        break;
    case UaExtensionObject::RangeBody:
        appendRange(body, document, object.toRange());
        break;
    case UaExtensionObject::EUInformationBody:
        appendEUInformation(body, document, object.toEUInformation());
        break;
    case UaExtensionObject::EnumValueTypeBody:
        appendEnumValueType(body, document, object.toEnumValueType());
        break;
    case UaExtensionObject::GenericValueBody: {
        const UaGenericValue value = object.toGenericValue();
        // The encoder writes straight into the body element. The namespace pushed is that of the
        // data type, not of the node that holds the value, and it has to be in place before
        // encoding starts and be popped afterwards. The writer's m_namespaces is passed by
        // pointer, so it must outlive the encoder.
        XmlEncoder encoder(body);
        encoder.pushNamespace(encodedXsdNamespaceUri(value.dataTypeId().namespaceIndex()));
        encoder.shareDocumentNamespaces(&m_namespaces);
        encoder.encodeGenericValue(bodyElementName(value.structureDefinition(), value.dataTypeId(), "Structure"),
                                   value);
        encoder.popNamespace();
        break;
    }
    case UaExtensionObject::UnionBody: {
        const UaUnion value = object.toUnion();
        // The steps are those of the generic value, with a different encode call and "Union" as
        // the last resort for the name.
        XmlEncoder encoder(body);
        encoder.pushNamespace(encodedXsdNamespaceUri(value.dataTypeId().namespaceIndex()));
        encoder.shareDocumentNamespaces(&m_namespaces);
        encoder.encodeUnion(bodyElementName(value.structureDefinition(), value.dataTypeId(), "Union"), value);
        encoder.popNamespace();
        break;
    }
    case UaExtensionObject::OptionSetBody: {
        // OptionSet belongs to the base types, so both its namespace and its element name are
        // fixed and no definition is looked up. The copy is not const because the encoder takes a
        // pointer to it.
        UaOptionSet optionSet = object.toOptionSet();
        XmlEncoder encoder(body);
        encoder.pushNamespace(NodeSetNames::typesNamespace());
        encoder.encodeEncodeable(QStringLiteral("OptionSet"), &optionSet);
        encoder.popNamespace();
        break;
    }
    case UaExtensionObject::BinaryBody:
        // Raw bytes are no text: the standard form of a binary body.
        appendByteStringElement(body, document, object.binaryBody());
        break;
    case UaExtensionObject::ByteStringBody:
        appendByteStringElement(body, document, object.byteStringBody());
        break;
    case UaExtensionObject::XmlBody:
        // The stored element may belong to another document, so a deep copy is appended and the
        // object keeps its own tree.
        if (!object.xmlBody().isNull())
            body.appendChild(deepCopyNode(document, object.xmlBody()));
        break;
    default:
        break;
    }
    objectElement.appendChild(body);
}
