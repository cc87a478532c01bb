/*
 * Runs small templates that write into a prepared output folder and checks what becomes of a file
 * already there. The expected result is worked out in expectation, which is used twice: guard_data
 * calls it to choose the answers that get a row, and guard calls it again for the values to
 * compare with the processor. dontAskAgain then follows an answer into the user settings and on
 * into a second processor. The ask handler, batch mode and the settings file outlive a row, so
 * cleanup resets them after each one.
 */
#include "core/values/askuser.h"
#include "templates/engine/templateprocessor.h"

#include "templatesandbox.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include <QFile>
#include <QSettings>

#include <unistd.h>

#include "core/values/settingsaccessors.h"

// The output guard: every overwrite mode against every kind of output file,
// in batch mode and with a user, each answer of the overwrite question and a
// closed one. Model files are never touched: an output onto one fails the run.
class TestTemplateOverwrite : public QObject
{
    Q_OBJECT

private:
    // The order matters: isModel takes everything from ModelDot on as a model file, targetName
    // indexes by value, and guard_data loops from New to ModelImplementation. A target added at
    // the end needs that loop's end moved.
    enum Target { New, CreatedEarlier, Existing, ExistingImplementation, ModelDot, ModelDotDot, ModelLink,
                  ModelHardLink, ModelImplementation };
    // NoQuestion marks rows where no question about an existing file is expected. NoHandler rows
    // run with no ask handler installed and must end like Closed: file kept, mode unchanged.
    enum Answer { NoQuestion, Yes, YesToAll, YesToAllImplementation, No, NoToAll, Closed, NoHandler };

    static const char* targetName(int target)
    {
        static const char* names[] = {"new", "created earlier", "existing", "existing implementation file",
                                      "model file ./", "model file ..", "model file link", "model file hard link",
                                      "model file kept as implementation"};
        return names[target];
    }
    static const char* answerName(int answer)
    {
        static const char* names[] = {"no question", "Yes", "YesToAll", "YesToAll with implementation files", "No",
                                      "NoToAll", "closed", "no handler"};
        return names[answer];
    }
    static int button(int answer)
    {
        switch (answer) {
        case Yes:
            return AskButton::Yes;
        case YesToAll:
            return AskButton::YesToAll;
        case YesToAllImplementation:
            return AskButton::Custom;
        case No:
            return AskButton::No;
        case NoToAll:
            return AskButton::NoToAll;
        default:
            return AskButton::Close;
        }
    }
    static bool isModel(int target) { return target >= ModelDot; }

    // The guard's table: whether the question comes, and whether the file is
    // written, with the mode afterwards.
    static void expectation(int mode, int target, bool batch, int answer, bool& asks, bool& writes, int& modeAfter)
    {
        // asks and modeAfter hold the values for the early returns. writes gets no default, so
        // every path below has to set it.
        asks = false;
        modeAfter = mode;
        if (target == New || target == CreatedEarlier) {
            writes = true;
            return;
        }
        // Model files are settled before the mode is looked at, so not even mode 2 writes one.
        // asks stays false because it stands for the existing file question; guard adds the
        // separate model file question itself.
        if (isModel(target)) {
            writes = false;
            return;
        }
        const bool implementation = target == ExistingImplementation;
        if (!implementation) {
            // Batch is tested before mode 4, so an ordinary existing file is overwritten in batch
            // even in mode 4. With a user, modes 0 and 3 pass through to the question.
            if (batch || mode == 1 || mode == 2) {
                writes = true;
                return;
            }
            if (mode == 4) {
                writes = false;
                return;
            }
        } else {
            if (mode == 2) {
                writes = true;
                return;
            }
            // For implementation files the batch rule is reversed: with nobody to ask they are
            // kept, unless mode 2 has already let them through above. Mode 1 keeps them too,
            // without a question.
            if (mode == 1 || mode == 4 || batch) {
                writes = false;
                return;
            }
        }
        asks = true;
        switch (answer) {
        case Yes:
            modeAfter = 0;
            break;
        case YesToAll:
            // Yes to All has to cover the file just asked about. Mode 1 would keep an
            // implementation file, so the answer leads to mode 2 there and to mode 1 for an
            // ordinary file.
            modeAfter = implementation ? 2 : 1;
            break;
        case YesToAllImplementation:
            modeAfter = 2;
            break;
        case No:
            modeAfter = 3;
            break;
        case NoToAll:
            modeAfter = 4;
            break;
        default:
            // Closed: the mode stays and the file is kept, even after an
            // earlier Yes.
            writes = false;
            return;
        }
        // Modes 0, 1 and 2 follow from the kinds of Yes, 3 and 4 from No and No to All. Starting
        // in mode 3, Yes gives 0 and the file is written; starting in mode 0, No gives 3 and it is
        // kept.
        writes = modeAfter <= 2;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        QVERIFY(loadTemplateTestModels());
    }

