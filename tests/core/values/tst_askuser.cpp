/*
 * Checks where askUser gets its answer from: an installed handler, or the question's default when
 * there is no handler or batch mode is on. Answers given without a handler leave one trace line,
 * which TraceCapture collects, while a handler's answer leaves none. The handler and the batch
 * flag are shared by the whole process, so cleanup resets both after each test function.
 */
#include "core/values/askuser.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

// Lets QuestionKind be used as a column type in the data table and be fetched back by QFETCH.
Q_DECLARE_METATYPE(QuestionKind)

class TestAskUser : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void defaultAnswers_data();
    void defaultAnswers();
    void handlerAnswers();
    void batchModeAsksNobody();
    void handlerReplacingItself();
};

// The handlers below capture locals of their test by reference, so none may stay installed once
// that test has returned. Qt Test also calls this when a check has failed and the test left early.
void TestAskUser::cleanup()
{
    setAskHandler({});
    setBatchMode(false);
}

void TestAskUser::defaultAnswers_data()
{
    QTest::addColumn<QuestionKind>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QStringList>("custom");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("level");

    QTest::newRow("information, Ok") << QuestionKind::Information << int(AskButton::Ok) << 0 << QStringList()
                                     << int(AskButton::Ok) << 1;
    QTest::newRow("question, default No") << QuestionKind::Question << int(AskButton::Yes | AskButton::No)
                                          << int(AskButton::No) << QStringList() << int(AskButton::No) << 1;
    // The flags are or-ed together, so the order written here is lost: Yes is expected although No
    // is written first.
    QTest::newRow("no default: the first button")
        << QuestionKind::Question << int(AskButton::No | AskButton::Cancel | AskButton::Yes) << 0 << QStringList()
        << int(AskButton::Yes) << 1;
    QTest::newRow("no buttons: Ok") << QuestionKind::Warning << 0 << 0 << QStringList() << int(AskButton::Ok) << 0;
    // Custom buttons do not count as a fallback: with no standard button and no default the answer
    // is still Ok, not "Restore".
    QTest::newRow("custom buttons only") << QuestionKind::Critical << 0x0 << 0 << QStringList{"Restore", "Skip"}
                                         << int(AskButton::Ok) << 0;
    // A default may also be a custom button, given as an offset from AskButton::Custom, and it
    // comes back unchanged.
    QTest::newRow("custom default") << QuestionKind::Warning << int(AskButton::Cancel) << int(AskButton::Custom + 1)
                                    << QStringList{"Restore", "Skip"} << int(AskButton::Custom + 1) << 0;
}

// Without a handler nothing blocks: the default comes back and the text goes
// to the trace, as an error line for warnings and errors.
void TestAskUser::defaultAnswers()
{
    QFETCH(QuestionKind, kind);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QStringList, custom);
    QFETCH(int, answer);
    QFETCH(int, level);

    UserQuestion question;
    question.kind = kind;
    question.title = QStringLiteral("Title");
    question.text = QStringLiteral("Some text");
    question.buttons = buttons;
    question.defaultButton = defaultButton;
    question.customButtons = custom;
    // Even with a key set, an answer that nobody gave must not switch the question off, hence the
    // check on dontAskAgain below.
    question.dontAskAgainKey = QStringLiteral("key");
    TraceCapture trace;
    const UserAnswer got = askUser(question);
    QCOMPARE(got.button, answer);
    QVERIFY(!got.dontAskAgain);
    QCOMPARE(trace.entries().size(), 1);
    // Warning and Critical are expected at level 0, Information and Question at level 1.
    QCOMPARE(trace.entries().first().level, level);
    QCOMPARE(trace.lines().first(), QStringLiteral("Title: Some text"));
}

void TestAskUser::handlerAnswers()
{
    QList<UserQuestion> asked;
    setAskHandler([&asked](const UserQuestion& question) {
        asked.append(question);
        return UserAnswer{AskButton::No, true};
    });
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = QStringLiteral("Save Changes");
    question.text = QStringLiteral("Save?");
    question.buttons = AskButton::Yes | AskButton::No;
    question.defaultButton = AskButton::Yes;
    question.dontAskAgainKey = QStringLiteral("saveChanges");
    TraceCapture trace;
    // The default is Yes and the handler says No, so getting No proves that the answer came from
    // the handler.
    const UserAnswer answer = askUser(question);
    QCOMPARE(answer.button, int(AskButton::No));
    QVERIFY(answer.dontAskAgain);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, question.title);
    QCOMPARE(asked.first().dontAskAgainKey, question.dontAskAgainKey);
    QVERIFY(trace.entries().isEmpty());
    // The short overload returns the bare button and goes through the same handler.
    QCOMPARE(askUser(QuestionKind::Question, QStringLiteral("t"), QStringLiteral("x"), AskButton::Yes | AskButton::No),
             int(AskButton::No));
}

void TestAskUser::batchModeAsksNobody()
{
    int calls = 0;
    setAskHandler([&calls](const UserQuestion&) {
        ++calls;
        return UserAnswer{AskButton::No, false};
    });
    setBatchMode(true);
    QVERIFY(batchMode());
    TraceCapture trace;
    // The handler would answer No, so Yes shows that batch mode wins over an installed handler;
    // the call count confirms it.
    QCOMPARE(askUser(QuestionKind::Question, QStringLiteral("t"), QStringLiteral("x"), AskButton::Yes | AskButton::No,
                     AskButton::Yes),
             int(AskButton::Yes));
    QCOMPARE(calls, 0);
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("t: x")});

    // The informative text follows the text on the same line.
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = QStringLiteral("Save Changes");
    question.text = QStringLiteral("The node has been modified.");
    question.informativeText = QStringLiteral("Do you want to save your changes?");
    question.buttons = AskButton::Save | AskButton::Discard | AskButton::Cancel;
    // Drops the line of the first question so that the next comparison sees the second one alone.
    trace.clear();
    // No default button is set here, so the choice falls on Save among the three offered.
    QCOMPARE(askUser(question).button, int(AskButton::Save));
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral(
                                 "Save Changes: The node has been modified. Do you want to save your changes?")});
}

// A box may run an event loop in which the window goes away and takes its
// handler with it.
void TestAskUser::handlerReplacingItself()
{
    int calls = 0;
    setAskHandler([&calls](const UserQuestion&) {
        ++calls;
        // The lambda is still running when its registration goes, so this relies on the callable
        // staying alive until it has returned.
        setAskHandler({});
        return UserAnswer{AskButton::Cancel, false};
    });
    QCOMPARE(askUser(QuestionKind::Warning, QStringLiteral("t"), QStringLiteral("x"), AskButton::Cancel),
             int(AskButton::Cancel));
    // Cancel is also what the default would give, as it is the sole button; the count is what
    // proves that the handler ran.
    QCOMPARE(calls, 1);
    // The handler must stay cleared: askUser may not put back the one it was calling.
    QVERIFY(!askHandler());
}

QUORVELLE_TEST_MAIN(TestAskUser)
#include "tst_askuser.moc"
