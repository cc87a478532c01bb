#include "formats/nodeset/xmlschemawriter.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/visitednodes.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/schemadocumentoutput.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include <memory>

namespace {

const UaNodeId StructureId(StandardNodeIds::Structure, 0);

QString xmlSchemaNamespace()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}

QList<const DaField*> fieldsOf(const DaStructure* structure)
{
    QList<const DaField*> fields;
    if (structure) {
        for (int i = 0; i < structure->childCount(); ++i) {
            if (const DaField* field = structure->child(i))
                fields.append(field);
        }
    }
    return fields;
}

const DaStructure* plainStructureOf(const RoDidiNode* node)
{
    const auto* dataType = dynamic_cast<const UaDataType*>(node);
    const auto* structure = dataType ? dynamic_cast<const DaStructure*>(dataType->definition()) : nullptr;
    return structure && structure->definitionType() == DaAbstractEncoding::Structure ? structure : nullptr;
}

} // namespace

XmlSchemaWriter::XmlSchemaWriter() = default;

XmlSchemaWriter::~XmlSchemaWriter() = default;

bool XmlSchemaWriter::write(const QString& fileName, quint16 namespaceIndex)
{
    m_targetNamespace = namespaceIndex;
    if (namespaceIndex == 0)
        return true;
    // A writer used again must not import what the last run referred to
    // (that could be this very namespace).
    m_schemaImports.clear();

    const QString target = encodedXsdNamespaceUri(namespaceIndex);
    const QString types = typesSchemaNamespace(0);
    QDomDocument document;
    QDomElement schema = document.createElement(QStringLiteral("xs:schema"));
    schema.setAttribute(QStringLiteral("xmlns:xs"), xmlSchemaNamespace());
    schema.setAttribute(QStringLiteral("xmlns:ua"), types);
    schema.setAttribute(QStringLiteral("xmlns:tns"), target);
    schema.setAttribute(QStringLiteral("targetNamespace"), target);
    schema.setAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
    document.appendChild(schema);
    QDomElement typesImport = document.createElement(QStringLiteral("xs:import"));
    typesImport.setAttribute(QStringLiteral("namespace"), types);
    schema.appendChild(typesImport);

    for (const QPointer<RoDidiNode>& entry : collectEnumerationTypes(namespaceIndex)) {
        auto* dataType = dynamic_cast<UaDataType*>(entry.data());
        if (auto* enumeration = dataType ? dynamic_cast<DaEnumeration*>(dataType->definition()) : nullptr)
            writeSimpleType(document, schema, dataType, enumeration);
    }
    for (const QPointer<RoDidiNode>& entry : collectStructureTypes(namespaceIndex)) {
        auto* dataType = dynamic_cast<UaDataType*>(entry.data());
        DaAbstractEncoding* definition = dataType ? dataType->definition() : nullptr;
        if (!definition)
            continue;
        if (definition->definitionType() == DaAbstractEncoding::Enumeration) {
            // Option sets: an empty structure that extends the supertype.
            const std::unique_ptr<DaStructure> empty(createStructureDefinition(dataType->nodeId()));
            if (empty)
                writeComplexType(document, schema, dataType, empty.get());
            continue;
        }
        auto* structure = dynamic_cast<DaStructure*>(definition);
        if (!structure)
            continue;
        if (structure->definitionType() == DaAbstractEncoding::Union)
            writeUnionType(document, schema, dataType, structure);
        else
            writeComplexType(document, schema, dataType, structure);
    }

    // Each inserted right after the types import: descending index order.
    for (auto it = m_schemaImports.constBegin(); it != m_schemaImports.constEnd(); ++it) {
        QDomElement import = document.createElement(QStringLiteral("xs:import"));
        import.setAttribute(QStringLiteral("namespace"), it.value());
        schema.insertAfter(import, typesImport);
        schema.setAttribute(QStringLiteral("xmlns:ns%1").arg(it.key()), it.value());
    }

    return saveSchemaDocument(document, fileName, xmlTypeDictionaryNode(namespaceIndex));
}

