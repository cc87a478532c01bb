#include "core/values/daabstractchild.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

DaAbstractChild::DaAbstractChild(const QString& name) : m_name(name) {}

DaAbstractChild::~DaAbstractChild() = default;

QString DaAbstractChild::symbolicName() const
{
    return m_symbolicName.isEmpty() ? m_name : m_symbolicName;
}

void DaAbstractChild::encode(AbstractEncoder* encoder)
{
    encoder->encodeString(QStringLiteral("Name"), m_name);
    encoder->encodeEncodeable(QStringLiteral("Description"), &m_description);
    encoder->encodeString(QStringLiteral("SymbolicName"), m_symbolicName);
}

void DaAbstractChild::decode(AbstractDecoder* decoder)
{
    decoder->decodeString(QStringLiteral("Name"), m_name);
    decoder->decodeEncodeable(QStringLiteral("Description"), &m_description);
    decoder->decodeString(QStringLiteral("SymbolicName"), m_symbolicName);
}
