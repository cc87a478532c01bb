/*
 * Checks the functions that read the user settings, the template paths and the SDK folders, each
 * against files and folders that the test itself lays out. Tables name an accessor by text, and
 * accessors() turns that name into a call. init() gives each row a clean start: no settings file,
 * no program-files variable and a new program folder. A row then writes its ini text, creates its
 * folders or sets the variable, and only after that calls the accessor, which must reflect the
 * state at that moment.
 */
#include "core/values/settingsaccessors.h"
#include "usersettingsfile.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Accessor = std::function<QVariant()>;

// Every fixed-key accessor by name, so that tables can name them.
const QMap<QString, Accessor>& accessors()
{
    // Built once, on the first call. The map holds functions, not values, so each lookup followed
    // by a call reads the setting anew. A name that is not in the map would give an empty
    // std::function, whose call throws; the tests therefore check contains() before they call.
    static const QMap<QString, Accessor> map{
        {"nodeAccessInfoMode", [] { return QVariant(nodeAccessInfoMode()); }},
        {"addDefaultRoles", [] { return QVariant(addDefaultRoles()); }},
        {"typeNameCheckType", [] { return QVariant(typeNameCheckType()); }},
        {"disableDictionaryNames", [] { return QVariant(disableDictionaryNames()); }},
        {"nodeIdEditable", [] { return QVariant(nodeIdEditable()); }},
        {"encodingIdsEditable", [] { return QVariant(encodingIdsEditable()); }},
        {"jsonEncodingEnabled", [] { return QVariant(jsonEncodingEnabled()); }},
        {"dictionaryNewEnabled", [] { return QVariant(dictionaryNewEnabled()); }},
        {"dictionaryImportRemoves", [] { return QVariant(dictionaryImportRemoves()); }},
        {"accessLevelExExportEnabled", [] { return QVariant(accessLevelExExportEnabled()); }},
        {"exportUserAccessLevel", [] { return QVariant(exportUserAccessLevel()); }},
        {"disableClearInvalidValues", [] { return QVariant(disableClearInvalidValues()); }},
        {"zentrelSdkFolder", [] { return QVariant(zentrelSdkFolder()); }},
        {"vastrinSdkFolder", [] { return QVariant(vastrinSdkFolder()); }},
        {"oblaroSdkFolder", [] { return QVariant(oblaroSdkFolder()); }},
        {"kwendelSdkFolder", [] { return QVariant(kwendelSdkFolder()); }},
    };
    return map;
}

// The environment variable behind programFilesFolder(), the root under which SDK folders are
// searched. init() and cleanup() unset it, so a value from the surrounding environment cannot
// decide a result.
const char* const kProgramFilesVariable = "ProgramFiles(x86)";

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around every data row, not just
// around every test function.
class TestSettingsAccessors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void valuesFromFile_data();
    void valuesFromFile();
    void changeSeenAtNextCall();
    void settingsFileLocation();

    void templateConfigPath_data();
    void templateConfigPath();
    void templatesLastPath();

    void sdkFolders_data();
    void sdkFolders();

private:
    // mkpath() also creates missing parents and succeeds when the folder is already there.
    void makeFolder(const QString& path) { QVERIFY(QDir().mkpath(path)); }

    // Its path stays the same for the whole run, although init() deletes the folder itself before
    // each row.
    QTemporaryDir m_scratch;
    QString m_programFolder;
    int m_run = 0; // each case gets a fresh program folder: QSettings caches files by path
};

void TestSettingsAccessors::initTestCase()
{
    // Must come before any settings are read or written, so that the tests work on a settings file
    // of their own.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(m_scratch.isValid());
    m_programFolder = m_scratch.filePath("program");
}

void TestSettingsAccessors::init()
{
    UserSettingsFile::remove();
    qunsetenv(kProgramFilesVariable);
    // This removes the scratch folder itself along with its contents. makeFolder() below brings it
    // back as the parent of the new program folder.
    QDir(m_scratch.path()).removeRecursively();
    // The counter goes up before it is used, so the first row gets "program1", the second
    // "program2", and no path is used twice.
    m_programFolder = m_scratch.filePath(QStringLiteral("program%1").arg(++m_run));
    makeFolder(m_programFolder);
    setProgramFolder(m_programFolder);
}

