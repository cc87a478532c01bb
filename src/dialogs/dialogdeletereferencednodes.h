#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;

// "Delete Node": asks before a node goes together with the nodes it
// references hierarchically, or before its deletion changes other nodes.
// Accepted means all of it happens, anything else that nothing is deleted.
class DialogDeleteReferencedNodes : public QDialog
{
    Q_OBJECT

public:
    // `changes`: one line per kind of change beyond the node, with its count,
    // shown below the question.
    explicit DialogDeleteReferencedNodes(QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                                         bool hasChildren = true, const QStringList& changes = QStringList());
    ~DialogDeleteReferencedNodes() override;

private:
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
