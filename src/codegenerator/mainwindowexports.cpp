// The window's exports of a model (NodeSet2 XML, NodeIds, HTML pages) and
// its model-wide checks and clean-ups.

#include "codegenerator/mainwindow.h"

#include "codegenerator/windowdialogs.h"
#include "core/model/encodingnodes.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/subtreedeletion.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documentation/io/documentationexporter.h"
#include "formats/nodeset/abstractxmlwriter.h"
#include "formats/nodeset/binaryschemawriter.h"
#include "formats/nodeset/nodeidsexporter.h"
#include "formats/nodeset/xmlschemawriter.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

#include <memory>

namespace {

const UaNodeId RootId(StandardNodeIds::RootFolder, 0);
const UaNodeId ModellingRuleTypeId(StandardNodeIds::ModellingRuleType, 0);
const UaNodeId DataTypeEncodingTypeId(StandardNodeIds::DataTypeEncodingType, 0);

// The NodeSet2 file beside a model file: an ".xml" file itself, else the
// ".ua" ending (or none) replaced by ".xml".
QString xmlExportFileName(const QString& modelFile)
{
    // The endings are compared with case, so "pump.xml" comes back as it is and the export writes
    // to the model file itself, while "pump.UA" gets a second ending and becomes "pump.UA.xml".
    if (modelFile.endsWith(QLatin1String(".xml")))
        return modelFile;
    if (modelFile.endsWith(QLatin1String(".ua")))
        return modelFile.left(modelFile.size() - 3) + QStringLiteral(".xml");
    return modelFile + QStringLiteral(".xml");
}

// The NodeIds file beside a model file. One known ending at most is cut off: "pump.ua" and
// "pump.xml" both give "pump.csv", "pump.ua.xml" gives "pump.ua.csv", and a name with another
// ending keeps it.
QString csvExportFileName(const QString& modelFile)
{
    QString base = modelFile;
    if (base.endsWith(QLatin1String(".xml")))
        base.chop(4);
    else if (base.endsWith(QLatin1String(".ua")))
        base.chop(3);
    return base + QStringLiteral(".csv");
}

// The walks over the whole address space leave the base models alone and do
// nothing without a project or without base models.
bool canWalkOwnModels()
{
    // The walks tell own nodes from base nodes by looking in this list; if it were empty, that
    // test would filter out nothing.
    return MainWindow::currentProject() && !ProjectModel::baseModelNamespaces().isEmpty();
}

} // namespace

// Writes the current model beside its model file, with the two schema files first when the
// namespace has a binary dictionary node. A failure at one step leaves the files of earlier steps
// in place. Without a current model it ends with no message.
void MainWindow::sltSaveXML()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    if (!entry)
        return;
    const QString uri = entry->namespaceUri();
    showStatus(tr("Exporting namespace %1...").arg(uri), 0);
    const QString target = xmlExportFileName(entry->fileName());
    // Kept as an int until it is known not to be negative: cast to quint16, -1 would become 65535
    // and pass for a real namespace. An unknown URI takes the same failure path as a writer that
    // fails.
    const int ns = namespaceIndex(uri);
    bool ok = ns >= 0;
    if (ok && hasBinaryDictionaryNode(quint16(ns))) {
        // Cuts three letters and keeps the dot, so "pump.xml" gives "pump." and then "pump.bsd"
        // and "pump.xsd". This relies on the target ending in ".xml", which xmlExportFileName
        // ensures.
        const QString base = target.left(target.size() - 3);
        BinarySchemaWriter bsd;
        ok = bsd.write(base + QStringLiteral("bsd"), quint16(ns)) && ok;
        XmlSchemaWriter xsd;
        // The write call stands left of the "&&", so the second schema is written even when the
        // first failed, and the earlier failure still counts.
        ok = xsd.write(base + QStringLiteral("xsd"), quint16(ns)) && ok;
    }
    if (ok) {
        // The window owns the writer that createXmlWriter returns; it is destroyed at the end of
        // this block, before the result is reported.
        const std::unique_ptr<AbstractXmlWriter> writer(createXmlWriter());
        ok = writer->write(target, uri);
    }
    if (!ok) {
        tracePrintLine(tr("Export of %1 failed").arg(target), 0);
        showStatus(tr("Export of %1 failed").arg(target), 5000);
        return;
    }
    showStatus(tr("Exported model to %1").arg(target), 5000);
}

