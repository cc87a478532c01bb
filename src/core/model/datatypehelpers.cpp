/*
 * Answers questions about DataTypes and builds structure definitions for them. Most lookups start
 * from a NodeId, find the node in the registry and read its definition, properties or references;
 * a node that is not loaded gives null, zero, false or an empty result. Two kinds of walk climb
 * the supertypes, one to collect structure fields and one to find the built-in kind of a value,
 * and both remember the nodes they passed so that a loop ends them. The dictionary functions at
 * the end find a namespace's type dictionaries by URI, so changing that URI needs the order kept
 * in updateDictionaryNamespaceUri.
 */
#include "core/model/datatypehelpers.h"

#include "core/model/namespacemetadata.h"
#include "core/model/noderegistry.h"
#include "core/model/standardstructurecallpoints.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/daenumeration.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace {

const UaNodeId StructureId(StandardNodeIds::Structure, 0);
const UaNodeId BaseDataTypeId(StandardNodeIds::BaseDataType, 0);
const UaNodeId HasEncodingId(StandardNodeIds::HasEncoding, 0);

void traceSupertypeLoop(const UaNodeId& start)
{
    tracePrintLine(QStringLiteral("Loop in the supertypes of %1").arg(start.toShortString()), 0);
}

// Visits the DataType and its supertypes up to (not including) Structure,
// each once; the walk also ends at a node that is not a DataType.
void walkStructureChain(RoDidiNode* dataType, const std::function<void(UaDataType*)>& visit)
{
    VisitedNodes passed;
    RoDidiNode* node = dataType;
    while (node && node->nodeId() != StructureId) {
        auto* type = dynamic_cast<UaDataType*>(node);
        if (!type)
            return;
        // If A has supertype B and B has supertype A, visit sees A, then B, and the third round
        // finds A again, traces the loop and stops. Sums built on the walk therefore count each
        // type once even in a broken model.
        if (passed.contains(type)) {
            traceSupertypeLoop(dataType->nodeId());
            return;
        }
        passed.insert(type);
        visit(type);
        node = type->supertype();
    }
}

// Only plain structure definitions, unions excluded.
DaStructure* plainStructure(const UaDataType* type)
{
    // The definition type is asked before the cast, because DaUnion derives from DaStructure and
    // would pass the cast alone.
    DaAbstractEncoding* definition = type->definition();
    if (!definition || definition->definitionType() != DaAbstractEncoding::Structure)
        return nullptr;
    return dynamic_cast<DaStructure*>(definition);
}

// Decides namespace 0 types by number, so they are answered even when their nodes are not loaded.
// Number, Integer and UInteger cover several built-in types and therefore map to Variant;
// valueFitsVariable narrows them again. Enumeration has no entry and is recognised by the kind of
// the DataType instead.
const QHash<quint32, int>& builtInValueTypes()
{
    static const QHash<quint32, int> table = {
        {StandardNodeIds::Boolean, UaValue::Bool},
        {StandardNodeIds::SByte, UaValue::Int8},
        {StandardNodeIds::Byte, UaValue::Byte},
        {StandardNodeIds::Int16, UaValue::Int16},
        {StandardNodeIds::UInt16, UaValue::UInt16},
        {StandardNodeIds::Int32, UaValue::Int32},
        {StandardNodeIds::UInt32, UaValue::UInt32},
        {StandardNodeIds::Int64, UaValue::Int64},
        {StandardNodeIds::UInt64, UaValue::UInt64},
        {StandardNodeIds::Float, UaValue::Float},
        {StandardNodeIds::Double, UaValue::Double},
        {StandardNodeIds::String, UaValue::String},
        {StandardNodeIds::DateTime, UaValue::DateTime},
        {StandardNodeIds::Guid, UaValue::Guid},
        {StandardNodeIds::ByteString, UaValue::ByteString},
        {StandardNodeIds::XmlElement, UaValue::XmlElement},
        {StandardNodeIds::NodeId, UaValue::NodeId},
        {StandardNodeIds::ExpandedNodeId, UaValue::ExpandedNodeId},
        {StandardNodeIds::StatusCode, UaValue::StatusCode},
        {StandardNodeIds::QualifiedName, UaValue::QualifiedName},
        {StandardNodeIds::LocalizedText, UaValue::LocalizedText},
        {StandardNodeIds::Structure, UaValue::ExtensionObject},
        {StandardNodeIds::DataValue, UaValue::DataValue},
        {StandardNodeIds::BaseDataType, UaValue::Variant},
        {StandardNodeIds::DiagnosticInfo, UaValue::DiagnosticInfo},
        {StandardNodeIds::Number, UaValue::Variant},
        {StandardNodeIds::Integer, UaValue::Variant},
        {StandardNodeIds::UInteger, UaValue::Variant},
        {StandardNodeIds::EUInformation, UaValue::ExtensionObject},
        {StandardNodeIds::ImageBMP, UaValue::ByteString},
        {StandardNodeIds::ImageGIF, UaValue::ByteString},
        {StandardNodeIds::ImageJPG, UaValue::ByteString},
        {StandardNodeIds::ImagePNG, UaValue::ByteString},
    };
    return table;
}

