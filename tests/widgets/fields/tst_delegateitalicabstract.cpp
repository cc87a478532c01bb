/*
 * Paints single rows through the delegate and compares the resulting font with the node behind the
 * row. A recording style catches the font on its way to being drawn, so no pixels are examined.
 * The delegate gets its node from a function set for the whole process, which here looks up the
 * row number in m_rowNodes. By the table below, types are italic when abstract, objects, variables
 * and methods are italic regardless, and nodes outside the base model are bold.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "widgets/fields/delegateitalicabstract.h"

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Keeps the font each item was drawn with.
class RecordingStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Only this element comes with a QStyleOptionViewItem, so the cast is valid only behind
        // this check.
        if (element == CE_ItemViewItem)
            fonts.append(static_cast<const QStyleOptionViewItem*>(option)->font);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl() is const and still has to record.
    mutable QList<QFont> fonts;
};

} // namespace

// Namespace 0 is a base model of the project; namespace 1 is the user's.
class TestDelegateItalicAbstract : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fonts_data();
    void fonts();
    void withoutNode();

private:
    QFont drawnFont(const QModelIndex& index, const QFont& optionFont);

    std::unique_ptr<ProjectModel> m_project;
    QStandardItemModel m_model;
    // Keyed by row in m_model. Rows are only appended, so a row number keeps its node.
    QHash<int, RoDidiNode*> m_rowNodes;
};

void TestDelegateItalicAbstract::initTestCase()
{
    NamespaceFixture::reset();
    NamespaceFixture::buildBaseModel();
    addNamespace(QStringLiteral("urn:test:user"));
    m_project = std::make_unique<ProjectModel>();
    m_project->addBaseModel(0, new ProjectModelNodeModel(QStringLiteral("Opc.Ua"), QStringLiteral("Opc.Ua.xml"),
                                                         QStringLiteral("http://opcfoundation.org/UA/")));
    // The bold column rests on this: only namespace 0 counts as a base model, so a node in
    // namespace 1 is the user's.
    QCOMPARE(ProjectModel::baseModelIndices(), QList<quint16>{0});
    // value() gives null for a row without an entry, which is how withoutNode() gets a row with no
    // node.
    setItemNodeFunction([this](const QModelIndex& index) { return m_rowNodes.value(index.row()); });
}

void TestDelegateItalicAbstract::cleanupTestCase()
{
    // The function holds this object and the base model list is shared too, so neither may outlast
    // the test.
    setItemNodeFunction({});
    ProjectModel::clearBaseModels();
}

// Draws one row into an image without showing a window and returns the first font recorded. If no
// item was drawn the result is a default QFont.
QFont TestDelegateItalicAbstract::drawnFont(const QModelIndex& index, const QFont& optionFont)
{
    // Declared before the view so that it outlives it: setStyle() does not take ownership.
    RecordingStyle style;
    QWidget view;
    view.setStyle(&style);
    DelegateItalicAbstract delegate;
    QStyleOptionViewItem option;
    // initFrom() fills in the view's own rect, so the row's rect must be set after it.
    option.initFrom(&view);
    // The drawing code reaches the recording style through this widget.
    option.widget = &view;
    option.rect = QRect(0, 0, 200, 20);
    option.font = optionFont;
    QImage image(200, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    painter.end();
    view.setStyle(nullptr);
    return style.fonts.value(0);
}

void TestDelegateItalicAbstract::fonts_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<int>("ns");
    QTest::addColumn<bool>("isAbstract");
    QTest::addColumn<bool>("italicOption");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("bold");

    const int objectType = RoDidiNode::ObjectType;
    QTest::newRow("abstract base ObjectType") << objectType << 0 << true << false << true << false;
    QTest::newRow("concrete base ObjectType") << objectType << 0 << false << false << false << false;
    QTest::newRow("user's concrete ObjectType") << objectType << 1 << false << false << false << true;
    // An italic font coming in must be made upright for a concrete type; the delegate decides, not
    // the option.
    QTest::newRow("concrete type, italic option") << objectType << 1 << false << true << false << true;
    // The column is declared as int, and QtTest insists on the exact type, hence the casts.
    QTest::newRow("user's abstract DataType") << int(RoDidiNode::DataType) << 1 << true << false << true << true;
    QTest::newRow("abstract VariableType") << int(RoDidiNode::VariableType) << 0 << true << false << true << false;
    QTest::newRow("concrete ReferenceType") << int(RoDidiNode::ReferenceType) << 0 << false << true << false
                                            << false;
    // Not abstract and yet italic: for anything but a type the flag plays no part.
    QTest::newRow("base Object") << int(RoDidiNode::Object) << 0 << false << false << true << false;
    QTest::newRow("user's Variable") << int(RoDidiNode::Variable) << 1 << false << false << true << true;
    QTest::newRow("base Method") << int(RoDidiNode::Method) << 0 << false << false << true << false;
}

void TestDelegateItalicAbstract::fonts()
{
    QFETCH(int, nodeClass);
    QFETCH(int, ns);
    QFETCH(bool, isAbstract);
    QFETCH(bool, italicOption);
    QFETCH(bool, italic);
    QFETCH(bool, bold);

    // Nodes from earlier data rows stay in existence, so each row takes a new id, starting at
    // 900001.
    static quint32 next = 900000;
    RoDidiNode* node = NamespaceFixture::makeNode(nodeClass, UaNodeId(++next, quint16(ns)), QStringLiteral("Row"));
    node->setIsAbstract(isAbstract);
    m_model.appendRow(new QStandardItem(QStringLiteral("Row")));
    const QModelIndex index = m_model.index(m_model.rowCount() - 1, 0);
    // Must come before painting, since the delegate's lookup goes by this row.
    m_rowNodes.insert(index.row(), node);

    QFont optionFont;
    optionFont.setItalic(italicOption);
    const QFont drawn = drawnFont(index, optionFont);
    QCOMPARE(drawn.italic(), italic);
    QCOMPARE(drawn.bold(), bold);
}

void TestDelegateItalicAbstract::withoutNode()
{
    m_model.appendRow(new QStandardItem(QStringLiteral("No node")));
    const QModelIndex index = m_model.index(m_model.rowCount() - 1, 0);
    QFont plain;
    plain.setItalic(false);
    QFont drawn = drawnFont(index, plain);
    QVERIFY(!drawn.italic());
    QVERIFY(!drawn.bold());
    // A node that is gone draws as a plain row.
    RoDidiNode* node = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1, 1), QStringLiteral("Gone"));
    // The guard turns null when the node is deleted, so the lookup then returns null instead of a
    // dangling pointer.
    QPointer<RoDidiNode> guard(node);
    setItemNodeFunction([guard](const QModelIndex&) { return guard.data(); });
    // Shows first that the row is italic while its node lives, so that the plain font below can
    // only come from the deletion.
    QVERIFY(drawnFont(index, plain).italic());
    delete node;
    QVERIFY(!drawnFont(index, plain).italic());
    setItemNodeFunction([this](const QModelIndex& i) { return m_rowNodes.value(i.row()); });
}

QUORVELLE_TEST_MAIN(TestDelegateItalicAbstract)
#include "tst_delegateitalicabstract.moc"
