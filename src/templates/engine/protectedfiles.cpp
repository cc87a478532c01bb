#include "templates/engine/protectedfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool identityOf(const QString& path, quint64& device, quint64& inode)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    device = quint64(status.st_dev);
    inode = quint64(status.st_ino);
    return true;
}

} // namespace

QString ProtectedFiles::resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void ProtectedFiles::add(const QString& path)
{
    if (path.isEmpty())
        return;
    Entry entry;
    entry.path = resolved(path);
    for (const Entry& known : std::as_const(m_entries)) {
        if (known.path == entry.path)
            return;
    }
    entry.hasIdentity = identityOf(path, entry.device, entry.inode);
    m_entries.append(entry);
}

void ProtectedFiles::add(const QStringList& paths)
{
    for (const QString& path : paths)
        add(path);
}

bool ProtectedFiles::contains(const QString& target) const
{
    if (target.isEmpty() || m_entries.isEmpty())
        return false;
    const QString path = resolved(target);
    quint64 device = 0;
    quint64 inode = 0;
    const bool hasIdentity = identityOf(target, device, inode);
    for (const Entry& entry : m_entries) {
        if (entry.path == path)
            return true;
        if (hasIdentity && entry.hasIdentity && entry.device == device && entry.inode == inode)
            return true;
    }
    return false;
}
