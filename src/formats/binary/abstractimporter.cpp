/*
 * Repairs and completes the nodes of a model after reading. Some methods take one node; others
 * find the model's namespace through modelNamespaceIndex and walk its nodes, doing nothing if the
 * index is negative. The passes build on each other: model parents have to be set, by the file or
 * by guessModelParents, before linkOverriddenNodes and resolveInstanceDeclarations run, and the
 * latter has to precede repairInstanceDeclarationReferences. Several repairs replace what the node
 * registry cannot resolve, so the nodes they ask for must be registered first. Findings go to the
 * trace output.
 */
#include "formats/binary/abstractimporter.h"

#include "core/model/argumentmaintenance.h"
#include "core/model/checkedreferences.h"
#include "core/model/consistencytests.h"
#include "core/model/datatypehelpers.h"
#include "core/model/declarationlookups.h"
#include "core/model/genericvaluesupport.h"
#include "core/model/instancedeclarations.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/symbolicnamevalidator.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/uaqualifiedname.h"
#include "formats/binary/importdeclarations.h"

#include <QHash>
#include <QPair>
#include <QPointer>

namespace {

// Until the model dialogs register the full tests, the built-in ones run.
AbstractImporter::ConsistencyTest& consistencyTest()
{
    // A local static is set up at its first use, so the hook is ready however early it is asked
    // for. The function hands out a reference, which is how setConsistencyTest replaces the
    // content.
    static AbstractImporter::ConsistencyTest hook = runConsistencyTest;
    return hook;
}

AbstractImporter::InvalidValueSearch& invalidValueSearch()
{
    static AbstractImporter::InvalidValueSearch hook = findNodesWithInvalidValues;
    return hook;
}

bool isInstanceNode(const RoDidiNode* node)
{
    const int nodeClass = node->nodeClass();
    return nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method;
}

bool isObjectOrVariableType(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::ObjectType || node->nodeClass() == RoDidiNode::VariableType;
}

QList<UaNodeId> aggregatesSet()
{
    // In OPC UA, HasComponent and HasProperty lie below Aggregates. With the subtype ids collected
    // once, a reference is tested by a list look-up and not by a walk up the type tree.
    return RoDidiNode::subtypeIds(StandardIds::aggregates(), true);
}

bool hasLoadedNodes(quint16 ns)
{
    const NodeRegistry& registry = nodeRegistry();
    // Relies on the registry being sorted by namespace first. The search starts at the lowest
    // possible id of the namespace and gives up at the first key of another one. Entries whose
    // node is null do not count as loaded.
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            return false;
        if (it.value())
            return true;
    }
    return false;
}

// The look-up of inheritedDeclaration (nearest supertype first, following
// supertype(), the first forward aggregating reference of a supertype with
// the BrowseName), with every supertype chain and every type's own
// declarations collected once.
class InheritedDeclarations
{
public:
    explicit InheritedDeclarations(const QList<UaNodeId>& aggregates)
        : m_aggregates(aggregates)
    {
    }

    // A negative answer is cached as well, so a type without a supertype is looked up once,
    // however many instances have it as parent.
    bool hasSupertype(RoDidiNode* type)
    {
        const auto found = m_hasSupertype.constFind(type);
        if (found != m_hasSupertype.constEnd())
            return found.value();
        const bool has = supertypeOf(type) != nullptr;
        m_hasSupertype.insert(type, has);
        return has;
    }

    // Namespace index and name both have to match, so 2:Status does not find 3:Status. A loop in
    // the chain is reported only if the supertypes before it gave no match.
    RoDidiNode* find(RoDidiNode* type, const UaQualifiedName& browseName)
    {
        // This reference points into m_chains and stays valid because the loop below inserts into
        // m_declarations alone. An insertion into m_chains in between could move the entry.
        const Chain& chain = chainOf(type);
        const NameKey key(browseName.namespaceIndex(), browseName.name());
        for (RoDidiNode* super : chain.supertypes) {
            const Declarations& own = declarationsOf(super);
            const auto found = own.constFind(key);
            if (found != own.constEnd())
                return found.value();
        }
        if (chain.loopAt)
            tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(chain.loopAt->nodeId().toString()), 0);
        return nullptr;
    }

private:
    using NameKey = QPair<quint16, QString>;
    using Declarations = QHash<NameKey, RoDidiNode*>;
    struct Chain
    {
        QList<RoDidiNode*> supertypes;
        RoDidiNode* loopAt = nullptr;
    };

    const Chain& chainOf(RoDidiNode* type)
    {
        auto found = m_chains.find(type);
        if (found != m_chains.end())
            return found.value();
        Chain chain;
        // The type itself counts as passed but is not part of its chain. For A with the supertypes
        // B, C and then B again, the chain is B, C and loopAt is B; without the check the walk
        // would not end.
        VisitedNodes passed{type};
        for (RoDidiNode* super = type->supertype(); super; super = super->supertype()) {
            if (passed.contains(super)) {
                chain.loopAt = super;
                break;
            }
            passed.insert(super);
            chain.supertypes.append(super);
        }
        return m_chains.insert(type, chain).value();
    }

    const Declarations& declarationsOf(RoDidiNode* type)
    {
        auto found = m_declarations.find(type);
        if (found != m_declarations.end())
            return found.value();
        Declarations own;
        for (const QPointer<UaReference>& entry : type->references()) {
            const UaReference* r = entry.data();
            // The list of a node also holds references that point at it. Comparing the source
            // keeps the forward ones, so that a parent of the type is not taken for one of its
            // declarations.
            if (!r || r->source().data() != type || !m_aggregates.contains(r->referenceTypeId()))
                continue;
            RoDidiNode* target = r->target().data();
            if (!target)
                continue;
            const UaQualifiedName name = target->browseName();
            const NameKey key(name.namespaceIndex(), name.name());
            // Where two targets share a BrowseName, the earlier reference wins; a plain insert
            // would let the later one replace it.
            if (!own.contains(key))
                own.insert(key, target);
        }
        return m_declarations.insert(type, own).value();
    }

    // Held by reference, so the caller's list has to live as long as this object.
    const QList<UaNodeId>& m_aggregates;
    // The caches are keyed by node address and are not refreshed. While the object is in use, no
    // node in them may be deleted and no supertype or aggregating reference changed.
    QHash<const RoDidiNode*, bool> m_hasSupertype;
    QHash<const RoDidiNode*, Chain> m_chains;
    QHash<const RoDidiNode*, Declarations> m_declarations;
};

} // namespace

