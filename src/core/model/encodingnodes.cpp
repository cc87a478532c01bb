/*
 * Keeps the encoding objects, description variables and type dictionaries of a namespace's
 * structured DataTypes in line with the chosen options. updateEncodingNodes collects the types
 * below Structure, completes or removes the dictionary side, then settles the JSON encodings;
 * createEncodingNodes equips one new type, with NodeIds the caller may choose. Existing nodes are
 * found by walking forward references in the node graph, so a repeated update adds just what is
 * missing. Node lists are held as QPointer because deleting one node can take others with it.
 * Changes are recorded per namespace in ModifiedNamespaces, partly by the helpers and partly by
 * their callers.
 */
#include "core/model/encodingnodes.h"

#include "core/model/checkedreferences.h"
#include "core/model/datatypehelpers.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/typedictionary.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

namespace {

// The reference types among these are compared for equality, so a link through a subtype of
// HasEncoding or HasDescription is not recognised here.
const UaNodeId StructureId(StandardNodeIds::Structure, 0);
const UaNodeId HasEncodingId(StandardNodeIds::HasEncoding, 0);
const UaNodeId HasDescriptionId(StandardNodeIds::HasDescription, 0);
const UaNodeId DataTypeDescriptionTypeId(StandardNodeIds::DataTypeDescriptionType, 0);
const UaNodeId DataTypeDictionaryTypeId(StandardNodeIds::DataTypeDictionaryType, 0);
const UaNodeId DataTypeEncodingTypeId(StandardNodeIds::DataTypeEncodingType, 0);
const UaNodeId XmlSchemaTypeSystemId(StandardNodeIds::XmlSchema_TypeSystem, 0);
const UaNodeId OpcBinaryTypeSystemId(StandardNodeIds::OPCBinarySchema_TypeSystem, 0);

const QString DefaultBinary = QStringLiteral("Default Binary");
const QString DefaultXml = QStringLiteral("Default XML");
const QString DefaultJson = QStringLiteral("Default JSON");

void markModified(quint16 ns)
{
    ModifiedNamespaces::instance()->setModified(ns);
}

QString typeName(const RoDidiNode* dataType)
{
    return dataType->browseName().name();
}

// The loaded targets of the node's forward references of exactly this type.
QList<QPointer<RoDidiNode>> forwardTargets(RoDidiNode* node, const UaNodeId& referenceTypeId)
{
    QList<QPointer<RoDidiNode>> result;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        // A node's list can also hold references that point at it; comparing the source keeps the
        // forward ones.
        if (!reference || reference->source().data() != node
            || reference->referenceTypeId() != referenceTypeId)
            continue;
        // A reference whose target is not loaded is skipped, so for the callers such an encoding
        // or description does not exist.
        if (RoDidiNode* target = reference->target().data())
            result.append(QPointer<RoDidiNode>(target));
    }
    return result;
}

bool hasForwardReference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    const QList<QPointer<UaReference>> references = source->references();
    for (const QPointer<UaReference>& reference : references) {
        if (reference && reference->source().data() == source && reference->target().data() == target
            && reference->referenceTypeId() == referenceTypeId)
            return true;
    }
    return false;
}

// The variable every description starts from; the caller links and marks it.
RoDidiNode* newDescriptionVariable(RoDidiNode* encoding, const QString& name, const QString& value)
{
    // The NodeId and the BrowseName both take the encoding's namespace, unlike the names of the
    // default encodings, which are in namespace 0.
    const quint16 ns = encoding->nodeId().namespaceIndex();
    RoDidiNode* variable = createNode(RoDidiNode::Variable, uniqueNodeId(RoDidiNode::Variable, ns));
    // The type's attributes serve as defaults, so the copy has to come before the setters below.
    // Without a loaded type node the variable has just what createNode and the setters give it.
    if (RoDidiNode* type = findNode(DataTypeDescriptionTypeId))
        copyNodeAttributes(type, variable, ValueCopyMode::Always, DimensionsCopyMode::Always);
    variable->setBrowseName(UaQualifiedName(name, ns));
    variable->setDisplayName(UaLocalizedText(name, QString()));
    // In OPC UA a ValueRank of -1 means a scalar: the value is one string, not an array.
    variable->setValueRank(-1);
    // Clears the Description, so that text copied from the type node does not end up on each
    // variable.
    variable->setDescription(UaLocalizedText());
    variable->setValue(UaValue(value));
    return variable;
}

