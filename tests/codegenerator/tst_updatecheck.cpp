// The update check against a server on 127.0.0.1: the replies of every kind,
// when the automatic check runs, which addresses are asked and opened, and a
// server whose certificate nobody signed.

#include "codegenerator/mainwindow.h"
#include "codegenerator/updatecheck.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QDateTime>
#include <QProcess>
#include <QSettings>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Answers every request with the same body (or with nothing at all).
class ReplyServer : public QObject
{
public:
    // Keeps a plain pointer, so the server has to outlive this object. The base class type lets
    // the same code serve plain connections and, through QSslServer, encrypted ones.
    explicit ReplyServer(QTcpServer* server) : m_server(server)
    {
        connect(server, &QTcpServer::pendingConnectionAvailable, this, [this]() {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                // Counts connections. Each reply closes its connection, so this equals the number
                // of requests answered.
                ++requests;
                // With the socket as context object, the handler goes away together with the
                // socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n") || silent)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the pending bytes have been sent, so the reply is not cut
                    // short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QByteArray body;
    // When set, the request is read but never answered and the connection stays open, so the
    // client can end only by its own timeout.
    bool silent = false;
    int requests = 0;

private:
    QTcpServer* m_server;
    QByteArray m_request;
};

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UrlRecordingWindow> m_window;
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    std::unique_ptr<AskRecorder> m_ask;
    // Listens once for the whole run, so the port stays the same in all tests. Declared before
    // m_server, which points to it and is therefore destroyed first.
    QTcpServer m_tcp;
    std::unique_ptr<ReplyServer> m_server;

    // Also forgets the last check, so a test that needs one has to store it after this call.
    void setUrl(const QString& url)
    {
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->setValue(QStringLiteral("AutomaticUpdate/Url"), url);
        settings->remove(QStringLiteral("AutomaticUpdate/LastCheckForUpdate"));
        // Written out at once, because the check reads the settings through another QSettings
        // object.
        settings->sync();
    }
    QString localUrl() const { return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(m_tcp.serverPort()); }
    // Invalid when the key is absent, which is how the tests see that a check recorded nothing.
    QDateTime lastCheck() const
    {
        return openUserSettings()->value(QStringLiteral("AutomaticUpdate/LastCheckForUpdate")).toDateTime();
    }
    // Runs a check and waits for its reply.
    bool check(bool automatic)
    {
        if (automatic)
            probe().checkForUpdatesAutomatically();
        else
            probe().sltHelpCheckForUpdates();
        // True means that no check is running any more, not that one succeeded. It is also true at
        // once if none was started, so the tests look at requests, boxes and trace lines as well.
        return QTest::qWaitFor([this]() { return !probe().updateCheckRunning(); }, 10000);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void replies_data();
    void replies();
    void automaticCheckIsDue_data();
    void automaticCheckIsDue();
    void nothingIsAsked_data();
    void nothingIsAsked();
    void tooLargeAndTooLate();
    void selfSignedCertificateFails();
};

void TestUpdateCheck::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    // No port is given, so the system picks a free one and localUrl() asks for it.
    QVERIFY(m_tcp.listen(QHostAddress::LocalHost));
    m_server = std::make_unique<ReplyServer>(&m_tcp);
    // Plain http is otherwise refused; without this, the replies from localUrl() could not be
    // tested.
    UpdateCheck::setLoopbackHttpAllowed(true);
}

void TestUpdateCheck::init()
{
    // Comes before the window is made, so that a check started by the window itself has no address
    // to ask.
    setUrl(QString());
    m_window = std::make_unique<UrlRecordingWindow>();
    m_ask = std::make_unique<AskRecorder>();
    m_server->silent = false;
    m_server->requests = 0;
}

void TestUpdateCheck::cleanup()
{
    m_ask.reset();
    m_window.reset();
    // cleanup() runs after a failed test too, so the 300 ms timeout and batch mode do not carry
    // over into the next one.
    UpdateCheck::setTimeout(0);
    setBatchMode(false);
}

void TestUpdateCheck::replies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("expected"); // a box title or a trace line
    QTest::addColumn<bool>("valid");
    // The components compare as numbers: as text, 1.10.0 would sort before 1.6.3 and no update
    // would be offered. The rows assume that the running program is 1.6.3.
    QTest::newRow("1.10.0 is newer than 1.6.3") << QByteArray("V=1.10.0\nURL=https://example.org/get\n") << false
                                               << "Update available" << true;
    QTest::newRow("2.0.0 is newer") << QByteArray("V=2.0.0\nURL=https://example.org/get") << false
                                    << "Update available" << true;
    QTest::newRow("1.6.3 itself on request") << QByteArray("V=1.6.3\nURL=https://example.org/get") << false
                                             << "Already up to date" << true;
    // Without news, an automatic check stays quiet: a trace line where a check on request opens a
    // box.
    QTest::newRow("1.5.9 automatically: a line only") << QByteArray("V=1.5.9\nURL=https://example.org/get") << true
                                                      << "The newest version of Quorvelle is already installed" << true;
    // A reply that cannot be understood must not count as a check, hence false in the last column.
    QTest::newRow("two components") << QByteArray("V=1.7\nURL=https://example.org/get") << false
                                    << "Could not retreive version or URL from server response" << false;
    QTest::newRow("no URL line") << QByteArray("V=1.7.0\n") << false
                                 << "Could not retreive version or URL from server response" << false;
    // The first V would be older than 1.6.3 and give "Already up to date"; only the last one,
    // 1.7.0, gives an update. In the same way the address opened is /new and not /old.
    QTest::newRow("CR LF lines, the last match counts")
        << QByteArray("V=1.0.0\r\nnoise\r\n\r\nV=1.7.0\r\nURL=https://example.org/old\r\nURL=https://example.org/new\r\n")
        << false << "Update available" << true;
    // The update is still offered and the check still counts; only the opening of the page is held
    // back.
    QTest::newRow("an http download address is not opened")
        << QByteArray("V=9.0.0\nURL=http://example.org/get") << false << "Update available" << true;
}

void TestUpdateCheck::replies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, automatic);
    QFETCH(QString, expected);
    QFETCH(bool, valid);
    setUrl(localUrl());
    m_server->body = body;
    TraceCapture trace;
    QVERIFY(check(automatic));
    QCOMPARE(m_server->requests, 1);

    QStringList titles;
    for (const UserQuestion& question : std::as_const(m_ask->asked))
        titles.append(question.title);
    // Tells trace lines from box titles by their wording: text with a space that starts with
    // neither "Update" nor "Already" is a trace line. A new box title with another beginning has
    // to be added here.
    if (expected.contains(QLatin1Char(' ')) && !expected.startsWith(QLatin1String("Update"))
        && !expected.startsWith(QLatin1String("Already"))) {
        QVERIFY(titles.isEmpty());
        QVERIFY2(trace.lines().contains(expected), qPrintable(trace.lines().join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(titles, QStringList{expected});
    }
    if (expected == QLatin1String("Update available")) {
        // Exactly one box was asked, as the comparison of titles has just shown, so first() is
        // valid.
        const UserQuestion& question = m_ask->asked.first();
        QVERIFY(question.text.startsWith(QStringLiteral("An update of Quorvelle is available: Quorvelle V")));
        QCOMPARE(question.buttons, AskButton::Ok | AskButton::Cancel);
        const bool https = body.contains("URL=https");
        QCOMPARE(m_window->opened.size(), https ? 1 : 0);
        if (body.contains("/new"))
            QCOMPARE(m_window->opened.first(), QUrl(QStringLiteral("https://example.org/new")));
    }
    // The time is stored for every reply that was understood, whether or not it brought a newer
    // version.
    QCOMPARE(lastCheck().isValid(), valid);
}

void TestUpdateCheck::automaticCheckIsDue_data()
{
    QTest::addColumn<int>("interval");
    // Negative values lie in the future: -3 stores a date three days ahead. Such a date must not
    // block the check until it is reached.
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("due");
    QTest::newRow("interval 0 checks at every start") << 0 << 0 << true;
    QTest::newRow("a last check in the future") << 7 << -3 << true;
    QTest::newRow("within the interval") << 7 << 2 << false;
    // The limit itself counts as passed: 7 days ago with an interval of 7 is due.
    QTest::newRow("the interval has passed") << 7 << 7 << true;
}

void TestUpdateCheck::automaticCheckIsDue()
{
    QFETCH(int, interval);
    QFETCH(int, daysAgo);
    QFETCH(bool, due);
    setUrl(localUrl());
    m_server->body = "V=1.0.0\nURL=https://example.org/get";
    {
        // Follows setUrl(), which removes the last check. The block ends before the check starts,
        // so the QSettings object is destroyed and its values are written by then.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->setValue(QStringLiteral("AutomaticUpdate/UpdateInterval"), interval);
        settings->setValue(QStringLiteral("AutomaticUpdate/LastCheckForUpdate"),
                           QDateTime::currentDateTime().addDays(-daysAgo));
    }
    QVERIFY(check(true));
    QCOMPARE(m_server->requests, due ? 1 : 0);
    // The offered version is older than the running one, so no box may appear whether or not the
    // check was due.
    QVERIFY(m_ask->asked.isEmpty());
    // setUrl() does not clear the interval, so it is removed here to keep it out of later tests.
    openUserSettings()->remove(QStringLiteral("AutomaticUpdate/UpdateInterval"));

    // A failed automatic check leaves the next one on request a request.
    if (due) {
        m_server->body = "garbage";
        QVERIFY(check(true));
        m_server->body = "V=1.6.3\nURL=https://example.org/get";
        QVERIFY(check(false));
        // An automatic check without news opens no box, so this one shows that the check was
        // handled as one on request.
        QCOMPARE(m_ask->asked.size(), 1);
        QCOMPARE(m_ask->asked.first().title, QStringLiteral("Already up to date"));
    }
}

void TestUpdateCheck::nothingIsAsked_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("batch");
    QTest::newRow("an empty address") << QString() << false;
    // The test turns "local" into localUrl(), an address that would be answered, so batch mode
    // alone is what stops this row.
    QTest::newRow("batch mode") << "local" << true;
    // Plain http is allowed for the loopback address only. The next row has the right host and
    // fails by its scheme.
    QTest::newRow("plain http to another host") << "http://example.org/version.txt" << false;
    QTest::newRow("another scheme") << "ftp://127.0.0.1/version.txt" << false;
}

