#pragma once

#include <QDialog>

// "About Quorvelle": name, version, build date, the open-source components
// the program is built on with a button to their licence texts, and the
// maker's notice.
class DialogAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DialogAbout(QWidget* parent = nullptr);
    ~DialogAbout() override;

    // "Version 1.6.3 454"; the product name goes in front as a heading.
    static QString versionText();
    // The compiler's build time as "MMM d yyyy hh:mm:ss" in English.
    static QString buildDate();

    // The "lic" folder beside the program's folder, which holds the licence
    // texts of the components.
    static QString licenseFolder();

public slots:
    // The licence folder in the desktop's file browser; a missing folder is
    // the browser's to tell.
    void sltOpenLicenseFolder();
};
