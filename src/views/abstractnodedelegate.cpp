#include "views/abstractnodedelegate.h"

#include "views/abstractmodelnode.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <algorithm>

namespace {

AbstractModelNode* itemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<AbstractModelNode*>(index.internalPointer()) : nullptr;
}

bool inside(const QWidget* editor, const QWidget* widget)
{
    return widget && (widget == editor || editor->isAncestorOf(widget));
}

// Whether Tab (Backtab when not forward) from the widget takes the focus
// out of the editor: the next widget of the focus chain that takes the focus
// by Tab, found as the focus change itself finds it, lies outside it.
bool tabLeavesEditor(const QWidget* editor, QWidget* from, bool forward)
{
    const QWidget* window = from->window();
    // The chain is a ring through the window; the bound only guards the walk.
    const qsizetype bound = window->findChildren<QWidget*>().size() + 1;
    QWidget* candidate = from;
    for (qsizetype step = 0; step < bound; ++step) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return true;
        if ((candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !candidate->focusProxy()
            && candidate->isVisibleTo(window) && candidate->isEnabled())
            return !inside(editor, candidate);
    }
    return true;
}

} // namespace

AbstractNodeDelegate::AbstractNodeDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view)
{
    if (view) {
        view->setItemDelegate(this);
        view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
}

QTreeView* AbstractNodeDelegate::treeView() const
{
    return qobject_cast<QTreeView*>(m_view.data());
}

ChildDelegate::ChildDelegate(bool editable, QAbstractItemView* view)
    : AbstractNodeDelegate(view), m_editable(editable)
{
}

QSize ChildDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size(option.rect.width(), option.rect.height() + 20);
    const AbstractModelNode* item = itemOf(index);
    if (!item)
        return size;
    const AbstractModelNode::EditorSpace space = item->editorSpace();
    size.rheight() += space.extraHeight;
    if (space.valueColumnWidth > 0) {
        if (QTreeView* tree = treeView())
            tree->setColumnWidth(1, space.valueColumnWidth);
    }
    return size;
}

QWidget* ChildDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    AbstractModelNode* item = itemOf(index);
    if (!m_editable || !item)
        return nullptr;
    QWidget* editor = item->editor(index.column(), parent);
    if (editor) {
        editor->setAutoFillBackground(true);
        // The view installs its watch on the editor only after this returns;
        // the watch on the inner widgets is the delegate's own.
        const_cast<ChildDelegate*>(this)->watchInnerWidgets(editor, index);
    }
    return editor;
}

void ChildDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (AbstractModelNode* item = itemOf(index))
        item->setEditorData(editor, index);
}

void ChildDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    AbstractModelNode* item = itemOf(index);
    if (!item)
        return;
    QTreeView* tree = treeView();
    // The edit may delete or rebuild rows: the indexes are taken again
    // through persistent ones.
    const QPersistentModelIndex row = index.sibling(index.row(), 0);
    const QPersistentModelIndex parent = index.parent();
    if (tree && tree->isExpanded(row)) {
        tree->collapse(row);
        item->setModelData(editor, model, index);
        if (row.isValid())
            tree->expand(row);
    } else {
        item->setModelData(editor, model, index);
    }
    if (tree && parent.isValid() && tree->isExpanded(parent)) {
        tree->collapse(parent);
        tree->expand(parent);
    }
    if (m_view)
        m_view->viewport()->update();
}

void ChildDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    auto* self = const_cast<ChildDelegate*>(this);
    if (editor) {
        self->m_watchedEditors.removeIf([editor](const WatchedEditor& watched) { return watched.editor == editor; });
        for (QWidget* inner : editor->findChildren<QWidget*>()) {
            inner->removeEventFilter(self);
            if (auto* line = qobject_cast<QLineEdit*>(inner))
                disconnect(line, &QLineEdit::returnPressed, self, nullptr);
        }
        if (m_enterEditor == editor)
            self->m_enterEditor = nullptr;
    }
    AbstractNodeDelegate::destroyEditor(editor, index);
}

void ChildDelegate::watchInnerWidgets(QWidget* editor, const QModelIndex& index)
{
    m_watchedEditors.removeIf([](const WatchedEditor& watched) { return !watched.editor; });
    m_watchedEditors.append({editor, QPersistentModelIndex(index)});
    const QPointer<QWidget> guard(editor);
    for (QWidget* inner : editor->findChildren<QWidget*>()) {
        inner->installEventFilter(this);
        if (auto* line = qobject_cast<QLineEdit*>(inner))
            connect(line, &QLineEdit::returnPressed, this, [this, guard] { innerReturnPressed(guard); });
    }
}

bool ChildDelegate::isOpen(const WatchedEditor& watched) const
{
    // A view that closes an editor lets go of it before the focus leaves it;
    // what the editor sees from then on stores nothing.
    return watched.editor && m_view && watched.index.isValid() && m_view->indexWidget(watched.index) == watched.editor;
}

const ChildDelegate::WatchedEditor* ChildDelegate::editorHolding(QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget)
        return nullptr;
    for (const WatchedEditor& watched : m_watchedEditors) {
        if (watched.editor && watched.editor != widget && watched.editor->isAncestorOf(widget))
            return &watched;
    }
    return nullptr;
}

void ChildDelegate::innerReturnPressed(QWidget* editor)
{
    if (!editor)
        return;
    // A completion list that is open takes Enter for itself, and the key
    // never reaches the editor; it is stored once the list has set the line.
    m_enterEditor = editor;
    const QPointer<QWidget> guard(editor);
    QMetaObject::invokeMethod(
        this,
        [this, guard] {
            if (!guard || m_enterEditor != guard)
                return;
            const bool open = std::any_of(m_watchedEditors.cbegin(), m_watchedEditors.cend(),
                                          [&](const WatchedEditor& watched) {
                                              return watched.editor == guard && isOpen(watched);
                                          });
            if (!open)
                return;
            m_enterEditor = nullptr;
            emit commitData(guard.data());
            emit closeEditor(guard.data(), QAbstractItemDelegate::SubmitModelCache);
        },
        Qt::QueuedConnection);
}

bool ChildDelegate::eventFilter(QObject* object, QEvent* event)
{
    const WatchedEditor* watched = editorHolding(object);
    if (!watched) {
        if (event->type() == QEvent::KeyPress && object == m_enterEditor) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_enterEditor = nullptr;
        }
        return AbstractNodeDelegate::eventFilter(object, event);
    }
    QWidget* editor = watched->editor.data();
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && isOpen(*watched)
            && tabLeavesEditor(editor, static_cast<QWidget*>(object), key == Qt::Key_Tab))
            return AbstractNodeDelegate::eventFilter(editor, event);
        return false;
    }
    case QEvent::FocusOut: {
        // Only the user moves the focus away for good: a popup or a dialog
        // of the editor, another window or the menu bar take it for a while,
        // and the view takes it itself when it closes the editor or goes.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            return isOpen(*watched) && AbstractNodeDelegate::eventFilter(editor, event);
        default:
            return false;
        }
    }
    default:
        return false;
    }
}
