/*
 * Shows the parent's display name in a disabled line and lets the user choose another through a
 * modal picker. The node, the shown parent and the reference type set beforehand go into the
 * picker's request. Setting a parent from code is silent; a new choice in the picker emits both
 * parentChanged signals.
 */
#include "widgets/fields/dialogwidgetparent.h"

#include "widgets/fields/nodepicker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

DialogWidgetParent::DialogWidgetParent(QWidget* parent)
    : QWidget(parent), m_line(new QLineEdit(this))
{
    m_line->setEnabled(false);
    auto* button = new QPushButton(tr("..."), this);
    button->setMaximumWidth(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_line);
    layout->addWidget(button);
    setFocusProxy(m_line);
    connect(button, &QPushButton::clicked, this, &DialogWidgetParent::sltBrowse);
}

void DialogWidgetParent::setNode(RoDidiNode* node)
{
    m_node = guardOf(node);
}

void DialogWidgetParent::setParentNode(RoDidiNode* parentNode)
{
    m_parentNode = guardOf(parentNode);
    m_line->setText(parentNode ? parentNode->displayName().text() : QString());
}

void DialogWidgetParent::sltSetReferenceType(UaNodeId referenceTypeId)
{
    m_referenceTypeId = referenceTypeId;
}

void DialogWidgetParent::sltBrowse()
{
    NodePickerRequest request;
    request.kind = NodePickerKind::Parent;
    request.node = m_node.data();
    // The shown parent is passed just when there is no node; with a node the request leaves it
    // null.
    request.currentParent = m_node ? nullptr : m_parentNode.data();
    request.referenceTypeId = m_referenceTypeId;
    QPointer<NodePickerDialog> picker(createNodePicker(request));
    if (!picker)
        return;
    // exec() runs its own event loop, in which this widget or the picker may be destroyed. Both
    // are therefore watched, and no member is touched before self is tested.
    QPointer<DialogWidgetParent> self(this);
    const int result = picker->exec();
    RoDidiNode* chosen = picker ? picker->parentNode() : nullptr;
    delete picker.data();
    // An accepted picker that names no node changes nothing either.
    if (!self || result != QDialog::Accepted || !chosen || chosen == m_parentNode.data())
        return;
    // Read before setParentNode() replaces it; it is null if no parent was set or the old one is
    // gone.
    RoDidiNode* old = m_parentNode.data();
    setParentNode(chosen);
    emit parentChanged();
    emit parentChanged(old, chosen);
}
