// The optional-children tree over DI's TopologyElementType, ComponentType and
// DeviceType and a small user type below DeviceType: which declarations it
// lists, the states they start in from the paths chosen last time, how a
// check follows down, up and across the top rows, and what it hands back.

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "instancedialogsfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "views/uainformationmodeloptional.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace InstanceDialogsFixture;

namespace {

// The first three numbers are used with the DI namespace and the last two with the user namespace,
// so a number means a node only together with di() or user().
const quint32 TopologyElementType = 1001;
const quint32 ComponentType = 15063;
const quint32 DeviceType = 1002;
const quint32 PumpType = 1301;
const quint32 PlainType = 1302;

// PumpType (1301) below DeviceType: the Mandatory Frame (5301) holding the
// Mandatory Drive (5302, with the Optional Temperature 6301 and the
// Mandatory Speed 6302) and the Optional Cover (5303, with the Mandatory
// Bolt 6303); its own Optional ManufacturerUri (6304); the OptionalPlaceholder
// Method <Action> (7301) and Object <Part> (5304); Shared (5305), organized by
// PumpType but a model child of Frame. PlainType (1302) only has the
// Mandatory Base (5306).
void buildTypes()
{
    // The same ids are declared again for each test, so the nodes of the test before have to go
    // first.
    clearUserModel();
    const UaNodeId component = StandardIds::hasComponent();
    const UaNodeId object = ns0(StandardNodeIds::BaseObjectType);
    const UaNodeId variable = ns0(StandardNodeIds::BaseDataVariableType);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    const UaNodeId optionalPlaceholder = ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
    RoDidiNode* pump = TreeFixture::node(RoDidiNode::ObjectType, user(PumpType), QStringLiteral("PumpType"));
    TreeFixture::subtype(di(DeviceType), pump);
    // Declares a child in the user namespace and joins it by HasComponent, whatever its class.
    // Objects and Variables get the matching base type as type definition; a Method has none and
    // passes a null id.
    auto declare = [&](RoDidiNode* parent, int nodeClass, quint32 id, const char* name, const UaNodeId& rule) {
        const UaNodeId type = nodeClass == RoDidiNode::Object ? object
                              : nodeClass == RoDidiNode::Variable ? variable
                                                                  : UaNodeId();
        return TreeFixture::declaration(parent, nodeClass, user(id), QString::fromLatin1(name), component, type, rule);
    };
    RoDidiNode* frame = declare(pump, RoDidiNode::Object, 5301, "Frame", mandatory);
    RoDidiNode* drive = declare(frame, RoDidiNode::Object, 5302, "Drive", mandatory);
    declare(drive, RoDidiNode::Variable, 6301, "Temperature", optional);
    declare(drive, RoDidiNode::Variable, 6302, "Speed", mandatory);
    RoDidiNode* cover = declare(frame, RoDidiNode::Object, 5303, "Cover", optional);
    declare(cover, RoDidiNode::Variable, 6303, "Bolt", mandatory);
    RoDidiNode* uri = declare(pump, RoDidiNode::Variable, 6304, "ManufacturerUri", optional);
    // The BrowseName moves to the DI namespace and so equals that of the inherited
    // ManufacturerUri. Overriding goes by the qualified name: with the user namespace this would
    // be a second, unrelated child.
    uri->setBrowseName(UaQualifiedName(QStringLiteral("ManufacturerUri"), diNamespace()));
    declare(pump, RoDidiNode::Method, 7301, "<Action>", optionalPlaceholder);
    declare(pump, RoDidiNode::Object, 5304, "<Part>", optionalPlaceholder);
    RoDidiNode* shared = declare(frame, RoDidiNode::Object, 5305, "Shared", optional);
    // Shared now has two parents, Frame by HasComponent and PumpType by Organizes. The tree must
    // list it once, below Frame.
    TreeFixture::reference(pump, shared, StandardIds::organizes());

    RoDidiNode* plain = TreeFixture::node(RoDidiNode::ObjectType, user(PlainType), QStringLiteral("PlainType"));
    TreeFixture::subtype(ns0(StandardNodeIds::BaseObjectType), plain);
    declare(plain, RoDidiNode::Object, 5306, "Base", mandatory);
}

RoDidiNode* typeNode(const QString& name)
{
    // Names that are not tested for here end at PumpType, so a misspelled type in a data row does
    // not fail by itself but runs on the wrong type.
    if (name == QLatin1String("TopologyElementType"))
        return diNode(TopologyElementType);
    if (name == QLatin1String("ComponentType"))
        return diNode(ComponentType);
    if (name == QLatin1String("DeviceType"))
        return diNode(DeviceType);
    if (name == QLatin1String("PlainType"))
        return userNode(PlainType);
    return userNode(PumpType);
}

// "Drive/Speed" as a browse path: DI's names, the user model's where it has
// the element.
QList<UaQualifiedName> path(const QString& text)
{
    QList<UaQualifiedName> names;
    for (const QString& part : text.split(QLatin1Char('/'))) {
        // The namespace is chosen by the text of the name alone. A new declaration in the user
        // model has to be added to this list, or its path is built with the DI namespace and
        // matches nothing. ManufacturerUri is left out because buildTypes gives it a DI name.
        static const QStringList userNames{"Frame", "Drive", "Temperature", "Speed", "Cover", "Bolt",
                                           "<Action>", "<Part>", "Shared", "Alpha", "Beta"};
        names.append(UaQualifiedName(part, userNames.contains(part) ? userNamespace() : diNamespace()));
    }
    return names;
}

QList<QList<UaQualifiedName>> paths(const QStringList& texts)
{
    QList<QList<UaQualifiedName>> result;
    for (const QString& text : texts)
        result.append(path(text));
    return result;
}

QStringList pathTexts(const OptionalPathMap& map)
{
    // The texts keep the order of the map but drop the namespaces, so they show the order and the
    // depth of the paths, not which model a name belongs to.
    QStringList texts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QStringList parts;
        for (const UaQualifiedName& name : it.key().names)
            parts.append(name.name());
        texts.append(parts.join(QLatin1Char('/')));
    }
    return texts;
}

