/*
 * Replaces the running process with a fresh start of itself when a malloc tunable should be added
 * to its environment. restartWithHugePageHeap does the reading and the execv, while
 * hugePageTunables works only on the two texts it is given; an empty result means carry on.
 */
#include "core/model/hugepageheap.h"

#include <QFile>
#include <QtGlobal>

#if defined(Q_OS_LINUX) && defined(__GLIBC__)
#include <unistd.h>
// The tunable exists from glibc 2.35 on.
#if __GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35)
#define QV_HUGE_PAGE_TUNABLE 1
#endif
#endif

namespace {

const char HugeTlbTunable[] = "glibc.malloc.hugetlb";

} // namespace

QByteArray hugePageTunables(const QByteArray& current, const QByteArray& modes)
{
    // This also ends the restarting: the new process finds the name in its environment and goes
    // on.
    if (current.contains(HugeTlbTunable))
        return QByteArray();
    const qsizetype open = modes.indexOf('[');
    const qsizetype close = modes.indexOf(']', open + 1);
    if (open < 0 || close < 0)
        return QByteArray();
    // For "always [madvise] never" open is 7 and close is 15, so seven characters from 8 on give
    // "madvise".
    const QByteArray chosen = modes.mid(open + 1, close - open - 1);
    if (chosen != "always" && chosen != "madvise")
        return QByteArray();
    const QByteArray setting = QByteArray(HugeTlbTunable) + "=1";
    return current.isEmpty() ? setting : current + ':' + setting;
}

void restartWithHugePageHeap(char** argv)
{
#ifdef QV_HUGE_PAGE_TUNABLE
    if (!argv || !argv[0])
        return;
    const QByteArray current = qgetenv("GLIBC_TUNABLES");
    if (current.contains(HugeTlbTunable))
        return;
    QFile modes(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!modes.open(QIODevice::ReadOnly))
        return;
    const QByteArray value = hugePageTunables(current, modes.readAll());
    modes.close();
    if (value.isEmpty())
        return;
    // Read before qputenv, because an unset variable and an empty one both give an empty current.
    // execv returns only on failure, and then the former state is put back.
    const bool wasSet = qEnvironmentVariableIsSet("GLIBC_TUNABLES");
    qputenv("GLIBC_TUNABLES", value);
    execv("/proc/self/exe", argv);
    // Not started again: nothing may inherit a setting this run does not have.
    if (wasSet)
        qputenv("GLIBC_TUNABLES", current);
    else
        qunsetenv("GLIBC_TUNABLES");
#else
    Q_UNUSED(argv);
#endif
}
