#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The files a code-generation run reads and that none of its outputs may
// replace: the project's model files, the project file and the files of the
// running template set; and the folder of that set, into which no output
// goes at all. A target is compared with each input as it is at the time of
// the check, by its resolved path and by file identity (device and inode), so
// that no other spelling of a path, no symbolic link and no hard link slips
// through, while a file that merely got the number an input has given up
// (the run rewrites the project file, say) is no input.
class ProtectedFiles
{
public:
    void add(const QString& path);
    void add(const QStringList& paths);
    void add(const ProtectedFiles& files);
    void addFolder(const QString& folder);

    // Whether writing `target` would replace one of the files.
    bool contains(const QString& target) const;
    // Whether `target` would stand directly in one of the folders.
    bool inFolder(const QString& target) const;

    // Whether both paths name one existing file now.
    static bool isSameFile(const QString& first, const QString& second);

private:
    static QString resolved(const QString& path);

    // Absolute, as given: each check resolves them again.
    QStringList m_paths;
    QStringList m_folders;
};
