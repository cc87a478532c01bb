/*
 * Runs RecoveryFolder against throwaway directories on the real file system, so permission bits,
 * symlinks and the ini record are what the platform makes of them. Each test builds its own folder
 * and calls prepare() on it before any other step that needs the folder. After that, models are
 * entered, or a record or stray files are written by hand, and the outcome is read back through
 * the class. Qt Test feeds the rows of a _data method one at a time to the method of the same base
 * name, and each row starts from an empty directory.
 */
#include "codegenerator/recoveryfolder.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The private recovery folder: created closed to others, refused when
// something else stands in its place, and its record of copies.
class TestRecoveryFolder : public QObject
{
    Q_OBJECT

private slots:
    void defaultPathFollowsCache();
    void prepare_data();
    void prepare();
    void copyNames_data();
    void copyNames();
    void untrustedRecords_data();
    void untrustedRecords();
    void removeEntries();
    void removeLeftovers_data();
    void removeLeftovers();
};

namespace {

// Qt reports the owner's bits and the current user's bits separately, and for a folder the test
// itself owns both are set. This is mode 0700, so comparing for equality also proves that no group
// or other bit is left.
const QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
    | QFile::WriteUser | QFile::ExeUser;

bool writeBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("bytes") == 5;
}

// Writes the record by hand, past RecoveryFolder, so that a test can store lists that do not match
// one another. The QSettings destructor flushes the file, so the record is on disk when the caller
// goes on to read it.
void writeRecord(const QString& iniPath, const QStringList& models, const QStringList& sources,
                 const QVariant& copies = QVariant())
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Models"));
    ini.setValue(QStringLiteral("Models"), models);
    ini.setValue(QStringLiteral("Sources"), sources);
    // An invalid variant leaves the key out altogether, which is a different case from a key with
    // an empty list.
    if (copies.isValid())
        ini.setValue(QStringLiteral("Copies"), copies);
}

} // namespace

void TestRecoveryFolder::defaultPathFollowsCache()
{
    QTemporaryDir cache;
    // The variable must be set before anything asks for the default path. The cache directory is
    // empty, so prepare() also has to create the parents of the recovery folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QCOMPARE(RecoveryFolder::defaultPath(), cache.path() + QStringLiteral("/brennholt/quorvelle/recovery"));
    RecoveryFolder folder;
    QVERIFY(folder.prepare());
    QCOMPARE(QFileInfo(folder.path()).permissions(), kPrivate);
}

void TestRecoveryFolder::prepare_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<bool>("usable");

    QTest::newRow("missing with its parents") << "" << true;
    QTest::newRow("own folder open to others") << "open folder" << true;
    QTest::newRow("symlink to a folder") << "symlink" << false;
    QTest::newRow("plain file") << "file" << false;
}

void TestRecoveryFolder::prepare()
{
    QFETCH(QString, standing);
    QFETCH(bool, usable);

    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("a/b/recovery"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    // With nothing standing, a/b is left out too, and prepare() has to create the whole chain. The
    // other rows need the parents first, or the link or file could not be made.
    if (!standing.isEmpty())
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("a/b"))));
    if (standing == QLatin1String("open folder")) {
        QVERIFY(QDir().mkpath(path));
        // Mode 0755: prepare() must narrow this folder to 0700 instead of refusing it.
        QVERIFY(QFile::setPermissions(path, kPrivate | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                | QFile::ExeOther));
    } else if (standing == QLatin1String("symlink")) {
        QVERIFY(QFile::link(elsewhere, path));
    } else if (standing == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    RecoveryFolder folder(path);
    TraceCapture trace;
    QCOMPARE(folder.prepare(), usable);
    QCOMPARE(folder.isUsable(), usable);
    if (usable) {
        QCOMPARE(QFileInfo(path).permissions(), kPrivate);
        QVERIFY(trace.lines().isEmpty());
    } else {
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(trace.lines(0).first().contains(path));
        // Nothing reached the folder a link points to.
        QVERIFY(QDir(elsewhere).isEmpty());
    }
}

