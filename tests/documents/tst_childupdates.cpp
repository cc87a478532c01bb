/*
 * Builds small node trees in a loaded address space, edits the rows of a ProbeDocument opened on
 * them, and checks what accepting, discarding or calling a single document operation leaves
 * behind. The usual path is fixture node, document, row, accept, then a fresh lookup in the tree,
 * with guarded pointers telling whether a node survived. The tests share one address space, one
 * plant folder and one counter for identifiers, so each builds its own nodes and leaves the common
 * ones in place. The loading in initTestCase must come first, as everything else hangs below what
 * it creates.
 */
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"
#include "documents/childoperations.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"

#include "addressspacecomparison.h"
#include "documentfixture.h"
#include "modelqueries.h"
#include "probedocument.h"
#include "testmain.h"
#include "tracecapture.h"
#include "treefixture.h"

#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;
using ModelQueries::child;

namespace {

// Makes a scalar argument: ValueRank -1 with no array dimensions. The type is Double for all of
// them, so the name alone tells two arguments apart.
UaExtensionObject argument(const QString& name)
{
    return UaExtensionObject(UaArgument(name, UaLocalizedText(), ns0(StandardNodeIds::Double), -1, {}));
}

// Looks through the top-level rows only, so argument lines below a Method row are not found. Rows
// that are no ModelNode are skipped, and nullptr comes back when no name matches. The row belongs
// to the document's model and is to be used only while that document lives.
ModelNode* rowNamed(ProbeDocument& document, const QString& name)
{
    for (AbstractModelNode* child : document.children()->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        if (row && row->browseName().name() == name)
            return row;
    }
    return nullptr;
}

// Resets the flag of each namespace in the table, so that a flag found set after an accept was set
// by that accept and not by building the fixture.
void clearModifiedFlags()
{
    for (int ns = 0; ns < int(namespaceCount()); ++ns)
        ModifiedNamespaces::instance()->setSaved(quint16(ns));
}

} // namespace

// Accepting a Modify document brings the existing children in line with
// their rows: in place while the kind stays (an unchanged row changes and
// marks nothing), deleted with what they own and made again when the kind
// changed; namespace moves leave locked children alone; deselected optional
// children go and chosen ones come.
class TestChildUpdates : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in this order. A slot ending in _data fills the table for the
    // test of the same name, which then runs once per row.
    void initTestCase();
    void cleanupTestCase();
    void updateChild_data();
    void updateChild();
    void declarationRowsAndTheInstances_data();
    void declarationRowsAndTheInstances();
    void namespaceMoveSkipsLockedChildren();
    void deleteNodeTreeKeepsWhatOthersHold();
    void optionalSelectionAddsAndDeletes();
    void parentReferenceAndTypeDefinition();
    void rejectedEditChangesNothing();
    void nodesDeletedWhileOpen();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a test.
    RoDidiNode* tankType();

    // Folder below Objects that serves as parent for instances and loose nodes. It is made once
    // and must outlive each test, so no test may delete it.
    RoDidiNode* m_plant = nullptr;
    // The type that rows and nodes are switched to when a test changes a TypeDefinition.
    RoDidiNode* m_otherType = nullptr;
    // Next free numeric identifier in the user namespace. It is never set back, because nodes of
    // earlier tests stay registered until cleanupTestCase.
    quint32 m_next = 2000;
};

void TestChildUpdates::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they can rely on m_plant and
    // m_otherType being set.
    QVERIFY(DocumentFixture::load());
    m_plant = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Object, user(m_next++),
                                 "Plant", ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::FolderType));
    m_otherType = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "ValveType",
                                        ns0(StandardNodeIds::BaseObjectType));
}

void TestChildUpdates::cleanupTestCase()
{
    DocumentFixture::unload();
}

