#include "core/model/consistencytests.h"

#include "core/model/datatypehelpers.h"
#include "core/model/declarationlookups.h"
#include "core/model/encodingchecks.h"
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// A key for numeric NodeIds, the form of nearly every type id; other forms
// are not cached.
bool numericKey(const UaNodeId& id, quint64& key)
{
    if (id.identifierType() != UaNodeId::Numeric)
        return false;
    key = (quint64(id.namespaceIndex()) << 32) | id.numericIdentifier();
    return true;
}

// Answers about DataTypes for one pass over a namespace: the values of a
// model share few DataTypes, and nothing the pass does changes a type.
class DataTypeAnswers
{
public:
    bool isKnown(const UaNodeId& dataTypeId)
    {
        quint64 key = 0;
        if (!numericKey(dataTypeId, key))
            return isValueTypeKnown(dataTypeId);
        const auto found = m_known.constFind(key);
        if (found != m_known.constEnd())
            return found.value();
        const bool known = isValueTypeKnown(dataTypeId);
        m_known.insert(key, known);
        return known;
    }

    int valueType(const UaNodeId& dataTypeId)
    {
        quint64 key = 0;
        const bool cacheable = numericKey(dataTypeId, key);
        if (cacheable) {
            const auto found = m_valueTypes.constFind(key);
            if (found != m_valueTypes.constEnd())
                return found.value();
        }
        bool traced = false;
        const int type = valueTypeOfDataType(dataTypeId, traced);
        // An answer that printed a line prints it again for the next value.
        if (cacheable && !traced)
            m_valueTypes.insert(key, type);
        return type;
    }

private:
    QHash<quint64, bool> m_known;
    QHash<quint64, int> m_valueTypes;
};

bool namespaceHasNodes(quint16 ns)
{
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            return false;
        if (it.value())
            return true;
    }
    return false;
}

bool holdsValue(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Variable || node->nodeClass() == RoDidiNode::VariableType;
}

bool isNumber(int kind)
{
    switch (kind) {
    case UaValue::Double:
    case UaValue::Float:
    case UaValue::Int8:
    case UaValue::Int16:
    case UaValue::Int32:
    case UaValue::Int64:
    case UaValue::Byte:
    case UaValue::UInt16:
    case UaValue::UInt32:
    case UaValue::UInt64: return true;
    default: return false;
    }
}

bool isSignedInteger(int kind)
{
    return kind == UaValue::Int8 || kind == UaValue::Int16 || kind == UaValue::Int32 || kind == UaValue::Int64;
}

bool isUnsignedInteger(int kind)
{
    return kind == UaValue::Byte || kind == UaValue::UInt16 || kind == UaValue::UInt32 || kind == UaValue::UInt64;
}

// The finding of test 11 for one node; empty when the value fits.
QString valueFinding(RoDidiNode* node, const UaValue& value, const UaNodeId& dataTypeId, DataTypeAnswers& answers)
{
    const int expected = answers.valueType(dataTypeId);
    const int actual = value.valueType();
    const QString id = node->nodeId().toShortString();
    if (actual == expected && expected != UaValue::ExtensionObject) {
        const bool array = value.arrayType() == UaValue::Array;
        if ((node->valueRank() == -1 && array) || (node->valueRank() == 1 && !array))
            return QStringLiteral("Value of %1 has invalid ValueRank\n").arg(id);
        return {};
    }
    if (actual == expected) {
        if (node->valueRank() != -1)
            return {};
        const UaExtensionObject object = value.toExtensionObject();
        if (object.encoding() != UaExtensionObject::DecodedEncoding || object.body().isNull())
            return {};
        const RoDidiNode* objectType = findNode(object.dataTypeId());
        if (objectType && objectType->isSubtypeOf(dataTypeId, true))
            return {};
        return QStringLiteral("Value of %1 has wrong DataType\n").arg(id);
    }
    bool accepted = false;
    if (expected == UaValue::Variant) {
        if (dataTypeId == UaNodeId(StandardNodeIds::Number, 0))
            accepted = isNumber(actual);
        else if (dataTypeId == UaNodeId(StandardNodeIds::Integer, 0))
            accepted = isSignedInteger(actual);
        else if (dataTypeId == UaNodeId(StandardNodeIds::UInteger, 0))
            accepted = isUnsignedInteger(actual);
        else
            accepted = true;
    }
    return accepted ? QString() : QStringLiteral("Value of %1 has invalid type\n").arg(id);
}

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool isObjectOrVariable(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable;
}

