#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The files a code-generation run reads and that none of its outputs may
// replace: the project's model files, the project file and the files of the
// running template set; and the folder of that set, into which (nor into any
// folder below it, but for the project's own folders) no output goes at all.
// A target is compared with each input as it is at the time of the check, by
// its resolved path and by file identity (device and inode), so that no other
// spelling of a path, no symbolic link and no hard link slips through, while
// a file that merely got the number an input has given up (the run rewrites
// the project file, say) is no input.
class ProtectedFiles
{
public:
    void add(const QString& path);
    void add(const QStringList& paths);
    void add(const ProtectedFiles& files);
    // The folder and every folder below it; but where `kept` (the project's
    // folder, say) is that folder or lies below it, the folders from `kept`
    // down are free, and only `folder` itself stays closed.
    void addFolder(const QString& folder, const QString& kept = QString());

    // Whether writing `target` would replace one of the files.
    bool contains(const QString& target) const;
    // Whether `target` would stand in one of the folders or below it.
    bool inFolder(const QString& target) const;

    // Whether both paths name one existing file now.
    static bool isSameFile(const QString& first, const QString& second);

private:
    static QString resolved(const QString& path);

    struct Folder
    {
        QString path;
        QString kept;
        bool operator==(const Folder& other) const { return path == other.path && kept == other.kept; }
    };

    // Absolute, as given: each check resolves them again.
    QStringList m_paths;
    QList<Folder> m_folders;
};
