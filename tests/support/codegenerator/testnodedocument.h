#pragma once

#include "core/model/rodidinode.h"
#include "documents/nodedocumentpane.h"

#include <QList>
#include <QPointer>

// A node document whose answers a test sets: whether it holds an edit and
// whether saving it succeeds. It counts what the window asks of it.
class TestNodeDocument : public NodeDocumentPane
{
    Q_OBJECT
public:
    TestNodeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* parent = nullptr);

    RoDidiNode* node() const override { return m_node.data(); }
    bool isModified() const override { return m_modified; }
    bool save() override;
    void discard() override;
    void setNode(RoDidiNode* node) override;
    void disableAll() override { m_readOnly = true; }

    NodeDocumentKind kind() const { return m_kind; }
    bool isReadOnly() const { return m_readOnly; }
    void setModified(bool modified) { m_modified = modified; }
    void setSaveSucceeds(bool succeeds) { m_saveSucceeds = succeeds; }
    int saves() const { return m_saves; }
    int discards() const { return m_discards; }
    int nodeChanges() const { return m_nodeChanges; }

private:
    NodeDocumentKind m_kind;
    QPointer<RoDidiNode> m_node;
    bool m_modified = false;
    bool m_saveSucceeds = true;
    bool m_readOnly = false;
    int m_saves = 0;
    int m_discards = 0;
    int m_nodeChanges = 0;
};

// Registers a document factory that makes TestNodeDocuments and remembers
// each request; `available` false makes it answer null (nothing built).
class TestDocumentFactory
{
public:
    struct Request
    {
        NodeDocumentKind kind;
        RoDidiNode* node;
    };

    TestDocumentFactory();
    ~TestDocumentFactory();
    TestDocumentFactory(const TestDocumentFactory&) = delete;
    TestDocumentFactory& operator=(const TestDocumentFactory&) = delete;

    void setAvailable(bool available) { m_available = available; }
    const QList<Request>& requests() const { return m_requests; }
    // The documents made so far that still exist.
    QList<TestNodeDocument*> documents() const;
    TestNodeDocument* last() const;
    void clear() { m_requests.clear(); }

private:
    bool m_available = true;
    QList<Request> m_requests;
    QList<QPointer<TestNodeDocument>> m_documents;
};
