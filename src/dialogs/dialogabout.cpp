/*
 * Fills a fixed dialog with an image on the left and a grid of text rows on the right, with two
 * buttons below the rows. The version and build-date texts come from static functions that derive
 * them from compile-time strings, so they can be had without opening the dialog. The licence
 * button leads through a slot to a folder located relative to the program's own folder.
 */
#include "dialogs/dialogabout.h"

#include "core/values/settingsaccessors.h"

#include <QDate>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int BuildNumber = 454;

// Adds one label across columns 0 to 2 of the given row. Without opensLinks the label takes no
// text interaction at all, so its text can't be selected either; with it, links react to mouse and
// keyboard and open outside the program.
QLabel* addRow(QGridLayout* grid, int row, const QString& text, bool wordWrap, bool opensLinks, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(wordWrap);
    label->setOpenExternalLinks(opensLinks);
    label->setTextInteractionFlags(opensLinks ? Qt::TextBrowserInteraction : Qt::NoTextInteraction);
    grid->addWidget(label, row, 0, 1, 3);
    return label;
}

} // namespace

QString DialogAbout::versionText()
{
    // value() below gives an empty string for a part that is not there, where at() would require
    // the index to exist.
    const QStringList parts = QStringLiteral(QUORVELLE_VERSION_STRING).split(QLatin1Char('.'));
    // The three-string arg() fills %1 to %3 in one pass and leaves %4, the lowest marker still
    // open, for the build number.
    return tr("Version %1.%2.%3 %4")
        .arg(parts.value(0), parts.value(1), parts.value(2))
        .arg(BuildNumber);
}

QString DialogAbout::buildDate()
{
    // __DATE__ is "Mmm dd yyyy" with a blank before a one-digit day.
    const QLocale english = QLocale::c();
    // simplified() folds the double blank of a one-digit day, so "Jan  5 2024" becomes "Jan 5
    // 2024" and fits the single-blank pattern "MMM d yyyy".
    const QString date = QString::fromLatin1(__DATE__).simplified();
    const QDate day = english.toDate(date, QStringLiteral("MMM d yyyy"));
    const QTime time = QTime::fromString(QString::fromLatin1(__TIME__), QStringLiteral("hh:mm:ss"));
    // The C locale is used for reading and for writing, so the month names stay English whatever
    // the user's locale is.
    return english.toString(QDateTime(day, time), QStringLiteral("MMM d yyyy hh:mm:ss"));
}

DialogAbout::DialogAbout(QWidget* parent) : QDialog(parent)
{
    const QString product = tr("Quorvelle");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* image = new QLabel(this);
    image->setPixmap(QPixmap(QStringLiteral(":/icons/wizard_quorvelle.bmp")));
    left->addWidget(image);
    left->addStretch();
    layout->addLayout(left);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    // Used both for the button and for the sentence that tells the user to click it, which keeps
    // the two texts the same.
    const QString openFolder = QStringLiteral("Open License Folder");
    addRow(grid, 0, tr("<h3>%1</h3>%2").arg(product, versionText()), true, true, this);
    addRow(grid, 1, tr("Build date: %1").arg(buildDate()), true, false, this);
    addRow(grid, 2,
           tr("%1 is a designer of OPC UA information models that generates source code for the Zentrel SDK, "
              "the Oblaro SDK and the Vastrin SDK from them.")
               .arg(product),
           true, false, this);
    addRow(grid, 3, tr("<h3>Quorvelle License Acknowledgements</h3>"), false, false, this);
    addRow(grid, 4,
           tr("%1 is based on the following open-source components:<ul>"
              "<li>Qt, the work of the Qt project (<a href=\"https://www.qt.io\">https://www.qt.io</a>)</li>"
              "<li>OpenSSL, the work of the OpenSSL project for use in the OpenSSL Toolkit "
              "(<a href=\"https://www.openssl.org\">https://www.openssl.org</a>)</li></ul>")
               .arg(product),
           false, true, this);
    addRow(grid, 5,
           tr("Please look into the license folder of the %1 installation directory to find out more about the "
              "individual software licenses. Click '%2' to open the license folder.")
               .arg(product, openFolder),
           true, false, this);
    addRow(grid, 6,
           tr("<h3>Legal Notice</h3>%1 is made by Brennholt "
              "(<a href=\"https://brennholt.example\">https://brennholt.example</a>). All rights reserved.")
               .arg(product),
           true, true, this);
    addRow(grid, 7,
           tr("The program is provided as is, without warranty of any kind, express or implied. In no event shall "
              "the authors be liable for any claim, damages or other liability arising from its use."),
           true, true, this);

    auto* licenses = new QPushButton(openFolder, this);
    licenses->setFixedSize(licenses->sizeHint());
    connect(licenses, &QPushButton::clicked, this, &DialogAbout::sltOpenLicenseFolder);
    grid->addWidget(licenses, 8, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setFixedSize(ok->sizeHint());
    ok->setDefault(true);
    // The dialog has nothing to confirm, so OK merely closes it and exec() returns Rejected.
    connect(ok, &QPushButton::clicked, this, &DialogAbout::reject);
    // Column 3 lies to the right of the text rows, which end at column 2.
    grid->addWidget(ok, 8, 3);

    setWindowTitle(tr("About %1").arg(product));
}

DialogAbout::~DialogAbout() = default;

QString DialogAbout::licenseFolder()
{
    // Goes one level up from the program's folder; the ".." stays in the returned path.
    return programFolder() + QStringLiteral("/../lic/");
}

void DialogAbout::sltOpenLicenseFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(licenseFolder()));
}
