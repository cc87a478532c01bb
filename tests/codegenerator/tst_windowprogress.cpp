// The long work of the layers below the window shows a progress dialog, and a
// model file that cannot be written a box, once the window has started; a
// batch run, which builds no window, shows neither.

#include "codegenerator/mainwindow.h"
#include "codegenerator/windowprogress.h"

#include "askrecorder.h"
#include "binarymodelfixture.h"
#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/abstractxmlwriter.h"
#include "project/projectupdate.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace BinaryModelFixture;

class TestWindowProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void shownOnlyByTheWindow_data();
    void shownOnlyByTheWindow();

private:
    QTemporaryDir m_folder;
    quint16 m_ns = 0;
    QString m_file;
};

void TestWindowProgress::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    m_file = m_folder.filePath(QStringLiteral("a.ua"));
    // Each dialog comes up at once, however short the work.
    WindowProgress::setShowAfter(0);
}

void TestWindowProgress::cleanupTestCase()
{
    WindowProgress::setShowAfter(200);
}

void TestWindowProgress::init()
{
    resetToBase();
    m_ns = buildRichModel(uriA());
}

void TestWindowProgress::cleanup()
{
    resetToEmpty();
}

void TestWindowProgress::shownOnlyByTheWindow_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QStringList>("shown");

    const struct
    {
        const char* work;
        QStringList shown;
    } works[] = {
        {"clearing the address space", {"Clearing InformationModel"}},
        {"reading a model file", {"Loading model urn:test:a nodes", "Loading model urn:test:a references",
                                  "Loading model urn:test:a internal references"}},
        // A namespace without metadata: the window offers its publish form.
        {"writing NodeSet XML", {"Saving model a.xml", "box Publish Model"}},
        {"deleting a model's nodes", {"Deleting nodes"}},
        {"a model file that cannot be written", {"box Output error"}},
    };
    for (const auto& entry : works) {
        QTest::newRow(qPrintable(QStringLiteral("window: ") + QLatin1String(entry.work)))
            << true << QString::fromLatin1(entry.work) << entry.shown;
        QTest::newRow(qPrintable(QStringLiteral("batch: ") + QLatin1String(entry.work)))
            << false << QString::fromLatin1(entry.work) << QStringList();
    }
}

void TestWindowProgress::shownOnlyByTheWindow()
{
    QFETCH(bool, window);
    QFETCH(QString, work);
    QFETCH(QStringList, shown);

    // The program's own start: the window, or none as in the batch modes.
    std::unique_ptr<MainWindow> main;
    if (window)
        main = std::make_unique<MainWindow>();
    // After the window, whose own handler it replaces.
    AskRecorder ask;

    const std::function<void()> run = [&]() {
        if (work == QLatin1String("clearing the address space")) {
            clearInformationModel();
        } else if (work == QLatin1String("reading a model file")) {
            BinaryExporter exporter;
            QVERIFY(exporter.exportModel(m_file, uriA()));
            unloadNamespace(m_ns);
            const std::unique_ptr<AbstractImporter> importer(createImporter(m_file));
            QVERIFY(importer && importer->import(m_file));
        } else if (work == QLatin1String("writing NodeSet XML")) {
            const std::unique_ptr<AbstractXmlWriter> writer(createXmlWriter());
            QVERIFY(writer->write(m_folder.filePath(QStringLiteral("a.xml")), uriA()));
        } else if (work == QLatin1String("deleting a model's nodes")) {
            ProjectUpdate::instance()->deleteModelNodes(m_ns);
        } else {
            BinaryExporter exporter;
            QVERIFY(!exporter.exportModel(m_folder.filePath(QStringLiteral("missing/a.ua")), uriA()));
        }
    };
    ProgressWatch watch;
    run();
    QStringList seen = watch.titles;
    for (const UserQuestion& question : std::as_const(ask.asked))
        seen.append(QStringLiteral("box ") + question.title);
    QCOMPARE(seen, shown);

    if (main) {
        // Short work, under the program's own wait, puts up no dialog.
        WindowProgress::setShowAfter(200);
        init();
        ProgressWatch quick;
        run();
        WindowProgress::setShowAfter(0);
        QCOMPARE(quick.titles, QStringList());

        // Gone with the window.
        main.reset();
        init();
        ask.asked.clear();
        ProgressWatch after;
        run();
        QCOMPARE(after.titles, QStringList());
        QCOMPARE(ask.asked.size(), 0);
    }
}

QUORVELLE_TEST_MAIN(TestWindowProgress)
#include "tst_windowprogress.moc"