void TestSettingsAccessors::cleanup()
{
    // An empty name brings back the fallback to the executable's folder, so no later code sees a
    // path inside the scratch folder.
    setProgramFolder(QString());
    qunsetenv(kProgramFilesVariable);
}

void TestSettingsAccessors::defaults_data()
{
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QVariant>("expected");

    // The names in the first column must match the keys of accessors() exactly. Defaults differ
    // between the switches: some are on when nothing is stored, others are off.
    QTest::newRow("nodeAccessInfoMode") << "nodeAccessInfoMode" << QVariant(0);
    QTest::newRow("addDefaultRoles") << "addDefaultRoles" << QVariant(true);
    QTest::newRow("typeNameCheckType") << "typeNameCheckType" << QVariant(0);
    QTest::newRow("disableDictionaryNames") << "disableDictionaryNames" << QVariant(false);
    QTest::newRow("nodeIdEditable") << "nodeIdEditable" << QVariant(false);
    QTest::newRow("encodingIdsEditable") << "encodingIdsEditable" << QVariant(false);
    QTest::newRow("jsonEncodingEnabled") << "jsonEncodingEnabled" << QVariant(true);
    QTest::newRow("dictionaryNewEnabled") << "dictionaryNewEnabled" << QVariant(true);
    QTest::newRow("dictionaryImportRemoves") << "dictionaryImportRemoves" << QVariant(false);
    QTest::newRow("accessLevelExExportEnabled") << "accessLevelExExportEnabled" << QVariant(true);
    QTest::newRow("exportUserAccessLevel") << "exportUserAccessLevel" << QVariant(false);
    QTest::newRow("disableClearInvalidValues") << "disableClearInvalidValues" << QVariant(false);
    // No root configured and no UASDKs keys: none found.
    QTest::newRow("zentrelSdkFolder") << "zentrelSdkFolder" << QVariant(QString());
    QTest::newRow("vastrinSdkFolder") << "vastrinSdkFolder" << QVariant(QString());
    QTest::newRow("oblaroSdkFolder") << "oblaroSdkFolder" << QVariant(QString());
    QTest::newRow("kwendelSdkFolder") << "kwendelSdkFolder" << QVariant(QString());
}

void TestSettingsAccessors::defaults()
{
    QFETCH(QString, accessor);
    QFETCH(QVariant, expected);
    QVERIFY(accessors().contains(accessor));

    // No file at all, then a file that holds other keys only.
    QCOMPARE(accessors().value(accessor)(), expected);
    // DataTypes is a group that some accessors do read. Its presence without the wanted key must
    // not change the default.
    UserSettingsFile::write("[Other]\nKey=1\n[DataTypes]\nUnrelated=false\n");
    QCOMPARE(accessors().value(accessor)(), expected);
}