// A type with a Variable, an Object and a Method with two arguments.
RoDidiNode* TestChildUpdates::tankType()
{
    // Each call builds a new type with new identifiers, so a test may change or delete the
    // declarations without touching those of another test. All declarations are mandatory, so an
    // instance receives them without any selection.
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    const UaNodeId hasComponent = ns0(StandardNodeIds::HasComponent);
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "Tank" + QString::number(m_next) + "Type",
                                             ns0(StandardNodeIds::BaseObjectType));
    DocumentFixture::declaration(type, RoDidiNode::Variable, m_next++, "Level", hasComponent,
                                 ns0(StandardNodeIds::BaseDataVariableType), mandatory);
    DocumentFixture::declaration(type, RoDidiNode::Object, m_next++, "Valve", hasComponent,
                                 ns0(StandardNodeIds::BaseObjectType), mandatory);
    // A Method has no TypeDefinition in OPC UA, hence the null NodeId.
    RoDidiNode* fill = DocumentFixture::declaration(type, RoDidiNode::Method, m_next++, "Fill", hasComponent,
                                                    UaNodeId(), mandatory);
    RoDidiNode* input = DocumentFixture::declaration(fill, RoDidiNode::Variable, m_next++, "InputArguments",
                                                     ns0(StandardNodeIds::HasProperty),
                                                     ns0(StandardNodeIds::PropertyType), mandatory);
    // InputArguments is a name defined by the standard, so it is moved to namespace 0 while its
    // NodeId stays in the user namespace.
    input->setBrowseName(UaQualifiedName("InputArguments", 0));
    input->setDataType(ns0(StandardNodeIds::Argument));
    // The value holds two arguments and the array length below says 2; both have to agree. The
    // renameArgument case later expects the dimensions to be {2} still.
    input->setValue(UaValue(QList<UaExtensionObject>{argument("Volume"), argument("Rate")}));
    input->setArrayLength(2);
    return type;
}

void TestChildUpdates::updateChild_data()
{
    // The edit column picks the branch in the test, and child names both the row to edit and the
    // node to look up. With sameNode the node object itself must survive; removed lists the names
    // the document must report, in order.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("child");
    QTest::addColumn<bool>("sameNode");
    QTest::addColumn<QStringList>("removed");
    QTest::newRow("unchanged") << "none" << "Level" << true << QStringList{};
    QTest::newRow("DisplayName") << "displayName" << "Level" << true << QStringList{};
    QTest::newRow("TypeDefinition") << "typeDefinition" << "Valve" << false << QStringList{"Valve"};
    QTest::newRow("Method made an Object") << "nodeClass" << "Fill" << false << QStringList{"Fill"};
    // The Method stays the same node here and only its property goes, so the removed name is that
    // of the property and not of the row.
    QTest::newRow("arguments removed") << "noArguments" << "Fill" << true << QStringList{"InputArguments"};
    QTest::newRow("argument renamed") << "renameArgument" << "Fill" << true << QStringList{};
}

