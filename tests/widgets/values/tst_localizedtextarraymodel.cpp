/*
 * Checks how an array model of LocalizedText values moves, deletes, edits and reports its rows,
 * and how the array editor passes values between view, delegate and model. Rows are children of
 * the model's own root index, not of an invalid index: column 0 holds the text, columns 1 to 3
 * react to clicks. After the elements comes one empty trailing row, which counts in rowCount() but
 * not in localizedTexts(). Four of the five tests attach a QAbstractItemModelTester, so a change
 * that breaks the item model contract fails there even if the final rows look right.
 */
#include "testmain.h"
#include "genericvaluefixture.h"

#include "widgets/fields/arraymodel.h"
#include "widgets/values/dialogwidgetlocalizedtextarray.h"
#include "widgets/values/dialogwidgetvalue2.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

namespace {

// Reads column 0 with the default display role and keeps the trailing row, so a model holding A
// and B gives "A", "B", "".
QStringList rowTexts(const LocalizedTextArrayModel& model)
{
    QStringList texts;
    const QModelIndex root = model.rootIndex();
    for (int row = 0; row < model.rowCount(root); ++row)
        texts.append(model.data(model.index(row, 0, root)).toString());
    return texts;
}

} // namespace

// The array item model through its LocalizedText kind, and the array editors.
class TestLocalizedTextArrayModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again before each data row, so no row sees
    // the fixture state of the one before.
    void init() { GenericValueFixture::reset(); }
    void flagsAndMoves_data();
    void flagsAndMoves();
    void setDataRoles();
    void rolesAndHeader();
    void trailingRow();
    void editor();
};

// Each row clicks one cell of a model holding A and B; columns 1, 2 and 3 are up, down and delete.
// The expected texts include the trailing empty row.
void TestLocalizedTextArrayModel::flagsAndMoves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("A up is disabled") << 0 << 1 << false << QStringList{"A", "B", ""};
    QTest::newRow("A down") << 0 << 2 << true << QStringList{"B", "A", ""};
    QTest::newRow("A delete") << 0 << 3 << true << QStringList{"B", ""};
    QTest::newRow("B up") << 1 << 1 << true << QStringList{"B", "A", ""};
    // B sits in the last element row. The trailing row below it is no target for a move, so down
    // is disabled here as up is for A.
    QTest::newRow("B down is disabled") << 1 << 2 << false << QStringList{"A", "B", ""};
    QTest::newRow("B delete") << 1 << 3 << true << QStringList{"A", ""};
    QTest::newRow("empty row up") << 2 << 1 << false << QStringList{"A", "B", ""};
    QTest::newRow("empty row down") << 2 << 2 << false << QStringList{"A", "B", ""};
    QTest::newRow("empty row delete") << 2 << 3 << false << QStringList{"A", "B", ""};
    // Being enabled does not imply an action: a click on column 4 leaves the rows as they were.
    QTest::newRow("filler column") << 0 << 4 << true << QStringList{"A", "B", ""};
}

void TestLocalizedTextArrayModel::flagsAndMoves()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, enabled);
    QFETCH(QStringList, after);

    LocalizedTextArrayModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setLocalizedTexts({UaLocalizedText("A"), UaLocalizedText("B")});
    const QModelIndex cell = model.index(row, column, model.rootIndex());
    QCOMPARE(bool(model.flags(cell) & Qt::ItemIsEnabled), enabled);
    // The text cell has the same flags in each row, the trailing one included, because that is
    // where a new element is entered.
    QCOMPARE(model.flags(model.index(row, 0, model.rootIndex())),
             Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    // Taken before the click, since afterwards the same row number can mean another node. QPointer
    // becomes null when its object is destroyed, which lets the delete rows prove that the node is
    // gone.
    QPointer<ArrayModelNode> node = model.rootNode()->child(row);
    QSignalSpy changed(&model, &ArrayModel::valueChanged);
    // The slot is called directly, with disabled cells too, so the model itself has to ignore
    // those clicks and cannot rely on the view to hold them back.
    model.sltClicked(cell);
    QCOMPARE(rowTexts(model), after);
    const QStringList unchanged{"A", "B", ""};
    // One signal for a click that changes the list and none for one that does not: "A down"
    // expects 1, "A up" expects 0.
    QCOMPARE(changed.count(), after == unchanged ? 0 : 1);
    if (column == 3 && enabled)
        QVERIFY(node.isNull());
}

void TestLocalizedTextArrayModel::setDataRoles()
{
    LocalizedTextArrayModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &ArrayModel::valueChanged);
    const QModelIndex first = model.index(0, 0, model.rootIndex());
    // A plain string under EditRole is refused without a signal or a new row. Values go in as a
    // UaValue under Qt::UserRole + 1.
    QVERIFY(!model.setData(first, QStringLiteral("x"), Qt::EditRole));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.rowCount(model.rootIndex()), 1);
    QVERIFY(model.setData(first, QVariant::fromValue(UaValue(UaLocalizedText(QStringLiteral("Wert"),
                                                                             QStringLiteral("de")))),
                          Qt::UserRole + 1));
    QCOMPARE(changed.count(), 1);
    // Filling the trailing row turns it into an element and appends a fresh trailing row, so one
    // row becomes two and row 0 keeps its place.
    QCOMPARE(model.rowCount(model.rootIndex()), 2);
    QCOMPARE(model.localizedTexts(), QList<UaLocalizedText>{UaLocalizedText(QStringLiteral("Wert"),
                                                                            QStringLiteral("de"))});
    // The display leaves the locale out; the value keeps it.
    QCOMPARE(model.data(first).toString(), QStringLiteral("Wert"));
    QCOMPARE(model.data(first, Qt::UserRole + 1).value<UaValue>().toLocalizedText().locale(), QStringLiteral("de"));
    // An empty text with an empty locale in the trailing row adds no row.
    QVERIFY(model.setData(model.index(1, 0, model.rootIndex()), QVariant::fromValue(UaValue(UaLocalizedText())),
                          Qt::UserRole + 1));
    QCOMPARE(model.rowCount(model.rootIndex()), 2);
}

