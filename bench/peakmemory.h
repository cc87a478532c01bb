#pragma once

// The peak resident memory of this process, as the benches print it.

#include <QByteArray>
#include <QFile>
#include <QString>

// Kilobytes of a line of the process's status ("VmHWM:"); -1 where it cannot
// be read.
inline long statusKb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Kilobytes from the kernel's high-water mark; -1 where it cannot be read.
inline long peakResidentKb()
{
    return statusKb("VmHWM:");
}

// Kilobytes resident now.
inline long residentKb()
{
    return statusKb("VmRSS:");
}
