// What an instance holds beyond its type survives every change of the type:
// one small model (a type with one declaration, a subtype, an instance of
// each with two children of the user's own, one with model parent and one
// without, and the declared child with a Value of its own), every edit that
// brings instances in line, the fate of each child with its NodeId and
// Value, and the nodes reported deleted. The same runs without their edit
// (or with the deletion refused) change nothing.

#include "core/model/deletednodes.h"
#include "core/model/istantiator.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/subtreedeletion.h"
#include "core/model/uareference.h"
#include "addressspacecomparison.h"
#include "instancefixture.h"
#include "namespacefixture.h"

#include "testmain.h"

#include <QtTest>

using namespace NamespaceFixture;
using InstanceFixture::child;

namespace {

// Each value selects one branch of run(). A new value needs a branch there and a row in
// edits_data(), and a case in change() if it edits the type first. Both switches otherwise fall
// through without doing anything, so a forgotten case shows up only as a failed comparison.
enum class Edit {
    AddMandatory,
    AddOptional,
    Rename,
    DataType,
    ModellingRule,
    Value,
    DeclarationTypeDefinition,
    DeleteDeclaration,
    DeleteType,
    SupertypeEdit,
    InstanceTypeDefinition,
    ApplyTypeChanges
};

// Replaces the node's first reference of the type with one to the target.
void retarget(RoDidiNode* node, const UaNodeId& referenceType, const UaNodeId& target)
{
    // The source test passes over references that start at another node, and the guard test passes
    // over entries whose reference is already gone.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node && reference->referenceTypeId() == referenceType) {
            // Leaving the loop right after the delete means the walk never goes on over a list the
            // deletion may have changed. A second reference of the same type would stay.
            delete reference.data();
            break;
        }
    }
    // This runs even if no old reference was found, so on a node without one the function simply
    // adds it.
    node->addForwardReference(target, referenceType);
}

// Records what a deletion reports.
class DeletionLog : public NodeDeletionObserver
{
public:
    // Appends, so several reports during one deletion add up in the order they arrive.
    void instanceNodesDeleted(const QList<DeletedNode>& nodes) override { deleted += nodes; }
    QList<DeletedNode> deleted;
};

// edits() builds its expected lines with the same wording, so both must change together.
QString line(const DeletedNode& node)
{
    return QStringLiteral("%1 (%2) deleted").arg(node.browseName.name(), node.nodeId.toShortString());
}

// Works on a copy, so the caller's list keeps its order. Duplicates stay, so a node reported twice
// still makes a comparison fail.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// QTest::addColumn and QFETCH store the enum in a QVariant, which needs this declaration. It
// specializes a Qt template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Edit)

class TestIstantiatorOwnChildren : public QObject
{
    Q_OBJECT

    RoDidiNode* m_type = nullptr;
    // Derives from m_type and declares nothing itself, so what "J" gets from a declaration comes
    // through the supertype.
    RoDidiNode* m_subtype = nullptr;
    // Unrelated to m_type. It declares "Mode" and no "Level", which makes it the target when "I"
    // changes its type.
    RoDidiNode* m_other = nullptr;
    // The declaration behind each instance's "Level". It is a plain pointer that init() sets again
    // for each run. Both deletion edits remove its node, so code after run() may use it only where
    // a declared child is still expected.
    RoDidiNode* m_level = nullptr;
    // Instances by the names the table uses: "I" of the type, "J" of the
    // subtype.
    QMap<QString, QPointer<RoDidiNode>> m_instances;

    // Gives null for an unknown name and for an instance that has been deleted, since the map
    // holds guarded pointers.
    RoDidiNode* instance(const QString& name) const { return m_instances.value(name).data(); }

