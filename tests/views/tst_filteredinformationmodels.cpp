/*
 * Checks which rows the browsing model and its two narrower variants let a user choose, and that
 * all of them stay consistent while nodes come and go. The nodes live in a store shared by the
 * tests, which init() empties and refills before every run. makeModel() turns a text such as
 * "Types limit 1" into a model over those nodes. The table test finds a row by its path and
 * compares its flags as short text, while the other test changes nodes and filters under a fatal
 * model tester.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "treefixture.h"
#include "views/uainformationmodelbrowse.h"
#include "views/uainformationmodelnonabstract.h"
#include "views/uainformationmodeltypes.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

using namespace TreeFixture;

namespace {

const UaNodeId Organizes = ns0(35);
const UaNodeId HasComponent = ns0(47);

// "SE" choosable, "E" shown only, "S" selectable only (drawn disabled), "-"
// refused.
QString flagText(Qt::ItemFlags flags)
{
    // Reports these two flags alone; others a model may set do not affect the comparison.
    QString text;
    if (flags & Qt::ItemIsSelectable)
        text += QLatin1Char('S');
    if (flags & Qt::ItemIsEnabled)
        text += QLatin1Char('E');
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// The start of the text picks the class and its end the namespace limit, so the two combine
// freely; an unknown start gives the plain browsing model. The nodes must have been built first,
// as the root is looked up here.
std::unique_ptr<UaInformationModel> makeModel(const QString& kind)
{
    RoDidiNode* root = findNode(ns0(84));
    std::unique_ptr<UaInformationModelBrowse> model;
    if (kind.startsWith(QLatin1String("Types")))
        model = std::make_unique<UaInformationModelTypes>(root);
    else if (kind.startsWith(QLatin1String("NonAbstract")))
        model = std::make_unique<UaInformationModelNonAbstract>(root);
    else
        model = std::make_unique<UaInformationModelBrowse>(root);
    if (kind.endsWith(QLatin1String("limit 1")))
        model->setMaxNamespaceIndex(1);
    return model;
}

// Objects/Site (ns 1) with the object Robot (ns 2, of type RobotType) and
// its method and variable; RobotType (ns 2, abstract) with its subtype
// ArmType (ns 1), a variable type, a data type with a field, a reference
// type.
void buildNodes()
{
    // The second number of an id is its namespace, which is what the limit of 1 is tested against:
    // Site passes and Robot below it does not.
    RoDidiNode* site = child(findNode(ns0(85)), 1, UaNodeId(5001, 1), QStringLiteral("Site"), Organizes, ns0(61));
    RoDidiNode* robot = child(site, 1, UaNodeId(5002, 2), QStringLiteral("Robot"), Organizes, UaNodeId(1001, 2));
    child(robot, 4, UaNodeId(7001, 2), QStringLiteral("Home"), HasComponent);
    child(robot, 2, UaNodeId(6001, 2), QStringLiteral("Joint"), HasComponent, ns0(63));
    RoDidiNode* robotType = node(RoDidiNode::ObjectType, UaNodeId(1001, 2), QStringLiteral("RobotType"));
    // This is what separates the two narrower models in the table: RobotType is choosable in Types
    // and merely shown in NonAbstract.
    robotType->setIsAbstract(true);
    subtype(ns0(58), robotType);
    // A type of namespace 1 below one of namespace 2, so with the limit the child must stay
    // reachable and choosable under a refused parent.
    subtype(robotType->nodeId(), node(RoDidiNode::ObjectType, UaNodeId(1002, 1), QStringLiteral("ArmType")));
    subtype(ns0(63), node(RoDidiNode::VariableType, UaNodeId(2001, 2), QStringLiteral("AngleType")));
    // The single field appears as a row of its own below the type, named "x [Int32]".
    structure(UaNodeId(3001, 2), QStringLiteral("Pose"), ns0(22), {{QStringLiteral("x"), ns0(6)}});
    subtype(ns0(33), node(RoDidiNode::ReferenceType, UaNodeId(4001, 2), QStringLiteral("Drives")));
    child(findNode(ns0(87)), 128, UaNodeId(8001, 2), QStringLiteral("Overview"), Organizes);
}

} // namespace

class TestFilteredInformationModels : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before every test function and again for every data row, so a run may
    // delete or add nodes freely.
    void init();

    void choosableRows_data();
    void choosableRows();
    void modelTesterOverTheVariants_data();
    void modelTesterOverTheVariants();
};

void TestFilteredInformationModels::init()
{
    // The order matters: the store is emptied, then the base nodes are built, and buildNodes()
    // comes last because it looks up base nodes to hang its own below.
    reset();
    buildBase();
    ensureNamespace(3);
    buildNodes();
}

void TestFilteredInformationModels::choosableRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("flags");

    const QString site = QStringLiteral("Objects/Site");
    const QString robot = QStringLiteral("Objects/Site/Robot");
    const QString robotType = QStringLiteral("Types/ObjectTypes/BaseObjectType/RobotType");
    const QString pose = QStringLiteral("Types/DataTypes/BaseDataType/Structure/Pose");
    // One entry holds a path with the flags expected from four models, and the loop below spreads
    // it into four test rows. The limit turns nodes of namespace 2 into "-", while the field row
    // keeps "S" even though its type is refused.
    const struct
    {
        const char* name;
        QString path;
        const char* browse;
        const char* limited;
        const char* types;
        const char* nonAbstract;
    } rows[] = {
        {"folder of namespace 0", QStringLiteral("Objects"), "SE", "SE", "E", "E"},
        {"folder of namespace 1", site, "SE", "SE", "E", "E"},
        {"object of namespace 2", robot, "SE", "-", "E", "E"},
        {"method", robot + QStringLiteral("/Home"), "SE", "-", "E", "E"},
        {"variable", robot + QStringLiteral("/Joint"), "SE", "-", "E", "E"},
        {"abstract object type", robotType, "SE", "-", "SE", "E"},
        {"object type of namespace 1", robotType + QStringLiteral("/ArmType"), "SE", "SE", "SE", "SE"},
        {"base object type", QStringLiteral("Types/ObjectTypes/BaseObjectType"), "SE", "SE", "SE", "SE"},
        {"variable type", QStringLiteral("Types/VariableTypes/BaseVariableType/BaseDataVariableType/AngleType"),
         "SE", "-", "SE", "SE"},
        {"data type of namespace 0", QStringLiteral("Types/DataTypes/BaseDataType/Structure"), "SE", "SE", "SE",
         "SE"},
        {"data type of namespace 2", pose, "SE", "-", "SE", "SE"},
        {"field row", pose + QStringLiteral("/x [Int32]"), "S", "S", "-", "-"},
        {"reference type", QStringLiteral("Types/ReferenceTypes/References/HierarchicalReferences/Drives"), "SE",
         "-", "SE", "SE"},
        {"view", QStringLiteral("Views/Overview"), "SE", "-", "E", "E"},
        {"views folder", QStringLiteral("Views"), "SE", "SE", "E", "E"},
    };
    for (const auto& row : rows) {
        QTest::newRow(qPrintable(QStringLiteral("Browse: %1").arg(QLatin1String(row.name))))
            << "Browse" << row.path << row.browse;
        QTest::newRow(qPrintable(QStringLiteral("Browse limit 1: %1").arg(QLatin1String(row.name))))
            << "Browse limit 1" << row.path << row.limited;
        QTest::newRow(qPrintable(QStringLiteral("Types: %1").arg(QLatin1String(row.name))))
            << "Types" << row.path << row.types;
        QTest::newRow(qPrintable(QStringLiteral("NonAbstract: %1").arg(QLatin1String(row.name))))
            << "NonAbstract" << row.path << row.nonAbstract;
    }
    // A row the limit refuses stays refused whatever its class.
    QTest::newRow("Types limit 1: type of namespace 2") << "Types limit 1" << pose << "-";
    // Without the limit this object reads "E" in Types, so the "-" shows that the limit takes
    // precedence.
    QTest::newRow("Types limit 1: object of namespace 2") << "Types limit 1" << robot << "-";
    QTest::newRow("Types limit 1: type of namespace 1") << "Types limit 1" << robotType + "/ArmType" << "SE";
    // Site lies within the limit, so the rule for its class decides and it is shown but not
    // choosable.
    QTest::newRow("NonAbstract limit 1: object of namespace 1") << "NonAbstract limit 1" << site << "E";
}

void TestFilteredInformationModels::choosableRows()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QString, flags);
    const std::unique_ptr<UaInformationModel> model = makeModel(kind);
    const QModelIndex row = pathRow(*model, path);
    // Checked before the flags, because a mistyped path would give an invalid index that could
    // read as "-" and pass for a refused row.
    QVERIFY2(row.isValid(), qPrintable(path));
    QCOMPARE(flagText(model->flags(row)), flags);
}

void TestFilteredInformationModels::modelTesterOverTheVariants_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"Browse", "Browse limit 1", "Types", "NonAbstract"})
        QTest::newRow(kind) << kind;
}

void TestFilteredInformationModels::modelTesterOverTheVariants()
{
    QFETCH(QString, kind);
    const std::unique_ptr<UaInformationModel> model = makeModel(kind);
    // Attached before the rows are expanded, so it sees every insertion and removal that follows.
    // Being declared after the model, it is also destroyed before it.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    expandAll(*model, QModelIndex(), 8);
    // The node is added to the store first and the model is told by id afterwards, when it can
    // already look the node up.
    child(findNode(UaNodeId(5001, 1)), 1, UaNodeId(5003, 2), QStringLiteral("Cart"), Organizes, ns0(58));
    model->updateNode(UaNodeId(5003, 2));
    // Narrows the rows to namespace 2 while the tree is already expanded, so existing rows have to
    // go with proper signals.
    model->setNamespaceFilter(true, {2});
    expandAll(*model, QModelIndex(), 8);
    // Robot is deleted before the model hears of it. The update passes an id that no longer leads
    // to a node, and the model has to bring its rows in line from that alone.
    delete findNode(UaNodeId(5002, 2));
    model->updateNode(UaNodeId(5002, 2));
    // A full rebuild after the single updates must again give a tree that can be expanded without
    // complaint from the tester.
    model->rebuild();
    expandAll(*model, QModelIndex(), 8);
}

QUORVELLE_TEST_MAIN(TestFilteredInformationModels)
#include "tst_filteredinformationmodels.moc"