bool isObjectOrVariableType(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::ObjectType || node->nodeClass() == RoDidiNode::VariableType;
}

QString shortId(const RoDidiNode* node)
{
    return node->nodeId().toShortString();
}

// A family of reference types (the roots and their subtypes), asked for
// every reference of a pass.
class ReferenceTypeFamily
{
public:
    ReferenceTypeFamily(std::initializer_list<quint32> roots)
    {
        for (quint32 root : roots) {
            const QList<UaNodeId> ids = RoDidiNode::subtypeIds(ns0(root), true);
            for (const UaNodeId& id : ids)
                m_types.insert(id);
        }
    }
    bool contains(const UaNodeId& id) const { return m_types.contains(id); }

private:
    QSet<UaNodeId> m_types;
};

// HasChild, Organizes and their subtypes.
ReferenceTypeFamily childReferenceTypes()
{
    return ReferenceTypeFamily{StandardNodeIds::HasChild, StandardNodeIds::Organizes};
}

// The supertype chains that one pass climbs, each made once: the type, then
// its supertypes up to the top. A HasSubtype loop (a model file can hold one)
// ends a chain where it closes, and each loop is reported once.
class SupertypeChains
{
public:
    struct Chain
    {
        QList<RoDidiNode*> types;
        bool loops = false;
    };

    Chain of(RoDidiNode* type)
    {
        const auto found = m_chains.constFind(type);
        if (found != m_chains.constEnd())
            return found.value();
        Chain chain;
        VisitedNodes passed;
        for (RoDidiNode* current = type; current; current = current->supertype()) {
            if (passed.contains(current)) {
                chain.loops = true;
                noteLoop(chain.types, current);
                break;
            }
            passed.insert(current);
            chain.types.append(current);
        }
        m_chains.insert(type, chain);
        return chain;
    }

    // A type whose chain runs into a loop has no root: it is its own top.
    RoDidiNode* top(RoDidiNode* type)
    {
        const Chain chain = of(type);
        return chain.loops ? type : chain.types.last();
    }

    // Whether the ancestor is a proper supertype of the type.
    bool isBelow(RoDidiNode* type, RoDidiNode* ancestor) { return of(type).types.indexOf(ancestor) > 0; }

private:
    void noteLoop(const QList<RoDidiNode*>& types, RoDidiNode* closing)
    {
        if (m_onLoops.contains(closing))
            return;
        for (qsizetype i = types.indexOf(closing); i < types.size(); ++i)
            m_onLoops.insert(types.at(i));
        tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(closing->nodeId().toString()), 0);
    }

    QHash<const RoDidiNode*, Chain> m_chains;
    QSet<const RoDidiNode*> m_onLoops;
};

// Test 0 over one namespace. What a template (a type or a declaration) holds
// is read once, however many nodes were made from it, and whether a node
// belongs to a type is answered once per node: the instances of a type share
// their templates and their model parents.
class CongruencyCheck
{
public:
    explicit CongruencyCheck(QString& report)
        : m_report(report)
    {
    }

    bool checkNode(RoDidiNode* node)
    {
        RoDidiNode* parent = node->modelParent().data();
        if (!parent) {
            // Its children ask next whether it belongs to a type.
            if (!(node->nodeClass() & TypeClasses))
                m_belongsToType.insert(node, false);
            return checkAgainstType(node, QStringLiteral("Instance %1 (%2) has invalid type definition\n"));
        }
        if (belongsToType(node, parent) && !hasModelParent(parent))
            return checkAgainstType(node, QStringLiteral("InstanceDeclaration %1 (%2) has invalid type definition\n"));
        RoDidiNode* declaration = node->instanceDeclaration().data();
        return !declaration || compareWithDeclaration(node, declaration);
    }

    bool checkMandatoryChildren(RoDidiNode* node, RoDidiNode* templateNode)
    {
        return checkMandatoryChildren(node, templateOf(templateNode));
    }

