/*
 * Shows one node as a movable shape, keeps the lines attached to it and computes its place in a
 * force layout. The layout has two steps: calculateForces() only stores a target position, and
 * advance() moves the item there, which makes itemChange() adjust the lines and inform the view.
 * The node is held through a guarded pointer and may vanish while the item lives, so it is tested
 * before each use, whereas its class is remembered from construction. Neighbours are derived from
 * the references and cached; neighbours that do not fit wait in two queues.
 */
#include "views/graphicsnode.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "project/projectmodel.h"
#include "views/graphicsreference.h"
#include "views/modelview.h"

#include <QFontMetrics>
#include <QHash>
#include <QPair>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The layout measures millions of distances per tick on a hub; hypot's
// care for overflow costs more than the whole force term.
double lengthOf(const QPointF& p)
{
    return std::sqrt(p.x() * p.x() + p.y() * p.y());
}

// Lets drawShape() skip items whose node has a class without an outline.
bool isKnownClass(int nodeClass)
{
    switch (nodeClass) {
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
    case RoDidiNode::Method:
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
    case RoDidiNode::ReferenceType:
    case RoDidiNode::DataType:
    case RoDidiNode::View:
        return true;
    default:
        return false;
    }
}

// Each call takes 1/n off the opacity and stops at 0; n of 0 or less returns the colour as it was.
QColor faded(QColor colour, int n)
{
    if (n > 0)
        colour.setAlphaF(float(qMax(0.0, colour.alphaF() - 1.0 / n)));
    return colour;
}

} // namespace

GraphicsNode::GraphicsNode(const UaNodeId& nodeId, ModelView* view, QMenu* nodeMenu)
    : m_view(view), m_nodeId(nodeId), m_menu(nodeMenu)
{
    // The order matters from here on: appearance and outline depend on the class, and the outline
    // also on the bounding rectangle. m_hadNode keeps the difference between a node that was never
    // found and one that disappeared later.
    m_node = guardOf(findNode(m_nodeId));
    m_hadNode = !m_node.isNull();
    m_nodeClass = m_node ? int(m_node->nodeClass()) : 0;

    // A text 120 wide needs 120 + 72 = 192, so the item spans -96 to 96 and the label -66 to 66,
    // which leaves 12 spare for the text. Short texts get the minimum of 160.
    const int width = labelWidth(QFontMetrics(QFont()), m_node.data(), m_nodeId);
    const int half = width / 2;
    m_boundingRect = QRectF(-half, -30, width, 60);
    m_labelRect = QRectF(30 - half, -10, width - 60, 20);

    setupAppearance();
    buildOutline();
    // The geometry flag is what makes Qt report position changes to itemChange(); without it the
    // lines would stay behind. Key presses need the focusable flag.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable | ItemSendsScenePositionChanges
             | ItemSendsGeometryChanges);
    updateToolTip();
    if (m_view)
        m_view->nodeItemCreated(this);
    setZValue(1);
}

GraphicsNode::~GraphicsNode()
{
    if (m_view)
        m_view->nodeItemDestroyed(this);
}

QString GraphicsNode::nodeClassText(int nodeClass)
{
    switch (nodeClass) {
    case RoDidiNode::Object:
        return QStringLiteral("Object");
    case RoDidiNode::Variable:
        return QStringLiteral("Variable");
    case RoDidiNode::Method:
        return QStringLiteral("Method");
    case RoDidiNode::ObjectType:
        return QStringLiteral("Object Type");
    case RoDidiNode::VariableType:
        return QStringLiteral("Variable Type");
    case RoDidiNode::ReferenceType:
        return QStringLiteral("Reference Type");
    case RoDidiNode::DataType:
        return QStringLiteral("Data Type");
    case RoDidiNode::View:
        return QStringLiteral("View");
    default:
        return QString();
    }
}

bool GraphicsNode::isTypeClass(int nodeClass)
{
    return nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
           || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
}

int GraphicsNode::labelWidth(const QFontMetrics& metrics, const RoDidiNode* node, const UaNodeId& nodeId)
{
    int width = 160;
    if (node) {
        width = qMax(width, metrics.horizontalAdvance(node->displayName().text()) + 72);
        width = qMax(width, metrics.horizontalAdvance(nodeClassText(node->nodeClass())) + 72);
    } else {
        width = qMax(width, metrics.horizontalAdvance(nodeId.toShortString()) + 72);
    }
    return width;
}

