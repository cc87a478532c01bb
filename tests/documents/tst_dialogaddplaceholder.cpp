// The placeholder dialog with the documents' own child rows, over DI's
// <GroupIdentifier> and <ParameterIdentifier> declarations and a user
// MandatoryPlaceholder: the rows it makes for new names, the existing rows it
// changes in place and those it gives back as removed; an untouched OK gives
// nothing, also for a row whose Name is set apart from its BrowseName.

#include "addressspacecomparison.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddplaceholder.h"
#include "dialogs/placeholdermodel.h"
#include "documentfixture.h"
#include "documents/modelnodeinstance.h"
#include "documents/placeholderrows.h"
#include "modaldriver.h"
#include "placeholderfixture.h"
#include "testmain.h"
#include "widgets/fields/dialogwidgettype.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;
using namespace PlaceholderFixture;

namespace {

// Asks the fixture for the namespace index at each call instead of keeping it, so it is of use
// only while the address space is loaded.
UaNodeId di(quint32 id)
{
    return UaNodeId(id, DocumentFixture::diNamespace());
}

// Looked up anew at each call. initTestCase checks once that this node and the next two exist, and
// the tests then use the pointers without a check.
RoDidiNode* groupIdentifier()
{
    return findNode(di(6567));
}

RoDidiNode* parameterIdentifier()
{
    return findNode(di(6017));
}

RoDidiNode* functionalGroupType()
{
    return findNode(di(1005));
}

// Holds the rows a dialog hands out and deletes the added ones at the end, since those are new and
// pass to the caller. The modified and removed lists point at rows the test itself owns and are
// left alone; deleting them here would free them a second time.
struct Results
{
    // For tests that ask for single lists: they fill the members themselves, and rows put into
    // added are still deleted.
    Results() = default;
    // All three lists of the accepted dialog, as the document reads them.
    explicit Results(DialogAddPlaceholder& dialog)
    {
        dialog.addedNodes(added);
        dialog.modifiedNodes(modified);
        dialog.removedNodes(removed);
    }
    QList<AbstractModelNode*> added;
    QList<AbstractModelNode*> modified;
    QList<AbstractModelNode*> removed;
    ~Results() { qDeleteAll(added); }
};

// Stops a debug build right where the fixture made no row, before a unique_ptr takes the pointer;
// otherwise it passes the pointer through unchanged.
ModelNodeInstance* row(ModelNodeInstance* made)
{
    Q_ASSERT(made);
    return made;
}

// An entry of another kind becomes "?", so the length and order of the list still match the rows.
QStringList names(const QList<AbstractModelNode*>& rows)
{
    QStringList result;
    for (const AbstractModelNode* entry : rows) {
        const auto* child = dynamic_cast<const ModelNodeInstance*>(entry);
        result.append(child ? child->browseName().name() : QStringLiteral("?"));
    }
    return result;
}

} // namespace

class TestDialogAddPlaceholder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void untouchedOkGivesNothing();
    void tablesStartWithTheRows();
    void renamedAndRetyped();
    void removed();
    void added();
    void addedVariableTakesTheDeclarationsDataType();
    void mandatoryPlaceholderKeepsOneRow();
    void rejectedChangesNothing();
    void typesInASubtypeLoop();
    void rowGoneBeforeTheResults();

private:
    DeclarationMap placeholders() const;
    QMap<UaQualifiedName, QList<AbstractModelNode*>> existing() const;

    // The document's rows of <GroupIdentifier>: Motor, and Pump 1 whose
    // Name (Pump_1) is set apart from its BrowseName.
    std::unique_ptr<ModelNodeInstance> m_motor;
    // Owned by the test and made anew for each test function; the dialog and the result lists only
    // borrow the pointers.
    std::unique_ptr<ModelNodeInstance> m_pump;
    RoDidiNode* m_sensorType = nullptr;
    // Set once in initTestCase and shared by the tests, unlike the two rows. The <Reading>
    // declaration is the third placeholder in the map from placeholders().
    RoDidiNode* m_reading = nullptr;
};

