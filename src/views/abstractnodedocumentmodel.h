#pragma once

#include "core/values/symbolicnamevalidator.h"

#include <QAbstractItemModel>
#include <QList>

class AbstractModelNode;

// The item model of a document table over one owned root row. The model's
// only top-level row is the root (index(0, 0) of the invalid parent), which
// the views take as their root index, so that they show the root's children
// as their rows. Edits reach the rows through the delegate only; every
// insertion and removal marks the model modified.
class AbstractNodeDocumentModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit AbstractNodeDocumentModel(QObject* parent = nullptr);
    ~AbstractNodeDocumentModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    virtual void setModified(bool modified);
    // The trailing row at the index got its first value: the concrete
    // models append a new empty row.
    virtual void rowActivated(const QModelIndex& index);
    // The concrete models may fill the activated row from the row above.
    virtual void initialiseRowFromPrevious(const QModelIndex& index);
    // The columns that the documents draw as icon buttons.
    virtual QList<int> iconColumns() const = 0;
    // Called with a removed row before it is deleted.
    virtual void rowRemoved(AbstractModelNode* node);

    bool isModified() const { return m_modified; }
    AbstractModelNode* root() const { return m_root; }
    // The row of a valid index of this model; null otherwise.
    AbstractModelNode* itemFromIndex(const QModelIndex& index) const;
    // The index of the row in column 0 (the root's for the root), invalid
    // for null.
    QModelIndex indexOfItem(const AbstractModelNode* node, int column = 0) const;
    QModelIndex rootIndex() const { return index(0, 0); }

    // Among the children of the parent index's row; a negative row appends.
    void insertNode(AbstractModelNode* node, const QModelIndex& parent, int row = -1);
    // A negative row counts from the end: -1 places the node before the
    // last row (the trailing empty row).
    void insertRootChild(AbstractModelNode* node, int row);
    // Never the root.
    void removeNode(const QModelIndex& index);
    QList<AbstractModelNode*> childNodes() const;
    int childCount() const;
    AbstractModelNode* childAt(int r) const;
    // The root's children as rows of the one class a table holds.
    template <class Row>
    QList<Row*> rowsAs() const
    {
        QList<Row*> result;
        const QList<AbstractModelNode*> children = childNodes();
        result.reserve(children.size());
        for (AbstractModelNode* child : children)
            result.append(static_cast<Row*>(child));
        return result;
    }
    // Row r of the root taken as that class; null outside the rows.
    template <class Row>
    Row* rowAs(int r) const
    {
        return static_cast<Row*>(childAt(r));
    }
    // Row r of the root and the one above it change places, announced as a
    // move of row r; false when there is no row above or r is out of range.
    bool moveRootChildUp(int r);

    const SymbolicNameValidator& validator() const { return m_validator; }

    // For rows that change their own children (a node-class change, an
    // argument getting its name): they announce the rows through these.
    void beginInsertChildRows(const QModelIndex& parent, int first, int last)
    {
        beginInsertRows(parent, first, last);
    }
    void endInsertChildRows() { endInsertRows(); }
    void beginRemoveChildRows(const QModelIndex& parent, int first, int last)
    {
        beginRemoveRows(parent, first, last);
    }
    void endRemoveChildRows() { endRemoveRows(); }

protected:
    SymbolicNameValidator m_validator;
    bool m_modified = false;

private:
    AbstractModelNode* m_root;
};
