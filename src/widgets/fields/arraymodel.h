#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uavalue.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>

// One row of an array model; a node owns its children.
class ArrayModelNode : public QObject
{
    Q_OBJECT

public:
    ArrayModelNode();
    ~ArrayModelNode() override;

    virtual ArrayModelNode* child(int i) const;
    virtual ArrayModelNode* parentNode() const;

    int childCount() const { return int(m_children.size()); }
    // Takes ownership.
    void appendChild(ArrayModelNode* node);
    // 0 without a parent.
    int rowInParent() const;
    void moveChild(int from, int to);
    void removeChild(int position);
    void deleteChildren();

signals:
    void addEmptyNode();

private:
    QList<ArrayModelNode*> m_children;
    ArrayModelNode* m_parent = nullptr;
};

// The elements of a one-dimensional array, one a row, each with icons to move
// it up, down or delete it, and an empty row at the end that takes a new
// element. What an element is comes from the subclass.
class ArrayModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ArrayModel(QObject* parent = nullptr);
    ~ArrayModel() override;

    virtual QVariant elementDisplay(const QModelIndex& index) const = 0;
    virtual UaNodeId dataTypeId() const = 0;
    virtual UaValue elementValue(int row) const = 0;
    virtual void setElementValue(int row, const UaValue& value) = 0;

    void appendNode(ArrayModelNode* node);
    void clear();
    ArrayModelNode* rootNode() const { return m_rootNode; }
    QModelIndex rootIndex() const { return index(0, 0); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    virtual void addEmptyNode() = 0;
    void sltUp(const QModelIndex& index);
    void sltDown(const QModelIndex& index);
    void sltRemoveChild(const QModelIndex& index);
    void sltClicked(const QModelIndex& index);

signals:
    // After every stored element, move and removal: an owner that reads the
    // array only after a change must not miss one.
    void valueChanged();

private:
    ArrayModelNode* nodeOf(const QModelIndex& index) const;

    ArrayModelNode* m_rootNode;
};
