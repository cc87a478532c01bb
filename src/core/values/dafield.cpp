#include "core/values/dafield.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/dastructure.h"
#include "core/values/traceoutput.h"

namespace {

// Old records store no dimensions but one zero per dimension is made up for
// them. A damaged rank would make that list as large as the rank.
constexpr qint32 MaxMadeUpDimensions = 1024;

} // namespace

DaField::DaField(const QString& name) : DaAbstractChild(name) {}

DaField::~DaField()
{
    delete m_subStructure;
}

void DaField::setSubStructure(DaStructure* structure)
{
    if (structure == m_subStructure)
        return;
    delete m_subStructure;
    m_subStructure = structure;
}

void DaField::encode(AbstractEncoder* encoder)
{
    DaAbstractChild::encode(encoder);
    encoder->encodeNodeId(QStringLiteral("DataTypeId"), m_dataTypeId);
    encoder->encodeInt32(QStringLiteral("ValueRank"), m_valueRank);
    encoder->encodeBoolean(QStringLiteral("SubStructureSet"), m_subStructure != nullptr);
    if (m_subStructure)
        encoder->encodeEncodeable(QStringLiteral("SubStructure"), m_subStructure);
    encoder->encodeBoolean(QStringLiteral("Optional"), m_optional);
    if (m_valueRank > 0)
        encoder->encodeUInt32Array(QStringLiteral("ArrayDimensions"), m_arrayDimensions);
    encoder->encodeUInt32(QStringLiteral("MaxStringLength"), m_maxStringLength);
}

void DaField::decode(AbstractDecoder* decoder)
{
    DaAbstractChild::decode(decoder);
    decoder->decodeNodeId(QStringLiteral("DataTypeId"), m_dataTypeId);
    decoder->decodeInt32(QStringLiteral("ValueRank"), m_valueRank);

    bool subStructureSet = false;
    decoder->decodeBoolean(QStringLiteral("SubStructureSet"), subStructureSet);
    if (subStructureSet) {
        auto* structure = new DaStructure();
        setSubStructure(structure);
        decoder->decodeEncodeable(QStringLiteral("SubStructure"), structure);
    } else {
        setSubStructure(nullptr);
    }

    const int version = decoder->encodingVersion();
    if (version >= 1)
        decoder->decodeBoolean(QStringLiteral("Optional"), m_optional);

    if (version < 4) {
        m_arrayDimensions.clear();
        m_maxStringLength = 0;
        if (m_valueRank > MaxMadeUpDimensions) {
            tracePrintLine(QStringLiteral("Reading damaged field %1: value rank %2").arg(name()).arg(m_valueRank),
                           0);
            decoder->setFailed();
            return;
        }
        if (m_valueRank > 0)
            m_arrayDimensions.fill(0u, m_valueRank);
        return;
    }
    if (m_valueRank > 0)
        decoder->decodeUInt32Array(QStringLiteral("ArrayDimensions"), m_arrayDimensions);
    else
        m_arrayDimensions.clear();
    decoder->decodeUInt32(QStringLiteral("MaxStringLength"), m_maxStringLength);
}
