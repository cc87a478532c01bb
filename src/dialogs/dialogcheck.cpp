/*
 * Judges a reference between two nodes and creates it when it passes. addReference leads: it rules
 * out a HasChild loop, looks the reference type up, and hands over to isReferenceAllowed. That
 * method first consults the lists kept for the source's node class and then the switch in
 * checkTypeRule, which looks at classes, type definitions and event bits of both ends. Refusals
 * travel back as false plus text appended to one shared string, which addReference turns into its
 * answer. The lists filled by the constructor are the only state, and the rules just read them.
 */
#include "dialogs/dialogcheck.h"

#include "core/model/checkedreferences.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Bit 0 of a node's EventNotifier attribute. Other bits may be set beside it, so it is tested with
// a mask: 5 passes, 4 does not.
const quint8 SubscribeToEvents = 0x01;

// `classes` is a mask of node classes joined with |, which works because each class has a bit of
// its own. One call thus stands for a chain of comparisons.
bool isOneOf(const RoDidiNode* node, int classes)
{
    return (node->nodeClass() & classes) != 0;
}

bool subscribesToEvents(const RoDidiNode* node)
{
    return (node->eventNotifier() & SubscribeToEvents) != 0;
}

// Whether the node is already the source of a reference of exactly this type.
bool isSourceOf(const RoDidiNode* node, const UaNodeId& referenceTypeId)
{
    // The entries are guarded pointers, so one whose reference has been deleted reads as null and
    // is skipped. The target is not compared: a reference to any node counts.
    const QList<QPointer<UaReference>> references = node->forwardReferences();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* reference = entry.data();
        if (reference && reference->storedSource() == node && reference->referenceTypeId() == referenceTypeId)
            return true;
    }
    return false;
}

// Returns false in every case, so that a rule can end with `return fail(...)` or `condition ||
// fail(...)`. It appends instead of assigning, which lets one rule report several reasons; the
// texts end in a space for that purpose where another may follow.
bool fail(QString& reasons, const char* text)
{
    reasons += QLatin1String(text);
    return false;
}

} // namespace

DialogCheck::DialogCheck()
    : objectSingleTypes{ns0(StandardNodeIds::HasModellingRule), ns0(StandardNodeIds::HasTypeDefinition),
                        StandardIds::hasModelParent(), ns0(StandardNodeIds::HasDescription)}
    , variableSingleTypes{ns0(StandardNodeIds::HasModellingRule), ns0(StandardNodeIds::HasTypeDefinition),
                          StandardIds::hasModelParent()}
    , methodSingleTypes{ns0(StandardNodeIds::HasModellingRule), StandardIds::hasModelParent()}
    , referenceTypeAllowedTypes{ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::HasSubtype)}
    , dataTypeAllowedTypes{ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::HasSubtype),
                           ns0(StandardNodeIds::HasEncoding)}
    , viewAllowedTypes(RoDidiNode::subtypeIds(StandardIds::hierarchicalReferences(), true))
{
    // Puts HasProperty in the list whatever the address space answered. If it is there already the
    // duplicate does no harm, since the list is only searched with contains().
    viewAllowedTypes.append(ns0(StandardNodeIds::HasProperty));
}

DialogCheck::~DialogCheck() = default;

// The tests run before the one call that changes the model, so every return above it leaves both
// nodes untouched. Loops and abstract types are tested only here; isReferenceAllowed alone lets
// them pass.
QString DialogCheck::addReference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    // The callers look both ends up; a missing one must not reach the model.
    if (!source || !target)
        return QStringLiteral("Failed: Source or target not found.");

    const bool hierarchical =
        RoDidiNode::subtypeIds(StandardIds::hierarchicalReferences(), true).contains(referenceTypeId);
    // A loop needs a way down from target to source, so a target without children or a source
    // without a parent cannot close one. These two cheap questions spare the walk for a freshly
    // made node. A childless node referring to itself therefore gets past this test and is caught
    // at the end.
    if (hierarchical && target->hasHierarchicalChildren() && source->hasHierarchicalParent()
        && !hasNoHasChildLoop(source, target, referenceTypeId))
        return QStringLiteral(
            "Failed: (Subtype of) HasChild Reference not allowed here, because this reference would create a loop. ");

    // The type must exist as a node, because whether it is abstract is stored there.
    const RoDidiNode* type = findNode(referenceTypeId);
    if (!type)
        return QStringLiteral("Failed: Reference type not found.");
    if (type->isAbstract())
        return QStringLiteral("Failed: Reference type is abstract.");
    QString reasons;
    if (!isReferenceAllowed(source, target, referenceTypeId, reasons))
        return QStringLiteral("Failed: Reference type not allowed. ") + reasons;

    // The model refuses a hierarchical reference from a node to itself and
    // answers null: nothing was added, so this is no success.
    if (!addReferenceChecked(source, target, referenceTypeId))
        return QStringLiteral("Failed: Source and target identical.");
    return QString();
}

