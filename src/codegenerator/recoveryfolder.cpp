/*
 * Keeps one private folder for copies of unsaved models, together with restore.ini, which records
 * the current project and ties each copy to the file it was taken from. The object itself holds
 * nothing but the folder's path; the record is read from the ini file again on each call, so
 * separate calls share their state through the disk. A source enters the record through
 * enterModel, which reads the entries, picks a free copy name and writes the lists back;
 * removeEntries goes the opposite way. Reading and writing the record do not test the folder, so
 * prepare comes before them.
 */
#include "codegenerator/recoveryfolder.h"

#include "project/modelfilenames.h"
#include "core/values/traceoutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

// These strings are the keys inside restore.ini, so changing one makes records already on disk
// unreadable. The group and the list in it share a name, which gives the full key "Models/Models".
const QString kProjectGroup = QStringLiteral("Project");
const QString kCurrentProject = QStringLiteral("CurrentProject");
const QString kModelsGroup = QStringLiteral("Models");
const QString kModels = QStringLiteral("Models");
const QString kSources = QStringLiteral("Sources");
const QString kCopies = QStringLiteral("Copies");

// A copy name read from the record must stay inside the folder.
bool isPlainCopyName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..") && name.endsWith(QLatin1String(".ua"));
}

QString fileNameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, and mid(0) answers the whole text; "/a/b.ua" gives
    // index 2 and so "b.ua".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

#ifdef Q_OS_UNIX
// Creates each missing folder of the path with mode 0700.
bool makeFolders(const QString& path)
{
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'));
    QString current;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            current += QLatin1Char('/');
        current += parts.at(i);
        // An absolute path splits with an empty first part: "/a/b" walks through "", "/a" and
        // "/a/b", and the empty one is nothing to create.
        if (current.isEmpty())
            continue;
        const QByteArray native = QFile::encodeName(current);
        struct stat info;
        // Whatever already exists is passed over, even a file or a link; isUsable judges the last
        // folder afterwards.
        if (::lstat(native.constData(), &info) == 0)
            continue;
        // EEXIST means another process made the folder after the lstat above, which is as good as
        // making it here.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}
#endif

} // namespace

QString RecoveryFolder::defaultPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    return cache + QStringLiteral("/brennholt/quorvelle/recovery");
}

RecoveryFolder::RecoveryFolder(const QString& path)
    : m_path(path.isEmpty() ? QString() : QDir::cleanPath(path))
{
}

// Sources are compared as plain text elsewhere, so one file needs one spelling: with /w as the
// working folder, "a/../b.ua" becomes "/w/b.ua". Links are not resolved.
QString RecoveryFolder::recordedPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString RecoveryFolder::filePath(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

QString RecoveryFolder::iniPath() const
{
    return filePath(QStringLiteral("restore.ini"));
}

// Answers without changing anything on disk; `reason` is written only on refusal and may be null.
bool RecoveryFolder::isUsable(QString* reason) const
{
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (m_path.isEmpty())
        return refuse(QStringLiteral("no cache folder is known for this user"));
#ifdef Q_OS_UNIX
    struct stat info;
    // lstat looks at the entry itself, where stat would follow a link and hide it from the next
    // test.
    if (::lstat(QFile::encodeName(m_path).constData(), &info) != 0)
        return refuse(QStringLiteral("it does not exist"));
    if (S_ISLNK(info.st_mode))
        return refuse(QStringLiteral("it is a symbolic link"));
    if (!S_ISDIR(info.st_mode))
        return refuse(QStringLiteral("it is not a folder"));
    if (info.st_uid != ::geteuid())
        return refuse(QStringLiteral("it belongs to another user"));
    // The mask covers the group and other bits: 0750 leaves 0050 and is refused, 0700 leaves 0.
    if ((info.st_mode & 0077) != 0)
        return refuse(QStringLiteral("other users may open it"));
    return true;
#else
    return QFileInfo(m_path).isDir() || refuse(QStringLiteral("it does not exist"));
#endif
}

bool RecoveryFolder::prepare()
{
    QString reason;
#ifdef Q_OS_UNIX
    if (!m_path.isEmpty()) {
        if (!makeFolders(m_path)) {
            reason = QStringLiteral("it cannot be created");
        } else {
            // A folder of ours that others may open is closed again; a
            // link or another user's folder is left alone.
            struct stat info;
            const QByteArray native = QFile::encodeName(m_path);
            if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
                && (info.st_mode & 0077) != 0)
                ::chmod(native.constData(), 0700);
        }
    }
#else
    if (!m_path.isEmpty())
        QDir().mkpath(m_path);
#endif
    // A failed creation keeps its own reason because isUsable is then not called. Otherwise the
    // folder is tested after the chmod, so a chmod that failed shows up here as a refusal.
    if (reason.isEmpty() && isUsable(&reason))
        return true;
    tracePrintLine(QStringLiteral("The recovery folder %1 is not used: %2. Unsaved changes are not kept for "
                                  "recovery.")
                       .arg(m_path, reason),
                   0);
    return false;
}

QStringList RecoveryFolder::removeLeftovers()
{
    if (!isUsable())
        return {};
    // The binary writer's temporary beside a copy ("." + the copy's name +
    // "." + six characters of the temporary-file alphabet), and the save
    // file's beside "restore.ini".
    static const QRegularExpression temporary(
        QStringLiteral("^(\\.[^/]+\\.ua|restore\\.ini)\\.[A-Za-z0-9_-]{6}$"));
    QStringList removed;
    // Hidden is needed because the writer's temporaries begin with a dot.
    const QStringList names =
        QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // ".m.ua.aB3_x9" matches, while a finished "m.ua" lacks the six-character ending and
        // stays.
        if (!temporary.match(name).hasMatch())
            continue;
        const QString path = filePath(name);
#ifdef Q_OS_UNIX
        struct stat info;
        const QByteArray native = QFile::encodeName(path);
        // Only regular files are deleted, and a name is reported only when its deletion succeeded.
        if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) || ::unlink(native.constData()) != 0)
            continue;
