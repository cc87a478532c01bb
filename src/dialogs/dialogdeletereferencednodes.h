#pragma once

#include <QDialog>

class QPushButton;

// "Delete Node": asks before a node goes together with the nodes it
// references hierarchically. Accepted means all of them go, anything else
// that nothing is deleted.
class DialogDeleteReferencedNodes : public QDialog
{
    Q_OBJECT

public:
    explicit DialogDeleteReferencedNodes(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DialogDeleteReferencedNodes() override;

private:
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
