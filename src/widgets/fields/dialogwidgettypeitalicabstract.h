#pragma once

#include "widgets/fields/dialogwidgettype.h"

// A type chooser whose picker draws abstract types in italics and asks before
// one is taken. Restored abstract types stay in the recent list but are not
// shown until they are chosen again.
class DialogWidgetTypeItalicAbstract : public DialogWidgetType
{
    Q_OBJECT
public:
    explicit DialogWidgetTypeItalicAbstract(RoDidiNode* root, QWidget* parent = nullptr);

protected:
    void fillTypes() override;
    void restoreRecentTypes(const QVariant& stored) override;
    NodePickerRequest pickerRequest() override;
};

// The italic chooser whose picker takes no abstract type. Typed names and
// setNodeId() still may name one.
class DialogWidgetTypeNonAbstract : public DialogWidgetTypeItalicAbstract
{
    Q_OBJECT
public:
    explicit DialogWidgetTypeNonAbstract(RoDidiNode* root, QWidget* parent = nullptr);

protected:
    NodePickerRequest pickerRequest() override;
};
