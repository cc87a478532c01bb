#pragma once

#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QHash>
#include <QList>
#include <QPointer>

// A row of the additional-reference tree: its tick, and whether the tick
// stands for a reference that must stay.
class UaInformationModelNodeAdditionalReference : public UaInformationModelNode
{
public:
    UaInformationModelNodeAdditionalReference(RoDidiNode* node, UaInformationModelNode* parentItem);
    ~UaInformationModelNodeAdditionalReference() override;

    // One row per model child; a child that is already on the way up from
    // this row (a model-parent loop) gets none.
    void fetchChildren() override;

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

private:
    bool m_checked = false;
    bool m_locked = false;
};

// The check-box tree of the additional-references dialog: the model-parent
// family of one source node (its outermost model parent and everything below
// it through model-parent links, built whole at once), with the nodes the
// source references by one reference type ticked. References that make a
// node a model child of the source are locked.
class UaInformationModelAdditionalReference : public UaInformationModel
{
public:
    UaInformationModelAdditionalReference(RoDidiNode* source, const UaNodeId& referenceType,
                                          QObject* parent = nullptr);
    ~UaInformationModelAdditionalReference() override;

    // The marks of the current type's references go, those of the new type's
    // are set; other ticks stay.
    void setReferenceType(const UaNodeId& referenceType);
    UaNodeId referenceType() const { return m_referenceType; }
    RoDidiNode* sourceNode() const { return m_source.data(); }

    // The nodes of the ticked rows, depth first, a parent before its
    // children; nodes that are gone are left out.
    QList<QPointer<RoDidiNode>> checkedNodes() const;
    // Ticks or unticks every row of the node; a locked row keeps its tick.
    void setNodeChecked(const RoDidiNode* node, bool checked);
    // Unticks every row that is not locked.
    void uncheckAll();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    using Item = UaInformationModelNodeAdditionalReference;

    // The loaded targets of the source's forward references of the type.
    QList<RoDidiNode*> targetsOf(const UaNodeId& referenceType) const;
    void markReferences();
    void clearMarks();
    void announce(Item* item);
    // The rows of a node, from the index built with the tree.
    QList<Item*> itemsOf(const RoDidiNode* node) const { return m_itemsByNode.value(node); }

    RoDidiNode* m_invisibleRoot = nullptr;
    QPointer<RoDidiNode> m_source;
    UaNodeId m_referenceType;
    // The tree never changes after construction, so the rows of each node
    // are looked up here instead of walking it for every reference.
    QHash<const RoDidiNode*, QList<Item*>> m_itemsByNode;
};
