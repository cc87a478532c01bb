/*
 * Calls TemplateFileProtection::readFile() on template files with and without a signature file
 * (the path plus ".sig") and checks both the result code and the text handed back. initTestCase()
 * builds a program folder and a user folder below one temporary folder, installs one public key
 * and makes the first the program folder. All tests work in this shared tree, so they clear away
 * or overwrite what an earlier row may have left under the same name. A test that changes the
 * program folder has to put it back.
 */
#include "templates/engine/templatefileprotection.h"

#include "core/values/settingsaccessors.h"
#include "testmain.h"
#include "throwawaysigningkeys.h"
#include "writeobstacles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

// The result codes as the rows use them: 0 when the text was read, 1 when the template itself
// cannot be read, 2 when a signature is needed or present and does not hold.
class TestTemplateFileProtection : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    ThrowawaySigningKeys m_keys;
    // Its public key is never installed, so what it signs is well formed but has no key to match.
    ThrowawaySigningKeys m_otherKeys;

    QString programDir() const { return m_root.filePath(QStringLiteral("program")); }
    QString templatesDir() const { return programDir() + QStringLiteral("/templates"); }
    QString userDir() const { return m_root.filePath(QStringLiteral("user")); }

    // A failed check in here returns from this function only: the test is marked as failed, but
    // its caller runs on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(m_keys.isValid());
        QVERIFY(m_otherKeys.isValid());
        QVERIFY(QDir().mkpath(templatesDir()));
        QVERIFY(QDir().mkpath(userDir()));
        QVERIFY(m_keys.installPublicKey(programDir()));
        setProgramFolder(programDir());
    }

    // The folder set in initTestCase() is deleted with m_root, so the setting must not outlive the
    // tests.
    void cleanupTestCase() { setProgramFolder(QString()); }

    void readFile_data()
    {
        QTest::addColumn<bool>("inTemplates");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<int>("expected");

        QTest::newRow("good signature in templates") << true << "good" << 0;
        QTest::newRow("good signature elsewhere") << false << "good" << 0;
        QTest::newRow("a byte changed after signing") << true << "changed" << 2;
        QTest::newRow("a byte changed, user file") << false << "changed" << 2;
        // The signature does fit the file's bytes; it is refused only because its key is not among
        // the installed ones.
        QTest::newRow("signed with a key not installed") << true << "wrong key" << 2;
        QTest::newRow("garbage signature") << true << "garbage" << 2;
        // Outside the templates a signature is optional, but one that is there has to hold. Even
        // an empty .sig file counts as there, as the next row shows.
        QTest::newRow("garbage signature, user file") << false << "garbage" << 2;
        QTest::newRow("empty signature") << false << "empty" << 2;
        // This row and the next differ only in the folder: without a signature the file is refused
        // in the templates (2) and read elsewhere (0).
        QTest::newRow("plain file in templates") << true << "none" << 2;
        QTest::newRow("plain file elsewhere") << false << "none" << 0;
        // A fifo would be read until a writer comes: refused at once.
        QTest::newRow("a fifo as the signature") << false << "fifo signature" << 2;
        QTest::newRow("a fifo as the template") << false << "fifo" << 1;
    }

    void readFile()
    {
        QFETCH(bool, inTemplates);
        QFETCH(QString, signature);
        QFETCH(int, expected);

        // Holds a two-byte and a three-byte UTF-8 character, so a good row also shows that the
        // bytes are decoded as UTF-8.
        const QByteArray content = "[% GET name %]\n\xc3\xa4\xe2\x82\xac text\n";
        const QString path = (inTemplates ? templatesDir() : userDir()) + QStringLiteral("/file.tmpl");
        // The rows share one file name per folder. A .sig left by an earlier row would turn a
        // plain file into a signed one, and mkfifo() fails on a name that exists.
        QFile::remove(path + QStringLiteral(".sig"));
        QFile::remove(path);
        if (signature == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else
            write(path, content);
        if (signature == QLatin1String("fifo signature"))
            QVERIFY(::mkfifo(QFile::encodeName(path + QStringLiteral(".sig")).constData(), 0600) == 0);
        if (signature == QLatin1String("good") || signature == QLatin1String("changed"))
            QVERIFY(m_keys.sign(path));
        if (signature == QLatin1String("changed")) {
            // Signed first, changed after: byte 3 is the G of "[% GET", which becomes "[% SET".
            // The length stays the same, so only a check of the content can notice.
            QByteArray changed = content;
            changed[3] = 'S';
            write(path, changed);
        }
        if (signature == QLatin1String("wrong key"))
            QVERIFY(m_otherKeys.sign(path));
        if (signature == QLatin1String("garbage"))
            write(path + QStringLiteral(".sig"), QByteArray(256, '\x5a'));
        if (signature == QLatin1String("empty"))
            write(path + QStringLiteral(".sig"), QByteArray());

        // The text starts filled so that the last check shows readFile() empties it on failure and
        // does not merely leave it alone.
        QString text = QStringLiteral("stale");
        QCOMPARE(TemplateFileProtection().readFile(path, text), expected);
        QCOMPARE(text, expected == 0 ? QString::fromUtf8(content) : QString());
    }

    void cannotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "missing.tmpl";
        QTest::newRow("a folder") << "folder";
        // Opened, but reading fails, for root too: the process's own memory
        // at address 0 is never mapped.
        QTest::newRow("a file whose bytes cannot be read") << "unreadable-bytes.tmpl";
        // Root reads a file whatever its permission bits say, so this row makes sense only where
        // the bits count.
        if (permissionBitsHold())
            QTest::newRow("unreadable file") << "unreadable.tmpl";
    }

    void cannotOpen()
    {
        QFETCH(QString, name);
        const QString path = userDir() + QLatin1Char('/') + name;
        if (name == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        if (name == QLatin1String("unreadable-bytes.tmpl"))
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        if (name == QLatin1String("unreadable.tmpl")) {
            write(path, "text");
            // Write permission alone: the owner, who runs the test, may not read the file either.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        QString text;
        QCOMPARE(TemplateFileProtection().readFile(path, text), 1);
        QVERIFY(text.isEmpty());
    }

    // However the path is spelt, a file of the program's templates needs its
    // signature.
    void templatesFolderByAnyPath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dot dot") << "dotdot";
        QTest::newRow("link from outside into the folder") << "link in";
        QTest::newRow("link in the folder leading out") << "link out";
    }

    // None of these files gets a signature, and a plain file outside the templates would give 0.
    // So the 2 at the end tells that the path was taken for one of the program's templates.
    void templatesFolderByAnyPath()
    {
        QFETCH(QString, kind);
        QString path;
        if (kind == QLatin1String("dotdot")) {
            write(templatesDir() + QStringLiteral("/dotdot.tmpl"), "plain");
            path = userDir() + QStringLiteral("/../program/templates/dotdot.tmpl");
        } else if (kind == QLatin1String("link in")) {
            // The path lies in the user folder and only the link's target is in the templates, so
            // the link has to be followed.
            write(templatesDir() + QStringLiteral("/linked.tmpl"), "plain");
            path = userDir() + QStringLiteral("/link-in.tmpl");
            QFile::remove(path);
            QVERIFY(QFile::link(templatesDir() + QStringLiteral("/linked.tmpl"), path));
        } else {
            // The reverse: the file itself is outside, and only the path as given lies in the
            // templates. Following the link and looking at the target alone would accept it.
            write(userDir() + QStringLiteral("/outside.tmpl"), "plain");
            path = templatesDir() + QStringLiteral("/link-out.tmpl");
            QFile::remove(path);
            QVERIFY(QFile::link(userDir() + QStringLiteral("/outside.tmpl"), path));
        }
        QString text;
        QCOMPARE(TemplateFileProtection().readFile(path, text), 2);
    }

    void byteOrderMarkIsDropped()
    {
        const QString path = userDir() + QStringLiteral("/bom.tmpl");
        QFile::remove(path + QStringLiteral(".sig"));
        // The literal is split because a, b and c are hex digits too and would be read as part of
        // the \xbf escape.
        write(path, "\xef\xbb\xbf" "abc");
        QString text;
        QCOMPARE(TemplateFileProtection().readFile(path, text), 0);
        QCOMPARE(text, QStringLiteral("abc"));
    }

    void noKeysVerifyNothing()
    {
        const QString path = templatesDir() + QStringLiteral("/nokeys.tmpl");
        write(path, "text");
        QVERIFY(m_keys.sign(path));
        // A program folder whose "keys" folder is empty. The file is not in this program's
        // templates, but the signature beside it still has to be checked, and no key can confirm
        // it.
        QTemporaryDir emptyProgram;
        QVERIFY(QDir().mkpath(emptyProgram.filePath(QStringLiteral("keys"))));
        setProgramFolder(emptyProgram.path());
        QString text;
        const int result = TemplateFileProtection().readFile(path, text);
        // Put back before the result is compared: a failed QCOMPARE leaves the function at once,
        // and later tests would run with the empty program folder.
        setProgramFolder(programDir());
        QCOMPARE(result, 2);
        // The same file with its key in place.
        QCOMPARE(TemplateFileProtection().readFile(path, text), 0);
        QCOMPARE(text, QStringLiteral("text"));
    }
};

QUORVELLE_TEST_MAIN(TestTemplateFileProtection)
#include "tst_templatefileprotection.moc"
