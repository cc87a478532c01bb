#include "codegenerator/mainwindowdialogs.h"

#include "dialogs/pickercaches.h"

void MainWindowDialogs::updateNodeInPickers(RoDidiNode* node)
{
    ::updateNodeInPickers(node);
}

void MainWindowDialogs::rebuildPickers()
{
    ::rebuildPickers();
}