void TestSettingsAccessors::valuesFromFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("mode 1") << QByteArray("[NodeAccessInfo]\nMode=1\n") << "nodeAccessInfoMode" << QVariant(1);
    // Text that is not a number gives 0, which is also the default mode.
    QTest::newRow("mode not a number") << QByteArray("[NodeAccessInfo]\nMode=roles\n") << "nodeAccessInfoMode"
                                       << QVariant(0);
    QTest::newRow("default roles off") << QByteArray("[NodeAccessInfo]\nAddDefaultRoles=false\n")
                                       << "addDefaultRoles" << QVariant(false);
    QTest::newRow("type check 2") << QByteArray("[TypeNameCheck]\nType=2\n") << "typeNameCheckType" << QVariant(2);
    QTest::newRow("text true") << QByteArray("[UpdateModelOnImport]\nDisableDictionaryNames=true\n")
                               << "disableDictionaryNames" << QVariant(true);
    // Ini values are text, so a switch has to accept numbers as well as words: 1 counts as true
    // and 0 as false.
    QTest::newRow("number 1 as bool") << QByteArray("[NodeDocument]\nNodeIdEditable=1\n") << "nodeIdEditable"
                                      << QVariant(true);
    QTest::newRow("number 0 as bool") << QByteArray("[NodeDocument]\nEncodingIdsEditable=0\n")
                                      << "encodingIdsEditable" << QVariant(false);
    QTest::newRow("json off") << QByteArray("[DataTypes]\nJson=false\n") << "jsonEncodingEnabled"
                              << QVariant(false);
    QTest::newRow("dictionary new off") << QByteArray("[DataTypes]\nDictionaryNew=false\n")
                                        << "dictionaryNewEnabled" << QVariant(false);
    QTest::newRow("dictionary import 1") << QByteArray("[DataTypes]\nDictionaryImport=1\n")
                                         << "dictionaryImportRemoves" << QVariant(true);
    // The key is a mode and not a switch: only 1 turns removal on. The number 2 and the word
    // "true" both give false, though each would be true if read as a bool.
    QTest::newRow("dictionary import 2") << QByteArray("[DataTypes]\nDictionaryImport=2\n")
                                         << "dictionaryImportRemoves" << QVariant(false);
    QTest::newRow("dictionary import true") << QByteArray("[DataTypes]\nDictionaryImport=true\n")
                                            << "dictionaryImportRemoves" << QVariant(false);
    // The key and the accessor have opposite senses: the file says "disable", the accessor answers
    // "enabled". True in the file therefore gives false, and a missing key gives true.
    QTest::newRow("access level ex disabled") << QByteArray("[XmlExport]\nDisableAccessLevelEx=true\n")
                                              << "accessLevelExExportEnabled" << QVariant(false);
    QTest::newRow("access level ex not disabled") << QByteArray("[XmlExport]\nDisableAccessLevelEx=false\n")
                                                  << "accessLevelExExportEnabled" << QVariant(true);
    QTest::newRow("user access level") << QByteArray("[XmlExport]\nUserAccessLevel=true\n")
                                       << "exportUserAccessLevel" << QVariant(true);
    QTest::newRow("keep invalid values") << QByteArray("[Import]\nDisableClearInvalidValues=true\n")
                                         << "disableClearInvalidValues" << QVariant(true);
    // The accessor reads this key from the Import group, so the same key under DataTypes has no
    // effect and the default false stays.
    QTest::newRow("key in wrong group") << QByteArray("[DataTypes]\nDisableClearInvalidValues=true\n")
                                        << "disableClearInvalidValues" << QVariant(false);
    // "json" is not "Json": the false stored here is not found, and the default true is returned.
    QTest::newRow("key case matters") << QByteArray("[DataTypes]\njson=false\n") << "jsonEncodingEnabled"
                                      << QVariant(true);
}

void TestSettingsAccessors::valuesFromFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, accessor);
    QFETCH(QVariant, expected);
    QVERIFY(accessors().contains(accessor));

    // The file has to be complete before the accessor is called, as the expected value comes from
    // this text alone.
    UserSettingsFile::write(ini);
    QCOMPARE(accessors().value(accessor)(), expected);
}

void TestSettingsAccessors::changeSeenAtNextCall()
{
    QCOMPARE(jsonEncodingEnabled(), true);
    {
        // As the settings dialog writes it.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        // The QSettings object is destroyed at the end of this block, which writes any pending
        // change to the file.
        settings->setValue("DataTypes/Json", false);
    }
    QCOMPARE(jsonEncodingEnabled(), false);
    // The second change replaces the ini text as a whole. The false stored above must not linger,
    // and a key that was not there before must be found.
    UserSettingsFile::write("[DataTypes]\nJson=true\nDictionaryImport=1\n");
    QCOMPARE(jsonEncodingEnabled(), true);
    QCOMPARE(dictionaryImportRemoves(), true);
}

void TestSettingsAccessors::settingsFileLocation()
{
    // Relies on XDG_CONFIG_HOME being set; without it the expected path would start at the root
    // folder.
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + "/brennholt/quorvelle/quorvelle.ini";
    QCOMPARE(openUserSettings()->fileName(), expected);

    setTemplatesLastPath("/srv/templates/Größe");
    // Reading the raw file shows that the setter has brought the value to disk by the time it
    // returns. Only the group and the key are looked for in the bytes; the value with its
    // non-ASCII letters is checked by reading it back through the accessor, whatever form it has
    // in the file.
    QFile file(expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("[Templates]"), text.constData());
    QVERIFY2(text.contains("LastPath="), text.constData());
    // The leading "::" is needed: inside this class the plain name means the test method of the
    // same name, which hides the free function.
    QCOMPARE(::templatesLastPath(), QStringLiteral("/srv/templates/Größe"));
}

