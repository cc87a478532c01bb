#pragma once

#include "formats/nodeset/nodeidentry.h"

#include <QChar>
#include <QString>

class RoDidiNode;

// Writes the numeric NodeIds of one namespace as lines of
// "symbolic path,identifier,node class" (the NodeIds CSV form).
class NodeIdsExporter
{
public:
    NodeIdsExporter();

    // False (with a line in the output) when the file cannot be written.
    [[nodiscard]] bool exportNodeIds(const QString& fileName, quint16 namespaceIndex);

    // Empty for a node without a numeric NodeId (reported in the output).
    NodeIdEntry nodeIdEntryOf(RoDidiNode* node) const;
    // The node's name with those of its model parents and, for instances,
    // of its parents in the browse tree in front, joined by "_".
    QString symbolicPath(RoDidiNode* node) const;
    // Objects folder, OPC Binary or XML Schema: the browse-tree walk ends
    // there (also without any parent).
    bool isSymbolicPathRoot(RoDidiNode* node) const;
    QString formatLine(const NodeIdEntry& entry) const;
    static bool lessBySymbolicName(const NodeIdEntry& a, const NodeIdEntry& b);
    // NodeIdsExporter/Sorting: 0 by symbolic name, anything else by identifier.
    static int sortingSetting();

private:
    QChar m_separator;
};
