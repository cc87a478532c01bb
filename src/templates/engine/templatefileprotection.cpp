#include "templates/engine/templatefileprotection.h"

#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// An RSA signature of any key size the keys folder may hold stays far below.
constexpr qint64 maximumSignatureSize = 64 * 1024;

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

// The RSA key of a PEM text, or null. A run verifies every template it
// reads against the same few keys, and decoding a key costs far more than
// the check itself: the last keys decoded are kept by their exact text.
std::shared_ptr<EVP_PKEY> rsaKey(const QByteArray& keyPem)
{
    struct Decoded
    {
        QByteArray pem;
        std::shared_ptr<EVP_PKEY> key;
    };
    static QList<Decoded> decoded;
    for (const Decoded& entry : std::as_const(decoded)) {
        if (entry.pem == keyPem)
            return entry.key;
    }
    std::shared_ptr<EVP_PKEY> key;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    if (bio) {
        key.reset(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), KeyFree());
        if (key && !EVP_PKEY_is_a(key.get(), "RSA"))
            key.reset();
    }
    if (decoded.size() >= 8)
        decoded.removeFirst();
    decoded.append({keyPem, key});
    return key;
}

bool verifyWithKey(const QByteArray& keyPem, const QByteArray& data, const QByteArray& signature)
{
    const std::shared_ptr<EVP_PKEY> key = rsaKey(keyPem);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                            size_t(data.size()))
           == 1;
}

bool startsBelow(const QString& path, const QString& folder)
{
    return !path.isEmpty() && !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// Whether the file lies in the folder as written or once links are resolved,
// so that neither "..", nor a link into the folder, nor a link in the folder
// that leads out of it lets a file pass unsigned.
bool liesBelow(const QString& path, const QString& folder)
{
    const QFileInfo pathInfo(path);
    const QFileInfo folderInfo(folder);
    if (startsBelow(QDir::cleanPath(pathInfo.absoluteFilePath()), QDir::cleanPath(folderInfo.absoluteFilePath())))
        return true;
    return startsBelow(pathInfo.canonicalFilePath(), folderInfo.canonicalFilePath());
}

} // namespace

QString TemplateFileProtection::protectedFolder()
{
    return programFolder() + QStringLiteral("/templates");
}

QString TemplateFileProtection::keysFolder()
{
    return programFolder() + QStringLiteral("/keys");
}

bool TemplateFileProtection::verify(const QByteArray& data, const QByteArray& signature)
{
    if (signature.isEmpty())
        return false;
    const QDir keys(keysFolder());
    const QStringList names = keys.entryList({QStringLiteral("*.pem")}, QDir::Files | QDir::Readable, QDir::Name);
    bool verified = false;
    for (const QString& name : names) {
        QFile keyFile(keys.filePath(name));
        if (!keyFile.open(QIODevice::ReadOnly))
            continue;
        if (verifyWithKey(keyFile.read(maximumSignatureSize), data, signature)) {
            verified = true;
            break;
        }
    }
    // A failed check leaves its reasons queued; they must not show up in a
    // later, unrelated OpenSSL call.
    ERR_clear_error();
    return verified;
}

int TemplateFileProtection::readFile(const QString& path, QString& text)
{
    text.clear();
    QFile file(path);
    // A fifo or a device would be read until memory or time runs out.
    if (!QFileInfo(path).isFile()) {
        tracePrintLine(QStringLiteral("%1: not a regular file").arg(path), 3);
        return CannotOpen;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        tracePrintLine(QStringLiteral("%1: %2").arg(path, file.errorString()), 3);
        return CannotOpen;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return CannotOpen;
    file.close();

    const QString signaturePath = path + QStringLiteral(".sig");
    const QFileInfo signatureInfo(signaturePath);
    if (signatureInfo.exists() || signatureInfo.isSymLink()) {
        QFile signatureFile(signaturePath);
        if (!signatureInfo.isFile() || !signatureFile.open(QIODevice::ReadOnly)
            || signatureFile.size() > maximumSignatureSize) {
            tracePrintLine(QStringLiteral("%1: the signature cannot be read").arg(path), 3);
            return NotVerified;
        }
        if (!verify(data, signatureFile.readAll())) {
            tracePrintLine(QStringLiteral("%1: no key in %2 verifies the signature").arg(path, keysFolder()), 3);
            return NotVerified;
        }
    } else if (liesBelow(path, protectedFolder())) {
        tracePrintLine(QStringLiteral("%1: a file of the program's templates has no signature").arg(path), 3);
        return NotVerified;
    }

    text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return Read;
}
