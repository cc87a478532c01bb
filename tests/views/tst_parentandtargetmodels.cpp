/*
 * Checks which rows two selectable tree models offer over one address space:
 * UaInformationModelParent, asked for the parent of a node being placed, and
 * UaInformationModelTarget, asked for the target of a reference. Before each test init builds the
 * same small node set and makes a new project current, because editability depends on locks and on
 * the project's base models. The data functions supply short names. choosable turns them into tree
 * paths with rowPath, reads the flags of the rows found and returns the selectable names for
 * comparison. Placed nodes come from nodeToPlace, which relies on the nodes that buildNodes has
 * made.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "projectfixture.h"
#include "treefixture.h"
#include "views/uainformationmodelparent.h"
#include "views/uainformationmodeltarget.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QtTest>

#include <memory>

using namespace TreeFixture;

namespace {

const UaNodeId Organizes = ns0(35);
const UaNodeId HasComponent = ns0(47);
const UaNodeId HasProperty = ns0(46);

// The comparison is exact, not a test for two bits. A row with any further flag, such as drag
// enabled, gives "?" and so does not count as choosable.
QString flagText(Qt::ItemFlags flags)
{
    if (flags == (Qt::ItemIsSelectable | Qt::ItemIsEnabled))
        return QStringLiteral("SE");
    return flags == Qt::NoItemFlags ? QStringLiteral("-") : QStringLiteral("?");
}

// Row paths by short name.
QString rowPath(const QString& name)
{
    // Keys are the short names used in the data rows, values the display texts from the root down.
    // A node that buildNodes moves or renames needs its path changed here too.
    static const QHash<QString, QString> paths{
        {"Site", "Objects/Site"},
        {"Robot", "Objects/Site/Robot"},
        {"Home", "Objects/Site/Robot/Home"},
        {"Joint", "Objects/Site/Robot/Joint"},
        {"Serial", "Objects/Site/Robot/Serial"},
        {"Far", "Objects/Far"},
        {"Objects", "Objects"},
        {"BaseObjectType", "Types/ObjectTypes/BaseObjectType"},
        {"RobotType", "Types/ObjectTypes/BaseObjectType/RobotType"},
        {"ArmType", "Types/ObjectTypes/BaseObjectType/RobotType/ArmType"},
        {"Arm", "Types/ObjectTypes/BaseObjectType/RobotType/ArmType/Arm"},
        {"AngleType", "Types/VariableTypes/BaseVariableType/BaseDataVariableType/AngleType"},
        {"Structure", "Types/DataTypes/BaseDataType/Structure"},
        {"Pose", "Types/DataTypes/BaseDataType/Structure/Pose"},
        {"Union", "Types/DataTypes/BaseDataType/Structure/Union"},
        {"Choice", "Types/DataTypes/BaseDataType/Structure/Union/Choice"},
        {"OptionSet", "Types/DataTypes/BaseDataType/Structure/OptionSet"},
        {"Flags", "Types/DataTypes/BaseDataType/Structure/OptionSet/Flags"},
        {"Byte", "Types/DataTypes/BaseDataType/Number/UInteger/Byte"},
        {"UInt16", "Types/DataTypes/BaseDataType/Number/UInteger/UInt16"},
        {"Int32", "Types/DataTypes/BaseDataType/Number/Integer/Int32"},
        {"Drives", "Types/ReferenceTypes/References/HierarchicalReferences/Drives"},
        {"Overview", "Views/Overview"},
    };
    // A name that is not in the table gives an empty path, not an error.
    return paths.value(name);
}

// The names of the candidates that a model offers, in the order asked.
QStringList choosable(UaInformationModel& model, const QStringList& names)
{
    QStringList result;
    for (const QString& name : names) {
        const QModelIndex row = pathRow(model, rowPath(name));
        // A missing row replaces the whole result, so the failed comparison names the path
        // problem. Otherwise a row that is absent would look the same as one that is present but
        // not selectable.
        if (!row.isValid())
            return {QStringLiteral("no row ") + name};
        if (flagText(model.flags(row)) == QLatin1String("SE"))
            result.append(name);
    }
    return result;
}

// Site (ns 1) with Robot (ns 2) and its method Home, variable Joint and
// property Serial; Far (ns 3); RobotType (ns 2) with its subtype ArmType
// (ns 1) and that one's declaration Arm (ns 1); AngleType, Pose, a union
// Choice, an option set Flags, a reference type Drives and a subtype of
// HasHistoricalConfiguration, the view Overview (all ns 2).
void buildNodes()
{
    // The lookup needs the base nodes, so buildBase has to run before this function.
    RoDidiNode* objects = findNode(ns0(85));
    // The number after the parent is the OPC UA node class, with the same values as the table in
    // nodeToPlace: 1 for an object, 2 a variable, 4 a method, 128 a view.
    RoDidiNode* site = child(objects, 1, UaNodeId(5001, 1), QStringLiteral("Site"), Organizes, ns0(61));
    // The type definition is given by its id; the RobotType node with that id is made only further
    // down.
    RoDidiNode* robot = child(site, 1, UaNodeId(5002, 2), QStringLiteral("Robot"), Organizes, UaNodeId(1001, 2));
    child(robot, 4, UaNodeId(7001, 2), QStringLiteral("Home"), HasComponent);
    child(robot, 2, UaNodeId(6001, 2), QStringLiteral("Joint"), HasComponent, ns0(63));
    child(robot, 2, UaNodeId(6002, 2), QStringLiteral("Serial"), HasProperty, ns0(68));
    // Far has the same identifier, 5001, as Site. Only the namespace index, 3 against 1, tells the
    // two nodes apart, so a lookup must use both parts.
    child(objects, 1, UaNodeId(5001, 3), QStringLiteral("Far"), Organizes, ns0(58));
    RoDidiNode* robotType = node(RoDidiNode::ObjectType, UaNodeId(1001, 2), QStringLiteral("RobotType"));
    subtype(ns0(58), robotType);
    // ArmType lies in namespace 1 although its supertype is in namespace 2. Locking 2 therefore
    // takes RobotType out of the editable types and leaves ArmType in, which the rows with locked
    // candidates depend on.
    RoDidiNode* armType = node(RoDidiNode::ObjectType, UaNodeId(1002, 1), QStringLiteral("ArmType"));
    subtype(robotType->nodeId(), armType);
    declaration(armType, 1, UaNodeId(5010, 1), QStringLiteral("Arm"), HasComponent, ns0(58), ns0(78));
    subtype(ns0(63), node(RoDidiNode::VariableType, UaNodeId(2001, 2), QStringLiteral("AngleType")));
    // The single field x gives Pose the child row that fieldRowsAreBlank looks for.
    structure(UaNodeId(3001, 2), QStringLiteral("Pose"), ns0(22), {{QStringLiteral("x"), ns0(6)}});
    // Choice and Flags are plain data type nodes. What makes them a union and an option set is
    // their place below these two supertypes.
    subtype(ns0(12756), node(RoDidiNode::DataType, UaNodeId(3002, 2), QStringLiteral("Choice")));
    subtype(ns0(12755), node(RoDidiNode::DataType, UaNodeId(3003, 2), QStringLiteral("Flags")));
    subtype(ns0(33), node(RoDidiNode::ReferenceType, UaNodeId(4001, 2), QStringLiteral("Drives")));
    // This type has no entry in rowPath because it is never a candidate. It serves as the
    // reference type of one parentCandidates row.
    subtype(ns0(56), node(RoDidiNode::ReferenceType, UaNodeId(4002, 2), QStringLiteral("HasMyHistory")));
    child(findNode(ns0(87)), 128, UaNodeId(8001, 2), QStringLiteral("Overview"), Organizes);
}

// The node whose parent is chosen, made for one case: "Object", "Variable",
// "Property" (a variable of PropertyType), "Method", "ObjectType", ... and
// "... declaration" for one inside ArmType.
RoDidiNode* nodeToPlace(const QString& kind)
{
    // "Object declaration" is split into the class "Object" and the wish for a place inside a
    // type; a kind without that ending is the class name itself.
    const bool inType = kind.endsWith(QLatin1String(" declaration"));
    const QString cls = inType ? kind.section(QLatin1Char(' '), 0, 0) : kind;
    static const QHash<QString, int> classes{{"Object", 1},       {"Variable", 2},       {"Property", 2},
                                             {"Method", 4},       {"ObjectType", 8},     {"VariableType", 16},
                                             {"ReferenceType", 32}, {"DataType", 64},    {"View", 128}};
    // The id is fixed, so a test can place one node only, and modelTesterOverParentAndTarget finds
    // it again by this id to delete it.
    const UaNodeId id(9000, 2);
    RoDidiNode* placed = node(classes.value(cls), id, QStringLiteral("Placed"));
    // Variable and Property have the same node class, 2. The type definition alone separates them
    // for the model.
    if (cls == QLatin1String("Property"))
        placed->setTypeDefinitionId(ns0(68));
    else if (cls == QLatin1String("Variable"))
        placed->setTypeDefinitionId(ns0(63));
    // The owner is ArmType in namespace 1, so it stays editable in the rows that lock namespace 2.
    if (inType)
        placed->setModelParent(findNode(UaNodeId(1002, 1)));
    return placed;
}

} // namespace

class TestParentAndTargetModels : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row as well as each test function, so every
    // row starts with newly built nodes and a new project.
    void init();
    void cleanup();

    void parentCandidates_data();
    void parentCandidates();
    void allowedParentsAloneDecide();
    void namespaceLimit();
    void boldOutsideBaseModels();
    void fieldRowsAreBlank();
    void targetCandidates_data();
    void targetCandidates();
    void modelTesterOverParentAndTarget();

private:
    // Owns the project that init also registers as the current one. Tests add base models to it,
    // which makes those namespaces fixed.
    std::unique_ptr<ProjectModel> m_project;
};

void TestParentAndTargetModels::init()
{
    // The order matters: buildNodes looks up nodes from buildBase and creates nodes in namespaces
    // 1 to 3, so both the base nodes and the namespaces have to be there first.
    ProjectFixture::reset();
    buildBase();
    ensureNamespace(3);
    buildNodes();
    m_project = std::make_unique<ProjectModel>();
    ProjectModel::setCurrentProject(m_project.get());
}

void TestParentAndTargetModels::cleanup()
{
    // Undoes init in reverse: the project was made last and goes first.
    m_project.reset();
    ProjectFixture::reset();
}

void TestParentAndTargetModels::parentCandidates_data()
{
    QTest::addColumn<QString>("placed");
    QTest::addColumn<UaNodeId>("referenceType");
    // Namespaces to lock through the project.
    QTest::addColumn<QList<quint16>>("locked");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QStringList>("expected");

    // One or more nodes of nearly every kind. choosable keeps the order in which it is asked, so
    // each expected list must follow the order of this one.
    const QStringList mixed{"Site", "Robot", "Home", "Joint", "Serial", "RobotType", "ArmType", "AngleType",
                            "Pose", "Drives", "Overview"};
    const QList<quint16> none;
    QTest::newRow("Object") << "Object" << HasComponent << none << mixed
                            << QStringList{"Site", "Robot", "RobotType", "ArmType"};
    // The reference type changes the answer completely: variables, properties and the view become
    // possible sources, and the types, accepted under HasComponent, drop out.
    QTest::newRow("Object, HasHistoricalConfiguration") << "Object" << ns0(56) << none << mixed
                                                        << QStringList{"Site", "Robot", "Joint", "Serial", "Overview"};
    // The subtype must give the same result as its supertype, so the model cannot decide by
    // comparing the reference type with one id.
    QTest::newRow("Object, a subtype of HasHistoricalConfiguration")
        << "Object" << UaNodeId(4002, 2) << none << mixed << QStringList{"Site", "Robot", "Joint", "Serial", "Overview"};
    // Robot and RobotType are both in the locked namespace 2, yet only RobotType is lost. For a
    // node that is not a declaration, the lock counts for types and not for instances.
    QTest::newRow("Object, types of a locked model") << "Object" << HasComponent << QList<quint16>{2} << mixed
                                                     << QStringList{"Site", "Robot", "ArmType"};
    QTest::newRow("Object declaration, editable candidates")
        << "Object declaration" << HasComponent << none << mixed << QStringList{"Site", "Robot", "RobotType", "ArmType"};
    // The same lock as for the plain object, but for a declaration it removes Robot as well as
    // RobotType. Site and ArmType, both in namespace 1, remain.
    QTest::newRow("Object declaration, locked candidates")
        << "Object declaration" << HasComponent << QList<quint16>{2} << mixed << QStringList{"Site", "ArmType"};
    // Compared with an object, a variable may also go below Joint and AngleType. Serial stays out
    // because it is a property.
    QTest::newRow("Variable") << "Variable" << HasComponent << none << mixed
                              << QStringList{"Site", "Robot", "Joint", "RobotType", "ArmType", "AngleType"};
    // Home joins the list only here: a method takes properties, such as its arguments, but no
    // other variables.
    QTest::newRow("Property: a Method too") << "Property" << HasProperty << none << mixed
                                            << QStringList{"Site", "Robot", "Home", "Joint", "RobotType", "ArmType",
                                                           "AngleType"};
    QTest::newRow("Variable declaration, locked candidates")
        << "Variable declaration" << HasComponent << QList<quint16>{2} << mixed << QStringList{"Site", "ArmType"};
    QTest::newRow("Property declaration: never below a property")
        << "Property declaration" << HasProperty << none << mixed
        << QStringList{"Site", "Robot", "Home", "Joint", "RobotType", "ArmType", "AngleType"};
    QTest::newRow("Method") << "Method" << HasComponent << none << mixed
                            << QStringList{"Site", "Robot", "RobotType", "ArmType"};
    QTest::newRow("Method declaration, locked candidates")
        << "Method declaration" << HasComponent << QList<quint16>{2} << mixed << QStringList{"Site", "ArmType"};
    // RobotType is offered although its namespace is locked. Deriving a subtype does not need an
    // editable supertype, unlike adding an object to a type.
    QTest::newRow("ObjectType") << "ObjectType" << ns0(45) << QList<quint16>{2} << mixed
                                << QStringList{"RobotType", "ArmType"};
    QTest::newRow("VariableType") << "VariableType" << ns0(45) << none << mixed << QStringList{"AngleType"};
    QTest::newRow("ReferenceType") << "ReferenceType" << ns0(45) << none << mixed << QStringList{"Drives"};
    // Has its own candidates, as the mixed list holds a single data type. Union itself is accepted
    // but its subtype Choice is not, while OptionSet is refused together with its subtype Flags.
    QTest::newRow("DataType") << "DataType" << ns0(45) << none
                              << QStringList{"Structure", "Pose", "Union", "Choice", "OptionSet", "Flags", "Int32",
                                             "Robot"}
                              << QStringList{"Structure", "Pose", "Union", "Int32"};
    QTest::newRow("View") << "View" << Organizes << none << mixed << QStringList{"Site", "Robot"};
    // The empty name becomes a null node in parentCandidates; the model must then refuse every
    // candidate rather than fail.
    QTest::newRow("no node to place") << QString() << HasComponent << none << mixed << QStringList();
}

void TestParentAndTargetModels::parentCandidates()
{
    QFETCH(QString, placed);
    QFETCH(UaNodeId, referenceType);
    QFETCH(QList<quint16>, locked);
    QFETCH(QStringList, candidates);
    QFETCH(QStringList, expected);
    // Locks are set before the model is made. A lock that fails ends the row here, as the
    // comparison below would otherwise run against editable namespaces.
    for (quint16 ns : locked)
        QVERIFY(ModelLocking::instance()->lock(ns));
    RoDidiNode* node = placed.isEmpty() ? nullptr : nodeToPlace(placed);
    // The last argument is the highest namespace index whose rows are offered. With 3 it cuts off
    // none of the test's nodes, so the rules alone decide.
    UaInformationModelParent model(findNode(ns0(84)), node, referenceType, 3);
    QCOMPARE(choosable(model, candidates), expected);
}

void TestParentAndTargetModels::allowedParentsAloneDecide()
{
    UaInformationModelParent model(findNode(ns0(84)), nodeToPlace(QStringLiteral("DataType")), ns0(45), 3);
    // The list overrides the rules both ways. Robot, an object, is accepted for a data type, while
    // Int32 and Structure, which the rules accept, are refused. Flags is refused although its
    // supertype OptionSet is listed, so entries match single nodes and not their subtypes.
    model.setAllowedParents({ns0(3), ns0(5), ns0(7), ns0(9), ns0(12755), UaNodeId(5002, 2)});
    QCOMPARE(choosable(model, {"Byte", "UInt16", "Int32", "OptionSet", "Structure", "Robot", "Flags"}),
             (QStringList{"Byte", "UInt16", "OptionSet", "Robot"}));
    // An empty list hands the choice back to the rules.
    model.setAllowedParents({});
    // The two answers are now swapped: OptionSet was allowed by the list and is refused by the
    // rules, Structure the other way round.
    QCOMPARE(choosable(model, {"OptionSet", "Structure"}), QStringList{"Structure"});
}

void TestParentAndTargetModels::namespaceLimit()
{
    // With limit 2, Objects (0), Site (1) and Robot (2) pass and Far (3) does not: the limit
    // itself is included.
    UaInformationModelParent model(findNode(ns0(84)), nodeToPlace(QStringLiteral("Object")), HasComponent, 2);
    QCOMPARE(choosable(model, {"Objects", "Site", "Robot", "Far"}), (QStringList{"Objects", "Site", "Robot"}));
    QCOMPARE(model.namespaceIndex(), quint16(2));
    model.setNamespaceIndex(3);
    QCOMPARE(choosable(model, {"Far"}), QStringList{"Far"});
    // Zero is a real limit and does not mean unlimited: Site in namespace 1 is refused, and only
    // rows of the base namespace stay.
    model.setNamespaceIndex(0);
    QCOMPARE(choosable(model, {"Objects", "Site", "BaseObjectType"}), (QStringList{"Objects", "BaseObjectType"}));
}

void TestParentAndTargetModels::boldOutsideBaseModels()
{
    UaInformationModelParent model(findNode(ns0(84)), nodeToPlace(QStringLiteral("Object")), HasComponent, 3);
    auto bold = [&model](const QString& name) {
        return pathRow(model, rowPath(name)).data(Qt::FontRole).value<QFont>().weight() == QFont::Bold;
    };
    // No base model yet: every row is the project's own.
    QVERIFY(bold("Objects"));
    QVERIFY(bold("Site"));
    QVERIFY(bold("Robot"));
    // The base models are added while the tree model exists, and the same model must answer
    // differently afterwards. Namespaces 0 and 1 lose their bold font; Robot in 2 and Far in 3
    // keep it.
    m_project->addBaseModel(0, new ProjectModelNodeModel("ua", "models/ua.ua", namespaceUri(0)));
    m_project->addBaseModel(1, new ProjectModelNodeModel("one", "models/one.ua", namespaceUri(1)));
    QVERIFY(!bold("Objects"));
    QVERIFY(!bold("Site"));
    QVERIFY(bold("Robot"));
    QVERIFY(bold("Far"));
    const QModelIndex robot = pathRow(model, rowPath("Robot"));
    QCOMPARE(robot.data().toString(), QStringLiteral("Robot"));
    QVERIFY(!robot.data(Qt::FontRole).value<QFont>().italic());
    // Base models are fixed: their types no longer take declarations.
    QCOMPARE(choosable(model, {"ArmType", "RobotType"}), QStringList{"RobotType"});
}

void TestParentAndTargetModels::fieldRowsAreBlank()
{
    UaInformationModelParent model(findNode(ns0(84)), nodeToPlace(QStringLiteral("DataType")), ns0(45), 3);
    // The row for the field x is looked up by an empty name, because the model gives it no text.
    const QModelIndex field = childRow(model, pathRow(model, rowPath("Pose")), QString());
    QVERIFY(field.isValid());
    // Compares with an invalid variant, which is stricter than an empty text: the model must
    // return no data at all for these roles.
    QCOMPARE(field.data(), QVariant());
    QCOMPARE(field.data(Qt::DecorationRole), QVariant());
    QCOMPARE(field.data(Qt::FontRole), QVariant());
    QCOMPARE(model.flags(field), Qt::NoItemFlags);
}

void TestParentAndTargetModels::targetCandidates_data()
{
    QTest::addColumn<quint16>("edited");
    QTest::addColumn<QList<quint16>>("locked");
    // A base model of the project.
    QTest::addColumn<int>("base");
    QTest::addColumn<QStringList>("expected");

    // One node from each namespace, 0 to 3 in this order, so an expected list shows directly which
    // namespaces are accepted.
    const QStringList all{"Objects", "Site", "Robot", "Far"};
    // The value -1 stands for no base model, since 0 is a valid index for one.
    QTest::newRow("editable model 2") << quint16(2) << QList<quint16>() << -1 << all;
    QTest::newRow("editable model 2, model 3 locked") << quint16(2) << QList<quint16>{3} << -1
                                                      << QStringList{"Objects", "Site", "Robot"};
    // When the edited namespace cannot be changed, only targets in a higher, editable namespace
    // remain. Editing 2 leaves Far in 3; Site in 1 is refused although nothing locks it. With an
    // editable 2, lower namespaces are accepted whatever their state.
    QTest::newRow("locked model 2") << quint16(2) << QList<quint16>{2} << -1 << QStringList{"Far"};
    QTest::newRow("locked models 2 and 3") << quint16(2) << QList<quint16>{2, 3} << -1 << QStringList();
    QTest::newRow("model 1 a base model, editing 2") << quint16(2) << QList<quint16>() << 1 << all;
    // A base model acts like a lock: editing 1 leaves Robot in 2 and Far in 3, and Site, in the
    // edited namespace itself, is refused.
    QTest::newRow("editing base model 1") << quint16(1) << QList<quint16>() << 1
                                          << QStringList{"Robot", "Far"};
    QTest::newRow("editing the base namespace") << quint16(0) << QList<quint16>() << 0
                                                << QStringList{"Site", "Robot", "Far"};
}

void TestParentAndTargetModels::targetCandidates()
{
    QFETCH(quint16, edited);
    QFETCH(QList<quint16>, locked);
    QFETCH(int, base);
    QFETCH(QStringList, expected);
    if (base >= 0)
        m_project->addBaseModel(base, new ProjectModelNodeModel("base", "models/base.ua", namespaceUri(base)));
    for (quint16 ns : locked)
        QVERIFY(ModelLocking::instance()->lock(ns));
    UaInformationModelTarget model(edited, findNode(ns0(84)));
    QCOMPARE(choosable(model, {"Objects", "Site", "Robot", "Far"}), expected);
    // Reused for a node of another namespace.
    model.setNamespaceIndex(3);
    QCOMPARE(model.namespaceIndex(), quint16(3));
    // Objects lies below namespace 3, so after the change it is selectable exactly when 3 itself
    // can be edited.
    const bool threeEditable = !locked.contains(3) && base != 3;
    QCOMPARE(flagText(model.flags(pathRow(model, rowPath("Objects")))), threeEditable ? "SE" : "-");
}

void TestParentAndTargetModels::modelTesterOverParentAndTarget()
{
    UaInformationModelParent parentModel(findNode(ns0(84)), nodeToPlace(QStringLiteral("Variable")), HasComponent, 2);
    UaInformationModelTarget targetModel(2, findNode(ns0(84)));
    // Counts up over both passes, giving the added nodes the ids 5100 and 5101, since both end up
    // below the same Site.
    quint32 next = 5100;
    for (UaInformationModel* model : {static_cast<UaInformationModel*>(&parentModel),
                                      static_cast<UaInformationModel*>(&targetModel)}) {
        // Lives for one pass and watches one model. In fatal mode the first broken index or signal
        // aborts the run, so every step below has to happen while it exists.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        expandAll(*model, QModelIndex(), 8);
        const UaNodeId cart(next++, 2);
        // Added after the rows were expanded, so updateNode has to insert a row into a branch that
        // is already loaded.
        child(findNode(UaNodeId(5001, 1)), 1, cart, QStringLiteral("Cart"), Organizes, ns0(58));
        model->updateNode(cart);
        model->setNamespaceFilter(true, {2});
        expandAll(*model, QModelIndex(), 8);
        model->rebuild();
        expandAll(*model, QModelIndex(), 8);
        // Switching the filter off is the last step inside the loop body, so the tester checks
        // this change too.
        model->setNamespaceFilter(false, {});
    }
    // Deletes the node being placed while parentModel still exists. The model must then act as if
    // it had no node to place. The empty result also shows that both rows are still there, as a
    // missing one would give a "no row" entry.
    delete findNode(UaNodeId(9000, 2));
    QCOMPARE(choosable(parentModel, {"Site", "Robot"}), QStringList());
}

QUORVELLE_TEST_MAIN(TestParentAndTargetModels)
#include "tst_parentandtargetmodels.moc"
