#include "projectfixture.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace ProjectFixture