    // The deletions that the run reported, and the run itself.
    QList<DeletedNode> run(Edit edit, bool cancelled)
    {
        // With cancelled set, the step that brings instances in line still runs and only the edit
        // is left out. For the two deletions the plan is refused instead.
        switch (edit) {
        case Edit::AddMandatory:
        case Edit::AddOptional:
        case Edit::Rename:
        case Edit::DataType:
        case Edit::ModellingRule:
        case Edit::DeclarationTypeDefinition:
        case Edit::SupertypeEdit:
            if (!cancelled)
                change(edit);
            return updateType();
        // Takes its own path: the update starts from the declaration rather than from the type.
        // The declaration goes from 7 to 9 while the instances must keep 42 and 43.
        case Edit::Value: {
            if (!cancelled)
                m_level->setValue(UaValue(qint32(9)));
            Istantiator istantiator;
            istantiator.updateInstancesOfOwningType(m_level, {});
            return istantiator.deletedNodes();
        }
        case Edit::DeleteDeclaration:
        case Edit::DeleteType: {
            // Both reach the instances, so both are asked about first.
            DeletionLog log;
            // The callback answers the deletion plan: true lets it go ahead, false refuses it. The
            // log must outlive the call because it collects the nodes reported meanwhile.
            deleteSubtree(edit == Edit::DeleteType ? m_type : m_level, &log,
                          [cancelled](const DeletionPlan&) { return !cancelled; });
            return log.deleted;
        }
        case Edit::InstanceTypeDefinition: {
            Istantiator istantiator;
            RoDidiNode* node = instance(QStringLiteral("I"));
            // Without the edit, the instance gets its present type applied again, which must
            // change nothing.
            if (cancelled) {
                istantiator.reapplyTypeDefinition(node, {});
            } else {
                // The reference is switched first, then setTypeDefinition() gets the same target
                // to bring the children in line. Only "I" changes type, so "J" must keep its
                // "Level".
                retarget(node, StandardIds::hasTypeDefinition(), m_other->nodeId());
                istantiator.setTypeDefinition(node, m_other->nodeId(), false, {});
            }
            return istantiator.deletedNodes();
        }
        case Edit::ApplyTypeChanges: {
            // Makes the same edit as AddMandatory but updates through updateAllInstances(), which
            // is not told which type changed. The expected result is therefore the same: "I/Speed"
            // and "J/Speed".
            if (!cancelled)
                change(Edit::AddMandatory);
            Istantiator istantiator;
            istantiator.updateAllInstances();
            return istantiator.deletedNodes();
        }
        }
        return {};
    }

