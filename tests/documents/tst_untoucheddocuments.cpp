/*
 * Opens the document that createNodeDocument makes for six kinds of node, presses ok or cancel and
 * checks what is left behind. initTestCase loads the models and sets m_machinery and
 * m_configuration, which nodeFor uses to turn the row names of leftUnchanged into nodes. The other
 * tests build their own nodes in the user namespace under fixed ids, edit through DocumentDriver
 * and delete the nodes again, because all rows share one address space. Within a row the nodes
 * must exist before the pane is made, and DocumentSignals must be listening before a button is
 * clicked.
 */
#include "core/model/hierarchyqueries.h"
#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/abstractnodedocument.h"
#include "documents/childoperations.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "formats/nodeset/shippedmodels.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

// QTest::addColumn and QFETCH go through the metatype system, so the enum has to be declared to it
// before it can be a data column.
Q_DECLARE_METATYPE(NodeDocumentKind)

namespace {

// One of the two properties is enough, so a method with outputs and no inputs counts too. The
// names are looked up in namespace 0; a child of the same name in a model's own namespace does not
// match.
bool hasArgumentProperty(RoDidiNode* method)
{
    return findModelChildByPath(method, {UaQualifiedName(QStringLiteral("InputArguments"), 0)})
           || findModelChildByPath(method, {UaQualifiedName(QStringLiteral("OutputArguments"), 0)});
}

// The first node of the namespace that the test accepts.
template<typename Test>
RoDidiNode* firstOf(quint16 ns, Test test)
{
    for (RoDidiNode* node : plainNamespaceNodes(ns)) {
        if (test(node))
            return node;
    }
    // A null result is left to the caller: leftUnchanged fails the row with the name it could not
    // resolve.
    return nullptr;
}

// A small type with a declaration and a method, a reference type, and an
// instance with a configuration on it: the node each Modify document shows.
struct ShownNodes
{
    // Plain pointers that own nothing. deleteAll() is const and leaves the map as it was, so
    // afterwards the values must not be dereferenced.
    QMap<NodeDocumentKind, RoDidiNode*> shown;

    // The document of the kind on its node, its fields and both tables
    // marked edited; null when the factory makes none.
    AbstractNodeDocument* editedDocument(NodeDocumentKind kind, std::unique_ptr<NodeDocumentPane>& pane) const
    {
        // The pane gets no parent, so the caller's unique_ptr is its sole owner. The returned
        // pointer refers to the same object and is valid as long as that unique_ptr holds it.
        pane.reset(createNodeDocument(kind, shown.value(kind), nullptr));
        auto* document = qobject_cast<AbstractNodeDocument*>(pane.get());
        if (document)
            DocumentDriver::markEverythingEdited(*document, QStringLiteral("edited"));
        return document;
    }

