/*
 * Checks queries that read placeholder modelling rules from an in-memory OPC UA type model: which
 * nodes count as placeholders, which types have optional declarations, and which placeholder
 * children a type offers to its instances. The fixture's model is rebuilt in init() before each
 * test and each data row, then every test adds the types or instances its case needs and compares
 * the query results. Node ids such as 1004 and 5200 recur between tests, so a test must not count
 * on nodes that another one made. Later tests feed in supertype loops and a deleted declaration to
 * check that the queries still end and the map still answers.
 */
#include "core/model/declarationlookups.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace HierarchyFixture;

namespace {

// Namespace index 1 is the one init() registers, so ids made here stay apart from the standard
// nodes reached through ns0().
UaNodeId id1(quint32 n)
{
    return UaNodeId(n, 1);
}

UaQualifiedName name1(const QString& name)
{
    return UaQualifiedName(name, 1);
}

// "Name:rule" for each entry, sorted (the map's own order follows memory).
QStringList entries(const DeclarationMap& map)
{
    // Three parts make up each string: declaration node id, numeric id of the rule, browse name of
    // the mapped type node. A null declaration or a null type prints as "-", so a type that can't
    // be found still shows up as an entry.
    QStringList result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        result.append(QStringLiteral("%1:%2:%3")
                          .arg(it.key().declaration ? it.key().declaration->nodeId().toString() : QStringLiteral("-"))
                          .arg(it.key().modellingRule.numericIdentifier())
                          .arg(it.value() ? it.value()->browseName().name() : QStringLiteral("-")));
    }
    result.sort();
    return result;
}

} // namespace

class TestPlaceholderQueries : public QObject
{
    Q_OBJECT

    RoDidiNode* m_deviceType = nullptr;
    RoDidiNode* m_sensorType = nullptr;
    RoDidiNode* m_fastSensorType = nullptr;

    // A null supertype means BaseObjectType, which findNode() looks up in the model, so build()
    // must have run first.
    RoDidiNode* objectType(quint32 n, const QString& name, RoDidiNode* supertype)
    {
        RoDidiNode* type = node(RoDidiNode::ObjectType, id1(n), name);
        addSubtype(supertype ? supertype : findNode(ns0(BaseObjectType)), type);
        return type;
    }

private slots:
    // Qt Test calls this before every test function and every data row, so the member pointers are
    // assigned afresh each time and must not be kept from one run to the next.
    void init()
    {
        build();
        addNamespace(QStringLiteral("urn:model")); // 1
        m_sensorType = objectType(1001, QStringLiteral("SensorType"), nullptr);
        // SensorType has to exist already, as it is passed as the supertype. The subtype serves
        // later as a type that differs from the declared one yet still fits it.
        m_fastSensorType = objectType(1002, QStringLiteral("FastSensorType"), m_sensorType);
        // DeviceType: <Sensor> OptionalPlaceholder of SensorType, Identity
        // (Mandatory object), Reset (OptionalPlaceholder method).
        m_deviceType = objectType(1003, QStringLiteral("DeviceType"), nullptr);
        declare(m_deviceType, RoDidiNode::Object, id1(5001), QStringLiteral("<Sensor>"), ns0(HasComponent),
                m_sensorType->nodeId(), ns0(OptionalPlaceholder));
        declare(m_deviceType, RoDidiNode::Object, id1(5002), QStringLiteral("Identity"), ns0(HasComponent),
                ns0(BaseObjectType), ns0(Mandatory));
        // Methods have no type definition, hence the null type id.
        declare(m_deviceType, RoDidiNode::Method, id1(7001), QStringLiteral("Reset"), ns0(HasComponent), UaNodeId(),
                ns0(OptionalPlaceholder));
    }