AbstractImporter::AbstractImporter()
{
    // The repairs ask DataType nodes through the value layer (option-set
    // bits, structure bodies); a reader is where nodes enter, so it makes
    // sure the model answers those questions.
    installGenericValueModelSupport();
}

AbstractImporter::~AbstractImporter() = default;

void AbstractImporter::readNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris)
{
    QString uri;
    readNamespaceUri(fileName, uri, otherUris);
    // Appended even if the reader left it empty, so a call adds exactly one entry here.
    modelUris.append(uri);
}

// Returns true if the caller has to leave the reference out. A temporary reference from the node
// to itself is built to ask whether its ReferenceType is hierarchical; other references of a node
// to itself are let through. An unknown ReferenceType appears with an empty name in the message.
bool AbstractImporter::dropsHierarchicalSelfReference(RoDidiNode* node, const UaNodeId& referenceTypeId)
{
    const UaReference probe(node, node, referenceTypeId);
    if (!probe.isHierarchical())
        return false;
    const RoDidiNode* type = findNode(referenceTypeId);
    tracePrintLine(QStringLiteral("Hierarchical reference from %1 (%2) to itself with ReferenceType %3 is ignored")
                       .arg(node->browseName().name(), node->nodeId().toShortString(),
                            type ? type->browseName().name() : QString()),
                   0);
    return true;
}

void AbstractImporter::normalizeEncodingName(RoDidiNode* node)
{
    if (!node)
        return;
    const UaQualifiedName name = node->browseName();
    // Only BrowseNames of namespace 0 are considered, so a name that repairEncodingNodes still has
    // to move there is not recognised before that. Below, BrowseName and symbolic name must both
    // match: "Default XML" with "Default_XML" becomes "DefaultXml", while a different symbolic
    // name stays.
    if (name.namespaceIndex() != 0)
        return;
    const QString symbolic = node->symbolicName();
    if (name.name() == QLatin1String("Default Binary") && symbolic == QLatin1String("Default_Binary"))
        node->setSymbolicName(QStringLiteral("DefaultBinary"));
    else if (name.name() == QLatin1String("Default XML") && symbolic == QLatin1String("Default_XML"))
        node->setSymbolicName(QStringLiteral("DefaultXml"));
    else if (name.name() == QLatin1String("Default JSON") && symbolic == QLatin1String("Default_JSON"))
        node->setSymbolicName(QStringLiteral("DefaultJson"));
}

// Returned as int so that a negative result for an unknown URI survives; callers test for it
// before they cast to quint16.
int AbstractImporter::modelNamespaceIndex()
{
    return namespaceIndex(namespaceUri());
}

