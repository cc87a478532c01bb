/*
 * Stores and restores an object type node: the common node part comes first, then IsAbstract as a
 * boolean, in the same order both ways.
 */
#include "core/model/uaobjecttype.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

UaObjectType::UaObjectType(const UaNodeId& id) : RoDidiNode(id) {}

UaObjectType::~UaObjectType() = default;

void UaObjectType::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
}

void UaObjectType::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
}
