/*
 * Inserts, removes and reloads models while the namespace indexes that nodes carry stay in step
 * with the namespace table. Insertion and removal change the table and run renumberNamespaces(),
 * which moves NodeIds and rewrites browse names, definition names and values; signals tell
 * listeners about the change. Reloading has importModel() check the file first, then empties the
 * model and imports into the same index, so nothing is renumbered. Deletion and loading also
 * collect the nodes of other namespaces that the model's nodes hang under.
 */
#include "project/projectupdate.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/daabstractencoding.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uavalue.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "formats/binary/importentry.h"
#include "formats/binary/referencecompleteness.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

#include <algorithm>

namespace {

// Returned by reference so that instance(), deleteInstance() and the destructor work on the same
// pointer.
ProjectUpdate*& updateInstance()
{
    static ProjectUpdate* instance = nullptr;
    return instance;
}

NodeDeletionProgressFactory& deletionProgressFactory()
{
    static NodeDeletionProgressFactory factory;
    return factory;
}

QList<UaNodeId> sortedUnique(QList<UaNodeId> ids)
{
    // std::unique drops only neighbouring duplicates, so the list has to be sorted first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Where a namespace index that a name or NodeId carries goes when the model at
// `changed` is inserted (delta +1: it and all above move up) or removed
// (delta -1: all above move down; the removed index itself stays).
quint16 movedIndex(quint16 ns, quint16 changed, int delta)
{
    // Inserting at 2 turns 1, 2, 3 into 1, 3, 4; removing 2 turns 1, 2, 3 into 1, 2, 2.
    if (delta > 0)
        return ns >= changed ? quint16(ns + 1) : ns;
    return ns > changed ? quint16(ns - 1) : ns;
}

// The namespaces named by a node's browse name and, for a DataType, by the
// name of its definition, as they were before the node moved.
struct NamedNamespaces
{
    quint16 browseName;
    // An int, so that -1 (no DataType, or one without a definition) cannot be mistaken for a
    // namespace index.
    int definition = -1;
};

NamedNamespaces namedNamespaces(RoDidiNode* node)
{
    NamedNamespaces named{node->browseName().namespaceIndex()};
    if (UaDataType* type = asDataType(node); type && type->definition())
        named.definition = type->definition()->name().namespaceIndex();
    return named;
}

bool holdsValue(const RoDidiNode* node)
{
    const RoDidiNode::NodeClass nodeClass = node->nodeClass();
    return nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType;
}

// Stores the items in the value, scalar or array as it was, when the
// namespace of any of them moved.
template <typename T, typename NamespaceOf, typename SetNamespace>
bool storeMoved(UaValue& value, QList<T> items, quint16 changed, int delta, NamespaceOf namespaceOf,
                SetNamespace setNamespace, void (UaValue::*setScalar)(const T&),
                void (UaValue::*setArray)(const QList<T>&))
{
    // The items are a copy; the value is written only when at least one of them moved, and the
    // answer tells renumberValue() whether the node needs a setValue().
    bool moved = false;
    for (T& item : items) {
        const quint16 ns = namespaceOf(item);
        const quint16 to = movedIndex(ns, changed, delta);
        if (to != ns) {
            setNamespace(item, to);
            moved = true;
        }
    }
    if (!moved)
        return false;
    // A scalar arrives here as a list of one item and has to go back through the scalar setter to
    // stay a scalar.
    if (value.arrayType() == UaValue::Scalar)
        (value.*setScalar)(items.value(0));
    else
        (value.*setArray)(items);
    return true;
}

// Names, NodeIds and the type ids of extension objects that a Value holds
// point into models as browse names and NodeIds do, and follow the same
// table.
void renumberValue(RoDidiNode* node, quint16 changed, int delta)
{
    UaValue value = node->value();
    bool moved = false;
    switch (value.valueType()) {
    case UaValue::QualifiedName:
        moved = storeMoved(
            value, value.qualifiedNames(), changed, delta,
            [](const UaQualifiedName& name) { return name.namespaceIndex(); },
            [](UaQualifiedName& name, quint16 ns) { name.setNamespaceIndex(ns); }, &UaValue::setQualifiedName,
            &UaValue::setQualifiedNameArray);
        break;
    case UaValue::NodeId:
        moved = storeMoved(
            value, value.nodeIds(), changed, delta, [](const UaNodeId& id) { return id.namespaceIndex(); },
            [](UaNodeId& id, quint16 ns) { id.setNamespaceIndex(ns); }, &UaValue::setNodeId, &UaValue::setNodeIdArray);
        break;
    case UaValue::ExtensionObject:
        moved = storeMoved(
            value, value.extensionObjects(), changed, delta,
            [](const UaExtensionObject& object) { return object.typeId().namespaceIndex(); },
            [](UaExtensionObject& object, quint16 ns) {
                UaNodeId typeId = object.typeId();
                typeId.setNamespaceIndex(ns);
                object.setTypeId(typeId);
            },
            &UaValue::setExtensionObject, &UaValue::setExtensionObjectArray);
        break;
    default:
        break;
    }
    if (moved)
        node->setValue(value);
}

// Gives the names and values what the table change made of their
// namespaces. A browse name of the removed namespace cannot follow anywhere:
// it keeps its index, and the line names the node so the user can mend it.
void renumberNamespaceReferences(RoDidiNode* node, const NamedNamespaces& before, quint16 changed, int delta)
{
    // Worked out from the index noted before the NodeId changed, not from the node's present name,
    // so a name that has already moved is not moved twice.
    const quint16 browseName = movedIndex(before.browseName, changed, delta);
    if (browseName != before.browseName)
        node->setBrowseNameNamespaceIndex(browseName);
    // After namespace 3 is removed, a name left at 3 reads as belonging to what was namespace 4.
    if (delta < 0 && before.browseName == changed) {
        tracePrintLine(QStringLiteral("BrowseName %1 of node %2 belongs to the removed namespace %3")
                           .arg(node->browseName().name(), node->nodeId().toShortString())
                           .arg(changed),
                       0);
    }
    // An index was noted only for a DataType with a definition, so neither pointer is tested again
    // here.
    if (before.definition >= 0) {
        DaAbstractEncoding* definition = asDataType(node)->definition();
        UaQualifiedName name = definition->name();
        const quint16 moved = movedIndex(quint16(before.definition), changed, delta);
        if (name.namespaceIndex() != moved) {
            name.setNamespaceIndex(moved);
            definition->setName(name);
        }
    }
    if (holdsValue(node))
        renumberValue(node, changed, delta);
}

} // namespace

void setNodeDeletionProgressFactory(NodeDeletionProgressFactory factory)
{
    deletionProgressFactory() = std::move(factory);
}

ProjectUpdate* ProjectUpdate::instance()
{
    ProjectUpdate*& instance = updateInstance();
    if (!instance)
        instance = new ProjectUpdate;
    return instance;
}

void ProjectUpdate::deleteInstance()
{
    // The pointer is cleared before the object dies, so code reached from the destructor cannot
    // get the dying instance. Without an instance this deletes null, which does nothing.
    delete std::exchange(updateInstance(), nullptr);
}

// Qt calls directly connected slots in the order of their connection, so connecting here, before a
// caller can hold the pointer, puts these two first.
ProjectUpdate::ProjectUpdate()
{
    // First among the listeners: whoever reacts to the signals finds the
    // project's per-namespace lists already in step.
    connect(this, &ProjectUpdate::modelInserted, this, &ProjectModel::followInsertedNamespace);
    connect(this, &ProjectUpdate::modelRemoved, this, &ProjectModel::followRemovedNamespace);
}

ProjectUpdate::~ProjectUpdate()
{
    // deleteInstance() has already cleared the pointer by now; the test keeps a different instance
    // from being forgotten.
    if (updateInstance() == this)
        updateInstance() = nullptr;
}

bool ProjectUpdate::insertModel(quint16 index, const QString& uri)
{
    // Namespace 0 is the base namespace; nothing may come before it.
    if (index == 0)
        return false;
    // Taken before the table grows, because renumberNamespaces() walks the indexes the nodes still
    // carry: with 5 namespaces the highest is 4, not 5.
    const int oldCount = namespaceCount();
    if (!insertNamespace(index, uri))
        return false;
    emit modelInserted(index);
    renumberNamespaces(index, +1, oldCount);
    return true;
}

QList<UaNodeId> ProjectUpdate::removeModel(quint16 index)
{
    // The nodes go while the index still leads to this model's URI, which both the trace line in
    // there and the table removal below look up.
    const QList<UaNodeId> parents = deleteModelNodes(index);
    const int oldCount = namespaceCount();
    removeNamespace(namespaceUri(index));
    renumberNamespaces(index, -1, oldCount);
    emit modelRemoved(index);
    return parents;
}

void ProjectUpdate::renumberNamespaces(quint16 changed, int delta, int oldCount)
{
    // Inserting moves the highest namespace first and removing the lowest,
    // so that a NodeId never moves onto one still in use.
    QList<quint16> moving;
    // With 5 namespaces, inserting at 2 moves 4, 3, 2 to 5, 4, 3, and removing 2 moves 3, 4 to 2,
    // 3. Each target is free by the time its nodes arrive.
    if (delta > 0) {
        for (int ns = oldCount - 1; ns >= changed; --ns)
            moving.append(quint16(ns));
    } else {
        for (int ns = changed + 1; ns < oldCount; ++ns)
            moving.append(quint16(ns));
    }

    // DataTypes carry their new NodeIds into variables, arguments and
    // fields, and reference types into the references of their type,
    // once at the end, instead of one registry walk each.
    const DataTypeIdChangeBatch dataTypes;
    // Both batches last until the function returns, after the final node has its new NodeId.
    const ReferenceTypeRenameBatch referenceTypes;
    for (quint16 ns : std::as_const(moving)) {
        const quint16 target = quint16(ns + delta);
        // Renumbering deletes no node, so plain pointers do.
        const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);
        for (RoDidiNode* node : nodes) {
            // Has to be noted before setNodeId(), so that the renumbering below starts from the
            // old indexes whatever that call changes.
            const NamedNamespaces before = namedNamespaces(node);
            UaNodeId id = node->nodeId();
            id.setNamespaceIndex(target);
            node->setNodeId(id);
            renumberNamespaceReferences(node, before, changed, delta);
        }
    }
    // Names of namespaces that moved, held by nodes that stay.
    for (int ns = 0; ns < changed && ns < namespaceCount(); ++ns) {
        const QList<RoDidiNode*> nodes = plainNamespaceNodes(quint16(ns));
        for (RoDidiNode* node : nodes) {
            const NamedNamespaces before = namedNamespaces(node);
            // Names are tested first to spare nodes that need no change. What a value holds is not
            // known yet, so a node that can hold one is passed on regardless. A definition of -1
            // never meets the test.
            if (before.browseName >= changed || before.definition >= changed || holdsValue(node))
                renumberNamespaceReferences(node, before, changed, delta);
        }
    }
}

