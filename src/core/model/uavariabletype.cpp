/*
 * Saves and loads the attributes of a VariableType: the base node's part, then the abstract flag,
 * the DataType, an optional value, and last the rank and dimensions. encode and decode must list
 * the fields in the same order.
 */
#include "core/model/uavariabletype.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

UaVariableType::UaVariableType(const UaNodeId& id) : RoDidiNode(id) {}

UaVariableType::~UaVariableType() = default;

// The field order differs from UaVariable's; both orders are the file format.
void UaVariableType::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
    encoder->encodeNodeId(QStringLiteral("DataTypeId"), m_dataType);
    const bool valueSet = !m_value.isNull();
    // Tells decode whether a value stands between this flag and ValueRank; without it the two
    // layouts could not be told apart.
    encoder->encodeBoolean(QStringLiteral("ValueSet"), valueSet);
    if (valueSet)
        encoder->encodeEncodeable(QStringLiteral("Value"), &m_value);
    encoder->encodeInt32(QStringLiteral("ValueRank"), m_valueRank);
    encoder->encodeUInt32Array(QStringLiteral("ArrayDimensions"), m_arrayDimensions);
}

void UaVariableType::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
    decoder->decodeNodeId(QStringLiteral("DataTypeId"), m_dataType);
    bool valueSet = false;
    decoder->decodeBoolean(QStringLiteral("ValueSet"), valueSet);
    // When no value was stored, the read goes straight on to ValueRank and m_value stays as it
    // was.
    if (valueSet)
        decoder->decodeEncodeable(QStringLiteral("Value"), &m_value);
    decoder->decodeInt32(QStringLiteral("ValueRank"), m_valueRank);
    decoder->decodeUInt32Array(QStringLiteral("ArrayDimensions"), m_arrayDimensions);
}