void GraphicsNode::setupAppearance()
{
    // Copies of shared originals: a hub shows thousands of items, and each
    // would otherwise hold a pen, brushes and a font of its own.
    static const QPen pen = [] {
        QPen p;
        p.setWidthF(1.0);
        p.setJoinStyle(Qt::RoundJoin);
        return p;
    }();
    static const QBrush shadow(QColor(0, 0, 0, 50), Qt::SolidPattern);
    static const QFont upright(QStringLiteral("Arial"), 8, QFont::Normal, false);
    static const QFont italic(QStringLiteral("Arial"), 8, QFont::Normal, true);
    static QHash<QRgb, QBrush> fills;
    m_pen = pen;
    // An item that never had a node keeps default brushes and is drawn as an unfilled outline. If
    // the node went away later, the earlier fill and font stay and just the pen is reset.
    if (!m_node)
        return;
    const QList<QColor> colours = ProjectModel::modelColors();
    const int ns = m_nodeId.namespaceIndex();
    // The namespace index selects the colour; an index beyond the list gets dark grey.
    const QColor colour = colours.size() > ns ? colours.at(ns) : QColor(Qt::darkGray);
    auto fill = fills.constFind(colour.rgba());
    if (fill == fills.constEnd())
        fill = fills.insert(colour.rgba(), QBrush(colour, Qt::SolidPattern));
    m_fillBrush = fill.value();
    m_shadowBrush = shadow;
    // The sum runs from 0 to 765. Dark grey gives 3 * 128 = 384 and white text, yellow gives 510
    // and black text.
    const int distanceFromBlack = colour.red() + colour.green() + colour.blue();
    m_textColour = distanceFromBlack < 500 ? QColor(Qt::white) : QColor(Qt::black);
    m_font = isTypeClass(m_nodeClass) ? italic : upright;
}

void GraphicsNode::buildOutline()
{
    const qreal x = m_boundingRect.left();
    // The outline stays 24 inside the item's left and right edges. That leaves room for tips that
    // reach out by 10 and for the shadow, which is shifted by another 10, so neither is cut off at
    // the bounding rectangle.
    const qreal l = x + 24;
    const qreal r = x + m_boundingRect.width() - 24;
    const qreal t = -16;
    const qreal b = 16;
    QPolygonF points;
    // An item that never had a node borrows the rectangle of an object.
    switch (m_hadNode ? m_nodeClass : int(RoDidiNode::Object)) {
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
        points << QPointF(l, t) << QPointF(r, t) << QPointF(r, b) << QPointF(l, b);
        break;
    case RoDidiNode::Method:
        points << QPointF(l + 10, t) << QPointF(r - 10, t) << QPointF(r + 10, 0) << QPointF(r - 10, b)
               << QPointF(l + 10, b) << QPointF(l - 10, 0);
        break;
    case RoDidiNode::ReferenceType:
        points << QPointF(l, t) << QPointF(r + 10, t) << QPointF(r, 0) << QPointF(r + 10, b) << QPointF(l, b)
               << QPointF(l - 10, 0);
        break;
    case RoDidiNode::DataType:
        points << QPointF(l, t) << QPointF(r, t) << QPointF(r + 10, 0) << QPointF(r, b) << QPointF(l, b)
               << QPointF(l - 10, 0);
        break;
    case RoDidiNode::View:
        points << QPointF(l + 10, t) << QPointF(r - 10, t) << QPointF(r, b) << QPointF(l, b);
        break;
    default:
        break;
    }
    if (!points.isEmpty())
        points << points.first();
    // Items of one class and width share one outline.
    static QHash<QPair<int, int>, QPolygonF> shared;
    // The corner points depend on class and width alone, so the pair is a sufficient key. A change
    // that makes the outline depend on anything else has to extend it.
    const QPair<int, int> key(m_hadNode ? m_nodeClass : -1, int(m_boundingRect.width()));
    auto known = shared.constFind(key);
    if (known == shared.constEnd())
        known = shared.insert(key, points);
    m_outline = known.value();
}

QPainterPath GraphicsNode::shape() const
{
    QPainterPath path;
    path.addPolygon(m_outline);
    return path;
}

