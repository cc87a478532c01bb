#pragma once

#include "dialogs/dialognodemanagement.h"

// The modal "Modify Node" dialog: the add-node form filled from the node of
// the tree row it was opened on. "Apply" tests every change first (the new
// NodeId, the new type definition and modelling rule against the rules)
// and, when one is refused, changes nothing; otherwise it writes the form
// into the node, re-keys it and replaces its type definition and modelling
// rule. What the user did not change comes back as it was.
class DialogChangeNode : public DialogNodeManagement
{
    Q_OBJECT
public:
    DialogChangeNode(UaInformationModelNode* item, WindowInterface* window, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    // The apply step.
    void sltAdd() override;

protected:
    void adaptForm();
    void loadNode();
    void selectModellingRule(RoDidiNode* node);

private:
    // The tests of the new type definition and modelling rule, made before
    // anything changes; empty when both would be made.
    QString testNewReferences(RoDidiNode* node) const;
    // Replaces the node's type definition and modelling rule references by
    // the chosen ones.
    QString replaceReferences(RoDidiNode* node);
};
