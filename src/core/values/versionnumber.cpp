/*
 * Builds, compares, parses and stores three-part versions. Text made by toString() reads back
 * through fromString(), and the limit check at the end rests on operator<.
 */
#include "core/values/versionnumber.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

#include <QStringList>

VersionNumber::VersionNumber(int major, int minor, int patch)
    : m_major(major), m_minor(minor), m_patch(patch)
{
}

QString VersionNumber::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
}

VersionNumber VersionNumber::fromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return VersionNumber();
    // toInt() yields 0 for a part that is no number, so "1.x.3" becomes 1.0.3.
    return VersionNumber(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
}

bool VersionNumber::operator==(const VersionNumber& other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_patch == other.m_patch;
}

bool VersionNumber::operator<(const VersionNumber& other) const
{
    // The first differing part decides, compared as a number: 1.10.0 is newer than 1.9.5.
    if (m_major != other.m_major)
        return m_major < other.m_major;
    if (m_minor != other.m_minor)
        return m_minor < other.m_minor;
    return m_patch < other.m_patch;
}

void VersionNumber::encode(AbstractEncoder* encoder)
{
    encoder->encodeInt32(QStringLiteral("Major"), m_major);
    encoder->encodeInt32(QStringLiteral("Minor"), m_minor);
    encoder->encodeInt32(QStringLiteral("Patch"), m_patch);
}

void VersionNumber::decode(AbstractDecoder* decoder)
{
    // Names and order must stay those of encode().
    decoder->decodeInt32(QStringLiteral("Major"), m_major);
    decoder->decodeInt32(QStringLiteral("Minor"), m_minor);
    decoder->decodeInt32(QStringLiteral("Patch"), m_patch);
}

bool isNewerThanSupportedVersion(const VersionNumber& version)
{
    static const VersionNumber newestSupported(1, 6, 1);
    // Strictly newer: 1.6.1 gives false, 1.6.2 gives true.
    return newestSupported < version;
}
