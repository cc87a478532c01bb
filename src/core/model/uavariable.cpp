/*
 * Saves and loads the attributes of a Variable. The base node's part comes first, then the fields
 * in one fixed order that encode and decode share; a flag tells whether a value follows. decode
 * also accepts encodings before version 4, while encode writes the newer layout only.
 */
#include "core/model/uavariable.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

UaVariable::UaVariable(const UaNodeId& id) : RoDidiNode(id) {}

UaVariable::~UaVariable() = default;

void UaVariable::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeNodeId(QStringLiteral("DataTypeId"), m_dataType);
    encoder->encodeInt32(QStringLiteral("ValueRank"), m_valueRank);
    encoder->encodeUInt32Array(QStringLiteral("ArrayDimensions"), m_arrayDimensions);
    const bool valueSet = !m_value.isNull();
    // Written ahead of the value so that decode knows whether to read one; a null value takes up
    // no more than this flag.
    encoder->encodeBoolean(QStringLiteral("ValueSet"), valueSet);
    if (valueSet)
        encoder->encodeEncodeable(QStringLiteral("Value"), &m_value);
    encoder->encodeByte(QStringLiteral("AccessLevel"), m_accessLevel);
    // The stored word with its "specified" bit.
    encoder->encodeUInt32(QStringLiteral("AccessLevelEx"), m_accessLevelEx);
    encoder->encodeDouble(QStringLiteral("MinimumSamplingInterval"), m_minimumSamplingInterval);
    encoder->encodeBoolean(QStringLiteral("IsHistorizing"), m_historizing);
}

void UaVariable::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeNodeId(QStringLiteral("DataTypeId"), m_dataType);
    decoder->decodeInt32(QStringLiteral("ValueRank"), m_valueRank);
    decoder->decodeUInt32Array(QStringLiteral("ArrayDimensions"), m_arrayDimensions);
    // With the flag false, m_value is not touched and keeps what it held before.
    bool valueSet = false;
    decoder->decodeBoolean(QStringLiteral("ValueSet"), valueSet);
    if (valueSet)
        decoder->decodeEncodeable(QStringLiteral("Value"), &m_value);
    decoder->decodeByte(QStringLiteral("AccessLevel"), m_accessLevel);
    if (decoder->encodingVersion() >= 4) {
        decoder->decodeUInt32(QStringLiteral("AccessLevelEx"), m_accessLevelEx);
    } else {
        // Older files had UserAccessLevel here and no AccessLevelEx.
        quint8 userAccessLevel = 0;
        // Read into a local and dropped, so that the sampling interval after it is read from its
        // own place. m_accessLevelEx keeps its earlier value.
        decoder->decodeByte(QStringLiteral("UserAccessLevel"), userAccessLevel);
    }
    decoder->decodeDouble(QStringLiteral("MinimumSamplingInterval"), m_minimumSamplingInterval);
    decoder->decodeBoolean(QStringLiteral("IsHistorizing"), m_historizing);
}
