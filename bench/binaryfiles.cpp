// Saves and loads a model of 100 000 nodes as a binary model file and prints
// the time and throughput of each direction.

#include "core/model/checkedreferences.h"
#include "core/model/modelinformation.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/binary/referencecompleteness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const int NodeCount = 100000;
const int ChildrenPerFolder = 99;

RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

void buildBase()
{
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    const struct {
        quint32 id;
        const char* name;
        int nodeClass;
    } nodes[] = {{31, "References", RoDidiNode::ReferenceType},
                 {32, "NonHierarchicalReferences", RoDidiNode::ReferenceType},
                 {33, "HierarchicalReferences", RoDidiNode::ReferenceType},
                 {34, "HasChild", RoDidiNode::ReferenceType},
                 {35, "Organizes", RoDidiNode::ReferenceType},
                 {40, "HasTypeDefinition", RoDidiNode::ReferenceType},
                 {44, "Aggregates", RoDidiNode::ReferenceType},
                 {45, "HasSubtype", RoDidiNode::ReferenceType},
                 {47, "HasComponent", RoDidiNode::ReferenceType},
                 {58, "BaseObjectType", RoDidiNode::ObjectType},
                 {61, "FolderType", RoDidiNode::ObjectType},
                 {63, "BaseDataVariableType", RoDidiNode::VariableType},
                 {85, "Objects", RoDidiNode::Object},
                 {11, "Double", RoDidiNode::DataType}};
    for (const auto& n : nodes)
        makeNode(n.nodeClass, UaNodeId(n.id, 0), QString::fromLatin1(n.name));
}

quint16 buildModel()
{
    const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:model")));
    RoDidiNode* objects = findNode(UaNodeId(85u, 0));
    quint32 next = 1;
    int made = 0;
    while (made < NodeCount) {
        RoDidiNode* folder = makeNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Folder%1").arg(made));
        addReferenceChecked(objects, folder, StandardIds::organizes());
        addReferenceChecked(folder, findNode(UaNodeId(61u, 0)), StandardIds::hasTypeDefinition());
        ++made;
        for (int i = 0; i < ChildrenPerFolder && made < NodeCount; ++i, ++made) {
            RoDidiNode* variable =
                makeNode(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Value%1").arg(i));
            addReferenceChecked(folder, variable, StandardIds::hasComponent());
            addReferenceChecked(variable, findNode(UaNodeId(63u, 0)), StandardIds::hasTypeDefinition());
            variable->setModelParent(folder);
            variable->setDataType(UaNodeId(11u, 0));
            variable->setValue(UaValue(double(i) * 0.5));
        }
    }
    return ns;
}

void unload(quint16 ns)
{
    QList<QPointer<RoDidiNode>> nodes;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        nodes.append(it.value());
    }
    for (const QPointer<RoDidiNode>& node : std::as_const(nodes))
        delete node.data();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ua"));

    buildBase();
    QElapsedTimer timer;
    timer.start();
    const quint16 ns = buildModel();
    std::printf("built %d nodes in %lld ms\n", NodeCount, static_cast<long long>(timer.elapsed()));

    timer.restart();
    BinaryExporter exporter;
    if (!exporter.exportModel(path, QStringLiteral("urn:bench:model"))) {
        std::printf("save failed\n");
        return 0;
    }
    const qint64 saveMs = qMax<qint64>(1, timer.elapsed());
    const double megabytes = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("save: %lld ms, %.2f MB, %.2f MB/s\n", static_cast<long long>(saveMs), megabytes,
                megabytes * 1000.0 / double(saveMs));

    unload(ns);
    timer.restart();
    BinaryImporter importer;
    const bool loaded = importer.import(path);
    removeIncompleteReferences(ns);
    const qint64 loadMs = qMax<qint64>(1, timer.elapsed());
    std::printf("load: %s, %lld ms, %.2f MB/s, %lld nodes in the registry\n", loaded ? "ok" : "FAILED",
                static_cast<long long>(loadMs), megabytes * 1000.0 / double(loadMs),
                static_cast<long long>(nodeRegistry().size()));
    std::printf("base model from *.ua against NodeSet2 XML: not measured until the NodeSet reader exists\n");
    return 0;
}