    // Each row's subject string selects a branch in placeholderRules(). The mandatory column is
    // false throughout: the rules in play are OptionalPlaceholder and Mandatory, and neither may
    // be taken for MandatoryPlaceholder.
    void placeholderRules_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("optionalPlaceholder");
        QTest::addColumn<bool>("mandatoryPlaceholder");
        QTest::newRow("the placeholder declaration") << "declaration" << true << false;
        QTest::newRow("a Method placeholder declaration") << "method" << true << false;
        QTest::newRow("a Mandatory declaration") << "identity" << false << false;
        QTest::newRow("instance child linked to its declaration") << "linked" << true << false;
        QTest::newRow("lost link, same type") << "lostSameType" << true << false;
        QTest::newRow("lost link, subtype of the declared type") << "lostSubtype" << true << false;
        QTest::newRow("lost link, unrelated type") << "lostOtherType" << false << false;
        QTest::newRow("lost link, parent without type") << "orphan" << false << false;
        QTest::newRow("a method instance without link") << "methodInstance" << false << false;
        QTest::newRow("a View") << "view" << false << false;
    }
    void placeholderRules()
    {
        QFETCH(QString, subject);
        QFETCH(bool, optionalPlaceholder);
        QFETCH(bool, mandatoryPlaceholder);
        RoDidiNode* device = node(RoDidiNode::Object, id1(5100), QStringLiteral("Device1"));
        device->setTypeDefinitionId(m_deviceType->nodeId());
        // Without a type definition there are no declarations to match a child against, which is
        // the "orphan" case.
        RoDidiNode* untyped = node(RoDidiNode::Object, id1(5101), QStringLiteral("Untyped"));
        // Makes an instance child with no link to its declaration. Since its name matches no
        // declaration, only its type can lead back to <Sensor>. A null type is left unset, as for
        // the method instance.
        auto child = [&](RoDidiNode* parent, quint32 n, int nodeClass, const UaNodeId& type) {
            RoDidiNode* c = node(nodeClass, id1(n), QStringLiteral("Temperature")); // not the declaration's name
            link(parent, c, ns0(HasComponent));
            c->setModelParent(parent);
            if (!type.isNull())
                c->setTypeDefinitionId(type);
            return c;
        };
        RoDidiNode* n = nullptr;
        if (subject == QLatin1String("declaration"))
            n = findNode(id1(5001));
        else if (subject == QLatin1String("method"))
            n = findNode(id1(7001));
        else if (subject == QLatin1String("identity"))
            n = findNode(id1(5002));
        else if (subject == QLatin1String("linked")) {
            n = child(device, 5200, RoDidiNode::Object, m_sensorType->nodeId());
            // Here the declaration is set explicitly, so the rule can be read from node 5001
            // through the link.
            n->setInstanceDeclaration(findNode(id1(5001)));
        } else if (subject == QLatin1String("lostSameType"))
            n = child(device, 5200, RoDidiNode::Object, m_sensorType->nodeId());
        else if (subject == QLatin1String("lostSubtype"))
            n = child(device, 5200, RoDidiNode::Object, m_fastSensorType->nodeId());
        else if (subject == QLatin1String("lostOtherType"))
            n = child(device, 5200, RoDidiNode::Object, ns0(FolderType));
        else if (subject == QLatin1String("orphan"))
            n = child(untyped, 5200, RoDidiNode::Object, m_sensorType->nodeId());
        else if (subject == QLatin1String("methodInstance"))
            n = child(device, 7200, RoDidiNode::Method, UaNodeId());
        else if (subject == QLatin1String("view"))
            n = node(RoDidiNode::View, id1(8001), QStringLiteral("View"));
        // Stops the row if its subject matched no branch, for example after a typo in the data
        // table, before the null node reaches the comparisons.
        QVERIFY(n);
        // With the link lost, the child's type decides. For "lostSubtype" the child has type 1002,
        // a subtype of the 1001 that <Sensor> declares, so the result is true; FolderType is
        // unrelated to 1001 and gives false.
        QCOMPARE(isOptionalPlaceholder(n), optionalPlaceholder);
        QCOMPARE(isMandatoryPlaceholder(n), mandatoryPlaceholder);
        QVERIFY(!placeholderRuleIs(nullptr, ns0(OptionalPlaceholder)));
    }

    void inheritedDeclarations()
    {
        RoDidiNode* sub = objectType(1004, QStringLiteral("SubDeviceType"), m_deviceType);
        // The search covers supertypes and leaves out the type itself: Identity sits on
        // DeviceType, so it is inherited for SubDeviceType but not for DeviceType.
        QVERIFY(hasInheritedDeclaration(sub, name1(QStringLiteral("Identity"))));
        QVERIFY(!hasInheritedDeclaration(m_deviceType, name1(QStringLiteral("Identity"))));
        QVERIFY(!hasInheritedDeclaration(sub, name1(QStringLiteral("Nothing"))));
    }

    void optionalDeclarations()
    {
        // A type whose only optional declaration sits two levels deep.
        RoDidiNode* deep = objectType(1010, QStringLiteral("DeepType"), nullptr);
        // Motor is Mandatory, so the type has no optional declaration until Torque is added
        // beneath it. The two checks around that step show that the search descends into nested
        // declarations.
        RoDidiNode* motor = declare(deep, RoDidiNode::Object, id1(5010), QStringLiteral("Motor"), ns0(HasComponent),
                                    ns0(BaseObjectType), ns0(Mandatory));
        QVERIFY(!typeHasOptionalDeclarations(deep));
        declare(motor, RoDidiNode::Variable, id1(6010), QStringLiteral("Torque"), ns0(HasComponent),
                ns0(BaseDataVariableType), ns0(Optional));
        QVERIFY(typeHasOptionalDeclarations(deep));

        // Inherited from the supertype; a Method's OptionalPlaceholder counts.
        RoDidiNode* sub = objectType(1011, QStringLiteral("SubType"), deep);
        QVERIFY(typeHasOptionalDeclarations(sub));
        RoDidiNode* methods = objectType(1012, QStringLiteral("MethodsType"), nullptr);
        declare(methods, RoDidiNode::Method, id1(7010), QStringLiteral("Run"), ns0(HasComponent), UaNodeId(),
                ns0(OptionalPlaceholder));
        QVERIFY(typeHasOptionalDeclarations(methods));
        // An Object's OptionalPlaceholder is no optional declaration.
        RoDidiNode* placeholders = objectType(1013, QStringLiteral("PlaceholdersType"), nullptr);
        declare(placeholders, RoDidiNode::Object, id1(5013), QStringLiteral("<Item>"), ns0(HasComponent),
                ns0(BaseObjectType), ns0(OptionalPlaceholder));
        QVERIFY(!typeHasOptionalDeclarations(placeholders));

        // The stop type cuts the supertype chain off.
        QVERIFY(!typeAddsOptionalDeclarations(sub, deep));
        // With BaseObjectType as the stop, the walk from 1011 still reaches 1010, where Torque
        // lies below Motor.
        QVERIFY(typeAddsOptionalDeclarations(sub, findNode(ns0(BaseObjectType))));
        RoDidiNode* subSub = objectType(1014, QStringLiteral("SubSubType"), sub);
        QVERIFY(typeAddsOptionalDeclarations(subSub, deep));
        QVERIFY(!typeAddsOptionalDeclarations(subSub, sub));
    }

    void optionalDeclarationsLoop()
    {
        // A foreign file's loops: A and B are each other's only supertype, and
        // A hangs below its own declaration Y.
        RoDidiNode* a = node(RoDidiNode::ObjectType, id1(1020), QStringLiteral("A"));
        RoDidiNode* b = node(RoDidiNode::ObjectType, id1(1021), QStringLiteral("B"));
        // The first argument is the supertype, so these two calls close the ring B, A, B.
        addSubtype(a, b);
        addSubtype(b, a);
        RoDidiNode* x = declare(a, RoDidiNode::Object, id1(5020), QStringLiteral("X"), ns0(HasComponent),
                                ns0(BaseObjectType), ns0(Mandatory));
        RoDidiNode* y = declare(x, RoDidiNode::Object, id1(5021), QStringLiteral("Y"), ns0(HasComponent),
                                ns0(BaseObjectType), ns0(Mandatory));
        // Adds a second ring through the model parents: A, X, Y and back to A. A descent through
        // declarations meets it as well as the supertype loop.
        a->setModelParent(y);
        // Created after the loops are built, so it records only what the queries report. It is
        // cleared between queries so that each count belongs to one call.
        TraceCapture trace;
        QVERIFY(!typeHasOptionalDeclarations(b));
        // One line means the walk ended and reported the loop once, not once per round.
        QCOMPARE(trace.lines(0).size(), 1);
        trace.clear();
        // A null stop type sets no end to the chain, so only loop detection can finish this walk.
        QVERIFY(!typeAddsOptionalDeclarations(b, nullptr));
        QCOMPARE(trace.lines(0).size(), 1);
        trace.clear();
        QVERIFY(!checkInstanceChildren(b));
        // The message names 1021, which is B, the type the walk started from and came back to.
        QCOMPARE(trace.lines(0), QStringList{QStringLiteral("Loop of supertypes found at ns=1;i=1021")});
        trace.clear();
        QVERIFY(collectDeclarationChildren(b).isEmpty());
        QCOMPARE(trace.lines(0).size(), 1);
        // Y is not counted, as it is a child of X and not of either type.
        QCOMPARE(collectAggregatedChildren(b).size(), 1); // X, through A
    }

    void instanceChildren()
    {
        QVERIFY(checkInstanceChildren(m_deviceType));
        // SubDeviceType declares nothing itself, so the <Sensor> it inherits must be enough.
        RoDidiNode* sub = objectType(1004, QStringLiteral("SubDeviceType"), m_deviceType);
        QVERIFY(checkInstanceChildren(sub));
        // Only a Method placeholder: false.
        RoDidiNode* methods = objectType(1030, QStringLiteral("MethodsType"), nullptr);
        declare(methods, RoDidiNode::Method, id1(7030), QStringLiteral("Run"), ns0(HasComponent), UaNodeId(),
                ns0(MandatoryPlaceholder));
        QVERIFY(!checkInstanceChildren(methods));
        // A placeholder below another declaration: false.
        RoDidiNode* nested = objectType(1031, QStringLiteral("NestedType"), nullptr);
        RoDidiNode* folder = declare(nested, RoDidiNode::Object, id1(5031), QStringLiteral("Items"), ns0(HasComponent),
                                     ns0(FolderType), ns0(Mandatory));
        declare(folder, RoDidiNode::Object, id1(5032), QStringLiteral("<Item>"), ns0(Organizes), ns0(BaseObjectType),
                ns0(MandatoryPlaceholder));
        QVERIFY(!checkInstanceChildren(nested));
        // A placeholder model child linked by a non-child reference: false.
        RoDidiNode* loose = objectType(1032, QStringLiteral("LooseType"), nullptr);
        RoDidiNode* item = node(RoDidiNode::Object, id1(5033), QStringLiteral("<Item>"));
        // Linked by hand so that the reference type can be HasEventSource, which is hierarchical
        // but no subtype of HasChild. The rule and the model parent are still set, leaving the
        // reference as the reason for the false result.
        link(loose, item, ns0(HasEventSource));
        link(item, findNode(ns0(OptionalPlaceholder)), ns0(HasModellingRule));
        item->setModelParent(loose);
        QVERIFY(!checkInstanceChildren(loose));
    }

    void placeholderMap()
    {
        // The subtype redeclares <Sensor> as a placeholder: one entry, its own.
        RoDidiNode* sub = objectType(1004, QStringLiteral("SubDeviceType"), m_deviceType);
        // The shared browse name <Sensor> makes this an override, so 5040 takes the place of 5001
        // in the result.
        declare(sub, RoDidiNode::Object, id1(5040), QStringLiteral("<Sensor>"), ns0(HasComponent),
                m_fastSensorType->nodeId(), ns0(MandatoryPlaceholder));
        // No node has the type id 9999, so the map holds a null type for <Value>, but the entry
        // itself stays.
        declare(sub, RoDidiNode::Variable, id1(6040), QStringLiteral("<Value>"), ns0(HasComponent), UaNodeId(9999, 1),
                ns0(OptionalPlaceholder));
        // 11510 is the numeric id of MandatoryPlaceholder and 11508 that of OptionalPlaceholder.
        QCOMPARE(entries(collectDeclarationChildren(sub)),
                 (QStringList{"ns=1;i=5040:11510:FastSensorType", "ns=1;i=6040:11508:-"}));
        // Redeclared without a placeholder rule: the supertype's still counts.
        RoDidiNode* plain = objectType(1005, QStringLiteral("PlainDeviceType"), m_deviceType);
        declare(plain, RoDidiNode::Object, id1(5041), QStringLiteral("<Sensor>"), ns0(HasComponent),
                m_sensorType->nodeId(), ns0(Mandatory));
        // Node 5041 has the rule Mandatory, so it neither gets an entry nor hides 5001. Identity
        // is missing for the same reason: it is no placeholder.
        QCOMPARE(entries(collectDeclarationChildren(plain)), QStringList{"ns=1;i=5001:11508:SensorType"});
        // Methods are left out.
        QCOMPARE(entries(collectDeclarationChildren(m_deviceType)), QStringList{"ns=1;i=5001:11508:SensorType"});
    }

    void declarationKeyOrder()
    {
        RoDidiNode* first = findNode(id1(5001));
        RoDidiNode* second = findNode(id1(5002));
        DeclarationMap map;
        // The first two keys share a declaration and differ only in the rule, while the third
        // shares a rule with the first. A size of 3 shows that both parts count when keys are
        // compared.
        map.insert(PlaceholderDeclaration(first, ns0(OptionalPlaceholder)), nullptr);
        map.insert(PlaceholderDeclaration(first, ns0(MandatoryPlaceholder)), nullptr);
        map.insert(PlaceholderDeclaration(second, ns0(OptionalPlaceholder)), nullptr);
        QCOMPARE(map.size(), 3);
        // A declaration deleted while the map lives keeps the map usable.
        delete second;
        // The lookup must still find its key although another key's declaration has just gone
        // null, so the ordering can't rest on that pointer's present value.
        QVERIFY(map.contains(PlaceholderDeclaration(first, ns0(MandatoryPlaceholder))));
        // Counts keys whose declaration reads as null after the delete. Just the key made from the
        // deleted node does, and its entry remains in the map, so the size is still 3.
        int nullKeys = 0;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            nullKeys += it.key().declaration.isNull();
        QCOMPARE(nullKeys, 1);
        QCOMPARE(map.size(), 3);
    }
};

// The .moc include is needed because the Q_OBJECT class is defined in a .cpp file, and it has to
// come after the class.
QUORVELLE_TEST_MAIN(TestPlaceholderQueries)
#include "tst_placeholderqueries.moc"
