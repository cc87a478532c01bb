#pragma once

#include "core/model/guardedlist.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/visitednodes.h"
#include "core/values/encodeable.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uavalue.h"

#include <QDomNode>
#include <QList>
#include <QPointer>

#include <functional>

class Category;
class InternalReference;
class NodeDocumentation;
class UaReference;
struct ReferenceKeyIndex;
struct InternalKeyIndex;
struct DisplayNameSortKey;
struct ReferenceKeyHash;

// One node of the address space held in memory. Every attribute of every node
// class is a field here, so that any code can read any attribute without
// knowing the class; the node classes add their node-class answer, their
// persisted attributes and a few behaviours.
//
// A node has no QObject parent. It is entered in the node registry under its
// NodeId, holds its references (shared with the other end) and internal
// references, owns its documentation and refers to its categories.
class RoDidiNode : public Encodeable
{
    Q_OBJECT
public:
    // Bits, so that sets of node classes are masks.
    enum NodeClass {
        Unspecified = 0,
        Object = 1,
        Variable = 2,
        Method = 4,
        ObjectType = 8,
        VariableType = 16,
        ReferenceType = 32,
        DataType = 64,
        View = 128
    };

    // Not entered in the registry until it gets a NodeId through setNodeId.
    RoDidiNode();
    // Entered in the registry, unless another live node holds the NodeId:
    // then an error line is written and this node is not found by it.
    explicit RoDidiNode(const UaNodeId& id);
    ~RoDidiNode() override;

    // Re-keys the registry. A NodeId held by another live node is refused
    // with an error line and nothing changes.
    virtual void setNodeId(const UaNodeId& id);
    virtual NodeClass nodeClass() const;

    // The common persisted part of every node; the node classes write and
    // read their attributes after it.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    const UaNodeId& nodeId() const { return m_nodeId; }
    const QPointer<RoDidiNode>& selfGuard() const { return m_self; }
    // Fetches what a list of nodes reads of each (its guard, NodeId and
    // browse name) ahead of use, in three steps: each step reads only what
    // the one before fetched, so a walk that runs them some nodes apart
    // never waits for memory. Reads nothing the node does not own.
    void prefetchIdentity(int step) const
    {
        if (step == 0) {
            __builtin_prefetch(&m_self);
            __builtin_prefetch(&m_browseName);
        } else if (step == 1) {
            __builtin_prefetch(guardBlock(m_self), 1);
            m_browseName.prefetchShared();
        } else {
            m_browseName.prefetchText();
        }
    }
    // The same for a walk over the reference list, in four steps: the list's
    // place in the node, its first entries, their guards and references,
    // then the guards of the references' targets. An entry of `known` (a
    // live reference the walk has read already) is passed over.
    void prefetchReferences(int step, const UaReference* known = nullptr) const;
    bool isBeingDeleted() const { return m_beingDeleted; }