void TestSettingsAccessors::templateConfigPath_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("expected"); // "<program>" stands for the program folder

    QTest::newRow("no config file") << false << QByteArray() << "<program>/templates";
    // An absolute path is returned as it stands. Nothing here creates /opt/tpl, so the folder need
    // not exist.
    QTest::newRow("absolute default") << true << QByteArray("[TemplateSet]\nDefaultPath=/opt/tpl\n") << "/opt/tpl";
    QTest::newRow("relative default ignored") << true << QByteArray("[TemplateSet]\nDefaultPath=tpl/sets\n")
                                              << "<program>/templates";
    QTest::newRow("empty default ignored") << true << QByteArray("[TemplateSet]\nDefaultPath=\n")
                                           << "<program>/templates";
    QTest::newRow("key missing") << true << QByteArray("[TemplateSet]\nOther=/opt/tpl\n") << "<program>/templates";
    QTest::newRow("wrong group") << true << QByteArray("[Templates]\nDefaultPath=/opt/tpl\n")
                                 << "<program>/templates";
}

void TestSettingsAccessors::templateConfigPath()
{
    QFETCH(bool, withFile);
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);

    if (withFile) {
        makeFolder(m_programFolder + "/config");
        QFile file(m_programFolder + "/config/template_config.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile is closed and flushed when it goes out of scope at the end of this block,
        // before the accessor reads the file.
        file.write(ini);
    }
    // The program folder has a new name for each row, so the table can only hold a placeholder for
    // it.
    expected.replace("<program>", m_programFolder);
    QCOMPARE(::templateConfigPath(), expected);
}

void TestSettingsAccessors::templatesLastPath()
{
    // With no last path stored, the answer is the template config path, which without a config
    // file is "templates" in the program folder.
    QCOMPARE(::templatesLastPath(), ::templateConfigPath());
    QCOMPARE(::templatesLastPath(), m_programFolder + "/templates");

    setTemplatesLastPath("/home/user/sets");
    QCOMPARE(::templatesLastPath(), QStringLiteral("/home/user/sets"));

    // The program folder falls back to the executable's folder.
    setProgramFolder(QString());
    QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
    // The path stored above would win over the fallback, so it has to go before the executable's
    // folder can show in the result.
    UserSettingsFile::remove();
    QCOMPARE(::templatesLastPath(), QCoreApplication::applicationDirPath() + "/templates");
}

