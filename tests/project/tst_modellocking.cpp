#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

using NamespaceFixture::makeNode;
using NamespaceFixture::ns0;

namespace {

QList<quint16> indices(const QString& text)
{
    QList<quint16> result;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.append(quint16(part.toUInt()));
    return result;
}

void addNamespaces(int count)
{
    while (namespaceCount() < count)
        addNamespace(QStringLiteral("http://quorvelle.test/L%1/").arg(namespaceCount()));
}

UaNodeId endId(const QPointer<RoDidiNode>& end)
{
    return end ? end->nodeId() : UaNodeId();
}

// The test as the registry walk states it, for every node asked: what the
// lock index must answer.
bool walkedTouches(RoDidiNode* node, const QList<quint16>& locked)
{
    const int own = node->nodeId().namespaceIndex();
    if (std::none_of(locked.cbegin(), locked.cend(), [own](quint16 ns) { return ns > own; }))
        return false;
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
    case RoDidiNode::Method:
        for (const QPointer<RoDidiNode>& instance : node->instances()) {
            if (instance && locked.contains(instance->nodeId().namespaceIndex()))
                return true;
        }
        return false;
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
        for (RoDidiNode* instance : instancesOfType(node)) {
            if (locked.contains(instance->nodeId().namespaceIndex()))
                return true;
        }
        return false;
    case RoDidiNode::ReferenceType:
        for (const QPointer<RoDidiNode>& entry : nodeRegistry()) {
            if (!entry || !locked.contains(entry->nodeId().namespaceIndex()))
                continue;
            for (const QPointer<UaReference>& reference : entry->references()) {
                if (!reference || reference->referenceTypeId() != node->nodeId())
                    continue;
                const UaNodeId end =
                    reference->source().data() == node ? endId(reference->target()) : endId(reference->source());
                if (end.namespaceIndex() <= own)
                    return true;
            }
        }
        return false;
    case RoDidiNode::DataType:
        for (const QPointer<RoDidiNode>& entry : nodeRegistry()) {
            if (!entry)
                continue;
            const int ns = entry->nodeId().namespaceIndex();
            const int nodeClass = entry->nodeClass();
            if ((nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType) && ns > own
                && locked.contains(quint16(ns)) && entry->dataType() == node->nodeId())
                return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

class TestModelLocking : public QObject
{
    Q_OBJECT

private slots:
    void init() { ProjectFixture::reset(); }
    void cleanup() { ProjectFixture::reset(); }

    void lockAndUnlock_data()
    {
        QTest::addColumn<bool>("fixFirst");
        QTest::addColumn<bool>("fixAfter");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("canUnlock");
        QTest::addColumn<bool>("editable");
        QTest::newRow("locked") << false << false << true << true << false;
        QTest::newRow("fixed, then lock refused") << true << false << false << false << false;
        QTest::newRow("locked, then fixed: permanent") << false << true << true << false << false;
    }

    void lockAndUnlock()
    {
        QFETCH(bool, fixFirst);
        QFETCH(bool, fixAfter);
        QFETCH(bool, locked);
        QFETCH(bool, canUnlock);
        QFETCH(bool, editable);
        ModelLocking* locking = ModelLocking::instance();
        QSignalSpy lockedSpy(locking, &ModelLocking::modelLocked);
        QSignalSpy unlockedSpy(locking, &ModelLocking::modelUnlocked);
        QSignalSpy changedSpy(locking, &ModelLocking::lockingChanged);
        QVERIFY(locking->canLock(3));
        if (fixFirst)
            locking->setLockFixed(3);
        QCOMPARE(locking->lock(3), !fixFirst);
        QVERIFY(!locking->lock(3));
        if (fixAfter)
            locking->setLockFixed(3);
        QCOMPARE(locking->lockedModels(), locked ? QList<quint16>{3} : QList<quint16>());
        QCOMPARE(locking->isLocked(3), locked);
        QCOMPARE(locking->canUnlock(3), canUnlock);
        QCOMPARE(locking->isModelEditable(3), editable);
        QVERIFY(!locking->canLock(3));
        QCOMPARE(lockedSpy.count(), locked ? 1 : 0);
        QCOMPARE(changedSpy.count(), locked ? 1 : 0);
        if (locked)
            QCOMPARE(changedSpy.first().first().value<quint16>(), quint16(3));

        QCOMPARE(locking->unlock(3), canUnlock);
        QCOMPARE(unlockedSpy.count(), canUnlock ? 1 : 0);
        QCOMPARE(changedSpy.count(), (locked ? 1 : 0) + (canUnlock ? 1 : 0));
        // Indices are not checked against the namespace table.
        QVERIFY(locking->canLock(77));
        QVERIFY(!locking->isLocked(77));
    }

    void renumbering_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("removed 2") << false << 2 << "1,4" << "4,1";
        QTest::newRow("inserted at 2") << true << 2 << "1,3,6" << "6,3,1";
        QTest::newRow("removed last") << false << 5 << "1,2" << "2,1";
        QTest::newRow("inserted past all") << true << 6 << "1,2,5" << "5,2,1";
    }

    void renumbering()
    {
        QFETCH(bool, insert);
        QFETCH(int, index);
        QFETCH(QString, locked);
        QFETCH(QString, fixed);
        addNamespaces(6);
        ModelLocking* locking = ModelLocking::instance();
        for (quint16 ns : {1, 2, 5})
            QVERIFY(locking->lock(ns));
        for (quint16 ns : {5, 2, 1})
            locking->setLockFixed(ns);
        QSignalSpy changed(locking, &ModelLocking::lockingChanged);
        if (insert)
            QVERIFY(ProjectUpdate::instance()->insertModel(quint16(index), QStringLiteral("urn:inserted")));
        else
            ProjectUpdate::instance()->removeModel(quint16(index));
        QCOMPARE(locking->lockedModels(), indices(locked));
        QCOMPARE(locking->fixedModels(), indices(fixed));
        QCOMPARE(changed.count(), 0);
    }

    void allModelsLocked_data()
    {
        QTest::addColumn<int>("namespaces");
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("all");
        QTest::newRow("locked 1 and 2") << 3 << "1,2" << "" << true;
        QTest::newRow("locked 2, base 1") << 3 << "2" << "1" << true;
        QTest::newRow("locked 0 and 2") << 3 << "0,2" << "" << false;
        QTest::newRow("one namespace") << 1 << "" << "" << true;
        QTest::newRow("as many as the table") << 2 << "0,5" << "" << true;
    }

    void allModelsLocked()
    {
        QFETCH(int, namespaces);
        QFETCH(QString, locked);
        QFETCH(QString, base);
        QFETCH(bool, all);
        addNamespaces(namespaces);
        ProjectModel project;
        for (quint16 ns : indices(base)) {
            auto* entry = new ProjectModelNodeModel(QStringLiteral("b"), QStringLiteral("/b%1.ua").arg(ns),
                                                    namespaceUri(ns));
            project.markAsBaseModel(entry);
            delete entry;
        }
        for (quint16 ns : indices(locked))
            QVERIFY(ModelLocking::instance()->lock(ns));
        QCOMPARE(ModelLocking::instance()->allModelsLocked(), all);
    }

    void allLockedFrom_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("all");
        QTest::newRow("from 1") << 1 << false;
        QTest::newRow("from 2") << 2 << true;
        QTest::newRow("from the last") << 3 << true;
        QTest::newRow("past the table") << 4 << true;
        QTest::newRow("far past the table") << 9 << true;
    }

    void allLockedFrom()
    {
        QFETCH(int, first);
        QFETCH(bool, all);
        addNamespaces(4);
        ProjectModel project;
        auto* entry = new ProjectModelNodeModel(QStringLiteral("b"), QStringLiteral("/b.ua"), namespaceUri(3));
        project.markAsBaseModel(entry);
        delete entry;
        QVERIFY(ModelLocking::instance()->lock(2));
        QCOMPARE(ModelLocking::instance()->allLockedFrom(quint16(first)), all);
    }

    // Nodes of namespace 2 and what models 1, 3 and 4 make of them.
    void touchesLockedModel_data()
    {
        QTest::addColumn<quint32>("node");
        QTest::addColumn<QString>("locked");
        QTest::addColumn<bool>("touches");
        QTest::newRow("declaration, instance locked") << 6001u << "3" << true;
        QTest::newRow("declaration, instance of 4 locked") << 6001u << "4" << true;
        QTest::newRow("declaration, no instance locked") << 6001u << "5" << false;
        QTest::newRow("declaration, only lower locked") << 6001u << "1" << false;
        QTest::newRow("object type, subtype instance locked") << 1001u << "3" << true;
        QTest::newRow("object type, instance not locked") << 1001u << "1,4" << false;
        QTest::newRow("variable type, instance locked") << 2001u << "3" << true;
        QTest::newRow("reference type, used from below") << 4001u << "3" << true;
        QTest::newRow("reference type, used above only") << 4002u << "3" << false;
        QTest::newRow("reference type, not loaded source") << 4003u << "3" << true;
        QTest::newRow("data type, variable of locked 3") << 3001u << "3" << true;
        QTest::newRow("data type, variable of locked 1") << 3002u << "1,3" << false;
        QTest::newRow("view") << 8001u << "3" << false;
    }

    void touchesLockedModel()
    {
        QFETCH(quint32, node);
        QFETCH(QString, locked);
        QFETCH(bool, touches);
        NamespaceFixture::buildBaseModel();
        addNamespaces(5);
        const auto id = [](quint32 number, quint16 ns) { return UaNodeId(number, ns); };
        // Namespace 2: the things asked about.
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, id(1001, 2), QStringLiteral("PumpType"));
        NamespaceFixture::addSubtype(ns0(NamespaceFixture::BaseObjectType), type->nodeId());
        makeNode(RoDidiNode::ObjectType, id(1002, 2), QStringLiteral("BigPumpType"));
        NamespaceFixture::addSubtype(type->nodeId(), id(1002, 2));
        RoDidiNode* declaration = NamespaceFixture::addDeclaration(
            type, RoDidiNode::Variable, id(6001, 2), QStringLiteral("Speed"), StandardIds::hasComponent(),
            ns0(NamespaceFixture::BaseDataVariableType), ns0(NamespaceFixture::Mandatory));
        makeNode(RoDidiNode::VariableType, id(2001, 2), QStringLiteral("SpeedType"));
        NamespaceFixture::addSubtype(ns0(NamespaceFixture::BaseDataVariableType), id(2001, 2));
        for (quint32 number : {4001u, 4002u, 4003u}) {
            makeNode(RoDidiNode::ReferenceType, id(number, 2), QStringLiteral("Feeds%1").arg(number));
            NamespaceFixture::addSubtype(ns0(32), id(number, 2));
        }
        makeNode(RoDidiNode::DataType, id(3001, 2), QStringLiteral("PumpData"));
        makeNode(RoDidiNode::DataType, id(3002, 2), QStringLiteral("ValveData"));
        makeNode(RoDidiNode::View, id(8001, 2), QStringLiteral("PumpView"));
        // Namespace 1 and 3: users.
        RoDidiNode* below = makeNode(RoDidiNode::Object, id(5001, 1), QStringLiteral("Plant"));
        RoDidiNode* pump = makeNode(RoDidiNode::Object, id(5001, 3), QStringLiteral("Pump"));
        pump->setTypeDefinitionId(id(1002, 2));
        RoDidiNode* speed = makeNode(RoDidiNode::Variable, id(6001, 3), QStringLiteral("Speed"));
        speed->setInstanceDeclaration(declaration);
        speed->setTypeDefinitionId(id(2001, 2));
        speed->setDataType(id(3001, 2));
        RoDidiNode* other = makeNode(RoDidiNode::Object, id(5002, 3), QStringLiteral("Other"));
        below->addForwardReference(pump->nodeId(), id(4001, 2));
        pump->addForwardReference(other->nodeId(), id(4002, 2));
        pump->addInverseReference(id(9999, 4), id(4003, 2));
        RoDidiNode* valve = makeNode(RoDidiNode::Variable, id(6001, 1), QStringLiteral("Valve"));
        valve->setDataType(id(3002, 2));
        // Namespace 4: an instance that no lock covers.
        RoDidiNode* spare = makeNode(RoDidiNode::Variable, id(6001, 4), QStringLiteral("Speed"));
        spare->setInstanceDeclaration(declaration);

        ModelLocking* locking = ModelLocking::instance();
        for (quint16 ns : indices(locked))
            QVERIFY(locking->lock(ns));
        RoDidiNode* asked = findNode(id(node, 2));
        QVERIFY(asked);
        QCOMPARE(walkedTouches(asked, locking->lockedModels()), touches);
        QCOMPARE(locking->touchesLockedModel(asked), touches);
        QCOMPARE(locking->isEditable(asked), !touches);

        // A node above every lock is never touched.
        QVERIFY(!locking->touchesLockedModel(other));
        // A fixed namespace is not editable, whatever touches it.
        locking->setLockFixed(2);
        QVERIFY(!locking->isEditable(asked));
    }

