// Removing a model from the middle of a project and inserting one at its
// index: the time of each, with a user model of 2 000, 20 000 and 200 000
// nodes above it, which both renumber. Both must grow with the user model's
// size: no step may cost more than twelve times the one ten times smaller.
//
// Shape: the standard models (namespace 0), DI (1) and Machinery (2) read
// from their NodeSets; the user model (3) depends on namespace 0 and DI only.
// It holds object types below DI's TopologyElementType with two variable
// declarations each, structure DataTypes and reference types of its own, and
// instances of its types (an object and its two variables, created from the
// declarations, with DataTypes of the user model and of DI), a hundred to a
// folder organised below DI's DeviceSet and each linked to the next by one of
// the reference types. Reference types and DataTypes grow with the model: a
// registry walk per type renamed would make renumbering grow with nodes times
// types.
//
// Removing Machinery deletes its nodes and moves the user model from 3 to 2;
// inserting a new model at 2 moves it back. Ten more rounds remove the
// inserted (empty) model and insert it again; their best times are the ones
// compared across sizes, the machine being shared.

#include "addressspacereset.h"
#include "benchmain.h"
#include "folderedmodel.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "project/projectupdate.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

const UaNodeId hasComponent(47, 0);
const UaNodeId organizes(35, 0);
const UaNodeId hasSubtype(45, 0);

bool importFile(const QString& file)
{
    std::unique_ptr<AbstractImporter> importer(createImporter(file));
    return importer && importer->import(file);
}

RoDidiNode* makeStructure(const UaNodeId& id, const QString& name)
{
    auto* structure = static_cast<UaDataType*>(makeBenchNode(RoDidiNode::DataType, id, name));
    findNode(UaNodeId(22, 0))->addForwardReference(structure->nodeId(), hasSubtype);
    auto* definition = new DaStructure;
    for (const char* field : {"Pressure", "Health"}) {
        auto* entry = new DaField(QString::fromLatin1(field));
        entry->setDataTypeId(UaNodeId(11, 0));
        definition->addChild(entry);
    }
    structure->setDefinition(definition);
    return structure;
}

// The user model in namespace ns, of about `size` nodes; answers how many.
// Its types grow with it: an object type with a structure DataType for every
// 200 instances, a reference type for every 500.
int buildUserModel(quint16 ns, int size)
{
    quint32 next = 1;
    const auto id = [&next, ns]() { return UaNodeId(next++, ns); };
    const UaNodeId diHealth(6244, 1);

    struct Type
    {
        RoDidiNode* type;
        RoDidiNode* speed;
        RoDidiNode* data;
    };
    QList<Type> types;
    RoDidiNode* reference = nullptr;
    RoDidiNode* folder = nullptr;
    RoDidiNode* previous = nullptr;
    int count = 0;
    int instances = 0;
    while (count < size) {
        if (instances % 500 == 0) {
            reference = makeBenchNode(RoDidiNode::ReferenceType, id(), QStringLiteral("Feeds%1").arg(instances / 500));
            findNode(UaNodeId(32, 0))->addForwardReference(reference->nodeId(), hasSubtype);
            ++count;
        }
        if (instances % 200 == 0) {
            Type type;
            RoDidiNode* structure = makeStructure(id(), QStringLiteral("PumpData%1").arg(types.size()));
            type.type = makeBenchNode(RoDidiNode::ObjectType, id(), QStringLiteral("PumpType%1").arg(types.size()));
            findNode(UaNodeId(1001, 1))->addForwardReference(type.type->nodeId(), hasSubtype);
            type.speed = makeBenchNode(RoDidiNode::Variable, id(), QStringLiteral("Speed"));
            type.data = makeBenchNode(RoDidiNode::Variable, id(), QStringLiteral("Data"));
            for (RoDidiNode* child : {type.speed, type.data}) {
                type.type->addForwardReference(child->nodeId(), hasComponent);
                child->setTypeDefinitionId(UaNodeId(63, 0));
                child->setModellingRule(UaNodeId(78, 0));
                child->setModelParent(type.type);
            }
            type.speed->setDataType(diHealth);
            type.data->setDataType(structure->nodeId());
            types.append(type);
            count += 4;
        }
        if (instances % 100 == 0) {
            folder = makeBenchNode(RoDidiNode::Object, id(), QStringLiteral("Folder%1").arg(instances / 100));
            folder->setTypeDefinitionId(UaNodeId(61, 0));
            findNode(UaNodeId(5001, 1))->addForwardReference(folder->nodeId(), organizes);
            ++count;
        }
        const Type& type = types.last();
        RoDidiNode* pump = makeBenchNode(RoDidiNode::Object, id(), QStringLiteral("Pump%1").arg(instances));
        pump->setTypeDefinitionId(type.type->nodeId());
        folder->addForwardReference(pump->nodeId(), organizes);
        for (RoDidiNode* declaration : {type.speed, type.data}) {
            RoDidiNode* child = makeBenchNode(RoDidiNode::Variable, id(), declaration->browseName().name());
            pump->addForwardReference(child->nodeId(), hasComponent);
            child->setTypeDefinitionId(UaNodeId(63, 0));
            child->setDataType(declaration->dataType());
            child->setInstanceDeclaration(declaration);
            child->setModelParent(pump);
        }
        if (previous)
            previous->addForwardReference(pump->nodeId(), reference->nodeId());
        previous = pump;
        count += 3;
        ++instances;
    }
    return count;
}

