// A window run that crashes before it saves: opens a project, renames one
// node, writes the recovery copies, says so and waits to be killed.
//
// Usage: helper_autosave <program folder> <project> <namespace URI> <numeric id> <new name>

#include "codegenerator/projectsession.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"

#include QUORVELLE_LAYER_INSTALL_HEADER

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QUORVELLE_LAYER_INSTALL();
    const QStringList arguments = application.arguments();
    if (arguments.size() != 6)
        return 2;
    setProgramFolder(arguments.at(1));
    ProjectSession session;
    if (!session.loadProject(arguments.at(2)))
        return 2;
    const int ns = namespaceIndex(arguments.at(3));
    RoDidiNode* node = ns < 0 ? nullptr : findNode(UaNodeId(arguments.at(4).toUInt(), quint16(ns)));
    if (!node)
        return 2;
    node->setDisplayName(UaLocalizedText(arguments.at(5), QString()));
    node->setBrowseName(UaQualifiedName(arguments.at(5), quint16(ns)));
    ModifiedNamespaces::instance()->setModified(quint16(ns));
    session.autoSave();
    std::fputs("autosaved\n", stdout);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
