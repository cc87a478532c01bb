/*
 * Gives project tests a clean start and small helpers for files and reports. reset clears state
 * held in statics and singletons, so a test that follows another does not see its project,
 * namespaces or users. addModels then fills the namespace table and a project together, while the
 * file helpers write input and take snapshots of folders for comparison.
 */
#include "projectfixture.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "tracecapture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ProjectFixture {

void reset()
{
    ProjectModel::setCurrentProject(nullptr);
    ModelLocking::deleteInstance();
    ProjectModel::clearBaseModels();
    ProjectModel::clearModelVariables();
    ProjectModel::setDefaultNodeIds({});
    ProjectModel::setModified(false);
    clearInformationModel();
    clearNamespaces();
    ModifiedNamespaces::deleteInstance();
    ModelContentInformation::deleteInstance();
    for (UserManagerment* manager : {UserManagerment::users(), UserManagerment::groups()}) {
        // The names are held in a list of their own, so removing entries does not disturb the
        // loop. Both managers are emptied, not deleted.
        const QStringList names = manager->names();
        for (const QString& name : names)
            manager->remove(name);
    }
}

QList<ProjectModelNodeModel*> addModels(ProjectModel& project, const QString& folder, const QStringList& uris)
{
    QList<ProjectModelNodeModel*> entries;
    for (const QString& uri : uris) {
        if (namespaceIndex(uri) < 0)
            addNamespace(uri);
        // Empty parts are skipped, so a trailing slash does no harm: "a/b/DI/" gives the name "DI"
        // and the file "DI.ua" in the folder.
        const QString name = uri.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        auto* entry = new ProjectModelNodeModel(name, folder + QLatin1Char('/') + name + QStringLiteral(".ua"), uri);
        project.appendModel(entry);
        entries.append(entry);
    }
    return entries;
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files count too, so a leftover dot file shows up in a comparison. Keys are relative
    // to the folder, which lets snapshots of two different folders be compared directly.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), fileContents(path));
    }
    return files;
}

QStringList skippedLineReports(const TraceCapture& trace, const QString& projectFile)
{
    static const QRegularExpression pattern(QStringLiteral("^Line (\\d+) of (.*?): "));
    QStringList reports;
    for (const TraceCapture::Line& line : trace.entries()) {
        const QRegularExpressionMatch match = pattern.match(line.text);
        if (match.hasMatch() && match.captured(2) == projectFile)
            reports.append(QStringLiteral("%1:%2").arg(line.level).arg(match.captured(1)));
    }
    return reports;
}

} // namespace ProjectFixture
