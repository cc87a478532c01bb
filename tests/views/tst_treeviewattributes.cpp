// The attribute panel's tree: the kinds of rows the user opened are opened
// again for the next node, and long values are drawn wrapped.

#include "projectfixture.h"
#include "treefixture.h"

#include "core/model/rodidinode.h"
#include "core/values/uavalue.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/attributeitem.h"
#include "views/attributesdelegate.h"
#include "views/attributesmodel.h"
#include "views/treeviewattributes.h"

#include "testmain.h"

#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace TreeFixture;

namespace {

// Red and green are 0 and blue is 128; the bounds in the glyph check of selectedWrappedCell follow
// from these values.
const QColor DarkBlue(Qt::darkBlue);

QDomDocument parsed(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml, true);
    return document;
}

// The row at a "/"-separated path of top-level names and child positions.
QModelIndex rowAt(const QAbstractItemModel& model, const QString& path)
{
    // Starts at the invisible root and goes one level down per part. "Value/1" finds the top-level
    // row with the text Value, then takes its second child.
    QModelIndex index;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        bool isNumber = false;
        const int row = part.toInt(&isNumber);
        // Numbers are tried first, so a part that reads as a number is always a position and never
        // a row text.
        if (isNumber) {
            index = model.index(row, 0, index);
            continue;
        }
        QModelIndex found;
        for (int i = 0; i < model.rowCount(index) && !found.isValid(); ++i) {
            if (model.index(i, 0, index).data().toString() == part)
                found = model.index(i, 0, index);
        }
        // A path that ends in a name no row has gives an invalid index, which the caller has to
        // check.
        index = found;
    }
    return index;
}

// Builds the same paths that rowAt reads: the text for a top-level row, positions below it, as in
// "Value/0". It also descends into collapsed rows, so a child that is open below a closed parent
// is reported too.
void collectExpanded(const QTreeView& view, const QModelIndex& parent, const QString& prefix, QStringList& out)
{
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString name = parent.isValid() ? prefix + QLatin1Char('/') + QString::number(row)
                                              : index.data().toString();
        if (view.isExpanded(index))
            out.append(name);
        collectExpanded(view, index, name, out);
    }
}

// The result follows the order of the rows in the tree, not the order in which they were opened.
QStringList expandedRows(const QTreeView& view)
{
    QStringList out;
    collectExpanded(view, QModelIndex(), QString(), out);
    return out;
}

QImage blank(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    // The colour is neither a grey nor a mix of dark blue and white: red is 200 and green 230.
    // Background left showing inside a selected text box therefore fails the check that red equals
    // green.
    image.fill(QColor(200, 230, 200));
    return image;
}

// The cell painted by the delegate on a blank image.
QImage painted(const QStyledItemDelegate& delegate, const QStyleOptionViewItem& option, const QModelIndex& index,
               const QSize& size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

} // namespace

class TestTreeViewAttributes : public QObject
{
    Q_OBJECT

private:
    // Holds the model files that reexpansion creates for its project, and is deleted together with
    // the test object.
    QTemporaryDir m_folder;
    QDomDocument m_layout;
    // These three nodes are made once in initTestCase and shared by the tests, which only show
    // them. Tests that need another value make a node of their own and delete it at the end.
    RoDidiNode* m_pump = nullptr;
    RoDidiNode* m_valve = nullptr;
    RoDidiNode* m_tank = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();

    void construction();
    void reexpansion_data();
    void reexpansion();
    void wrappedCellsGrowWithTheirText();
    void selectedWrappedCell();
    void otherCellsAreTheBaseDelegates();
};

void TestTreeViewAttributes::initTestCase()
{
    // Without a usable folder the project for reexpansion cannot be set up, so the whole run stops
    // here.
    QVERIFY(m_folder.isValid());
    ProjectFixture::reset();
    reset();
    buildBase();
    // All nodes of these tests are in namespace 2, which has to exist before the first of them is
    // made.
    ensureNamespace(2);
    m_layout = parsed(QStringLiteral("<Layout><Position/></Layout>"));
    // A variable with categories, extensions and a NodeId array; an object
    // with categories and extensions; one with extensions only.
    m_pump = node(RoDidiNode::Variable, UaNodeId(7001u, 2), QStringLiteral("Pump"));
    UaValue ids;
    // Two entries give the Value row the children Value/0 and Value/1, which the steps of
    // reexpansion open.
    ids.setNodeIdArray({UaNodeId(1u, 2), UaNodeId(2u, 2)});
    m_pump->setValue(ids);
    m_pump->addCategory(UaQualifiedName(QStringLiteral("Water"), 2));
    // The list takes a handle to m_layout. Copies of a QDomDocument share their contents, so a
    // change through one of them would be seen through the others.
    m_pump->setExtensions({m_layout});
    // Has the same kinds of rows as Pump, so any row opened there has a counterpart here.
    m_valve = node(RoDidiNode::Variable, UaNodeId(7002u, 2), QStringLiteral("Valve"));
    m_valve->setValue(ids);
    m_valve->addCategory(UaQualifiedName(QStringLiteral("Water"), 2));
    m_valve->setExtensions({m_layout});
    // Without a category, Extensions becomes the first row of the kind it shares with Categories.
    m_tank = node(RoDidiNode::Object, UaNodeId(7003u, 2), QStringLiteral("Tank"));
    m_tank->setExtensions({m_layout});
}

