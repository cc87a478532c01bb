#include "core/values/daenumvalue.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

DaEnumValue::DaEnumValue(const QString& name) : DaAbstractChild(name) {}

DaEnumValue::~DaEnumValue() = default;

void DaEnumValue::encode(AbstractEncoder* encoder)
{
    DaAbstractChild::encode(encoder);
    encoder->encodeInt32(QStringLiteral("Value"), m_value);
}

void DaEnumValue::decode(AbstractDecoder* decoder)
{
    DaAbstractChild::decode(decoder);
    decoder->decodeInt32(QStringLiteral("Value"), m_value);
}
