/*
 * Checks where trace messages go, depending on their level and on the registered sink. A message
 * passes when a sink is set and its level is not above the trace level; it then reaches the sink
 * and, if the logging category is enabled, Qt's debug output as well. TraceCapture records the
 * sink side and DebugCollector the debug side. Sink, level, message handler and filter rules
 * belong to the whole process, so the tests have to restore what they change.
 */
#include "core/values/traceoutput.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QTemporaryFile>
#include <QLoggingCategory>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Debug messages of the trace category, collected while a DebugCollector lives.
QStringList g_debugTexts;
// Set by the DebugCollector that is alive. Collectors must not be nested: the inner one would
// store collectDebug here, and forwarding a message would then call itself without end.
QtMessageHandler g_previousHandler = nullptr;

// Takes out just the debug messages of the trace category. Everything else goes on to the earlier
// handler, so warnings and other test output are not swallowed.
void collectDebug(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "quorvelle.trace") == 0) {
        g_debugTexts.append(text);
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

struct DebugCollector
{
    DebugCollector()
    {
        // Clears at the start and not in the destructor, so a test sees no texts of an earlier
        // collector.
        g_debugTexts.clear();
        g_previousHandler = qInstallMessageHandler(collectDebug);
    }
    ~DebugCollector() { qInstallMessageHandler(g_previousHandler); }
};

} // namespace

class TestTraceOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Must run first: it needs the state of a fresh process.
    void silentBeforeRegistration();
    void levelsAndLineBreaks_data();
    void levelsAndLineBreaks();
    void emptySinkTurnsTracingOff();
    void sinkMayReplaceItself();
    void captureRestoresPreviousSink();
    void standardErrorSinkWritesUtf8();
    void echoIsOffUnlessTurnedOn();
};

void TestTraceOutput::initTestCase()
{
    // The echo of the lines is off by default; these cases read it.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.trace.debug=true"));
}

void TestTraceOutput::silentBeforeRegistration()
{
    QVERIFY(!traceOutput());
    QCOMPARE(traceLevel(), 0);
    DebugCollector debug;
    // Level 0 is within the initial level 0, so the level alone would let this text through. The
    // missing sink must stop the echo too.
    tracePrintLine(QStringLiteral("error before any sink"), 0);
    tracePrint(QStringLiteral("info before any sink"), 1);
    QVERIFY(g_debugTexts.isEmpty());
}

void TestTraceOutput::levelsAndLineBreaks_data()
{
    QTest::addColumn<bool>("asLine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("debugTexts");

    const QString t = QStringLiteral("Größe 42");
    // The test runs at level 1, so levels 0 and 1 pass and levels 2 and 3 leave both lists empty.
    QTest::newRow("line level 0") << true << t << 0 << QStringList{t + "\n"} << QStringList{t};
    QTest::newRow("line level 1") << true << t << 1 << QStringList{t + "\n"} << QStringList{t};
    QTest::newRow("line level 2 dropped") << true << t << 2 << QStringList{} << QStringList{};
    QTest::newRow("line level 3 dropped") << true << t << 3 << QStringList{} << QStringList{};
    QTest::newRow("print unchanged") << false << t << 1 << QStringList{t} << QStringList{t};
    // The debug stream ends each message with its own line break.
    QTest::newRow("print keeps own break") << false << QStringLiteral("a\n") << 0
                                           << QStringList{"a\n"} << QStringList{"a"};
    QTest::newRow("line adds exactly one break") << true << QStringLiteral("a\n") << 1
                                                 << QStringList{"a\n\n"} << QStringList{"a\n"};
    // A null text still makes a line: the sink gets the bare break, and the echo is one empty
    // message rather than none.
    QTest::newRow("empty line") << true << QString() << 1 << QStringList{"\n"} << QStringList{""};
    // Fails if the text is ever used as a format pattern on its way out.
    QTest::newRow("placeholder text kept") << true << QStringLiteral("%1 and %2") << 1
                                           << QStringList{"%1 and %2\n"} << QStringList{"%1 and %2"};
}

void TestTraceOutput::levelsAndLineBreaks()
{
    QFETCH(bool, asLine);
    QFETCH(QString, text);
    QFETCH(int, level);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, debugTexts);

    TraceCapture capture(1);
    QCOMPARE(traceLevel(), 1);
    DebugCollector debug;
    if (asLine)
        tracePrintLine(text, level);
    else
        tracePrint(text, level);
    QCOMPARE(capture.texts(), shown);
    // The sink must receive the level of the message, not the level set for tracing. For dropped
    // rows the loop has nothing to visit.
    for (const TraceCapture::Line& line : capture.entries())
        QCOMPARE(line.level, level);
    QCOMPARE(g_debugTexts, debugTexts);
}

