// The node pickers' kept trees over the base model with DI and Machinery and
// a generated user model (folders of 2 000 objects below Objects, ObjectTypes
// in a tree 8 levels deep below BaseObjectType, two fifths of the nodes):
//  - a BaseObjectType picker's first opening with every row fetched and
//    expanded, and its second opening (goal: the reopened picker paints
//    within 16 ms, a frame);
//  - bringing every kept tree (node, parent and target pickers) up to date
//    after a node was added to a folder whose 2 000 rows are expanded, at
//    5 000 and 50 000 user nodes (goal: at most 2x);
//  - 1 000 adds in a row into one folder through the add-node dialog, each
//    reported as the window does (goal: the last hundred at most 2x the
//    first hundred).
//
// Usage: bench_pickers [runs] (3 by default; each figure keeps its best run)

#include "addressspacereset.h"
#include "benchhelpers.h"
#include "benchmain.h"
#include "core/model/checkedreferences.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsenode.h"
#include "dialogs/dialogbrowseparent.h"
#include "dialogs/dialogbrowsetarget.h"
#include "dialogs/dialognodemanagement.h"
#include "dialogs/pickercaches.h"
#include "dialogs/windowinterface.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/treeviewbrowsenode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

namespace {

int g_runs = 3;

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool loadModels()
{
    for (const char* name : {"models/Opc.Ua.NodeSet2.xml", "models/Opc.Ua.Di.NodeSet2.xml",
                             "models/Opc.Ua.Machinery.NodeSet2.xml"}) {
        if (!importSourceFile(QString::fromLatin1(name)))
            return false;
    }
    return true;
}

RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

struct UserModel
{
    quint16 ns = 0;
    RoDidiNode* firstFolder = nullptr;
};

// Two fifths ObjectTypes (five subtypes per type, at most 8 levels below
// BaseObjectType), the rest folders of 2 000 objects typed by them.
UserModel buildUserModel(const QString& uri, int nodeCount)
{
    UserModel model;
    model.ns = quint16(addNamespace(uri));
    quint32 next = 1;
    const int typeCount = nodeCount * 2 / 5;
    QList<RoDidiNode*> types;
    QList<int> depth;
    RoDidiNode* baseObjectType = findNode(ns0(StandardNodeIds::BaseObjectType));
    for (int i = 0; i < typeCount; ++i) {
        RoDidiNode* supertype = baseObjectType;
        int level = 1;
        if (i > 0 && depth.at((i - 1) / 5) < 8) {
            supertype = types.at((i - 1) / 5);
            level = depth.at((i - 1) / 5) + 1;
        }
        RoDidiNode* type =
            makeNode(RoDidiNode::ObjectType, UaNodeId(next++, model.ns), QStringLiteral("Type%1").arg(i));
        addReferenceChecked(supertype, type, StandardIds::hasSubtype());
        types.append(type);
        depth.append(level);
    }
    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    RoDidiNode* folderType = findNode(ns0(StandardNodeIds::FolderType));
    int made = typeCount;
    for (int f = 0; made < nodeCount; ++f) {
        RoDidiNode* folder =
            makeNode(RoDidiNode::Object, UaNodeId(next++, model.ns), QStringLiteral("Folder%1").arg(f));
        addReferenceChecked(objects, folder, StandardIds::organizes());
        addReferenceChecked(folder, folderType, StandardIds::hasTypeDefinition());
        if (!model.firstFolder)
            model.firstFolder = folder;
        ++made;
        for (int i = 0; i < 2000 && made < nodeCount; ++i, ++made) {
            RoDidiNode* object =
                makeNode(RoDidiNode::Object, UaNodeId(next++, model.ns), QStringLiteral("Item%1").arg(i));
            addReferenceChecked(folder, object, StandardIds::organizes());
            addReferenceChecked(object, types.at(i % types.size()), StandardIds::hasTypeDefinition());
        }
    }
    return model;
}

// Fetches every row below the parent, as a view that shows them all must.
int fetchAll(QAbstractItemModel* model, const QModelIndex& parent)
{
    int rows = 0;
    QList<QModelIndex> pending{parent};
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (model->canFetchMore(index))
            model->fetchMore(index);
        const int count = model->rowCount(index);
        rows += count;
        for (int r = 0; r < count; ++r)
            pending.append(model->index(r, 0, index));
    }
    return rows;
}

