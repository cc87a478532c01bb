/*
 * Passes each cache operation on to the node, parent and target pickers, so that no picker's trees
 * are left out of a change.
 */
#include "dialogs/pickercaches.h"

#include "core/model/rodidinode.h"
#include "dialogs/dialogbrowsenode.h"
#include "dialogs/dialogbrowseparent.h"
#include "dialogs/dialogbrowsetarget.h"

void clearPickerCaches()
{
    DialogBrowseNode::clearModelCache();
    DialogBrowseParent::clearModelCache();
    DialogBrowseTarget::clearModelCache();
}

void updateNodeInPickers(RoDidiNode* node)
{
    // Needed for the nodeId() call below, which dereferences the node.
    if (!node)
        return;
    DialogBrowseNode::updateNode(node);
    DialogBrowseParent::updateNode(node);
    DialogBrowseTarget::updateNode(node->nodeId());
}

void rebuildPickers()
{
    DialogBrowseNode::rebuildModels();
    DialogBrowseParent::rebuildModel();
    DialogBrowseTarget::rebuildModel();
}
