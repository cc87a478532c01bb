/*
 * Checks that the tree model follows the node registry. Each test builds nodes with the fixture,
 * creates the model on the root node and reads rows with pathRow(), which also reads the children
 * of the path's last row. Nodes and references are then changed directly, and the rows stay as
 * they are until updateNode() is called with an id. After that the tests compare signals, row
 * texts and persistent indexes. The rest covers the way from a node to its rows, rows whose node
 * is deleted, and references that form cycles.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "tracecapture.h"
#include "treefixture.h"
#include "views/nodeicons.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "views/uainformationmodelnodefilter.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace TreeFixture;

namespace {

const UaNodeId Organizes = ns0(35);
const UaNodeId HasComponent = ns0(47);

QString rowName(const QModelIndex& index)
{
    return index.isValid() ? index.data().toString() : QStringLiteral("<top>");
}

// Every structural signal of a model, as "insert Parent 3", "remove Parent 0",
// "layout", "reset", "move", "columns".
class SignalLog : public QObject
{
public:
    // Has to be created after the rows a test needs are read, so that reading them leaves nothing
    // in the list. An insertion is worded before it happens but listed only once it is done.
    // Several rows are written as 0-2, a single one as 0.
    explicit SignalLog(QAbstractItemModel* model)
    {
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    m_pending = QStringLiteral("insert %1 %2").arg(rowName(parent)).arg(first);
                    if (last != first)
                        m_pending += QStringLiteral("-%1").arg(last);
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { m_entries.append(m_pending); });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                    QString entry = QStringLiteral("remove %1 %2").arg(rowName(parent)).arg(first);
                    if (last != first)
                        entry += QStringLiteral("-%1").arg(last);
                    m_entries.append(entry);
                });
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { ++m_layoutOpen; });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
            // Exactly one announcement must come before each layoutChanged. A missing or doubled
            // one fails here, and QCOMPARE then leaves the lambda, so the entry is missing from
            // the list too.
            QCOMPARE(m_layoutOpen, 1);
            m_layoutOpen = 0;
            m_entries.append(QStringLiteral("layout"));
        });
        // No row of the table expects one of these. They are logged so that a model that resets
        // itself instead of changing single rows fails the comparison.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_entries.append("reset"); });
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { m_entries.append("move"); });
        connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, [this] { m_entries.append("columns"); });
        connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, [this] { m_entries.append("columns"); });
    }
    const QStringList& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    QStringList m_entries;
    QString m_pending;
    int m_layoutOpen = 0;
};

// Ends only the reference. Both nodes stay registered, so the target can be linked to another
// parent afterwards.
void removeReference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& type)
{
    delete source->takeReference(target->nodeId(), type, false).data();
}

// QIcon has no comparison operator; copies of one icon share the cache key, so equal keys stand
// for the same icon.
qint64 iconKey(const QVariant& decoration)
{
    return decoration.value<QIcon>().cacheKey();
}

UaNodeId user(quint32 id)
{
    return UaNodeId(id, 1);
}

// Objects/A (alpha, Gamma), Objects/B (Beta), Objects/C (c1, never
// expanded), and a structure type Shape with a subtype and two fields.
void buildFolders()
{
    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* a = child(objects, 1, user(1), QStringLiteral("A"), Organizes, ns0(61));
    child(a, 1, user(11), QStringLiteral("alpha"), Organizes, ns0(58));
    child(a, 1, user(12), QStringLiteral("Gamma"), Organizes, ns0(58));
    RoDidiNode* b = child(objects, 1, user(2), QStringLiteral("B"), Organizes, ns0(61));
    child(b, 1, user(21), QStringLiteral("Beta"), Organizes, ns0(58));
    RoDidiNode* c = child(objects, 1, user(3), QStringLiteral("C"), Organizes, ns0(61));
    child(c, 1, user(31), QStringLiteral("c1"), Organizes, ns0(58));
    UaDataType* shape = structure(user(3001), QStringLiteral("Shape"), ns0(22),
                                  {{QStringLiteral("edges"), ns0(6)}, {QStringLiteral("closed"), ns0(1)}});
    subtype(shape->nodeId(), node(RoDidiNode::DataType, user(3002), QStringLiteral("Square")));
}

} // namespace

class TestInformationModelUpdates : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void updateNode_data();
    void updateNode();
    void updateKeepsPersistentIndexes();
    void findItemsOfContainedStructures();
    void indexFromItem();
    void deletedNodesAreNeverRead();
    void loopsEnd_data();
    void loopsEnd();
    void filterOverCycles_data();
    void filterOverCycles();
};

// Runs before every test and every data row. reset() comes first so that buildBase() does not meet
// nodes of the row before; namespace 2 is for the nodes the filter test wants shown.
void TestInformationModelUpdates::init()
{
    reset();
    buildBase();
    ensureNamespace(2);
}

// Each row carries its change as a function that returns the id to pass to updateNode(). The table
// is filled before init() builds the nodes of a row, so the functions look their nodes up with
// findNode() when they run and do not capture pointers.
void TestInformationModelUpdates::updateNode_data()
{
    using Change = std::function<UaNodeId()>;
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("expected");
    // Rows of A, B and Shape afterwards.
    QTest::addColumn<QStringList>("rowsA");
    QTest::addColumn<QStringList>("rowsB");
    QTest::addColumn<QStringList>("rowsShape");

    const QStringList a{"alpha", "Gamma"};
    const QStringList b{"Beta"};
    const QStringList shape{"Square", "edges [Int32]", "closed [Boolean]"};

    // A plain character comparison would put the capital B before alpha, at row 0. Without regard
    // to case Beta belongs between alpha and Gamma, at row 1.
    QTest::newRow("add below an expanded folder, case-insensitive place")
        << Change([] {
               child(findNode(user(1)), 1, user(13), QStringLiteral("Beta"), Organizes, ns0(58));
               return user(13);
           })
        << QStringList{"insert A 1", "layout"} << QStringList{"alpha", "Beta", "Gamma"} << b << shape;
    // One call with the moved node's id has to correct both parents. Gamma leaves row 1 of A and
    // comes in behind Beta, as row 1 of B, and the layout signal follows once for the two steps.
    QTest::newRow("move from A to B") << Change([] {
        removeReference(findNode(user(1)), findNode(user(12)), Organizes);
        reference(findNode(user(2)), findNode(user(12)), Organizes);
        return user(12);
    }) << QStringList{"remove A 1", "insert B 1", "layout"}
                                      << QStringList{"alpha"} << QStringList{"Beta", "Gamma"} << shape;
    // The node is gone when updateNode() runs, so the model has to find the stale row from the id
    // alone.
    QTest::newRow("delete") << Change([] {
        delete findNode(user(11));
        return user(11);
    }) << QStringList{"remove A 0", "layout"} << QStringList{"Gamma"} << b << shape;
    // C has a row, but its children were not read yet. There is nothing to insert, and the layout
    // signal is the only sign of the change; c2 appears when C is read.
    QTest::newRow("parent never expanded") << Change([] {
        child(findNode(user(3)), 1, user(32), QStringLiteral("c2"), Organizes, ns0(58));
        return user(32);
    }) << QStringList{"layout"} << a << b << shape;
    // c1 lies below the unread folder C and has no row, so neither the new node nor its parent is
    // in the tree and no signal may come.
    QTest::newRow("no row of the node or its parents") << Change([] {
        child(findNode(user(31)), 1, user(33), QStringLiteral("deep"), Organizes, ns0(58));
        return user(33);
    }) << QStringList() << a << b << shape;
    QTest::newRow("a node that never existed") << Change([] { return user(999); }) << QStringList() << a << b
                                               << shape;
    // Before the change Square is row 0 and the two fields are rows 1 and 2. The fields are
    // removed from the end, 2 and then 1, so that a removal does not move a row still to be
    // removed. The three new fields go in at 0, 1 and 2, which leaves Square behind them.
    QTest::newRow("changed structure definition") << Change([] {
        setFields(asDataType(findNode(user(3001))), {{QStringLiteral("width"), ns0(7)},
                                                     {QStringLiteral("height"), ns0(7)},
                                                     {QStringLiteral("label"), ns0(12)}});
        return user(3001);
    }) << QStringList{"remove Shape 2", "remove Shape 1", "insert Shape 0", "insert Shape 1", "insert Shape 2",
                      "layout"}
       << a << b << QStringList{"width [UInt32]", "height [UInt32]", "label [String]", "Square"};
    QTest::newRow("the folder itself gets a child") << Change([] {
        child(findNode(user(2)), 1, user(22), QStringLiteral("zeta"), Organizes, ns0(58));
        return user(2);
    }) << QStringList{"insert B 1", "layout"} << a << QStringList{"Beta", "zeta"} << shape;
    // Extra sorts before Objects and becomes top row 0. A and B send nothing because their
    // children are unchanged, while the fields of Shape are taken out and put back even though
    // they are the same, this time in front of Square.
    QTest::newRow("a new top row") << Change([] {
        child(findNode(ns0(84)), 1, user(4), QStringLiteral("Extra"), Organizes, ns0(61));
        return user(4);
    // Every fetched row below is read again, the structure's fields too.
    }) << QStringList{"insert <top> 0", "remove Shape 2", "remove Shape 1", "insert Shape 0", "insert Shape 1",
                      "layout"}
       << a << b << QStringList{"edges [Int32]", "closed [Boolean]", "Square"};
}

void TestInformationModelUpdates::updateNode()
{
    using Change = std::function<UaNodeId()>;
    QFETCH(Change, change);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, rowsA);
    QFETCH(QStringList, rowsB);
    QFETCH(QStringList, rowsShape);

    buildFolders();
    // No model tester here: it would expand the row that must stay unexpanded.
    UaInformationModel model(findNode(ns0(84)));
    QVERIFY(pathRow(model, QStringLiteral("Objects/A")).isValid());
    QVERIFY(pathRow(model, QStringLiteral("Objects/B")).isValid());
    const QModelIndex shapeRow = pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/Shape"));
    QVERIFY(shapeRow.isValid());
    const QPersistentModelIndex cRow = childRow(model, pathRow(model, QStringLiteral("Objects")), "C");
    QVERIFY(model.canFetchMore(cRow));

    SignalLog log(&model);
    const UaNodeId changed = change();
    model.updateNode(changed);
    // Compared before the pathRow() calls below, which may read further rows and would add to the
    // list.
    QCOMPARE(log.entries(), expected);
    QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Objects/A"))), rowsA);
    QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Objects/B"))), rowsB);
    QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/Shape"))),
             rowsShape);
    // The folder that was never expanded fills itself from the references.
    QVERIFY(cRow.isValid());
    QVERIFY(model.canFetchMore(cRow));
}

void TestInformationModelUpdates::updateKeepsPersistentIndexes()
{
    buildFolders();
    UaInformationModel model(findNode(ns0(84)));
    // Gamma starts at row 1, behind alpha. Inserting beta moves it to 2, and deleting alpha moves
    // it back to 1. The persistent index follows only because the model announces each row it
    // inserts or removes; after a reset both indexes would be invalid.
    const QPersistentModelIndex gamma = pathRow(model, QStringLiteral("Objects/A/Gamma"));
    const QPersistentModelIndex alpha = pathRow(model, QStringLiteral("Objects/A/alpha"));
    child(findNode(user(1)), 1, user(13), QStringLiteral("beta"), Organizes, ns0(58));
    model.updateNode(user(13));
    QCOMPARE(gamma.row(), 2);
    QCOMPARE(gamma.data().toString(), QStringLiteral("Gamma"));
    delete findNode(user(11));
    model.updateNode(user(11));
    QVERIFY(!alpha.isValid());
    QCOMPARE(gamma.row(), 1);
}

void TestInformationModelUpdates::findItemsOfContainedStructures()
{
    // T is a field of S1, S1 a field of S2; S2's row lies below Holder.
    structure(user(3101), QStringLiteral("T"), ns0(22), {{QStringLiteral("v"), ns0(6)}});
    structure(user(3102), QStringLiteral("S1"), ns0(22), {{QStringLiteral("t"), user(3101)}});
    structure(user(3104), QStringLiteral("Holder"), ns0(22), {{QStringLiteral("w"), ns0(6)}});
    structure(user(3103), QStringLiteral("S2"), user(3104), {{QStringLiteral("s"), user(3102), 1}});
    UaInformationModel model(findNode(ns0(84)));
    // Reads Structure as a row but not what lies below it. findItems() looks only at rows already
    // read, so T is registered and still not found.
    pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType"));
    QVERIFY(model.findItems(user(3101)).isEmpty());

    auto names = [&model](const UaNodeId& id) {
        QStringList result;
        for (const UaInformationModelNode* item : model.findItems(id))
            result.append(item->node()->displayName().text());
        return result;
    };
    TraceCapture trace(3);
    const QModelIndex structureRow = pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure"));
    QVERIFY(structureRow.isValid());
    // S1 is found because it has a field of type T. S2 also holds T, but its row below Holder has
    // not been read yet.
    QCOMPARE(names(user(3101)), (QStringList{"T", "S1"}));
    QCOMPARE(trace.lines(3), QStringList());
    // Now S2 has a row. It holds T only by way of S1, and this find writes a trace line, whereas
    // finding S1, which holds T directly, wrote none.
    pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/Holder"));
    QCOMPARE(names(user(3101)), (QStringList{"T", "S1", "S2"}));
    QCOMPARE(trace.lines(3), QStringList{"Found node S2"});
    QCOMPARE(names(user(3102)), (QStringList{"S1", "S2"}));
    QCOMPARE(names(user(3103)), QStringList{"S2"});
    // T, S1 and Holder derive from Structure and are not listed: the search follows fields, not
    // subtypes.
    QCOMPARE(names(ns0(22)), QStringList{"Structure"});
}

void TestInformationModelUpdates::indexFromItem()
{
    buildFolders();
    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex gammaRow = pathRow(model, QStringLiteral("Objects/A/Gamma"));
    const QList<UaInformationModelNode*> items = model.findItems(user(12));
    QCOMPARE(items.size(), 1);
    const QModelIndex index = model.indexFromItem(items.first());
    QCOMPARE(index, gammaRow);
    // Two steps lead from Gamma over A to Objects. The parent of Objects is the invalid index, so
    // the root node itself is not shown as a row.
    QModelIndex up = index;
    for (int step = 0; step < 2; ++step) {
        up = up.parent();
        QVERIFY(up.isValid());
    }
    QCOMPARE(up.data().toString(), QStringLiteral("Objects"));
    QVERIFY(!up.parent().isValid());
    QVERIFY(!model.indexFromItem(nullptr).isValid());
    QCOMPARE(model.itemFromIndex(model.indexFromItem(model.rootItem())), model.rootItem());
}

void TestInformationModelUpdates::deletedNodesAreNeverRead()
{
    buildFolders();
    RoDidiNode* gamma = findNode(user(12));
    child(gamma, 1, user(121), QStringLiteral("GammaChild"), HasComponent, ns0(58));
    UaInformationModel model(findNode(ns0(84)));
    // The tester checks the model again whenever it sends a signal, and in fatal mode a broken
    // rule ends the program. It also reads rows on its own, which suits this test because
    // everything is to be expanded anyway.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    expandAll(model, pathRow(model, QStringLiteral("Objects")), 4);
    expandAll(model, pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/Shape")), 2);
    const QPersistentModelIndex gammaRow = pathRow(model, QStringLiteral("Objects/A/Gamma"));
    const QPersistentModelIndex belowRow = pathRow(model, QStringLiteral("Objects/A/Gamma/GammaChild"));
    const QPersistentModelIndex fieldRow = pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/Shape/edges [Int32]"));
    QVERIFY(gammaRow.isValid() && belowRow.isValid() && fieldRow.isValid());

    // The nodes go without a call of updateNode(), so their rows stay in the tree and point at
    // nothing. The loop below asks such rows what a view would ask.
    delete findNode(user(121));
    delete gamma;
    delete findNode(user(3001));
    for (const QPersistentModelIndex& row : {gammaRow, belowRow}) {
        // A row without its node has no text and no tooltip, shows the icon of a field and can be
        // selected but is not enabled. A field row is different: it keeps its text after its
        // structure is deleted.
        QCOMPARE(row.data().toString(), QString());
        QCOMPARE(row.data(Qt::ToolTipRole), QVariant());
        QCOMPARE(iconKey(row.data(Qt::DecorationRole)), NodeIcons::fieldIcon().cacheKey());
        QCOMPARE(model.flags(row), Qt::ItemIsSelectable);
        QVERIFY(!model.hasChildren(row) || model.rowCount(row) > 0);
        model.fetchMore(row);
        model.canFetchMore(row);
        QVERIFY(row.parent().isValid());
    }
    QCOMPARE(fieldRow.data().toString(), QStringLiteral("edges [Int32]"));
    QVERIFY(model.findItems(user(12)).isEmpty());
    QVERIFY(model.findItems(user(3001)).isEmpty());
    QCOMPARE(model.indexFromItem(static_cast<UaInformationModelNode*>(gammaRow.internalPointer())), QModelIndex(gammaRow));
    expandAll(model, QModelIndex(), 6);

    // Updating a NodeId that names nothing drops every row whose node is gone.
    model.updateNode(user(12));
    QVERIFY(!gammaRow.isValid());
    QVERIFY(!belowRow.isValid());
    // The fields belonged to Shape, whose id was not passed. One update therefore clears all rows
    // left without a node, not only those of the id it was given.
    QVERIFY(!fieldRow.isValid());
    QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Objects/A"))), QStringList{"alpha"});
    QVERIFY(!pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/Shape")).isValid());

    // The whole tree goes with its root.
    delete findNode(ns0(84));
    model.updateNode(ns0(84));
    model.rebuild();
    QCOMPARE(model.rowCount(), 0);
}

// cycle names the rows met going down from path, again and again. Below X1 comes X2, then X1, then
// X2 and so on without end, so the model may read only as deep as it is asked to.
void TestInformationModelUpdates::loopsEnd_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("Organizes") << "Objects/X1" << QStringList{"X2", "X1"};
    QTest::newRow("HasComponent") << "Objects/P1" << QStringList{"P2", "P1"};
    QTest::newRow("through a declaration") << "Types/ObjectTypes/BaseObjectType/LoopType/D1"
                                           << QStringList{"D2", "D1"};
}

void TestInformationModelUpdates::loopsEnd()
{
    QFETCH(QString, path);
    QFETCH(QStringList, cycle);

    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* x1 = child(objects, 1, user(1), QStringLiteral("X1"), Organizes, ns0(61));
    RoDidiNode* x2 = child(x1, 1, user(2), QStringLiteral("X2"), Organizes, ns0(61));
    reference(x2, x1, Organizes);
    RoDidiNode* p1 = child(objects, 1, user(3), QStringLiteral("P1"), HasComponent, ns0(58));
    RoDidiNode* p2 = child(p1, 1, user(4), QStringLiteral("P2"), HasComponent, ns0(58));
    reference(p2, p1, HasComponent);
    // Declarations that are each other's declaration and children.
    RoDidiNode* loopType = node(RoDidiNode::ObjectType, user(1001), QStringLiteral("LoopType"));
    subtype(ns0(58), loopType);
    RoDidiNode* d1 = declaration(loopType, 1, user(5), QStringLiteral("D1"), HasComponent, ns0(58), ns0(78));
    RoDidiNode* d2 = declaration(d1, 1, user(6), QStringLiteral("D2"), HasComponent, ns0(58), ns0(78));
    reference(d2, d1, HasComponent);
    d1->setInstanceDeclaration(d2);
    d2->setInstanceDeclaration(d1);

    UaInformationModel model(findNode(ns0(84)));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex start = pathRow(model, path);
    QVERIFY(start.isValid());
    expandAll(model, start, 30);
    QModelIndex deepest = start;
    // Each level must have exactly one row, and the names alternate: an even level shows the first
    // name of the cycle, an odd level the second.
    for (int level = 0; level < 30; ++level) {
        QCOMPARE(model.rowCount(deepest), 1);
        deepest = model.index(0, 0, deepest);
        QCOMPARE(deepest.data().toString(), cycle.at(level % 2));
    }
    const UaNodeId cycleNode = static_cast<UaInformationModelNode*>(start.internalPointer())->node()->nodeId();
    // The chain has 31 rows, the start and 30 levels below it. The start node appears at depths 0,
    // 2, 4 and so on to 30, which makes 16 rows.
    QCOMPARE(model.findItems(cycleNode).size(), 16);
    model.updateNode(cycleNode);
    model.updateNode(user(2));
    QVERIFY(model.findItems(cycleNode).size() >= 1);
    // D1 and D2 name each other as declaration, so a search along declarations would go round for
    // ever. The result does not matter; the call only has to return.
    NodeIcons::classIconPath(d1);
    deepest.data(Qt::DecorationRole);
    QCOMPARE(rowTexts(model, pathRow(model, path)), QStringList{cycle.first()});
}

void TestInformationModelUpdates::filterOverCycles_data()
{
    QTest::addColumn<bool>("withShownNode");
    QTest::newRow("no shown node in the cycle") << false;
    QTest::newRow("a shown node below the cycle") << true;
}

void TestInformationModelUpdates::filterOverCycles()
{
    QFETCH(bool, withShownNode);
    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* x1 = child(objects, 1, user(1), QStringLiteral("X1"), Organizes, ns0(61));
    RoDidiNode* x2 = child(x1, 1, user(2), QStringLiteral("X2"), Organizes, ns0(61));
    RoDidiNode* x3 = child(x2, 1, user(3), QStringLiteral("X3"), Organizes, ns0(61));
    reference(x3, x1, Organizes);
    reference(x2, x1, Organizes);
    if (withShownNode)
        child(x3, 1, UaNodeId(7, 2), QStringLiteral("Shown"), Organizes, ns0(58));
    child(objects, 1, UaNodeId(8, 2), QStringLiteral("Other"), Organizes, ns0(58));

    UaInformationModel model(findNode(ns0(84)));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Only namespace 2 passes the filter. X1, X2 and X3 are in namespace 1 and stay visible only
    // as a way to a shown node, so the search below X1 has to end although X2 and X3 both lead
    // back to X1.
    model.setNamespaceFilter(true, {2});
    const QModelIndex objectsRow = pathRow(model, QStringLiteral("Objects"));
    QCOMPARE(rowTexts(model, objectsRow), withShownNode ? (QStringList{"Other", "X1"}) : QStringList{"Other"});
    if (withShownNode) {
        expandAll(model, objectsRow, 12);
        // X1 passes the filter again below X3, because Shown can be reached from it there as well.
        QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Objects/X1/X2/X3"))), (QStringList{"Shown", "X1"}));
    }
    // The answers are asked again after an update.
    delete findNode(UaNodeId(8, 2));
    model.updateNode(UaNodeId(8, 2));
    // Other was the only node of namespace 2 when the cycle has none, so the list becomes empty;
    // with Shown in the cycle, X1 remains.
    QCOMPARE(rowTexts(model, objectsRow), withShownNode ? QStringList{"X1"} : QStringList());
}

QUORVELLE_TEST_MAIN(TestInformationModelUpdates)
#include "tst_informationmodelupdates.moc"
