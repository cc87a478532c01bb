// Namespace dependencies, NodeId compression and the used-node walk over
// models of 10 000 and 30 000 nodes: the time of each operation. Compression
// renames every DataType through its own setter inside one batch, so the
// uses of all DataTypes are carried in a single walk of the registry (walking
// once per DataType took 2 732 ms for the larger model, RelWithDebInfo).
// "renameOne" is one DataType renamed on its own afterwards: one walk.
//
// Shape: the standard reference types and BaseObjectType in namespace 0;
// namespace 1 holds object types and structure DataTypes (one in fifty
// nodes) and objects with a variable child each, numbered with a gap after
// every node so that compression moves nearly all of them; namespace 2
// holds instances of namespace 1's types.

#include "benchmain.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespacedependencies.h"
#include "core/model/nodefactory.h"
#include "core/model/nodeidcompression.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usednodecache.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

void buildBase()
{
    struct Type
    {
        quint32 id;
        quint32 supertype;
    };
    static const Type types[] = {{31, 0},  {32, 31}, {33, 31}, {34, 33}, {35, 33}, {37, 32},
                                 {38, 32}, {40, 32}, {44, 34}, {45, 34}, {46, 44}, {47, 44}};
    for (const Type& type : types)
        makeNode(RoDidiNode::ReferenceType, ns0(type.id), QStringLiteral("R%1").arg(type.id));
    for (const Type& type : types) {
        if (type.supertype)
            findNode(ns0(type.supertype))->addForwardReference(ns0(type.id), StandardIds::hasSubtype());
    }
    makeNode(RoDidiNode::ObjectType, ns0(58), QStringLiteral("BaseObjectType"));
    makeNode(RoDidiNode::DataType, ns0(22), QStringLiteral("Structure"));
    makeNode(RoDidiNode::DataType, ns0(6), QStringLiteral("Int32"));
}

// About `nodes` nodes in namespace 1 and a tenth of that in namespace 2.
void buildModel(int nodes)
{
    quint32 next = 1;
    QList<UaNodeId> types;
    QList<UaNodeId> dataTypes;
    for (int i = 0; i < nodes / 50; ++i) {
        const UaNodeId typeId(next, 1);
        next += 2;
        makeNode(RoDidiNode::ObjectType, typeId, QStringLiteral("T%1").arg(i));
        findNode(ns0(58))->addForwardReference(typeId, StandardIds::hasSubtype());
        types.append(typeId);

        const UaNodeId dataTypeId(next, 1);
        next += 2;
        auto* dataType = static_cast<UaDataType*>(makeNode(RoDidiNode::DataType, dataTypeId,
                                                           QStringLiteral("D%1").arg(i)));
        findNode(ns0(22))->addForwardReference(dataTypeId, StandardIds::hasSubtype());
        auto* structure = new DaStructure();
        auto* field = new DaField(QStringLiteral("f"));
        field->setDataTypeId(dataTypes.isEmpty() ? ns0(6) : dataTypes.last());
        structure->addChild(field);
        dataType->setDefinition(structure);
        dataTypes.append(dataTypeId);
    }
    for (int i = 0; (next / 2) < quint32(nodes); ++i) {
        const UaNodeId objectId(next, 1);
        next += 2;
        RoDidiNode* object = makeNode(RoDidiNode::Object, objectId, QStringLiteral("O%1").arg(i));
        object->setTypeDefinitionId(types.at(i % types.size()));
        const UaNodeId variableId(next, 1);
        next += 2;
        RoDidiNode* variable = makeNode(RoDidiNode::Variable, variableId, QStringLiteral("V"));
        object->addForwardReference(variableId, StandardIds::hasComponent());
        variable->setModelParent(object);
        variable->setDataType(dataTypes.at(i % dataTypes.size()));
    }
    for (int i = 0; i < nodes / 10; ++i) {
        RoDidiNode* instance = makeNode(RoDidiNode::Object, UaNodeId(quint32(5000 + i), 2),
                                        QStringLiteral("I%1").arg(i));
        instance->setTypeDefinitionId(types.at(i % types.size()));
    }
}

template<typename Function>
double milliseconds(Function function)
{
    QElapsedTimer timer;
    timer.start();
    function();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installLayers();
    // Clearing the address space reports its progress on the debug stream.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    std::printf("%9s %9s %12s %12s %12s %12s %12s %12s\n", "nodes", "dataTypes", "dependent", "hasDep", "required",
                "usedNodes", "compress", "renameOne");
    for (int nodes : {10000, 30000}) {
        clearInformationModel();
        clearNamespaces();
        for (const char* uri : {"http://opcfoundation.org/UA/", "urn:bench:one", "urn:bench:two"})
            addNamespace(QString::fromLatin1(uri));
        buildBase();
        buildModel(nodes);

        QList<quint16> dependent;
        const double dependentMs = milliseconds([&] { dependent = dependentNamespaces(1); });
        bool has = false;
        const double hasMs = milliseconds([&] { has = hasDependentNamespaces(1); });
        QList<quint16> required;
        const double requiredMs = milliseconds([&] { required = requiredNamespaces(2); });
        resetUsedNodeCache(2);
        const double usedMs = milliseconds([&] { needsImport(findNode(ns0(58))); });
        const double compressMs = milliseconds([&] { compressNumericNodeIds(1, 1, false); });
        // The first DataType of the compressed model sits at identifier 2.
        RoDidiNode* dataType = findNode(UaNodeId(2u, 1));
        const double renameMs = milliseconds([&] {
            if (dataType && dataType->nodeClass() == RoDidiNode::DataType)
                dataType->setNodeId(UaNodeId(QStringLiteral("renamed"), 1));
        });
        std::printf("%9lld %9d %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f   (dependent %lld, required %lld, used %lld%s)\n",
                    static_cast<long long>(nodeRegistry().size()), nodes / 50, dependentMs, hasMs, requiredMs, usedMs,
                    compressMs, renameMs, static_cast<long long>(dependent.size()), static_cast<long long>(required.size()),
                    static_cast<long long>(usedNodeCache().size()), has ? "" : ", none dependent");
    }
    std::printf("times in ms\n");
    resetUsedNodeCache(0);
    clearInformationModel();
    return 0;
}
