/*
 * Checks the node and reference items of the graph view against fixed numbers. Node tests register
 * a node and build a GraphicsNode on its id; reference tests go through Pair, which links two
 * nodes, lets a ModelView create the items and then moves B. Moving an item renews its lines at
 * once, so drawnLine() is read straight afterwards. Model colours are reached through static
 * functions of ProjectModel, so the colour tests append their models first and set colours by
 * index after that.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "graphfixture.h"
#include "treefixture.h"
#include "viewfixture.h"
#include "core/values/namespacetable.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/modelview.h"
#include "views/sinetable.h"

#include "testmain.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

using namespace ViewFixture;

// The node item's size, colours, fonts and outlines, and the reference
// item's line, offsets, label and heads.
class TestGraphicsItems : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void widths_data();
    void widths();
    void textColour_data();
    void textColour();
    void classLooks_data();
    void classLooks();
    void fadeTakesTheExpandedMark();
    void toolTipCountsAndRelations();

    void singleLineIsClippedAtBothOutlines_data();
    void singleLineIsClippedAtBothOutlines();
    void parallelLines_data();
    void parallelLines();
    void shiftDirection_data();
    void shiftDirection();
    void labelRotation_data();
    void labelRotation();
    void heads_data();
    void heads();
    void newModelColourReachesEveryItem();
    void labelsAreWhole_data();
    void labelsAreWhole();
};

void TestGraphicsItems::init()
{
    buildBase();
}

// The flag wide says on which side of 88 pixels the measured text must fall. Up to there the item
// keeps its least width of 160; beyond it the width is the text plus 72. Both rules meet at 88,
// since 88 + 72 = 160, so the width does not jump.
void TestGraphicsItems::widths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("wide");
    QTest::newRow("short name") << QStringLiteral("Short") << true << false;
    QTest::newRow("long name") << QStringLiteral("A rather long display name of one node") << true << true;
    QTest::newRow("short id, no node") << QStringLiteral("x") << false << false;
    QTest::newRow("long id, no node") << QStringLiteral("a.long.string.identifier.of.a.missing.node") << false
                                      << true;
}

void TestGraphicsItems::widths()
{
    QFETCH(QString, name);
    QFETCH(bool, loaded);
    QFETCH(bool, wide);
    const UaNodeId id(name, 1);
    // Without this node the item stands for an id the registry does not know. Its width then
    // follows the short form of the id, although the label shows a fixed text.
    if (loaded)
        TreeFixture::node(RoDidiNode::Object, id, name);
    ModelView view;
    GraphicsNode item(id, &view, nullptr);
    const QFontMetrics metrics{QFont()};
    const int text = metrics.horizontalAdvance(loaded ? name : id.toShortString());
    QCOMPARE(text > 88, wide);
    const int width = wide ? text + 72 : 160;
    // Half the width is an integer division, so an odd width puts the spare pixel on the right:
    // 173 gives a left edge of -86 and a right edge of 87. At the least width of 160 the outline
    // is 112 by 32; it reaches 56 and 16 from the centre, which the line tests count on.
    QCOMPARE(item.boundingRect(), QRectF(-(width / 2), -30, width, 60));
    QCOMPARE(item.labelRect(), QRectF(30 - width / 2, -10, width - 60, 20));
    QCOMPARE(item.outline().boundingRect(), QRectF(-(width / 2) + 24, -16, width - 48, 32));
    QCOMPARE(item.labelText(), loaded ? name : QStringLiteral("Node not in model"));
}

// The text colour follows the sum of red, green and blue: 200 + 200 + 99 = 499 still gives white,
// 500 gives black. One step of blue separates the rows.
void TestGraphicsItems::textColour_data()
{
    QTest::addColumn<QColor>("model");
    QTest::addColumn<QColor>("text");
    QTest::newRow("sum 499") << QColor(200, 200, 99) << QColor(Qt::white);
    QTest::newRow("sum 500") << QColor(200, 200, 100) << QColor(Qt::black);
}

void TestGraphicsItems::textColour()
{
    QFETCH(QColor, model);
    QFETCH(QColor, text);
    ProjectModel project;
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("base"), QStringLiteral("base.ua"),
                                                  namespaceUri(0)));
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("own"), QStringLiteral("own.ua"), namespaceUri(1)));
    // The list is not a member of the local project, so the count also shows that the previous row
    // left nothing behind in it.
    QCOMPARE(ProjectModel::modelColors().size(), 2);
    ProjectModel::setModelColor(1, model);
    RoDidiNode* node = object(1, QStringLiteral("N"));
    ModelView view;
    GraphicsNode item(node->nodeId(), &view, nullptr);
    QCOMPARE(item.textColour(), text);
    QCOMPARE(item.fillBrush().color(), model);

    // Beyond the colour list: dark grey, and white text on it.
    RoDidiNode* far = TreeFixture::node(RoDidiNode::Object, UaNodeId(1, 60), QStringLiteral("F"));
    // Indexes start at 0, so namespace 60 is past the end while the list has at most 60 entries.
    // With more, the item could take a listed colour and the checks below would test nothing.
    QVERIFY(ProjectModel::modelColors().size() <= 60);
    GraphicsNode beyond(far->nodeId(), &view, nullptr);
    QCOMPARE(beyond.fillBrush().color(), QColor(Qt::darkGray));
    QCOMPARE(beyond.textColour(), QColor(Qt::white));
}

// typeLook stands for two things that go together, the italic font and the painted shadow. corners
// counts the distinct corners of the outline; 0 means there is no outline, an empty shape and no
// body on the image.
void TestGraphicsItems::classLooks_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<bool>("typeLook");
    QTest::addColumn<int>("corners");
    QTest::newRow("Object") << int(RoDidiNode::Object) << false << 4;
    QTest::newRow("Variable") << int(RoDidiNode::Variable) << false << 4;
    QTest::newRow("Method") << int(RoDidiNode::Method) << false << 6;
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << true << 4;
    QTest::newRow("VariableType") << int(RoDidiNode::VariableType) << true << 4;
    QTest::newRow("ReferenceType") << int(RoDidiNode::ReferenceType) << true << 6;
    QTest::newRow("DataType") << int(RoDidiNode::DataType) << true << 6;
    QTest::newRow("View") << int(RoDidiNode::View) << false << 4;
    QTest::newRow("unknown class") << 0 << false << 0;
}

void TestGraphicsItems::classLooks()
{
    QFETCH(int, nodeClass);
    QFETCH(bool, typeLook);
    QFETCH(int, corners);
    RoDidiNode* node = nodeClass ? ViewFixture::node(nodeClass, 5, QStringLiteral("N"))
                                 : GraphFixture::node(ns1(5), QStringLiteral("N"), 0);
    QCOMPARE(int(node->nodeClass()), nodeClass);
    ModelView view;
    auto* item = new GraphicsNode(node->nodeId(), &view, nullptr);
    // The scene takes ownership here, which is why the item is on the heap and not deleted by the
    // test.
    view.scene()->addItem(item);
    QCOMPARE(item->font().italic(), typeLook);
    // The outline has one point more than corners, as a polygon that ends on its first point: 4
    // corners are 5 points, 6 are 7.
    QCOMPARE(item->outline().size(), corners ? corners + 1 : 0);
    QCOMPARE(item->shape().isEmpty(), corners == 0);

    // The shadow lies (10, 10) below the body's lower right corner.
    QImage image(300, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(150, 60);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    painter.end();
    const QRectF body = item->outline().isEmpty() ? QRectF(-56, -16, 112, 32) : item->outline().boundingRect();
    // The body's corner lies at (206, 76) in the image, whose middle is the item's origin. The
    // sample at (211, 81) is 5 further each way: outside the body, but inside a shadow moved by
    // 10.
    const QPoint shadow(150 + 56 + 5, 60 + 16 + 5);
    QCOMPARE(image.pixelColor(shadow) != QColor(Qt::white), typeLook);
    // The body is centred on the origin, so this sample falls on (110, 68). It must be painted for
    // every class with an outline and stay white for the unknown one.
    const QPoint inside = (body.center() + QPointF(150 - 40, 60 + 8)).toPoint();
    QCOMPARE(image.pixelColor(inside) != QColor(Qt::white), corners != 0);
}

// Each fade(12) takes one twelfth of the opacity. After six calls half is left and the expanded
// mark is still set; the seventh leaves 5/12, less than half, and the mark is gone.
void TestGraphicsItems::fadeTakesTheExpandedMark()
{
    RoDidiNode* node = object(1, QStringLiteral("N"));
    ModelView view;
    GraphicsNode item(node->nodeId(), &view, nullptr);
    item.setExpanded(true);
    for (int i = 0; i < 6; ++i)
        item.fade(12);
    QVERIFY(item.expanded());
    item.fade(12);
    QVERIFY(!item.expanded());
    QVERIFY(qAbs(item.fillBrush().color().alphaF() - 5.0 / 12) < 1e-3);
    // Makes 17 calls in all, 5 more than it takes to reach 0, so the opacity has to stop there and
    // not turn negative.
    for (int i = 0; i < 10; ++i)
        item.fade(12);
    QCOMPARE(item.fillBrush().color().alphaF(), 0.0);
    QCOMPARE(item.pen().color().alphaF(), 0.0);
}

void TestGraphicsItems::toolTipCountsAndRelations()
{
    RoDidiNode* type = node(RoDidiNode::ObjectType, 1, QStringLiteral("T"));
    RoDidiNode* declaration = TreeFixture::declaration(type, RoDidiNode::Variable, ns1(2), QStringLiteral("Level"),
                                                       StandardIds::hasComponent(), ns0(63), ns0(78));
    RoDidiNode* instance = object(3, QStringLiteral("I"));
    RoDidiNode* level = node(RoDidiNode::Variable, 4, QStringLiteral("Level"));
    link(instance, level, StandardIds::hasComponent());
    // Ties level to the declaration without a reference between them. The counts for level stay at
    // 0 and 1, yet the tooltip of each of the two names the other.
    level->setInstanceDeclaration(declaration);

    ModelView view;
    GraphicsNode typeItem(type->nodeId(), &view, nullptr);
    QCOMPARE(typeItem.forwardReferenceCount(), 1);
    QCOMPARE(typeItem.inverseReferenceCount(), 0);
    QCOMPARE(typeItem.toolTip(),
             QStringLiteral("References to 1 nodes.\nReferenced by 0 Nodes.\nNode is parent of:\n- Level"));
    GraphicsNode levelItem(level->nodeId(), &view, nullptr);
    QCOMPARE(levelItem.toolTip(), QStringLiteral("References to 0 nodes.\nReferenced by 1 Nodes.\n"
                                                 "Node is similar node of Level (1:2)"));
    GraphicsNode declarationItem(declaration->nodeId(), &view, nullptr);
    QVERIFY(declarationItem.toolTip().contains(
        QStringLiteral("\nNode is InstanceDeclaration of:\n- Level (1:4)\nNode is child of T ")));
}

namespace {

// Items of A (at the origin) and B shown by a view, joined by the given
// references from A (forward) or to A (inverse).
struct Pair
{
    ModelView view;
    GraphicsNode* a = nullptr;
    GraphicsNode* b = nullptr;

    // The links are made before jumpToNode(), which brings up A and the nodes linked with it. At
    // least one type has to be given, since B gets its item only through a link.
    Pair(const QList<UaNodeId>& forwardTypes, const QList<UaNodeId>& inverseTypes, const QPointF& bAt)
    {
        RoDidiNode* first = object(1, QStringLiteral("A"));
        RoDidiNode* second = object(2, QStringLiteral("B"));
        for (const UaNodeId& type : forwardTypes)
            link(first, second, type);
        for (const UaNodeId& type : inverseTypes)
            link(second, first, type);
        view.jumpToNode(first);
        a = view.graphicsNode(first->nodeId());
        b = view.graphicsNode(second->nodeId());
        b->setPos(bAt);
    }
};

} // namespace

// With one-letter names both outlines reach 56 sideways and 16 up and down. The level line
// therefore runs from 56 to 300 - 56 = 244. The steep one leaves A through the lower edge: at y =
// 16 a slope of 200/300 gives x = 24, and the same way back from B gives (276, 184).
void TestGraphicsItems::singleLineIsClippedAtBothOutlines_data()
{
    QTest::addColumn<QPointF>("bAt");
    QTest::addColumn<QLineF>("line");
    QTest::newRow("level") << QPointF(300, 0) << QLineF(56, 0, 244, 0);
    QTest::newRow("steep") << QPointF(300, 200) << QLineF(24, 16, 276, 184);
    QTest::newRow("upwards") << QPointF(0, -300) << QLineF(0, -16, 0, -284);
}

void TestGraphicsItems::singleLineIsClippedAtBothOutlines()
{
    QFETCH(QPointF, bAt);
    QFETCH(QLineF, line);
    Pair pair({StandardIds::organizes()}, {}, bAt);
    GraphicsReference* reference = pair.a->references().first();
    QVERIFY(near(reference->drawnLine().p1(), line.p1(), 1e-6));
    QVERIFY(near(reference->drawnLine().p2(), line.p2(), 1e-6));
    QVERIFY(!reference->endsOverlap());
    // Overlapping outlines keep the last line and draw nothing.
    const QLineF before = reference->drawnLine();
    // B's outline now covers x from -26 to 86 and y from -11 to 21, well into A's, which covers
    // -56 to 56 and -16 to 16. There is no gap left for a line.
    pair.b->setPos(30, 5);
    QVERIFY(reference->endsOverlap());
    QCOMPARE(reference->drawnLine(), before);
}

// The heights are the y values of lines between two items on one level, in rising order. Two lines
// lie 12 to either side of the axis; three lie 15 apart with the middle one on it.
void TestGraphicsItems::parallelLines_data()
{
    QTest::addColumn<QList<UaNodeId>>("forward");
    QTest::addColumn<QList<UaNodeId>>("inverse");
    QTest::addColumn<QList<double>>("heights");
    QTest::newRow("two forward") << QList<UaNodeId>{StandardIds::hasComponent(), StandardIds::organizes()}
                                 << QList<UaNodeId>{} << QList<double>{-12, 12};
    // The second line runs from B to A, at 180 degrees, where parallelShift() changes sign: 12 /
    // cos 180 is -12. The row makes sure that both lines still end up on different sides and not
    // on top of each other.
    QTest::newRow("one each way") << QList<UaNodeId>{StandardIds::hasComponent()}
                                  << QList<UaNodeId>{StandardIds::organizes()} << QList<double>{-12, 12};
    QTest::newRow("three") << QList<UaNodeId>{StandardIds::hasComponent(), StandardIds::organizes(),
                                              StandardIds::hasProperty()}
                           << QList<UaNodeId>{} << QList<double>{-15, 0, 15};
}

void TestGraphicsItems::parallelLines()
{
    QFETCH(QList<UaNodeId>, forward);
    QFETCH(QList<UaNodeId>, inverse);
    QFETCH(QList<double>, heights);
    Pair pair(forward, inverse, QPointF(400, 0));
    QList<double> seen;
    for (GraphicsReference* reference : pair.a->references()) {
        const QLineF line = reference->drawnLine();
        QVERIFY(qAbs(line.y1() - line.y2()) < 1e-9);
        seen.append(line.y1());
    }
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen.size(), heights.size());
    for (int i = 0; i < heights.size(); ++i)
        QVERIFY2(qAbs(seen.at(i) - heights.at(i)) < 1e-9, qPrintable(QString::number(seen.at(i))));
}

// The rows sit at the changes of axis. Up to 20 degrees away from the horizontal the shift goes up
// or down, from 21 on it goes sideways; 160, 200 and 340 are each 20 away and belong to the first
// group.
void TestGraphicsItems::shiftDirection_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("sideways");
    QTest::newRow("20") << 20.0 << false;
    QTest::newRow("21") << 21.0 << true;
    QTest::newRow("159") << 159.0 << true;
    QTest::newRow("160") << 160.0 << false;
    QTest::newRow("200") << 200.0 << false;
    QTest::newRow("201") << 201.0 << true;
    QTest::newRow("340") << 340.0 << false;
}

void TestGraphicsItems::shiftDirection()
{
    QFETCH(double, angle);
    QFETCH(bool, sideways);
    const QPointF shift = GraphicsReference::parallelShift(angle, 12);
    const int d = int(angle);
    if (sideways)
        QCOMPARE(shift, QPointF(12 / tableSin(d), 0));
    else
        QCOMPARE(shift, QPointF(0, 12 / tableCos(d)));
}

// Line angles count counterclockwise and item rotations clockwise, so the result is 360 or 180
// minus the angle, whichever keeps the text from standing on its head: 91 gives 180 - 91 = 89, 271
// gives 360 - 271 = 89. A full turn changes nothing, so 360 equals 0 and 270 equals -90.
void TestGraphicsItems::labelRotation_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("rotation");
    QTest::newRow("0") << 0.0 << 360.0;
    QTest::newRow("90") << 90.0 << 270.0;
    QTest::newRow("91") << 91.0 << 89.0;
    QTest::newRow("180") << 180.0 << 0.0;
    QTest::newRow("270") << 270.0 << -90.0;
    QTest::newRow("271") << 271.0 << 89.0;
}

void TestGraphicsItems::labelRotation()
{
    QFETCH(double, angle);
    QFETCH(double, rotation);
    QCOMPARE(GraphicsReference::labelRotation(angle), rotation);
}

// Besides types with their own head, the rows cover missing parts. An unknown type gives the
// filled triangle, and so does a deleted reference whose type is still known, whatever head that
// type had before. With both gone there is no head.
void TestGraphicsItems::heads_data()
{
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<bool>("deleteReference");
    QTest::addColumn<int>("kind");
    QTest::newRow("HasComponent") << ns0(47) << false << int(GraphicsReference::Stroke);
    QTest::newRow("HasProperty") << ns0(46) << false << int(GraphicsReference::DoubleStroke);
    QTest::newRow("HasTypeDefinition") << ns0(40) << false << int(GraphicsReference::DoubleFilled);
    QTest::newRow("HasEventSource") << ns0(36) << false << int(GraphicsReference::WhiteTriangle);
    QTest::newRow("HasSubtype") << ns0(45) << false << int(GraphicsReference::SubtypeHead);
    QTest::newRow("below HasComponent") << ns0(49) << false << int(GraphicsReference::OpenHead);
    QTest::newRow("Organizes") << ns0(35) << false << int(GraphicsReference::OpenHead);
    QTest::newRow("HasEncoding") << ns0(38) << false << int(GraphicsReference::FilledTriangle);
    QTest::newRow("type not loaded") << ns1(9999) << false << int(GraphicsReference::FilledTriangle);
    QTest::newRow("type and reference gone") << ns1(9999) << true << int(GraphicsReference::NoHead);
    QTest::newRow("reference gone, type kept") << ns0(35) << true << int(GraphicsReference::FilledTriangle);
}

void TestGraphicsItems::heads()
{
    QFETCH(UaNodeId, type);
    QFETCH(bool, deleteReference);
    QFETCH(int, kind);
    Pair pair({type}, {}, QPointF(300, 100));
    GraphicsReference* reference = pair.a->references().first();
    if (deleteReference) {
        // Deletes the model's reference beneath the item, which lives on. The item has to notice
        // by itself and answer the calls below from what it still knows.
        delete reference->reference();
        QVERIFY(!reference->reference());
    }
    const GraphicsReference::Head head = reference->head();
    QCOMPARE(int(head.kind), kind);
    const bool typeKnown = findNode(type) != nullptr;
    // The condition groups as (typeKnown || !deleteReference) ? type : UaNodeId(), so the id is
    // lost only when reference and type are both gone. The label needs the type node and is empty
    // without it, even while the reference exists.
    QCOMPARE(reference->referenceTypeId(), typeKnown || !deleteReference ? type : UaNodeId());
    QCOMPARE(reference->label(), typeKnown ? findNode(type)->displayName().text() : QString());

    const QLineF line = reference->drawnLine();
    QList<QPointF> points;
    for (const QPolygonF& polygon : head.filled)
        points.append(polygon);
    for (const QLineF& stroke : head.strokes)
        points << stroke.p1() << stroke.p2();
    QCOMPARE(points.isEmpty(), kind == GraphicsReference::NoHead);
    // Every head sits within 21 of its end: the source for HasSubtype.
    const QPointF end = kind == GraphicsReference::SubtypeHead ? line.p1() : line.p2();
    for (const QPointF& point : std::as_const(points))
        QVERIFY2(QLineF(point, end).length() <= 21, qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    if (kind == GraphicsReference::SubtypeHead)
        QCOMPARE(head.filled.first().first(), line.p1());
    if (kind == GraphicsReference::WhiteTriangle || kind == GraphicsReference::SubtypeHead)
        QCOMPARE(head.fill, QColor(Qt::white));
}

void TestGraphicsItems::newModelColourReachesEveryItem()
{
    ProjectModel project;
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("base"), QStringLiteral("base.ua"),
                                                  namespaceUri(0)));
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("own"), QStringLiteral("own.ua"), namespaceUri(1)));
    const QColor base(200, 60, 60);
    ProjectModel::setModelColor(0, base);
    ProjectModel::setModelColor(1, QColor(Qt::blue));
    RoDidiNode* centre = object(1, QStringLiteral("C"));
    for (quint32 id = 2; id < 5; ++id)
        link(centre, object(id, QStringLiteral("N%1").arg(id)), StandardIds::hasComponent());
    link(findNode(ns0(85)), centre, StandardIds::organizes());
    ModelView view;
    view.jumpToNode(centre);
    QCOMPARE(view.nodeItems().size(), 5);
    // One item fades away meanwhile: it keeps fading in the new colour.
    GraphicsNode* fading = view.graphicsNode(ns1(4));
    fading->fade(2);

    // The channels add up to 620, so the own items must also change to black text; with blue, at
    // 255, it was white. The base colour adds up to 320 and keeps white.
    const QColor chosen(250, 250, 120);
    ProjectModel::setModelColor(1, chosen);
    view.updateModelColours();
    for (GraphicsNode* item : view.nodeItems()) {
        const bool own = item->nodeId().namespaceIndex() == 1;
        QColor fill = item->fillBrush().color();
        if (item == fading) {
            QVERIFY(qAbs(fill.alphaF() - 0.5f) < 0.01f);
            // Comparing two QColor values includes alpha, so the faded fill is made opaque before
            // it is compared with an opaque colour.
            fill.setAlpha(255);
        }
        QCOMPARE(fill, own ? chosen : base);
        QCOMPARE(item->textColour(), own ? QColor(Qt::black) : QColor(Qt::white));
    }
}

void TestGraphicsItems::labelsAreWhole_data()
{
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<QPointF>("bAt");
    QTest::newRow("HasTypeDefinition, level") << ns0(40) << QPointF(300, 0);
    QTest::newRow("HasTypeDefinition, upright") << ns0(40) << QPointF(0, 300);
    QTest::newRow("HasTypeDefinition, steep") << ns0(40) << QPointF(120, -300);
    QTest::newRow("HasTypeDefinition, leftwards") << ns0(40) << QPointF(-300, -60);
    QTest::newRow("Organizes, upright") << ns0(35) << QPointF(0, -300);
}

void TestGraphicsItems::labelsAreWhole()
{
    QFETCH(UaNodeId, type);
    QFETCH(QPointF, bAt);
    Pair pair({type}, {}, bAt);
    GraphicsReference* reference = pair.a->references().first();
    QCOMPARE(reference->label(), findNode(type)->displayName().text());
    QCOMPARE(reference->labelFont(), pair.view.scene()->font());

    // The whole text fits the rectangle it is drawn in...
    const QRectF rect = reference->labelRect();
    const qreal text = QFontMetricsF(reference->labelFont()).horizontalAdvance(reference->label());
    QVERIFY2(rect.width() >= text, qPrintable(QStringLiteral("%1 < %2").arg(rect.width()).arg(text)));
    // The label has its own frame with the origin at the middle of the line. The rectangle is
    // centred on x = 0 and its lower edge lies on y = 0, so the text stands on the line.
    QCOMPARE(rect.center().x(), 0.0);
    QCOMPARE(rect.bottom(), 0.0);
    // ...which lies at the line's middle, turned with the line...
    QTransform frame;
    // QTransform applies the later call first: points are rotated about the frame's origin and
    // then moved to the line's middle. In the other order the middle itself would swing round the
    // item's origin.
    frame.translate(reference->drawnLine().center().x(), reference->drawnLine().center().y());
    frame.rotate(GraphicsReference::labelRotation(reference->drawnLine().angle()));
    const QRectF area = frame.map(QPolygonF(rect)).boundingRect();
    QVERIFY(near(reference->labelArea().boundingRect().topLeft(), area.topLeft(), 1e-6));
    // ...and inside what the item repaints and the scene holds.
    const QRectF repainted = reference->boundingRect();
    QVERIFY2(repainted.contains(area), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y())
                                                      .arg(area.width()).arg(area.height())));
    QVERIFY(pair.view.scene()->sceneRect().contains(reference->mapRectToScene(area)));
}

// The Q_OBJECT class is defined in a source file and not in a header, so its moc output has to be
// included here, after the class.
QUORVELLE_TEST_MAIN(TestGraphicsItems)
#include "tst_graphicsitems.moc"
