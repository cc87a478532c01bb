#pragma once

#include "core/values/uanodeid.h"

#include <QComboBox>

// A combo box of the standard modelling rules that the address space holds,
// and "None". The last rule chosen is kept in the user's settings: read when a
// chooser is made, written when it goes.
class DialogWidgetModellingRule : public QComboBox
{
    Q_OBJECT

public:
    explicit DialogWidgetModellingRule(QWidget* parent = nullptr);
    ~DialogWidgetModellingRule() override;

    // Every rule node that exists, then "None".
    void fillModellingRules();
    // Mandatory and Optional only (those that exist).
    void fillMandatoryOptional();
    // The current entry stays when no entry carries the id.
    void setModellingRule(const UaNodeId& rule);
    // The null NodeId for "None" and for an empty list.
    UaNodeId modellingRule() const;

protected:
    // Appends an entry for each rule node of the list that exists.
    void addRules(const QList<quint32>& identifiers);
    void restoreLastRule();
};

// The rules an existing declaration may still be given: Mandatory and Optional
// for an optional one, Mandatory only for a mandatory one, none otherwise.
class DialogWidgetModellingRuleOptional : public DialogWidgetModellingRule
{
    Q_OBJECT

public:
    DialogWidgetModellingRuleOptional(const UaNodeId& currentRule, QWidget* parent = nullptr);
};