    bool compareWithDeclaration(RoDidiNode* node, RoDidiNode* declaration)
    {
        bool passed = true;
        // No template is added before the comparison is done with it.
        const Template& held = templateOf(declaration);
        if (held.namedAlike && node->browseName() != declaration->browseName()) {
            // This finding has no line break: the next one runs on.
            m_report += QStringLiteral("Browsenames of node %1 (%2) and its instance declarations %3 (%4) "
                                       "are different")
                            .arg(node->symbolicName(), shortId(node), declaration->symbolicName(),
                                 shortId(declaration));
            passed = false;
        }
        const UaNodeId nodeTypeId = node->typeDefinitionId();
        if (nodeTypeId != held.typeDefinitionId) {
            RoDidiNode* nodeType = findNode(nodeTypeId);
            RoDidiNode* declarationType = findNode(held.typeDefinitionId);
            if (!nodeType || !declarationType || !m_chains.isBelow(nodeType, declarationType)) {
                m_report += QStringLiteral("TypeDefitions from %1 (%2) and %3 (%4) are not equivalent\n")
                                .arg(node->symbolicName(), shortId(node), declaration->symbolicName(),
                                     shortId(declaration));
                passed = false;
            }
        }
        return checkMandatoryChildren(node, held) && passed;
    }

private:
    struct Template
    {
        UaNodeId typeDefinitionId;
        // Mandatory or Optional: a node made from it carries its BrowseName.
        bool namedAlike = false;
        // Its Mandatory model children, for a type also those of its
        // supertypes, with their BrowseNames.
        QList<RoDidiNode*> mandatory;
        QList<UaQualifiedName> mandatoryNames;
        QList<size_t> mandatoryHashes;
    };

    struct NamedChild
    {
        size_t hash;
        UaQualifiedName name;
    };

    static size_t nameHash(const UaQualifiedName& name) { return qHash(name.name(), name.namespaceIndex()); }

    bool checkMandatoryChildren(RoDidiNode* node, const Template& held)
    {
        if (held.mandatory.isEmpty())
            return true;
        // A node has few children: their names' hashes are compared, which
        // needs no set to be built and torn down for every instance.
        QVarLengthArray<NamedChild, 32> children;
        node->visitModelChildren([&children](RoDidiNode* child) {
            const UaQualifiedName name = child->browseName();
            children.append(NamedChild{nameHash(name), name});
        });
        bool passed = true;
        // Children made from a type stand in the order of its declarations:
        // the search goes on behind the last match.
        qsizetype next = 0;
        for (qsizetype i = 0; i < held.mandatory.size(); ++i) {
            const UaQualifiedName& wanted = held.mandatoryNames.at(i);
            const size_t wantedHash = held.mandatoryHashes.at(i);
            bool found = false;
            for (qsizetype k = 0; k < children.size() && !found; ++k) {
                const qsizetype at = (next + k) % children.size();
                const NamedChild& child = children.at(at);
                if (child.hash == wantedHash && child.name == wanted) {
                    found = true;
                    next = at + 1;
                }
            }
            if (found)
                continue;
            const RoDidiNode* declaration = held.mandatory.at(i);
            m_report += QStringLiteral("Child %1 (%2) is missing at %3 (%4)\n")
                            .arg(declaration->symbolicName(), shortId(declaration), node->symbolicName(),
                                 shortId(node));
            passed = false;
        }
        return passed;
    }

    bool checkAgainstType(RoDidiNode* node, const QString& missingText)
    {
        RoDidiNode* type = findNode(node->typeDefinitionId());
        if (type)
            return checkMandatoryChildren(node, type);
        m_report += missingText.arg(node->symbolicName(), shortId(node));
        return false;
    }

    const Template& templateOf(RoDidiNode* templateNode)
    {
        const auto found = m_templates.constFind(templateNode);
        if (found != m_templates.constEnd())
            return found.value();
        Template held;
        held.typeDefinitionId = templateNode->typeDefinitionId();
        const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
        const UaNodeId rule = templateNode->modellingRuleId();
        held.namedAlike = rule == mandatory || rule == ns0(StandardNodeIds::ModellingRule_Optional);
        const QList<RoDidiNode*> templates =
            isObjectOrVariableType(templateNode) ? m_chains.of(templateNode).types : QList<RoDidiNode*>{templateNode};
        for (const RoDidiNode* current : templates) {
            current->visitModelChildren([&held, &mandatory](RoDidiNode* child) {
                if (child->modellingRuleId() != mandatory)
                    return;
                held.mandatory.append(child);
                held.mandatoryNames.append(child->browseName());
                held.mandatoryHashes.append(nameHash(held.mandatoryNames.last()));
            });
        }
        return *m_templates.insert(templateNode, held);
    }

