// What accepting and filling node documents costs on a large model:
// - loadDeclarationRows for ServerType and for a user type with 500
//   Mandatory declarations (the rows of an instance document);
// - deleteNodeTree of a folder that owns 10 000 variables;
// - updateNamespaceBounds of a ReferenceType document, whose scan for users
//   of the type passes every reference of the models below it (the type is
//   used by none, so the scan runs to the end), beside one plain pass over
//   every node's forward references.
//
// Prints each figure for the base model and DI with a generated user model
// of 20 000 and of 50 000 nodes, five references per node, and the growth
// between the two. Each figure is the best of a few runs.

#include "quietapplication.h"
#include "eachsize.h"
#include "benchhelpers.h"
#include "besttime.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/abstractnodedocument.h"
#include "documents/childoperations.h"
#include "documents/nodedocumentmodel.h"

#include <QApplication>

#include <cstdio>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// A document as the instance and reference-type documents fill it: an
// empty child table for the declaration rows, or the form of a node.
class BenchDocument : public AbstractNodeDocument
{
public:
    explicit BenchDocument(RoDidiNode* node, int nodeClass)
    {
        m_node = guardOf(node);
        sltNodeClassChanged(RoDidiNode::NodeClass(nodeClass));
        setChildModel(new NodeDocumentModel(RoDidiNode::Object, namespaceIndex(), namespaceIndex(), this));
    }
    bool validate() override { return true; }
};

struct Figures
{
    int nodes = 0;
    qsizetype references = 0;
    double serverTypeRows = 0;
    double userTypeRows = 0;
    double deleteFolder = 0;
    double bounds = 0;
    double referencePass = 0;
};

// Three more references per variable of the foldered model, to its
// neighbours, so that the model holds five per node.
void addCrossReferences(quint16 ns)
{
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);
    const UaNodeId hasCondition = ns0(StandardNodeIds::HasCondition);
    const UaNodeId generatesEvent = ns0(StandardNodeIds::GeneratesEvent);
    const UaNodeId hasDescription = ns0(StandardNodeIds::HasDescription);
    for (qsizetype i = 0; i + 3 < nodes.size(); ++i) {
        addReferenceChecked(nodes.at(i), nodes.at(i + 1), hasCondition);
        addReferenceChecked(nodes.at(i), nodes.at(i + 2), generatesEvent);
        addReferenceChecked(nodes.at(i), nodes.at(i + 3), hasDescription);
    }
}

RoDidiNode* buildMachineType(quint16 ns, quint32& next)
{
    RoDidiNode* type = makeBenchNode(RoDidiNode::ObjectType, UaNodeId(next++, ns), QStringLiteral("MachineType"));
    addReferenceChecked(findNode(ns0(StandardNodeIds::BaseObjectType)), type, StandardIds::hasSubtype());
    for (int i = 0; i < 500; ++i) {
        RoDidiNode* child = makeBenchNode(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Signal%1").arg(i));
        addReferenceChecked(type, child, StandardIds::hasComponent());
        addReferenceChecked(child, findNode(ns0(StandardNodeIds::BaseDataVariableType)), StandardIds::hasTypeDefinition());
        child->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
        child->setModelParent(type);
        child->setDataType(ns0(StandardNodeIds::Double));
    }
    return type;
}

// A folder owning 10 000 variables below Objects.
RoDidiNode* buildBigFolder(quint16 ns, quint32& next)
{
    RoDidiNode* folder = makeBenchNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Archive"));
    addReferenceChecked(findNode(ns0(StandardNodeIds::ObjectsFolder)), folder, StandardIds::organizes());
    addReferenceChecked(folder, findNode(ns0(StandardNodeIds::FolderType)), StandardIds::hasTypeDefinition());
    for (int i = 0; i < 10000; ++i) {
        RoDidiNode* variable = makeBenchNode(RoDidiNode::Variable, UaNodeId(next++, ns), QStringLiteral("Entry%1").arg(i));
        addReferenceChecked(folder, variable, StandardIds::hasComponent());
        addReferenceChecked(variable, findNode(ns0(StandardNodeIds::BaseDataVariableType)),
                            StandardIds::hasTypeDefinition());
        variable->setModelParent(folder);
    }
    return folder;
}

qsizetype referenceCount()
{
    qsizetype count = 0;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        if (const RoDidiNode* node = it.value().data())
            count += node->forwardReferences().size();
    }
    return count;
}

