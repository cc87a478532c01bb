#include "core/values/abstractencoder.h"

int AbstractEncoder::version() const
{
    return 4;
}

AbstractEncoder::~AbstractEncoder() = default;

QList<quint16> AbstractEncoder::userIndexMap() const
{
    return {};
}

QList<quint16> AbstractEncoder::groupIndexMap() const
{
    return {};
}