    // Asked of the parent of every declaration: a type is a hub whose list
    // holds a reference of each of its instances.
    bool hasModelParent(RoDidiNode* node)
    {
        const auto known = m_hasModelParent.constFind(node);
        if (known != m_hasModelParent.constEnd())
            return known.value();
        const bool answer = node->hasModelParent();
        m_hasModelParent.insert(node, answer);
        return answer;
    }

    // isInstanceDeclaration of a node with that model parent: the node or a
    // model-parent ancestor is a type. The answers of the ancestors climbed
    // are kept; a loop of model parents ends the climb.
    bool belongsToType(RoDidiNode* node, RoDidiNode* parent)
    {
        if (node->nodeClass() & TypeClasses)
            return true;
        // Siblings follow each other in NodeId order.
        if (parent == m_lastParent)
            return m_lastParentBelongs;
        const auto parentKnown = m_belongsToType.constFind(parent);
        if (parentKnown != m_belongsToType.constEnd()) {
            m_lastParent = parent;
            m_lastParentBelongs = parentKnown.value();
            return m_lastParentBelongs;
        }
        QList<RoDidiNode*> climbed;
        VisitedNodes passed{node};
        bool answer = false;
        for (RoDidiNode* current = parent; current; current = current->modelParent().data()) {
            const auto known = m_belongsToType.constFind(current);
            if (known != m_belongsToType.constEnd()) {
                answer = known.value();
                break;
            }
            if (current->nodeClass() & TypeClasses) {
                answer = true;
                break;
            }
            if (passed.contains(current))
                break;
            passed.insert(current);
            climbed.append(current);
        }
        for (const RoDidiNode* current : std::as_const(climbed))
            m_belongsToType.insert(current, answer);
        m_lastParent = parent;
        m_lastParentBelongs = answer;
        return answer;
    }

    static constexpr int TypeClasses = RoDidiNode::ObjectType | RoDidiNode::VariableType | RoDidiNode::DataType;

    QString& m_report;
    SupertypeChains m_chains;
    QHash<const RoDidiNode*, Template> m_templates;
    QHash<const RoDidiNode*, bool> m_belongsToType;
    const RoDidiNode* m_lastParent = nullptr;
    bool m_lastParentBelongs = false;
    QHash<const RoDidiNode*, bool> m_hasModelParent;
};

// Test 2 over one namespace: each type's declared children are collected
// once. The descent is iterative, so that a long chain in a foreign model
// cannot exhaust the stack.
class StrongTypingCheck
{
public:
    explicit StrongTypingCheck(QString& report)
        : m_report(report)
        , m_aggregating(RoDidiNode::subtypeIds(ns0(StandardNodeIds::Aggregates), true))
        , m_childTypes(childReferenceTypes())
    {
    }

    bool isChildReferenceOf(const UaReference* reference, const RoDidiNode* source) const
    {
        return reference && reference->source().data() == source
               && m_childTypes.contains(reference->referenceTypeId());
    }

    // Not the reference walk: a node is entered again on every path that
    // leads to it (each path checks it against its own type), where that
    // walk enters each node once.
    bool checkChildren(RoDidiNode* start)
    {
        bool passed = true;
        VisitedNodes onPath;
        QList<Frame> stack;
        enter(start, stack, onPath);
        while (!stack.isEmpty()) {
            Frame& frame = stack.last();
            if (frame.next >= frame.references.size()) {
                onPath.remove(frame.node);
                stack.removeLast();
                continue;
            }
            const UaReference* reference = frame.references.at(frame.next++).data();
            if (!isChildReferenceOf(reference, frame.node))
                continue;
            RoDidiNode* child = reference->target().data();
            if (!child)
                continue;
            if ((child->nodeClass() & (RoDidiNode::Object | RoDidiNode::Variable | RoDidiNode::Method))
                && !frame.exempt && !frame.declared.children.contains(child->browseName())) {
                m_report += QStringLiteral("InstanceDeclaration %1 (%2) cannot be found in Type %3 (%4)\n")
                                .arg(child->browseName().name(), shortId(child), frame.type->browseName().name(),
                                     shortId(frame.type));
                passed = false;
            }
            // A node already on the path is not entered again.
            if (isObjectOrVariable(child) && !onPath.contains(child))
                enter(child, stack, onPath); // frame is invalid from here
        }
        return passed;
    }

private:
    struct Declared
    {
        QMap<UaQualifiedName, RoDidiNode*> children;
        bool placeholders = false;
    };

