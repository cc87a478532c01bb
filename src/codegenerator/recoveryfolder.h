#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One model copy that "restore.ini" records: the model's file name as the
// project names it, the full path of that file, and the copy's name in the
// folder.
struct RecoveryEntry
{
    QString model;
    QString source;
    QString copy;
};

// The per-user private folder that keeps what a crash must not cost while a
// project is open: a copy of the project file, one binary copy per changed
// model and "restore.ini", which names the project and maps each copy to the
// model file it belongs to. It lies in the user's cache folder and is used
// only as a real folder that the user owns with mode 0700; a symlink or a
// folder of another user in its place is refused, never followed.
class RecoveryFolder
{
public:
    // "<user cache folder>/brennholt/quorvelle/recovery".
    static QString defaultPath();

    explicit RecoveryFolder(const QString& path = defaultPath());

    QString path() const { return m_path; }
    QString filePath(const QString& name) const;
    QString iniPath() const;

    // The form a path takes in the record: absolute and cleaned, as the
    // program's working folder makes it now. A later run may start in
    // another folder.
    static QString recordedPath(const QString& path);

    // Creates the folder when it is missing and checks it; false with a
    // level-0 line when it cannot be used safely.
    [[nodiscard]] bool prepare();
    // Deletes the temporary files that a run killed while it wrote a copy
    // or the record left beside them: regular files of the writers' own
    // names, in the folder itself; a link is never followed. Answers their
    // names.
    QStringList removeLeftovers();
    // The same checks, creating nothing and writing no line.
    bool isUsable(QString* reason = nullptr) const;

    // Names of the entries matching "*.ua" and "*.vo2pro".
    QStringList modelCopies() const;
    QStringList projectCopies() const;

    QString currentProject() const;
    void setCurrentProject(const QString& path);

    // The recorded copies. False when "restore.ini" holds lists of unequal
    // length (the record cannot be trusted); `entries` is empty then.
    bool readEntries(QList<RecoveryEntry>& entries) const;
    // The copy name of a model file: each source path has its own copy,
    // named after the file unless another source already uses that name.
    QString copyNameFor(const QString& source) const;
    // The same, entering the file in the record when it is new.
    QString enterModel(const QString& source);
    // Replaces the recorded copies.
    void setEntries(const QList<RecoveryEntry>& entries);
    // Drops the entries of these source paths; an emptied record is cleared.
    void removeEntries(const QStringList& sources);
    // Empties "restore.ini" (every group).
    void clearRecord();

private:
    QString m_path;
};
