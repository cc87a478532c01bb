/*
 * Saves and loads a ReferenceType's attributes and changes its NodeId. encode and decode hand the
 * base node's part over first, then the same three fields in the same order, so a change to one
 * needs the same change in the other.
 */
#include "core/model/uareferencetype.h"

#include "core/model/uareference.h"
#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

UaReferenceType::UaReferenceType(const UaNodeId& id) : RoDidiNode(id) {}

UaReferenceType::~UaReferenceType() = default;

void UaReferenceType::setNodeId(const UaNodeId& id)
{
    // Checked first: renaming the references cannot be undone.
    if (!canTakeNodeId(id))
        return;
    // Must run before the base call, while m_nodeId still holds the old id to be replaced.
    renameReferenceType(m_nodeId, id);
    RoDidiNode::setNodeId(id);
}

void UaReferenceType::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
    encoder->encodeBoolean(QStringLiteral("Symmetric"), m_symmetric);
    encoder->encodeEncodeable(QStringLiteral("InverseName"), &m_inverseName);
}

void UaReferenceType::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
    decoder->decodeBoolean(QStringLiteral("Symmetric"), m_symmetric);
    decoder->decodeEncodeable(QStringLiteral("InverseName"), &m_inverseName);
}
