#pragma once

// The one start of every benchmark: the install function of the highest
// layer the benchmarks link (which installs those below), and a line naming
// the switches the run was made with.

#include QUORVELLE_LAYER_INSTALL_HEADER

#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>

// The A/B switches of the run (environment variables QUORVELLE_*), so that
// figures are never read without knowing which way they were made.
inline void printSwitches()
{
    const QStringList environment = QProcessEnvironment::systemEnvironment().toStringList();
    QStringList switches;
    for (const QString& entry : environment) {
        if (entry.startsWith(QLatin1String("QUORVELLE_")) || entry.startsWith(QLatin1String("GLIBC_TUNABLES")))
            switches.append(entry);
    }
    std::printf("switches: %s\n", switches.isEmpty() ? "none" : qPrintable(switches.join(QLatin1Char(' '))));
    std::fflush(stdout);
}

inline void installLayers()
{
    QUORVELLE_LAYER_INSTALL();
    printSwitches();
}
