/*
 * Checks the byte string editor by driving its line edit, its two format buttons and its file
 * slot, and reading the result back through byteString(). The bytes are the truth and the shown
 * text only a view of them, so switching formats must not change them even where the plain view
 * cannot show them all. Text over the maximum length and files over it leave the earlier bytes in
 * place. The file tests replace the file dialog with a function returning a prepared path.
 */
#include "testmain.h"
#include "tracecapture.h"

#include "widgets/fields/filedialogs.h"
#include "widgets/values/dialogwidgetbytestring.h"
#include "redtext.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestDialogWidgetByteString : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, so a dialog function installed by fromFile() does
    // not carry over into the next row.
    void cleanup() { setFileDialogFunction(FileDialogFunction()); }
    void bytesAfterNulSurviveSwitches();
    void typedText_data();
    void typedText();
    void maximumLength();
    void fromFile_data();
    void fromFile();
};

void TestDialogWidgetByteString::bytesAfterNulSurviveSwitches()
{
    // The length is given because a byte array built from the bare literal would end at the NUL
    // and hold just "ab".
    const QByteArray bytes("ab\0cd", 5);
    DialogWidgetByteString editor;
    editor.setByteString(bytes);
    // The plain view stops at the first NUL, yet all five bytes must come back. An editor that
    // rebuilt its bytes from this text would return two.
    QCOMPARE(editor.textEdit()->text(), QStringLiteral("ab"));
    QCOMPARE(editor.byteString(), bytes);

    editor.base64Button()->setChecked(true);
    QCOMPARE(editor.textEdit()->text(), QString::fromLatin1(bytes.toBase64()));
    QCOMPARE(editor.byteString(), bytes);
    editor.plainButton()->setChecked(true);
    QCOMPARE(editor.textEdit()->text(), QStringLiteral("ab"));
    QCOMPARE(editor.byteString(), bytes);

    // Edited as Base64, then shown plain: the bytes the Base64 stood for stay.
    editor.base64Button()->setChecked(true);
    const QByteArray edited("x\0\0yz", 5);
    // setText() stands for an edit here: the new Base64 decodes to five bytes, of which the plain
    // view then shows only "x".
    editor.textEdit()->setText(QString::fromLatin1(edited.toBase64()));
    QCOMPARE(editor.byteString(), edited);
    editor.plainButton()->setChecked(true);
    QCOMPARE(editor.textEdit()->text(), QStringLiteral("x"));
    QCOMPARE(editor.byteString(), edited);
}

void TestDialogWidgetByteString::typedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << "hello" << QByteArray("hello");
    // Both characters lie above ASCII and take one byte each in Latin-1. As UTF-8 the same text
    // would give six bytes instead of four.
    QTest::newRow("Latin-1") << QString::fromLatin1("gr\xfc\xdf") << QByteArray("gr\xfc\xdf");
}

void TestDialogWidgetByteString::typedText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    DialogWidgetByteString editor;
    QSignalSpy edited(&editor, &DialogWidgetByteString::byteStringEdited);
    editor.textEdit()->setText(text);
    // setText() makes a line edit emit textChanged but not textEdited, so the editor has to report
    // changes made this way as well.
    QVERIFY(edited.count() > 0);
    QCOMPARE(editor.byteString(), bytes);
    editor.base64Button()->setChecked(true);
    QCOMPARE(editor.textEdit()->text(), QString::fromLatin1(bytes.toBase64()));
    editor.plainButton()->setChecked(true);
    QCOMPARE(editor.textEdit()->text(), text);
    QCOMPARE(editor.byteString(), bytes);
}

void TestDialogWidgetByteString::maximumLength()
{
    DialogWidgetByteString editor;
    editor.setMaxStringLength(4);
    editor.setByteString(QByteArray("abc"));
    // The keys turn "abc" into "abcde", five characters against a maximum of four.
    QTest::keyClicks(editor.textEdit(), QStringLiteral("de"));
    QVERIFY(!editor.isValid());
    QVERIFY(fieldShownInvalid(editor.textEdit()));
    QVERIFY(editor.textEdit()->toolTip().contains(QStringLiteral("5")));
    // While the text is too long, the value is the one set before typing. It is not "abcd",
    // although that text was valid one key earlier.
    QCOMPARE(editor.byteString(), QByteArray("abc"));

    QTest::keyClick(editor.textEdit(), Qt::Key_Backspace);
    QVERIFY(editor.isValid());
    QVERIFY(!fieldShownInvalid(editor.textEdit()));
    QVERIFY(editor.textEdit()->toolTip().isEmpty());
    QCOMPARE(editor.byteString(), QByteArray("abcd"));

    // A maximum of 0 means no limit: the four characters present and 100 more give 104 bytes.
    editor.setMaxStringLength(0);
    QTest::keyClicks(editor.textEdit(), QString(100, QLatin1Char('z')));
    QCOMPARE(editor.byteString().size(), 104);
}

void TestDialogWidgetByteString::fromFile_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("read");

    QTest::newRow("no maximum") << 0 << true;
    QTest::newRow("within the maximum") << 1000 << true;
    // The file holds exactly 1000 bytes, so 1000 is the largest size still accepted and 999 the
    // first maximum that refuses it.
    QTest::newRow("above the maximum") << 999 << false;
}

void TestDialogWidgetByteString::fromFile()
{
    QFETCH(int, maximum);
    QFETCH(bool, read);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blob.bin"));
    QByteArray contents;
    // The contents run through all 256 byte values, NUL included, so a reader that treated the
    // file as text would be noticed.
    for (int i = 0; i < 1000; ++i)
        contents.append(char(i % 256));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // Closing writes out what the QFile still buffers; the editor opens the file by its path
    // later.
    file.close();

    setFileDialogFunction([path](const FileDialogRequest&) { return path; });
    DialogWidgetByteString editor;
    editor.setMaxStringLength(quint32(maximum));
    editor.setByteString(QByteArray("kept"));
    TraceCapture trace;
    editor.sltFromFile();
    QCOMPARE(editor.byteString(), read ? contents : QByteArray("kept"));
    // A refused file is reported by exactly one trace line, a file that was read by none.
    QCOMPARE(trace.lines(0).size(), read ? 0 : 1);

    // A null path stands for a dialog left without a choice, and the bytes from the step before
    // must stay.
    setFileDialogFunction([](const FileDialogRequest&) { return QString(); });
    editor.sltFromFile();
    QCOMPARE(editor.byteString(), read ? contents : QByteArray("kept"));
}

// The class has Q_OBJECT inside a .cpp file, so the .moc file has to be included after it for the
// meta-object code to be compiled.
QUORVELLE_TEST_MAIN(TestDialogWidgetByteString)
#include "tst_dialogwidgetbytestring.moc"
