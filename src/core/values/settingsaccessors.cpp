/*
 * Reads and writes single user settings and works out the folders that hold templates and SDKs.
 * The int and bool accessors go through settingsValue(), which opens the settings, reads one key
 * inside its group and drops the object again. The folder functions combine such values with the
 * program folder, an ini file below it and an environment variable. The program folder override is
 * the one piece of state kept here between calls.
 */
#include "core/values/settingsaccessors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Empty means that no override is set.
QString g_programFolder;

QVariant settingsValue(const QString& group, const QString& key, const QVariant& defaultValue)
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(group);
    const QVariant value = settings->value(key, defaultValue);
    settings->endGroup();
    return value;
}

int settingsInt(const QString& group, const QString& key, int defaultValue)
{
    // The default stands in for a missing key alone: a stored text that is no number, such as
    // "abc", converts to 0 whatever defaultValue is.
    return settingsValue(group, key, defaultValue).toInt();
}

} // namespace

std::unique_ptr<QSettings> openUserSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("brennholt/quorvelle"),
                                       QStringLiteral("quorvelle"));
}

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    // Needs an existing QCoreApplication; without one Qt warns and gives an empty string.
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

QString programFilesFolder()
{
    const QString root = qEnvironmentVariable("ProgramFiles(x86)");
    return QDir::fromNativeSeparators(root);
}

QString templateConfigPath()
{
    QString result = programFolder() + QStringLiteral("/templates");
    const QString configFile = programFolder() + QStringLiteral("/config/template_config.ini");
    if (QFileInfo::exists(configFile)) {
        QSettings config(configFile, QSettings::IniFormat);
        config.beginGroup(QStringLiteral("TemplateSet"));
        if (config.contains(QStringLiteral("DefaultPath"))) {
            const QString path = config.value(QStringLiteral("DefaultPath")).toString();
            // A relative path is ignored, as it would depend on the current directory:
            // "custom/templates" leaves the result at the program folder's "templates".
            if (!QDir::isRelativePath(path))
                result = path;
        }
        config.endGroup();
    }
    return result;
}

QString templatesLastPath()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("Templates"));
    const QString key = QStringLiteral("LastPath");
    // contains() tells a missing key from one stored as an empty string: the empty path is
    // returned as it is, and the missing key falls back to the template root.
    const QString result = settings->contains(key) ? settings->value(key).toString() : templateConfigPath();
    settings->endGroup();
    return result;
}

void setTemplatesLastPath(const QString& path)
{
    // The destructor of QSettings flushes pending changes, so the new path is handed on when this
    // object goes out of scope.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("Templates"));
    settings->setValue(QStringLiteral("LastPath"), path);
    settings->endGroup();
}

bool settingsBool(const QString& group, const QString& key, const QVariant& defaultValue)
{
    // For text from the INI file, an empty string, "0" and "false" in any letter case give false;
    // other text gives true.
    return settingsValue(group, key, defaultValue).toBool();
}

int nodeAccessInfoMode()
{
    return settingsInt(QStringLiteral("NodeAccessInfo"), QStringLiteral("Mode"), 0);
}

bool addDefaultRoles()
{
    return settingsBool(QStringLiteral("NodeAccessInfo"), QStringLiteral("AddDefaultRoles"), true);
}

int typeNameCheckType()
{
    return settingsInt(QStringLiteral("TypeNameCheck"), QStringLiteral("Type"), 0);
}

bool disableDictionaryNames()
{
    return settingsBool(QStringLiteral("UpdateModelOnImport"), QStringLiteral("DisableDictionaryNames"), false);
}

bool nodeIdEditable()
{
    return settingsBool(QStringLiteral("NodeDocument"), QStringLiteral("NodeIdEditable"), false);
}

bool encodingIdsEditable()
{
    return settingsBool(QStringLiteral("NodeDocument"), QStringLiteral("EncodingIdsEditable"), false);
}

bool jsonEncodingEnabled()
{
    return settingsBool(QStringLiteral("DataTypes"), QStringLiteral("Json"), true);
}

bool dictionaryNewEnabled()
{
    return settingsBool(QStringLiteral("DataTypes"), QStringLiteral("DictionaryNew"), true);
}

bool dictionaryImportRemoves()
{
    return settingsInt(QStringLiteral("DataTypes"), QStringLiteral("DictionaryImport"), 0) == 1;
}

bool accessLevelExExportEnabled()
{
    // The key is worded as a switch-off, hence the negation: a missing key reads as false and the
    // export stays on.
    return !settingsBool(QStringLiteral("XmlExport"), QStringLiteral("DisableAccessLevelEx"), false);
}

bool exportUserAccessLevel()
{
    return settingsBool(QStringLiteral("XmlExport"), QStringLiteral("UserAccessLevel"), false);
}

bool disableClearInvalidValues()
{
    return settingsBool(QStringLiteral("Import"), QStringLiteral("DisableClearInvalidValues"), false);
}

QString sdkInstallFolder(const QString& key, const QStringList& candidates)
{
    // The invalid default turns a missing key into an empty string, which the next test takes as
    // not configured.
    const QString configured = settingsValue(QStringLiteral("UASDKs"), key, QVariant()).toString();
    // A configured path that is gone does not end the search; the candidates are tried next.
    if (!configured.isEmpty() && QFileInfo::exists(configured))
        return configured;

    // Without a configured root there is nothing to look below; a root-level
    // "/Brennholt" is not an installation place on this system.
    const QString root = programFilesFolder();
    if (root.isEmpty())
        return QString();
    const QString base = QStringLiteral("%1/Brennholt").arg(root);
    // The order of the candidates is their rank: with both "KwendelSource" and "KwendelEval"
    // installed, the first is returned.
    for (const QString& candidate : candidates) {
        const QString folder = QStringLiteral("%1/%2").arg(base, candidate);
        if (QFileInfo::exists(folder))
            return folder;
    }
    return QString();
}

QString zentrelSdkFolder()
{
    return sdkInstallFolder(QStringLiteral("Cpp"),
                            {QStringLiteral("ZentrelBundleSource"), QStringLiteral("ZentrelBundleBinary"),
                             QStringLiteral("ZentrelBundleEval")});
}

QString vastrinSdkFolder()
{
    return sdkInstallFolder(QStringLiteral("Net"),
                            {QStringLiteral("VastrinBundleBinary"), QStringLiteral("VastrinBundleEval")});
}

QString oblaroSdkFolder()
{
    return sdkInstallFolder(QStringLiteral("AnsiC"),
                            {QStringLiteral("OblaroBundleSource"), QStringLiteral("OblaroBundleEval")});
}

QString kwendelSdkFolder()
{
    return sdkInstallFolder(QStringLiteral("HP"), {QStringLiteral("KwendelSource"), QStringLiteral("KwendelEval")});
}
