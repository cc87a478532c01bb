/*
 * Holds one process-wide factory for node panes: setNodeDocumentFactory replaces it,
 * createNodeDocument calls it, and until one is set creation returns null.
 */
#include "documents/nodedocumentpane.h"

#include <utility>

namespace {

NodeDocumentFactory& factory()
{
    static NodeDocumentFactory registered;
    return registered;
}

} // namespace

NodeDocumentPane::NodeDocumentPane(QWidget* parent) : QAbstractScrollArea(parent) {}

void setNodeDocumentFactory(NodeDocumentFactory value)
{
    factory() = std::move(value);
}

NodeDocumentPane* createNodeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window)
{
    return factory() ? factory()(kind, node, window) : nullptr;
}
