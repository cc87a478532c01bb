/*
 * Builds and tears down the tree of attribute rows and writes NodeIds as texts. appendChild links
 * a row both ways, and row() reads the recorded position back. Destruction goes through
 * clearChildren, so deleting a row deletes everything below it.
 */
#include "views/attributeitem.h"

#include "core/values/uanodeid.h"
#include "widgets/fields/nodeidtext.h"

#include <utility>

AttributeItem::AttributeItem(const QString& name, const QString& value, int kind)
    : m_name(name), m_value(value), m_kind(kind)
{
}

AttributeItem::~AttributeItem()
{
    clearChildren();
}

int AttributeItem::appendChild(AttributeItem* child)
{
    child->m_parent = this;
    // Read before the append, when the count still equals the index the new row will get.
    child->m_row = childCount();
    m_children.append(child);
    return childCount();
}

AttributeItem* AttributeItem::addChild(const QString& name, const QString& value, int kind)
{
    auto* item = new AttributeItem(name, value, kind);
    appendChild(item);
    return item;
}

AttributeItem* AttributeItem::child(int index) const
{
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

int AttributeItem::row() const
{
    if (!m_parent)
        return 0;
    // The recorded position counts only while the parent holds this row there; otherwise the list
    // is searched.
    if (m_parent->child(m_row) == this)
        return m_row;
    return int(m_parent->m_children.indexOf(const_cast<AttributeItem*>(this)));
}

void AttributeItem::clearChildren()
{
    // Taken out first: a child's destructor never sees a half-emptied list.
    const QList<AttributeItem*> children = std::exchange(m_children, {});
    qDeleteAll(children);
}

QString AttributeItem::identifierText(const UaNodeId& id)
{
    if (id.identifierType() != UaNodeId::Opaque)
        return NodeIdText::identifierText(id);
    const QByteArray bytes = id.opaqueIdentifier();
    const qsizetype end = bytes.indexOf('\0');
    // The bytes 41 00 42 (hex) give "A"; without a zero byte the whole array is converted.
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

void AttributeItem::addNodeIdChildren(const UaNodeId& id)
{
    static const char* const typeNames[] = {"Numeric", "String", "Guid", "Opac"};
    const int type = id.identifierType();
    addChild(QStringLiteral("NamespaceIndex"), QString::number(id.namespaceIndex()), NamespaceIndexKind);
    addChild(QStringLiteral("Identifier"), identifierText(id), IdentifierKind);
    // A type number outside the four names still gets its row, with an empty text.
    addChild(QStringLiteral("IdentifierType"),
             type >= 0 && type < 4 ? QLatin1String(typeNames[type]) : QString(), IdentifierTypeKind);
}
