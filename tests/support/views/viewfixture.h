#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class GraphicsNode;
class ModelView;
class QGraphicsScene;
class RoDidiNode;

// Small address spaces for the graphical view's tests, on top of the tree
// fixture's base (standard reference types, Root, the type roots and the
// modelling rules), and helpers that drive the view's timers by hand.
namespace ViewFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }
inline UaNodeId ns1(quint32 id) { return UaNodeId(id, 1); }

// Empties everything and builds the base with namespace 1 for test nodes.
void buildBase();

RoDidiNode* object(quint32 id, const QString& name);
RoDidiNode* node(int nodeClass, quint32 id, const QString& name);
void link(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);

// A centre "C" (ns=1;i=1) with `forward` HasComponent targets "f01"... and
// `inverse` Organizes sources "i01"...; NodeIds count up from 100 (forward)
// and 500 (inverse).
RoDidiNode* star(int forward, int inverse);

// Scene items of one type value (GraphicsNode::Type and so on).
int itemCount(const QGraphicsScene* scene, int type);
// Display texts of the node items, sorted.
QStringList nodeLabels(const ModelView& view);
GraphicsNode* itemNamed(const ModelView& view, const QString& label);

// Sends one timer event with the id (nothing for 0).
void tick(ModelView& view, int timerId);
// Ticks the browse timer until it stops; the number of ticks.
int runBrowse(ModelView& view, int limit = 100);
// Ticks the paging timers until both stop; the number of ticks.
int runPaging(ModelView& view, int limit = 100);
// Ticks the force timer until it stops, at most `limit` times.
int runForce(ModelView& view, int limit = 2000);

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6);

} // namespace ViewFixture
