#include "usersettingsfile.h"

#include "core/values/settingsaccessors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace UserSettingsFile {

bool isolate()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    return path().startsWith(folder.path() + QLatin1Char('/'));
}

QString path()
{
    return openUserSettings()->fileName();
}

void write(const QByteArray& iniText)
{
    static int generation = 0;
    const QString file = path();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the settings file %s", qPrintable(file));
    out.write(iniText);
    out.close();
    // A distinct time stamp for every write: the settings cache compares size
    // and time to decide whether to read the file again.
    QFile stamp(file);
    if (stamp.open(QIODevice::ReadWrite))
        stamp.setFileTime(QDateTime::currentDateTime().addSecs(++generation), QFileDevice::FileModificationTime);
}

void remove()
{
    QFile::remove(path());
}

} // namespace UserSettingsFile
