#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>

class QAbstractItemModel;
class QWidget;

// One row of a document table (children, arguments, references, enumeration
// values, structure fields, placeholders). The row knows its own texts and
// decides which of its cells may be edited, which editor edits a cell, how
// the editor is loaded and how the edit is stored; the item models only map
// indexes to rows. A row owns its child rows and has no QObject parent; it is
// a QObject only so that other rows can hold it through a QPointer.
class AbstractModelNode : public QObject
{
public:
    // What a row asks of the delegate beyond a plain line: more height for
    // a tall editor, and a wider value column (0 leaves the column alone).
    struct EditorSpace
    {
        int extraHeight = 0;
        int valueColumnWidth = 0;
    };

    AbstractModelNode();
    // Deletes the child rows in order.
    ~AbstractModelNode() override;
    AbstractModelNode(const AbstractModelNode&) = delete;
    AbstractModelNode& operator=(const AbstractModelNode&) = delete;

    virtual QString name() const;
    virtual int childCount() const;
    // The number of columns of this row's children.
    virtual int columnCount() const;
    virtual QWidget* editor(int column, QWidget* parent);
    virtual void setEditorData(QWidget* editor, const QModelIndex& index);
    // Marks a child table model modified; other models are left alone.
    virtual void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index);
    virtual Qt::ItemFlags flags(const QModelIndex& index) const;
    // A new row under the name; the caller owns it.
    virtual AbstractModelNode* clone(const QString& name);
    // The name a copy of this row would get among its siblings.
    virtual QString uniqueName();
    virtual int nameColumn() const;
    // Asked by ChildDelegate for the row's size hint.
    virtual EditorSpace editorSpace() const;

    void appendChild(AbstractModelNode* node);
    // Before position row; a row past the end appends.
    void insertChild(int row, AbstractModelNode* node);
    // The node is not deleted and keeps its parent field.
    bool removeChild(AbstractModelNode* node);
    // Null outside 0 .. childCount() - 1.
    AbstractModelNode* child(int row) const;
    // The position among the parent's children; 0 without a parent.
    int row() const;
    QList<AbstractModelNode*> children() const { return m_children; }
    AbstractModelNode* parentNode() const { return m_parent; }
    QString text() const { return m_text; }
    // The callers send the model notifications.
    void swapChildren(int i, int j);

    // The increment that makes names unique: "1" for an empty text, a
    // trailing number counted up (x9 gives x10), else "2" appended; the
    // rule works inside angle brackets and keeps them.
    static QString nextName(const QString& name);
    // The DisplayName text of the loaded node; empty when none is loaded.
    static QString displayNameOf(const UaNodeId& id);

protected:
    void setItemName(const QString& name) { m_name = name; }
    void setText(const QString& text) { m_text = text; }
    // Deletes every child row.
    void deleteChildren();
    // Deletes the children from position `from` on.
    void deleteChildrenFrom(int from);

private:
    void renumberFrom(int first);

    QString m_name;
    QString m_text;
    QList<AbstractModelNode*> m_children;
    AbstractModelNode* m_parent = nullptr;
    // The position in the parent's children, kept by the parent, so that an
    // index's parent is found without searching a long table.
    int m_row = 0;
};