    // --- attributes ---------------------------------------------------------
    UaQualifiedName browseName() const { return m_browseName; }
    void setBrowseName(const UaQualifiedName& name);
    // Renumbering namespaces: the name's namespace index alone, not handed
    // down to instances and overriding nodes, which are renumbered each on
    // their own.
    void setBrowseNameNamespaceIndex(quint16 ns);
    UaLocalizedText displayName() const { return m_displayName; }
    void setDisplayName(const UaLocalizedText& text);
    // The BrowseName's name while no SymbolicName of its own is stored.
    QString symbolicName() const;
    void setSymbolicName(const QString& text);
    UaLocalizedText description() const { return m_description; }
    void setDescription(const UaLocalizedText& text) { m_description = text; }
    quint32 writeMask() const { return m_writeMask; }
    void setWriteMask(quint32 mask) { m_writeMask = mask; }
    qint32 valueRank() const { return m_valueRank; }
    void setValueRank(qint32 rank);
    QList<quint32> arrayDimensions() const { return m_arrayDimensions; }
    void setArrayDimensions(const QList<quint32>& dimensions);
    void setArrayLength(quint32 length);
    quint8 accessLevel() const { return m_accessLevel; }
    void setAccessLevel(quint8 level) { m_accessLevel = level; }
    // The extended bits only (low byte cleared).
    quint32 accessLevelEx() const { return m_accessLevelEx & ~quint32(0xFF); }
    void setAccessLevelEx(quint32 accessLevelEx) { m_accessLevelEx = accessLevelEx | 1u; }
    void clearAccessLevelEx() { m_accessLevelEx = 0; }
    bool hasAccessLevelEx() const { return m_accessLevelEx != 0; }
    double minimumSamplingInterval() const { return m_minimumSamplingInterval; }
    void setMinimumSamplingInterval(double interval) { m_minimumSamplingInterval = interval; }
    bool historizing() const { return m_historizing; }
    void setHistorizing(bool historizing) { m_historizing = historizing; }
    bool containsNoLoops() const { return m_containsNoLoops; }
    void setContainsNoLoops(bool containsNoLoops) { m_containsNoLoops = containsNoLoops; }
    bool isAbstract() const { return m_isAbstract; }
    void setIsAbstract(bool isAbstract) { m_isAbstract = isAbstract; }
    bool executable() const { return m_executable; }
    void setExecutable(bool executable) { m_executable = executable; }
    bool symmetric() const { return m_symmetric; }
    void setSymmetric(bool symmetric) { m_symmetric = symmetric; }
    quint8 eventNotifier() const { return m_eventNotifier; }
    void setEventNotifier(const quint8& eventNotifier) { m_eventNotifier = eventNotifier; }
    UaNodeId dataType() const { return m_dataType; }
    void setDataType(const UaNodeId& id);
    UaLocalizedText inverseName() const { return m_inverseName; }
    void setInverseName(const UaLocalizedText& text) { m_inverseName = text; }
    UaValue value() const { return m_value; }
    void setValue(const UaValue& value) { m_value = value; }
    QList<QDomNode> extensions() const { return m_extensions; }
    void setExtensions(const QList<QDomNode>& extensions) { m_extensions = extensions; }
    NodeDocumentation* documentation() const { return m_documentation; }
    // Takes ownership (the documentation held before is its owner's to
    // delete); a documentation with a group name makes it a category.
    void setDocumentation(NodeDocumentation* documentation);
    QList<UaQualifiedName> categories() const;
    void addCategory(const UaQualifiedName& name);
    bool hasCategory(const UaQualifiedName& name) const;
    NodeAccessInfo nodeAccessInfo() const { return m_nodeAccessInfo; }
    void setNodeAccessInfo(const NodeAccessInfo& info) { m_nodeAccessInfo = info; }

    // --- references ---------------------------------------------------------
    // A copy of the list: forward references in the order of their targets'
    // display names, inverse references mostly behind them. Null entries
    // (deleted elsewhere) are to be skipped.
    QList<QPointer<UaReference>> references() const;
    // The entries whose source is this node, and those that are HasSubtype
    // references from a supertype to this node, each in list order. Cheap on
    // hub types, whose lists are mostly inverse references of their
    // instances.
    QList<QPointer<UaReference>> forwardReferences() const;
    QList<QPointer<UaReference>> inverseSubtypeReferences() const;
    bool addReference(UaReference* reference);
    void removeReference(UaReference* reference);
    void addForwardReference(const UaNodeId& targetId, const UaNodeId& referenceTypeId);
    void addInverseReference(const UaNodeId& sourceId, const UaNodeId& referenceTypeId);
    QPointer<UaReference> takeReference(const UaNodeId& otherId, const UaNodeId& referenceTypeId,
                                        bool inverse);
    QPointer<UaReference> findReference(const UaNodeId& otherId, const UaNodeId& referenceTypeId,
                                        bool inverse) const;
    void detachReferences();
    QList<RoDidiNode*> referencedNodes() const;
    // The node at the other end of each reference, in list order, each once;
    // an end that is not loaded counts once, as null.
    QList<RoDidiNode*> neighbourNodes() const { return referencedNodes(); }
    bool hasHierarchicalChildren() const;
    bool hasHierarchicalParent() const;
    bool isProperty() const;
    bool isDataVariable() const;
    QPointer<RoDidiNode> property(const UaQualifiedName& name) const;
    UaNodeId typeDefinitionId() const;
    // An unloaded type gets a dangling reference that resolves on arrival.
    void setTypeDefinitionId(const UaNodeId& typeId);
    bool hasModellingRule() const;
    UaNodeId modellingRuleId() const;
    void setModellingRule(const UaNodeId& ruleId);
    RoDidiNode* supertype() const;
    static QList<UaNodeId> subtypeIds(const UaNodeId& typeId, bool includeSelf);
    bool isSubtypeOf(const UaNodeId& typeId, bool includeSelf) const;
    QList<RoDidiNode*> hierarchicalDescendants() const;
    QList<UaNodeId> childNodes() const;
    QList<RoDidiNode*> aggregatedChildren() const;