    // The index answers as the walk over the registry does, for every node of
    // the standard models, DI and a user model, as locks change and nodes and
    // references are added.
    void indexAnswersAsTheWalk()
    {
        QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
        QVERIFY(importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"))));
        for (const char* name : {"pumps.xml", "middle.xml", "top.xml"})
            QVERIFY(importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/project/") + QLatin1String(name)));
        ModelLocking* locking = ModelLocking::instance();
        const auto compareAll = [locking](const char* step) {
            const QList<quint16> locked = locking->lockedModels();
            int touched = 0;
            for (const QPointer<RoDidiNode>& entry : nodeRegistry().values()) {
                RoDidiNode* node = entry.data();
                // Namespace 0 only where the walk is costly to ask.
                const int nodeClass = node->nodeClass();
                if (node->nodeId().namespaceIndex() == 0 && nodeClass != RoDidiNode::ReferenceType
                    && nodeClass != RoDidiNode::DataType && nodeClass != RoDidiNode::ObjectType)
                    continue;
                const bool expected = walkedTouches(node, locked);
                if (locking->touchesLockedModel(node) != expected) {
                    qWarning() << step << node->nodeId().toShortString() << "expected" << expected;
                    return -1;
                }
                touched += expected ? 1 : 0;
            }
            return touched;
        };
        QCOMPARE(compareAll("no lock"), 0);
        QVERIFY(locking->lock(2));
        const int pumpsLocked = compareAll("pumps");
        QVERIFY(pumpsLocked > 0);
        QVERIFY(locking->lock(1));
        QVERIFY(compareAll("DI and pumps") > pumpsLocked);
        QVERIFY(locking->unlock(1));
        QCOMPARE(compareAll("pumps again"), pumpsLocked);

        // A variable of the locked model using a DI data type, a DI reference
        // type between DI and the pumps, and an object of a DI type.
        RoDidiNode* parameterResult = findNode(UaNodeId(6525, 1));
        RoDidiNode* connectsTo = findNode(UaNodeId(6030, 1));
        RoDidiNode* functionalGroup = findNode(UaNodeId(1005, 1));
        QVERIFY(parameterResult && connectsTo && functionalGroup);
        QVERIFY(!locking->touchesLockedModel(parameterResult));
        QVERIFY(!locking->touchesLockedModel(connectsTo));
        QVERIFY(!locking->touchesLockedModel(functionalGroup));
        RoDidiNode* result = makeNode(RoDidiNode::Variable, UaNodeId(6100, 2), QStringLiteral("Result"));
        result->setDataType(parameterResult->nodeId());
        QVERIFY(locking->touchesLockedModel(parameterResult));
        findNode(UaNodeId(5001, 1))->addForwardReference(UaNodeId(5001, 2), connectsTo->nodeId());
        QVERIFY(locking->touchesLockedModel(connectsTo));
        RoDidiNode* group = makeNode(RoDidiNode::Object, UaNodeId(5100, 2), QStringLiteral("Group"));
        group->setTypeDefinitionId(functionalGroup->nodeId());
        QVERIFY(locking->touchesLockedModel(functionalGroup));
        QCOMPARE(compareAll("nodes added"), pumpsLocked + 3);
        delete result;
        QVERIFY(!locking->touchesLockedModel(parameterResult));
        QCOMPARE(compareAll("node deleted"), pumpsLocked + 2);
    }

    void deletedRegistryFollowsNoMore()
    {
        addNamespaces(4);
        QVERIFY(ModelLocking::instance()->lock(3));
        ModelLocking::deleteInstance();
        ModelLocking* next = ModelLocking::instance();
        QVERIFY(next->lockedModels().isEmpty());
        QVERIFY(next->lock(2));
        QVERIFY(ProjectUpdate::instance()->insertModel(1, QStringLiteral("urn:inserted")));
        QCOMPARE(next->lockedModels(), QList<quint16>{3});
        ModelLocking::deleteInstance();
        ProjectUpdate::instance()->removeModel(1);
        QVERIFY(ModelLocking::instance()->lockedModels().isEmpty());
    }
};

QUORVELLE_TEST_MAIN(TestModelLocking)
#include "tst_modellocking.moc"
