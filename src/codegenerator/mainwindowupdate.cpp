// The check for a newer version of the program: one GET of a small text
// file from the address in the settings, over HTTPS with the normal
// certificate checks.

#include "codegenerator/mainwindow.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>

namespace {

const char* const ProgramVersion = "1.6.3";
// A reply larger than this is no version file.
const qint64 ReplyLimit = 64 * 1024;
const char* const TooLargeProperty = "quorvelleTooLarge";

bool g_loopbackHttpAllowed = false;
int g_updateTimeout = 30000;

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Whether a reply's download address may be opened.
bool isHttpsUrl(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Decimal texts of any length compared by value.
int compareNumbers(QString a, QString b)
{
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

bool isNewerVersion(const QString& version)
{
    const QStringList offered = version.split(QLatin1Char('.'));
    const QStringList own = QString::fromLatin1(ProgramVersion).split(QLatin1Char('.'));
    for (int i = 0; i < 3 && i < offered.size() && i < own.size(); ++i) {
        const int order = compareNumbers(offered.at(i), own.at(i));
        if (order != 0)
            return order > 0;
    }
    return false;
}

} // namespace

void MainWindow::setLoopbackHttpAllowed(bool allowed)
{
    g_loopbackHttpAllowed = allowed;
}

void MainWindow::setUpdateCheckTimeout(int milliseconds)
{
    g_updateTimeout = milliseconds > 0 ? milliseconds : 30000;
}

void MainWindow::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void MainWindow::checkForUpdatesAutomatically()
{
    if (batchMode())
        return;
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("AutomaticUpdate"));
    if (!settings->value(QStringLiteral("CheckForUpdates"), true).toBool())
        return;
    const int interval = settings->value(QStringLiteral("UpdateInterval"), 7).toInt();
    const QDateTime last = settings->value(QStringLiteral("LastCheckForUpdate")).toDateTime();
    const qint64 days = last.isValid() ? last.daysTo(QDateTime::currentDateTime()) : 0;
    if (!last.isValid() || days >= interval || days < 0) {
        m_automaticCheck = true;
        sltHelpCheckForUpdates();
    }
}

void MainWindow::sltHelpCheckForUpdates()
{
    if (batchMode() || m_updateReply) {
        m_automaticCheck = false;
        return;
    }
    const std::unique_ptr<QSettings> settings = openUserSettings();
    const QString address = settings->value(QStringLiteral("AutomaticUpdate/Url")).toString().trimmed();
    if (address.isEmpty()) {
        // No server is built in: without an address there is nothing to ask.
        if (!m_automaticCheck)
            tracePrintLine(tr("No address for the update check is set (AutomaticUpdate/Url)."), 0);
        m_automaticCheck = false;
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    const bool https = url.isValid() && url.scheme() == QLatin1String("https");
    const bool localHttp = url.isValid() && url.scheme() == QLatin1String("http") && g_loopbackHttpAllowed
                           && isLoopbackHost(url.host());
    if (!https && !localHttp) {
        tracePrintLine(tr("The update address %1 is not used: only https addresses are asked.").arg(address), 0);
        m_automaticCheck = false;
        return;
    }
    connect(m_network, &QNetworkAccessManager::finished, this, &MainWindow::sltUpdateReplyFinished,
            Qt::UniqueConnection);
    QNetworkRequest request(url);
    request.setTransferTimeout(g_updateTimeout);
    QNetworkReply* reply = m_network->get(request);
    m_updateReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > ReplyLimit && !reply->property(TooLargeProperty).toBool()) {
            reply->setProperty(TooLargeProperty, true);
            reply->abort();
        }
    });
}

void MainWindow::sltUpdateReplyFinished(QNetworkReply* reply)
{
    disconnect(m_network, &QNetworkAccessManager::finished, this, &MainWindow::sltUpdateReplyFinished);
    if (!reply)
        return;
    updateFinished(reply);
    reply->deleteLater();
    m_updateReply = nullptr;
    m_automaticCheck = false;
}

void MainWindow::updateFinished(QNetworkReply* reply)
{
    const bool tooLarge = reply->property(TooLargeProperty).toBool() || reply->bytesAvailable() > ReplyLimit;
    if (tooLarge || reply->error() != QNetworkReply::NoError) {
        const QString reason = tooLarge ? tr("the reply is larger than 64 KiB") : reply->errorString();
        tracePrintLine(tr("Error retrieving current version information: %1").arg(reason), 0);
        return;
    }
    QString text = QString::fromLatin1(reply->read(ReplyLimit));
    text.remove(QLatin1Char('\r'));
    static const QRegularExpression versionLine(QStringLiteral("^V=(\\d+\\.\\d+\\.\\d+)$"));
    static const QRegularExpression urlLine(QStringLiteral("^URL=(.+)$"));
    QString version;
    QString address;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QRegularExpressionMatch match = versionLine.match(line);
        if (match.hasMatch()) {
            version = match.captured(1);
            continue;
        }
        match = urlLine.match(line);
        if (match.hasMatch())
            address = match.captured(1);
    }
    if (version.isEmpty() || address.isEmpty()) {
        tracePrintLine(tr("Could not retreive version or URL from server response"), 0);
        return;
    }
    if (isNewerVersion(version)) {
        UserQuestion question;
        question.kind = QuestionKind::Information;
        question.title = tr("Update available");
        question.text =
            tr("An update of Quorvelle is available: Quorvelle V%1\nClick OK to download it now.").arg(version);
        question.buttons = AskButton::Ok | AskButton::Cancel;
        question.defaultButton = AskButton::Ok;
        if (askUser(question).button == AskButton::Ok) {
            const QUrl download(address, QUrl::StrictMode);
            if (isHttpsUrl(download))
                openUrl(download);
            else
                tracePrintLine(tr("The download address %1 is not opened: it is no https address.").arg(address), 0);
        }
    } else if (m_automaticCheck) {
        tracePrintLine(tr("The newest version of Quorvelle is already installed"), 1);
    } else {
        askUser(QuestionKind::Information, tr("Already up to date"),
                tr("The newest version of Quorvelle is already installed."));
    }
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->setValue(QStringLiteral("AutomaticUpdate/LastCheckForUpdate"), QDateTime::currentDateTime());
    settings->sync();
}
