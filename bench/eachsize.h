#pragma once

#include "addressspacereset.h"
#include "benchhelpers.h"

#include <QList>
#include <QStringList>

// Measures each size in an address space of its own: the models (named
// relative to the source tree) imported before, everything cleared after,
// each size's figures printed as they come. Empty when an import failed.
template <class Measure, class Print>
auto measureEachSize(const QList<int>& sizes, const QStringList& models, Measure measure, Print print)
    -> QList<decltype(measure(0))>
{
    QList<decltype(measure(0))> all;
    for (int size : sizes) {
        for (const QString& model : models) {
            if (!importSourceFile(model))
                return {};
        }
        all.append(measure(size));
        print(all.last(), size);
        resetAddressSpace();
    }
    return all;
}
