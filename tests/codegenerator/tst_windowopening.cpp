// The window's commands that hand a file or a folder to the desktop: the
// handbook and the output folder. What could not be opened is named on the
// output window, in red.

#include "codegenerator/mainwindow.h"
#include "codegenerator/outputedit.h"
#include "codegenerator/projectsession.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QUrl>

// A single data-driven test run once per row. The rows share only the temporary folder, where each
// gets its own copy of the sample under its row name, so an output folder made for one row is not
// found by the next.
class TestWindowOpening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failuresAreNamed_data();
    void failuresAreNamed();

private:
    QTemporaryDir m_folder;
};

void TestWindowOpening::initTestCase()
{
    // Where isolate() returns false, the run goes on only if XDG_CONFIG_HOME is set. A failure
    // here makes Qt Test skip the test rows, so no window is built.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath());
}

void TestWindowOpening::cleanupTestCase()
{
    setProgramFolder(QString());
}

void TestWindowOpening::failuresAreNamed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<bool>("desktopTakesIt");
    // What the output window then shows in red; empty: nothing.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("handedOver");
    // Both flags are true here, so the missing handbook is the only thing left that can cause the
    // red line.
    QTest::newRow("no handbook beside the program")
        << "actOpenHandbook" << true << true << "Could not open the handbook: %1 does not exist" << false;
    QTest::newRow("output folder missing")
        << "actOpenOutputPath" << false << true << "Could not open the output folder: %1 does not exist" << false;
    // Here the folder exists and the desktop refuses it, so the URL is still recorded as handed
    // over. In the two rows above the command must stop before that, because the path does not
    // exist.
    QTest::newRow("no program for folders")
        << "actOpenOutputPath" << true << false
        << "Could not open the output folder %1: no program is registered for folders" << true;
    QTest::newRow("output folder opened") << "actOpenOutputPath" << true << true << QString() << true;
}

void TestWindowOpening::failuresAreNamed()
{
    QFETCH(QString, command);
    QFETCH(bool, folderThere);
    QFETCH(bool, desktopTakesIt);
    QFETCH(QString, line);
    QFETCH(bool, handedOver);
    UrlRecordingWindow window;
    // Questions get their default answer, so no box waits for a user while the project loads or
    // closes.
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    const QString project = WindowFixture::copySample(QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath(),
                                                      m_folder, QTest::currentDataTag());
    QVERIFY(window.loadProject(project));
    const QString output = QFileInfo(project).absolutePath() + QStringLiteral("/generated");
    // The expected messages are built from this path, so it is checked first. A later mismatch
    // then lies in the message and not in the path.
    QCOMPARE(WindowProbe(&window).outputPath(), output);
    if (folderThere)
        QVERIFY(QDir().mkpath(output));
    window.answer = desktopTakesIt;
    OutputEdit* pane = WindowProbe(&window).outputEdit();
    // Drops whatever loading wrote, so that the comparison below sees the command's output alone.
    pane->clear();

    auto* action = window.findChild<QAction*>(command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();

    const QString handbook = QDir::toNativeSeparators(
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../doc/html/index.html")));
    // The handbook row holds only while no handbook lies at this place relative to the test
    // program.
    QVERIFY(!QFileInfo::exists(handbook));
    const QString named = line.arg(command == QLatin1String("actOpenHandbook") ? handbook : output);
    // The whole text is compared, so a second line would fail as well. The newline belongs to the
    // one line written.
    QCOMPARE(pane->toPlainText(), line.isEmpty() ? QString() : named + QLatin1Char('\n'));
    if (!line.isEmpty()) {
        const QTextBlock first = pane->document()->firstBlock();
        QCOMPARE(first.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    }
    QCOMPARE(window.opened.size(), handedOver ? 1 : 0);
    if (handedOver)
        QCOMPARE(window.opened.first(), QUrl::fromLocalFile(output));
    // Closed while the window and the ask handler are both still there; the handler is global and
    // would otherwise outlive this row.
    QVERIFY(window.session()->closeProject(false));
    setAskHandler({});
}

QUORVELLE_TEST_MAIN(TestWindowOpening)
#include "tst_windowopening.moc"
