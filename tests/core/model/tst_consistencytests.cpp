/*
 * Builds small OPC UA models in memory and checks the exact text and the pass or fail answer that
 * the numbered consistency tests give for them. The helpers at the top create nodes, types and
 * instances in one model namespace, and a table of named fixtures combines them into models that
 * pass or break one rule. A data row names a fixture, a test number and the expected report; the
 * test function builds the fixture, runs the number through the dispatcher and compares. Nodes are
 * looked up by id in shared state, so supertypes have to be created before the types that name
 * them, and the base model has to be rebuilt before each run.
 */
#include "core/model/consistencytests.h"
#include "core/model/encodingchecks.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/typedictionary.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "encodingfixture.h"
#include "hierarchyfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

#include <functional>

using namespace HierarchyFixture;

namespace {

// init() registers this namespace right after the base model, which gives it index 1, so the
// expected reports print its nodes as "1:5001".
const quint16 Ns = 1;

UaNodeId id(quint32 number, quint16 ns = Ns)
{
    return UaNodeId(number, ns);
}

RoDidiNode* make(int nodeClass, quint32 number, const QString& name)
{
    return node(nodeClass, id(number), name);
}

void typed(RoDidiNode* node, RoDidiNode* type)
{
    link(node, type, StandardIds::hasTypeDefinition());
}

// Creates an ObjectType and hangs it below a supertype that already exists. If the supertype is
// not found, the type silently stays without one. Fixtures use that on purpose by passing 0, but
// it also means that a base type must be created before the types derived from it.
RoDidiNode* objectType(quint32 number, const QString& name, quint32 supertype = BaseObjectType)
{
    RoDidiNode* type = make(RoDidiNode::ObjectType, number, name);
    // The number alone selects the namespace: below 1000 it is a standard node in namespace 0,
    // from 1000 on a type of the model. So 1000 finds the fixture's own DeviceType, while the
    // default BaseObjectType is looked up in namespace 0. New fixture types need numbers of 1000
    // or more to serve as supertypes.
    if (RoDidiNode* super = findNode(supertype < 1000 ? ns0(supertype) : id(supertype)))
        addSubtype(super, type);
    return type;
}

// A null type leaves the node without a HasTypeDefinition reference. The type has to be created
// first, since it is passed as a node and not as an id.
RoDidiNode* instance(int nodeClass, quint32 number, const QString& name, RoDidiNode* type)
{
    RoDidiNode* n = make(nodeClass, number, name);
    if (type)
        typed(n, type);
    return n;
}

// A child made from a declaration: linked like it, with the model parent and
// the declaration set.
RoDidiNode* childOf(RoDidiNode* parent, quint32 number, const QString& name, RoDidiNode* declaration,
                    const UaNodeId& typeDefinitionId)
{
    // The node class is copied from the declaration, while name and type come from the caller, so
    // that a fixture can make them differ. The last argument, the modelling rule, stays null
    // because this is a child of an instance and not a declaration. The reference is HasComponent
    // for each child made here.
    RoDidiNode* child = declare(parent, declaration->nodeClass(), id(number), name, StandardIds::hasComponent(),
                                typeDefinitionId, UaNodeId());
    // Names and types are compared through this pointer, not by searching for an equal name. A
    // child called Speed2 is therefore still measured against the declaration Speed, which is what
    // the "renamed child" fixture needs.
    child->setInstanceDeclaration(declaration);
    return child;
}

// DeviceType declares the Mandatory property Serial; PumpType below it the
// Mandatory variable Speed and the Optional variable Flow.
struct PumpTypes
{
    // Flow has no field here because no fixture refers to it after it is declared.
    RoDidiNode* deviceType;
    RoDidiNode* pumpType;
    RoDidiNode* serial;
    RoDidiNode* speed;
};

// Gives the two levels that the mandatory-children check has to walk: an instance of PumpType owes
// Speed from its own type and Serial from DeviceType.
PumpTypes pumpTypes()
{
    PumpTypes types;
    types.deviceType = objectType(1000, QStringLiteral("DeviceType"));
    types.serial = declare(types.deviceType, RoDidiNode::Variable, id(6000), QStringLiteral("Serial"),
                           StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory));
    // The supertype 1000 is looked up by number, so DeviceType must exist by now; otherwise
    // PumpType would inherit nothing and a missing Serial would go unreported.
    types.pumpType = objectType(1001, QStringLiteral("PumpType"), 1000);
    types.speed = declare(types.pumpType, RoDidiNode::Variable, id(6001), QStringLiteral("Speed"),
                          StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
    // None of the pumps has a Flow, and "complete instance" still expects an empty report: this
    // shows that an Optional declaration may be left out.
    declare(types.pumpType, RoDidiNode::Variable, id(6002), QStringLiteral("Flow"), StandardIds::hasComponent(),
            ns0(BaseDataVariableType), ns0(Optional));
    return types;
}

// A pump with its Serial property and a Speed child named and typed as given.
void pumpWithSpeed(const QString& speedName, const UaNodeId& speedType)
{
    const PumpTypes types = pumpTypes();
    RoDidiNode* pump = instance(RoDidiNode::Object, 5001, QStringLiteral("Pump"), types.pumpType);
    childOf(pump, 5002, speedName, types.speed, speedType);
    // Serial is present and typed as declared, so what a fixture reports can only come from the
    // Speed child.
    childOf(pump, 5003, QStringLiteral("Serial"), types.serial, ns0(PropertyType));
}

// PumpType declares Motor of MotorType; MotorType declares Speed, its
// supertype DriveType declares Torque. Motor holds Speed.
struct MotorModel
{
    RoDidiNode* motorType;
    RoDidiNode* motor;
    RoDidiNode* speed;
};

// The rule given to Motor is what separates the placeholder fixtures from the others; the rest of
// the model is the same for each caller. Motor lacks the inherited Torque at first, so a fixture
// that wants a complete Motor for test 0 has to add it with motorChild().
MotorModel motorModel(const UaNodeId& motorRule = ns0(Mandatory))
{
    MotorModel model;
    // DriveType comes first because MotorType finds it by the number 1003 below.
    RoDidiNode* driveType = objectType(1003, QStringLiteral("DriveType"));
    declare(driveType, RoDidiNode::Variable, id(6020), QStringLiteral("Torque"), StandardIds::hasComponent(),
            ns0(BaseDataVariableType), ns0(Mandatory));
    model.motorType = objectType(1002, QStringLiteral("MotorType"), 1003);
    declare(model.motorType, RoDidiNode::Variable, id(6010), QStringLiteral("Speed"), StandardIds::hasComponent(),
            ns0(BaseDataVariableType), ns0(Mandatory));
    RoDidiNode* pumpType = objectType(1001, QStringLiteral("PumpType"));
    model.motor = declare(pumpType, RoDidiNode::Object, id(6001), QStringLiteral("Motor"),
                          StandardIds::hasComponent(), model.motorType->nodeId(), motorRule);
    // This is Motor's own Speed (6002), separate from the Speed that MotorType declares (6010). It
    // has no instance declaration set, so its type is not compared with 6010 until a fixture
    // connects the two.
    model.speed = declare(model.motor, RoDidiNode::Variable, id(6002), QStringLiteral("Speed"),
                          StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
    return model;
}

// Adds a further Mandatory child to Motor. Whether it counts as declared depends on the name:
// Torque is found in DriveType, Extra is found nowhere. Methods pass a null type definition
// because they have none.
RoDidiNode* motorChild(const MotorModel& model, int nodeClass, quint32 number, const QString& name,
                       const UaNodeId& typeDefinitionId = ns0(BaseDataVariableType))
{
    return declare(model.motor, nodeClass, id(number), name, StandardIds::hasComponent(), typeDefinitionId,
                   ns0(Mandatory));
}

// Objects organizes Plant (a plain object); Plant has the component Pump.
RoDidiNode* plant()
{
    // Plant is typed as BaseObjectType and not as FolderType, so it is accepted itself, being
    // organized by Objects, but does not count as a folder for what hangs below it.
    RoDidiNode* plant = instance(RoDidiNode::Object, 5001, QStringLiteral("Plant"), findNode(ns0(BaseObjectType)));
    link(findNode(ns0(Objects)), plant, StandardIds::organizes());
    return plant;
}

// ObjectTypes LoopA and LoopB are each other's supertype; LoopA declares
// Speed, and Pump is a LoopB without children.
void subtypeLoop()
{
    // The supertype 0 keeps both types out of the standard tree, so that following the supertypes
    // from either one leads only round the loop and never reaches BaseObjectType.
    RoDidiNode* a = objectType(1001, QStringLiteral("LoopA"), 0);
    RoDidiNode* b = objectType(1002, QStringLiteral("LoopB"), 0);
    addSubtype(a, b);
    addSubtype(b, a);
    // Speed is declared on LoopA while Pump is a LoopB, so the missing child is found only after
    // one step up, and the walk must then stop on meeting LoopB again. The expected report has
    // Speed once, not once per round.
    declare(a, RoDidiNode::Variable, id(6001), QStringLiteral("Speed"), StandardIds::hasComponent(),
            ns0(BaseDataVariableType), ns0(Mandatory));
    instance(RoDidiNode::Object, 5001, QStringLiteral("Pump"), b);
}

// Below Objects and Plant, A and B organize each other, and B organizes the
// Objects folder; C and D organize each other nowhere below it.
void organizesLoop()
{
    // The path runs Objects, Plant, A, B and from there back to both A and Objects. A search for
    // what lies below Objects has to remember the nodes it has seen or it would not end.
    RoDidiNode* top = plant();
    RoDidiNode* baseObjectType = findNode(ns0(BaseObjectType));
    RoDidiNode* a = instance(RoDidiNode::Object, 5002, QStringLiteral("A"), baseObjectType);
    RoDidiNode* b = instance(RoDidiNode::Object, 5003, QStringLiteral("B"), baseObjectType);
    RoDidiNode* c = instance(RoDidiNode::Object, 5004, QStringLiteral("C"), baseObjectType);
    RoDidiNode* d = instance(RoDidiNode::Object, 5005, QStringLiteral("D"), baseObjectType);
    link(top, a, StandardIds::organizes());
    link(a, b, StandardIds::organizes());
    link(b, a, StandardIds::organizes());
    link(b, findNode(ns0(Objects)), StandardIds::organizes());
    // C and D form a loop that cannot be reached from Objects. Test 7 leaves them out of its
    // report, but a search upwards from either one still has to end.
    link(c, d, StandardIds::organizes());
    link(d, c, StandardIds::organizes());
}

// PumpType declares Motor; Motor's component Gear has Motor as its component.
void componentLoop()
{
    RoDidiNode* gearType = objectType(1003, QStringLiteral("GearType"));
    RoDidiNode* motorType = objectType(1002, QStringLiteral("MotorType"));
    // MotorType declares Gear, so Gear below Motor is in order. GearType declares nothing, so the
    // only finding left is Motor as a child of Gear.
    declare(motorType, RoDidiNode::Object, id(6010), QStringLiteral("Gear"), StandardIds::hasComponent(),
            gearType->nodeId(), ns0(Mandatory));
    RoDidiNode* pumpType = objectType(1001, QStringLiteral("PumpType"));
    RoDidiNode* motor = declare(pumpType, RoDidiNode::Object, id(6001), QStringLiteral("Motor"),
                                StandardIds::hasComponent(), motorType->nodeId(), ns0(Mandatory));
    RoDidiNode* gear = declare(motor, RoDidiNode::Object, id(6002), QStringLiteral("Gear"),
                               StandardIds::hasComponent(), gearType->nodeId(), ns0(Mandatory));
    // Closes the loop Motor, Gear, Motor. Walking the components down from PumpType meets Motor a
    // second time, now to be judged against GearType.
    link(gear, motor, StandardIds::hasComponent());
}

using Fixture = std::function<void()>;

// Maps the names used in the data rows to functions that build the models. Only the functions are
// stored here; no node is created until build() calls one. Names must be unique, since a second
// insert with the same key replaces the first.
QMap<QString, Fixture> fixtures()
{
    QMap<QString, Fixture> all;
    // Test 0
    all.insert("untyped instance", [] { make(RoDidiNode::Object, 5001, QStringLiteral("Pump")); });
    all.insert("instance of an unloaded type", [] {
        // No node has the id 9999, so the type definition is set but cannot be resolved. Test 0
        // gives the same finding as for an instance without any type.
        make(RoDidiNode::Object, 5001, QStringLiteral("Pump"))->setTypeDefinitionId(id(9999));
    });
    all.insert("instance without mandatory children", [] {
        const PumpTypes types = pumpTypes();
        instance(RoDidiNode::Object, 5001, QStringLiteral("Pump"), types.pumpType);
    });
    all.insert("complete instance", [] { pumpWithSpeed(QStringLiteral("Speed"), ns0(BaseDataVariableType)); });
    // Speed gets a type derived from the declared BaseDataVariableType, which counts as
    // equivalent. The next fixture goes the other way, to BaseVariableType above the declared
    // type, and is reported.
    all.insert("child of a subtype", [] {
        RoDidiNode* subtype = make(RoDidiNode::VariableType, 2001, QStringLiteral("SpeedVariableType"));
        addSubtype(findNode(ns0(BaseDataVariableType)), subtype);
        pumpWithSpeed(QStringLiteral("Speed"), subtype->nodeId());
    });
    all.insert("child of a supertype", [] { pumpWithSpeed(QStringLiteral("Speed"), ns0(BaseVariableType)); });
    // Differs from its declaration in both name and type, and leaves the declared name Speed
    // unfilled, so a single child gives three findings in test 0.
    all.insert("renamed child", [] { pumpWithSpeed(QStringLiteral("Speed2"), ns0(PropertyType)); });
    // There is no instance in this model: the finding for Level comes from looking at the
    // declarations themselves.
    all.insert("untyped declaration", [] {
        const PumpTypes types = pumpTypes();
        declare(types.pumpType, RoDidiNode::Variable, id(6003), QStringLiteral("Level"),
                StandardIds::hasComponent(), UaNodeId(), ns0(Mandatory));
    });
    all.insert("nested declaration", [] {
        const MotorModel model = motorModel();
        // Connects Motor's Speed (6002) to the one in MotorType (6010), so that a declaration is
        // itself compared with another declaration.
        model.speed->setInstanceDeclaration(findNode(id(6010)));
        // The type definition made by motorModel() must go before another is linked, or Speed
        // would have two. takeReference() only detaches the reference; the delete here frees it.
        delete model.speed->takeReference(ns0(BaseDataVariableType), StandardIds::hasTypeDefinition(), false).data();
        link(model.speed, findNode(ns0(PropertyType)), StandardIds::hasTypeDefinition());
        // Supplies the inherited Mandatory child that Motor still lacks. Without it test 0 would
        // also report Torque as missing, and the row expects the type finding alone.
        motorChild(model, RoDidiNode::Variable, 6003, QStringLiteral("Torque"));
    });
    // Test 1
    all.insert("distinct type names", [] {
        objectType(1001, QStringLiteral("PumpType"));
        make(RoDidiNode::VariableType, 2001, QStringLiteral("SpeedType"));
    });
    all.insert("type name twice", [] {
        objectType(1001, QStringLiteral("Pump"));
        make(RoDidiNode::VariableType, 2001, QStringLiteral("Pump"));
        // An Object with the same name as the two types. The report has one pair only, so
        // instances do not take part in the comparison of type names.
        make(RoDidiNode::Object, 5001, QStringLiteral("Pump"));
    });
    // Three types of different node classes share a name. The expected report has two pairs of
    // lines, one for each type after the first, and not three for all combinations.
    all.insert("type name three times", [] {
        make(RoDidiNode::DataType, 3001, QStringLiteral("Mode"));
        make(RoDidiNode::ReferenceType, 4001, QStringLiteral("Mode"));
        objectType(1001, QStringLiteral("Mode"));
    });
    all.insert("SymbolicName twice", [] {
        // The BrowseNames PumpType and Pump differ, so only the SymbolicName line is expected;
        // where the BrowseNames are equal too, both lines appear.
        objectType(1001, QStringLiteral("PumpType"))->setSymbolicName(QStringLiteral("Pump"));
        objectType(1002, QStringLiteral("Pump"));
    });
    // Test 2
    all.insert("declared children", [] {
        const MotorModel model = motorModel();
        motorChild(model, RoDidiNode::Variable, 6003, QStringLiteral("Torque"));
    });
    all.insert("undeclared variable", [] {
        motorChild(motorModel(), RoDidiNode::Variable, 6003, QStringLiteral("Extra"));
    });
    all.insert("undeclared method", [] {
        motorChild(motorModel(), RoDidiNode::Method, 7001, QStringLiteral("Start"), UaNodeId());
    });
    // Hangs Unit below Motor's Speed, one level deeper than the other cases. It is judged against
    // the type of its direct parent, so the report names BaseDataVariableType and not MotorType;
    // ids in namespace 0 are printed without a prefix, as "63".
    all.insert("undeclared grandchild", [] {
        const MotorModel model = motorModel();
        declare(model.speed, RoDidiNode::Variable, id(6004), QStringLiteral("Unit"), StandardIds::hasProperty(),
                ns0(PropertyType), ns0(Mandatory));
    });
    // Extra is not declared by name, yet it is accepted, because Motor itself is an
    // OptionalPlaceholder and its type declares the placeholder <Item>.
    all.insert("below a placeholder", [] {
        const MotorModel model = motorModel(ns0(OptionalPlaceholder));
        declare(model.motorType, RoDidiNode::Variable, id(6011), QStringLiteral("<Item>"),
                StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(OptionalPlaceholder));
        motorChild(model, RoDidiNode::Variable, 6003, QStringLiteral("Extra"));
    });
    // The same MotorType with <Item>, but Motor is Mandatory, and Extra is now reported. A
    // placeholder in the type is therefore not enough; the rule of the parent declaration decides.
    all.insert("below a type with placeholders", [] {
        const MotorModel model = motorModel();
        declare(model.motorType, RoDidiNode::Variable, id(6011), QStringLiteral("<Item>"),
                StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(OptionalPlaceholder));
        motorChild(model, RoDidiNode::Variable, 6003, QStringLiteral("Extra"));
    });
    all.insert("child of an unloaded type", [] {
        const MotorModel model = motorModel();
        RoDidiNode* gear = motorChild(model, RoDidiNode::Object, 6005, QStringLiteral("Gear"), id(9999));
        declare(gear, RoDidiNode::Object, id(6006), QStringLiteral("Tooth"), StandardIds::hasComponent(),
                ns0(BaseObjectType), ns0(Mandatory));
    });
    // Test 3
    all.insert("named nodes", [] { make(RoDidiNode::Object, 5001, QStringLiteral("Pump")); });
    // Three ways to have an empty name: only the DisplayName, only the BrowseName, or the whole
    // name given at creation. Each node is expected once in the report, including 6001.
    all.insert("empty names", [] {
        make(RoDidiNode::Object, 5001, QStringLiteral("Pump"))->setDisplayName(UaLocalizedText());
        make(RoDidiNode::Object, 5002, QStringLiteral("Valve"))->setBrowseName(UaQualifiedName(QString(), Ns));
        make(RoDidiNode::Variable, 6001, QString());
    });
    // Test 6
    all.insert("variables with values", [] {
        make(RoDidiNode::Variable, 6001, QStringLiteral("Speed"))->setValue(UaValue(qint32(3)));
        // A VariableType without a value next to a Variable with one: the empty report shows that
        // test 6 judges Variables only.
        make(RoDidiNode::VariableType, 2001, QStringLiteral("SpeedType"));
    });
    all.insert("variable without value", [] {
        make(RoDidiNode::Variable, 6001, QStringLiteral("Speed"));
        make(RoDidiNode::Variable, 6002, QStringLiteral("Flow"))->setValue(UaValue(0.5));
    });
    // Test 7
    all.insert("folders and model parents", [] {
        // Covers the two ways to pass test 7. Pump is organized by a real folder, and Speed hangs
        // below Pump, which is no folder, but is accepted for its model parent.
        RoDidiNode* folder = instance(RoDidiNode::Object, 5002, QStringLiteral("Pumps"), findNode(ns0(FolderType)));
        link(findNode(ns0(Objects)), folder, StandardIds::organizes());
        RoDidiNode* pump = instance(RoDidiNode::Object, 5003, QStringLiteral("Pump"), findNode(ns0(BaseObjectType)));
        link(folder, pump, StandardIds::organizes());
        RoDidiNode* speed = instance(RoDidiNode::Variable, 6001, QStringLiteral("Speed"),
                                     findNode(ns0(BaseDataVariableType)));
        link(pump, speed, StandardIds::hasComponent());
        // Without this line Speed would be reported, just as Pump is in the "component below a
        // plain object" fixture.
        speed->setModelParent(pump);
        // Not below the Objects folder.
        link(make(RoDidiNode::Object, 5004, QStringLiteral("Spare")),
             make(RoDidiNode::Object, 5005, QStringLiteral("Part")), StandardIds::hasComponent());
    });
    all.insert("component below a plain object", [] {
        RoDidiNode* pump = instance(RoDidiNode::Object, 5002, QStringLiteral("Pump"), findNode(ns0(BaseObjectType)));
        link(plant(), pump, StandardIds::hasComponent());
    });
    // Test 8
    all.insert("types below their roots", [] {
        objectType(1001, QStringLiteral("PumpType"));
        RoDidiNode* variableType = make(RoDidiNode::VariableType, 2001, QStringLiteral("SpeedType"));
        addSubtype(findNode(ns0(BaseDataVariableType)), variableType);
        RoDidiNode* dataType = make(RoDidiNode::DataType, 3001, QStringLiteral("Mode"));
        addSubtype(findNode(ns0(Enumeration)), dataType);
        RoDidiNode* referenceType = make(RoDidiNode::ReferenceType, 4001, QStringLiteral("Feeds"));
        addSubtype(findNode(ns0(Organizes)), referenceType);
    });
    all.insert("types outside their trees", [] {
        // Each of the four types misses its root in another way or node class: no supertype at
        // all, a supertype in the wrong tree, or a supertype that is not loaded.
        objectType(1001, QStringLiteral("PumpType"), 0);
        RoDidiNode* variableType = make(RoDidiNode::VariableType, 2001, QStringLiteral("SpeedType"));
        addSubtype(findNode(ns0(BaseObjectType)), variableType);
        make(RoDidiNode::DataType, 3001, QStringLiteral("Mode"));
        RoDidiNode* referenceType = make(RoDidiNode::ReferenceType, 4001, QStringLiteral("Feeds"));
        // The source is given as an id with no node behind it, so Feeds has a HasSubtype reference
        // whose supertype cannot be followed.
        auto* reference = new UaDanglingReference(id(4999), referenceType, StandardIds::hasSubtype());
        // A reference that the node refuses stays with the caller and has to be freed here.
        if (!referenceType->addReference(reference))
            delete reference;
    });
    // Test 13
    all.insert("complete references", [] {
        link(make(RoDidiNode::Object, 5001, QStringLiteral("Pump")),
             make(RoDidiNode::Object, 5002, QStringLiteral("Motor")), StandardIds::hasComponent());
    });
    all.insert("references with a missing end", [] {
        addNamespace(QStringLiteral("urn:other"));
        RoDidiNode* pump = make(RoDidiNode::Object, 5001, QStringLiteral("Pump"));
        // Valve lies in namespace 2, outside the one the row is run with. Its line in the report
        // shows that test 13 does not restrict itself to the given index.
        RoDidiNode* valve = node(RoDidiNode::Object, id(5001, 2), QStringLiteral("Valve"));
        // The two constructors cover the two ends: a node with a target id leaves the target open,
        // an id with a node leaves the source open. Each reference is added to the end that
        // exists.
        auto* toMissing = new UaDanglingReference(pump, id(9999), StandardIds::hasComponent());
        QVERIFY(pump->addReference(toMissing));
        auto* fromMissing = new UaDanglingReference(id(9998), valve, StandardIds::organizes());
        QVERIFY(valve->addReference(fromMissing));
    });
    // Loops a model file can hold
    all.insert("HasSubtype loop", subtypeLoop);
    all.insert("Organizes loop", organizesLoop);
    all.insert("HasComponent loop", componentLoop);
    return all;
}

// Builds one fixture on top of the base model that init() has set up. Nothing is cleared here, so
// a second call would add to the nodes of the first.
void build(const QString& fixture)
{
    const QMap<QString, Fixture> all = fixtures();
    // A misspelt fixture name in a data row fails here and shows the name, instead of calling an
    // empty function.
    QVERIFY2(all.contains(fixture), qPrintable(fixture));
    all.value(fixture)();
}

// The expected lines are built with their final line break, so findings can simply be joined with
// +. Ids are passed as they are printed, for example "1:6001".
QString missingChild(const QString& child, const QString& childId, const QString& node, const QString& nodeId)
{
    return QStringLiteral("Child %1 (%2) is missing at %3 (%4)\n").arg(child, childId, node, nodeId);
}

QString undeclared(const QString& child, const QString& childId, const QString& type, const QString& typeId)
{
    return QStringLiteral("InstanceDeclaration %1 (%2) cannot be found in Type %3 (%4)\n")
        .arg(child, childId, type, typeId);
}

QString notInFolder(const QString& node, const QString& nodeId)
{
    return QStringLiteral("Node %1 (%2) is neither a similar node to an instance declaration nor referenced by "
                          "a folder\n")
        .arg(node, nodeId);
}

// Every namespace test on every fixture: the tests that the dispatcher calls
// with a namespace index.
const QList<int> namespaceTests{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 14, 15};

} // namespace

class TestConsistencyTests : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again for each data row, so no nodes are
    // carried over between rows. The namespace added here becomes index 1, the value of Ns.
    void init()
    {
        HierarchyFixture::build();
        addNamespace(QStringLiteral("urn:model"));
    }

