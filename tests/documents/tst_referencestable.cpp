/*
 * Builds small node graphs, most of them below one shared plant object, and checks the references
 * table in both directions: which references become rows, and what applying the rows does to the
 * model. The document loads its rows when it is constructed, so the tests make nodes and
 * references first, open the document, edit or mark the table, and then apply it. The results are
 * read from the references of the node, the captured trace and the list of changed namespaces.
 * Nodes stay in the model between tests, which is why new ones take their ids from a running
 * counter.
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/dialogwidgettarget.h"
#include "documents/referencesmodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgettype.h"

#include "addressspacecomparison.h"
#include "documentfixture.h"
#include "modelqueries.h"
#include "probedocument.h"
#include "testmain.h"
#include "tracecapture.h"
#include "treefixture.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// "type -> target" texts of the rows, the trailing one included.
QStringList rowTexts(const ReferencesModel& model)
{
    QStringList texts;
    const QModelIndex root = model.rootIndex();
    // Rows are children of rootIndex(), so the count and both cells are asked for with that
    // parent. Column 0 holds the reference type and column 1 the target.
    for (int row = 0; row < model.rowCount(root); ++row)
        texts.append(model.data(model.index(row, 0, root)).toString() + " -> "
                     + model.data(model.index(row, 1, root)).toString());
    return texts;
}

// Gives the blank row that ends the table and that a user fills in to add a reference. The table
// must have at least one row, since last() may not be called on an empty list; a row of another
// kind gives null.
ReferenceNode* lastRow(AbstractNodeDocumentModel* model)
{
    return dynamic_cast<ReferenceNode*>(model->childNodes().last());
}

// The row at the position of the table, as a user's edit leaves it.
void setRow(AbstractNodeDocumentModel* model, ReferenceNode* row, const UaNodeId& referenceType, RoDidiNode* target)
{
    // This index serves for the type column; the target column is reached from it with sibling().
    const QModelIndex index = model->indexOfItem(row);
    DialogWidgetTarget chooser(row->namespaceIndex(), findNode(referenceType));
    chooser.setTarget(target);
    // The target is written before the type. Setting a target can change the type of the row, as a
    // history configuration does, so the type that was asked for has to be written last to stay.
    row->clear();
    row->setModelData(&chooser, model, index.sibling(index.row(), 1));
    // The editor is made without a parent widget, so nothing else would delete it.
    std::unique_ptr<QWidget> typeEditor(row->editor(0, nullptr));
    row->setEditorData(typeEditor.get(), index);
    // The static cast holds only because column 0 is edited with a DialogWidgetType; an editor of
    // another class for that column would make it undefined behaviour.
    static_cast<DialogWidgetType*>(typeEditor.get())->setNodeId(referenceType);
    row->setModelData(typeEditor.get(), model, index);
}

} // namespace

// The References page: which references of a node it shows, how a type
// pre-fills the table of a new instance, and what accepting the edited
// table does to the model (a diff that leaves an unchanged table and locked
// models alone, refuses loops and never points at a wrong node).
class TestReferencesTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void referenceFilter_data();
    void referenceFilter();
    void newTableAndRowActivation();
    void prefillFromType();
    void unchangedTableChangesNothing();
    void editedTargetReplacesTheReference();
    void lockedDeletionIsRefusedAndShown();
    void deletionIntoALockedModel();
    void loopIsRefused();
    void browsePathRowsAtAccept();

private:
    // Makes an Object of BaseObjectType below the parent. A null reference type, the default,
    // stands for HasComponent.
    RoDidiNode* object(RoDidiNode* parent, const QString& name, const UaNodeId& reference = UaNodeId());

    // Set in initTestCase and used as the common parent of the test nodes, so it must exist before
    // any other test runs.
    RoDidiNode* m_plant = nullptr;
    // Next free numeric id. Each use advances it, also for nodes in other namespaces, so two tests
    // never build the same node id from it.
    quint32 m_next = 3000;
};

void TestReferencesTable::initTestCase()
{
    QVERIFY(DocumentFixture::load());
    m_plant = object(findNode(ns0(StandardNodeIds::ObjectsFolder)), "Plant", ns0(StandardNodeIds::Organizes));
}

void TestReferencesTable::cleanupTestCase()
{
    DocumentFixture::unload();
}

RoDidiNode* TestReferencesTable::object(RoDidiNode* parent, const QString& name, const UaNodeId& reference)
{
    // The id is taken from the counter here, which means a caller that reads m_next while building
    // the arguments sees the id this node will get.
    return TreeFixture::child(parent, RoDidiNode::Object, user(m_next++), name,
                              reference.isNull() ? ns0(StandardNodeIds::HasComponent) : reference,
                              ns0(StandardNodeIds::BaseObjectType));
}

void TestReferencesTable::referenceFilter_data()
{
    QTest::addColumn<QString>("kind");
    // The expected number is the result of the filter. Only 1 brings a reference into the table; 0
    // and 2 both keep it out, as the last check of the test shows.
    QTest::addColumn<int>("expected");
    QTest::newRow("own child") << "ownChild" << 0;
    QTest::newRow("child held elsewhere too") << "secondParent" << 1;
    QTest::newRow("organized, aggregated elsewhere") << "organizedElsewhere" << 1;
    QTest::newRow("organized only") << "organizedOnly" << 0;
    QTest::newRow("HasTypeDefinition") << "typeDefinition" << 2;
    QTest::newRow("HasModellingRule") << "modellingRule" << 2;
    QTest::newRow("HasSubtype") << "subtype" << 2;
    QTest::newRow("HasEncoding") << "encoding" << 2;
    QTest::newRow("HasDescription") << "description" << 2;
    QTest::newRow("inverse") << "inverse" << 2;
    QTest::newRow("history configuration") << "history" << 1;
    QTest::newRow("HasCondition") << "condition" << 1;
}

void TestReferencesTable::referenceFilter()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    // The name is built before object() advances the counter, so name and id share a number: with
    // m_next at 3001 the node is "Node3001" with id 3001.
    RoDidiNode* node = object(m_plant, "Node" + QString::number(m_next));
    RoDidiNode* target = nullptr;
    // The kinds that set no type of their own, "ownChild", "secondParent" and "inverse", are
    // looked up as HasComponent.
    UaNodeId type = ns0(StandardNodeIds::HasComponent);
    if (kind == "ownChild") {
        target = object(node, "Own");
        // The node is the model parent of this target and the result is 0. In the next case the
        // model parent is another node, and the same kind of reference gives 1.
        target->setModelParent(node);
    } else if (kind == "secondParent") {
        RoDidiNode* owner = object(m_plant, "Owner");
        target = TreeFixture::child(owner, RoDidiNode::Variable, user(m_next++), "Shared",
                                    ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType));
        target->setModelParent(owner);
        TreeFixture::reference(node, target, type);
    } else if (kind == "organizedElsewhere" || kind == "organizedOnly") {
        type = ns0(StandardNodeIds::Organizes);
        // "Held" also hangs below "Holder" by HasComponent, so the Organizes reference is an extra
        // one and is shown. "Loose" has nothing but the Organizes reference to hold it, and that
        // one is not shown.
        if (kind == "organizedElsewhere")
            target = object(object(m_plant, "Holder"), "Held");
        else
            target = TreeFixture::node(RoDidiNode::Object, user(m_next++), "Loose");
        TreeFixture::reference(node, target, type);
    } else if (kind == "typeDefinition") {
        // No reference is made for this kind: object() already gave the node BaseObjectType as its
        // type definition, and the search below finds that reference.
        type = ns0(StandardNodeIds::HasTypeDefinition);
        target = findNode(ns0(StandardNodeIds::BaseObjectType));
    } else if (kind == "modellingRule" || kind == "subtype" || kind == "encoding" || kind == "description") {
        const QMap<QString, quint32> types{{"modellingRule", StandardNodeIds::HasModellingRule},
                                           {"subtype", StandardNodeIds::HasSubtype},
                                           {"encoding", StandardNodeIds::HasEncoding},
                                           {"description", StandardNodeIds::HasDescription}};
        type = ns0(types.value(kind));
        // HasSubtype joins types, so its target is made as an ObjectType; the other three kinds
        // get an Object.
        target = TreeFixture::node(kind == "subtype" ? RoDidiNode::ObjectType : RoDidiNode::Object, user(m_next++),
                                   "Other");
        TreeFixture::reference(node, target, type);
    } else if (kind == "inverse") {
        // The reference looked for is the one from the plant down to the node, made by object()
        // above; the node is its target.
        target = m_plant;
    } else if (kind == "history") {
        type = ns0(StandardNodeIds::HasHistoricalConfiguration);
        target = TreeFixture::node(RoDidiNode::Object, user(m_next++), "HA Configuration");
        // TreeFixture::node gets no type, so the type definition is added by hand. It is what
        // marks the target as a history configuration, as its name alone would not.
        TreeFixture::reference(target, findNode(ns0(StandardNodeIds::HistoricalDataConfigurationType)),
                               ns0(StandardNodeIds::HasTypeDefinition));
        TreeFixture::reference(node, target, type);
    } else if (kind == "condition") {
        type = ns0(StandardNodeIds::HasCondition);
        target = object(m_plant, "Alarm");
        TreeFixture::reference(node, target, type);
    }
    // Opened only now, because loadedReferences() reflects what the node had when the document was
    // made.
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, node);
    UaReference* found = nullptr;
    // The list holds references in both directions, so the direction is part of the match. For
    // "inverse" the other end is the source, and a reference whose source is the node itself is
    // passed over; for the other kinds the node has to be the source.
    for (const QPointer<UaReference>& reference : node->references()) {
        const bool inverse = kind == "inverse";
        RoDidiNode* other = inverse ? reference->source().data() : reference->target().data();
        if (other == target && reference->referenceTypeId() == type && (reference->source().data() == node) != inverse)
            found = reference.data();
    }
    // Without this check a reference that was never made would go on as a null pointer into the
    // filter.
    QVERIFY(found);
    QCOMPARE(document.referenceFilterOf(node, found), expected);
    const bool shown = document.loadedReferences().contains(QPointer<UaReference>(found));
    QCOMPARE(shown, expected == 1);
}

void TestReferencesTable::newTableAndRowActivation()
{
    ReferencesModel model(DocumentFixture::userNamespace());
    // Listens to the model for the whole test and aborts the run at the first breach of the item
    // model rules, such as a row added without the proper begin and end signals.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(rowTexts(model), QStringList{"< Select Reference Type > -> < Select Target >"});
    // Column 3 is the remove column: it has an icon and a tool tip.
    const QModelIndex first = model.index(0, 3, model.rootIndex());
    QCOMPARE(model.data(first, Qt::DecorationRole).isNull(), false);
    QCOMPARE(model.data(first, Qt::ToolTipRole).toString(), QStringLiteral("Remove this reference"));
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Target")));
    ReferenceNode* row = lastRow(&model);
    // The reference type alone adds no row; the target too does.
    std::unique_ptr<QWidget> typeEditor(row->editor(0, nullptr));
    static_cast<DialogWidgetType*>(typeEditor.get())->setNodeId(ns0(StandardNodeIds::HasCondition));
    row->setModelData(typeEditor.get(), &model, model.index(0, 0, model.rootIndex()));
    QCOMPARE(model.rowCount(model.rootIndex()), 1);
    // The half-filled row already counts as a change, yet references() leaves it out, because it
    // has no target so far.
    QVERIFY(model.isModified());
    QVERIFY(model.references().isEmpty());
    // A history configuration as target makes the type HasHistoricalConfiguration.
    RoDidiNode* configuration = TreeFixture::node(RoDidiNode::Object, user(m_next++), "Config");
    TreeFixture::reference(configuration, findNode(ns0(StandardNodeIds::HistoricalDataConfigurationType)),
                           ns0(StandardNodeIds::HasTypeDefinition));
    // The chooser is built with the HasCondition type the row has at this point; the type changes
    // only when the target is written into the row.
    DialogWidgetTarget chooser(model.namespaceIndex(), row->referenceType());
    chooser.setTarget(configuration);
    row->setModelData(&chooser, &model, model.index(0, 1, model.rootIndex()));
    // With type and target both set the row is complete, and the table has added a new blank one:
    // 1 row becomes 2. That blank row does not appear in references().
    QCOMPARE(model.rowCount(model.rootIndex()), 2);
    QCOMPARE(row->referenceType()->nodeId(), ns0(StandardNodeIds::HasHistoricalConfiguration));
    QCOMPARE(model.references(), QList<ReferenceNode*>{row});
}

void TestReferencesTable::prefillFromType()
{
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* base = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "BaseTankType",
                                             ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* outside = object(m_plant, "Overheat");
    // This reference sits on the supertype and leads to an object outside the type. The row for it
    // must be inherited by the subtype and keep pointing at that very object.
    TreeFixture::reference(base, outside, ns0(StandardNodeIds::HasCondition));
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "TankType", base->nodeId());
    RoDidiNode* folder = DocumentFixture::declaration(type, RoDidiNode::Object, m_next++, "Folder",
                                                      ns0(StandardNodeIds::HasComponent),
                                                      ns0(StandardNodeIds::FolderType), mandatory);
    // An Alarm of the same name higher up: the row must find the nested one.
    DocumentFixture::declaration(type, RoDidiNode::Object, m_next++, "Alarm", ns0(StandardNodeIds::HasComponent),
                                 ns0(StandardNodeIds::BaseObjectType), ns0(StandardNodeIds::ModellingRule_Optional));
    // Mandatory inside a mandatory folder, so a new instance has this node, and the HasEventSource
    // reference to it is expected as a row.
    RoDidiNode* alarm = DocumentFixture::declaration(folder, RoDidiNode::Object, m_next++, "Alarm",
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseObjectType), mandatory);
    RoDidiNode* optional = DocumentFixture::declaration(type, RoDidiNode::Object, m_next++, "Maybe",
                                                        ns0(StandardNodeIds::HasComponent),
                                                        ns0(StandardNodeIds::BaseObjectType),
                                                        ns0(StandardNodeIds::ModellingRule_Optional));
    TreeFixture::reference(type, alarm, ns0(StandardNodeIds::HasEventSource));
    // Two references that are expected to give no row: the target of this one is only optional in
    // the type, and the next one is a GeneratesEvent reference to an event type.
    TreeFixture::reference(type, optional, ns0(StandardNodeIds::HasEventSource));
    TreeFixture::reference(type, findNode(ns0(StandardNodeIds::BaseEventType)), ns0(StandardNodeIds::GeneratesEvent));
    // A subtype loop above the type ends the filling.
    TreeFixture::subtype(type->nodeId(), base);

    // The filling starts at the type and goes up through its supertypes, so the row of TankType
    // comes before the one inherited from BaseTankType. The loop made above turns the way up into
    // a circle, and the constructor still has to return with each row once.
    ReferencesModel model(type);
    QCOMPARE(rowTexts(model), (QStringList{"HasEventSource -> Alarm", "HasCondition -> Overheat",
                                           "< Select Reference Type > -> < Select Target >"}));
    // A target inside the type gets a row that holds a browse path, since the instance will have
    // its own node in that place.
    auto* browse = dynamic_cast<ReferenceNodeBrowsePath*>(model.childNodes().first());
    QVERIFY(browse);
    QCOMPARE(browse->target(), alarm);
    // The path starts below the type and has two steps, Folder and then Alarm. A path of Alarm
    // alone would lead to the optional one directly below the type.
    QCOMPARE(browse->browsePath(), (QList<UaQualifiedName>{folder->browseName(), alarm->browseName()}));
    // The value 1 is Qt::ItemIsSelectable alone: the cell is neither enabled nor editable.
    QCOMPARE(int(browse->flags(model.index(0, 0, model.rootIndex()))), 1);
    QCOMPARE(model.references().size(), 2);
}

void TestReferencesTable::unchangedTableChangesNothing()
{
    RoDidiNode* node = object(m_plant, "Quiet");
    TreeFixture::reference(node, object(m_plant, "Watched"), ns0(StandardNodeIds::HasCondition));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, node);
    QCOMPARE(document.loadedReferences().size(), 1);
    // Taken after the document is open, so that only the effect of applying the table can show up
    // as a difference.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    // Set by hand with no row edited, so that the empty result has to come from comparing the rows
    // with the references and not from an unmodified table.
    document.referencesModel()->setModified(true);
    QList<quint16> namespaces;
    document.applyReferencesTable(namespaces);
    QVERIFY(namespaces.isEmpty());
    QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
}

void TestReferencesTable::editedTargetReplacesTheReference()
{
    RoDidiNode* node = object(m_plant, "Changing");
    RoDidiNode* first = object(m_plant, "First");
    RoDidiNode* second = object(m_plant, "Second");
    TreeFixture::reference(node, first, ns0(StandardNodeIds::HasCondition));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, node);
    // The loaded reference comes first and the blank row after it.
    auto* row = dynamic_cast<ReferenceNode*>(document.referencesModel()->childNodes().first());
    // The row is cleared and filled again in place, so applying it has to remove the reference to
    // First as well as add the one to Second.
    setRow(document.referencesModel(), row, ns0(StandardNodeIds::HasCondition), second);
    QVERIFY(document.isModified());
    // Goes through the whole document and not just the table, which is why the reloaded references
    // and the cleared modified flag can be checked afterwards.
    document.accept();
    QCOMPARE(ModelQueries::targets(node, ns0(StandardNodeIds::HasCondition)), QList<RoDidiNode*>{second});
    QCOMPARE(document.loadedReferences().size(), 1);
    QVERIFY(!document.referencesModel()->isModified());
}

void TestReferencesTable::lockedDeletionIsRefusedAndShown()
{
    // Source and target live in two namespaces of their own, so that each end of the reference can
    // be locked by itself.
    const quint16 a = quint16(addNamespace("urn:test:references:a"));
    const quint16 b = quint16(addNamespace("urn:test:references:b"));
    RoDidiNode* source = TreeFixture::node(RoDidiNode::Object, UaNodeId(m_next++, a), "LockedSource");
    RoDidiNode* target = TreeFixture::node(RoDidiNode::Object, UaNodeId(m_next++, b), "LockedTarget");
    TreeFixture::reference(source, target, ns0(StandardNodeIds::HasCondition));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, source);
    ModelLocking* locking = ModelLocking::instance();
    // The locks come after the reference is made and the table is loaded, so that only the
    // deletion meets them. Both ends are locked here; deletionIntoALockedModel locks just the
    // target, and there the deletion succeeds.
    QVERIFY(locking->lock(a));
    QVERIFY(locking->lock(b));
    AbstractNodeDocumentModel* table = document.referencesModel();
    table->removeNode(table->indexOfItem(table->childNodes().first()));
    // Started right before the table is applied, so that the expected warning is the only line in
    // it.
    TraceCapture trace;
    QList<quint16> namespaces;
    document.applyReferencesTable(namespaces);
    QCOMPARE(trace.lines(1), QStringList{"Warning: Could not delete reference from LockedSource to LockedTarget "
                                         "because models are locked"});
    // The refusal leaves the model as it was and reports no namespace as changed.
    QCOMPARE(ModelQueries::targets(source, ns0(StandardNodeIds::HasCondition)), QList<RoDidiNode*>{target});
    QVERIFY(namespaces.isEmpty());
    // The table shows the reference again.
    QCOMPARE(rowTexts(*qobject_cast<ReferencesModel*>(document.referencesModel())).first(),
             QStringLiteral("HasCondition -> LockedTarget"));
    // ModelLocking is one instance for the whole process, so a lock left on would reach into the
    // tests that follow.
    QVERIFY(locking->unlock(a));
    QVERIFY(locking->unlock(b));
}

void TestReferencesTable::deletionIntoALockedModel()
{
    // Only the target's model is locked. The source lies in the user namespace, which stays open,
    // and that is enough for the reference to be deleted.
    const quint16 locked = quint16(addNamespace("urn:test:references:locked"));
    RoDidiNode* node = object(m_plant, "Editable");
    RoDidiNode* target = TreeFixture::node(RoDidiNode::Object, UaNodeId(m_next++, locked), "Far");
    TreeFixture::reference(node, target, ns0(StandardNodeIds::HasCondition));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, node);
    QVERIFY(ModelLocking::instance()->lock(locked));
    AbstractNodeDocumentModel* table = document.referencesModel();
    table->removeNode(table->indexOfItem(table->childNodes().first()));
    QList<quint16> namespaces;
    document.applyReferencesTable(namespaces);
    QVERIFY(ModelQueries::targets(node, ns0(StandardNodeIds::HasCondition)).isEmpty());
    // One namespace is reported, the higher index of the two ends: with the user namespace at 2
    // and the locked one at 4, the list would be just 4.
    QCOMPARE(namespaces, QList<quint16>{qMax(locked, DocumentFixture::userNamespace())});
    QVERIFY(ModelLocking::instance()->unlock(locked));
}

void TestReferencesTable::loopIsRefused()
{
    RoDidiNode* top = object(m_plant, "Top");
    // Top already holds Below by HasComponent, so a HasComponent reference from Below back to Top
    // would close a circle.
    RoDidiNode* below = object(top, "Below");
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, below);
    // Fills the blank row at the end, which is the way a user adds a reference, so the refusal is
    // tested on a new row and not on a changed one.
    setRow(document.referencesModel(), lastRow(document.referencesModel()), ns0(StandardNodeIds::HasComponent), top);
    TraceCapture trace;
    QList<quint16> namespaces;
    document.applyReferencesTable(namespaces);
    QCOMPARE(trace.lines(1),
             QStringList{"Ignoring reference from Below to Top. This reference would create a loop."});
    QVERIFY(ModelQueries::targets(below, ns0(StandardNodeIds::HasComponent)).isEmpty());
    QVERIFY(namespaces.isEmpty());
}

void TestReferencesTable::browsePathRowsAtAccept()
{
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "BoilerType",
                                             ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* burner = DocumentFixture::declaration(type, RoDidiNode::Object, m_next++, "Burner",
                                                      ns0(StandardNodeIds::HasComponent),
                                                      ns0(StandardNodeIds::BaseObjectType), mandatory);
    // Source and target both belong to the type, so ReferencesModel(type) makes a browse path row
    // for this reference, with Burner as its single step.
    TreeFixture::reference(type, burner, ns0(StandardNodeIds::HasEventSource));
    // Makes an instance of BoilerType below the plant. The fixture does not create the children
    // the type declares, so Burner exists only when it is asked for.
    const auto instance = [&](const QString& name, bool withBurner) {
        RoDidiNode* node = TreeFixture::child(m_plant, RoDidiNode::Object, user(m_next++), name,
                                              ns0(StandardNodeIds::Organizes), type->nodeId());
        if (withBurner)
            object(node, "Burner");
        return node;
    };
    for (bool withBurner : {true, false}) {
        RoDidiNode* boiler = instance(withBurner ? "Boiler" : "Empty", withBurner);
        ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, boiler);
        // Puts the table pre-filled from the type in place of the one loaded from the node. Its
        // row still names the declaration in the type; the matching node of the instance is looked
        // up when the table is applied.
        document.setReferencesModel(new ReferencesModel(type));
        // A pre-filled table has had no edit by a user, so the flag is set by hand before it is
        // applied.
        document.referencesModel()->setModified(true);
        TraceCapture trace(0);
        QList<quint16> namespaces;
        document.applyReferencesTable(namespaces);
        const QList<RoDidiNode*> sources = ModelQueries::targets(boiler, ns0(StandardNodeIds::HasEventSource));
        if (withBurner) {
            // The type and the instance both have a node named Burner. The reference has to end at
            // the one below the instance, since pointing at the declaration would tie the instance
            // to a node of its type.
            QCOMPARE(sources, QList<RoDidiNode*>{ModelQueries::child(boiler, "Burner")});
            QVERIFY(trace.lines(0).isEmpty());
        } else {
            // Nothing below the instance answers the path: no reference at all.
            QVERIFY(sources.isEmpty());
            QCOMPARE(trace.lines(0).size(), 1);
        }
    }
}

// The class is declared in this source file, so its moc output has to be included here for the
// slots to be found.
QUORVELLE_TEST_MAIN(TestReferencesTable)
#include "tst_referencestable.moc"
