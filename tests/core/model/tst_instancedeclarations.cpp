/*
 * Checks the walks up the model parents that tell whether a node is an instance declaration, which
 * type owns it, how its browse path reads and which modelling rule counts for it. init() builds a
 * small model with declarations on two levels below a type, and an instance whose Motor points
 * back to its declaration; the tests then ask about nodes on both sides. Loops of model parents
 * and of supertypes are built on purpose: there the walks must end and leave a trace line.
 */
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace HierarchyFixture;

namespace {

UaNodeId id1(quint32 n)
{
    return UaNodeId(n, 1);
}

// Drops the namespace indexes, so the path checks compare the texts and their order alone.
QStringList nameList(const QList<UaQualifiedName>& path)
{
    QStringList result;
    for (const UaQualifiedName& name : path)
        result.append(name.name());
    return result;
}

} // namespace

class TestInstanceDeclarations : public QObject
{
    Q_OBJECT

    // PumpType (ObjectType) declares the Mandatory component Motor, which
    // declares the Optional variable Speed. Pump1 is an instance in the
    // Objects folder with the child Motor made from the declaration.
    RoDidiNode* m_pumpType = nullptr;
    RoDidiNode* m_motor = nullptr;
    RoDidiNode* m_speed = nullptr;
    RoDidiNode* m_pump = nullptr;
    RoDidiNode* m_pumpMotor = nullptr;

private slots:
    // Qt Test calls this before each test function and also before each data row, so a test may
    // add nodes or change links freely. The member pointers are set again from the rebuilt model
    // and must not be kept across rows.
    void init()
    {
        build();
        addNamespace(QStringLiteral("urn:model")); // 1
        m_pumpType = node(RoDidiNode::ObjectType, id1(1001), QStringLiteral("PumpType"));
        addSubtype(findNode(ns0(BaseObjectType)), m_pumpType);
        m_motor = declare(m_pumpType, RoDidiNode::Object, id1(5001), QStringLiteral("Motor"), ns0(HasComponent),
                          ns0(BaseObjectType), ns0(Mandatory));
        m_speed = declare(m_motor, RoDidiNode::Variable, id1(6001), QStringLiteral("Speed"), ns0(HasComponent),
                          ns0(BaseDataVariableType), ns0(Optional));
        m_pump = node(RoDidiNode::Object, id1(5002), QStringLiteral("Pump1"));
        link(findNode(ns0(Objects)), m_pump, ns0(Organizes));
        m_pump->setTypeDefinitionId(m_pumpType->nodeId());
        m_pumpMotor = node(RoDidiNode::Object, id1(5003), QStringLiteral("Motor"));
        link(m_pump, m_pumpMotor, ns0(HasComponent));
        // The reference, the model parent and the declaration are set one by one: the walks
        // upwards follow the model parent, while instanceDeclarationOf() gives the node set here.
        m_pumpMotor->setModelParent(m_pump);
        m_pumpMotor->setInstanceDeclaration(m_motor);
    }

    void declarations_data()
    {
        // The rows hold names instead of node pointers because Qt Test runs the _data function
        // before init() has built the nodes for a row.
        QTest::addColumn<QString>("nodeName");
        QTest::addColumn<bool>("declaration");
        QTest::addColumn<QString>("owner");
        QTest::newRow("the ObjectType itself") << "PumpType" << true << "PumpType";
        QTest::newRow("component of the type") << "TypeMotor" << true << "PumpType";
        QTest::newRow("two levels below the type") << "Speed" << true << "PumpType";
        QTest::newRow("a DataType") << "Int32" << true << "Int32";
        QTest::newRow("a VariableType") << "PropertyType" << true << "PropertyType";
        QTest::newRow("object in the Objects folder") << "Pump1" << false << "";
        QTest::newRow("child of an instance") << "PumpMotor" << false << "";
        // Types of the other three classes own themselves; a ReferenceType has no owning type and
        // does not count as a declaration.
        QTest::newRow("a ReferenceType") << "HasComponent" << false << "";
    }
    void declarations()
    {
        QFETCH(QString, nodeName);
        QFETCH(bool, declaration);
        QFETCH(QString, owner);
        const QHash<QString, RoDidiNode*> nodes{
            {QStringLiteral("PumpType"), m_pumpType},       {QStringLiteral("TypeMotor"), m_motor},
            {QStringLiteral("Speed"), m_speed},             {QStringLiteral("Int32"), findNode(ns0(Int32))},
            {QStringLiteral("PropertyType"), findNode(ns0(PropertyType))},
            {QStringLiteral("Pump1"), m_pump},              {QStringLiteral("PumpMotor"), m_pumpMotor},
            {QStringLiteral("HasComponent"), findNode(ns0(HasComponent))},
        };
        RoDidiNode* n = nodes.value(nodeName);
        QVERIFY(n);
        QCOMPARE(isInstanceDeclaration(n), declaration);
        RoDidiNode* type = owningType(n);
        // An empty name stands for no owning type.
        QCOMPARE(type ? type->browseName().name() : QString(), owner);
    }

