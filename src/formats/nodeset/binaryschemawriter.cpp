/*
 * Writes the OPC Binary type dictionary of one namespace as a DOM document: structures, unions and
 * option sets first, then enumerations. write sets the base prefixes and the target namespace
 * before the first type, because binaryTypeName reads both. While the types are written,
 * binaryTypeName also notes in m_namespacePrefixes which further namespaces were mentioned, and
 * write adds their declarations and imports at the end. Structured types take their fields from
 * the whole supertype chain, collected by recursive walks that a VisitedNodes set guards against
 * loops.
 */
#include "formats/nodeset/binaryschemawriter.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/retirednodeids.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "formats/nodeset/schemadocumentoutput.h"
#include "formats/nodeset/xmlwriternewschema.h"

namespace {

QString binarySchemaNamespace()
{
    return QStringLiteral("http://opcfoundation.org/BinarySchema/");
}

QString schemaInstanceNamespace()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

bool isStructureItself(const RoDidiNode* node)
{
    return node->nodeId() == UaNodeId(StandardNodeIds::Structure, 0);
}

// A DataType above which the chain goes on (not Structure itself).
bool continuesChain(const RoDidiNode* node)
{
    return node && node->nodeClass() == RoDidiNode::DataType && !isStructureItself(node);
}

// The plain structure definition of a DataType; unions contribute nothing.
DaStructure* plainStructureOf(const RoDidiNode* node)
{
    const auto* dataType = dynamic_cast<const UaDataType*>(node);
    // A definition can also be an enumeration, for which the cast gives null; a union is a
    // DaStructure too and is told apart by its definitionType.
    auto* structure = dataType ? dynamic_cast<DaStructure*>(dataType->definition()) : nullptr;
    return structure && structure->definitionType() == DaAbstractEncoding::Structure ? structure : nullptr;
}

} // namespace

BinarySchemaWriter::BinarySchemaWriter() = default;

bool BinarySchemaWriter::write(const QString& fileName, quint16 namespaceIndex)
{
    // The base namespace gets no file here, and that counts as success.
    if (namespaceIndex == 0)
        return true;
    buildBasePrefixes();
    m_targetNamespace = namespaceIndex;

    const QString targetUri = namespaceUri(namespaceIndex);
    const QString baseUri = namespaceUri(0);
    QDomDocument document;
    // Elements are created with the prefix as part of the plain name, not through createElementNS,
    // so each prefix used must get its xmlns attribute on the root by hand.
    QDomElement root = document.createElement(QStringLiteral("opc:TypeDictionary"));
    root.setAttribute(QStringLiteral("xmlns:opc"), binarySchemaNamespace());
    root.setAttribute(QStringLiteral("xmlns:ua"), baseUri);
    root.setAttribute(QStringLiteral("xmlns:xsi"), schemaInstanceNamespace());
    root.setAttribute(QStringLiteral("xmlns:tns"), targetUri);
    root.setAttribute(QStringLiteral("DefaultByteOrder"), QStringLiteral("LittleEndian"));
    root.setAttribute(QStringLiteral("TargetNamespace"), targetUri);
    document.appendChild(root);
    QDomElement baseImport = document.createElement(QStringLiteral("opc:Import"));
    baseImport.setAttribute(QStringLiteral("Namespace"), baseUri);
    root.appendChild(baseImport);

    for (const QPointer<RoDidiNode>& entry : collectStructureTypes(namespaceIndex)) {
        auto* dataType = dynamic_cast<UaDataType*>(entry.data());
        if (!dataType)
            continue;
        // Tested before the cast, since a definition made from OptionSetValues is a DaEnumeration
        // and the cast would drop the type.
        if (dataType->isOptionSet()) {
            writeOptionSet(document, root, dataType);
            continue;
        }
        auto* structure = dynamic_cast<DaStructure*>(dataType->definition());
        if (!structure)
            continue;
        if (structure->definitionType() == DaAbstractEncoding::Union)
            writeUnion(document, root, dataType, structure);
        else if (structure->definitionType() == DaAbstractEncoding::Structure)
            writeStructuredType(document, root, dataType, structure);
    }
    for (const QPointer<RoDidiNode>& entry : collectEnumerationTypes(namespaceIndex)) {
        auto* dataType = dynamic_cast<UaDataType*>(entry.data());
        if (auto* enumeration = dataType ? dynamic_cast<DaEnumeration*>(dataType->definition()) : nullptr)
            writeEnumeratedType(document, root, dataType, enumeration);
    }

    // Runs after the types because only their names tell which namespaces are needed. Moving
    // `previous` along keeps the imports in the map's order; inserting each one after baseImport
    // would reverse them. The imports still precede the types, as insertAfter puts them near the
    // front of the root.
    QDomElement previous = baseImport;
    for (auto it = m_namespacePrefixes.constBegin(); it != m_namespacePrefixes.constEnd(); ++it) {
        const QString uri = namespaceUri(it.key());
        root.setAttribute(QStringLiteral("xmlns:") + it.value(), uri);
        QDomElement import = document.createElement(QStringLiteral("opc:Import"));
        import.setAttribute(QStringLiteral("Namespace"), uri);
        root.insertAfter(import, previous);
        previous = import;
    }

    return saveSchemaDocument(document, fileName, binaryTypeDictionaryNode(namespaceIndex));
}