void TestChildUpdates::updateChild()
{
    QFETCH(QString, edit);
    // This local string hides the imported ModelQueries::child, which is why the function is
    // called with its full name below.
    QFETCH(QString, child);
    QFETCH(bool, sameNode);
    QFETCH(QStringList, removed);
    RoDidiNode* type = tankType();
    RoDidiNode* before = ModelQueries::child(type, child);
    // The guard turns null when the node is deleted. After the accept only the guard may be asked,
    // as the plain pointer may dangle by then; the NodeId is copied beforehand for the same
    // reason.
    const QPointer<RoDidiNode> guard = guardOf(before);
    const UaNodeId id = before->nodeId();
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
    ModelNode* row = rowNamed(document, child);
    QVERIFY(row);
    // Flags and snapshot are taken after the document has been opened, so that anything opening it
    // might do is not counted as an effect of accepting.
    clearModifiedFlags();
    const AddressSpaceSnapshot snapshot = snapshotWholeAddressSpace();
    if (edit == "displayName") {
        row->setDisplayName(UaLocalizedText("Height", QString()));
    } else if (edit == "typeDefinition") {
        row->setTypeDefinition(m_otherType->nodeId());
    } else if (edit == "nodeClass") {
        // The class change takes the row's index in the model as well as the row. The name is
        // given afterwards, because the lookup at the end finds the new node by "Fill".
        row->changeNodeClass(document.children(), document.children()->indexOfItem(row), RoDidiNode::Object);
        row->setName("Fill");
    } else if (edit == "noArguments") {
        // Emptying the names of all lines is how arguments are removed. The casts rely on the
        // group holding nothing but ArgumentNode lines.
        for (AbstractModelNode* line : row->argumentGroup(false)->children())
            static_cast<ArgumentNode*>(line)->setName(QString());
    } else if (edit == "renameArgument") {
        static_cast<ArgumentNode*>(row->argumentGroup(false)->child(0))->setName("Amount");
    }
    // Set for the "none" case too, so an unchanged row is tested in a model that claims to be
    // modified and still must not write anything.
    document.children()->setModified(true);
    document.accept();
    QCOMPARE(document.accepts(), 1);
    const quint16 ns = DocumentFixture::userNamespace();
    // Looked up again by name, since a changed kind leaves another node object in the old one's
    // place.
    RoDidiNode* after = ModelQueries::child(type, child);
    QVERIFY(after);
    // The whole address space is compared, not just the one child, so a side effect anywhere shows
    // up. The case ends here because the checks below demand a modified namespace.
    if (edit == "none") {
        const QStringList differences = compareSnapshots(snapshot, snapshotWholeAddressSpace());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(ns));
        return;
    }
    QVERIFY(ModifiedNamespaces::instance()->isModified(ns));
    QCOMPARE(!guard.isNull(), sameNode);
    // The sizes are compared first; a mismatch leaves the test, so at(i) below stays within both
    // lists.
    QCOMPARE(document.removedDeclarationNames().size(), removed.size());
    for (int i = 0; i < removed.size(); ++i)
        QCOMPARE(document.removedDeclarationNames().at(i).name(), removed.at(i));
    // A node made again may have another NodeId, so the identifier is only compared when the node
    // survived.
    if (sameNode)
        QCOMPARE(after->nodeId(), id);
    if (edit == "displayName")
        QCOMPARE(after->displayName().text(), QStringLiteral("Height"));
    if (edit == "typeDefinition") {
        QCOMPARE(after->typeDefinitionId(), m_otherType->nodeId());
        QCOMPARE(after->modelParent().data(), type);
    }
    if (edit == "nodeClass")
        QCOMPARE(int(after->nodeClass()), int(RoDidiNode::Object));
    if (edit == "noArguments")
        QVERIFY(!ModelQueries::child(after, "InputArguments"));
    if (edit == "renameArgument") {
        RoDidiNode* input = ModelQueries::child(after, "InputArguments");
        QVERIFY(input);
        // Only the first of the two arguments was renamed, so the array must keep its length: the
        // dimensions are still {2}.
        QCOMPARE(input->value().extensionObjects().first().toArgument().name(), QStringLiteral("Amount"));
        QCOMPARE(input->arrayDimensions(), QList<quint32>{2});
    }
}

void TestChildUpdates::declarationRowsAndTheInstances_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("child");
    // Whether the instance's child waits for the new declaration, or went
    // (and is named among the deleted nodes).
    QTest::addColumn<bool>("kept");
    QTest::newRow("TypeDefinition changed") << "typeDefinition" << "Valve" << true;
    QTest::newRow("Method made an Object") << "nodeClass" << "Fill" << false;
    QTest::newRow("row removed") << "removed" << "Level" << false;
}

// What an instance was made of in a declaration that the document deletes:
// a declaration made again of another type hands the instance's child on to
// the new declaration, NodeId kept; one deleted, or made again of another
// NodeClass, takes it along, and the document names it.
void TestChildUpdates::declarationRowsAndTheInstances()
{
    QFETCH(QString, edit);
    QFETCH(QString, child);
    QFETCH(bool, kept);
    RoDidiNode* type = tankType();
    Istantiator creator;
    // The instance is made before the document opens, so its children already refer to the
    // declarations that the accept will delete or replace.
    RoDidiNode* instance =
        creator.createInstance(m_plant, type->nodeId(), DocumentFixture::userNamespace(), false, UaNodeId());
    QVERIFY(instance);
    RoDidiNode* made = ModelQueries::child(instance, child);
    QVERIFY(made);
    const QPointer<RoDidiNode> guard = guardOf(made);
    const UaNodeId id = made->nodeId();
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
    ModelNode* row = rowNamed(document, child);
    QVERIFY(row);
    if (edit == "typeDefinition") {
        row->setTypeDefinition(m_otherType->nodeId());
    } else if (edit == "nodeClass") {
        row->changeNodeClass(document.children(), document.children()->indexOfItem(row), RoDidiNode::Object);
        row->setName("Fill");
    } else {
        // An emptied name marks the row as removed, so its declaration is deleted on accept.
        row->setName(QString());
    }
    document.children()->setModified(true);
    document.accept();
    QCOMPARE(document.accepts(), 1);
    QCOMPARE(!guard.isNull(), kept);
    QStringList deleted;
    // The records carry the NodeId itself, so they can be read although the nodes are gone.
    for (const DeletedNode& node : document.deletedInstanceNodes())
        deleted.append(node.nodeId.toShortString());
    // The pointer may be used in this branch only: the comparison of the guard above has already
    // left the test if the node had not survived as expected.
    if (kept) {
        QCOMPARE(made->nodeId(), id);
        QCOMPARE(made->instanceDeclaration().data(), ModelQueries::child(type, child));
        QCOMPARE(deleted, QStringList());
    } else {
        // Asks for containment rather than an exact list, which leaves room for nodes deleted
        // along with the child. Each one named must no longer be found in the address space.
        QVERIFY(deleted.contains(id.toShortString()));
        for (const DeletedNode& node : document.deletedInstanceNodes())
            QVERIFY2(!findNode(node.nodeId), qPrintable(node.nodeId.toShortString()));
    }
}

