#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The code generator's scratch folder of one run: a subfolder of the user's
// private "generated" folder (runtime or cache location, mode 0700, owned by
// the user, no link followed), held by a lock file while the run lives, so
// that parallel runs keep theirs. A later run deletes the folders whose lock
// is free; until then the last run's refused outputs stay there.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no private folder could be made (the reason went to the
    // trace output).
    QString path() const { return m_path; }
    // Deletes the files of the folder (not its subfolders).
    void removeFiles() const;

    // The private folder that holds the runs' folders.
    static QString baseFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
