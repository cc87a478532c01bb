#pragma once

// The peak resident memory of this process, as the benches print it.

#include <QByteArray>
#include <QFile>
#include <QString>

// Kilobytes from the kernel's high-water mark; -1 where it cannot be read.
inline long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