    // Works in two passes, guarding all nodes before the first is deleted. Deleting one tree may
    // take other nodes of the map with it: the type has the declaration and the method below it,
    // and the instance has the configuration. The guard of such a node has become null by the time
    // the second pass reaches it, where a plain pointer would dangle.
    void deleteAll() const
    {
        QList<QPointer<RoDidiNode>> doomed;
        for (RoDidiNode* node : shown)
            doomed.append(guardOf(node));
        for (const QPointer<RoDidiNode>& node : std::as_const(doomed)) {
            if (node)
                deleteNodeTree(node.data());
        }
    }
};

// The ids 9101 to 9105 are the same on every call, so a row has to delete its nodes before the
// next row calls this again. The ranges 9001 and 9201 to 9206 used elsewhere in this class do not
// overlap with them.
ShownNodes makeShownNodes()
{
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, 9101, QStringLiteral("DoomedType"),
                                             ns0(StandardNodeIds::BaseObjectType));
    // Sits below the type and carries a modelling rule, in contrast to the instance further down,
    // which hangs in the Objects folder and belongs to no type.
    RoDidiNode* declaration = DocumentFixture::declaration(type, RoDidiNode::Variable, 9102, QStringLiteral("Gauge"),
                                                           ns0(StandardNodeIds::HasComponent),
                                                           ns0(StandardNodeIds::BaseDataVariableType),
                                                           ns0(StandardNodeIds::ModellingRule_Mandatory));
    RoDidiNode* method = TreeFixture::child(type, RoDidiNode::Method, user(9103), QStringLiteral("Reset"),
                                            ns0(StandardNodeIds::HasComponent));
    RoDidiNode* referenceType = TreeFixture::node(RoDidiNode::ReferenceType, user(9104), QStringLiteral("Feeds"));
    TreeFixture::subtype(ns0(StandardNodeIds::NonHierarchicalReferences), referenceType);
    // A concrete non-symmetric type needs its InverseName to pass the checks.
    referenceType->setInverseName(UaLocalizedText(QStringLiteral("FedBy"), QString()));
    RoDidiNode* instance = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Variable,
                                              user(9105), QStringLiteral("Meter"), ns0(StandardNodeIds::Organizes),
                                              ns0(StandardNodeIds::BaseDataVariableType));
    RoDidiNode* configuration = DocumentDriver::addConfiguration(instance, QStringLiteral("Archive"));
    // One node for each of the six kinds. A node that could not be made is null here, which is why
    // the callers check the values for nullptr before they go on.
    return {{{NodeDocumentKind::ModifyNode, type},
             {NodeDocumentKind::ModifyReferenceType, referenceType},
             {NodeDocumentKind::ModifyMethod, method},
             {NodeDocumentKind::ModifyInstanceDeclaration, declaration},
             {NodeDocumentKind::ModifyInstance, instance},
             {NodeDocumentKind::ModifyHistory, configuration}}};
}

} // namespace

// Every Modify document the window's factory makes, on real nodes of DI,
// Machinery and a user model: accepted unedited, or edited and cancelled, it
// reports only ok() or cancel(), marks nothing and keeps the NodeSet2 export
// of every model byte-identical. A node deleted while its document is shown
// is never read again.
class TestUntouchedDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void leftUnchanged_data();
    void leftUnchanged();
    void deletedWhileShown_data();
    void deletedWhileShown();
    void cancelDropsEveryFlag_data();
    void cancelDropsEveryFlag();
    void loopsEndTheWalks_data();
    void loopsEndTheWalks();

private:
    // Resolves a row name of leftUnchanged_data() to a node, or null for a name it does not know.
    RoDidiNode* nodeFor(const QString& what);
    // Looked up after the import, because the index depends on the namespaces registered by then.
    quint16 m_machinery = 0;
    RoDidiNode* m_configuration = nullptr;
};

// If a check in here fails, QTest runs none of the test functions, so they may rely on both
// members being set.
void TestUntouchedDocuments::initTestCase()
{
    // Comes before the models are loaded, so that whatever follows already runs with isolated
    // settings.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    QString uri;
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml")), &uri));
    m_machinery = quint16(namespaceIndex(uri));
    // A Variable of the user model with a configuration, added as a user does.
    RoDidiNode* level = TreeFixture::node(RoDidiNode::Variable, user(9001), QStringLiteral("Level"));
    TreeFixture::reference(findNode(ns0(StandardNodeIds::ObjectsFolder)), level, ns0(StandardNodeIds::Organizes));
    m_configuration = DocumentDriver::addConfiguration(level, QStringLiteral("Archive"));
    QVERIFY(m_configuration);
    // Two failed exports would have the same text and compare as equal. Checking once that no
    // model carries the failure text makes the later comparisons mean something.
    QVERIFY(!DocumentDriver::exportedModels().contains("not written>"));
}

void TestUntouchedDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

