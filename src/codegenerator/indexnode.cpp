/*
 * Keeps one shared reader that turns model indexes into nodes; without it, lookups give null.
 */
#include "codegenerator/indexnode.h"

#include <utility>

namespace {

IndexNodeReader g_reader;

} // namespace

void setIndexNodeReader(IndexNodeReader reader)
{
    g_reader = std::move(reader);
}

RoDidiNode* nodeOfIndex(const QModelIndex& index)
{
    if (!index.isValid() || !g_reader)
        return nullptr;
    return g_reader(index);
}