void TestUpdateCheck::nothingIsAsked()
{
    QFETCH(QString, url);
    QFETCH(bool, batch);
    setUrl(url == QLatin1String("local") ? localUrl() : url);
    setBatchMode(batch);
    TraceCapture trace;
    // On request on purpose: even then these addresses are dropped without a box.
    QVERIFY(check(false));
    // check() may return at once, so the event loop gets a moment to deliver a connection that
    // should not have been made.
    QTest::qWait(50);
    QCOMPARE(m_server->requests, 0);
    QVERIFY(m_ask->asked.isEmpty());
    QVERIFY(!lastCheck().isValid());
}

void TestUpdateCheck::tooLargeAndTooLate()
{
    setUrl(localUrl());
    // 70 * 1024 is 71680 bytes, above the limit of 65536. The version and address at the start are
    // valid, so the size alone is the reason for refusal.
    m_server->body = "V=9.9.9\nURL=https://example.org/get\n" + QByteArray(70 * 1024, 'x');
    TraceCapture trace;
    QVERIFY(check(false));
    QVERIFY(trace.lines(0).contains(
        QStringLiteral("Error retrieving current version information: the reply is larger than 64 KiB")));
    QVERIFY(m_ask->asked.isEmpty());
    QVERIFY(!lastCheck().isValid());

    // A server that never answers.
    UpdateCheck::setTimeout(300);
    m_server->silent = true;
    // Without this, the error of the first half would satisfy the search below.
    trace.clear();
    QVERIFY(check(false));
    QVERIFY(!trace.lines(0).filter(QStringLiteral("Error retrieving current version information: ")).isEmpty());
    QVERIFY(!lastCheck().isValid());
}

