#include "templates/engine/scratchfolder.h"

#include "core/values/traceoutput.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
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
        // Another run may make it at the same moment: EEXIST is fine.
        if (errno != ENOENT || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)) {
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

    // The lock comes first and the folder second: a run that cleans up takes
    // only folders whose lock it holds, so it never sees this one unlocked.
    QString reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = base + QStringLiteral("/run-")
                             + QString::number(QRandomGenerator::global()->generate64(), 36);
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        errno = 0;
        if (!lock->tryLock(0)) {
            // The lock file's own open or write failed (a lock held by another
            // run is no reason); the system's error is the last one left.
            if (lock->error() != QLockFile::LockFailedError)
                reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                    : QStringLiteral("the lock file %1.lock cannot be made").arg(path);
            continue;
        }
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0) {
            // A folder left behind under a free lock: ours now, but start clean.
            if (errno != EEXIST || !QDir(path).removeRecursively() || ::mkdir(native.constData(), 0700) != 0) {
                reason = QString::fromLocal8Bit(std::strerror(errno));
                continue;
            }
        }
        m_lock = std::move(lock);
        m_path = path;
        return;
    }
    if (reason.isEmpty())
        reason = QStringLiteral("every name tried was taken");
    tracePrintLine(QStringLiteral("Cannot create a scratch folder in %1: %2").arg(base, reason), 0);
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