// "x" checked, "~" partially, "o" unchecked, "-" no state; "!" in front when
// the row offers no check box; "no row" when the path shows nothing.
QString state(UaInformationModelOptional& model, const QString& row)
{
    const QModelIndex index = TreeFixture::pathRow(model, row);
    if (!index.isValid())
        return QStringLiteral("no row");
    // The state is read before the flags because the two are independent: a Mandatory row has a
    // state but may offer no check box. Speed below a Mandatory Drive reads "!x", and Locked below
    // an unchosen Lock reads "!o".
    const QVariant check = model.data(index, Qt::CheckStateRole);
    QString text = !check.isValid()                        ? QStringLiteral("-")
                   : check.toInt() == Qt::Checked          ? QStringLiteral("x")
                   : check.toInt() == Qt::PartiallyChecked ? QStringLiteral("~")
                                                           : QStringLiteral("o");
    return (model.flags(index) & Qt::ItemIsUserCheckable) ? text : QLatin1Char('!') + text;
}

// Clicks the check box of the row as a view does: the next state of a two-
// state box, or checked for a partially checked one.
void click(UaInformationModelOptional& model, const QString& row)
{
    const QModelIndex index = TreeFixture::pathRow(model, row);
    // A failing check in a helper returns from the helper only. The test is marked as failed, but
    // its caller goes on with the next row.
    QVERIFY2(index.isValid(), qPrintable(row));
    QVERIFY(model.flags(index) & Qt::ItemIsUserCheckable);
    // Checked goes to unchecked, while unchecked and partially checked both go to checked. Two
    // clicks on a partially checked row therefore check it and then uncheck it.
    const int next = model.data(index, Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    QVERIFY(model.setData(index, next, Qt::CheckStateRole));
}

// Joins the BrowseName and the node id, because the same BrowseName can be declared by several
// types and only the id tells which declaration was handed back.
QStringList names(const QList<RoDidiNode*>& nodes)
{
    QStringList result;
    for (const RoDidiNode* node : nodes)
        result.append(node->browseName().name() + QLatin1Char('@') + node->nodeId().toShortString());
    return result;
}

} // namespace

class TestOptionalChildrenModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void topRows();
    void states_data();
    void states();
    void untouchedGivesThePathsBack();
    void theTypesOwnDeclarationWins();
    void noOptionalChildren();
    void subtypeLoop();
    void modelParentLoop();
};

// The models are loaded once for the whole run, as the tests only read them; the user types on top
// are rebuilt by init().
void TestOptionalChildrenModel::initTestCase()
{
    QVERIFY(loadModels());
}

// Runs before each test function and each data row, so the nodes that the loop tests add meet a
// fresh set of user types.
void TestOptionalChildrenModel::init()
{
    buildTypes();
}