// Maps DataTypes of the base namespace to ua or opc. A later insert replaces an earlier one, so
// the opc list must come last: a type that collectStructureTypes also returns ends up as opc.
// binaryTypeName consults the map only for structured and enumerated types; built-in kinds are
// answered by its switch.
void BinarySchemaWriter::buildBasePrefixes()
{
    m_basePrefixes.clear();
    const QString ua = QStringLiteral("ua");
    const QString opc = QStringLiteral("opc");
    for (quint32 id : {StandardNodeIds::BaseDataType, StandardNodeIds::DataValue,
                       StandardNodeIds::DiagnosticInfo, StandardNodeIds::ExpandedNodeId,
                       StandardNodeIds::LocalizedText, StandardNodeIds::NodeId,
                       StandardNodeIds::SessionAuthenticationToken, StandardNodeIds::QualifiedName,
                       StandardNodeIds::StatusCode, StandardNodeIds::XmlElement})
        m_basePrefixes.insert(UaNodeId(id, 0), ua);
    // Adds the direct subtypes of Enumeration only; subtypes further down are not followed and get
    // ua through the fallback in binaryTypeName.
    if (RoDidiNode* enumeration = findNode(UaNodeId(StandardNodeIds::Enumeration, 0))) {
        const QList<QPointer<UaReference>> references = enumeration->references();
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* reference = entry.data();
            if (!reference || reference->referenceTypeId() != StandardIds::hasSubtype()
                || reference->source().data() != enumeration)
                continue;
            const UaNodeId target = reference->targetId();
            if (target.namespaceIndex() == 0 && findNode(target)
                && findNode(target)->nodeClass() == RoDidiNode::DataType)
                m_basePrefixes.insert(target, ua);
        }
    }
    m_basePrefixes.insert(UaNodeId(StandardNodeIds::Structure, 0), ua);
    for (const QPointer<RoDidiNode>& entry : collectStructureTypes(0)) {
        if (entry)
            m_basePrefixes.insert(entry->nodeId(), ua);
    }
    for (quint32 id : {StandardNodeIds::Boolean, StandardNodeIds::SByte, StandardNodeIds::Byte,
                       StandardNodeIds::Int16, StandardNodeIds::UInt16, StandardNodeIds::Int32,
                       StandardNodeIds::UInt32, StandardNodeIds::Int64, StandardNodeIds::UInt64,
                       StandardNodeIds::Float, StandardNodeIds::Double, StandardNodeIds::String,
                       StandardNodeIds::DateTime, StandardNodeIds::Guid, StandardNodeIds::ByteString,
                       StandardNodeIds::Number, StandardNodeIds::UInteger, StandardNodeIds::Image,
                       StandardNodeIds::ImageBMP, StandardNodeIds::ImageGIF, StandardNodeIds::ImageJPG,
                       StandardNodeIds::ImagePNG, StandardNodeIds::IntegerId, StandardNodeIds::Counter,
                       StandardNodeIds::Duration, StandardNodeIds::NumericRange, RetiredNodeIds::Time,
                       RetiredNodeIds::Date, StandardNodeIds::UtcTime, StandardNodeIds::LocaleId,
                       StandardNodeIds::ApplicationInstanceCertificate, StandardNodeIds::ContinuationPoint,
                       StandardNodeIds::BitFieldMaskDataType})
        m_basePrefixes.insert(UaNodeId(id, 0), opc);
}

