#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

// Accessors of single per-user settings. Each call opens the settings itself,
// so a value written elsewhere (the settings dialog) is seen at the next call;
// nothing is cached. A missing key gives the accessor's default.

// The per-user settings: INI format, user scope, organisation
// "brennholt/quorvelle", application "quorvelle" (on Linux below the XDG
// config folder).
std::unique_ptr<QSettings> openUserSettings();

// The folder that holds "templates" and "config": the executable's folder
// unless a test has set another one.
QString programFolder();
// An empty folder goes back to the executable's folder.
void setProgramFolder(const QString& folder);

// The root below which SDKs are installed (the "ProgramFiles(x86)"
// environment variable, with "/" separators); empty when it is not set, in
// which case no candidate SDK folder is looked for.
QString programFilesFolder();

// The default template root: the program folder's "templates", unless
// "config/template_config.ini" there names an absolute TemplateSet/DefaultPath.
QString templateConfigPath();
QString templatesLastPath();
void setTemplatesLastPath(const QString& path);

// The generic reader behind the boolean accessors.
bool settingsBool(const QString& group, const QString& key, const QVariant& defaultValue);

int nodeAccessInfoMode();
bool addDefaultRoles();
// 0: against the document's namespace, 1: against all namespaces, 2: no check.
int typeNameCheckType();
bool disableDictionaryNames();
bool nodeIdEditable();
bool encodingIdsEditable();
bool jsonEncodingEnabled();
bool dictionaryNewEnabled();
// Only the value 1 removes the dictionaries of an imported model.
bool dictionaryImportRemoves();
// True unless XmlExport/DisableAccessLevelEx is set.
bool accessLevelExExportEnabled();
bool exportUserAccessLevel();
bool disableClearInvalidValues();

// The UASDKs setting of the key when it names something that exists, else the
// first existing candidate below programFilesFolder() + "/Brennholt", else "".
QString sdkInstallFolder(const QString& key, const QStringList& candidates);
QString zentrelSdkFolder();
QString vastrinSdkFolder();
QString oblaroSdkFolder();
QString kwendelSdkFolder();
