/*
 * Edits a type node through its document and checks that the changes reach the type's declarations
 * and, through them, its instances. The document only announces a change with typeModified;
 * followType connects that signal to the Istantiator, which updates the instances. A test about
 * instances therefore has to call it before clicking OK. PumpType and two pumps are built anew for
 * each test, because the tests rename, remove and move what they find.
 */
#include "core/model/hierarchyqueries.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "documents/modifynodedocument.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "testmain.h"
#include "tracecapture.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

UaQualifiedName userName(const QString& name)
{
    return UaQualifiedName(name, DocumentFixture::userNamespace());
}

// What the window does on typeModified: the instances follow the type.
void followType(ModifyNodeDocument& document)
{
    // The connection is direct, so the instances are updated within the click on OK and can be
    // checked right after it. The removed names are read at that moment, so the document must have
    // collected them before it emits. With the document as context, the connection ends with it
    // and the captured reference stays valid.
    QObject::connect(&document, &NodeDocumentPane::typeModified, &document, [&document](RoDidiNode* type) {
        Istantiator istantiator;
        istantiator.updateInstancesOfType(type, document.removedDeclarationNames());
    });
}

} // namespace

// Changing a type: the declarations renamed, removed or added reach every
// instance; what was not edited stays as it was.
class TestModifyNodeDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void renamedDeclarationRenamesTheInstancesChild();
    void removedRowDeletesTheDeclarationAndTheInstancesChild();
    void unchangedReferencesRowKeepsItsReference();
    void namespaceMoveMarksBothAndIsAnnounced();
    void addSubtypeWhenModified_data();
    void addSubtypeWhenModified();
    void untouchedOrCancelledChangesNothing_data();
    void untouchedOrCancelledChangesNothing();

private:
    // Replaced by init for each test. The pointer stays good when the type moves to another
    // namespace, since the node object remains and only its id changes.
    RoDidiNode* m_pumpType = nullptr;
    QList<QPointer<RoDidiNode>> m_instances;
};

void TestModifyNodeDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
}

void TestModifyNodeDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestModifyNodeDocument::init()
{
    UserSettingsFile::remove();
    // PumpType, a DI TopologyElementType with Speed and Flow, and two pumps.
    m_pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 4001, QStringLiteral("PumpType"),
                                       UaNodeId(1001, DocumentFixture::diNamespace()));
    for (const auto& [id, name] : {std::pair<quint32, const char*>{4002, "Speed"}, {4003, "Flow"}})
        DocumentFixture::declaration(m_pumpType, RoDidiNode::Variable, id, QLatin1String(name),
                                     ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    // This is the reference whose survival unchangedReferencesRowKeepsItsReference follows; it
    // points to an event type and declares no child.
    TreeFixture::reference(m_pumpType, findNode(ns0(StandardNodeIds::BaseEventType)),
                           ns0(StandardNodeIds::GeneratesEvent));
    m_instances.clear();
    // The pumps come after the declarations, because an instance receives its children when it is
    // added. The check for Speed confirms that it did.
    for (const QString& name : {QStringLiteral("Pump1"), QStringLiteral("Pump2")}) {
        RoDidiNode* pump = DocumentDriver::addInstance(m_pumpType, name);
        QVERIFY(pump);
        m_instances.append(guardOf(pump));
        QVERIFY(findModelChildByPath(pump, {userName(QStringLiteral("Speed"))}));
    }
    // Forgets the changes made by this setup, so that a namespace found modified later was
    // modified by the test.
    ModifiedNamespaces::instance()->takeModified();
}

void TestModifyNodeDocument::cleanup()
{
    // Instances go before their type, so that none is left with a TypeDefinition that no longer
    // exists. The constant view keeps the loop from detaching the list.
    for (const QPointer<RoDidiNode>& instance : std::as_const(m_instances))
        deleteNodeTree(instance.data());
    deleteNodeTree(m_pumpType);
}

