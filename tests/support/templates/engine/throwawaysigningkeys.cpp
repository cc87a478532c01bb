/*
 * Generates an RSA pair in memory and keeps both halves as PEM text, so nothing touches the disk
 * until a test asks for it. installPublicKey() then places the public half where a program folder
 * keeps its keys, and sign() signs a file with the private half. If generation or encoding fails,
 * both members stay empty, which is what isValid() reports.
 */
#include "throwawaysigningkeys.h"

#include "templates/engine/templatesigning.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace {

QByteArray drain(BIO* bio)
{
    char* data = nullptr;
    // The pointer refers to memory the BIO owns, so the bytes are copied before the caller frees
    // it.
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(length));
}

} // namespace

ThrowawaySigningKeys::ThrowawaySigningKeys()
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key)
        return;
    BIO* privateBio = BIO_new(BIO_s_mem());
    BIO* publicBio = BIO_new(BIO_s_mem());
    // Both halves are stored or neither. The null cipher writes the private key unencrypted, so no
    // passphrase is needed to read it.
    if (privateBio && publicBio
        && PEM_write_bio_PrivateKey(privateBio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
        && PEM_write_bio_PUBKEY(publicBio, key) == 1) {
        m_privatePem = drain(privateBio);
        m_publicPem = drain(publicBio);
    }
    // BIO_free accepts null, so a failed BIO_new needs no branch here.
    BIO_free(privateBio);
    BIO_free(publicBio);
    EVP_PKEY_free(key);
}

bool ThrowawaySigningKeys::installPublicKey(const QString& programFolder, const QString& name) const
{
    const QString folder = programFolder + QStringLiteral("/keys");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".pem"));
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(m_publicPem) == m_publicPem.size();
}

bool ThrowawaySigningKeys::sign(const QString& path) const
{
    return signTemplateFile(path, m_privatePem);
}