    // --- internal references --------------------------------------------------
    // A copy of the list, in order of arrival.
    QList<QPointer<InternalReference>> internalReferences() const;
    void addInternalReference(InternalReference* reference);
    void removeInternalReference(InternalReference* reference);
    // Whether the list holds this live object.
    bool holdsInternalReference(const InternalReference* reference) const;
    void setModelParent(RoDidiNode* parent);
    void setModelParentId(const UaNodeId& parentId);
    bool hasModelParent() const;
    QPointer<RoDidiNode> modelParent() const;
    QList<QPointer<RoDidiNode>> modelChildren() const;
    // The same one by one, without a list of them (a pass over every
    // instance of a model).
    void visitModelChildren(const std::function<void(RoDidiNode*)>& visit) const;
    // Depth first; a node reached twice (a loop) is listed once, this node
    // never.
    QList<QPointer<RoDidiNode>> modelDescendants() const;
    bool isModelAncestorOf(RoDidiNode* node) const;
    void setInstanceDeclaration(RoDidiNode* declaration);
    void setInstanceDeclarationId(const UaNodeId& declarationId);
    bool hasInstanceDeclaration() const;
    QPointer<RoDidiNode> instanceDeclaration() const;
    QList<QPointer<RoDidiNode>> instances() const;
    void setOverriddenNode(RoDidiNode* overridden);
    QPointer<RoDidiNode> overriddenNode() const;
    QList<QPointer<RoDidiNode>> overridingNodes() const;

protected:
    // False, with an error line, when another live node holds the NodeId.
    // A subclass's setNodeId calls it before any step of its own, so that a
    // refused NodeId changes nothing.
    bool canTakeNodeId(const UaNodeId& id) const;

    // Stores the DisplayName without the setter's side effects (decode).
    void storeDisplayName(const UaLocalizedText& text)
    {
        m_displayName = text;
        noteDisplayNameStored();
    }

    // A guard of this node, copied wherever a new guard of it is needed
    // (the registry, every reference end): a copy only counts up, while
    // guarding a plain pointer first reads the node's private data, which
    // misses the cache for every node of a large model.
    QPointer<RoDidiNode> m_self;

    // Fields, stored directly by decode (without the setters' side effects).
    UaNodeId m_nodeId;
    UaQualifiedName m_browseName;
    UaLocalizedText m_displayName;
    QString m_symbolicName;
    UaLocalizedText m_description;
    quint32 m_writeMask = 0;
    qint32 m_valueRank = 0;
    QList<quint32> m_arrayDimensions;
    quint8 m_accessLevel = 0;
    quint32 m_accessLevelEx = 1; // bit 0: specified
    double m_minimumSamplingInterval = 0.0;
    bool m_historizing = false;
    bool m_containsNoLoops = false;
    bool m_isAbstract = false;
    bool m_executable = false;
    bool m_symmetric = false;
    quint8 m_eventNotifier = 0;
    UaNodeId m_dataType;
    UaLocalizedText m_inverseName;
    UaValue m_value;
    QList<QDomNode> m_extensions;
    NodeDocumentation* m_documentation = nullptr;
    QList<Category*> m_categories;
    NodeAccessInfo m_nodeAccessInfo;

private:
    friend class UaReference;
    friend class UaDanglingReference;
    friend class InternalReference;
    friend class InternalDanglingReference;

    void setModelParentOrKind(RoDidiNode* target, int kind);
    void setKindId(const UaNodeId& targetId, int kind);
    QPointer<RoDidiNode> firstInternalTarget(int kind) const;
    QList<QPointer<RoDidiNode>> internalSources(int kind) const;
    // The same sources one by one, without a list of them (deleting a
    // declaration with thousands of instances).
    void visitInternalSources(int kind, const std::function<void(RoDidiNode*)>& visit) const;
    void replaceSingleReference(const UaNodeId& targetId, const UaNodeId& referenceTypeId);
    UaNodeId firstForwardTargetId(const UaNodeId& referenceTypeId) const;
    void setDataTypeVisited(const UaNodeId& id, VisitedNodes& visited);

