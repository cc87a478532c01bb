#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "documents/modifymethoddocument.h"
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
    void untouchedMethodsChangeNothing();
};

void TestMethodDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
}

void TestMethodDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestMethodDocument::parentChangeRemovesOnlyComponentLinks()
{
    RoDidiNode* pump = TreeFixture::node(RoDidiNode::Object, user(8001), QStringLiteral("Pump"));
    RoDidiNode* motor = TreeFixture::node(RoDidiNode::Object, user(8002), QStringLiteral("Motor"));
    RoDidiNode* start = TreeFixture::node(RoDidiNode::Method, user(8003), QStringLiteral("Start"));
    TreeFixture::reference(pump, start, ns0(StandardNodeIds::HasComponent));
    TreeFixture::reference(pump, start, ns0(StandardNodeIds::HasDescription));
    {
        ModifyMethodDocument document(start);
        QVERIFY(!document.form().childrenView->isEnabled());
        QCOMPARE(document.parentNode(), pump);
        QVERIFY(!document.isModified());
        document.form().parent->setParentNode(motor);
        emit document.form().parent->parentChanged();
        DocumentSignals log(&document);
        document.form().ok->click();
        QCOMPARE(log.names, (QStringList{"typeModified", "ok"}));
    }
    QList<UaNodeId> fromPump;
    QList<UaNodeId> fromMotor;
    for (const QPointer<UaReference>& reference : start->references()) {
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

void TestMethodDocument::untouchedMethodsChangeNothing()
{
    QList<RoDidiNode*> nodes;
    for (RoDidiNode* node : plainNamespaceNodes(DocumentFixture::diNamespace())) {
        if (node->nodeClass() == RoDidiNode::Method)
            nodes.append(node);
    }
    QVERIFY(nodes.size() > 5);
    ModifyMethodDocument document(nodes.first());
    DocumentDriver::leaveEachUnchanged(document, nodes, false);
}

QUORVELLE_TEST_MAIN(TestMethodDocument)
#include "tst_methoddocument.moc"
