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
    for (const QString& folder : files.m_folders)
        appendOnce(m_folders, folder);
}

void ProtectedFiles::addFolder(const QString& folder)
{
    if (!folder.isEmpty())
        appendOnce(m_folders, absolute(folder));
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
    const QString parent = QFileInfo(resolved(target)).absolutePath();
    const Identity parentIdentity = identityOf(parent);
    for (const QString& folder : m_folders) {
        if (resolved(folder) == parent || (parentIdentity.known && identityOf(folder) == parentIdentity))
            return true;
    }
    return false;
}

bool ProtectedFiles::isSameFile(const QString& first, const QString& second)
{
    const Identity identity = identityOf(first);
    return identity.known && identity == identityOf(second);
}