void MainWindow::sltExportMultipleModels()
{
    // The dialog's answer is not used: nothing is reported, marked or saved here afterwards.
    windowDialogs().exportMultipleModels(currentProject(), this);
}

void MainWindow::sltExportNodeIds()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    if (!entry)
        return;
    const int ns = namespaceIndex(entry->namespaceUri());
    if (ns < 0)
        return;
    const QString target = csvExportFileName(entry->fileName());
    NodeIdsExporter exporter;
    if (!exporter.exportNodeIds(target, quint16(ns))) {
        tracePrintLine(tr("Export of %1 failed").arg(target), 0);
        showStatus(tr("Export of %1 failed").arg(target), 5000);
        return;
    }
    showStatus(tr("Exported NodeIds to %1").arg(target), 5000);
}

// Asks for the settings, completes them, exports, and then starts Doxygen if one is set up. Only a
// cancelled dialog ends it early; the Doxygen part is reached after either result of the export.
void MainWindow::sltExportHtml()
{
    HtmlExportChoice choice;
    const QString uri = currentModelUri();
    if (!windowDialogs().exportHtml(uri, choice, this))
        return;
    DocumentationExporter exporter({UaNodeId(StandardNodeIds::ConditionType, 0),
                                    UaNodeId(StandardNodeIds::AcknowledgeableConditionType, 0),
                                    UaNodeId(StandardNodeIds::DialogConditionType, 0),
                                    UaNodeId(StandardNodeIds::AlarmConditionType, 0)});
    HtmlExportSettings settings = choice.settings;
    // A file name without the ending gets it: "index" becomes "index.dox", while "index.dox" stays
    // as it is.
    if (!settings.rootFileName.endsWith(QLatin1String(".dox")))
        settings.rootFileName += QStringLiteral(".dox");
    // A relative folder is taken from the working directory of the process: with "/work" as that
    // directory, "out/../html" becomes "/work/html". The status line then shows the full path.
    settings.location = QDir::fromNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(settings.location)));
    settings.title = tr("OPC UA Information Models");
    const int ns = namespaceIndex(uri);
    if (ns < 0 || !exporter.exportDocumentation(settings, quint16(ns))) {
        tracePrintLine(tr("Export of the documentation of %1 failed").arg(uri), 0);
        showStatus(tr("Export of the documentation of %1 failed").arg(uri), 5000);
    } else {
        showStatus(tr("Exported the documentation of %1 to %2").arg(uri, settings.location), 5000);
    }

    const std::unique_ptr<QSettings> stored = openUserSettings();
    const QString doxygen = stored->value(QStringLiteral("HtmlDocumentation/DoxygenExe")).toString();
    // The folder is found below by searching for "/", so a path with backslashes has to be
    // converted first on Windows.
    const QString doxyfile = QDir::fromNativeSeparators(choice.doxyfile);
    if (doxygen.isEmpty() || doxyfile.isEmpty())
        return;
    // For "/p/doc/Doxyfile" the last slash is at 6, which leaves "/p/doc". Doxygen is started in
    // that folder because it resolves the relative paths of its configuration against its working
    // directory.
    const QString folder = doxyfile.left(doxyfile.lastIndexOf(QLatin1Char('/')));
    // Does not wait for Doxygen. False means only that the program could not be started; errors
    // during its run are not seen here.
    if (!QProcess::startDetached(doxygen, {doxyfile}, folder))
        tracePrintLine(tr("Could not start %1").arg(doxygen), 0);
}

void MainWindow::sltCheckConsistency()
{
    const int ns = namespaceIndex(currentModelUri());
    if (currentModelEntry() && ns >= 0)
        windowDialogs().consistencyCheck(quint16(ns), this);
}

