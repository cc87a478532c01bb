#include "templates/engine/browserecord.h"

BrowseRecord::BrowseRecord(const UaNodeId& startNodeId, RoDidiNode* targetNode, const UaNodeId& referenceTypeId,
                           RoDidiNode* referenceTypeNode, bool isForward, const UaNodeId& typeDefinitionId,
                           RoDidiNode* typeDefinitionNode)
    : m_startNodeId(startNodeId)
    , m_targetNode(guardOf(targetNode))
    , m_referenceTypeNode(guardOf(referenceTypeNode))
    , m_typeDefinitionNode(guardOf(typeDefinitionNode))
    , m_referenceTypeId(referenceTypeId)
    , m_isForward(isForward)
    , m_typeDefinitionId(typeDefinitionId)
{
}
