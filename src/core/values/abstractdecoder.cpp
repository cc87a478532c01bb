#include "core/values/abstractdecoder.h"

#include "core/values/iencodeable.h"

int AbstractDecoder::version() const
{
    return 1;
}

AbstractDecoder::~AbstractDecoder() = default;

int AbstractDecoder::encodingVersion() const
{
    return m_encodingVersion;
}

void AbstractDecoder::setEncodingVersion(int version)
{
    m_encodingVersion = version;
}

bool AbstractDecoder::decodeEncodeable(const QString& /*name*/, IEncodeable* object)
{
    if (object)
        object->decode(this);
    return true;
}

QList<quint16> AbstractDecoder::userIndexMap() const
{
    return {};
}

QList<quint16> AbstractDecoder::groupIndexMap() const
{
    return {};
}

void AbstractDecoder::setFailed()
{
}
