#include "core/values/traceoutput.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdio>
#include <utility>

namespace {

// Every line also goes to the debug stream when the rules turn it on
// ("quorvelle.trace.debug=true"); off by default, as the window shows them.
Q_LOGGING_CATEGORY(lcTrace, "quorvelle.trace", QtInfoMsg)

// Plain process-wide state: tracing is used on the GUI thread only.
TraceSink g_sink;
int g_level = 0;

void write(const QString& shown, const QString& debugText, int level)
{
    if (!g_sink || level > g_level)
        return;
    // Copy first: a sink may replace itself while it runs.
    const TraceSink sink = g_sink;
    sink(shown, level);
    qCDebug(lcTrace).noquote() << debugText;
}

} // namespace

void setTraceOutput(TraceSink sink, int level)
{
    g_sink = std::move(sink);
    g_level = level;
}

TraceSink traceOutput()
{
    return g_sink;
}

int traceLevel()
{
    return g_level;
}

void tracePrint(const QString& text, int level)
{
    // The debug stream ends every message with a line break of its own.
    write(text, text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text, level);
}

void tracePrintLine(const QString& text, int level)
{
    write(QStringLiteral("%1\n").arg(text), text, level);
}

TraceSink standardErrorTraceSink()
{
    return [](const QString& text, int) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fflush(stderr);
    };
}