void TestDialogAddPlaceholder::initTestCase()
{
    QVERIFY(DocumentFixture::load(true));
    // The tests dereference these nodes without checking, so a missing one has to end the run
    // here.
    QVERIFY(groupIdentifier() && parameterIdentifier() && functionalGroupType());
    // A user MandatoryPlaceholder that narrows its DataType.
    m_sensorType = DocumentFixture::type(RoDidiNode::ObjectType, 100, QStringLiteral("SensorType"),
                                         ns0(StandardNodeIds::BaseObjectType));
    m_reading = DocumentFixture::declaration(m_sensorType, RoDidiNode::Variable, 101, QStringLiteral("<Reading>"),
                                             ns0(StandardNodeIds::HasComponent),
                                             ns0(StandardNodeIds::BaseDataVariableType),
                                             ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder));
    // The variable type alone would not give Double. addedVariableTakesTheDeclarationsDataType
    // expects this type and the rank below back on a new row, which shows that they come from the
    // declaration.
    m_reading->setDataType(ns0(StandardNodeIds::Double));
    m_reading->setValueRank(-1);
}

void TestDialogAddPlaceholder::cleanupTestCase()
{
    DocumentFixture::unload();
}

// Qt Test calls this before each test function, so renames and retypes made by one test do not
// reach the next.
void TestDialogAddPlaceholder::init()
{
    const UaNodeId rule = ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
    m_motor.reset(row(makePlaceholderInstance(groupIdentifier(), rule, functionalGroupType(), QStringLiteral("Motor"))));
    m_pump.reset(row(makePlaceholderInstance(groupIdentifier(), rule, functionalGroupType(), QStringLiteral("Pump_1"))));
    // Only the BrowseName changes here; the check below makes sure that the Name did not follow.
    // Without that difference the tests could not notice a dialog that derives the Name again from
    // an unchanged BrowseName.
    m_pump->setBrowseName(UaQualifiedName(QStringLiteral("Pump 1"), DocumentFixture::userNamespace()));
    QCOMPARE(m_pump->name(), QStringLiteral("Pump_1"));
}

// Runs after each test function, so the rows are gone before the address space is unloaded. A
// reset on an empty pointer does nothing, which matters for the test that drops the rows itself.
void TestDialogAddPlaceholder::cleanup()
{
    m_motor.reset();
    m_pump.reset();
}

// The argument of the dialog: each declaration together with its modelling rule as the key, and a
// guard on the node of its type as the value. Three entries give the three tables that
// tablesStartWithTheRows counts.
DeclarationMap TestDialogAddPlaceholder::placeholders() const
{
    DeclarationMap map;
    for (RoDidiNode* declaration : {groupIdentifier(), parameterIdentifier(), m_reading}) {
        map.insert(PlaceholderDeclaration(declaration, declaration->modellingRuleId()),
                   guardOf(findNode(declaration->typeDefinitionId())));
    }
    return map;
}

// Keyed by the BrowseName of the placeholder. The list order sets the lines of the table, Motor at
// 0 and Pump 1 at 1, and the tests rely on these numbers. The other two placeholders have no entry
// and start without rows.
QMap<UaQualifiedName, QList<AbstractModelNode*>> TestDialogAddPlaceholder::existing() const
{
    return {{groupIdentifier()->browseName(), {m_motor.get(), m_pump.get()}}};
}

void TestDialogAddPlaceholder::untouchedOkGivesNothing()
{
    DialogAddPlaceholder dialog(placeholders(), existing());
    dialog.accept();
    const Results results(dialog);
    QVERIFY(results.added.isEmpty());
    QVERIFY(results.modified.isEmpty());
    QVERIFY(results.removed.isEmpty());
    // Empty result lists alone would not show a row that was altered without being reported, so
    // both names are compared as well.
    QCOMPARE(m_pump->name(), QStringLiteral("Pump_1"));
    QCOMPARE(m_pump->browseName().name(), QStringLiteral("Pump 1"));

    // The caller's map as the type's placeholders give it.
    DialogAddPlaceholder device(collectDeclarationChildren(findNode(di(1002))), existing());
    QCOMPARE(device.views().size(), 2);
    device.accept();
    const Results more(device);
    QVERIFY(more.added.isEmpty() && more.modified.isEmpty() && more.removed.isEmpty());
}