// The row of that name below the parent, its own rows fetched.
QModelIndex childNamed(QAbstractItemModel* model, const QModelIndex& parent, const QString& name)
{
    if (model->canFetchMore(parent))
        model->fetchMore(parent);
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data().toString() != name)
            continue;
        if (model->canFetchMore(index))
            model->fetchMore(index);
        return index;
    }
    return QModelIndex();
}

// The window's reaction to a node the add dialog made: the kept trees first,
// then the window's own tree.
class BenchWindow : public WindowInterface
{
public:
    explicit BenchWindow(UaInformationModel* tree) : m_tree(tree) {}
    void nodeChanged(RoDidiNode* node, RoDidiNode* related, bool) override
    {
        for (RoDidiNode* changed : {node, related}) {
            ::updateNodeInPickers(changed);
            m_tree->updateNode(changed->nodeId());
        }
    }
    void updateNodeInTree(RoDidiNode* node) override { m_tree->updateNode(node->nodeId()); }
    void logReferenceInserted(const UaNodeId&, const UaNodeId&) override {}

private:
    UaInformationModel* m_tree;
};

// Opening: until the picker is shown and painted; the reopened picker's
// paint is the time from show() until its events, the paint among them, are
// done. Closing writes its geometry to the settings file (a synced write) and
// is left out.
void openingFigures()
{
    double first = std::numeric_limits<double>::max();
    double second = std::numeric_limits<double>::max();
    double paint = std::numeric_limits<double>::max();
    int rows = 0;
    const auto openPicker = [] {
        return std::make_unique<DialogBrowseNode>(findNode(ns0(StandardNodeIds::BaseObjectType)), 0xffff);
    };
    for (int run = 0; run < g_runs; ++run) {
        DialogBrowseNode::clearModelCache();
        std::unique_ptr<DialogBrowseNode> picker;
        first = qMin(first, milliseconds([&] {
                         picker = openPicker();
                         rows = fetchAll(picker->view()->model(), QModelIndex());
                         picker->view()->expandAll();
                         picker->show();
                         QApplication::processEvents();
                     }));
        picker.reset();
        double painted = 0;
        second = qMin(second, milliseconds([&] {
                          picker = openPicker();
                          picker->show();
                          painted = milliseconds([] { QApplication::processEvents(); });
                      }));
        paint = qMin(paint, painted);
        picker.reset();
    }
    std::printf("BaseObjectType picker, %d rows fetched and expanded: first opening %.1f ms, second %.2f ms; "
                "the reopened picker paints in %.2f ms (goal: within 16 ms) %s\n",
                rows, first, second, paint, paint <= 16 ? "met" : "MISSED");
}

// Every kept tree holds the first folder's 2 000 rows, fetched and expanded.
void keepTrees(const UserModel& model, const QString& folderName)
{
    clearPickerCaches();
    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    {
        DialogBrowseNode picker(findNode(ns0(StandardNodeIds::BaseObjectType)), 0xffff);
        DialogBrowseNodeDoubleRoot pair(findNode(ns0(StandardNodeIds::BaseObjectType)), nullptr, 0xffff);
    }
    {
        DialogBrowseTarget target(model.ns);
        QTreeView* view = DialogBrowseTarget::sharedView();
        const QModelIndex folder = childNamed(view->model(), childNamed(view->model(), QModelIndex(), "Objects"),
                                              folderName);
        view->expand(folder.parent());
        view->expand(folder);
    }
    {
        DialogBrowseParent parent(model.firstFolder, objects, StandardIds::organizes());
        QTreeView* view = parent.view();
        const QModelIndex folder = childNamed(view->model(), view->model()->index(0, 0), folderName);
        view->expand(folder.parent());
        view->expand(folder);
    }
}

