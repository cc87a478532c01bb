/*
 * Checks the questions a model answers about the node graph: single values by dotted path, named
 * lists, and browsing by reference type, direction and node class. Before each test or data row,
 * init builds the same small plant graph in the shared registry, and the test puts a model over
 * the root node i=84. Answers are turned into short texts by helpers, so that one comparison
 * covers order, direction and fields. The last tests cover loops, a very deep chain, and records
 * that outlive their nodes.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "graphfixture.h"
#include "treefixture.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include "testmain.h"

#include <QLoggingCategory>
#include <QtTest>

using namespace TreeFixture;

namespace {

const UaNodeId Organizes = ns0(35);
const UaNodeId HasComponent = ns0(47);
const UaNodeId HasProperty = ns0(46);
const UaNodeId Aggregates = ns0(44);
const UaNodeId Hierarchical = ns0(33);
// Browsing accepts this type although the graph has no node for it, so records show it as
// i=50/null. The answers come from the parents of declarations. Any other type without a node,
// such as user(4999), is an error.
const UaNodeId HasModelParent = ns0(50);
// This is 2 to the power 30, minus 1, so the lowest 30 bits are set and every node class used here
// passes. Classes are single bits: the graph below uses 1 for objects, 2 for variables and 4 for
// methods.
const int AllClasses = 1073741823;

UaNodeId user(quint32 id)
{
    return UaNodeId(id, 1);
}

// A missing or deleted node becomes the text "null", so a failed comparison shows it in place
// instead of crashing the test.
QString nameOf(const RoDidiNode* node)
{
    return node ? node->displayName().text() : QStringLiteral("null");
}

// "Target" for a forward record, "<Target" for one against the reference.
QStringList targets(const BrowseRecordList& records)
{
    QStringList result;
    for (const BrowseRecordPointer& record : records)
        result.append((record->isForward() ? QString() : QStringLiteral("<")) + nameOf(record->targetNode()));
    return result;
}

// start > target, reference type, type definition: every field of a record.
QString fields(const BrowseRecordPointer& record)
{
    // Ids and nodes are printed side by side because they can differ: "-/null" means no id at all,
    // while "i=50/null" means an id without a node. A full example is "Machine>Motor
    // i=47/HasComponent i=58/BaseObjectType fwd". All texts go into one arg call, which replaces
    // the places in a single pass, so a percent sign in a name is not taken for a place.
    return QStringLiteral("%1>%2 %3/%4 %5/%6 %7")
        .arg(record->startNodeId().isNull() ? QStringLiteral("-") : nameOf(findNode(record->startNodeId())),
             nameOf(record->targetNode()),
             record->referenceTypeId().isNull() ? QStringLiteral("-") : record->referenceTypeId().toString(),
             nameOf(record->referenceTypeNode()),
             record->typeDefinitionId().isNull() ? QStringLiteral("-") : record->typeDefinitionId().toString(),
             nameOf(record->typeDefinitionNode()), record->isForward() ? QStringLiteral("fwd") : QStringLiteral("inv"));
}

QStringList allFields(const BrowseRecordList& records)
{
    QStringList result;
    for (const BrowseRecordPointer& record : records)
        result.append(fields(record));
    return result;
}

// Objects/Plant/Line/Cell; Objects/Machine (MachineType) with Motor/Speed,
// the method Start and the property SerialNumber; Objects/Pump with Valve;
// MachineType with the declarations Motor (with Speed) and Start. Motor of
// Machine and of Machine2 come from the declaration Motor; Motor3 comes from
// Machine's Motor.
void buildPlant()
{
    // The numbers passed to child and declaration are node classes: 1 object, 2 variable, 4
    // method. The last argument of child is the type definition; where it is left out, as for
    // Start and Pump, the node has none. Children are not made in name order on purpose of the
    // expected lists: Plant comes first here, yet flat browsing of Objects names Machine, Machine2
    // and Motor3 before it.
    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* plant = child(objects, 1, user(5001), QStringLiteral("Plant"), Organizes, ns0(61));
    RoDidiNode* line = child(plant, 1, user(5002), QStringLiteral("Line"), Organizes, ns0(61));
    child(line, 1, user(5003), QStringLiteral("Cell"), Organizes, ns0(58));

    // The type and its declarations come before the machines, because the machines name user(1001)
    // as their type definition and the motors are linked to motorDecl further down.
    RoDidiNode* machineType = node(RoDidiNode::ObjectType, user(1001), QStringLiteral("MachineType"));
    subtype(ns0(58), machineType);
    RoDidiNode* motorDecl =
        declaration(machineType, 1, user(5101), QStringLiteral("Motor"), HasComponent, ns0(58), ns0(78));
    declaration(motorDecl, 2, user(6101), QStringLiteral("Speed"), HasComponent, ns0(63), ns0(78));
    declaration(machineType, 4, user(7101), QStringLiteral("Start"), HasComponent, UaNodeId(), ns0(78));

    RoDidiNode* machine = child(objects, 1, user(5010), QStringLiteral("Machine"), Organizes, user(1001));
    RoDidiNode* motor = child(machine, 1, user(5011), QStringLiteral("Motor"), HasComponent, ns0(58));
    child(motor, 2, user(6011), QStringLiteral("Speed"), HasComponent, ns0(63));
    child(machine, 4, user(7011), QStringLiteral("Start"), HasComponent);
    child(machine, 2, user(6012), QStringLiteral("SerialNumber"), HasProperty, ns0(68));
    RoDidiNode* machine2 = child(objects, 1, user(5020), QStringLiteral("Machine2"), Organizes, user(1001));
    RoDidiNode* motor2 = child(machine2, 1, user(5021), QStringLiteral("Motor"), HasComponent, ns0(58));
    RoDidiNode* motor3 = child(objects, 1, user(5031), QStringLiteral("Motor3"), Organizes, ns0(58));
    // These links, not the equal names, are what SimilarNodes follows. They form a small tree: the
    // declaration has the motors 5011 and 5021 below it, and 5011 has Motor3 below it. The Speed
    // and Start nodes get no such link, so asking for nodes similar to Speed gives nothing.
    motor->setInstanceDeclaration(motorDecl);
    motor2->setInstanceDeclaration(motorDecl);
    motor3->setInstanceDeclaration(motor);

    RoDidiNode* pump = child(objects, 1, user(5040), QStringLiteral("Pump"), Organizes);
    child(pump, 1, user(5041), QStringLiteral("Valve"), HasComponent, ns0(58));
}

// Announces the four debug lines of one failed browse. It must run before the browse call, since
// QtTest matches messages only after they are announced, and a line that never comes fails the
// test. With node "1, id: 9999" the second line reads "Node: ns: 1, id: 9999". The mode is
// expected in full, including an Include ending.
void expectBrowseError(const QString& node, const QString& mode, const QString& type)
{
    QTest::ignoreMessage(QtDebugMsg, "Error in browse");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Node: ns: %1").arg(node)));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Direction: %1").arg(mode)));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("ReferencyType: ns: %1").arg(type)));
}

} // namespace

class TestDataModelQueries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    // QtTest pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row, with init before each run.
    void value_data();
    void value();
    void valueIgnoresWhatWasExpanded_data();
    void valueIgnoresWhatWasExpanded();
    void pathListIsEmpty();
    void allReferences();
    void allNodesInRegistryOrder();
    void allMethodsAndObjects_data();
    void allMethodsAndObjects();
    void similarNodes_data();
    void similarNodes();
    void browse_data();
    void browse();
    void browseRecordFields();
    void browseErrors_data();
    void browseErrors();
    void flatBrowse_data();
    void flatBrowse();
    void queriesEndOnLoops();
    void deepChainBrowsesFlat();
    void recordsOfDeletedNodesReadNull();
};

// The rule lasts for the whole run. Without the debug lines, the tests that announce them with
// ignoreMessage would fail.
void TestDataModelQueries::initTestCase()
{
    // The debug log is off by default; these cases read it.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.debug.debug=true"));
}

// Starting from an empty registry lets a test add, link or delete nodes without affecting the next
// one. The base must be there before buildPlant, which looks up nodes such as i=85 and i=58 by id.
// Namespace 2 is for the deep chain, whose ids must not mix with those of the plant in namespace
// 1.
void TestDataModelQueries::init()
{
    reset();
    buildBase();
    ensureNamespace(2);
    buildPlant();
}

void TestDataModelQueries::value_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer");
    // The part after the last dot is the property, and the parts before it name nodes from the top
    // down. The root can be named as the first element, but it is left out of the paths of other
    // nodes: Plant answers "Objects.Plant".
    QTest::newRow("name") << "Objects.name" << "Objects";
    QTest::newRow("path") << "Objects.Plant.path" << "Objects.Plant";
    QTest::newRow("wholeName") << "Objects.wholeName" << "Objects";
    // One letter p before wholeName changes nothing, while an x before it or an s after it leaves
    // the answer empty.
    QTest::newRow("p...wholeName") << "Objects.Plant.pwholeName" << "Objects.Plant";
    QTest::newRow("not p or w") << "Objects.xwholeName" << "";
    QTest::newRow("not ending in wholeName") << "Objects.wholeNames" << "";
    // Counted when the model exists.
    QTest::newRow("numReferences") << "Objects.numReferencesOfNode" << "<count>";
    QTest::newRow("root") << "Root.name" << "Root";
    QTest::newRow("root path") << "Root.path" << "Root";
    // From here on, most rows are paths that lead nowhere. Each gives an empty text instead of the
    // value of the last node that was found, so "Objects..name" does not answer "Objects".
    QTest::newRow("empty property") << "Objects." << "";
    QTest::newRow("no property") << "foo" << "";
    QTest::newRow("unknown first element") << "Nothing.name" << "";
    QTest::newRow("unknown inner element") << "Objects.Nothing.name" << "";
    QTest::newRow("empty inner element") << "Objects..name" << "";
    QTest::newRow("unknown property") << "Objects.Plant.other" << "";
    QTest::newRow("field rows match no element")
        << "Types.DataTypes.BaseDataType.Structure.Shape.edges.name" << "";
    QTest::newRow("three elements") << "Objects.Plant.Line.name" << "Line";
    QTest::newRow("four elements") << "Objects.Plant.Line.Cell.wholeName" << "Objects.Plant.Line.Cell";
    QTest::newRow("case-sensitive") << "objects.name" << "";
}

void TestDataModelQueries::value()
{
    QFETCH(QString, path);
    QFETCH(QString, answer);
    // Made for the row about field rows: edges is a field of Shape and not a node, so a path
    // through it finds nothing.
    structure(user(3001), QStringLiteral("Shape"), ns0(22), {{QStringLiteral("edges"), ns0(6)}});
    // The data function runs before init has built the graph for the row, so it cannot count the
    // references itself. It leaves a marker, which is replaced here by the number the node really
    // has.
    if (answer == QLatin1String("<count>"))
        answer = QString::number(findNode(ns0(85))->references().size());
    UaInformationModel model(findNode(ns0(84)));
    QCOMPARE(model.value(path), answer);
    // Asked again, once rows exist, the answer stays.
    QCOMPARE(model.value(path), answer);
}

void TestDataModelQueries::valueIgnoresWhatWasExpanded_data()
{
    QTest::addColumn<QString>("expanded");
    QTest::newRow("nothing expanded") << QString();
    QTest::newRow("first row expanded") << "Objects/Plant";
    QTest::newRow("every row expanded") << "Objects/Plant/Line/Cell";
}

void TestDataModelQueries::valueIgnoresWhatWasExpanded()
{
    QFETCH(QString, expanded);
    UaInformationModel model(findNode(ns0(84)));
    // Walking to the row makes the rows along the path, so the three data rows start with no, some
    // and all of the rows that the questions below pass through.
    if (!expanded.isEmpty())
        QVERIFY(pathRow(model, expanded).isValid());
    // The spy is set up after that walk and so sees only rows inserted by value. A count of 0
    // shows that paths are followed without filling the tree, even with nothing expanded.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.value(QStringLiteral("Objects.Plant.Line.path")), QStringLiteral("Objects.Plant.Line"));
    QCOMPARE(model.value(QStringLiteral("Objects.Plant.Line.Cell.name")), QStringLiteral("Cell"));
    QCOMPARE(model.value(QStringLiteral("Objects.Plant.name")), QStringLiteral("Plant"));
    QCOMPARE(inserted.count(), 0);
}

void TestDataModelQueries::pathListIsEmpty()
{
    UaInformationModel model(findNode(ns0(84)));
    // A list asked for by path is empty even though the path exists, and so is one with an unknown
    // list name on an existing node.
    QVERIFY(model.list(QStringLiteral("Objects.Plant")).isEmpty());
    QVERIFY(model.list(user(5010), QStringLiteral("allSomething")).isEmpty());
}

void TestDataModelQueries::allReferences()
{
    UaInformationModel model(findNode(ns0(84)));
    // Leaving references read false, arriving ones true.
    // In the order of the node's list, which took the Organizes reference first.
    QCOMPARE(GraphFixture::referenceOrder(findNode(user(5040))), QStringLiteral("<Objects,Valve"));
    // The direction flag is the reverse of the one in browse: Pump points at Valve, yet the record
    // reads inv, and targets prints "<Valve". Code that handles both kinds of record must not
    // treat the flag alike.
    QCOMPARE(allFields(model.list(user(5040), QStringLiteral("allReferences"))),
             (QStringList{"Pump>Objects i=35/Organizes i=61/FolderType fwd",
                          "Pump>Valve i=47/HasComponent i=58/BaseObjectType inv"}));

    QTest::ignoreMessage(QtDebugMsg, "Error in browse");
    QVERIFY(model.list(user(9999), QStringLiteral("allReferences")).isEmpty());

    // A reference whose type is not loaded is left out.
    reference(findNode(user(5040)), findNode(user(5003)), user(4999));
    // The reference was added after the model was made, and the list still meets it, so it reads
    // the node's present references. Only the entry with the unknown type is dropped; the two
    // before it keep their order.
    QTest::ignoreMessage(QtDebugMsg, "Error in findModeNode - allReferences");
    QCOMPARE(targets(model.list(user(5040), QStringLiteral("allReferences"))), (QStringList{"Objects", "<Valve"}));
}

void TestDataModelQueries::allNodesInRegistryOrder()
{
    // Two nodes with text ids fix the order of ids: namespace first, then numbers before texts.
    // Early (namespace 0) must come after each numeric id of namespace 0 but before the plant, and
    // Named (namespace 1) after the whole plant.
    node(RoDidiNode::Object, UaNodeId(QStringLiteral("named"), 1), QStringLiteral("Named"));
    node(RoDidiNode::Object, UaNodeId(QStringLiteral("early"), 0), QStringLiteral("Early"));
    UaInformationModel model(findNode(ns0(84)));
    const BrowseRecordList records = model.list(UaNodeId(), QStringLiteral("allNodes"));
    QCOMPARE(records.size(), nodeRegistry().size());
    UaNodeId previous;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const UaNodeId id = records.at(i)->targetNode()->nodeId();
        // The strict comparison also rules out a node that is listed twice.
        if (i > 0)
            QVERIFY(previous < id);
        previous = id;
        QVERIFY(records.at(i)->startNodeId().isNull());
        QVERIFY(records.at(i)->isForward());
        QCOMPARE(records.at(i)->referenceTypeNode(), nullptr);
    }
    const QStringList names = targets(records);
    QVERIFY(names.indexOf("Early") > names.indexOf("Union")); // i=12756, the highest number
    QVERIFY(names.indexOf("Early") < names.indexOf("Plant"));
    QCOMPARE(names.last(), QStringLiteral("Named"));
    // The leading "-" stands for the empty start id and the ">" after it is the usual separator. A
    // record of this list belongs to no reference, so the reference type is empty too, but the
    // type definition is filled in where the node has one.
    QCOMPARE(fields(records.at(names.indexOf("Machine"))), QStringLiteral("->Machine -/null ns=1;i=1001/MachineType fwd"));
    // Its instances' type definitions point at it, but it has none of its own.
    QCOMPARE(fields(records.at(names.indexOf("MachineType"))), QStringLiteral("->MachineType -/null -/null fwd"));
}

void TestDataModelQueries::allMethodsAndObjects_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<int>("nodeClass");
    QTest::newRow("allMethods") << "allMethods" << int(RoDidiNode::Method);
    QTest::newRow("allObjects") << "allObjects" << int(RoDidiNode::Object);
}

void TestDataModelQueries::allMethodsAndObjects()
{
    QFETCH(QString, listName);
    QFETCH(int, nodeClass);
    UaInformationModel model(findNode(ns0(84)));
    const BrowseRecordList records = model.list(UaNodeId(), listName);
    int expected = 0;
    // The expected number is counted straight from the registry, with entries that hold no node
    // skipped, so it stays right when the base graph grows.
    for (auto it = nodeRegistry().cbegin(); it != nodeRegistry().cend(); ++it)
        expected += it.value() && it.value()->nodeClass() == nodeClass ? 1 : 0;
    QCOMPARE(records.size(), expected);
    for (const BrowseRecordPointer& record : records) {
        QCOMPARE(record->targetNode()->nodeClass(), nodeClass);
        // In these two lists the reference type node and the type definition node both answer the
        // target itself, although their ids are null. In allNodes the reference type node is null
        // instead, so the lists cannot be read alike.
        QCOMPARE(record->referenceTypeNode(), record->targetNode());
        QCOMPARE(record->typeDefinitionNode(), record->targetNode());
        QVERIFY(record->typeDefinitionId().isNull());
        QVERIFY(record->referenceTypeId().isNull());
        QVERIFY(record->isForward());
    }
    // One Start is the declaration 7101 of MachineType, the other is 7011 of Machine.
    if (nodeClass == RoDidiNode::Method)
        QCOMPARE(targets(records), (QStringList{"Start", "Start"}));
}

void TestDataModelQueries::similarNodes_data()
{
    QTest::addColumn<UaNodeId>("start");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("first");
    // The walk goes down before it goes on: 5011 comes first, then Motor3 made from it, then 5021.
    // The start id stays that of the node asked about, also for Motor3, and the start node itself
    // is not in the list.
    QTest::newRow("declaration made twice, once a declaration itself")
        << user(5101) << QStringList{"Motor", "Motor3", "Motor"} << "Motor>Motor -/null i=58/BaseObjectType fwd";
    QTest::newRow("an instance with an instance") << user(5011) << QStringList{"Motor3"}
                                                  << "Motor>Motor3 -/null i=58/BaseObjectType fwd";
    QTest::newRow("without instances") << user(6101) << QStringList() << QString();
    // Machine and Machine2 are instances of this type by type definition, which does not count
    // here.
    QTest::newRow("object type") << user(1001) << QStringList() << QString();
    QTest::newRow("missing node") << user(9999) << QStringList() << QString();
}

void TestDataModelQueries::similarNodes()
{
    QFETCH(UaNodeId, start);
    QFETCH(QStringList, expected);
    QFETCH(QString, first);
    UaInformationModel model(findNode(ns0(84)));
    const BrowseRecordList records = model.list(start, QStringLiteral("SimilarNodes"));
    QCOMPARE(targets(records), expected);
    // Three of the rows expect no records, and calling first on an empty list is not allowed.
    if (!records.isEmpty())
        QCOMPARE(fields(records.first()), first);
}

void TestDataModelQueries::browse_data()
{
    QTest::addColumn<UaNodeId>("start");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<UaNodeId>("referenceType");
    QTest::addColumn<bool>("subtypes");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("expected");

    const UaNodeId machine = user(5010);
    // The mode has two parts: a direction, where down means the same as forward and up the same as
    // inverse, and an optional Include ending, which puts the start node first.
    QTest::newRow("forward") << machine << "forward" << HasComponent << false << AllClasses
                             << QStringList{"Motor", "Start"};
    QTest::newRow("forward Include") << machine << "forwardInclude" << HasComponent << false << AllClasses
                                     << QStringList{"Machine", "Motor", "Start"};
    QTest::newRow("down") << machine << "down" << HasComponent << false << AllClasses << QStringList{"Motor", "Start"};
    QTest::newRow("down Include") << machine << "downInclude" << HasComponent << false << AllClasses
                                  << QStringList{"Machine", "Motor", "Start"};
    // Aggregates itself is used by no reference of Machine. With subtypes it covers HasComponent
    // and HasProperty and finds three children; without them it finds none. The children come by
    // name, so SerialNumber stands between Motor and Start although it was made last.
    QTest::newRow("with subtypes") << machine << "forward" << Aggregates << true << AllClasses
                                   << QStringList{"Motor", "SerialNumber", "Start"};
    QTest::newRow("without subtypes") << machine << "forward" << Aggregates << false << AllClasses << QStringList();
    QTest::newRow("inverse") << machine << "inverse" << Organizes << false << AllClasses << QStringList{"<Objects"};
    QTest::newRow("inverse Include") << machine << "inverseInclude" << Organizes << false << AllClasses
                                     << QStringList{"Machine", "<Objects"};
    QTest::newRow("up") << machine << "up" << Hierarchical << true << AllClasses << QStringList{"<Objects"};
    QTest::newRow("up Include") << machine << "upInclude" << Hierarchical << true << AllClasses
                                << QStringList{"Machine", "<Objects"};
    // The node's list holds the reference from Objects first.
    QTest::newRow("both") << machine << "both" << Hierarchical << true << AllClasses
                          << QStringList{"<Objects", "Motor", "SerialNumber", "Start"};
    QTest::newRow("both Include") << machine << "bothInclude" << Hierarchical << true << AllClasses
                                  << QStringList{"Machine", "<Objects", "Motor", "SerialNumber", "Start"};
    QTest::newRow("mask 4: methods") << machine << "both" << Hierarchical << true << 4 << QStringList{"Start"};
    // 3 is 1 + 2, so objects and variables pass, while Start with class 4 has no bit in common
    // with it.
    QTest::newRow("mask 3: objects and variables") << machine << "both" << Hierarchical << true << 3
                                                   << QStringList{"<Objects", "Motor", "SerialNumber"};
    QTest::newRow("mask 0: nothing") << machine << "both" << Hierarchical << true << 0 << QStringList();
    // The mask applies to the nodes found, not to the start node that Include adds.
    QTest::newRow("mask 0 keeps the Include record") << machine << "bothInclude" << Hierarchical << true << 0
                                                     << QStringList{"Machine"};
    QTest::newRow("mask 1073741823") << machine << "forward" << Aggregates << true << AllClasses
                                     << QStringList{"Motor", "SerialNumber", "Start"};
    QTest::newRow("mode is case-sensitive") << machine << "Forward" << HasComponent << false << AllClasses
                                            << QStringList();
    QTest::newRow("unknown mode") << machine << "sideways" << HasComponent << false << AllClasses << QStringList();
    // An unknown direction finds nothing and is no error. The Include ending is still recognized,
    // so the start node remains.
    QTest::newRow("unknown mode Include") << machine << "sidewaysInclude" << HasComponent << false << AllClasses
                                          << QStringList{"Machine"};
    // This relation runs from child to parent, against HasComponent: forward from the declaration
    // Motor leads up to MachineType, and inverse leads down to Speed.
    QTest::newRow("model parent") << user(5101) << "forward" << HasModelParent << false << AllClasses
                                  << QStringList{"MachineType"};
    QTest::newRow("model children") << user(5101) << "inverse" << HasModelParent << false << AllClasses
                                    << QStringList{"<Speed"};
    QTest::newRow("model parent both Include") << user(5101) << "bothInclude" << HasModelParent << false
                                               << AllClasses << QStringList{"Motor", "MachineType", "<Speed"};
    // With mask 1 only objects pass. The parent is an object type and the child a variable, so
    // both drop out.
    QTest::newRow("model parent masked") << user(5101) << "both" << HasModelParent << false << 1
                                         << QStringList();
}

void TestDataModelQueries::browse()
{
    QFETCH(UaNodeId, start);
    QFETCH(QString, mode);
    QFETCH(UaNodeId, referenceType);
    QFETCH(bool, subtypes);
    QFETCH(int, mask);
    QFETCH(QStringList, expected);
    UaInformationModel model(findNode(ns0(84)));
    const BrowseRecordList records = model.browse(start, mode, referenceType, subtypes, mask);
    QCOMPARE(targets(records), expected);
    // This holds for the single step modes here, also for the Include record, whose start and
    // target are the same node. In flat mode the start id is the node from which the target was
    // reached.
    for (const BrowseRecordPointer& record : records)
        QCOMPARE(record->startNodeId(), start);
}

void TestDataModelQueries::browseRecordFields()
{
    UaInformationModel model(findNode(ns0(84)));
    // The Include record carries the reference type that was asked for, i=33, since no reference
    // leads to it. The other records carry the type of the reference found, here one of its
    // subtypes. Start has no type definition, hence "-/null".
    QCOMPARE(allFields(model.browse(user(5010), QStringLiteral("bothInclude"), Hierarchical, true, AllClasses)),
             (QStringList{"Machine>Machine i=33/HierarchicalReferences ns=1;i=1001/MachineType fwd",
                          "Machine>Objects i=35/Organizes i=61/FolderType inv",
                          "Machine>Motor i=47/HasComponent i=58/BaseObjectType fwd",
                          "Machine>SerialNumber i=46/HasProperty i=68/PropertyType fwd",
                          "Machine>Start i=47/HasComponent -/null fwd"}));
    // The type with instances answers itself as the Include record's type.
    QCOMPARE(allFields(model.browse(user(1001), QStringLiteral("forwardInclude"), HasComponent, false, 0)),
             QStringList{"MachineType>MachineType i=47/HasComponent ns=1;i=1001/MachineType fwd"});
    // Only the ids show the relation here, as i=50 has no node. The parent is still found, and the
    // direction is fwd for the parent and inv for the child.
    QCOMPARE(allFields(model.browse(user(5101), QStringLiteral("bothInclude"), HasModelParent, false, AllClasses)),
             (QStringList{"Motor>Motor i=50/null i=58/BaseObjectType fwd", "Motor>MachineType i=50/null -/null fwd",
                          "Motor>Speed i=50/null i=63/BaseDataVariableType inv"}));
}

void TestDataModelQueries::browseErrors_data()
{
    QTest::addColumn<UaNodeId>("start");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<UaNodeId>("referenceType");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("typeText");
    QTest::newRow("missing start") << user(9999) << "forward" << HasComponent << "1, id: 9999" << "0, id: 47";
    QTest::newRow("missing start, flat") << user(9998) << "flatInclude" << HasComponent << "1, id: 9998"
                                         << "0, id: 47";
    // The start node exists in this row and the next, so the failure comes from the reference type
    // alone. A node with the right id is not enough: i=58 exists but is an object type.
    QTest::newRow("missing reference type") << user(5010) << "both" << user(4999) << "1, id: 5010" << "1, id: 4999";
    QTest::newRow("reference type of another class") << user(5010) << "forwardInclude" << ns0(58)
                                                     << "1, id: 5010" << "0, id: 58";
    // HasModelParent needs no node of its own, but the start node must still exist.
    QTest::newRow("missing start, model parents") << user(9997) << "inverse" << HasModelParent << "1, id: 9997"
                                                  << "0, id: 50";
}

void TestDataModelQueries::browseErrors()
{
    QFETCH(UaNodeId, start);
    QFETCH(QString, mode);
    QFETCH(UaNodeId, referenceType);
    QFETCH(QString, startText);
    QFETCH(QString, typeText);
    UaInformationModel model(findNode(ns0(84)));
    expectBrowseError(startText, mode, typeText);
    // After an error the list is empty even with an Include ending; the start node is not added on
    // its own.
    QVERIFY(model.browse(start, mode, referenceType, true, AllClasses).isEmpty());
}

void TestDataModelQueries::flatBrowse_data()
{
    QTest::addColumn<UaNodeId>("start");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<UaNodeId>("referenceType");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("expected");

    // Flat browsing follows the reference to any depth and finishes one branch before the next:
    // Motor, then Speed below it, and only then Start. Each text names the node that led to the
    // target, so Speed is listed as "Motor>Speed".
    QTest::newRow("components at any depth") << user(1001) << "flat" << HasComponent << AllClasses
                                             << QStringList{"MachineType>Motor", "Motor>Speed", "MachineType>Start"};
    QTest::newRow("Include") << user(1001) << "flatInclude" << HasComponent << AllClasses
                             << QStringList{"MachineType>MachineType", "MachineType>Motor", "Motor>Speed",
                                            "MachineType>Start"};
    // Only Motor is an object. Speed has class 2 and Start class 4, and mask 1 leaves both out.
    QTest::newRow("mask stops the descent") << user(1001) << "flat" << HasComponent << 1
                                            << QStringList{"MachineType>Motor"};
    // Cell is found through Plant and Line. The motors inside the machines are not, because they
    // hang on HasComponent and not on Organizes.
    QTest::newRow("folders") << ns0(85) << "flat" << Organizes << 1
                             << QStringList{"Objects>Machine", "Objects>Machine2", "Objects>Motor3", "Objects>Plant",
                                            "Plant>Line", "Line>Cell", "Objects>Pump"};
    // With this type the walk climbs instead: from Speed to its parent Motor, then on to
    // MachineType, where it ends.
    QTest::newRow("model parents upwards") << user(6101) << "flatInclude" << HasModelParent << AllClasses
                                           << QStringList{"Speed>Speed", "Speed>Motor", "Motor>MachineType"};
}

void TestDataModelQueries::flatBrowse()
{
    QFETCH(UaNodeId, start);
    QFETCH(QString, mode);
    QFETCH(UaNodeId, referenceType);
    QFETCH(int, mask);
    QFETCH(QStringList, expected);
    UaInformationModel model(findNode(ns0(84)));
    QStringList walk;
    for (const BrowseRecordPointer& record : model.browse(start, mode, referenceType, true, mask)) {
        QVERIFY(record->isForward());
        // The start id is looked up for each record, since in flat mode it changes along the walk.
        walk.append(nameOf(findNode(record->startNodeId())) + QLatin1Char('>') + nameOf(record->targetNode()));
    }
    QCOMPARE(walk, expected);
}

void TestDataModelQueries::queriesEndOnLoops()
{
    // An Organizes cycle, a HasComponent cycle and declarations made from
    // each other.
    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* x1 = child(objects, 1, user(1), QStringLiteral("X1"), Organizes, ns0(61));
    RoDidiNode* x2 = child(x1, 1, user(2), QStringLiteral("X2"), Organizes, ns0(61));
    reference(x2, x1, Organizes);
    RoDidiNode* p1 = child(objects, 1, user(3), QStringLiteral("P1"), HasComponent, ns0(58));
    RoDidiNode* p2 = child(p1, 1, user(4), QStringLiteral("P2"), HasComponent, ns0(58));
    reference(p2, p1, HasComponent);
    p1->setInstanceDeclaration(p2);
    p2->setInstanceDeclaration(p1);

    UaInformationModel model(findNode(ns0(84)));
    // A path has a fixed number of elements, so walking round the cycle ends with the text, and
    // the answer repeats the nodes as they were named.
    QCOMPARE(model.value(QStringLiteral("Objects.X1.X2.X1.X2.X1.path")), QStringLiteral("Objects.X1.X2.X1.X2.X1"));
    QStringList walk;
    // Include lists X1 at the start, so the reference from X2 back to it adds nothing and the walk
    // ends after two records.
    for (const BrowseRecordPointer& record : model.browse(user(1), QStringLiteral("flatInclude"), Organizes, false,
                                                          AllClasses))
        walk.append(nameOf(record->targetNode()));
    QCOMPARE(walk, (QStringList{"X1", "X2"}));
    walk.clear();
    // Without Include the start node has not been listed yet. P1 is therefore reported once, when
    // P2 leads back to it, and is not followed a second time.
    for (const BrowseRecordPointer& record : model.browse(user(3), QStringLiteral("flat"), HasComponent, true,
                                                          AllClasses))
        walk.append(nameOf(record->targetNode()));
    QCOMPARE(walk, (QStringList{"P2", "P1"}));
    // P2 is made from P1 and P1 from P2. The walk comes back to the node asked about and leaves it
    // out, so only P2 remains.
    QCOMPARE(targets(model.list(user(3), QStringLiteral("SimilarNodes"))), QStringList{"P2"});
}

void TestDataModelQueries::deepChainBrowsesFlat()
{
    // Deep enough that a walk calling itself once per level would need 200000 nested calls and
    // could use up the stack.
    const int depth = 200000;
    RoDidiNode* previous = findNode(ns0(85));
    for (int i = 0; i < depth; ++i)
        previous = child(previous, 1, UaNodeId(quint32(100000 + i), 2), QStringLiteral("n"), HasComponent);
    UaInformationModel model(findNode(ns0(84)));
    const BrowseRecordList records = model.browse(ns0(85), QStringLiteral("flat"), HasComponent, true, AllClasses);
    QCOMPARE(records.size(), qsizetype(depth));
    QCOMPARE(records.last()->targetNode(), previous);
    // The chain has the ids 100000 to 299999. The last record leads to 299999, so it starts at
    // 299998, which is 100000 + depth - 2.
    QCOMPARE(records.last()->startNodeId(), UaNodeId(quint32(100000 + depth - 2), 2));
    // The namespace filter walks the same chain down to a shown node.
    child(previous, 1, user(99), QStringLiteral("Bottom"), HasComponent);
    // Only namespace 1 is to be shown. The chain is in namespace 2, but its first node must stay
    // visible, because Bottom at the far end is in namespace 1 and could not be reached otherwise.
    model.setNamespaceFilter(true, {1});
    const QModelIndex objects = pathRow(model, QStringLiteral("Objects"));
    QVERIFY(objects.isValid());
    QVERIFY(rowTexts(model, objects).contains(QStringLiteral("n")));
    delete findNode(user(99));
    // Deleted here, deepest first: clearing the registry would report its
    // progress line by line.
    for (int i = depth - 1; i >= 0; --i)
        delete findNode(UaNodeId(quint32(100000 + i), 2));
}

void TestDataModelQueries::recordsOfDeletedNodesReadNull()
{
    UaInformationModel model(findNode(ns0(84)));
    // The records are taken while all nodes exist and read again after some are deleted. Their
    // positions are used below: 0 Machine, 1 Objects, 2 Motor, 3 SerialNumber, 4 Start.
    const BrowseRecordList records =
        model.browse(user(5010), QStringLiteral("bothInclude"), Hierarchical, true, AllClasses);
    const BrowseRecordList similar = model.list(user(5101), QStringLiteral("SimilarNodes"));
    QCOMPARE(targets(records), (QStringList{"Machine", "<Objects", "Motor", "SerialNumber", "Start"}));
    QCOMPARE(targets(similar), (QStringList{"Motor", "Motor3", "Motor"}));
    // Makes rows for Machine and Motor, so the model also holds items for a node that is about to
    // go.
    QVERIFY(pathRow(model, QStringLiteral("Objects/Machine/Motor")).isValid());
    delete findNode(user(6011));
    delete findNode(user(5011));
    delete findNode(user(1001));
    // Deleting the type HasComponent affects more than Motor: Start still exists, but the
    // reference type node of record 4 must now read null as well.
    delete findNode(ns0(47));
    QCOMPARE(records.at(2)->targetNode(), nullptr);
    QCOMPARE(records.at(2)->referenceTypeNode(), nullptr);
    QCOMPARE(records.at(4)->referenceTypeNode(), nullptr);
    QCOMPARE(records.at(0)->typeDefinitionNode(), nullptr);
    QCOMPARE(similar.at(0)->targetNode(), nullptr);
    // The ids are read only to show that the calls work on records whose nodes are gone. User data
    // belongs to the record and is kept whatever happens to the node.
    for (const BrowseRecordPointer& record : records + similar) {
        record->startNodeId();
        record->referenceTypeId();
        record->typeDefinitionId();
        record->setUserData(QStringLiteral("kept"));
        QCOMPARE(record->userData(), QStringLiteral("kept"));
    }
    QCOMPARE(model.value(QStringLiteral("Objects.Machine.Motor.name")), QString());
    QCOMPARE(model.value(QStringLiteral("Objects.Machine.path")), QStringLiteral("Objects.Machine"));
    // Start is missing although its node was not deleted: its reference is a HasComponent, and
    // that type no longer exists. Objects and SerialNumber use other types and stay.
    QCOMPARE(targets(model.browse(user(5010), QStringLiteral("both"), Hierarchical, true, AllClasses)),
             (QStringList{"<Objects", "SerialNumber"}));
    // The results of these last calls are not compared. They need only finish on a graph where a
    // declaration has lost an instance and Machine has lost its type.
    model.list(user(5101), QStringLiteral("SimilarNodes"));
    model.list(UaNodeId(), QStringLiteral("allNodes"));
    model.list(user(5010), QStringLiteral("allReferences"));
    model.browse(user(5010), QStringLiteral("flatInclude"), Hierarchical, true, AllClasses);
}

QUORVELLE_TEST_MAIN(TestDataModelQueries)
#include "tst_datamodelqueries.moc"
