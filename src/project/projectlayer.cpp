/*
 * Connects the layers below to the project code by filling their hooks with functions and lambdas
 * from here. They look up the current project, the lock state or the shared model data when
 * called, not now, so the hooks can be set before a project exists.
 */
#include "project/projectlayer.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/typedictionary.h"
#include "documentation/argumentdocumentationprinter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectupdate.h"
#include "templates/engine/templateslayer.h"

void installProjectLayer()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the lower layer is installed, so a nested call would return at once.
    installed = true;
    installTemplatesLayer();

    setDefaultNodeIdStartHook(&ProjectModel::defaultNodeIdStart);
    setCanEditNamespaceHook([](quint16 ns) { return ModelLocking::instance()->isModelEditable(ns); });
    setModelLockCheck([](quint16 ns) { return ModelLocking::instance()->canLock(ns); });
    BinaryExporter::setBaseModelCheck(&ProjectModel::isBaseModelNamespace);
    setTemplateSetPathHook([]() {
        const ProjectModel* project = ProjectModel::currentProject();
        return project ? project->templateSet() : QString();
    });
    setModelVariableHook([](quint16 ns, const QString& name) { return ProjectModel::modelVariable(name, ns); });
    // With the content record as receiver, Qt drops the connection when the record is destroyed.
    ModelContentInformation::setCreationHook([](ModelContentInformation* information) {
        QObject::connect(ProjectUpdate::instance(), &ProjectUpdate::modelRemoved, information,
                         &ModelContentInformation::modelRemoved);
    });
}