    void modelParentPaths()
    {
        // T has no model parent; P below T; N below P.
        QCOMPARE(topModelParent(m_pumpType), m_pumpType);
        QCOMPARE(topModelParent(m_speed), m_pumpType);
        // The walk puts names in front of what the list already holds, so Rest stays last.
        // PumpType, the outermost node, is returned and is not part of the path.
        QList<UaQualifiedName> path{UaQualifiedName(QStringLiteral("Rest"), 1)};
        QCOMPARE(modelParentBrowsePath(m_speed, path), m_pumpType);
        QCOMPARE(nameList(path), (QStringList{"Motor", "Speed", "Rest"}));
        QCOMPARE(nameList(modelParentNamePath(m_speed)), (QStringList{"Motor", "Speed"}));
        QVERIFY(modelParentNamePath(m_pumpType).isEmpty());
        // The ancestor is left out of the path: from Speed below Motor only Speed remains, and
        // from a node to itself nothing.
        QCOMPARE(nameList(namePathBelow(m_speed, m_motor)), QStringList{"Speed"});
        QVERIFY(namePathBelow(m_speed, m_speed).isEmpty());
        // An ancestor off the chain: up to just below the outermost one.
        QCOMPARE(nameList(namePathBelow(m_speed, m_pump)), (QStringList{"Motor", "Speed"}));
        QVERIFY(hasModelParent(m_speed));
        QVERIFY(!hasModelParent(m_pumpType));
        QVERIFY(!hasModelParent(nullptr));
        QCOMPARE(instanceDeclarationOf(m_pumpMotor), m_motor);
        // Pump1 has a type definition but no declaration; the two are not the same link.
        QCOMPARE(instanceDeclarationOf(m_pump), nullptr);
    }

    void modelParentLoop()
    {
        // As a foreign file may hold it: A and B are each other's model parent.
        RoDidiNode* a = node(RoDidiNode::Object, id1(5101), QStringLiteral("A"));
        RoDidiNode* b = node(RoDidiNode::Object, id1(5102), QStringLiteral("B"));
        RoDidiNode* c = node(RoDidiNode::Variable, id1(6101), QStringLiteral("C"));
        a->setModelParent(b);
        b->setModelParent(a);
        c->setModelParent(a);
        TraceCapture trace;
        // C leads to A, A to B and B back to A. A loop has no true top, so either of its two nodes
        // is accepted.
        RoDidiNode* top = topModelParent(c);
        QVERIFY(top == a || top == b);
        // Neither node of the loop is a type, so C has no owner. Without one it is no declaration
        // and has no modelling rule.
        QCOMPARE(owningType(c), nullptr);
        QVERIFY(!isInstanceDeclaration(c));
        // Three nodes lie on the walk and the outermost is left out, as PumpType is above, which
        // leaves two names.
        QCOMPARE(modelParentNamePath(c).size(), 2);
        QVERIFY(namePathBelow(c, m_pumpType).size() <= 2);
        QCOMPARE(modellingRuleOf(c), UaNodeId());
        QVERIFY(!trace.lines(0).isEmpty());
        QVERIFY(trace.lines(0).first().startsWith(QStringLiteral("Loop of model parents found at ")));
    }

    void subtypeNodes()
    {
        RoDidiNode* t1 = node(RoDidiNode::ObjectType, id1(1002), QStringLiteral("T1"));
        RoDidiNode* t2 = node(RoDidiNode::ObjectType, id1(1003), QStringLiteral("T2"));
        addSubtype(m_pumpType, t1);
        addSubtype(t1, t2);
        QVERIFY(isSubtypeNode(t2, m_pumpType));
        QVERIFY(isSubtypeNode(t2, findNode(ns0(BaseObjectType))));
        // The test is strict: a type is not its own subtype, and a supertype is not a subtype of
        // the type below it.
        QVERIFY(!isSubtypeNode(t2, t2));
        QVERIFY(!isSubtypeNode(t1, t2));

        // A supertype loop ends the walk.
        RoDidiNode* x = node(RoDidiNode::ObjectType, id1(1004), QStringLiteral("X"));
        RoDidiNode* y = node(RoDidiNode::ObjectType, id1(1005), QStringLiteral("Y"));
        // The first argument is the supertype. X thus stands above Y and Y above X, and a walk up
        // from X returns to X without meeting PumpType.
        addSubtype(x, y);
        addSubtype(y, x);
        // Created after the loop is built and just before the walk, so the single line counted
        // below comes from isSubtypeNode().
        TraceCapture trace;
        QVERIFY(!isSubtypeNode(x, m_pumpType));
        QCOMPARE(trace.lines(0).size(), 1);
    }

