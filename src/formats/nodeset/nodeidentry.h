#pragma once

#include <QString>
#include <QtGlobal>

// One line of the NodeIds export: the symbolic name, the numeric identifier
// and the node class (a RoDidiNode::NodeClass value). A new entry is empty.
class NodeIdEntry
{
public:
    NodeIdEntry() = default;
    NodeIdEntry(const QString& symbolicName, quint32 identifier, int nodeClass);

    QString symbolicName() const { return m_symbolicName; }
    void setSymbolicName(const QString& name) { m_symbolicName = name; }
    quint32 identifier() const { return m_identifier; }
    void setIdentifier(quint32 identifier) { m_identifier = identifier; }
    int nodeClass() const { return m_nodeClass; }
    void setNodeClass(int nodeClass) { m_nodeClass = nodeClass; }

    // By identifier, as unsigned numbers.
    bool operator<(const NodeIdEntry& other) const { return m_identifier < other.m_identifier; }

private:
    QString m_symbolicName;
    quint32 m_identifier = 0;
    int m_nodeClass = 0;
};