void setDescriptionAccess(RoDidiNode* variable)
{
    // Bit 0 alone is CurrentRead: the value can be read but not written.
    variable->setAccessLevel(1);
    variable->setHistorizing(false);
    variable->setMinimumSamplingInterval(0.0);
}

} // namespace

QList<RoDidiNode*> updateEncodingNodes(quint16 namespaceIndex, const EncodingNodeOptions& options)
{
    // A namespace that defines no DataTypes is left untouched, whatever the options ask for.
    if (!namespaceDefinesDataTypes(namespaceIndex))
        return {};
    const QList<QPointer<RoDidiNode>> types = namespaceStructureTypes(namespaceIndex);
    // The removing branch creates nothing: binary or XML encoding objects that are missing stay
    // missing, and those present lose their descriptions but are kept themselves.
    const QList<RoDidiNode*> result = options.withoutDictionary() != EncodingNodeOptions::WithDictionaries
                                          ? removeDictionaryNodes(types)
                                          : createDictionaryNodes(types, options.jsonMode());
    // With AddJson, createDictionaryNodes has already added the JSON encodings, and
    // addJsonEncodings then finds nothing left to do; after removeDictionaryNodes it does the
    // whole work. RemoveJson is handled here in both cases.
    if (options.jsonMode() == EncodingNodeOptions::AddJson)
        addJsonEncodings(types);
    else if (options.jsonMode() == EncodingNodeOptions::RemoveJson)
        removeJsonEncodings(types);
    return result;
}

// Adds without looking for existing encodings, so it is meant to run once for a new DataType; a
// second call would add a second set.
void createEncodingNodes(RoDidiNode* dataType, const EncodingIds& ids)
{
    if (!dataType)
        return;
    const quint16 ns = dataType->nodeId().namespaceIndex();
    RoDidiNode* binary = createDefaultBinaryEncoding(dataType, ids.binary());
    RoDidiNode* xml = createDefaultXmlEncoding(dataType, ids.xml());
    ModelContentInformation* content = ModelContentInformation::instance();
    // Without JSON encodings in the namespace the JSON id of the record goes unused.
    if (content->hasJsonEncoding(ns))
        createDefaultJsonEncoding(dataType, ids.json());
    if (content->hasDictionary(ns)) {
        // A dictionary that is not found is not created here; just the description that belongs in
        // it is left out.
        if (RoDidiNode* dictionary = binaryTypeDictionaryNode(ns))
            createBinaryDescription(dictionary, binary, typeName(dataType));
        if (RoDidiNode* dictionary = xmlTypeDictionaryNode(ns))
            createXmlDescription(dictionary, xml, typeName(dataType));
    }
    // One mark covers everything created above, since neither createEncodingObjectWithId nor
    // createDescriptionInDictionary marks the namespace.
    markModified(ns);
}