// The identifier of a namespace-0 NodeId as a number; text identifiers
// count by their conversion, GUIDs as 0.
quint32 identifierNumber(const UaNodeId& id)
{
    switch (id.identifierType()) {
    case UaNodeId::Numeric: return id.numericIdentifier();
    case UaNodeId::String: return QVariant(id.stringIdentifier()).toUInt();
    case UaNodeId::Opaque: return QVariant(id.opaqueIdentifier()).toUInt();
    default: return 0;
    }
}

// Returns the first match in list order, whereas encodingIdsOfDataType lets the last of equal
// names win. The result is null when the DataType is null or no loaded encoding node has that name
// in namespace 0.
UaNodeId defaultEncodingId(RoDidiNode* dataType, const QString& encodingName)
{
    if (!dataType)
        return UaNodeId();
    const UaQualifiedName name(encodingName, 0);
    const QList<QPointer<UaReference>> list = dataType->references();
    for (const QPointer<UaReference>& entry : list) {
        const UaReference* r = entry.data();
        if (!r || r->referenceTypeId() != HasEncodingId || r->source().data() != dataType)
            continue;
        const RoDidiNode* target = r->target().data();
        if (target && target->browseName() == name)
            return r->targetId();
    }
    return UaNodeId();
}

} // namespace

bool isEnumerationDataType(const UaNodeId& dataTypeId)
{
    const auto* type = dynamic_cast<const UaDataType*>(findNode(dataTypeId));
    return type && type->isEnumeration();
}

// First means first in the definition, not lowest: an enumeration that lists 5 and then 1 gives 5.
// The 0 for a missing or empty enumeration looks the same as a real first value of 0.
int firstEnumValue(const UaNodeId& dataTypeId)
{
    const auto* enumeration = dynamic_cast<const DaEnumeration*>(dataTypeDefinition(dataTypeId));
    if (!enumeration || enumeration->childCount() == 0)
        return 0;
    return enumeration->child(0)->value();
}

DaAbstractEncoding* dataTypeDefinition(const UaNodeId& dataTypeId)
{
    const auto* type = dynamic_cast<const UaDataType*>(findNode(dataTypeId));
    return type ? type->definition() : nullptr;
}

// Unions are returned too, since DaUnion derives from DaStructure. Code that must leave them out
// has to check the definition type, as plainStructure does.
DaStructure* dataTypeStructure(const UaNodeId& dataTypeId)
{
    return dynamic_cast<DaStructure*>(dataTypeDefinition(dataTypeId));
}

// The result is never null and holds no fields: an unloaded DataType merely leaves the name unset.
// Nothing here keeps the new object, so it is the caller's to delete or hand on.
DaStructure* createStructureDefinition(const UaNodeId& dataTypeId)
{
    auto* structure = new DaStructure();
    if (const RoDidiNode* node = findNode(dataTypeId))
        structure->setName(node->browseName());
    return structure;
}

// Appends to whatever fields the destination already has. The return value is the number of fields
// in the source, also when the destination is null and nothing is copied, so the function can
// serve as a plain count.
int copyStructureFields(DaStructure* source, DaStructure* destination)
{
    if (!source)
        return 0;
    const int count = source->childCount();
    if (!destination)
        return count;
    for (int i = 0; i < count; ++i) {
        const DaField* field = source->child(i);
        // Each field is a new object, so the two definitions share none and can be edited or
        // deleted separately.
        auto* copy = new DaField(field->name());
        copy->setDataTypeId(field->dataTypeId());
        copy->setDescription(field->description());
        copy->setSymbolicName(field->symbolicName());
        copy->setValueRank(field->valueRank());
        destination->addChild(copy);
    }
    return count;
}

namespace {

// The caller chooses the kind of definition by the empty object it passes as result; the same
// steps then fill a structure or a union.
DaStructure* copiedDefinition(DaStructure* source, DaStructure* result)
{
    result->setName(source->name());
    result->setSymbolicName(source->symbolicName());
    copyStructureFields(source, result);
    return result;
}

} // namespace