void TestDialogAddPlaceholder::tablesStartWithTheRows()
{
    DialogAddPlaceholder dialog(placeholders(), existing());
    QCOMPARE(dialog.views().size(), 3);
    PlaceHolderModel* groups = dialog.model(groupIdentifier()->browseName());
    // Two existing rows plus the trailing line for a new name. A placeholder without rows has that
    // line alone, hence the count of 1 at the end.
    QCOMPARE(groups->childCount(), 3);
    QCOMPARE(cell(*groups, 0, 0).data().toString(), QStringLiteral("Motor"));
    // Column 0 shows the BrowseName "Pump 1", not the Name "Pump_1"; column 1 shows the name of
    // the type.
    QCOMPARE(cell(*groups, 1, 0).data().toString(), QStringLiteral("Pump 1"));
    QCOMPARE(cell(*groups, 1, 1).data().toString(), QStringLiteral("FunctionalGroupType"));
    QCOMPARE(cell(*groups, 2, 0).data().toString(), QStringLiteral("< Add Name >"));
    QCOMPARE(dialog.model(parameterIdentifier()->browseName())->childCount(), 1);
}

void TestDialogAddPlaceholder::renamedAndRetyped()
{
    // The new type is a subtype of the one the placeholder names, so a line of <GroupIdentifier>
    // may take it.
    RoDidiNode* special = DocumentFixture::type(RoDidiNode::ObjectType, 110, QStringLiteral("SpecialGroupType"),
                                                functionalGroupType()->nodeId());
    DialogAddPlaceholder dialog(placeholders(), existing());
    PlaceHolderModel* groups = dialog.model(groupIdentifier()->browseName());
    typeName(*groups, 0, QStringLiteral("Motor A"));
    chooseType(*groups, 1, special->nodeId());
    dialog.accept();
    const Results results(dialog);
    QVERIFY(results.added.isEmpty());
    QVERIFY(results.removed.isEmpty());
    // The lists hold the very pointers given in through existing(): the rows are changed in place,
    // not replaced, and come back in table order.
    QCOMPARE(results.modified, QList<AbstractModelNode*>({m_motor.get(), m_pump.get()}));
    QCOMPARE(m_motor->browseName().name(), QStringLiteral("Motor A"));
    // A typed name sets both names, with the space turned into an underscore for the Name: "Motor
    // A" gives "Motor_A".
    QCOMPARE(m_motor->name(), QStringLiteral("Motor_A"));
    QCOMPARE(m_motor->typeDefinition(), functionalGroupType()->nodeId());
    QCOMPARE(m_pump->typeDefinition(), special->nodeId());
    // Retyped only: its names stay as they were.
    QCOMPARE(m_pump->name(), QStringLiteral("Pump_1"));
    QCOMPARE(m_pump->browseName().name(), QStringLiteral("Pump 1"));
}

void TestDialogAddPlaceholder::removed()
{
    DialogAddPlaceholder dialog(placeholders(), existing());
    PlaceHolderModel* groups = dialog.model(groupIdentifier()->browseName());
    // One by the delete icon, one emptied by editing.
    dialog.sltClicked(cell(*groups, 0, 3));
    typeName(*groups, 1, QString());
    dialog.accept();
    const Results results(dialog);
    QVERIFY(results.added.isEmpty());
    QVERIFY(results.modified.isEmpty());
    // Both ways of removing give the same result. The rows are only reported; they still exist and
    // belong to the test.
    QCOMPARE(results.removed, QList<AbstractModelNode*>({m_motor.get(), m_pump.get()}));
}

