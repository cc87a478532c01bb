/*
 * Checks the dialog that lets the user overwrite output files with the files left in the scratch
 * folders of generator runs. The scratch base folder is redirected into a temporary directory, and
 * every test starts with one ended run and an output folder that hold the same three names with
 * different contents. The text of a file thus tells where it came from: "new a" is the run's, "old
 * a" the output's. Tests check boxes by file name, accept or leave the dialog, and then look at
 * both folders.
 */
#include "dialogs/dialogcopytempfiles.h"

#include "askrecorder.h"
#include "modaldriver.h"
#include "projectfixture.h"
#include "templates/engine/scratchfolder.h"
#include "testmain.h"
#include "tracecapture.h"
#include "writeobstacles.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Sorted, so that the comparisons do not depend on the order in which the folders are read.
QStringList boxTexts(const DialogCopyTempFiles& dialog)
{
    QStringList texts;
    for (const QCheckBox* box : dialog.checkBoxes())
        texts.append(box->text());
    texts.sort();
    return texts;
}

// Sets every box, so one that is not named is unchecked. A name without a box is ignored silently,
// which is why the tests look at the files afterwards.
void check(const DialogCopyTempFiles& dialog, const QStringList& names)
{
    for (QCheckBox* box : dialog.checkBoxes())
        box->setChecked(names.contains(box->text()));
}

// A run folder as the generator leaves it: private, with the files.
QString makeRun(const QString& name, const QMap<QString, QByteArray>& files)
{
    // mkdir() creates the last level only and fails if it exists, so the base folder has to be
    // there and each run needs a name of its own. An empty string reports any failure; callers
    // have to check it before building paths from it.
    const QString folder = ScratchFolder::baseFolder() + QLatin1Char('/') + name;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
        return QString();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!ProjectFixture::writeFile(folder + QLatin1Char('/') + it.key(), it.value()))
            return QString();
    }
    return folder;
}

} // namespace

// The runtime directory lasts for the whole test program, whereas output folder and run are made
// anew by init(), so files moved by one test do not affect the next.
class TestDialogCopyTempFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void emptyScratchFolder();
    void offersPlainFilesOfEndedRuns();
    void movesTheCheckedFiles();
    void failedMoveKeepsBothFiles_data();
    void failedMoveKeepsBothFiles();
    void cancelMovesNothing();

private:
    QString output(const QString& name) const { return m_output->filePath(name); }

    QTemporaryDir m_runtime;
    // Held by pointer so that init() can replace it; the assignment deletes the previous folder
    // with its contents. output() may be used only after init() has filled it.
    std::unique_ptr<QTemporaryDir> m_output;
    QString m_run;
};

void TestDialogCopyTempFiles::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    // A runtime directory is expected to belong to its user alone, hence access for the owner
    // only.
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    // init() deletes the base folder with everything in it. This check makes sure that it lies in
    // the temporary directory first; if it fails, Qt Test does not run the test functions.
    QVERIFY(ScratchFolder::baseFolder().startsWith(m_runtime.path()));
}

void TestDialogCopyTempFiles::init()
{
    QDir(ScratchFolder::baseFolder()).removeRecursively();
    m_output = std::make_unique<QTemporaryDir>();
    QVERIFY(ProjectFixture::writeFile(output(QStringLiteral("a.h")), "old a"));
    QVERIFY(ProjectFixture::writeFile(output(QStringLiteral("b.h")), "old b"));
    QVERIFY(ProjectFixture::writeFile(output(QStringLiteral("c.h")), "old c"));
    m_run = makeRun(QStringLiteral("run-ended"), {{"a.h", "new a"}, {"b.h", "new b"}, {"c.h", "new c"}});
    QVERIFY(!m_run.isEmpty());
}

void TestDialogCopyTempFiles::emptyScratchFolder()
{
    QDir(ScratchFolder::baseFolder()).removeRecursively();
    DialogCopyTempFiles dialog(m_output->path());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Overwrite files manually"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("The selected files will be overwritten."));
    QVERIFY(dialog.checkBoxes().isEmpty());
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons.append(button->text());
    QCOMPARE(buttons, (QStringList{"&Ok", "&Cancel"}));
    // Accepting without any box must be harmless as well: the output file keeps its old text.
    dialog.accept();
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("a.h"))), QByteArray("old a"));
}

void TestDialogCopyTempFiles::offersPlainFilesOfEndedRuns()
{
    // A link, a folder and the files of a run that still holds its lock are
    // not offered.
    QVERIFY(QFile::link(m_run + QStringLiteral("/a.h"), m_run + QStringLiteral("/link.h")));
    QVERIFY(QDir().mkdir(m_run + QStringLiteral("/folder.h")));
    const QString busy = makeRun(QStringLiteral("run-busy"), {{"busy.h", "running"}});
    QVERIFY(!busy.isEmpty());
    // The lock file lies beside the run folder, as run-busy.lock, not inside it. The lock object
    // has to live until the end of the test, since its destructor releases the lock and the run
    // would then count as ended.
    QLockFile lock(busy + QStringLiteral(".lock"));
    // A stale time of 0 means that the lock never expires through age.
    lock.setStaleLockTime(0);
    QVERIFY(lock.tryLock(0));
    // An older run's file of the same name gives way to the newer one.
    const QString older = makeRun(QStringLiteral("run-older"), {{"a.h", "older a"}, {"d.h", "older d"}});
    // The two entries are access and modification time, both 86400 seconds, one day, back. They
    // are set after the files are written, because creating files in a folder renews its
    // modification time.
    const struct timeval yesterday[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    QVERIFY(::utimes(QFile::encodeName(older).constData(), yesterday) == 0);

    DialogCopyTempFiles dialog(m_output->path());
    // Two runs hold an a.h, but it is offered once; d.h exists only in the older run and is
    // offered from there. Accepting a.h below must bring "new a" and not "older a".
    QCOMPARE(boxTexts(dialog), (QStringList{"a.h", "b.h", "c.h", "d.h"}));
    for (const QCheckBox* box : dialog.checkBoxes())
        QVERIFY(!box->isChecked());
    check(dialog, {QStringLiteral("a.h")});
    dialog.accept();
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("a.h"))), QByteArray("new a"));
    QVERIFY(QFileInfo::exists(busy + QStringLiteral("/busy.h")));
}

