/*
 * Stores and restores a method node: the common node part first, then Executable, in the same
 * order both ways.
 */
#include "core/model/uamethod.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

UaMethod::UaMethod(const UaNodeId& id) : RoDidiNode(id) {}

UaMethod::~UaMethod() = default;

void UaMethod::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeBoolean(QStringLiteral("Executable"), m_executable);
}

void UaMethod::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeBoolean(QStringLiteral("Executable"), m_executable);
    // Files up to version 3 also stored UserExecutable.
    if (decoder->encodingVersion() <= 3) {
        // Read into a local and dropped; encode writes no such entry.
        bool userExecutable = false;
        decoder->decodeBoolean(QStringLiteral("UserExecutable"), userExecutable);
    }
}