#else
        if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() || !QFile::remove(path))
            continue;
#endif
        removed.append(name);
    }
    return removed;
}

QStringList RecoveryFolder::modelCopies() const
{
    if (m_path.isEmpty())
        return {};
    return QDir(m_path).entryList({QStringLiteral("*.ua")}, QDir::Files | QDir::Hidden | QDir::System);
}

QStringList RecoveryFolder::projectCopies() const
{
    if (m_path.isEmpty())
        return {};
    return QDir(m_path).entryList({QStringLiteral("*.vo2pro")}, QDir::Files | QDir::Hidden | QDir::System);
}

QString RecoveryFolder::currentProject() const
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    // A missing file or key gives an empty string.
    return ini.value(kProjectGroup + QLatin1Char('/') + kCurrentProject).toString();
}

void RecoveryFolder::setCurrentProject(const QString& path)
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.setValue(kProjectGroup + QLatin1Char('/') + kCurrentProject, path);
}

// The three lists are parallel: index i in each describes the same copy. Two models with one copy
// name answer false and no entries, whereas a missing record answers true with none. An entry
// whose copy name is not plain is left out without failing the rest.
bool RecoveryFolder::readEntries(QList<RecoveryEntry>& entries) const
{
    entries.clear();
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.beginGroup(kModelsGroup);
    const QStringList models = ini.value(kModels).toStringList();
    const QStringList sources = ini.value(kSources).toStringList();
    // A record written before copies had names of their own names each copy
    // after its model.
    const bool named = ini.contains(kCopies);
    const QStringList copies = ini.value(kCopies).toStringList();
    ini.endGroup();
    if (models.size() != sources.size() || (named && copies.size() != models.size()))
        return false;
    for (qsizetype i = 0; i < models.size(); ++i) {
        RecoveryEntry entry;
        entry.model = models.at(i);
        entry.source = sources.at(i);
        entry.copy = named ? copies.at(i) : binaryModelFileName(models.at(i));
        if (isPlainCopyName(entry.copy))
            entries.append(entry);
    }
    return true;
}

namespace {

// The entries as read, or none when the record cannot be trusted.
QList<RecoveryEntry> entriesOf(const RecoveryFolder& folder)
{
    QList<RecoveryEntry> entries;
    if (!folder.readEntries(entries))
        entries.clear();
    return entries;
}

// A source already recorded keeps its copy name, so a later copy replaces the earlier one. A new
// source whose first choice "m.ua" is taken gets "m-2.ua", then "m-3.ua"; cutting three characters
// relies on the ".ua" ending.
QString copyNameIn(const QList<RecoveryEntry>& entries, const QString& source)
{
    QStringList taken;
    for (const RecoveryEntry& entry : entries) {
        if (entry.source == source)
            return entry.copy;
        taken.append(entry.copy);
    }
    const QString first = binaryModelFileName(fileNameOf(source));
    QString copy = first;
    for (int n = 2; taken.contains(copy); ++n)
        copy = first.left(first.size() - 3) + QStringLiteral("-%1.ua").arg(n);
    return copy;
}

} // namespace

// Tells the name enterModel would use, without recording it.
QString RecoveryFolder::copyNameFor(const QString& source) const
{
    return copyNameIn(entriesOf(*this), source);
}

// Calling this again for the same source writes nothing and gives the same name. A damaged record
// counts as empty here, so the new entry starts a fresh one.
QString RecoveryFolder::enterModel(const QString& source)
{
    QList<RecoveryEntry> entries = entriesOf(*this);
    const QString copy = copyNameIn(entries, source);
    for (const RecoveryEntry& entry : std::as_const(entries)) {
        if (entry.source == source)
            return copy;
    }
    entries.append({fileNameOf(source), source, copy});
    setEntries(entries);
    return copy;
}

// Changes the record only; the copies stay in the folder. A damaged record is left untouched.
void RecoveryFolder::removeEntries(const QStringList& sources)
{
    QList<RecoveryEntry> entries;
    if (!readEntries(entries))
        return;
    QList<RecoveryEntry> kept;
    for (const RecoveryEntry& entry : std::as_const(entries)) {
        if (!sources.contains(entry.source))
            kept.append(entry);
    }
    // Once no entry remains the whole file is emptied, the current project included; while some
    // remain, setEntries leaves that project in place.
    if (kept.isEmpty())
        clearRecord();
    else
        setEntries(kept);
}

void RecoveryFolder::clearRecord()
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.clear();
}

// Replaces all three lists together so that their lengths agree, as readEntries demands. The copy
// names are written each time, so a record without them gains them at its first rewrite.
void RecoveryFolder::setEntries(const QList<RecoveryEntry>& entries)
{
    QStringList models;
    QStringList sources;
    QStringList copies;
    for (const RecoveryEntry& entry : entries) {
        models.append(entry.model);
        sources.append(entry.source);
        copies.append(entry.copy);
    }
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.beginGroup(kModelsGroup);
    ini.setValue(kModels, models);
    ini.setValue(kSources, sources);
    ini.setValue(kCopies, copies);
    ini.endGroup();
}
