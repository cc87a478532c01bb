#include "documents/nodedocumentfactory.h"

#include "documents/addnodedocument.h"

NodeDocumentPane* makeNodeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window)
{
    switch (kind) {
    case NodeDocumentKind::AddNode:
        return new AddNodeDocument(node, window);
    default:
        return nullptr;
    }
}
