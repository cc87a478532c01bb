#pragma once

#include <QByteArray>
#include <QString>

// An RSA key pair made for one test, in the form the program reads: the
// public half goes into "<folder>/keys", files get a "<file>.sig".
class ThrowawaySigningKeys
{
public:
    // A new 2048-bit pair; isValid() is false when OpenSSL refused.
    ThrowawaySigningKeys();

    bool isValid() const { return !m_privatePem.isEmpty() && !m_publicPem.isEmpty(); }
    QByteArray privateKeyPem() const { return m_privatePem; }
    QByteArray publicKeyPem() const { return m_publicPem; }

    // Writes the public key as "<programFolder>/keys/<name>.pem".
    [[nodiscard]] bool installPublicKey(const QString& programFolder, const QString& name = QStringLiteral("test"))
        const;
    // Writes "<path>.sig".
    [[nodiscard]] bool sign(const QString& path) const;

private:
    QByteArray m_privatePem;
    QByteArray m_publicPem;
};
