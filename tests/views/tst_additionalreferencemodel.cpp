// The check-box tree of the additional-references dialog over the base model,
// DI, Machinery and a small user family: which rows it shows, which start
// ticked and which stay locked for each reference type, and how a type
// switch and the check-state role change the ticks.

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "instancedialogsfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "views/uainformationmodeladditionalreference.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace InstanceDialogsFixture;

namespace {

// Builds the reference tree model for a source node and a reference type, then compares its rows
// as short texts of tick and lock state. The helpers turn an index, a path or the whole tree into
// such texts, and checked nodes into names. Most cases start from the node this function looks up,
// shown as Plant/Line. The base models are loaded once, while the user family is built again
// before each test function and data row, so the node is looked up on each call instead of being
// kept in a pointer.
RoDidiNode* line()
{
    return userNode(5102);
}

// "x" ticked, "o" not; "!" in front when the row cannot be changed.
QString state(const QAbstractItemModel& model, const QModelIndex& row)
{
    // The lock is read from the flags, the tick from the data. A partially checked row, or one
    // that returns no check state at all, reads as "o", since only Qt::Checked counts.
    const bool fixed = !(model.flags(row) & Qt::ItemIsUserCheckable);
    const bool ticked = model.data(row, Qt::CheckStateRole).toInt() == Qt::Checked;
    return QString::fromLatin1(fixed ? "!" : "") + QString::fromLatin1(ticked ? "x" : "o");
}

QString stateAt(UaInformationModelAdditionalReference& model, const QString& path)
{
    // A path that leads nowhere gives its own text, so a failed comparison tells an absent row
    // from one that is there but unticked.
    const QModelIndex row = TreeFixture::pathRow(model, path);
    return row.isValid() ? state(model, row) : QStringLiteral("no row");
}

// Every row below the parent as "path state", depth first.
QStringList allRows(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(),
                    const QString& prefix = QString())
{
    // The path grows with the recursion: below "Plant" the prefix is "Plant/", which makes the
    // child "Plant/Line". The descent ends only where the model reports no rows, so a model that
    // repeated its ancestors would never let this return.
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex row = model.index(r, 0, parent);
        const QString path = prefix + row.data().toString();
        rows.append(path + QLatin1Char(' ') + state(model, row));
        rows += allRows(model, row, path + QLatin1Char('/'));
    }
    return rows;
}

QStringList names(const QList<QPointer<RoDidiNode>>& nodes)
{
    // A node deleted since the list was made leaves a null QPointer. It is written as "-" so that
    // the other names keep their positions.
    QStringList result;
    for (const QPointer<RoDidiNode>& node : nodes)
        result.append(node ? node->browseName().name() : QStringLiteral("-"));
    return result;
}

} // namespace

class TestAdditionalReferenceModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void marks_data();
    void marks();
    void theFamilyAlone();
    void aDeclarationShowsItsType();
    void switchingTheType();
    void checkStateRole_data();
    void checkStateRole();
    void modelParentLoop();
};

void TestAdditionalReferenceModel::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, since they all need the
    // loaded models.
    QVERIFY(loadModels());
}

void TestAdditionalReferenceModel::init()
{
    buildReferenceFamily();
}

void TestAdditionalReferenceModel::marks_data()
{
    QTest::addColumn<quint32>("referenceType");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");

    // A data column takes only values of exactly its declared type, so the identifiers become
    // quint32 before they are streamed in. marks() makes namespace 0 node ids of them with ns0().
    const quint32 component = StandardNodeIds::HasComponent;
    const quint32 organizes = StandardNodeIds::Organizes;
    // The source cannot be ticked as its own target: its row is shown to complete the tree but
    // stays locked and empty, whatever the type.
    QTest::newRow("own row") << component << "Plant/Line" << "!o";
    QTest::newRow("own row, organizes") << organizes << "Plant/Line" << "!o";
    QTest::newRow("component below the source locked") << component << "Plant/Line/Motor" << "!x";
    QTest::newRow("component that is also organized stays locked") << component << "Plant/Line/Belt" << "!x";
    // Pump is already a component of the source but has another model parent, so its tick can be
    // taken away, unlike those of Motor and Belt.
    QTest::newRow("component of another model parent") << component << "Plant/Pump" << "x";
    QTest::newRow("unreferenced sibling") << component << "Plant/Valve" << "o";
    QTest::newRow("top row") << component << "Plant" << "o";
    // Belt has both references to the source. For Organizes its tick can be changed, as the
    // component reference remains; Cover in the next row has nothing but Organizes and is locked.
    QTest::newRow("organized and a component: unlocked") << organizes << "Plant/Line/Belt" << "x";
    QTest::newRow("organized alone: locked") << organizes << "Plant/Line/Cover" << "!x";
    QTest::newRow("organizes: a component is no tick") << organizes << "Plant/Line/Motor" << "o";
    QTest::newRow("property below the source locked") << quint32(StandardNodeIds::HasProperty) << "Plant/Line/Speed"
                                                       << "!x";
    QTest::newRow("non-hierarchical below the source") << quint32(StandardNodeIds::HasEventSource) << "Plant/Line/Motor" << "x";
}

