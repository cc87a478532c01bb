#pragma once

#include "widgets/fields/nodepicker.h"

#include <QList>

// Stands in for the node pickers of the dialogs layer: registered as the
// picker factory, it records what each field asked for and answers from a
// queue once its exec() runs.
namespace PickerStandIn {

struct Answer
{
    bool accept = false;
    // Sent through signNode() before an accepted close, unless null and
    // `sendNode` is false.
    UaNodeId node;
    bool sendNode = true;
    // What parentNode() answers after an accepted exec().
    RoDidiNode* parent = nullptr;
};

void install();
// No factory: fields open nothing.
void uninstall();
// An empty queue cancels.
void queue(const Answer& answer);
void clear();

QList<NodePickerRequest> requests();

} // namespace PickerStandIn
