#include "core/values/daenumeration.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

DaEnumeration::DaEnumeration() = default;

DaEnumeration::~DaEnumeration()
{
    qDeleteAll(m_values);
}

DaEnumValue* DaEnumeration::child(int i) const
{
    return i >= 0 && i < m_values.size() ? m_values.at(i) : nullptr;
}

void DaEnumeration::addChild(DaEnumValue* value)
{
    if (value)
        m_values.append(value);
}

void DaEnumeration::encode(AbstractEncoder* encoder)
{
    DaAbstractEncoding::encode(encoder);
    encoder->encodeUInt32(QStringLiteral("NoOfChildren"), quint32(m_values.size()));
    for (DaEnumValue* value : m_values)
        encoder->encodeEncodeable(QStringLiteral("Child"), value);
}

void DaEnumeration::decode(AbstractDecoder* decoder)
{
    DaAbstractEncoding::decode(decoder);
    const QList<DaEnumValue*> old = m_values;
    m_values.clear();
    qDeleteAll(old);
    quint32 count = 0;
    decoder->decodeUInt32(QStringLiteral("NoOfChildren"), count);
    // A failed value ends the list: every later read would answer nothing.
    for (quint32 i = 0; i < count; ++i) {
        auto* value = new DaEnumValue(QString());
        if (!decoder->decodeEncodeable(QStringLiteral("Child"), value)) {
            delete value;
            break;
        }
        m_values.append(value);
    }
}