void TestChildUpdates::namespaceMoveSkipsLockedChildren()
{
    const QString otherUri = QStringLiteral("urn:test:documents:other");
    const QString lockedUri = QStringLiteral("urn:test:documents:locked");
    const quint16 other = quint16(addNamespace(otherUri));
    const quint16 locked = quint16(addNamespace(lockedUri));
    RoDidiNode* node = TreeFixture::child(m_plant, RoDidiNode::Object, user(m_next++), "Mover",
                                          ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::BaseObjectType));
    // Own sits in the user namespace with Mover as its model parent, while Foreign below has its
    // NodeId in the namespace that gets locked. Moving Mover must take the first along and pass
    // over the second.
    RoDidiNode* own = TreeFixture::child(node, RoDidiNode::Object, user(m_next++), "Own",
                                         ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    own->setModelParent(node);
    own->setBrowseName(UaQualifiedName("Own", 0));
    RoDidiNode* foreign = TreeFixture::child(node, RoDidiNode::Object, UaNodeId(m_next++, locked), "Foreign",
                                             ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    QVERIFY(ModelLocking::instance()->lock(locked));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, m_plant);
    // The row is built by hand and handed straight to updateChild, so the move is tested without
    // going through accept. It lives on the stack and never joins the document's model.
    ModelNode row(node, false);
    row.setNamespaceIndex(other);
    document.updateChild(node, &row, false);
    QCOMPARE(node->nodeId().namespaceIndex(), other);
    QCOMPARE(own->nodeId().namespaceIndex(), other);
    // A child with a model parent keeps a BrowseName of namespace 0.
    QCOMPARE(own->browseName().namespaceIndex(), quint16(0));
    QCOMPARE(foreign->nodeId().namespaceIndex(), locked);
    QVERIFY(ModifiedNamespaces::instance()->isModified(other));
    // The lock is held by a single shared object, so it is given back before the next test runs.
    QVERIFY(ModelLocking::instance()->unlock(locked));
}