namespace {

// Types are named by BrowseName, their elements by definition name, each
// taking the other names (symbolic names first) where it is no XML name:
// "3DOrientation" is written "ThreeDOrientation".
QString schemaTypeName(const RoDidiNode* node)
{
    const auto* dataType = dynamic_cast<const UaDataType*>(node);
    QString name = xmlTypeName(nullptr, node);
    if (name.isEmpty())
        name = xmlTypeName(dataType ? dataType->definition() : nullptr, nullptr);
    return name.isEmpty() ? node->browseName().name() : name;
}

QString schemaElementName(const DaAbstractEncoding* definition, const RoDidiNode* node)
{
    const QString name = xmlTypeName(definition, node);
    return name.isEmpty() ? definition->name().name() : name;
}

} // namespace

QString XmlSchemaWriter::xsdTypeName(const UaNodeId& dataTypeId, int valueRank)
{
    if (valueRank != -1 && valueRank != 1)
        return QString();
    const bool list = valueRank == 1;
    const auto pick = [list](const char* scalar, const char* array) {
        return QString::fromLatin1(list ? array : scalar);
    };
    QString fallback;
    QString definitionName;
    switch (valueTypeOfDataType(dataTypeId)) {
    case UaValue::Bool: return pick("xs:boolean", "ua:ListOfBoolean");
    case UaValue::Int8: return pick("xs:byte", "ua:ListOfSByte");
    case UaValue::Byte: return pick("xs:unsignedByte", "ua:ListOfByte");
    case UaValue::Int16: return pick("xs:short", "ua:ListOfInt16");
    case UaValue::UInt16: return pick("xs:unsignedShort", "ua:ListOfUInt16");
    case UaValue::Int32: return pick("xs:int", "ua:ListOfInt32");
    case UaValue::UInt32: return pick("xs:unsignedInt", "ua:ListOfUInt32");
    case UaValue::Int64: return pick("xs:long", "ua:ListOfInt64");
    case UaValue::UInt64: return pick("xs:unsignedLong", "ua:ListOfUInt64");
    case UaValue::Float: return pick("xs:float", "ua:ListOfFloat");
    case UaValue::Double: return pick("xs:double", "ua:ListOfDouble");
    case UaValue::String: return pick("xs:string", "ua:ListOfString");
    case UaValue::DateTime: return pick("xs:dateTime", "ua:ListOfDateTime");
    case UaValue::Guid: return pick("ua:Guid", "ua:ListOfGuid");
    case UaValue::ByteString: return pick("xs:base64Binary", "ua:ListOfByteString");
    case UaValue::NodeId: return pick("ua:NodeId", "ua:ListOfNodeId");
    case UaValue::ExpandedNodeId: return pick("ua:ExpandedNodeId", "ua:ListOfExpandedNodeId");
    case UaValue::StatusCode: return pick("ua:StatusCode", "ua:ListOfStatusCode");
    case UaValue::QualifiedName: return pick("ua:QualifiedName", "ua:ListOfQualifiedName");
    case UaValue::LocalizedText: return pick("ua:LocalizedText", "ua:ListOfLocalizedText");
    case UaValue::DataValue: return pick("ua:DataValue", "ua:ListOfDataValue");
    case UaValue::DiagnosticInfo: return pick("ua:DiagnosticInfo", "ua:ListOfDiagnosticInfo");
    case UaValue::Variant: return pick("ua:Variant", "ua:ListOfVariant");
    case UaValue::ExtensionObject: {
        fallback = pick("ua:ExtensionObject", "ua:ListOfExtensionObject");
        if (dataTypeId == StructureId)
            return fallback;
        if (const DaAbstractEncoding* definition = dataTypeDefinition(dataTypeId))
            definitionName = schemaElementName(definition, findNode(dataTypeId));
        break;
    }
    case UaValue::Enumeration: {
        // "xs:int": the schema language has no "ua:int".
        fallback = pick("xs:int", "ua:ListOfInt32");
        const DaAbstractEncoding* definition = dataTypeDefinition(dataTypeId);
        if (definition && definition->definitionType() == DaAbstractEncoding::Enumeration)
            definitionName = schemaElementName(definition, findNode(dataTypeId));
        break;
    }
    default:
        return QString();
    }
    if (definitionName.isEmpty())
        return fallback;

    const QString listPart = list ? QStringLiteral("ListOf") : QString();
    const quint16 ns = dataTypeId.namespaceIndex();
    if (ns == 0)
        return QStringLiteral("ua:") + listPart + definitionName;
    if (ns == m_targetNamespace)
        return QStringLiteral("tns:") + listPart + definitionName;
    if (!m_schemaImports.contains(ns))
        m_schemaImports.insert(ns, encodedXsdNamespaceUri(ns));
    return QStringLiteral("ns%1:%2%3").arg(QString::number(ns), listPart, definitionName);
}

