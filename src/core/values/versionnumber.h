#pragma once

#include "core/values/iencodeable.h"

#include <QString>

// major.minor.patch of model files, template sets and SDKs.
class VersionNumber : public IEncodeable
{
public:
    VersionNumber() = default;
    VersionNumber(int major, int minor, int patch);

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int patch() const { return m_patch; }

    QString toString() const;
    static VersionNumber fromString(const QString& text);

    bool isInvalid() const { return m_major <= 0; }

    bool operator==(const VersionNumber& other) const;
    bool operator!=(const VersionNumber& other) const { return !(*this == other); }
    bool operator<(const VersionNumber& other) const;

    // Major, Minor, Patch.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    qint32 m_major = 0;
    qint32 m_minor = 0;
    qint32 m_patch = 0;
};

// True when the version is newer than the newest template version this
// program can use.
bool isNewerThanSupportedVersion(const VersionNumber& version);