    struct Frame
    {
        RoDidiNode* node;
        RoDidiNode* type;
        Declared declared;
        // A placeholder below a type with placeholder children may hold
        // children of any name.
        bool exempt;
        QList<QPointer<UaReference>> references;
        qsizetype next = 0;
    };

    void enter(RoDidiNode* node, QList<Frame>& stack, VisitedNodes& onPath)
    {
        // A type definition that is missing or not loaded is test 0's
        // finding; what lies below such a node is passed over.
        RoDidiNode* type = findNode(node->typeDefinitionId());
        if (!type)
            return;
        const Declared declared = declaredBy(type);
        const UaNodeId rule = node->modellingRuleId();
        const bool exempt = declared.placeholders
                            && (rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder)
                                || rule == ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder));
        onPath.insert(node);
        stack.append(Frame{node, type, declared, exempt, node->references()});
    }

    Declared declaredBy(RoDidiNode* type)
    {
        const auto found = m_declared.constFind(type);
        if (found != m_declared.constEnd())
            return found.value();
        Declared declared;
        const QList<RoDidiNode*> chain = m_chains.of(type).types;
        for (RoDidiNode* current : chain) {
            collectOwnAggregatedChildren(declared.children, current, m_aggregating);
            declared.placeholders = declared.placeholders || declaresPlaceholderChild(current);
        }
        m_declared.insert(type, declared);
        return declared;
    }

    QString& m_report;
    const QList<UaNodeId> m_aggregating;
    const ReferenceTypeFamily m_childTypes;
    SupertypeChains m_chains;
    QHash<const RoDidiNode*, Declared> m_declared;
};

// The upward walks of test 7 over one namespace. Answers are kept: true for
// the nodes on a path that reached the Objects folder, false for every node
// of a walk that found no way there (it saw all that lies above them).
class ObjectsFolderWalk
{
public:
    ObjectsFolderWalk()
        : m_childTypes(childReferenceTypes())
    {
    }

    bool isChildReferenceTo(const UaReference* reference, const RoDidiNode* target) const
    {
        return reference && reference->target().data() == target
               && m_childTypes.contains(reference->referenceTypeId());
    }

    bool isBelow(RoDidiNode* start)
    {
        const UaNodeId objectsFolder = ns0(StandardNodeIds::ObjectsFolder);
        ReferenceWalk walk(WalkedReferences::accepted(
            [this](const UaReference& reference) { return m_childTypes.contains(reference.referenceTypeId()); },
            WalkedReferences::Inverse));
        return walk.reaches(start, m_answers,
                            [&objectsFolder](const RoDidiNode* parent) { return parent->nodeId() == objectsFolder; });
    }

private:
    const ReferenceTypeFamily m_childTypes;
    QHash<const RoDidiNode*, bool> m_answers;
};

} // namespace

bool isValueTypeKnown(const UaNodeId& dataTypeId)
{
    const RoDidiNode* node = findNode(dataTypeId);
    if (!node)
        return dataTypeId.namespaceIndex() == 0;
    VisitedNodes passed;
    for (const RoDidiNode* type = node; type; type = type->supertype()) {
        // The base model is loaded before any other and its built-in types
        // decide without nodes.
        if (type->nodeId().namespaceIndex() == 0 || passed.contains(type))
            return true;
        passed.insert(type);
        const auto* dataType = dynamic_cast<const UaDataType*>(type);
        if (!dataType)
            return true;
        const int kind = dataType->dataTypeKind();
        if (kind == UaDataType::Structure || kind == UaDataType::Enumeration)
            return true;
    }
    // The chain breaks at a supertype that is not loaded.
    return false;
}