QString GraphicsNode::labelText() const
{
    if (RoDidiNode* node = m_node.data())
        return node->displayName().text();
    return QStringLiteral("Node not in model");
}

int GraphicsNode::nodeClassValue() const
{
    // The value -1 stands for a node that was never found. It differs from an unknown class:
    // drawShape() draws the first as a polygon and the second not at all.
    return m_hadNode ? m_nodeClass : -1;
}

void GraphicsNode::drawBody(QPainter* painter, int nodeClass)
{
    const QRectF box = m_outline.boundingRect();
    switch (nodeClass) {
    case RoDidiNode::Variable:
    case RoDidiNode::VariableType:
        painter->drawRoundedRect(box, 8, 8, Qt::AbsoluteSize);
        break;
    case RoDidiNode::Method:
        painter->drawEllipse(box);
        break;
    default:
        painter->drawPolygon(m_outline);
        break;
    }
}

void GraphicsNode::drawShape(QPainter* painter, bool selected)
{
    const int nodeClass = nodeClassValue();
    if (nodeClass >= 0 && !isKnownClass(nodeClass))
        return;
    if (isTypeClass(nodeClass)) {
        // The shadow is the same body shifted by 10 in both directions, with an invisible pen.
        // Saving and restoring confines the shift to it.
        painter->save();
        painter->setPen(QPen(QColor(255, 255, 255, 0)));
        painter->setBrush(m_shadowBrush);
        painter->translate(10, 10);
        drawBody(painter, nodeClass);
        painter->restore();
    }
    painter->setPen(m_pen);
    painter->setBrush(m_fillBrush);
    QPen wide = m_pen;
    wide.setWidthF(3);
    // The fill covers the inner half of an outline drawn before it. A selected Variable gets its
    // wide line last, so the full width of 3 shows; for the others the normal body is painted over
    // the wide line.
    const bool after = nodeClass == RoDidiNode::Variable;
    if (selected && !after) {
        painter->setPen(wide);
        drawBody(painter, nodeClass);
        painter->setPen(m_pen);
    }
    drawBody(painter, nodeClass);
    if (selected && after) {
        painter->setPen(wide);
        drawBody(painter, nodeClass);
    }
}

void GraphicsNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->setFont(m_font);
    painter->save();
    drawShape(painter, option && (option->state & QStyle::State_Selected));
    painter->restore();

    painter->setPen(QPen(m_textColour));
    // The node can vanish after the tooltip was built, so the explanation is set at painting time
    // and replaces the old text.
    if (!m_node)
        setToolTip(QStringLiteral(
            "In the UA Information Model there might be references to nodes that do not exist."));
    painter->drawText(m_labelRect, Qt::AlignCenter, labelText());
    drawExpander(painter);
}

void GraphicsNode::drawExpander(QPainter* painter)
{
    // The box is centred on the top left corner of the label. A collapsed item shows a plus, and
    // an expanded one a minus, because the vertical stroke is left out.
    const QPointF corner = m_labelRect.topLeft();
    const QRectF box(corner.x() - 4, corner.y() - 4, 8, 8);
    painter->setBrush(QBrush(Qt::yellow, Qt::SolidPattern));
    painter->drawRect(box);
    painter->setPen(QPen(Qt::black));
    painter->drawLine(QPointF(box.left() + 1, corner.y()), QPointF(box.left() + 7, corner.y()));
    if (!m_expanded)
        painter->drawLine(QPointF(corner.x(), box.top() + 1), QPointF(corner.x(), box.top() + 7));
}

void GraphicsNode::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    update();
}

QList<GraphicsNode*> GraphicsNode::neighbours() const
{
    // The list is rebuilt only when it was marked stale. The link counter keeps a neighbour joined
    // by several references from being listed twice, and the order is that of first appearance.
    if (m_neighboursStale) {
        m_neighbours.clear();
        m_neighbourLinks.clear();
        for (GraphicsReference* reference : m_references) {
            GraphicsNode* other =
                reference->sourceNode() == this ? reference->targetNode() : reference->sourceNode();
            if (m_neighbourLinks[other]++ == 0)
                m_neighbours.append(other);
        }
        m_neighboursStale = false;
    }
    return m_neighbours;
}

