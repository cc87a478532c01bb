/*
 * Stores and restores an object node: the common node part comes first, then EventNotifier as one
 * byte, in the same order both ways.
 */
#include "core/model/uaobject.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

UaObject::UaObject(const UaNodeId& id) : RoDidiNode(id) {}

UaObject::~UaObject() = default;

void UaObject::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeByte(QStringLiteral("EventNotifier"), m_eventNotifier);
}

void UaObject::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeByte(QStringLiteral("EventNotifier"), m_eventNotifier);
}
