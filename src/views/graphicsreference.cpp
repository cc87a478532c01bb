/*
 * Draws a reference as a line between two node boxes, with a rotated label and a head chosen by
 * reference type. The constructor registers the item with scene, both nodes and view, and adjust()
 * then computes the line from the nodes' positions and outlines and stores it. Painting, hit
 * testing, label placement and the head all read that stored line, so adjust() has to run again
 * after an end moves. Nothing is drawn while the two outlines overlap.
 */
#include "views/graphicsreference.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "views/graphicsnode.h"
#include "views/modelview.h"
#include "views/sinetable.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QTransform>
#include <QtMath>

namespace {

// The crossing of the line with the outline's edges, in outline order; else
// where the line's extension meets the last edge it is not parallel to.
QPointF cutAtOutline(const QPolygonF& outline, const QLineF& line, const QPointF& fallback)
{
    bool haveExtension = false;
    QPointF extension;
    // Only consecutive points form edges, so an outline has to repeat its first point at the end
    // for its closing edge to count.
    for (qsizetype i = 0; i + 1 < outline.size(); ++i) {
        const QLineF edge(outline.at(i), outline.at(i + 1));
        QPointF point;
        const QLineF::IntersectionType kind = line.intersects(edge, &point);
        if (kind == QLineF::BoundedIntersection)
            return point;
        if (kind == QLineF::UnboundedIntersection) {
            extension = point;
            haveExtension = true;
        }
    }
    return haveExtension ? extension : fallback;
}

// Applies the node's position only; a rotation or scale set on the node item would not show up
// here.
QPolygonF placedOutline(const GraphicsNode* item)
{
    return item->outline().translated(item->pos());
}

} // namespace

GraphicsReference::GraphicsReference(QGraphicsScene* scene, GraphicsNode* source, GraphicsNode* target,
                                     RoDidiNode* referenceType, const QPointer<UaReference>& reference, int index,
                                     int count, QMenu* menu, bool inverse)
    : m_menu(menu), m_source(source), m_target(target), m_reference(reference), m_index(index),
      m_count(count), m_inverse(inverse)
{
    if (scene)
        scene->addItem(this);
    m_referenceType = guardOf(referenceType);
    m_view = source ? source->view() : nullptr;
    source->addReference(this);
    target->addReference(this);
    setFlags(ItemIsSelectable | ItemIsFocusable);
    setZValue(0);
    m_colour = Qt::black;
    // The text is stored, so the label outlives the type node. It is set before adjust() because
    // boundingRect() includes the label.
    if (referenceType)
        m_label = referenceType->displayName().text();
    adjust();
    // Comes last, so that the view is handed an item whose ends, type, label and line are already
    // set.
    if (m_view)
        m_view->referenceItemCreated(this);
}

// Tells the view but does not itself leave the nodes' reference lists; keyPressEvent() does that
// before it deletes the item.
GraphicsReference::~GraphicsReference()
{
    if (m_view)
        m_view->referenceItemDestroyed(this);
}

UaNodeId GraphicsReference::referenceTypeId() const
{
    if (RoDidiNode* type = m_referenceType.data())
        return type->nodeId();
    if (UaReference* reference = m_reference.data())
        return reference->referenceTypeId();
    return UaNodeId();
}

QRectF GraphicsReference::boundingRect() const
{
    // normalized() handles lines running left or up. The margin of 20 gives even a flat line some
    // height and leaves room for the heads: (0,0) to (100,0) yields x from -20 to 120 and y from
    // -20 to 20.
    const QRectF line = QRectF(m_line.p1(), m_line.p2()).normalized().adjusted(-20, -20, 20, 20);
    return m_label.isEmpty() ? line : line.united(labelArea().boundingRect().adjusted(-1, -1, 1, 1));
}

QFont GraphicsReference::labelFont() const
{
    return scene() ? scene()->font() : QApplication::font();
}

QRectF GraphicsReference::labelRect() const
{
    // At least the 100 units the lines were drawn with; a longer type name
    // gets its own width, with room for the antialiased edges.
    const qreal width = qMax<qreal>(100, QFontMetricsF(labelFont()).horizontalAdvance(m_label) + 6);
    // Centred on the midpoint with its lower edge on the line. A text 130 wide gives a width of
    // 136, so x runs from -68 to 68.
    return QRectF(-width / 2, -18, width, 18);
}

QPolygonF GraphicsReference::labelArea() const
{
    // Has to match the translate and rotate in paint(), or the label would be drawn outside the
    // area that gets repainted.
    QTransform frame;
    frame.translate(m_line.center().x(), m_line.center().y());
    frame.rotate(labelRotation(m_line.angle()));
    return frame.map(QPolygonF(labelRect()));
}

