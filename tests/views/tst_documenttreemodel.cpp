/*
 * Drives the tree model and its delegate through small rows and a model defined here. Rows supply
 * names, flags and editors, the model turns them into indexes and data, and the delegate asks the
 * row behind an index for its editor and size. The first tests change the model under a fatal
 * model tester and read the rows back. The later ones build a view with a delegate, and the last
 * of them sends real key and mouse events to a shown window. Each test makes its own model or
 * rows, so no state passes between them.
 */
#include "views/abstractmodelnode.h"
#include "views/abstractnodedelegate.h"
#include "views/abstractnodedocumentmodel.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A row that answers its name in column 0 and offers a line edit everywhere.
class NamedRow : public AbstractModelNode
{
public:
    // The default of two columns matches the fallback in NamesModel::columnCount(), so the tree
    // has the same width at every level.
    explicit NamedRow(const QString& name, int columns = 2) : m_columns(columns) { setItemName(name); }
    int columnCount() const override { return m_columns; }
    // The edit belongs to the parent passed in; the row keeps no pointer to it.
    QWidget* editor(int, QWidget* parent) override { return new QLineEdit(parent); }
    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    }
    EditorSpace editorSpace() const override { return m_space; }
    // Takes effect at the next call of editorSpace(); nothing is signalled, so a caller has to ask
    // for the size again.
    void setEditorSpace(const EditorSpace& space) { m_space = space; }

private:
    int m_columns;
    EditorSpace m_space;
};

// An editor as the rows' choosers are: an editable box behind the editor's
// focus proxy, with a completion list of its own, and a second field.
class ChooserEditor : public QWidget
{
public:
    // Both fields are children of the editor and go with it. The box is created before the second
    // field, which also puts it first in the Tab order; the Tab and Backtab rows of the test
    // depend on that.
    explicit ChooserEditor(QWidget* parent) : QWidget(parent), box(new QComboBox(this)), second(new QLineEdit(this))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box);
        layout->addWidget(second);
        box->setEditable(true);
        // With the default policy Enter would add the typed text to the box's own list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        // The completions differ from the box's items, so a stored "Gamma" can have come from the
        // completion list alone.
        auto* completer = new QCompleter(QStringList{QStringLiteral("Gamma"), QStringLiteral("Gamut")}, box);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        box->setCompleter(completer);
        // Focus given to the editor lands in the box, so the keys that end the edit arrive there
        // and not at the editor widget itself.
        setFocusProxy(box);
    }
    QComboBox* box;
    QLineEdit* second;
};

// A row whose name is edited in a chooser; storing takes the box's text.
class ChooserRow : public NamedRow
{
public:
    using NamedRow::NamedRow;
    // The casts in the two methods below rely on this being the type of editor the row hands out.
    QWidget* editor(int, QWidget* parent) override { return new ChooserEditor(parent); }
    void setEditorData(QWidget* editor, const QModelIndex&) override
    {
        static_cast<ChooserEditor*>(editor)->box->setEditText(name());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) override
    {
        // For an editable box the current text is what stands in its line, so "Delta", which is in
        // neither list, can be stored. The model argument is unused: a store shows in the row's
        // name and in the counter.
        setItemName(static_cast<ChooserEditor*>(editor)->box->currentText());
        ++stores;
    }
    // Counts the stores of a row, so that an edit stored twice, once for Enter and again for the
    // loss of focus, would be noticed although the name comes out the same.
    int stores = 0;
};

// Sends the keys to the window instead of a widget, so they take the route of real input and reach
// whatever has the focus. Characters outside Latin-1 would turn into a null character, so the
// texts have to stay within it.
void typeInto(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The smallest concrete table: names in column 0, the removed rows noted.
class NamesModel : public AbstractNodeDocumentModel
{
    Q_OBJECT
public:
    using AbstractNodeDocumentModel::AbstractNodeDocumentModel;
    // An index without a row behind it gets the fixed width of two.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        const AbstractModelNode* item = itemFromIndex(parent);
        return item ? item->columnCount() : 2;
    }
    // Answers the display role in column 0; column 1 and the other roles give an empty value.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const AbstractModelNode* item = itemFromIndex(index);
        if (!item || role != Qt::DisplayRole || index.column() != 0)
            return QVariant();
        return item->name();
    }
    QVariant headerData(int, Qt::Orientation, int) const override { return QVariant(); }
    QList<int> iconColumns() const override { return {1}; }
    void rowRemoved(AbstractModelNode* node) override
    {
        // The row is still alive here: its name can be read.
        removedNames.append(node->name());
        // Holds the state at the latest removal, as each call overwrites it. insertAndRemove()
        // uses it to check that the row is reported while it still knows its parent.
        removedParentStillSet = node->parentNode() != nullptr;
    }

    // Keeps names and not pointers, so the list stays readable after the rows are deleted.
    QStringList removedNames;
    bool removedParentStillSet = false;
};

