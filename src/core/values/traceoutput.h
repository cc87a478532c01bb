#pragma once

#include <QString>

#include <functional>

// Process-wide output of lines for the user. Nothing is written (not even to
// the debug stream) until a sink is registered; the main window registers its
// output widget, headless runs register standardErrorTraceSink().
//
// Levels: 0 is an error line (shown in red), 1 an information line; lines
// whose level is above the registered level are dropped.

// Receives each line that passes the level check: the text exactly as it is
// shown (tracePrintLine has appended "\n") and its level. A widget sink also
// asks its widget to repaint.
using TraceSink = std::function<void(const QString& text, int level)>;

// Stores the sink and the highest level that is still written. An empty sink
// turns tracing off again.
void setTraceOutput(TraceSink sink, int level);

// The registered sink (empty when tracing is off); lets a temporary sink put
// the previous one back.
TraceSink traceOutput();

int traceLevel();

// Writes the text unchanged.
void tracePrint(const QString& text, int level);

// Writes the text followed by one line break; the debug stream gets the text
// without it.
void tracePrintLine(const QString& text, int level);

// A sink that writes each text as UTF-8 to standard error, for runs without a
// window. The debug copy of each line (the "quorvelle.trace" category, off
// unless the logging rules turn it on) would go there too.
TraceSink standardErrorTraceSink();