    // Reference-list bookkeeping beside the plain list.
    // checked: no entry with the reference's ends and type is in the list.
    void appendReferenceEntry(UaReference* reference, ReferenceKeyHash* key, bool checked);
    void insertReferenceEntry(qsizetype index, UaReference* reference, ReferenceKeyHash* key, bool checked,
                              bool keepsOrder = false);
    // leavesOtherEnd: the reference stays in the other end's list alone.
    void removeReferenceAt(qsizetype index, bool leavesOtherEnd = true);
    // This list does not hold the reference (any more): its other end may.
    void noteOtherEndMayHoldAlone(const UaReference* reference) const;
    // alive: a reference known to be alive, whose list hints may be read.
    qsizetype findReferenceIndex(const UaNodeId& otherId, const UaNodeId& referenceTypeId, bool inverse,
                                 const UaReference* alive = nullptr) const;
    // takeReference for a reference that is taking itself out of its ends.
    QPointer<UaReference> takeReferenceFor(const UaReference* dying, const UaNodeId& otherId,
                                           const UaNodeId& referenceTypeId, bool inverse);
    qsizetype findDuplicateIndex(const UaReference* reference, ReferenceKeyHash& key) const;
    // Short lists: whether an entry may have this reference's key (see
    // findDuplicateIndex), and the names bound of the ordered insert.
    bool mayHoldKey(ReferenceKeyHash& key) const;
    void noteEntry(UaReference* reference, ReferenceKeyHash* key, bool wasEmpty, bool checked);
    bool appendKeepsNameOrder(const RoDidiNode* target) const;
    void setNameBound(const QString& name) const;
    ReferenceKeyIndex* listState() const;
    ReferenceKeyIndex* referenceIndex() const;
    void invalidateReferenceIndex() const;
    void invalidateNeighbourIndexes() const;
    void forgetReference(const UaReference* reference);
    void appendInternalEntry(InternalReference* reference);
    InternalKeyIndex* internalIndex() const;
    void invalidateInternalIndex() const;
    void forgetInternalReference(const InternalReference* reference);

    // The DisplayName as the ordered insert of long lists compares it.
    const DisplayNameSortKey& sortKey() const;
    void releaseSortKey();

    // Long lists remember whether their entries stand in display-name order,
    // so that the ordered insert can search instead of scanning. The order
    // holds until a node whose name is part of such an order is renamed or
    // deleted: that moves the order epoch on and every list checks again.
    bool isInDisplayNameOrder(ReferenceKeyIndex* index) const;
    void noteOrderOfAppend(UaReference* reference);
    void noteDisplayNameStored();
    // Moved on by anything that can change what the cached answers of
    // supertype() and typeDefinitionId() were made from.
    static void noteTopologyChange();

    GuardedList<UaReference> m_references;
    GuardedList<InternalReference> m_internalReferences;
    mutable ReferenceKeyIndex* m_referenceIndex = nullptr;
    mutable InternalKeyIndex* m_internalIndex = nullptr;
    mutable DisplayNameSortKey* m_sortKey = nullptr;
    // One bit per key hash of the entries of a short list; stale bits only
    // cost a scan. Built on first use, dropped with the key index.
    mutable quint64 m_keyMask = 0;
    // No entry's name compares greater than this one while the order epoch
    // stays the bound's own (0: no bound known).
    mutable QString m_nameBound;
    mutable quint64 m_nameBoundEpoch = 0;
    mutable bool m_keyMaskKnown = false;
    // An entry may be held by this list alone (its other end refused it,
    // took it out, or is not loaded): a plain append may then repeat a key.
    bool m_mayHoldStrays = false;
    // An end's NodeId or a reference type changed: entries checked on entry
    // may have a twin in front of them now.
    mutable bool m_keysChanged = false;
    bool m_beingDeleted = false;
    // The DisplayName is a key of some long list's known order.
    mutable bool m_orderKey = false;
};

// A new guard of the node, null for null.
inline QPointer<RoDidiNode> guardOf(RoDidiNode* node)
{
    return node ? node->selfGuard() : QPointer<RoDidiNode>();
}

// The value modes of copyNodeAttributes; any other value never copies.
namespace ValueCopyMode {
constexpr int Always = 0;
constexpr int IntoNullValue = 1; // only into a destination whose Value is Null
} // namespace ValueCopyMode

// The array-dimensions modes of copyNodeAttributes.
namespace DimensionsCopyMode {
constexpr int Always = 0;
constexpr int WhenDifferent = 1;
} // namespace DimensionsCopyMode

// Copies the attributes of the source's node class to the destination, the
// Value by the value mode and the ArrayDimensions by the array-dimensions mode.
void copyNodeAttributes(RoDidiNode* source, RoDidiNode* destination, int valueMode,
                        int arrayDimensionsMode);

// Gives `to` a copy of each reference of `from`, with `to` in its place.
void moveReferences(RoDidiNode* from, RoDidiNode* to);

// The walk behind childNodes and aggregatedChildren.
void collectChildren(RoDidiNode* node, QList<UaNodeId>& result,
                     const QList<UaNodeId>& referenceTypes);
