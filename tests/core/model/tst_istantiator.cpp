/*
 * Checks how instances are made from types: which declarations become children, which NodeIds,
 * names, references and model parents the new nodes get, and how creation ends when types or
 * declarations form a loop. init() resets the registry and builds a supertype, a subtype and a
 * target folder. The creating tests call createInstance(), createChild() or instantiateChildren()
 * and then read the result back from the folder or parent. The last group covers the static
 * queries and updates that work on existing nodes. Namespace 1 holds most of the types and
 * namespace 2 most of the instances.
 */
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "instancefixture.h"
#include "namespacefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace NamespaceFixture;
using InstanceFixture::child;
using InstanceFixture::childAt;
using InstanceFixture::childNames;
using InstanceFixture::linkType;
using InstanceFixture::nodeCount;

// Takes the list by value, so the caller's list keeps its order. Expected lists in this file are
// written in sorted order, where "<Item>" comes before the letters.
static QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Declarations named after their modelling rule, with the same set below a
// Mandatory "Holder": the rules that decide what gets created.
static RoDidiNode* buildRuleType()
{
    RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1100, 1), QStringLiteral("RuleType"));
    addSubtype(ns0(BaseObjectType), type->nodeId());
    RoDidiNode* holder = addDeclaration(type, RoDidiNode::Object, UaNodeId(5100, 1), QStringLiteral("Holder"),
                                        StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
    // A rule of 0 stands for a declaration without a modelling rule and is turned into a null
    // NodeId below.
    const struct
    {
        const char* name;
        quint32 rule;
    } rules[] = {{"M", Mandatory},
                 {"O", Optional},
                 {"MP", MandatoryPlaceholder},
                 {"OP", InstanceFixture::OptionalPlaceholder},
                 {"None", 0}};
    // Runs on across both parents: the declarations of the type get 6100 to 6104, those of Holder
    // 6105 to 6109. The names may repeat since they only have to differ below one parent, but the
    // NodeIds may not.
    quint32 id = 6100;
    for (RoDidiNode* parent : {type, holder}) {
        for (const auto& rule : rules)
            addDeclaration(parent, RoDidiNode::Variable, UaNodeId(id++, 1), QString::fromLatin1(rule.name),
                           StandardIds::hasComponent(), ns0(BaseDataVariableType),
                           rule.rule ? ns0(rule.rule) : UaNodeId());
    }
    return type;
}

class TestIstantiator : public QObject
{
    Q_OBJECT

