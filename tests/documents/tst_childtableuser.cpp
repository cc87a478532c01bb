/*
 * Drives the child table of four node documents through its view and editors, as a user would, and
 * checks what the cells show, which questions get asked and, for typed types, what reaches the
 * model. Each data row starts on a freshly built PumpType with two instances, which is torn down
 * again afterwards. A test opens a document on those nodes, wraps it in a UserTable, opens a cell,
 * enters a value and leaves the editor in the way the row names. The typed-value tests also record
 * the questions asked, and two of them press OK and read the node back.
 */
#include "core/model/hierarchyqueries.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "documents/addnodedocument.h"
#include "documents/childoperations.h"
#include "documents/modifyinstancedeclarationdocument.h"
#include "documents/modifyinstancedocument.h"
#include "documents/modifynodedocument.h"

#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "usertable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using DocumentFixture::ns0;

// The child table of the documents, edited with the real view, delegate
// and editors: the trailing row takes the class chosen in it however the
// editor is left, and a DataType typed into a row is taken when it names
// one the row may have and refused with a message otherwise.
class TestChildTableUser : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase and cleanupTestCase once around the whole class, but init and
    // cleanup around each data row, so an edit accepted in one row can't leak into the next.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // Qt Test pairs a slot with its data by name: the _data slot must keep the test's name plus
    // that suffix, or the test runs without rows and its QFETCH fails.
    void trailingRowTakesTheChosenClass_data();
    void trailingRowTakesTheChosenClass();
    void typedDataType_data();
    void typedDataType();
    void typedArgumentDataType_data();
    void typedArgumentDataType();
    void typedTypeDefinition_data();
    void typedTypeDefinition();

private:
    std::unique_ptr<AbstractNodeDocument> document(const QString& kind) const;

    // Both pointers are set by init and hold only until cleanup deletes the type's tree, so use
    // them only inside a test.
    RoDidiNode* m_pumpType = nullptr;
    RoDidiNode* m_motor = nullptr;
    // Guarded pointers: an entry turns null by itself if its pump is destroyed before cleanup
    // reaches it.
    QList<QPointer<RoDidiNode>> m_instances;
};

void TestChildTableUser::initTestCase()
{
    // QVERIFY returns from the function when it fails, so the fixture is loaded only once the
    // settings have been isolated.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
}

