// Builds, walks and deletes address spaces of 10 000, 100 000 and 1 000 000
// nodes shaped like real models, and prints time and resident memory per
// node for each size, with the growth from one size to the next.
//
// Usage: bench_addressspace [runs per size, default 3] [one size only]
// Each size is built 2 x runs times: half of the builds are deleted model by
// model (the namespace's nodes in key order while the base model stays, as
// removing a model does), half with clearInformationModel.
//
// Shape: the standard reference types; a tree of object types below
// BaseObjectType, each with five declarations (three properties, two
// variables) that have the type as model parent; instances of those types in
// folders of up to 2 000 objects, each instance with its five children made
// from the declarations. PropertyType becomes a hub with an inverse
// HasTypeDefinition reference from every property (half the nodes), each
// declaration one with an internal reference from each of its instances.
//
// A/B: QUORVELLE_NO_MALLOPT=1 deletes without BulkNodeDeletion's fast-bin
// setting (the one memory trick the model keeps).

#include "benchmain.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE));
}

RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    if (!node)
        node = new RoDidiNode(id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

void buildBaseModel()
{
    struct Type
    {
        quint32 id;
        const char* name;
        quint32 supertype;
    };
    static const Type types[] = {
        {31, "References", 0},          {32, "NonHierarchicalReferences", 31},
        {33, "HierarchicalReferences", 31}, {34, "HasChild", 33},
        {35, "Organizes", 33},          {36, "HasEventSource", 33},
        {37, "HasModellingRule", 32},   {40, "HasTypeDefinition", 32},
        {44, "Aggregates", 34},         {45, "HasSubtype", 34},
        {46, "HasProperty", 44},        {47, "HasComponent", 44},
    };
    for (const Type& type : types)
        makeNode(RoDidiNode::ReferenceType, ns0(type.id), QString::fromLatin1(type.name));
    for (const Type& type : types) {
        if (type.supertype)
            findNode(ns0(type.supertype))->addForwardReference(ns0(type.id), StandardIds::hasSubtype());
    }
    makeNode(RoDidiNode::ObjectType, ns0(58), QStringLiteral("BaseObjectType"));
    makeNode(RoDidiNode::ObjectType, ns0(61), QStringLiteral("FolderType"));
    findNode(ns0(58))->addForwardReference(ns0(61), StandardIds::hasSubtype());
    makeNode(RoDidiNode::VariableType, ns0(62), QStringLiteral("BaseVariableType"));
    makeNode(RoDidiNode::VariableType, ns0(63), QStringLiteral("BaseDataVariableType"));
    makeNode(RoDidiNode::VariableType, ns0(68), QStringLiteral("PropertyType"));
    findNode(ns0(62))->addForwardReference(ns0(63), StandardIds::hasSubtype());
    findNode(ns0(62))->addForwardReference(ns0(68), StandardIds::hasSubtype());
    RoDidiNode* mandatory = makeNode(RoDidiNode::Object, ns0(78), QStringLiteral("Mandatory"));
    Q_UNUSED(mandatory);
    RoDidiNode* objects = makeNode(RoDidiNode::Object, ns0(85), QStringLiteral("Objects"));
    objects->setTypeDefinitionId(ns0(61));
}

struct Figures
{
    int nodes = 0;
    double build = 0;
    double children = 0;
    double hierarchy = 0;
    double lookup = 0;
    double remove = 0;
    double clear = 0;
    double bytesPerNode = 0;
    int walked = 0;
    int types = 0;
};

// clearAll: delete the whole address space with clearInformationModel
// (the base model goes first); otherwise remove the model's namespace node by
// node while the base model and its hubs stay.
Figures run(int target, bool clearAll)
{
    Figures f;
    malloc_trim(0);
    const double before = residentBytes();
    QElapsedTimer timer;
    timer.start();

    const quint16 ns = 1;
    const int baseCount = int(nodeRegistry().size());
    // Object types: a tree below BaseObjectType, each with five declarations.
    const int typeCount = qMax(20, target / 1000);
    QList<RoDidiNode*> types;
    QList<QList<RoDidiNode*>> declarations;
    for (int t = 0; t < typeCount; ++t) {
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, uniqueNodeId(RoDidiNode::ObjectType, ns),
                                    QStringLiteral("DeviceType%1").arg(t));
        const UaNodeId supertype = t == 0 ? ns0(58) : types.at((t - 1) / 3)->nodeId();
        findNode(supertype)->addForwardReference(type->nodeId(), StandardIds::hasSubtype());
        QList<RoDidiNode*> own;
        for (int d = 0; d < 5; ++d) {
            const bool property = d < 3;
            RoDidiNode* declaration = makeNode(RoDidiNode::Variable, uniqueNodeId(RoDidiNode::Variable, ns),
                                               QStringLiteral("%1%2").arg(property ? "Property" : "Value").arg(d));
            type->addForwardReference(declaration->nodeId(),
                                      property ? StandardIds::hasProperty() : StandardIds::hasComponent());
            declaration->setTypeDefinitionId(property ? ns0(68) : ns0(63));
            declaration->setModellingRule(ns0(78));
            declaration->setModelParent(type);
            own.append(declaration);
        }
        types.append(type);
        declarations.append(own);
    }

    // Instances in folders of up to 2 000 objects, until the size is reached.
    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* folder = nullptr;
    int inFolder = 0;
    int instance = 0;
    while (int(nodeRegistry().size()) - baseCount < target) {
        if (!folder || inFolder == 2000) {
            folder = makeNode(RoDidiNode::Object, uniqueNodeId(RoDidiNode::Object, ns),
                              QStringLiteral("Area%1").arg(instance / 2000));
            objects->addForwardReference(folder->nodeId(), StandardIds::organizes());
            folder->setTypeDefinitionId(ns0(61));
            inFolder = 0;
        }
        const int t = instance % typeCount;
        // Names in no particular order, as models have them.
        RoDidiNode* object = makeNode(RoDidiNode::Object, uniqueNodeId(RoDidiNode::Object, ns),
                                      QStringLiteral("Device%1").arg((instance * 7919) % 100003));
        folder->addForwardReference(object->nodeId(), StandardIds::organizes());
        object->setTypeDefinitionId(types.at(t)->nodeId());
        for (int d = 0; d < 5; ++d) {
            RoDidiNode* declaration = declarations.at(t).at(d);
            const bool property = d < 3;
            RoDidiNode* child = makeNode(RoDidiNode::Variable, uniqueNodeId(RoDidiNode::Variable, ns),
                                         declaration->browseName().name());
            object->addForwardReference(child->nodeId(),
                                        property ? StandardIds::hasProperty() : StandardIds::hasComponent());
            child->setTypeDefinitionId(property ? ns0(68) : ns0(63));
            child->setModelParent(object);
            child->setInstanceDeclaration(declaration);
        }
        ++inFolder;
        ++instance;
    }
    f.build = timer.nsecsElapsed() / 1e9;
    f.nodes = int(nodeRegistry().size()) - baseCount;
    f.bytesPerNode = (residentBytes() - before) / f.nodes;

    timer.restart();
    f.walked = int(objects->childNodes().size());
    f.children = timer.nsecsElapsed() / 1e9;

    timer.restart();
    const QList<UaNodeId> subtypes = RoDidiNode::subtypeIds(ns0(58), false);
    int below = 0;
    for (RoDidiNode* type : std::as_const(types)) {
        if (type->isSubtypeOf(ns0(58), false))
            ++below;
    }
    f.types = below + int(subtypes.size()) * 0;
    f.hierarchy = timer.nsecsElapsed() / 1e9;

    // Every node of the model looked up by its NodeId, in no particular order.
    QList<UaNodeId> ids;
    ids.reserve(f.nodes);
    for (auto it = nodeRegistry().constBegin(); it != nodeRegistry().constEnd(); ++it) {
        if (it.key().namespaceIndex() == ns)
            ids.append(it.key());
    }
    for (qsizetype i = ids.size() - 1; i > 0; --i)
        std::swap(ids[i], ids[(i * 7919) % (i + 1)]);
    timer.restart();
    qsizetype found = 0;
    for (const UaNodeId& id : std::as_const(ids))
        found += findNode(id) ? 1 : 0;
    f.lookup = timer.nsecsElapsed() / 1e9;
    if (found != ids.size())
        fprintf(stderr, "lookup found %lld of %lld nodes\n", qlonglong(found), qlonglong(ids.size()));

    timer.restart();
    if (clearAll) {
        clearInformationModel();
        f.clear = timer.nsecsElapsed() / 1e9;
        buildBaseModel();
        return f;
    }
    // Delete the model as removing it does: every node of its namespace, in
    // key order, while the base model (and its hubs) stays.
    QList<UaNodeId> keys;
    for (auto it = nodeRegistry().constBegin(); it != nodeRegistry().constEnd(); ++it) {
        if (it.key().namespaceIndex() == ns)
            keys.append(it.key());
    }
    // Removing a model deletes its nodes in one go, as clearing does.
    const BulkNodeDeletion bulk;
    for (const UaNodeId& key : std::as_const(keys)) {
        if (RoDidiNode* node = findNode(key))
            delete node;
    }
    f.remove = timer.nsecsElapsed() / 1e9;
    return f;
}