// Looks from the model's side: for each of its nodes it takes the incoming child references whose
// source lies in another namespace. A node in namespace 3 placed under a folder in namespace 0
// yields the folder's NodeId, once however many children the folder has there.
QSet<UaNodeId> ProjectUpdate::externalParents(quint16 index) const
{
    QSet<UaNodeId> parents;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(index);
    for (RoDidiNode* node : nodes) {
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            // A node's list can also hold references that start at it; those name its children,
            // not its parent.
            if (!reference || reference->target().data() != node)
                continue;
            RoDidiNode* source = reference->source().data();
            if (!source || source->nodeId().namespaceIndex() == index || !reference->isChildReference())
                continue;
            parents.insert(source->nodeId());
        }
    }
    return parents;
}

QList<UaNodeId> ProjectUpdate::deleteModelNodes(quint16 index)
{
    // NodeIds are kept instead of pointers, because a node may already be gone when its turn
    // comes. Looking it up again then gives null and the entry is skipped, where a stored pointer
    // would dangle.
    QList<UaNodeId> ids;
    {
        const QList<RoDidiNode*> nodes = plainNamespaceNodes(index);
        ids.reserve(nodes.size());
        for (RoDidiNode* node : nodes)
            ids.append(node->nodeId());
    }
    // Read before the deletion, since the answer comes from the references of nodes that still
    // exist.
    const QSet<UaNodeId> external = externalParents(index);
    const QList<UaNodeId> parents = sortedUnique(QList<UaNodeId>(external.cbegin(), external.cend()));

    const int total = int(ids.size());
    std::unique_ptr<NodeDeletionProgress> progress;
    if (deletionProgressFactory())
        progress = deletionProgressFactory()(total);
    {
        const BulkNodeDeletion bulk;
        for (int i = 0; i < total; ++i) {
            if (RoDidiNode* node = findNode(ids.at(i)))
                delete node;
            // Counts down the nodes that are left: three nodes report 3, 2, 1.
            if (progress)
                progress->setValue(total - i);
        }
    }
    progress.reset();
    tracePrintLine(tr("Model %1 (%2) removed. %3 nodes deleted.").arg(index).arg(namespaceUri(index)).arg(total),
                   1);
    return parents;
}

