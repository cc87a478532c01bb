/*
 * Runs a child process and collects its exit code and output, or gives up at the timeout.
 */
#include "processrun.h"

#include <QProcess>

ProcessRun runProcess(const QString& program, const QStringList& arguments, const QString& folder, int timeoutMs)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProcessRun result;
    // A program that cannot be started also ends here and keeps the default -100, with empty
    // output.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -99;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
