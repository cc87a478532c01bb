/*
 * Holds one factory for node documents and hands each request to it; until one is set,
 * createNodeDocument returns null, which callers must expect.
 */
#include "codegenerator/abstractnodedocument.h"

#include <utility>

namespace {

NodeDocumentFactory g_factory;

} // namespace

AbstractNodeDocument::AbstractNodeDocument(QWidget* parent) : QWidget(parent) {}

void setNodeDocumentFactory(NodeDocumentFactory factory)
{
    g_factory = std::move(factory);
}

AbstractNodeDocument* createNodeDocument(NodeDocumentKind kind, RoDidiNode* node, MainWindow* window)
{
    return g_factory ? g_factory(kind, node, window) : nullptr;
}