void TestRecoveryFolder::copyNames_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("copies");

    QTest::newRow("binary model") << QStringList{"/p/Plant.ua"} << QStringList{"Plant.ua"};
    QTest::newRow("xml model") << QStringList{"/p/Plant.xml"} << QStringList{"Plant.ua"};
    QTest::newRow("same source twice") << QStringList{"/p/Plant.ua", "/p/Plant.ua"}
                                       << QStringList{"Plant.ua", "Plant.ua"};
    // Copies end in .ua whatever the source ended in, so names clash on the base alone. The first
    // source gets Plant.ua and later ones count from 2: /q/Plant.ua becomes Plant-2.ua and
    // /r/Plant.xml becomes Plant-3.ua.
    QTest::newRow("same name in two folders") << QStringList{"/p/Plant.ua", "/q/Plant.ua", "/r/Plant.xml"}
                                              << QStringList{"Plant.ua", "Plant-2.ua", "Plant-3.ua"};
    QTest::newRow("xml and binary of one base") << QStringList{"/p/Plant.xml", "/p/Plant.ua"}
                                                << QStringList{"Plant.ua", "Plant-2.ua"};
}

void TestRecoveryFolder::copyNames()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, copies);

    QTemporaryDir root;
    RecoveryFolder folder(root.filePath(QStringLiteral("recovery")));
    QVERIFY(folder.prepare());
    QStringList named;
    for (const QString& source : sources)
        named.append(folder.enterModel(source));
    QCOMPARE(named, copies);

    QList<RecoveryEntry> entries;
    QVERIFY(folder.readEntries(entries));
    // Entering a source again returns its first copy name and adds no entry, so two calls with
    // /p/Plant.ua leave a single entry.
    QCOMPARE(entries.size(), QSet<QString>(sources.begin(), sources.end()).size());
    // The model keeps the source's own ending: Plant.xml stays Plant.xml here although its copy is
    // Plant.ua.
    for (const RecoveryEntry& entry : std::as_const(entries))
        QCOMPARE(entry.model, QFileInfo(entry.source).fileName());
}

// Lists of different lengths cannot be paired up, so readEntries() returns false and gives no
// entries. A bad copy name costs only its own entry, and the call still returns true. Without a
// Copies list the names come from the models, B.xml giving B.ua.
void TestRecoveryFolder::untrustedRecords_data()
{
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QVariant>("copies");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("lists of unequal length") << QStringList{"A.ua", "B.ua"} << QStringList{"/p/A.ua"} << QVariant()
                                             << false << QStringList{};
    QTest::newRow("copies of unequal length")
        << QStringList{"A.ua"} << QStringList{"/p/A.ua"} << QVariant(QStringList{"A.ua", "B.ua"}) << false
        << QStringList{};
    QTest::newRow("written without copy names")
        << QStringList{"A.ua", "B.xml"} << QStringList{"/p/A.ua", "/p/B.xml"} << QVariant() << true
        << QStringList{"A.ua", "B.ua"};
    QTest::newRow("copy names leaving the folder")
        << QStringList{"A.ua", "B.ua", "C.ua"} << QStringList{"/p/A.ua", "/p/B.ua", "/p/C.ua"}
        << QVariant(QStringList{"../A.ua", "sub/B.ua", "C.ua"}) << true << QStringList{"C.ua"};
}

void TestRecoveryFolder::untrustedRecords()
{
    QFETCH(QStringList, models);
    QFETCH(QStringList, sources);
    QFETCH(QVariant, copies);
    QFETCH(bool, trusted);
    QFETCH(QStringList, expected);

    QTemporaryDir root;
    RecoveryFolder folder(root.filePath(QStringLiteral("recovery")));
    QVERIFY(folder.prepare());
    writeRecord(folder.iniPath(), models, sources, copies);
    QList<RecoveryEntry> entries;
    QCOMPARE(folder.readEntries(entries), trusted);
    QStringList named;
    for (const RecoveryEntry& entry : std::as_const(entries))
        named.append(entry.copy);
    QCOMPARE(named, expected);
}

