/*
 * Drives the structure fields table through its delegate's editors, so a test changes a cell the
 * way a user does and then reads the result back from the model. A small table helper wraps the
 * editors, and each test builds its own model, which starts with one unnamed trailing row. The
 * structure types used as field types are created once before the tests and shared by them. Rows
 * therefore come into being by typing a name into the last row, and type, flags or lengths are set
 * after that. Expected item flags are compared as integers built from Qt::ItemFlag bits.
 */
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/standardnodeids.h"
#include "documents/structuredtypemodel.h"
#include "views/abstractnodedelegate.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetarraydimensions.h"

#include "datatypefixture.h"
#include "documentfixture.h"
#include "delegatetable.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Cells are addressed by row and column number, and the template argument of edit names the widget
// class that the column's editor is handled as. Values thus pass through the delegate and not
// through the setters of the row node.
struct Table : DelegateTable<StructuredTypeModel>
{
    using DelegateTable::DelegateTable;
    void tick(int r, int column, bool on)
    {
        edit<QCheckBox>(r, column, [&](QCheckBox* e) { e->setChecked(on); });
    }
    void choose(int r, const UaNodeId& type)
    {
        edit<DialogWidgetType>(r, 2, [&](DialogWidgetType* e) { e->setNodeId(type); });
    }
    // An invalid QVariant turns into an empty string here, so a test that has to tell a blank cell
    // from an empty text asks model->data() itself and checks isValid().
    QString text(int r, int column, int role = Qt::DisplayRole) const
    {
        return model->data(cell(r, column), role).toString();
    }
};

} // namespace

// The structure fields table: the cells and editors of a field, the name
// warnings, and the check that refuses a structure holding itself.
class TestStructureFields : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase before the first test and cleanupTestCase after the last one. The
    // remaining slots run in the order of declaration.
    void initTestCase();
    void cleanupTestCase();
    void newModel();
    void typingANameAddsARow();
    // Slots ending in _data are not tests themselves: they fill the table from which the slot of
    // the same name fetches one row per run.
    void nameWarnings_data();
    void nameWarnings();
    void symbolicNameTypedEqualIsNotStored();
    void stringLengthFollowsTheType();
    void arrayFlagAndDimensions();
    void typeOfAHigherNamespaceIsIgnored();
    void readWriteColumns();
    void movingAndCopying();
    void untouchedCellsStoreNothing();
    void recursion_data();
    void recursion();

private:
    // Set once in initTestCase and afterwards read for their node ids; the tests delete none of
    // them.
    UaDataType* m_structure = nullptr;
    UaDataType* m_subtype = nullptr;
    UaDataType* m_holder = nullptr;
};

void TestStructureFields::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    const UaNodeId structure = ns0(StandardNodeIds::Structure);
    // S has to be created first: its node id is the supertype of SubS and the type of the single
    // field of Holder, and the recursion test relies on both relations.
    m_structure = DataTypeFixture::structureType(user(5000), QStringLiteral("S"), structure, {ns0(StandardNodeIds::Int32)});
    m_subtype = DataTypeFixture::structureType(user(5001), QStringLiteral("SubS"), m_structure->nodeId(),
                                               {ns0(StandardNodeIds::Double)});
    // A structure that holds S by value.
    m_holder = DataTypeFixture::structureType(user(5002), QStringLiteral("Holder"), structure, {m_structure->nodeId()});
    QVERIFY(m_structure && m_subtype && m_holder);
}

void TestStructureFields::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestStructureFields::newModel()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    QCOMPARE(model.columnCount(), 15);
    // A model without fields still has one row, the trailing one that invites a name. Code that
    // counts fields has to leave it out.
    QCOMPARE(model.childCount(), 1);
    QCOMPARE(table.text(0, 0), QStringLiteral("< Add Name >"));
    // The trailing row stays blank right of the name, with neither text nor icon, although its
    // node already carries a default data type, as the check after the loop shows.
    for (int column = 1; column < 15; ++column) {
        QVERIFY(!model.data(table.cell(0, column)).isValid());
        QVERIFY(!model.data(table.cell(0, column), Qt::DecorationRole).isValid());
    }
    QCOMPARE(model.rowAt(0)->dataType(), ns0(StandardNodeIds::Double));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("DisplayName"));
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("MaxStringLength"));
    // Column 8 exists but has no title until the read and write columns are switched on.
    QVERIFY(!model.headerData(8, Qt::Horizontal).isValid());
    QVERIFY(!model.isModified());
}