// Lists the direct children of the root in row order; deeper rows are left out.
QStringList rootNames(const AbstractNodeDocumentModel& model)
{
    QStringList names;
    for (AbstractModelNode* node : model.childNodes())
        names.append(node->name());
    return names;
}

} // namespace

// The tree-model framework under every document table: one root row as the
// views' root index, rows that own their children, insertion and removal
// with exact notifications, the name increment and the row-driven delegate.
class TestDocumentTreeModel : public QObject
{
    Q_OBJECT
private slots:
    void rootConvention();
    void indexesOfRows();
    void insertAndRemove();
    void rowsKeepTheirPositions();
    // QTest pairs this with nextName() by the _data suffix and runs the test once for each row
    // added here.
    void nextName_data();
    void nextName();
    void delegateEditorsFollowTheFlagOfTheDelegate_data();
    void delegateEditorsFollowTheFlagOfTheDelegate();
    void delegateSizeFollowsTheRow();
    void baseRowEditLeavesOtherModelsAlone();
    void chooserEditorStoresWhenLeft_data();
    void chooserEditorStoresWhenLeft();
};

// To a view the model has a single top-level row, the root, and the rows of the document are the
// children of that row.
void TestDocumentTreeModel::rootConvention()
{
    NamesModel model;
    // Created before the first change, so it follows every signal of the model; in fatal mode a
    // wrong one stops the run where it happens.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.hasChildren());
    const QModelIndex root = model.index(0, 0);
    QVERIFY(root.isValid());
    QCOMPARE(model.itemFromIndex(root), model.root());
    QVERIFY(!model.index(1, 0).isValid());
    QCOMPARE(model.rowCount(root), 0);
    QVERIFY(!model.isModified());

    model.insertRootChild(new NamedRow(QStringLiteral("A")), 0);
    QCOMPARE(model.parent(model.index(0, 0, root)), root);
    QVERIFY(!model.parent(root).isValid());
    // The root itself is never removed.
    model.setModified(false);
    // The modified flag was cleared just before, so a refused removal has to leave it clear as
    // well as the row and its child in place.
    model.removeNode(root);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.childCount(), 1);
    QVERIFY(!model.isModified());
    QVERIFY(model.removedNames.isEmpty());
}

void TestDocumentTreeModel::indexesOfRows()
{
    NamesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* a = new NamedRow(QStringLiteral("A"));
    // The children are attached before their parent enters the model, so the whole branch arrives
    // with one insertion and still has to be counted right.
    a->appendChild(new NamedRow(QStringLiteral("a1")));
    a->appendChild(new NamedRow(QStringLiteral("a2")));
    model.insertRootChild(a, 0);
    const QModelIndex root = model.rootIndex();
    const QModelIndex ai = model.index(0, 0, root);
    QCOMPARE(model.rowCount(ai), 2);
    // Row 2 is one past the end of the two children.
    QVERIFY(!model.index(2, 0, ai).isValid());
    QCOMPARE(model.data(model.index(1, 0, ai), Qt::DisplayRole).toString(), QStringLiteral("a2"));
    // Asked from a cell in column 1, the parent is still the index in column 0, the one column
    // whose cells have children.
    QCOMPARE(model.parent(model.index(1, 1, ai)), ai);
    // Cells beside the first column have no children.
    QCOMPARE(model.rowCount(model.index(0, 1, root)), 0);
    QVERIFY(!model.index(0, 0, model.index(0, 1, root)).isValid());
    // Positions just outside both ends give null, so callers can probe without checking the range
    // first.
    QCOMPARE(a->child(-1), nullptr);
    QCOMPARE(a->child(a->childCount()), nullptr);
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags());
    // Writing through the model is refused even though NamedRow reports itself as editable.
    QVERIFY(!model.setData(ai, QStringLiteral("x")));
}