void TestRecoveryFolder::removeEntries()
{
    QTemporaryDir root;
    RecoveryFolder folder(root.filePath(QStringLiteral("recovery")));
    QVERIFY(folder.prepare());
    folder.setCurrentProject(QStringLiteral("/p/Plant.vo2pro"));
    folder.enterModel(QStringLiteral("/p/A.ua"));
    folder.enterModel(QStringLiteral("/q/A.ua"));
    // The two sources share a file name, so their copies are A.ua and A-2.ua. Entries are removed
    // by source path, and the one that stays keeps A-2.ua instead of moving up to the freed name.
    folder.removeEntries({QStringLiteral("/p/A.ua")});
    QList<RecoveryEntry> entries;
    QVERIFY(folder.readEntries(entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().copy, QStringLiteral("A-2.ua"));
    QCOMPARE(folder.currentProject(), QStringLiteral("/p/Plant.vo2pro"));

    // The last entry gone, the whole record is emptied.
    folder.removeEntries({QStringLiteral("/q/A.ua")});
    // The list still holds the entry from the last read, so this also requires readEntries() to
    // replace the contents and not append to them.
    QVERIFY(folder.readEntries(entries));
    QVERIFY(entries.isEmpty());
    QVERIFY(folder.currentProject().isEmpty());
}

void TestRecoveryFolder::removeLeftovers_data()
{
    // What stands in the folder under the name; "writer" makes the name the
    // way the binary writer makes its temporary beside a copy.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");

    // A copy's leftover is a dot, a name ending in .ua, another dot and six characters; the
    // record's has no leading dot. The rows from the link on either miss this form or are not a
    // plain file directly in the folder.
    QTest::newRow("the writer's temporary of a copy") << ".big.ua.XXXXXX" << "writer" << true;
    QTest::newRow("the record's temporary") << "restore.ini.Ab-9_z" << "file" << true;
    QTest::newRow("a link under such a name") << ".big.ua.Ab-9_z" << "link" << false;
    QTest::newRow("a folder under such a name") << ".big.ua.Ab-9_z" << "folder" << false;
    QTest::newRow("a copy") << "big.ua" << "file" << false;
    QTest::newRow("the record") << "restore.ini" << "file" << false;
    QTest::newRow("a project copy") << "sample.vo2pro" << "file" << false;
    QTest::newRow("not hidden") << "big.ua.Ab9xyz" << "file" << false;
    QTest::newRow("no copy's name") << ".big.vo2pro.Ab9xyz" << "file" << false;
    QTest::newRow("a shorter ending") << ".big.ua.Ab9xy" << "file" << false;
    QTest::newRow("in a folder below") << "sub/.big.ua.Ab9xyz" << "file" << false;
}

void TestRecoveryFolder::removeLeftovers()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);

    QTemporaryDir root;
    RecoveryFolder folder(root.filePath(QStringLiteral("recovery")));
    QVERIFY(folder.prepare());
    const QString outside = root.filePath(QStringLiteral("outside.ua"));
    QVERIFY(writeBytes(outside));
    QString path = folder.filePath(name);
    if (kind == QLatin1String("writer")) {
        // QTemporaryFile replaces the six X, so the real name is known only after open() and path
        // is taken over from it. Without switching off auto-removal, the destructor would delete
        // the file at the end of this block, before removeLeftovers() runs.
        QTemporaryFile file(path);
        QVERIFY(file.open());
        file.setAutoRemove(false);
        path = file.fileName();
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(outside, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(writeBytes(path));
    }
    const QString leftover = QFileInfo(path).fileName();

    QCOMPARE(folder.removeLeftovers(), removed ? QStringList{leftover} : QStringList());
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
    // as well.
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
    // Nothing a link points to is touched.
    QVERIFY(QFileInfo::exists(outside));
}

QUORVELLE_TEST_MAIN(TestRecoveryFolder)
#include "tst_recoveryfolder.moc"
