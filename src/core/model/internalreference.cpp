/*
 * Holds a guarded link of an integer kind between two nodes, where one end may be known only by
 * its NodeId until its node is found. createInternalReference picks the class by the end that is
 * missing. The dangling class looks that end up on construction and again in source() or target()
 * while it is unresolved. An accessor that finds the node stores it, adds the reference to that
 * node and invalidates the other end's index, so reading an end can change both nodes.
 */
#include "core/model/internalreference.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/visitednodes.h"
#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/debuglog.h"

InternalReference::InternalReference()
    : QObject(nullptr)
{
}

InternalReference::InternalReference(QPointer<RoDidiNode> source, QPointer<RoDidiNode> target, int kind)
    : QObject(nullptr)
    , m_source(source)
    , m_target(target)
    , m_kind(kind)
{
}

InternalReference::~InternalReference()
{
    // Both ends remove the reference before either is told to forget it. The guarded pointers are
    // read anew for each call, so an end that is gone by then is skipped.
    if (RoDidiNode* s = m_source.data())
        s->removeInternalReference(this);
    if (RoDidiNode* t = m_target.data())
        t->removeInternalReference(this);
    if (RoDidiNode* s = m_source.data())
        s->forgetInternalReference(this);
    if (RoDidiNode* t = m_target.data())
        t->forgetInternalReference(this);
}

QPointer<RoDidiNode> InternalReference::source() const
{
    return m_source;
}

QPointer<RoDidiNode> InternalReference::target() const
{
    return m_target;
}

UaNodeId InternalReference::sourceId() const
{
    // The id comes from the live node; once that node is gone, this class has only a null NodeId
    // to give.
    return m_source ? m_source->nodeId() : UaNodeId();
}

UaNodeId InternalReference::targetId() const
{
    return m_target ? m_target->nodeId() : UaNodeId();
}

void InternalReference::encode(AbstractEncoder* encoder)
{
    encoder->encodeNodeId(QStringLiteral("Source"), sourceId());
    encoder->encodeNodeId(QStringLiteral("Target"), targetId());
    encoder->encodeInt32(QStringLiteral("ReferenceType"), m_kind);
}

void InternalReference::decode(AbstractDecoder* decoder)
{
    UaNodeId sourceNodeId;
    UaNodeId targetNodeId;
    decoder->decodeNodeId(QStringLiteral("Source"), sourceNodeId);
    decoder->decodeNodeId(QStringLiteral("Target"), targetNodeId);
    // The ends are looked up right away, so their nodes have to be registered before the reference
    // is decoded; an end not found is null.
    m_source = findNode(sourceNodeId);
    m_target = findNode(targetNodeId);
    qint32 kind = m_kind;
    // The kind changes only if decoding succeeds; otherwise the present value stays.
    if (decoder->decodeInt32(QStringLiteral("ReferenceType"), kind))
        m_kind = kind;
}

InternalDanglingReference::InternalDanglingReference(QPointer<RoDidiNode> source, const UaNodeId& targetId,
                                                     int kind)
    : InternalReference(source, QPointer<RoDidiNode>(), kind)
    , m_targetNodeId(targetId)
{
    // The target may be registered by now. If so, target() returns it without another lookup; if
    // not, the stored id remains for later tries.
    m_target = findNode(targetId);
    if (!m_target) {
        qCDebug(lcDebugLog).noquote() << QStringLiteral("Adding InternalDanglingReference from %1 to %2")
                                  .arg(sourceId().toShortString(), this->targetId().toShortString());
    }
}

InternalDanglingReference::InternalDanglingReference(const UaNodeId& sourceId, QPointer<RoDidiNode> target,
                                                     int kind)
    : InternalReference(QPointer<RoDidiNode>(), target, kind)
    , m_sourceNodeId(sourceId)
{
    m_source = findNode(sourceId);
    if (!m_source) {
        qCDebug(lcDebugLog).noquote() << QStringLiteral("Adding InternalDanglingReference from %1 to %2")
                                  .arg(this->sourceId().toShortString(), targetId().toShortString());
    }
}

InternalDanglingReference::~InternalDanglingReference() = default;

InternalReference* createInternalReference(RoDidiNode* source, const UaNodeId& sourceId, RoDidiNode* target,
                                           const UaNodeId& targetId, int kind)
{
    // The object is made without a QObject parent, so no parent deletes it; its destructor
    // detaches it from the nodes it still links.
    if (!target)
        return new InternalDanglingReference(guardOf(source), targetId, kind);
    if (!source)
        return new InternalDanglingReference(sourceId, guardOf(target), kind);
    return new InternalReference(guardOf(source), guardOf(target), kind);
}

QPointer<RoDidiNode> InternalDanglingReference::source() const
{
    if (!m_source) {
        // m_source is set before addInternalReference runs, so a call of source() from there finds
        // it resolved and does not add the reference again.
        m_source = findNode(m_sourceNodeId);
        if (RoDidiNode* s = m_source.data()) {
            // The target's index may have been built while this source was still unknown.
            if (RoDidiNode* t = m_target.data())
                t->invalidateInternalIndex();
            s->addInternalReference(const_cast<InternalDanglingReference*>(this));
        }
    }
    return m_source;
}

QPointer<RoDidiNode> InternalDanglingReference::target() const
{
    // The guard also turns null when the node is destroyed. The lookup below then runs again, and
    // a node registered later under the same id is picked up.
    if (m_target)
        return m_target;
    qCDebug(lcDebugLog).noquote() << QStringLiteral("trying to find nodeid %1 for target for internal reference from %2 ...")
                              .arg(m_targetNodeId.toShortString(), sourceId().toShortString());
    m_target = findNode(m_targetNodeId);
    if (RoDidiNode* t = m_target.data()) {
        qCDebug(lcDebugLog).noquote() << QStringLiteral("Target found");
        // The source's index counted this entry as unresolved.
        if (RoDidiNode* s = m_source.data())
            s->invalidateInternalIndex();
        t->addInternalReference(const_cast<InternalDanglingReference*>(this));
    } else {
        qCDebug(lcDebugLog).noquote() << QStringLiteral("Target not found");
    }
    return m_target;
}

UaNodeId InternalDanglingReference::sourceId() const
{
    // Reads the member and not source(), so asking for the id triggers no lookup and changes no
    // node; target() relies on this for its log line. The stored id serves while the end is
    // unresolved.
    return m_source ? m_source->nodeId() : m_sourceNodeId;
}

UaNodeId InternalDanglingReference::targetId() const
{
    return m_target ? m_target->nodeId() : m_targetNodeId;
}

QPointer<RoDidiNode> lastInternalTarget(const RoDidiNode* node)
{
    if (!node)
        return {};
    QPointer<RoDidiNode> d = node->instanceDeclaration();
    if (!d)
        return {};
    VisitedNodes passed{node, d.data()};
    while (true) {
        QPointer<RoDidiNode> next = d->instanceDeclaration();
        // For N -> D1 -> D2 the result is D2. If D2 leads back to D1 or N, the walk stops at D2 as
        // well, without an error line.
        if (!next || passed.contains(next.data()))
            break;
        passed.insert(next.data());
        d = next;
    }
    return d;
}