    RoDidiNode* m_folder = nullptr;

private slots:
    // Runs before each test function and each data row, so NodeIds counted from 5001 and 6001 in
    // namespace 2 start afresh and the exact numbers below can be expected.
    void init()
    {
        reset();
        // A failing check leaves its test function at once, so markNamespacesModified() may not
        // reach the line that clears its hook. Clearing it here keeps that rule out of the next
        // test.
        setCanEditNamespaceHook({});
        InstanceFixture::buildBaseModel();
        // The folder has no TypeDefinition and no model parent; instancesToUpdate() relies on
        // this.
        m_folder = makeNode(RoDidiNode::Object, UaNodeId(1, 2), QStringLiteral("Folder"));

        // SuperType declares Size (Mandatory) and Name (Mandatory).
        // MachineType (a subtype) declares Motor (Mandatory object with the
        // Mandatory Speed, the Optional Torque and the placeholder <Item>),
        // Manual (Optional), and redeclares Name.
        RoDidiNode* super = makeNode(RoDidiNode::ObjectType, UaNodeId(1001, 1), QStringLiteral("SuperType"));
        addSubtype(ns0(BaseObjectType), super->nodeId());
        addDeclaration(super, RoDidiNode::Variable, UaNodeId(6001, 1), QStringLiteral("Size"),
                       StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory));
        // This Name and the one of MachineType differ in their description, "inherited" against
        // "own", which is how declarations() tells from which of the two the child was made.
        addDeclaration(super, RoDidiNode::Variable, UaNodeId(6002, 1), QStringLiteral("Name"),
                       StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory))
            ->setDescription(UaLocalizedText(QStringLiteral("inherited"), QString()));

        RoDidiNode* machine = makeNode(RoDidiNode::ObjectType, UaNodeId(1002, 1), QStringLiteral("MachineType"));
        machine->setDescription(UaLocalizedText(QStringLiteral("A machine"), QString()));
        addSubtype(super->nodeId(), machine->nodeId());
        RoDidiNode* motor = addDeclaration(machine, RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("Motor"),
                                           StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
        addDeclaration(motor, RoDidiNode::Variable, UaNodeId(6003, 1), QStringLiteral("Speed"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        addDeclaration(motor, RoDidiNode::Variable, UaNodeId(6004, 1), QStringLiteral("Torque"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Optional));
        addDeclaration(motor, RoDidiNode::Object, UaNodeId(5002, 1), QStringLiteral("<Item>"),
                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(MandatoryPlaceholder));
        addDeclaration(machine, RoDidiNode::Object, UaNodeId(5003, 1), QStringLiteral("Manual"),
                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Optional));
        addDeclaration(machine, RoDidiNode::Variable, UaNodeId(6005, 1), QStringLiteral("Name"),
                       StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory))
            ->setDescription(UaLocalizedText(QStringLiteral("own"), QString()));
    }

    // Runs once, after the last test, and leaves neither a hook nor nodes behind.
    void cleanupTestCase()
    {
        setCanEditNamespaceHook({});
        reset();
    }

    void unknownTypeCreatesNothing()
    {
        const int before = nodeCount();
        Istantiator istantiator;
        // The arguments are the parent, the type, the namespace for the new node, whether optional
        // declarations are included, and the reference type. With no node for the type the result
        // is null, and the node count shows that nothing was left half made.
        QVERIFY(!istantiator.createInstance(m_folder, UaNodeId(4711, 1), 2, true, UaNodeId()));
        QCOMPARE(nodeCount(), before);
    }

    void instanceOfAnObjectType()
    {
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, UaNodeId(1002, 1), 2, false, UaNodeId());
        QVERIFY(node);
        QCOMPARE(node->nodeClass(), RoDidiNode::Object);
        // Objects are numbered from 5001 within the namespace asked for. Motor has the same number
        // in namespace 1, which does not clash. The new node gets its id before its children do,
        // so Motor's copy comes after it.
        QCOMPARE(node->nodeId(), UaNodeId(5001, 2));
        QCOMPARE(node->typeDefinitionId(), UaNodeId(1002, 1));
        // The BrowseName is taken over with the type's namespace 1, although the node itself lives
        // in namespace 2.
        QCOMPARE(node->browseName(), UaQualifiedName(QStringLiteral("MachineType"), 1));
        QCOMPARE(node->displayName().text(), QStringLiteral("MachineType"));
        QCOMPARE(node->description().text(), QStringLiteral("A machine"));
        // A null reference type links by Organizes.
        QCOMPARE(linkType(m_folder, node), StandardIds::organizes());
        QVERIFY(!node->hasModelParent());
    }

    void givenReferenceType()
    {
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, UaNodeId(1002, 1), 2, false,
                                                      StandardIds::hasComponent());
        QCOMPARE(linkType(m_folder, node), StandardIds::hasComponent());
        // The given type replaces Organizes; the node is not linked twice.
        QVERIFY(!m_folder->findReference(node->nodeId(), StandardIds::organizes(), false));
    }

    void propertyInstance()
    {
        Istantiator istantiator;
        // HasComponent is asked for on purpose: for PropertyType the request is overruled and the
        // link becomes HasProperty.
        RoDidiNode* node = istantiator.createInstance(m_folder, ns0(PropertyType), 2, true,
                                                      StandardIds::hasComponent());
        QVERIFY(node);
        // The class follows from the type: a VariableType gives a Variable, numbered from 6001
        // instead of 5001.
        QCOMPARE(node->nodeClass(), RoDidiNode::Variable);
        QCOMPARE(node->nodeId(), UaNodeId(6001, 2));
        QVERIFY(m_folder->findReference(node->nodeId(), StandardIds::hasProperty(), false));
        QVERIFY(!m_folder->findReference(node->nodeId(), StandardIds::hasComponent(), false));
        int references = 0;
        // The list holds QPointers, which turn null when their reference is deleted, so just the
        // live ones are counted.
        for (const QPointer<UaReference>& reference : node->references())
            references += reference ? 1 : 0;
        QCOMPARE(references, 2); // the parent's HasProperty and its HasTypeDefinition
    }

    // createChild, unlike createInstance of PropertyType, links with the
    // reference type it is given, even for a property declaration.
    void createChildUsesGivenReferenceType()
    {
        Istantiator istantiator;
        istantiator.createChild(m_folder, findNode(UaNodeId(6001, 1)), StandardIds::hasComponent(), false, false);
        RoDidiNode* size = child(m_folder, QStringLiteral("Size"));
        QVERIFY(size);
        QCOMPARE(linkType(m_folder, size), StandardIds::hasComponent());
        QCOMPARE(size->typeDefinitionId(), ns0(PropertyType));
        // The child remembers the declaration it was made from, here Size of SuperType, next to
        // its type definition.
        QCOMPARE(size->instanceDeclaration().data(), findNode(UaNodeId(6001, 1)));
    }

    void declarations_data()
    {
        // The flag goes to createInstance() as include-optional. It also reaches the level below:
        // Torque, an Optional declaration of Motor, appears in the second row alone.
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("motorChildren");

        // Own declarations first, then the supertype's; the redeclared Name
        // once, from the subtype.
        QTest::newRow("mandatory only") << false << QStringList{"Motor", "Name", "Size"}
                                        << QStringList{"<Item>", "Speed"};
        QTest::newRow("all") << true << QStringList{"Manual", "Motor", "Name", "Size"}
                             << QStringList{"<Item>", "Speed", "Torque"};
    }

    void declarations()
    {
        QFETCH(bool, all);
        QFETCH(QStringList, children);
        QFETCH(QStringList, motorChildren);

        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, UaNodeId(1002, 1), 2, all, UaNodeId());
        // Sorted, because this test is about which children exist; nodeIdOrder() covers the order
        // in which they are made.
        QCOMPARE(sorted(childNames(node)), children);
        RoDidiNode* motor = child(node, QStringLiteral("Motor"));
        QVERIFY(motor);
        QCOMPARE(sorted(childNames(motor)), motorChildren);

        QCOMPARE(child(node, QStringLiteral("Name"))->description().text(), QStringLiteral("own"));
        QCOMPARE(motor->typeDefinitionId(), ns0(BaseObjectType));
        QCOMPARE(motor->instanceDeclaration().data(), findNode(UaNodeId(5001, 1)));
        // The model parent is the new instance at each level, not the type or its declaration:
        // Motor below the node, Speed below the new Motor.
        QCOMPARE(motor->modelParent().data(), node);
        QCOMPARE(child(motor, QStringLiteral("Speed"))->modelParent().data(), motor);
        // Instances carry no modelling rule.
        QVERIFY(!motor->hasModellingRule());
        QCOMPARE(motor->nodeId().namespaceIndex(), quint16(2));
    }

    // Which declarations are created, by modelling rule, include-optional
    // flag, inside a type or not, at the top level and one level down.
    void modellingRules_data()
    {
        QTest::addColumn<bool>("includeOptional");
        QTest::addColumn<bool>("insideType");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("nested");

        // MandatoryPlaceholder depends on the depth: directly below the instance it is skipped
        // without include-optional, while below Holder it is created. Inside a type it is skipped
        // below Holder as well.
        QTest::newRow("mandatory only, outside a type")
            << false << false << QStringList{"Holder", "M"} << QStringList{"M", "MP"};
        QTest::newRow("mandatory only, inside a type")
            << false << true << QStringList{"Holder", "M"} << QStringList{"M"};
        // With include-optional the top level takes every aggregated
        // declaration; below it OptionalPlaceholder and rule-less ones never.
        QTest::newRow("with optional, outside a type")
            << true << false << QStringList{"Holder", "M", "MP", "None", "O", "OP"} << QStringList{"M", "MP", "O"};
        // Being inside a type changes nothing at the top level; below Holder it takes away MP and
        // leaves M and O.
        QTest::newRow("with optional, inside a type")
            << true << true << QStringList{"Holder", "M", "MP", "None", "O", "OP"} << QStringList{"M", "O"};
    }

    void modellingRules()
    {
        QFETCH(bool, includeOptional);
        QFETCH(bool, insideType);
        QFETCH(QStringList, top);
        QFETCH(QStringList, nested);

        RoDidiNode* type = buildRuleType();
        // A bare Object without a type definition: instantiateChildren() is told the type by its
        // argument and works on a node that already exists.
        RoDidiNode* instance = makeNode(RoDidiNode::Object, UaNodeId(2, 2), QStringLiteral("Instance"));
        Istantiator istantiator;
        istantiator.instantiateChildren(instance, type->nodeId(), insideType, includeOptional);

        QCOMPARE(sorted(childNames(instance)), top);
        RoDidiNode* holder = child(instance, QStringLiteral("Holder"));
        QVERIFY(holder);
        QCOMPARE(sorted(childNames(holder)), nested);
        // Inside a type the new children are declarations and keep the rule.
        QCOMPARE(childAt(instance, QStringLiteral("Holder/M"))->modellingRuleId(),
                 insideType ? ns0(Mandatory) : UaNodeId());
        QCOMPARE(child(instance, QStringLiteral("M"))->hasModellingRule(), insideType);
    }

    // NodeIds follow the declarations' reference lists (ordered by DisplayName),
    // depth first, the type's own declarations before its supertype's.
    void nodeIdOrder()
    {
        RoDidiNode* super = makeNode(RoDidiNode::ObjectType, UaNodeId(1200, 1), QStringLiteral("OrderSuper"));
        addSubtype(ns0(BaseObjectType), super->nodeId());
        addDeclaration(super, RoDidiNode::Variable, UaNodeId(6200, 1), QStringLiteral("A"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1201, 1), QStringLiteral("OrderType"));
        addSubtype(super->nodeId(), type->nodeId());
        // Added before B: the list order, not the order of adding, counts.
        addDeclaration(type, RoDidiNode::Variable, UaNodeId(6201, 1), QStringLiteral("C"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        RoDidiNode* b = addDeclaration(type, RoDidiNode::Object, UaNodeId(5201, 1), QStringLiteral("B"),
                                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
        addDeclaration(b, RoDidiNode::Variable, UaNodeId(6202, 1), QStringLiteral("D"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));

        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, type->nodeId(), 2, false, UaNodeId());
        // The walk is node, B, D, C, A. Objects and Variables are counted separately, so the node
        // and B take 5001 and 5002, and D, C and A take 6001 to 6003. A comes last in spite of its
        // name, being declared by the supertype.
        QCOMPARE(node->nodeId(), UaNodeId(5001, 2));
        QCOMPARE(childAt(node, QStringLiteral("B"))->nodeId(), UaNodeId(5002, 2));
        QCOMPARE(childAt(node, QStringLiteral("B/D"))->nodeId(), UaNodeId(6001, 2));
        QCOMPARE(childAt(node, QStringLiteral("C"))->nodeId(), UaNodeId(6002, 2));
        QCOMPARE(childAt(node, QStringLiteral("A"))->nodeId(), UaNodeId(6003, 2));
    }

    void stringParentNodeIds_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        // Below a parent with a string identifier the child's id is the parent's text, a dot and
        // the name. If that is taken, a number is appended and counted up from 1 until the id is
        // free.
        QTest::newRow("free") << QStringList{} << QStringLiteral("Pump.Speed");
        QTest::newRow("taken once") << QStringList{"Pump.Speed"} << QStringLiteral("Pump.Speed1");
        QTest::newRow("taken twice") << QStringList{"Pump.Speed", "Pump.Speed1"} << QStringLiteral("Pump.Speed2");
    }

    void stringParentNodeIds()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        const UaNodeId pumpId(QStringLiteral("Pump"), 2);
        RoDidiNode* pump = makeNode(RoDidiNode::Object, pumpId, QStringLiteral("Pump"));
        for (const QString& text : taken) {
            // These nodes occupy the identifiers without being linked below Pump, so they do not
            // count as existing children and Speed is still created.
            makeNode(RoDidiNode::Variable, UaNodeId(text, 2), QStringLiteral("Other"));
        }
        Istantiator istantiator;
        istantiator.createChild(pump, findNode(UaNodeId(6003, 1)), StandardIds::hasComponent(), false, false);
        RoDidiNode* speed = child(pump, QStringLiteral("Speed"));
        QVERIFY(speed);
        QCOMPARE(speed->nodeId().identifierType(), int(UaNodeId::String));
        QCOMPARE(speed->nodeId().stringIdentifier(), expected);
        QCOMPARE(speed->nodeId().namespaceIndex(), quint16(2));
    }

    void childNamespace_data()
    {
        QTest::addColumn<quint16>("instanceNamespace");
        QTest::addColumn<quint16>("declarationNamespace");
        QTest::addColumn<quint16>("childNamespace");
        // In both rows the child gets the higher of the two namespace indexes: 3 and 0 give 3, and
        // 2 and 3 give 3 as well, though the instance itself is in namespace 2.
        QTest::newRow("declaration below") << quint16(3) << quint16(0) << quint16(3);
        QTest::newRow("declaration above") << quint16(2) << quint16(3) << quint16(3);
    }

    void childNamespace()
    {
        QFETCH(quint16, instanceNamespace);
        QFETCH(quint16, declarationNamespace);
        QFETCH(quint16, childNamespace);
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1500, 1), QStringLiteral("T"));
        addSubtype(ns0(BaseObjectType), type->nodeId());
        // The namespace of the declaration's NodeId is what varies here; the type stays in
        // namespace 1 in both rows.
        addDeclaration(type, RoDidiNode::Variable, UaNodeId(900, declarationNamespace), QStringLiteral("P"),
                       StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory));
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, type->nodeId(), instanceNamespace, false,
                                                      UaNodeId());
        QCOMPARE(child(node, QStringLiteral("P"))->nodeId().namespaceIndex(), childNamespace);
    }

    // A second createChild for a BrowseName the parent already has creates
    // nothing and only completes a missing model parent and declaration.
    void existingChild_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("linkedToDeclaration");
        QTest::newRow("created before") << QStringLiteral("created") << true;
        QTest::newRow("added without model parent") << QStringLiteral("bare") << true;
        QTest::newRow("added with another model parent") << QStringLiteral("parented") << false;
    }

    void existingChild()
    {
        QFETCH(QString, situation);
        QFETCH(bool, linkedToDeclaration);
        RoDidiNode* declaration = findNode(UaNodeId(6003, 1));
        RoDidiNode* parent = makeNode(RoDidiNode::Object, UaNodeId(3, 2), QStringLiteral("Parent"));
        Istantiator istantiator;
        // The first row makes the child by createChild() itself, the other two by hand, with a
        // reference but no declaration.
        if (situation == QLatin1String("created")) {
            istantiator.createChild(parent, declaration, StandardIds::hasComponent(), false, false);
        } else {
            RoDidiNode* speed = makeNode(RoDidiNode::Variable, UaNodeId(7, 2), QStringLiteral("Speed"));
            // An existing child is recognised by its BrowseName, whose namespace counts too: it
            // has to be 1 as in the declaration, although the NodeId is in namespace 2.
            speed->setBrowseName(UaQualifiedName(QStringLiteral("Speed"), 1));
            parent->addForwardReference(speed->nodeId(), StandardIds::hasComponent());
            if (situation == QLatin1String("parented"))
                speed->setModelParent(m_folder);
        }
        // Counted after the child is in place, so the comparison below shows that the second call
        // adds no node.
        const int before = nodeCount();
        istantiator.createChild(parent, declaration, StandardIds::hasComponent(), false, false);
        QCOMPARE(nodeCount(), before);
        QCOMPARE(childNames(parent), QStringList{"Speed"});
        RoDidiNode* speed = child(parent, QStringLiteral("Speed"));
        // A child that belongs to another model parent is left as it is: it keeps m_folder and
        // gets no declaration. In the other two rows both links lead to the given parent and
        // declaration.
        QCOMPARE(speed->instanceDeclaration().data() == declaration, linkedToDeclaration);
        QCOMPARE(speed->modelParent().data(), linkedToDeclaration ? parent : m_folder);
    }

    void loopsEnd_data()
    {
        QTest::addColumn<bool>("subtypeLoop");
        QTest::newRow("subtype loop") << true;
        QTest::newRow("declarations aggregating each other") << false;
    }

    void loopsEnd()
    {
        // Both can come from a foreign file: creation ends, makes each child
        // once per path and says so with an error line.
        QFETCH(bool, subtypeLoop);
        RoDidiNode* a = makeNode(RoDidiNode::ObjectType, UaNodeId(1600, 1), QStringLiteral("A"));
        RoDidiNode* b = makeNode(RoDidiNode::ObjectType, UaNodeId(1601, 1), QStringLiteral("B"));
        // The first argument is the supertype, so B is a subtype of A. With the second call A is a
        // subtype of B too, and the way up from B goes to A and back to B.
        addSubtype(a->nodeId(), b->nodeId());
        if (subtypeLoop)
            addSubtype(b->nodeId(), a->nodeId());
        RoDidiNode* x = addDeclaration(a, RoDidiNode::Object, UaNodeId(5600, 1), QStringLiteral("X"),
                                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
        RoDidiNode* y = addDeclaration(x, RoDidiNode::Object, UaNodeId(5601, 1), QStringLiteral("Y"),
                                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
        // Without the subtype loop Y refers back to X, so the way down is X, Y and X again. The
        // repeated X is not created, which is why Y has no children below.
        if (!subtypeLoop)
            y->addForwardReference(x->nodeId(), StandardIds::hasComponent());

        // Starts catching lines once the loop is built, so the one line expected below comes from
        // the creation.
        TraceCapture trace;
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, b->nodeId(), 2, false, UaNodeId());
        QVERIFY(node);
        QCOMPARE(childNames(node), QStringList{"X"});
        RoDidiNode* cx = child(node, QStringLiteral("X"));
        QCOMPARE(childNames(cx), QStringList{"Y"});
        QCOMPARE(childNames(child(cx, QStringLiteral("Y"))), QStringList{});
        // One error line for the whole creation, not one for each step round the loop.
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(trace.lines(0).first().startsWith(subtypeLoop ? QStringLiteral("Loop of supertypes")
                                                             : QStringLiteral("Loop of declarations")));
    }

    // --- queries ------------------------------------------------------------

    void instancesOfType_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QStringList>("instances");
        // The order follows the NodeIds, not the creation: m1 has 10 and s1 has 20, so m1 comes
        // first although it is made second. It counts here because its type MachineType is a
        // subtype of SuperType.
        QTest::newRow("supertype takes the subtype's instances") << 1001u << QStringList{"m1", "s1"};
        QTest::newRow("subtype") << 1002u << QStringList{"m1"};
        QTest::newRow("variable type") << 3000u << QStringList{"v1"};
        // A DataType has no instances; the list is empty rather than an error.
        QTest::newRow("data type") << 24u << QStringList{};
    }

    void instancesOfType()
    {
        QFETCH(quint32, type);
        QFETCH(QStringList, instances);
        RoDidiNode* variableType = makeNode(RoDidiNode::VariableType, UaNodeId(3000, 1), QStringLiteral("VT"));
        addSubtype(UaNodeId(62, 0), variableType->nodeId());
        // Registry order: by NodeId.
        makeNode(RoDidiNode::Object, UaNodeId(20, 2), QStringLiteral("s1"))
            ->addForwardReference(UaNodeId(1001, 1), StandardIds::hasTypeDefinition());
        makeNode(RoDidiNode::Object, UaNodeId(10, 2), QStringLiteral("m1"))
            ->addForwardReference(UaNodeId(1002, 1), StandardIds::hasTypeDefinition());
        makeNode(RoDidiNode::Variable, UaNodeId(30, 2), QStringLiteral("v1"))
            ->addForwardReference(variableType->nodeId(), StandardIds::hasTypeDefinition());
        // A Variable whose type is an ObjectType never counts for it.
        makeNode(RoDidiNode::Variable, UaNodeId(40, 2), QStringLiteral("odd"))
            ->addForwardReference(UaNodeId(1002, 1), StandardIds::hasTypeDefinition());
        // The data type row is the one with its type in namespace 0; the others use types made in
        // namespace 1.
        const UaNodeId typeId = UaNodeId(type, type == 24 ? 0 : 1);

        QStringList names;
        for (RoDidiNode* node : Istantiator::instancesOfType(findNode(typeId)))
            names.append(node->browseName().name());
        QCOMPARE(names, instances);
    }

    void instancesToUpdate()
    {
        Istantiator istantiator;
        RoDidiNode* top = istantiator.createInstance(m_folder, UaNodeId(1002, 1), 2, false, UaNodeId());
        // createInstance() named the node after its type; the new name tells it apart in the list
        // of results.
        top->setBrowseName(UaQualifiedName(QStringLiteral("Top"), 2));
        // Its type in its own namespace.
        RoDidiNode* localType = makeNode(RoDidiNode::ObjectType, UaNodeId(1000, 2), QStringLiteral("Local"));
        addSubtype(ns0(BaseObjectType), localType->nodeId());
        // Node and type are both in namespace 2, and such an instance is left out of the result.
        makeNode(RoDidiNode::Object, UaNodeId(11, 2), QStringLiteral("OwnType"))
            ->addForwardReference(localType->nodeId(), StandardIds::hasTypeDefinition());
        // A dictionary variable.
        makeNode(RoDidiNode::Variable, UaNodeId(12, 2), QStringLiteral("Dictionary"))
            ->addForwardReference(UaNodeId(72, 0), StandardIds::hasTypeDefinition());
        // The declarations inside MachineType (ns 1) have modelling rules.
        QStringList names;
        // What remains are nodes without a model parent or modelling rule whose type is in another
        // namespace: Top in 2 with a type in 1, and Folder in 2 with its missing type counted as
        // 0. Folder comes first with the lower NodeId.
        for (RoDidiNode* node : Istantiator::instancesToUpdate())
            names.append(node->browseName().name());
        // Children of Top have a model parent; Folder has no TypeDefinition,
        // which counts as namespace 0.
        QCOMPARE(names, (QStringList{"Folder", "Top"}));
    }

    void adaptVariableToType_data()
    {
        // Three groups of rank, DataType and value: what the type has, what the variable has
        // before the call, and what the variable must have after it.
        QTest::addColumn<int>("typeRank");
        QTest::addColumn<quint32>("typeDataType");
        QTest::addColumn<UaValue>("typeValue");
        QTest::addColumn<int>("variableRank");
        QTest::addColumn<quint32>("variableDataType");
        QTest::addColumn<UaValue>("variableValue");
        QTest::addColumn<int>("rank");
        QTest::addColumn<quint32>("dataType");
        QTest::addColumn<UaValue>("value");

        using namespace InstanceFixture;
        QTest::newRow("type rank Any keeps the variable's")
            << -2 << Int32 << UaValue() << 1 << Int32 << UaValue() << 1 << Int32 << UaValue();
        QTest::newRow("type rank 1 is taken")
            << 1 << Int32 << UaValue() << -1 << Int32 << UaValue() << 1 << Int32 << UaValue();
        // Int32 is a subtype of Number, so the variable's narrower DataType is kept. Its null
        // value is replaced by the type's 5.
        QTest::newRow("subtype DataType stays, empty value filled")
            << -1 << Number << UaValue(qint32(5)) << -1 << Int32 << UaValue() << -1 << Int32 << UaValue(qint32(5));
        QTest::newRow("subtype DataType stays, own value kept")
            << -1 << Number << UaValue(qint32(5)) << -1 << Int32 << UaValue(qint32(7)) << -1 << Int32
            << UaValue(qint32(7));
        // String is no subtype of Int32, so the DataType is replaced. The text "x" would not fit
        // the new one and gives way to 5.
        QTest::newRow("unrelated DataType and value taken")
            << -1 << Int32 << UaValue(qint32(5)) << -1 << String << UaValue(QStringLiteral("x")) << -1 << Int32
            << UaValue(qint32(5));
        // The old value goes even when the type has none to offer, so no text stays behind in an
        // Int32 variable.
        QTest::newRow("unrelated DataType takes a null value too")
            << -1 << Int32 << UaValue() << -1 << String << UaValue(QStringLiteral("x")) << -1 << Int32 << UaValue();
    }

    void adaptVariableToType()
    {
        QFETCH(int, typeRank);
        QFETCH(quint32, typeDataType);
        QFETCH(UaValue, typeValue);
        QFETCH(int, variableRank);
        QFETCH(quint32, variableDataType);
        QFETCH(UaValue, variableValue);
        QFETCH(int, rank);
        QFETCH(quint32, dataType);
        QFETCH(UaValue, value);

        RoDidiNode* type = makeNode(RoDidiNode::VariableType, UaNodeId(3001, 1), QStringLiteral("VT"));
        type->setDataType(ns0(typeDataType));
        type->setValueRank(typeRank);
        type->setValue(typeValue);
        RoDidiNode* variable = makeNode(RoDidiNode::Variable, UaNodeId(50, 2), QStringLiteral("V"));
        variable->setDataType(ns0(variableDataType));
        variable->setValueRank(variableRank);
        variable->setValue(variableValue);

        Istantiator::adaptVariableToType(variable, type->nodeId());
        QCOMPARE(variable->valueRank(), rank);
        QCOMPARE(variable->dataType(), ns0(dataType));
        QCOMPARE(variable->value(), value);

        // An Object or an unloaded type is left alone.
        Istantiator::adaptVariableToType(variable, UaNodeId(4711, 1));
        // No node has the NodeId given above, so the call returns without touching the DataType
        // set by the first call.
        QCOMPARE(variable->dataType(), ns0(dataType));
    }

    void markNamespacesModified()
    {
        // Stands in for the editing rule: namespace 3 may not be edited, others may.
        setCanEditNamespaceHook([](quint16 ns) { return ns != 3; });
        RoDidiNode* a = makeNode(RoDidiNode::Object, UaNodeId(60, 2), QStringLiteral("a"));
        RoDidiNode* b = makeNode(RoDidiNode::Object, UaNodeId(61, 3), QStringLiteral("b"));
        // Connected before the call, since a spy counts just the signals sent after it is made.
        QSignalSpy spy(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged);
        Istantiator::markNamespacesModified({a, b, a});
        QVERIFY(ModifiedNamespaces::instance()->isModified(2));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(3));
        // The list names a twice and b once. Namespace 2 is reported a single time, and the locked
        // namespace 3 sends no signal and stays unmodified.
        QCOMPARE(spy.count(), 1);
        setCanEditNamespaceHook({});
    }

    void containsDeclarationName()
    {
        // The key joins a declaration with its rule. The name is found through the declaration in
        // the key, so the null value does not matter.
        DeclarationMap map;
        map.insert(PlaceholderDeclaration(findNode(UaNodeId(5002, 1)), ns0(MandatoryPlaceholder)), nullptr);
        QVERIFY(Istantiator::containsDeclarationName(map, UaQualifiedName(QStringLiteral("<Item>"), 1)));
        // The same text in namespace 0 does not match: text and namespace index both have to
        // agree.
        QVERIFY(!Istantiator::containsDeclarationName(map, UaQualifiedName(QStringLiteral("<Item>"), 0)));
        QVERIFY(!Istantiator::containsDeclarationName(DeclarationMap(), UaQualifiedName(QStringLiteral("<Item>"), 1)));
    }
};

QUORVELLE_TEST_MAIN(TestIstantiator)
#include "tst_istantiator.moc"