// Answers the prefixed name under which a field or BaseType refers to a DataType. Built-in kinds
// come back as their base type, so a DataType whose values are Double is written as opc:Double and
// its own name is lost. Structured and enumerated types keep their name: Motor of the target
// namespace gives tns:Motor. A type of another namespace may add an entry to m_namespacePrefixes,
// so the call is not free of side effects.
QString BinarySchemaWriter::binaryTypeName(const UaNodeId& dataTypeId)
{
    // Both abstract types are answered by id, before the node lookup, so they work without a
    // loaded base namespace. Structure stands for any structured value, which travels as an
    // ExtensionObject; Enumeration values travel as Int32.
    if (dataTypeId == UaNodeId(StandardNodeIds::Structure, 0))
        return QStringLiteral("ua:ExtensionObject");
    if (dataTypeId == UaNodeId(StandardNodeIds::Enumeration, 0))
        return QStringLiteral("opc:Int32");
    RoDidiNode* node = findNode(dataTypeId);
    if (!node)
        return QStringLiteral("opc:UInt32");

    switch (valueTypeOfDataType(dataTypeId)) {
    case UaValue::Bool: return QStringLiteral("opc:Boolean");
    case UaValue::Int8: return QStringLiteral("opc:SByte");
    case UaValue::Byte: return QStringLiteral("opc:Byte");
    case UaValue::Int16: return QStringLiteral("opc:Int16");
    case UaValue::UInt16: return QStringLiteral("opc:UInt16");
    case UaValue::Int32: return QStringLiteral("opc:Int32");
    case UaValue::UInt32: return QStringLiteral("opc:UInt32");
    case UaValue::Int64: return QStringLiteral("opc:Int64");
    case UaValue::UInt64: return QStringLiteral("opc:UInt64");
    case UaValue::Float: return QStringLiteral("opc:Float");
    case UaValue::Double: return QStringLiteral("opc:Double");
    // CharArray is the schema's type for a string with its length in front.
    case UaValue::String: return QStringLiteral("opc:CharArray");
    case UaValue::DateTime: return QStringLiteral("opc:DateTime");
    case UaValue::Guid: return QStringLiteral("opc:Guid");
    case UaValue::ByteString: return QStringLiteral("opc:ByteString");
    case UaValue::XmlElement: return QStringLiteral("ua:XmlElement");
    case UaValue::NodeId: return QStringLiteral("ua:NodeId");
    case UaValue::ExpandedNodeId: return QStringLiteral("ua:ExpandedNodeId");
    case UaValue::StatusCode: return QStringLiteral("ua:StatusCode");
    case UaValue::QualifiedName: return QStringLiteral("ua:QualifiedName");
    case UaValue::LocalizedText: return QStringLiteral("ua:LocalizedText");
    case UaValue::DataValue: return QStringLiteral("ua:DataValue");
    case UaValue::DiagnosticInfo: return QStringLiteral("ua:DiagnosticInfo");
    case UaValue::Variant: return QStringLiteral("ua:Variant");
    case UaValue::ExtensionObject:
    case UaValue::Enumeration:
        break;
    default:
        return QStringLiteral("opc:UInt32");
    }

    const QString name = node->browseName().name();
    const quint16 ns = dataTypeId.namespaceIndex();
    if (ns == m_targetNamespace)
        return QStringLiteral("tns:") + name;
    if (ns == 0) {
        // Every structured or enumerated type of the base namespace lies in
        // "ua" there; an empty prefix would make the name unreadable.
        QString prefix = m_basePrefixes.value(dataTypeId);
        if (prefix.isEmpty())
            prefix = QStringLiteral("ua");
        return QStringLiteral("%1:%2").arg(prefix, name);
    }
    auto it = m_namespacePrefixes.find(ns);
    // The number counts the namespaces met so far and is not the namespace index: if namespace 5
    // is met first and 3 next, they become ns1 and ns2. Later uses find the stored prefix, so it
    // stays the same throughout the document.
    if (it == m_namespacePrefixes.end())
        it = m_namespacePrefixes.insert(ns, QStringLiteral("ns%1").arg(m_namespacePrefixes.size() + 1));
    return QStringLiteral("%1:%2").arg(it.value(), name);
}