    void cleanup()
    {
        // Qt Test calls this after every row, also after one that left early on a failed check.
        // The handlers set below capture locals by reference, so one left installed would refer to
        // objects that are gone.
        setAskHandler(nullptr);
        setBatchMode(false);
        UserSettingsFile::remove();
    }

    void guard_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<int>("answer");
        for (int mode = 0; mode <= 4; ++mode) {
            for (int target = New; target <= ModelImplementation; ++target) {
                for (const bool batch : {false, true}) {
                    bool asks = false;
                    bool writes = false;
                    int after = 0;
                    // Whether the question comes does not depend on the answer, so trying Yes is
                    // enough. It comes in modes 0 and 3, with a user, for both kinds of existing
                    // file: 4 combinations with 7 answers each, plus 86 single rows, make 114.
                    expectation(mode, target, batch, Yes, asks, writes, after);
                    const QList<int> answers = asks ? QList<int>{Yes, YesToAll, YesToAllImplementation, No, NoToAll,
                                                                 Closed, NoHandler}
                                                    : QList<int>{NoQuestion};
                    for (const int answer : answers) {
                        QTest::addRow("mode %d, %s, %s, %s", mode, targetName(target), batch ? "batch" : "user",
                                      answerName(answer))
                            << mode << target << batch << answer;
                    }
                }
            }
        }
    }

    void guard()
    {
        QFETCH(int, mode);
        QFETCH(int, target);
        QFETCH(bool, batch);
        QFETCH(int, answer);
        bool asks = false;
        bool writes = false;
        int modeAfter = 0;
        expectation(mode, target, batch, answer, asks, writes, modeAfter);

        // The mode must be in the settings file before newProcessor, because the processor is
        // expected to have it straight away. Here mode 2 is written as a plain 2; an answer stores
        // it as 1 plus a separate flag, as dontAskAgain checks.
        UserSettingsFile::write(QStringLiteral("[Codegeneration]\nOverwriteFiles=%1\n").arg(mode).toUtf8());
        TemplateSandbox sandbox;
        const QString model = sandbox.write(QStringLiteral("out/model.ua"), "model bytes");
        QString name = QStringLiteral("f.txt");
        switch (target) {
        case Existing:
        case ExistingImplementation:
            sandbox.write(QStringLiteral("out/f.txt"), "old");
            break;
        case ModelDot:
        case ModelImplementation:
            // This name and those in the next three cases reach the model file by another spelling
            // or a link, so comparing path strings would not recognise it.
            name = QStringLiteral("./model.ua");
            break;
        case ModelDotDot:
            name = QStringLiteral("../out/model.ua");
            break;
        case ModelLink:
            QVERIFY(QFile::link(model, sandbox.path(QStringLiteral("out/link.ua"))));
            name = QStringLiteral("link.ua");
            break;
        case ModelHardLink:
            // QFile::link makes a symbolic link, hence the POSIX call. A hard link is an equal
            // second name with no target to resolve, so the file itself has to be recognised, not
            // its path.
            QVERIFY(::link(QFile::encodeName(model).constData(),
                           QFile::encodeName(sandbox.path(QStringLiteral("out/hard.ua"))).constData()) == 0);
            name = QStringLiteral("hard.ua");
            break;
        default:
            break;
        }
        const bool implementation = target == ExistingImplementation || target == ModelImplementation;
        // COUNTER tells which pass wrote the file: a single PROCESS gives "new 0", and when the
        // master processes this template twice, the second pass gives "new 1".
        sandbox.write(QStringLiteral("sub.vo2"), QStringLiteral("[% OUTPUTNAME OutputPath + \"/%1\" %]%2new [% COUNTER %]")
                                                     .arg(name, implementation ? QStringLiteral("[% DONOTOVERWRITE %]")
                                                                               : QString())
                                                     .toUtf8());
        sandbox.write(QStringLiteral("master.vo2"), target == CreatedEarlier
                                                        ? "[% PROCESS \"sub.vo2\" %][% PROCESS \"sub.vo2\" %]"
                                                        : "[% PROCESS \"sub.vo2\" %]");

        QList<UserQuestion> asked;
        if (answer != NoHandler) {
            // The row's answer goes to the existing file question alone. Other questions get Yes,
            // so in the model file rows the user even agrees, and the file must still keep its
            // bytes.
            setAskHandler([&](const UserQuestion& question) {
                asked.append(question);
                return UserAnswer{question.title == QLatin1String("File already exists") ? button(answer)
                                                                                         : int(AskButton::Yes),
                                  false};
            });
        }
        setBatchMode(batch);
        TraceCapture trace;
        TemplateProcessor& processor = sandbox.newProcessor();
        QCOMPARE(processor.overwriteMode(), mode);
        processor.setModelFiles({model});
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        // An output onto a model file fails the run.
        QCOMPARE(processor.isSuccessful(), !isModel(target));

        QStringList titles;
        for (const UserQuestion& question : std::as_const(asked))
            titles.append(question.title);
        QStringList expectedTitles;
        if (asks && answer != NoHandler && !batch)
            expectedTitles.append(QStringLiteral("File already exists"));
        if (isModel(target) && !batch)
            expectedTitles.append(QStringLiteral("Overwriting model file"));
        // Whole lists are compared, so a repeated or unexpected question fails the row. NoHandler
        // rows expect an empty list, since nothing was installed to record a title.
        QCOMPARE(titles, expectedTitles);
        if (isModel(target))
            QVERIFY(trace.lines(0).join(QLatin1Char('\n')).contains(QLatin1String("because it is an input file")));

        QCOMPARE(sandbox.read(QStringLiteral("out/model.ua")), QByteArray("model bytes"));
        if (!isModel(target)) {
            const QByteArray expected = target == CreatedEarlier ? "new 1" : writes ? "new 0"
                                        : target == New             ? ""
                                                                    : "old";
            QCOMPARE(sandbox.read(QStringLiteral("out/f.txt")), expected);
            // Written twice in one run, the file is put in place once.
            QCOMPARE(processor.fileCount(), writes ? 1 : 0);
            // An output that is not put in place has still been generated and stays in the scratch
            // folder.
            if (!writes)
                QCOMPARE(QFile(processor.scratchFolder() + QStringLiteral("/f.txt")).exists(), true);
            QCOMPARE(processor.overwriteMode(), modeAfter);
        } else {
            QCOMPARE(processor.fileCount(), 0);
        }
    }

    // Yes to All and No to All with "Don't ask again" are kept for the next
    // runs; the next processor starts from them. The window's form answers
    // with its implementation box: its Yes to All leaves implementation
    // files out, and No to All stores the box as it was left.
    void dontAskAgain_data()
    {
        QTest::addColumn<bool>("implementationFile");
        QTest::addColumn<bool>("fromForm");
        QTest::addColumn<bool>("box");
        QTest::addColumn<int>("answer");
        // mode is what the running processor ends with, the two stored columns are what the
        // settings hold, and nextMode is what a new processor makes of them. Mode 2 is stored as 1
        // with the implementation flag true and read back as 2.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("storedMode");
        QTest::addColumn<bool>("storedImplementation");
        QTest::addColumn<int>("nextMode");
        QTest::newRow("YesToAll") << false << false << false << int(AskButton::YesToAll) << 1 << 1 << false << 1;
        QTest::newRow("YesToAll with implementation files")
            << false << false << false << int(AskButton::Custom) << 2 << 1 << true << 2;
        QTest::newRow("NoToAll") << false << false << false << int(AskButton::NoToAll) << 4 << 4 << false << 4;
        QTest::newRow("box: YesToAll on an implementation file")
            << true << false << false << int(AskButton::YesToAll) << 2 << 1 << true << 2;
        // With the form, the box decides and not the kind of file: the same Yes to All as in the
        // row above now gives mode 1. The implementation file asked about is written all the same.
        QTest::newRow("form: YesToAll on an implementation file, box cleared")
            << true << true << false << int(AskButton::YesToAll) << 1 << 1 << false << 1;
        QTest::newRow("form: YesToAll, box ticked")
            << true << true << true << int(AskButton::Custom) << 2 << 1 << true << 2;
        // The ticked box is stored, but mode 4 still wins when the next processor reads the
        // settings.
        QTest::newRow("form: NoToAll, box ticked")
            << true << true << true << int(AskButton::NoToAll) << 4 << 4 << true << 4;
        QTest::newRow("form: NoToAll, box clear")
            << false << true << false << int(AskButton::NoToAll) << 4 << 4 << false << 4;
    }

    void dontAskAgain()
    {
        QFETCH(bool, implementationFile);
        QFETCH(bool, fromForm);
        QFETCH(bool, box);
        QFETCH(int, answer);
        QFETCH(int, mode);
        QFETCH(int, storedMode);
        QFETCH(bool, storedImplementation);
        QFETCH(int, nextMode);
        TemplateSandbox sandbox;
        sandbox.write(QStringLiteral("out/f.txt"), "old");
        sandbox.write(QStringLiteral("sub.vo2"), QStringLiteral("[% OUTPUTNAME OutputPath + \"/f.txt\" %]%1new")
                                                     .arg(implementationFile ? QStringLiteral("[% DONOTOVERWRITE %]")
                                                                             : QString())
                                                     .toUtf8());
        sandbox.write(QStringLiteral("master.vo2"), "[% PROCESS \"sub.vo2\" %]");
        QList<UserQuestion> asked;
        setAskHandler([&](const UserQuestion& question) {
            asked.append(question);
            UserAnswer reply;
            // A question without a key is not the one under test. It gets Yes so that the run goes
            // on, and the check for exactly one question then reports it.
            reply.button = question.dontAskAgainKey.isEmpty() ? int(AskButton::Yes) : answer;
            reply.dontAskAgain = true;
            if (fromForm) {
                reply.form = question.form;
                reply.formData.insert(OverwriteForm::implementationFiles, box);
            }
            return reply;
        });
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        QCOMPARE(asked.size(), 1);
        // The question names its form with the whole path and the mark.
        QCOMPARE(asked.first().form, OverwriteForm::name);
        QCOMPARE(asked.first().formData.value(OverwriteForm::filePath).toString(), sandbox.path("out/f.txt"));
        QCOMPARE(asked.first().formData.value(OverwriteForm::implementationFile).toBool(), implementationFile);
        QCOMPARE(processor.overwriteMode(), mode);
        // The file asked about is written on every Yes to All.
        QCOMPARE(sandbox.read(QStringLiteral("out/f.txt")), mode == 4 ? QByteArray("old") : QByteArray("new"));
        const std::unique_ptr<QSettings> settings = openUserSettings();
        QCOMPARE(settings->value(QStringLiteral("Codegeneration/OverwriteFiles")).toInt(), storedMode);
        QCOMPARE(settings->value(QStringLiteral("Codegeneration/OverwriteImplementationFiles")).toBool(),
                 storedImplementation);
        QCOMPARE(sandbox.newProcessor().overwriteMode(), nextMode);
    }
};

QUORVELLE_TEST_MAIN(TestTemplateOverwrite)
#include "tst_templateoverwrite.moc"
