#pragma once

#include "core/model/rodidinode.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

// One row of the type completion: a type node, shown by the name part of its
// BrowseName as it was when the list was filled.
class TypeCompleterItem
{
public:
    explicit TypeCompleterItem(RoDidiNode* node);

    // Null once the node is gone.
    RoDidiNode* node() const { return m_node.data(); }
    const QString& text() const { return m_text; }
    quint16 namespaceIndex() const { return m_namespaceIndex; }

private:
    QPointer<RoDidiNode> m_node;
    // A copy of its own: rows are read for every typed letter, and names
    // held next to each other are read much faster than the names of nodes
    // spread over a large model.
    QString m_text;
    quint16 m_namespaceIndex = 0;
};

// A guarded pointer and a shared text move as plain bytes: the list of a
// large tree grows without copying its rows one by one.
Q_DECLARE_TYPEINFO(TypeCompleterItem, Q_RELOCATABLE_TYPE);

// The flat list behind the type-ahead of a type chooser: every type below one
// or two roots in depth-first order, abstract ones in italics. Rows of
// namespaces above the limit stay counted but answer no data, so typed text
// never matches them. Filled once; it does not follow later model changes,
// except that a type deleted since resolves no name.
class TypeCompleterModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TypeCompleterModel(QObject* parent = nullptr);

    void setRootNodes(RoDidiNode* root, RoDidiNode* secondRoot);
    void setMaximumNamespaceIndex(quint16 limit);
    quint16 maximumNamespaceIndex() const { return m_maximumNamespaceIndex; }

    // The first listed type whose browse name is exactly the text; the
    // namespace limit is the caller's to apply.
    RoDidiNode* nodeByName(const QString& text) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void addTree(RoDidiNode* root);

    void appendItem(RoDidiNode* node);

    QList<TypeCompleterItem> m_items;
    // The hash of each row's text, side by side: a typed name is looked for
    // over this small array, and only a row of equal hash compares its text.
    QList<size_t> m_textHashes;
    quint16 m_maximumNamespaceIndex;
};