RoDidiNode* TestUntouchedDocuments::nodeFor(const QString& what)
{
    const quint16 di = DocumentFixture::diNamespace();
    if (what == QLatin1String("DI ObjectType"))
        return findNode(UaNodeId(1002, di)); // DeviceType
    if (what == QLatin1String("DI VariableType"))
        return findNode(UaNodeId(468, di)); // LifetimeVariableType
    if (what == QLatin1String("DI ReferenceType"))
        return findNode(UaNodeId(6030, di)); // ConnectsTo
    // Searches by property instead of by a fixed id: the first method with an argument property
    // will do, since the arguments are what this row adds.
    if (what == QLatin1String("DI Method with arguments"))
        return firstOf(di, [](RoDidiNode* node) {
            return node->nodeClass() == RoDidiNode::Method && hasArgumentProperty(node);
        });
    // Follows the browse name from DeviceType, so the result is the declaration below that type
    // and not some other node called SerialNumber.
    if (what == QLatin1String("DI declaration"))
        return findModelChildByPath(findNode(UaNodeId(1002, di)), {UaQualifiedName(QStringLiteral("SerialNumber"), di)});
    if (what == QLatin1String("DI instance"))
        return findNode(UaNodeId(5001, di)); // DeviceSet
    if (what == QLatin1String("Machinery ObjectType"))
        return firstOf(m_machinery, [](RoDidiNode* node) { return node->nodeClass() == RoDidiNode::ObjectType; });
    if (what == QLatin1String("Machinery declaration"))
        return firstOf(m_machinery, [](RoDidiNode* node) {
            return node->nodeClass() == RoDidiNode::Variable && isInstanceDeclaration(node);
        });
    // Three conditions pick an object that stands on its own: one with a model parent is part of
    // another node, and a declaration needs a different document kind.
    if (what == QLatin1String("Machinery instance"))
        return firstOf(m_machinery, [](RoDidiNode* node) {
            return node->nodeClass() == RoDidiNode::Object && !node->hasModelParent() && !isInstanceDeclaration(node);
        });
    if (what == QLatin1String("configuration"))
        return m_configuration;
    return nullptr;
}

void TestUntouchedDocuments::leftUnchanged_data()
{
    QTest::addColumn<QStringList>("whats");
    QTest::addColumn<NodeDocumentKind>("kind");
    // The class name expected from the factory. It catches a kind that is mapped to the wrong
    // document even when that document would leave the node unchanged.
    QTest::addColumn<QString>("document");
    // The window reuses one document for nodes of one kind.
    QTest::newRow("ObjectTypes") << QStringList{"DI ObjectType", "Machinery ObjectType"}
                                 << NodeDocumentKind::ModifyNode << "ModifyNodeDocument";
    // Type nodes of both classes share ModifyNode, so this row expects the same document class as
    // the one above.
    QTest::newRow("VariableType") << QStringList{"DI VariableType"} << NodeDocumentKind::ModifyNode
                                  << "ModifyNodeDocument";
    QTest::newRow("ReferenceType") << QStringList{"DI ReferenceType"} << NodeDocumentKind::ModifyReferenceType
                                   << "ModifyReferenceTypeDocument";
    QTest::newRow("Method") << QStringList{"DI Method with arguments"} << NodeDocumentKind::ModifyMethod
                            << "ModifyMethodDocument";
    QTest::newRow("declarations") << QStringList{"DI declaration", "Machinery declaration"}
                                  << NodeDocumentKind::ModifyInstanceDeclaration
                                  << "ModifyInstanceDeclarationDocument";
    QTest::newRow("instances") << QStringList{"DI instance", "Machinery instance"} << NodeDocumentKind::ModifyInstance
                               << "ModifyInstanceDocument";
    QTest::newRow("configuration") << QStringList{"configuration"} << NodeDocumentKind::ModifyHistory
                                   << "ModifyHistoryDocument";
}

void TestUntouchedDocuments::leftUnchanged()
{
    QFETCH(QStringList, whats);
    QFETCH(NodeDocumentKind, kind);
    QFETCH(QString, document);
    // All names are resolved before the document is made. The first node goes to the factory, and
    // the whole list then goes to the driver, which shows the nodes in the one document.
    QList<RoDidiNode*> nodes;
    for (const QString& what : std::as_const(whats)) {
        nodes.append(nodeFor(what));
        QVERIFY2(nodes.last(), qPrintable(what));
    }
    std::unique_ptr<NodeDocumentPane> pane(createNodeDocument(kind, nodes.first(), nullptr));
    QVERIFY(pane);
    QCOMPARE(QString::fromLatin1(pane->metaObject()->className()), document);
    auto* shown = qobject_cast<AbstractNodeDocument*>(pane.get());
    QVERIFY(shown);
    QCOMPARE(shown->node(), nodes.first());
    DocumentDriver::leaveEachUnchangedBothWays(*shown, nodes);
}

