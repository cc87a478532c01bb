#pragma once

class DialogWidgetArgumentLine;

// The dialog that holds argument lines, reached through a line's parent: it
// adds a line to the list of one (the line's "Next") and removes one (its
// "Remove"; it empties the Name of the only line of a list instead).
class ArgumentLineOwner
{
public:
    virtual ~ArgumentLineOwner() = default;
    virtual void addArgumentLine(DialogWidgetArgumentLine* line) = 0;
    virtual void removeArgumentLine(DialogWidgetArgumentLine* line) = 0;
};