bool checkReferences(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    // Reference types that are ReferenceType nodes; deleting references
    // changes no node, so a type found once stays good for the pass.
    QSet<quint64> goodTypes;
    const QList<QPointer<RoDidiNode>> nodes = namespaceNodes(namespaceIndex);
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node)
            continue;
        QList<QPointer<UaReference>> doomed;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference)
                continue;
            const UaNodeId& typeId = reference->referenceTypeId();
            quint64 key = 0;
            const bool cacheable = numericKey(typeId, key);
            if (cacheable && goodTypes.contains(key))
                continue;
            const RoDidiNode* type = findNode(typeId);
            if (type && type->nodeClass() == RoDidiNode::ReferenceType) {
                if (cacheable)
                    goodTypes.insert(key);
                continue;
            }
            const QString source = reference->sourceId().toShortString();
            const QString target = reference->targetId().toShortString();
            if (type) {
                report += QStringLiteral("Reference from %1 to %2 has invalid ReferenceType (%3). NodeClass of "
                                         "ReferenceTypeId != NodeClass ReferenceType\n")
                              .arg(source, target, typeId.toShortString());
                passed = false;
                continue;
            }
            // A reference type of a model that loads later cannot be judged:
            // removing the reference would lose it at the next save.
            if (typeId.namespaceIndex() != namespaceIndex && typeId.namespaceIndex() != 0
                && !namespaceHasNodes(typeId.namespaceIndex()))
                continue;
            report += QStringLiteral("Reference from %1 to %2 has invalid ReferenceType (%3)\n")
                          .arg(source, target, typeId.toShortString());
            passed = false;
            doomed.append(reference);
        }
        for (const QPointer<UaReference>& reference : std::as_const(doomed))
            delete reference.data();
    }
    return passed;
}

bool checkVariableDataTypes(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    QSet<quint64> goodTypes;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        if (!holdsValue(node))
            continue;
        const UaNodeId typeId = node->dataType();
        quint64 key = 0;
        const bool cacheable = numericKey(typeId, key);
        if (cacheable && goodTypes.contains(key))
            continue;
        const RoDidiNode* type = findNode(typeId);
        if (type && type->nodeClass() == RoDidiNode::DataType) {
            if (cacheable)
                goodTypes.insert(key);
            continue;
        }
        report += (type ? QStringLiteral("DataType of %1 is invalid: %2 has wrong NodeClass.\n")
                        : QStringLiteral("DataType of %1 is invalid: %2 cannot be found.\n"))
                      .arg(node->nodeId().toShortString(), typeId.toShortString());
        passed = false;
    }
    return passed;
}

bool collectInvalidValues(quint16 namespaceIndex, QString& report, QList<UaNodeId>& found)
{
    bool passed = true;
    DataTypeAnswers answers;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        if (!holdsValue(node))
            continue;
        const UaValue value = node->value();
        if (value.isNull())
            continue;
        // Judging against a DataType that is not loaded yet would condemn
        // every value of it (and the import would clear them).
        const UaNodeId dataTypeId = node->dataType();
        if (!answers.isKnown(dataTypeId))
            continue;
        const QString finding = valueFinding(node, value, dataTypeId, answers);
        if (finding.isEmpty())
            continue;
        report += finding;
        found.append(node->nodeId());
        passed = false;
    }
    return passed;
}

bool checkVariableValues(quint16 namespaceIndex, QString& report)
{
    QList<UaNodeId> found;
    return collectInvalidValues(namespaceIndex, report, found);
}

QList<UaNodeId> findNodesWithInvalidValues(quint16 namespaceIndex)
{
    QString report;
    QList<UaNodeId> found;
    collectInvalidValues(namespaceIndex, report, found);
    return found;
}

bool checkStructureLoops(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    const QList<UaNodeId> subtypeReferences = RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true);
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        const auto* type = asDataType(node);
        // The rare loop is looked for before the option-set question.
        if (!type || !type->definition()
            || !type->derivesFrom(UaNodeId(StandardNodeIds::Structure, 0), subtypeReferences)
            || !type->embeddedStructureTypes().contains(type->nodeId()) || type->isOptionSet())
            continue;
        report += QStringLiteral("Structured defined by %1 (%2) contains loops\n")
                      .arg(type->browseName().name(), type->nodeId().toShortString());
        passed = false;
    }
    return passed;
}

