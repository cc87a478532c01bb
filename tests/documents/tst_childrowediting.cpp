/*
 * Checks how a document's child table reacts to its user: the flags, editors and data it gives per
 * cell and what it does when a row is activated, renamed or removed. One pump type and one
 * instance of it are built once and shared by the tests, while each test makes its own model and
 * rows. Edits mostly run through a real view and delegate, so a change takes the same path from
 * editor to model as in a document. Model locks are global state and outlive a test, which is why
 * they are released before the next one starts.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "documents/argumentnode.h"
#include "documents/dialogwidgetnodeclassproperty.h"
#include "documents/modelnode.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"
#include "documents/propertynode.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "views/abstractnodedelegate.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"

#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QIcon>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// The flags of the eight cells of a row as numbers, for one table line.
QList<int> cellFlags(const QAbstractItemModel& model, const QModelIndex& row)
{
    // Gives flags(row, 0) to flags(row, 7) in column order, so position n in an expected list is
    // column n. Any column of the row may be passed in, as sibling() finds the others.
    QList<int> flags;
    for (int column = 0; column < 8; ++column)
        flags.append(int(model.flags(row.sibling(row.row(), column))));
    return flags;
}

QStringList comboTexts(const QComboBox* combo)
{
    // Keeps the order of the combo box, so comparing the result also pins the order in which the
    // classes are offered.
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// A table with a view and a child delegate, the way documents show it.
struct Table
{
    // The model is set before the root index because an index means nothing to the view until it
    // shows that model. The delegate gets the view as its parent and is deleted with it.
    explicit Table(NodeDocumentModel* m) : model(m)
    {
        view.setModel(model);
        view.setRootIndex(model->rootIndex());
        view.expand(model->rootIndex());
        delegate = new ChildDelegate(true, &view);
    }
    // Looks the index up again on each call. Callers ask for it anew after rows were inserted or
    // removed instead of keeping an old one.
    QModelIndex row(int r, int column = 0) const { return model->index(r, column, model->rootIndex()); }
    // An edit as the delegate makes it: editor made, loaded, changed, stored.
    template<typename Editor, typename Change>
    void edit(const QModelIndex& index, Change change)
    {
        // Runs the four delegate steps in the order a view does: create, load, change, store.
        // Loading before the change matters, since a test can then see what the editor offers at
        // the start. A QVERIFY that fails here returns from this helper only, and the calling test
        // carries on with its own checks.
        QWidget* editor = delegate->createEditor(view.viewport(), QStyleOptionViewItem(), index);
        QVERIFY(editor);
        delegate->setEditorData(editor, index);
        // The cast also checks that the cell gives the kind of editor the test names. A column
        // that handed out another widget would stop here.
        auto* typed = qobject_cast<Editor*>(editor);
        QVERIFY(typed);
        change(typed);
        delegate->setModelData(editor, model, index);
        delete editor;
    }
    // Not owned. Some tests keep the model on the stack ahead of the table, others delete it at
    // the end while the view still shows it, which Qt views cope with.
    NodeDocumentModel* model;
    QTreeView view;
    ChildDelegate* delegate = nullptr;
};

} // namespace

// Editing the child table: which cells of a row are enabled and editable,
// by the row's kind, its declaration and the locks; the editors the cells
// get; activating the trailing row; and the model's own answers.
class TestChildRowEditing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once before the tests, init before each test function and each of
    // its data rows, and cleanupTestCase at the end. A slot whose name ends in _data fills the
    // table for the slot of the same name without that ending.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void flagMatrix_data();
    void flagMatrix();
    void lockedModels();
    void lastMandatoryPlaceholderStays();
    void nodeClassEditorOffersTheParentsClasses_data();
    void nodeClassEditorOffersTheParentsClasses();
    void nodeClassChangeGivesTheClassesType_data();
    void nodeClassChangeGivesTheClassesType();
    void activationCopiesTheRowAbove();
    void activationInABaseModelUsesTheCurrentNamespace();
    void placeholderRuleBracketsTheName();
    void browseNameOfAnExistingChildRenames();
    void argumentRowsThroughTheDelegate();
    void cellData();
    void findExistingChildFollowsSupertypes();
    void removingTheLastPlaceholderHolder();

private:
    // Nodes made in initTestCase and read by the tests. Tests that need further types add them
    // under numbers of their own (1100, 1200 to 1203), as 1000 to 1003 and 2000 to 2002 are taken
    // here.
    RoDidiNode* m_type = nullptr;
    RoDidiNode* m_mandatoryChild = nullptr;
    RoDidiNode* m_optionalChild = nullptr;
    RoDidiNode* m_placeholder = nullptr;
};

void TestChildRowEditing::initTestCase()
{
    // A failure in this slot makes Qt Test skip the test functions, so none of them runs against a
    // half built fixture.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    // The type gets three declarations with three different rules, Mandatory, Optional and
    // MandatoryPlaceholder, since the rule decides which cells of a child row are open.
    m_type = DocumentFixture::type(RoDidiNode::ObjectType, 1000, QStringLiteral("PumpType"),
                                   ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* motor = DocumentFixture::declaration(m_type, RoDidiNode::Object, 1001, QStringLiteral("Motor"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseObjectType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    RoDidiNode* status = DocumentFixture::declaration(m_type, RoDidiNode::Variable, 1002, QStringLiteral("Status"),
                                                      ns0(StandardNodeIds::HasComponent),
                                                      ns0(StandardNodeIds::BaseDataVariableType),
                                                      ns0(StandardNodeIds::ModellingRule_Optional));
    // Kept in a member because two tests load instance rows from it. It is a FolderType object,
    // and the removal test gives its second row the same type to make the two compatible.
    m_placeholder = DocumentFixture::declaration(m_type, RoDidiNode::Object, 1003, QStringLiteral("<Stage>"),
                                                 ns0(StandardNodeIds::HasComponent),
                                                 ns0(StandardNodeIds::FolderType),
                                                 ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder));
    // An instance of the type whose children come from the declarations.
    RoDidiNode* pump = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Object, user(2000),
                                          QStringLiteral("Pump1"), ns0(StandardNodeIds::Organizes), m_type->nodeId());
    // The child itself gets no modelling rule here. What marks it as mandatory is the link to the
    // Motor declaration set below.
    m_mandatoryChild = TreeFixture::child(pump, RoDidiNode::Object, user(2001), QStringLiteral("Motor"),
                                          ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    m_mandatoryChild->setModelParent(pump);
    m_mandatoryChild->setInstanceDeclaration(motor);
    // A Variable, unlike the Motor object, so the rows made from it also open column 4, which
    // stays closed for Objects.
    m_optionalChild = TreeFixture::child(pump, RoDidiNode::Variable, user(2002), QStringLiteral("Status"),
                                         ns0(StandardNodeIds::HasComponent),
                                         ns0(StandardNodeIds::BaseDataVariableType));
    m_optionalChild->setModelParent(pump);
    m_optionalChild->setInstanceDeclaration(status);
}

void TestChildRowEditing::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestChildRowEditing::init()
{
    // Releases what an earlier test left locked. lockedModels, for example, unlocks the user's
    // model at its end but leaves urn:test:other locked, and a check that fails halfway through
    // would leave both locked.
    ModelLocking* locking = ModelLocking::instance();
    for (quint16 ns : locking->lockedModels())
        locking->unlock(ns);
}

void TestChildRowEditing::flagMatrix_data()
{
    // The kind is both the name of the data row and the key by which the test picks a constructor,
    // so a new kind needs a branch in flagMatrix too.
    QTest::addColumn<QString>("kind");
    // The flags add up: 35 is 1 + 2 + 32, a cell that can be selected, edited and used; 33 lacks
    // Editable; 32 is enabled only, as for an icon cell; 1 can be selected but is disabled; 0 has
    // none of the three.
    QTest::addColumn<QList<int>>("flags");
    // Selectable 1, Editable 2, Enabled 32.
    QTest::newRow("new Object") << "new Object" << QList<int>{35, 35, 35, 35, 0, 32, 32, 0};
    // Column 7 is the arguments icon and is on for this row alone. In exchange column 2 is closed,
    // as a Method has no type definition.
    QTest::newRow("new Method") << "new Method" << QList<int>{35, 35, 0, 35, 0, 32, 32, 32};
    QTest::newRow("new Variable") << "new Variable" << QList<int>{35, 35, 35, 35, 35, 32, 32, 0};
    // Here column 6 is 0 where the other rows have 32, and the rule in column 3 can be seen but
    // not edited (33). The optional child below has both open.
    QTest::newRow("mandatory child") << "mandatory child" << QList<int>{1, 1, 35, 33, 0, 32, 0, 0};
    QTest::newRow("optional child") << "optional child" << QList<int>{1, 1, 35, 35, 35, 32, 32, 0};
    QTest::newRow("override Variable") << "override Variable" << QList<int>{33, 33, 35, 33, 35, 32, 32, 0};
    // The 3 in column 3 is Selectable and Editable without Enabled. A cell that isn't enabled
    // can't be edited in a view, so the rule is closed here as well.
    QTest::newRow("new instance Object") << "new instance Object" << QList<int>{35, 35, 35, 3, 0, 32, 32, 0};
    QTest::newRow("loaded instance") << "loaded instance" << QList<int>{0, 0, 35, 0, 0, 32, 32, 0};
    QTest::newRow("selected instance") << "selected instance" << QList<int>{0, 1, 35, 0, 35, 32, 32, 0};
}

void TestChildRowEditing::flagMatrix()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, flags);
    const quint16 ns = DocumentFixture::userNamespace();
    // The tester watches the model from before the first insert and aborts the run at the first
    // signal or index that breaks the rules of QAbstractItemModel.
    NodeDocumentModel model(ns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ModelNode* row = nullptr;
    // Has to come before the plain "new" test: "new instance Object" starts with both prefixes and
    // would otherwise build a ModelNode instead of a ModelNodeInstance.
    if (kind.startsWith(QLatin1String("new instance"))) {
        row = new ModelNodeInstance(RoDidiNode::ObjectType, ns, true);
        row->setNodeClass(RoDidiNode::Object);
    } else if (kind.startsWith(QLatin1String("new"))) {
        row = new ModelNode(RoDidiNode::ObjectType, ns, false);
        // Only the last word is looked at. "new Object" and "new Method" match by their endings,
        // and "new Variable" is what remains.
        row->setNodeClass(kind.endsWith(QLatin1String("Object"))   ? RoDidiNode::Object
                          : kind.endsWith(QLatin1String("Method")) ? RoDidiNode::Method
                                                                   : RoDidiNode::Variable);
    } else if (kind == QLatin1String("mandatory child")) {
        row = new ModelNode(m_mandatoryChild, false);
    } else if (kind == QLatin1String("optional child")) {
        row = new ModelNode(m_optionalChild, false);
    } else if (kind == QLatin1String("override Variable")) {
        // No node stands behind this row, so its class and namespace are set by hand.
        row = new ModelNode(true);
        row->setNodeClass(RoDidiNode::Variable);
        row->setNamespaceIndex(ns);
    } else if (kind == QLatin1String("loaded instance")) {
        row = new ModelNodeInstance(m_mandatoryChild, false);
    } else {
        // Takes the one kind left, "selected instance". It differs from "loaded instance" in the
        // node as well as in the selection: an optional Variable instead of the mandatory Object.
        auto* instance = new ModelNodeInstance(m_optionalChild, false);
        instance->setSelected(true);
        row = instance;
    }
    model.insertRootChild(row, 0);
    // A trailing row after it, as in every table.
    model.insertRootChild(new ModelNode(RoDidiNode::ObjectType, ns, false), 1);
    // Compares the eight cells at once. On a mismatch QCOMPARE names the first differing index,
    // which is the column.
    QCOMPARE(cellFlags(model, model.index(0, 0, model.rootIndex())), flags);
}

void TestChildRowEditing::lockedModels()
{
    const quint16 ns = DocumentFixture::userNamespace();
    // A model made with a parent class starts with one row of its own. Inserting the Method at 0
    // moves that row to 1, where it serves as the trailing row.
    NodeDocumentModel model(RoDidiNode::ObjectType, ns, ns);
    auto* row = new ModelNode(RoDidiNode::ObjectType, ns, false);
    row->setNodeClass(RoDidiNode::Method);
    model.insertRootChild(row, 0);
    // Both indexes are taken after the last insert at root level and stay right for the rest of
    // the test, which only changes locks.
    const QModelIndex first = model.index(0, 0, model.rootIndex());
    const QModelIndex trailing = model.index(1, 0, model.rootIndex());
    // Another model that may change, so that not every model is locked.
    if (namespaceIndex(QStringLiteral("urn:test:other")) < 0)
        addNamespace(QStringLiteral("urn:test:other"));
    // The locks are switched on the singleton while the model exists, so the flags have to be
    // worked out from the current locks at each call and not kept from when the row was made.
    ModelLocking* locking = ModelLocking::instance();
    QVERIFY(locking->lock(ns));
    // Only a Method's arguments icon stays enabled: the trailing row of a
    // locked model takes no new child either.
    QVERIFY(!model.flags(first.sibling(0, 1)).testFlag(Qt::ItemIsEnabled));
    QVERIFY(!model.flags(first.sibling(0, 6)).testFlag(Qt::ItemIsEnabled));
    // Compared as a whole number to show that the icon is enabled and nothing more: neither
    // Selectable nor Editable is set.
    QCOMPARE(int(model.flags(first.sibling(0, 7))), 32);
    QVERIFY(!model.flags(trailing).testFlag(Qt::ItemIsEnabled));
    // Attribute rows of the locked row are neither enabled nor editable.
    const QModelIndex namespaceRow = model.index(3, 1, first);
    // Makes sure the right row was hit. A Method lists its two argument groups first, so
    // ReferenceType is row 2 and NamespaceIndex row 3; for an Object it would be row 1.
    QCOMPARE(model.data(namespaceRow.sibling(3, 0)).toString(), QStringLiteral("NamespaceIndex"));
    QCOMPARE(int(model.flags(namespaceRow)), 0);
    // The argument groups follow the Method row.
    QVERIFY(!model.flags(model.index(0, 0, first)).testFlag(Qt::ItemIsEnabled));
    // With every model locked nothing is enabled but the arguments icon.
    QVERIFY(locking->lock(quint16(namespaceIndex(QStringLiteral("urn:test:other")))));
    QVERIFY(locking->allModelsLocked());
    QVERIFY(!model.flags(trailing).testFlag(Qt::ItemIsEnabled));
    // The other model stays locked, yet the cells open again: for this table its own model's lock
    // counts, as long as not every model is locked.
    QVERIFY(locking->unlock(ns));
    QVERIFY(model.flags(first.sibling(0, 1)).testFlag(Qt::ItemIsEnabled));
    QVERIFY(model.flags(trailing).testFlag(Qt::ItemIsEnabled));
}

void TestChildRowEditing::lastMandatoryPlaceholderStays()
{
    const quint16 ns = DocumentFixture::userNamespace();
    // The instance variant of the model, since this rule about the last holder concerns the
    // children of an Object and not the declarations of a type.
    NodeDocumentModelInstance model(RoDidiNode::Object, ns, ns);
    const auto holder = [&] {
        // A fresh row for each call, because a row can sit in the model only once. It takes its
        // rule from the placeholder declaration, is marked as selected and gets a plain name
        // without brackets.
        auto* row = new ModelNodeInstance(false);
        row->loadFromNode(m_placeholder);
        row->setSelected(true);
        row->setName(QStringLiteral("Stage"), &model);
        return row;
    };
    model.insertRootChild(holder(), 0);
    const QModelIndex first = model.index(0, 0, model.rootIndex());
    // Precondition for the flag checks below: the row really carries the placeholder rule after
    // loading and renaming.
    QCOMPARE(dynamic_cast<ModelNode*>(model.itemFromIndex(first))->modellingRule(),
             ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder));
    // With one holder cell 6 is off. As soon as a second row holds the same rule, it comes on for
    // both, as either one alone would satisfy the rule.
    QCOMPARE(int(model.flags(first.sibling(0, 6))), 0);
    // Inserted behind the first row, so the index in first still names row 0.
    model.insertRootChild(holder(), 1);
    QCOMPARE(int(model.flags(first.sibling(0, 6))), 32);
    QCOMPARE(int(model.flags(model.index(1, 6, model.rootIndex()))), 32);
    // The ModellingRule cell of an instance row is never enabled.
    QCOMPARE(int(model.flags(first.sibling(0, 3))), 0);
}

void TestChildRowEditing::nodeClassEditorOffersTheParentsClasses_data()
{
    // The number is the class of the parent, not of the row being edited. It decides which classes
    // a child may have.
    QTest::addColumn<int>("parentClass");
    QTest::addColumn<QStringList>("entries");
    // In the order the combo box shows them, with NoSelection last. An Object or ObjectType offers
    // the full list, a Variable or VariableType only Variable, and a Method no class at all.
    const QStringList all{"Object", "Variable", "Method", "NoSelection"};
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << all;
    QTest::newRow("Object") << int(RoDidiNode::Object) << all;
    QTest::newRow("VariableType") << int(RoDidiNode::VariableType) << QStringList{"Variable", "NoSelection"};
    QTest::newRow("Variable") << int(RoDidiNode::Variable) << QStringList{"Variable", "NoSelection"};
    QTest::newRow("Method") << int(RoDidiNode::Method) << QStringList{"NoSelection"};
}

void TestChildRowEditing::nodeClassEditorOffersTheParentsClasses()
{
    QFETCH(int, parentClass);
    QFETCH(QStringList, entries);
    DialogWidgetNodeClassProperty editor(parentClass);
    QCOMPARE(comboTexts(editor.comboBox()), entries);
    // DataType is in none of the lists. Asking for it leaves the box with no current entry (-1)
    // and reports class 0, instead of keeping the entry chosen before.
    editor.selectByData(RoDidiNode::DataType);
    QCOMPARE(editor.comboBox()->currentIndex(), -1);
    QCOMPARE(editor.selectedNodeClass(), 0);
    // Class 0 has an entry of its own, so unlike an unknown class it selects NoSelection and not
    // -1.
    editor.setNodeClass(RoDidiNode::NodeClass(0));
    QCOMPARE(editor.comboBox()->currentText(), QStringLiteral("NoSelection"));

    // The rest doesn't depend on the offered entries, so it runs for one data row only.
    if (parentClass != RoDidiNode::ObjectType)
        return;
    // A property row opens with Variable chosen.
    NodeDocumentModel model(DocumentFixture::userNamespace());
    auto* property = new ModelNode(parentClass, DocumentFixture::userNamespace(), false);
    model.insertRootChild(property, 0);
    property->setNodeClass(RoDidiNode::Variable);
    property->setTypeDefinition(ns0(StandardNodeIds::PropertyType));
    // Made with no parent widget, so nothing else would delete the editor; the scoped pointer
    // does, even when a check below returns early.
    QScopedPointer<QWidget> cell(property->editor(0, nullptr));
    property->setEditorData(cell.data(), model.index(0, 0, model.rootIndex()));
    QCOMPARE(qobject_cast<DialogWidgetNodeClassProperty*>(cell.data())->selectedNodeClass(),
             int(RoDidiNode::Variable));
}

void TestChildRowEditing::nodeClassChangeGivesTheClassesType_data()
{
    QTest::addColumn<int>("from");
    // 0 stands for no type, as a Method has none; the test then leaves the type alone.
    QTest::addColumn<quint32>("fromType");
    QTest::addColumn<int>("to");
    QTest::addColumn<quint32>("toType");
    QTest::newRow("Method to Object") << int(RoDidiNode::Method) << 0u << int(RoDidiNode::Object)
                                      << quint32(StandardNodeIds::BaseObjectType);
    QTest::newRow("Method to Variable") << int(RoDidiNode::Method) << 0u << int(RoDidiNode::Variable)
                                        << quint32(StandardNodeIds::BaseDataVariableType);
    // PropertyType is a type for Variables and can't stay on an Object, so the change falls back
    // to BaseObjectType.
    QTest::newRow("property to Object") << int(RoDidiNode::Variable) << quint32(StandardNodeIds::PropertyType)
                                        << int(RoDidiNode::Object) << quint32(StandardNodeIds::BaseObjectType);
    // FolderType is used because it isn't the default of its class. The next row keeps it for an
    // unchanged class, which a reset to BaseObjectType would give away.
    QTest::newRow("Object to Variable") << int(RoDidiNode::Object) << quint32(StandardNodeIds::FolderType)
                                        << int(RoDidiNode::Variable)
                                        << quint32(StandardNodeIds::BaseDataVariableType);
    // The same class again keeps the row's type.
    QTest::newRow("Object to Object") << int(RoDidiNode::Object) << quint32(StandardNodeIds::FolderType)
                                      << int(RoDidiNode::Object) << quint32(StandardNodeIds::FolderType);
}

void TestChildRowEditing::nodeClassChangeGivesTheClassesType()
{
    QFETCH(int, from);
    QFETCH(quint32, fromType);
    QFETCH(int, to);
    QFETCH(quint32, toType);
    const quint16 ns = DocumentFixture::userNamespace();
    auto* model = new NodeDocumentModel(RoDidiNode::ObjectType, ns, ns);
    Table table(model);
    // The starting class also goes through the editor, so the row is activated as a user would do
    // it and the second edit meets a row already in use.
    table.edit<DialogWidgetNodeClassProperty>(table.row(0), [from](auto* e) { e->selectByData(from); });
    auto* row = dynamic_cast<ModelNode*>(model->itemFromIndex(table.row(0)));
    QVERIFY(row);
    if (fromType)
        row->setTypeDefinition(ns0(fromType));
    // The first edit and the type have marked the model as modified. Clearing the mark here lets
    // the last check see the second edit alone.
    model->setModified(false);
    table.edit<DialogWidgetNodeClassProperty>(table.row(0), [to](auto* e) { e->selectByData(to); });
    QCOMPARE(row->nodeClass(), to);
    QCOMPARE(row->typeDefinition(), ns0(toType));
    // Storing the class the row already has must not mark the document as changed, so Object to
    // Object expects false.
    QCOMPARE(model->isModified(), from != to);
    delete model;
}

void TestChildRowEditing::activationCopiesTheRowAbove()
{
    const quint16 ns = DocumentFixture::userNamespace();
    auto* model = new NodeDocumentModel(RoDidiNode::ObjectType, ns, ns);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Table table(model);
    // The first row gets its class: a new trailing row comes.
    table.edit<DialogWidgetNodeClassProperty>(table.row(0), [](auto* e) { e->selectByData(RoDidiNode::Variable); });
    QCOMPARE(model->childCount(), 2);
    // A name ending in 9 shows that the counter is read as a number: the next one is Level10, not
    // Level9_2 or Level91.
    table.edit<QLineEdit>(table.row(0, 1), [](auto* e) { e->setText(QStringLiteral("Level9")); });
    table.edit<DialogWidgetType>(table.row(0, 2), [](auto* e) { e->setNodeId(ns0(StandardNodeIds::AnalogItemType)); });
    auto* above = dynamic_cast<ModelNode*>(model->itemFromIndex(table.row(0)));
    QCOMPARE(above->name(), QStringLiteral("Level9"));
    QCOMPARE(above->typeDefinition(), ns0(StandardNodeIds::AnalogItemType));
    // The attribute rows of a Variable. The copy below has to arrive at the same count.
    QCOMPARE(above->childCount(), 13);

    // The trailing row takes the class: it becomes a like child of the row
    // above under the next free name.
    table.edit<DialogWidgetNodeClassProperty>(table.row(1), [](auto* e) { e->selectByData(RoDidiNode::Variable); });
    QCOMPARE(model->childCount(), 3);
    auto* copy = dynamic_cast<ModelNode*>(model->itemFromIndex(table.row(1)));
    QCOMPARE(copy->name(), QStringLiteral("Level10"));
    QCOMPARE(copy->typeDefinition(), ns0(StandardNodeIds::AnalogItemType));
    QCOMPARE(copy->childCount(), 13);
    // Asked through the model too, so the table shows the new name and the row object doesn't
    // merely hold it.
    QCOMPARE(model->data(table.row(1, 1)).toString(), QStringLiteral("Level10"));
    // The row that came last is still unused and shows the prompt in place of a class.
    QCOMPARE(model->data(table.row(2, 0)).toString(), QStringLiteral("< Select NodeClass >"));
    QVERIFY(model->isModified());

    // Re-classed through the delegate, the row keeps its name and its rows
    // follow the class.
    table.edit<DialogWidgetNodeClassProperty>(table.row(1), [](auto* e) { e->selectByData(RoDidiNode::Method); });
    // A Variable has 13 attribute rows and a Method 9, counting its two argument groups, so rows
    // have to go and others come under the eyes of the tester.
    QCOMPARE(copy->childCount(), 9);
    // Still 3: only the trailing row brings a new one when it gets a class, while changing a row
    // in use adds none.
    QCOMPARE(model->childCount(), 3);
    // Removing a row keeps the model consistent for the tester.
    model->removeNode(table.row(1));
    QCOMPARE(model->childCount(), 2);
    delete model;
}

void TestChildRowEditing::activationInABaseModelUsesTheCurrentNamespace()
{
    // Both numbers are 0, the namespace of the standard nodes, which makes this a table over a
    // type of the base model.
    NodeDocumentModel model(RoDidiNode::ObjectType, 0, 0);
    Table table(&model);
    // Precondition: the current namespace differs from the 0 of the table, so the check further
    // down can tell which of the two was taken.
    QCOMPARE(ProjectModel::currentNamespaceIndex(), DocumentFixture::userNamespace());
    // Called directly, without an editor, to test activation apart from a class change.
    model.rowActivated(table.row(0));
    QCOMPARE(model.childCount(), 2);
    auto* next = dynamic_cast<ModelNode*>(model.itemFromIndex(table.row(1)));
    QCOMPARE(next->namespaceIndex(), DocumentFixture::userNamespace());
    // The new row belongs to the user's model, but its parent is still the node in namespace 0;
    // the two numbers are kept apart.
    QCOMPARE(next->parentNamespaceIndex(), quint16(0));
}

void TestChildRowEditing::placeholderRuleBracketsTheName()
{
    const quint16 ns = DocumentFixture::userNamespace();
    auto* model = new NodeDocumentModel(ns);
    Table table(model);
    auto* row = new ModelNode(RoDidiNode::ObjectType, ns, false);
    model->insertRootChild(row, 0);
    row->setNodeClass(RoDidiNode::Variable);
    row->setName(QStringLiteral("Item"), model);
    // Goes through the editor of the ModellingRule cell, as the brackets have to follow from the
    // edit itself. The index is looked up on each call.
    const auto chooseRule = [&](quint32 rule) {
        table.edit<DialogWidgetModellingRule>(table.row(0, 3), [rule](auto* e) { e->setModellingRule(ns0(rule)); });
    };
    chooseRule(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    QCOMPARE(row->browseName().name(), QStringLiteral("<Item>"));
    // The way back matters as well: leaving the placeholder rule turns <Item> into Item again, so
    // switching rules doesn't pile up brackets.
    chooseRule(StandardNodeIds::ModellingRule_Mandatory);
    QCOMPARE(row->browseName().name(), QStringLiteral("Item"));
    // A Method takes a placeholder rule without having its name bracketed; the rule is still
    // stored.
    row->setNodeClass(RoDidiNode::Method);
    chooseRule(StandardNodeIds::ModellingRule_OptionalPlaceholder);
    QCOMPARE(row->browseName().name(), QStringLiteral("Item"));
    QCOMPARE(row->modellingRule(), ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
    delete model;
}

void TestChildRowEditing::browseNameOfAnExistingChildRenames()
{
    const quint16 ns = DocumentFixture::userNamespace();
    auto* model = new NodeDocumentModel(ns);
    // A subtype of the pump type with no children of its own. Motor can only be found by going up
    // to the supertype.
    RoDidiNode* sub = DocumentFixture::type(RoDidiNode::ObjectType, 1100, QStringLiteral("BigPumpType"), m_type->nodeId());
    // Without a parent node the model has nothing to search for existing children, and the name
    // Motor would count as free.
    model->setParentNode(sub);
    Table table(model);
    auto* row = new ModelNode(RoDidiNode::ObjectType, ns, false);
    model->insertRootChild(row, 0);
    row->setNodeClass(RoDidiNode::Object);
    row->setName(QStringLiteral("Drive"), model);
    // Marked as given by hand through the last argument, so a later rename leaves this text alone.
    row->attributeRow(PropertyNodeKind::DisplayName)
        ->setLocalizedText(UaLocalizedText(QStringLiteral("Antrieb"), QStringLiteral("de")), true);
    // An Object has no argument groups, so the common rows start at 0: ReferenceType,
    // NamespaceIndex, DisplayName and BrowseName at 3. Column 1 holds the value; column 0 is the
    // label checked next.
    const QModelIndex browseName = model->index(3, 1, table.row(0));
    QCOMPARE(model->data(browseName.sibling(3, 0)).toString(), QStringLiteral("BrowseName"));
    table.edit<DialogWidgetQualifiedName>(browseName, [](auto* e) { e->setName(QStringLiteral("Motor")); });
    // "Motor" is a child the supertype declares: the row takes the next
    // free name and keeps the DisplayName it had.
    QCOMPARE(row->browseName().name(), QStringLiteral("Motor_2"));
    QCOMPARE(row->displayName().text(), QStringLiteral("Antrieb"));
    delete model;
}

void TestChildRowEditing::argumentRowsThroughTheDelegate()
{
    const quint16 ns = DocumentFixture::userNamespace();
    auto* model = new NodeDocumentModel(ns);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Table table(model);
    auto* method = new ModelNode(RoDidiNode::ObjectType, ns, false);
    model->insertRootChild(method, 0);
    method->setNodeClass(RoDidiNode::Method);
    // Row 0 under a Method is the group of its inputs. Even an empty group has one row, which
    // shows the prompt for a new argument.
    const QModelIndex inputs = model->index(0, 0, table.row(0));
    QCOMPARE(model->data(inputs).toString(), QStringLiteral("InputArguments"));
    QCOMPARE(model->data(model->index(0, 1, inputs)).toString(), QStringLiteral("< Add Argument >"));
    // With both levels open the view has to follow the argument rows as they are inserted and
    // dropped below.
    table.view.expand(table.row(0));
    table.view.expand(inputs);

    table.edit<QLineEdit>(model->index(0, 1, inputs), [](auto* e) { e->setText(QStringLiteral("Arg1")); });
    // Naming the prompt row turned it into an argument and put a new prompt row behind it. The
    // named argument now has five attribute rows.
    QCOMPARE(model->rowCount(inputs), 2);
    QCOMPARE(model->rowCount(model->index(0, 0, inputs)), 5);
    table.edit<DialogWidgetType>(model->index(0, 4, inputs), [](auto* e) { e->setNodeId(ns0(StandardNodeIds::Double)); });
    auto* first = dynamic_cast<ArgumentNode*>(model->itemFromIndex(model->index(0, 0, inputs)));
    // Set directly and to a value other than the default scalar, so the next argument shows that
    // it copies the rank.
    first->setValueRank(1);

    // The trailing row's editor starts with the next free name; the new
    // argument takes DataType and ValueRank from the row above.
    table.edit<QLineEdit>(model->index(1, 1, inputs), [](auto* e) {
        QCOMPARE(e->text(), QStringLiteral("Arg2"));
    });
    auto* second = dynamic_cast<ArgumentNode*>(model->itemFromIndex(model->index(1, 0, inputs)));
    QCOMPARE(second->name(), QStringLiteral("Arg2"));
    QCOMPARE(second->dataType(), ns0(StandardNodeIds::Double));
    QCOMPARE(second->valueRank(), 1);
    // The label counts from 0, so the second argument is number 1.
    QCOMPARE(model->data(model->index(1, 0, inputs)).toString(), QStringLiteral("ArgNr. 1"));
    QCOMPARE(model->rowCount(inputs), 3);

    // Clearing a name drops its attribute rows; the row stays.
    table.edit<QLineEdit>(model->index(1, 1, inputs), [](auto* e) { e->clear(); });
    QCOMPARE(model->rowCount(model->index(1, 0, inputs)), 0);
    QCOMPARE(model->data(model->index(1, 1, inputs)).toString(), QStringLiteral("< Add Argument >"));
    // A row without a name gives no DataType text either, though it was Double a moment ago.
    QCOMPARE(model->data(model->index(1, 4, inputs)), QVariant());
    QList<UaArgument> in;
    QList<UaArgument> out;
    // Three rows are left in the group but only Arg1 has a name. Rows without one don't become
    // arguments of the Method.
    method->arguments(in, out);
    QCOMPARE(in.size(), 1);
    delete model;
}

void TestChildRowEditing::cellData()
{
    const quint16 ns = DocumentFixture::userNamespace();
    // Like the table in lockedModels, it brings one row of its own, which moves to 1 when the
    // Method goes in at 0.
    NodeDocumentModel model(RoDidiNode::ObjectType, ns, ns);
    auto* method = new ModelNode(RoDidiNode::ObjectType, ns, false);
    model.insertRootChild(method, 0);
    method->setNodeClass(RoDidiNode::Method);
    // A name whose repair still is no identifier (a first letter beyond A
    // to Z) is drawn red.
    method->setName(QStringLiteral("Éclair"), &model);
    const QModelIndex row = model.index(0, 0, model.rootIndex());
    const QModelIndex trailing = model.index(1, 0, model.rootIndex());
    QCOMPARE(model.data(row.sibling(0, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // Columns 5 and 7 of the Method have icons. The trailing row has none in 5 and 6, as there is
    // no child yet that they could act on.
    QVERIFY(!model.data(row.sibling(0, 5), Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!model.data(row.sibling(0, 7), Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(model.data(row.sibling(0, 7), Qt::ToolTipRole).toString(), QStringLiteral("Modify Arguments"));
    QVERIFY(!model.data(trailing.sibling(1, 5), Qt::DecorationRole).isValid());
    QVERIFY(!model.data(trailing.sibling(1, 6), Qt::DecorationRole).isValid());
    QCOMPARE(model.data(trailing.sibling(1, 1)).toString(), QString());
    // Columns 5 to 7 hold icons only, so their headers give an invalid value rather than an empty
    // text.
    for (int section = 5; section < 8; ++section)
        QVERIFY(!model.headerData(section, Qt::Horizontal).isValid());
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("ModellingRule"));
    method->setName(QStringLiteral("Start"), &model);
    // The colour must go once the name is a proper identifier. An invalid value lets the view use
    // its normal colour.
    QVERIFY(!model.data(row.sibling(0, 1), Qt::ForegroundRole).isValid());

    // Models for parents that take no children start without rows.
    QCOMPARE(NodeDocumentModel(RoDidiNode::Method, ns, ns).childCount(), 0);
    QCOMPARE(NodeDocumentModel(RoDidiNode::DataType, ns, ns).childCount(), 0);
    QCOMPARE(NodeDocumentModel(RoDidiNode::Object, ns, ns).childCount(), 1);
    QVERIFY(!NodeDocumentModel(RoDidiNode::Object, ns, ns).isModified());
}

void TestChildRowEditing::findExistingChildFollowsSupertypes()
{
    NodeDocumentModel model(DocumentFixture::userNamespace());
    // No parent is set yet, and the search has to answer null instead of reaching for one.
    QCOMPARE(model.findExistingChild(UaQualifiedName(QStringLiteral("Motor"), DocumentFixture::userNamespace())),
             nullptr);
    RoDidiNode* sub = DocumentFixture::type(RoDidiNode::ObjectType, 1200, QStringLiteral("SmallPumpType"), m_type->nodeId());
    model.setParentNode(sub);
    const UaQualifiedName motor(QStringLiteral("Motor"), DocumentFixture::userNamespace());
    QVERIFY(model.findExistingChild(motor));
    // Name and namespace both have to match: Motor exists in the user's namespace, not in 0.
    QCOMPARE(model.findExistingChild(UaQualifiedName(QStringLiteral("Motor"), 0)), nullptr);

    // A HasSubtype loop in an imported model ends the walk.
    RoDidiNode* a = DocumentFixture::type(RoDidiNode::ObjectType, 1201, QStringLiteral("LoopAType"),
                                          ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* b = DocumentFixture::type(RoDidiNode::ObjectType, 1202, QStringLiteral("LoopBType"), a->nodeId());
    // Closes the circle, as b is already a subtype of a. The name searched for exists nowhere, so
    // the walk can't stop early at a match and has to notice that it came back.
    TreeFixture::reference(b, a, ns0(StandardNodeIds::HasSubtype));
    model.setParentNode(b);
    QCOMPARE(model.findExistingChild(UaQualifiedName(QStringLiteral("Nothing"), 0)), nullptr);

    // A parent deleted while the table is open finds nothing.
    RoDidiNode* gone = DocumentFixture::type(RoDidiNode::ObjectType, 1203, QStringLiteral("GoneType"), m_type->nodeId());
    model.setParentNode(gone);
    delete gone;
    QCOMPARE(model.parentNode(), nullptr);
    QCOMPARE(model.findExistingChild(motor), nullptr);
}

void TestChildRowEditing::removingTheLastPlaceholderHolder()
{
    const quint16 ns = DocumentFixture::userNamespace();
    NodeDocumentModelInstance model(RoDidiNode::Object, ns, ns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* holder = new ModelNodeInstance(false);
    // Loading from the declaration is what gives this row the MandatoryPlaceholder rule.
    holder->loadFromNode(m_placeholder);
    auto* added = new ModelNodeInstance(RoDidiNode::Object, ns, true);
    model.insertRootChild(holder, 0);
    model.insertRootChild(added, 1);
    added->setNodeClass(RoDidiNode::Object);
    // The type of the placeholder declaration, which makes the row compatible and able to take
    // over its rule.
    added->setTypeDefinition(ns0(StandardNodeIds::FolderType));
    QVERIFY(added->modellingRule().isNull());
    model.removeNode(model.index(0, 0, model.rootIndex()));
    // The rule goes to the last compatible row without one.
    QCOMPARE(added->modellingRule(), ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder));
    // The row takes over the link to the declaration along with the rule, so it stands in fully
    // for the one removed.
    QCOMPARE(added->instanceNode().data(), m_placeholder);
}

// Supplies the program's entry point. The moc output is included after it because the Q_OBJECT
// class is declared in a source file and not in a header.
QUORVELLE_TEST_MAIN(TestChildRowEditing)
#include "tst_childrowediting.moc"