QList<QPointer<RoDidiNode>> namespaceStructureTypes(quint16 ns)
{
    QList<QPointer<RoDidiNode>> result;
    RoDidiNode* structure = findNode(StructureId);
    if (!structure)
        return result;

    // Depth first in reference-list order. A subtype reference back to a node
    // on the current path is a loop in the file: reported, not followed.
    ReferenceWalk walk(WalkedReferences::ofTypes({StandardIds::hasSubtype()}, WalkedReferences::ExactTypes));
    // A type reached again over a second path is no loop and is passed over silently.
    walk.setRevisitHandler([](const WalkStep& step, bool onPath) {
        if (!onPath)
            return;
        tracePrintLine(QStringLiteral("Loop in the subtype hierarchy from %1 (%2) back to %3 (%4)")
                           .arg(step.from->browseName().name(), step.from->nodeId().toShortString(),
                                step.node->browseName().name(), step.node->nodeId().toShortString()),
                       0);
    });
    // Structure has its id in namespace 0, so this adds it for that namespace alone, ahead of its
    // subtypes.
    if (structure->nodeId().namespaceIndex() == ns)
        result.append(QPointer<RoDidiNode>(structure));
    walk.run(structure, [&result, ns](const WalkStep& step) {
        if (step.node->nodeId().namespaceIndex() == ns)
            result.append(QPointer<RoDidiNode>(step.node));
        // Types of other namespaces are entered too, as the wanted ones may lie below them: a type
        // of namespace 2 derived from one of namespace 1 is found only this way.
        return WalkAnswer::Enter;
    });
    return result;
}

void findDictionaryNodes(quint16 ns, RoDidiNode*& binary, RoDidiNode*& xml)
{
    RoDidiNode* binarySystem = findNode(OpcBinaryTypeSystemId);
    RoDidiNode* xmlSystem = findNode(XmlSchemaTypeSystemId);
    // The two dictionaries are recognised by different URIs: the binary one by the namespace's
    // own, the XML one by that of its types schema. Both outputs are assigned in any case and are
    // null when nothing matches.
    binary = binarySystem ? findDictionaryNode(binarySystem, namespaceUri(ns)) : nullptr;
    xml = xmlSystem ? findDictionaryNode(xmlSystem, typesSchemaNamespace(ns)) : nullptr;
}

RoDidiNode* findDictionaryNode(RoDidiNode* typeSystem, const QString& namespaceUri)
{
    if (!typeSystem)
        return nullptr;
    // A dictionary may hang below the type system by a subtype of HasComponent; the ids are
    // gathered once, before the loop.
    const QList<UaNodeId> componentTypes = RoDidiNode::subtypeIds(StandardIds::hasComponent(), true);
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    const UaNodeId hasProperty = StandardIds::hasProperty();
    const UaQualifiedName namespaceUriName(QStringLiteral("NamespaceUri"), 0);

    const QList<QPointer<UaReference>> references = typeSystem->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source().data() != typeSystem
            || !componentTypes.contains(reference->referenceTypeId()))
            continue;
        RoDidiNode* candidate = reference->target().data();
        if (!candidate)
            continue;
        // Both facts are collected over the whole inner loop and judged after it, because the type
        // definition and the property may come in either order. They start afresh for each
        // candidate.
        bool isDictionary = false;
        RoDidiNode* uriProperty = nullptr;
        const QList<QPointer<UaReference>> inner = candidate->references();
        for (const QPointer<UaReference>& candidateReference : inner) {
            if (!candidateReference || candidateReference->source().data() != candidate)
                continue;
            if (candidateReference->referenceTypeId() == hasTypeDefinition) {
                // Compares the target id, so the type node itself need not be loaded. A subtype of
                // DataTypeDictionaryType does not count.
                isDictionary = candidateReference->targetId() == DataTypeDictionaryTypeId;
            } else if (candidateReference->referenceTypeId() == hasProperty) {
                RoDidiNode* target = candidateReference->target().data();
                if (target && target->browseName() == namespaceUriName)
                    uriProperty = target;
            }
        }
        // The first match in reference order wins. A dictionary whose NamespaceUri property is
        // absent or not loaded is not recognised.
        if (isDictionary && uriProperty && uriProperty->value().toString() == namespaceUri)
            return candidate;
    }
    return nullptr;
}

QList<QPointer<RoDidiNode>> encodingNodes(RoDidiNode* dataType)
{
    if (!dataType)
        return {};
    return forwardTargets(dataType, HasEncodingId);
}

