/*
 * Collects the registered nodes of one namespace, builds a symbolic path for each, sorts the
 * entries and writes them as text lines. An entry without a symbolic name marks a node to leave
 * out, so nodeIdEntryOf() needs no separate failure result. The path is built from the node
 * outwards: first along the model parents, then, unless that ends at a type, along the child
 * references up to a root folder. The file takes its final name only after every line has been
 * streamed without error.
 */
#include "formats/nodeset/nodeidsexporter.h"

#include "core/model/attributetexts.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/savefilecommit.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <QSaveFile>
#include <QSettings>
#include <QTextStream>

#include <algorithm>

namespace {

const UaNodeId ObjectsFolder(StandardNodeIds::ObjectsFolder, 0);
const UaNodeId XmlSchemaTypeSystem(StandardNodeIds::XmlSchema_TypeSystem, 0);
const UaNodeId OpcBinaryTypeSystem(StandardNodeIds::OPCBinarySchema_TypeSystem, 0);
const UaNodeId DataTypeEncodingType(StandardNodeIds::DataTypeEncodingType, 0);
const UaNodeId HasEncoding(StandardNodeIds::HasEncoding, 0);

// Node classes are single bits, so one mask tests for all four type classes.
bool isTypeClass(const RoDidiNode* node)
{
    return node->nodeClass() & (RoDidiNode::ObjectType | RoDidiNode::VariableType | RoDidiNode::ReferenceType
                                | RoDidiNode::DataType);
}

// The source of the node's first child reference that points at it.
RoDidiNode* browseParent(RoDidiNode* node)
{
    // The list holds guarded pointers, so an entry can be null once its reference is deleted; the
    // same holds for the source and target below.
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* reference = entry.data();
        if (!reference || reference->target().data() != node || !reference->isChildReference())
            continue;
        // A reference whose source is gone does not end the search; a later one may still give a
        // parent.
        if (RoDidiNode* source = reference->source().data())
            return source;
    }
    return nullptr;
}

} // namespace

NodeIdsExporter::NodeIdsExporter()
    : m_separator(QLatin1Char(','))
{
}

bool NodeIdsExporter::exportNodeIds(const QString& fileName, quint16 namespaceIndex)
{
    // Written aside and renamed at the end, so that a failed export leaves no
    // half file and a failed write is not reported as success.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        tracePrintLine(QStringLiteral("Exporting NodeIds failed. Could not open file %1.").arg(fileName), 1);
        return false;
    }

    QList<NodeIdEntry> entries;
    const NodeRegistry& registry = nodeRegistry();
    // Starts at the lowest numeric identifier of the namespace and stops at the first key of
    // another one. This relies on the registry sorting its keys by namespace first.
    for (auto it = registry.lowerBound(UaNodeId(0u, namespaceIndex)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != namespaceIndex)
            break;
        RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        const NodeIdEntry entry = nodeIdEntryOf(node);
        if (!entry.symbolicName().isEmpty())
            entries.append(entry);
    }

    if (sortingSetting() != 0)
        std::sort(entries.begin(), entries.end());
    else
        std::sort(entries.begin(), entries.end(), &NodeIdsExporter::lessBySymbolicName);

    bool streamed = false;
    {
        // The inner block ends the stream before the commit, so nothing is left in its buffer.
        // Flushing first lets status() also report errors of the last write.
        QTextStream stream(&file);
        for (const NodeIdEntry& entry : entries)
            stream << formatLine(entry) << "\n";
        stream.flush();
        streamed = stream.status() == QTextStream::Ok;
    }
    if (!streamed || !commitWhole(file)) {
        tracePrintLine(QStringLiteral("Exporting NodeIds failed. Could not write file %1.").arg(fileName), 1);
        return false;
    }
    tracePrintLine(QStringLiteral("Exported %1 NodeIds to %2").arg(entries.size()).arg(fileName), 1);
    return true;
}

