/*
 * Checks what setNodeId does on a reference type: references of that type between loaded nodes
 * take over the new id, at source and target alike, and the type is found under the new id only.
 * If the new id is taken, type and references stay as they were. While a ReferenceTypeRenameBatch
 * is alive the references keep the old id, and they are changed when the outermost batch ends.
 */
#include "core/model/noderegistry.h"
#include "core/model/uaobject.h"
#include "core/model/uareference.h"
#include "core/model/uareferencetype.h"

#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

class TestUaReferenceType : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void renamesReferencesThenRekeys();
    void refusedNodeIdChangesNothing();
    void renamesOfABatchWaitForItsEnd();
};

void TestUaReferenceType::cleanup()
{
    clearInformationModel();
}

void TestUaReferenceType::renamesReferencesThenRekeys()
{
    const UaNodeId oldId(4001, 1);
    const UaNodeId newId(4100, 1);
    auto* type = new UaReferenceType(oldId);
    QCOMPARE(type->nodeClass(), RoDidiNode::ReferenceType);
    auto* a = new UaObject(UaNodeId(1, 1));
    auto* b = new UaObject(UaNodeId(2, 1));
    a->addForwardReference(b->nodeId(), oldId);
    // A second reference between the same two nodes; it differs in its type alone and must survive
    // the rename.
    a->addForwardReference(b->nodeId(), UaNodeId(35, 0));
    // A reference whose source is not loaded keeps the old type.
    b->addInverseReference(UaNodeId(99, 1), oldId);

    type->setNodeId(newId);
    QCOMPARE(findNode(newId), type);
    QVERIFY(!findNode(oldId));
    QVERIFY(a->findReference(b->nodeId(), newId, false));
    QVERIFY(b->findReference(a->nodeId(), newId, true));
    QVERIFY(!a->findReference(b->nodeId(), oldId, false));
    QVERIFY(a->findReference(b->nodeId(), UaNodeId(35, 0), false));
    QVERIFY(b->findReference(UaNodeId(99, 1), oldId, true));
}

void TestUaReferenceType::refusedNodeIdChangesNothing()
{
    const UaNodeId oldId(4001, 1);
    const UaNodeId takenId(4002, 1);
    auto* type = new UaReferenceType(oldId);
    auto* other = new UaReferenceType(takenId);
    auto* a = new UaObject(UaNodeId(1, 1));
    auto* b = new UaObject(UaNodeId(2, 1));
    a->addForwardReference(b->nodeId(), oldId);

    TraceCapture trace;
    // The id belongs to the other type, so the call is refused with one trace line; the references
    // must not have been renamed by then.
    type->setNodeId(takenId);
    QCOMPARE(trace.lines(0).size(), 1);
    QCOMPARE(type->nodeId(), oldId);
    QCOMPARE(findNode(oldId), type);
    QCOMPARE(findNode(takenId), other);
    QVERIFY(a->findReference(b->nodeId(), oldId, false));
    QVERIFY(b->findReference(a->nodeId(), oldId, true));
    QVERIFY(!a->findReference(b->nodeId(), takenId, false));
}

void TestUaReferenceType::renamesOfABatchWaitForItsEnd()
{
    auto* first = new UaReferenceType(UaNodeId(4001, 1));
    auto* second = new UaReferenceType(UaNodeId(4002, 1));
    auto* a = new UaObject(UaNodeId(1, 1));
    auto* b = new UaObject(UaNodeId(2, 1));
    a->addForwardReference(b->nodeId(), first->nodeId());
    b->addForwardReference(a->nodeId(), second->nodeId());
    {
        const ReferenceTypeRenameBatch outer;
        {
            // The end of the nested batch changes no reference: both are still found under their
            // old ids after it.
            const ReferenceTypeRenameBatch inner;
            first->setNodeId(UaNodeId(4001, 2));
            second->setNodeId(UaNodeId(4002, 2));
        }
        // Renamed twice within the batch: the references end at the last.
        first->setNodeId(UaNodeId(4001, 3));
        QVERIFY(a->findReference(b->nodeId(), UaNodeId(4001, 1), false));
        QVERIFY(b->findReference(a->nodeId(), UaNodeId(4002, 1), false));
    }
    // The id went from namespace 1 over 2 to 3, and the reference goes straight to the last one
    // with nothing left under 2.
    QVERIFY(a->findReference(b->nodeId(), UaNodeId(4001, 3), false));
    QVERIFY(b->findReference(a->nodeId(), UaNodeId(4001, 3), true));
    QVERIFY(b->findReference(a->nodeId(), UaNodeId(4002, 2), false));
    QVERIFY(!a->findReference(b->nodeId(), UaNodeId(4001, 2), false));
}

QUORVELLE_TEST_MAIN(TestUaReferenceType)
#include "tst_uareferencetype.moc"