int GraphicsNode::neighbourCount() const
{
    return int(neighbours().size());
}

void GraphicsNode::addReference(GraphicsReference* reference)
{
    m_references.append(reference);
    // Appending keeps the first-appearance order, so a hub's neighbours grow
    // without a walk per reference.
    if (m_neighboursStale)
        return;
    // Both ends of the reference must be set before it is added, since they decide at once who the
    // neighbour is.
    GraphicsNode* other = reference->sourceNode() == this ? reference->targetNode() : reference->sourceNode();
    if (m_neighbourLinks[other]++ == 0)
        m_neighbours.append(other);
}

void GraphicsNode::removeReference(GraphicsReference* reference)
{
    if (m_references.removeOne(reference))
        m_neighboursStale = true;
}

bool GraphicsNode::isConnectedTo(GraphicsNode* other, UaNodeId& type) const
{
    // Direction does not matter, and the first matching reference supplies the type. On false,
    // type keeps the caller's value.
    for (GraphicsReference* reference : m_references) {
        if (reference->sourceNode() == other || reference->targetNode() == other) {
            type = reference->referenceTypeId();
            return true;
        }
    }
    return false;
}

void GraphicsNode::fade(int n)
{
    QColor fill = faded(m_fillBrush.color(), n);
    // Changing the colour detaches this item's brush from the shared original, so other items of
    // the same colour do not fade along.
    m_fillBrush.setColor(fill);
    QColor line = faded(m_pen.color(), n);
    m_pen.setColor(line);
    // With n = 5 the opacity goes 0.8, 0.6, 0.4, and the third call collapses the item.
    if (fill.alphaF() < 0.5)
        m_expanded = false;
    update();
}

void GraphicsNode::updateModelColour()
{
    // setupAppearance() brings back full opacity, so the faded values are saved first and the
    // smaller one wins: a fill at 0.4 stays at 0.4 in its new colour.
    const float fillAlpha = m_fillBrush.color().alphaF();
    const float penAlpha = m_pen.color().alphaF();
    setupAppearance();
    // Items without a fill are skipped here, as there is no colour to adjust.
    if (m_fillBrush.style() != Qt::NoBrush) {
        QColor fill = m_fillBrush.color();
        fill.setAlphaF(qMin(fillAlpha, fill.alphaF()));
        m_fillBrush.setColor(fill);
    }
    QColor line = m_pen.color();
    line.setAlphaF(qMin(penAlpha, line.alphaF()));
    m_pen.setColor(line);
    update();
}

void GraphicsNode::prependForward(const QList<UaNodeId>& ids, const QList<QList<QPointer<UaReference>>>& references)
{
    // New entries go in front: a and b added to a queue of d and e give a, b, d, e. Both lists
    // must have the same length, because an id and its references are matched by position.
    m_forwardQueue.ids = ids + m_forwardQueue.ids;
    m_forwardQueue.references = references + m_forwardQueue.references;
}

void GraphicsNode::prependBack(const QList<UaNodeId>& ids, const QList<QList<QPointer<UaReference>>>& references)
{
    m_backQueue.ids = ids + m_backQueue.ids;
    m_backQueue.references = references + m_backQueue.references;
}

namespace {

bool takeFromQueue(NeighbourQueue& queue, int n, QList<UaNodeId>& ids,
                   QList<QList<QPointer<UaReference>>>& references)
{
    // Asking for 5 of 3 waiting entries takes 3, and a negative n takes none. The entries are
    // appended to the caller's lists, which are not cleared; the result tells whether more are
    // waiting.
    const int count = qBound(0, n, queue.size());
    ids.append(queue.ids.mid(0, count));
    references.append(queue.references.mid(0, count));
    queue.ids.remove(0, count);
    queue.references.remove(0, count);
    return !queue.isEmpty();
}

} // namespace

bool GraphicsNode::takeForward(int n, QList<UaNodeId>& ids, QList<QList<QPointer<UaReference>>>& references)
{
    return takeFromQueue(m_forwardQueue, n, ids, references);
}

bool GraphicsNode::takeBack(int n, QList<UaNodeId>& ids, QList<QList<QPointer<UaReference>>>& references)
{
    return takeFromQueue(m_backQueue, n, ids, references);
}

