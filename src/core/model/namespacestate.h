#pragma once

#include "core/values/debuglog.h"

#include <QMap>
#include <QtGlobal>

// Keeps the model layer's per-namespace state in step with the namespace
// table: the modified flags of ModifiedNamespaces, the model information, the
// published-model records and the default access information and model-level
// extensions of ModelContentInformation. Records keyed by namespace index are
// renumbered on insertion and removal exactly as the flag lists are, so that a
// record keeps belonging to its model when a namespace below it comes or goes.
//
// Registered automatically when any of that state is linked into a program;
// calling it again does nothing.
void registerNamespaceStateObservers();

// A copy of the map with its keys moved for an insertion (delta +1: keys from
// index on move up) or a removal (delta -1: the key index is dropped, keys
// above it move down).
template <typename T>
QMap<quint16, T> shiftNamespaceKeys(const QMap<quint16, T>& map, quint16 index, int delta)
{
    QMap<quint16, T> result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const int key = it.key();
        if (key < index) {
            result.insert(it.key(), it.value());
            continue;
        }
        if (delta < 0 && key == index)
            continue;
        const int moved = key + delta;
        if (moved < 0 || moved > 0xFFFF) {
            qCDebug(lcDebugLog) << "Namespace record" << key << "cannot be renumbered and is dropped";
            continue;
        }
        result.insert(quint16(moved), it.value());
    }
    return result;
}

// Renumbering steps of the individual stores, driven by the observer.
void shiftModelInformation(quint16 index, int delta);
void shiftPublishedModels(quint16 index, int delta);
void shiftModelExtensionsAndDefaultAccessInfo(quint16 index, int delta);