void TestOptionalChildrenModel::topRows()
{
    UaInformationModelOptional model(typeNode(QStringLiteral("PumpType")), {});
    // The tester checks the model's indexes, parents and row counts when it is built and on later
    // signals. In this mode a violation fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One top row stands for each type in the chain, from the base type down to the type asked
    // for.
    QCOMPARE(TreeFixture::rowTexts(model, QModelIndex()),
             QStringList({"BaseObjectType", "TopologyElementType", "ComponentType", "DeviceType", "PumpType"}));
    // Top rows group the declarations and are no choice themselves: they offer no check box, hold
    // no state and refuse to be given one.
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex top = model.index(r, 0);
        QVERIFY(!(model.flags(top) & Qt::ItemIsUserCheckable));
        QVERIFY(!(model.flags(top) & Qt::ItemIsEnabled));
        QVERIFY(!model.data(top, Qt::CheckStateRole).isValid());
        QVERIFY(!model.setData(top, Qt::Checked, Qt::CheckStateRole));
    }
    // Placeholder Objects and Variables are no choice; a placeholder Method
    // is; a node merely organized from elsewhere is listed under its model
    // parent only.
    QCOMPARE(TreeFixture::rowTexts(model, TreeFixture::pathRow(model, QStringLiteral("PumpType"))),
             QStringList({"<Action>", "Frame", "ManufacturerUri"}));
    // Rows are sorted by name, not by declaration: Drive was declared before Cover. Shared appears
    // here, below its model parent, and not among the rows of PumpType above.
    QCOMPARE(TreeFixture::rowTexts(model, TreeFixture::pathRow(model, QStringLiteral("PumpType/Frame"))),
             QStringList({"Cover", "Drive", "Shared"}));
    // The rule for placeholders also holds for the declarations of the DI types and below the
    // first level.
    QCOMPARE(state(model, QStringLiteral("TopologyElementType/<GroupIdentifier>")), QStringLiteral("no row"));
    QCOMPARE(state(model, QStringLiteral("TopologyElementType/ParameterSet/<ParameterIdentifier>")),
             QStringLiteral("no row"));
    QCOMPARE(state(model, QStringLiteral("DeviceType/<CPIdentifier>")), QStringLiteral("no row"));
}

