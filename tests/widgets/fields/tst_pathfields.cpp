#include "testmain.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/fields/filedialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

bool isRed(const QWidget* widget)
{
    return widget->palette().color(QPalette::Text) == QColor(Qt::red);
}

// Answers every file dialog with the given path and keeps the requests.
struct DialogStub
{
    explicit DialogStub(const QString& answer)
    {
        auto requests = m_requests;
        setFileDialogFunction([answer, requests](const FileDialogRequest& request) {
            requests->append(request);
            return answer;
        });
    }
    ~DialogStub() { setFileDialogFunction(FileDialogFunction()); }

    const QList<FileDialogRequest>& requests() const { return *m_requests; }

private:
    std::shared_ptr<QList<FileDialogRequest>> m_requests = std::make_shared<QList<FileDialogRequest>>();
};

QStringList texts(const QSignalSpy& spy)
{
    QStringList values;
    for (const QList<QVariant>& arguments : spy)
        values.append(arguments.at(0).toString());
    return values;
}

} // namespace

class TestPathFields : public QObject
{
    Q_OBJECT
private slots:
    void missingFolderIsRed();
    void cleanedText_data();
    void cleanedText();
    void folderButton_data();
    void folderButton();
    void fileButton();
    void uriCheck_data();
    void uriCheck();
    void uriSetByProgram();
};

void TestPathFields::missingFolderIsRed()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    DialogWidgetDirectory field(missing);
    QVERIFY(isRed(field.lineEdit()));

    field.lineEdit()->selectAll();
    QTest::keyClicks(field.lineEdit(), dir.path());
    QVERIFY(!isRed(field.lineEdit()));
    QTest::keyClicks(field.lineEdit(), QStringLiteral("/x"));
    QVERIFY(isRed(field.lineEdit()));
    // Written with the other separator, the folder is the same one.
    field.setText(QString(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\')));
    QVERIFY(!isRed(field.lineEdit()));
}

void TestPathFields::cleanedText_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("folder backslashes and dot") << true << "C:\\models\\.\\user" << "C:/models/user/";
    QTest::newRow("folder trailing separator kept once") << true << "/data/models/" << "/data/models/";
    QTest::newRow("folder parent segment") << true << "a/b/../c" << "a/c/";
    QTest::newRow("empty folder") << true << "" << "/";
    QTest::newRow("root folder") << true << "/" << "/";
    QTest::newRow("file backslashes") << false << "C:\\models\\user.ua" << "C:/models/user.ua";
    QTest::newRow("file doubled separators") << false << "models//./user.ua" << "models/user.ua";
    QTest::newRow("empty file") << false << "" << "";
}

void TestPathFields::cleanedText()
{
    QFETCH(bool, folder);
    QFETCH(QString, typed);
    std::unique_ptr<DialogWidgetFilename> field =
        folder ? std::make_unique<DialogWidgetDirectory>(typed) : std::make_unique<DialogWidgetFilename>(typed);
    QTEST(field->text(), "text");
}

void TestPathFields::folderButton_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("currentExists");

    QTest::newRow("chosen") << true << true;
    QTest::newRow("cancelled") << false << true;
    QTest::newRow("cancelled, current text missing") << false << false;
}

void TestPathFields::folderButton()
{
    QFETCH(bool, chosen);
    QFETCH(bool, currentExists);
    QTemporaryDir dir;
    const QString initial = dir.filePath(QStringLiteral("initial"));
    const QString current = dir.filePath(currentExists ? QStringLiteral("current") : QStringLiteral("gone"));
    const QString answer = dir.filePath(QStringLiteral("answer"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("initial")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("current")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("answer")));

    DialogWidgetDirectory field(initial);
    field.setText(current);
    QSignalSpy changed(&field, &DialogWidgetFilename::sigFileChanged);
    DialogStub stub(chosen ? answer : QString());
    field.sltButtonClicked();

    QCOMPARE(stub.requests().size(), 1);
    const FileDialogRequest request = stub.requests().first();
    QCOMPARE(request.kind, FileDialogRequest::ExistingDirectory);
    QCOMPARE(request.caption, QStringLiteral("Open Directory"));
    QCOMPARE(request.parent, &field);
    QCOMPARE(request.startPath, currentExists ? current : initial);
    // Chosen: once for the new text and once for the choice; cancelled: once
    // with the text as it stands.
    const QString shown = chosen ? answer : current;
    QCOMPARE(field.lineEdit()->text(), shown);
    QCOMPARE(texts(changed), chosen ? (QStringList{answer, answer}) : (QStringList{current}));
    QCOMPARE(isRed(field.lineEdit()), !chosen && !currentExists);
}

void TestPathFields::fileButton()
{
    DialogWidgetFilename field(QStringLiteral("/start/here.txt"));
    QSignalSpy changed(&field, &DialogWidgetFilename::sigFileChanged);
    {
        DialogStub stub(QStringLiteral("/chosen/file.txt"));
        field.sltButtonClicked();
        QCOMPARE(stub.requests().first().kind, FileDialogRequest::OpenFile);
        QCOMPARE(stub.requests().first().caption, QStringLiteral("Open File:"));
        QCOMPARE(stub.requests().first().startPath, QStringLiteral("/start/here.txt"));
    }
    QCOMPARE(texts(changed), (QStringList{"/chosen/file.txt", "/chosen/file.txt"}));
    {
        DialogStub stub{QString()};
        field.sltButtonClicked();
    }
    QCOMPARE(changed.size(), 2);
    QCOMPARE(field.text(), QStringLiteral("/chosen/file.txt"));
}

void TestPathFields::uriCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("urn") << "urn:a:b" << true << "";
    QTest::newRow("http") << "http://example.org/UA/Model/" << true << "";
    QTest::newRow("relative") << "a/b" << false << "Uri is not absolute";
    QTest::newRow("empty") << "" << false << "Uri is not valid";
    QTest::newRow("space in host") << "http://exa mple.org/" << false << "Uri is not valid";
}

void TestPathFields::uriCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    DialogWidgetUrl field;
    QSignalSpy changed(&field, &DialogWidgetUrl::urlChanged);
    // Something valid first, so that every row shows the change it makes.
    field.setText(QStringLiteral("urn:start"));
    field.lineEdit()->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field.lineEdit(), typed);

    QCOMPARE(field.isValid(), valid);
    QCOMPARE(isRed(&field), !valid);
    QCOMPARE(isRed(field.lineEdit()), !valid);
    QTEST(field.toolTip(), "toolTip");
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toString(), typed);

    // A valid URI typed afterwards takes the red and the tip away.
    field.lineEdit()->selectAll();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("urn:x"));
    QVERIFY(!isRed(&field));
    QVERIFY(field.toolTip().isEmpty());
}

void TestPathFields::uriSetByProgram()
{
    DialogWidgetUrl field;
    QSignalSpy changed(&field, &DialogWidgetUrl::urlChanged);
    field.setText(QStringLiteral("a/b"));
    QCOMPARE(field.toolTip(), QStringLiteral("Uri is not absolute"));
    QVERIFY(isRed(&field));
    field.setText(QStringLiteral("urn:a:b"));
    QVERIFY(!isRed(&field));
    QCOMPARE(field.text(), QStringLiteral("urn:a:b"));
    QVERIFY(changed.isEmpty());
}

QUORVELLE_TEST_MAIN(TestPathFields)
#include "tst_pathfields.moc"
