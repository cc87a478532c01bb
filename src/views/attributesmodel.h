#pragma once

#include <QAbstractItemModel>

class AttributeItem;
class ProjectModel;
class ProjectModelNode;
class QDomNode;
class RoDidiNode;

// The rows of the attribute panel, read-only: the attributes of the node
// selected last, or what the project, one of its model entries or its
// template set holds. Each call rebuilds every row from the values of that
// moment; the rows keep texts only and follow no later change.
class AttributesModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // What the rows show.
    enum Content { NoContent = -1, ProjectContent = 0, ModelEntryContent = 1, TemplatesContent = 2, NodeContent = 3 };

    explicit AttributesModel(QObject* parent = nullptr);
    ~AttributesModel() override;

    int contentKind() const { return m_contentKind; }

    void setProject(ProjectModel* project);
    // An item of the project tree that stands for a model file.
    void setModelEntry(ProjectModelNode* item);
    void setTemplates(ProjectModel* project);

    // Column 0 of the first top-level row of the kind; invalid when none.
    QModelIndex indexOfKind(int kind) const;
    // The row behind a valid index, the invisible root for an invalid one.
    AttributeItem* itemOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Nothing can be edited: always false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public slots:
    // A null node empties the panel. Whether the node may be edited does not
    // change what is shown.
    void sltSetNodeData(RoDidiNode* node, bool editable);
    void sltClear();

private:
    // Drops every row; the rows of the new content follow.
    void beginRebuild(int content);
    void endRebuild();
    void addNodeRows(const RoDidiNode* node);
    void addNodeClassRows(const RoDidiNode* node);
    // An "Extensions" row with one row per XML fragment of a node or model.
    void addExtensionsRows(const QList<QDomNode>& fragments);
    static void addExtensionRow(AttributeItem* parent, const QDomNode& fragment);

    int m_contentKind = NoContent;
    AttributeItem* m_root;
};