    // Row names start with the test number. The report is compared as a whole, so the order of the
    // findings counts as well; an empty report stands for a test that passes.
    void findings_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("test");
        QTest::addColumn<QString>("report");

        // Test 0, congruency.
        QTest::newRow("0 untyped instance") << "untyped instance" << 0
                                            << "Instance Pump (1:5001) has invalid type definition\n";
        QTest::newRow("0 unloaded type") << "instance of an unloaded type" << 0
                                         << "Instance Pump (1:5001) has invalid type definition\n";
        // The child from the instance's own type comes first and the inherited one second, as the
        // check goes from PumpType up to DeviceType.
        QTest::newRow("0 own and inherited mandatory children missing")
            << "instance without mandatory children" << 0
            << missingChild("Speed", "1:6001", "Pump", "1:5001") + missingChild("Serial", "1:6000", "Pump", "1:5001");
        QTest::newRow("0 complete instance") << "complete instance" << 0 << "";
        QTest::newRow("0 child of a subtype") << "child of a subtype" << 0 << "";
        QTest::newRow("0 child of a supertype")
            << "child of a supertype" << 0
            << "TypeDefitions from Speed (1:5002) and Speed (1:6001) are not equivalent\n";
        // The BrowseName finding has no line break: the next finding runs on.
        QTest::newRow("0 renamed child")
            << "renamed child" << 0
            << missingChild("Speed", "1:6001", "Pump", "1:5001")
                   + "Browsenames of node Speed2 (1:5002) and its instance declarations Speed (1:6001) are "
                     "differentTypeDefitions from Speed2 (1:5002) and Speed (1:6001) are not equivalent\n";
        QTest::newRow("0 untyped declaration")
            << "untyped declaration" << 0 << "InstanceDeclaration Level (1:6003) has invalid type definition\n";
        QTest::newRow("0 nested declaration against its declaration")
            << "nested declaration" << 0 << "TypeDefitions from Speed (1:6002) and Speed (1:6010) are not equivalent\n";
        QTest::newRow("0 declaration with own and inherited children") << "declared children" << 0 << "";
        QTest::newRow("0 declaration missing children")
            << "undeclared variable" << 0 << missingChild("Torque", "1:6020", "Motor", "1:6001");

