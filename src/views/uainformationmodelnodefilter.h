#pragma once

#include "views/uainformationmodelnode.h"

#include <QHash>
#include <QList>

#include <memory>

// What the items of one filtered tree share: the namespaces shown and the
// answers of the namespace test given so far (dropped whenever the tree may
// have changed).
struct NamespaceFilterState
{
    QList<quint16> shownNamespaces;
    QHash<const RoDidiNode*, bool> shownAnswers;
};

// A row of a tree restricted to chosen namespaces: a node stays in the tree
// when it lies in one of them or leads down to a node that does. Instance
// declarations below a type are always shown, with everything below them.
class UaInformationModelNodeFilter : public UaInformationModelNode
{
public:
    UaInformationModelNodeFilter(const QList<quint16>& shownNamespaces, RoDidiNode* node,
                                 UaInformationModelNode* parentItem);
    UaInformationModelNodeFilter(std::shared_ptr<NamespaceFilterState> state, RoDidiNode* node,
                                 UaInformationModelNode* parentItem);
    // A field entry; it shows no namespace of its own.
    UaInformationModelNodeFilter(DaField* field, UaInformationModelNode* parentItem);
    ~UaInformationModelNodeFilter() override;

    void fetchChildren() override;
    bool hasChildren() const override;

    // In a shown namespace, or some node below it through tree children is.
    // A cycle of nodes none of which is shown is not shown.
    bool isShown(RoDidiNode* node) const;

    // An instance declaration below a type: shown whatever its namespace,
    // with everything below it.
    bool showsUnfiltered(const RoDidiNode* target) const;
    // The row a tree child of this item gets: a filtered one when the child
    // is shown, a plain one for an instance declaration below a type, none
    // for a hidden child.
    UaInformationModelNode* makeChildItem(RoDidiNode* target);

    const QList<quint16>& shownNamespaces() const { return m_state->shownNamespaces; }
    const std::shared_ptr<NamespaceFilterState>& filterState() const { return m_state; }

private:
    std::shared_ptr<NamespaceFilterState> m_state;
};
