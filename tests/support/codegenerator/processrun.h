#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a child process left: its exit code (-100 when it did not finish in
// time, -99 when it crashed) and its two output streams.
struct ProcessRun
{
    int exitCode = -100;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end, in the folder when one is given; one that runs
// past the timeout is killed.
ProcessRun runProcess(const QString& program, const QStringList& arguments, const QString& folder = QString(),
                      int timeoutMs = 120000);
