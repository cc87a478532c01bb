/*
 * Combines a namespace box and a name line into the editor of a qualified name, with both values
 * held in the child widgets alone. Typing in the name is forwarded as textEdited, and a newly
 * chosen namespace entry is announced by its index.
 */
#include "widgets/fields/dialogwidgetqualifiedname.h"

#include "widgets/fields/dialogwidgetnamespacebrowsename.h"

#include <QHBoxLayout>
#include <QLineEdit>

DialogWidgetQualifiedName::DialogWidgetQualifiedName(QWidget* parent)
    : QWidget(parent), m_namespace(new DialogWidgetNamespaceBrowseName(this)), m_name(new QLineEdit(this))
{
    m_namespace->setMaximumWidth(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_namespace);
    layout->addWidget(m_name);
    setFocusProxy(m_name);
    // Raised by typing only, so setName() and setQualifiedName() do not emit it.
    connect(m_name, &QLineEdit::textEdited, this, &DialogWidgetQualifiedName::textEdited);
    // The row of an entry is not its index once one was appended out of
    // order, so the index itself is announced.
    connect(m_namespace, &QComboBox::currentIndexChanged, this, [this](int row) {
        // Row -1 means that no entry is current, so there is no index to announce.
        if (row >= 0)
            emit sigNamespaceIndexChanged(m_namespace->namespaceIndex());
    });
}

void DialogWidgetQualifiedName::setQualifiedName(const UaQualifiedName& name)
{
    // This may emit sigNamespaceIndexChanged while the line still holds the old name; a listener
    // that calls qualifiedName() then gets a mix of both.
    m_namespace->setNamespaceIndex(name.namespaceIndex());
    m_name->setText(name.name());
}

UaQualifiedName DialogWidgetQualifiedName::qualifiedName() const
{
    return UaQualifiedName(m_name->text(), m_namespace->namespaceIndex());
}

QString DialogWidgetQualifiedName::name() const
{
    return m_name->text();
}

void DialogWidgetQualifiedName::setName(const QString& name)
{
    m_name->setText(name);
}

void DialogWidgetQualifiedName::setNamespaceIndex(quint16 index)
{
    m_namespace->setNamespaceIndex(index);
}

quint16 DialogWidgetQualifiedName::namespaceIndex() const
{
    return m_namespace->namespaceIndex();
}

void DialogWidgetQualifiedName::setMaximumNamespaceIndex(quint16 end)
{
    m_namespace->setMaximumNamespaceIndex(end);
}

void DialogWidgetQualifiedName::focusName()
{
    m_name->setCursorPosition(0);
    m_name->selectAll();
    m_name->setFocus(Qt::OtherFocusReason);
}

void DialogWidgetQualifiedName::setNameFocus()
{
    // With this focus reason the line edit keeps its cursor and selection, whereas focus by the
    // Tab key would select the whole text.
    m_name->setFocus(Qt::OtherFocusReason);
}