void TestOptionalChildrenModel::states_data()
{
    // The paths in selected are relative to the type, as they are kept from one run to the next.
    // Those in clicks and rows begin with a top row. The entries of rows and expected belong
    // together by position.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");

    const QString tet = QStringLiteral("TopologyElementType");
    // Locked and InitLock are Mandatory within the Optional Lock. They offer no choice of their
    // own and follow Lock, so they are unchecked as long as it is.
    QTest::newRow("not chosen: unchecked with its mandatory children")
        << tet << QStringList() << QStringList()
        << QStringList{"TopologyElementType/Lock", "TopologyElementType/Lock/Locked",
                       "TopologyElementType/Lock/InitLock", "TopologyElementType/ParameterSet"}
        << QStringList{"o", "!o", "!o", "o"};
    QTest::newRow("chosen last time: checked")
        << tet << QStringList{"Lock"} << QStringList()
        << QStringList{"TopologyElementType/Lock", "TopologyElementType/Lock/Locked", "TopologyElementType/MethodSet"}
        << QStringList{"x", "!x", "o"};
    // A check reaches the Mandatory rows below although they offer no check box; the user changes
    // them through their parent.
    QTest::newRow("checking checks every row below")
        << tet << QStringList() << QStringList{"TopologyElementType/Lock"}
        << QStringList{"TopologyElementType/Lock", "TopologyElementType/Lock/RemainingLockTime",
                       "TopologyElementType/Lock/InitLock"}
        << QStringList{"x", "!x", "!x"};
    QTest::newRow("unchecking unchecks every row below")
        << tet << QStringList{"Lock"} << QStringList{"TopologyElementType/Lock"}
        << QStringList{"TopologyElementType/Lock", "TopologyElementType/Lock/LockingUser"} << QStringList{"o", "!o"};
    // DeviceType declares SerialNumber again as Mandatory, which settles it for the row below
    // ComponentType too. ProductCode is also declared in both but stays Optional, so both rows
    // remain a choice.
    QTest::newRow("overridden as Mandatory: no choice")
        << "DeviceType" << QStringList() << QStringList()
        << QStringList{"ComponentType/SerialNumber", "DeviceType/SerialNumber", "ComponentType/ProductCode",
                       "DeviceType/ProductCode"}
        << QStringList{"!x", "!x", "o", "o"};
    // Both rows have the same path below their top rows and so stand for one choice. If only the
    // clicked row changed, the tree would show two answers for one child.
    QTest::newRow("a check follows across the top rows")
        << "DeviceType" << QStringList() << QStringList{"DeviceType/ProductCode"}
        << QStringList{"ComponentType/ProductCode", "DeviceType/ProductCode"} << QStringList{"x", "x"};
    QTest::newRow("and back")
        << "DeviceType" << QStringList{"ProductCode"} << QStringList{"ComponentType/ProductCode"}
        << QStringList{"ComponentType/ProductCode", "DeviceType/ProductCode"} << QStringList{"o", "o"};
    // Temperature is unchecked, so the Mandatory Drive is only partly checked, and so is Frame
    // above it. Both keep a check box because it switches their optional descendants. Bolt is
    // Mandatory but sits below the unchosen Cover, hence "!o".
    QTest::newRow("mandatory row with optional descendants")
        << "PumpType" << QStringList() << QStringList()
        << QStringList{"PumpType/Frame", "PumpType/Frame/Drive", "PumpType/Frame/Drive/Temperature",
                       "PumpType/Frame/Drive/Speed", "PumpType/Frame/Cover", "PumpType/Frame/Cover/Bolt"}
        << QStringList{"~", "~", "o", "!x", "o", "!o"};
    // The click on the partly checked Drive selects Temperature and completes Drive. Frame stays
    // partial because Cover and Shared are still unchecked.
    QTest::newRow("mandatory row toggled on: its optional descendants come")
        << "PumpType" << QStringList() << QStringList{"PumpType/Frame/Drive"}
        << QStringList{"PumpType/Frame", "PumpType/Frame/Drive", "PumpType/Frame/Drive/Temperature",
                       "PumpType/Frame/Drive/Speed"}
        << QStringList{"~", "x", "x", "!x"};
    // Unchecking a Mandatory row cannot remove it. Temperature goes, Speed stays, and so Drive
    // returns to partial and not to unchecked.
    QTest::newRow("and off again: they go, the mandatory ones stay")
        << "PumpType" << QStringList() << QStringList{"PumpType/Frame/Drive", "PumpType/Frame/Drive"}
        << QStringList{"PumpType/Frame", "PumpType/Frame/Drive", "PumpType/Frame/Drive/Temperature",
                       "PumpType/Frame/Drive/Speed"}
        << QStringList{"~", "~", "o", "!x"};
    // Temperature, Cover and Shared are the optional rows below Frame. With all three chosen
    // nothing is left open, so both Drive and Frame are checked.
    QTest::newRow("every optional descendant chosen: the parents are checked")
        << "PumpType" << QStringList{"Frame/Drive/Temperature", "Frame/Cover", "Frame/Shared"} << QStringList()
        << QStringList{"PumpType/Frame", "PumpType/Frame/Drive", "PumpType/Frame/Cover/Bolt"}
        << QStringList{"x", "x", "!x"};
    // The change climbs from Temperature to Drive and on to Frame. Cover lies on another branch
    // and keeps its state.
    QTest::newRow("an optional descendant unchecked: its parents go partly")
        << "PumpType" << QStringList{"Frame/Drive/Temperature", "Frame/Cover", "Frame/Shared"}
        << QStringList{"PumpType/Frame/Drive/Temperature"}
        << QStringList{"PumpType/Frame", "PumpType/Frame/Drive", "PumpType/Frame/Cover"}
        << QStringList{"~", "~", "x"};
    QTest::newRow("a placeholder method is a choice")
        << "PumpType" << QStringList{"<Action>"} << QStringList() << QStringList{"PumpType/<Action>"}
        << QStringList{"x"};
}

void TestOptionalChildrenModel::states()
{
    QFETCH(QString, type);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    UaInformationModelOptional model(typeNode(type), paths(selected));
    // The clicks are made in order on one model and the rows are read after the last of them, so a
    // row shows the combined result.
    for (const QString& row : std::as_const(clicks))
        click(model, row);
    QStringList actual;
    for (const QString& row : std::as_const(rows))
        actual.append(state(model, row));
    QCOMPARE(actual, expected);
}