void TestTreeViewAttributes::cleanupTestCase()
{
    ProjectFixture::reset();
}

void TestTreeViewAttributes::construction()
{
    TreeViewAttributes view;
    QVERIFY(view.rootIsDecorated());
    QVERIFY(view.alternatingRowColors());
    // The delegate that the view actually uses must be the one its accessor returns, because the
    // drawing tests call it directly.
    QCOMPARE(view.itemDelegate(), view.delegate());
    // As a child object the delegate is deleted together with the view.
    QCOMPARE(view.delegate()->parent(), &view);
    // The remembered row kinds, all closed at first. Kind 0, shared by Categories and Extensions,
    // is not among them, yet its rows are opened again once the user has opened one.
    const QMap<int, bool> start{{1, false}, {6, false}, {8, false}, {11, false}, {16, false}, {25, false}};
    QCOMPARE(view.expansionMemory(), start);
}

// Steps: "show <node>" (Pump, Valve, Tank), "project", "entry",
// "expand <path>", "collapse <path>"; then the rows open in what is shown.
void TestTreeViewAttributes::reexpansion_data()
{
    // Each row runs against a new view, so nothing is remembered from the row before.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expanded");
    QTest::newRow("NodeId expanded")
        << QStringList{"show Pump", "expand NodeId", "show Valve"} << QStringList{"NodeId"};
    // Collapsing has to clear what expanding stored; the last action decides.
    QTest::newRow("NodeId expanded, then collapsed")
        << QStringList{"show Pump", "expand NodeId", "collapse NodeId", "show Valve"} << QStringList{};
    // DisplayName is opened before NodeId, but the expected list has NodeId first because
    // expandedRows reads the tree from the top.
    QTest::newRow("several kinds, in order")
        << QStringList{"show Pump", "expand DisplayName", "expand NodeId", "expand DataType", "show Valve"}
        << QStringList{"NodeId", "DisplayName", "DataType"};
    QTest::newRow("Categories opens the first row of kind 0")
        << QStringList{"show Pump", "expand Categories", "show Valve"} << QStringList{"Categories"};
    // Only the kind is remembered, not the row. Extensions is opened on Pump, and on Valve the
    // first row of that kind is Categories, so that one opens.
    QTest::newRow("Extensions shares the kind with Categories")
        << QStringList{"show Pump", "expand Extensions", "show Valve"} << QStringList{"Categories"};
    QTest::newRow("kind 0 without categories opens Extensions")
        << QStringList{"show Pump", "expand Categories", "show Tank"} << QStringList{"Extensions"};
    // Collapsing Value clears its mark, then opening the child Value/0 sets it again. On Valve the
    // Value row opens and its child stays closed, so the child's state counts for the parent only.
    QTest::newRow("a kind-15 child marks the Value row")
        << QStringList{"show Pump", "expand Value", "collapse Value", "expand Value/0", "show Valve"}
        << QStringList{"Value"};
    QTest::newRow("rows below the top level stay closed")
        << QStringList{"show Pump", "expand Value", "expand Value/1", "expand NodeId", "show Valve"}
        << QStringList{"NodeId", "Value"};
    // NodeId and Categories are both marked at this point, so the empty result shows that the
    // memory is not applied to a project.
    QTest::newRow("project contents are never expanded")
        << QStringList{"show Pump", "expand NodeId", "expand Categories", "project"} << QStringList{};
    QTest::newRow("a model entry is never expanded")
        << QStringList{"entry", "expand Categories", "entry"} << QStringList{};
    // Showing the project and the entry opens nothing but must not clear the memory either: NodeId
    // is open again as soon as a node is shown.
    QTest::newRow("the memory outlives project contents")
        << QStringList{"show Pump", "expand NodeId", "project", "entry", "show Tank"} << QStringList{"NodeId"};
}

