/*
 * Holds the rows of the tree, which come in two kinds: one shows a node of the address space, the
 * other a field of a structured data type. Children are created one level at a time by
 * fetchChildren; until then hasChildren predicts the outcome by the same tests without creating
 * rows. Those tests must therefore change together. Node rows find their children through
 * references and the type's own fields, field rows through the field's data type and its
 * supertypes. A row owns the children in its list and deletes them with itself.
 */
#include "views/uainformationmodelnode.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/standardnodeids.h"

#include <QHash>

#include <algorithm>

namespace {

const UaNodeId& structureId()
{
    static const UaNodeId id(StandardNodeIds::Structure, 0);
    return id;
}

// Null for a missing type, a missing definition or an enumeration. A union is not turned away
// here, provided its definition is a DaStructure.
DaStructure* structureDefinition(const UaDataType* type)
{
    DaAbstractEncoding* definition = type ? type->definition() : nullptr;
    if (!definition || definition->definitionType() == DaAbstractEncoding::Enumeration)
        return nullptr;
    return dynamic_cast<DaStructure*>(definition);
}

} // namespace

UaInformationModelNode::UaInformationModelNode(RoDidiNode* node, UaInformationModelNode* parentItem)
    : m_parentItem(parentItem), m_node(guardOf(node))
{
}

// Copies what the row shows instead of keeping the field pointer, so the row does not depend on
// the field's lifetime. Only rank 1 counts as an array. A null field leaves the name empty, which
// canExpandField later refuses.
UaInformationModelNode::UaInformationModelNode(DaField* field, UaInformationModelNode* parentItem)
    : m_parentItem(parentItem), m_isFieldEntry(true)
{
    if (!field)
        return;
    m_fieldName = field->name();
    m_fieldIsArray = field->valueRank() == 1;
    m_fieldIsOptional = field->isOptional();
    if (UaDataType* type = asDataType(findNode(field->dataTypeId())))
        m_fieldDataType = guardOf(type);
}

// Does not take the row out of its parent's list; whoever deletes a single row must remove it
// there first.
UaInformationModelNode::~UaInformationModelNode()
{
    qDeleteAll(m_children);
}

UaDataType* UaInformationModelNode::fieldDataType() const
{
    return asDataType(m_fieldDataType.data());
}

// Dereferences the reference unchecked, so callers test for null beforehand, as treeChildTarget
// does.
bool UaInformationModelNode::isTreeChildReference(const UaReference* reference)
{
    // The verdict of a reference type climbs its supertypes; views ask it of
    // every reference of every row they paint. Kept by type until the
    // address space changes.
    struct Verdicts
    {
        quint64 generation = 0;
        bool valid = false;
        QHash<UaNodeId, bool> byType;
    };
    static Verdicts verdicts;
    const quint64 generation = addressSpaceGeneration();
    // All verdicts are dropped together, because a change in the type hierarchy can alter that of
    // any subtype.
    if (!verdicts.valid || verdicts.generation != generation) {
        verdicts.byType.clear();
        verdicts.generation = generation;
        verdicts.valid = true;
    }
    const auto known = verdicts.byType.constFind(reference->referenceTypeId());
    if (known != verdicts.byType.cend())
        return known.value();
    const bool verdict = reference->isChildReference();
    verdicts.byType.insert(reference->referenceTypeId(), verdict);
    return verdict;
}

// The test of the stored source rejects references seen from their target end; without it a node
// could list its parent as a child. The result is null if the target cannot be reached.
RoDidiNode* UaInformationModelNode::treeChildTarget(const UaReference* reference, const RoDidiNode* node)
{
    if (!reference || !node || reference->storedSource() != node || !isTreeChildReference(reference))
        return nullptr;
    // The stored end first: asking for it copies a guard.
    if (RoDidiNode* target = reference->storedTarget())
        return target;
    return reference->target().data();
}

// A short list is returned unfiltered, with references in both directions, as treeChildTarget
// sorts them out anyway. Callers must pass each entry through it.
QList<QPointer<UaReference>> UaInformationModelNode::forwardCandidates(const RoDidiNode* node)
{
    QList<QPointer<UaReference>> all = node->references();
    if (all.size() < GuardedList<UaReference>::IndexThreshold)
        return all;
    return node->forwardReferences();
}

// Gives the type's own fields only, unlike expandedStructures, which adds the inherited ones. The
// base type Structure itself shows none.
DaStructure* UaInformationModelNode::shownStructure(const RoDidiNode* node)
{
    const UaDataType* type = asDataType(node);
    if (!type || type->nodeId() == structureId() || !type->isStructure())
        return nullptr;
    return structureDefinition(type);
}

QList<DaStructure*> UaInformationModelNode::expandedStructures(const UaDataType* type)
{
    QList<DaStructure*> result;
    if (!type || !type->derivesFrom(structureId()))
        return result;
    // The chain upwards, then read from the top: inherited fields come first.
    QList<const UaDataType*> chain;
    VisitedNodes passed;
    const UaDataType* current = type;
    // With C derived from B, B from A and A from Structure, the chain becomes C, B, A and stops
    // there; read backwards it yields the fields of A, B, C. The visited set ends the climb if
    // supertypes form a loop.
    while (current && !passed.contains(current)) {
        passed.insert(current);
        chain.append(current);
        const UaDataType* super = asDataType(current->supertype());
        if (!super || super->nodeId() == structureId() || !super->derivesFrom(structureId()))
            break;
        current = super;
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        DaStructure* structure = structureDefinition(*it);
        // Levels without fields are left out, so a non-empty result means at least one field row.
        if (structure && structure->childCount() > 0)
            result.append(structure);
    }
    return result;
}

