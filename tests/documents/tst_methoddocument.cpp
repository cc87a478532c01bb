/*
 * Drives a method's edit document through its form widgets and then checks the nodes and
 * references left behind. The address space is loaded once and shared by the tests, so those that
 * build their own nodes delete them at the end. The edits follow one pattern: change a field, tell
 * the document, start recording signals, click OK, then inspect the tree once the document is
 * gone.
 */
#include "core/model/childnodeids.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "core/model/hierarchyqueries.h"
#include "documents/modifymethoddocument.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QPushButton>
#include <QTest>
#include <QTreeView>

using DocumentFixture::ns0;
using DocumentFixture::user;

// A Method's document: its own attributes, parent and references; the
// arguments stay with the parent's document.
class TestMethodDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void parentChangeRemovesOnlyComponentLinks();
    void namespaceMoveRekeysTheArguments_data();
    void namespaceMoveRekeysTheArguments();
    void untouchedMethodsChangeNothing();
};

void TestMethodDocument::initTestCase()
{
    // A failed check here makes Qt Test skip the test functions, so none runs without the loaded
    // address space.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
}

void TestMethodDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

// Pump points at Start twice, through HasComponent and HasDescription. Choosing Motor as parent
// must move the first link and leave the second where it was.
void TestMethodDocument::parentChangeRemovesOnlyComponentLinks()
{
    RoDidiNode* pump = TreeFixture::node(RoDidiNode::Object, user(8001), QStringLiteral("Pump"));
    RoDidiNode* motor = TreeFixture::node(RoDidiNode::Object, user(8002), QStringLiteral("Motor"));
    RoDidiNode* start = TreeFixture::node(RoDidiNode::Method, user(8003), QStringLiteral("Start"));
    TreeFixture::reference(pump, start, ns0(StandardNodeIds::HasComponent));
    TreeFixture::reference(pump, start, ns0(StandardNodeIds::HasDescription));
    {
        // The inner block destroys the document before the nodes it edits are deleted.
        ModifyMethodDocument document(start);
        QVERIFY(!document.form().childrenView->isEnabled());
        QVERIFY(document.form().addSubtype->isHidden());
        QCOMPARE(document.parentNode(), pump);
        QVERIFY(!document.isModified());
        document.form().parent->setParentNode(motor);
        // Emitted by hand, in place of a user picking a parent, so the test does not depend on the
        // setter announcing the change.
        emit document.form().parent->parentChanged();
        // Created after the edit, so the comparison covers only signals raised by the click.
        DocumentSignals log(&document);
        document.form().ok->click();
        QCOMPARE(log.names, (QStringList{"typeModified", "ok"}));
    }
    QList<UaNodeId> fromPump;
    QList<UaNodeId> fromMotor;
    for (const QPointer<UaReference>& reference : start->references()) {
        // Any source other than pump lands in fromMotor, so a link from an unexpected node fails
        // the comparison too.
        if (reference && reference->target() == start)
            (reference->source() == pump ? fromPump : fromMotor).append(reference->referenceTypeId());
    }
    QCOMPARE(fromPump, QList<UaNodeId>{ns0(StandardNodeIds::HasDescription)});
    QCOMPARE(fromMotor, QList<UaNodeId>{ns0(StandardNodeIds::HasComponent)});
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    delete start;
    delete motor;
    delete pump;
}

void TestMethodDocument::namespaceMoveRekeysTheArguments_data()
{
    QTest::addColumn<QString>("methodId");
    // The rows leave out the namespace; the test prefixes it, so with index 2 this becomes
    // "ns=2;i=8101".
    QTest::newRow("numeric") << QStringLiteral("i=8101");
    QTest::newRow("string") << QStringLiteral("s=Pump.Stop");
}

