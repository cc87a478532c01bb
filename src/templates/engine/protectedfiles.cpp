/*
 * Tells whether writing to a path would replace a registered file or land in a closed folder. The
 * add methods only collect absolute paths, without following links. The checks, contains and
 * inFolder, resolve both sides afresh on each call and accept either an equal resolved path or an
 * equal device and inode pair. Files may therefore be registered before they exist or be replaced
 * between two checks.
 */
#include "templates/engine/protectedfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

struct Identity
{
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const Identity& other) const
    {
        // Both sides must be known; otherwise two missing files, each with device 0 and inode 0,
        // would count as the same.
        return known && other.known && device == other.device && inode == other.inode;
    }
};

// Follows symbolic links, as writing through the path would.
Identity identityOf(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, status.st_dev, status.st_ino};
}

QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void appendOnce(QStringList& list, const QString& path)
{
    if (!path.isEmpty() && !list.contains(path))
        list.append(path);
}

} // namespace

// The canonical path is empty for a file that does not exist, so then only its folder is resolved:
// with /a/link pointing to /b, a new /a/link/x.h gives /b/x.h. If the folder is missing too, the
// cleaned absolute path has to do.
QString ProtectedFiles::resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file not there yet: its folder may still be reached by a link.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? absolute(path) : folder + QLatin1Char('/') + info.fileName();
}

void ProtectedFiles::add(const QString& path)
{
    if (!path.isEmpty())
        appendOnce(m_paths, absolute(path));
}

void ProtectedFiles::add(const QStringList& paths)
{
    for (const QString& path : paths)
        add(path);
}

void ProtectedFiles::add(const ProtectedFiles& files)
{
    for (const QString& path : files.m_paths)
        appendOnce(m_paths, path);
    for (const Folder& folder : files.m_folders) {
        if (!m_folders.contains(folder))
            m_folders.append(folder);
    }
}

void ProtectedFiles::addFolder(const QString& folder, const QString& kept)
{
    if (folder.isEmpty())
        return;
    // An empty kept stays empty, which inFolder reads as no exception.
    const Folder entry{absolute(folder), kept.isEmpty() ? QString() : absolute(kept)};
    if (!m_folders.contains(entry))
        m_folders.append(entry);
}

bool ProtectedFiles::contains(const QString& target) const
{
    if (target.isEmpty() || m_paths.isEmpty())
        return false;
    const QString path = resolved(target);
    const Identity identity = identityOf(target);
    for (const QString& input : m_paths) {
        // What the input is now: a file the run rewrote has a new identity,
        // and its old one may already belong to an output.
        if (resolved(input) == path || (identity.known && identityOf(input) == identity))
            return true;
    }
    return false;
}

bool ProtectedFiles::inFolder(const QString& target) const
{
    if (target.isEmpty() || m_folders.isEmpty())
        return false;
    // The walk starts at the folder that would hold the target, so first means directly inside,
    // not somewhere below.
    const QString start = QFileInfo(resolved(target)).absolutePath();
    for (const Folder& entry : m_folders) {
        const QString folder = resolved(entry.path);
        const Identity identity = identityOf(entry.path);
        const QString kept = entry.kept.isEmpty() ? QString() : resolved(entry.kept);
        const Identity keptIdentity = entry.kept.isEmpty() ? Identity() : identityOf(entry.kept);
        // Walked upwards from the target's folder: a folder not made yet has
        // no identity, but the folder that will hold it has.
        bool belowKept = false;
        bool first = true;
        for (QString step = start;; first = false) {
            const Identity stepIdentity = identityOf(step);
            // Tested before the closed folder, because kept may be that same folder. With /set
            // closed and /set/proj kept, /set/proj/out/x.h passes /set/proj on its way up and is
            // free, while /set/other/x.h is refused. With both being /set, /set/sub/x.h is free
            // and /set/x.h is refused.
            if (!kept.isEmpty() && (step == kept || (stepIdentity.known && stepIdentity == keptIdentity)))
                belowKept = true;
            if (step == folder || (stepIdentity.known && stepIdentity == identity)) {
                if (first || !belowKept)
                    return true;
                // Free only as far as this entry goes; a later entry can still close the folder.
                break;
            }
            const QString above = QFileInfo(step).absolutePath();
            // The root is its own parent, which ends the walk.
            if (above == step)
                break;
            step = above;
        }
    }
    return false;
}

bool ProtectedFiles::isSameFile(const QString& first, const QString& second)
{
    const Identity identity = identityOf(first);
    return identity.known && identity == identityOf(second);
}
