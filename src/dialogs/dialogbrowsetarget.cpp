/*
 * Shows the address space in one shared tree that is lent to each target picker in turn and given
 * back when the picker is destroyed. The constructor keeps the tree if it still stands on the
 * present Root folder and is free, else makes it again. Callers read the result from the shared
 * view through selectedNodeId(), not from the dialog. The window geometry is restored on opening
 * and stored on destruction.
 */
#include "dialogs/dialogbrowsetarget.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "dialogs/pickerframe.h"
#include "dialogs/treechoice.h"
#include "views/boldnodesdelegate.h"
#include "views/uainformationmodelnode.h"
#include "views/uainformationmodeltarget.h"
#include "widgets/fields/treeviewbrowsenode.h"

#include <QPointer>
#include <QPushButton>
#include <QSettings>

namespace {

// The tree every target picker shows; it belongs to this state and has no
// parent between pickers.
struct SharedTargetTree
{
    QPointer<TreeViewBrowseNode> view;
    QPointer<UaInformationModelTarget> model;
};

SharedTargetTree& shared()
{
    static SharedTargetTree state;
    return state;
}

const char* const GeometryGroup = "BrowseTarget";
// Used for both reading and writing; with another spelling, geometry stored earlier would no
// longer be found.
const char* const GeometryKey = "WidowGeometry";

} // namespace

DialogBrowseTarget::DialogBrowseTarget(quint16 namespaceIndex, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    SharedTargetTree& state = shared();
    RoDidiNode* root = findNode(UaNodeId(StandardNodeIds::RootFolder, 0));
    // A tree over a Root folder that is gone since shows nothing ever again.
    const bool current = state.view && state.model && state.model->rootItem()->node().data() == root
        && !state.view->parentWidget();
    if (current) {
        // The namespace is all that depends on the picker; expansion and current row stay as they
        // were.
        state.model->setNamespaceIndex(namespaceIndex);
    } else {
        clearModelCache();
        state.view = new TreeViewBrowseNode(nullptr);
        state.model = new UaInformationModelTarget(namespaceIndex, root, nullptr);
        state.view->setModel(state.model.data());
        // A child of the view, so the delegate is deleted together with it.
        state.view->setItemDelegate(new BoldNodesDelegate(state.view.data()));
    }

    TreeViewBrowseNode* view = state.view.data();
    const PickerFrame frame = makePickerFrame(this, tr("Browse Node"), view);
    m_okButton = frame.ok;
    m_cancelButton = frame.cancel;

    connect(m_okButton, &QPushButton::clicked, this, &DialogBrowseTarget::sltSetTypeOk);
    connect(view, &TreeViewBrowseNode::sigCurrentChanges, this, &DialogBrowseTarget::sltCurrentChanged);
    watchCurrentRow(view, this, [this] { updateOkButton(); });
    // The kept current row may be refused under the new namespace.
    updateOkButton();

    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QLatin1String(GeometryGroup));
    const QVariant stored = settings->value(QLatin1String(GeometryKey));
    settings->endGroup();
    // Nothing is stored before the first picker was closed; the default size then stays.
    if (stored.isValid())
        restoreGeometry(stored.toByteArray());
}

DialogBrowseTarget::~DialogBrowseTarget()
{
    // The view has to leave before the base class destructor deletes the child widgets.
    releaseKeptView(shared().view.data(), this);
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QLatin1String(GeometryGroup));
    settings->setValue(QLatin1String(GeometryKey), saveGeometry());
    settings->endGroup();
}

TreeViewBrowseNode* DialogBrowseTarget::sharedView()
{
    return shared().view.data();
}

UaInformationModelTarget* DialogBrowseTarget::sharedModel()
{
    return shared().model.data();
}

// Still answers after the picker is gone, because the current row lives in the shared view. It
// does not ask whether that row may be chosen, so it means a choice only after an accepted picker.
UaNodeId DialogBrowseTarget::selectedNodeId()
{
    SharedTargetTree& state = shared();
    if (!state.view || !state.model)
        return UaNodeId();
    const UaInformationModelNode* item = state.model->itemFromIndex(state.view->currentIndex());
    const RoDidiNode* node = item ? item->node().data() : nullptr;
    return node ? node->nodeId() : UaNodeId();
}

bool DialogBrowseTarget::isCurrentChoosable() const
{
    TreeViewBrowseNode* view = shared().view.data();
    // The parent test keeps a picker from judging a tree that another one holds.
    return view && view->parentWidget() == this && choosableCurrentNode(view);
}

void DialogBrowseTarget::updateOkButton()
{
    m_okButton->setEnabled(isCurrentChoosable());
}

void DialogBrowseTarget::sltCurrentChanged(QModelIndex)
{
    updateOkButton();
}

// Three outcomes: a choosable row accepts, no current row at all closes as cancelled, and a
// current row that is refused leaves the picker open.
void DialogBrowseTarget::sltSetTypeOk()
{
    if (isCurrentChoosable())
        QDialog::accept();
    else if (!shared().view || !shared().view->currentIndex().isValid())
        reject();
}

void DialogBrowseTarget::accept()
{
    if (isCurrentChoosable())
        QDialog::accept();
}

void DialogBrowseTarget::clearModelCache()
{
    SharedTargetTree& state = shared();
    // The view is deleted before the model it shows. Deleting null does nothing, so this also
    // works before the first picker.
    delete state.view.data();
    delete state.model.data();
    state = SharedTargetTree();
}

void DialogBrowseTarget::rebuildModel()
{
    if (UaInformationModelTarget* model = shared().model.data())
        model->rebuild();
}

void DialogBrowseTarget::updateNode(const UaNodeId& nodeId)
{
    if (UaInformationModelTarget* model = shared().model.data())
        model->updateNode(nodeId);
}
