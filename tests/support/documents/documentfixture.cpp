/*
 * Builds and tears down the process-wide address space that the document tests run in. load()
 * imports the model files, opens a project listing their namespaces and selects the last entry as
 * the current model. It also records the namespace indexes that user(), type() and declaration()
 * build their ids from, so those helpers belong after a load() that returned true.
 */
#include "documentfixture.h"

#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "formats/nodeset/shippedmodels.h"
#include "project/projectfixture.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "treefixture.h"

#include <memory>

namespace DocumentFixture {

namespace {

std::unique_ptr<ProjectModel>& openProject()
{
    static std::unique_ptr<ProjectModel> project;
    return project;
}

quint16 g_user = 0;
quint16 g_di = 0;

const QString userUri = QStringLiteral("urn:test:documents");

} // namespace

bool load(bool withDi)
{
    // Starting from an unloaded state lets load() be called again without an unload() between;
    // when an import fails, no project is left open.
    unload();
    if (!importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))))
        return false;
    QString diUri;
    if (withDi && !importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml")), &diUri))
        return false;
    openProject() = std::make_unique<ProjectModel>();
    ProjectModel* project = openProject().get();
    ProjectModel::setCurrentProject(project);
    QStringList uris{namespaceUri(0)};
    if (withDi)
        uris.append(diUri);
    uris.append(userUri);
    const QList<ProjectModelNodeModel*> entries = ProjectFixture::addModels(*project, QStringLiteral("models"), uris);
    // Stops one short of the end so the user model stays editable as a non-base entry: with base,
    // DI and user URIs listed, entries 0 and 1 are marked and entry 2 is selected below.
    for (int i = 0; i + 1 < entries.size(); ++i)
        project->markAsBaseModel(entries.at(i));
    g_user = quint16(namespaceIndex(userUri));
    // Without DI this is 0, which is also the index of the base namespace.
    g_di = withDi ? quint16(namespaceIndex(diUri)) : 0;
    ProjectModel::selectModel(entries.last());
    return ProjectModel::currentNamespaceIndex() == g_user;
}

void unload()
{
    ProjectFixture::reset();
    openProject().reset();
}

ProjectModel* project()
{
    return openProject().get();
}

quint16 userNamespace()
{
    return g_user;
}

quint16 diNamespace()
{
    return g_di;
}

UaNodeId user(quint32 id)
{
    return UaNodeId(id, g_user);
}

RoDidiNode* type(int nodeClass, quint32 id, const QString& name, const UaNodeId& supertype)
{
    RoDidiNode* node = TreeFixture::node(nodeClass, user(id), name);
    TreeFixture::subtype(supertype, node);
    return node;
}

RoDidiNode* declaration(RoDidiNode* parent, int nodeClass, quint32 id, const QString& name,
                        const UaNodeId& referenceType, const UaNodeId& typeDefinition, const UaNodeId& rule)
{
    return TreeFixture::declaration(parent, nodeClass, user(id), name, referenceType, typeDefinition, rule);
}

} // namespace DocumentFixture