    void modellingRules_data()
    {
        // A rule of 0 means none. The column ruleOf is the rule as declared, effective the one
        // after placeholders on Methods are mapped to plain rules; the last two columns are the
        // answers of isMandatory() and isOptional().
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<quint32>("rule");
        QTest::addColumn<bool>("throughInstance");
        QTest::addColumn<quint32>("ruleOf");
        QTest::addColumn<quint32>("effective");
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<bool>("optional");
        const int object = RoDidiNode::Object;
        const int method = RoDidiNode::Method;
        QTest::newRow("Object Mandatory") << object << Mandatory << false << Mandatory << Mandatory << true << false;
        QTest::newRow("Object Optional") << object << Optional << false << Optional << Optional << false << true;
        QTest::newRow("instance of an Optional declaration")
            << object << Optional << true << Optional << Optional << false << true;
        // On a Method the placeholder counts as plain Optional, and isOptional() follows that. An
        // Object keeps its placeholder as the effective rule, and both answers are false.
        QTest::newRow("Method OptionalPlaceholder")
            << method << OptionalPlaceholder << false << OptionalPlaceholder << Optional << false << true;
        // Here the effective rule becomes Mandatory while isMandatory() still gives false, unlike
        // the Optional case above.
        QTest::newRow("Method MandatoryPlaceholder")
            << method << MandatoryPlaceholder << false << MandatoryPlaceholder << Mandatory << false << false;
        QTest::newRow("Object MandatoryPlaceholder") << object << MandatoryPlaceholder << false
                                                     << MandatoryPlaceholder << MandatoryPlaceholder << false << false;
        QTest::newRow("Object OptionalPlaceholder") << object << OptionalPlaceholder << false << OptionalPlaceholder
                                                    << OptionalPlaceholder << false << false;
        QTest::newRow("declaration without rule") << object << 0u << false << 0u << 0u << false << false;
    }
    void modellingRules()
    {
        QFETCH(int, nodeClass);
        QFETCH(quint32, rule);
        QFETCH(bool, throughInstance);
        QFETCH(quint32, ruleOf);
        QFETCH(quint32, effective);
        QFETCH(bool, mandatory);
        QFETCH(bool, optional);
        // No rule has to be a null NodeId, not identifier 0 passed through ns0().
        const UaNodeId ruleId = rule ? ns0(rule) : UaNodeId();
        RoDidiNode* declaration = declare(m_pumpType, nodeClass, id1(7001), QStringLiteral("Start"),
                                          ns0(HasComponent), UaNodeId(), ruleId);
        RoDidiNode* subject = declaration;
        if (throughInstance) {
            // No HasModellingRule of its own: the declaration's rule counts.
            subject = node(nodeClass, id1(7002), QStringLiteral("Start"));
            link(m_pump, subject, ns0(HasComponent));
            subject->setModelParent(m_pump);
            subject->setInstanceDeclaration(declaration);
            QVERIFY(subject->modellingRuleId().isNull());
        }
        const UaNodeId expectedRuleOf = ruleOf ? ns0(ruleOf) : UaNodeId();
        QCOMPARE(modellingRuleOf(subject), expectedRuleOf);
        // Despite the similar name, this one gives the declared rule, with the placeholder
        // unmapped; effectiveModellingRule() on the next line does the mapping.
        QCOMPARE(effectiveModellingRuleId(subject), expectedRuleOf);
        QCOMPARE(effectiveModellingRule(subject), effective ? ns0(effective) : UaNodeId());
        // Holds for the row without a rule too: a null rule matches a null NodeId when there is a
        // node to ask.
        QCOMPARE(modellingRuleIs(subject, expectedRuleOf), true);
        QCOMPARE(isMandatory(subject), mandatory);
        QCOMPARE(isOptional(subject), optional);
    }

    void instanceWithoutDeclaration()
    {
        // Outside any type and made from nothing: no rule, even with its own
        // HasModellingRule reference.
        RoDidiNode* loose = node(RoDidiNode::Object, id1(5201), QStringLiteral("Loose"));
        link(loose, findNode(ns0(Mandatory)), ns0(HasModellingRule));
        QCOMPARE(modellingRuleOf(loose), UaNodeId());
        QVERIFY(!isMandatory(loose));
        // Without a node the answer is false, even for the null NodeId that matches a node without
        // a rule.
        QVERIFY(!modellingRuleIs(nullptr, UaNodeId()));
    }
};

QUORVELLE_TEST_MAIN(TestInstanceDeclarations)
#include "tst_instancedeclarations.moc"