bool checkCongruency(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    CongruencyCheck check(report);
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        if (isObjectOrVariable(node) && !check.checkNode(node))
            passed = false;
    }
    return passed;
}

bool checkMandatoryChildren(RoDidiNode* node, RoDidiNode* templateNode, QString& report)
{
    if (!node || !templateNode)
        return true;
    CongruencyCheck check(report);
    return check.checkMandatoryChildren(node, templateNode);
}

bool compareWithInstanceDeclaration(RoDidiNode* node, RoDidiNode* declaration, QString& report)
{
    if (!node || !declaration)
        return true;
    CongruencyCheck check(report);
    return check.compareWithDeclaration(node, declaration);
}

bool checkUniqueTypeNames(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    QHash<QString, const RoDidiNode*> names;
    QHash<QString, const RoDidiNode*> symbolicNames;
    const int typeClasses =
        RoDidiNode::ObjectType | RoDidiNode::VariableType | RoDidiNode::ReferenceType | RoDidiNode::DataType;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (const RoDidiNode* node : nodes) {
        if (!(node->nodeClass() & typeClasses))
            continue;
        const QString name = node->browseName().name();
        if (const RoDidiNode* first = names.value(name)) {
            report += QStringLiteral("Type Name %1 exists twice (%2 and %3)\n")
                          .arg(name, first->browseName().name(), name);
            passed = false;
        } else {
            names.insert(name, node);
        }
        const QString symbolicName = node->symbolicName();
        if (const RoDidiNode* first = symbolicNames.value(symbolicName)) {
            report += QStringLiteral("Type SymbolicName %1 exists twice (%2 and %3)\n")
                          .arg(symbolicName, first->symbolicName(), symbolicName);
            passed = false;
        } else {
            symbolicNames.insert(symbolicName, node);
        }
    }
    return passed;
}

bool checkStronglyTyped(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    StrongTypingCheck check(report);
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* type : nodes) {
        if (!isObjectOrVariableType(type))
            continue;
        const QList<QPointer<UaReference>> references = type->references();
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* reference = entry.data();
            if (!check.isChildReferenceOf(reference, type))
                continue;
            RoDidiNode* declaration = reference->target().data();
            if (declaration && isObjectOrVariable(declaration) && !check.checkChildren(declaration))
                passed = false;
        }
    }
    return passed;
}

bool checkChildrenDeclaredByType(RoDidiNode* node, QString& report)
{
    if (!node)
        return true;
    StrongTypingCheck check(report);
    return check.checkChildren(node);
}

bool checkNoEmptyNames(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (const RoDidiNode* node : nodes) {
        if (!node->displayName().text().isEmpty() && !node->browseName().name().isEmpty())
            continue;
        report += QStringLiteral("Name of node %1 is empty\n").arg(shortId(node));
        passed = false;
    }
    return passed;
}

bool checkVariablesHaveValues(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    // Saving and exporting the model write the namespace's two dictionaries
    // into their variables, right before the model itself: until then they
    // are rightly empty.
    const RoDidiNode* const dictionaries[] = {binaryTypeDictionaryNode(namespaceIndex),
                                              xmlTypeDictionaryNode(namespaceIndex)};
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (const RoDidiNode* node : nodes) {
        if (node->nodeClass() != RoDidiNode::Variable || node->value().valueType() != UaValue::Null)
            continue;
        if (std::find(std::begin(dictionaries), std::end(dictionaries), node) != std::end(dictionaries))
            continue;
        report += QStringLiteral("Variable %1 (%2) has no value\n").arg(node->browseName().name(), shortId(node));
        passed = false;
    }
    return passed;
}

bool checkSimilarNodesOrFolders(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    QSet<UaNodeId> folderTypes;
    const QList<UaNodeId> folderTypeIds = RoDidiNode::subtypeIds(ns0(StandardNodeIds::FolderType), true);
    for (const UaNodeId& id : folderTypeIds)
        folderTypes.insert(id);
    ObjectsFolderWalk walk;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        if (!isObjectOrVariable(node) || node->hasModelParent())
            continue;
        bool inFolder = false;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* reference = entry.data();
            if (!walk.isChildReferenceTo(reference, node))
                continue;
            const RoDidiNode* parent = reference->source().data();
            if (parent && folderTypes.contains(parent->typeDefinitionId())) {
                inFolder = true;
                break;
            }
        }
        if (inFolder || !walk.isBelow(node))
            continue;
        report += QStringLiteral("Node %1 (%2) is neither a similar node to an instance declaration nor "
                                 "referenced by a folder\n")
                      .arg(node->symbolicName(), shortId(node));
        passed = false;
    }
    return passed;
}

