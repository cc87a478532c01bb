#pragma once

class DialogWidgetArgumentLine;

// The dialog that holds argument lines, reached through a line's parent: it
// adds a line after one and removes one (it empties the Name of the only
// line of a list instead).
class ArgumentLineOwner
{
public:
    virtual ~ArgumentLineOwner() = default;
    virtual void insertLineAfter(DialogWidgetArgumentLine* line) = 0;
    virtual void removeLine(DialogWidgetArgumentLine* line) = 0;
};