bool UaInformationModelNode::canExpandField() const
{
    return m_isFieldEntry && !m_fieldName.isEmpty() && fieldDataType();
}

void UaInformationModelNode::appendExpandedFields()
{
    UaDataType* type = fieldDataType();
    if (!type || !type->definition())
        return;
    for (DaStructure* structure : expandedStructures(type)) {
        // The new rows stay unfetched, so a structure that contains itself grows only as deep as
        // it is opened.
        for (int i = 0; i < structure->childCount(); ++i)
            m_children.append(new UaInformationModelNode(structure->child(i), this));
    }
}

bool UaInformationModelNode::fieldHasChildren() const
{
    // The same test the expansion makes, so that a row offered as expandable
    // never opens empty and no fields stay hidden.
    if (!canExpandField())
        return false;
    const UaDataType* type = fieldDataType();
    return type->definition() && !expandedStructures(type).isEmpty();
}

// Stops at the first match, which spares long reference lists a full pass.
bool UaInformationModelNode::nodeHasTreeChild() const
{
    const RoDidiNode* node = m_node.data();
    if (!node)
        return false;
    const QList<QPointer<UaReference>> forward = forwardCandidates(node);
    for (const QPointer<UaReference>& entry : forward) {
        if (treeChildTarget(entry.data(), node))
            return true;
    }
    return false;
}

void UaInformationModelNode::fetchChildren()
{
    if (m_isFieldEntry) {
        // A field that cannot expand is left unmarked; hasChildren then keeps asking
        // fieldHasChildren, which refuses it by the same test.
        if (!canExpandField())
            return;
        markFetched();
        appendExpandedFields();
        return;
    }
    // Marked before the node is looked at, so a row whose node is gone counts as fetched and
    // empty.
    markFetched();
    RoDidiNode* node = m_node.data();
    if (!node)
        return;
    const QList<QPointer<UaReference>> forward = forwardCandidates(node);
    for (const QPointer<UaReference>& entry : forward) {
        if (RoDidiNode* target = treeChildTarget(entry.data(), node))
            appendChild(new UaInformationModelNode(target, this));
    }
    // Field rows follow the rows of referenced nodes.
    if (DaStructure* structure = shownStructure(node)) {
        for (int i = 0; i < structure->childCount(); ++i)
            appendChild(new UaInformationModelNode(structure->child(i), this));
    }
}

bool UaInformationModelNode::hasChildren() const
{
    if (isFetched())
        return !m_children.isEmpty();
    if (m_isFieldEntry)
        return fieldHasChildren();
    if (nodeHasTreeChild())
        return true;
    const DaStructure* structure = shownStructure(m_node.data());
    return structure && structure->childCount() > 0;
}

int UaInformationModelNode::row() const
{
    if (!m_parentItem)
        return 0;
    const QList<UaInformationModelNode*>& siblings = m_parentItem->m_children;
    // The remembered row is checked before use, so inserting or removing siblings needs no upkeep.
    // With a hint of 3 and a new sibling at row 0, position 3 holds another item; the search finds
    // 4 and stores that.
    if (m_rowHint >= 0 && m_rowHint < siblings.size() && siblings.at(m_rowHint) == this)
        return m_rowHint;
    m_rowHint = int(siblings.indexOf(const_cast<UaInformationModelNode*>(this)));
    return m_rowHint;
}

int UaInformationModelNode::childRow(const UaInformationModelNode* child) const
{
    if (!child)
        return -1;
    // The quick way relies on the child's parent pointer. A child listed here but created for
    // another parent is searched for instead, and -1 means it is not in the list.
    if (child->m_parentItem == this)
        return child->row();
    return int(m_children.indexOf(const_cast<UaInformationModelNode*>(child)));
}

// Out-of-range rows are clamped: -1 inserts at the front, too large a value appends. The child's
// parent pointer is not set here, so it should have been created with this item as parent.
void UaInformationModelNode::insertChild(int row, UaInformationModelNode* child)
{
    row = std::clamp(row, 0, int(m_children.size()));
    m_children.insert(row, child);
}

// Only unlinks the child; deleting it is then up to the caller, as with takeChildAt.
bool UaInformationModelNode::removeChild(UaInformationModelNode* child)
{
    const qsizetype at = m_children.indexOf(child);
    if (at < 0)
        return false;
    m_children.removeAt(at);
    return true;
}

UaInformationModelNode* UaInformationModelNode::takeChildAt(int row)
{
    if (row < 0 || row >= m_children.size())
        return nullptr;
    return m_children.takeAt(row);
}

// Node rows answer with an empty string. An array field Speed of type Double reads "Speed
// [ArrayOfDouble]", and a union type adds " (ChoiceOf)" after its name.
QString UaInformationModelNode::label() const
{
    if (!m_isFieldEntry)
        return QString();
    const UaDataType* type = fieldDataType();
    if (!type)
        return m_fieldName;
    const DaAbstractEncoding* definition = type->definition();
    const bool isUnion = definition && definition->definitionType() == DaAbstractEncoding::Union;
    // One arg call fills all places at once, so a percent sign in a field or type name is not
    // taken for a placeholder.
    return QStringLiteral("%1 [%2%3%4]")
        .arg(m_fieldName, m_fieldIsArray ? QStringLiteral("ArrayOf") : QString(), type->displayName().text(),
             isUnion ? QStringLiteral(" (ChoiceOf)") : QString());
}