void TestTreeViewAttributes::reexpansion()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expanded);

    // The order of the declarations matters: the view is destroyed first, then the model it shows,
    // then the project that the model may still refer to.
    ProjectModel project;
    project.setProjectName(QStringLiteral("Plant"));
    ProjectModelNodeModel* entry =
        ProjectFixture::addModels(project, m_folder.path(), {QStringLiteral("urn:test:2")}).first();
    AttributesModel model;
    TreeViewAttributes view;
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    // The steps run only once the window is on screen; if that never happens, the test fails here
    // and not in a later comparison.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QMap<QString, RoDidiNode*> nodes{{"Pump", m_pump}, {"Valve", m_valve}, {"Tank", m_tank}};
    // The const access keeps the range loop from detaching the shared list.
    for (const QString& step : std::as_const(steps)) {
        const QString word = step.section(QLatin1Char(' '), 0, 0);
        // Takes everything after the first space, and is empty for the one-word steps "project"
        // and "entry".
        const QString what = step.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("show")) {
            model.sltSetNodeData(nodes.value(what), true);
        } else if (word == QLatin1String("project")) {
            model.setProject(&project);
        } else if (word == QLatin1String("entry")) {
            model.setModelEntry(entry);
        } else {
            // Looked up anew for every step, because showing other contents replaces the rows. A
            // path only works after a step that shows a node with such a row.
            const QModelIndex index = rowAt(model, what);
            QVERIFY2(index.isValid(), qPrintable(step));
            if (word == QLatin1String("expand"))
                view.expand(index);
            else
                view.collapse(index);
        }
    }
    QCOMPARE(expandedRows(view), expanded);
}

// A long value wraps at the width of the value column: the row grows, and
// shrinks again when the column is widened.
void TestTreeViewAttributes::wrappedCellsGrowWithTheirText()
{
    RoDidiNode* variable = node(RoDidiNode::Variable, UaNodeId(7010u, 2), QStringLiteral("Long"));
    // The text is 30 times 11 characters less the last space, 329 in all: far too long for 150
    // pixels, and mostly or wholly on one line at 3000.
    variable->setValue(UaValue(QStringLiteral("many words ").repeated(30).trimmed()));
    AttributesModel model;
    TreeViewAttributes view;
    view.setModel(&model);
    model.sltSetNodeData(variable, true);
    const QModelIndex value = model.index(model.indexOfKind(AttributeItem::ValueKind).row(), 1);
    const QModelIndex name = model.index(value.row(), 0);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // initFrom takes palette and metrics from the widget but does not set the font of an item
    // option, so both are set here to match the view.
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    const int line = option.fontMetrics.height();

    // The same option is used for both measurements. Only the column width changes, so the
    // delegate must take the width from the view's column and not from the option's rectangle.
    view.setColumnWidth(1, 150);
    const QSize narrow = view.delegate()->sizeHint(option, value);
    // A lower bound and not an exact line count, since the number of lines depends on the font of
    // the platform.
    QVERIFY2(narrow.height() >= 4 * line, qPrintable(QString::number(narrow.height())));
    QVERIFY(narrow.width() <= 150);
    view.setColumnWidth(1, 3000);
    const QSize wide = view.delegate()->sizeHint(option, value);
    QVERIFY(wide.height() < narrow.height());
    // The height must be exactly that of the wrapped text at the column width, without any margin
    // added.
    QCOMPARE(wide.height(), option.fontMetrics.boundingRect(QRect(0, 0, 3000, 1000), Qt::TextWordWrap,
                                                           value.data().toString()).height());
    // The name column is the base delegate's.
    QCOMPARE(view.delegate()->sizeHint(option, name), QStyledItemDelegate().sizeHint(option, name));
    delete variable;
}

