/*
 * Checks browsing against nodes with hundreds or thousands of references, using the model file
 * that is imported once before the first test. The helpers work out from the model which
 * neighbours and references are due, and the tests compare that with the items on the scene. Each
 * test has its own ModelView and only reads the model, so they share the import and do not depend
 * on their order.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "shippedmodels.h"
#include "treefixture.h"
#include "viewfixture.h"
#include "views/graphicsmorereferences.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/modelview.h"
#include "views/sinetable.h"

#include "testmain.h"

#include <QSet>
#include <QtTest>

using namespace ViewFixture;

// The hub nodes of the shipped base model: the first page of neighbours,
// paging through them and "All References To".
class TestModelViewBaseModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void jumpShowsTheFirstEightFarEnds();
    void pagingForwardAndBack();
    void allReferencesTo_data();
    void allReferencesTo();
};

namespace {

// The far ends of the node's references, each once, in reference order.
QList<UaNodeId> farEnds(RoDidiNode* node)
{
    // The list gives the order of the pages and the set drops repeats. A neighbour joined by two
    // references takes one place, so a page is eight nodes and may have more than eight
    // references.
    QList<UaNodeId> ids;
    QSet<UaNodeId> seen;
    for (const QPointer<UaReference>& reference : node->references()) {
        // A QPointer turns null when its reference is deleted, so such entries are passed over.
        if (!reference)
            continue;
        const UaNodeId far = reference->source().data() == node ? reference->targetId() : reference->sourceId();
        if (!seen.contains(far)) {
            seen.insert(far);
            ids.append(far);
        }
    }
    return ids;
}

QSet<UaNodeId> shownIds(const ModelView& view, const GraphicsNode* except)
{
    // A set hides a node that is shown twice, which is why the tests also count the items on the
    // scene.
    QSet<UaNodeId> ids;
    for (GraphicsNode* item : view.nodeItems()) {
        if (item != except)
            ids.insert(item->nodeId());
    }
    return ids;
}

// References between the node and the given far ends.
int referencesTo(RoDidiNode* node, const QSet<UaNodeId>& ends)
{
    int count = 0;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference)
            continue;
        const UaNodeId far = reference->source().data() == node ? reference->targetId() : reference->sourceId();
        // Counts references and not nodes: two references to the same far end add 2, as each has
        // its own item.
        count += ends.contains(far) ? 1 : 0;
    }
    return count;
}

} // namespace

void TestModelViewBaseModel::initTestCase()
{
    TreeFixture::reset();
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    // Stops early if the import left the node with few references, since the paging tests need far
    // more than two pages.
    QVERIFY(findNode(ns0(68))->references().size() > 2000);
}

void TestModelViewBaseModel::jumpShowsTheFirstEightFarEnds()
{
    RoDidiNode* propertyType = findNode(ns0(68));
    const QList<UaNodeId> ends = farEnds(propertyType);
    ModelView view;
    view.jumpToNode(propertyType);
    GraphicsNode* centre = view.graphicsNode(propertyType->nodeId());
    QCOMPARE(centre->pos(), QPointF(0, 0));
    const QList<UaNodeId> firstEight = ends.mid(0, 8);
    const QSet<UaNodeId> expected(firstEight.begin(), firstEight.end());
    QCOMPARE(shownIds(view, centre), expected);
    // The centre and its eight neighbours.
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 9);
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), referencesTo(propertyType, expected));
    // Only the forward direction has more to show after a jump, so there is a single item for it.
    QCOMPARE(itemCount(view.scene(), GraphicsMoreReferences::Type), 1);
    QVERIFY(centre->forwardMoreItem());
    QCOMPARE(centre->forwardQueue().size(), int(ends.size()) - 8);
    // The queue goes on where the page ends: ends 0 to 7 are shown and end 8, the ninth, is next.
    QCOMPARE(centre->forwardQueue().ids.first(), ends.at(8));
}

void TestModelViewBaseModel::pagingForwardAndBack()
{
    RoDidiNode* propertyType = findNode(ns0(68));
    const QList<UaNodeId> ends = farEnds(propertyType);
    const QList<UaNodeId> first = ends.mid(0, 8);
    const QList<UaNodeId> second = ends.mid(8, 8);
    ModelView view;
    view.jumpToNode(propertyType);
    // Lets the layout finish first, so that the paging starts from settled positions.
    runForce(view);
    GraphicsNode* centre = view.graphicsNode(propertyType->nodeId());
    // Kept to prove that the same items stay on the scene while they fade, instead of being built
    // anew. They are not used after tick 12, which removes them.
    QList<GraphicsNode*> leaving;
    for (const UaNodeId& id : first)
        leaving.append(view.graphicsNode(id));

    view.showNextReferences(centre);
    QVERIFY(view.nextTimer());
    // Paging moves items itself, so the layout stands still until the thirteenth tick starts it
    // again.
    QCOMPARE(view.forceTimer(), 0);
    for (int i = 1; i <= 11; ++i)
        tick(view, view.nextTimer());
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(view.graphicsNode(first.at(i)), leaving.at(i));
        QVERIFY(leaving.at(i)->fillBrush().color().alphaF() < 0.1);
        // The leaving page gathers to the left of the centre, around (-120, 0).
        QVERIFY(near(leaving.at(i)->pos(), QPointF(-120, 0), 40));
    }
    tick(view, view.nextTimer()); // the twelfth: the batch leaves, the next one comes
    QCOMPARE(shownIds(view, centre), QSet<UaNodeId>(second.begin(), second.end()));
    QVERIFY(centre->backMoreItem());
    QVERIFY(centre->forwardMoreItem());
    QCOMPARE(centre->backQueue().ids, first);
    // One page is shown and one lies in the back queue: of 100 far ends, 84 would be left.
    QCOMPARE(centre->forwardQueue().size(), int(ends.size()) - 16);
    for (int i = 0; i < 8; ++i) {
        const int a = 45 * i;
        // The new page starts on a circle of radius 60 in steps of 45 degrees: i = 0 is at (0, 60)
        // and i = 2 at (-60, 0). The same sine table as in the view is used, because std::sin
        // could differ by more than the tolerance.
        QVERIFY(near(view.graphicsNode(second.at(i))->pos(), QPointF(-60 * tableSin(a), 60 * tableCos(a)), 1e-9));
    }
    tick(view, view.nextTimer());
    QCOMPARE(view.nextTimer(), 0);
    QVERIFY(view.forceTimer());

    view.showPreviousReferences(centre);
    QCOMPARE(runPaging(view), 13);
    QCOMPARE(shownIds(view, centre), QSet<UaNodeId>(first.begin(), first.end()));
    QVERIFY(!centre->backMoreItem());
    QVERIFY(centre->forwardMoreItem());
    // The page just left goes to the front of the forward queue in its old order, so paging
    // forward again would bring the same eight.
    QCOMPARE(centre->forwardQueue().ids.mid(0, 8), second);
    QCOMPARE(itemCount(view.scene(), GraphicsMoreReferences::Type), 1);
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type),
             referencesTo(propertyType, QSet<UaNodeId>(first.begin(), first.end())));
}

void TestModelViewBaseModel::allReferencesTo_data()
{
    QTest::addColumn<quint32>("id");
    QTest::newRow("PropertyType") << quint32(68);
    QTest::newRow("Mandatory") << quint32(78);
}

void TestModelViewBaseModel::allReferencesTo()
{
    QFETCH(quint32, id);
    RoDidiNode* hub = findNode(ns0(id));
    // A source may refer to the hub more than once, so sources are counted once each and
    // references one by one. References that start at the hub are left out.
    QSet<UaNodeId> sources;
    int inverse = 0;
    for (const QPointer<UaReference>& reference : hub->references()) {
        if (reference && reference->source().data() != hub) {
            sources.insert(reference->sourceId());
            ++inverse;
        }
    }
    QVERIFY(sources.size() > 500);
    ModelView view;
    view.showNode(hub, true, false); // what "All References To this Node" asks for
    QCOMPARE(runBrowse(view), 12);
    GraphicsNode* centre = view.graphicsNode(hub->nodeId());
    // All sources appear at once, more than 500 of them, without the limit of eight that a jump
    // has.
    QCOMPARE(shownIds(view, centre), sources);
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), int(sources.size()) + 1);
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), inverse);
    // The hub is the target of each reference shown, so none of its own forward references came
    // along.
    for (GraphicsReference* reference : centre->references())
        QCOMPARE(reference->targetNode(), centre);
}

QUORVELLE_TEST_MAIN(TestModelViewBaseModel)
#include "tst_modelviewbasemodel.moc"
