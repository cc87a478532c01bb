#include "core/values/checkingdecoder.h"

CheckingDecoder::CheckingDecoder(AbstractDecoder* inner)
    : m_inner(inner)
{
}

CheckingDecoder::~CheckingDecoder() = default;

int CheckingDecoder::version() const { return m_inner->version(); }
int CheckingDecoder::encodingVersion() const { return m_inner->encodingVersion(); }
void CheckingDecoder::setEncodingVersion(int version) { m_inner->setEncodingVersion(version); }
int CheckingDecoder::encodingType() const { return m_inner->encodingType(); }
void CheckingDecoder::pushNamespace(const QString& uri) { m_inner->pushNamespace(uri); }
void CheckingDecoder::popNamespace() { m_inner->popNamespace(); }
QList<quint16> CheckingDecoder::userIndexMap() const { return m_inner->userIndexMap(); }
QList<quint16> CheckingDecoder::groupIndexMap() const { return m_inner->groupIndexMap(); }
void CheckingDecoder::setFailed() { m_inner->setFailed(); }

bool CheckingDecoder::note(const QString& name, bool ok)
{
    if (!ok)
        m_failed.append(name);
    return ok;
}

#define QV_FORWARD_READ(read, Target)                                                                        \
    bool CheckingDecoder::read(const QString& name, Target value)                                            \
    {                                                                                                        \
        return note(name, m_inner->read(name, value));                                                       \
    }
#define QV_FORWARD_TYPED_READ(read, Target)                                                                  \
    bool CheckingDecoder::read(const QString& name, Target value, const UaNodeId& dataTypeId)                \
    {                                                                                                        \
        return note(name, m_inner->read(name, value, dataTypeId));                                           \
    }

QV_CHECKED_READS(QV_FORWARD_READ)
QV_CHECKED_TYPED_READS(QV_FORWARD_TYPED_READ)

#undef QV_FORWARD_READ
#undef QV_FORWARD_TYPED_READ
