#pragma once

#include "core/values/uanodeid.h"

#include <QDialog>
#include <QModelIndex>

class QPushButton;
class RoDidiNode;
class TreeViewBrowseNode;
class UaInformationModelTarget;

// The modal picker of a reference's target: the whole address space below
// the Root folder, in which a row can be chosen when the model that will
// store the reference may be edited. Building that tree is slow, so one tree
// lives from the first picker until the main window clears it, and keeps its
// expansion and current row from one picker to the next.
class DialogBrowseTarget : public QDialog
{
    Q_OBJECT
public:
    // namespaceIndex: that of the node whose reference gets the target.
    explicit DialogBrowseTarget(quint16 namespaceIndex, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogBrowseTarget() override;

    // The node of the shared view's current row; null without one.
    static UaNodeId selectedNodeId();

    static TreeViewBrowseNode* sharedView();
    static UaInformationModelTarget* sharedModel();
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Whether the current row may be chosen now.
    bool isCurrentChoosable() const;

    // Closes accepted only while the current row may be chosen.
    void accept() override;

    static void clearModelCache();
    static void rebuildModel();
    static void updateNode(const UaNodeId& nodeId);

private slots:
    void sltSetTypeOk();
    void sltCurrentChanged(QModelIndex index);

private:
    void updateOkButton();

    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
