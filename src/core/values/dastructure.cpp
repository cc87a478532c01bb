#include "core/values/dastructure.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/traceoutput.h"

namespace {

// Sub-structures nest through fields; a damaged or hostile record could nest
// deep enough to exhaust the stack while reading or deleting.
constexpr int MaxNesting = 100;
int readingDepth = 0;

struct DepthGuard
{
    DepthGuard() { ++readingDepth; }
    ~DepthGuard() { --readingDepth; }
};

} // namespace

DaStructure::DaStructure() = default;

DaStructure::~DaStructure()
{
    clearChildren();
}

DaField* DaStructure::child(int i) const
{
    return i >= 0 && i < m_fields.size() ? m_fields.at(i) : nullptr;
}

void DaStructure::addChild(DaField* field)
{
    if (field)
        m_fields.append(field);
}

void DaStructure::clearChildren()
{
    const QList<DaField*> fields = m_fields;
    m_fields.clear();
    qDeleteAll(fields);
}

int DaStructure::optionalFieldCount() const
{
    int count = 0;
    for (const DaField* field : m_fields) {
        if (field->isOptional())
            ++count;
    }
    return count;
}

void DaStructure::encode(AbstractEncoder* encoder)
{
    DaAbstractEncoding::encode(encoder);
    encoder->encodeUInt32(QStringLiteral("NoOfChildren"), quint32(m_fields.size()));
    for (DaField* field : m_fields)
        encoder->encodeEncodeable(QStringLiteral("Child"), field);
    encoder->encodeQualifiedName(QStringLiteral("BaseType"), m_baseType);
}

void DaStructure::decode(AbstractDecoder* decoder)
{
    DepthGuard depth;
    DaAbstractEncoding::decode(decoder);
    if (readingDepth > MaxNesting) {
        tracePrintLine(QStringLiteral("Reading damaged structure definition %1: sub-structures nested "
                                      "deeper than %2 levels")
                           .arg(name().name())
                           .arg(MaxNesting),
                       0);
        decoder->setFailed();
        return;
    }
    clearChildren();
    quint32 count = 0;
    decoder->decodeUInt32(QStringLiteral("NoOfChildren"), count);
    // A failed field ends the list: every later read would answer nothing.
    for (quint32 i = 0; i < count; ++i) {
        auto* field = new DaField(QString());
        if (!decoder->decodeEncodeable(QStringLiteral("Child"), field)) {
            delete field;
            break;
        }
        m_fields.append(field);
    }
    decoder->decodeQualifiedName(QStringLiteral("BaseType"), m_baseType);
}
