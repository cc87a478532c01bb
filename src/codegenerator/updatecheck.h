#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// The request for the newest version of the program and the reading of its
// answer: one GET of a small text file from the address in the settings, over
// HTTPS with the normal certificate checks, given up after a time-out or past
// 64 KiB. The window holds one, sends through its own network access manager
// and says what came of it.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    // What an answer said: the newest version and where to get it, or the
    // error line that says why it said nothing.
    struct Answer
    {
        QString version;
        QString address;
        QString error;
    };

    explicit UpdateCheck(QNetworkAccessManager* network, QObject* parent = nullptr);

    // Plain http to a loopback host, for tests against a local server.
    static void setLoopbackHttpAllowed(bool allowed);
    // How long an answer may take (30 s unless a test shortens it).
    static void setTimeout(int milliseconds);

    // Sends the request to the address of the settings; false when there is
    // no address (said on the trace output unless `quiet`) or one that may not
    // be asked (always said).
    bool start(bool quiet);
    bool isRunning() const;
    // Reads the finished reply and lets it go.
    Answer finish(QNetworkReply* reply);

    // The program's own version, three decimal numbers joined by points.
    static QString programVersion();
    // Whether the version is newer than the program's own: the numbers are
    // compared in order, as numbers.
    static bool isNewer(const QString& version);
    // Whether an answer's download address may be opened.
    static bool mayOpen(const QUrl& url);
    // The version and the address of an answer's text ("V=" and "URL=" lines,
    // the last of each counting); an error when either is missing.
    static Answer read(const QByteArray& text);

private:
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
};