        // Test 1, unique type names.
        QTest::newRow("1 distinct") << "distinct type names" << 1 << "";
        QTest::newRow("1 name twice") << "type name twice" << 1
                                      << "Type Name Pump exists twice (Pump and Pump)\n"
                                         "Type SymbolicName Pump exists twice (Pump and Pump)\n";
        QTest::newRow("1 name three times") << "type name three times" << 1
                                            << "Type Name Mode exists twice (Mode and Mode)\n"
                                               "Type SymbolicName Mode exists twice (Mode and Mode)\n"
                                               "Type Name Mode exists twice (Mode and Mode)\n"
                                               "Type SymbolicName Mode exists twice (Mode and Mode)\n";
        QTest::newRow("1 SymbolicName twice") << "SymbolicName twice" << 1
                                              << "Type SymbolicName Pump exists twice (Pump and Pump)\n";

        // Test 2, strongly typed declarations.
        QTest::newRow("2 declared and inherited children") << "declared children" << 2 << "";
        QTest::newRow("2 undeclared variable")
            << "undeclared variable" << 2 << undeclared("Extra", "1:6003", "MotorType", "1:1002");
        QTest::newRow("2 undeclared method")
            << "undeclared method" << 2 << undeclared("Start", "1:7001", "MotorType", "1:1002");
        QTest::newRow("2 undeclared grandchild")
            << "undeclared grandchild" << 2 << undeclared("Unit", "1:6004", "BaseDataVariableType", "63");
        QTest::newRow("2 below a placeholder") << "below a placeholder" << 2 << "";
        QTest::newRow("2 below a type with placeholders, not a placeholder")
            << "below a type with placeholders" << 2 << undeclared("Extra", "1:6003", "MotorType", "1:1002");
        // Gear is not declared; its type is not loaded, so Tooth below it is
        // not judged (test 0 reports such nodes).
        QTest::newRow("2 child of an unloaded type")
            << "child of an unloaded type" << 2 << undeclared("Gear", "1:6005", "MotorType", "1:1002");

