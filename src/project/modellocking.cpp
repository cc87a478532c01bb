/*
 * Keeps two lists of namespace indices, locked and fixed, and answers from them whether a model or
 * a single node may be edited. isEditable() checks the models first and then asks
 * touchesLockedModel(), which reads a lazily built index of what locked models use. Every change
 * of the locked list has to invalidate that index, and lock() and unlock() do so before they emit.
 * When ProjectUpdate reports an inserted or removed model, both lists are renumbered so that the
 * entries stay with their models.
 */
#include "project/modellocking.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "project/projectmodel.h"
#include "project/projectupdate.h"

namespace {

ModelLocking*& lockingInstance()
{
    // Handed out by reference, so that instance(), deleteInstance() and the destructor all write
    // the same pointer.
    static ModelLocking* instance = nullptr;
    return instance;
}

// Keeps the order; an index past the changed one moves by delta, the removed
// index itself (delta -1) is dropped.
QList<quint16> renumbered(const QList<quint16>& list, quint16 changed, int delta)
{
    // With the list 1, 3, 5 and index 3 changed, an insertion gives 1, 4, 6 and a removal gives 1,
    // 4. On insertion the changed index itself moves up too, because the new model takes its
    // place.
    QList<quint16> result;
    for (quint16 ns : list) {
        if (ns < changed)
            result.append(ns);
        else if (delta > 0)
            result.append(quint16(ns + 1));
        else if (ns > changed)
            result.append(quint16(ns - 1));
    }
    return result;
}

// The NodeId of an end, null when that end is not loaded.
UaNodeId endId(const QPointer<RoDidiNode>& end)
{
    return end ? end->nodeId() : UaNodeId();
}

// The namespace of the end that the reference-type test looks at: the
// target when the reference starts at the reference type itself, else the
// source.
int lockLookupEnd(UaReference* reference, const UaNodeId& type)
{
    const UaNodeId source = endId(reference->source());
    return (source == type ? endId(reference->target()) : source).namespaceIndex();
}

} // namespace

ModelLocking* ModelLocking::instance()
{
    ModelLocking*& instance = lockingInstance();
    if (!instance)
        instance = new ModelLocking;
    return instance;
}

void ModelLocking::deleteInstance()
{
    // The pointer is cleared before the object dies, so the destructor no longer finds itself
    // registered and leaves the pointer alone.
    delete std::exchange(lockingInstance(), nullptr);
}

ModelLocking::ModelLocking()
{
    ProjectUpdate* update = ProjectUpdate::instance();
    connect(update, &ProjectUpdate::modelRemoved, this, &ModelLocking::sltModelRemoved);
    connect(update, &ProjectUpdate::modelInserted, this, &ModelLocking::sltModelAdded);
}

ModelLocking::~ModelLocking()
{
    if (lockingInstance() == this)
        lockingInstance() = nullptr;
}

bool ModelLocking::canLock(quint16 ns) const
{
    return !m_locked.contains(ns) && !m_fixed.contains(ns);
}

bool ModelLocking::canUnlock(quint16 ns) const
{
    return m_locked.contains(ns) && !m_fixed.contains(ns);
}

bool ModelLocking::isLocked(quint16 ns) const
{
    return m_locked.contains(ns) || ProjectModel::baseModelNamespaces().contains(ns);
}

bool ModelLocking::allModelsLocked() const
{
    const int count = namespaceCount();
    if (m_locked.size() == count)
        return true;
    // Namespace 0 is left out of the loop, so a table that holds nothing else counts as fully
    // locked. The base models are fetched once here instead of once per index through isLocked().
    const QList<quint16> base = ProjectModel::baseModelNamespaces();
    for (int ns = count - 1; ns >= 1; --ns) {
        if (!m_locked.contains(quint16(ns)) && !base.contains(quint16(ns)))
            return false;
    }
    return true;
}

bool ModelLocking::allLockedFrom(quint16 first) const
{
    const int count = namespaceCount();
    // The counter is an int because a 16-bit one would wrap to 0 after 65535 and might never reach
    // the count.
    for (int ns = first; ns < count; ++ns) {
        if (!isLocked(quint16(ns)))
            return false;
    }
    return true;
}

void ModelLocking::setLockFixed(quint16 ns)
{
    // The use index depends on the locked list alone, so a fixed mark does not invalidate it.
    if (!m_fixed.contains(ns))
        m_fixed.append(ns);
}

bool ModelLocking::lock(quint16 ns)
{
    if (!canLock(ns))
        return false;
    m_locked.append(ns);
    // The index is dropped before the signals go out, so that a slot that asks isEditable()
    // already gets the answer for the new state.
    invalidateIndex();
    emit modelLocked(ns);
    emit lockingChanged(ns);
    return true;
}

bool ModelLocking::unlock(quint16 ns)
{
    if (!canUnlock(ns))
        return false;
    m_locked.removeAll(ns);
    invalidateIndex();
    emit modelUnlocked(ns);
    emit lockingChanged(ns);
    return true;
}