// Documentation is appended here, before the caller adds fields, so it is the first child.
// QDomElement is a handle to a shared node: what the caller adds to the returned element lands in
// the document although it already hangs below the root.
QDomElement BinarySchemaWriter::createTypeElement(QDomDocument& document, QDomElement& root, const QString& tag,
                                                  RoDidiNode* node)
{
    QDomElement type = document.createElement(tag);
    const QString description = node->description().text();
    if (!description.isEmpty()) {
        QDomElement documentation = document.createElement(QStringLiteral("opc:Documentation"));
        documentation.appendChild(document.createTextNode(description));
        type.appendChild(documentation);
    }
    type.setAttribute(QStringLiteral("Name"), node->browseName().name());
    root.appendChild(type);
    return type;
}

QDomElement BinarySchemaWriter::appendField(QDomDocument& document, QDomElement& type, const QString& name,
                                            const QString& typeName)
{
    QDomElement field = document.createElement(QStringLiteral("opc:Field"));
    field.setAttribute(QStringLiteral("Name"), name);
    field.setAttribute(QStringLiteral("TypeName"), typeName);
    type.appendChild(field);
    return field;
}

// The order of the elements is the order of the encoded data: the bits for optional fields, their
// padding, the inherited fields, then the type's own. A reader of the dictionary takes it as the
// layout, so no step can be moved.
void BinarySchemaWriter::writeStructuredType(QDomDocument& document, QDomElement& root, RoDidiNode* node,
                                             DaStructure* structure)
{
    QDomElement type = createTypeElement(document, root, QStringLiteral("opc:StructuredType"), node);
    RoDidiNode* supertype = node->supertype();
    // Without a supertype the type counts as derived from Structure, which is written as
    // ua:ExtensionObject.
    type.setAttribute(QStringLiteral("BaseType"),
                      binaryTypeName(supertype ? supertype->nodeId() : UaNodeId(StandardNodeIds::Structure, 0)));

    const int bits = writeSwitchBits(document, type, node);
    // Padding up to the next multiple of 32, also beyond 32 bits.
    if (bits % 32 != 0) {
        QDomElement padding = appendField(document, type, QStringLiteral("Reserved1"), QStringLiteral("opc:Bit"));
        // Three optional fields give 32 - 3 = 29 padding bits, 33 give 32 - 1 = 31 and so 64 in
        // all; with none or exactly 32 there is no Reserved1.
        padding.setAttribute(QStringLiteral("Length"), QString::number(32 - bits % 32));
    }
    writeInheritedFields(document, type, node);
    for (int i = 0; i < structure->childCount(); ++i)
        writeField(document, type, structure->child(i));
}