// Marks what the Root reaches and then lists the registered nodes that stayed unmarked. With Root
// to A to B, and C and D referring only to each other, the list is C and D. The entries are
// guarded pointers, so a caller must test each one for null before using it.
QList<QPointer<RoDidiNode>> MainWindow::findUnreferencedNodes() const
{
    QList<QPointer<RoDidiNode>> result;
    if (!canWalkOwnModels())
        return result;
    const QList<quint16> baseModels = ProjectModel::baseModelNamespaces();
    QSet<UaNodeId> childTypes;
    // Organizes is not a subtype of HasChild in OPC UA, so it needs its own round; without it the
    // contents of folders would count as unreferenced.
    for (const UaNodeId& base : {StandardIds::hasChild(), StandardIds::organizes()}) {
        for (const UaNodeId& id : RoDidiNode::subtypeIds(base, true))
            childTypes.insert(id);
    }
    // One walk down from the Root along child references; what it reaches is
    // referenced. A cycle that misses the Root is never entered.
    QSet<const RoDidiNode*> reached;
    if (RoDidiNode* root = findNode(RootId)) {
        // Used as a stack instead of recursion, so a deep model does not use up the call stack.
        // The order of the visits does not affect the result.
        QList<RoDidiNode*> pending{root};
        reached.insert(root);
        while (!pending.isEmpty()) {
            RoDidiNode* node = pending.takeLast();
            for (const QPointer<UaReference>& reference : node->forwardReferences()) {
                if (!reference || !childTypes.contains(reference->referenceTypeId()))
                    continue;
                RoDidiNode* target = reference->storedTarget();
                if (!target || target == node || reached.contains(target))
                    continue;
                // Marked when queued, not when visited, so a node with two parents is queued once
                // and a cycle ends.
                reached.insert(target);
                pending.append(target);
            }
        }
    }
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        // Nodes of models that may not change are never offered for removal.
        const quint16 ns = it.key().namespaceIndex();
        if (!node || baseModels.contains(ns) || !canEditNamespace(ns) || reached.contains(node))
            continue;
        // Modelling rules and encodings are commonly referred to by HasModellingRule and
        // HasEncoding, which are not hierarchical and are not followed above. Without this test
        // such nodes could be listed although they are in use.
        const UaNodeId type = node->typeDefinitionId();
        if (type == ModellingRuleTypeId || type == DataTypeEncodingTypeId)
            continue;
        result.append(node->selfGuard());
    }
    return result;
}

// Only prints the list to the output window and changes no node. Without base models the list is
// empty and nothing is printed.
void MainWindow::sltFindUnreferencedNodes()
{
    if (!currentProject())
        return;
    for (const QPointer<RoDidiNode>& node : findUnreferencedNodes()) {
        if (node)
            tracePrintLine(tr("Unreferenced node %1 (%2)").arg(node->browseName().name(), node->nodeId().toShortString()),
                           1);
    }
}

// Filters the found nodes, asks once for all that remain, and deletes them in one call. Nothing is
// changed before the user answers Yes.
void MainWindow::sltRemoveUnreferencedNodes()
{
    if (!currentProject())
        return;
    // Listed as Find lists them; a node whose deletion would change a model
    // that may not change is named and left.
    QList<QPointer<RoDidiNode>> nodes;
    for (const QPointer<RoDidiNode>& node : findUnreferencedNodes()) {
        if (!node)
            continue;
        // Each node is planned alone first, so that one refusal drops that node only and not the
        // whole batch.
        const DeletionPlan single = planNodesDeletion({node});
        if (!single.refusal.isEmpty()) {
            tracePrintLine(single.refusal, 0);
            continue;
        }
        tracePrintLine(tr("Unreferenced node %1 (%2)").arg(node->browseName().name(), node->nodeId().toShortString()),
                       1);
        nodes.append(node);
    }
    // Also the end of the way when nodes were found but each of them was refused.
    if (nodes.isEmpty()) {
        tracePrintLine(tr("No unreferenced node to remove"), 1);
        return;
    }
    // A second plan for all remaining nodes together: the question shows its changes, which the
    // single plans do not give as one list.
    const DeletionPlan plan = planNodesDeletion(nodes);
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = tr("Remove unreferenced nodes");
    question.text = tr("Do you want to delete the %n unreferenced node(s) listed in the output window?", nullptr,
                       int(nodes.size()));
    question.informativeText = plan.changes().join(QLatin1Char('\n'));
    question.buttons = AskButton::Yes | AskButton::No;
    question.defaultButton = AskButton::No;
    if (askUser(question).button != AskButton::Yes)
        return;
    // Printed before the deletion, because afterwards the names and ids can no longer be read from
    // the nodes.
    for (const QPointer<RoDidiNode>& node : std::as_const(nodes)) {
        if (node)
            tracePrintLine(tr("Delete node %1 (%2)").arg(node->browseName().name(), node->nodeId().toShortString()), 1);
    }
    const SubtreeDeletion deletion = deleteNodes(nodes);
    // Anything but Deleted leaves without saving; a box appears only if there is a refusal text to
    // show.
    if (deletion.outcome != SubtreeDeletion::Deleted) {
        if (!deletion.refusal.isEmpty())
            warningBox(tr("Nodes not deleted"), deletion.refusal);
        return;
    }
    autoSave();
    setSaveActionsEnabled(true);
}