void TestModifyNodeDocument::renamedDeclarationRenamesTheInstancesChild()
{
    ModifyNodeDocument document(m_pumpType);
    followType(document);
    QVERIFY(!document.isModified());
    const int row = DocumentDriver::childRow(document, QStringLiteral("Speed"));
    QVERIFY(row >= 0);
    // Column 1 holds the child's name, edited through the cell's own line editor.
    DocumentDriver::editChildCell<QLineEdit>(document, row, 1, [](auto* e) { e->setText(QStringLiteral("Rate")); });
    DocumentSignals log(&document);
    document.form().ok->click();
    QCOMPARE(log.names, (QStringList{"typeModified", "ok"}));
    QVERIFY(findModelChildByPath(m_pumpType, {userName(QStringLiteral("Rate"))}));
    for (const QPointer<RoDidiNode>& instance : std::as_const(m_instances)) {
        QVERIFY(findModelChildByPath(instance, {userName(QStringLiteral("Rate"))}));
        // Finding Rate alone would not be enough: an update that added a child under the new name
        // and left the old one would pass.
        QVERIFY(!findModelChildByPath(instance, {userName(QStringLiteral("Speed"))}));
    }
    // A rename must not be reported as a removal, since the names in this list are handed to the
    // update of the instances.
    QVERIFY(document.removedDeclarationNames().isEmpty());
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
}

void TestModifyNodeDocument::removedRowDeletesTheDeclarationAndTheInstancesChild()
{
    RoDidiNode* flow = findModelChildByPath(m_pumpType, {userName(QStringLiteral("Flow"))});
    QVERIFY(flow);
    // Copied now, because the declaration is deleted on OK and its pointer must not be used after
    // that.
    const UaNodeId flowId = flow->nodeId();
    ModifyNodeDocument document(m_pumpType);
    followType(document);
    const int row = DocumentDriver::childRow(document, QStringLiteral("Flow"));
    AbstractNodeDocumentModel* model = document.childModel();
    model->removeNode(model->index(row, 0, model->rootIndex()));
    TraceCapture trace;
    document.form().ok->click();
    // Exactly one line is expected, for the declaration with id 4003, although each of the two
    // pumps loses its Flow as well.
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Deleting node Flow (%1:%2) referenced with HasComponent")
                                             .arg(flowId.namespaceIndex())
                                             .arg(flowId.numericIdentifier())});
    QVERIFY(!findNode(flowId));
    // This list is how the update learns which children to take from the instances.
    QCOMPARE(document.removedDeclarationNames(), QList<UaQualifiedName>{userName(QStringLiteral("Flow"))});
    for (const QPointer<RoDidiNode>& instance : std::as_const(m_instances)) {
        QVERIFY(!findModelChildByPath(instance, {userName(QStringLiteral("Flow"))}));
        // Only the child named as removed may go.
        QVERIFY(findModelChildByPath(instance, {userName(QStringLiteral("Speed"))}));
    }
}

// Applies an edit while the references table is flagged as modified but unchanged in content. The
// GeneratesEvent reference must remain the same object instead of being deleted and created again.
void TestModifyNodeDocument::unchangedReferencesRowKeepsItsReference()
{
    // Guarded, so it would read null if the reference were replaced, even by an equal one.
    QPointer<UaReference> generates;
    for (const QPointer<UaReference>& reference : m_pumpType->references()) {
        if (reference && reference->referenceTypeId() == ns0(StandardNodeIds::GeneratesEvent))
            generates = reference;
    }
    QVERIFY(generates);
    ModifyNodeDocument document(m_pumpType);
    QCOMPARE(document.referencesModel()->childNodes().size(), 2);
    // A DisplayName edit and a references table that was touched but holds
    // the same rows.
    document.form().displayName->setText(QStringLiteral("Pump Type"));
    // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand.
    emit document.form().displayName->textEdited(QStringLiteral("Pump Type"));
    // Sets the flag without touching a row, so that OK has to find out for itself that the rows
    // are the same.
    document.referencesModel()->setModified(true);
    document.form().ok->click();
    QCOMPARE(m_pumpType->displayName().text(), QStringLiteral("Pump Type"));
    QVERIFY(generates);
}