void TestStructureFields::typingANameAddsARow()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    QSignalSpy modified(&model, &StructuredTypeModel::sigModified);
    table.type(0, 0, QStringLiteral("Speed"));
    // Naming the trailing row turns it into a field and puts a new trailing row behind it, so the
    // count goes from 1 to 2. The defaults become visible in the same step: Double, no array,
    // length 0.
    QCOMPARE(model.childCount(), 2);
    QCOMPARE(table.text(0, 0), QStringLiteral("Speed"));
    QCOMPARE(table.text(0, 2), QStringLiteral("Double"));
    QCOMPARE(table.text(0, 3), QStringLiteral("false"));
    QCOMPARE(table.text(0, 7), QStringLiteral("0"));
    QVERIFY(model.isModified());
    // A lower bound on purpose: one typed name may announce more than one change, and the number
    // of signals is not part of the rule.
    QVERIFY(modified.count() >= 1);
    // Renaming a row that already has a name must not add another trailing row, so the count stays
    // at 2.
    table.type(0, 0, QStringLiteral("Velocity"));
    QCOMPARE(model.childCount(), 2);
    // Clearing the flag is announced too.
    modified.clear();
    model.setModified(false);
    QCOMPARE(modified.count(), 1);
}

void TestStructureFields::nameWarnings_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("row");
    // An empty tool tip means that no warning is expected, and the test derives the expected
    // colour from it too.
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("fine") << QStringList{"A", "B"} << 0 << QString();
    QTest::newRow("twice") << QStringList{"A", "A"} << 1 << QStringLiteral("This field name exists multiple times");
    // The name Base comes from the supertype list that the test sets, so one occurrence in the
    // table is enough for the warning.
    QTest::newRow("inherited") << QStringList{"A", "Base"} << 1
                               << QStringLiteral("This field name already occurs in a supertype.");
    QTest::newRow("blank") << QStringList{"A", "Two words"} << 1
                           << QStringLiteral("The field name is not valid. The generated code is unpredictable.");
    // A reserved word has the form of an identifier, yet it gets the same warning as a name with a
    // blank.
    QTest::newRow("reserved") << QStringList{"class"} << 0
                              << QStringLiteral("The field name is not valid. The generated code is unpredictable.");
}

void TestStructureFields::nameWarnings()
{
    QFETCH(QStringList, names);
    QFETCH(int, row);
    QFETCH(QString, toolTip);
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    model.setSupertypeFieldNames({QStringLiteral("Base")});
    // The last row is looked up anew for each name because typing appends a row: A goes into row
    // 0, B into row 1, and row 2 is left as the trailing one.
    for (const QString& name : names)
        table.type(model.childCount() - 1, 0, name);
    QCOMPARE(table.text(row, 1, Qt::ToolTipRole), toolTip);
    // Colour and tool tip have to agree: the cell is red exactly when there is a text to explain
    // it. The warning sits in column 1, while the name cell in column 0 keeps its normal colour.
    QCOMPARE(table.red(row, 1), !toolTip.isEmpty());
    QVERIFY(!table.red(row, 0));
    // With duplicates both rows are marked, not just the later one. For a list with a single name,
    // value(1) returns an empty string instead of failing, so the comparison is false and the
    // check is skipped.
    if (names.at(0) == names.value(1))
        QVERIFY(table.red(0, 1));
}

