#include "core/values/daabstractencoding.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/symbolicnamevalidator.h"

DaAbstractEncoding::DaAbstractEncoding() = default;

DaAbstractEncoding::~DaAbstractEncoding() = default;

void DaAbstractEncoding::setName(const UaQualifiedName& name)
{
    m_name = name;
    m_symbolicName = SymbolicNameValidator::instance().makeValid(name.name());
}

QString DaAbstractEncoding::symbolicName() const
{
    return m_symbolicName.isEmpty() ? m_name.name() : m_symbolicName;
}

void DaAbstractEncoding::encode(AbstractEncoder* encoder)
{
    encoder->encodeQualifiedName(QStringLiteral("Name"), m_name);
    encoder->encodeString(QStringLiteral("SymbolicName"), m_symbolicName);
}

void DaAbstractEncoding::decode(AbstractDecoder* decoder)
{
    decoder->decodeQualifiedName(QStringLiteral("Name"), m_name);
    decoder->decodeString(QStringLiteral("SymbolicName"), m_symbolicName);
}