QDomElement XmlSchemaWriter::createTypeElement(QDomDocument& document, QDomElement& schema, const QString& tag,
                                               RoDidiNode* node)
{
    QDomElement type = document.createElement(tag);
    const QString description = node->description().text();
    if (!description.isEmpty()) {
        QDomElement annotation = document.createElement(QStringLiteral("xs:annotation"));
        QDomElement documentation = document.createElement(QStringLiteral("xs:documentation"));
        documentation.appendChild(document.createTextNode(description));
        annotation.appendChild(documentation);
        type.appendChild(annotation);
    }
    type.setAttribute(QStringLiteral("name"), schemaTypeName(node));
    schema.appendChild(type);
    return type;
}

void XmlSchemaWriter::writeSimpleType(QDomDocument& document, QDomElement& schema, RoDidiNode* node,
                                      DaEnumeration* enumeration)
{
    createTypeElement(document, schema, QStringLiteral("xs:simpleType"), node);
    QDomElement type = schema.lastChildElement();
    QDomElement restriction = document.createElement(QStringLiteral("xs:restriction"));
    restriction.setAttribute(QStringLiteral("base"), QStringLiteral("xs:string"));
    for (int i = 0; i < enumeration->childCount(); ++i) {
        const DaEnumValue* entry = enumeration->child(i);
        if (!entry)
            continue;
        QDomElement value = document.createElement(QStringLiteral("xs:enumeration"));
        value.setAttribute(QStringLiteral("value"), QStringLiteral("%1_%2").arg(entry->name()).arg(entry->value()));
        restriction.appendChild(value);
    }
    type.appendChild(restriction);

    const QString name = schemaElementName(enumeration, node);
    QDomElement element = document.createElement(QStringLiteral("xs:element"));
    element.setAttribute(QStringLiteral("name"), name);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("tns:") + name);
    schema.appendChild(element);
    writeListOf(document, schema, name);
}

void XmlSchemaWriter::writeElements(QDomDocument& document, const QList<const DaField*>& fields, QDomElement& parent)
{
    for (const DaField* field : fields) {
        QDomElement element = document.createElement(QStringLiteral("xs:element"));
        element.setAttribute(QStringLiteral("name"), field->name());
        element.setAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        element.setAttribute(QStringLiteral("maxOccurs"), QStringLiteral("1"));
        // No type (any content) where none fits, rather than an empty one.
        const QString type = xsdTypeName(field->dataTypeId(), field->valueRank());
        if (!type.isEmpty())
            element.setAttribute(QStringLiteral("type"), type);
        parent.appendChild(element);
    }
}