    // What the type's document changes before the window brings the
    // instances in line.
    void change(Edit edit)
    {
        // Edits only the type side. No instance is touched here, so the caller must run an update
        // afterwards.
        switch (edit) {
        case Edit::AddMandatory:
            // NodeIds 6020 and 6021 are not used by init(), so the new declarations cannot collide
            // with "Level" (6010) or the other type's "Mode" (6030).
            addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6020, 1), QStringLiteral("Speed"),
                           StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory))
                ->setDataType(ns0(InstanceFixture::Double));
            break;
        case Edit::AddOptional:
            // Optional, so existing instances must not gain a child from it: the row for this edit
            // expects nothing added.
            addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6021, 1), QStringLiteral("Mode"),
                           StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Optional));
            break;
        case Edit::Rename:
            // The name travels to the children made from the declaration.
            m_level->setBrowseName(UaQualifiedName(QStringLiteral("Height"), 1));
            break;
        // Moves from Int32 to Double. The instance's child must take the new DataType and still
        // hold its own qint32 value, 42 or 43.
        case Edit::DataType: m_level->setDataType(ns0(InstanceFixture::Double)); break;
        case Edit::ModellingRule: retarget(m_level, StandardIds::hasModellingRule(), ns0(Optional)); break;
        case Edit::DeclarationTypeDefinition:
            // Only the TypeDefinition changes; the reference from the type to the declaration
            // stays HasComponent.
            retarget(m_level, StandardIds::hasTypeDefinition(), ns0(PropertyType));
            break;
        case Edit::SupertypeEdit:
            // Changes the type node alone, so there is nothing for the instances to take over. For
            // "J" the edit lies one level up, in its supertype.
            m_type->setDescription(UaLocalizedText(QStringLiteral("Any machine"), QString()));
            break;
        default: break;
        }
    }

    QList<DeletedNode> updateType()
    {
        // The deleted nodes are read from the same object that ran the update, after it has
        // finished.
        Istantiator istantiator;
        istantiator.updateInstancesOfType(m_type, {});
        return istantiator.deletedNodes();
    }

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and each data row. Nodes live outside
        // this class, so the previous run's must go before the same NodeIds are made again.
        reset();
        setCanEditNamespaceHook({});
        InstanceFixture::buildBaseModel();
        // Types go into namespace 1 and instances with the user's nodes into namespace 2. edits()
        // relies on this split when it looks for new nodes in namespace 2. The nested test finds
        // this folder again by its NodeId.
        RoDidiNode* folder = makeNode(RoDidiNode::Object, UaNodeId(1, 2), QStringLiteral("Folder"));

        m_type = makeNode(RoDidiNode::ObjectType, UaNodeId(1002, 1), QStringLiteral("MachineType"));
        addSubtype(ns0(BaseObjectType), m_type->nodeId());
        m_level = addDeclaration(m_type, RoDidiNode::Variable, UaNodeId(6010, 1), QStringLiteral("Level"),
                                 StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));
        m_level->setDataType(ns0(InstanceFixture::Int32));
        // A value rank of -1 means a scalar.
        m_level->setValueRank(-1);
        // Differs from the 42 and 43 the instances get below, so a test can tell an instance's own
        // Value from one taken from the declaration.
        m_level->setValue(UaValue(qint32(7)));
        m_subtype = makeNode(RoDidiNode::ObjectType, UaNodeId(1003, 1), QStringLiteral("SubMachineType"));
        addSubtype(m_type->nodeId(), m_subtype->nodeId());
        m_other = makeNode(RoDidiNode::ObjectType, UaNodeId(1004, 1), QStringLiteral("OtherType"));
        addSubtype(ns0(BaseObjectType), m_other->nodeId());
        addDeclaration(m_other, RoDidiNode::Variable, UaNodeId(6030, 1), QStringLiteral("Mode"),
                       StandardIds::hasComponent(), ns0(BaseDataVariableType), ns0(Mandatory));

        m_instances.clear();
        // Counts up across both instances: "I" gets 7001 for "Note" and 7002 for "Extra", "J" gets
        // 7003 and 7004.
        quint32 next = 7001;
        for (const auto& [name, type] : {std::pair{"I", m_type}, std::pair{"J", m_subtype}}) {
            Istantiator creator;
            RoDidiNode* node = creator.createInstance(folder, type->nodeId(), 2, false, UaNodeId());
            QVERIFY(node);
            m_instances.insert(QString::fromLatin1(name), guardOf(node));
            // Relies on createInstance() having made "Level" from the mandatory declaration. Each
            // instance gets a different number, so a mix-up between the two would show.
            child(node, QStringLiteral("Level"))->setValue(UaValue(qint32(name[0] == 'I' ? 42 : 43)));
            // The user's own: one with the instance as model parent (as Add
            // Node does), one linked only (as the instance's child table does).
            RoDidiNode* note = makeNode(RoDidiNode::Variable, UaNodeId(next++, 2), QStringLiteral("Note"));
            node->addForwardReference(note->nodeId(), StandardIds::hasComponent());
            note->addForwardReference(ns0(BaseDataVariableType), StandardIds::hasTypeDefinition());
            note->setDataType(ns0(InstanceFixture::String));
            note->setValue(UaValue(QStringLiteral("mine")));
            // This is the one difference in linkage between the two children: "Extra" gets no
            // model parent, and edits() checks that this stays so.
            note->setModelParent(node);
            RoDidiNode* extra = makeNode(RoDidiNode::Object, UaNodeId(next++, 2), QStringLiteral("Extra"));
            node->addForwardReference(extra->nodeId(), StandardIds::hasComponent());
            extra->addForwardReference(ns0(BaseObjectType), StandardIds::hasTypeDefinition());
        }
    }

    void cleanupTestCase()
    {
        // Hook and nodes are shared state outside the test object, so the last run's must be
        // cleared too.
        setCanEditNamespaceHook({});
        reset();
    }

    void edits_data()
    {
        QTest::addColumn<Edit>("edit");
        // Where the declared child is afterwards ("I/Level"), its own Value
        // kept; and what else each instance gained.
        QTest::addColumn<QStringList>("declared");
        QTest::addColumn<QStringList>("added");
        // The children reported deleted, each by path.
        QTest::addColumn<QStringList>("deleted");
        const QStringList both{QStringLiteral("I/Level"), QStringLiteral("J/Level")};
        QTest::newRow("add mandatory") << Edit::AddMandatory << both
                                       << QStringList{QStringLiteral("I/Speed"), QStringLiteral("J/Speed")}
                                       << QStringList{};
        QTest::newRow("add optional") << Edit::AddOptional << both << QStringList{} << QStringList{};
        QTest::newRow("rename") << Edit::Rename << QStringList{QStringLiteral("I/Height"), QStringLiteral("J/Height")}
                                << QStringList{} << QStringList{};
        QTest::newRow("DataType") << Edit::DataType << both << QStringList{} << QStringList{};
        QTest::newRow("ModellingRule") << Edit::ModellingRule << both << QStringList{} << QStringList{};
        QTest::newRow("Value") << Edit::Value << both << QStringList{} << QStringList{};
        QTest::newRow("TypeDefinition of the declaration")
            << Edit::DeclarationTypeDefinition << both << QStringList{} << QStringList{};
        // An empty declared list means that "Level" must be gone from both instances, and the last
        // column then names both as reported. The instances themselves must survive, even when
        // their type is deleted.
        QTest::newRow("delete declaration") << Edit::DeleteDeclaration << QStringList{} << QStringList{} << both;
        QTest::newRow("delete type") << Edit::DeleteType << QStringList{} << QStringList{} << both;
        QTest::newRow("supertype edit") << Edit::SupertypeEdit << both << QStringList{} << QStringList{};
        // The one row where the instances differ: "I" loses "Level" and gains "Mode", while "J"
        // keeps its "Level".
        QTest::newRow("instance Type Definition")
            << Edit::InstanceTypeDefinition << QStringList{QStringLiteral("J/Level")}
            << QStringList{QStringLiteral("I/Mode")} << QStringList{QStringLiteral("I/Level")};
        QTest::newRow("Apply Type Changes") << Edit::ApplyTypeChanges << both
                                            << QStringList{QStringLiteral("I/Speed"), QStringLiteral("J/Speed")}
                                            << QStringList{};
    }

    void edits()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, declared);
        QFETCH(QStringList, added);
        QFETCH(QStringList, deleted);

        // State of one user's child before the run. The parent is guarded, so a deleted instance
        // shows as null instead of a stale pointer.
        struct Kept
        {
            UaNodeId id;
            UaValue value;
            QPointer<RoDidiNode> parent;
            bool modelChild;
        };
        QMap<QString, Kept> own;
        QMap<QString, UaNodeId> levelIds;
        for (auto it = m_instances.cbegin(); it != m_instances.cend(); ++it) {
            for (const QString& name : {QStringLiteral("Note"), QStringLiteral("Extra")}) {
                RoDidiNode* node = child(it.value(), name);
                QVERIFY(node);
                own.insert(it.key() + QLatin1Char('/') + name,
                           Kept{node->nodeId(), node->value(), it.value(), node->hasModelParent()});
            }
            // Must be read before the run, because afterwards the child may be gone and only its
            // NodeId can identify it in the report.
            levelIds.insert(it.key(), child(it.value(), QStringLiteral("Level"))->nodeId());
        }
        QSet<UaNodeId> before;
        for (RoDidiNode* node : plainNamespaceNodes(2))
            before.insert(node->nodeId());

        const QList<DeletedNode> reported = run(edit, false);

        // The user's own children stay as they were, where they were.
        for (auto it = own.cbegin(); it != own.cend(); ++it) {
            // Looked up again by NodeId, since a pointer saved before the run could be stale and
            // the NodeId is what has to survive.
            RoDidiNode* node = findNode(it->id);
            QVERIFY2(node, qPrintable(it.key()));
            QVERIFY(it->parent);
            QCOMPARE(child(it->parent, node->browseName().name()), node);
            QCOMPARE(node->value(), it->value);
            QCOMPARE(node->hasModelParent(), it->modelChild);
            if (it->modelChild)
                QCOMPARE(node->modelParent().data(), it->parent.data());
        }
        // The declared child keeps its NodeId and its own Value.
        for (auto it = m_instances.cbegin(); it != m_instances.cend(); ++it) {
            QVERIFY(it.value());
            const UaNodeId id = levelIds.value(it.key());
            QString path;
            // Picks this instance's entry by its prefix. After a rename, "I/Height" matches "I/"
            // and the child is then looked up as "Height", still under the NodeId that "Level"
            // had.
            for (const QString& entry : std::as_const(declared)) {
                if (entry.startsWith(it.key() + QLatin1Char('/')))
                    path = entry;
            }
            // No entry means the child must no longer exist. Skipping the rest also keeps m_level
            // from being used after the edits that delete it.
            if (path.isEmpty()) {
                QVERIFY2(!findNode(id), qPrintable(it.key()));
                continue;
            }
            RoDidiNode* node = child(it.value(), path.section(QLatin1Char('/'), 1));
            QVERIFY2(node, qPrintable(path));
            QCOMPARE(node->nodeId(), id);
            // Holds for each edit that leaves the child in place, including the one that sets the
            // declaration's Value to 9.
            QCOMPARE(node->value(), UaValue(qint32(it.key() == QLatin1String("I") ? 42 : 43)));
            QCOMPARE(node->instanceDeclaration().data(), m_level);
            QCOMPARE(node->typeDefinitionId(), m_level->typeDefinitionId());
            QCOMPARE(node->dataType(), m_level->dataType());
        }
        // Nothing else came than the new declarations' children.
        QStringList made;
        for (RoDidiNode* node : plainNamespaceNodes(2)) {
            if (!before.contains(node->nodeId())) {
                // The path needs a model parent that is one of the instances. For any other parent
                // the key is empty, giving a path such as "/Speed" that matches no expected entry.
                const QPointer<RoDidiNode> parent = node->modelParent();
                QVERIFY(parent);
                made.append(m_instances.key(parent) + QLatin1Char('/') + node->browseName().name());
            }
        }
        QCOMPARE(sorted(made), sorted(added));
        // Each deleted child is named once, with its NodeId.
        QStringList expectedLines;
        // The name can be fixed as "Level" because the rows expect no other deleted child. For
        // "I/Level" the part before the slash, "I", finds the NodeId saved before the run.
        for (const QString& path : std::as_const(deleted))
            expectedLines.append(QStringLiteral("Level (%1) deleted").arg(levelIds.value(path.section(QLatin1Char('/'), 0, 0)).toShortString()));
        QStringList lines;
        for (const DeletedNode& node : reported)
            lines.append(line(node));
        QCOMPARE(sorted(lines), sorted(expectedLines));
        // The comparison above has already shown that each reported node is one of the saved
        // "Level" children, so any key other than "I" must be "J".
        for (const DeletedNode& node : reported)
            QCOMPARE(node.parentId, levelIds.key(node.nodeId) == QLatin1String("I")
                                        ? instance(QStringLiteral("I"))->nodeId()
                                        : instance(QStringLiteral("J"))->nodeId());
    }

    // Without its edit (the document cancelled, the deletion refused) a run
    // leaves both models as they were.
    void cancelled_data() { edits_data(); }
    // Shares the rows of edits() but reads only the edit, since the expected outcome is the same
    // for each: no difference and no deletion.
    void cancelled()
    {
        QFETCH(Edit, edit);
        const QStringList uris{QStringLiteral("urn:types"), QStringLiteral("urn:model")};
        // Covers the types as well as the instances, so a run that altered a declaration would be
        // noticed too.
        const AddressSpaceSnapshot before = snapshotNamespaces(uris);
        const QList<DeletedNode> reported = run(edit, true);
        QCOMPARE(compareSnapshots(before, snapshotNamespaces(uris)), QStringList());
        QVERIFY(reported.isEmpty());
    }

    // A child made again because it no longer fits its declaration keeps its
    // NodeId, and its children theirs; a Value that does not fit the new
    // DataType gives way to the declaration's; the user's children of it
    // move over, and references from outside come back.
    void remadeChildKeepsWhatItCan_data()
    {
        QTest::addColumn<bool>("valueFits");
        QTest::newRow("own Value fits") << true;
        QTest::newRow("own Value does not fit") << false;
    }
    void remadeChildKeepsWhatItCan()
    {
        QFETCH(bool, valueFits);
        // A declaration below a declaration, so that the remade child has a child of its own whose
        // NodeId can be checked.
        RoDidiNode* unit = addDeclaration(m_level, RoDidiNode::Variable, UaNodeId(6011, 1), QStringLiteral("Unit"),
                                          StandardIds::hasProperty(), ns0(PropertyType), ns0(Mandatory));
        unit->setDataType(ns0(InstanceFixture::String));
        RoDidiNode* node = instance(QStringLiteral("I"));
        {
            // Gives "I" its "Unit" before the real change, so there is a NodeId to keep. "J" is
            // not updated here.
            Istantiator istantiator;
            istantiator.reapplyTypeDefinition(node, {});
        }
        RoDidiNode* level = child(node, QStringLiteral("Level"));
        RoDidiNode* made = child(level, QStringLiteral("Unit"));
        QVERIFY(made);
        const UaNodeId levelId = level->nodeId();
        const UaNodeId unitId = made->nodeId();
        // A string cannot fit the Int32 of the declaration, so this row expects the declaration's
        // 7 instead of the instance's 42.
        if (!valueFits)
            level->setValue(UaValue(QStringLiteral("high")));
        RoDidiNode* mine = makeNode(RoDidiNode::Variable, UaNodeId(7100, 2), QStringLiteral("Comment"));
        level->addForwardReference(mine->nodeId(), StandardIds::hasComponent());
        mine->setModelParent(level);
        RoDidiNode* watcher = makeNode(RoDidiNode::Object, UaNodeId(7101, 2), QStringLiteral("Watcher"));
        // An incoming reference from a node outside the instance, aimed at the NodeId of "Level".
        // It can hold afterwards only if the remade node has that same NodeId.
        watcher->addForwardReference(levelId, ns0(39));

        retarget(m_level, StandardIds::hasTypeDefinition(), ns0(PropertyType));
        Istantiator istantiator;
        istantiator.updateInstancesOfType(m_type, {});
        // The child is fetched again because the earlier pointer may belong to the node that was
        // replaced.
        level = child(node, QStringLiteral("Level"));
        QVERIFY(level);
        QCOMPARE(level->nodeId(), levelId);
        QCOMPARE(level->typeDefinitionId(), ns0(PropertyType));
        QCOMPARE(level->value(), valueFits ? UaValue(qint32(42)) : UaValue(qint32(7)));
        QVERIFY(child(level, QStringLiteral("Unit")));
        QCOMPARE(child(level, QStringLiteral("Unit"))->nodeId(), unitId);
        // Compares pointers: the user's node itself must have moved under the new "Level", not a
        // copy of it.
        QCOMPARE(child(level, QStringLiteral("Comment")), mine);
        QCOMPARE(mine->modelParent().data(), level);
        QVERIFY(watcher->findReference(levelId, ns0(39), false));
        // A child made again under its old NodeId does not count as deleted.
        QVERIFY(istantiator.deletedNodes().isEmpty());
    }

    // A type that holds a MachineType as a component, and an instance of it:
    // the declaration's TypeDefinition changed, the component inside the type
    // and the one inside the instance are both made again under their
    // NodeIds, the instance's with its own Value and its user's child.
    void nestedInstanceKeepsItsNodeIds()
    {
        RoDidiNode* plant = makeNode(RoDidiNode::ObjectType, UaNodeId(1020, 1), QStringLiteral("PlantType"));
        addSubtype(ns0(BaseObjectType), plant->nodeId());
        RoDidiNode* machine = addDeclaration(plant, RoDidiNode::Object, UaNodeId(5020, 1), QStringLiteral("Machine"),
                                             StandardIds::hasComponent(), m_type->nodeId(), ns0(Mandatory));
        {
            Istantiator istantiator;
            // Gives the component inside the type its own "Level". This makes a chain of three:
            // the one in MachineType, the one in PlantType, and the one in the instance made
            // below.
            istantiator.instantiateChildren(machine, m_type->nodeId(), true, false);
        }
        RoDidiNode* declared = child(machine, QStringLiteral("Level"));
        QVERIFY(declared);
        const UaNodeId declaredId = declared->nodeId();
        Istantiator creator;
        RoDidiNode* site = creator.createInstance(findNode(UaNodeId(1, 2)), plant->nodeId(), 2, false, UaNodeId());
        RoDidiNode* level = InstanceFixture::childAt(site, QStringLiteral("Machine/Level"));
        QVERIFY(level);
        // The instance's child points to the nearest declaration, the one inside PlantType, and
        // not to m_level.
        QCOMPARE(level->instanceDeclaration().data(), declared);
        level->setValue(UaValue(qint32(44)));
        const UaNodeId levelId = level->nodeId();

        retarget(m_level, StandardIds::hasTypeDefinition(), ns0(PropertyType));
        Istantiator istantiator;
        // Only MachineType is named, so the update must reach the component in PlantType and, from
        // there, the instance.
        istantiator.updateInstancesOfType(m_type, {});
        declared = child(machine, QStringLiteral("Level"));
        QVERIFY(declared);
        QCOMPARE(declared->nodeId(), declaredId);
        QCOMPARE(declared->typeDefinitionId(), ns0(PropertyType));
        level = InstanceFixture::childAt(site, QStringLiteral("Machine/Level"));
        QVERIFY(level);
        QCOMPARE(level->nodeId(), levelId);
        QCOMPARE(level->typeDefinitionId(), ns0(PropertyType));
        // The declaration was fetched again above, so this checks that the link leads to the node
        // now in place.
        QCOMPARE(level->instanceDeclaration().data(), declared);
        QCOMPARE(level->value(), UaValue(qint32(44)));
        QVERIFY(istantiator.deletedNodes().isEmpty());
    }

    // A node deleted inside a recorder's life is recorded once, with its
    // parent; an inner recorder hands its nodes on.
    void recorderNests()
    {
        RoDidiNode* node = instance(QStringLiteral("I"));
        RoDidiNode* note = child(node, QStringLiteral("Note"));
        // Read before the delete, since the node cannot be asked afterwards.
        const UaNodeId noteId = note->nodeId();
        DeletedNodesRecorder outer;
        {
            // The recorder made last is the active one until its scope ends; then the outer one
            // takes over again.
            DeletedNodesRecorder inner;
            QCOMPARE(DeletedNodesRecorder::active(), &inner);
            delete note;
            QCOMPARE(inner.nodes().size(), 1);
            QCOMPARE(inner.nodes().first().nodeId, noteId);
            QCOMPARE(inner.nodes().first().parentId, node->nodeId());
            QCOMPARE(inner.nodes().first().browseName.name(), QStringLiteral("Note"));
        }
        QCOMPARE(DeletedNodesRecorder::active(), &outer);
        // The node was deleted while the inner recorder was active, so this one entry can only
        // have been handed on when the inner scope ended.
        QCOMPARE(outer.nodes().size(), 1);
        delete child(node, QStringLiteral("Extra"));
        // One entry handed on plus one recorded directly. The newest comes last, which the next
        // check relies on.
        QCOMPARE(outer.nodes().size(), 2);
        QCOMPARE(outer.nodes().last().parentId, node->nodeId());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QUORVELLE_TEST_MAIN(TestIstantiatorOwnChildren)
#include "tst_istantiatorownchildren.moc"
