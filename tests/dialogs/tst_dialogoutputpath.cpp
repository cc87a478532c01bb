/*
 * Checks that a folder dialog enables OK just while the typed path names an existing folder, and
 * that an accepted path comes back cleaned and with a slash at the end. Both tests type into the
 * dialog's line edit key by key and work in one temporary folder that initTestCase() fills first.
 */
#include "dialogs/dialogoutputpath.h"

#include "modaldriver.h"
#include "testmain.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Finds the button by its full text, with the mnemonic sign. Without a match it gives null, which
// the callers do not check.
QPushButton* okOf(const QDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("&Ok"))
            return button;
    }
    return nullptr;
}

} // namespace

// The output folder: OK follows whether the typed folder exists.
class TestDialogOutputpath : public QObject
{
    Q_OBJECT

private:
    // The folder is deleted from disk together with the test object.
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("out/src")));
    }

    void okFollowsTheFolder_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("enabledAtStart");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<bool>>("enabled");
        // The middle step, out/s, is only the start of a folder name, so OK has to go off again
        // before out/src brings it back.
        QTest::newRow("a folder that no longer exists")
            << "out/gone" << false << QStringList{"out", "out/s", "out/src"} << QList<bool>{true, false, true};
        QTest::newRow("an existing folder") << "out" << true << QStringList{"out/src/x"} << QList<bool>{false};
        QTest::newRow("empty") << "" << false << QStringList{"out", ""} << QList<bool>{true, false};
        QTest::newRow("a file is no folder") << "out" << true << QStringList{"out/file.txt"} << QList<bool>{false};
    }

    void okFollowsTheFolder()
    {
        QFETCH(QString, start);
        QFETCH(bool, enabledAtStart);
        QFETCH(QStringList, typed);
        QFETCH(QList<bool>, enabled);
        const QDir base(m_folder.path());
        // Creates an empty file, so that one row can name a path that exists but is no folder.
        QFile file(base.filePath(QStringLiteral("out/file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // An empty path is passed on as it is, because filePath("") would give the base folder,
        // which exists and would enable OK.
        const auto absolute = [&base](const QString& path) { return path.isEmpty() ? path : base.filePath(path); };
        DialogOutputpath dialog(absolute(start));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Output Path"));
        QCOMPARE(okOf(dialog)->isEnabled(), enabledAtStart);
        auto* edit = dialog.findChild<QLineEdit*>();
        for (int i = 0; i < typed.size(); ++i) {
            edit->clear();
            QTest::keyClicks(edit, absolute(typed.at(i)));
            QCOMPARE(okOf(dialog)->isEnabled(), enabled.at(i));
        }
    }

    void acceptedPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::newRow("as typed") << "/out/src" << "/out/src/";
        QTest::newRow("cleaned") << "/out/./src/../src" << "/out/src/";
        QTest::newRow("backslashes") << "\\out\\src" << "/out/src/";
    }

    void acceptedPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        DialogOutputpath dialog{QString()};
        auto* edit = dialog.findChild<QLineEdit*>();
        QTest::keyClicks(edit, m_folder.path() + typed);
        // Set up before exec(), which blocks until the dialog is closed; the driver clicks OK from
        // inside it.
        ModalDriver driver([](QWidget* modal) { okOf(*qobject_cast<QDialog*>(modal))->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.outputPath(), m_folder.path() + path);
    }
};

QUORVELLE_TEST_MAIN(TestDialogOutputpath)
#include "tst_dialogoutputpath.moc"