void TestLocalizedTextArrayModel::rolesAndHeader()
{
    LocalizedTextArrayModel model;
    const QModelIndex first = model.index(0, 0, model.rootIndex());
    QVERIFY(!model.data(first, Qt::DecorationRole).isValid());
    QVERIFY(!model.data(model.index(0, 4, model.rootIndex()), Qt::DecorationRole).isValid());
    QCOMPARE(model.data(model.index(0, 1, model.rootIndex()), Qt::DecorationRole).typeId(), QMetaType::QIcon);
    QCOMPARE(model.data(model.index(0, 2, model.rootIndex()), Qt::UserRole).toString(), QStringLiteral("21"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QVERIFY(!model.headerData(1, Qt::Horizontal).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
}

void TestLocalizedTextArrayModel::trailingRow()
{
    LocalizedTextArrayModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // An empty model still shows its trailing row, so there is one row but no element.
    QCOMPARE(rowTexts(model), QStringList{QString()});
    QVERIFY(model.localizedTexts().isEmpty());
    model.setLocalizedTexts({UaLocalizedText("a"), UaLocalizedText("b"), UaLocalizedText("c")});
    QCOMPARE(model.rowCount(model.rootIndex()), 4);
    QCOMPARE(model.localizedTexts().size(), 3);
    QCOMPARE(model.localizedTexts().at(2).text(), QStringLiteral("c"));
}

void TestLocalizedTextArrayModel::editor()
{
    DialogWidgetLocalizedTextArray editor;
    QAbstractItemModelTester tester(editor.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Even without elements the editor returns a typed array of length 0, not a value without a
    // type. The casts give QCOMPARE the same type on both sides.
    QCOMPARE(editor.value().valueType(), int(UaValue::LocalizedText));
    QCOMPARE(editor.value().arrayType(), int(UaValue::Array));
    QCOMPARE(editor.value().arrayLength(), 0);
    QVERIFY(!editor.view()->rootIsDecorated());
    QCOMPARE(editor.view()->rootIndex(), editor.model()->rootIndex());

    // A scalar is accepted as an array of one element: one row for it and one trailing row.
    editor.setValue(UaValue(UaLocalizedText("one")));
    QCOMPARE(editor.model()->rowCount(editor.model()->rootIndex()), 2);
    // A default-constructed value does not clear the list. The element "one" stays and is counted
    // again after the edit below.
    editor.setValue(UaValue());
    QCOMPARE(editor.model()->rowCount(editor.model()->rootIndex()), 2);

    // The delegate edits an element with the value editor of LocalizedText.
    QSignalSpy changed(&editor, &DialogWidgetArray::valueChanged);
    const QModelIndex trailing = editor.model()->index(1, 0, editor.model()->rootIndex());
    QStyledItemDelegate* delegate = qobject_cast<QStyledItemDelegate*>(editor.view()->itemDelegate());
    // Driving the delegate by hand runs the same create and commit steps as an edit in the view,
    // without needing focus or key events. The test therefore also deletes the cell editor itself.
    QWidget* cell = delegate->createEditor(editor.view()->viewport(), QStyleOptionViewItem(), trailing);
    auto* valueEditor = qobject_cast<DialogWidgetValue2*>(cell);
    QVERIFY(valueEditor);
    QCOMPARE(int(valueEditor->editorClass()), int(DialogWidgetValue2::LocalizedTextEditor));
    valueEditor->setValue(UaValue(UaLocalizedText(QStringLiteral("two"), QStringLiteral("en"))));
    delegate->setModelData(valueEditor, editor.model(), trailing);
    delete cell;
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor.localizedTexts().size(), 2);
    // The elements "one" and "two" plus a new trailing row.
    QCOMPARE(editor.model()->rowCount(editor.model()->rootIndex()), 3);

    // A second model: clicks reach only it.
    auto* other = new LocalizedTextArrayModel(&editor);
    editor.setModel(other);
    QCOMPARE(editor.model(), other);
    other->setLocalizedTexts({UaLocalizedText("x"), UaLocalizedText("y")});
    // Qt signals are public, so the test can emit the click for the view. Row 0, column 2 is the
    // down cell, which turns x, y into y, x.
    emit editor.view()->clicked(other->index(0, 2, other->rootIndex()));
    QCOMPARE(other->localizedTexts().first().text(), QStringLiteral("y"));
    QCOMPARE(editor.textModel()->localizedTexts().size(), 2);
}

QUORVELLE_TEST_MAIN(TestLocalizedTextArrayModel)
#include "tst_localizedtextarraymodel.moc"
