/*
 * Exercises the internal links between nodes (model parent, instance declaration, override) by
 * building small graphs and reading them back from both ends. A link is one object that stands in
 * the lists of its source and its target, so the cases check both lists after setting, replacing,
 * refusing and deleting. Where an end is not loaded yet, the link keeps its NodeId and resolves
 * when a getter asks, which makes the order of calls part of what is tested. Further cases cover
 * walks through loops, long lists and the encoded bytes. Nodes and namespaces are global state,
 * cleared after each case.
 */
#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "graphfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QLoggingCategory>
#include <QtTest>

using GraphFixture::node;

namespace {

// Test nodes live in namespace 1, so id1(9) is the node that log lines show as "1:9".
UaNodeId id1(quint32 n)
{
    return UaNodeId(n, 1);
}

// A Qt message handler is a plain function without a context pointer, so the caught lines and the
// handler to restore have to be globals.
QStringList g_debug;
QtMessageHandler g_previous = nullptr;

// Debug lines are kept and not printed; warnings and worse still reach the earlier handler, so a
// failing run shows them.
void collectDebug(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg) {
        g_debug.append(text);
        return;
    }
    if (g_previous)
        g_previous(type, context, text);
}

// Catches debug lines for as long as it lives and then puts the earlier handler back. Keep to one
// at a time: a second would clear the lines of the first and store collectDebug as its own
// previous handler.
struct DebugLines
{
    DebugLines()
    {
        g_debug.clear();
        g_previous = qInstallMessageHandler(collectDebug);
    }
    ~DebugLines() { qInstallMessageHandler(g_previous); }
    // Empties the buffer as it reads, so each comparison sees just the lines logged since the last
    // take().
    QStringList take()
    {
        const QStringList lines = g_debug;
        g_debug.clear();
        return lines;
    }
};

// A QPointer turns null when its node is deleted; "-" keeps that place visible, so a comparison
// shows a dead entry instead of crashing.
QStringList names(const QList<QPointer<RoDidiNode>>& nodes)
{
    QStringList result;
    for (const QPointer<RoDidiNode>& n : nodes)
        result.append(n ? n->displayName().text() : QStringLiteral("-"));
    return result;
}

} // namespace

