/*
 * Signs bytes with an RSA key through OpenSSL, and does the same for a file on disk. The file
 * function reads the input whole, hands its bytes to the buffer function and writes the result
 * beside the input. An empty array is the failure signal between the two, with the reason passed
 * back as text.
 */
#include "templates/engine/templatesigning.h"

#include "core/values/savefilecommit.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QByteArray signTemplateData(const QByteArray& privateKeyPem, const QByteArray& data, QString* error)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size())));
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // A failed BIO ends here too, since it leaves the key null. The type check turns away keys of
    // other kinds, such as EC, which the PEM reader accepts.
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) {
        ERR_clear_error();
        setError(error, QStringLiteral("not an RSA private key in PEM form"));
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // With a null output buffer the call only reports the largest size the signature can have, and
    // the context stays usable for the real call below.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, bytes, size_t(data.size())) != 1) {
        ERR_clear_error();
        setError(error, QStringLiteral("the signature cannot be made"));
        return {};
    }
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes,
                       size_t(data.size()))
        != 1) {
        ERR_clear_error();
        setError(error, QStringLiteral("the signature cannot be made"));
        return {};
    }
    // The second call sets length to the bytes really written, which may be fewer than were
    // reserved.
    signature.truncate(qsizetype(length));
    return signature;
}

bool signTemplateFile(const QString& path, const QByteArray& privateKeyPem, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray data = file.readAll();
    QString reason;
    const QByteArray signature = signTemplateData(privateKeyPem, data, &reason);
    if (signature.isEmpty()) {
        setError(error, QStringLiteral("%1: %2").arg(path, reason));
        return false;
    }
    QSaveFile out(path + QStringLiteral(".sig"));
    // The order matters: a failed open or a short write stops before the commit, and QSaveFile
    // then drops its temporary file.
    if (!out.open(QIODevice::WriteOnly) || out.write(signature) != signature.size() || !commitWhole(out)) {
        setError(error, QStringLiteral("%1.sig: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}
