/*
 * Shows an array model in a tree view and lets its elements be edited in place. The model passed
 * to setModel() supplies the rows and takes the clicks. When a cell is edited, the delegate reads
 * the DataType id under Qt::UserRole to make an editor, and the element itself travels in and out
 * under Qt::UserRole + 1.
 */
#include "widgets/values/dialogwidgetarray.h"

#include "widgets/fields/arraymodel.h"
#include "widgets/values/dialogwidgetvalue2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>

DialogWidgetArray::DialogWidgetArray(QWidget* parent) : QWidget(parent), m_view(new QTreeView(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_view);
    m_view->setItemDelegate(new ArrayWidgetDelegate(this));
    setFocusProxy(m_view);
}

void DialogWidgetArray::setModel(ArrayModel* model)
{
    // A click must reach only the model shown.
    disconnect(m_view, nullptr, nullptr, nullptr);
    m_view->setModel(model);
    // With null the view is left empty and unconnected, and model() answers null.
    if (!model)
        return;
    // Must follow the view's setModel(), which resets the root index.
    m_view->setRootIndex(model->rootIndex());
    m_view->expandAll();
    m_view->setRootIsDecorated(false);
    m_view->setColumnWidth(0, 150);
    for (int column = 1; column <= 3; ++column)
        m_view->setColumnWidth(column, 30);
    m_view->header()->setStretchLastSection(true);
    connect(m_view, &QTreeView::clicked, model, &ArrayModel::sltClicked);
}

ArrayModel* DialogWidgetArray::model() const
{
    return qobject_cast<ArrayModel*>(m_view->model());
}

ArrayWidgetDelegate::ArrayWidgetDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* ArrayWidgetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const
{
    const UaNodeId dataTypeId = UaNodeId::fromShortString(index.data(Qt::UserRole).toString());
    auto* editor = new DialogWidgetValue2(dataTypeId, -1, parent);
    // Without a filled background the cell painted beneath would show through the editor.
    editor->setAutoFillBackground(true);
    return editor;
}

void ArrayWidgetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* valueEditor = qobject_cast<DialogWidgetValue2*>(editor))
        valueEditor->setValue(index.data(Qt::UserRole + 1).value<UaValue>());
}

void ArrayWidgetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Written under the role setEditorData() reads, as a UaValue and not as display text.
    if (auto* valueEditor = qobject_cast<DialogWidgetValue2*>(editor))
        model->setData(index, QVariant::fromValue(valueEditor->value()), Qt::UserRole + 1);
}
