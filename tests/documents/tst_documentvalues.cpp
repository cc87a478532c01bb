/*
 * Types texts into value editors of Modify documents and checks that OK refuses an unreadable one
 * with an exact warning and stores a readable one in the node. Each test works on a fresh node
 * whose identifier comes from a running counter, and marks the user's namespace as saved before
 * the document opens. A signal log and an AskRecorder are attached after typing, so they show what
 * OK does and not what the editing did. The document lives in an inner block, so it is gone before
 * its node is deleted. Scalars and lists run through tables; variable types, structure cells and
 * cells of the child table have tests of their own.
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "documents/modelnode.h"
#include "documents/propertynode.h"
#include "documents/modifyinstancedocument.h"
#include "documents/modifynodedocument.h"
#include "widgets/values/dialogwidgetgenericvalue.h"
#include "widgets/values/dialogwidgetnumericvalues.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/genericvaluemodel.h"
#include "views/abstractnodedocumentmodel.h"

#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "valuecomparison.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <limits>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Turns one of UaValue's array setters into an expression, so that an array value can stand inside
// a table row. T is deduced from the setter and from the list, so a list of the wrong element type
// does not compile.
template<typename T>
UaValue arrayOf(void (UaValue::*setter)(const QList<T>&), const QList<T>& values)
{
    UaValue value;
    (value.*setter)(values);
    return value;
}

// Replaces the text by key strokes, so the field goes through the same partial texts as with a
// user. An empty text types nothing and leaves the field cleared.
void retype(QLineEdit* edit, const QString& text)
{
    QVERIFY(edit);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Gives null when the value has another kind of editor; retype() reports that as a failure.
QLineEdit* valueText(const AbstractNodeDocument& document)
{
    return qobject_cast<DialogWidgetNumericValues*>(document.form().value->editor());
}

} // namespace

// A value the form cannot read is refused by OK with a message that names
// the field and why: nothing reaches the model, nothing is marked modified
// and no signal tells the window of a change. Good texts still apply.
class TestDocumentValues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedByOk_data();
    void refusedByOk();
    void goodTextApplies_data();
    void goodTextApplies();
    void variableTypeRefused();
    void openStructureCellRefused();
    void openChildValueCellRefused();

private:
    // A Variable of the user model below Objects, its value saved.
    RoDidiNode* variable(quint32 dataType, int rank, const UaValue& value, const QString& name = "Setting");
    // Each node takes the next number, so no two rows or tests share a NodeId. It starts above
    // 6900, which belongs to Point.
    quint32 m_next = 7000;
};

void TestDocumentValues::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    // The identifier 6900 is repeated in variable() and in openStructureCellRefused(); all three
    // have to agree.
    TreeFixture::structure(user(6900), QStringLiteral("Point"), ns0(StandardNodeIds::Structure),
                           {{QStringLiteral("x"), ns0(StandardNodeIds::Double)},
                            {QStringLiteral("y"), ns0(StandardNodeIds::Double)}});
}

void TestDocumentValues::cleanupTestCase()
{
    DocumentFixture::unload();
}

RoDidiNode* TestDocumentValues::variable(quint32 dataType, int rank, const UaValue& value, const QString& name)
{
    RoDidiNode* node = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Variable,
                                          user(m_next++), name, ns0(StandardNodeIds::Organizes),
                                          ns0(StandardNodeIds::BaseDataVariableType));
    // Point is the one data type here from the user's namespace; any other number is looked up in
    // namespace 0. So 6900 becomes a NodeId of the user's model, and Int32 one of the base model.
    node->setDataType(UaNodeId(dataType, dataType == 6900 ? DocumentFixture::userNamespace() : 0));
    node->setValueRank(rank);
    node->setValue(value);
    // Has to follow the setters: from here on a modified namespace means that the document changed
    // something.
    ModifiedNamespaces::instance()->setSaved(DocumentFixture::userNamespace());
    return node;
}

void TestDocumentValues::refusedByOk_data()
{
    QTest::addColumn<quint32>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<UaValue>("given");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("why");

    const QString range = QStringLiteral("lies outside the range of ");
    // One entry per numeric type: its name, the way the message prints its range, a valid scalar
    // and list, and texts beyond its limits. Float and Double print no limits. For Float, 1e39
    // still fits a double but not a float, while 1e400 fits neither.
    const struct
    {
        const char* name;
        const char* range;
        quint32 id;
        UaValue scalar;
        UaValue array;
        QStringList outOfRange;
    } kinds[] = {
        {"SByte", "SByte (-128 to 127)", StandardNodeIds::SByte, UaValue(qint8(7)), arrayOf(&UaValue::setInt8Array, QList<qint8>{7}),
         {"-129", "128"}},
        {"Byte", "Byte (0 to 255)", StandardNodeIds::Byte, UaValue(quint8(7)), arrayOf(&UaValue::setByteArray, QList<quint8>{7}),
         {"-1", "256"}},
        {"Int16", "Int16 (-32768 to 32767)", StandardNodeIds::Int16, UaValue(qint16(7)), arrayOf(&UaValue::setInt16Array, QList<qint16>{7}),
         {"-32769", "32768"}},
        {"UInt16", "UInt16 (0 to 65535)", StandardNodeIds::UInt16, UaValue(quint16(7)),
         arrayOf(&UaValue::setUInt16Array, QList<quint16>{7}), {"-1", "65536"}},
        {"Int32", "Int32 (-2147483648 to 2147483647)", StandardNodeIds::Int32, UaValue(qint32(7)), arrayOf(&UaValue::setInt32Array, QList<qint32>{7}),
         {"-2147483649", "99999999999"}},
        {"UInt32", "UInt32 (0 to 4294967295)", StandardNodeIds::UInt32, UaValue(quint32(7)),
         arrayOf(&UaValue::setUInt32Array, QList<quint32>{7}), {"-1", "4294967296"}},
        {"Int64", "Int64 (-9223372036854775808 to 9223372036854775807)", StandardNodeIds::Int64, UaValue(qint64(7)), arrayOf(&UaValue::setInt64Array, QList<qint64>{7}),
         {"-9223372036854775809", "9223372036854775808"}},
        {"UInt64", "UInt64 (0 to 18446744073709551615)", StandardNodeIds::UInt64, UaValue(quint64(7)),
         arrayOf(&UaValue::setUInt64Array, QList<quint64>{7}), {"-1", "18446744073709551616"}},
        {"Float", "Float", StandardNodeIds::Float, UaValue(1.25f), arrayOf(&UaValue::setFloatArray, QList<float>{1.25f}),
         {"-1e39", "1e39", "1e400"}},
        {"Double", "Double", StandardNodeIds::Double, UaValue(1.25), arrayOf(&UaValue::setDoubleArray, QList<double>{1.25}),
         {"-1e400", "1e400"}},
    };
    for (const auto& kind : kinds) {
        const bool floating = kind.id == StandardNodeIds::Float || kind.id == StandardNodeIds::Double;
        QList<QPair<QString, QString>> bad;
        for (const QString& text : kind.outOfRange)
            bad.append({text, range + QLatin1String(kind.range)});
        // Float and Double already have 1e400 among their texts out of range. An integer field
        // refuses it for its form, not its size, so the reason differs; NaN is refused there in
        // the same way.
        if (!floating) {
            bad.append({QStringLiteral("1e400"), QStringLiteral("is not a whole number")});
            bad.append({QStringLiteral("NaN"), QStringLiteral("is not a whole number")});
        }
        bad.append({QStringLiteral("abc"), floating ? QStringLiteral("is not a number")
                                                    : QStringLiteral("is not a whole number")});
        // Each bad text gives two rows, a scalar with rank -1 and a list with rank 1. For Byte and
        // "256" the list row types "3,256" and expects: element 2 of the list: "256" lies outside
        // the range of Byte (0 to 255). Elements are counted from one, and the good 3 before it
        // has to be passed over.
        for (const auto& [text, why] : bad) {
            QTest::addRow("%s %s", kind.name, qPrintable(text))
                << kind.id << -1 << kind.scalar << text << "\"" + text + "\" " + why;
            QTest::addRow("%s list 3,%s", kind.name, qPrintable(text))
                << kind.id << 1 << kind.array << "3," + text
                << "element 2 of the list: \"" + text + "\" " + why;
        }
    }
}

void TestDocumentValues::refusedByOk()
{
    QFETCH(quint32, dataType);
    QFETCH(int, rank);
    QFETCH(UaValue, given);
    QFETCH(QString, bad);
    QFETCH(QString, why);

    const QPointer<RoDidiNode> node = variable(dataType, rank, given);
    {
        ModifyInstanceDocument document(node);
        QLineEdit* edit = valueText(document);
        // A good text on the way, as typing gives it: not what is kept.
        retype(edit, rank < 0 ? QStringLiteral("5") : QStringLiteral("5,6"));
        retype(edit, bad);
        // An unreadable text counts as an edit too; otherwise the document could be closed without
        // a word about it.
        QVERIFY(document.isModified());
        // With an unreadable text in the field, value() gives what the node holds, not the 5 that
        // could be read a moment earlier.
        QUORVELLE_COMPARE_VALUES(document.form().value->value(), given);

        DocumentSignals log(&document);
        AskRecorder recorder;
        document.form().ok->click();
        // The reason from the row is set into the fixed frame that names the field, so the whole
        // message is compared and not just its end.
        QCOMPARE(recorder.lines(), QStringList{QStringLiteral("Invalid value|The field \"Value\" holds a text that "
                                                              "cannot be read: %1.||400")
                                                   .arg(why)});
        QCOMPARE(int(recorder.asked.first().kind), int(QuestionKind::Warning));
        // Three witnesses that nothing got through: no signal, the old value in the node, and a
        // namespace that still counts as saved.
        QVERIFY(log.names.isEmpty());
        QUORVELLE_COMPARE_VALUES(node->value(), given);
        QVERIFY(!ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
        // The edit stays for the user to mend; save() refuses it the same way.
        QCOMPARE(edit->text(), bad);
        QVERIFY(!document.save());
        // One question from the click and one from save(): the second refusal is not silent.
        QCOMPARE(recorder.asked.size(), 2);
        QUORVELLE_COMPARE_VALUES(node->value(), given);
    }
    // The block above has closed the document, so nothing edits the node any more when it is
    // deleted.
    deleteNodeTree(node.data());
}

// The counterpart of the refused texts: the limits themselves belong to the range, so SByte takes
// -128 where -129 is refused.
void TestDocumentValues::goodTextApplies_data()
{
    QTest::addColumn<quint32>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::addColumn<UaValue>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    // The first cast matches the quint32 column, whose type the data has to have exactly. The cast
    // inside UaValue picks the stored type, which the comparison expects to be that of the node's
    // data type.
    QTest::newRow("SByte -128") << quint32(StandardNodeIds::SByte) << -1 << "-128" << UaValue(qint8(-128));
    QTest::newRow("Byte 255") << quint32(StandardNodeIds::Byte) << -1 << "255" << UaValue(quint8(255));
    QTest::newRow("Int32 max") << quint32(StandardNodeIds::Int32) << -1 << "2147483647"
                               << UaValue(std::numeric_limits<qint32>::max());
    QTest::newRow("UInt64 max") << quint32(StandardNodeIds::UInt64) << -1 << "18446744073709551615"
                                << UaValue(std::numeric_limits<quint64>::max());
    QTest::newRow("Int64 min") << quint32(StandardNodeIds::Int64) << -1 << "-9223372036854775808"
                               << UaValue(std::numeric_limits<qint64>::min());
    QTest::newRow("Double 1e300") << quint32(StandardNodeIds::Double) << -1 << "1e300" << UaValue(1e300);
    // Infinity is a value when it is typed as such, whereas 1e400, which is merely too large for a
    // double, is refused.
    QTest::newRow("Double inf") << quint32(StandardNodeIds::Double) << -1 << "inf" << UaValue(inf);
    QTest::newRow("Float -inf") << quint32(StandardNodeIds::Float) << -1 << "-inf"
                                << UaValue(-std::numeric_limits<float>::infinity());
    QTest::newRow("Double empty") << quint32(StandardNodeIds::Double) << -1 << "" << UaValue(0.0);
    QTest::newRow("Int16 list") << quint32(StandardNodeIds::Int16) << 1 << "-32768,32767"
                                << arrayOf(&UaValue::setInt16Array, QList<qint16>{-32768, 32767});
}

void TestDocumentValues::goodTextApplies()
{
    QFETCH(quint32, dataType);
    QFETCH(int, rank);
    QFETCH(QString, text);
    QFETCH(UaValue, expected);

    // Starts without a value, so each expected result is a change that OK has to store.
    const QPointer<RoDidiNode> node = variable(dataType, rank, UaValue());
    {
        ModifyInstanceDocument document(node);
        // Passes through an unreadable text first, such as "255x" before "255": an error on the
        // way must not stick once the text is good.
        retype(valueText(document), text + QLatin1Char('x'));
        retype(valueText(document), text);
        DocumentSignals log(&document);
        AskRecorder recorder;
        document.form().ok->click();
        QVERIFY(recorder.asked.isEmpty());
        // The order counts as well: the change is announced before ok, so whoever handles ok
        // already knows of it.
        QCOMPARE(log.names, (QStringList{"instanceModified", "ok"}));
        QUORVELLE_COMPARE_VALUES(node->value(), expected);
        QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    }
    deleteNodeTree(node.data());
}

// The default value of a VariableType goes through ModifyNodeDocument instead of
// ModifyInstanceDocument, and the same refusal has to hold there.
void TestDocumentValues::variableTypeRefused()
{
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::VariableType, m_next++, QStringLiteral("LimitType"),
                                             ns0(StandardNodeIds::BaseDataVariableType));
    type->setDataType(ns0(StandardNodeIds::Int32));
    type->setValueRank(-1);
    type->setValue(UaValue(qint32(3)));
    ModifiedNamespaces::instance()->setSaved(DocumentFixture::userNamespace());
    // Watches the node without owning it; the type is deleted by hand at the end of the test.
    const QPointer<RoDidiNode> guard(type);
    {
        ModifyNodeDocument document(type);
        retype(valueText(document), QStringLiteral("99999999999"));
        DocumentSignals log(&document);
        AskRecorder recorder;
        document.form().ok->click();
        QCOMPARE(recorder.asked.size(), 1);
        // Looks for the reason only, up to the type name; the full wording with the limits is
        // compared in refusedByOk().
        QVERIFY2(recorder.lines().first().contains(QStringLiteral("\"99999999999\" lies outside the range of Int32")),
                 qPrintable(recorder.lines().first()));
        QVERIFY(log.names.isEmpty());
        QUORVELLE_COMPARE_VALUES(type->value(), UaValue(qint32(3)));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    }
    deleteNodeTree(guard.data());
}

// A structure value's cell left open with a text it cannot read: OK neither
// closes it nor takes the structure as it was.
void TestDocumentValues::openStructureCellRefused()
{
    UaGenericValue point(UaNodeId(6900, DocumentFixture::userNamespace()));
    point.setFieldValue(QStringLiteral("x"), UaValue(1.5));
    point.setFieldValue(QStringLiteral("y"), UaValue(2.5));
    UaExtensionObject object;
    // The fields sit two layers deep: a generic value inside an extension object inside the
    // UaValue. The last check of this test unwraps them in the same order.
    object.setGenericValue(point);
    UaValue given;
    given.setExtensionObject(object);
    const QPointer<RoDidiNode> node = variable(6900, -1, given, QStringLiteral("Spot"));
    {
        ModifyInstanceDocument document(node);
        auto* generic = qobject_cast<DialogWidgetGenericValue*>(document.form().value->editor());
        QVERIFY(generic);
        QTreeView* view = generic->view();
        // The top row of the model is the structure itself. Its first child is the field x, and
        // column 1 holds the value.
        const QModelIndex cell = generic->model()->index(0, 1, generic->model()->index(0, 0));
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The cell's editor is a wrapper that picks an inner editor by data type; for a Double
        // that is the line edit typed into below.
        auto* cellEditor = qobject_cast<DialogWidgetValue2*>(view->indexWidget(cell));
        QVERIFY(cellEditor);
        retype(qobject_cast<QLineEdit*>(cellEditor->editor()), QStringLiteral("1e400"));

        DocumentSignals log(&document);
        AskRecorder recorder;
        document.form().ok->click();
        // For a structure the message also names the field inside the value and its type, here x
        // and Double, since "Value" alone would not lead the user to the cell.
        QCOMPARE(recorder.lines(),
                 QStringList{QStringLiteral("Invalid value|The field \"Value\" holds a text that cannot be read: field "
                                            "x [Double]: \"1e400\" lies outside the range of Double.||400")});
        QVERIFY(log.names.isEmpty());
        QUORVELLE_COMPARE_VALUES(node->value(), given);
        // The very same editor is still in the cell: OK has neither closed nor rebuilt it, so the
        // text can be mended in place.
        QCOMPARE(view->indexWidget(cell), cellEditor);

        // The cell is not closed by hand after the correction; OK itself has to commit the open
        // editor before it stores the value.
        retype(qobject_cast<QLineEdit*>(cellEditor->editor()), QStringLiteral("4"));
        document.form().ok->click();
        // Still the one question from the first click: the second one passed without asking.
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(log.names, (QStringList{"instanceModified", "ok"}));
        // x went from 1.5 to 4, so the text of the open cell did reach the node.
        QCOMPARE(node->value().toExtensionObject().toGenericValue().fieldValue(QStringLiteral("x")).toDouble(), 4.0);
    }
    deleteNodeTree(node.data());
}

// The Value cell of a declaration's row in the child table, left open with a
// text it cannot read: OK keeps it open and refuses.
void TestDocumentValues::openChildValueCellRefused()
{
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, QStringLiteral("DrumType"),
                                             ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* speed = DocumentFixture::declaration(type, RoDidiNode::Variable, m_next++, QStringLiteral("Speed"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseDataVariableType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    speed->setDataType(ns0(StandardNodeIds::Int32));
    speed->setValueRank(-1);
    speed->setValue(UaValue(qint32(3)));
    // Set after both nodes are complete, since the test ends by asking whether the namespace is
    // still unmodified.
    ModifiedNamespaces::instance()->setSaved(DocumentFixture::userNamespace());
    const QPointer<RoDidiNode> guard(type);
    {
        ModifyNodeDocument document(type);
        // The row is looked up by name because its position among the children is not fixed here;
        // a negative number means that no child has that name.
        const int row = DocumentDriver::childRow(document, QStringLiteral("Speed"));
        QVERIFY(row >= 0);
        auto* line = dynamic_cast<ModelNode*>(document.childModel()->childNodes().at(row));
        QVERIFY(line);
        PropertyNode* valueRow = line->attributeRow(PropertyNodeKind::Value);
        QVERIFY(valueRow);
        QTreeView* view = document.form().childrenView;
        // The value is not a column of Speed's own row but an attribute row below it, whose column
        // 1 is the cell to edit.
        const QModelIndex cell = document.childModel()->indexOfItem(valueRow, 1);
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* cellEditor = qobject_cast<DialogWidgetValue2*>(view->indexWidget(cell));
        QVERIFY(cellEditor);
        retype(qobject_cast<QLineEdit*>(cellEditor->editor()), QStringLiteral("99999999999"));

        DocumentSignals log(&document);
        AskRecorder recorder;
        // The text is still in the open editor and not in the model, yet the document already has
        // to count as modified.
        QVERIFY(document.isModified());
        document.form().ok->click();
        // The field is called "Value of Speed" here, so the message tells a child's value from
        // that of the edited node.
        QCOMPARE(recorder.lines(),
                 QStringList{QStringLiteral("Invalid value|The field \"Value of Speed\" holds a text that cannot be "
                                            "read: \"99999999999\" lies outside the range of Int32 (-2147483648 to "
                                            "2147483647).||400")});
        QVERIFY(log.names.isEmpty());
        QCOMPARE(view->indexWidget(cell), cellEditor);
        // Speed is the declaration itself, not the row that shows it: the refusal has to stop
        // before anything is written through to it.
        QUORVELLE_COMPARE_VALUES(speed->value(), UaValue(qint32(3)));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    }
    // Deleted from the type downwards, which is why Speed has no deletion of its own.
    deleteNodeTree(guard.data());
}

QUORVELLE_TEST_MAIN(TestDocumentValues)
#include "tst_documentvalues.moc"