void classifyEncodingNodes(RoDidiNode* dataType, RoDidiNode*& binary, RoDidiNode*& xml, RoDidiNode*& json)
{
    const QList<QPointer<RoDidiNode>> encodings = encodingNodes(dataType);
    for (const QPointer<RoDidiNode>& encoding : encodings) {
        if (!encoding)
            continue;
        // The namespace index has to match as well: "Default Binary" in namespace 1 is not taken
        // for the binary encoding.
        const UaQualifiedName name = encoding->browseName();
        if (name == UaQualifiedName(DefaultBinary, 0))
            binary = encoding.data();
        else if (name == UaQualifiedName(DefaultXml, 0))
            xml = encoding.data();
        else if (name == UaQualifiedName(DefaultJson, 0))
            json = encoding.data();
    }
}

QPointer<RoDidiNode> descriptionNode(RoDidiNode* encoding)
{
    if (!encoding)
        return nullptr;
    const QList<QPointer<RoDidiNode>> descriptions = forwardTargets(encoding, HasDescriptionId);
    // With several descriptions the first in reference order is used; deleteDescriptionNodes, in
    // contrast, deletes them all.
    return descriptions.isEmpty() ? QPointer<RoDidiNode>() : descriptions.first();
}

// Used by the update path. It marks the namespace modified and sets the symbolic name itself,
// while createEncodingObjectWithId leaves both to its callers.
QPointer<RoDidiNode> createEncodingObject(RoDidiNode* dataType, const UaQualifiedName& browseName)
{
    if (!dataType)
        return nullptr;
    const quint16 ns = dataType->nodeId().namespaceIndex();
    // The NodeId is allocated in the DataType's namespace, even though the BrowseName normally
    // carries namespace 0.
    RoDidiNode* encoding = createNode(RoDidiNode::Object, uniqueNodeId(RoDidiNode::Object, ns));
    // Copied first, so that the names and the EventNotifier set below replace what comes from the
    // type node.
    if (RoDidiNode* type = findNode(DataTypeEncodingTypeId))
        copyNodeAttributes(type, encoding, ValueCopyMode::Always, DimensionsCopyMode::Always);
    encoding->setDisplayName(UaLocalizedText(browseName.name(), QString()));
    encoding->setBrowseName(browseName);
    encoding->setSymbolicName(encodingSymbolicName(browseName));
    encoding->setEventNotifier(0);
    addReferenceChecked(dataType, encoding, HasEncodingId);
    encoding->setTypeDefinitionId(DataTypeEncodingTypeId);
    markModified(encoding->nodeId().namespaceIndex());
    return encoding;
}

// The variable is linked to its encoding only. The caller marks the namespace and ties the
// variable to a dictionary with linkDescriptionToDictionary.
QPointer<RoDidiNode> createDescriptionVariable(RoDidiNode* encoding, const QString& name, const QString& value)
{
    if (!encoding)
        return nullptr;
    RoDidiNode* variable = newDescriptionVariable(encoding, name, value);
    variable->setTypeDefinitionId(DataTypeDescriptionTypeId);
    setDescriptionAccess(variable);
    addReferenceChecked(encoding, variable, HasDescriptionId);
    return variable;
}

void linkDescriptionToDictionary(QPointer<RoDidiNode> dictionary, QPointer<RoDidiNode> description)
{
    if (!dictionary || !description)
        return;
    // Each update passes existing descriptions through here again; without this test every run
    // would add another HasComponent reference and mark the namespace modified.
    if (hasForwardReference(dictionary.data(), description.data(), StandardIds::hasComponent()))
        return;
    addReferenceChecked(dictionary.data(), description.data(), StandardIds::hasComponent());
    // The dictionary becomes the model parent, so the description goes with it when the dictionary
    // is deleted.
    description->setModelParent(dictionary.data());
    markModified(description->nodeId().namespaceIndex());
}

void deleteDescriptionNodes(RoDidiNode* encoding)
{
    if (!encoding)
        return;
    // Collected first: each deletion takes its reference out of the list.
    const QList<QPointer<RoDidiNode>> descriptions = forwardTargets(encoding, HasDescriptionId);
    for (const QPointer<RoDidiNode>& description : descriptions) {
        // A description may already be gone if an earlier deletion in this loop took it along; the
        // QPointer is then null.
        if (!description)
            continue;
        // The namespace is read from the node, so the mark has to come before the deletion.
        markModified(description->nodeId().namespaceIndex());
        delete description.data();
    }
}

