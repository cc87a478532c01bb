/*
 * Provides node documents that count the calls made on them, and a factory object that hands them
 * out while it lives. It records each request and tracks the documents without owning them.
 */
#include "testnodedocument.h"

#include "core/model/rodidinode.h"

TestNodeDocument::TestNodeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* parent)
    : NodeDocumentPane(parent), m_kind(kind), m_node(node)
{
}

bool TestNodeDocument::save()
{
    // Counted before the outcome is known, so a refused save counts too and leaves the edit in
    // place.
    ++m_saves;
    if (!m_saveSucceeds)
        return false;
    m_modified = false;
    return true;
}

void TestNodeDocument::discard()
{
    ++m_discards;
    m_modified = false;
}

void TestNodeDocument::setNode(RoDidiNode* node)
{
    ++m_nodeChanges;
    m_node = node;
    m_modified = false;
}

TestDocumentFactory::TestDocumentFactory()
{
    setNodeDocumentFactory([this](NodeDocumentKind kind, RoDidiNode* node, QWidget*) -> NodeDocumentPane* {
        // Recorded first, so requests answered with null are listed as well.
        m_requests.append({kind, node});
        if (!m_available)
            return nullptr;
        auto* document = new TestNodeDocument(kind, node);
        m_documents.append(document);
        return document;
    });
}

TestDocumentFactory::~TestDocumentFactory()
{
    // The registered function captures this object, so it must be removed before the object goes.
    setNodeDocumentFactory({});
}

QList<TestNodeDocument*> TestDocumentFactory::documents() const
{
    QList<TestNodeDocument*> alive;
    for (const QPointer<TestNodeDocument>& document : m_documents) {
        if (document)
            alive.append(document);
    }
    return alive;
}

TestNodeDocument* TestDocumentFactory::last() const
{
    const QList<TestNodeDocument*> alive = documents();
    return alive.isEmpty() ? nullptr : alive.last();
}
