#pragma once

// What the benches of projects share: timing figures, an empty process-wide
// state between runs, and models loaded alone through the import entry.

#include "addressspacereset.h"
#include "core/model/modifiednamespaces.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/binary/referencecompleteness.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>

inline double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double best(const QList<double>& values)
{
    return *std::min_element(values.cbegin(), values.cend());
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

inline void printTimes(const char* label, const QList<double>& values)
{
    std::printf("  %-40s best of %lld %.1f ms (median %.1f ms)\n", label, static_cast<long long>(values.size()),
                best(values), median(values));
}

// No project, no locks or base models, an empty address space.
inline void resetAll()
{
    ProjectModel::setCurrentProject(nullptr);
    ModelLocking::deleteInstance();
    ProjectModel::clearBaseModels();
    ProjectModel::clearModelVariables();
    resetAddressSpace();
    ModifiedNamespaces::deleteInstance();
}

inline QList<quint16> allNamespaces()
{
    QList<quint16> namespaces;
    for (int ns = 0; ns < namespaceCount(); ++ns)
        namespaces.append(quint16(ns));
    return namespaces;
}

// The files in order through the import entry, then the repair of
// references that loading a project makes too.
inline bool loadAlone(const QStringList& files)
{
    for (const QString& file : files) {
        std::unique_ptr<AbstractImporter> importer(createImporter(file));
        if (!importer || !importer->import(file))
            return false;
    }
    removeIncompleteReferences(allNamespaces());
    return true;
}

// The folder of the program whose models and templates a bench reads: the
// first argument, else the build folder above the bench; also made the
// program folder of this process. Absolute, as project files written from it
// name models by it.
inline QString benchProgramFolder(const QCoreApplication& application)
{
    const QStringList arguments = application.arguments();
    const QString program = arguments.size() > 1 ? QDir(arguments.at(1)).absolutePath()
                                                 : QDir::cleanPath(application.applicationDirPath() + QStringLiteral("/.."));
    setProgramFolder(program);
    return program;
}