NodeIdEntry NodeIdsExporter::nodeIdEntryOf(RoDidiNode* node) const
{
    NodeIdEntry entry;
    if (!node)
        return entry;
    const UaNodeId id = node->nodeId();
    if (id.identifierType() != UaNodeId::Numeric) {
        tracePrintLine(QStringLiteral("Ignoring node %1 with identifier type != numeric").arg(id.toString()), 1);
        return entry;
    }
    // The symbolic path is set last and may still be empty; exportNodeIds() then drops the entry
    // like one without a numeric identifier.
    entry.setNodeClass(node->nodeClass());
    entry.setIdentifier(id.numericIdentifier());
    entry.setSymbolicName(symbolicPath(node));
    return entry;
}

QString NodeIdsExporter::symbolicPath(RoDidiNode* node) const
{
    if (!node)
        return QString();
    if (isTypeClass(node))
        return node->symbolicName();

    // An encoding object is named after its data type, not its place in the tree: data type
    // "Range" with encoding "DefaultBinary" gives "Range_Encoding_DefaultBinary". Without a
    // HasEncoding source it falls through to the ordinary walks.
    if (node->nodeClass() == RoDidiNode::Object && node->typeDefinitionId() == DataTypeEncodingType) {
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* reference = entry.data();
            if (!reference || reference->referenceTypeId() != HasEncoding || reference->target().data() != node)
                continue;
            if (RoDidiNode* dataType = reference->source().data())
                return QStringLiteral("%1_Encoding_%2").arg(dataType->symbolicName(), node->symbolicName());
        }
    }

    // Both walks end at a node passed before: a circle of model parents or
    // of child references would otherwise never end.
    VisitedNodes passed{node};
    QString path = node->symbolicName();
    RoDidiNode* current = node;
    // Each step puts one parent in front: node C below B below A goes from "C" to "B_C" to
    // "A_B_C".
    while (RoDidiNode* parent = current->modelParent().data()) {
        if (passed.contains(parent))
            break;
        passed.insert(parent);
        path = QStringLiteral("%1_%2").arg(parent->symbolicName(), path);
        current = parent;
    }
    // A member of a type is complete here, since the type's name already starts the path. Other
    // nodes go on from the topmost model parent, not from the node itself.
    if (isTypeClass(current))
        return path;

    for (;;) {
        RoDidiNode* parent = browseParent(current);
        if (!parent || passed.contains(parent))
            break;
        // The root's own name is not added. Objects leaves the path as it is, while a type system
        // puts its prefix in front: "Dict_Item" below OPC Binary becomes "BinarySchema_Dict_Item".
        if (isSymbolicPathRoot(parent)) {
            if (parent->nodeId() == OpcBinaryTypeSystem)
                path = QStringLiteral("BinarySchema_%1").arg(path);
            else if (parent->nodeId() == XmlSchemaTypeSystem)
                path = QStringLiteral("XmlSchema_%1").arg(path);
            break;
        }
        passed.insert(parent);
        path = QStringLiteral("%1_%2").arg(parent->symbolicName(), path);
        current = parent;
    }
    return path;
}

bool NodeIdsExporter::isSymbolicPathRoot(RoDidiNode* node) const
{
    if (!node)
        return true;
    const UaNodeId id = node->nodeId();
    return id == ObjectsFolder || id == OpcBinaryTypeSystem || id == XmlSchemaTypeSystem;
}

QString NodeIdsExporter::formatLine(const NodeIdEntry& entry) const
{
    // One pass, so that a "%" in a name stays as it is.
    return QStringLiteral("%2%1%3%1%4")
        .arg(QString(m_separator), entry.symbolicName(), QString::number(entry.identifier()),
             nodeClassText(entry.nodeClass()));
}

// Names that differ only in case count as equal, so their order among each other is not fixed.
bool NodeIdsExporter::lessBySymbolicName(const NodeIdEntry& a, const NodeIdEntry& b)
{
    return a.symbolicName().compare(b.symbolicName(), Qt::CaseInsensitive) < 0;
}

// A missing setting reads as 1, sorting by identifier; a text that is no number converts to 0 and
// so sorts by name.
int NodeIdsExporter::sortingSetting()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    return settings->value(QStringLiteral("NodeIdsExporter/Sorting"), 1).toInt();
}
