/*
 * Joins a node id field with a button that opens a node picker. The field is the only place the id
 * is kept: the setter, getter and clear() go straight to it, and an id signalled by the picker is
 * written there too.
 */
#include "widgets/fields/dialogwidgetbrowsenodeid.h"

#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/nodepicker.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

DialogWidgetBrowseNodeId::DialogWidgetBrowseNodeId(RoDidiNode* root, QWidget* parent)
    : QWidget(parent), m_root(root), m_nodeId(new DialogWidgetNodeId(this))
{
    auto* button = new QPushButton(QStringLiteral("..."), this);
    button->setMaximumWidth(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_nodeId);
    layout->addStretch();
    layout->addWidget(button);
    // Focus given to the whole widget lands in the id field.
    setFocusProxy(m_nodeId);
    connect(button, &QPushButton::clicked, this, &DialogWidgetBrowseNodeId::sltButtonClicked);
}

void DialogWidgetBrowseNodeId::setNodeId(const UaNodeId& id)
{
    m_nodeId->setNodeId(id);
}

UaNodeId DialogWidgetBrowseNodeId::nodeId() const
{
    return m_nodeId->nodeId();
}

void DialogWidgetBrowseNodeId::clear()
{
    m_nodeId->clear();
}

void DialogWidgetBrowseNodeId::sltButtonClicked()
{
    NodePickerRequest request;
    request.kind = NodePickerKind::Node;
    request.root = m_root;
    request.maxNamespaceIndex = 0xffff;
    request.parent = this;
    // If the picker is destroyed while exec() runs its event loop, the pointer becomes null and
    // the delete below does nothing.
    QPointer<NodePickerDialog> picker(createNodePicker(request));
    if (!picker)
        return;
    // Connected before exec(), which blocks until the picker closes, so an id signalled meanwhile
    // reaches the field.
    connect(picker, &NodePickerDialog::signNode, this, &DialogWidgetBrowseNodeId::sltReceivedId);
    picker->exec();
    delete picker.data();
}

void DialogWidgetBrowseNodeId::sltReceivedId(UaNodeId id)
{
    m_nodeId->setNodeId(id);
}