void TestUpdateCheck::selfSignedCertificateFails()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        QSKIP("openssl is not installed");
    QTemporaryDir folder;
    QProcess make;
    make.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                         folder.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                         folder.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("1"),
                         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                         QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // Also false if the process could not be started, so the exit code is read only after a real
    // run.
    QVERIFY(make.waitForFinished(30000));
    QCOMPARE(make.exitCode(), 0);
    QFile keyFile(folder.filePath(QStringLiteral("key.pem")));
    QFile certFile(folder.filePath(QStringLiteral("cert.pem")));
    QVERIFY(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certFile.readAll()));
    QSslServer server;
    server.setSslConfiguration(configuration);
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Declared after the server it points to, so it is destroyed before it.
    ReplyServer replies(&server);
    // A valid reply with a newer version: if the certificate were accepted, a box would appear and
    // the checks below would fail.
    replies.body = "V=9.0.0\nURL=https://example.org/get";

    setUrl(QStringLiteral("https://127.0.0.1:%1/version.txt").arg(server.serverPort()));
    TraceCapture trace;
    QVERIFY(check(false));
    // Only the beginning of the message is compared; on failure the whole trace is printed to show
    // the actual reason.
    QVERIFY2(!trace.lines(0).filter(QStringLiteral("Error retrieving current version information: ")).isEmpty(),
             qPrintable(trace.lines().join(QLatin1Char('\n'))));
    QVERIFY(m_ask->asked.isEmpty());
    QVERIFY(m_window->opened.isEmpty());
    QVERIFY(!lastCheck().isValid());
}

QUORVELLE_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
