#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"

#include <QtTest>

using namespace NamespaceFixture;

// Aggregated children of a node, by BrowseName name, in reference-list order.
static QStringList childNames(RoDidiNode* node)
{
    QStringList names;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source() == node && reference->target()
            && reference->referenceTypeId() != StandardIds::hasTypeDefinition()
            && reference->referenceTypeId() != StandardIds::hasModellingRule())
            names.append(reference->target()->browseName().name());
    }
    return names;
}

static RoDidiNode* child(RoDidiNode* node, const QString& name)
{
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source() == node && reference->target()
            && reference->target()->browseName().name() == name)
            return reference->target();
    }
    return nullptr;
}

class TestIstantiator : public QObject
{
    Q_OBJECT

    RoDidiNode* m_folder = nullptr;

private slots:
    void init()
    {
        reset();
        buildBaseModel();
        addNamespace(QStringLiteral("urn:types"));   // 1
        addNamespace(QStringLiteral("urn:model"));   // 2
        addNamespace(QStringLiteral("urn:extra"));   // 3
        m_folder = makeNode(RoDidiNode::Object, UaNodeId(1, 2), QStringLiteral("Folder"));

        // SuperType declares Size (Mandatory) and Name (Mandatory).
        // MachineType (a subtype) declares Motor (Mandatory object with the
        // Mandatory Speed, the Optional Torque and the placeholder <Item>),
        // Manual (Optional), and redeclares Name.
        RoDidiNode* super = makeNode(RoDidiNode::ObjectType, UaNodeId(1001, 1), QStringLiteral("SuperType"));
        addSubtype(ns0(BaseObjectType), super->nodeId());
        addDeclaration(super, RoDidiNode::Variable, UaNodeId(6001, 1), QStringLiteral("Size"),
                       StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory));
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

    void cleanupTestCase()
    {
        reset();
    }

    void unknownTypeCreatesNothing()
    {
        const int before = nodeRegistry().size();
        Istantiator istantiator;
        QVERIFY(!istantiator.createInstance(m_folder, UaNodeId(4711, 1), 2, true, UaNodeId()));
        QCOMPARE(nodeRegistry().size(), before);
    }

    void instanceOfAnObjectType()
    {
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, UaNodeId(1002, 1), 2, false, UaNodeId());
        QVERIFY(node);
        QCOMPARE(node->nodeClass(), RoDidiNode::Object);
        QCOMPARE(node->nodeId(), UaNodeId(5001, 2));
        QCOMPARE(node->typeDefinitionId(), UaNodeId(1002, 1));
        QCOMPARE(node->browseName(), UaQualifiedName(QStringLiteral("MachineType"), 1));
        QCOMPARE(node->displayName().text(), QStringLiteral("MachineType"));
        QCOMPARE(node->description().text(), QStringLiteral("A machine"));
        // A null reference type links by Organizes.
        QVERIFY(m_folder->findReference(node->nodeId(), StandardIds::organizes(), false));
        QVERIFY(!node->hasModelParent());
    }

    void givenReferenceType()
    {
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, UaNodeId(1002, 1), 2, false,
                                                      StandardIds::hasComponent());
        QVERIFY(m_folder->findReference(node->nodeId(), StandardIds::hasComponent(), false));
        QVERIFY(!m_folder->findReference(node->nodeId(), StandardIds::organizes(), false));
    }

    void propertyInstance()
    {
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, ns0(PropertyType), 2, true,
                                                      StandardIds::hasComponent());
        QVERIFY(node);
        QCOMPARE(node->nodeClass(), RoDidiNode::Variable);
        QCOMPARE(node->nodeId(), UaNodeId(6001, 2));
        QVERIFY(m_folder->findReference(node->nodeId(), StandardIds::hasProperty(), false));
        QVERIFY(!m_folder->findReference(node->nodeId(), StandardIds::hasComponent(), false));
        int references = 0;
        for (const QPointer<UaReference>& reference : node->references())
            references += reference ? 1 : 0;
        QCOMPARE(references, 2); // the parent's HasProperty and its HasTypeDefinition
    }

    void declarations_data()
    {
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
        QStringList names = childNames(node);
        names.sort();
        QCOMPARE(names, children);
        RoDidiNode* motor = child(node, QStringLiteral("Motor"));
        QVERIFY(motor);
        names = childNames(motor);
        names.sort();
        QCOMPARE(names, motorChildren);

        QCOMPARE(child(node, QStringLiteral("Name"))->description().text(), QStringLiteral("own"));
        QCOMPARE(motor->typeDefinitionId(), ns0(BaseObjectType));
        QCOMPARE(motor->instanceDeclaration().data(), findNode(UaNodeId(5001, 1)));
        QCOMPARE(motor->modelParent().data(), node);
        QCOMPARE(child(motor, QStringLiteral("Speed"))->modelParent().data(), motor);
        // Instances carry no modelling rule.
        QVERIFY(!motor->hasModellingRule());
        QCOMPARE(motor->nodeId().namespaceIndex(), quint16(2));
    }

    void childNamespace_data()
    {
        QTest::addColumn<quint16>("instanceNamespace");
        QTest::addColumn<quint16>("declarationNamespace");
        QTest::addColumn<quint16>("childNamespace");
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
        addDeclaration(type, RoDidiNode::Variable, UaNodeId(900, declarationNamespace), QStringLiteral("P"),
                       StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory));
        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, type->nodeId(), instanceNamespace, false,
                                                      UaNodeId());
        QCOMPARE(child(node, QStringLiteral("P"))->nodeId().namespaceIndex(), childNamespace);
    }

    void loopsEnd()
    {
        // A subtype loop between two types and declarations that aggregate
        // each other: creation ends and makes each child once per path.
        RoDidiNode* a = makeNode(RoDidiNode::ObjectType, UaNodeId(1600, 1), QStringLiteral("A"));
        RoDidiNode* b = makeNode(RoDidiNode::ObjectType, UaNodeId(1601, 1), QStringLiteral("B"));
        addSubtype(a->nodeId(), b->nodeId());
        addSubtype(b->nodeId(), a->nodeId());
        RoDidiNode* x = addDeclaration(a, RoDidiNode::Object, UaNodeId(5600, 1), QStringLiteral("X"),
                                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
        RoDidiNode* y = addDeclaration(x, RoDidiNode::Object, UaNodeId(5601, 1), QStringLiteral("Y"),
                                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
        y->addForwardReference(x->nodeId(), StandardIds::hasComponent());

        Istantiator istantiator;
        RoDidiNode* node = istantiator.createInstance(m_folder, b->nodeId(), 2, false, UaNodeId());
        QVERIFY(node);
        QCOMPARE(childNames(node), QStringList{"X"});
        RoDidiNode* cx = child(node, QStringLiteral("X"));
        QCOMPARE(childNames(cx), QStringList{"Y"});
        QCOMPARE(childNames(child(cx, QStringLiteral("Y"))), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestIstantiator)
#include "tst_istantiator.moc"