void XmlSchemaWriter::writeComplexType(QDomDocument& document, QDomElement& schema, RoDidiNode* node,
                                       DaStructure* structure)
{
    RoDidiNode* supertype = node->supertype();
    const bool derived = supertype && supertype->nodeId() != StructureId;
    const int ownOptional = structure->optionalFieldCount();
    const int chainOptional = supertype ? optionalFieldCountWithSupertypes(supertype) : 0;
    const int chainFields = supertype ? fieldCountWithSupertypes(supertype) : 0;

    QDomElement type = createTypeElement(document, schema, QStringLiteral("xs:complexType"), node);
    QDomElement sequence = document.createElement(QStringLiteral("xs:sequence"));
    if (derived && (ownOptional == 0 || chainOptional != 0)) {
        QDomElement content = document.createElement(QStringLiteral("xs:complexContent"));
        content.setAttribute(QStringLiteral("mixed"), QStringLiteral("false"));
        QDomElement extension = document.createElement(QStringLiteral("xs:extension"));
        extension.setAttribute(QStringLiteral("base"), xsdTypeName(supertype->nodeId(), -1));
        extension.appendChild(sequence);
        content.appendChild(extension);
        type.appendChild(content);
    } else {
        type.appendChild(sequence);
    }

    if (ownOptional >= 1 && (!derived || chainOptional == 0)) {
        QDomElement mask = document.createElement(QStringLiteral("xs:element"));
        mask.setAttribute(QStringLiteral("name"), QStringLiteral("EncodingMask"));
        mask.setAttribute(QStringLiteral("type"), QStringLiteral("xs:unsignedInt"));
        mask.setAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        sequence.appendChild(mask);
    }

    if (ownOptional != 0 && derived && chainOptional == 0 && chainFields != 0) {
        // Flattened: the supertypes' fields, the most basic type first as the
        // value encoder writes them. A supertype loop ends at a node met again.
        QList<const RoDidiNode*> chain;
        VisitedNodes passed{node};
        for (RoDidiNode* level = supertype; level && level->nodeId() != StructureId && !passed.contains(level);
             level = level->supertype()) {
            passed.insert(level);
            chain.prepend(level);
        }
        for (const RoDidiNode* level : chain)
            writeElements(document, fieldsOf(plainStructureOf(level)), sequence);
    }

    writeElements(document, fieldsOf(structure), sequence);

    const QString name = schemaTypeName(node);
    QDomElement element = document.createElement(QStringLiteral("xs:element"));
    element.setAttribute(QStringLiteral("name"), name);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("tns:") + name);
    schema.appendChild(element);
    writeListOf(document, schema, schemaElementName(structure, node));
}

void XmlSchemaWriter::writeUnionType(QDomDocument& document, QDomElement& schema, RoDidiNode* node,
                                     DaStructure* structure)
{
    QDomElement type = createTypeElement(document, schema, QStringLiteral("xs:complexType"), node);
    QDomElement sequence = document.createElement(QStringLiteral("xs:sequence"));
    QDomElement switchField = document.createElement(QStringLiteral("xs:element"));
    switchField.setAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    switchField.setAttribute(QStringLiteral("maxOccurs"), QStringLiteral("1"));
    switchField.setAttribute(QStringLiteral("name"), QStringLiteral("SwitchField"));
    switchField.setAttribute(QStringLiteral("type"), QStringLiteral("xs:unsignedInt"));
    sequence.appendChild(switchField);
    QDomElement choice = document.createElement(QStringLiteral("xs:choice"));
    writeElements(document, fieldsOf(structure), choice);
    sequence.appendChild(choice);
    type.appendChild(sequence);

    const QString name = schemaElementName(structure, node);
    QDomElement element = document.createElement(QStringLiteral("xs:element"));
    element.setAttribute(QStringLiteral("name"), name);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("tns:") + schemaTypeName(node));
    schema.appendChild(element);
    writeListOf(document, schema, name);
}

void XmlSchemaWriter::writeListOf(QDomDocument& document, QDomElement& schema, const QString& name)
{
    QDomElement type = document.createElement(QStringLiteral("xs:complexType"));
    type.setAttribute(QStringLiteral("name"), QStringLiteral("ListOf") + name);
    QDomElement sequence = document.createElement(QStringLiteral("xs:sequence"));
    QDomElement item = document.createElement(QStringLiteral("xs:element"));
    item.setAttribute(QStringLiteral("name"), name);
    item.setAttribute(QStringLiteral("type"), QStringLiteral("tns:") + name);
    item.setAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    item.setAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
    item.setAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
    sequence.appendChild(item);
    type.appendChild(sequence);
    schema.appendChild(type);

    QDomElement element = document.createElement(QStringLiteral("xs:element"));
    element.setAttribute(QStringLiteral("name"), QStringLiteral("ListOf") + name);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("tns:ListOf") + name);
    element.setAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
    schema.appendChild(element);
}
