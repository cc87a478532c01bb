/*
 * Exercises the tree model, delegate and widgets that show and edit structure values, all on one
 * small set of DataTypes built anew before each test. Columns 0 and 1 hold a field's name and
 * value, and column 2 holds the places to click for adding and removing array elements. Edits run
 * from an editor through the delegate into the model, which emits valueChanged and builds the
 * changed value on request. The tests count that signal to tell a real change from a commit that
 * changes nothing. In several tests a QAbstractItemModelTester watches the model and turns broken
 * model rules into test failures.
 */
#include "testmain.h"
#include "genericvaluefixture.h"
#include "valuecomparison.h"
#include "valueeditorfixture.h"

#include "core/model/datatypehelpers.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/uaenumvaluetype.h"
#include "widgets/values/dialogwidgetenumvaluetypearray.h"
#include "widgets/values/dialogwidgetgenericvalue.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/genericvaluemodel.h"
#include "widgets/values/genericvaluenodes.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

using namespace GenericValueFixture;

namespace {

// Sample (count Int32, mode Mode, tags optional String array of at most 3,
// choice Choice) and the union Choice (number Int32, text String).
void buildTypes()
{
    // The types refer to each other by id: Sample uses Mode as ns1(10) and Choice as ns1(20). The
    // row numbers in the tests follow the order of Sample's fields: count 0, mode 1, tags 2,
    // choice 3, name 4.
    ValueEditorFixture::enumWithStrings(ns1(10), QStringLiteral("Mode"), {QStringLiteral("Off"), QStringLiteral("On")});
    unionType(ns1(20), QStringLiteral("Choice"),
              {field(QStringLiteral("number"), ns0(6)), field(QStringLiteral("text"), ns0(12))});
    DaField* tags = field(QStringLiteral("tags"), ns0(12), 1, true);
    // One dimension of 3 is the upper limit for the number of elements, not a fixed size; the
    // array starts out absent.
    tags->setArrayDimensions({3});
    DaField* name = field(QStringLiteral("name"), ns0(12));
    // delegateEditors types past this limit of 8 characters.
    name->setMaxStringLength(8);
    structure(ns1(30), QStringLiteral("Sample"), ns0(22),
              {field(QStringLiteral("count"), ns0(6)), field(QStringLiteral("mode"), ns1(10)), tags,
               field(QStringLiteral("choice"), ns1(20)), name});
}

QModelIndex rootIndex(const QAbstractItemModel& model)
{
    return model.index(0, 0);
}

} // namespace

class TestGenericValueModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function, so no test sees types or changes left by
    // another.
    void init()
    {
        reset();
        buildTypes();
    }
    void shapeAndTexts();
    void flags();
    void arrayLimit();
    void unionMember();
    void delegateEditors();
    void widgetListAndClicks();
    void widgetReplacesModels();
    void enumValueTypeArray();
};

void TestGenericValueModel::shapeAndTexts()
{
    GenericValueModel model{UaGenericValue(ns1(30))};
    // The tester stays connected while it lives, so it also checks the signals of later changes to
    // the model.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 4);
    const QModelIndex root = rootIndex(model);
    QCOMPARE(model.data(root).toString(), QStringLiteral("Sample"));
    QCOMPARE(model.rowCount(root), 5);
    QCOMPARE(model.data(model.index(0, 0, root)).toString(), QStringLiteral("count [Int32]"));
    // A fresh value already shows an enumeration's text and not its number.
    QCOMPARE(model.data(model.index(1, 1, root)).toString(), QStringLiteral("Off"));
    // An absent optional array shows a Null value's text.
    QCOMPARE(model.data(model.index(2, 1, root)).toString(), UaValue().toDisplayString());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("FieldName [DataType]"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());

    // An empty list has no element that could tell its type, so the DataType is passed along with
    // it.
    GenericValueModel list(QList<UaGenericValue>(), ns1(30));
    QAbstractItemModelTester listTester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(list.data(rootIndex(list)).toString(), QStringLiteral("ListOfSample"));
    QCOMPARE(list.data(list.index(0, 1)).toString(), QStringLiteral("Empty Array"));
    QVERIFY(list.genericValues().isEmpty());
}

