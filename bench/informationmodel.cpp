// The information-model tree over a real address space: the base model, DI,
// IA and Machinery, and a user model shaped like real ones (folders of 2 000
// objects, all of one hub type whose reference list holds every instance).
//
// Prints, with the sizes they ran at:
// - nanoseconds per data() call (each role), flags() and hasChildren() of
//   plain rows, of the hub type's row and of a folder row, in the plain tree
//   and in the parent and target pickers' trees;
// - the time to expand every row of the base model (a row whose node is
//   already above it is not expanded) against a plain walk of the registry
//   over the same rows (tree-child references, DisplayName);
// - updateNode after an add and after a move with two folders of 2 000 rows
//   expanded, at 10 000 and 100 000 user nodes;
// - a filtered rebuild with every row expanded, "allNodes" and a flat browse
//   of the user model, at 10 000 and 100 000 user nodes (the queries warm,
//   and cold as a generation run meets the model).
// Each figure is the best of a few runs.

#include "quietapplication.h"
#include "benchhelpers.h"
#include "besttime.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "core/model/checkedreferences.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "views/uainformationmodelparent.h"
#include "views/uainformationmodeltarget.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool loadStandardModels()
{
    for (const char* file : {"models/Opc.Ua.NodeSet2.xml", "tests/data/nodesets/DI/Opc.Ua.Di.NodeSet2.xml",
                             "tests/data/nodesets/IA/Opc.Ua.IA.NodeSet2.xml",
                             "tests/data/nodesets/Machinery/Opc.Ua.Machinery.NodeSet2.xml"}) {
        if (!importSourceFile(QString::fromLatin1(file)))
            return false;
    }
    return true;
}

struct UserModel
{
    quint16 ns = 0;
    RoDidiNode* top = nullptr;
    RoDidiNode* hubType = nullptr;
    QList<RoDidiNode*> folders;
    quint32 nextId = 0;
};

// Objects/UserModel with folders of 2 000 objects of HubType each.
UserModel buildUserModel(int nodes)
{
    UserModel model;
    model.ns = quint16(addNamespace(QStringLiteral("urn:bench:user:%1").arg(nodes)));
    quint32 id = 1;
    auto next = [&]() { return UaNodeId(id++, model.ns); };
    model.hubType = makeBenchNode(RoDidiNode::ObjectType, next(), QStringLiteral("HubType"));
    addReferenceChecked(findNode(ns0(58)), model.hubType, StandardIds::hasSubtype());
    model.top = makeBenchNode(RoDidiNode::Object, next(), QStringLiteral("UserModel"));
    model.top->setTypeDefinitionId(ns0(61));
    addReferenceChecked(findNode(ns0(85)), model.top, StandardIds::organizes());
    int made = 2;
    while (made < nodes) {
        RoDidiNode* folder = makeBenchNode(RoDidiNode::Object, next(),
                                      QStringLiteral("Folder %1").arg(model.folders.size(), 3, 10, QLatin1Char('0')));
        folder->setTypeDefinitionId(ns0(61));
        addReferenceChecked(model.top, folder, StandardIds::organizes());
        model.folders.append(folder);
        ++made;
        for (int i = 0; i < 2000 && made < nodes; ++i, ++made) {
            RoDidiNode* object = makeBenchNode(RoDidiNode::Object, next(),
                                               QStringLiteral("Device %1").arg(i, 4, 10, QLatin1Char('0')));
            object->setTypeDefinitionId(model.hubType->nodeId());
            addReferenceChecked(folder, object, StandardIds::organizes());
        }
    }
    model.nextId = id;
    return model;
}

QModelIndex rowOf(UaInformationModel& model, const QModelIndex& parent, const RoDidiNode* node)
{
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const auto* item = static_cast<UaInformationModelNode*>(index.internalPointer());
        if (item->node().data() == node)
            return index;
    }
    return QModelIndex();
}

QModelIndex rowOfPath(UaInformationModel& model, const QList<const RoDidiNode*>& path)
{
    QModelIndex current;
    for (const RoDidiNode* node : path) {
        current = rowOf(model, current, node);
        if (!current.isValid())
            break;
    }
    if (model.canFetchMore(current))
        model.fetchMore(current);
    return current;
}

