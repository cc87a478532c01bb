/*
 * Tests the document that modifies an instance declaration, a child node that belongs to a type.
 * For each test and each data row, init builds two fresh types and a Mandatory Housing below the
 * first, and cleanup deletes both trees again. The tests edit the form, click ok and compare
 * signals, node attributes or a snapshot of the whole address space; the last one leads a single
 * document through the declarations of the DI namespace without editing them.
 */
#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "documents/modifyinstancedeclarationdocument.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include <QPushButton>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

// A declaration of a type: its own head (TypeDefinition, rule, parent)
// before the type document's apply step, and the one refusal.
class TestInstanceDeclarationDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void ownTypeAsMandatoryTypeDefinition_data();
    void ownTypeAsMandatoryTypeDefinition();
    void moveReportsTheOldParentFirst();
    void untouchedDeclarationsChangeNothing();

private:
    RoDidiNode* m_pumpType = nullptr;
    RoDidiNode* m_motorType = nullptr;
    // Starts below m_pumpType, but the move test puts it below m_motorType. It is never deleted by
    // itself: cleanup removes both types, and so reaches it in either place.
    RoDidiNode* m_housing = nullptr;
};

void TestInstanceDeclarationDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
}

void TestInstanceDeclarationDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestInstanceDeclarationDocument::init()
{
    UserSettingsFile::remove();
    m_pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 7001, QStringLiteral("PumpType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    m_motorType = DocumentFixture::type(RoDidiNode::ObjectType, 7002, QStringLiteral("MotorType"),
                                        ns0(StandardNodeIds::BaseObjectType));
    m_housing = DocumentFixture::declaration(m_pumpType, RoDidiNode::Object, 7003, QStringLiteral("Housing"),
                                             ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType),
                                             ns0(StandardNodeIds::ModellingRule_Mandatory));
    QVERIFY(isInstanceDeclaration(m_housing));
    // Building the types has marked the user namespace as modified. Dropping that here lets the
    // refusal case demand an empty set later.
    ModifiedNamespaces::instance()->takeModified();
}

void TestInstanceDeclarationDocument::cleanup()
{
    deleteNodeTree(m_pumpType);
    deleteNodeTree(m_motorType);
}

void TestInstanceDeclarationDocument::ownTypeAsMandatoryTypeDefinition_data()
{
    QTest::addColumn<bool>("mandatory");
    QTest::newRow("Mandatory") << true;
    QTest::newRow("Optional") << false;
}

void TestInstanceDeclarationDocument::ownTypeAsMandatoryTypeDefinition()
{
    QFETCH(bool, mandatory);
    ModifyInstanceDeclarationDocument document(m_housing);
    QVERIFY(!document.isModified());
    const NodeDocumentForm& f = document.form();
    f.description->setText(QStringLiteral("dropped with the rest"));
    // The text is set from code, so the edit signal is emitted by hand; the description then
    // counts as an edit that a refused accept has to drop as well.
    emit f.description->textEdited(QStringLiteral("dropped with the rest"));
    f.modellingRule->setModellingRule(
        ns0(mandatory ? StandardNodeIds::ModellingRule_Mandatory : StandardNodeIds::ModellingRule_Optional));
    // PumpType is the type that declares Housing. If Mandatory, each Housing would be a PumpType
    // needing a Housing of its own, without end; if Optional, an instance may stop at any level.
    f.typeDefinition->setNodeId(m_pumpType->nodeId());
    QVERIFY(document.isModified());
    // Taken after the form was filled and before ok, so any difference afterwards comes from the
    // accept.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    TraceCapture trace;
    DocumentSignals log(&document);
    f.ok->click();
    if (mandatory) {
        QCOMPARE(trace.lines(1), QStringList{QStringLiteral(
                                     "Invalid TypeDefinition or ModellingRule. The TypeDefinition of a mandatory "
                                     "instance declaration must not be the declaring Type node. Document reseted.")});
        // A click on ok ends here in the cancel signal alone: the refusal resets the document and
        // writes nothing.
        QCOMPARE(log.names, QStringList{QStringLiteral("cancel")});
        QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
        QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
        return;
    }
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    QCOMPARE(m_housing->typeDefinitionId(), m_pumpType->nodeId());
    QCOMPARE(m_housing->modellingRuleId(), ns0(StandardNodeIds::ModellingRule_Optional));
    QCOMPARE(m_housing->description().text(), QStringLiteral("dropped with the rest"));
}

void TestInstanceDeclarationDocument::moveReportsTheOldParentFirst()
{
    ModifyInstanceDeclarationDocument document(m_housing);
    QCOMPARE(document.parentNode(), m_pumpType);
    document.form().parent->setParentNode(m_motorType);
    emit document.form().parent->parentChanged();
    // Both overloads are emitted, the plain one and the one carrying the old and the new parent.
    emit document.form().parent->parentChanged(m_pumpType, m_motorType);
    DocumentSignals log(&document);
    document.form().ok->click();
    QCOMPARE(log.names.first(), QStringLiteral("typeModified"));
    // names and firsts run in parallel, one entry per signal, so the entry at names.size() - 2
    // belongs to the signal just before ok. The old parent comes first, the moved node last.
    QCOMPARE(log.firsts.first(), m_pumpType);
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    QCOMPARE(log.firsts.at(log.names.size() - 2), m_housing);
    QCOMPARE(m_housing->modelParent().data(), m_motorType);
    // A changed model parent alone would not prove the move; the old type must also have lost its
    // reference to Housing.
    bool fromPump = false;
    for (const QPointer<UaReference>& reference : m_pumpType->references())
        fromPump = fromPump || (reference && reference->target() == m_housing);
    QVERIFY(!fromPump);
}

void TestInstanceDeclarationDocument::untouchedDeclarationsChangeNothing()
{
    QList<RoDidiNode*> nodes;
    for (RoDidiNode* node : plainNamespaceNodes(DocumentFixture::diNamespace())) {
        if ((node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable)
            && isInstanceDeclaration(node))
            nodes.append(node);
    }
    // Guards against an empty run: with no nodes the check would prove nothing, and nodes.first()
    // below needs at least one.
    QVERIFY(nodes.size() > 20);
    ModifyInstanceDeclarationDocument document(nodes.first());
    DocumentDriver::leaveEachUnchanged(document, nodes, false);
}

QUORVELLE_TEST_MAIN(TestInstanceDeclarationDocument)
#include "tst_instancedeclarationdocument.moc"
