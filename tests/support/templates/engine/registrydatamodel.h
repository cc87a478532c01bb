#pragma once

#include "templates/engine/datamodelinterface.h"

class RoDidiNode;

// The data-model queries answered straight from the node registry, by the
// rules the address-space views follow: path texts over the tree of
// hierarchical children below Root, the named node lists, and browsing along
// references or model parents. Error texts go to the debug log.
class RegistryDataModel : public DataModelInterface
{
public:
    QString value(const QString& path) override;
    QStringList list(const QString& path) override;
    BrowseRecordList list(const UaNodeId& node, const QString& listName) override;
    BrowseRecordList browse(const UaNodeId& start, const QString& mode, const UaNodeId& referenceTypeId,
                            bool includeSubtypes, int nodeClassMask) override;

    // The target of the first HasTypeDefinition reference in the node's list,
    // whichever end the node is.
    static UaNodeId firstTypeDefinitionId(RoDidiNode* node);
};
