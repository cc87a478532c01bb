#pragma once

#include "documents/nodedocumentpane.h"

// The DataType documents of the kinds built so far; null for the others.
NodeDocumentPane* makeDataTypeDocument(NodeDocumentKind kind, RoDidiNode* node, QWidget* window);
