#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uaqualifiedname.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QGridLayout;
class QPushButton;

// "Override Instance Declarations": one check box per instance declaration
// that a supertype has or inherits (a declaration hides an inherited one of
// the same BrowseName), checked where the type already overrides it. It
// changes nothing; the opening document reads the checked declarations.
class DialogOverride : public QDialog
{
    Q_OBJECT
public:
    DialogOverride(RoDidiNode* node, const QList<UaQualifiedName>& overridden, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~DialogOverride() override;

    // The declarations of the checked rows in row order; gone ones are left
    // out.
    QList<RoDidiNode*> checkedDeclarations() const;

    QList<QCheckBox*> checkBoxes() const { return m_checkBoxes; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void accept() override;

private:
    QList<UaNodeId> m_aggregatingTypes;
    QPointer<RoDidiNode> m_node;
    QList<QCheckBox*> m_checkBoxes;
    QList<QPointer<RoDidiNode>> m_declarations;
    QList<UaQualifiedName> m_overridden;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
