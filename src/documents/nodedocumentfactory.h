#pragma once

#include "documents/nodedocumentpane.h"

// The node documents of the kinds built so far, for the factory that the
// documents layer registers; null for the others.
NodeDocumentPane* makeNodeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window);