void TestUntouchedDocuments::deletedWhileShown_data()
{
    QTest::addColumn<NodeDocumentKind>("kind");
    QTest::newRow("type") << NodeDocumentKind::ModifyNode;
    QTest::newRow("reference type") << NodeDocumentKind::ModifyReferenceType;
    QTest::newRow("method") << NodeDocumentKind::ModifyMethod;
    QTest::newRow("declaration") << NodeDocumentKind::ModifyInstanceDeclaration;
    QTest::newRow("instance") << NodeDocumentKind::ModifyInstance;
    QTest::newRow("configuration") << NodeDocumentKind::ModifyHistory;
}

// Edits a document, deletes its node and then clicks ok. The click must still end in the ok
// signal, although there is no node left to write the edits to.
void TestUntouchedDocuments::deletedWhileShown()
{
    QFETCH(NodeDocumentKind, kind);
    const ShownNodes nodes = makeShownNodes();
    QVERIFY(!nodes.shown.values().contains(nullptr));
    std::unique_ptr<NodeDocumentPane> pane;
    AbstractNodeDocument* shown = nodes.editedDocument(kind, pane);
    QVERIFY(shown);
    // Without a pending edit the click on ok would have nothing to write back, and the row would
    // pass without testing the deleted node.
    QVERIFY(shown->isModified());
    // Taken before the deletion, as the pointer in the map cannot tell afterwards whether its node
    // still exists.
    const QPointer<RoDidiNode> gone = guardOf(nodes.shown.value(kind));
    nodes.deleteAll();
    QVERIFY(!gone);
    // The document has to notice the deletion by itself; nothing in this test tells it.
    QVERIFY(!shown->node());
    DocumentSignals log(shown);
    shown->form().ok->click();
    // Compares the whole list, so a second ok or any other recorded signal fails the row as well.
    QCOMPARE(log.names, QStringList{QStringLiteral("ok")});
}

void TestUntouchedDocuments::cancelDropsEveryFlag_data()
{
    // The same six kinds apply, but QTest finds a data function by the name of its test, hence
    // this forwarding one.
    deletedWhileShown_data();
}

// Cancel gives up the edit of the fields and of both tables: the window
// asks no "Save Changes" for it afterwards.
void TestUntouchedDocuments::cancelDropsEveryFlag()
{
    QFETCH(NodeDocumentKind, kind);
    const ShownNodes nodes = makeShownNodes();
    QVERIFY(!nodes.shown.values().contains(nullptr));
    {
        // The inner block destroys the pane before deleteAll() runs, so the document is closed
        // while its node still exists, unlike in deletedWhileShown().
        std::unique_ptr<NodeDocumentPane> pane;
        AbstractNodeDocument* shown = nodes.editedDocument(kind, pane);
        QVERIFY(shown);
        QVERIFY(shown->isModified());
        DocumentSignals log(shown);
        shown->form().cancel->click();
        QCOMPARE(log.names, QStringList{QStringLiteral("cancel")});
        QVERIFY(!shown->isModified());
        // A document may have no table of this sort, in which case the pointer is null and there
        // is no flag to check.
        if (shown->childModel())
            QVERIFY(!shown->childModel()->isModified());
        if (shown->referencesModel())
            QVERIFY(!shown->referencesModel()->isModified());
    }
    nodes.deleteAll();
}

void TestUntouchedDocuments::loopsEndTheWalks_data()
{
    QTest::addColumn<NodeDocumentKind>("kind");
    QTest::newRow("HasSubtype loop") << NodeDocumentKind::ModifyNode;
    QTest::newRow("declaration below a HasSubtype loop") << NodeDocumentKind::ModifyInstanceDeclaration;
    QTest::newRow("Organizes loop") << NodeDocumentKind::ModifyInstance;
    QTest::newRow("configuration in an Organizes loop") << NodeDocumentKind::ModifyHistory;
}