void TestSettingsAccessors::sdkFolders_data()
{
    // Paths are relative to the scratch folder; "-" as root leaves the
    // program-files variable unset.
    QTest::addColumn<QString>("root");
    // Entries that end in ".txt" are created as empty files, all others as folders.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("expected");

    QTest::newRow("setting names folder")
        << "-" << QStringList{"mine/cpp"} << QByteArray("[UASDKs]\nCpp=<scratch>/mine/cpp\n") << "zentrelSdkFolder"
        << "<scratch>/mine/cpp";
    // A setting is taken when its path exists, even if it names a file instead of a folder.
    QTest::newRow("setting names file")
        << "-" << QStringList{"mine/net.txt"} << QByteArray("[UASDKs]\nNet=<scratch>/mine/net.txt\n")
        << "vastrinSdkFolder" << "<scratch>/mine/net.txt";
    // The path in the setting does not exist, so it is passed over and the search under the root
    // decides.
    QTest::newRow("stale setting, candidate found")
        << "pf" << QStringList{"pf/Brennholt/ZentrelBundleEval"}
        << QByteArray("[UASDKs]\nCpp=<scratch>/gone\n") << "zentrelSdkFolder"
        << "<scratch>/pf/Brennholt/ZentrelBundleEval";
    // Both folders exist, so the order of the candidates decides. Together with the next row this
    // fixes it as source, then binary, then eval.
    QTest::newRow("first existing candidate wins")
        << "pf" << QStringList{"pf/Brennholt/ZentrelBundleBinary", "pf/Brennholt/ZentrelBundleEval"} << QByteArray()
        << "zentrelSdkFolder" << "<scratch>/pf/Brennholt/ZentrelBundleBinary";
    QTest::newRow("source before binary")
        << "pf" << QStringList{"pf/Brennholt/ZentrelBundleSource", "pf/Brennholt/ZentrelBundleBinary"}
        << QByteArray() << "zentrelSdkFolder" << "<scratch>/pf/Brennholt/ZentrelBundleSource";
    QTest::newRow("vastrin eval") << "pf" << QStringList{"pf/Brennholt/VastrinBundleEval"} << QByteArray()
                                  << "vastrinSdkFolder" << "<scratch>/pf/Brennholt/VastrinBundleEval";
    QTest::newRow("oblaro source") << "pf" << QStringList{"pf/Brennholt/OblaroBundleSource"} << QByteArray()
                                   << "oblaroSdkFolder" << "<scratch>/pf/Brennholt/OblaroBundleSource";
    QTest::newRow("kwendel eval") << "pf" << QStringList{"pf/Brennholt/KwendelEval"} << QByteArray()
                                  << "kwendelSdkFolder" << "<scratch>/pf/Brennholt/KwendelEval";
    QTest::newRow("other sdk's folder not taken")
        << "pf" << QStringList{"pf/Brennholt/KwendelEval"} << QByteArray() << "oblaroSdkFolder" << "";
    // The bundle lies directly under the root, one level above the place where candidates are
    // looked for.
    QTest::newRow("candidate outside Brennholt")
        << "pf" << QStringList{"pf/OblaroBundleEval"} << QByteArray() << "oblaroSdkFolder" << "";
    QTest::newRow("empty setting, candidate found")
        << "pf" << QStringList{"pf/Brennholt/KwendelSource"} << QByteArray("[UASDKs]\nHP=\n") << "kwendelSdkFolder"
        << "<scratch>/pf/Brennholt/KwendelSource";
    // The candidate folder is on disk, but with the variable unset there is no root that leads to
    // it, and the setting is stale as well.
    QTest::newRow("no root: none found")
        << "-" << QStringList{"pf/Brennholt/ZentrelBundleEval"} << QByteArray("[UASDKs]\nCpp=<scratch>/gone\n")
        << "zentrelSdkFolder" << "";
    // A variable that is empty counts as no root at all. The folder is created directly in the
    // scratch folder, and must not be found.
    QTest::newRow("empty root: none found")
        << "" << QStringList{"Brennholt/ZentrelBundleEval"} << QByteArray() << "zentrelSdkFolder" << "";
}

void TestSettingsAccessors::sdkFolders()
{
    QFETCH(QString, root);
    QFETCH(QStringList, existing);
    QFETCH(QByteArray, ini);
    QFETCH(QString, accessor);
    QFETCH(QString, expected);
    QVERIFY(accessors().contains(accessor));

    const QString scratch = m_scratch.path();
    for (const QString& path : existing) {
        const QString full = scratch + "/" + path;
        if (path.endsWith(".txt")) {
            // Opening a file for writing does not create its parent folder, so that has to come
            // first.
            makeFolder(QFileInfo(full).absolutePath());
            QFile file(full);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            makeFolder(full);
        }
    }
    // There are three cases: "-" keeps the variable unset, as init() left it; an empty root sets
    // it to an empty value; "pf" sets it to the "pf" folder inside the scratch folder.
    if (root != "-")
        qputenv(kProgramFilesVariable, root.isEmpty() ? QByteArray() : QFile::encodeName(scratch + "/" + root));
    // Without ini text no settings file is written, and init() has removed any earlier one. The
    // scratch path is known only at run time, so it replaces the placeholder here and in the
    // expected text.
    if (!ini.isEmpty())
        UserSettingsFile::write(ini.replace("<scratch>", QFile::encodeName(scratch)));
    expected.replace("<scratch>", scratch);

    QCOMPARE(accessors().value(accessor)().toString(), expected);
    if (root != "-" && !root.isEmpty())
        QCOMPARE(programFilesFolder(), scratch + "/" + root);
}

QUORVELLE_TEST_MAIN(TestSettingsAccessors)
#include "tst_settingsaccessors.moc"