        // Test 3, empty names.
        QTest::newRow("3 named") << "named nodes" << 3 << "";
        QTest::newRow("3 empty names") << "empty names" << 3
                                       << "Name of node 1:5001 is empty\nName of node 1:5002 is empty\n"
                                          "Name of node 1:6001 is empty\n";

        // Test 6, variables without values.
        QTest::newRow("6 values") << "variables with values" << 6 << "";
        QTest::newRow("6 no value") << "variable without value" << 6 << "Variable Speed (1:6001) has no value\n";

        // Test 7, similar nodes or folders.
        QTest::newRow("7 folders and model parents") << "folders and model parents" << 7 << "";
        QTest::newRow("7 component below a plain object")
            << "component below a plain object" << 7 << notInFolder("Pump", "1:5002");

        // Test 8, types in their trees.
        QTest::newRow("8 below their roots") << "types below their roots" << 8 << "";
        QTest::newRow("8 outside their trees")
            << "types outside their trees" << 8
            << "ObjectType PumpType (1:1001) is not inherited from BaseObjectType\n"
               "VariableType SpeedType (1:2001) is not inherited from BaseVariableType\n"
               "DataType Mode (1:3001) is not inherited from BaseDataType\n"
               "ReferenceType Feeds (1:4001) is not inherited from References\n";