void AbstractImporter::decodeOptionSetValues()
{
    const int ns = modelNamespaceIndex();
    if (ns < 0)
        return;
    // Few DataTypes serve many values (Argument); each is classified once,
    // by its NodeId, so that a known one needs no registry look-up.
    enum Kind { Other, Structure, OptionSet };
    QHash<UaNodeId, Kind> kinds;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(quint16(ns));
    for (RoDidiNode* node : nodes) {
        if (node->nodeClass() != RoDidiNode::Variable && node->nodeClass() != RoDidiNode::VariableType)
            continue;
        const UaValue value = node->value();
        if (value.isNull() || value.valueType() != UaValue::ExtensionObject)
            continue;
        const UaNodeId dataTypeId = node->dataType();
        auto kind = kinds.constFind(dataTypeId);
        // A DataType that is not found is remembered as Other, and values of that type stay
        // encoded as they were read.
        if (kind == kinds.constEnd()) {
            const auto* dataType = dynamic_cast<const UaDataType*>(findNode(dataTypeId));
            // An option set first: one below another option set counts as a
            // structure too, its direct supertype not being OptionSet.
            kind = kinds.insert(dataTypeId, !dataType                 ? Other
                                            : dataType->isOptionSet() ? OptionSet
                                            : dataType->isStructure() ? Structure
                                                                      : Other);
        }
        // Remembered because the objects are handled as a list from here on: an array with one
        // element must not be written back as a scalar.
        const bool isArray = value.arrayType() == UaValue::Array;
        QList<UaExtensionObject> objects = value.extensionObjects();
        if (kind.value() == Structure) {
            bool changed = false;
            // decodeBody stands on the left of the "or" so that it runs for each object. The other
            // way round, the first success would keep the remaining elements of an array from
            // being decoded.
            for (UaExtensionObject& object : objects)
                changed = object.decodeBody(namespaceIndexTable) || changed;
            if (!changed)
                continue;
        } else if (kind.value() == OptionSet) {
            bool undecoded = false;
            for (UaExtensionObject& object : objects) {
                object.decodeBody(namespaceIndexTable);
                // Only a body read as an option set can be retyped; any other
                // stays as it came, so that nothing of it is lost.
                if (object.encoding() != UaExtensionObject::DecodedEncoding
                    || object.bodyType() != UaExtensionObject::OptionSetBody) {
                    undecoded = true;
                    continue;
                }
                UaOptionSet optionSet = object.toOptionSet();
                const UaNodeId typeId = object.dataTypeId();
                // A body that names just the abstract OptionSet says nothing about its bits, so it
                // takes the node's DataType. An id that is already more specific, such as that of
                // a subtype, is kept.
                optionSet.setDataTypeId(typeId == UaNodeId(StandardNodeIds::OptionSet, 0) ? node->dataType() : typeId);
                object.setOptionSet(optionSet);
            }
            // Reported once per node, also if several elements of an array could not be decoded.
            // The decoded elements are still written back.
            if (undecoded)
                tracePrintLine(QStringLiteral("Cannot not decode OptionSet in %1 (%2)")
                                   .arg(node->browseName().name(), node->nodeId().toShortString()),
                               0);
        } else {
            continue;
        }
        // The objects are a separate list, so decoding them does not reach the node until a new
        // value is set. For a scalar, value(0) gives a default object should the list be empty.
        UaValue decoded;
        if (isArray)
            decoded.setExtensionObjectArray(objects);
        else
            decoded.setExtensionObject(objects.value(0));
        node->setValue(decoded);
    }
}

// Replaces the type of a field if its id leads to no node or to a node that is no DataType. The
// former id is lost, so this must not run before the DataTypes of this model and of the models it
// uses are registered; a type that comes later would be taken for missing.
void AbstractImporter::repairStructureFieldTypes()
{
    const int ns = modelNamespaceIndex();
    if (ns < 0)
        return;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(quint16(ns));
    for (RoDidiNode* node : nodes) {
        auto* dataType = asDataType(node);
        if (!dataType || !dataType->definition())
            continue;
        DaAbstractEncoding* definition = dataType->definition();
        // The members of an enumeration carry no DataType of their own to check.
        if (definition->definitionType() == DaAbstractEncoding::Enumeration)
            continue;
        for (int i = 0; i < definition->childCount(); ++i) {
            auto* field = dynamic_cast<DaField*>(definition->child(i));
            if (!field)
                continue;
            const UaNodeId typeId = field->dataTypeId();
            RoDidiNode* type = findNode(typeId);
            if (type && type->nodeClass() == RoDidiNode::DataType)
                continue;
            const QString text = type ? QStringLiteral("DataTypeId (%1) of field %2 in structure %3 (%4) is invalid. "
                                                       "Node has wrong NodeClass.")
                                      : QStringLiteral("DataTypeId (%1) of field %2 in structure %3 (%4) not found.");
            tracePrintLine(text.arg(typeId.toShortString(), field->name(), node->browseName().name(),
                                    node->nodeId().toShortString()),
                           0);
            field->setDataTypeId(UaNodeId(StandardNodeIds::BaseDataType, 0));
            tracePrintLine(QStringLiteral("Fallback to BaseDataType."), 1);
        }
    }
}

void AbstractImporter::repairUnionDefinitions(RoDidiNode* node)
{
    auto* dataType = dynamic_cast<UaDataType*>(node);
    auto* definition = dataType ? dynamic_cast<DaStructure*>(dataType->definition()) : nullptr;
    if (!definition)
        return;
    // Only the direct supertype decides; without it nothing can be judged.
    const RoDidiNode* supertype = dataType->supertype();
    if (!supertype)
        return;
    // Two mismatches are repaired: a union definition on a type not directly below Union becomes a
    // structure, and a structure definition directly below Union becomes a union. If definition
    // and supertype agree, replacement stays null and nothing is touched.
    const bool belowUnion = supertype->nodeId() == UaNodeId(StandardNodeIds::Union, 0);
    DaStructure* replacement = nullptr;
    if (definition->definitionType() == DaAbstractEncoding::Union && !belowUnion) {
        tracePrintLine(QStringLiteral("Wrong Definition for DataType %1. Unions have to be subtypes of Union node. "
                                      "Fallback to structure")
                           .arg(node->browseName().name()),
                       1);
        replacement = toStructureDefinition(definition);
    } else if (definition->definitionType() == DaAbstractEncoding::Structure && belowUnion) {
        tracePrintLine(QStringLiteral("Wrong Definition for DataType %1. Structures must mot be subtypes of Union "
                                      "node. Fallback to union")
                           .arg(node->browseName().name()),
                       1);
        replacement = toUnionDefinition(definition);
    }
    if (!replacement)
        return;
    // The old definition is the source of the conversion and is still held by the DataType until
    // this call, so it is deleted last. Deleting it is left to this method, as setDefinition does
    // not do it.
    dataType->setDefinition(replacement);
    delete definition;
}