void TestModifyNodeDocument::namespaceMoveMarksBothAndIsAnnounced()
{
    const quint16 own = DocumentFixture::userNamespace();
    static const quint16 other = quint16(addNamespace(QStringLiteral("urn:test:documents:moved")));
    ModifyNodeDocument document(m_pumpType);
    document.form().namespaceField->setNamespaceIndex(other);
    // Called by name after the field is set, so that the document learns of the new namespace as
    // it would from a user's choice.
    QMetaObject::invokeMethod(&document, "sltNamespaceChanged", Q_ARG(quint16, other));
    QSignalSpy moved(&document, &ModifyNodeDocument::typeMoved);
    DocumentSignals log(&document);
    document.form().ok->click();
    QCOMPARE(log.names, (QStringList{"typeModified", "ok"}));
    QCOMPARE(moved.count(), 1);
    // The announcement carries the namespace index that the type left; the new one can be read
    // from the node, which is the second argument.
    QCOMPARE(moved.first().at(0).value<quint16>(), own);
    QCOMPARE(moved.first().at(1).value<RoDidiNode*>(), m_pumpType);
    QCOMPARE(m_pumpType->nodeId().namespaceIndex(), other);
    // Both namespaces have changed: one has lost the type and the other has gained it.
    QVERIFY(ModifiedNamespaces::instance()->isModified(own));
    QVERIFY(ModifiedNamespaces::instance()->isModified(other));
}

void TestModifyNodeDocument::addSubtypeWhenModified_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("unmodified") << false;
    QTest::newRow("modified") << true;
}

void TestModifyNodeDocument::addSubtypeWhenModified()
{
    QFETCH(bool, modified);
    ModifyNodeDocument document(m_pumpType);
    if (modified) {
        document.form().description->setText(QStringLiteral("Moves liquids"));
        emit document.form().description->textEdited(QStringLiteral("Moves liquids"));
    }
    DocumentSignals log(&document);
    document.form().addSubtype->click();
    // With pending edits, typeModified has to come before sigAddSubtype, so that the subtype is
    // added to a type that already carries them. Without edits, no modification may be announced.
    QCOMPARE(log.names, modified ? (QStringList{"typeModified", "typeModified", "sigAddSubtype"})
                                 : QStringList{QStringLiteral("sigAddSubtype")});
    QCOMPARE(log.firsts.last(), m_pumpType);
    // Compares two truth values: the text must be there after an edit and must be absent in the
    // unmodified row.
    QCOMPARE(m_pumpType->description().text() == QLatin1String("Moves liquids"), modified);
}

void TestModifyNodeDocument::untouchedOrCancelledChangesNothing_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<bool>("edited");
    QTest::newRow("ObjectType, OK") << int(RoDidiNode::ObjectType) << false;
    QTest::newRow("VariableType, OK") << int(RoDidiNode::VariableType) << false;
    QTest::newRow("ObjectType, edited and cancelled") << int(RoDidiNode::ObjectType) << true;
}

void TestModifyNodeDocument::untouchedOrCancelledChangesNothing()
{
    QFETCH(int, nodeClass);
    QFETCH(bool, edited);
    QList<RoDidiNode*> nodes;
    for (const quint16 ns : {quint16(0), DocumentFixture::diNamespace(), DocumentFixture::userNamespace()}) {
        // Types are taken without thinning out or filtering by parent, so every plain node of the
        // class in the three namespaces is opened, PumpType included in the ObjectType rows.
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            if (node->nodeClass() == nodeClass)
                nodes.append(node);
        }
    }
    // A nearly empty list would let the test pass without showing anything.
    QVERIFY(nodes.size() > 5);
    ModifyNodeDocument document(nodes.first());
    // The same document is led through all the nodes, so state left over from one type would show
    // up at a later one.
    DocumentDriver::leaveEachUnchanged(document, nodes, edited);
}

QUORVELLE_TEST_MAIN(TestModifyNodeDocument)
#include "tst_modifynodedocument.moc"
