#include "views/abstractmodelnode.h"
#include "views/abstractnodedelegate.h"
#include "views/abstractnodedocumentmodel.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeView>

namespace {

// A row that answers its name in column 0 and offers a line edit everywhere.
class NamedRow : public AbstractModelNode
{
public:
    explicit NamedRow(const QString& name, int columns = 2) : m_columns(columns) { setItemName(name); }
    int columnCount() const override { return m_columns; }
    QWidget* editor(int, QWidget* parent) override { return new QLineEdit(parent); }
    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    }
    EditorSpace editorSpace() const override { return m_space; }
    void setEditorSpace(const EditorSpace& space) { m_space = space; }

private:
    int m_columns;
    EditorSpace m_space;
};

// The smallest concrete table: names in column 0, the removed rows noted.
class NamesModel : public AbstractNodeDocumentModel
{
    Q_OBJECT
public:
    using AbstractNodeDocumentModel::AbstractNodeDocumentModel;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        const AbstractModelNode* item = itemFromIndex(parent);
        return item ? item->columnCount() : 2;
    }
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
        removedParentStillSet = node->parentNode() != nullptr;
    }

    QStringList removedNames;
    bool removedParentStillSet = false;
};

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
    void nextName_data();
    void nextName();
    void delegateEditorsFollowTheFlagOfTheDelegate_data();
    void delegateEditorsFollowTheFlagOfTheDelegate();
    void delegateSizeFollowsTheRow();
    void baseRowEditLeavesOtherModelsAlone();
};

void TestDocumentTreeModel::rootConvention()
{
    NamesModel model;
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
    a->appendChild(new NamedRow(QStringLiteral("a1")));
    a->appendChild(new NamedRow(QStringLiteral("a2")));
    model.insertRootChild(a, 0);
    const QModelIndex root = model.rootIndex();
    const QModelIndex ai = model.index(0, 0, root);
    QCOMPARE(model.rowCount(ai), 2);
    QVERIFY(!model.index(2, 0, ai).isValid());
    QCOMPARE(model.data(model.index(1, 0, ai), Qt::DisplayRole).toString(), QStringLiteral("a2"));
    QCOMPARE(model.parent(model.index(1, 1, ai)), ai);
    // Cells beside the first column have no children.
    QCOMPARE(model.rowCount(model.index(0, 1, root)), 0);
    QVERIFY(!model.index(0, 0, model.index(0, 1, root)).isValid());
    QCOMPARE(a->child(-1), nullptr);
    QCOMPARE(a->child(a->childCount()), nullptr);
    QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags());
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

    model.insertRootChild(new NamedRow(QStringLiteral("new")), -1);
    QCOMPARE(rootNames(model), (QStringList{"A", "B", "new", "T"}));
    QVERIFY(model.isModified());

    const QModelIndex root = model.rootIndex();
    model.insertNode(new NamedRow(QStringLiteral("end")), root);
    QCOMPARE(rootNames(model).last(), QStringLiteral("end"));
    const QModelIndex b = model.index(1, 0, root);
    model.insertNode(new NamedRow(QStringLiteral("b1")), b, -1);
    model.insertNode(new NamedRow(QStringLiteral("b0")), b, 0);
    QCOMPARE(model.rowCount(b), 2);
    QCOMPARE(model.data(model.index(0, 0, b), Qt::DisplayRole).toString(), QStringLiteral("b0"));

    // An invalid parent, or one without a row, takes nothing.
    auto* stray = new NamedRow(QStringLiteral("stray"));
    model.insertNode(stray, QModelIndex());
    QCOMPARE(stray->parentNode(), nullptr);
    delete stray;

    model.setModified(false);
    model.removeNode(model.index(1, 0, root));
    QCOMPARE(rootNames(model), (QStringList{"A", "new", "T", "end"}));
    QCOMPARE(model.removedNames, QStringList{QStringLiteral("B")});
    QVERIFY(model.removedParentStillSet);
    QVERIFY(model.isModified());
    model.removeNode(QModelIndex());
    QCOMPARE(model.childCount(), 4);
}

void TestDocumentTreeModel::rowsKeepTheirPositions()
{
    AbstractModelNode parent;
    QList<AbstractModelNode*> rows;
    for (int i = 0; i < 5; ++i) {
        rows.append(new NamedRow(QString::number(i)));
        parent.appendChild(rows.last());
    }
    auto* inserted = new NamedRow(QStringLiteral("x"));
    parent.insertChild(2, inserted);
    for (int i = 0; i < parent.childCount(); ++i)
        QCOMPARE(parent.child(i)->row(), i);
    parent.swapChildren(0, 5);
    QCOMPARE(rows.first()->row(), 5);
    QCOMPARE(parent.child(0)->name(), QStringLiteral("4"));
    QVERIFY(parent.removeChild(inserted));
    QVERIFY(!parent.removeChild(inserted));
    for (int i = 0; i < parent.childCount(); ++i)
        QCOMPARE(parent.child(i)->row(), i);
    // A removed row keeps its parent field until its caller deletes it.
    QCOMPARE(inserted->parentNode(), &parent);
    delete inserted;
    QCOMPARE(AbstractModelNode().row(), 0);
}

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
    QTest::newRow("zero run") << "a01" << "a2";
    QTest::newRow("brackets") << "<x>" << "<x2>";
    QTest::newRow("bare brackets") << "<>" << "<2>";
    QTest::newRow("bracketed number") << "<Item9>" << "<Item10>";
    QTest::newRow("open bracket only") << "<x" << "<x2";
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
    QPointer<ChildDelegate> delegate = new ChildDelegate(editable, &view);
    QCOMPARE(view.itemDelegate(), delegate.data());
    QCOMPARE(view.editTriggers(), QAbstractItemView::AllEditTriggers);

    QWidget parent;
    const QModelIndex cell = model.index(0, 0, model.rootIndex());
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
    ChildDelegate delegate(true, &view);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 18);
    const QModelIndex cell = model.index(0, 0, model.rootIndex());
    QCOMPARE(delegate.sizeHint(option, cell), QSize(120, 38));
    row->setEditorSpace({200, 300});
    QCOMPARE(delegate.sizeHint(option, cell), QSize(120, 238));
    QCOMPARE(view.columnWidth(1), 300);
}

void TestDocumentTreeModel::baseRowEditLeavesOtherModelsAlone()
{
    NamesModel model;
    AbstractModelNode row;
    row.setModelData(nullptr, &model, QModelIndex());
    QVERIFY(!model.isModified());
}

QUORVELLE_TEST_MAIN(TestDocumentTreeModel)
#include "tst_documenttreemodel.moc"
