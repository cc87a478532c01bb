// The template-set chooser over installed trees of 100, 1 000 and 10 000
// folders that hold 50 signed template sets between them (and one link back
// to the top, which the walk must not follow). Printed per size: the
// milliseconds of one construction (best of three), milliseconds per folder
// and per set, the walk alone, and the growth against the size ten times
// smaller, which stays linear below a factor of 12.

#include "benchmain.h"
#include "core/values/settingsaccessors.h"
#include "templates/engine/templatesigning.h"
#include "widgets/fields/dialogwidgettemplatesetbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int setCount = 50;

struct Keys
{
    QByteArray privatePem;
    QByteArray publicPem;
};

QByteArray drain(BIO* bio)
{
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(length));
}

// A key pair made for this run only.
Keys throwawayKeys()
{
    Keys keys;
    EVP_PKEY* key = EVP_RSA_gen(2048);
    BIO* privateBio = BIO_new(BIO_s_mem());
    BIO* publicBio = BIO_new(BIO_s_mem());
    if (key && privateBio && publicBio
        && PEM_write_bio_PrivateKey(privateBio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
        && PEM_write_bio_PUBKEY(publicBio, key) == 1) {
        keys.privatePem = drain(privateBio);
        keys.publicPem = drain(publicBio);
    }
    BIO_free(privateBio);
    BIO_free(publicBio);
    EVP_PKEY_free(key);
    return keys;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Folders "templates/gNNN/fNNNNN", a hundred to a group; every folders/50-th
// one holds a set.
bool buildTree(const QString& program, int folders, const Keys& keys)
{
    if (!QDir().mkpath(program + QStringLiteral("/keys"))
        || !writeFile(program + QStringLiteral("/keys/bench.pem"), keys.publicPem))
        return false;
    const int step = std::max(1, folders / setCount);
    int sets = 0;
    for (int i = 0; i < folders; ++i) {
        const QString folder =
            QStringLiteral("%1/templates/g%2/f%3").arg(program).arg(i / 100, 3, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0'));
        if (!QDir().mkpath(folder))
            return false;
        if (i % step == 0 && sets < setCount) {
            const QString path = folder + QStringLiteral("/set.vo2set");
            const QByteArray text = QStringLiteral("NAME: Set %1\nTOOLTIP: Set number %1\nVERSIONNUMBER: 1.0.0\n")
                                        .arg(sets)
                                        .toUtf8();
            if (!writeFile(path, text) || !signTemplateFile(path, keys.privatePem))
                return false;
            ++sets;
        }
    }
    return QFile::link(program, program + QStringLiteral("/templates/g000/f00000/top"));
}

template<typename Work>
double bestOfThree(Work work)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installLayers();

    const Keys keys = throwawayKeys();
    if (keys.privatePem.isEmpty()) {
        std::fprintf(stderr, "no key pair\n");
        return 1;
    }
    std::printf("%8s %6s %10s %12s %10s %10s %8s\n", "folders", "sets", "ms", "ms/folder", "ms/set", "walk ms",
                "growth");
    double previous = 0;
    bool linear = true;
    for (int folders : {100, 1000, 10000}) {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("program"));
        if (!buildTree(program, folders, keys)) {
            std::fprintf(stderr, "cannot build the tree of %d folders\n", folders);
            return 1;
        }
        setProgramFolder(program);
        int listed = 0;
        const double ms = bestOfThree([&] {
            DialogWidgetTemplateSetBox box;
            listed = box.comboBox()->count();
        });
        const double walk = bestOfThree([&] { DialogWidgetTemplateSetBox::findTemplateSetFiles(program); });
        const double growth = previous > 0 ? ms / previous : 0;
        if (previous > 0 && growth > 12)
            linear = false;
        std::printf("%8d %6d %10.2f %12.5f %10.4f %10.2f %8.2f\n", folders, listed, ms, ms / folders, ms / listed,
                    walk, growth);
        previous = ms;
        setProgramFolder(QString());
    }
    std::printf("growth %s\n", linear ? "linear (each step at most 12 times the one before)" : "NOT linear");
    return 0;
}
