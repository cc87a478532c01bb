#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectModel;

// The date that the banner of a written project file names; tests set a
// clock of their own, none means today.
using ProjectFileClock = std::function<QDate()>;
void setProjectFileClock(ProjectFileClock clock);

// Writes a project as a *.vo2pro file: a banner, then one keyword entry per
// thing the project says, in a fixed order, UTF-8 without byte-order mark and
// with "\n" line ends. Paths are written in the program's path form
// ("($MODELS)/", "($TEMPLATES)/", "($DOCUMENTATIONS)/" or relative to the
// project file).
class ProjectWriter
{
public:
    // An empty file name writes to the project's own file. The old file is
    // replaced only by a complete new one: a file that cannot be written, or
    // one that is write-protected, stays as it was and the answer is false.
    [[nodiscard]] bool write(const ProjectModel* project, const QString& fileName);
    QString errorString() const { return m_errorString; }

    // The path form, relative to the folder of the file being written.
    QString projectRelativePath(const QString& path) const;
    // A plain list entry; nothing for an empty list.
    static void writeList(QString& out, const QString& keyword, const QStringList& values);

private:
    QString contents(const ProjectModel* project) const;

    QStringList m_folder;
    QString m_errorString;
};