void GraphicsNode::calculateForces(bool repulse)
{
    QGraphicsScene* scene = this->scene();
    const QPointF here = pos();
    // Nothing moves in this method; it stores a target for advance(). The item held by the mouse
    // targets its own place, so the layout does not pull it away from the pointer.
    if (!scene || !m_view || scene->mouseGrabberItem() == this) {
        m_newPos = here;
        return;
    }
    // The first item found within 5 of the scene's origin holds its place for this round, and the
    // flag in the view lets the others move.
    if (!m_view->pinnedThisRound() && QLineF(QPointF(0, 0), scenePos()).length() < 5) {
        m_view->setPinnedThisRound(true);
        m_newPos = here;
        return;
    }
    // This test comes before the one for followers, so an item the user has placed does not trail
    // behind a dragged parent.
    if (m_movedByUser) {
        m_newPos = here;
        return;
    }
    if (followsGrabber()) {
        m_newPos = scene->mouseGrabberItem()->pos() - m_dragOffset;
        return;
    }

    QPointF velocity(0, 0);
    // The pull is divided by half the number of items, so it gets weaker as the scene fills. With
    // 10 items, a spring length of 100 and a distance of 200, the item moves 0.95 * 100 / 5 = 19
    // towards its neighbour; below the spring length the sign turns and pushes it away.
    const double spread = 0.5 * m_view->layoutItemCount();
    for (GraphicsNode* neighbour : neighbours()) {
        const QPointF p = neighbour->pos() - here;
        const double length = lengthOf(p);
        // Two items on one spot give no direction to pull along.
        if (length <= 0 || spread <= 0)
            continue;
        const QPointF towardsThis = -p / length;
        velocity += -0.95 * (length - m_view->springLength()) * towardsThis / spread;
    }
    if (repulse) {
        const double repulsion = m_view->repulsion();
        const QList<GraphicsNode*>& others = m_view->nodeItems();
        const QList<QPointF>& positions = m_view->roundPositions();
        // Positions are matched to items by index, which is valid only while both lists have the
        // same length; otherwise each item is asked directly.
        const bool snapshot = positions.size() == others.size();
        for (qsizetype i = 0; i < others.size(); ++i) {
            if (others.at(i) == this)
                continue;
            const QPointF p = (snapshot ? positions.at(i) : others.at(i)->pos()) - here;
            const double square = p.x() * p.x() + p.y() * p.y();
            // The strength falls with the square of the distance: a repulsion of 5000 at distance
            // 50 gives a push of 2. Below a distance of 3 the quotient would grow without bound,
            // so a fixed step of 3 along x replaces it.
            if (square >= 9) {
                // Away from the other along p, by repulsion / length squared.
                const double length = std::sqrt(square);
                velocity -= p * (repulsion / (square * length));
            } else {
                velocity.rx() += 3;
            }
        }
    }
    m_newPos = here + velocity;
}

bool GraphicsNode::advance()
{
    // Moves shorter than 0.2 are dropped and reported as false, which spares the line updates that
    // setPos() triggers.
    if (QLineF(scenePos(), m_newPos).length() < 0.2)
        return false;
    setPos(m_newPos);
    return true;
}

QList<GraphicsNode*> GraphicsNode::componentParents() const
{
    QList<GraphicsNode*> parents;
    for (GraphicsReference* reference : m_references) {
        // Only references pointing at this item count, so the walk goes from a component or
        // property up to its owner.
        if (reference->targetNode() != this)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        if (type == StandardIds::hasComponent() || type == StandardIds::hasProperty())
            parents.append(reference->sourceNode());
    }
    return parents;
}

// Climbs breadth-first from owner to owner until it meets the item held by the mouse. It also
// maintains m_dragOffset, which calculateForces() uses straight after.
bool GraphicsNode::followsGrabber()
{
    QGraphicsItem* grabber = scene() ? scene()->mouseGrabberItem() : nullptr;
    bool follows = false;
    if (grabber) {
        // Components joined in a cycle would climb for ever: each item once.
        QSet<const GraphicsNode*> visited{this};
        QList<GraphicsNode*> pending = componentParents();
        while (!pending.isEmpty() && !follows) {
            GraphicsNode* parent = pending.takeFirst();
            if (visited.contains(parent))
                continue;
            visited.insert(parent);
            if (parent == grabber) {
                follows = true;
                break;
            }
            pending.append(parent->componentParents());
        }
    }
    if (!follows) {
        m_dragOffset = QPointF(0, 0);
        return false;
    }
    // A zero offset means that none is stored yet. With the grabber at (100, 0) and this item at
    // (130, 40) it becomes (-30, -40); once the grabber is at (150, 10), the target is (180, 50).
    // Keeping the first offset preserves the distance during the whole drag.
    if (qAbs(m_dragOffset.x()) < 1e-12 && qAbs(m_dragOffset.y()) < 1e-12)
        m_dragOffset = grabber->pos() - pos();
    return true;
}