Figures measure(int userNodes)
{
    Figures figures;
    const quint16 user = buildFolderedModel(QStringLiteral("urn:bench:apply:%1").arg(userNodes), userNodes - 501);
    addCrossReferences(user);
    quint32 next = 900000;
    RoDidiNode* machineType = buildMachineType(user, next);
    // The reference type in a model of its own above the user model.
    const quint16 top = quint16(addNamespace(QStringLiteral("urn:bench:apply:types:%1").arg(userNodes)));
    RoDidiNode* feeds = makeBenchNode(RoDidiNode::ReferenceType, UaNodeId(1u, top), QStringLiteral("Feeds"));
    addReferenceChecked(findNode(ns0(StandardNodeIds::NonHierarchicalReferences)), feeds, StandardIds::hasSubtype());
    figures.nodes = int(nodeRegistry().size());
    figures.references = referenceCount();

    RoDidiNode* serverType = findNode(ns0(StandardNodeIds::ServerType));
    figures.serverTypeRows = bestNs(5, 1, [&] {
        BenchDocument document(nullptr, RoDidiNode::Object);
        document.loadDeclarationRows(serverType);
    });
    figures.userTypeRows = bestNs(3, 1, [&] {
        BenchDocument document(nullptr, RoDidiNode::Object);
        document.loadDeclarationRows(machineType);
    });

    RoDidiNode* folder = nullptr;
    quint32 folderIds = next;
    figures.deleteFolder = bestNs(
        3, [&] {
            quint32 ids = folderIds;
            folder = buildBigFolder(user, ids);
        },
        [&] { deleteNodeTree(folder); });

    BenchDocument document(feeds, RoDidiNode::ReferenceType);
    figures.bounds = bestNs(3, 1, [&] { document.updateNamespaceBounds(); });
    qsizetype matches = 0;
    const UaNodeId feedsId = feeds->nodeId();
    figures.referencePass = bestNs(3, 1, [&] {
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            const RoDidiNode* node = it.value().data();
            if (!node)
                continue;
            for (const QPointer<UaReference>& reference : node->forwardReferences()) {
                if (reference && reference->referenceTypeId() == feedsId)
                    ++matches;
            }
        }
    });
    if (matches < 0)
        std::printf("%lld\n", qlonglong(matches));
    return figures;
}

void print(const Figures& f, int userNodes)
{
    std::printf("User model of %d nodes (%d nodes, %lld forward references in all):\n", userNodes, f.nodes,
                qlonglong(f.references));
    std::printf("  loadDeclarationRows(ServerType):               %9.3f ms\n", f.serverTypeRows / 1e6);
    std::printf("  loadDeclarationRows(user type, 500 mandatory): %9.3f ms\n", f.userTypeRows / 1e6);
    std::printf("  deleteNodeTree(folder of 10 000 variables):    %9.3f ms\n", f.deleteFolder / 1e6);
    std::printf("  updateNamespaceBounds(ReferenceType document): %9.3f ms\n", f.bounds / 1e6);
    std::printf("  one pass over every forward reference:         %9.3f ms (bounds x%.2f of it)\n",
                f.referencePass / 1e6, f.bounds / f.referencePass);
}

} // namespace

int main(int argc, char** argv)
{
    QuietBenchApplication application(argc, argv);
    const QList<Figures> all =
        measureEachSize({20000, 50000},
                        {QStringLiteral("models/Opc.Ua.NodeSet2.xml"),
                         QStringLiteral("tests/data/nodesets/DI/Opc.Ua.Di.NodeSet2.xml")},
                        measure, print);
    if (all.isEmpty())
        return 1;
    const Figures& small = all.at(0);
    const Figures& large = all.at(1);
    std::printf("Growth from 20 000 to 50 000 user nodes: ServerType rows x%.2f, user type rows x%.2f, "
                "folder deletion x%.2f, namespace bounds x%.2f (reference pass x%.2f)\n",
                large.serverTypeRows / small.serverTypeRows, large.userTypeRows / small.userTypeRows,
                large.deleteFolder / small.deleteFolder, large.bounds / small.bounds,
                large.referencePass / small.referencePass);
    return 0;
}
