#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"
#include "widgets/fields/nodepicker.h"

#include <QModelIndex>
#include <QPointer>

class QPushButton;
class QTreeView;
class UaInformationModelParent;
class UaReference;

// The modal picker of a node's parent: a tree below the root that the node's
// class calls for, in which only the nodes that may become the parent can be
// chosen (the rules of UaInformationModelParent), never the node itself nor
// one of its descendants. One tree is shared by all parent pickers until
// another root is needed or the main window clears it.
class DialogBrowseParent : public NodePickerDialog
{
    Q_OBJECT
public:
    // node: the node to place, null for a node not made yet; then parentNode
    // is its future parent. At least one of the two is given.
    DialogBrowseParent(RoDidiNode* node, RoDidiNode* parentNode, const UaNodeId& referenceTypeId,
                       QWidget* parent = nullptr);
    ~DialogBrowseParent() override;

    // The current parent until an accepted exec(), then the chosen one.
    RoDidiNode* parentNode() const override { return m_parentNode.data(); }
    RoDidiNode* nodeToPlace() const { return m_node.data(); }

    QTreeView* view() const;
    UaInformationModelParent* model() const;
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Whether the current row may become the parent now.
    bool isCurrentChoosable() const;

    // Takes the current row as the parent, only while it may be chosen.
    void accept() override;

    // A reference that makes its source the parent of its target: HasChild
    // or below it; or Organizes or below it while no HasChild reference
    // points at the target.
    static bool isParentLink(const UaReference* reference);
    // Whether the node to place lies above the candidate along HasChild and
    // Organizes references (and their subtypes); each node is passed once.
    static bool isAncestor(const RoDidiNode* nodeToPlace, RoDidiNode* candidate);
    // The root of the tree for the subject, and the parents it alone allows.
    static RoDidiNode* rootFor(RoDidiNode* subject, QList<UaNodeId>* allowedParents = nullptr);

    static void clearModelCache();
    static void rebuildModel();
    static void updateNode(RoDidiNode* node);

private slots:
    void sltCurrentChanged(QModelIndex index);

private:
    RoDidiNode* choosableCurrentNode() const;
    void updateOkButton();

    QPointer<RoDidiNode> m_parentNode;
    QPointer<RoDidiNode> m_node;
    UaNodeId m_referenceTypeId;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