// Callers run this before they delete anything, so a refused file costs no nodes. Only a file that
// passes each test returns early, handing the importer to the caller; the other branches set a
// message and fall through to the trace line and the question at the end.
std::unique_ptr<AbstractImporter> ProjectUpdate::importModel(quint16 index, const QString& filePath)
{
    const QString first = tr("Could not import model file.");
    std::unique_ptr<AbstractImporter> importer(createImporter(filePath));
    QString message;
    if (!importer) {
        message = tr("%1 Model %2 invalid.").arg(first, filePath);
    } else {
        QStringList defined;
        QStringList needed;
        importer->readNamespaceUris(filePath, defined, needed);
        defined.removeAll(QString());
        const QString expected = namespaceUri(index);
        if (defined.size() > 1) {
            message = tr("%1 File %2 is defining more than one namespace.").arg(first, filePath);
        } else if (defined.isEmpty()) {
            message = tr("%1 File %2 does not define a namespace.").arg(first, filePath);
        } else if (defined.first() == expected) {
            QStringList missing;
            for (const QString& uri : std::as_const(needed)) {
                // Only the namespace table is asked, so a model that was emptied but keeps its URI
                // still counts as present. updateModels() depends on this when it reloads its
                // dependents.
                if (namespaceIndex(uri) < 0 && !missing.contains(uri))
                    missing.append(uri);
            }
            if (missing.isEmpty())
                return importer;
            message = tr("%1 Model is depending on namespaces that are not imported yet:").arg(first);
            for (const QString& uri : std::as_const(missing))
                message += QLatin1Char('\n') + uri;
        } else {
            message = tr("%1 NamespaceUris do not match (%2 != %3)").arg(first, defined.first(), expected);
        }
    }
    tracePrintLine(message, 0);
    UserQuestion question;
    question.kind = QuestionKind::Critical;
    question.title = tr("Could not import model");
    question.text = message;
    question.buttons = AskButton::Ok;
    question.plainText = true;
    askUser(question);
    return nullptr;
}

