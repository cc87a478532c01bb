#include "codegenerator/mainwindowdialogs.h"

#include "codegenerator/mainwindow.h"
#include "dialogs/dialogaddadditionalreferences.h"
#include "dialogs/dialogaddarguments.h"
#include "dialogs/dialogaddreference.h"
#include "dialogs/dialogaggregates.h"
#include "dialogs/dialogchangenode.h"
#include "dialogs/dialogcheckchildren.h"
#include "dialogs/dialognodemanagement.h"
#include "dialogs/pickercaches.h"
#include "views/uainformationmodel.h"

namespace {

// The tree item behind an index of the window's information-model tree.
UaInformationModelNode* itemOf(const QModelIndex& index)
{
    const auto* model = dynamic_cast<const UaInformationModel*>(index.model());
    return model ? model->itemFromIndex(index) : nullptr;
}

// A node dialog over the row's item; they stay open until Cancel.
template <class Dialog>
bool runOnItem(const QModelIndex& index, MainWindow* window)
{
    UaInformationModelNode* item = itemOf(index);
    if (!item)
        return false;
    Dialog dialog(item, window, window);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool MainWindowDialogs::addNode(const QModelIndex& item, MainWindow* window)
{
    return runOnItem<DialogNodeManagement>(item, window);
}

bool MainWindowDialogs::changeNode(const QModelIndex& item, MainWindow* window)
{
    return runOnItem<DialogChangeNode>(item, window);
}

bool MainWindowDialogs::addReference(const QModelIndex& item, MainWindow* window)
{
    DialogAddReference dialog(itemOf(item), window, window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::addArguments(RoDidiNode* method, MainWindow* window, QList<UaQualifiedName>& removedProperties)
{
    DialogAddArguments dialog(method, window, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    removedProperties = dialog.removedProperties();
    return true;
}

bool MainWindowDialogs::checkChildren(RoDidiNode* node, MainWindow*)
{
    DialogCheckChildren dialog(node);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::selectAggregates(RoDidiNode* node, MainWindow*)
{
    DialogAggregates dialog(node);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::additionalReferences(RoDidiNode* node, MainWindow* window)
{
    DialogAddAdditionalReferences dialog(node, window);
    return dialog.exec() == QDialog::Accepted;
}

void MainWindowDialogs::updateNodeInPickers(RoDidiNode* node)
{
    ::updateNodeInPickers(node);
}

void MainWindowDialogs::rebuildPickers()
{
    ::rebuildPickers();
}