        // Test 13, incomplete references in every namespace.
        QTest::newRow("13 complete") << "complete references" << 13 << "";
        QTest::newRow("13 missing ends") << "references with a missing end" << 13
                                         << "Incomple Reference: Target is NULL, souce is Pump (1:5001)\n"
                                            "Incomple Reference: Source is NULL, target is Valve (2:5001)\n";

        // Loops a model file can hold.
        QTest::newRow("0 HasSubtype loop") << "HasSubtype loop" << 0
                                           << missingChild("Speed", "1:6001", "Pump", "1:5001");
        QTest::newRow("8 HasSubtype loop") << "HasSubtype loop" << 8
                                           << "ObjectType LoopA (1:1001) is not inherited from BaseObjectType\n"
                                              "ObjectType LoopB (1:1002) is not inherited from BaseObjectType\n";
        QTest::newRow("7 Organizes loop") << "Organizes loop" << 7
                                          << notInFolder("A", "1:5002") + notInFolder("B", "1:5003");
        QTest::newRow("2 HasComponent loop") << "HasComponent loop" << 2
                                             << undeclared("Motor", "1:6001", "GearType", "1:1003");
    }

    // The report starts with a line of its own to show that a test appends its findings and leaves
    // earlier text alone. The answer must be true exactly when nothing was appended.
    void findings()
    {
        QFETCH(QString, fixture);
        QFETCH(int, test);
        QFETCH(QString, report);
        build(fixture);
        QString found = QStringLiteral("kept\n");
        const bool passed = runConsistencyTest(Ns, test, found);
        QCOMPARE(found, QStringLiteral("kept\n") + report);
        QCOMPARE(passed, report.isEmpty());
    }

    // Every test ends on each loop, and a supertype loop is reported once
    // per run, not at every node that meets it.
    void loopsEndEveryTest_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("supertypeLoopLines");
        QTest::newRow("HasSubtype loop") << "HasSubtype loop" << 1;
        QTest::newRow("Organizes loop") << "Organizes loop" << 0;
        QTest::newRow("HasComponent loop") << "HasComponent loop" << 0;
    }

    // One model serves the whole list of tests, 13 included. A test that does not end would hang
    // here, so merely getting through the list is part of the result.
    void loopsEndEveryTest()
    {
        QFETCH(QString, fixture);
        QFETCH(int, supertypeLoopLines);
        build(fixture);
        for (int test : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
            // A new capture for each test, so that the lines traced by one test are not counted
            // for the next.
            TraceCapture trace;
            QString report;
            runConsistencyTest(Ns, test, report);
            const int loopLines = int(trace.lines(0).filter(QStringLiteral("Loop of supertypes")).size());
            // The count is an upper limit for every test, as not every one of them has to follow
            // supertypes. Tests 0 and 8 do, so for them it must match exactly: one line for the
            // supertype loop and none for the other two fixtures.
            QVERIFY2(loopLines <= supertypeLoopLines, qPrintable(QString::number(test)));
            if (test == 0 || test == 8)
                QCOMPARE(loopLines, supertypeLoopLines);
        }
    }

    void dispatcher_data()
    {
        QTest::addColumn<int>("test");
        QTest::addColumn<bool>("dispatched");
        for (int test : namespaceTests)
            QTest::newRow(qPrintable(QString::number(test))) << test << true;
        // Kept apart from the list because this test takes no namespace. The numbers in the next
        // loop have no test: two gaps within the range and three values outside it.
        QTest::newRow("13") << 13 << true;
        for (int test : {4, 5, 16, 255, -1})
            QTest::newRow(qPrintable(QString::number(test))) << test << false;
    }

    // The dispatcher answers what the test of the number answers, with the
    // same report; numbers without a test answer false and append nothing.
    void dispatcher()
    {
        QFETCH(int, test);
        QFETCH(bool, dispatched);
        // Findings for as many tests as one small model gives.
        build(QStringLiteral("renamed child"));
        // Two types named Pump give test 1 a finding, and the one without a supertype gives test 8
        // one. The empty DisplayName below serves test 3, and the renamed child already serves
        // test 0.
        objectType(1500, QStringLiteral("Pump"), 0);
        objectType(1501, QStringLiteral("Pump"));
        make(RoDidiNode::Object, 5100, QStringLiteral("Spare"))->setDisplayName(UaLocalizedText());

        const QMap<int, std::function<bool(QString&)>> direct{
            {0, [](QString& r) { return checkCongruency(Ns, r); }},
            {1, [](QString& r) { return checkUniqueTypeNames(Ns, r); }},
            {2, [](QString& r) { return checkStronglyTyped(Ns, r); }},
            {3, [](QString& r) { return checkNoEmptyNames(Ns, r); }},
            {6, [](QString& r) { return checkVariablesHaveValues(Ns, r); }},
            {7, [](QString& r) { return checkSimilarNodesOrFolders(Ns, r); }},
            {8, [](QString& r) { return checkTypesAreInherited(Ns, r); }},
            {9, [](QString& r) { return checkReferences(Ns, r); }},
            {10, [](QString& r) { return checkVariableDataTypes(Ns, r); }},
            {11, [](QString& r) { return checkVariableValues(Ns, r); }},
            {12, [](QString& r) { return checkStructureLoops(Ns, r); }},
            {13, [](QString& r) { return checkIncompleteReferences(r); }},
            {14, [](QString& r) { return checkEncodingNodes(Ns, r); }},
            {15, [](QString& r) { return checkDescriptionNodes(Ns, r); }},
        };
        QString report = QStringLiteral("before\n");
        const bool answer = runConsistencyTest(Ns, test, report);
        // This return also guards the lookup further down: the map has no entry for these numbers,
        // and calling the empty function it would hand back throws an exception.
        if (!dispatched) {
            QCOMPARE(answer, false);
            QCOMPARE(report, QStringLiteral("before\n"));
            return;
        }
        // Starts from the same text as the dispatched run, so the two strings can be compared
        // whole.
        QString expected = QStringLiteral("before\n");
        const bool expectedAnswer = direct.value(test)(expected);
        QCOMPARE(report, expected);
        QCOMPARE(answer, expectedAnswer);
    }

    // Test 13 looks at every namespace, whatever index it is given.
    void incompleteReferencesInEveryNamespace()
    {
        build(QStringLiteral("references with a missing end"));
        // The last index, 7, is one that the fixture never adds; even then both references, one
        // without target and one without source, are found.
        for (quint16 ns : {quint16(0), quint16(1), quint16(2), quint16(7)}) {
            QString report;
            QVERIFY(!runConsistencyTest(ns, 13, report));
            QCOMPARE(report.count(QStringLiteral("Incomple Reference")), 2);
        }
    }

    void emptyNamespacePassesEveryTest()
    {
        // Only the namespace is registered, with no nodes in it. Each test must take that as
        // passed and write nothing.
        addNamespace(QStringLiteral("urn:empty")); // 2
        for (int test : namespaceTests) {
            QString report;
            QVERIFY2(runConsistencyTest(2, test, report), qPrintable(QString::number(test)));
            QCOMPARE(report, QString());
        }
    }

    // The two dictionary variables the program makes for a namespace stay
    // empty until saving or exporting the model writes their dictionaries:
    // a model holding them passes every test. Another Variable of their type
    // without value is still reported.
    void ownTypeDictionaries()
    {
        // Replaces the model from init() with the encoding fixture's base model, which this test
        // uses for creating the type dictionaries.
        EncodingFixture::reset();
        EncodingFixture::buildBaseModel();
        RoDidiNode* binary = nullptr;
        RoDidiNode* xml = nullptr;
        createTypeDictionary(Ns, binary, xml);
        QVERIFY(binary && xml);
        // Makes sure that both values really are empty; otherwise test 6 would pass below simply
        // because there is a value.
        QCOMPARE(binary->value().valueType(), int(UaValue::Null));
        QCOMPARE(xml->value().valueType(), int(UaValue::Null));
        for (int test : namespaceTests) {
            QString report;
            QVERIFY2(runConsistencyTest(Ns, test, report), qPrintable(QString::number(test) + QLatin1Char(' ') + report));
            QCOMPARE(report, QString());
        }

        // Has the data type and type definition of a dictionary variable but was not created as
        // one of the two. Test 6 must still report it, so the exemption cannot rest on the type
        // alone.
        RoDidiNode* spare = make(RoDidiNode::Variable, 6100, QStringLiteral("Spare"));
        spare->setDataType(ns0(StandardNodeIds::ByteString));
        typed(spare, findNode(ns0(StandardNodeIds::DataTypeDictionaryType)));
        QString report;
        QVERIFY(!runConsistencyTest(Ns, 6, report));
        QCOMPARE(report, QStringLiteral("Variable Spare (1:6100) has no value\n"));
    }

    void helpers()
    {
        build(QStringLiteral("renamed child"));
        RoDidiNode* pump = findNode(id(5001));
        RoDidiNode* speed2 = findNode(id(5002));
        QString report;
        QVERIFY(!checkMandatoryChildren(pump, findNode(id(1001)), report));
        QCOMPARE(report, missingChild("Speed", "1:6001", "Pump", "1:5001"));
        report.clear();
        // Checked against DeviceType only Serial is required, and the pump has it. The report must
        // stay empty here, because the startsWith() below expects the next finding at its very
        // beginning.
        QVERIFY(checkMandatoryChildren(pump, findNode(id(1000)), report));
        QVERIFY(!compareWithInstanceDeclaration(speed2, findNode(id(6001)), report));
        QVERIFY(report.startsWith(QStringLiteral("Browsenames of node Speed2 (1:5002)")));
        // The Objects folder does not count as lying below itself.
        QVERIFY(isBelowObjectsFolder(findNode(ns0(Objects))) == false);
        link(findNode(ns0(Objects)), pump, StandardIds::organizes());
        // Speed2 is reached in two steps, over the Organizes reference just added and then the
        // component reference from the pump. The type PumpType stays outside, although the pump
        // points to it as its type definition.
        QVERIFY(isBelowObjectsFolder(speed2));
        QVERIFY(!isBelowObjectsFolder(findNode(id(1001))));
    }
};

// The class is declared in this source file, so the moc output with its meta-object code has to be
// included after it.
QUORVELLE_TEST_MAIN(TestConsistencyTests)
#include "tst_consistencytests.moc"