void TestDialogCopyTempFiles::movesTheCheckedFiles()
{
    QVERIFY(ProjectFixture::writeFile(m_run + QStringLiteral("/d.h"), "new d"));
    {
        DialogCopyTempFiles dialog(m_output->path());
        check(dialog, {QStringLiteral("a.h"), QStringLiteral("b.h"), QStringLiteral("d.h")});
        AskRecorder recorder;
        ModalDriver driver(ModalDriver::accept());
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(recorder.asked.isEmpty());
    }
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("a.h"))), QByteArray("new a"));
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("b.h"))), QByteArray("new b"));
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("c.h"))), QByteArray("old c"));
    // Without a counterpart it is simply moved.
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("d.h"))), QByteArray("new d"));
    // The checked files are gone from the run, so they were moved and not copied. Only the
    // unchecked c.h is left, and a new dialog offers nothing else.
    QCOMPARE(QDir(m_run).entryList(QDir::Files), QStringList{"c.h"});
    DialogCopyTempFiles again(m_output->path());
    QCOMPARE(boxTexts(again), QStringList{"c.h"});
}

void TestDialogCopyTempFiles::failedMoveKeepsBothFiles_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder in the output file's place") << "folder";
    QTest::newRow("a full disk") << "full";
    // Some users, root above all, may write in spite of the permission bits. The obstacle would
    // not be one then, so the row is added only where the bits take effect.
    if (permissionBitsHold())
        QTest::newRow("a read-only output folder") << "read-only";
}

void TestDialogCopyTempFiles::failedMoveKeepsBothFiles()
{
    QFETCH(QString, obstacle);
    QStringList targets;
    if (obstacle == QLatin1String("folder")) {
        // A folder under the file's name cannot be replaced by a file, so the move fails although
        // the output folder is writable.
        QVERIFY(QFile::remove(output(QStringLiteral("a.h"))));
        QVERIFY(QDir().mkdir(output(QStringLiteral("a.h"))));
        QVERIFY(QFile::remove(output(QStringLiteral("b.h"))));
        QVERIFY(QDir().mkdir(output(QStringLiteral("b.h"))));
    } else if (obstacle == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(m_output->path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    const QByteArray oldC = ProjectFixture::fileContents(output(QStringLiteral("c.h")));
    AskRecorder recorder;
    TraceCapture trace;
    {
        DialogCopyTempFiles dialog(m_output->path());
        check(dialog, {QStringLiteral("a.h"), QStringLiteral("b.h")});
        // The limit is set after the dialog has been built, so that it affects only the move. The
        // optional ends with this block, before the checks, and stays empty in the other rows.
        std::optional<FileSizeLimit> fullDisk;
        if (obstacle == QLatin1String("full"))
            fullDisk.emplace();
        dialog.accept();
    }
    // Restores write access for the read-only row, without which the temporary folder could not be
    // cleaned up later. It changes nothing for the other rows.
    QFile::setPermissions(m_output->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& name : {QStringLiteral("a.h"), QStringLiteral("b.h")}) {
        QVERIFY(QFileInfo::exists(output(name)));
        // The run's file must be whole after the failure: for a.h the expected text is "new " plus
        // the first letter of the name, "new a".
        QCOMPARE(ProjectFixture::fileContents(m_run + QLatin1Char('/') + name), "new " + name.left(1).toUtf8());
    }
    // In the folder row a.h and b.h are directories and have no old text to compare; that they
    // still exist was checked above.
    if (obstacle != QLatin1String("folder")) {
        QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("a.h"))), QByteArray("old a"));
        QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("b.h"))), QByteArray("old b"));
    }
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("c.h"))), oldC);
    // The failure of a.h must not stop the work: b.h is tried as well and gets its own line, each
    // naming the output file first and the run's file second.
    QCOMPARE(trace.lines(0), (QStringList{
                                  QStringLiteral("Could not overwrite %1 with %2").arg(output("a.h"), m_run + "/a.h"),
                                  QStringLiteral("Could not overwrite %1 with %2").arg(output("b.h"), m_run + "/b.h"),
                              }));
    // One box for both.
    QCOMPARE(recorder.asked.size(), 1);
    QCOMPARE(recorder.asked.first().title, QStringLiteral("Overwrite files manually"));
    // The question lists the output paths, one per line, in the same order as the trace.
    QCOMPARE(recorder.asked.first().informativeText, output("a.h") + QLatin1Char('\n') + output("b.h"));
}

void TestDialogCopyTempFiles::cancelMovesNothing()
{
    DialogCopyTempFiles dialog(m_output->path());
    check(dialog, {QStringLiteral("a.h"), QStringLiteral("b.h"), QStringLiteral("c.h")});
    // Closing the window counts as a rejection, so even with all boxes checked the three files
    // stay in the run.
    ModalDriver driver([](QWidget* modal) { modal->close(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(ProjectFixture::fileContents(output(QStringLiteral("a.h"))), QByteArray("old a"));
    QCOMPARE(QDir(m_run).entryList(QDir::Files).size(), 3);
}

QUORVELLE_TEST_MAIN(TestDialogCopyTempFiles)
#include "tst_dialogcopytempfiles.moc"
