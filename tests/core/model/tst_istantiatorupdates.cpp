/*
 * Checks how Istantiator brings existing instances back in line after their type, or a declaration
 * inside it, has changed. init() builds a small MachineType model afresh before every case and
 * data row. A case then makes an instance, alters the type, runs an Istantiator update and looks
 * at what was added, kept, retyped or deleted. The order matters: the instance has to exist before
 * the type changes, or it would be created up to date and leave nothing to update. Types live in
 * namespace 1, instances mostly in namespace 2, and the modified marks of those namespaces are
 * checked where saving matters.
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

#include <QLoggingCategory>
#include <QtTest>

using namespace NamespaceFixture;
using InstanceFixture::child;
using InstanceFixture::childAt;
using InstanceFixture::childNames;
using InstanceFixture::forwardReferences;
using InstanceFixture::linkType;
using InstanceFixture::nodeCount;

// Takes the list by value, so the caller's order is untouched. It is for comparisons where the
// order of the children is not part of the expectation.
static QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Replaces the node's HasTypeDefinition or HasModellingRule target.
static void retarget(RoDidiNode* node, const UaNodeId& referenceType, const UaNodeId& target)
{
    // The source check passes over references in which the node is the target. Leaving the loop
    // straight after the delete means the iteration does not go on over a list whose element has
    // just been destroyed.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node && reference->referenceTypeId() == referenceType) {
            delete reference.data();
            break;
        }
    }
    // This also runs when no old reference was found, so the helper can equally give a node its
    // first target.
    node->addForwardReference(target, referenceType);
}

// Every aggregated descendant of the node with its NodeId, to see what a run
// changed.
static QStringList tree(const RoDidiNode* node, const QString& prefix = QString())
{
    // Depth first: a child's line comes before those of its own children, whose names carry the
    // path, such as Motor/ before Speed. The node passed in gets no line itself, so a change to
    // its own type definition has to be checked separately.
    QStringList lines;
    for (const QString& name : childNames(node)) {
        const RoDidiNode* c = child(node, name);
        // NodeId and forward references show a child that was replaced, relinked or given another
        // type or rule. Values and data types are not part of the line, so equal trees do not
        // prove that those stayed the same.
        lines.append(QStringLiteral("%1%2=%3 %4").arg(prefix, name, c->nodeId().toShortString(),
                                                      forwardReferences(c).join(QLatin1Char(','))));
        lines += tree(c, prefix + name + QLatin1Char('/'));
    }
    return lines;
}

// QtTest calls the private slots: init() before each case and each data row, and a slot ending in
// _data to supply the rows for the slot of the same name. No case can rely on nodes left by
// another.
class TestIstantiatorUpdates : public QObject
{
    Q_OBJECT

    RoDidiNode* m_folder = nullptr;
    // Set anew in init() after reset(), together with the other two pointers, so it belongs to the
    // running case alone.
    RoDidiNode* m_type = nullptr;
    // A type without children of its own. It serves as the type that does not fit Motor, and as a
    // parent that places a node inside a type.
    RoDidiNode* m_pumpType = nullptr;

    // Looks in namespace 1, where init() puts the types and their declarations. For example, 6003
    // is Speed below Motor.
    RoDidiNode* declaration(quint32 id) { return findNode(UaNodeId(id, 1)); }

    // By default the Optional declarations are left out, so a fresh instance has Motor, Level and
    // Start but neither Mode nor Manual. The rows on modelling rules depend on that.
    RoDidiNode* newInstance(quint16 ns = 2, bool includeOptional = false)
    {
        Istantiator istantiator;
        return istantiator.createInstance(m_folder, m_type->nodeId(), ns, includeOptional, UaNodeId());
    }

private slots:
    void initTestCase()
    {
        // The debug log is off by default; these cases read it.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.debug.debug=true"));
    }
    void init()
    {
        // Clearing comes first, then the base model, because the subtypes added below hang from
        // its BaseObjectType.
        reset();
        // A failing QVERIFY returns from its case at once and can skip that case's own clean-up,
        // so a namespace lock could otherwise carry over into the next case.
        setCanEditNamespaceHook({});
        InstanceFixture::buildBaseModel();
        m_folder = makeNode(RoDidiNode::Object, UaNodeId(1, 2), QStringLiteral("Folder"));

        m_pumpType = makeNode(RoDidiNode::ObjectType, UaNodeId(1010, 1), QStringLiteral("PumpType"));
        addSubtype(ns0(BaseObjectType), m_pumpType->nodeId());

        // MachineType: Motor (a Folder, Mandatory) with Speed (Double,
        // Mandatory); Level (Int32, Mandatory); Mode (Optional); Manual
        // (Optional object); Start (Mandatory method) with its
        // InputArguments.
        m_type = makeNode(RoDidiNode::ObjectType, UaNodeId(1002, 1), QStringLiteral("MachineType"));
        addSubtype(ns0(BaseObjectType), m_type->nodeId());
        // FolderType rather than BaseObjectType lets retypedDeclaration() move the declaration to
        // a supertype of what existing children have.
        RoDidiNode* motor = addDeclaration(m_type, RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("Motor"),
                                           StandardIds::hasComponent(), ns0(InstanceFixture::FolderType),
                                           ns0(Mandatory));
        addDeclaration(motor, RoDidiNode::Variable, UaNodeId(6003, 1), QStringLiteral("Speed"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory))
            ->setDataType(ns0(InstanceFixture::Double));
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6010, 1), QStringLiteral("Level"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory))
            ->setDataType(ns0(InstanceFixture::Int32));
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6011, 1), QStringLiteral("Mode"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Optional));
        addDeclaration(m_type, RoDidiNode::Object, UaNodeId(5003, 1), QStringLiteral("Manual"),
                       StandardIds::hasComponent(), ns0(BaseObjectType), ns0(Optional));
        // A method has no type definition in OPC UA, so Start is put together by hand: the
        // component link, the modelling rule and the model parent.
        RoDidiNode* start = makeNode(RoDidiNode::Method, UaNodeId(7001, 1), QStringLiteral("Start"));
        m_type->addForwardReference(start->nodeId(), StandardIds::hasComponent());
        start->addForwardReference(ns0(Mandatory), StandardIds::hasModellingRule());
        start->setModelParent(m_type);
        RoDidiNode* arguments = addDeclaration(start, RoDidiNode::Variable, UaNodeId(6012, 1),
                                               QStringLiteral("InputArguments"), StandardIds::hasProperty(),
                                               ns0(PropertyType), ns0(Mandatory));
        arguments->setDataType(ns0(InstanceFixture::Argument));
        arguments->setValueRank(1);
        // The starting value differs from the "own" and "new" lists that values() sets, so a stale
        // copy would show up there as a mismatch.
        UaValue list;
        list.setStringArray({QStringLiteral("old")});
        arguments->setValue(list);
    }

    void cleanupTestCase()
    {
        setCanEditNamespaceHook({});
        reset();
    }

    void mandatoryDeclarationAdded()
    {
        RoDidiNode* instance = newInstance();
        RoDidiNode* level = child(instance, QStringLiteral("Level"));
        // A value that the declaration does not have, so a Level that was deleted and made again
        // would be noticed even if it got the same NodeId.
        level->setValue(UaValue(qint32(42)));
        const UaNodeId levelId = level->nodeId();
        // Declared after the instance was made, so the update alone can bring it into the
        // instance.
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6020, 1), QStringLiteral("Temperature"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));

        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        RoDidiNode* temperature = child(instance, QStringLiteral("Temperature"));
        QVERIFY(temperature);
        // The link back to the declaration is what later tells a generated child from one the user
        // added; see orphans().
        QCOMPARE(temperature->instanceDeclaration().data(), declaration(6020));
        QCOMPARE(temperature->modelParent().data(), instance);
        // The fitting child stays, with its value.
        QCOMPARE(child(instance, QStringLiteral("Level"))->nodeId(), levelId);
        QCOMPARE(child(instance, QStringLiteral("Level"))->value(), UaValue(qint32(42)));
    }

    // Reapplying a type that did not change changes nothing, and neither does
    // a second run after a change.
    void reapplyTwiceChangesNothing()
    {
        RoDidiNode* instance = newInstance();
        // The instance is now out of date, so the first run has real work to do and the second
        // should find none.
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6020, 1), QStringLiteral("Temperature"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        {
            Istantiator istantiator;
            istantiator.reapplyTypeDefinition(instance, {});
        }
        // Taken after the first run, so the comparison covers the second run alone.
        const QStringList before = tree(instance);
        // Counts nodes as well, since a node created but not linked below the instance would not
        // appear in the tree.
        const int count = nodeCount();
        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        QCOMPARE(tree(instance), before);
        QCOMPARE(nodeCount(), count);
    }

    void retypedDeclaration_data()
    {
        QTest::addColumn<quint32>("newType");
        QTest::addColumn<bool>("kept");
        // FolderType derives from BaseObjectType, so an existing Motor still satisfies the wider
        // type and is kept. PumpType, 1010, is not among the supertypes of FolderType, so Motor
        // has to be replaced.
        QTest::newRow("to a supertype of the child's type") << quint32(BaseObjectType) << true;
        QTest::newRow("to an unrelated type") << 1010u << false;
    }

    void retypedDeclaration()
    {
        QFETCH(quint32, newType);
        QFETCH(bool, kept);
        RoDidiNode* instance = newInstance();
        RoDidiNode* motor = child(instance, QStringLiteral("Motor"));
        // A QPointer turns null when its node is deleted. A plain pointer could compare equal by
        // accident if the new Motor were allocated at the old address.
        const QPointer<RoDidiNode> before(motor);
        // The rows carry just the numeric id. BaseObjectType belongs to namespace 0 and the other
        // row's type to namespace 1, giving ns=1;i=1010.
        const UaNodeId typeId(newType, newType == BaseObjectType ? 0 : 1);
        retarget(declaration(5001), StandardIds::hasTypeDefinition(), typeId);

        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        motor = child(instance, QStringLiteral("Motor"));
        QVERIFY(motor);
        // A misfit is deleted and made anew (its NodeId may be reused).
        QCOMPARE(before.data() == motor, kept);
        // A kept child retains its own, more specific type: in the first row Motor stays a
        // FolderType although the declaration now says BaseObjectType. In the second it takes
        // ns=1;i=1010.
        QCOMPARE(motor->typeDefinitionId(), kept ? ns0(InstanceFixture::FolderType) : typeId);
        QCOMPARE(childNames(instance).count(QStringLiteral("Motor")), 1);
        // Speed is declared below the Motor declaration and not by its type, so it has to be there
        // after a replacement too.
        QVERIFY(child(motor, QStringLiteral("Speed")));
        QCOMPARE(motor->instanceDeclaration().data(), declaration(5001));
    }

    void modellingRuleChanged_data()
    {
        QTest::addColumn<quint32>("declarationId");
        QTest::addColumn<quint32>("newRule");
        QTest::addColumn<bool>("present");
        // Level exists from the start as Mandatory. Relaxing the rule does not take away what an
        // instance already has.
        QTest::newRow("Mandatory to Optional keeps the child") << 6010u << quint32(Optional) << true;
        // Mode is missing from a fresh instance and has to appear once its rule becomes Mandatory.
        QTest::newRow("Optional to Mandatory adds it") << 6011u << quint32(Mandatory) << true;
        // Manual gets the rule it already had, so this row shows that a plain update does not add
        // missing Optional children.
        QTest::newRow("Optional without a child creates nothing") << 5003u << quint32(Optional) << false;
    }

    void modellingRuleChanged()
    {
        QFETCH(quint32, declarationId);
        QFETCH(quint32, newRule);
        QFETCH(bool, present);
        RoDidiNode* instance = newInstance();
        RoDidiNode* d = declaration(declarationId);
        // Null when the instance has no such child yet, as for Mode and Manual. The NodeId
        // comparison at the end then has nothing to compare with and is skipped.
        const UaNodeId before = child(instance, d->browseName().name()) ? child(instance, d->browseName().name())->nodeId()
                                                                       : UaNodeId();
        retarget(d, StandardIds::hasModellingRule(), ns0(newRule));

        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        RoDidiNode* c = child(instance, d->browseName().name());
        QCOMPARE(c != nullptr, present);
        if (c && !before.isNull())
            QCOMPARE(c->nodeId(), before);
    }

    void dataTypeChanged()
    {
        RoDidiNode* instance = newInstance();
        // Speed was made as Double. Unlike most values, the data type of an existing child follows
        // its declaration.
        declaration(6003)->setDataType(ns0(InstanceFixture::Int32));
        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        QCOMPARE(childAt(instance, QStringLiteral("Motor/Speed"))->dataType(), ns0(InstanceFixture::Int32));
    }

    void referenceTypeChanged()
    {
        RoDidiNode* instance = newInstance();
        RoDidiNode* level = child(instance, QStringLiteral("Level"));
        QCOMPARE(linkType(instance, level), StandardIds::hasComponent());
        // The old link goes before the new one is added, so that the type does not refer to Level
        // through two reference types at once.
        delete m_type->findReference(UaNodeId(6010, 1), StandardIds::hasComponent(), false).data();
        m_type->addForwardReference(UaNodeId(6010, 1), StandardIds::hasProperty());

        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        // The same node, not a new one of that name: just the link from its parent is exchanged.
        QCOMPARE(child(instance, QStringLiteral("Level")), level);
        QCOMPARE(linkType(instance, level), StandardIds::hasProperty());
        // Checks that the old link was replaced and not left beside the new one.
        QVERIFY(!instance->findReference(level->nodeId(), StandardIds::hasComponent(), false));
    }

    // An argument list always follows its declaration; other values stay.
    void values_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<quint32>("declarationId");
        QTest::addColumn<bool>("takesDeclaration");
        // The argument list describes the method's signature, so an instance with a list of its
        // own would contradict the declaration.
        QTest::newRow("argument list") << QStringLiteral("Start/InputArguments") << 6012u << true;
        QTest::newRow("other variable") << QStringLiteral("Level") << 6010u << false;
    }

    void values()
    {
        QFETCH(QString, path);
        QFETCH(quint32, declarationId);
        QFETCH(bool, takesDeclaration);
        RoDidiNode* instance = newInstance();
        RoDidiNode* variable = childAt(instance, path);
        QVERIFY(variable);
        UaValue own;
        own.setStringArray({QStringLiteral("own")});
        // Instance and declaration now hold different values, "own" and "new", so the result shows
        // which side won.
        variable->setValue(own);
        UaValue declared;
        declared.setStringArray({QStringLiteral("new")});
        declaration(declarationId)->setValue(declared);

        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        QCOMPARE(childAt(instance, path)->value(), takesDeclaration ? declared : own);
    }

    // Model children that no declaration accounts for: a child made from a
    // declaration that went is deleted; a child added without a declaration
    // is the user's own and stays, in an instance as inside a type.
    void orphans_data()
    {
        QTest::addColumn<bool>("insideType");
        QTest::addColumn<bool>("withDeclaration");
        QTest::addColumn<bool>("kept");
        QTest::newRow("instance, child without declaration") << false << false << true;
        QTest::newRow("instance, child of a vanished declaration") << false << true << false;
        QTest::newRow("declaration, child without declaration") << true << false << true;
        QTest::newRow("declaration, child of a vanished declaration") << true << true << false;
    }

    void orphans()
    {
        QFETCH(bool, insideType);
        QFETCH(bool, withDeclaration);
        QFETCH(bool, kept);
        RoDidiNode* node = nullptr;
        if (insideType) {
            // Machine is a declaration inside PlantType and starts without any children, so the
            // update has to make Motor, Level and Start itself.
            RoDidiNode* plant = makeNode(RoDidiNode::ObjectType, UaNodeId(1020, 1), QStringLiteral("PlantType"));
            addSubtype(ns0(BaseObjectType), plant->nodeId());
            RoDidiNode* machine = makeNode(RoDidiNode::Object, UaNodeId(5020, 1), QStringLiteral("Machine"));
            plant->addForwardReference(machine->nodeId(), StandardIds::hasComponent());
            machine->addForwardReference(m_type->nodeId(), StandardIds::hasTypeDefinition());
            machine->addForwardReference(ns0(Mandatory), StandardIds::hasModellingRule());
            machine->setModelParent(plant);
            node = machine;
        } else {
            node = newInstance();
        }
        // The extra child goes in the namespace of its parent: 1 for the declaration inside
        // PlantType, 2 for the instance.
        const quint16 ns = node->nodeId().namespaceIndex();
        RoDidiNode* extra = makeNode(RoDidiNode::Variable, UaNodeId(6900, ns), QStringLiteral("Extra"));
        node->addForwardReference(extra->nodeId(), StandardIds::hasComponent());
        // The model parent makes Extra a model child of the node. Without an instance declaration
        // it counts as the user's own.
        extra->setModelParent(node);
        if (withDeclaration) {
            // A declaration node that no type declares.
            RoDidiNode* vanished = makeNode(RoDidiNode::Variable, UaNodeId(6901, 1), QStringLiteral("Vanished"));
            extra->setInstanceDeclaration(vanished);
        }
        // Turns null if the update deletes Extra, so it can be tested afterwards without touching
        // a freed node.
        const QPointer<RoDidiNode> guard(extra);

        Istantiator istantiator;
        if (insideType)
            istantiator.updateInstanceDeclaration(node, {});
        else
            istantiator.reapplyTypeDefinition(node, {});
        QCOMPARE(!guard.isNull(), kept);
        if (insideType) {
            // The Mandatory declarations are made; Optional ones are not added.
            QCOMPARE(sorted(childNames(node)), sorted(kept ? QStringList{"Extra", "Level", "Motor", "Start"}
                                                           : QStringList{"Level", "Motor", "Start"}));
            // Children made inside a type are declarations themselves and need the modelling rule,
            // or instances of PlantType would not know to create them.
            QCOMPARE(childAt(node, QStringLiteral("Motor"))->modellingRuleId(), ns0(Mandatory));
        }
    }

    // Without its type nothing could match and every model child would go:
    // such an instance is left alone with an error line.
    void typeNotLoaded_data()
    {
        QTest::addColumn<bool>("insideType");
        QTest::newRow("instance") << false;
        QTest::newRow("declaration") << true;
    }

    void typeNotLoaded()
    {
        QFETCH(bool, insideType);
        RoDidiNode* instance = newInstance();
        // A model parent that is a type turns the instance into a declaration for this row,
        // although PumpType has no reference to it.
        if (insideType)
            instance->setModelParent(m_pumpType);
        // No node with this id exists. The tree is recorded after this change, so it shows what
        // the update does and not the retargeting.
        retarget(instance, StandardIds::hasTypeDefinition(), UaNodeId(9999, 1));
        const QStringList before = tree(instance);
        // Guards against an empty comparison: two empty trees would be equal and prove nothing.
        QVERIFY(!before.isEmpty());

        // Has to exist before the update runs in order to catch its line.
        TraceCapture trace;
        Istantiator istantiator;
        if (insideType)
            istantiator.updateInstanceDeclaration(instance, {});
        else
            istantiator.reapplyTypeDefinition(instance, {});
        QCOMPARE(tree(instance), before);
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(trace.lines(0).first().contains(QStringLiteral("ns=1;i=9999")));
    }

    // A child reference whose target is not loaded is skipped; the debug log
    // gets a line for it once up front and once per declaration search.
    void unloadedChildSkipped()
    {
        RoDidiNode* instance = newInstance();
        // A link to a NodeId that has no node, next to the regular children.
        instance->addForwardReference(UaNodeId(9998, 2), StandardIds::hasComponent());
        // Temperature is the sixth declaration directly below MachineType. Six searches and the
        // one line up front give seven messages; Speed and InputArguments lie below children that
        // have no such link, so they add none.
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6020, 1), QStringLiteral("Temperature"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        // Motor, Level, Mode, Manual, Start and Temperature are searched.
        for (int i = 0; i < 7; ++i)
            QTest::ignoreMessage(QtDebugMsg, "Istantiator::setTypeDefinition: Instances not available");
        // QtTest fails a case when an announced message does not arrive, so the update has to log
        // at least these seven. The announcements must come before the run.
        Istantiator istantiator;
        istantiator.reapplyTypeDefinition(instance, {});
        QVERIFY(child(instance, QStringLiteral("Temperature")));
        // Skipping does not mean tidying up: the link stays, so it can work again once its target
        // is loaded.
        QVERIFY(instance->findReference(UaNodeId(9998, 2), StandardIds::hasComponent(), false));
    }

    // The whole address space: only editable models change, and the
    // namespaces that changed are marked modified so that they get saved.
    void updateAllInstances()
    {
        RoDidiNode* editable = newInstance(2);
        RoDidiNode* locked = newInstance(3);
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6020, 1), QStringLiteral("Temperature"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        // Installed after both instances were made, so it affects the update and not the setup.
        // Namespaces 1 and 2 stay editable.
        setCanEditNamespaceHook([](quint16 ns) { return ns != 3; });
        // Building the model may have marked these namespaces already. Clearing the marks here
        // means that a mark found later comes from the update.
        ModifiedNamespaces::instance()->setSaved(2);
        ModifiedNamespaces::instance()->setSaved(3);
        ModifiedNamespaces::instance()->setSaved(1);

        Istantiator istantiator;
        istantiator.updateAllInstances();
        QVERIFY(child(editable, QStringLiteral("Temperature")));
        QVERIFY(!child(locked, QStringLiteral("Temperature")));
        QVERIFY(ModifiedNamespaces::instance()->isModified(2));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(3));
        // Namespace 1 may be edited but holds the types, which this run reads without changing
        // them. Being editable is not enough to get a mark.
        QVERIFY(!ModifiedNamespaces::instance()->isModified(1));

        // Nothing left to change: nothing marked.
        ModifiedNamespaces::instance()->setSaved(2);
        // The first run has already added Temperature, so this one must not mark namespace 2
        // again, or each run would ask for a needless save.
        Istantiator again;
        again.updateAllInstances();
        QVERIFY(!ModifiedNamespaces::instance()->isModified(2));
        setCanEditNamespaceHook({});
    }

    void updateInstancesOfType()
    {
        // A type that declares a MachineType, and an instance of it: the
        // declaration is brought in line first, then the instance through it.
        RoDidiNode* plant = makeNode(RoDidiNode::ObjectType, UaNodeId(1020, 1), QStringLiteral("PlantType"));
        addSubtype(ns0(BaseObjectType), plant->nodeId());
        {
            Istantiator istantiator;
            RoDidiNode* machine = makeNode(RoDidiNode::Object, UaNodeId(5020, 1), QStringLiteral("Machine"));
            plant->addForwardReference(machine->nodeId(), StandardIds::hasComponent());
            machine->addForwardReference(m_type->nodeId(), StandardIds::hasTypeDefinition());
            machine->addForwardReference(ns0(Mandatory), StandardIds::hasModellingRule());
            machine->setModelParent(plant);
            // Gives the Machine declaration its own Motor, Level and the rest. It needs the type
            // definition set above, and it must happen before plantInstance is created, which
            // copies this structure down to Speed.
            istantiator.instantiateChildren(machine, m_type->nodeId(), true, false);
        }
        Istantiator creator;
        RoDidiNode* plantInstance = creator.createInstance(m_folder, plant->nodeId(), 2, false, UaNodeId());
        RoDidiNode* machine = newInstance();
        QVERIFY(childAt(plantInstance, QStringLiteral("Machine/Motor/Speed")));
        addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6020, 1), QStringLiteral("Temperature"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        // Clears the marks left by creating the instances, so the check at the end speaks for the
        // update alone.
        ModifiedNamespaces::instance()->setSaved(2);

        Istantiator istantiator;
        const QList<RoDidiNode*> affected = istantiator.updateInstancesOfType(m_type, {});
        // Three nodes have MachineType as their type definition: the declaration 5020, the Machine
        // inside plantInstance and the free-standing instance.
        QCOMPARE(affected.size(), 3);
        QVERIFY(affected.contains(findNode(UaNodeId(5020, 1))));
        QVERIFY(affected.contains(machine));
        QVERIFY(childAt(findNode(UaNodeId(5020, 1)), QStringLiteral("Temperature")));
        QVERIFY(child(machine, QStringLiteral("Temperature")));
        // The new child has to get through two levels: into the declaration in PlantType and from
        // there into the instance of PlantType.
        QVERIFY(childAt(plantInstance, QStringLiteral("Machine/Temperature")));
        QVERIFY(ModifiedNamespaces::instance()->isModified(2));
    }

    // The declaration's name goes in the names list: below a matching child
    // what was made from it goes, a child the user made under that name stays.
    void updateInstancesOfDeclaration_data()
    {
        QTest::addColumn<bool>("ownChild");
        QTest::newRow("made from the declaration") << false;
        QTest::newRow("the user's own of that name") << true;
    }

    void updateInstancesOfDeclaration()
    {
        QFETCH(bool, ownChild);
        RoDidiNode* instance = newInstance();
        RoDidiNode* motor = child(instance, QStringLiteral("Motor"));
        QVERIFY(childAt(instance, QStringLiteral("Motor/Speed")));
        if (ownChild) {
            // The generated Speed makes way for a node of the same name. The new one gets no
            // instance declaration, which is what marks it as the user's own.
            delete childAt(instance, QStringLiteral("Motor/Speed"));
            RoDidiNode* own = makeNode(RoDidiNode::Variable, UaNodeId(6900, 2), QStringLiteral("Speed"));
            // The browse name is put in namespace 1 although the node is in namespace 2, so the
            // name lies in the types' namespace and the missing declaration link has to decide.
            own->setBrowseName(UaQualifiedName(QStringLiteral("Speed"), 1));
            motor->addForwardReference(own->nodeId(), StandardIds::hasComponent());
            own->setModelParent(motor);
        }
        Istantiator istantiator;
        const QList<RoDidiNode*> affected = istantiator.updateInstancesOfDeclaration(declaration(6003));
        // The result names the instance of the type that owns the declaration, not Motor, the
        // direct parent of Speed.
        QCOMPARE(affected, QList<RoDidiNode*>{instance});
        QVERIFY(child(instance, QStringLiteral("Motor")));
        QCOMPARE(childAt(instance, QStringLiteral("Motor/Speed")) != nullptr, ownChild);
        // With a generated child, Speed is the one node deleted. With the user's own child nothing
        // is, so the count also rules out side effects elsewhere.
        QCOMPARE(istantiator.deletedNodes().size(), ownChild ? 0 : 1);
    }

    void retypeInstancesToSupertype_data()
    {
        QTest::addColumn<bool>("hasSupertype");
        QTest::newRow("with a supertype") << true;
        QTest::newRow("without a supertype") << false;
    }

    void retypeInstancesToSupertype()
    {
        QFETCH(bool, hasSupertype);
        RoDidiNode* sub = makeNode(RoDidiNode::ObjectType, UaNodeId(1003, 1), QStringLiteral("SubMachineType"));
        if (hasSupertype)
            addSubtype(m_type->nodeId(), sub->nodeId());
        // Declared by the subtype alone, so it is the child that loses its declaration when an
        // instance moves up to MachineType.
        addDeclaration(sub, RoDidiNode::Variable, UaNodeId(6030, 1), QStringLiteral("Extra"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        Istantiator creator;
        RoDidiNode* instance = creator.createInstance(m_folder, sub->nodeId(), 2, false, UaNodeId());
        const QStringList before = tree(instance);
        ModifiedNamespaces::instance()->setSaved(2);

        Istantiator istantiator;
        const QList<RoDidiNode*> retyped = istantiator.retypeInstancesToSupertype(sub);
        QVERIFY(ModifiedNamespaces::instance()->isModified(2));
        if (!hasSupertype) {
            QVERIFY(retyped.isEmpty());
            // With no supertype to move to, the instance keeps its type and its children, and it
            // is not reported as retyped.
            QCOMPARE(instance->typeDefinitionId(), sub->nodeId());
            QCOMPARE(tree(instance), before);
            return;
        }
        QCOMPARE(retyped, QList<RoDidiNode*>{instance});
        QCOMPARE(instance->typeDefinitionId(), m_type->nodeId());
        // MachineType does not declare Extra, so it goes, while Motor and Speed come from
        // MachineType and stay.
        QVERIFY(!child(instance, QStringLiteral("Extra")));
        QVERIFY(childAt(instance, QStringLiteral("Motor/Speed")));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QUORVELLE_TEST_MAIN(TestIstantiatorUpdates)
#include "tst_istantiatorupdates.moc"