void TestGenericValueModel::flags()
{
    GenericValueModel model{UaGenericValue(ns1(30))};
    const QModelIndex root = rootIndex(model);
    const Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    const Qt::ItemFlags plain = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    QCOMPARE(model.flags(model.index(0, 1, root)), editable);
    // The name column is read-only for an ordinary field; only the member row of a union, below,
    // is edited there.
    QCOMPARE(model.flags(model.index(0, 0, root)), plain);
    // The optional array without elements: its Null box.
    QCOMPARE(model.flags(model.index(2, 1, root)), editable);
    // The union's member row takes a combo box on its name.
    const QModelIndex choice = model.index(3, 0, root);
    QCOMPARE(model.flags(model.index(0, 0, choice)), editable);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

void TestGenericValueModel::arrayLimit()
{
    GenericValueModel model{UaGenericValue(ns1(30))};
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // This is the cell in column 2 of the tags row. Child rows hang below column 0, which is why
    // the parent is reached with sibling(2, 0) in the lines that follow.
    const QModelIndex tags = model.index(2, 2, rootIndex(model));
    for (int i = 0; i < 3; ++i)
        model.addElement(tags);
    QCOMPARE(model.rowCount(tags.sibling(2, 0)), 3);
    // With 3 of 3 elements the cell loses ItemIsEnabled, so nothing more can be added.
    QCOMPARE(model.flags(tags), Qt::ItemFlags(Qt::ItemIsSelectable));
    QCOMPARE(model.data(model.index(0, 2, tags.sibling(2, 0)), Qt::DecorationRole).typeId(), QMetaType::QIcon);
    // Removing the middle element leaves 2, which is below the limit, and the cell is enabled
    // again.
    model.removeElement(model.index(1, 0, tags.sibling(2, 0)));
    QCOMPARE(model.flags(tags), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.genericValue().fieldValues().at(2).arrayLength(), 2);
}

void TestGenericValueModel::unionMember()
{
    GenericValueModel model{UaGenericValue(ns1(30))};
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex choice = model.index(3, 0, rootIndex(model));
    QCOMPARE(model.data(model.index(0, 0, choice)).toString(), QStringLiteral("Null"));

    QSignalSpy changed(&model, &GenericValueModel::valueChanged);
    // The model and the value below are compared by pointer to the same definition's children, so
    // the fields must come from the registered structure and not from new DaField objects.
    const DaStructure* definition = dataTypeStructure(ns1(20));
    model.selectUnionField(choice, definition->child(1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.data(model.index(0, 0, choice)).toString(), QStringLiteral("text [String]"));
    const UaUnion selected = model.genericValue().fieldValues().at(3).toExtensionObject().toUnion();
    QCOMPARE(selected.selectedField(), definition->child(1));

    // The delegate's combo box: choosing the member already selected does nothing.
    GenericValueDelegate delegate;
    // The host is the parent of the editor but is declared before it. The unique_ptr therefore
    // deletes the editor first, and the host finds no child left to delete a second time.
    QWidget host;
    const QModelIndex member = model.index(0, 0, choice);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&host, QStyleOptionViewItem(), member));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    QVERIFY(combo);
    // The entries are Null and then the two members, so an entry's index is the member's index
    // plus one: text is child 1 and stands at 2.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentIndex(), 2);
    delegate.setModelData(combo, &model, member);
    QCOMPARE(changed.count(), 1);
    // Entry 0 clears the selection, which is a real change and raises the count from 1 to 2.
    combo->setCurrentIndex(0);
    delegate.setModelData(combo, &model, member);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.data(model.index(0, 0, choice)).toString(), QStringLiteral("Null"));
}