// The source stays unchanged and is not deleted; the caller receives a second, independent
// definition. A null source gives null.
DaStructure* toStructureDefinition(DaStructure* source)
{
    return source ? copiedDefinition(source, new DaStructure()) : nullptr;
}

DaStructure* toUnionDefinition(DaStructure* source)
{
    return source ? copiedDefinition(source, new DaUnion()) : nullptr;
}

int valueTypeOfDataType(const UaNodeId& dataTypeId)
{
    bool traced = false;
    return valueTypeOfDataType(dataTypeId, traced);
}

// traced reports that a message about a wrong node or a loop was already written, so a caller can
// avoid a second one. It is only ever set to true here and must be initialised by the caller.
int valueTypeOfDataType(const UaNodeId& dataTypeId, bool& traced)
{
    // Along the supertypes until a built-in type or a kind decides.
    VisitedNodes passed;
    UaNodeId id = dataTypeId;
    for (;;) {
        // The table is asked before the registry, and again for each supertype. Duration, for
        // example, has no entry, so its node is looked up; its supertype Double is in the table
        // and decides the result.
        if (id.namespaceIndex() == 0) {
            const auto found = builtInValueTypes().constFind(identifierNumber(id));
            if (found != builtInValueTypes().cend())
                return found.value();
        }
        RoDidiNode* node = findNode(id);
        if (!node)
            return UaValue::Null;
        const auto* type = dynamic_cast<const UaDataType*>(node);
        if (!type) {
            tracePrintLine(QStringLiteral("Type %1 is not a DataType").arg(id.toShortString()), 1);
            traced = true;
            return UaValue::Null;
        }
        if (passed.contains(type)) {
            traceSupertypeLoop(dataTypeId);
            traced = true;
            return UaValue::Null;
        }
        passed.insert(type);
        // A structure or enumeration is decided by its own kind, without climbing to the root of
        // its branch.
        switch (type->dataTypeKind()) {
        case UaDataType::Structure: return UaValue::ExtensionObject;
        case UaDataType::Enumeration: return UaValue::Enumeration;
        default: break;
        }
        const RoDidiNode* super = type->supertype();
        // The climb has to stop before BaseDataType, because the table maps that to Variant and a
        // type of unknown kind would then seem to accept values of any type. BaseDataType passed
        // in directly still gives Variant.
        if (!super || super->nodeId() == BaseDataTypeId)
            return UaValue::Null;
        id = super->nodeId();
    }
}

bool valueFitsVariable(const UaValue& value, const UaNodeId& dataTypeId, qint32 valueRank)
{
    if (value.isNull())
        return false;
    const bool array = value.arrayType() == UaValue::Array;
    // Rank -1 refuses arrays and ranks from 1 upwards demand one. With -2, which allows any shape,
    // neither test applies.
    if ((valueRank == -1 && array) || (valueRank >= 1 && !array))
        return false;
    const int expected = valueTypeOfDataType(dataTypeId);
    const int actual = value.valueType();
    switch (expected) {
    // A DataType whose kind cannot be told fits nothing, so false alone does not prove the value
    // wrong; isValueTypeKnown separates the two cases.
    case UaValue::Null: return false;
    // OPC UA encodes enumeration values as Int32, so a value that was read as a plain Int32 is
    // accepted as well.
    case UaValue::Enumeration: return actual == UaValue::Enumeration || actual == UaValue::Int32;
    case UaValue::ExtensionObject: {
        if (actual != UaValue::ExtensionObject)
            return false;
        // For arrays only the kind is compared; the types of the single elements are not looked
        // at.
        if (array)
            return true;
        const UaExtensionObject object = value.toExtensionObject();
        const RoDidiNode* objectType = findNode(object.dataTypeId());
        // A scalar object is refused only if it is decoded and its DataType is loaded but not
        // accepted by isSubtypeOf. With an undecoded body or an unloaded type there is nothing to
        // judge by, and the value passes.
        return object.encoding() != UaExtensionObject::DecodedEncoding || !objectType
               || objectType->isSubtypeOf(dataTypeId, true);
    }
    case UaValue::Variant: {
        // For a variable of DataType Integer an Int16 fits and a UInt16 does not; for UInteger it
        // is the other way round, and Number takes both as well as Float and Double.
        const auto among = [actual](std::initializer_list<int> kinds) {
            return std::find(kinds.begin(), kinds.end(), actual) != kinds.end();
        };
        const std::initializer_list<int> signedKinds{UaValue::Int8, UaValue::Int16, UaValue::Int32, UaValue::Int64};
        const std::initializer_list<int> unsignedKinds{UaValue::Byte, UaValue::UInt16, UaValue::UInt32,
                                                       UaValue::UInt64};
        if (dataTypeId == UaNodeId(StandardNodeIds::Integer, 0))
            return among(signedKinds);
        if (dataTypeId == UaNodeId(StandardNodeIds::UInteger, 0))
            return among(unsignedKinds);
        if (dataTypeId == UaNodeId(StandardNodeIds::Number, 0))
            return among(signedKinds) || among(unsignedKinds) || actual == UaValue::Double
                   || actual == UaValue::Float;
        return true;
    }
    default: return actual == expected;
    }
}