QList<RoDidiNode*> createDictionaryNodes(const QList<QPointer<RoDidiNode>>& types, int jsonMode)
{
    QList<RoDidiNode*> result;
    RoDidiNode* first = nullptr;
    // The first type still alive supplies the namespace for the whole list, so the types are
    // expected to share one. An empty list, or one with null entries only, changes nothing.
    for (const QPointer<RoDidiNode>& type : types) {
        if (type) {
            first = type.data();
            break;
        }
    }
    if (!first)
        return result;
    const quint16 ns = first->nodeId().namespaceIndex();
    RoDidiNode* binaryDictionary = nullptr;
    RoDidiNode* xmlDictionary = nullptr;
    findDictionaryNodes(ns, binaryDictionary, xmlDictionary);
    if (!binaryDictionary) {
        createTypeDictionary(ns, binaryDictionary, xmlDictionary);
        // The type systems are reported only when a dictionary was just created. Descriptions
        // added to an existing dictionary leave their direct children unchanged, and the result
        // stays empty.
        if (binaryDictionary || xmlDictionary) {
            if (RoDidiNode* system = findNode(OpcBinaryTypeSystemId))
                result.append(system);
            if (RoDidiNode* system = findNode(XmlSchemaTypeSystemId))
                result.append(system);
            markModified(ns);
        }
    }
    // A guard is null when its dictionary does not exist; the descriptions are still created then,
    // but stay unlinked.
    const QPointer<RoDidiNode> binaryGuard(binaryDictionary);
    const QPointer<RoDidiNode> xmlGuard(xmlDictionary);

    for (const QPointer<RoDidiNode>& type : types) {
        if (!type)
            continue;
        // These have to start as null, because classifyEncodingNodes leaves an output alone when
        // it finds no such encoding.
        RoDidiNode* binary = nullptr;
        RoDidiNode* xml = nullptr;
        RoDidiNode* json = nullptr;
        classifyEncodingNodes(type.data(), binary, xml, json);
        if (!binary) {
            binary = createEncodingObject(type.data(), UaQualifiedName(DefaultBinary, 0)).data();
            markModified(ns);
        }
        if (!xml) {
            xml = createEncodingObject(type.data(), UaQualifiedName(DefaultXml, 0)).data();
            markModified(ns);
        }
        if (!json && jsonMode == EncodingNodeOptions::AddJson) {
            createEncodingObject(type.data(), UaQualifiedName(DefaultJson, 0));
            markModified(ns);
        }
        // An encoding created just above has no description yet, so it gets one below like an old
        // encoding that lacks it.
        QPointer<RoDidiNode> binaryDescription = descriptionNode(binary);
        QPointer<RoDidiNode> xmlDescription = descriptionNode(xml);
        const QString name = typeName(type.data());
        if (!binaryDescription) {
            // For a type named Point the binary description holds "Point" and the XML one
            // "//xs:element[@name='Point']"; both variables are named Point.
            binaryDescription = createDescriptionVariable(binary, name, name);
            markModified(ns);
        }
        if (!xmlDescription) {
            xmlDescription = createDescriptionVariable(xml, name, xmlDescriptionValue(name));
            markModified(ns);
        }
        // Existing descriptions are linked too, so those without a dictionary get one as soon as
        // it is there.
        if (binaryGuard)
            linkDescriptionToDictionary(binaryGuard, binaryDescription);
        if (xmlGuard)
            linkDescriptionToDictionary(xmlGuard, xmlDescription);
    }
    return result;
}