// With a missing end the answer is false and `reasons` stays as it was. Otherwise the lists come
// first and the per-type rule second, so a refusal by a list hides what the rule would have said.
bool DialogCheck::isReferenceAllowed(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId,
                                     QString& reasons)
{
    if (!source || !target)
        return false;
    // At most one of the two is set. `single` limits how often a type may be used, `allowed`
    // limits which types may be used at all. ObjectType and VariableType sources get neither and
    // go straight to the per-type rule.
    const QList<UaNodeId>* single = nullptr;
    const QList<UaNodeId>* allowed = nullptr;
    switch (source->nodeClass()) {
    case RoDidiNode::Object: single = &objectSingleTypes; break;
    case RoDidiNode::Variable: single = &variableSingleTypes; break;
    case RoDidiNode::Method: single = &methodSingleTypes; break;
    case RoDidiNode::ReferenceType: allowed = &referenceTypeAllowedTypes; break;
    case RoDidiNode::DataType: allowed = &dataTypeAllowedTypes; break;
    case RoDidiNode::View: allowed = &viewAllowedTypes; break;
    default: break;
    }
    // An Object that has a HasTypeDefinition reference is refused a second one, even to the same
    // target. To change it, the old reference has to go first.
    if (single && single->contains(referenceTypeId) && isSourceOf(source, referenceTypeId))
        return fail(reasons, "Source is already source of a reference with this type, but only one is allowed. ");
    if (allowed && !allowed->contains(referenceTypeId))
        return fail(reasons, "Reference type is not allowed for this source. ");

    // The rule follows the number alone, whatever the namespace: a model's
    // own copy of a standard type is judged like the standard one.
    const quint32 number =
        referenceTypeId.identifierType() == UaNodeId::Numeric ? referenceTypeId.numericIdentifier() : 0;
    // An identifier that is not numeric arrives as 0 and matches no case of the switch.
    return checkTypeRule(source, target, number, reasons);
}

