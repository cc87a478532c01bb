#pragma once

#include "core/values/traceoutput.h"

#include <QList>
#include <QString>
#include <QStringList>

// Collects the trace lines written while it lives, so that a test can compare
// them exactly. It registers itself as the trace sink on construction and puts
// back the sink and level that were registered before when it is destroyed.
class TraceCapture
{
public:
    struct Line
    {
        QString text; // as the sink got it: tracePrintLine's "\n" included
        int level;
        bool operator==(const Line& other) const
        {
            return text == other.text && level == other.level;
        }
    };

    // Level 1 is the level the program registers its output window with.
    explicit TraceCapture(int level = 1);
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const QList<Line>& entries() const { return m_entries; }
    // The texts exactly as written.
    QStringList texts() const;
    // The texts with the one line break of tracePrintLine removed.
    QStringList lines() const;
    // The line texts of one level only.
    QStringList lines(int level) const;
    void clear() { m_entries.clear(); }

private:
    QList<Line> m_entries;
    TraceSink m_previousSink;
    int m_previousLevel;
};