void TestDialogAddPlaceholder::added()
{
    DialogAddPlaceholder dialog(placeholders(), existing());
    PlaceHolderModel* groups = dialog.model(groupIdentifier()->browseName());
    // The add icon on Motor while a line Motor2 is there gives Motor3, above
    // the trailing line and below every existing row.
    typeName(*groups, 2, QStringLiteral("Motor2"));
    // Column 2 is the add icon. The number counts on from the name of the clicked line until it is
    // free: Motor2 is taken, so Motor3 it is.
    dialog.sltClicked(cell(*groups, 0, 2));
    QCOMPARE(cell(*groups, 3, 0).data().toString(), QStringLiteral("Motor3"));
    QCOMPARE(cell(*groups, 4, 0).data().toString(), QStringLiteral("< Add Name >"));
    dialog.accept();
    const Results results(dialog);
    QCOMPARE(names(results.added), QStringList({"Motor2", "Motor3"}));
    QVERIFY(results.modified.isEmpty() && results.removed.isEmpty());
    auto* made = dynamic_cast<ModelNodeInstance*>(results.added.first());
    // Nothing but a name was entered, so class, type, rule and reference type must all come from
    // the placeholder declaration, and the new row must already be selected.
    QCOMPARE(made->nodeClass(), int(RoDidiNode::Object));
    QCOMPARE(made->typeDefinition(), functionalGroupType()->nodeId());
    QCOMPARE(made->modellingRule(), ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
    QCOMPARE(made->instanceNode().data(), groupIdentifier());
    QCOMPARE(made->referenceType(), ns0(StandardNodeIds::HasComponent));
    QVERIFY(made->selected());
}

void TestDialogAddPlaceholder::addedVariableTakesTheDeclarationsDataType()
{
    DialogAddPlaceholder dialog(placeholders(), existing());
    PlaceHolderModel* readings = dialog.model(m_reading->browseName());
    typeName(*readings, 0, QStringLiteral("Temperature"));
    PlaceHolderModel* parameters = dialog.model(parameterIdentifier()->browseName());
    typeName(*parameters, 0, QStringLiteral("Level"));
    dialog.accept();
    Results results;
    dialog.addedNodes(results.added);
    QCOMPARE(results.added.size(), 2);
    for (AbstractModelNode* entry : std::as_const(results.added)) {
        auto* made = dynamic_cast<ModelNodeInstance*>(entry);
        QCOMPARE(made->nodeClass(), int(RoDidiNode::Variable));
        // Told apart by name rather than by position, because the order of the two rows depends on
        // how the map sorts the placeholders.
        if (made->browseName().name() == QLatin1String("Temperature")) {
            QCOMPARE(made->dataType(), ns0(StandardNodeIds::Double));
            QCOMPARE(made->valueRank(), -1);
            QCOMPARE(made->modellingRule(), ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder));
        } else {
            QCOMPARE(made->browseName().name(), QStringLiteral("Level"));
            QCOMPARE(made->instanceNode().data(), parameterIdentifier());
        }
    }
}

void TestDialogAddPlaceholder::mandatoryPlaceholderKeepsOneRow()
{
    // Declared before the dialog and so destroyed after it, which keeps the borrowed row alive for
    // as long as the dialog exists.
    std::unique_ptr<ModelNodeInstance> only(row(makePlaceholderInstance(
        m_reading, ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder),
        findNode(ns0(StandardNodeIds::BaseDataVariableType)), QStringLiteral("Temperature"))));
    DialogAddPlaceholder dialog(placeholders(), {{m_reading->browseName(), {only.get()}}});
    PlaceHolderModel* readings = dialog.model(m_reading->browseName());
    // With a single row left for a MandatoryPlaceholder the delete cell is disabled.
    QVERIFY(!(readings->flags(cell(*readings, 0, 3)) & Qt::ItemIsEnabled));
    // Calling the slot directly passes by the view, which would not offer a disabled cell. The row
    // has to stay even then, so the flag cannot be the only thing that guards it.
    dialog.sltClicked(cell(*readings, 0, 3));
    dialog.accept();
    Results results;
    dialog.removedNodes(results.removed);
    QVERIFY(results.removed.isEmpty());
}