// Each case returns for itself, so the code behind the switch sees only numbers without a case.
// Most cases stop at the first failed condition; GeneratesEvent and HasProperty go on to collect
// every reason.
bool DialogCheck::checkTypeRule(RoDidiNode* source, RoDidiNode* target, quint32 number, QString& reasons)
{
    using NC = RoDidiNode;
    switch (number) {
    case StandardNodeIds::Organizes:
        // A View may organize nodes without being a folder; only an Object has to prove its type
        // below.
        if (source->nodeClass() == NC::View)
            return true;
        if (source->nodeClass() != NC::Object)
            return fail(reasons, "Source has wrong nodeClass. ");
        if (!isBelowTypeDefinition(source, StandardNodeIds::FolderType))
            return fail(reasons, "Source is not (a subtype of) FolderType. ");
        return true;
    case StandardNodeIds::HasEventSource:
        if (source->nodeClass() != NC::Object)
            return fail(reasons, "Source has wrong nodeClass (Object). ");
        if (!subscribesToEvents(source))
            return fail(reasons, "SubscribeToEventsBit is not set in source. ");
        return true;
    case StandardNodeIds::HasModellingRule:
        if (!isOneOf(source, NC::Object | NC::Variable | NC::Method))
            return fail(reasons, "Source has wrong nodeClass. ");
        if (target->nodeClass() != NC::Object)
            return fail(reasons, "Target's nodeClass is not Object. ");
        if (!isBelowTypeDefinition(target, StandardNodeIds::ModellingRuleType)) {
            reasons += QStringLiteral("Target's typeDefinition is not (a subtype of) ModellingRule, but ");
            // Names the type the target really has. When that type is not found, the text just
            // ends after "but ".
            if (const RoDidiNode* type = findNode(target->typeDefinitionId()))
                reasons += type->displayName().text();
            return false;
        }
        return true;
    case StandardNodeIds::HasEncoding:
        if (source->nodeClass() != NC::DataType)
            return fail(reasons, "Source has wrong nodeClass (DataType). ");
        if (target->nodeClass() != NC::Object)
            return fail(reasons, "Target has wrong nodeClass (Object). ");
        if (!isBelowTypeDefinition(target, StandardNodeIds::DataTypeEncodingType))
            return fail(reasons, "Target has wrong DataType (DataTypeEncodingType). ");
        return true;
    case StandardNodeIds::HasDescription:
        if (source->nodeClass() != NC::Object)
            return fail(reasons, "Source has wrong nodeClass (Object). ");
        if (!isBelowTypeDefinition(source, StandardNodeIds::DataTypeEncodingType))
            return fail(reasons, "Source has wrong DataType (DataTypeEncodingType). ");
        if (target->nodeClass() != NC::Variable)
            return fail(reasons, "Target has wrong nodeClass (Variable). ");
        if (!isBelowTypeDefinition(target, StandardNodeIds::DataTypeDescriptionType))
            return fail(reasons, "Target has wrong DataType (DataTypeDescriptionType). ");
        return true;
    case StandardNodeIds::HasTypeDefinition:
        // Instance and type must be of the same kind: Object with ObjectType, Variable with
        // VariableType. Any other source class is refused, as only these two have a type
        // definition.
        if (source->nodeClass() == NC::Object)
            return target->nodeClass() == NC::ObjectType || fail(reasons, "Target has not nodeClass ObjectType. ");
        if (source->nodeClass() == NC::Variable)
            return target->nodeClass() == NC::VariableType
                   || fail(reasons, "Target has not nodeClass VariableType. ");
        return fail(reasons, "Source has wrong nodeClass. ");
    case StandardNodeIds::GeneratesEvent: {
        if (!isOneOf(source, NC::Method | NC::ObjectType | NC::VariableType))
            return fail(reasons, "Source has wrong nodeClass (ObjectType, VariableType, Method). ");
        bool passed = true;
        if (target->nodeClass() != NC::ObjectType)
            passed = fail(reasons, "Target has wrong nodeClass (ObjectType). ");
        // Here the target is itself the type, so its own NodeId is looked up below BaseEventType.
        // The cases that judge an instance go through its type definition instead.
        if (!isSubtypeOf(target->nodeId(), ns0(StandardNodeIds::BaseEventType)))
            passed = fail(reasons, "Target does not represent EventTypes");
        return passed;
    }
    case StandardNodeIds::HasSubtype:
        if (!isOneOf(source, NC::ObjectType | NC::VariableType | NC::ReferenceType | NC::DataType))
            return fail(reasons, "Source has wrong nodeClass. ");
        if (target->nodeClass() != source->nodeClass())
            return fail(reasons, "Source and target must have the same nodeClass. ");
        return true;
    case StandardNodeIds::HasProperty: {
        // Both ends are tested even if the first fails: a Method as target of a source that is
        // itself a property yields two sentences.
        bool passed = true;
        if (target->nodeClass() != NC::Variable)
            passed = fail(reasons, "Target of HasProperty has to be a node with nodeClass Variable. ");
        if (source->isProperty())
            passed = fail(reasons, "Source is already a property and properties must not have properties. ");
        return passed;
    }
    case StandardNodeIds::HasComponent:
        if (isOneOf(target, NC::Object | NC::Method)) {
            return isOneOf(source, NC::Object | NC::ObjectType)
                   || fail(reasons, "Source has wrong nodeClass, neither Object nor ObjectType. ");
        }
        // A Variable can also be a component of another Variable, provided that the source is a
        // data variable. A property as source is refused, since properties have no children.
        if (target->nodeClass() == NC::Variable) {
            return isOneOf(source, NC::Object | NC::ObjectType | NC::VariableType) || source->isDataVariable()
                   || fail(reasons, "Source has wrong nodeClass, neither Object nor ObjectType nor VariableType. "
                                    "And it is not a DataVariable. ");
        }
        return fail(reasons, "Target has wrong nodeClass, neither Object nor Method nor Variable. ");
    case StandardNodeIds::HasNotifier:
        if (!isOneOf(source, NC::Object | NC::View))
            return fail(reasons, "Source has wrong nodeClass (Object or View). ");
        if (!subscribesToEvents(source))
            return fail(reasons, "SubscribeToEventsBit is not set in source. ");
        return true;
    default:
        break;
    }
    // The model parent's reference type is the program's own and not in the
    // published list.
    if (number == StandardIds::hasModelParent().numericIdentifier()
        && !isOneOf(source, NC::Object | NC::Variable | NC::Method))
        return fail(reasons, "Source has wrong nodeClass. ");
    // Types without a rule pass. This includes a model's own subtypes of standard types when their
    // number matches no case, as the switch does not look at supertypes.
    return true;
}

// Given A to B to C through HasChild types, asking for C to A is refused, because the target A
// already leads to the source C. The whole family is followed, so a path that mixes HasComponent
// and HasProperty counts too. Types outside it, such as Organizes, are answered with true at once
// and may form circles.
bool DialogCheck::hasNoHasChildLoop(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    const QList<UaNodeId> hasChildFamily = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasChild), true);
    if (!hasChildFamily.contains(referenceTypeId))
        return true;
    if (source == target)
        return false;
    // The walk keeps a visited set: a loop a model file already holds ends it.
    return !isReachableThrough(source, target, hasChildFamily);
}

// Searches the set of the base type and everything below it, so the answer follows the HasSubtype
// references present at the time of the call.
bool DialogCheck::isSubtypeOf(const UaNodeId& typeId, const UaNodeId& baseTypeId)
{
    return RoDidiNode::subtypeIds(baseTypeId, true).contains(typeId);
}

// Judges an instance by its type definition: an Object whose type is derived from FolderType
// passes for FolderType.
bool DialogCheck::isBelowTypeDefinition(const RoDidiNode* node, quint32 baseType)
{
    return isSubtypeOf(node->typeDefinitionId(), ns0(baseType));
}
