#include "templates/engine/scratchfolder.h"

#include "core/values/traceoutput.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of this user alone: made with mode 0700, or found as a real folder
// (not a link) owned by the user, its mode narrowed to 0700.
bool ensurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(native.constData(), 0700) != 0) {
            tracePrintLine(QStringLiteral("Cannot create the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))), 0);
            return false;
        }
        if (::lstat(native.constData(), &info) != 0)
            return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        tracePrintLine(QStringLiteral("The folder %1 is not a folder of this user; it is not used.").arg(path), 0);
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString ScratchFolder::baseFolder()
{
    QString root = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString folder;
    if (!root.isEmpty()) {
        folder = root + QStringLiteral("/quorvelle");
        if (!ensurePrivateFolder(folder))
            return QString();
    } else {
        root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (root.isEmpty() || !QDir().mkpath(root))
            return QString();
        folder = root;
    }
    folder += QStringLiteral("/generated");
    return ensurePrivateFolder(folder) ? folder : QString();
}

ScratchFolder::ScratchFolder()
{
    const QString base = baseFolder();
    if (base.isEmpty())
        return;

    // Folders of earlier runs whose lock is free go; those of running ones stay.
    const QDir baseDir(base);
    const QStringList runs = baseDir.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& run : runs) {
        QLockFile lock(baseDir.filePath(run + QStringLiteral(".lock")));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        QDir(baseDir.filePath(run)).removeRecursively();
        lock.unlock();
    }

    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/run-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        tracePrintLine(QStringLiteral("Cannot create a scratch folder in %1").arg(base), 0);
        return;
    }
    const QString path = QFile::decodeName(pattern);
    m_lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        QDir(path).removeRecursively();
        return;
    }
    m_path = path;
}

ScratchFolder::~ScratchFolder() = default;

void ScratchFolder::removeFiles() const
{
    if (m_path.isEmpty())
        return;
    QDir dir(m_path);
    const QStringList files = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& file : files)
        dir.remove(file);
}