void TestDocumentTreeModel::insertAndRemove()
{
    NamesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.insertRootChild(new NamedRow(QStringLiteral("A")), 0);
    model.insertRootChild(new NamedRow(QStringLiteral("B")), 1);
    model.insertRootChild(new NamedRow(QStringLiteral("T")), 2);
    model.setModified(false);

    // Position -1 means before the last row: with A, B and T present the new row becomes row 2 and
    // T moves to row 3.
    model.insertRootChild(new NamedRow(QStringLiteral("new")), -1);
    QCOMPARE(rootNames(model), (QStringList{"A", "B", "new", "T"}));
    QVERIFY(model.isModified());

    const QModelIndex root = model.rootIndex();
    // Without a position the row goes to the very end, behind T, unlike with -1.
    model.insertNode(new NamedRow(QStringLiteral("end")), root);
    QCOMPARE(rootNames(model).last(), QStringLiteral("end"));
    // A plain index stays usable below because the next insertions happen under B and do not move
    // B itself.
    const QModelIndex b = model.index(1, 0, root);
    // With no children yet there is no last row to stay ahead of, so -1 simply adds the row; b0
    // then goes in front of it at 0.
    model.insertNode(new NamedRow(QStringLiteral("b1")), b, -1);
    model.insertNode(new NamedRow(QStringLiteral("b0")), b, 0);
    QCOMPARE(model.rowCount(b), 2);
    QCOMPARE(model.data(model.index(0, 0, b), Qt::DisplayRole).toString(), QStringLiteral("b0"));

    // An invalid parent, or one without a row, takes nothing.
    auto* stray = new NamedRow(QStringLiteral("stray"));
    // A refused row is not taken over, so it still belongs to the test and is deleted here.
    model.insertNode(stray, QModelIndex());
    QCOMPARE(stray->parentNode(), nullptr);
    delete stray;

    model.setModified(false);
    // B has the children b0 and b1, yet the names noted must be B alone: the hook is called for
    // the removed row and not for those below it.
    model.removeNode(model.index(1, 0, root));
    QCOMPARE(rootNames(model), (QStringList{"A", "new", "T", "end"}));
    QCOMPARE(model.removedNames, QStringList{QStringLiteral("B")});
    QVERIFY(model.removedParentStillSet);
    QVERIFY(model.isModified());
    model.removeNode(QModelIndex());
    QCOMPARE(model.childCount(), 4);
}

// Works on rows without a model, checking that row() agrees with the place in the parent after
// every kind of change.
void TestDocumentTreeModel::rowsKeepTheirPositions()
{
    AbstractModelNode parent;
    QList<AbstractModelNode*> rows;
    for (int i = 0; i < 5; ++i) {
        rows.append(new NamedRow(QString::number(i)));
        parent.appendChild(rows.last());
    }
    auto* inserted = new NamedRow(QStringLiteral("x"));
    // After this the order is 0, 1, x, 2, 3, 4, so the rows behind position 2 must each have moved
    // up by one.
    parent.insertChild(2, inserted);
    for (int i = 0; i < parent.childCount(); ++i)
        QCOMPARE(parent.child(i)->row(), i);
    // Swaps the first row with the last: "4" comes to position 0 and "0" to position 5.
    parent.swapChildren(0, 5);
    QCOMPARE(rows.first()->row(), 5);
    QCOMPARE(parent.child(0)->name(), QStringLiteral("4"));
    // Removing hands the row back without deleting it, so a second call no longer finds it and
    // returns false.
    QVERIFY(parent.removeChild(inserted));
    QVERIFY(!parent.removeChild(inserted));
    for (int i = 0; i < parent.childCount(); ++i)
        QCOMPARE(parent.child(i)->row(), i);
    // A removed row keeps its parent field until its caller deletes it.
    QCOMPARE(inserted->parentNode(), &parent);
    // The former parent is still in scope here, so the pointer the row kept is valid while the row
    // is destroyed.
    delete inserted;
    // A row without a parent counts as row 0.
    QCOMPARE(AbstractModelNode().row(), 0);
}

// A number at the end is counted up, and a name without one gets 2, as the bare name counts as the
// first. The empty name is the exception and starts at 1.
void TestDocumentTreeModel::nextName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty") << "" << "1";
    QTest::newRow("no digits") << "x" << "x2";
    QTest::newRow("nine") << "x9" << "x10";
    QTest::newRow("number only") << "19" << "20";
    QTest::newRow("single digit") << "9" << "10";
    QTest::newRow("leading zero") << "a09" << "a10";
    // The leading zero is not kept: 01 becomes 2, just as 09 above becomes 10.
    QTest::newRow("zero run") << "a01" << "a2";
    // The number goes inside a closing bracket; without that bracket, as in "<x", the name is
    // treated as plain text.
    QTest::newRow("brackets") << "<x>" << "<x2>";
    QTest::newRow("bare brackets") << "<>" << "<2>";
    QTest::newRow("bracketed number") << "<Item9>" << "<Item10>";
    QTest::newRow("open bracket only") << "<x" << "<x2";
    // The number is larger than an unsigned 64-bit integer can hold, so it cannot be counted up by
    // way of one.
    QTest::newRow("long run") << "n99999999999999999999" << "n100000000000000000000";
    QTest::newRow("word") << "Temperature" << "Temperature2";
    QTest::newRow("counted") << "Temperature2" << "Temperature3";
}

