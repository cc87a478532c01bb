#pragma once

#include "templates/engine/browserecord.h"

#include <QString>
#include <QStringList>

class UaNodeId;

// The queries through which templates read the address space: a text for a
// dotted path of display names, named node lists and browsing from a node
// along references. The code generator receives one from above and asks
// nothing else of the address space's views.
class DataModelInterface
{
public:
    virtual ~DataModelInterface();

    // The text of one property of the item that the dotted path selects;
    // empty when the path addresses nothing.
    virtual QString value(const QString& path) = 0;
    virtual QStringList list(const QString& path) = 0;
    // "allReferences", "allNodes", "allMethods", "allObjects" or
    // "SimilarNodes"; any other name answers an empty list.
    virtual BrowseRecordList list(const UaNodeId& node, const QString& listName) = 0;
    // Mode "forward"/"down", "inverse"/"up", "both" or "flat", each optionally
    // followed by "Include" (a record for the start node first). A node passes
    // the mask M when (node class XOR M) < M.
    virtual BrowseRecordList browse(const UaNodeId& start, const QString& mode, const UaNodeId& referenceTypeId,
                                    bool includeSubtypes, int nodeClassMask) = 0;
};
