/*
 * Joins a namespace box, an identifier line and a type box into one field that takes and gives a
 * whole NodeId. Changes in the three parts end in the same two steps: the text is checked against
 * the type and recoloured, then sigNodeIdChanged is emitted. The id itself is not stored but built
 * from the three parts on request.
 */
#include "widgets/fields/dialogwidgetnodeid.h"

#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/fieldpalette.h"
#include "widgets/fields/nodeidtext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

DialogWidgetNodeId::DialogWidgetNodeId(QWidget* parent)
    : QWidget(parent), m_namespace(new DialogWidgetNamespace(this)), m_identifier(new QLineEdit(this)),
      m_type(new QComboBox(this))
{
    m_namespace->setMinimumNamespaceIndex(0);
    m_namespace->setMaximumWidth(40);
    // The row is the identifier type.
    m_type->addItems({QStringLiteral("Numeric"), QStringLiteral("String"), QStringLiteral("Guid"),
                      QStringLiteral("Opaque")});
    m_type->setMaximumWidth(60);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_namespace);
    layout->addWidget(m_identifier);
    layout->addWidget(m_type);
    setFocusProxy(m_identifier);
    // Connected after the types were added, so that making the first row current is not announced
    // as a change.
    connect(m_type, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeId::comboIndexChanged);
    connect(m_namespace, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeId::comboIndexChanged);
    connect(m_identifier, &QLineEdit::textChanged, this, &DialogWidgetNodeId::sltIdentifierChanged);
}

void DialogWidgetNodeId::setNodeId(const UaNodeId& id)
{
    // Each of these setters can emit sigNodeIdChanged on its own, so a listener that calls
    // nodeId() at once may see the new namespace with the old type and text.
    m_namespace->setNamespaceIndex(id.namespaceIndex());
    m_type->setCurrentIndex(id.identifierType());
    m_identifier->setText(NodeIdText::identifierText(id));
    // Needed when type and text were already the same: no slot runs then and the colour would not
    // be refreshed.
    checkIdentifier();
}

UaNodeId DialogWidgetNodeId::nodeId() const
{
    // The row goes in unmapped as the type, so the order of the items in the constructor must not
    // change.
    return NodeIdText::fromText(m_type->currentIndex(), m_identifier->text(), m_namespace->namespaceIndex());
}

void DialogWidgetNodeId::setNamespaceIndex(quint16 index)
{
    m_namespace->setNamespaceIndex(index);
}

quint16 DialogWidgetNodeId::namespaceIndex() const
{
    return m_namespace->namespaceIndex();
}

void DialogWidgetNodeId::setMaximumNamespaceIndex(quint16 end)
{
    m_namespace->setMaximumNamespaceIndex(end);
}

void DialogWidgetNodeId::clear()
{
    m_identifier->clear();
}

void DialogWidgetNodeId::disableIdentifier()
{
    m_identifier->setEnabled(false);
    m_type->setEnabled(false);
}

void DialogWidgetNodeId::enableIdentifier()
{
    m_identifier->setEnabled(true);
    m_type->setEnabled(true);
}

void DialogWidgetNodeId::checkIdentifier()
{
    markValid(m_identifier, NodeIdText::reads(m_type->currentIndex(), m_identifier->text()));
}

void DialogWidgetNodeId::comboIndexChanged(int)
{
    checkIdentifier();
    emit sigNodeIdChanged();
}

void DialogWidgetNodeId::sltIdentifierChanged(const QString&)
{
    checkIdentifier();
    emit sigNodeIdChanged();
}
