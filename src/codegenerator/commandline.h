#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// What the program does with its arguments (without the program's name).
enum class ProgramMode {
    Window,   // no argument, or a project file to open first
    Generate, // "-g" and a project file
    Convert,  // "-c" and NodeSet2 XML files
    Refused,  // anything else: nothing is printed
};

// Decided from the first argument alone; case-sensitive.
ProgramMode programMode(const QStringList& arguments);

// Exit codes of the batch modes.
namespace ExitCode {
enum : int {
    Succeeded = 1,
    Failed = 2,
    WrongUse = -1,
};
}

// Sends trace lines to standard error, as every run without a window does.
void useStandardErrorOutput();

// "-c": converts each NodeSet2 XML file into a binary model file beside it
// (its ".xml" replaced by ".ua"), in order, into one address space, so that
// a file may build on those before it. Every file is checked before the
// first is converted: one that is not XML is wrong use, one that is no
// readable regular file (or whose name is not UTF-8) fails the run with its
// reason, and nothing is converted then. A file that cannot be read or
// written later stops the run (Failed); the files before it stay converted.
// `rawFiles` are the names as the command line gave them, to tell a name
// that is not UTF-8.
int runConversion(const QStringList& files, const QList<QByteArray>& rawFiles = {});

// "-g": loads the project headless (every question its default answer) and
// generates its code: Succeeded when the run did, Failed when the project
// file cannot be read (its reason on standard error, before anything else),
// loading, a precondition (its reason on standard error) or the run failed.
int runGeneration(const QStringList& arguments, const QList<QByteArray>& rawArguments = {});