// A type with 3 fields whose supertype has 2 gives 5. A union on the way adds nothing but does not
// end the walk, and a null node gives 0.
int fieldCountWithSupertypes(RoDidiNode* dataType)
{
    int count = 0;
    walkStructureChain(dataType, [&](UaDataType* type) {
        if (const DaStructure* structure = plainStructure(type))
            count += structure->childCount();
    });
    return count;
}

int optionalFieldCountWithSupertypes(RoDidiNode* dataType)
{
    int count = 0;
    walkStructureChain(dataType, [&](UaDataType* type) {
        if (const DaStructure* structure = plainStructure(type))
            count += structure->optionalFieldCount();
    });
    return count;
}

// The type's own fields come first, then those of each supertype in turn: a type with field c
// below a supertype with a and b gives c, a, b. The entries are symbolic names, and repeated or
// empty ones are kept.
QStringList structureFieldNames(RoDidiNode* dataType)
{
    QStringList names;
    walkStructureChain(dataType, [&](UaDataType* type) {
        if (const DaStructure* structure = plainStructure(type)) {
            for (int i = 0; i < structure->childCount(); ++i)
                names.append(structure->child(i)->symbolicName());
        }
    });
    return names;
}

RoDidiNode* enumStringsProperty(const UaNodeId& dataTypeId)
{
    const RoDidiNode* node = findNode(dataTypeId);
    return node ? node->property(UaQualifiedName(QStringLiteral("EnumStrings"), 0)).data() : nullptr;
}

RoDidiNode* enumValuesProperty(const UaNodeId& dataTypeId)
{
    const RoDidiNode* node = findNode(dataTypeId);
    return node ? node->property(UaQualifiedName(QStringLiteral("EnumValues"), 0)).data() : nullptr;
}

// EnumStrings is used as a list indexed by the value: with three entries, 0 to 2 give a text,
// while 3 and -1 give an empty one. EnumValues is consulted only if the DataType has no
// EnumStrings property, not when the index misses.
QString enumValueText(const UaNodeId& dataTypeId, int value)
{
    if (const RoDidiNode* strings = enumStringsProperty(dataTypeId)) {
        // Kept in a local variable because the list below is held by reference and may belong to
        // it.
        const UaValue texts = strings->value();
        const QList<UaLocalizedText>& list = texts.localizedTexts();
        return value >= 0 && value < list.size() ? list.at(value).text() : QString();
    }
    if (const RoDidiNode* values = enumValuesProperty(dataTypeId))
        return enumValuesDisplayName(values->value(), value);
    return QString();
}

UaNodeId defaultXmlEncodingId(RoDidiNode* dataType)
{
    return defaultEncodingId(dataType, QStringLiteral("Default XML"));
}

UaNodeId defaultBinaryEncodingId(RoDidiNode* dataType)
{
    return defaultEncodingId(dataType, QStringLiteral("Default Binary"));
}

// Follows HasEncoding backwards: the encoding node's own list is searched for references that have
// it as target, and the first loaded source is returned. That source is not checked to be a
// DataType.
RoDidiNode* dataTypeOfEncoding(const UaNodeId& encodingId)
{
    RoDidiNode* encoding = findNode(encodingId);
    if (!encoding)
        return nullptr;
    const QList<QPointer<UaReference>> list = encoding->references();
    for (const QPointer<UaReference>& entry : list) {
        const UaReference* r = entry.data();
        if (!r || r->referenceTypeId() != HasEncodingId || r->target().data() != encoding)
            continue;
        if (RoDidiNode* source = r->source().data())
            return source;
    }
    return nullptr;
}