bool isBelowObjectsFolder(RoDidiNode* node)
{
    if (!node)
        return false;
    ObjectsFolderWalk walk;
    return walk.isBelow(node);
}

bool checkTypesAreInherited(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    SupertypeChains chains;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        quint32 root = 0;
        QString text;
        switch (node->nodeClass()) {
        case RoDidiNode::ObjectType:
            root = StandardNodeIds::BaseObjectType;
            text = QStringLiteral("ObjectType %1 (%2) is not inherited from BaseObjectType\n");
            break;
        case RoDidiNode::VariableType:
            root = StandardNodeIds::BaseVariableType;
            text = QStringLiteral("VariableType %1 (%2) is not inherited from BaseVariableType\n");
            break;
        case RoDidiNode::ReferenceType:
            root = StandardNodeIds::References;
            text = QStringLiteral("ReferenceType %1 (%2) is not inherited from References\n");
            break;
        case RoDidiNode::DataType:
            root = StandardNodeIds::BaseDataType;
            text = QStringLiteral("DataType %1 (%2) is not inherited from BaseDataType\n");
            break;
        default: continue;
        }
        if (chains.top(node)->nodeId() == ns0(root))
            continue;
        report += text.arg(node->browseName().name(), shortId(node));
        passed = false;
    }
    return passed;
}

bool checkIncompleteReferences(QString& report)
{
    bool passed = true;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        const RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* reference = entry.data();
            if (!reference)
                continue;
            // Only a missing end is looked up (a dangling end may have come).
            const RoDidiNode* source = reference->storedSource();
            const RoDidiNode* target = reference->storedTarget();
            if (source && target)
                continue;
            if (!source)
                source = reference->source().data();
            if (!target)
                target = reference->target().data();
            // The texts hold %2 and %3: the two values fill them in order.
            if (!source && target) {
                report += QStringLiteral("Incomple Reference: Source is NULL, target is %2 (%3)\n")
                              .arg(target->browseName().name(), shortId(target));
                passed = false;
            } else if (source && !target) {
                report += QStringLiteral("Incomple Reference: Target is NULL, souce is %2 (%3)\n")
                              .arg(source->browseName().name(), shortId(source));
                passed = false;
            }
        }
    }
    return passed;
}

bool runConsistencyTest(quint16 namespaceIndex, int test, QString& report)
{
    switch (test) {
    case ConsistencyTestNumber::Congruency: return checkCongruency(namespaceIndex, report);
    case ConsistencyTestNumber::UniqueTypeNames: return checkUniqueTypeNames(namespaceIndex, report);
    case ConsistencyTestNumber::StronglyTyped: return checkStronglyTyped(namespaceIndex, report);
    case ConsistencyTestNumber::NoEmptyNames: return checkNoEmptyNames(namespaceIndex, report);
    case ConsistencyTestNumber::VariablesHaveValues: return checkVariablesHaveValues(namespaceIndex, report);
    case ConsistencyTestNumber::SimilarNodesOrFolders: return checkSimilarNodesOrFolders(namespaceIndex, report);
    case ConsistencyTestNumber::TypesAreInherited: return checkTypesAreInherited(namespaceIndex, report);
    case ConsistencyTestNumber::References: return checkReferences(namespaceIndex, report);
    case ConsistencyTestNumber::VariableDataTypes: return checkVariableDataTypes(namespaceIndex, report);
    case ConsistencyTestNumber::VariableValues: return checkVariableValues(namespaceIndex, report);
    case ConsistencyTestNumber::StructureLoops: return checkStructureLoops(namespaceIndex, report);
    case ConsistencyTestNumber::IncompleteReferences: return checkIncompleteReferences(report);
    case ConsistencyTestNumber::EncodingNodes: return checkEncodingNodes(namespaceIndex, report);
    case ConsistencyTestNumber::DescriptionNodes: return checkDescriptionNodes(namespaceIndex, report);
    default: return false;
    }
}