void TestDialogAddPlaceholder::rejectedChangesNothing()
{
    // Taken once before the three runs and compared once after them, so a change left by any of
    // the runs shows up as a difference.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    for (int way = 0; way < 3; ++way) {
        DialogAddPlaceholder dialog(placeholders(), existing());
        // Has to exist before exec(), which blocks until the dialog is closed; the driver is what
        // leaves it, in one of three ways. ran() then proves that the driver did act.
        ModalDriver driver(ModalDriver::leave(way));
        PlaceHolderModel* groups = dialog.model(groupIdentifier()->browseName());
        // The edit is made so that there is something to lose: a rejected dialog without changes
        // would prove nothing.
        typeName(*groups, 0, QStringLiteral("Changed"));
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(driver.ran());
        // The document reads nothing after a rejected run; its rows are as
        // they were.
        QCOMPARE(m_motor->browseName().name(), QStringLiteral("Motor"));
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogAddPlaceholder::typesInASubtypeLoop()
{
    // LoopAType and LoopBType, each the other's subtype, and a placeholder
    // typed LoopAType: a line's type check ends, a type of the loop is taken
    // and one outside it leaves the line as it was.
    RoDidiNode* loopA = DocumentFixture::type(RoDidiNode::ObjectType, 120, QStringLiteral("LoopAType"),
                                              ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* loopB =
        DocumentFixture::type(RoDidiNode::ObjectType, 121, QStringLiteral("LoopBType"), loopA->nodeId());
    // type() has already made LoopBType a subtype of LoopAType; this reference adds the opposite
    // direction and closes the loop.
    loopB->addForwardReference(loopA->nodeId(), ns0(StandardNodeIds::HasSubtype));
    RoDidiNode* holder = DocumentFixture::type(RoDidiNode::ObjectType, 122, QStringLiteral("HolderType"),
                                               ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* looped = DocumentFixture::declaration(holder, RoDidiNode::Object, 123, QStringLiteral("<Looped>"),
                                                      ns0(StandardNodeIds::HasComponent), loopA->nodeId(),
                                                      ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
    DeclarationMap map;
    map.insert(PlaceholderDeclaration(looped, looped->modellingRuleId()), guardOf(loopA));
    DialogAddPlaceholder dialog(map, {});
    PlaceHolderModel* lines = dialog.model(looped->browseName());
    typeName(*lines, 0, QStringLiteral("First"));
    chooseType(*lines, 0, loopB->nodeId());
    typeName(*lines, 1, QStringLiteral("Second"));
    chooseType(*lines, 1, ns0(StandardNodeIds::FolderType));
    dialog.accept();
    Results results;
    dialog.addedNodes(results.added);
    QCOMPARE(names(results.added), QStringList({"First", "Second"}));
    QCOMPARE(dynamic_cast<ModelNodeInstance*>(results.added.at(0))->typeDefinition(), loopB->nodeId());
    // FolderType lies outside the loop, so the choice is refused and the line keeps LoopAType; it
    // is still added under its name.
    QCOMPARE(dynamic_cast<ModelNodeInstance*>(results.added.at(1))->typeDefinition(), loopA->nodeId());
}

// Leaves a rename open on Motor and a delete on Pump 1, then destroys both rows before the dialog
// is accepted. The dialog must notice that they are gone and leave them out of both lists; writing
// the new name or returning the old pointer would touch freed memory.
void TestDialogAddPlaceholder::rowGoneBeforeTheResults()
{
    DialogAddPlaceholder dialog(placeholders(), existing());
    PlaceHolderModel* groups = dialog.model(groupIdentifier()->browseName());
    typeName(*groups, 0, QStringLiteral("Renamed"));
    dialog.sltClicked(cell(*groups, 1, 3));
    m_motor.reset();
    m_pump.reset();
    dialog.accept();
    Results results;
    dialog.modifiedNodes(results.modified);
    dialog.removedNodes(results.removed);
    QVERIFY(results.modified.isEmpty());
    QVERIFY(results.removed.isEmpty());
}

QUORVELLE_TEST_MAIN(TestDialogAddPlaceholder)
#include "tst_dialogaddplaceholder.moc"