// Starts the recursion with an empty set for each type, as the same supertype must be walked anew
// for each subtype written.
int BinarySchemaWriter::writeSwitchBits(QDomDocument& document, QDomElement& type, RoDidiNode* node)
{
    VisitedNodes passed;
    return writeSwitchBits(document, type, node, passed);
}

int BinarySchemaWriter::writeSwitchBits(QDomDocument& document, QDomElement& type, RoDidiNode* node,
                                        VisitedNodes& passed)
{
    // A supertype loop (a broken model) ends at the node met again.
    if (!node || passed.contains(node))
        return 0;
    passed.insert(node);
    int count = 0;
    RoDidiNode* supertype = node->supertype();
    // The supertype's bits go first, matching the field order of writeInheritedFields. With
    // optional A in the supertype and optional B here, ASpecified precedes BSpecified and the
    // result is 2.
    if (continuesChain(supertype))
        count += writeSwitchBits(document, type, supertype, passed);
    if (const DaStructure* structure = plainStructureOf(node)) {
        for (int i = 0; i < structure->childCount(); ++i) {
            const DaField* field = structure->child(i);
            if (field && field->isOptional()) {
                // writeField builds the same name for its SwitchField attribute; the two must
                // agree or the field loses its bit.
                appendField(document, type, field->name() + QStringLiteral("Specified"), QStringLiteral("opc:Bit"));
                ++count;
            }
        }
    }
    return count;
}

void BinarySchemaWriter::writeInheritedFields(QDomDocument& document, QDomElement& type, RoDidiNode* node)
{
    // The node itself is marked as passed but not written, since writeStructuredType adds its own
    // fields afterwards without a SourceType.
    VisitedNodes passed{node};
    writeInheritedFields(document, type, node ? node->supertype() : nullptr, passed);
}

void BinarySchemaWriter::writeInheritedFields(QDomDocument& document, QDomElement& type, RoDidiNode* node,
                                              VisitedNodes& passed)
{
    if (!continuesChain(node) || passed.contains(node))
        return;
    passed.insert(node);
    // Recursing before writing puts the topmost ancestor's fields first; marking the node before
    // this call is what ends a loop.
    writeInheritedFields(document, type, node->supertype(), passed);
    if (const DaStructure* structure = plainStructureOf(node)) {
        const QString sourceType = binaryTypeName(node->nodeId());
        for (int i = 0; i < structure->childCount(); ++i)
            writeField(document, type, structure->child(i), sourceType);
    }
}

// A negative ValueRank gives one element; zero and above give a length and then the array. An
// optional field Samples of rank 1 becomes NoOfSamples as opc:Int32 and Samples with LengthField
// NoOfSamples, both with SwitchField SamplesSpecified.
void BinarySchemaWriter::writeField(QDomDocument& document, QDomElement& type, const DaField* field,
                                    const QString& sourceType)
{
    if (!field)
        return;
    // Applied to the length as well, because an absent array leaves out its length too.
    const auto common = [&](QDomElement& element) {
        if (!sourceType.isEmpty())
            element.setAttribute(QStringLiteral("SourceType"), sourceType);
        if (field->isOptional())
            element.setAttribute(QStringLiteral("SwitchField"), field->name() + QStringLiteral("Specified"));
    };
    if (field->valueRank() < 0) {
        QDomElement element = appendField(document, type, field->name(), binaryTypeName(field->dataTypeId()));
        common(element);
        return;
    }
    const QString lengthName = QStringLiteral("NoOf") + field->name();
    QDomElement length = appendField(document, type, lengthName, QStringLiteral("opc:Int32"));
    common(length);
    QDomElement element = appendField(document, type, field->name(), binaryTypeName(field->dataTypeId()));
    element.setAttribute(QStringLiteral("LengthField"), lengthName);
    common(element);
}

