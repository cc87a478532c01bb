#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A NodeSet2 file as the DOM reads it, independently of the program's reader,
// with its NodeIds and qualified names in the process's namespaces (the file
// must be imported, or its namespaces registered, first).
class NodeSetFileView
{
public:
    explicit NodeSetFileView(const QString& fileName);

    UaNodeId nodeId(const QString& text) const;
    // An alias name or a NodeId text.
    UaNodeId typeId(const QString& text) const;
    UaQualifiedName qualifiedName(const QString& text) const;
    // The process index of a document namespace index; 0xFFFF when the file
    // does not list it.
    quint16 namespaceIndexOf(int documentIndex) const { return m_table.value(documentIndex, 0xFFFF); }

    QList<QDomElement> nodeElements() const;
    // The node elements by the process's text of their NodeIds.
    QHash<QString, QDomElement> nodeElementsById() const;
    // The ModelUri of every Model element.
    QStringList models() const;
    QDomElement root() const { return m_document.documentElement(); }

private:
    QDomDocument m_document;
    QList<quint16> m_table;
    QHash<QString, UaNodeId> m_aliases;
};
