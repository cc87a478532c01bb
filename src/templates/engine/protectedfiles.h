#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The files a code-generation run reads and that none of its outputs may
// replace: the project's model files, the project file and the files of the
// running template set. A target is compared by file identity (device and
// inode, or the resolved path), so that no other spelling of a path, no
// symbolic link and no hard link slips through.
class ProtectedFiles
{
public:
    void add(const QString& path);
    void add(const QStringList& paths);
    void add(const ProtectedFiles& files) { m_entries += files.m_entries; }

    // Whether writing `target` would replace one of the files.
    bool contains(const QString& target) const;

private:
    struct Entry
    {
        QString path;
        bool hasIdentity = false;
        quint64 device = 0;
        quint64 inode = 0;
    };
    static QString resolved(const QString& path);

    QList<Entry> m_entries;
};