void GraphicsNode::updateToolTip()
{
    RoDidiNode* node = m_node.data();
    if (!node)
        return;
    int forward = 0;
    int inverse = 0;
    for (const QPointer<UaReference>& entry : node->references()) {
        UaReference* reference = entry.data();
        if (!reference)
            continue;
        // Whatever does not start at this node is counted as inverse; entries whose reference is
        // gone are not counted.
        if (reference->source().data() == node)
            ++forward;
        else
            ++inverse;
    }
    m_forwardReferenceCount = forward;
    m_inverseReferenceCount = inverse;

    QString text = QStringLiteral("References to %1 nodes.\nReferenced by %2 Nodes.").arg(forward).arg(inverse);
    // All three texts are passed in one arg() call, so a percent sign with a digit inside a name
    // is not taken for a placeholder.
    if (RoDidiNode* declaration = node->instanceDeclaration().data())
        text = QStringLiteral("%1\nNode is similar node of %2 (%3)")
                   .arg(text, declaration->browseName().name(), declaration->nodeId().toShortString());
    const QList<QPointer<RoDidiNode>> instances = node->instances();
    // Guarded pointers in the list may all be null, so a list that is not empty does not yet
    // justify the heading.
    bool anyInstance = false;
    for (const QPointer<RoDidiNode>& instance : instances)
        anyInstance = anyInstance || instance;
    if (anyInstance) {
        text = QStringLiteral("%1\nNode is InstanceDeclaration of:").arg(text);
        for (const QPointer<RoDidiNode>& instance : instances) {
            if (instance)
                text += QStringLiteral("\n- %1 (%2)").arg(instance->browseName().name(),
                                                         instance->nodeId().toShortString());
        }
    }
    if (RoDidiNode* parent = node->modelParent().data())
        text += QStringLiteral("\nNode is child of %1 ").arg(parent->browseName().name());
    bool anyChild = false;
    for (const QPointer<RoDidiNode>& child : node->modelChildren())
        anyChild = anyChild || child;
    if (anyChild) {
        text += QStringLiteral("\nNode is parent of:");
        for (RoDidiNode* child : node->aggregatedChildren()) {
            if (child)
                text += QStringLiteral("\n- %1").arg(child->browseName().name());
        }
    }
    if (RoDidiNode* overridden = node->overriddenNode().data())
        text += QStringLiteral("\nNode overrides node %1").arg(overridden->nodeId().toShortString());
    setToolTip(text);
}

void GraphicsNode::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!m_menu)
        return;
    // The clicked item becomes the single selection, so that menu actions working on the selection
    // apply to it.
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    if (m_node)
        m_menu->exec(event->screenPos());
}

void GraphicsNode::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Delete) && m_view) {
        // The view may dispose of the item in this call, so nothing of it is used afterwards.
        m_view->removeGraphicsItem(this);
        return;
    }
    // Other keys are passed on instead of ending here.
    event->ignore();
}

void GraphicsNode::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // From the first drag on, calculateForces() leaves the item where the user put it.
    m_movedByUser = true;
    QGraphicsItem::mouseMoveEvent(event);
}

void GraphicsNode::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    if (m_view && m_node)
        m_view->showNode(m_node.data(), true, true);
}

QVariant GraphicsNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // This change is reported after the move, so the lines adjust to the new position, whether the
    // layout or the mouse caused it.
    if (change == ItemPositionHasChanged) {
        for (GraphicsReference* reference : std::as_const(m_references))
            reference->adjust();
        if (m_view)
            m_view->itemMoved();
    }
    return QGraphicsItem::itemChange(change, value);
}
