/*
 * Generates from small templates written into a sandbox and checks what a run leaves behind: abort
 * state, traced lines, questions asked and files. A test usually writes its templates, takes a
 * processor from the sandbox and calls generate() on a master, which may pull in others by PROCESS
 * or IMPORT. Abort state 0 belongs to a run that got through, 1 to one ended by a failure and 2 to
 * one canceled by the user. The question handler, batch mode, user settings and FOR's round limit
 * outlive a single test, so cleanup() resets them. The last tests use ScratchFolder directly, with
 * XDG_RUNTIME_DIR pointed at a folder of their own.
 */
#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "templates/engine/loopstatements.h"
#include "templates/engine/scratchfolder.h"
#include "templates/engine/templateprocessor.h"

#include "templatesandbox.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "writeobstacles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

// A generation run as a whole: failures of the master, Cancel, failed and
// refused outputs, the limits on nesting and loops, and the scratch folder.
class TestTemplateRun : public QObject
{
    Q_OBJECT

private slots:
    // A failed QVERIFY here makes Qt Test skip the test functions, so none of them runs without
    // isolated settings or without the loaded models.
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        QVERIFY(loadTemplateTestModels());
    }

    // Qt Test calls this after each test function and each data row, even a failed one. The tests
    // can therefore leave early through QCOMPARE without undoing their settings first.
    void cleanup()
    {
        // The handlers are lambdas that capture locals of a test by reference; one left in place
        // would refer to variables that no longer exist.
        setAskHandler(nullptr);
        setBatchMode(false);
        UserSettingsFile::remove();
        // Takes back the 1000 rounds of runawayForStops(), which are set on the class and not on
        // one processor.
        ForStatement::setMaximumRounds(0);
    }

    // Crosses both failures with and without a namespace: the namespace may change the summary
    // line, but neither the message nor the question.
    void masterFailure_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("uri");
        QTest::newRow("missing") << true << QString();
        QTest::newRow("missing, with a namespace") << true << QStringLiteral("urn:model");
        QTest::newRow("not verified") << false << QString();
        QTest::newRow("not verified, with a namespace") << false << QStringLiteral("urn:model");
    }

    void masterFailure()
    {
        QFETCH(bool, missing);
        QFETCH(QString, uri);
        TemplateSandbox sandbox;
        // Below the program's templates folder a file needs its signature.
        const QString master = missing ? sandbox.path(QStringLiteral("missing.vo2"))
                                       : sandbox.write(QStringLiteral("templates/master.vo2"), "text");
        QList<UserQuestion> asked;
        setAskHandler([&](const UserQuestion& question) {
            asked.append(question);
            return UserAnswer{AskButton::Ok, false};
        });
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        if (!uri.isEmpty())
            processor.setVariable(QStringLiteral("NamespaceURI"), uri);
        processor.generate(master);
        QCOMPARE(processor.abortState(), 1);
        QVERIFY(!processor.isSuccessful());
        const QString message = master + (missing ? QStringLiteral(" could not be opened.\nAborted.")
                                                  : QStringLiteral(" could not be verified.\nAborted."));
        // With urn:model the line reads: 0 files for Namespace Uri "urn:model" created. The
        // summary is expected even though the run ended before any output.
        const QString summary = uri.isEmpty() ? QStringLiteral("0 files created.")
                                              : QStringLiteral("0 files for Namespace Uri \"%1\" created.").arg(uri);
        // The whole list is compared, so the message has to come before the summary, with nothing
        // else beside them.
        QCOMPARE(trace.lines(1), (QStringList{message, summary}));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, QuestionKind::Critical);
        QCOMPARE(asked.first().title, message);
        QCOMPARE(asked.first().text, message + QStringLiteral(". Codegeneration aborted."));

        // The next run of the same processor starts afresh.
        sandbox.write(QStringLiteral("good.vo2"), "[% OUTPUTNAME OutputPath + \"/g.txt\" %]g");
        processor.generate(sandbox.path(QStringLiteral("good.vo2")));
        QCOMPARE(processor.abortState(), 0);
        QCOMPARE(processor.fileCount(), 1);
    }

    void summaryNamesTheNamespace()
    {
        TemplateSandbox sandbox;
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.setVariable(QStringLiteral("NamespaceURI"), QStringLiteral("urn:x"));
        sandbox.write(QStringLiteral("sub.vo2"), "[% OUTPUTNAME OutputPath + \"/s.txt\" %]s");
        // The master names no output of its own, so s.txt is the one file counted. The wording
        // keeps the plural even for one file.
        sandbox.write(QStringLiteral("master.vo2"), "[% PROCESS \"sub.vo2\" %]");
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        QCOMPARE(trace.lines(1),
                 (QStringList{QStringLiteral("File %1 created.").arg(sandbox.path(QStringLiteral("out/s.txt"))),
                              QStringLiteral("1 files for Namespace Uri \"urn:x\" created.")}));
    }

    // The output cannot replace what is there: Cancel at the retry question
    // ends the run, Ignore goes on, Retry tries again. Without anyone to ask,
    // the failure and its reason are the run's, and nothing asks or cancels.
    void retryQuestion_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("abortState");
        QTest::addColumn<bool>("handler");
        QTest::newRow("Cancel") << QList<int>{AskButton::Cancel} << 2 << true;
        QTest::newRow("no one to answer") << QList<int>() << 1 << false;
        // The directory is still in the way at the second attempt, so a second question follows,
        // which Ignore answers.
        QTest::newRow("Retry, then Ignore") << QList<int>{AskButton::Retry, AskButton::Ignore} << 0 << true;
    }

    // A directory stands where sub.vo2 wants its file, so the replacement fails however often it
    // is tried. The master processes next.vo2 afterwards, and next.txt shows whether the run went
    // on.
    void retryQuestion()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, abortState);
        QFETCH(bool, handler);
        TemplateSandbox sandbox;
        QVERIFY(QDir().mkpath(sandbox.path(QStringLiteral("out/busy"))));
        sandbox.write(QStringLiteral("sub.vo2"), "[% OUTPUTNAME OutputPath + \"/busy\" %]text");
        sandbox.write(QStringLiteral("next.vo2"), "[% OUTPUTNAME OutputPath + \"/next.txt\" %]next");
        sandbox.write(QStringLiteral("master.vo2"), "[% PROCESS \"sub.vo2\" %][% PROCESS \"next.vo2\" %]");
        QStringList asked;
        if (handler) {
            setAskHandler([&](const UserQuestion& question) {
                asked.append(question.title);
                // A question beyond the planned ones gets Cancel, which ends the run; takeFirst()
                // must not be called on an empty list.
                return UserAnswer{answers.isEmpty() ? int(AskButton::Cancel) : answers.takeFirst(), false};
            });
        }
        // Only the row without a handler runs in batch mode. There the failure itself has to end
        // the run, with state 1 and not with the 2 of a cancel.
        setBatchMode(!handler);
        TraceCapture trace;
        UserSettingsFile::write("[Codegeneration]\nOverwriteFiles=1\n");
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        QCOMPARE(processor.abortState(), abortState);
        const QString failed = QStringLiteral("Could not generate file %1: Is a directory").arg(sandbox.path(QStringLiteral("out/busy")));
        QVERIFY2(trace.lines(0).contains(failed), qPrintable(trace.lines(0).join('\n')));
        QCOMPARE(trace.lines(1).contains(QStringLiteral("Generating canceled by user.")), abortState == 2);
        QCOMPARE(trace.lines().join('\n').contains(QLatin1String("Do you want to retry generating")), false);
        // Of the three rows only the one with Ignore lets the master reach its second PROCESS.
        QCOMPARE(QFile::exists(sandbox.path(QStringLiteral("out/next.txt"))), abortState == 0);
        // Cancel uses up one question, Retry followed by Ignore two. The exact counts also rule
        // out any other question, such as one about an existing file.
        if (handler)
            QCOMPARE(asked.size(), abortState == 2 ? 1 : 2);

        sandbox.write(QStringLiteral("good.vo2"), "[% OUTPUTNAME OutputPath + \"/g.txt\" %]g");
        processor.generate(sandbox.path(QStringLiteral("good.vo2")));
        QVERIFY(processor.isSuccessful());
    }

    // A write that fails half way leaves the file it was to replace as it was.
    void failedReplacementKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("processed");
        QTest::newRow("processed output") << true;
        QTest::newRow("master output") << false;
    }

    // The temporary output itself cannot be written completely.
    void failedTemporaryOutputReplacesNothing()
    {
        TemplateSandbox sandbox;
        sandbox.write(QStringLiteral("out/f.txt"), "old");
        // The 70000 bytes of text are far more than the 4096 allowed during the run, so the output
        // cannot be completed.
        sandbox.write(QStringLiteral("master.vo2"), "[% OUTPUTNAME OutputPath + \"/f.txt\" %]" + QByteArray(70000, 'n'));
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        {
            // The limit holds for this block only. The templates and the old file are written
            // before it, and the checks come after it.
            const FileSizeLimit limit(4096);
            processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        }
        QCOMPARE(processor.abortState(), 1);
        QVERIFY(trace.lines(1).contains(QStringLiteral("Cannot open temporary output file.")));
        QCOMPARE(sandbox.read(QStringLiteral("out/f.txt")), QByteArray("old"));
    }

    void failedReplacementKeepsTheOldFile()
    {
        QFETCH(bool, processed);
        TemplateSandbox sandbox;
        // The line has 30 bytes, so the old file has 600, well above the limit of 64 set for the
        // copy. Writing straight into f.txt would leave it cut short, and the comparison with the
        // old content would fail.
        const QByteArray old = QByteArray("old content that must survive\n").repeated(20);
        sandbox.write(QStringLiteral("out/f.txt"), old);
        const QByteArray body = "[% OUTPUTNAME OutputPath + \"/f.txt\" %]" + QByteArray(4096, 'n');
        // The same body runs either through PROCESS or as the master itself, so both ways to an
        // output file have to protect the old one.
        if (processed) {
            sandbox.write(QStringLiteral("sub.vo2"), body);
            sandbox.write(QStringLiteral("master.vo2"), "[% PROCESS \"sub.vo2\" %]");
        } else {
            sandbox.write(QStringLiteral("master.vo2"), body);
        }
        QStringList asked;
        // Lives outside the handler so that one question can set the limit and the next one lift
        // it.
        std::optional<FileSizeLimit> limit;
        setAskHandler([&](const UserQuestion& question) {
            asked.append(question.title);
            if (question.title == QLatin1String("File already exists")) {
                // The temporary output is complete; the copy will fail.
                limit.emplace(64);
                return UserAnswer{AskButton::Yes, false};
            }
            // By the time this second question comes the copy has failed, so the limit has done
            // its work.
            limit.reset();
            return UserAnswer{AskButton::Cancel, false};
        });
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        // Lifts the limit even if the second question never came, before the checks below.
        limit.reset();
        QCOMPARE(sandbox.read(QStringLiteral("out/f.txt")), old);
        QCOMPARE(processor.abortState(), 2);
        QCOMPARE(asked, (QStringList{QStringLiteral("File already exists"), QStringLiteral("Generating file failed")}));
        // Hidden files are listed as well, so a half-written helper file left beside f.txt would
        // fail the test.
        QCOMPARE(QDir(sandbox.outputFolder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("f.txt")}));
    }

    void cancelInLongLoops_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The number of rounds grows with the square of the number of nodes, which keeps the run
        // busy until the cancel arrives.
        QTest::newRow("FOREACH over every node, twice nested")
            << QByteArray("[% SETBROWSELIST all BROWSE 85 allNodes %]"
                          "[% FOREACH a IN all %][% FOREACH b IN all %][% GET b.BrowseName %][% END %][% END %]");
        // The sum is worked out once, as 0 + 1 = 1. The condition stays at 1 < 10 however often
        // INC raises i, so the loop has no end of its own.
        QTest::newRow("FOR with a condition computed once")
            << QByteArray("[% SETINT i 0 %][% FOR x; i + 1 < 10; INC i %].[% END %]");
    }

    void cancelInLongLoops()
    {
        QFETCH(QByteArray, body);
        TemplateSandbox sandbox;
        sandbox.write(QStringLiteral("out/result.txt"), "old");
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        // The run occupies this same thread, so the timer can fire only if the loops let Qt handle
        // events between their rounds. A loop that stopped doing so would never see the cancel.
        QTimer::singleShot(200, &processor, &TemplateProcessor::sltCancel);
        sandbox.write(QStringLiteral("master.vo2"), "[% OUTPUTNAME OutputPath + \"/result.txt\" %]" + body);
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        QCOMPARE(processor.abortState(), 2);
        QVERIFY(trace.lines(1).contains(QStringLiteral("Generating canceled by user.")));
        // A canceled run's partial output replaces nothing.
        QCOMPARE(sandbox.read(QStringLiteral("out/result.txt")), QByteArray("old"));
    }

    void runawayForStops()
    {
        ForStatement::setMaximumRounds(1000);
        TemplateSandbox sandbox;
        TraceCapture trace;
        // The condition is again fixed at 1 < 10, so only the limit can end the loop. Reaching it
        // counts as a failure, state 1, and is reported in a single error line.
        sandbox.run("[% SETINT i 0 %][% FOR x; i + 1 < 10; INC i %][% END %]");
        QCOMPARE(sandbox.processor().abortState(), 1);
        const QStringList errors = trace.lines(0);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().endsWith(QLatin1String("stopped after 1000 rounds.")), qPrintable(errors.first()));
    }

    void failedCreateDirEndsTheRun()
    {
        TemplateSandbox sandbox;
        // A plain file of this name makes it impossible to create a folder below it.
        sandbox.write(QStringLiteral("out/blocker"), "a file");
        sandbox.write(QStringLiteral("out/m.txt"), "old");
        sandbox.write(QStringLiteral("sub.vo2"), "[% OUTPUTNAME OutputPath + \"/sub.txt\" %]sub");
        // The master's own output is still unfinished when the first CREATEDIR fails. The PROCESS
        // and the second CREATEDIR come later, so neither sub.txt nor the folder made may appear,
        // and m.txt keeps its old text.
        sandbox.write(QStringLiteral("master.vo2"), "[% OUTPUTNAME OutputPath + \"/m.txt\" %]"
                                                    "[% CREATEDIR \"blocker/inner\" %][% PROCESS \"sub.vo2\" %]"
                                                    "[% CREATEDIR \"made\" %]");
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        QCOMPARE(processor.abortState(), 1);
        QVERIFY(trace.lines(1).contains(QStringLiteral("Error creating directory blocker/inner")));
        QVERIFY(!QFile::exists(sandbox.path(QStringLiteral("out/sub.txt"))));
        QVERIFY(!QFile::exists(sandbox.path(QStringLiteral("out/made"))));
        QCOMPARE(sandbox.read(QStringLiteral("out/m.txt")), QByteArray("old"));
    }

    void nestingStops_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::newRow("PROCESS of itself") << QByteArray("[% OUTPUTNAME OutputPath + \"/a.txt\" %][% PROCESS \"a.vo2\" %]a")
                                           << QByteArray();
        // The chain runs a, b, a, b and so on. Neither template calls itself, so what has to be
        // limited is the depth of the whole chain.
        QTest::newRow("IMPORT of each other") << QByteArray("a[% IMPORT \"b.vo2\" %]") << QByteArray("b[% IMPORT \"a.vo2\" %]");
    }

    void nestingStops()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        TemplateSandbox sandbox;
        sandbox.write(QStringLiteral("a.vo2"), a);
        sandbox.write(QStringLiteral("b.vo2"), b);
        sandbox.write(QStringLiteral("master.vo2"), "[% OUTPUTNAME OutputPath + \"/m.txt\" %][% PROCESS \"a.vo2\" %]"
                                                    "[% IMPORT \"a.vo2\" %]");
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        QCOMPARE(processor.abortState(), 1);
        const QStringList errors = trace.lines(0);
        // One error for the whole chain: leaving the nested templates adds no further ones, and
        // neither does the IMPORT that follows the failed PROCESS in the master.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QLatin1String("nested more than 64 templates deep")), qPrintable(errors.first()));
    }

    // A processor keeps the templates it has read. Although sub.vo2 changes between the two runs,
    // the second run writes the old text again, so a changed template takes a new processor to be
    // seen.
    void templateIsReadOncePerProcessor()
    {
        TemplateSandbox sandbox;
        sandbox.write(QStringLiteral("sub.vo2"), "[% OUTPUTNAME OutputPath + \"/s.txt\" %]first");
        sandbox.write(QStringLiteral("master.vo2"), "[% PROCESS \"sub.vo2\" %]");
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        sandbox.write(QStringLiteral("sub.vo2"), "[% OUTPUTNAME OutputPath + \"/s.txt\" %]second");
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        QCOMPARE(sandbox.read(QStringLiteral("out/s.txt")), QByteArray("first"));
        // Two runs have created s.txt, yet it is listed once.
        QCOMPARE(processor.createdFiles(), QStringList{sandbox.path(QStringLiteral("out/s.txt"))});
    }

    // An output that was not allowed to replace its file stays readable in the scratch folder,
    // under its own name. Neither a second processor, nor the end of that processor, nor another
    // run of the first may take it away.
    void processorsKeepTheirScratchFiles()
    {
        TemplateSandbox sandbox;
        UserSettingsFile::write("[Codegeneration]\nOverwriteFiles=4\n");
        sandbox.write(QStringLiteral("out/f.txt"), "old");
        sandbox.write(QStringLiteral("master.vo2"), "[% OUTPUTNAME OutputPath + \"/f.txt\" %]refused");
        TemplateProcessor first(&sandbox.model(), sandbox.outputFolder());
        first.generate(sandbox.path(QStringLiteral("master.vo2")));
        const QString kept = first.scratchFolder() + QStringLiteral("/f.txt");
        QFile refused(kept);
        QVERIFY(refused.open(QIODevice::ReadOnly));
        QCOMPARE(refused.readAll(), QByteArray("refused"));
        refused.close();
        {
            // Exists only in this block, so that whatever its end cleans up is gone before the
            // first folder is looked at again.
            TemplateProcessor second(&sandbox.model(), sandbox.outputFolder());
            second.generate(sandbox.path(QStringLiteral("master.vo2")));
            QVERIFY(second.scratchFolder() != first.scratchFolder());
            QVERIFY(QFile::exists(kept));
            QVERIFY(QFile::exists(second.scratchFolder() + QStringLiteral("/f.txt")));
        }
        const QString secondFolder = QFileInfo(kept).path();
        // The mask drops the owner's bits; what is left for group and others has to be empty.
        QCOMPARE(QFileInfo(first.scratchFolder()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                                   | QFileDevice::WriteGroup | QFileDevice::WriteOther
                                                                   | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        first.generate(sandbox.path(QStringLiteral("master.vo2")));
        QVERIFY(QFile::exists(kept));
        QCOMPARE(QFileInfo(secondFolder).exists(), true);
    }

    // Runs starting at the same moment each clean up behind earlier runs:
    // none may take the folder of another that has only just made it.
    void scratchFoldersOfRunsStartingTogetherStay()
    {
        // A new folder open to its owner alone, so the threads meet only each other's scratch
        // folders and none from earlier runs.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        // Set before the threads start, because changing the environment while other threads may
        // read it is a data race.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // The threads count losses and check nothing themselves: a failed QVERIFY or QCOMPARE
        // returns only from the function it stands in, which here would be the lambda.
        std::atomic<int> lost{0};
        std::vector<std::thread> runs;
        // Four threads with 150 rounds make 600 folders. Each folder is given up at the end of its
        // round, so making and cleaning up can overlap at many different moments.
        for (int t = 0; t < 4; ++t) {
            runs.emplace_back([&lost] {
                for (int i = 0; i < 150; ++i) {
                    ScratchFolder folder;
                    if (folder.path().isEmpty() || !QFileInfo(folder.path()).isDir()) {
                        ++lost;
                        continue;
                    }
                    QFile file(folder.path() + QStringLiteral("/f.txt"));
                    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
                        ++lost;
                    file.close();
                    // Asks the disk again after closing, since another run could have removed the
                    // folder after the file was written.
                    if (!QFileInfo::exists(folder.path() + QStringLiteral("/f.txt")))
                        ++lost;
                }
            });
        }
        for (std::thread& run : runs)
            run.join();
        // Put back before the check: a failed QCOMPARE leaves the function at once, and later
        // tests would be pointed at a folder that QTemporaryDir has already deleted.
        qputenv("XDG_RUNTIME_DIR", previous);
        QCOMPARE(lost.load(), 0);
    }

    // A run that cannot make its folder says why.
    void scratchFolderFailureNamesTheReason()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        TraceCapture trace;
        // Carries the result out of the block, so that the checks run once the size limit is
        // lifted.
        QString path;
        {
            // The folders can be made, the lock files cannot be written.
            const FileSizeLimit fullDisk;
            ScratchFolder folder;
            path = folder.path();
        }
        qputenv("XDG_RUNTIME_DIR", previous);
        QVERIFY(path.isEmpty());
        // The last words are the system's own text for a write beyond the file size limit.
        // Comparing the whole list means that the failure is reported exactly once.
        QCOMPARE(trace.lines(0), QStringList{QStringLiteral("Cannot create a scratch folder in %1: File too large")
                                                 .arg(runtime.filePath(QStringLiteral("quorvelle/generated")))});
    }

    // A run's folder lies in a folder of this user alone; links planted there
    // are neither followed nor used.
    void scratchFolderIsPrivate()
    {
        QTemporaryDir runtime;
        QTemporaryDir victim;
        QVERIFY(runtime.isValid() && victim.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QFile victimFile(victim.filePath(QStringLiteral("keep.txt")));
        QVERIFY(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("keep");
        victimFile.close();

        // A link among the runs' folders is left alone.
        QVERIFY(QDir().mkpath(runtime.filePath(QStringLiteral("quorvelle/generated"))));
        // The link is named like a run's folder, so a clean-up that goes by names will come across
        // it. Following it would delete what lies in the victim folder.
        QVERIFY(QFile::link(victim.path(), runtime.filePath(QStringLiteral("quorvelle/generated/run-planted"))));
        {
            ScratchFolder folder;
            QVERIFY(folder.path().startsWith(runtime.filePath(QStringLiteral("quorvelle/generated/run-"))));
            QCOMPARE(QFileInfo(runtime.filePath(QStringLiteral("quorvelle/generated"))).permissions() & 0077,
                     QFileDevice::Permissions());
        }
        // Checked after the ScratchFolder has gone, so both its start and its end had the chance
        // to touch the link.
        QVERIFY(QFile::exists(victim.filePath(QStringLiteral("keep.txt"))));

        // The private folder itself as a link: nothing is used.
        QVERIFY(QDir(runtime.filePath(QStringLiteral("quorvelle"))).removeRecursively());
        QVERIFY(QFile::link(victim.path(), runtime.filePath(QStringLiteral("quorvelle"))));
        TemplateSandbox sandbox;
        TraceCapture trace;
        sandbox.write(QStringLiteral("master.vo2"), "[% OUTPUTNAME OutputPath + \"/m.txt\" %]m");
        TemplateProcessor& processor = sandbox.newProcessor();
        // Goes through a whole run this time: without a scratch folder there is no place for the
        // temporary output, so the run has to end as a failure.
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        qputenv("XDG_RUNTIME_DIR", previous);
        QCOMPARE(processor.abortState(), 1);
        QVERIFY(trace.lines(1).contains(QStringLiteral("Cannot open temporary output file.")));
        // Hidden entries count as well, so anything made through the link would show up beside
        // keep.txt.
        QCOMPARE(QDir(victim.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("keep.txt")});
    }
};

// The class has Q_OBJECT but is defined in a source file, so the moc output has to be included
// here, after the class.
QUORVELLE_TEST_MAIN(TestTemplateRun)
#include "tst_templaterun.moc"
