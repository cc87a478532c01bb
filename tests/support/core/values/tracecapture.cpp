/*
 * Swaps the global trace sink for one that stores each text with its level, and swaps the former
 * one back at the end, so nested captures must end in reverse order.
 */
#include "tracecapture.h"

// The former sink and level are read in the initialisers, before the body replaces them.
TraceCapture::TraceCapture(int level)
    : m_previousSink(traceOutput())
    , m_previousLevel(traceLevel())
{
    setTraceOutput([this](const QString& text, int lineLevel) { m_entries.append({text, lineLevel}); }, level);
}

TraceCapture::~TraceCapture()
{
    setTraceOutput(m_previousSink, m_previousLevel);
}

QStringList TraceCapture::texts() const
{
    QStringList result;
    for (const Line& line : m_entries)
        result.append(line.text);
    return result;
}

static QString withoutLineBreak(const QString& text)
{
    // Only one break is cut, so "a\n\n" keeps its inner "\n".
    return text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text;
}

QStringList TraceCapture::lines() const
{
    QStringList result;
    for (const Line& line : m_entries)
        result.append(withoutLineBreak(line.text));
    return result;
}

QStringList TraceCapture::lines(int level) const
{
    QStringList result;
    for (const Line& line : m_entries) {
        // The level must match exactly; it is no threshold.
        if (line.level == level)
            result.append(withoutLineBreak(line.text));
    }
    return result;
}
