#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;

// Which namespaces the information-model tree shows: one box per namespace
// of the table, and a tristate box that ticks or clears them all. Every time
// it opens, all are ticked.
class DialogSelectNamespaces : public QDialog
{
    Q_OBJECT
public:
    explicit DialogSelectNamespaces(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // all: every namespace ticked; indices: the ticked ones, ascending.
    void selectedNamespaces(bool& all, QList<quint16>& indices) const;

private slots:
    void sltSelectAllClicked(bool checked);
    void sltSelectClicked();

private:
    QList<QCheckBox*> m_namespaces;
    QCheckBox* m_selectAll = nullptr;
};