void TestStructureFields::symbolicNameTypedEqualIsNotStored()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    table.type(0, 0, QStringLiteral("Speed"));
    table.type(0, 1, QStringLiteral("Speed"));
    // A symbolic name equal to the field name counts as not set. Were it stored, the rename below
    // would leave the old Speed in column 1 instead of showing Velocity.
    QVERIFY(!model.rowAt(0)->hasOwnSymbolicName());
    table.type(0, 0, QStringLiteral("Velocity"));
    QCOMPARE(table.text(0, 1), QStringLiteral("Velocity"));
    // A differing symbolic name is stored and no longer follows the field name, so V outlasts the
    // next rename.
    table.type(0, 1, QStringLiteral("V"));
    table.type(0, 0, QStringLiteral("Speed"));
    QCOMPARE(table.text(0, 1), QStringLiteral("V"));
}

void TestStructureFields::stringLengthFollowsTheType()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    table.type(0, 0, QStringLiteral("Label"));
    // The value 1 is Qt::ItemIsSelectable alone: a Double field has no string length, so the cell
    // can be neither edited nor used.
    QCOMPARE(int(model.flags(table.cell(0, 7))), 1);
    table.choose(0, ns0(StandardNodeIds::String));
    QCOMPARE(table.text(0, 2), QStringLiteral("String"));
    // 35 is 1 + 2 + 32, that is selectable, editable and enabled. Choosing String opens the length
    // cell.
    QCOMPARE(int(model.flags(table.cell(0, 7))), 35);
    table.type(0, 7, QStringLiteral("80"));
    QCOMPARE(model.rowAt(0)->maxStringLength(), quint32(80));
    // Text that is no number is ignored.
    table.type(0, 7, QStringLiteral("eighty"));
    QCOMPARE(model.rowAt(0)->maxStringLength(), quint32(80));
    // A subtype of String keeps the length; Int32 resets it.
    table.choose(0, ns0(StandardNodeIds::LocaleId));
    QCOMPARE(model.rowAt(0)->maxStringLength(), quint32(80));
    // The length goes back to 0 together with the lock on the cell; otherwise the 80 would stay
    // behind in a cell that cannot be edited any more.
    table.choose(0, ns0(StandardNodeIds::Int32));
    QCOMPARE(model.rowAt(0)->maxStringLength(), quint32(0));
    QCOMPARE(int(model.flags(table.cell(0, 7))), 1);
    table.choose(0, ns0(StandardNodeIds::ByteString));
    QCOMPARE(int(model.flags(table.cell(0, 7))), 35);
}

void TestStructureFields::arrayFlagAndDimensions()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    table.type(0, 0, QStringLiteral("Values"));
    // Dimensions are locked while the field is a scalar, which is its state after the name is
    // typed.
    QCOMPARE(int(model.flags(table.cell(0, 6))), 1);
    // Ticking the array flag gives the field one dimension of length 0, so an array is never left
    // without dimensions here, and it unlocks the dimensions cell.
    table.tick(0, 3, true);
    QCOMPARE(model.rowAt(0)->arrayDimensions(), QList<quint32>{0});
    QCOMPARE(table.text(0, 6), QStringLiteral("0"));
    QCOMPARE(table.text(0, 3), QStringLiteral("true"));
    QCOMPARE(int(model.flags(table.cell(0, 6))), 35);
    table.edit<DialogWidgetArrayDimensions>(0, 6, [](DialogWidgetArrayDimensions* e) {
        e->setArrayDimensions({5});
    });
    QCOMPARE(model.rowAt(0)->arrayDimensions(), QList<quint32>{5});
    // Unticking drops the list {5} altogether, and the cell returns no value at all instead of an
    // empty text.
    table.tick(0, 3, false);
    QVERIFY(model.rowAt(0)->arrayDimensions().isEmpty());
    QVERIFY(!model.data(table.cell(0, 6)).isValid());
}

void TestStructureFields::typeOfAHigherNamespaceIsIgnored()
{
    // A structure of namespace 0 cannot take a type of the user model.
    StructuredTypeModel model(0);
    Table table(&model);
    table.type(0, 0, QStringLiteral("Inner"));
    // The choice is dropped without a message and the field keeps its default Double, because the
    // namespace of S is higher than the model's 0.
    table.choose(0, m_structure->nodeId());
    QCOMPARE(model.rowAt(0)->dataType(), ns0(StandardNodeIds::Double));
    // The limit is read when a type is chosen: after the model's namespace is raised, the same
    // choice is accepted.
    model.setNamespaceIndex(DocumentFixture::userNamespace());
    table.choose(0, m_structure->nodeId());
    QCOMPARE(model.rowAt(0)->dataType(), m_structure->nodeId());
}

