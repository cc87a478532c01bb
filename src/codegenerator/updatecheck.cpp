/*
 * Asks the address in the user settings for a small text and turns the reply into a version and a
 * download address. start() sends the request and keeps the reply in m_reply; the caller passes
 * the finished reply to finish(), which has read() parse the bytes and makes room for the next
 * request. isNewer() and mayOpen() are separate tests that finish() does not apply to its answer.
 * The time-out and the permission for plain http are shared by all instances.
 */
#include "codegenerator/updatecheck.h"

#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace {

// A reply larger than this is no version file.
const qint64 ReplyLimit = 64 * 1024;
const char* const TooLargeProperty = "quorvelleTooLarge";
const int DefaultTimeout = 30000;

bool g_loopbackHttpAllowed = false;
int g_timeout = DefaultTimeout;

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Decimal texts of any length compared by value.
int compareNumbers(QString a, QString b)
{
    // One digit is kept, so 000 becomes 0. Without leading zeros the longer text is the larger
    // number: 010 against 9 becomes 10 against 9 and wins by length, with no integer that could
    // overflow.
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

UpdateCheck::UpdateCheck(QNetworkAccessManager* network, QObject* parent) : QObject(parent), m_network(network) {}

void UpdateCheck::setLoopbackHttpAllowed(bool allowed)
{
    g_loopbackHttpAllowed = allowed;
}

void UpdateCheck::setTimeout(int milliseconds)
{
    // Zero or less puts the default back; Qt would take 0 as no time-out at all.
    g_timeout = milliseconds > 0 ? milliseconds : DefaultTimeout;
}

QString UpdateCheck::programVersion()
{
    return QStringLiteral(QUORVELLE_VERSION_STRING);
}

bool UpdateCheck::start(bool quiet)
{
    // m_reply stays set after the reply has finished, until finish() takes it or it is destroyed.
    // A start before that sends nothing.
    if (m_reply)
        return false;
    const std::unique_ptr<QSettings> settings = openUserSettings();
    const QString address = settings->value(QStringLiteral("AutomaticUpdate/Url")).toString().trimmed();
    if (address.isEmpty()) {
        // No server is built in: without an address there is nothing to ask.
        if (!quiet)
            tracePrintLine(tr("No address for the update check is set (AutomaticUpdate/Url)."), 0);
        return false;
    }
    const QUrl url(address, QUrl::StrictMode);
    const bool https = url.isValid() && url.scheme() == QLatin1String("https");
    const bool localHttp = url.isValid() && url.scheme() == QLatin1String("http") && g_loopbackHttpAllowed
                           && isLoopbackHost(url.host());
    if (!https && !localHttp) {
        tracePrintLine(tr("The update address %1 is not used: only https addresses are asked.").arg(address), 0);
        return false;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(g_timeout);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > ReplyLimit && !reply->property(TooLargeProperty).toBool()) {
            // Marked before abort(), which makes the reply emit finished(): finish() may run
            // inside that call and must find the mark.
            reply->setProperty(TooLargeProperty, true);
            reply->abort();
        }
    });
    return true;
}

bool UpdateCheck::isRunning() const
{
    return m_reply;
}

UpdateCheck::Answer UpdateCheck::finish(QNetworkReply* reply)
{
    Answer answer;
    // Size is tested before the error because an aborted reply has an error too, and its text
    // would hide the real reason.
    const bool tooLarge = reply->property(TooLargeProperty).toBool() || reply->bytesAvailable() > ReplyLimit;
    if (tooLarge || reply->error() != QNetworkReply::NoError) {
        const QString reason = tooLarge ? tr("the reply is larger than 64 KiB") : reply->errorString();
        answer.error = tr("Error retrieving current version information: %1").arg(reason);
    } else {
        answer = read(reply->read(ReplyLimit));
    }
    reply->deleteLater();
    if (reply == m_reply)
        m_reply = nullptr;
    return answer;
}

UpdateCheck::Answer UpdateCheck::read(const QByteArray& bytes)
{
    QString text = QString::fromLatin1(bytes);
    // With CRLF line ends the carriage return would keep the version line from matching and end up
    // in the address.
    text.remove(QLatin1Char('\r'));
    static const QRegularExpression versionLine(QStringLiteral("^V=(\\d+\\.\\d+\\.\\d+)$"));
    static const QRegularExpression urlLine(QStringLiteral("^URL=(.+)$"));
    Answer answer;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QRegularExpressionMatch match = versionLine.match(line);
        if (match.hasMatch()) {
            answer.version = match.captured(1);
            continue;
        }
        match = urlLine.match(line);
        if (match.hasMatch())
            answer.address = match.captured(1);
    }
    if (answer.version.isEmpty() || answer.address.isEmpty())
        answer.error = tr("Could not retreive version or URL from server response");
    return answer;
}

bool UpdateCheck::isNewer(const QString& version)
{
    const QStringList offered = version.split(QLatin1Char('.'));
    const QStringList own = programVersion().split(QLatin1Char('.'));
    for (int i = 0; i < 3 && i < offered.size() && i < own.size(); ++i) {
        // The first differing part decides: 2.10.0 is newer than an own 2.9.5, since 10 beats 9.
        // Equal versions fall through to false.
        const int order = compareNumbers(offered.at(i), own.at(i));
        if (order != 0)
            return order > 0;
    }
    return false;
}

bool UpdateCheck::mayOpen(const QUrl& url)
{
    // The loopback exception of start() does not hold here, whatever setLoopbackHttpAllowed() was
    // given.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}
