#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class ProjectModel;
class ProjectModelNodeModel;
class TraceCapture;

// Puts back the process-wide state that projects leave: no current project,
// no locks, no base models, colours or model variables, no NodeId starts, the
// flag cleared, and an empty address space.
namespace ProjectFixture {

void reset();

// Registers each URI that is not yet in the namespace table (the first one
// becomes namespace 0) and appends one entry per URI, named after its last
// part, with the file "<folder>/<name>.ua".
QList<ProjectModelNodeModel*> addModels(ProjectModel& project, const QString& folder, const QStringList& uris);

// A whole file, or "<missing>" so that a file that was never written does not
// compare equal to an empty one.
QByteArray fileContents(const QString& path);
// Writes the bytes, creating the folder first.
bool writeFile(const QString& path, const QByteArray& bytes);
// Every file below the folder with its bytes, by its path relative to it.
QMap<QString, QByteArray> filesBelow(const QString& folder);

// The lines a project load reported as skipped ("Line N of <file>: ..."),
// each as "<level>:<N>", in order.
QStringList skippedLineReports(const TraceCapture& trace, const QString& projectFile);

} // namespace ProjectFixture