void quiet(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installLayers();
    qInstallMessageHandler(quiet);
    buildBaseModel();
    QTextStream out(stdout);
    // Each size runs three times; the best time of each step is printed, so
    // that other load on the machine disturbs the figures less.
    const int repeats = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;
    out << "best of " << repeats << " runs per size and way of deleting\n";
    out << "delete: the model's nodes one by one, base model kept; clear: clearInformationModel\n";
    out << "nodes      build s   children s  hierarchy s  lookup s  delete s   clear s  bytes/node"
           "  build us/node  delete us/node\n";
    Figures previous;
    QStringList ratios;
    // A second argument runs that one size only (for profiling).
    QList<int> sizes{10000, 100000, 1000000};
    if (argc > 2)
        sizes = {qMax(1, QByteArray(argv[2]).toInt())};
    for (int size : std::as_const(sizes)) {
        Figures f;
        for (int r = 0; r < 2 * repeats; ++r) {
            const bool clearAll = r % 2 == 1;
            const Figures once = run(size, clearAll);
            if (r == 0) {
                f = once;
                continue;
            }
            f.build = qMin(f.build, once.build);
            f.children = qMin(f.children, once.children);
            f.hierarchy = qMin(f.hierarchy, once.hierarchy);
            f.lookup = qMin(f.lookup, once.lookup);
            if (clearAll)
                f.clear = f.clear > 0 ? qMin(f.clear, once.clear) : once.clear;
            else
                f.remove = qMin(f.remove, once.remove);
            // Later runs reuse the memory freed by earlier ones: the first
            // run of a size (the largest figure) is the one that counts.
            f.bytesPerNode = qMax(f.bytesPerNode, once.bytesPerNode);
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                   .arg(f.nodes, -10)
                   .arg(f.build, 8, 'f', 3)
                   .arg(f.children, 11, 'f', 3)
                   .arg(f.hierarchy, 12, 'f', 3)
                   .arg(f.lookup, 9, 'f', 3)
                   .arg(f.remove, 9, 'f', 3)
                   .arg(f.clear, 9, 'f', 3)
                   .arg(f.bytesPerNode, 11, 'f', 0)
                   .arg(f.build * 1e6 / f.nodes, 14, 'f', 2)
                   .arg(f.remove * 1e6 / f.nodes, 15, 'f', 2)
            << "   (children walked " << f.walked << ", types below BaseObjectType " << f.types
            << ", PropertyType references left " << findNode(ns0(68))->references().size() << ")\n";
        out.flush();
        if (previous.nodes > 0) {
            ratios.append(QStringLiteral("%1 -> %2: build x%3, children x%4, hierarchy x%5, lookup x%6, delete x%7, "
                                         "clear x%8")
                              .arg(previous.nodes)
                              .arg(f.nodes)
                              .arg(f.build / previous.build, 0, 'f', 1)
                              .arg(f.children / previous.children, 0, 'f', 1)
                              .arg(f.hierarchy / previous.hierarchy, 0, 'f', 1)
                              .arg(f.lookup / previous.lookup, 0, 'f', 1)
                              .arg(f.remove / previous.remove, 0, 'f', 1)
                              .arg(f.clear / previous.clear, 0, 'f', 1));
        }
        previous = f;
    }
    for (const QString& ratio : std::as_const(ratios))
        out << ratio << "\n";
    clearInformationModel();
    return 0;
}