// Every walk up the supertypes or the folders must stop when it comes back to a node it has seen;
// one that does not would hang the row instead of failing it.
void TestUntouchedDocuments::loopsEndTheWalks()
{
    QFETCH(NodeDocumentKind, kind);
    // Each type the other's supertype, and two folders organizing each
    // other, as a broken import may leave them.
    RoDidiNode* upper = DocumentFixture::type(RoDidiNode::ObjectType, 9201, QStringLiteral("UpperType"),
                                              ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* lower = DocumentFixture::type(RoDidiNode::ObjectType, 9202, QStringLiteral("LowerType"),
                                              upper->nodeId());
    // Closes the type loop: LowerType is already a subtype of UpperType, and now UpperType is one
    // of LowerType too. A walk up from Gauge meets LowerType, UpperType and LowerType again.
    TreeFixture::subtype(lower->nodeId(), upper);
    RoDidiNode* declaration = DocumentFixture::declaration(lower, RoDidiNode::Variable, 9203, QStringLiteral("Gauge"),
                                                           ns0(StandardNodeIds::HasComponent),
                                                           ns0(StandardNodeIds::BaseDataVariableType),
                                                           ns0(StandardNodeIds::ModellingRule_Mandatory));
    // An instance of LowerType, so the ModifyInstance row meets both loops, the folders and the
    // types.
    RoDidiNode* first = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Object,
                                           user(9204), QStringLiteral("First"), ns0(StandardNodeIds::Organizes),
                                           lower->nodeId());
    RoDidiNode* second = TreeFixture::child(first, RoDidiNode::Object, user(9205), QStringLiteral("Second"),
                                            ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::FolderType));
    TreeFixture::reference(second, first, ns0(StandardNodeIds::Organizes));
    RoDidiNode* meter = TreeFixture::child(second, RoDidiNode::Variable, user(9206), QStringLiteral("Meter"),
                                           ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::BaseDataVariableType));
    // Adds a longer loop, First to Second to Meter and back to First, so that the owner of the
    // configuration is itself part of one.
    TreeFixture::reference(meter, first, ns0(StandardNodeIds::Organizes));
    RoDidiNode* configuration = DocumentDriver::addConfiguration(meter, QStringLiteral("Archive"));
    QVERIFY(configuration);
    const QMap<NodeDocumentKind, RoDidiNode*> shownNode{{NodeDocumentKind::ModifyNode, upper},
                                                        {NodeDocumentKind::ModifyInstanceDeclaration, declaration},
                                                        {NodeDocumentKind::ModifyInstance, first},
                                                        {NodeDocumentKind::ModifyHistory, configuration}};
    {
        std::unique_ptr<NodeDocumentPane> pane(createNodeDocument(kind, shownNode.value(kind), nullptr));
        auto* shown = qobject_cast<AbstractNodeDocument*>(pane.get());
        QVERIFY(shown);
        DocumentDriver::markEverythingEdited(*shown, QStringLiteral("looped"));
        DocumentSignals log(shown);
        shown->form().ok->click();
        // Looks at the last signal alone, as others may come before ok here.
        QCOMPARE(log.names.last(), QStringLiteral("ok"));
        // Shows that the edit was really written: a document that gave up at the loop and still
        // reported ok would leave the old description.
        QCOMPARE(shownNode.value(kind)->description().text(), QStringLiteral("looped"));
    }
    // The braced list is built in full before the loop starts, so all seven guards exist before
    // the first deletion. The order runs from the innermost node outwards, and a node that went
    // with an earlier one is skipped.
    for (const QPointer<RoDidiNode>& doomed : {guardOf(configuration), guardOf(meter), guardOf(second), guardOf(first),
                                               guardOf(declaration), guardOf(lower), guardOf(upper)}) {
        if (doomed)
            deleteNodeTree(doomed.data());
    }
}

QUORVELLE_TEST_MAIN(TestUntouchedDocuments)
#include "tst_untoucheddocuments.moc"
