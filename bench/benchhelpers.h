#pragma once

// Small pieces that several benchmarks share.

#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <vector>

// Imports a model file named relative to the source tree; says so on
// standard error when it cannot.
inline bool importSourceFile(const QString& relative)
{
    const QString file = QStringLiteral(QUORVELLE_SOURCE_DIR "/") + relative;
    std::unique_ptr<AbstractImporter> importer(createImporter(file));
    if (!importer || !importer->import(file)) {
        std::fprintf(stderr, "could not import %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// Fills the processor's caches with other data, so that the next piece of
// work finds its model in memory only.
inline void evictCaches()
{
    static std::vector<char> other(size_t(128) << 20, 1);
    volatile char sink = 0;
    for (size_t i = 0; i < other.size(); i += 64) {
        other[i] = char(other[i] + 1);
        sink = char(sink + other[i]);
    }
}

// Debug lines of the model (progress of clearing, diagnostics) would swamp
// the figures; warnings and errors still go to standard error.
inline void dropDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