double updateAfterAdd(int nodeCount, int run)
{
    resetAddressSpace();
    loadModels();
    const UserModel model = buildUserModel(QStringLiteral("urn:bench:pickers:%1:%2").arg(nodeCount).arg(run),
                                           nodeCount);
    keepTrees(model, QStringLiteral("Folder0"));
    RoDidiNode* added = makeNode(RoDidiNode::Object, UaNodeId(900000u, model.ns), QStringLiteral("Added"));
    addReferenceChecked(model.firstFolder, added, StandardIds::organizes());
    const double time = milliseconds([&] {
        ::updateNodeInPickers(model.firstFolder);
        ::updateNodeInPickers(added);
    });
    clearPickerCaches();
    return time;
}

void updateFigures()
{
    double small = std::numeric_limits<double>::max();
    double large = std::numeric_limits<double>::max();
    for (int run = 0; run < g_runs; ++run) {
        small = qMin(small, updateAfterAdd(5000, run));
        large = qMin(large, updateAfterAdd(50000, run));
    }
    std::printf("updateNode on every kept tree after an add, 2 000 rows expanded: %.2f ms at 5 000 user nodes, "
                "%.2f ms at 50 000, growth %.2fx (goal: at most 2x) %s\n",
                small, large, large / small, large <= 2 * small ? "met" : "MISSED");
}

void addFigures()
{
    double bestFirst = std::numeric_limits<double>::max();
    double bestLast = std::numeric_limits<double>::max();
    for (int run = 0; run < g_runs; ++run) {
        resetAddressSpace();
        loadModels();
        const UserModel model = buildUserModel(QStringLiteral("urn:bench:adds:%1").arg(run), 50000);
        keepTrees(model, QStringLiteral("Folder0"));
        UaInformationModel tree(findNode(ns0(StandardNodeIds::RootFolder)));
        QTreeView view;
        view.setModel(&tree);
        const QModelIndex objects = childNamed(&tree, QModelIndex(), QStringLiteral("Objects"));
        const QModelIndex folder = childNamed(&tree, objects, QStringLiteral("Folder0"));
        view.expand(objects);
        view.expand(folder);
        BenchWindow window(&tree);
        DialogNodeManagement dialog(tree.itemFromIndex(folder), &window);
        dialog.nodeClassField()->setNodeClass(RoDidiNode::Object);
        dialog.referenceTypeField()->setNodeId(StandardIds::organizes());
        dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseObjectType));
        dialog.browseNameField()->setName(QStringLiteral("Added0"));
        QList<double> times;
        for (int i = 0; i < 1000; ++i)
            times.append(milliseconds([&dialog] { dialog.sltAdd(); }));
        double first = 0;
        double last = 0;
        for (int i = 0; i < 100; ++i) {
            first += times.at(i);
            last += times.at(900 + i);
        }
        bestFirst = qMin(bestFirst, first);
        bestLast = qMin(bestLast, last);
        clearPickerCaches();
    }
    std::printf("1 000 adds into one folder of 2 000 objects at 50 000 user nodes: first hundred %.1f ms, last "
                "hundred %.1f ms, growth %.2fx (goal: at most 2x) %s\n",
                bestFirst, bestLast, bestLast / bestFirst, bestLast <= 2 * bestFirst ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pickers and the dialog store their geometry and choices: not in
    // the user's settings.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication application(argc, argv);
    installLayers();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (argc > 1)
        g_runs = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (!loadModels())
        return 1;
    buildUserModel(QStringLiteral("urn:bench:opening"), 50000);
    openingFigures();
    updateFigures();
    addFigures();
    return 0;
}
