/*
 * Saves and loads the two attributes a View adds to the base node. Both directions handle the base
 * part first and then the loop flag and the notifier byte, an order they must keep in common.
 */
#include "core/model/uaview.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

UaView::UaView(const UaNodeId& id) : RoDidiNode(id) {}

UaView::~UaView() = default;

void UaView::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeBoolean(QStringLiteral("ContainsNoLoops"), m_containsNoLoops);
    encoder->encodeByte(QStringLiteral("EventNotifier"), m_eventNotifier);
}

void UaView::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeBoolean(QStringLiteral("ContainsNoLoops"), m_containsNoLoops);
    decoder->decodeByte(QStringLiteral("EventNotifier"), m_eventNotifier);
}