// `parents` is input and output: it comes in with the parents found when the old nodes were
// deleted and leaves with those of the new nodes added. A failed import, or a null importer,
// leaves it unchanged.
bool ProjectUpdate::loadModel(quint16 index, AbstractImporter* importer, const QString& filePath,
                              QList<UaNodeId>& parents)
{
    tracePrintLine(tr("Loading model %1 ...").arg(filePath), 1);
    if (!importer || !importer->import(filePath)) {
        tracePrintLine(tr("Loading model %1 failed.").arg(filePath), 1);
        return false;
    }
    const QSet<UaNodeId> external = externalParents(index);
    // The new content may hang under other nodes than the old, so both sets are kept.
    parents = sortedUnique(parents + QList<UaNodeId>(external.cbegin(), external.cend()));
    ModifiedNamespaces::instance()->setModified(index);
    removeIncompleteReferences(index);
    tracePrintLine(tr("Model %1 loaded.").arg(filePath), 1);
    removeDataTypeDictionaryNodes(index);
    return true;
}

// The namespace keeps its index and URI, so a file can be loaded into the same place afterwards.
// The model-level records go too, so that those of the old content do not mix with the new.
QList<UaNodeId> ProjectUpdate::emptyModel(quint16 index)
{
    const QList<UaNodeId> parents = deleteModelNodes(index);
    removeModelExtensions(index);
    removeDefaultNodeAccessInfo(index);
    removePublishedModel(index);
    return parents;
}

QList<UaNodeId> ProjectUpdate::updateModel(quint16 index, const QString& filePath)
{
    // Checked before the old content is deleted: a refused file leaves the model as it was and
    // gives an empty list.
    const std::unique_ptr<AbstractImporter> importer = importModel(index, filePath);
    if (!importer)
        return {};
    QList<UaNodeId> parents = emptyModel(index);
    // A failed load has said so; the model stays empty.
    (void)loadModel(index, importer.get(), filePath, parents);
    return parents;
}

// Works in phases: check the new file, empty the model and then its dependents, load the model,
// and reload each dependent from its own file in the order given. Emptying them before the first
// load means that no dependent keeps nodes that were built on the old content.
QList<UaNodeId> ProjectUpdate::updateModels(quint16 index, const QString& filePath, const QList<quint16>& dependents)
{
    const std::unique_ptr<AbstractImporter> importer = importModel(index, filePath);
    if (!importer)
        return {};
    QList<UaNodeId> parents = emptyModel(index);
    for (quint16 dependent : dependents) {
        const QList<UaNodeId> more = emptyModel(dependent);
        // Without its nodes the model no longer matches its file. The mark is taken back below
        // once that file has been imported again.
        ModifiedNamespaces::instance()->setModified(dependent);
        parents = sortedUnique(parents + more);
    }
    (void)loadModel(index, importer.get(), filePath, parents);

    const ProjectModel* project = ProjectModel::currentProject();
    const QList<ProjectModelNodeModel*> entries = project ? project->models() : QList<ProjectModelNodeModel*>();
    for (quint16 dependent : dependents) {
        // The project's list is read by namespace index; an index past its end, or no current
        // project, gives an empty file name.
        const QString file = dependent < entries.size() ? entries.at(dependent)->fileName() : QString();
        const std::unique_ptr<AbstractImporter> dependentImporter = importModel(dependent, file);
        // importModel() has said why; this dependent stays empty and the remaining ones are still
        // reloaded.
        if (!dependentImporter)
            continue;
        tracePrintLine(tr("Loading model %1 ...").arg(file), 1);
        if (dependentImporter->import(file)) {
            ModifiedNamespaces::instance()->setSaved(dependent);
            tracePrintLine(tr("Model %1 loaded.").arg(file), 1);
            removeIncompleteReferences(dependent);
        } else {
            tracePrintLine(tr("Loading model %1 failed.").arg(file), 1);
        }
    }
    return parents;
}
