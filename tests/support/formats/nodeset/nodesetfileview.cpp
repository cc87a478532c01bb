/*
 * Parses a NodeSet file into a DOM and translates the ids in it to the namespace indexes of the
 * process. The constructor fills the namespace table before the aliases, because nodeId() needs
 * the table; afterwards the lookups only read both.
 */
#include "nodesetfileview.h"

#include "core/values/namespacetable.h"
#include "formats/nodeset/nodesetnames.h"

#include <QFile>
#include <QUrl>

NodeSetFileView::NodeSetFileView(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened leaves an empty document, and the lists come out empty. The
    // true turns on namespace processing, without which localName() in nodeElements() would be
    // empty.
    if (file.open(QIODevice::ReadOnly))
        m_document.setContent(file.readAll(), true);
    // Index 0 is implied and not listed in the file, so the first listed URI is document index 1.
    // If the process has that URI at 3, the table is {0, 3} and "ns=1;i=5" becomes "ns=3;i=5".
    m_table.append(0);
    const QDomElement root = m_document.documentElement();
    for (QDomElement uri = root.firstChildElement(QStringLiteral("NamespaceUris")).firstChildElement(); !uri.isNull();
         uri = uri.nextSiblingElement())
        m_table.append(quint16(namespaceIndex(QUrl::fromPercentEncoding(uri.text().trimmed().toUtf8()))));
    for (QDomElement alias = root.firstChildElement(QStringLiteral("Aliases")).firstChildElement(); !alias.isNull();
         alias = alias.nextSiblingElement())
        m_aliases.insert(alias.attribute(QStringLiteral("Alias")), nodeId(alias.text()));
}

UaNodeId NodeSetFileView::nodeId(const QString& text) const
{
    const UaNodeId id = UaNodeId::fromString(text.trimmed());
    const quint16 ns = namespaceIndexOf(id.namespaceIndex());
    // The id is rebuilt by kind of identifier with only the index replaced.
    switch (id.identifierType()) {
    case UaNodeId::String:
        return UaNodeId(id.stringIdentifier(), ns);
    case UaNodeId::Guid:
        return UaNodeId(id.guidIdentifier(), ns);
    case UaNodeId::Opaque:
        return UaNodeId(id.opaqueIdentifier(), ns);
    default:
        return UaNodeId(id.numericIdentifier(), ns);
    }
}

UaNodeId NodeSetFileView::typeId(const QString& text) const
{
    return m_aliases.contains(text) ? m_aliases.value(text) : nodeId(text);
}

// "1:Pump" splits at the first colon. Without a number before it, as in "Pump", ":Pump" or "a:b",
// the whole text is the name, in namespace 0.
UaQualifiedName NodeSetFileView::qualifiedName(const QString& text) const
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    const int ns = colon > 0 ? text.left(colon).toInt(&ok) : 0;
    if (!ok)
        return UaQualifiedName(text, 0);
    return UaQualifiedName(text.mid(colon + 1), namespaceIndexOf(ns));
}

QList<QDomElement> NodeSetFileView::nodeElements() const
{
    QList<QDomElement> result;
    for (QDomElement e = m_document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (NodeSetNames::nodeClassOfElement(e.localName()))
            result.append(e);
    }
    return result;
}

QHash<QString, QDomElement> NodeSetFileView::nodeElementsById() const
{
    QHash<QString, QDomElement> result;
    // If two elements have the same NodeId, the later one replaces the earlier.
    for (const QDomElement& element : nodeElements())
        result.insert(nodeId(element.attribute(QStringLiteral("NodeId"))).toString(), element);
    return result;
}

QStringList NodeSetFileView::models() const
{
    QStringList result;
    for (QDomElement model = root().firstChildElement(QStringLiteral("Models")).firstChildElement(); !model.isNull();
         model = model.nextSiblingElement())
        result.append(model.attribute(QStringLiteral("ModelUri")));
    return result;
}
