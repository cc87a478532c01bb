#pragma once

#include "core/model/browsepaths.h"
#include "core/values/uaqualifiedname.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>

// A browse path as the key of ordered maps: shorter paths first, then the
// first differing name (browsePathLessThan).
struct BrowsePathKey
{
    BrowsePathKey() = default;
    BrowsePathKey(const QList<UaQualifiedName>& path) : names(path) {}
    QList<UaQualifiedName> names;
    bool operator<(const BrowsePathKey& other) const { return browsePathLessThan(names, other.names); }
    bool operator==(const BrowsePathKey& other) const { return names == other.names; }
};

// The chosen optional rows by their browse paths.
using OptionalPathMap = QMap<BrowsePathKey, QPointer<RoDidiNode>>;

// A row of the optional-children tree: a tri-state check, whether the row is
// a choice of its own, and its browse path below its top row.
class UaInformationModelNodeOptional : public UaInformationModelNode
{
public:
    UaInformationModelNodeOptional(RoDidiNode* node, UaInformationModelNode* parentItem);
    ~UaInformationModelNodeOptional() override;

    // The declarations below the node whose model parent it is; a node
    // already on the way up from this row (a loop) gets no row.
    void fetchChildren() override;
    bool hasChildren() const override;

    int checkState() const { return m_checkState; }
    void setCheckState(int state) { m_checkState = state; }
    bool isOptional() const { return m_optional; }
    void setOptional(bool optional) { m_optional = optional; }
    const QList<UaQualifiedName>& browsePath() const { return m_browsePath; }
    // The node's own modelling rule is Mandatory, or Optional (an
    // OptionalPlaceholder Method counted as Optional).
    bool isMandatoryRule() const { return m_mandatoryRule; }
    bool isOptionalRule() const { return m_optionalRule; }
    // Some row below is optional.
    bool hasOptionalDescendant() const;
    // Brings the row and the rows below it in line with its parent.
    void updateCheckState();

    // The answer of hasOptionalDescendant kept while the optional flags stay.
    void cacheOptionalDescendant();
    void forgetOptionalDescendant() { m_descendantKnown = false; }

private:
    UaInformationModelNodeOptional* optionalParent() const;

    int m_checkState = Qt::Checked;
    bool m_optional = false;
    bool m_mandatoryRule = false;
    bool m_optionalRule = false;
    mutable bool m_descendantKnown = false;
    mutable bool m_descendant = false;
    QList<UaQualifiedName> m_browsePath;
};

// The tree from which the optional children of a new instance are chosen: one
// top row for the type and one for each of its supertypes (the uppermost
// first), each with its instance declarations below, and tri-state checks
// that follow each other up and down the tree and across the top rows. Set up
// from the paths chosen last time; it hands the choice back as nodes and as
// a map by browse path.
class UaInformationModelOptional : public UaInformationModel
{
public:
    UaInformationModelOptional(RoDidiNode* type, const QList<QList<UaQualifiedName>>& selectedPaths,
                               QObject* parent = nullptr);
    ~UaInformationModelOptional() override;

    // The chosen optional declarations directly below the top rows, one per
    // BrowseName (the type's own before a supertype's), by BrowseName.
    QList<RoDidiNode*> checkedOptionalChildren() const;
    // Every chosen optional row at any depth by its browse path (the
    // uppermost supertype's first).
    OptionalPathMap checkedOptionalPaths() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    using Item = UaInformationModelNodeOptional;

    QList<Item*> topRows() const;
    void updateChildren(Item* item);
    void updateParent(Item* item);
    void announce(Item* item);
    void announceSubtree(Item* item);

    RoDidiNode* m_invisibleRoot = nullptr;
    // The tree never changes after construction: the rows of each node.
    QHash<const RoDidiNode*, QList<Item*>> m_itemsByNode;
};