// Nanoseconds per call of one question over the rows, each asked `repeat`
// times (the first pass fills what the model keeps per row).
double perCall(const QList<QModelIndex>& rows, int repeat, const std::function<void(const QModelIndex&)>& ask)
{
    for (const QModelIndex& row : rows)
        ask(row);
    const double ns = bestNs(3, [&] {
        for (int k = 0; k < repeat; ++k) {
            for (const QModelIndex& row : rows)
                ask(row);
        }
    });
    return ns / double(rows.size() * repeat);
}

void printRowCosts(const char* title, UaInformationModel& model, const QList<QModelIndex>& rows, int repeat)
{
    volatile qsizetype sink = 0;
    const double display = perCall(rows, repeat, [&](const QModelIndex& i) { sink += model.data(i).toString().size(); });
    const double decoration = perCall(rows, repeat, [&](const QModelIndex& i) {
        sink += model.data(i, Qt::DecorationRole).isValid();
    });
    const double toolTip = perCall(rows, repeat, [&](const QModelIndex& i) {
        sink += model.data(i, Qt::ToolTipRole).isValid();
    });
    const double font = perCall(rows, repeat, [&](const QModelIndex& i) { sink += model.data(i, Qt::FontRole).isValid(); });
    const double flags = perCall(rows, repeat, [&](const QModelIndex& i) { sink += int(model.flags(i)); });
    const double children = perCall(rows, repeat, [&](const QModelIndex& i) { sink += model.hasChildren(i); });
    std::printf("  %-34s display %6.0f  decoration %6.0f  tooltip %6.0f  font %6.0f  flags %6.0f  hasChildren %6.0f ns\n",
                title, display, decoration, toolTip, font, flags, children);
}

// Every row below the top, expanded as a view that opens them all would; a
// row whose node is already above it is not expanded. Returns the rows seen.
qsizetype expandEveryRow(UaInformationModel& model, int onlyNamespace)
{
    struct Pending
    {
        QModelIndex index;
        QList<const RoDidiNode*> above;
    };
    qsizetype rows = 0;
    volatile qsizetype sink = 0;
    QList<Pending> stack{{QModelIndex(), {}}};
    while (!stack.isEmpty()) {
        Pending pending = stack.takeLast();
        if (model.canFetchMore(pending.index))
            model.fetchMore(pending.index);
        for (int row = model.rowCount(pending.index) - 1; row >= 0; --row) {
            const QModelIndex index = model.index(row, 0, pending.index);
            sink += model.data(index).toString().size();
            ++rows;
            const auto* item = static_cast<UaInformationModelNode*>(index.internalPointer());
            const RoDidiNode* node = item->node().data();
            if (!node || (onlyNamespace >= 0 && node->nodeId().namespaceIndex() != onlyNamespace)
                || pending.above.contains(node)
                || !model.hasChildren(index))
                continue;
            QList<const RoDidiNode*> above = pending.above;
            above.append(node);
            stack.append({index, above});
        }
    }
    return rows;
}

// The same rows read straight from the registry.
qsizetype walkEveryRow(RoDidiNode* root, quint16 onlyNamespace)
{
    struct Pending
    {
        RoDidiNode* node;
        QList<const RoDidiNode*> above;
    };
    qsizetype rows = 0;
    volatile qsizetype sink = 0;
    QList<Pending> stack{{root, {}}};
    while (!stack.isEmpty()) {
        Pending pending = stack.takeLast();
        const QList<QPointer<UaReference>> references = pending.node->references();
        QList<const RoDidiNode*> above = pending.above;
        above.append(pending.node);
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* reference = entry.data();
            if (!reference || reference->storedSource() != pending.node)
                continue;
            RoDidiNode* target = reference->target().data();
            if (!target || !UaInformationModelNode::isTreeChildReference(reference))
                continue;
            sink += target->displayName().text().size();
            ++rows;
            if (target->nodeId().namespaceIndex() != onlyNamespace || above.contains(target))
                continue;
            stack.append({target, above});
        }
        if (const DaStructure* structure = UaInformationModelNode::shownStructure(pending.node))
            rows += structure->childCount();
    }
    return rows;
}