QString sourceRoot()
{
    return QStringLiteral(QUORVELLE_SOURCE_DIR);
}

double perSecond(int nodes, qint64 nanoseconds)
{
    return nanoseconds > 0 ? nodes * 1e9 / double(nanoseconds) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installLayers();

    const QString data = sourceRoot() + QStringLiteral("/tests/data/nodesets/");
    const QStringList files{sourceRoot() + QStringLiteral("/models/Opc.Ua.NodeSet2.xml"),
                            data + QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"),
                            data + QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml")};
    const QString userUri = QStringLiteral("http://quorvelle.test/Bench/");
    const QString insertedUri = QStringLiteral("http://quorvelle.test/Inserted/");

    std::printf("%8s | %-29s | %-29s\n", "", "first: remove Machinery, insert", "best of 10 further rounds");
    std::printf("%8s | %7s %6s %7s %6s | %7s %6s %7s %6s\n", "nodes", "remove", "knps", "insert", "knps",
                "remove", "knps", "insert", "knps");
    QList<double> bestRemove;
    QList<double> bestInsert;
    for (int size : {2000, 20000, 200000}) {
        resetAddressSpace();
        for (const QString& file : files) {
            if (!importFile(file)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
        }
        const quint16 ns = quint16(addNamespace(userUri));
        const int nodes = buildUserModel(ns, size);

        // One round: the model at 2 removed (the user model moves down), a new
        // one inserted at 2 (it moves up again).
        qint64 removal = 0;
        qint64 insertion = 0;
        const auto round = [&]() {
            QElapsedTimer timer;
            timer.start();
            ProjectUpdate::instance()->removeModel(2);
            removal = timer.nsecsElapsed();
            const bool down = namespaceIndex(userUri) == 2 && plainNamespaceNodes(2).size() == nodes;
            timer.restart();
            const bool inserted = ProjectUpdate::instance()->insertModel(2, insertedUri);
            insertion = timer.nsecsElapsed();
            return down && inserted && namespaceIndex(userUri) == 3 && plainNamespaceNodes(3).size() == nodes;
        };
        if (!round()) {
            std::fprintf(stderr, "the user model did not move whole\n");
            return 1;
        }
        const qint64 firstRemoval = removal;
        const qint64 firstInsertion = insertion;
        qint64 bestRemoval = std::numeric_limits<qint64>::max();
        qint64 bestInsertion = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 10; ++i) {
            if (!round()) {
                std::fprintf(stderr, "the user model did not move whole\n");
                return 1;
            }
            bestRemoval = qMin(bestRemoval, removal);
            bestInsertion = qMin(bestInsertion, insertion);
        }
        bestRemove.append(bestRemoval / 1e6);
        bestInsert.append(bestInsertion / 1e6);
        std::printf("%8d | %7.1f %6.0f %7.1f %6.0f | %7.1f %6.0f %7.1f %6.0f\n", nodes, firstRemoval / 1e6,
                    perSecond(nodes, firstRemoval) / 1e3, firstInsertion / 1e6, perSecond(nodes, firstInsertion) / 1e3,
                    bestRemoval / 1e6, perSecond(nodes, bestRemoval) / 1e3, bestInsertion / 1e6,
                    perSecond(nodes, bestInsertion) / 1e3);
    }
    std::printf("milliseconds; knps: thousand user-model nodes per second\n");
    std::printf("growth per tenfold size (best rounds): remove %.1f and %.1f, insert %.1f and %.1f (at most 12)\n",
                bestRemove.at(1) / bestRemove.at(0), bestRemove.at(2) / bestRemove.at(1),
                bestInsert.at(1) / bestInsert.at(0), bestInsert.at(2) / bestInsert.at(1));
    resetAddressSpace();
    return 0;
}