// Selected, a wrapped cell is white text on dark blue inside its text area;
// an empty one is left to the base delegate.
void TestTreeViewAttributes::selectedWrappedCell()
{
    RoDidiNode* variable = node(RoDidiNode::Variable, UaNodeId(7011u, 2), QStringLiteral("Short"));
    variable->setValue(UaValue(QStringLiteral("Pumping")));
    AttributesModel model;
    TreeViewAttributes view;
    view.setModel(&model);
    view.setColumnWidth(1, 200);
    model.sltSetNodeData(variable, true);
    const int row = model.indexOfKind(AttributeItem::ValueKind).row();
    const QModelIndex value = model.index(row, 1);
    // Wrapping depends on the column as well as the row: the value cell is wrapped, the name
    // beside it is not.
    QVERIFY(AttributesDelegate::isWrapped(value));
    QVERIFY(!AttributesDelegate::isWrapped(model.index(row, 0)));

    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    // The cell starts at 10, 5 and not at the corner of the image, so painting that ignores its
    // position would show up. At three lines high and 200 wide it leaves free space around the one
    // short word.
    option.rect = QRect(10, 5, 200, 3 * option.fontMetrics.height());

    // Not selected: the text in the painter's pen, no background.
    const QImage plain = painted(*view.delegate(), option, value, QSize(240, 80));
    int darkPlain = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            darkPlain += QColor(plain.pixel(x, y)) == DarkBlue ? 1 : 0;
    QCOMPARE(darkPlain, 0);
    // Something must have been drawn; without this check an untouched image would also pass the
    // count of dark blue pixels.
    QVERIFY(plain != blank(QSize(240, 80)));

    // Selected, as the view hands it over.
    view.selectionModel()->select(value, QItemSelectionModel::Select);
    QStyleOptionViewItem selected = option;
    // Set by hand, because paint is called directly here and not by the view, which would derive
    // this state from its selection.
    selected.state |= QStyle::State_Selected;
    QImage image = blank(QSize(240, 80));
    QRect area;
    {
        // The block ends the painter before the pixels are read. The text area is measured inside
        // it because that needs an active painter with the cell's font.
        QPainter painter(&image);
        view.delegate()->paint(&painter, selected, value);
        painter.setFont(option.font);
        area = AttributesDelegate::textArea(&painter, option, QStringLiteral("Pumping"));
    }
    // The dark box starts 3 pixels left of the text area and ends 1 pixel above its bottom. An
    // area at x 20, 50 wide and 16 high gives a box at x 17, 53 wide and 15 high.
    const QRect box = area.adjusted(-3, 0, 0, -1);
    // The background follows the text and does not fill the 200 pixels of the cell.
    QVERIFY(box.width() < option.rect.width());
    // The glyphs are smoothed: their pixels run from dark blue to white.
    int dark = 0;
    int light = 0;
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour(image.pixel(x, y));
            if (colour == DarkBlue) {
                ++dark;
                QVERIFY2(box.contains(x, y), qPrintable(QStringLiteral("dark blue at %1,%2").arg(x).arg(y)));
            } else if (box.contains(x, y) && colour.red() > 128) {
                ++light;
                // White blended over dark blue keeps red and green equal, and blue is at most 128
                // above them. At 60 percent coverage red and green are 153 and blue about 204,
                // which passes; the pale green of the blank image does not.
                QVERIFY2(colour.red() == colour.green() && colour.green() + 128 >= colour.blue(),
                         qPrintable(colour.name()));
                brightest = qMax(brightest, colour.red());
            }
        }
    }
    // The background has to cover more than half of the box, so a mere outline or a few dark
    // pixels would not pass.
    QVERIFY(dark > box.width() * box.height() / 2);
    QVERIFY2(light > 10, qPrintable(QString::number(light)));
    // Some pixel must be covered almost fully: 240 of 255 is about 94 percent white. Text in a
    // grey or bluish pen would stay below that.
    QVERIFY2(brightest >= 240, qPrintable(QString::number(brightest)));
    // Outside the text area the cell is as it was.
    QCOMPARE(QColor(image.pixel(option.rect.right() - 1, option.rect.bottom() - 1)), QColor(200, 230, 200));

    // Selected and empty (the Text row of an empty Description): drawn as
    // the base delegate draws it.
    const QModelIndex emptyWrapped = model.index(1, 1, model.indexOfKind(AttributeItem::DescriptionKind));
    // The cell counts as wrapped although it holds no text, so the delegate has to test for empty
    // text separately when it paints.
    QVERIFY(AttributesDelegate::isWrapped(emptyWrapped));
    QCOMPARE(emptyWrapped.data().toString(), QString());
    view.selectionModel()->select(emptyWrapped, QItemSelectionModel::Select);
    const QImage ours = painted(*view.delegate(), selected, emptyWrapped, QSize(240, 80));
    QCOMPARE(ours, painted(QStyledItemDelegate(), selected, emptyWrapped, QSize(240, 80)));
    // Two blank images would also be equal, so this makes sure that the base delegate did draw the
    // selection.
    QVERIFY(ours != blank(QSize(240, 80)));
    delete variable;
}

void TestTreeViewAttributes::otherCellsAreTheBaseDelegates()
{
    AttributesModel model;
    TreeViewAttributes view;
    view.setModel(&model);
    model.sltSetNodeData(m_tank, true);
    // The row belongs to objects, which is why Tank is shown here and not one of the two
    // variables.
    const QModelIndex notifier = model.index(model.indexOfKind(AttributeItem::EventNotifierKind).row(), 1);
    QVERIFY(!AttributesDelegate::isWrapped(notifier));
    view.selectionModel()->select(notifier, QItemSelectionModel::Select);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // The image is 20 pixels wider and higher than the cell, so anything painted beyond the cell's
    // edge would also make the two images differ.
    option.rect = QRect(0, 0, 200, 20);
    QCOMPARE(painted(*view.delegate(), option, notifier, QSize(220, 40)),
             painted(QStyledItemDelegate(), option, notifier, QSize(220, 40)));
}

QUORVELLE_TEST_MAIN(TestTreeViewAttributes)
#include "tst_treeviewattributes.moc"