// Takes HasTypeDefinition references off methods, since OPC UA defines them for objects and
// variables only. The user is not asked; each removal is named in the output window.
void MainWindow::sltRemoveHasTypeDefinitionMethod()
{
    if (!canWalkOwnModels())
        return;
    const QList<quint16> baseModels = ProjectModel::baseModelNamespaces();
    QList<QPointer<UaReference>> found;
    QList<quint16> namespaces;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        const quint16 ns = it.key().namespaceIndex();
        if (!node || node->nodeClass() != RoDidiNode::Method || baseModels.contains(ns) || !canEditNamespace(ns))
            continue;
        for (const QPointer<UaReference>& reference : node->forwardReferences()) {
            if (!reference || reference->referenceTypeId() != StandardIds::hasTypeDefinition()
                || reference->storedSource() != node)
                continue;
            // The file of the higher model keeps it: one that may not change
            // keeps it too.
            if (!canEditNamespace(qMax(ns, reference->targetId().namespaceIndex())))
                continue;
            // The target may be missing. The line then has an empty name, but still the id, which
            // comes from the reference.
            RoDidiNode* target = reference->target();
            tracePrintLine(tr("Removed reference from %1 (%2) to %3 (%4))")
                               .arg(node->browseName().name(), node->nodeId().toShortString(),
                                    target ? target->browseName().name() : QString(),
                                    reference->targetId().toShortString()),
                           1);
            // Only collected here: deleting now could change the reference list that the loop is
            // walking through.
            found.append(reference);
            appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
        }
    }
    // An entry that has gone in the meantime is null in its guard, and deleting null does nothing.
    for (const QPointer<UaReference>& reference : std::as_const(found))
        delete reference.data();
    // Without the marks Save would never write the change.
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}

void MainWindow::sltUpdateEncodingNodes()
{
    const int ns = namespaceIndex(currentModelUri());
    // The order matters: refuseLockedModel is asked only with an index that is not negative, so
    // the cast is valid.
    if (!currentModelEntry() || ns < 0 || refuseLockedModel(quint16(ns)))
        return;
    // Starting values for the dialog, which gets them by reference and may replace them.
    EncodingNodeOptions options(0, 2);
    if (!windowDialogs().updateEncodingNodes(quint16(ns), options, this))
        return;
    // The returned plain pointers are put under guard before the first nodeChanged call, so a node
    // that disappears while another is being handled is skipped.
    QList<QPointer<RoDidiNode>> changed;
    for (RoDidiNode* node : updateEncodingNodes(quint16(ns), options))
        changed.append(guardOf(node));
    for (const QPointer<RoDidiNode>& node : std::as_const(changed)) {
        if (node)
            nodeChanged(node, node, true);
    }
    // An update that leaves the namespace unmodified does not switch the save actions on.
    if (ModifiedNamespaces::instance()->isModified(quint16(ns)))
        setSaveActionsEnabled(true);
    autoSave();
}

void MainWindow::sltHelpContents()
{
    // The handbook is looked for relative to the program and not to the working directory: from
    // "/opt/app/bin" the path becomes "/opt/app/doc/html/index.html".
    const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../doc/html/index.html"));
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // A handbook that is not there would open a browser on an error page, or
    // nothing at all.
    if (!QFileInfo::exists(path)) {
        tracePrintLine(tr("Could not open the handbook: %1 does not exist").arg(QDir::toNativeSeparators(path)), 0);
        return;
    }
    if (!openUrl(url))
        tracePrintLine(tr("Could not open url %1").arg(url.toString()), 0);
}
