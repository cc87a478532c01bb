/*
 * Checks how references between the declarations of a type are carried over to its instances. Each
 * test puts a Relates reference on a type or declaration, creates an instance, runs
 * propagateInstanceDeclaration on it and inspects the references of the matching instance node.
 * The model has a supertype, a type and an optional placeholder with two levels below it, so
 * targets can lie beside, above, outside or below a placeholder. Creating and propagating are
 * separate steps, and the reference is added before both. The last test covers
 * declarationBrowsePath, which names the way from a type down to a declaration.
 */
#include "core/model/declarationreferences.h"
#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "instancefixture.h"
#include "namespacefixture.h"

#include "testmain.h"

#include <QtTest>

using namespace NamespaceFixture;
using InstanceFixture::child;
using InstanceFixture::childAt;
using InstanceFixture::forwardReferences;

namespace {

const UaNodeId RelatesId(4001, 1);

// Builds the text to look for in forwardReferences: the number of the Relates type, an arrow and
// the target's name, for example "4001->B".
QString relates(const QString& target)
{
    return QStringLiteral("4001->%1").arg(target);
}

} // namespace

class TestDeclarationReferences : public QObject
{
    Q_OBJECT

    RoDidiNode* m_folder = nullptr;
    RoDidiNode* m_type = nullptr;
    RoDidiNode* m_outside = nullptr;

    // Creates a DeviceType instance below Folder. Tests call it after changing the type and then
    // start the propagation themselves, so that its effect can be seen on its own.
    RoDidiNode* newInstance()
    {
        Istantiator istantiator;
        return istantiator.createInstance(m_folder, m_type->nodeId(), 2, false, UaNodeId());
    }

private slots:
    void init()
    {
        reset();
        InstanceFixture::buildBaseModel();
        m_folder = makeNode(RoDidiNode::Object, UaNodeId(1, 2), QStringLiteral("Folder"));
        makeNode(RoDidiNode::ReferenceType, RelatesId, QStringLiteral("Relates"));
        addSubtype(UaNodeId(32, 0), RelatesId);
        m_outside = makeNode(RoDidiNode::Object, UaNodeId(5900, 1), QStringLiteral("Outside"));

        // SuperType declares Base; DeviceType (below it) declares A and B,
        // and the OptionalPlaceholder <Slot> with Q and Q's R below it.
        RoDidiNode* super = makeNode(RoDidiNode::ObjectType, UaNodeId(1000, 1), QStringLiteral("SuperType"));
        addSubtype(ns0(BaseObjectType), super->nodeId());
        addDeclaration(super, RoDidiNode::Variable, UaNodeId(6000, 1), QStringLiteral("Base"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        m_type = makeNode(RoDidiNode::ObjectType, UaNodeId(1001, 1), QStringLiteral("DeviceType"));
        addSubtype(super->nodeId(), m_type->nodeId());
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6001, 1), QStringLiteral("A"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6002, 1), QStringLiteral("B"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        // The placeholder's subtree is <Slot>, then Q, then R. Q hangs directly below the
        // placeholder and R one level deeper, which is the difference the placeholder and path
        // tests depend on.
        RoDidiNode* slot = addDeclaration(m_type, RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("<Slot>"),
                                          StandardIds::hasComponent(), ns0(BaseObjectType),
                                          ns0(InstanceFixture::OptionalPlaceholder));
        RoDidiNode* q = addDeclaration(slot, RoDidiNode::Object, UaNodeId(5002, 1), QStringLiteral("Q"),
                                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Mandatory));
        addDeclaration(q, RoDidiNode::Variable, UaNodeId(6003, 1), QStringLiteral("R"), StandardIds::hasComponent(),
                       ns0(BaseDataVariableType), ns0(Mandatory));
    }

    // init() clears the model only before a test, so the nodes of the last one are removed here.
    void cleanupTestCase()
    {
        reset();
    }

    // from is an identifier in namespace 1, and instancePath leads to the node that stands for it
    // in the instance. A reference to DeviceType or to its SuperType ends at the instance, which
    // stands for both, so both rows expect "DeviceType". Outside has no counterpart in the
    // instance, so a declaration's reference keeps it as the target.
    void declarationReferences_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::addColumn<UaNodeId>("to");
        QTest::addColumn<QString>("instancePath"); // empty: the instance itself
        QTest::addColumn<QString>("expected");

        QTest::newRow("to a sibling declaration") << 6001u << UaNodeId(6002, 1) << "A" << relates("B");
        QTest::newRow("to a node outside the type") << 6001u << UaNodeId(5900, 1) << "A" << relates("Outside");
        QTest::newRow("to its own type") << 6001u << UaNodeId(1001, 1) << "A" << relates("DeviceType");
        QTest::newRow("to a supertype") << 6001u << UaNodeId(1000, 1) << "A" << relates("DeviceType");
        QTest::newRow("to a supertype's declaration") << 6001u << UaNodeId(6000, 1) << "A" << relates("Base");
        QTest::newRow("from the type to a declaration") << 1001u << UaNodeId(6002, 1) << "" << relates("B");
        QTest::newRow("from a supertype to its declaration") << 1000u << UaNodeId(6000, 1) << "" << relates("Base");
    }