void AbstractImporter::repairTypeDefinitions(RoDidiNode* node)
{
    if (!node || (node->nodeClass() != RoDidiNode::Object && node->nodeClass() != RoDidiNode::Variable))
        return;
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    // first is the earliest HasTypeDefinition in the list whichever way it points; firstOwn is the
    // earliest one that starts at this node and is the one that may be replaced.
    QPointer<UaReference> first;
    QPointer<UaReference> firstOwn;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->referenceTypeId() != hasTypeDefinition)
            continue;
        if (!first)
            first = reference;
        if (!firstOwn && reference->sourceId() == node->nodeId())
            firstOwn = reference;
    }
    if (first && first->target())
        return;
    // The type of a model that is not loaded yet may still come (the loaders
    // import every model first and drop what is still missing afterwards):
    // replacing it here would lose it whenever the models load in another
    // order. A type missing from a loaded model is repaired.
    if (firstOwn) {
        // For a node of namespace 3 whose type id is in namespace 4, the repair waits as long as
        // namespace 4 has no loaded node. If the id is in namespace 3 itself, or namespace 4 is
        // loaded, the type counts as missing.
        const quint16 typeNamespace = firstOwn->targetId().namespaceIndex();
        if (typeNamespace != node->nodeId().namespaceIndex() && !hasLoadedNodes(typeNamespace))
            return;
    }

    tracePrintLine(QStringLiteral("Node %1 (%2) TypeDefinition error")
                       .arg(node->browseName().name(), node->nodeId().toShortString()),
                   0);
    if (firstOwn)
        tracePrintLine(QStringLiteral("TypeDefinition not found (%1)").arg(firstOwn->targetId().toShortString()), 0);
    else
        tracePrintLine(QStringLiteral("No TypeDefinition set"), 0);
    // Deleted after the message, which still reads the target id, and before the fallback is
    // added, so that the node does not end up with two type definitions.
    if (firstOwn)
        delete firstOwn.data();

    const bool isObject = node->nodeClass() == RoDidiNode::Object;
    const UaNodeId fallback(isObject ? StandardNodeIds::BaseObjectType : StandardNodeIds::BaseDataVariableType, 0);
    const QString typeName = isObject ? QStringLiteral("BaseObjectType") : QStringLiteral("BaseDataVariableType");
    if (RoDidiNode* type = findNode(fallback)) {
        tracePrintLine(QStringLiteral("Setting TypeDefinition to %1").arg(typeName), 1);
        addReferenceChecked(node, type, hasTypeDefinition);
    } else {
        tracePrintLine(QStringLiteral("%1 not found").arg(typeName), 1);
        // If even the fallback type is not loaded, the reference carries its id without a target
        // node. A false result of addReference means the node did not take the reference, so it
        // has to be deleted here.
        auto* reference = new UaDanglingReference(node, fallback, hasTypeDefinition);
        if (!node->addReference(reference))
            delete reference;
    }
}

void AbstractImporter::setConsistencyTest(ConsistencyTest test)
{
    // An empty function brings the built-in test back, so the hook cannot be emptied this way.
    consistencyTest() = test ? std::move(test) : ConsistencyTest(runConsistencyTest);
}

void AbstractImporter::setInvalidValueSearch(InvalidValueSearch search)
{
    invalidValueSearch() = search ? std::move(search) : InvalidValueSearch(findNodesWithInvalidValues);
}

// Runs four tests in a fixed order and prints the report of each one that fails. A failed test
// does not stop the later ones. Only the test of the variable values has a consequence beyond the
// message, since it may clear values.
void AbstractImporter::runImportConsistencyCheck(quint16 ns)
{
    if (!consistencyTest())
        return;
    QString report;
    for (int test : {ConsistencyTestNumber::References, ConsistencyTestNumber::VariableDataTypes,
                     ConsistencyTestNumber::VariableValues, ConsistencyTestNumber::StructureLoops}) {
        const bool passed = consistencyTest()(ns, test, report);
        if (passed)
            continue;
        tracePrint(report, 0);
        report.clear();
        // Clearing removes data from the model, so it needs three things: the value test has
        // failed, the setting does not forbid it, and a search for the affected nodes is there.
        if (test != ConsistencyTestNumber::VariableValues || disableClearInvalidValues() || !invalidValueSearch())
            continue;
        // A value whose DataType is not loaded yet cannot be judged: clearing
        // it would lose it at the next save.
        const QList<UaNodeId> invalid = invalidValueSearch()(ns);
        // The search returns ids and not pointers, so each node is looked up again and skipped if
        // it is gone.
        for (const UaNodeId& id : invalid) {
            RoDidiNode* node = findNode(id);
            if (!node || !isValueTypeKnown(node->dataType()))
                continue;
            node->setValue(UaValue());
        }
        tracePrintLine(QStringLiteral("Invalid values cleared."), 1);
    }
}

// Links a member of a type to the member it overrides in a supertype. If PumpType is below
// DeviceType and both have a Status with the same BrowseName, the one of PumpType is linked to the
// one of DeviceType. Nodes whose parent is no ObjectType or VariableType are left out, so the
// model parents must be known by now.
void AbstractImporter::linkOverriddenNodes()
{
    const int ns = modelNamespaceIndex();
    if (ns < 0)
        return;
    const QList<UaNodeId> aggregates = aggregatesSet();
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(quint16(ns));
    // Many instances share a parent type, and the types share supertypes:
    // each chain and each type's own declarations are collected once. Nothing
    // here changes a reference, so they stay valid for the whole pass.
    InheritedDeclarations declarations(aggregates);
    for (RoDidiNode* node : nodes) {
        if (!isInstanceNode(node))
            continue;
        const QPointer<RoDidiNode> parent = node->modelParent();
        if (!parent || !isObjectOrVariableType(parent) || !declarations.hasSupertype(parent))
            continue;
        RoDidiNode* overridden = declarations.find(parent, node->browseName());
        // A loop or a shared child can lead back to the node itself, which must not override
        // itself.
        if (overridden && overridden != node)
            node->setOverriddenNode(overridden);
    }
}