void TestTraceOutput::emptySinkTurnsTracingOff()
{
    TraceCapture capture(1);
    // The level stays at 1, so it is the empty sink that drops the level 0 text below.
    setTraceOutput(TraceSink(), 1);
    DebugCollector debug;
    tracePrintLine(QStringLiteral("dropped"), 0);
    QVERIFY(capture.entries().isEmpty());
    QVERIFY(g_debugTexts.isEmpty());
}

void TestTraceOutput::sinkMayReplaceItself()
{
    // Not read here. Its destructor puts the earlier sink back, so no lambda that refers to the
    // local list stays registered.
    TraceCapture capture(1);
    // The lambda owns a string; replacing the sink while it runs must not
    // free the running closure (the sanitizer build would see it).
    const QString owned = QStringLiteral("first sink:");
    QStringList seen;
    setTraceOutput(
        [owned, &seen](const QString& text, int) {
            // The replacement comes first, and the captured string is read after it. That order
            // makes the test notice a closure that was destroyed while running.
            setTraceOutput([&seen](const QString& t, int) { seen.append("second:" + t); }, 1);
            seen.append(owned + text);
        },
        1);
    tracePrint(QStringLiteral("a"), 1);
    tracePrint(QStringLiteral("b"), 1);
    QCOMPARE(seen, (QStringList{"first sink:a", "second:b"}));
}

void TestTraceOutput::captureRestoresPreviousSink()
{
    QStringList outer;
    // The outer level 0 differs from the inner 3. After the block, "info" at level 1 must be
    // dropped again, which proves that the level is restored along with the sink.
    setTraceOutput([&outer](const QString& text, int) { outer.append(text); }, 0);
    {
        TraceCapture capture(3);
        QCOMPARE(traceLevel(), 3);
        tracePrintLine(QStringLiteral("diagnostic"), 3);
        QCOMPARE(capture.entries(), (QList<TraceCapture::Line>{{"diagnostic\n", 3}}));
        // Here the texts come without their line break. Limited to level 0 the list is empty, as
        // the one entry has level 3.
        QCOMPARE(capture.lines(), QStringList{"diagnostic"});
        QCOMPARE(capture.lines(0), QStringList{});
    }
    QCOMPARE(traceLevel(), 0);
    tracePrintLine(QStringLiteral("info"), 1);
    tracePrintLine(QStringLiteral("error"), 0);
    QCOMPARE(outer, QStringList{"error\n"});
    // The sink refers to the local list and must be gone before that list is destroyed.
    setTraceOutput(TraceSink(), 0);
}

void TestTraceOutput::standardErrorSinkWritesUtf8()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // Text still buffered would otherwise be written into the temporary file after the switch.
    std::fflush(stderr);
    // Keeps the real standard error open, so that it can be put back after descriptor 2 points to
    // the file.
    const int saved = dup(STDERR_FILENO);
    QVERIFY(saved >= 0);
    QVERIFY(dup2(file.handle(), STDERR_FILENO) >= 0);
    setTraceOutput(standardErrorTraceSink(), 1);
    {
        DebugCollector debug; // keep the debug copy out of the file
        tracePrintLine(QStringLiteral("Fehler: Größe"), 0);
        tracePrint(QStringLiteral("élan"), 1);
        tracePrintLine(QStringLiteral("too detailed"), 2);
    }
    setTraceOutput(TraceSink(), 0);
    // Has to happen before the descriptor is switched back, or buffered output would miss the
    // file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    // The duplicated descriptor shares its offset with the file, so the writes have moved it to
    // the end.
    file.seek(0);
    // One break after the line, none after the plain print, and no trace of the level 2 text.
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("Fehler: Größe\nélan"));
}

void TestTraceOutput::echoIsOffUnlessTurnedOn()
{
    QLoggingCategory::setFilterRules(QString());
    {
        TraceCapture capture(1);
        DebugCollector debug;
        tracePrintLine(QStringLiteral("shown, not echoed"), 1);
        QCOMPARE(capture.lines(), QStringList{"shown, not echoed"});
        QVERIFY(g_debugTexts.isEmpty());
    }
    // Restores the rule from initTestCase, since filter rules outlive a test.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.trace.debug=true"));
}

QUORVELLE_TEST_MAIN(TestTraceOutput)
#include "tst_traceoutput.moc"