void TestChildTableUser::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestChildTableUser::init()
{
    UserSettingsFile::remove();
    // PumpType with a Double Speed, a Level of an analog item (its DataType
    // a Number), a Motor object, a Start method, and two pumps.
    m_pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 4001, QStringLiteral("PumpType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    // Speed and Level both start as Double. The typed DataType test relies on this: Double is the
    // text it expects before an edit and again after a refusal.
    RoDidiNode* speed = DocumentFixture::declaration(m_pumpType, RoDidiNode::Variable, 4002, QStringLiteral("Speed"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseDataVariableType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    speed->setDataType(ns0(StandardNodeIds::Double));
    RoDidiNode* level = DocumentFixture::declaration(m_pumpType, RoDidiNode::Variable, 4003, QStringLiteral("Level"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::AnalogItemType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    level->setDataType(ns0(StandardNodeIds::Double));
    m_motor = DocumentFixture::declaration(m_pumpType, RoDidiNode::Object, 4004, QStringLiteral("Motor"),
                                           ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType),
                                           ns0(StandardNodeIds::ModellingRule_Mandatory));
    // A Method has no TypeDefinition in OPC UA, hence the null node id.
    DocumentFixture::declaration(m_pumpType, RoDidiNode::Method, 4005, QStringLiteral("Start"),
                                 ns0(StandardNodeIds::HasComponent), UaNodeId(),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    m_instances.clear();
    // The pumps come after the declarations, so the type already has all its children when it is
    // instantiated.
    for (const QString& name : {QStringLiteral("Pump1"), QStringLiteral("Pump2")}) {
        RoDidiNode* pump = DocumentDriver::addInstance(m_pumpType, name);
        QVERIFY(pump);
        m_instances.append(guardOf(pump));
    }
}

void TestChildTableUser::cleanup()
{
    // Instances go before the type they refer to. as_const keeps the loop from detaching the list.
    for (const QPointer<RoDidiNode>& instance : std::as_const(m_instances))
        deleteNodeTree(instance.data());
    deleteNodeTree(m_pumpType);
}

std::unique_ptr<AbstractNodeDocument> TestChildTableUser::document(const QString& kind) const
{
    // The strings must match the kinds spelled in the data rows. "Modify instance" has no test of
    // its own: it is the fall-through, which opens the first pump.
    if (kind == QLatin1String("Add type"))
        return std::make_unique<AddNodeDocument>(m_pumpType);
    if (kind == QLatin1String("Modify type"))
        return std::make_unique<ModifyNodeDocument>(m_pumpType);
    if (kind == QLatin1String("Modify instance declaration"))
        return std::make_unique<ModifyInstanceDeclarationDocument>(m_motor);
    return std::make_unique<ModifyInstanceDocument>(m_instances.first().data());
}

void TestChildTableUser::trailingRowTakesTheChosenClass_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("nodeClass");
    QTest::addColumn<Leave>("leave");
    // Four kinds times three ways of leaving give 12 rows. The five rows below add other node
    // classes and the two remaining ways, a click on the Name field and Enter in the list, without
    // running every combination.
    for (const char* kind : {"Add type", "Modify type", "Modify instance declaration", "Modify instance"}) {
        for (const Leave how : {Leave::Enter, Leave::Tab, Leave::ClickTable})
            QTest::addRow("%s, Variable, %s", kind, leaveName(how)) << kind << "Variable" << how;
    }
    QTest::newRow("Add type, Object, click on the Name field") << "Add type" << "Object" << Leave::ClickName;
    QTest::newRow("Modify type, Method, click on the Name field") << "Modify type" << "Method" << Leave::ClickName;
    QTest::newRow("Modify type, Object, Enter") << "Modify type" << "Object" << Leave::Enter;
    QTest::newRow("Modify type, Variable, Enter in the list") << "Modify type" << "Variable" << Leave::ListEnter;
    QTest::newRow("Modify instance, Object, Enter in the list") << "Modify instance" << "Object" << Leave::ListEnter;
}

void TestChildTableUser::trailingRowTakesTheChosenClass()
{
    QFETCH(QString, kind);
    QFETCH(QString, nodeClass);
    QFETCH(Leave, leave);
    // The document is declared before the table that works on it, so it is destroyed after it.
    std::unique_ptr<AbstractNodeDocument> shown = document(kind);
    UserTable table(*shown);
    // The row count is taken before the edit, and both positions follow from it. With 5 rows the
    // prompt is row 4; after the choice there must be 6 rows, the new child in row 4 and a fresh
    // prompt in row 5.
    const int rows = table.rows();
    const int trailing = rows - 1;
    QCOMPARE(table.text(trailing, 0), QStringLiteral("< Select NodeClass >"));

    QWidget* editor = table.openCell(table.cell(trailing, 0));
    QVERIFY(editor);
    // For ListEnter the class is picked with the keyboard, so that the Enter sent by leave() is
    // the one that ends the choice.
    if (leave == Leave::ListEnter)
        table.chooseWithKeys(editor->findChild<QComboBox*>(), nodeClass);
    else
        table.choose(editor->findChild<QComboBox*>(), nodeClass);
    table.leave(leave);

    // The commit may need the event loop, so this check polls. Once the new row is there, the
    // checks below can compare at once.
    QTRY_COMPARE(table.rows(), rows + 1);
    QVERIFY(table.view()->indexWidget(table.cell(trailing, 0)) == nullptr);
    QCOMPARE(table.text(trailing, 0), nodeClass);
    // No name was typed, so the new child must have been given one along with its class.
    QVERIFY(!table.text(trailing, 1).isEmpty());
    QCOMPARE(table.text(rows, 0), QStringLiteral("< Select NodeClass >"));
    QVERIFY(shown->isModified());
}

void TestChildTableUser::typedDataType_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<bool>("refused");
    // dataType is what the cell must show afterwards, not what was typed: for a refused row it is
    // the old "Double".
    const struct
    {
        const char* child;
        const char* typed;
        Leave leave;
        const char* dataType;
        bool refused;
    } cases[] = {
        {"Speed", "Int32", Leave::Enter, "Int32", false},
        {"Speed", "Int32", Leave::Tab, "Int32", false},
        {"Speed", "Int32", Leave::ClickTable, "Int32", false},
        {"Speed", "Float", Leave::Enter, "Float", false},
        {"Speed", "LocalizedText", Leave::ClickName, "LocalizedText", false},
        {"Speed", "NoSuchType", Leave::Enter, "Double", true},
        {"Speed", "NoSuchType", Leave::Tab, "Double", true},
        {"Speed", "NoSuchType", Leave::ClickTable, "Double", true},
        // Names are compared as they are written.
        {"Speed", "int32", Leave::Enter, "Double", true},
        // An ObjectType, and the text of the list's browse entry.
        {"Speed", "FolderType", Leave::Enter, "Double", true},
        {"Speed", "<Add Data Type ...>", Leave::Enter, "Double", true},
        {"Speed", "<<<\"%1;ns=0;i=11\">>> ", Leave::Enter, "Double", true},
        // The analog item's DataType is a Number: a String is not one.
        {"Level", "Int32", Leave::Enter, "Int32", false},
        {"Level", "String", Leave::Enter, "Double", true},
    };
    // The typed text is an argument of the row name's format and not part of it, so the %1 inside
    // one of the texts stays as it is.
    for (const auto& c : cases) {
        QTest::addRow("%s, %s, %s", c.child, c.typed, leaveName(c.leave))
            << QString::fromLatin1(c.child) << QString::fromLatin1(c.typed) << c.leave
            << QString::fromLatin1(c.dataType) << c.refused;
    }
    QTest::newRow("Speed, a long name, Enter") << "Speed" << QString(3000, QLatin1Char('x')) << Leave::Enter
                                                << "Double" << true;
}

void TestChildTableUser::typedDataType()
{
    QFETCH(QString, child);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QString, dataType);
    QFETCH(bool, refused);
    // The node is looked up before the edit and read again after OK, so this test also expects a
    // DataType change to keep the same node.
    RoDidiNode* node = findModelChildByPath(m_pumpType, {UaQualifiedName(child, DocumentFixture::userNamespace())});
    QVERIFY(node);
    // Declared before the document, so it outlives it and records every question from opening to
    // closing.
    AskRecorder asked;
    ModifyNodeDocument shown(m_pumpType);
    UserTable table(shown);
    const int row = DocumentDriver::childRow(shown, child);
    QVERIFY(row >= 0);
    QCOMPARE(table.text(row, 4), QStringLiteral("Double"));

    QWidget* editor = table.openCell(table.cell(row, 4));
    QVERIFY(editor);
    auto* line = editor->findChild<QLineEdit*>();
    QVERIFY(line);
    // Typing must replace the old text. Without the selection "Int32" would be added to the
    // "Double" already there.
    line->selectAll();
    table.type(typed);
    table.leave(leave);

    QTRY_VERIFY(table.view()->indexWidget(table.cell(row, 4)) == nullptr);
    QCOMPARE(table.text(row, 4), dataType);
    // A refusal gives exactly one message and an accepted name gives none, however the editor was
    // left. An editor that commits twice, say on Enter and again on losing focus, would show up
    // here as 2.
    QCOMPARE(asked.asked.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(asked.asked.first().kind, QuestionKind::Warning);
        // The message has to hold the text exactly as typed, including the angle brackets of some
        // rows and all 3000 characters of the long name.
        QVERIFY2(asked.asked.first().text.contains(typed), qPrintable(asked.asked.first().text));
        QVERIFY(asked.asked.first().text.contains(QLatin1String("Double")));
    }
    // What the cell took is what OK writes.
    shown.form().ok->click();
    // The node stores a node id, so it is resolved to a display name for the comparison. For a
    // refused row this shows that Double is still in the model.
    QCOMPARE(findNode(node->dataType())->displayName().text(), dataType);
    // Pressing OK must not raise the same refusal a second time.
    QCOMPARE(asked.asked.size(), refused ? 1 : 0);
}

void TestChildTableUser::typedArgumentDataType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<bool>("refused");
    // The refused rows leave dataType empty because the test compares them with the text it read
    // from the cell before typing.
    QTest::newRow("Int32") << "Int32" << "Int32" << false;
    QTest::newRow("NoSuchType") << "NoSuchType" << "" << true;
    QTest::newRow("an ObjectType") << "FolderType" << "" << true;
}

// The DataType cell of a method's argument row takes typed names the same way.
void TestChildTableUser::typedArgumentDataType()
{
    QFETCH(QString, typed);
    QFETCH(QString, dataType);
    QFETCH(bool, refused);
    AskRecorder asked;
    ModifyNodeDocument shown(m_pumpType);
    UserTable table(shown);
    const int row = DocumentDriver::childRow(shown, QStringLiteral("Start"));
    QVERIFY(row >= 0);
    // The arguments icon opens both groups.
    const QModelIndex arrow = table.cell(row, 7);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the view
    // itself.
    table.click(table.view()->viewport(), table.view()->visualRect(arrow).center());
    // The first group under the method's row. Child indexes hang from column 0, so that cell is
    // the parent, not the arrow's.
    const QModelIndex inputs = table.model()->index(0, 0, table.cell(row, 0));
    QTRY_VERIFY(table.view()->isExpanded(inputs));
    // Start has no arguments yet, so the group's first row is the prompt. Naming it "Rate" below
    // turns it into a real argument, whose DataType can then be edited.
    QCOMPARE(table.model()->index(0, 1, inputs).data().toString(), QStringLiteral("< Add Argument >"));

    // Here the editor is itself the line edit, unlike the DataType and TypeDefinition editors,
    // which contain one.
    auto* name = qobject_cast<QLineEdit*>(table.openCell(table.model()->index(0, 1, inputs)));
    QVERIFY(name);
    name->selectAll();
    table.type(QStringLiteral("Rate"));
    table.leave(Leave::Enter);
    QTRY_COMPARE(table.model()->index(0, 1, inputs).data().toString(), QStringLiteral("Rate"));
    const QModelIndex cell = table.model()->index(0, 4, inputs);
    // The DataType a new argument gets isn't fixed by this test, only that there is one. It is
    // kept as the text a refusal must restore.
    const QString before = cell.data().toString();
    QVERIFY(!before.isEmpty());

    QWidget* editor = table.openCell(cell);
    QVERIFY(editor);
    editor->findChild<QLineEdit*>()->selectAll();
    table.type(typed);
    table.leave(Leave::Enter);
    QTRY_VERIFY(table.view()->indexWidget(cell) == nullptr);
    // Typing "Int32" must leave "Int32" in the cell; typing "NoSuchType" must leave whatever stood
    // there before.
    QCOMPARE(cell.data().toString(), refused ? before : dataType);
    QCOMPARE(asked.asked.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY(asked.asked.first().text.contains(typed));
}

void TestChildTableUser::typedTypeDefinition_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QString>("typeDefinition");
    QTest::addColumn<bool>("refused");
    // Each node class is tried with a type of its own kind and one of the other: AnalogItemType
    // suits Speed but not Motor, FolderType the reverse. In refused rows typeDefinition repeats
    // shownBefore.
    QTest::newRow("a variable type") << "Speed" << "AnalogItemType" << "BaseDataVariableType" << "AnalogItemType"
                                     << false;
    QTest::newRow("no such type") << "Speed" << "NoSuchType" << "BaseDataVariableType" << "BaseDataVariableType"
                                  << true;
    QTest::newRow("an object type for a variable")
        << "Speed" << "FolderType" << "BaseDataVariableType" << "BaseDataVariableType" << true;
    QTest::newRow("an object type") << "Motor" << "FolderType" << "BaseObjectType" << "FolderType" << false;
    QTest::newRow("a variable type for an object")
        << "Motor" << "AnalogItemType" << "BaseObjectType" << "BaseObjectType" << true;
}

// A TypeDefinition typed into a child row is taken or refused as a DataType is.
void TestChildTableUser::typedTypeDefinition()
{
    QFETCH(QString, child);
    QFETCH(QString, typed);
    QFETCH(QString, shownBefore);
    QFETCH(QString, typeDefinition);
    QFETCH(bool, refused);
    AskRecorder asked;
    ModifyNodeDocument shown(m_pumpType);
    UserTable table(shown);
    const int row = DocumentDriver::childRow(shown, child);
    QVERIFY(row >= 0);
    // Column 2 holds the TypeDefinition. Checking the starting text first makes sure a refused row
    // really returns to it.
    QCOMPARE(table.text(row, 2), shownBefore);

    QWidget* editor = table.openCell(table.cell(row, 2));
    QVERIFY(editor);
    auto* line = editor->findChild<QLineEdit*>();
    QVERIFY(line);
    line->selectAll();
    table.type(typed);
    table.leave(Leave::Enter);

    QTRY_VERIFY(table.view()->indexWidget(table.cell(row, 2)) == nullptr);
    QCOMPARE(table.text(row, 2), typeDefinition);
    QCOMPARE(asked.asked.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(asked.asked.first().kind, QuestionKind::Warning);
        QVERIFY2(asked.asked.first().text.contains(typed), qPrintable(asked.asked.first().text));
        // The message must also name the type that was in the cell before the edit.
        QVERIFY(asked.asked.first().text.contains(shownBefore));
    }
    // A new TypeDefinition may put a new child in the old one's place.
    shown.form().ok->click();
    // Looked up by path only after OK, since a pointer taken earlier could belong to a child that
    // has been replaced.
    RoDidiNode* node = findModelChildByPath(m_pumpType, {UaQualifiedName(child, DocumentFixture::userNamespace())});
    QVERIFY(node);
    RoDidiNode* type = findNode(node->typeDefinitionId());
    QVERIFY(type);
    QCOMPARE(type->displayName().text(), typeDefinition);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the definition.
QUORVELLE_TEST_MAIN(TestChildTableUser)
#include "tst_childtableuser.moc"