// False means that guessing is needed: the model has instances and not one of them has a model
// parent. One parent among 500 instances is enough for true, as the file then does state parents.
// A model without instances, or an unknown namespace, also gives true because there is nothing to
// guess.
bool AbstractImporter::hasModelParents()
{
    const int ns = modelNamespaceIndex();
    if (ns < 0)
        return true;
    bool anyInstance = false;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(quint16(ns));
    for (RoDidiNode* node : nodes) {
        if (!isInstanceNode(node))
            continue;
        if (node->hasModelParent())
            return true;
        anyInstance = true;
    }
    return !anyInstance;
}

void AbstractImporter::guessModelParents()
{
    const int index = modelNamespaceIndex();
    if (index < 0)
        return;
    const quint16 ns = quint16(index);
    const QList<UaNodeId> aggregates = aggregatesSet();
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    // Every node of the registry: instances of this model may be typed by
    // another model's types.
    QList<QPointer<RoDidiNode>> all;
    // Collected first, so that the parents are not assigned in the middle of a walk over the
    // registry. The guarded pointers become null if a node goes away meanwhile, which the loop
    // below tests.
    for (const QPointer<RoDidiNode>& node : nodeRegistry()) {
        if (node)
            all.append(node);
    }
    // Finds the instances from the side of the type, through the HasTypeDefinition references that
    // point at it. This avoids a search over the whole registry for each type.
    auto typedInstances = [&](RoDidiNode* type, bool ownNamespaceOnly) {
        QList<QPointer<RoDidiNode>> instances;
        const QList<QPointer<UaReference>> references = type->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference || reference->targetId() != type->nodeId() || reference->referenceTypeId() != hasTypeDefinition)
                continue;
            const QPointer<RoDidiNode> source = reference->source();
            if (source && (!ownNamespaceOnly || source->nodeId().namespaceIndex() == ns))
                instances.append(source);
        }
        return instances;
    };
    for (const QPointer<RoDidiNode>& node : std::as_const(all)) {
        if (!node)
            continue;
        const bool own = node->nodeId().namespaceIndex() == ns;
        if (isObjectOrVariableType(node)) {
            // A type of this model first gets its own children assigned, then its instances are
            // treated after its pattern. A type of another model keeps its children as they are
            // and serves as a pattern just for instances in this namespace.
            if (own)
                adoptAggregatedChildren(node, aggregates);
            const QList<QPointer<RoDidiNode>> instances = typedInstances(node, !own);
            for (const QPointer<RoDidiNode>& instance : instances) {
                QList<RoDidiNode*> visited;
                if (node && instance)
                    adoptChildrenLikeType(node, instance, aggregates, visited);
            }
        } else if (!own) {
            continue;
        } else if (node->nodeClass() == RoDidiNode::DataType) {
            assignModelParent(enumerationProperty(node), node);
        } else if (node->nodeClass() == RoDidiNode::Variable
                   && node->typeDefinitionId() == UaNodeId(StandardNodeIds::DataTypeDescriptionType, 0)) {
            // A data type description is a component of its dictionary in OPC UA, so the source of
            // the first HasComponent reference pointing at it becomes the parent.
            const QList<QPointer<UaReference>> references = node->references();
            for (const QPointer<UaReference>& reference : references) {
                if (!reference || reference->targetId() != node->nodeId()
                    || reference->referenceTypeId() != StandardIds::hasComponent())
                    continue;
                assignModelParent(node, reference->source().data());
                break;
            }
        }
    }
}

namespace {

// The result of one step on the way down. A null found with noTypeAbove false means that nothing
// matched, which ends the search silently; noTypeAbove means that the type above could not be
// found, which is reported.
struct DeclarationStep
{
    RoDidiNode* found = nullptr;
    bool noTypeAbove = false;
};

// Holds all the inputs of declarationStep, so equal keys stand for equal results. An input added
// there has to be added here, to the comparison and to the hash, or nodes would share wrong steps.
struct DeclarationStepKey
{
    const RoDidiNode* current;
    quint16 nameSpace;
    QString name;
    UaNodeId typeDefinition;
    UaNodeId typeDefinitionAbove;
    bool operator==(const DeclarationStepKey& other) const
    {
        return current == other.current && nameSpace == other.nameSpace && name == other.name
            && typeDefinition == other.typeDefinition && typeDefinitionAbove == other.typeDefinitionAbove;
    }
};

// Hashes the same five members that operator== compares, as QHash needs equal keys to have equal
// hashes.
size_t qHash(const DeclarationStepKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.current, key.nameSpace, key.name, key.typeDefinition, key.typeDefinitionAbove);
}

using DeclarationSteps = QHash<DeclarationStepKey, DeclarationStep>;

DeclarationStep declarationStep(RoDidiNode* current, const UaQualifiedName& name, const UaNodeId& typeDefinition,
                                const UaNodeId& typeDefinitionAbove);

} // namespace