const ModelLocking::UseIndex& ModelLocking::useIndex()
{
    // Read before the walk, so that a change of the address space during it makes the index stale
    // instead of passing as current.
    const quint64 generation = addressSpaceGeneration();
    if (m_index.valid && m_index.generation == generation)
        return m_index;
    m_index = UseIndex();
    for (quint16 ns : std::as_const(m_locked)) {
        const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);
        for (RoDidiNode* node : nodes) {
            switch (node->nodeClass()) {
            case RoDidiNode::Object:
                m_index.objectTypeDefinitions.insert(node->typeDefinitionId());
                break;
            case RoDidiNode::Variable:
                // A variable counts twice: here with its type definition, and below, like a
                // variable type, with its data type.
                m_index.variableTypeDefinitions.insert(node->typeDefinitionId());
                Q_FALLTHROUGH();
            case RoDidiNode::VariableType: {
                // A data type seen for the first time starts at 0. That is harmless, since the
                // lookup asks for a value above the type's own namespace and 0 is never above one.
                int& highest = m_index.highestDataTypeUser[node->dataType()];
                highest = qMax(highest, int(ns));
                break;
            }
            default:
                break;
            }
            const QList<QPointer<UaReference>> references = node->references();
            for (const QPointer<UaReference>& reference : references) {
                if (!reference)
                    continue;
                const UaNodeId type = reference->referenceTypeId();
                const int end = lockLookupEnd(reference.data(), type);
                // Only the smallest end is kept for each reference type: ends in namespaces 4, 2
                // and 3 leave 2.
                auto it = m_index.lowestReferenceEnd.find(type);
                if (it == m_index.lowestReferenceEnd.end())
                    m_index.lowestReferenceEnd.insert(type, end);
                else if (end < it.value())
                    it.value() = end;
            }
        }
    }
    // Building may itself have made cached answers; the generation read
    // first is the one the index stands for.
    m_index.generation = generation;
    m_index.valid = true;
    return m_index;
}

bool ModelLocking::touchesLockedModel(RoDidiNode* node)
{
    if (!node)
        return false;
    const int own = node->nodeId().namespaceIndex();
    // Only a locked model with a higher index can make the node count as used. A node in namespace
    // 3 with models 1 and 2 locked is done here, without the index being built.
    if (std::none_of(m_locked.cbegin(), m_locked.cend(), [own](quint16 ns) { return ns > own; }))
        return false;

    switch (node->nodeClass()) {
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
    case RoDidiNode::Method: {
        const QList<QPointer<RoDidiNode>> instances = node->instances();
        // The instances are guarded pointers, so one that has been deleted meanwhile is skipped.
        return std::any_of(instances.cbegin(), instances.cend(), [this](const QPointer<RoDidiNode>& instance) {
            return instance && isLockedIndex(instance->nodeId().namespaceIndex());
        });
    }
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType: {
        const QSet<UaNodeId>& used = node->nodeClass() == RoDidiNode::ObjectType
                                         ? useIndex().objectTypeDefinitions
                                         : useIndex().variableTypeDefinitions;
        // With no type definitions collected, the walk over the subtypes is spared. Otherwise a
        // match on a subtype counts as well, because a locked instance of the subtype depends on
        // this type too.
        if (used.isEmpty())
            return false;
        const QList<UaNodeId> types = RoDidiNode::subtypeIds(node->nodeId(), true);
        return std::any_of(types.cbegin(), types.cend(), [&used](const UaNodeId& id) { return used.contains(id); });
    }
    case RoDidiNode::ReferenceType: {
        const UseIndex& index = useIndex();
        const auto it = index.lowestReferenceEnd.constFind(node->nodeId());
        return it != index.lowestReferenceEnd.constEnd() && it.value() <= own;
    }
    case RoDidiNode::DataType: {
        const UseIndex& index = useIndex();
        const auto it = index.highestDataTypeUser.constFind(node->nodeId());
        // A data type of namespace 2 used by locked model 4 gives true; used by locked model 2
        // alone, it gives false.
        return it != index.highestDataTypeUser.constEnd() && it.value() > own;
    }
    default:
        return false;
    }
}

bool ModelLocking::isEditable(RoDidiNode* node)
{
    if (!node)
        return false;
    // The cheap list lookups come first; touchesLockedModel() may have to walk all nodes of the
    // locked models.
    if (!isModelEditable(node->nodeId().namespaceIndex()))
        return false;
    // A node that is part of another (a type's declaration, an argument) is
    // as editable as the model that other belongs to.
    const QPointer<RoDidiNode> parent = node->modelParent();
    if (parent && !isModelEditable(parent->nodeId().namespaceIndex()))
        return false;
    return !touchesLockedModel(node);
}

void ModelLocking::sltModelRemoved(quint16 ns)
{
    // The two lists must move together, or a fixed mark would end up on the neighbouring model.
    // The index goes as well, because its node ids and values contain the old namespace numbers.
    m_locked = renumbered(m_locked, ns, -1);
    m_fixed = renumbered(m_fixed, ns, -1);
    invalidateIndex();
}

void ModelLocking::sltModelAdded(quint16 ns)
{
    // The inserted model itself starts neither locked nor fixed: with model 2 locked, an insertion
    // at 2 leaves 3 in the list and 2 free.
    m_locked = renumbered(m_locked, ns, +1);
    m_fixed = renumbered(m_fixed, ns, +1);
    invalidateIndex();
}
