#pragma once

#include "core/model/rodidinode.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QSet>
#include <QPointer>

class QCheckBox;
class QGridLayout;
class QPushButton;

// "Add/Remove Children": the instance declarations an instance mirrors (those
// of its type, or for a child of a larger instance those of the matching
// declaration inside that instance's type), checked where the instance has a
// child of that BrowseName. OK creates the children of newly checked rows
// from their declarations and deletes those of unchecked rows with
// everything below them; it rejects when no row changed.
class DialogCheckChildren : public QDialog
{
    Q_OBJECT
public:
    explicit DialogCheckChildren(RoDidiNode* instance, QWidget* parent = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogCheckChildren() override;

    QList<QCheckBox*> checkBoxes() const { return m_checkBoxes; }
    QList<RoDidiNode*> declarations() const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The node whose declarations the instance mirrors; null when there is
    // none.
    static RoDidiNode* startNode(RoDidiNode* instance);

public slots:
    void accept() override;

private:
    // The BrowseNames (namespace index and name) of the instance's children,
    // gathered once so that each row is a look-up.
    QSet<QPair<quint16, QString>> childNames() const;
    void removeChildrenNamed(const UaQualifiedName& browseName);

    QList<UaNodeId> m_aggregatingTypes;
    QPointer<RoDidiNode> m_instance;
    QList<QCheckBox*> m_checkBoxes;
    QList<QPointer<RoDidiNode>> m_declarations;
    QList<UaNodeId> m_referenceTypes;
    QList<bool> m_initialStates;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