namespace {

// Finds the node of a type that this instance was made from. The path from the node up to its
// topmost ancestor is collected first, then walked down again from the top's type by BrowseName,
// so that the declaration of a deeply nested node is found level by level.
void resolveInstanceDeclaration(RoDidiNode* node, DeclarationSteps& steps)
{
    if (!node)
        return;
    RoDidiNode* parent = node->modelParent().data();
    // A node directly below a type is itself a declaration there and needs none.
    if (!parent || !isInstanceNode(parent))
        return;
    QList<UaQualifiedName> names{node->browseName(), parent->browseName()};
    QList<UaNodeId> typeDefinitions{node->typeDefinitionId(), parent->typeDefinitionId()};
    RoDidiNode* top = collectAncestorPath(parent, names, typeDefinitions);
    // Index 0 is the node, 1 its parent and k the top. With the entries node, parent and a top
    // that is an Object, k is 2: the walk starts in the type of the top and looks for the parent
    // at index 1, then the node at 0. If the top is an ObjectType, it has no type definition to
    // follow, so the walk starts in the type of the parent and looks for the node at index 0.
    const qsizetype k = names.size() - 1;
    RoDidiNode* current = nullptr;
    qsizetype start = 0;
    switch (top->nodeClass()) {
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
        current = findNode(typeDefinitions.at(k));
        start = k - 1;
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
        current = findNode(typeDefinitions.at(k - 1));
        start = k - 2;
        break;
    default: return;
    }
    if (!current)
        return;
    for (qsizetype i = start; i >= 0; --i) {
        const UaQualifiedName& name = names.at(i);
        const DeclarationStepKey key{current, name.namespaceIndex(), name.name(), typeDefinitions.at(i),
                                     typeDefinitions.at(i + 1)};
        // Siblings share the upper part of their path, so most of their steps are already known
        // and only the last one differs.
        auto known = steps.constFind(key);
        if (known == steps.constEnd())
            known = steps.insert(key, declarationStep(current, name, typeDefinitions.at(i), typeDefinitions.at(i + 1)));
        // The message names the node and not the step, so it is printed for each node concerned,
        // also if the step came from the cache.
        if (known.value().noTypeAbove) {
            tracePrintLine(QStringLiteral("Could not find InstanceDeclaration Node for %1")
                               .arg(node->nodeId().toShortString()),
                           1);
            return;
        }
        RoDidiNode* found = known.value().found;
        if (!found)
            return;
        current = found;
    }
    // A path can lead back to the node itself, which is not its own declaration.
    if (current != node)
        node->setInstanceDeclaration(current);
}

// The declaration below `current` for one step of the path down from the
// top type: the child or declaration with the BrowseName, else one in the
// supertypes of the type above, else a placeholder of a matching type.
DeclarationStep declarationStep(RoDidiNode* current, const UaQualifiedName& name, const UaNodeId& typeDefinition,
                                const UaNodeId& typeDefinitionAbove)
{
    // Depends on its four arguments and the references of the model alone, which is what allows
    // the caller to keep the result. The first step starts at a type, the following ones at the
    // instance found before, hence the two ways of searching.
    DeclarationStep step;
    RoDidiNode* found = isInstanceNode(current) ? findChildByBrowseName(current, name)
                                                : findDeclaration(current, name, typeDefinition);
    {
        if (!found) {
            RoDidiNode* typeAbove = findNode(typeDefinitionAbove);
            if (!typeAbove) {
                step.noTypeAbove = true;
                return step;
            }
            VisitedNodes passed;
            // Starts with the type above itself and goes on through its supertypes, since a type
            // does not repeat the children it inherits. The passed nodes end the walk if the
            // supertypes form a loop.
            for (RoDidiNode* type = typeAbove; type && !found && !passed.contains(type); type = type->supertype()) {
                passed.insert(type);
                found = findChildByBrowseName(type, name);
            }
            if (!found && checkInstanceChildren(typeAbove)) {
                RoDidiNode* wanted = findNode(typeDefinition);
                const DeclarationMap placeholders = collectDeclarationChildren(typeAbove);
                // A placeholder's BrowseName does not name its instances, so the type decides here
                // and the first fit in map order is taken.
                for (auto it = placeholders.cbegin(); it != placeholders.cend() && !found; ++it) {
                    RoDidiNode* declaredType = it.value().data();
                    if (!it.key().declaration || !declaredType)
                        continue;
                    // An instance may have the declared type or a subtype of it. If its own type
                    // is not loaded, wanted is null and just the exact id can match.
                    if (declaredType->nodeId() == typeDefinition
                        || (wanted && isSubtypeNode(wanted, declaredType)))
                        found = it.key().declaration.data();
                }
            }
        }
    }
    step.found = found;
    return step;
}


} // namespace

void AbstractImporter::resolveInstanceDeclarations(RoDidiNode* node)
{
    DeclarationSteps steps;
    resolveInstanceDeclaration(node, steps);
}

void AbstractImporter::resolveInstanceDeclarations(const QList<QPointer<RoDidiNode>>& nodes)
{
    // One set of steps for the whole list: setting an instance declaration
    // changes no reference and no model parent, so a step found for one
    // node holds for every other.
    DeclarationSteps steps;
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (node)
            resolveInstanceDeclaration(node.data(), steps);
    }
}

