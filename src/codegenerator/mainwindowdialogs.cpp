#include "codegenerator/mainwindowdialogs.h"

#include "codegenerator/mainwindow.h"
#include "dialogs/dialogaddreference.h"
#include "dialogs/dialogchangenode.h"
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

} // namespace

bool MainWindowDialogs::addNode(const QModelIndex& item, MainWindow* window)
{
    UaInformationModelNode* parent = itemOf(item);
    if (!parent)
        return false;
    DialogNodeManagement dialog(parent, window, window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::changeNode(const QModelIndex& item, MainWindow* window)
{
    UaInformationModelNode* node = itemOf(item);
    if (!node)
        return false;
    DialogChangeNode dialog(node, window, window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::addReference(const QModelIndex& item, MainWindow* window)
{
    DialogAddReference dialog(itemOf(item), window, window);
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