void TestDocumentTreeModel::nextName()
{
    QFETCH(QString, name);
    QFETCH(QString, next);
    QCOMPARE(AbstractModelNode::nextName(name), next);
}

void TestDocumentTreeModel::delegateEditorsFollowTheFlagOfTheDelegate_data()
{
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable") << true;
    QTest::newRow("not editable") << false;
}

void TestDocumentTreeModel::delegateEditorsFollowTheFlagOfTheDelegate()
{
    QFETCH(bool, editable);
    QTreeView view;
    NamesModel model;
    model.insertRootChild(new NamedRow(QStringLiteral("A")), 0);
    view.setModel(&model);
    view.setRootIndex(model.rootIndex());
    // Constructing the delegate is enough to install it on the view and to set the edit triggers;
    // the two checks that follow rest on nothing else.
    QPointer<ChildDelegate> delegate = new ChildDelegate(editable, &view);
    QCOMPARE(view.itemDelegate(), delegate.data());
    QCOMPARE(view.editTriggers(), QAbstractItemView::AllEditTriggers);

    QWidget parent;
    const QModelIndex cell = model.index(0, 0, model.rootIndex());
    // Called directly and not through the view. The row offers an editor in both cases, so the
    // delegate's own flag decides the result.
    QWidget* editor = delegate->createEditor(&parent, QStyleOptionViewItem(), cell);
    QCOMPARE(editor != nullptr, editable);
    if (editor)
        QVERIFY(editor->autoFillBackground());
    QCOMPARE(delegate->createEditor(&parent, QStyleOptionViewItem(), QModelIndex()), nullptr);
    // The delegate goes with its view.
    QCOMPARE(delegate->parent(), &view);
}

void TestDocumentTreeModel::delegateSizeFollowsTheRow()
{
    QTreeView view;
    NamesModel model;
    auto* row = new NamedRow(QStringLiteral("Value"));
    model.insertRootChild(row, 0);
    view.setModel(&model);
    // Declared after the view, so it is destroyed first and the view does not try to delete an
    // object on the stack.
    ChildDelegate delegate(true, &view);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 18);
    const QModelIndex cell = model.index(0, 0, model.rootIndex());
    // The width of 120 is passed through, and the height of 18 grows by 20 to 38.
    QCOMPARE(delegate.sizeHint(option, cell), QSize(120, 38));
    row->setEditorSpace({200, 300});
    // The first value adds to the height, 38 + 200 = 238. The second leaves the hint alone and
    // shows up as the width of column 1, a side effect on the view of asking for the size.
    QCOMPARE(delegate.sizeHint(option, cell), QSize(120, 238));
    QCOMPARE(view.columnWidth(1), 300);
}

void TestDocumentTreeModel::baseRowEditLeavesOtherModelsAlone()
{
    NamesModel model;
    AbstractModelNode row;
    // The row is not part of this model and there is no editor, so the base version must cope with
    // null and leave the model unmodified.
    row.setModelData(nullptr, &model, QModelIndex());
    QVERIFY(!model.isModified());
}

