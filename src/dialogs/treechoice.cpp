/*
 * Decides whether a tree's current row may be taken as a choice, and reports when that answer may
 * have changed. A dialog passes watchCurrentRow an update that asks choosableCurrentNode again.
 */
#include "dialogs/treechoice.h"

#include "core/model/rodidinode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

RoDidiNode* choosableCurrentNode(const QAbstractItemView* view)
{
    if (!view)
        return nullptr;
    const auto* model = dynamic_cast<const UaInformationModel*>(view->model());
    const QItemSelectionModel* selection = view->selectionModel();
    if (!model || !selection)
        return nullptr;
    const QModelIndex index = view->currentIndex();
    // Current and selected are separate states in Qt: a row can be current without being selected.
    if (!index.isValid() || !selection->isSelected(index))
        return nullptr;
    const UaInformationModelNode* item = model->itemFromIndex(index);
    // The item can outlast its node, whose guarded pointer is then null.
    RoDidiNode* node = item ? item->node().data() : nullptr;
    if (!node)
        return nullptr;
    const Qt::ItemFlags flags = model->flags(index);
    if (!flags.testFlag(Qt::ItemIsSelectable) || !flags.testFlag(Qt::ItemIsEnabled))
        return nullptr;
    return node;
}

// Both signals are needed, as selection and current row can change one after the other. One click
// may thus run `update` twice. Setting another model later gives the view a new selection model,
// which these connections do not follow.
void watchCurrentRow(QAbstractItemView* view, QObject* receiver, const std::function<void()>& update)
{
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection)
        return;
    QObject::connect(selection, &QItemSelectionModel::currentChanged, receiver, [update] { update(); });
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, receiver, [update] { update(); });
}