class TestInternalReference : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The debug log is off by default; these cases read it.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.debug.debug=true"));
    }
    void init() { GraphFixture::buildReferenceTypes(); }
    // Qt Test runs this after each test function, also after one that failed, so the next case can
    // reuse the same NodeIds and namespace indices.
    void cleanup()
    {
        GraphFixture::reset();
        clearNamespaces();
    }

    void modelParent()
    {
        RoDidiNode* p = node(id1(1), QStringLiteral("p"));
        RoDidiNode* q = node(id1(2), QStringLiteral("q"));
        RoDidiNode* c = node(id1(3), QStringLiteral("c"));
        c->setModelParent(p);
        // Setting the same parent again must leave one link, in the child's list as well as the
        // parent's.
        c->setModelParent(p);
        QCOMPARE(c->internalReferences().size(), 1);
        QCOMPARE(p->internalReferences().size(), 1);
        QVERIFY(c->hasModelParent());
        QCOMPARE(c->modelParent().data(), p);
        QCOMPARE(names(p->modelChildren()), QStringList{"c"});
        QVERIFY(p->isModelAncestorOf(c));

        // Moving to q has to take the old link out of p's list too; otherwise p would still report
        // c as a child.
        c->setModelParent(q);
        QVERIFY(p->internalReferences().isEmpty());
        QCOMPARE(q->internalReferences().size(), 1);
        QCOMPARE(c->modelParent().data(), q);

        TraceCapture trace;
        // A node is refused as its own model parent, but the call still drops the earlier link: c
        // ends with no parent and q's list is empty.
        c->setModelParent(c);
        QCOMPARE(trace.lines(), QStringList{QStringLiteral("Ignoring ModelParent of c (1:3)")});
        QVERIFY(!c->hasModelParent());
        QVERIFY(q->internalReferences().isEmpty());

        c->setModelParent(p);
        c->setModelParent(nullptr);
        QVERIFY(!c->hasModelParent());
        QVERIFY(p->internalReferences().isEmpty());
    }

    void modelParentByNodeId()
    {
        RoDidiNode* c = node(id1(3), QStringLiteral("c"));
        DebugLines debug;
        // No node 1:9 exists yet, so the link dangles: it counts in c's list, yet hasModelParent()
        // stays false until the target is there.
        c->setModelParentId(id1(9));
        QCOMPARE(debug.take(), QStringList{QStringLiteral("Adding InternalDanglingReference from 1:3 to 1:9")});
        QCOMPARE(c->internalReferences().size(), 1);
        QVERIFY(!c->hasModelParent());
        // Throws away anything logged by the checks above, so the next comparison holds only the
        // lines from the two target() calls.
        debug.take();
        // Asked twice before the target is loaded: both lines twice.
        QVERIFY(!c->internalReferences().first()->target());
        QVERIFY(!c->internalReferences().first()->target());
        const QString trying = QStringLiteral("trying to find nodeid 1:9 for target for internal reference from 1:3 ...");
        QCOMPARE(debug.take(), (QStringList{trying, "Target not found", trying, "Target not found"}));

        RoDidiNode* p = node(id1(9), QStringLiteral("p"));
        QVERIFY(p->modelChildren().isEmpty()); // found only when asked
        // This call does the look-up, and on success also enters the link in p's list. That is why
        // modelChildren() was empty a line earlier and names c afterwards.
        QCOMPARE(c->modelParent().data(), p);
        QCOMPARE(debug.take(), (QStringList{trying, "Target found"}));
        QCOMPARE(names(p->modelChildren()), QStringList{"c"});
        QCOMPARE(p->internalReferences().size(), 1);
        // From now on it is a working link: no more look-ups.
        QCOMPARE(c->modelParent().data(), p);
        QVERIFY(debug.take().isEmpty());
        // Deleting the model parent deletes its model child.
        QPointer<RoDidiNode> child = c;
        delete p;
        QVERIFY(child.isNull());
    }

    void modelParentFallsBackToHasModelParent()
    {
        RoDidiNode* c = node(id1(3), QStringLiteral("c"));
        RoDidiNode* p = node(id1(4), QStringLiteral("p"));
        c->addForwardReference(p->nodeId(), StandardIds::hasModelParent());
        QVERIFY(c->hasModelParent());
        QCOMPARE(c->modelParent().data(), p);
        QVERIFY(p->modelChildren().isEmpty()); // only internal references count
        QVERIFY(p->isModelAncestorOf(c));
        // A dangling internal model parent decides hasModelParent, the
        // HasModelParent reference still answers modelParent.
        c->setModelParentId(id1(99));
        QVERIFY(!c->hasModelParent());
        QCOMPARE(c->modelParent().data(), p);
    }

    // A model file can name the source of a relation that lies in a model
    // loaded later: the target holds it, knows the source by NodeId, and the
    // source gets it once it is loaded and the relation is asked for.
    void missingSourceFoundWhenAsked()
    {
        RoDidiNode* p = node(id1(1), QStringLiteral("p"));
        DebugLines debug;
        // The NodeId comes first here, so the source is the missing end; with the NodeId second,
        // as in persistedForm, it is the target.
        auto* link = new InternalDanglingReference(id1(9), p, ModelParent);
        p->addInternalReference(link);
        QCOMPARE(debug.take(), QStringList{QStringLiteral("Adding InternalDanglingReference from 1:9 to 1:1")});
        QCOMPARE(link->sourceId(), id1(9));
        QCOMPARE(link->targetId(), id1(1));
        QVERIFY(!link->source());
        QVERIFY(p->modelChildren().isEmpty());

        addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
        addNamespace(QStringLiteral("urn:test"));
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            BinaryEncoder encoder(&stream, {0, 1});
            link->encode(&encoder);
        }
        // The first ten bytes are the source's NodeId: 1:9 is written although no such node is
        // loaded.
        QCOMPARE(bytes.left(10).toHex(), QByteArray("0001" "00000000" "00000009"));

        RoDidiNode* c = node(id1(9), QStringLiteral("c"));
        // Must come before the next line: asking p for its children finds the source and enters
        // the link in c's list, after which c knows its parent.
        QVERIFY(!c->hasModelParent()); // its list learns of it when asked
        QCOMPARE(names(p->modelChildren()), QStringList{"c"});
        QCOMPARE(c->modelParent().data(), p);
        QCOMPARE(c->internalReferences(), p->internalReferences());
        // Finding a missing source logs nothing, unlike finding a missing target.
        QVERIFY(debug.take().isEmpty());

        QPointer<InternalReference> guard(link);
        // Once found, the source counts as a full end: deleting it deletes the link and clears it
        // from p's list.
        delete c;
        QVERIFY(guard.isNull());
        QVERIFY(p->internalReferences().isEmpty());
    }

    void declarationsAndOverrides()
    {
        RoDidiNode* declaration = node(id1(1), QStringLiteral("d"));
        RoDidiNode* i1 = node(id1(2), QStringLiteral("i1"));
        RoDidiNode* i2 = node(id1(3), QStringLiteral("i2"));
        RoDidiNode* o = node(id1(4), QStringLiteral("o"));
        i1->setInstanceDeclaration(declaration);
        // With the declaration already loaded, setting it by NodeId works like setting it by
        // pointer: i2 shows up among the instances at once.
        i2->setInstanceDeclarationId(declaration->nodeId());
        o->setOverriddenNode(declaration);
        QVERIFY(i1->hasInstanceDeclaration());
        QCOMPARE(i2->instanceDeclaration().data(), declaration);
        QCOMPARE(names(declaration->instances()), (QStringList{"i1", "i2"}));
        QCOMPARE(names(declaration->overridingNodes()), QStringList{"o"});
        QCOMPARE(o->overriddenNode().data(), declaration);
        // Direction matters: the node holds three links here, but as their target, so it has no
        // declaration of its own.
        QVERIFY(!declaration->hasInstanceDeclaration());
        // A node may be its own declaration (no refusal as for model parents).
        declaration->setInstanceDeclaration(declaration);
        QCOMPARE(declaration->instanceDeclaration().data(), declaration);
        i1->setInstanceDeclaration(nullptr);
        QVERIFY(!i1->hasInstanceDeclaration());
        // The order is that of entry: i1 is gone, i2 moves up, and the node's link to itself comes
        // last.
        QCOMPARE(names(declaration->instances()), (QStringList{"i2", "d"}));
        // Unloaded declaration by NodeId: dangling, found on arrival.
        i1->setInstanceDeclarationId(id1(50));
        QVERIFY(!i1->instanceDeclaration());
        RoDidiNode* late = node(id1(50), QStringLiteral("late"));
        QCOMPARE(i1->instanceDeclaration().data(), late);
        QCOMPARE(names(late->instances()), QStringList{"i1"});
    }

    void addInternalReferenceRefusesRepeats()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        // The constructor enters the link in no list; each end has to be given it separately.
        auto* link = new InternalReference(a, b, Override);
        a->addInternalReference(link);
        b->addInternalReference(link);
        // Same ends and same kind make a repeat, even as a different object. Both lists refuse it,
        // so the test still owns it and deletes it.
        auto* twin = new InternalReference(a, b, Override);
        a->addInternalReference(twin);
        b->addInternalReference(twin);
        QCOMPARE(a->internalReferences().size(), 1);
        QCOMPARE(b->internalReferences().size(), 1);
        delete twin; // in no list: takes nothing away
        QCOMPARE(a->internalReferences().size(), 1);
        // The kind is part of the comparison: the same two ends with another kind make a second
        // entry.
        auto* other = new InternalReference(a, b, InstanceDeclaration);
        a->addInternalReference(other);
        QCOMPARE(a->internalReferences().size(), 2);
    }

    // A declaration with thousands of instances: the same answers with the
    // index as with the scan.
    void longLists()
    {
        RoDidiNode* declaration = node(id1(1), QStringLiteral("d"));
        QList<QPointer<RoDidiNode>> made;
        for (quint32 i = 0; i < 2000; ++i) {
            RoDidiNode* instance = node(id1(100 + i), QStringLiteral("i"));
            auto* link = new InternalReference(instance, declaration, InstanceDeclaration);
            instance->addInternalReference(link);
            declaration->addInternalReference(link);
            // A repeat is offered in each round, so the check for repeats runs at list lengths
            // from 1 to 2000 and not just on a short list.
            auto* twin = new InternalReference(instance, declaration, InstanceDeclaration);
            declaration->addInternalReference(twin);
            delete twin;
            made.append(instance);
        }
        QCOMPARE(declaration->internalReferences().size(), 2000);
        QCOMPARE(declaration->instances(), made);
        // Deletes the places 0, 2, ... 1998, which leaves 1000 instances in their old order, with
        // made.at(1) in front.
        for (int i = 0; i < 2000; i += 2)
            delete made.at(i).data();
        QCOMPARE(declaration->internalReferences().size(), 1000);
        QCOMPARE(declaration->instances().first().data(), made.at(1).data());
        // Repeats must still be recognised after a thousand removals, so whatever the list uses to
        // find them has to be kept in step with deletions.
        auto* repeat = new InternalReference(made.at(1), declaration, InstanceDeclaration);
        declaration->addInternalReference(repeat);
        QCOMPARE(declaration->internalReferences().size(), 1000);
        delete repeat;
        delete declaration;
        for (int i = 1; i < 2000; i += 2)
            QVERIFY(made.at(i).isNull()); // instances of a declaration that overrides nothing
    }

    void descendantsAndAncestors()
    {
        RoDidiNode* root = node(id1(1), QStringLiteral("root"));
        RoDidiNode* a = node(id1(2), QStringLiteral("a"));
        RoDidiNode* a1 = node(id1(3), QStringLiteral("a1"));
        RoDidiNode* b = node(id1(4), QStringLiteral("b"));
        a->setModelParent(root);
        a1->setModelParent(a);
        b->setModelParent(root);
        // Depth first: a1 follows its parent a and comes before a's sibling b.
        QCOMPARE(names(root->modelDescendants()), (QStringList{"a", "a1", "b"}));
        QVERIFY(root->isModelAncestorOf(a1));
        QVERIFY(!a1->isModelAncestorOf(root));
        QVERIFY(!root->isModelAncestorOf(root));
        QVERIFY(!b->isModelAncestorOf(a1));
        // A loop from a file: root's model parent is a1.
        auto* back = new InternalReference(root, a1, ModelParent);
        root->addInternalReference(back);
        a1->addInternalReference(back);
        // With the loop closed, the walk lists each node once and leaves out its start. From a1 it
        // goes to root, then a, skips a1, and ends with b.
        QCOMPARE(names(root->modelDescendants()), (QStringList{"a", "a1", "b"}));
        QCOMPARE(names(a1->modelDescendants()), (QStringList{"root", "a", "b"}));
        // Going up from b gives root, a1, a and root again without meeting b, so the walk has to
        // notice the repeat to end at all.
        QVERIFY(b->isModelAncestorOf(b) == false);
        QVERIFY(root->isModelAncestorOf(root)); // through the loop
        RoDidiNode* outside = node(id1(5), QStringLiteral("x"));
        QVERIFY(!outside->isModelAncestorOf(a));
    }

    void lastInternalTarget()
    {
        RoDidiNode* first = node(id1(1), QStringLiteral("first"));
        RoDidiNode* middle = node(id1(2), QStringLiteral("middle"));
        RoDidiNode* last = node(id1(3), QStringLiteral("last"));
        // A node without an outgoing link gives null, not itself. The leading :: is needed because
        // the plain name would find this test function.
        QVERIFY(!::lastInternalTarget(first));
        middle->setInstanceDeclaration(first);
        last->setInstanceDeclaration(middle);
        QCOMPARE(::lastInternalTarget(last).data(), first);
        QCOMPARE(::lastInternalTarget(middle).data(), first);
        // Closed into a loop: the walk stops before the repeat.
        first->setInstanceDeclaration(last);
        // From last the walk goes to middle and first; the next step would be last again, so first
        // is the answer. Started at first, it passes last and stops at middle.
        QCOMPARE(::lastInternalTarget(last).data(), first);
        QCOMPARE(::lastInternalTarget(first).data(), middle);
        first->setInstanceDeclaration(first);
        // A link to itself gives the node itself, not null as for a node without links.
        QCOMPARE(::lastInternalTarget(first).data(), first);
    }

    void deletingEitherEnd()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        a->setOverriddenNode(b);
        QPointer<InternalReference> link = a->internalReferences().first();
        // Here the target goes, and further down the source c; in both cases the surviving node's
        // list must end up empty.
        delete b;
        QVERIFY(link.isNull());
        QVERIFY(a->internalReferences().isEmpty());
        RoDidiNode* c = node(id1(3), QStringLiteral("c"));
        c->setOverriddenNode(a);
        delete c;
        QVERIFY(a->internalReferences().isEmpty());
    }

    // "ReferenceType" carries the kind number; "Source" and "Target" the
    // NodeIds of the ends.
    void persistedForm()
    {
        addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
        addNamespace(QStringLiteral("urn:test"));
        RoDidiNode* a = node(id1(5), QStringLiteral("a"));
        RoDidiNode* b = node(id1(6), QStringLiteral("b"));
        // Stays on the stack and in no list. Deleting a node deletes the links it lists, which
        // must not happen to a stack object, and b is deleted below while this one is alive.
        InternalReference link(a, b, Override);
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            BinaryEncoder encoder(&stream, {0, 1});
            link.encode(&encoder);
        }
        // Ten bytes for the source's NodeId, ten for the target's and four for the kind, where
        // Override is 2.
        QCOMPARE(bytes.toHex(), QByteArray("0001" "00000000" "00000005"
                                           "0001" "00000000" "00000006"
                                           "00000002"));
        // A dangling one writes the NodeId of its missing target.
        InternalDanglingReference dangling(a, id1(7), ModelParent);
        QByteArray danglingBytes;
        {
            QDataStream stream(&danglingBytes, QIODevice::WriteOnly);
            BinaryEncoder encoder(&stream, {0, 1});
            dangling.encode(&encoder);
        }
        // Skips the ten bytes of the source; ten bytes make twenty hex digits.
        QCOMPARE(danglingBytes.mid(10, 10).toHex(), QByteArray("0001" "00000000" "00000007"));

        QDataStream in(bytes);
        BinaryDecoder decoder(&in);
        // Takes the same list the encoder was given, so that namespace 1 in the bytes is read as 1
        // again and the nodes are found.
        decoder.setNamespaceTable({0, 1});
        InternalReference read;
        read.decode(&decoder);
        QCOMPARE(read.kind(), int(Override));
        QCOMPARE(read.source().data(), a);
        QCOMPARE(read.target().data(), b);
        QCOMPARE(a->internalReferences().size(), 0); // entered in no list

        // A target that is not loaded stays null.
        delete b;
        QDataStream again(bytes);
        BinaryDecoder decoder2(&again);
        decoder2.setNamespaceTable({0, 1});
        InternalReference orphan;
        orphan.decode(&decoder2);
        QCOMPARE(orphan.source().data(), a);
        QVERIFY(!orphan.target());
        // A plain link knows its ends only as nodes: the NodeId read for the deleted target is not
        // kept, unlike in an InternalDanglingReference.
        QVERIFY(orphan.targetId().isNull());
    }
};

// The class has Q_OBJECT in a .cpp file, so moc's output must be included below it or the test
// does not link.
QUORVELLE_TEST_MAIN(TestInternalReference)
#include "tst_internalreference.moc"
