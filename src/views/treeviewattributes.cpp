/*
 * An attribute tree that carries its expansion state from one node to the next. The expanded and
 * collapsed signals feed a map keyed by row kind, and reset() reads that map to open the matching
 * rows once the base class has dropped its own state.
 */
#include "views/treeviewattributes.h"

#include "views/attributeitem.h"
#include "views/attributesdelegate.h"
#include "views/attributesmodel.h"

TreeViewAttributes::TreeViewAttributes(QWidget* parent)
    : QTreeView(parent), m_delegate(new AttributesDelegate(this))
{
    setRootIsDecorated(true);
    setAlternatingRowColors(true);
    setItemDelegate(m_delegate);
    // These kinds start closed; remember() adds others when they are first opened or closed.
    for (int kind : {AttributeItem::NodeIdKind, AttributeItem::BrowseNameKind, AttributeItem::DisplayNameKind,
                     AttributeItem::DescriptionKind, AttributeItem::DataTypeKind, AttributeItem::InverseNameKind})
        m_expanded.insert(kind, false);
    connect(this, &QTreeView::expanded, this, &TreeViewAttributes::sltExpand);
    connect(this, &QTreeView::collapsed, this, &TreeViewAttributes::sltCollapse);
}

void TreeViewAttributes::reset()
{
    QTreeView::reset();
    const auto* attributes = qobject_cast<const AttributesModel*>(model());
    if (!attributes || attributes->contentKind() != AttributesModel::NodeContent)
        return;
    // A copy: expanding a row reports back into the memory.
    const QMap<int, bool> memory = m_expanded;
    for (auto it = memory.cbegin(); it != memory.cend(); ++it) {
        if (!it.value())
            continue;
        // A kind with no row in the present content gives an invalid index; its entry stays for a
        // later node.
        const QModelIndex index = attributes->indexOfKind(it.key());
        if (index.isValid())
            expand(index);
    }
}

void TreeViewAttributes::sltExpand(const QModelIndex& index)
{
    remember(index, true);
}

void TreeViewAttributes::sltCollapse(const QModelIndex& index)
{
    remember(index, false);
}

void TreeViewAttributes::remember(const QModelIndex& index, bool expanded)
{
    const auto* attributes = qobject_cast<const AttributesModel*>(index.model());
    if (!attributes || !index.isValid())
        return;
    // Rows of one kind share an entry, so the last one opened or closed decides.
    m_expanded.insert(attributes->itemOf(index)->kind(), expanded);
}
