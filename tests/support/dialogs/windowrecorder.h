#pragma once

#include "dialogs/windowinterface.h"

#include <QStringList>

// Stands in for the main window: each report of a dialog becomes one line,
// "nodeChanged <node> <related> <select>", "updateNodeInTree <node>" or
// "logReferenceInserted <source> <target>", NodeIds in their short form.
class WindowRecorder : public WindowInterface
{
public:
    void nodeChanged(RoDidiNode* node, RoDidiNode* related, bool select) override;
    void updateNodeInTree(RoDidiNode* node) override;
    void logReferenceInserted(const UaNodeId& source, const UaNodeId& target) override;

    QStringList calls;
};
