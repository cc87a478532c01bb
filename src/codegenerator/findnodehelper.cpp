/*
 * Searches the address space for a text and steps through the hits when the same text is searched
 * again. find() runs collect() for a new text and otherwise advances a wrapping position in the
 * stored list, then has the view show the node there. The position is -1 exactly when the list is
 * empty.
 */
#include "codegenerator/findnodehelper.h"

#include "codegenerator/abstractmodelview.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"

void FindNodeHelper::reset()
{
    m_lastText.clear();
    m_matches.clear();
    m_position = -1;
}

QList<RoDidiNode*> FindNodeHelper::matches() const
{
    QList<RoDidiNode*> live;
    for (const QPointer<RoDidiNode>& node : m_matches) {
        if (node)
            live.append(node.data());
    }
    return live;
}

RoDidiNode* FindNodeHelper::current() const
{
    // Null also when the node at the position has been deleted, even if other matches still live.
    return m_position >= 0 && m_position < m_matches.size() ? m_matches.at(m_position).data() : nullptr;
}

void FindNodeHelper::collect(const QString& text)
{
    m_matches.clear();
    m_position = -1;
    m_lastText = text;
    // A text that parses as the NodeId of an existing node gives that one hit and skips the scan.
    const UaNodeId asId = UaNodeId::fromShortString(text);
    if (!asId.isNull()) {
        if (RoDidiNode* node = findNode(asId)) {
            m_matches.append(node->selfGuard());
            m_position = 0;
            return;
        }
    }
    bool isNumber = false;
    const quint32 number = text.toUInt(&isNumber);
    // Only the plain decimal form counts ("007" is not 7's form).
    isNumber = isNumber && QString::number(number) == text;
    // Namespace by namespace is the registry's NodeId order, read from the
    // registry's kept lists rather than by walking the map.
    const int namespaces = namespaceCount();
    for (int ns = 0; ns < namespaces; ++ns) {
    for (RoDidiNode* node : plainNamespaceNodes(quint16(ns))) {
        const UaNodeId& id = node->nodeId();
        bool match = node->browseName().name() == text;
        if (!match && id.identifierType() == UaNodeId::String)
            match = id.stringIdentifier() == text;
        if (!match && isNumber && id.identifierType() == UaNodeId::Numeric)
            match = id.numericIdentifier() == number;
        if (match)
            m_matches.append(node->selfGuard());
    }
    }
    if (!m_matches.isEmpty())
        m_position = 0;
}

bool FindNodeHelper::find(const QString& text, AbstractModelView* view)
{
    if (text != m_lastText) {
        collect(text);
    } else if (m_matches.size() > 1) {
        // With three matches the position runs 0, 1, 2, 0; a single match keeps its place and is
        // shown again.
        m_position = (m_position + 1) % m_matches.size();
    }
    // A match deleted since the search is passed over.
    for (qsizetype tried = 0; tried < m_matches.size() && !current(); ++tried)
        m_position = (m_position + 1) % m_matches.size();
    RoDidiNode* node = current();
    if (!node)
        return false;
    if (view)
        view->showNode(node, true, true);
    return true;
}