// A union starts with a UInt32 that tells which field follows, so each field carries the
// SwitchValue at which it is present. No switch bits or inherited fields are written.
void BinarySchemaWriter::writeUnion(QDomDocument& document, QDomElement& root, RoDidiNode* node,
                                    DaStructure* structure)
{
    QDomElement type = createTypeElement(document, root, QStringLiteral("opc:StructuredType"), node);
    RoDidiNode* supertype = node->supertype();
    type.setAttribute(QStringLiteral("BaseType"),
                      binaryTypeName(supertype ? supertype->nodeId() : UaNodeId(StandardNodeIds::Structure, 0)));
    appendField(document, type, QStringLiteral("SwitchField"), binaryTypeName(UaNodeId(StandardNodeIds::UInt32, 0)));
    for (int i = 0; i < structure->childCount(); ++i) {
        const DaField* field = structure->child(i);
        if (!field)
            continue;
        // Numbering starts at 1, as 0 stands for a union without a value in OPC UA: the second
        // field gets 2. Using the index keeps the numbers of later fields when a null entry is
        // skipped.
        const QString value = QString::number(i + 1);
        const auto mark = [&](QDomElement& element) {
            element.setAttribute(QStringLiteral("SwitchField"), QStringLiteral("SwitchField"));
            element.setAttribute(QStringLiteral("SwitchValue"), value);
        };
        if (field->valueRank() < 0) {
            QDomElement element = appendField(document, type, field->name(), binaryTypeName(field->dataTypeId()));
            mark(element);
            continue;
        }
        const QString lengthName = QStringLiteral("NoOf") + field->name();
        QDomElement length = appendField(document, type, lengthName, QStringLiteral("opc:Int32"));
        mark(length);
        QDomElement element = appendField(document, type, field->name(), binaryTypeName(field->dataTypeId()));
        element.setAttribute(QStringLiteral("LengthField"), lengthName);
        mark(element);
    }
}

// Describes only the fields that hold the bits; the names of the single bits do not appear. The
// supertype is not consulted, BaseType is fixed.
void BinarySchemaWriter::writeOptionSet(QDomDocument& document, QDomElement& root, RoDidiNode* node)
{
    QDomElement type = createTypeElement(document, root, QStringLiteral("opc:StructuredType"), node);
    type.setAttribute(QStringLiteral("BaseType"), QStringLiteral("ua:ExtensionObject"));
    if (const DaStructure* optionSet = plainStructureOf(findNode(UaNodeId(StandardNodeIds::OptionSet, 0)))) {
        for (int i = 0; i < optionSet->childCount(); ++i)
            writeField(document, type, optionSet->child(i));
        return;
    }
    // Without the base namespace's OptionSet definition: its standard fields.
    appendField(document, type, QStringLiteral("Value"), QStringLiteral("opc:ByteString"));
    appendField(document, type, QStringLiteral("ValidBits"), QStringLiteral("opc:ByteString"));
}

void BinarySchemaWriter::writeEnumeratedType(QDomDocument& document, QDomElement& root, RoDidiNode* node,
                                             DaEnumeration* enumeration)
{
    QDomElement type = createTypeElement(document, root, QStringLiteral("opc:EnumeratedType"), node);
    // Enumeration values are encoded as Int32, hence 32 bits for each enumeration whatever its
    // range.
    type.setAttribute(QStringLiteral("LengthInBits"), QStringLiteral("32"));
    for (int i = 0; i < enumeration->childCount(); ++i) {
        const DaEnumValue* entry = enumeration->child(i);
        if (!entry)
            continue;
        QDomElement value = document.createElement(QStringLiteral("opc:EnumeratedValue"));
        value.setAttribute(QStringLiteral("Name"), entry->name());
        // The number stored in the entry is written, not its position, so gaps remain.
        value.setAttribute(QStringLiteral("Value"), QString::number(entry->value()));
        type.appendChild(value);
    }
}