// Goes through the components of the type system node and returns the first one that has the
// dictionary type definition and also names the namespace. The test for a binary dictionary comes
// first for the XML type system too, so without one the XML lookup gives null as well.
RoDidiNode* typeDictionaryNode(const UaNodeId& typeSystemId, quint16 namespaceIndex)
{
    if (!hasBinaryDictionaryNode(namespaceIndex))
        return nullptr;
    RoDidiNode* typeSystem = findNode(typeSystemId);
    if (!typeSystem)
        return nullptr;
    const QString uri = namespaceUri(namespaceIndex);
    const QString schemaNamespace = typesSchemaNamespace(namespaceIndex);
    const QString baseTypesNamespace = typesSchemaNamespace(0);
    // Subtypes of HasComponent are accepted, so a dictionary attached by a more specific reference
    // is found too.
    const QList<UaNodeId> componentTypes = RoDidiNode::subtypeIds(StandardIds::hasComponent(), true);
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    const UaNodeId hasProperty = StandardIds::hasProperty();
    const UaQualifiedName namespaceUriName(QStringLiteral("NamespaceUri"), 0);

    const QList<QPointer<UaReference>> list = typeSystem->references();
    for (const QPointer<UaReference>& entry : list) {
        const UaReference* r = entry.data();
        if (!r || r->source().data() != typeSystem || !componentTypes.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* dictionary = r->target().data();
        if (!dictionary)
            continue;
        // Both facts are gathered over the whole list before they are judged, because the type
        // definition and the property may come in either order.
        bool isDictionary = false;
        bool namesNamespace = false;
        const QList<QPointer<UaReference>> inner = dictionary->references();
        for (const QPointer<UaReference>& innerEntry : inner) {
            const UaReference* d = innerEntry.data();
            if (!d || d->source().data() != dictionary)
                continue;
            const RoDidiNode* target = d->target().data();
            if (!target)
                continue;
            if (d->referenceTypeId() == hasTypeDefinition) {
                isDictionary = target->nodeId() == UaNodeId(StandardNodeIds::DataTypeDictionaryType, 0);
            } else if (d->referenceTypeId() == hasProperty && target->browseName() == namespaceUriName) {
                const QString text = target->value().toString();
                // The property may hold the namespace URI itself or the schema namespace derived
                // from it; updateDictionaryNamespaceUri writes the first into the binary
                // dictionary and the second into the XML one.
                namesNamespace = text == uri || text == schemaNamespace
                                 || (namespaceIndex == 0 && text == baseTypesNamespace);
            }
        }
        if (isDictionary && namesNamespace)
            return dictionary;
    }
    return nullptr;
}

RoDidiNode* binaryTypeDictionaryNode(quint16 namespaceIndex)
{
    return typeDictionaryNode(UaNodeId(StandardNodeIds::OPCBinarySchema_TypeSystem, 0), namespaceIndex);
}

RoDidiNode* xmlTypeDictionaryNode(quint16 namespaceIndex)
{
    return typeDictionaryNode(UaNodeId(StandardNodeIds::XmlSchema_TypeSystem, 0), namespaceIndex);
}

// Changes an existing property only; a node without NamespaceUri is left as it is and gets none.
void setNamespaceUriProperty(RoDidiNode* node, const QString& uri)
{
    if (!node)
        return;
    if (RoDidiNode* property = node->property(UaQualifiedName(QStringLiteral("NamespaceUri"), 0)).data())
        property->setValue(UaValue(uri));
}

void updateDictionaryNamespaceUri(quint16 namespaceIndex, const QString& newUri)
{
    // Both are found while the namespace still has its old URI.
    const QPointer<RoDidiNode> binaryDictionary = binaryTypeDictionaryNode(namespaceIndex);
    const QPointer<RoDidiNode> xmlDictionary = xmlTypeDictionaryNode(namespaceIndex);
    // From here until setNamespaceUri the property and the namespace table disagree, so a new
    // dictionary lookup in between could miss. The pointers fetched above are used throughout
    // instead.
    setNamespaceUriProperty(binaryDictionary.data(), newUri);
    renameNamespaceMetadataNode(namespaceIndex, newUri);
    setNamespaceUri(namespaceIndex, newUri);
    // typesSchemaNamespace takes the index and not the URI, so it is asked only after the table
    // holds the new one; any earlier and the XML dictionary would get the old schema namespace.
    setNamespaceUriProperty(xmlDictionary.data(), typesSchemaNamespace(namespaceIndex));
    const UaLocalizedText description(QStringLiteral("Collects the data type descriptions of %1").arg(newUri),
                                      QString());
    // Either dictionary may be missing; the one that exists still gets the new description.
    for (RoDidiNode* dictionary : {binaryDictionary.data(), xmlDictionary.data()}) {
        if (dictionary)
            dictionary->setDescription(description);
    }
}
