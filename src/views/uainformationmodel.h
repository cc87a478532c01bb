#pragma once

#include "core/values/uanodeid.h"
#include "templates/engine/datamodelinterface.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>

#include <memory>

class RoDidiNode;
class UaInformationModelNode;
struct NamespaceFilterState;

// The address space below one root node as a one-column tree, filled row by
// row as views ask. It does not watch the model: its owner tells it which
// nodes changed (updateNode) or that models came and went (rebuild).
//
// It also answers the template queries of code generation: dotted paths of
// display names over its rows, the named node lists and browsing along
// references over the node registry.
class UaInformationModel : public QAbstractItemModel, public DataModelInterface
{
public:
    // The root node is the invisible top item; its tree children are the
    // top-level rows.
    UaInformationModel(RoDidiNode* root, QObject* parent = nullptr);
    ~UaInformationModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The rows taken out are deleted.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    void fetchMore(const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every row is made again from the current address space.
    void rebuild();
    // A rebuild unless both equal the current settings.
    void setNamespaceFilter(bool filterOn, const QList<quint16>& shownNamespaces);
    bool isNamespaceFilterOn() const { return m_namespaceFilter; }
    QList<quint16> shownNamespaces() const { return m_shownNamespaces; }

    // Brings the rows of the node and of its tree parents in line with the
    // node's references, announcing each inserted and removed row.
    void updateNode(const UaNodeId& id);
    // The items already created that show the node (nothing is fetched); for
    // a structured DataType also the rows of the structures that hold it as
    // a field, directly or through other structures.
    QList<UaInformationModelNode*> findItems(const UaNodeId& id) const;
    QModelIndex indexFromItem(UaInformationModelNode* item) const;
    // Re-reads the children of a fetched item and of its fetched descendants.
    void refreshItem(UaInformationModelNode* item);

    static QList<UaNodeId> subtypeIds(const UaNodeId& typeId, bool includeSelf);

    // "name", "numReferences...", "path" or "...wholeName" of the row that
    // the display names before the last element select; each matched row
    // is filled on the way down, so the answer does not depend on what a
    // view has expanded. Empty when an element matches no row.
    QString value(const QString& path) override;
    // Always empty.
    QStringList list(const QString& path) override;
    BrowseRecordList list(const UaNodeId& node, const QString& listName) override;
    BrowseRecordList browse(const UaNodeId& start, const QString& mode, const UaNodeId& referenceTypeId,
                            bool includeSubtypes, int nodeClassMask) override;

    // The target of the first HasTypeDefinition reference in the node's list,
    // whichever end the node is (a type with instances answers itself).
    static UaNodeId firstTypeDefinitionId(const RoDidiNode* node);

    UaInformationModelNode* rootItem() const { return m_rootItem; }
    UaInformationModelNode* itemFromIndex(const QModelIndex& index) const;

protected:
    // Subclasses that build a root item of their own install it here; the
    // one held before is deleted.
    void setRootItem(UaInformationModelNode* item);
    // The node a row shows; null without item or when the node is gone.
    RoDidiNode* nodeOf(const QModelIndex& index) const;

private:
    struct RefreshPass;
    void refreshItems(const QList<UaInformationModelNode*>& items);
    void refreshOne(UaInformationModelNode* item, RefreshPass& pass);
    QModelIndex parentIndexOf(UaInformationModelNode* item) const;
    void forgetCachedAnswers();
    QIcon decorationOf(const UaInformationModelNode* item) const;
    void collectMatches(const UaNodeId& id, QList<UaInformationModelNode*>& result) const;
    void collectContainingStructures(const UaNodeId& id, QList<UaInformationModelNode*>& result) const;
    QList<UaInformationModelNode*> itemsOfGoneNodes() const;
    void browseFlatRec(RoDidiNode* start, const UaNodeId& referenceTypeId, bool modelParentMode,
                       const QSet<UaNodeId>& typeSet, int nodeClassMask, BrowseRecordList& result) const;

    UaInformationModelNode* m_rootItem = nullptr;
    bool m_namespaceFilter = false;
    QList<quint16> m_shownNamespaces;
    std::shared_ptr<NamespaceFilterState> m_filterState;
    // Images of "Icon" properties by the NodeId of the node that carries
    // them, decoded once until the node is updated.
    mutable QHash<UaNodeId, QIcon> m_customIcons;
};
