#pragma once

#include <QMap>
#include <QtGlobal>

class RoDidiNode;

// Which nodes the model being generated uses: its instances' children, the
// types they are made from, the DataTypes of their variables and what those
// are built from. Computed once per generated model, on the first question.

// true: used by the generated model; false: asked before and not used.
// Keys are only compared, never followed.
using UsedNodeCache = QMap<RoDidiNode*, bool>;

// The three process-wide values that the code-generation run resets before
// each model: the cache, the generated namespace and the cache-filled flag.
UsedNodeCache& usedNodeCache();
quint16 generatedNamespace();
void setGeneratedNamespace(quint16 ns);
bool isUsedNodeCacheFilled();
void setUsedNodeCacheFilled(bool filled);
// Empties the cache, sets the generated namespace and clears the flag.
void resetUsedNodeCache(quint16 generatedNamespace);

// Whether the generated model uses the node. The first question after a
// reset walks every node of the generated namespace; a node the walk did not
// reach is entered as unused.
bool needsImport(RoDidiNode* node);

// The walks that fill the cache. A node entered once is not walked again,
// so loops in the address space end.
void markUsedByInstance(RoDidiNode* node, UsedNodeCache& cache);
void markUsedByType(RoDidiNode* type, UsedNodeCache& cache);
void markUsedDataType(RoDidiNode* dataType, UsedNodeCache& cache);
void markUsedSupertypes(RoDidiNode* node, UsedNodeCache& cache);