void TestOptionalChildrenModel::untouchedGivesThePathsBack()
{
    const QStringList chosen{"Lock", "ProductCode", "DeviceHealth", "Frame/Cover", "Frame/Drive/Temperature",
                             "<Action>"};
    UaInformationModelOptional model(typeNode(QStringLiteral("PumpType")), paths(chosen));
    const OptionalPathMap map = model.checkedOptionalPaths();
    OptionalPathMap passed;
    // The values are null because only the keys are compared. Filling the same kind of map puts
    // the expected paths into its order, whatever the order in the list above.
    for (const QList<UaQualifiedName>& p : paths(chosen))
        passed.insert(p, nullptr);
    QCOMPARE(map.keys(), passed.keys());
    // Shorter paths come before longer ones, and paths of the same length are sorted by name: four
    // of one step, then one of two and one of three.
    QCOMPARE(pathTexts(map), QStringList({"<Action>", "DeviceHealth", "Lock", "ProductCode", "Frame/Cover",
                                          "Frame/Drive/Temperature"}));
    // Found under the uppermost top row first.
    QCOMPARE(map.value(path(QStringLiteral("ProductCode"))).data(), diNode(15092));
    QCOMPARE(map.value(path(QStringLiteral("Lock"))).data(), diNode(6161));

    // The next run, on these keys, chooses the same.
    QList<QList<UaQualifiedName>> again;
    // The keys are what one run passes to the next. Feeding them back must reproduce the same
    // keys, or the choice would drift from run to run.
    for (const BrowsePathKey& key : map.keys())
        again.append(key.names);
    UaInformationModelOptional next(typeNode(QStringLiteral("PumpType")), again);
    QCOMPARE(next.checkedOptionalPaths().keys(), map.keys());
}

void TestOptionalChildrenModel::theTypesOwnDeclarationWins()
{
    // This result differs from checkedOptionalPaths() on purpose: there ProductCode leads to the
    // declaration of ComponentType, 15092, found first from the top; here the most derived one
    // counts, 15101 of DeviceType. The rows of the same path yield one node, not one per type.
    UaInformationModelOptional model(typeNode(QStringLiteral("PumpType")),
                                     paths({"ManufacturerUri", "ProductCode", "Lock", "<Action>"}));
    // ManufacturerUri of PumpType, not of DeviceType or ComponentType;
    // ProductCode of DeviceType, not of ComponentType; by BrowseName.
    QCOMPARE(names(model.checkedOptionalChildren()),
             QStringList({"<Action>@" + user(7301).toShortString(), "Lock@" + di(6161).toShortString(),
                          "ManufacturerUri@" + user(6304).toShortString(),
                          "ProductCode@" + di(15101).toShortString()}));
}

void TestOptionalChildrenModel::noOptionalChildren()
{
    UaInformationModelOptional model(typeNode(QStringLiteral("PlainType")), {});
    // Base is Mandatory and has nothing optional below it, so it is fully checked and offers no
    // check box, unlike Drive, whose box switches Temperature.
    QCOMPARE(state(model, QStringLiteral("PlainType/Base")), QStringLiteral("!x"));
    // A checked Mandatory row is not handed back; both results hold optional choices only.
    QVERIFY(model.checkedOptionalChildren().isEmpty());
    QVERIFY(model.checkedOptionalPaths().isEmpty());
}

void TestOptionalChildrenModel::subtypeLoop()
{
    buildSubtypeLoop();
    UaInformationModelOptional model(userNode(1901), paths({"Beta"}));
    // The two types are subtypes of each other, so the walk up the chain has no natural end. It
    // must stop at the first type it meets again, which gives each of them one top row.
    QCOMPARE(TreeFixture::rowTexts(model, QModelIndex()), QStringList({"LoopB", "LoopA"}));
    QCOMPARE(state(model, QStringLiteral("LoopA/Alpha")), QStringLiteral("o"));
    // Declarations are still found on both sides of the loop: Alpha is listed but not chosen, and
    // only Beta is handed back.
    QCOMPARE(names(model.checkedOptionalChildren()), QStringList({"Beta@" + user(5902).toShortString()}));
}

void TestOptionalChildrenModel::modelParentLoop()
{
    buildModelParentLoop();
    UaInformationModelOptional model(userNode(5911), {});
    // The test has to come back at all, since a climb through model parents that loop would not
    // end by itself. The type gets its single top row and there is nothing to choose.
    QCOMPARE(TreeFixture::rowTexts(model, QModelIndex()), QStringList({"X"}));
    QVERIFY(model.checkedOptionalPaths().isEmpty());
}

QUORVELLE_TEST_MAIN(TestOptionalChildrenModel)
#include "tst_optionalchildrenmodel.moc"
