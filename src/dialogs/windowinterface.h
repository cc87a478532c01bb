#pragma once

#include "core/values/uanodeid.h"

class RoDidiNode;

// What the node and reference dialogs ask of the main window once they
// changed the model. The window implements it; tests pass a recorder.
class WindowInterface
{
public:
    virtual ~WindowInterface();

    // After a change: `related` equal to `node` for a changed node, else the
    // node added below or at `node`. Refreshes the trees, the graphical view
    // and the pickers, writes the change line and runs the autosave.
    virtual void nodeChanged(RoDidiNode* node, RoDidiNode* related, bool select) = 0;
    // The information-model tree re-reads the node's rows.
    virtual void updateNodeInTree(RoDidiNode* node) = 0;
    // "Reference from <source> to <target> inserted." in the output window.
    virtual void logReferenceInserted(const UaNodeId& source, const UaNodeId& target) = 0;
};