QList<RoDidiNode*> removeDictionaryNodes(const QList<QPointer<RoDidiNode>>& types)
{
    QList<RoDidiNode*> result;
    RoDidiNode* first = nullptr;
    for (const QPointer<RoDidiNode>& type : types) {
        if (type) {
            first = type.data();
            break;
        }
    }
    if (!first)
        return result;
    const quint16 ns = first->nodeId().namespaceIndex();
    RoDidiNode* binaryDictionary = nullptr;
    RoDidiNode* xmlDictionary = nullptr;
    findDictionaryNodes(ns, binaryDictionary, xmlDictionary);
    // The XML dictionary is held by a guard: in a damaged model it could be a
    // model child of the binary one and go with it.
    const QPointer<RoDidiNode> xmlGuard(xmlDictionary);
    if (binaryDictionary) {
        // Marked first, as the node cannot be asked for its namespace after the deletion.
        markModified(binaryDictionary->nodeId().namespaceIndex());
        delete binaryDictionary;
        if (RoDidiNode* system = findNode(OpcBinaryTypeSystemId))
            result.append(system);
    }
    // The raw pointer is only compared with null and tells that an XML dictionary existed; the
    // guard tells whether it is still alive. The XML type system is thus reported even if the
    // dictionary went with the binary one.
    if (xmlDictionary) {
        if (xmlGuard) {
            markModified(xmlGuard->nodeId().namespaceIndex());
            delete xmlGuard.data();
        }
        if (RoDidiNode* system = findNode(XmlSchemaTypeSystemId))
            result.append(system);
    }
    // Catches descriptions that were not model children of a deleted dictionary. It also runs when
    // no dictionary was found, and the encoding objects stay.
    for (const QPointer<RoDidiNode>& type : types) {
        if (!type)
            continue;
        const QList<QPointer<RoDidiNode>> encodings = encodingNodes(type.data());
        for (const QPointer<RoDidiNode>& encoding : encodings)
            deleteDescriptionNodes(encoding.data());
    }
    return result;
}

void addJsonEncodings(const QList<QPointer<RoDidiNode>>& types)
{
    const UaQualifiedName jsonName(DefaultJson, 0);
    for (const QPointer<RoDidiNode>& type : types) {
        if (!type)
            continue;
        bool hasJson = false;
        const QList<QPointer<RoDidiNode>> encodings = encodingNodes(type.data());
        for (const QPointer<RoDidiNode>& encoding : encodings) {
            if (encoding && encoding->browseName() == jsonName) {
                hasJson = true;
                break;
            }
        }
        // createEncodingObject marks the namespace itself. JSON encodings get no description
        // variable.
        if (!hasJson)
            createEncodingObject(type.data(), jsonName);
    }
}

void removeJsonEncodings(const QList<QPointer<RoDidiNode>>& types)
{
    const UaQualifiedName jsonName(DefaultJson, 0);
    for (const QPointer<RoDidiNode>& type : types) {
        if (!type)
            continue;
        const QList<QPointer<RoDidiNode>> encodings = encodingNodes(type.data());
        // The list is separate from the node's own references, so deleting an encoding does not
        // disturb this walk.
        for (const QPointer<RoDidiNode>& encoding : encodings) {
            if (encoding && encoding->browseName() == jsonName) {
                markModified(encoding->nodeId().namespaceIndex());
                delete encoding.data();
                break;
            }
        }
    }
}

QString encodingSymbolicName(const UaQualifiedName& browseName)
{
    if (browseName == UaQualifiedName(DefaultBinary, 0))
        return QStringLiteral("DefaultBinary");
    if (browseName == UaQualifiedName(DefaultXml, 0))
        return QStringLiteral("DefaultXml");
    if (browseName == UaQualifiedName(DefaultJson, 0))
        return QStringLiteral("DefaultJson");
    // Any other name, or one of these three in another namespace, has no symbolic name here.
    return QString();
}

QString xmlDescriptionValue(const QString& typeName)
{
    return QStringLiteral("//xs:element[@name='%1']").arg(typeName);
}

