#pragma once

#include <QDialog>
#include <QList>

class DialogWidgetNumber;

// The first numeric identifier that new nodes of each node class get, kept
// in the project's default NodeId map.
class DialogSetNodeIds : public QDialog
{
public:
    explicit DialogSetNodeIds(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void accept() override;

private:
    // One per row, with its node class.
    QList<DialogWidgetNumber*> m_fields;
    QList<int> m_nodeClasses;
};
