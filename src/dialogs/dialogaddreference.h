#pragma once

#include "core/model/rodidinode.h"

#include <QDialog>
#include <QPointer>

class DialogWidgetBrowseNodeId;
class DialogWidgetType;
class QCheckBox;
class QLabel;
class QPushButton;
class UaInformationModelNode;
class WindowInterface;

// The modal "Add Reference" dialog: each press of "Add Reference" adds one
// reference of the chosen type between two existing nodes through the
// reference rules, or refuses with a reason in the result line and changes
// nothing. The node of the tree row it was opened on can be taken as source
// or as target with one click; the fields keep their content between adds.
class DialogAddReference : public QDialog
{
    Q_OBJECT
public:
    // item: the tree row of the current node, or null.
    DialogAddReference(UaInformationModelNode* item, WindowInterface* window, QWidget* parent = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());

    QCheckBox* sourceBox() const { return m_sourceBox; }
    QCheckBox* targetBox() const { return m_targetBox; }
    DialogWidgetBrowseNodeId* sourceField() const { return m_source; }
    DialogWidgetBrowseNodeId* targetField() const { return m_target; }
    DialogWidgetType* referenceTypeField() const { return m_referenceType; }
    QLabel* resultLine() const { return m_result; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

signals:
    void sigReferenceInserted();

public slots:
    void sltSourceBox(int state);
    void sltTargetBox(int state);
    void sltAddReference();

private:
    void setupUi();
    QString checkReferenceInput() const;
    QString insertReference();
    // Empty, or why the reference may not be added: a model that may not
    // change would keep it, or it would give a locked type a child.
    static QString checkModelsEditable(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceType);
    void showResult(const QString& message);
    UaNodeId selectedNodeId() const;
    // A box checked puts the selected node into its field, which it locks,
    // and takes it out of the other end; unchecked frees the field.
    void useSelectedNode(bool checked, DialogWidgetBrowseNodeId* field, QCheckBox* otherBox,
                         DialogWidgetBrowseNodeId* otherField);

    UaInformationModelNode* m_item;
    QPointer<RoDidiNode> m_selected;
    WindowInterface* m_window;
    QCheckBox* m_sourceBox = nullptr;
    QCheckBox* m_targetBox = nullptr;
    DialogWidgetBrowseNodeId* m_source = nullptr;
    DialogWidgetBrowseNodeId* m_target = nullptr;
    DialogWidgetType* m_referenceType = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
