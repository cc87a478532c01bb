/*
 * Fills an entry in one step; its identifier alone decides sorting.
 */
#include "formats/nodeset/nodeidentry.h"

NodeIdEntry::NodeIdEntry(const QString& symbolicName, quint32 identifier, int nodeClass)
    : m_symbolicName(symbolicName)
    , m_identifier(identifier)
    , m_nodeClass(nodeClass)
{
}