void TestAdditionalReferenceModel::marks()
{
    QFETCH(quint32, referenceType);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    UaInformationModelAdditionalReference model(line(), ns0(referenceType));
    // The tester checks the model's structure as soon as it is constructed and reports any breach
    // as a failure of the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(stateAt(model, row), expected);
}

void TestAdditionalReferenceModel::theFamilyAlone()
{
    UaInformationModelAdditionalReference model(line(), StandardIds::hasComponent());
    // One top row; Far, organized by the source without a model parent, is
    // not in the family.
    QCOMPARE(model.rowCount(), 1);
    // The whole tree is compared, so a surplus row fails as well as a wrong mark. Cover and Speed
    // are below the source but not its components, hence unticked and free.
    QCOMPARE(allRows(model),
             QStringList({"Plant o", "Plant/Line !o", "Plant/Line/Motor !x", "Plant/Line/Belt !x",
                          "Plant/Line/Cover o", "Plant/Line/Speed o", "Plant/Pump x", "Plant/Valve o"}));
    // A parent before its children.
    QCOMPARE(names(model.checkedNodes()), QStringList({"Motor", "Belt", "Pump"}));
}

void TestAdditionalReferenceModel::aDeclarationShowsItsType()
{
    // The source here is Torque, the row locked as its own. Its ancestors are followed through
    // Drive up to MachineType, which becomes the top row.
    UaInformationModelAdditionalReference model(userNode(6110), StandardIds::hasComponent());
    QCOMPARE(allRows(model), QStringList({"MachineType o", "MachineType/Drive o", "MachineType/Drive/Torque !o"}));
}

void TestAdditionalReferenceModel::switchingTheType()
{
    UaInformationModelAdditionalReference model(line(), StandardIds::hasComponent());
    // Valve is ticked by hand while Pump's tick comes from its reference. After the switch Pump
    // loses its tick and Valve keeps it.
    QVERIFY(model.setData(TreeFixture::pathRow(model, QStringLiteral("Plant/Valve")), Qt::Checked,
                          Qt::CheckStateRole));
    model.setReferenceType(StandardIds::hasProperty());
    QCOMPARE(model.referenceType(), StandardIds::hasProperty());
    // The components' ticks and locks go, the property's come, the hand tick
    // stays.
    QCOMPARE(allRows(model),
             QStringList({"Plant o", "Plant/Line !o", "Plant/Line/Motor o", "Plant/Line/Belt o",
                          "Plant/Line/Cover o", "Plant/Line/Speed !x", "Plant/Pump o", "Plant/Valve x"}));

    // Clearing takes away the hand tick on Valve but not the locked one on Speed. Ticking node
    // 5104 then brings Valve back, and unticking 6101 leaves Speed in the list.
    model.uncheckAll();
    QCOMPARE(names(model.checkedNodes()), QStringList({"Speed"}));
    model.setNodeChecked(userNode(5104), true);
    model.setNodeChecked(userNode(6101), false);
    QCOMPARE(names(model.checkedNodes()), QStringList({"Speed", "Valve"}));
}

void TestAdditionalReferenceModel::checkStateRole_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("expected");

    // The numbers are those of Qt::CheckState: 2 checked, 1 partially checked, 0 unchecked. Pump
    // starts ticked and unlocked, so values 1 and 0 show as a change to "o".
    QTest::newRow("checked ticks") << QVariant(2) << int(Qt::CheckStateRole) << true << "x";
    QTest::newRow("partially checked unticks") << QVariant(1) << int(Qt::CheckStateRole) << true << "o";
    QTest::newRow("unchecked unticks") << QVariant(0) << int(Qt::CheckStateRole) << true << "o";
    QTest::newRow("another role") << QVariant(2) << int(Qt::EditRole) << false << "x";
}

void TestAdditionalReferenceModel::checkStateRole()
{
    QFETCH(QVariant, value);
    QFETCH(int, role);
    QFETCH(bool, accepted);
    QFETCH(QString, expected);
    UaInformationModelAdditionalReference model(line(), StandardIds::hasComponent());
    const QModelIndex pump = TreeFixture::pathRow(model, QStringLiteral("Plant/Pump"));
    QCOMPARE(model.setData(pump, value, role), accepted);
    QCOMPARE(state(model, pump), expected);
    // An invalid index is refused for writing and gives an invalid variant for reading.
    QVERIFY(!model.setData(QModelIndex(), 2, Qt::CheckStateRole));
    QVERIFY(!model.data(QModelIndex(), Qt::CheckStateRole).isValid());
}

void TestAdditionalReferenceModel::modelParentLoop()
{
    buildModelParentLoop();
    // X and Y are each other's model parent, and the source is X. The climb has to stop at Y, and
    // the way down must not enter Y again, or allRows() would recurse without end.
    UaInformationModelAdditionalReference model(userNode(5911), StandardIds::hasComponent());
    // Y is X's top model parent here; Y below X is not entered again.
    QCOMPARE(allRows(model), QStringList({"Y !x", "Y/X !o"}));
}

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included after the class.
QUORVELLE_TEST_MAIN(TestAdditionalReferenceModel)
#include "tst_additionalreferencemodel.moc"