// The clickable area is a band reaching 10 units to either side of the line. The label, 18 high,
// sticks out of it. A line without length has no normal, hence the empty path.
QPainterPath GraphicsReference::shape() const
{
    QPainterPath path;
    if (m_line.length() <= 0)
        return path;
    const QLineF normal = m_line.normalVector().unitVector();
    const QPointF n(normal.dx() * 10, normal.dy() * 10);
    const QLineF first = m_line.translated(n);
    const QLineF second = m_line.translated(-n);
    path.moveTo(first.p1());
    path.lineTo(first.p2());
    path.lineTo(second.p2());
    path.lineTo(second.p1());
    path.lineTo(first.p1());
    return path;
}

bool GraphicsReference::endsOverlap() const
{
    QPainterPath source;
    source.addPolygon(placedOutline(m_source));
    QPainterPath target;
    target.addPolygon(placedOutline(m_target));
    return source.intersects(target);
}

bool GraphicsReference::outlineCrossing(const QPolygonF& outline, const QLineF& line, QPointF& point)
{
    QList<QPointF> candidates;
    for (qsizetype i = 0; i + 1 < outline.size(); ++i) {
        QPointF crossing;
        if (line.intersects(QLineF(outline.at(i), outline.at(i + 1)), &crossing) == QLineF::BoundedIntersection)
            candidates.append(crossing);
    }
    // Second pass, for a line that stops short of the outline: its extension may hit an edge. The
    // x test is exclusive, so edge end points and vertical edges give no candidate here.
    if (candidates.isEmpty()) {
        for (qsizetype i = 0; i + 1 < outline.size(); ++i) {
            const QLineF edge(outline.at(i), outline.at(i + 1));
            QPointF crossing;
            if (line.intersects(edge, &crossing) == QLineF::NoIntersection)
                continue;
            const qreal low = qMin(edge.x1(), edge.x2());
            const qreal high = qMax(edge.x1(), edge.x2());
            if (crossing.x() > low && crossing.x() < high)
                candidates.append(crossing);
        }
    }
    if (candidates.isEmpty())
        return false;
    // Negative means no candidate yet. With a square from -10 to 10 and a line from (-50,0) to
    // (100,0), the crossings at x = -10 and 10 lie 110 and 90 from the end, so 10 wins.
    qreal best = -1;
    for (const QPointF& candidate : std::as_const(candidates)) {
        const qreal distance = QLineF(candidate, line.p2()).length();
        if (best < 0 || distance <= best) {
            best = distance;
            point = candidate;
        }
    }
    return true;
}

void GraphicsReference::adjust()
{
    // Must precede any change of m_line, since the scene needs the old bounding rectangle. On the
    // early return below, the previous line is kept.
    prepareGeometryChange();
    if (!m_source || !m_target || endsOverlap())
        return;
    const double spacing = m_count < 3 ? 24 : 15;
    const QLineF base(m_source->pos(), m_target->pos());
    const double a = base.angle();
    double offset = 0;
    // Spreads parallel lines around the centre line: for a count of 3 the offsets are -15, 0 and
    // 15. m_inverse raises each by spacing * (count - 1), so index 0 of 2 goes from -12 to 12. The
    // check on m_count avoids a division by zero.
    if (m_count > 1)
        offset = spacing * (m_count - 1) * (double(m_index) / (m_count - 1) + (m_inverse ? 0.5 : -0.5));
    const QPointF shift = parallelShift(a, offset);
    QPointF start = base.p1() + shift;
    QPointF end = base.p2() + shift;

    const QPolygonF sourceOutline = placedOutline(m_source);
    const QPolygonF targetOutline = placedOutline(m_target);
    QPointF crossing;
    // The shift can push an end out of its own box: five lines put the outermost 30 units off
    // centre. Such an end is first brought back to the outline.
    if (!sourceOutline.containsPoint(start, Qt::OddEvenFill)
        && outlineCrossing(sourceOutline, QLineF(start, end), crossing))
        start = crossing;
    if (!targetOutline.containsPoint(end, Qt::OddEvenFill)
        && outlineCrossing(targetOutline, QLineF(start, end), crossing))
        end = crossing;

    // Trims the part hidden inside each box. The second cut uses the start already trimmed by the
    // first.
    start = cutAtOutline(sourceOutline, QLineF(start, end), start);
    end = cutAtOutline(targetOutline, QLineF(start, end), end);
    m_line = QLineF(start, end);
    update();
}

void GraphicsReference::fade(int n)
{
    // From full opacity, n = 4 gives 0.75, 0.5, 0.25 and 0; the lower bound catches rounding below
    // zero. With n of zero or less the colour stays.
    if (n > 0)
        m_colour.setAlphaF(float(qMax(0.0, m_colour.alphaF() - 1.0 / n)));
    update();
}

QPointF GraphicsReference::parallelShift(double angle, double offset)
{
    const int d = int(angle);
    if ((angle > 20 && angle < 160) || (angle > 200 && angle < 340))
        return QPointF(offset / tableSin(d), 0);
    return QPointF(0, offset / tableCos(d));
}

double GraphicsReference::labelRotation(double angle)
{
    // Line angles run counterclockwise but painter rotation runs clockwise, hence the subtraction.
    // Lines pointing left get an extra half turn: 30 becomes 330, while 150 becomes 30.
    return (angle > 90 && angle <= 270) ? 180 - angle : 360 - angle;
}

