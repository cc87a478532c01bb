// The window's side of the check for a newer version: when the automatic
// check is due, and what the user is told of the answer. The request and the
// reading of the answer are UpdateCheck's. Beside it, the about box.

#include "codegenerator/mainwindow.h"

#include "codegenerator/updatecheck.h"
#include "codegenerator/windowdialogs.h"
#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

// Opens whatever address it is given, so offerUpdate asks UpdateCheck::mayOpen before it calls
// this.
bool MainWindow::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void MainWindow::sltHelpAbout()
{
    windowDialogs().about(this);
}

void MainWindow::checkForUpdatesAutomatically()
{
    if (batchMode())
        return;
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("AutomaticUpdate"));
    // A missing key counts as switched on.
    if (!settings->value(QStringLiteral("CheckForUpdates"), true).toBool())
        return;
    const int interval = settings->value(QStringLiteral("UpdateInterval"), 7).toInt();
    const QDateTime last = settings->value(QStringLiteral("LastCheckForUpdate")).toDateTime();
    // daysTo counts changes of date, not spans of 24 hours. With an interval of 7, a check made on
    // the 1st is due again on the 8th at any hour. A negative count means the clock was set back,
    // and the check runs instead of waiting for the stored date to come round.
    const qint64 days = last.isValid() ? last.daysTo(QDateTime::currentDateTime()) : 0;
    if (!last.isValid() || days >= interval || days < 0) {
        // Set before the call, because the same slot serves the user's own request; the flag
        // decides how an unchanged version is reported.
        m_automaticCheck = true;
        sltHelpCheckForUpdates();
    }
}

bool MainWindow::updateCheckRunning() const
{
    return m_updateCheck->isRunning();
}

void MainWindow::sltHelpCheckForUpdates()
{
    // The flag is dropped on each early return, so that a later request by the user is not taken
    // for an automatic one. If an automatic check is already running, its answer is now told in a
    // message box.
    if (batchMode() || m_updateCheck->isRunning()) {
        m_automaticCheck = false;
        return;
    }
    if (!m_updateCheck->start(m_automaticCheck)) {
        m_automaticCheck = false;
        return;
    }
    // The reply finishes in the event loop, after this connection exists.
    connect(m_network, &QNetworkAccessManager::finished, this, &MainWindow::sltUpdateReplyFinished,
            Qt::UniqueConnection);
}

void MainWindow::sltUpdateReplyFinished(QNetworkReply* reply)
{
    // Other replies of the shared network manager must not arrive here, so the connection lasts
    // for one answer.
    disconnect(m_network, &QNetworkAccessManager::finished, this, &MainWindow::sltUpdateReplyFinished);
    if (!reply)
        return;
    const UpdateCheck::Answer answer = m_updateCheck->finish(reply);
    if (answer.error.isEmpty())
        offerUpdate(answer.version, answer.address);
    else
        tracePrintLine(answer.error, 0);
    // Cleared last, since offerUpdate reads it. After an error no time is stored, so the automatic
    // check stays due.
    m_automaticCheck = false;
}

void MainWindow::offerUpdate(const QString& version, const QString& address)
{
    if (UpdateCheck::isNewer(version)) {
        UserQuestion question;
        question.kind = QuestionKind::Information;
        question.title = tr("Update available");
        question.text =
            tr("An update of Quorvelle is available: Quorvelle V%1\nClick OK to download it now.").arg(version);
        question.buttons = AskButton::Ok | AskButton::Cancel;
        question.defaultButton = AskButton::Ok;
        if (askUser(question).button == AskButton::Ok) {
            // Strict parsing makes a malformed address invalid instead of repairing it.
            const QUrl download(address, QUrl::StrictMode);
            if (UpdateCheck::mayOpen(download))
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
    // The time is stored whatever the user answered, so after a Cancel the automatic question
    // waits for the next interval. No group is open on this object, hence the full key.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->setValue(QStringLiteral("AutomaticUpdate/LastCheckForUpdate"), QDateTime::currentDateTime());
    settings->sync();
}