void TestStructureFields::readWriteColumns()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    table.type(0, 0, QStringLiteral("Speed"));
    QVERIFY(!model.data(table.cell(0, 8)).isValid());
    QVERIFY(!model.flags(table.cell(0, 8)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model.flags(table.cell(0, 9)).testFlag(Qt::ItemIsEditable));
    // Switching the columns on has to announce the new titles in one signal, or an attached view
    // would go on showing the old header.
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    model.setReadWriteColumns(true);
    QCOMPARE(header.count(), 1);
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Readable"));
    QCOMPARE(model.headerData(9, Qt::Horizontal).toString(), QStringLiteral("Writeable"));
    // A new field starts as readable and not writeable.
    QCOMPARE(table.text(0, 8), QStringLiteral("true"));
    QCOMPARE(table.text(0, 9), QStringLiteral("false"));
    QCOMPARE(int(model.flags(table.cell(0, 9))), 35);
    table.tick(0, 9, true);
    QCOMPARE(table.text(0, 9), QStringLiteral("true"));
}

void TestStructureFields::movingAndCopying()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")})
        table.type(model.childCount() - 1, 0, name);
    table.tick(0, 3, true);
    table.choose(0, ns0(StandardNodeIds::String));
    table.type(0, 4, QStringLiteral("first"));
    // Differs from the field name and is therefore stored, which gives the copy below something
    // that it must not take over.
    table.type(0, 1, QStringLiteral("Alpha"));
    // The copy keeps type, flags and dimensions, not description or
    // symbolic name.
    AbstractModelNode* first = model.rowAt(0);
    // The copy is named before it is inserted: A is taken, so the next name is A2.
    const QString name = first->uniqueName();
    QCOMPARE(name, QStringLiteral("A2"));
    // Position -1 means behind the last field but before the trailing row. The rows are now A, B,
    // A2 and the unnamed one, so the copy is row 2.
    model.insertRootChild(first->clone(name), -1);
    StructuredTypeModelNode* copy = model.rowAt(2);
    QCOMPARE(copy->fieldName(), QStringLiteral("A2"));
    QCOMPARE(copy->dataType(), ns0(StandardNodeIds::String));
    QVERIFY(copy->isArray());
    QCOMPARE(copy->arrayDimensions(), QList<quint32>{0});
    QVERIFY(copy->description().isEmpty());
    QCOMPARE(copy->symbolicName(), QStringLiteral("A2"));
    // Moves keep the trailing row last.
    model.moveRowDown(table.cell(0));
    QCOMPARE(model.rowAt(1)->fieldName(), QStringLiteral("A"));
    // Neither of these two moves may change anything: A2 cannot pass below the trailing row, and
    // the trailing row cannot rise above A2.
    model.moveRowDown(table.cell(2));
    model.moveRowUp(table.cell(3));
    QCOMPARE(model.rowAt(3)->fieldName(), QString());
    model.moveRowUp(table.cell(1));
    QCOMPARE(model.rowAt(0)->fieldName(), QStringLiteral("A"));
    // No flags for column 13 on the trailing row, nor for column 11 on A2, which has just the
    // trailing row below it. B in row 1 has a field below it and gets 32, Qt::ItemIsEnabled.
    QCOMPARE(int(model.flags(table.cell(3, 13))), 0);
    QCOMPARE(int(model.flags(table.cell(2, 11))), 0);
    QCOMPARE(int(model.flags(table.cell(1, 11))), 32);
}