void TestGenericValueModel::delegateEditors()
{
    GenericValueModel model{UaGenericValue(ns1(30))};
    GenericValueDelegate delegate;
    // The delegate hands this limit on to the value editors it creates, as the check on the editor
    // shows.
    delegate.setMaximumNamespaceIndex(1);
    QWidget host;
    const QModelIndex root = rootIndex(model);
    QSignalSpy changed(&model, &GenericValueModel::valueChanged);

    const QModelIndex name = model.index(4, 1, root);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&host, QStyleOptionViewItem(), name));
    auto* valueEditor = qobject_cast<DialogWidgetValue2*>(editor.get());
    QVERIFY(valueEditor);
    QCOMPARE(valueEditor->maximumNamespaceIndex(), quint16(1));
    // The field name is not optional, so its editor offers no Null.
    QVERIFY(!valueEditor->isNullable());
    // Unchanged, nothing is committed.
    delegate.setModelData(valueEditor, &model, name);
    QCOMPARE(changed.count(), 0);
    auto* field = qobject_cast<QLineEdit*>(valueEditor->editor());
    QVERIFY(field);
    // Ten characters are typed against a limit of 8. A refused text leaves the editor's value as
    // it was and commits nothing.
    QTest::keyClicks(field, QStringLiteral("abcdefghij"));
    // The field's MaxStringLength of 8 holds: the longer text is refused,
    // and no earlier keystroke's text is taken for it.
    QVERIFY(valueEditor->inputProblem().contains(QLatin1String("is longer than 8 characters")));
    QCOMPARE(valueEditor->value().toString(), QString());
    delegate.setModelData(valueEditor, &model, name);
    QCOMPARE(changed.count(), 0);
    // Two characters less make the text exactly 8 long, which is allowed: the limit is inclusive.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(valueEditor->value().toString(), QStringLiteral("abcdefgh"));
    delegate.setModelData(valueEditor, &model, name);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.genericValue().fieldValues().at(4).toString(), QStringLiteral("abcdefgh"));

    const QModelIndex tags = model.index(2, 1, root);
    std::unique_ptr<QWidget> boxEditor(delegate.createEditor(&host, QStyleOptionViewItem(), tags));
    auto* box = qobject_cast<QCheckBox*>(boxEditor.get());
    QVERIFY(box);
    // A checked box stands for Null, the state of an absent optional array.
    QVERIFY(box->isChecked());
    box->setChecked(false);
    delegate.setModelData(box, &model, tags);
    QCOMPARE(changed.count(), 2);
    const UaValue tagsValue = model.genericValue().fieldValues().at(2);
    // Clearing the box gives an array without elements, which is a different value from Null and
    // still counts as present.
    QVERIFY(!tagsValue.isNull());
    QCOMPARE(tagsValue.arrayType(), int(UaValue::Array));
}

void TestGenericValueModel::widgetListAndClicks()
{
    // The 1 makes the widget edit a list of Sample; widgetReplacesModels passes -1 there and edits
    // a single value.
    DialogWidgetGenericValue widget(ns1(30), 1, -1);
    QCOMPARE(widget.view()->model()->data(widget.view()->model()->index(0, 0)).toString(),
             QStringLiteral("ListOfSample"));
    // With -1 as the last argument the delegate's limit is 65535, the largest quint16, so every
    // namespace index fits.
    QCOMPARE(dynamic_cast<GenericValueDelegate*>(widget.view()->itemDelegate())->maximumNamespaceIndex(), 65535);
    QAbstractItemModelTester tester(widget.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&widget, &DialogWidgetGenericValue::valueChanged);
    const QModelIndex add = widget.model()->index(0, 2);
    // The slot is called by name through the meta-object and, within one thread, runs before the
    // call returns. A name that no longer matches would only show in the signal count below.
    QMetaObject::invokeMethod(&widget, "sltModelClicked", Q_ARG(QModelIndex, add));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(widget.genericValues().size(), 1);
    QCOMPARE(widget.genericValues().first().dataTypeId(), ns1(30));
    // The same column acts by row: on the list's own row a click adds an element, on an element's
    // row it removes that one.
    const QModelIndex remove = widget.model()->index(0, 2, widget.model()->index(0, 0));
    QMetaObject::invokeMethod(&widget, "sltModelClicked", Q_ARG(QModelIndex, remove));
    QCOMPARE(changed.count(), 2);
    QVERIFY(widget.genericValues().isEmpty());

    // A DataType without a definition leaves the view empty.
    DialogWidgetGenericValue none(ns1(4242), -1, 0);
    // Without a model the getters must still answer, with an empty list and a value that has no
    // fields.
    QVERIFY(!none.model());
    QVERIFY(none.genericValues().isEmpty());
    QVERIFY(none.genericValue().fieldValues().isEmpty());
}