void runSize(int userNodes)
{
    resetAddressSpace();
    if (!loadStandardModels())
        return;
    UserModel user = buildUserModel(userNodes);
    std::printf("\n%d user nodes (%d folders), %lld nodes in all:\n", userNodes, int(user.folders.size()),
                static_cast<long long>(nodeRegistry().size()));
    RoDidiNode* root = findNode(ns0(84));
    RoDidiNode* objects = findNode(ns0(85));

    // updateNode with two folders expanded.
    {
        UaInformationModel model(root);
        RoDidiNode* a = user.folders.at(0);
        RoDidiNode* b = user.folders.at(1);
        rowOfPath(model, {objects, user.top, a});
        rowOfPath(model, {objects, user.top, b});
        qint64 addBest = -1;
        qint64 moveBest = -1;
        for (int run = 0; run < 5; ++run) {
            RoDidiNode* added =
                makeBenchNode(RoDidiNode::Object, UaNodeId(user.nextId++, user.ns), QStringLiteral("Added"));
            added->setTypeDefinitionId(user.hubType->nodeId());
            addReferenceChecked(a, added, StandardIds::organizes());
            QElapsedTimer timer;
            timer.start();
            model.updateNode(added->nodeId());
            const qint64 add = timer.nsecsElapsed();
            delete a->takeReference(added->nodeId(), StandardIds::organizes(), false).data();
            addReferenceChecked(b, added, StandardIds::organizes());
            timer.restart();
            model.updateNode(added->nodeId());
            const qint64 move = timer.nsecsElapsed();
            addBest = addBest < 0 ? add : std::min(addBest, add);
            moveBest = moveBest < 0 ? move : std::min(moveBest, move);
        }
        std::printf("  updateNode, %d rows expanded: add %.3f ms, move %.3f ms\n",
                    model.rowCount(rowOfPath(model, {objects, user.top, a}))
                        + model.rowCount(rowOfPath(model, {objects, user.top, b})),
                    double(addBest) / 1e6, double(moveBest) / 1e6);
    }

    // Filtered rebuild with every row expanded.
    {
        UaInformationModel model(root);
        qsizetype rows = 0;
        const double ns = bestNs(3, [&] {
            model.setNamespaceFilter(false, {});
            model.setNamespaceFilter(true, {user.ns});
            rows = expandEveryRow(model, -1);
        });
        std::printf("  filtered rebuild, every row expanded: %.1f ms (%lld rows)\n", ns / 1e6,
                    static_cast<long long>(rows));
    }

    // The queries of generation; freeing the records is the caller's and is
    // not timed.
    {
        UaInformationModel model(root);
        // Warm: the best of repeated runs, the small model then stays in the
        // processor's caches. Cold: each run after the caches were filled
        // with other data, as a generation run meets the model.
        bool cold = false;
        auto timeQuery = [&cold](const std::function<BrowseRecordList()>& query, qsizetype& records) {
            qint64 best = -1;
            for (int run = 0; run < 10; ++run) {
                if (cold)
                    evictCaches();
                QElapsedTimer timer;
                timer.start();
                const BrowseRecordList result = query();
                const qint64 elapsed = timer.nsecsElapsed();
                records = result.size();
                best = best < 0 ? elapsed : std::min(best, elapsed);
            }
            return double(best);
        };
        qsizetype records = 0;
        auto allNodesQuery = [&] { return model.list(UaNodeId(), QStringLiteral("allNodes")); };
        auto flatQuery = [&] {
            return model.browse(user.top->nodeId(), QStringLiteral("flat"), ns0(33), true, 1073741823);
        };
        cold = true;
        const double allNodesCold = timeQuery(allNodesQuery, records);
        const double flatCold = timeQuery(flatQuery, records);
        cold = false;
        const double allNodes = timeQuery(allNodesQuery, records);
        std::printf("  allNodes: %.1f ms warm, %.1f ms cold (%lld records)\n", allNodes / 1e6, allNodesCold / 1e6,
                    static_cast<long long>(records));
        const double flat = timeQuery(flatQuery, records);
        // The floor: the same nodes reached with a plain walk of their lists,
        // nothing recorded.
        qsizetype reached = 0;
        const double floor = bestNs(10, [&] {
            reached = 0;
            QList<RoDidiNode*> stack{user.top};
            while (!stack.isEmpty()) {
                RoDidiNode* node = stack.takeLast();
                const QList<QPointer<UaReference>> references = UaInformationModelNode::forwardCandidates(node);
                for (auto it = references.crbegin(); it != references.crend(); ++it) {
                    const UaReference* reference = it->data();
                    if (!reference || reference->storedSource() != node
                        || !UaInformationModelNode::isTreeChildReference(reference))
                        continue;
                    if (RoDidiNode* target = reference->storedTarget()) {
                        ++reached;
                        stack.append(target);
                    }
                }
            }
        });
        std::printf("  flat browse of the user model: %.1f ms warm, %.1f ms cold (%lld records); a plain walk of "
                    "the same nodes %.1f ms warm (%lld nodes)\n",
                    flat / 1e6, flatCold / 1e6, static_cast<long long>(records), floor / 1e6,
                    static_cast<long long>(reached));
    }

    if (userNodes != 50000)
        return;

    // Per-row costs.
    {
        UaInformationModel model(root);
        const QModelIndex folder = rowOfPath(model, {objects, user.top, user.folders.at(0)});
        QList<QModelIndex> plain;
        for (int row = 0; row < model.rowCount(folder); ++row)
            plain.append(model.index(row, 0, folder));
        const QModelIndex hub = rowOfPath(model, {findNode(ns0(86)), findNode(ns0(88)), findNode(ns0(58)), user.hubType});
        const QList<QModelIndex> hubRows(plain.size(), hub);
        const QList<QModelIndex> folderRows(plain.size(), folder);
        std::printf("  per call, %lld rows, hub type with %lld references:\n", static_cast<long long>(plain.size()),
                    static_cast<long long>(user.hubType->references().size()));
        printRowCosts("plain rows", model, plain, 20);
        printRowCosts("hub type row", model, hubRows, 20);
        printRowCosts("folder row (2 000 children)", model, folderRows, 20);

        RoDidiNode* placed = makeBenchNode(RoDidiNode::Variable, UaNodeId(user.nextId++, user.ns), QStringLiteral("Placed"));
        placed->setTypeDefinitionId(ns0(63));
        UaInformationModelParent parentModel(root, placed, StandardIds::hasComponent(), user.ns);
        UaInformationModelTarget targetModel(user.ns, root);
        for (UaInformationModel* picker : {static_cast<UaInformationModel*>(&parentModel),
                                           static_cast<UaInformationModel*>(&targetModel)}) {
            const QModelIndex pickerFolder = rowOfPath(*picker, {objects, user.top, user.folders.at(0)});
            QList<QModelIndex> pickerRows;
            for (int row = 0; row < picker->rowCount(pickerFolder); ++row)
                pickerRows.append(picker->index(row, 0, pickerFolder));
            const QModelIndex pickerHub =
                rowOfPath(*picker, {findNode(ns0(86)), findNode(ns0(88)), findNode(ns0(58)), user.hubType});
            const bool isParent = picker == &parentModel;
            printRowCosts(isParent ? "parent picker, plain rows" : "target picker, plain rows", *picker, pickerRows, 20);
            printRowCosts(isParent ? "parent picker, hub type row" : "target picker, hub type row", *picker,
                          QList<QModelIndex>(pickerRows.size(), pickerHub), 20);
        }
    }
}