    void declarationReferences()
    {
        QFETCH(quint32, from);
        QFETCH(UaNodeId, to);
        QFETCH(QString, instancePath);
        QFETCH(QString, expected);
        // Set on the declaration before the instance exists. In the first row A, 6001, gets a
        // reference to B, 6002, and the instance's A must end up with "4001->B".
        findNode(UaNodeId(from, 1))->addForwardReference(to, RelatesId);

        RoDidiNode* instance = newInstance();
        RoDidiNode* source = instancePath.isEmpty() ? instance : childAt(instance, instancePath);
        QVERIFY(source);
        propagateInstanceDeclaration(instance);
        QStringList references = forwardReferences(source);
        // For type targets the text alone is not enough, since the type is called DeviceType too.
        // The check by NodeId that follows makes sure the reference leads to the instance.
        QVERIFY2(references.contains(expected), qPrintable(references.join(QLatin1Char(' '))));
        // The instance's references name the instance for the type.
        if (expected == relates(QStringLiteral("DeviceType")))
            QVERIFY(source->findReference(instance->nodeId(), RelatesId, false));

        // Again: nothing is added twice.
        propagateInstanceDeclaration(instance);
        // The whole list is compared, so a duplicate of any reference would show, not only one of
        // Relates.
        QCOMPARE(forwardReferences(source), references);
    }

    // The counterpart of the row "to a node outside the type": a declaration passes a reference to
    // Outside on to its copy, but the type itself does not pass it on to the instance.
    void typeReferenceToOtherNodesNotCopied()
    {
        m_type->addForwardReference(m_outside->nodeId(), RelatesId);
        RoDidiNode* instance = newInstance();
        propagateInstanceDeclaration(instance);
        QVERIFY(!instance->findReference(m_outside->nodeId(), RelatesId, false));
    }

    // Below a placeholder: a reference to a declaration whose parent hangs
    // directly below the placeholder is resolved from the instance made from
    // the placeholder; one to a declaration directly below it is skipped.
    void belowPlaceholder_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::addColumn<quint32>("to");
        QTest::addColumn<bool>("added");
        QTest::newRow("to the parent's child") << 5002u << 6003u << true;
        QTest::newRow("to a child of the placeholder") << 6003u << 5002u << false;
    }

    void belowPlaceholder()
    {
        QFETCH(quint32, from);
        QFETCH(quint32, to);
        QFETCH(bool, added);
        RoDidiNode* declarationTo = findNode(UaNodeId(to, 1));
        findNode(UaNodeId(from, 1))->addForwardReference(declarationTo->nodeId(), RelatesId);
        RoDidiNode* instance = newInstance();
        Istantiator istantiator;
        // The placeholder's node is created explicitly from its declaration 5001. It keeps the
        // name <Slot>, by which it is looked up next.
        istantiator.createChild(instance, findNode(UaNodeId(5001, 1)), StandardIds::hasComponent(), false, false);
        RoDidiNode* slot = child(instance, QStringLiteral("<Slot>"));
        QVERIFY(slot);
        RoDidiNode* q = child(slot, QStringLiteral("Q"));
        RoDidiNode* r = child(q, QStringLiteral("R"));
        QVERIFY(r);

        // Propagation starts at the node made from the placeholder and not at the device instance,
        // because that node is the root from which Q and R are resolved.
        propagateInstanceDeclaration(slot);
        // The rows use only 5002 and 6003, so whatever is not Q is R.
        RoDidiNode* source = from == 5002u ? q : r;
        RoDidiNode* target = to == 5002u ? q : r;
        // Source and target are compared by NodeId within the instance, so a reference that still
        // led to the declaration would not count.
        QCOMPARE(!source->findReference(target->nodeId(), RelatesId, false).isNull(), added);
    }

    void otherNodesLeftAlone_data()
    {
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<bool>("typed");
        QTest::newRow("a Method") << int(RoDidiNode::Method) << true;
        QTest::newRow("an Object without TypeDefinition") << int(RoDidiNode::Object) << false;
    }

    // The type gets a reference that a proper instance could take over, so an unchanged list means
    // the node was passed over. The Method is skipped although it has a type definition, the
    // Object because it has none.
    void otherNodesLeftAlone()
    {
        QFETCH(int, nodeClass);
        QFETCH(bool, typed);
        findNode(UaNodeId(1001, 1))->addForwardReference(UaNodeId(6002, 1), RelatesId);
        RoDidiNode* node = makeNode(nodeClass, UaNodeId(9000, 2), QStringLiteral("N"));
        if (typed)
            node->addForwardReference(m_type->nodeId(), StandardIds::hasTypeDefinition());
        const QStringList before = forwardReferences(node);
        propagateInstanceDeclaration(node);
        QCOMPARE(forwardReferences(node), before);
    }

    // The names are usable only if the function returns true. For R, 6003, it has already put "R"
    // into the list before it meets the placeholder above Q and returns false; for Q, 5002, it
    // stops with an empty list.
    void browsePath_data()
    {
        QTest::addColumn<quint32>("declaration");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("below the type") << 6001u << true << QStringList{"A"};
        QTest::newRow("directly below a placeholder") << 5002u << false << QStringList{};
        QTest::newRow("placeholder further up") << 6003u << false << QStringList{"R"};
    }

    void browsePath()
    {
        QFETCH(quint32, declaration);
        QFETCH(bool, usable);
        QFETCH(QStringList, path);
        QList<UaQualifiedName> names;
        QCOMPARE(declarationBrowsePath(findNode(UaNodeId(declaration, 1)), m_type, names), usable);
        QStringList texts;
        for (const UaQualifiedName& name : names)
            texts.append(name.name());
        QCOMPARE(texts, path);
    }
};

QUORVELLE_TEST_MAIN(TestDeclarationReferences)
#include "tst_declarationreferences.moc"