// Adds missing arguments to the argument lists of methods, which are Argument arrays held by
// properties, from the declaration each list was made from. It reads the instance declaration, so
// nodes without a resolved one are passed over, as are lists that already equal their declaration.
void AbstractImporter::repairInstanceDeclarationReferences()
{
    const int index = modelNamespaceIndex();
    if (index < 0)
        return;
    const quint16 ns = quint16(index);
    bool changed = false;
    const QList<QPointer<RoDidiNode>> nodes = namespaceNodes(ns);
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node || node->nodeClass() != RoDidiNode::Variable || node->valueRank() != 1
            || node->dataType() != UaNodeId(StandardNodeIds::Argument, 0)
            || node->typeDefinitionId() != UaNodeId(StandardNodeIds::PropertyType, 0))
            continue;
        const QPointer<RoDidiNode> declaration = node->instanceDeclaration();
        if (!declaration || node->value() == declaration->value())
            continue;
        // Declarations with any other modelling rule, placeholders among them, do not prescribe
        // the content of the node.
        if (!modellingRuleIs(declaration, UaNodeId(StandardNodeIds::ModellingRule_Mandatory, 0))
            && !modellingRuleIs(declaration, UaNodeId(StandardNodeIds::ModellingRule_Optional, 0)))
            continue;
        const QString name = node->browseName().name();
        const QString id = node->nodeId().toShortString();
        // InputArguments must not be filled from OutputArguments: a declaration with another
        // BrowseName is a wrong link, which is reported and not used.
        if (node->browseName() != declaration->browseName()) {
            tracePrintLine(QStringLiteral("Invalid internal Instance Declaration reference %1 (%2). Try loading from XML")
                               .arg(name, id),
                           1);
            continue;
        }
        // The arguments a file lists are its own, also where they differ
        // from the declaration's: only those it lacks are added.
        if (appendArgumentsFromDeclaration(node, declaration)) {
            tracePrintLine(QStringLiteral("Updated method arguments in %1 (%2)").arg(name, id), 1);
            changed = true;
        }
    }
    // Set once after the loop, and only if arguments were really added, so that loading a complete
    // model does not mark it as changed.
    if (changed)
        ModifiedNamespaces::instance()->setModified(ns);
}

namespace {

// keepUri: a NamespaceUri that the dictionary already names stays as it is.
void repairDictionary(quint16 ns, const UaNodeId& typeSystemId, const QString& uri, bool keepUri)
{
    RoDidiNode* typeSystem = findNode(typeSystemId);
    if (!typeSystem)
        return;
    RoDidiNode* dictionary = nullptr;
    const QList<QPointer<UaReference>> references = typeSystem->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->sourceId() != typeSystemId
            || reference->referenceTypeId() != StandardIds::hasComponent())
            continue;
        const QPointer<RoDidiNode> target = reference->target();
        // A type system holds the dictionaries of several models as components; the namespace of
        // the target picks the one of this model.
        if (target && target->nodeId().namespaceIndex() == ns) {
            dictionary = target.data();
            break;
        }
    }
    if (!dictionary)
        return;
    const QString dictionaryName = dictionary->browseName().name();
    const QString typeSystemName = typeSystem->browseName().name();
    const UaNodeId stringId(StandardNodeIds::String, 0);
    if (const QPointer<RoDidiNode> property = dictionary->property(UaQualifiedName(QStringLiteral("NamespaceUri"), 0))) {
        const QString held = property->value().toString();
        // With keepUri, a differing URI is written only over an empty text. Without it, any text
        // other than the wanted one is replaced, and an equal one is left alone so that no message
        // appears.
        if (held != uri && !(keepUri && !held.isEmpty())) {
            property->setValue(UaValue(uri));
            tracePrintLine(QStringLiteral("Updated NamespaceUri of dictionary %1 in %2 to %3")
                               .arg(dictionaryName, typeSystemName, uri),
                           1);
        }
        // A value rank of -1 means a scalar in OPC UA.
        if (property->valueRank() != -1) {
            property->setValueRank(-1);
            tracePrintLine(QStringLiteral("Updated ValueRank of dictionary %1 in %2 to -1").arg(dictionaryName, typeSystemName),
                           1);
        }
        if (property->dataType() != stringId) {
            property->setDataType(stringId);
            tracePrintLine(QStringLiteral("Updated DataType of dictionary %1 in %2 to String")
                               .arg(dictionaryName, typeSystemName),
                           1);
        }
        return;
    }
    Istantiator istantiator;
    // The dictionary has no NamespaceUri property, so one is created and given the same value,
    // value rank and DataType that the branch above enforces on an existing one.
    RoDidiNode* property = istantiator.createInstance(dictionary, UaNodeId(StandardNodeIds::PropertyType, 0), ns, false,
                                                      StandardIds::hasProperty());
    if (!property)
        return;
    property->setModelParent(dictionary);
    property->setInstanceDeclarationId(UaNodeId(StandardNodeIds::DataTypeDictionaryType_NamespaceUri, 0));
    property->setValue(UaValue(uri));
    property->setBrowseName(UaQualifiedName(QStringLiteral("NamespaceUri"), 0));
    property->setDisplayName(UaLocalizedText(QStringLiteral("NamespaceUri"), QString()));
    property->setDescription(UaLocalizedText());
    // In OPC UA, 1 is the bit for reading the current value, so the property can be read but not
    // written.
    property->setAccessLevel(1);
    property->setValueRank(-1);
    property->setDataType(stringId);
}

} // namespace