void TestChildUpdates::deleteNodeTreeKeepsWhatOthersHold()
{
    // Doomed holds Owned, which holds Deep, and Deep refers back to Doomed. A walk that followed
    // references without noticing nodes it had met would not end. Shared hangs below Doomed and
    // the plant alike, so it must stay.
    RoDidiNode* doomed = TreeFixture::child(m_plant, RoDidiNode::Object, user(m_next++), "Doomed",
                                            ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* owned = TreeFixture::child(doomed, RoDidiNode::Object, user(m_next++), "Owned",
                                           ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    owned->setModelParent(doomed);
    RoDidiNode* grandchild = TreeFixture::child(owned, RoDidiNode::Variable, user(m_next++), "Deep",
                                                ns0(StandardNodeIds::HasComponent),
                                                ns0(StandardNodeIds::BaseDataVariableType));
    // A loop back to the top, and a child another folder holds too.
    TreeFixture::reference(grandchild, doomed, ns0(StandardNodeIds::Organizes));
    RoDidiNode* shared = TreeFixture::child(doomed, RoDidiNode::Object, user(m_next++), "Shared",
                                            ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::BaseObjectType));
    TreeFixture::reference(m_plant, shared, ns0(StandardNodeIds::Organizes));
    const QPointer<RoDidiNode> ownedGuard = guardOf(owned);
    const QPointer<RoDidiNode> deepGuard = guardOf(grandchild);
    // Counted once all five references and nodes are in place, so the difference at the end comes
    // from the deletion alone.
    const qsizetype nodes = nodeRegistry().size();
    deleteNodeTree(doomed);
    QVERIFY(!ownedGuard && !deepGuard);
    QCOMPARE(child(m_plant, "Shared"), shared);
    QVERIFY(!child(m_plant, "Doomed"));
    // Three nodes go: Doomed, Owned and Deep. Shared would make it four.
    QCOMPARE(nodeRegistry().size(), nodes - 3);
}

void TestChildUpdates::optionalSelectionAddsAndDeletes()
{
    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    const UaNodeId hasComponent = ns0(StandardNodeIds::HasComponent);
    // The type mixes the cases: Status is optional with an optional Code below it, Motor is
    // mandatory with an optional Temperature below it. The last one needs a path of two names to
    // be chosen.
    RoDidiNode* pumpType = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "PumpType",
                                                 ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* status = DocumentFixture::declaration(pumpType, RoDidiNode::Object, m_next++, "Status", hasComponent,
                                                      ns0(StandardNodeIds::BaseObjectType), optional);
    DocumentFixture::declaration(status, RoDidiNode::Variable, m_next++, "Code", hasComponent,
                                 ns0(StandardNodeIds::BaseDataVariableType), optional);
    RoDidiNode* motor = DocumentFixture::declaration(pumpType, RoDidiNode::Object, m_next++, "Motor", hasComponent,
                                                     ns0(StandardNodeIds::BaseObjectType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    RoDidiNode* temperature = DocumentFixture::declaration(motor, RoDidiNode::Variable, m_next++, "Temperature",
                                                           hasComponent, ns0(StandardNodeIds::BaseDataVariableType),
                                                           optional);
    // An instance made with Status (and its Code) chosen.
    ProbeDocument add(ProbeDocument::Add, RoDidiNode::Object, m_plant);
    auto* row = dynamic_cast<ModelNode*>(add.children()->childNodes().last());
    row->changeNodeClass(add.children(), add.children()->indexOfItem(row), RoDidiNode::Object);
    row->setTypeDefinition(pumpType->nodeId());
    row->setName("Pump");
    // Called directly instead of through accept. The new instance has the mandatory Motor but not
    // Status, which the call to instantiateDeclaration then adds.
    RoDidiNode* pump = add.createChild(m_plant, row, false);
    QVERIFY(pump);
    QVERIFY(child(pump, "Motor") && !child(pump, "Status"));
    add.instantiateDeclaration(pump, status, hasComponent, false);
    RoDidiNode* statusNode = child(pump, "Status");
    QVERIFY(statusNode);
    QCOMPARE(statusNode->instanceDeclaration().data(), status);

    // Status deselected, Temperature below Motor chosen.
    ProbeDocument modify(ProbeDocument::Modify, RoDidiNode::Object, pump);
    modify.loadOptionalSelection(pump, {});
    // Motor is mandatory and so is no choice, and Temperature does not exist on the pump yet,
    // which leaves a single entry.
    QCOMPARE(modify.optionalSelection().size(), 1);
    QMap<QList<UaQualifiedName>, QPointer<RoDidiNode>> selection;
    // The key is the path of BrowseNames from the instance down, here Motor then Temperature, and
    // the value is a guarded pointer to the declaration. Status is not in the map, which is what
    // deselects it.
    selection.insert({motor->browseName(), temperature->browseName()}, guardOf(temperature));
    modify.setOptionalSelection(selection);
    const QPointer<RoDidiNode> statusGuard = guardOf(statusNode);
    const QList<RoDidiNode*> changed = modify.applyOptionalSelection();
    QVERIFY(!statusGuard);
    RoDidiNode* made = ModelQueries::path(pump, "Motor/Temperature");
    QVERIFY(made);
    QCOMPARE(made->instanceDeclaration().data(), temperature);
    // Both parents whose children changed are returned: Motor gained Temperature and the pump lost
    // Status. The list comparison fixes their order, the deeper one first.
    QCOMPARE(changed, (QList<RoDidiNode*>{child(pump, "Motor"), pump}));
}

void TestChildUpdates::parentReferenceAndTypeDefinition()
{
    RoDidiNode* node = TreeFixture::child(m_plant, RoDidiNode::Object, user(m_next++), "Ordered",
                                          ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, node);
    // Asking for the type the reference already has returns false, which tells the caller that
    // nothing was changed.
    QVERIFY(!document.changeParentReferenceType(node, ns0(StandardNodeIds::HasComponent)));
    QVERIFY(document.changeParentReferenceType(node, ns0(StandardNodeIds::HasOrderedComponent)));
    // Exactly one type in the list shows that the reference was replaced and not added beside the
    // old one.
    QCOMPARE(ModelQueries::referenceTypes(m_plant, node), QList<UaNodeId>{ns0(StandardNodeIds::HasOrderedComponent)});

    replaceTypeDefinition(node, m_otherType->nodeId());
    QCOMPARE(node->typeDefinitionId(), m_otherType->nodeId());
    // A type that is not loaded leaves the node typed as it was.
    TraceCapture trace;
    // No node has this identifier. The capture starts after the successful replacement, so the one
    // line expected belongs to this call, and a single HasTypeDefinition target must remain.
    replaceTypeDefinition(node, user(99999));
    QCOMPARE(node->typeDefinitionId(), m_otherType->nodeId());
    QCOMPARE(trace.lines(0).size(), 1);
    QCOMPARE(ModelQueries::targets(node, ns0(StandardNodeIds::HasTypeDefinition)).size(), 1);
}

void TestChildUpdates::rejectedEditChangesNothing()
{
    RoDidiNode* type = tankType();
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
    // Taken with the document open and before the edits, so it is the state that discarding must
    // leave.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    rowNamed(document, "Level")->setDisplayName(UaLocalizedText("Height", QString()));
    rowNamed(document, "Valve")->setTypeDefinition(m_otherType->nodeId());
    document.children()->setModified(true);
    // Called by hand to put the document into the modified state, which the next check confirms
    // before the discard is tried.
    document.sltModified();
    QVERIFY(document.isModified());
    document.discard();
    QCOMPARE(document.rejects(), 1);
    QVERIFY(!document.isModified());
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
}

void TestChildUpdates::nodesDeletedWhileOpen()
{
    RoDidiNode* type = tankType();
    // Watched has no parent and hangs on the type by HasCondition alone. That is the one reference
    // the document loads; those to its children and supertype are not counted there.
    RoDidiNode* watched = TreeFixture::node(RoDidiNode::Object, user(m_next++), "Watched");
    TreeFixture::reference(type, watched, ns0(StandardNodeIds::HasCondition));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
    QCOMPARE(document.loadedReferences().size(), 1);
    // Another view deletes a child and the reference's target meanwhile.
    delete ModelQueries::child(type, "Valve");
    delete watched;
    rowNamed(document, "Level")->setDisplayName(UaLocalizedText("Height", QString()));
    document.children()->setModified(true);
    document.referencesModel()->setModified(true);
    // Counted after both deletions, so an equal count after the accept means the rows left over
    // for the deleted nodes brought nothing back.
    const qsizetype nodes = nodeRegistry().size();
    document.accept();
    QCOMPARE(document.accepts(), 1);
    QVERIFY(!ModelQueries::child(type, "Valve"));
    QCOMPARE(ModelQueries::child(type, "Level")->displayName().text(), QStringLiteral("Height"));
    QCOMPARE(nodeRegistry().size(), nodes);
    // The document's own node goes too: accepting changes nothing.
    ProbeDocument gone(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
    // The second document is opened while the type exists and loses it here. Both documents
    // outlive the node and are destroyed at the end of the test without it.
    deleteNodeTree(type);
    gone.sltModified();
    gone.children()->setModified(true);
    gone.accept();
    // The document's pointer to its node has become null and does not dangle.
    QVERIFY(!gone.node());
}

// The test class is declared in a source file, so its generated moc code has to be included at the
// end for the slots to be known.
QUORVELLE_TEST_MAIN(TestChildUpdates)
#include "tst_childupdates.moc"