// A chooser's keys and focus are those of the box inside it: Enter (also in
// the open completion list), Tab or Backtab out of the editor and a click
// elsewhere store the edit and close the editor; moving within the editor
// and opening the box's list do not.
void TestDocumentTreeModel::chooserEditorStoresWhenLeft_data()
{
    // The action is a list of steps separated by spaces. The row starts out as "A", so that name
    // in the third column means nothing was stored; the last column tells whether the editor is
    // still there.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("open");
    QTest::newRow("Enter") << "Delta" << "enter" << "Delta" << false;
    // Enter with no entry chosen stores the typed "Gamm" and not the matching completion.
    QTest::newRow("Enter in the completion list") << "Gamm" << "list enter" << "Gamm" << false;
    // "Gam" matches both completions, and Down picks the first, Gamma.
    QTest::newRow("Enter on a completion chosen in the list") << "Gam" << "list down enter" << "Gamma" << false;
    QTest::newRow("Backtab out of the editor") << "Delta" << "backtab" << "Delta" << false;
    QTest::newRow("Tab from the second field out of the editor") << "Delta" << "to-second tab" << "Delta" << false;
    QTest::newRow("click on a field beside the table") << "Delta" << "click-outside" << "Delta" << false;
    QTest::newRow("Tab to the second field") << "Delta" << "tab" << "A" << true;
    QTest::newRow("click into the second field") << "Delta" << "click-second" << "A" << true;
    QTest::newRow("opening the box's list") << "Delta" << "open-list" << "A" << true;
    // The one row that closes the editor without storing.
    QTest::newRow("Escape") << "Delta" << "escape" << "A" << false;
}

void TestDocumentTreeModel::chooserEditorStoresWhenLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(bool, open);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The fields above and below the table give the focus somewhere to go when it leaves the
    // editor.
    auto* before = new QLineEdit(&window);
    auto* view = new QTreeView(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(after);
    NamesModel model;
    auto* row = new ChooserRow(QStringLiteral("A"));
    model.insertRootChild(row, 0);
    view->setModel(&model);
    view->setRootIndex(model.rootIndex());
    view->setColumnWidth(0, 300);
    new ChildDelegate(true, view);
    window.resize(500, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus changes and key events need an active window, so nothing is sent before this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The native window exists only once the widget has been shown.
    QWindow* handle = window.windowHandle();

    const QModelIndex cell = model.index(0, 0, model.rootIndex());
    // Making the cell current opens the editor, because the delegate has set all edit triggers;
    // there is no explicit call to edit.
    view->setCurrentIndex(cell);
    auto* editor = qobject_cast<QWidget*>(view->indexWidget(cell));
    QVERIFY(editor);
    auto* chooser = static_cast<ChooserEditor*>(editor);
    QTRY_VERIFY(chooser->box->hasFocus());
    // Selects the "A" loaded from the row, so the typed text replaces it instead of being added to
    // it.
    chooser->box->lineEdit()->selectAll();
    typeInto(handle, typed);
    QCompleter* completer = chooser->box->completer();

    // The click goes to the window at the target's centre in window coordinates, so focus moves as
    // it would for a user.
    const auto clickOn = [&](QWidget* target) {
        QTest::mouseClick(handle, Qt::LeftButton, {}, target->mapTo(&window, target->rect().center()));
        QTRY_VERIFY(target->hasFocus());
    };
    // A step that closes the editor has to be the last to use chooser or completer, since both
    // belong to the editor.
    for (const QString& step : action.split(QLatin1Char(' '))) {
        if (step == QLatin1String("enter")) {
            QTest::keyClick(handle, Qt::Key_Return);
        } else if (step == QLatin1String("list")) {
            // The list must be open before the next key, or Down and Enter would be handled by the
            // box without it.
            QTRY_VERIFY(completer->popup()->isVisible());
        } else if (step == QLatin1String("down")) {
            QTest::keyClick(handle, Qt::Key_Down);
        } else if (step == QLatin1String("tab")) {
            QTest::keyClick(handle, Qt::Key_Tab);
        } else if (step == QLatin1String("backtab")) {
            QTest::keyClick(handle, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (step == QLatin1String("escape")) {
            QTest::keyClick(handle, Qt::Key_Escape);
        } else if (step == QLatin1String("to-second")) {
            // Sets the focus directly, so that the Tab under test is the one that leaves the
            // editor.
            chooser->second->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(chooser->second->hasFocus());
        } else if (step == QLatin1String("click-second")) {
            clickOn(chooser->second);
        } else if (step == QLatin1String("click-outside")) {
            clickOn(after);
        } else if (step == QLatin1String("open-list")) {
            // Alt+Down opens the box's list. The list is a popup of its own, and its taking over
            // must not count as leaving the editor.
            QTest::keyClick(handle, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(chooser->box->view()->isVisible());
        }
    }
    QCoreApplication::processEvents();
    QCOMPARE(view->indexWidget(cell) != nullptr, open);
    QCOMPARE(row->name(), name);
    // Zero is right for Escape and for the edits still open. Where the name changed there was at
    // least one store, so this limit makes it exactly one.
    QVERIFY(row->stores <= 1);
}

QUORVELLE_TEST_MAIN(TestDocumentTreeModel)
#include "tst_documenttreemodel.moc"
