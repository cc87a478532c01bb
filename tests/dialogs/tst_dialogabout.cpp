/*
 * Checks the about box: its texts, which labels open links, the license folder button and the ways
 * to close it. Labels are found by their grid row and buttons by their text, so a change of layout
 * or wording shows up here. URLs that would go to the desktop are caught by a recorder, so no
 * outside program starts.
 */
#include "dialogs/dialogabout.h"

#include "core/values/settingsaccessors.h"
#include "modaldriver.h"
#include "testmain.h"

#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Records the URLs handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        // Qt calls the handler by its name, so open must stay a slot or otherwise invokable method
        // with this exact name.
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are registered for the whole process and must not outlive the object they point
    // to.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Answers null if there is no grid, the cell is empty or its widget is not a label.
QLabel* rowLabel(const DialogAbout& dialog, int row)
{
    auto* grid = dialog.findChild<QGridLayout*>();
    QLayoutItem* item = grid ? grid->itemAtPosition(row, 0) : nullptr;
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// Compares the full text, so a shortcut ampersand in a button's text would count as part of it.
QPushButton* button(const DialogAbout& dialog, const QString& text)
{
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

class TestDialogAbout : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void links_data();
    void links();
    void licenseFolder();
    void ending_data();
    void ending();
};

void TestDialogAbout::texts()
{
    DialogAbout dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Quorvelle"));
    QCOMPARE(rowLabel(dialog, 0)->text(), QStringLiteral("<h3>Quorvelle</h3>Version 1.6.3 454"));
    // The expected title above spells the version out, so a new version number means changing both
    // lines.
    QCOMPARE(QStringLiteral(QUORVELLE_VERSION_STRING), QStringLiteral("1.6.3"));
    // Three-letter English month, day, year and time.
    const QString date = rowLabel(dialog, 1)->text();
    // The date changes with the build, so its form is matched instead of its value; a failure
    // prints the text found.
    QVERIFY2(QRegularExpression(QStringLiteral("^Build date: (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                               "\\d{1,2} \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                 .match(date)
                 .hasMatch(),
             qPrintable(date));
    QVERIFY(rowLabel(dialog, 2)->text().contains(QLatin1String("Zentrel SDK")));
    QCOMPARE(rowLabel(dialog, 3)->text(), QStringLiteral("<h3>Quorvelle License Acknowledgements</h3>"));
    const QString components = rowLabel(dialog, 4)->text();
    QVERIFY(components.contains(QLatin1String("<a href=\"https://www.qt.io\">")));
    QVERIFY(components.contains(QLatin1String("<a href=\"https://www.openssl.org\">")));
    QCOMPARE(rowLabel(dialog, 5)->text(),
             QStringLiteral("Please look into the license folder of the Quorvelle installation directory to find out "
                            "more about the individual software licenses. Click 'Open License Folder' to open the "
                            "license folder."));
    QVERIFY(button(dialog, QStringLiteral("Open License Folder")));
    QVERIFY(button(dialog, QStringLiteral("OK"))->isDefault());
}

void TestDialogAbout::links_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("opens");
    // Rows 0, 4, 6 and 7 are expected to open links, rows 1, 2, 3 and 5 are not.
    for (int row = 0; row < 8; ++row)
        QTest::newRow(qPrintable(QStringLiteral("row %1").arg(row))) << row << (row == 0 || row >= 6 || row == 4);
}

void TestDialogAbout::links()
{
    QFETCH(int, row);
    DialogAbout dialog;
    QLabel* label = rowLabel(dialog, row);
    QVERIFY(label);
    QTEST(label->openExternalLinks(), "opens");
}

void TestDialogAbout::licenseFolder()
{
    QTemporaryDir program;
    setProgramFolder(program.path());
    UrlRecorder recorder;
    DialogAbout dialog;
    dialog.show();
    button(dialog, QStringLiteral("Open License Folder"))->click();
    // Replaced before the first check, because a failing check leaves the function at once and the
    // temporary folder would stay set for later tests.
    setProgramFolder(QString());
    // The box stays; the folder need not exist.
    QVERIFY(dialog.isVisible());
    QCOMPARE(recorder.urls.size(), 1);
    // The path is handed over unresolved: for a program folder /a/bin it is /a/bin/../lic/, which
    // the next check cleans to /a/lic.
    QCOMPARE(recorder.urls.first(), QUrl::fromLocalFile(program.path() + QStringLiteral("/../lic/")));
    QCOMPARE(QDir::cleanPath(recorder.urls.first().toLocalFile()),
             QDir::cleanPath(program.path() + QStringLiteral("/../lic")));
}

void TestDialogAbout::ending_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the close button") << "close";
}

void TestDialogAbout::ending()
{
    QFETCH(QString, how);
    UrlRecorder recorder;
    DialogAbout dialog;
    // Set up before exec(), which blocks until the dialog is closed; the callback does the
    // closing.
    ModalDriver driver([how](QWidget* modal) {
        if (how == QLatin1String("ok"))
            button(*static_cast<DialogAbout*>(modal), QStringLiteral("OK"))->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            modal->close();
    });
    dialog.exec();
    // Confirms that the dialog ended through the callback. None of the three endings may open a
    // URL.
    QVERIFY(driver.ran());
    QVERIFY(!dialog.isVisible());
    QVERIFY(recorder.urls.isEmpty());
}

QUORVELLE_TEST_MAIN(TestDialogAbout)
#include "tst_dialogabout.moc"