void TestGenericValueModel::widgetReplacesModels()
{
    DialogWidgetGenericValue widget(ns1(30), -1, 1);
    for (int i = 0; i < 5; ++i) {
        UaGenericValue value(ns1(30));
        value.setFieldValueAt(0, UaValue(qint32(i)));
        widget.setGenericValue(value);
    }
    // No event loop runs between the calls, so an old model waiting for deleteLater would still be
    // found here as a child.
    QCOMPARE(widget.findChildren<GenericValueModel*>().size(), 1);
    QCOMPARE(widget.genericValue().fieldValues().at(0).toInt(), 4);
    // A tree view forgets its expanded rows when it gets another model, so the root has to be
    // expanded again for each value.
    QVERIFY(widget.view()->isExpanded(widget.model()->index(0, 0)));
}

void TestGenericValueModel::enumValueTypeArray()
{
    // The editor works on the structure definition of EnumValueType, which must be registered
    // before the editor is created.
    ValueEditorFixture::defineEnumValueType();
    DialogWidgetEnumValueTypeArray editor;
    editor.setEnumValues({});
    QVERIFY(editor.enumValues().isEmpty());

    // The entries cover a gap in the numbers, missing descriptions and a text without a locale;
    // all of them must survive the way through the tree.
    const QList<UaEnumValueType> entries{
        UaEnumValueType(0, UaLocalizedText(QStringLiteral("Aus"), QStringLiteral("de")), UaLocalizedText()),
        UaEnumValueType(1, UaLocalizedText(QStringLiteral("On"), QStringLiteral("en")),
                        UaLocalizedText(QStringLiteral("running"), QStringLiteral("en-US"))),
        UaEnumValueType(5, UaLocalizedText(QStringLiteral("Fault"), QString()), UaLocalizedText())};
    editor.setEnumValues(entries);
    QAbstractItemModelTester tester(editor.genericEditor()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<UaEnumValueType> back = editor.enumValues();
    QCOMPARE(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(back.at(i).value(), entries.at(i).value());
        QCOMPARE(back.at(i).displayName(), entries.at(i).displayName());
        QCOMPARE(back.at(i).description(), entries.at(i).description());
    }

    QSignalSpy changed(&editor, &DialogWidgetEnumValueTypeArray::valueChanged);
    GenericValueModel* model = editor.genericEditor()->model();
    // Read from the inside out: the list's row, its third element, then column 1 of that element's
    // first field, the value.
    const QModelIndex value = model->index(0, 1, model->index(2, 0, model->index(0, 0)));
    // Setting the value on the node goes past the model, which then knows of no change.
    // announceValueChanged makes up for that, and without it the editor would emit nothing.
    static_cast<GenericValueNode*>(model->nodeOf(value))->setValue(UaValue(qint64(6)));
    model->announceValueChanged(value);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor.enumValues().at(2).value(), qint64(6));
}

QUORVELLE_TEST_MAIN(TestGenericValueModel)
#include "tst_genericvaluemodel.moc"
