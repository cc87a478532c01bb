#include "codegenerator/informationmodelaccess.h"

#include <utility>

namespace {

IndexNodeReader g_reader;
InformationModelFactory g_factory;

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

void setInformationModelFactory(InformationModelFactory factory)
{
    g_factory = std::move(factory);
}

QAbstractItemModel* createInformationModel(RoDidiNode* root, QObject* parent)
{
    return g_factory && root ? g_factory(root, parent) : nullptr;
}
