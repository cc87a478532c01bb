/*
 * Keeps the PublishedModel records in one static map, created on first use, that the free
 * functions read and change.
 */
#include "core/model/publishedmodel.h"

#include "core/model/namespacestate.h"

#include <QMap>

namespace {

QMap<quint16, PublishedModel>& store()
{
    static QMap<quint16, PublishedModel> records;
    return records;
}

} // namespace

const ModelTableEntry* PublishedModel::requiredModel(const QString& uri) const
{
    // The first match wins; the pointer leads into requiredModels and holds only while that list
    // is unchanged.
    for (const ModelTableEntry& entry : requiredModels) {
        if (entry.modelUri == uri)
            return &entry;
    }
    return nullptr;
}

PublishedModel publishedModel(quint16 ns)
{
    return store().value(ns);
}

bool hasPublishedModel(quint16 ns)
{
    return store().contains(ns);
}

void setPublishedModel(quint16 ns, const PublishedModel& model)
{
    // Empty records are not stored, so hasPublishedModel means a model URI is known.
    if (model.isEmpty())
        store().remove(ns);
    else
        store().insert(ns, model);
}

void removePublishedModel(quint16 ns)
{
    store().remove(ns);
}

void clearPublishedModels()
{
    store().clear();
}

void shiftPublishedModels(quint16 index, int delta)
{
    store() = shiftNamespaceKeys(store(), index, delta);
}