void runExpansion()
{
    resetAddressSpace();
    if (!loadStandardModels())
        return;
    RoDidiNode* root = findNode(ns0(84));
    qsizetype treeRows = 0;
    qsizetype walkRows = 0;
    const double tree = bestNs(5, [&] {
        UaInformationModel model(root);
        treeRows = expandEveryRow(model, 0);
    });
    const double walk = bestNs(5, [&] { walkRows = walkEveryRow(root, 0); });
    std::printf("every row of the base model (base, DI, IA, Machinery loaded, %lld nodes):\n"
                "  tree %.1f ms (%lld rows), registry walk %.1f ms (%lld rows), ratio %.2f\n",
                static_cast<long long>(nodeRegistry().size()), tree / 1e6, static_cast<long long>(treeRows),
                walk / 1e6, static_cast<long long>(walkRows), tree / walk);
}

} // namespace

int main(int argc, char** argv)
{
    // The registry's clear reports its progress on the debug stream.
    QuietBenchApplication application(argc, argv);

    // Sizes may be given as arguments (the per-row costs run at 50 000).
    QList<int> sizes{10000, 50000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (const QString& argument : application.arguments().mid(1))
            sizes.append(argument.toInt());
    }
    runExpansion();
    for (int nodes : std::as_const(sizes))
        runSize(nodes);
    resetAddressSpace();
    return 0;
}