void TestMethodDocument::namespaceMoveRekeysTheArguments()
{
    QFETCH(QString, methodId);
    const quint16 own = DocumentFixture::userNamespace();
    // Static, so the namespace is added on the first row and reused by the second.
    static const quint16 other = quint16(addNamespace(QStringLiteral("urn:test:documents:methods")));
    const UaNodeId id = UaNodeId::fromString(QStringLiteral("ns=%1;%2").arg(own).arg(methodId));
    RoDidiNode* pump = TreeFixture::node(RoDidiNode::Object, user(8100), QStringLiteral("Pump"));
    RoDidiNode* stop = TreeFixture::child(pump, RoDidiNode::Method, id, QStringLiteral("Stop"),
                                          ns0(StandardNodeIds::HasComponent));
    QList<RoDidiNode*> arguments;
    // The arguments start as numeric 8102 and 8103 in both rows. In the string row the move must
    // therefore change their identifier type as well as their namespace.
    quint32 next = 8102;
    for (const QString& name : {QStringLiteral("InputArguments"), QStringLiteral("OutputArguments")}) {
        RoDidiNode* property = TreeFixture::child(stop, RoDidiNode::Variable, user(next++), name,
                                                  ns0(StandardNodeIds::HasProperty),
                                                  ns0(StandardNodeIds::PropertyType));
        property->setBrowseName(UaQualifiedName(name, 0));
        property->setModelParent(stop);
        arguments.append(property);
    }
    {
        ModifyMethodDocument document(stop);
        document.form().namespaceField->setNamespaceIndex(other);
        // Calls the slot by name through the meta-object. The document lives in this thread, so
        // the slot has finished before recording starts.
        QMetaObject::invokeMethod(&document, "sltNamespaceChanged", Q_ARG(quint16, other));
        DocumentSignals log(&document);
        document.form().ok->click();
        QCOMPARE(log.names, (QStringList{"typeModified", "ok"}));
    }
    QCOMPARE(stop->nodeId().namespaceIndex(), other);
    QCOMPARE(stop->nodeId().identifierType(), id.identifierType());
    for (RoDidiNode* property : std::as_const(arguments)) {
        const UaNodeId moved = property->nodeId();
        QCOMPARE(moved.namespaceIndex(), other);
        // Looking up the new id must give the same object, which shows that the node was rekeyed
        // and not replaced by a copy.
        QCOMPARE(findNode(moved), property);
        // A numeric method's arguments take free numbers; a string one's
        // are named after it.
        QCOMPARE(moved.identifierType(), id.identifierType());
        // With index 3, InputArguments must end up as "ns=3;s=Pump.Stop.InputArguments".
        if (id.identifierType() == UaNodeId::String)
            QCOMPARE(moved.toString(), QStringLiteral("ns=%1;s=Pump.Stop.%2").arg(other).arg(property->browseName().name()));
        QCOMPARE(property->modelParent().data(), stop);
    }
    // Both arguments are renumbered in one move, so they must not be given the same free id.
    QVERIFY(arguments.first()->nodeId() != arguments.last()->nodeId());
    QVERIFY(ModifiedNamespaces::instance()->isModified(other));
    // The next row builds its nodes with 8100, 8102 and 8103 again, so this row's nodes have to go
    // first.
    deleteNodeTree(stop);
    delete pump;
}

void TestMethodDocument::untouchedMethodsChangeNothing()
{
    QList<RoDidiNode*> nodes;
    for (RoDidiNode* node : plainNamespaceNodes(DocumentFixture::diNamespace())) {
        if (node->nodeClass() == RoDidiNode::Method)
            nodes.append(node);
    }
    // Guards against a pass on an almost empty list, and ensures that first() below has an
    // element.
    QVERIFY(nodes.size() > 5);
    // One document is handed the whole list, so it is reused from method to method.
    ModifyMethodDocument document(nodes.first());
    DocumentDriver::leaveEachUnchanged(document, nodes, false);
}

QUORVELLE_TEST_MAIN(TestMethodDocument)
#include "tst_methoddocument.moc"