void TestStructureFields::untouchedCellsStoreNothing()
{
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    table.type(0, 0, QStringLiteral("Label"));
    table.choose(0, ns0(StandardNodeIds::String));
    // 4000000000 lies above the signed 32-bit maximum of 2147483647 but fits a quint32, so an
    // editor that passes the length through an int would spoil it.
    table.type(0, 7, QStringLiteral("4000000000"));
    table.tick(0, 3, true);
    table.edit<DialogWidgetArrayDimensions>(0, 6, [](DialogWidgetArrayDimensions* e) {
        e->setArrayDimensions({7});
    });
    // Cleared after the set-up edits, so that the check behind the loop reports nothing but what
    // the loop did.
    model.setModified(false);
    for (int column = 0; column < 10; ++column) {
        const QModelIndex index = table.cell(0, column);
        // Create, load, store and delete are called by hand, without a change to the editor in
        // between. What the editor was given must come back unaltered, and storing an equal value
        // must not mark the model.
        QWidget* editor = table.delegate->createEditor(table.view.viewport(), QStyleOptionViewItem(), index);
        table.delegate->setEditorData(editor, index);
        table.delegate->setModelData(editor, &model, index);
        delete editor;
    }
    QVERIFY(!model.isModified());
    QCOMPARE(model.rowAt(0)->maxStringLength(), quint32(4000000000u));
    QCOMPARE(model.rowAt(0)->arrayDimensions(), QList<quint32>{7});
    QCOMPARE(model.rowAt(0)->dataType(), ns0(StandardNodeIds::String));
}

void TestStructureFields::recursion_data()
{
    // The type is given as a label, since the nodes are reached through members; the test maps the
    // label to a node id.
    QTest::addColumn<QString>("fieldType");
    QTest::addColumn<bool>("isArray");
    QTest::addColumn<bool>("optional");
    // The expected trace output also decides the expected result: an empty list stands for a
    // structure that does not hold itself.
    QTest::addColumn<QStringList>("lines");
    const QString field = QStringLiteral("Field Inner has invalid data type. ");
    QTest::newRow("itself") << "S" << false << false
                            << QStringList{field + "The DataType of the field is ", "the DataType of the structure."};
    QTest::newRow("subtype") << "SubS" << false << false
                             << QStringList{field + "The DataType of the field is ", "a subtype of the structure"};
    QTest::newRow("embedded") << "Holder" << false << false
                              << QStringList{field
                                             + "DataType of field Inner is a structured DataType having a field that "
                                               "contains the DataType of the structure."};
    // An array of S or an optional Holder is accepted, since such a field may be empty or absent
    // and the nesting can end.
    QTest::newRow("array") << "S" << true << false << QStringList();
    QTest::newRow("optional") << "Holder" << false << true << QStringList();
    QTest::newRow("plain") << "Int32" << false << false << QStringList();
}

void TestStructureFields::recursion()
{
    QFETCH(QString, fieldType);
    QFETCH(bool, isArray);
    QFETCH(bool, optional);
    QFETCH(QStringList, lines);
    StructuredTypeModel model(DocumentFixture::userNamespace());
    Table table(&model);
    // The field under test goes into the second row, so the check has to get past a harmless first
    // field to find it.
    table.type(0, 0, QStringLiteral("Speed"));
    table.type(1, 0, QStringLiteral("Inner"));
    const UaNodeId type = fieldType == QLatin1String("S")      ? m_structure->nodeId()
                          : fieldType == QLatin1String("SubS")   ? m_subtype->nodeId()
                          : fieldType == QLatin1String("Holder") ? m_holder->nodeId()
                                                                 : ns0(StandardNodeIds::Int32);
    table.choose(1, type);
    table.tick(1, 3, isArray);
    table.tick(1, 5, optional);
    // Created after the edits, so the captured lines come from the recursion check alone.
    TraceCapture trace(0);
    QCOMPARE(model.hasRecursiveField(m_structure->nodeId()), !lines.isEmpty());
    QCOMPARE(trace.lines(0), lines);
    // The same field in another structure is fine.
    trace.clear();
    QVERIFY(!model.hasRecursiveField(ns0(StandardNodeIds::Range)));
    QVERIFY(trace.lines(0).isEmpty());
}

// The Q_OBJECT class is declared in this source file and not in a header, so the moc output has to
// be included after it.
QUORVELLE_TEST_MAIN(TestStructureFields)
#include "tst_structurefields.moc"