void AbstractImporter::repairDictionaryNodes(quint16 ns)
{
    // The leading colons reach the free function that maps an index to its URI; the member
    // function of the same name takes no argument and would hide it.
    repairDictionary(ns, UaNodeId(StandardNodeIds::OPCBinarySchema_TypeSystem, 0), ::namespaceUri(ns), false);
    // The XML schema's target namespace is the model's to choose (a doubled
    // "/" or an older URI included): the text the file gives is kept.
    repairDictionary(ns, UaNodeId(StandardNodeIds::XmlSchema_TypeSystem, 0), typesSchemaNamespace(ns), true);
}

void AbstractImporter::repairDictionarySymbolicNames(RoDidiNode* node)
{
    if (!node || node->typeDefinitionId() != UaNodeId(StandardNodeIds::DataTypeDictionaryType, 0)
        || disableDictionaryNames())
        return;
    // A SymbolicName chosen by hand stays.
    if (node->symbolicName() != SymbolicNameValidator::instance().makeValid(node->browseName().name()))
        return;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        // The first HasComponent reference that points at the dictionary decides. Its source tells
        // the binary type system from the XML one, and with another source the name stays as it
        // is.
        if (!reference || reference->targetId() != node->nodeId()
            || reference->referenceTypeId() != StandardIds::hasComponent())
            continue;
        const UaNodeId source = reference->sourceId();
        const QString ns = QString::number(node->nodeId().namespaceIndex());
        if (source == UaNodeId(StandardNodeIds::OPCBinarySchema_TypeSystem, 0)) {
            node->setSymbolicName(node->symbolicName() + QStringLiteral("_BinarySchema"));
            tracePrintLine(QStringLiteral("Updated SymbolicName of binary dictionary of namespace (%1) to %2")
                               .arg(ns, node->symbolicName()),
                           1);
        } else if (source == UaNodeId(StandardNodeIds::XmlSchema_TypeSystem, 0)) {
            node->setSymbolicName(node->symbolicName() + QStringLiteral("_XmlSchema"));
            tracePrintLine(QStringLiteral("Updated SymbolicName of XML dictionary of namespace (%1) to %2")
                               .arg(ns, node->symbolicName()),
                           1);
        }
        return;
    }
}

void AbstractImporter::repairEncodingNodes(RoDidiNode* node)
{
    auto* dataType = dynamic_cast<UaDataType*>(node);
    if (!dataType)
        return;
    const UaNodeId hasEncoding(StandardNodeIds::HasEncoding, 0);
    // Returns a list of its own, so the callers can change or delete the encoding nodes without
    // disturbing a walk over the references. References without a target node are left out.
    auto encodings = [hasEncoding](RoDidiNode* owner) {
        QList<QPointer<RoDidiNode>> targets;
        const QList<QPointer<UaReference>> references = owner->references();
        for (const QPointer<UaReference>& reference : references) {
            if (reference && reference->referenceTypeId() == hasEncoding && reference->sourceId() == owner->nodeId()
                && reference->target())
                targets.append(reference->target());
        }
        return targets;
    };
    const RoDidiNode* supertype = dataType->supertype();
    if (dataType->isStructure() || (supertype && supertype->nodeId() == UaNodeId(StandardNodeIds::OptionSet, 0))) {
        for (const QPointer<RoDidiNode>& encoding : encodings(dataType)) {
            const UaQualifiedName name = encoding->browseName();
            // The BrowseNames of the standard encodings belong to namespace 0, so 2:Default Binary
            // becomes 0:Default Binary. Names that are neither of these two stay in their
            // namespace.
            if (name.namespaceIndex() == 0
                || (name.name() != QLatin1String("Default Binary") && name.name() != QLatin1String("Default XML")))
                continue;
            encoding->setBrowseName(UaQualifiedName(name.name(), 0));
            tracePrintLine(QStringLiteral("Updated namespace index of browse name of encoding node of %1")
                               .arg(dataType->browseName().name()),
                           1);
        }
        return;
    }
    // Enumeration values are encoded as Int32 in OPC UA, so encoding nodes have no use below an
    // enumeration and are removed further down. Other simple types are left as they are.
    if (!dataType->isEnumeration())
        return;
    QList<QPointer<RoDidiNode>> doomed;
    // Two encodings may lead to the same description node. It is listed once, and null targets are
    // dropped.
    auto collect = [&doomed](const QPointer<RoDidiNode>& target) {
        if (target && !doomed.contains(target))
            doomed.append(target);
    };
    // Everything is collected before the first deletion, because the descriptions can only be
    // reached through the encoding nodes.
    for (const QPointer<RoDidiNode>& encoding : encodings(dataType)) {
        collect(encoding);
        const QList<QPointer<UaReference>> references = encoding->references();
        for (const QPointer<UaReference>& reference : references) {
            if (reference && reference->referenceTypeId() == UaNodeId(StandardNodeIds::HasDescription, 0)
                && reference->sourceId() == encoding->nodeId())
                collect(reference->target());
        }
    }
    if (doomed.isEmpty())
        return;
    tracePrintLine(QStringLiteral("Removed encoding nodes of enumerated DataType %1 (%2)")
                       .arg(dataType->browseName().name(), dataType->nodeId().toShortString()),
                   1);
    const quint16 ns = dataType->nodeId().namespaceIndex();
    // Deleting one node may take others of the list with it; their guarded pointers are then null
    // and are skipped. The DataType itself is spared in case a reference leads back to it, as it
    // is still needed by the caller.
    for (const QPointer<RoDidiNode>& victim : std::as_const(doomed)) {
        if (victim && victim.data() != dataType)
            delete victim.data();
    }
    ModifiedNamespaces::instance()->setModified(ns);
}