GraphicsReference::Head GraphicsReference::head() const
{
    Head result;
    result.fill = m_colour;
    const int d = int(m_line.angle());
    // The range is -90 to 269, so the table functions must accept negative degrees.
    const int e = d - 90;
    // y is negated because it grows downwards. For a line ending at (100,0) from the left, along
    // is (1,0), across is (0,1), and the triangle is (100,0), (90,-5), (90,5).
    const QPointF along(tableCos(d), -tableSin(d));
    const QPointF across(tableCos(e), -tableSin(e));
    const QPointF tip = m_line.p2();
    const QPointF back = tip - 10 * along;
    const QPointF w1 = back - 5 * across;
    const QPointF w2 = w1 + 10 * across;
    const QPolygonF triangle({tip, w1, w2});

    RoDidiNode* type = m_referenceType.data();
    UaReference* reference = m_reference.data();
    int number = -1;
    if (type) {
        const int base = namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/"));
        const UaNodeId& id = type->nodeId();
        // The namespace has to match too, so that another namespace's type with the same number
        // does not get a standard head. Otherwise number stays -1 and the default case applies.
        if (base >= 0 && id.namespaceIndex() == base && id.identifierType() == UaNodeId::Numeric)
            number = int(id.numericIdentifier());
    }
    switch (number) {
    case StandardNodeIds::HasComponent:
        result.kind = Stroke;
        result.strokes << QLineF(w1, w2);
        return result;
    case StandardNodeIds::HasProperty:
        result.kind = DoubleStroke;
        result.strokes << QLineF(w1, w2) << QLineF(w1, w2).translated(-5 * along);
        return result;
    case StandardNodeIds::HasTypeDefinition:
        result.kind = DoubleFilled;
        result.filled << triangle << triangle.translated(-10 * along);
        return result;
    case StandardNodeIds::HasEventSource:
        result.kind = WhiteTriangle;
        result.fill = Qt::white;
        result.filled << triangle;
        return result;
    case StandardNodeIds::HasSubtype: {
        result.kind = SubtypeHead;
        result.fill = Qt::white;
        // Built from the source end with the tips pointing at the source: for a start at (0,0),
        // one tip lies at x = 0 and the other at x = 10.
        const QPointF start = m_line.p1();
        const QPointF inner = start + 10 * along;
        const QPolygonF first({start, inner + 5 * across, inner - 5 * across});
        result.filled << first << first.translated(10 * along);
        return result;
    }
    default:
        break;
    }
    // With both objects deleted there is no head. If only the type node is left, the hierarchy
    // cannot be asked and the filled triangle is used.
    if (!type && !reference)
        return result;
    if (reference && reference->isHierarchical()) {
        result.kind = OpenHead;
        result.strokes << QLineF(tip, w1) << QLineF(tip, w2);
    } else {
        result.kind = FilledTriangle;
        result.filled << triangle;
    }
    return result;
}

void GraphicsReference::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // adjust() skips its work under the same condition, so m_line may be out of date here.
    if (!m_source || !m_target || endsOverlap())
        return;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    QPen pen = painter->pen();
    pen.setColor(m_colour);
    painter->setPen(pen);
    if (option && (option->state & QStyle::State_Selected)) {
        // The width of 2 stays set for the label and head drawn below, so these follow the
        // selection as well.
        pen.setWidth(2);
        painter->setPen(pen);
        painter->drawLine(m_line);
    }
    painter->drawLine(m_line);
    if (!m_label.isEmpty() && (!m_view || !m_view->layoutRunning())) {
        // The inner save keeps the label's font and rotation away from the head, whose points are
        // in item coordinates.
        painter->save();
        painter->setFont(labelFont());
        painter->translate(m_line.center());
        painter->rotate(labelRotation(m_line.angle()));
        painter->drawText(labelRect(), Qt::AlignCenter, m_label);
        painter->restore();
    }
    const Head shape = head();
    painter->setBrush(QBrush(shape.fill, Qt::SolidPattern));
    for (const QPolygonF& triangle : shape.filled)
        painter->drawPolygon(triangle);
    for (const QLineF& stroke : shape.strokes)
        painter->drawLine(stroke);
    painter->restore();
}

void GraphicsReference::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!m_menu)
        return;
    // exec() returns only after the menu closes, so the selection has to be made first to be in
    // place while the menu is open.
    setSelected(true);
    m_menu->exec(event->screenPos());
}

void GraphicsReference::keyPressEvent(QKeyEvent* event)
{
    if (!event->matches(QKeySequence::Delete)) {
        QGraphicsLineItem::keyPressEvent(event);
        return;
    }
    // removeItem() passes ownership to the caller, which makes the delete below legitimate. Both
    // nodes must drop their pointers before it, and no member may be touched after it.
    if (scene())
        scene()->removeItem(this);
    m_source->removeReference(this);
    m_target->removeReference(this);
    delete this;
}