// Leaves the symbolic name to the three createDefault functions and the modified mark to
// createEncodingNodes.
RoDidiNode* createEncodingObjectWithId(const UaNodeId& nodeId, const QString& browseNameText,
                                       RoDidiNode* dataType)
{
    if (!dataType)
        return nullptr;
    const quint16 ns = dataType->nodeId().namespaceIndex();
    UaNodeId id = nodeId;
    if (!id.isNull() && findNode(id)) {
        // A node that is not in the registry would be lost on saving.
        const UaNodeId freeId = uniqueNodeId(RoDidiNode::Object, ns);
        tracePrintLine(QStringLiteral("NodeId %1 for the encoding %2 of %3 is already in use; %4 is used instead")
                           .arg(id.toShortString(), browseNameText, typeName(dataType),
                                freeId.toShortString()),
                       0);
        id = freeId;
    }
    // A null id is allocated in the DataType's namespace: for a type in namespace 2 the encoding
    // lands in namespace 2. A free id given by the caller is used as it is, even if its namespace
    // differs.
    if (id.isNull())
        id = uniqueNodeId(RoDidiNode::Object, ns);
    RoDidiNode* encoding = createNode(RoDidiNode::Object, id);
    if (RoDidiNode* type = findNode(DataTypeEncodingTypeId))
        copyNodeAttributes(type, encoding, ValueCopyMode::Always, DimensionsCopyMode::Always);
    encoding->setDisplayName(UaLocalizedText(browseNameText, QString()));
    encoding->setBrowseName(UaQualifiedName(browseNameText, 0));
    encoding->setEventNotifier(0);
    addReferenceChecked(dataType, encoding, HasEncodingId);
    encoding->setTypeDefinitionId(DataTypeEncodingTypeId);
    return encoding;
}

RoDidiNode* createDefaultBinaryEncoding(RoDidiNode* dataType, const UaNodeId& nodeId)
{
    RoDidiNode* encoding = createEncodingObjectWithId(nodeId, DefaultBinary, dataType);
    if (encoding)
        encoding->setSymbolicName(QStringLiteral("DefaultBinary"));
    return encoding;
}

RoDidiNode* createDefaultXmlEncoding(RoDidiNode* dataType, const UaNodeId& nodeId)
{
    RoDidiNode* encoding = createEncodingObjectWithId(nodeId, DefaultXml, dataType);
    if (encoding)
        encoding->setSymbolicName(QStringLiteral("DefaultXml"));
    return encoding;
}

RoDidiNode* createDefaultJsonEncoding(RoDidiNode* dataType, const UaNodeId& nodeId)
{
    RoDidiNode* encoding = createEncodingObjectWithId(nodeId, DefaultJson, dataType);
    if (encoding)
        encoding->setSymbolicName(QStringLiteral("DefaultJson"));
    return encoding;
}

// Unlike createDescriptionVariable, this needs a dictionary and ties the variable to it at once;
// if either node is null, no variable is created. The caller marks the namespace.
void createDescriptionInDictionary(RoDidiNode* dictionary, RoDidiNode* encoding, const QString& name,
                                   const QString& value)
{
    if (!dictionary || !encoding)
        return;
    RoDidiNode* variable = newDescriptionVariable(encoding, name, value);
    addReferenceChecked(dictionary, variable, StandardIds::hasComponent());
    variable->setModelParent(dictionary);
    variable->setTypeDefinitionId(DataTypeDescriptionTypeId);
    setDescriptionAccess(variable);
    addReferenceChecked(encoding, variable, HasDescriptionId);
}

void createBinaryDescription(RoDidiNode* dictionary, RoDidiNode* encoding, const QString& typeName)
{
    // The type name serves twice, as the variable's name and as its value.
    createDescriptionInDictionary(dictionary, encoding, typeName, typeName);
}

void createXmlDescription(RoDidiNode* dictionary, RoDidiNode* encoding, const QString& typeName)
{
    // The name stays the plain type name; only the value becomes the XPath expression that selects
    // the type's schema element.
    createDescriptionInDictionary(dictionary, encoding, typeName, xmlDescriptionValue(typeName));
}
