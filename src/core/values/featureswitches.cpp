#include "core/values/featureswitches.h"

#include "core/values/settingsaccessors.h"

bool featureSwitch(const QString& group, const QString& key, bool defaultValue)
{
    return settingsBool(group, key, defaultValue);
}

bool multipleNamespacesImportEnabled()
{
    return featureSwitch(QStringLiteral("MultipleNamespaces"), QStringLiteral("ImportEnabled"), false);
}

bool multipleNamespacesExportEnabled()
{
    return featureSwitch(QStringLiteral("MultipleNamespaces"), QStringLiteral("ExportEnabled"), false);
}

bool nodeAccessInfoEnabled()
{
    return nodeAccessInfoAvailable()
        && featureSwitch(QStringLiteral("NodeAccessInfo"), QStringLiteral("Enabled"), false);
}

bool simpleExtensionsViewEnabled()
{
    return simpleExtensionsViewAvailable()
        && featureSwitch(QStringLiteral("SimpleExtensionsView"), QStringLiteral("Enabled"), false);
}

bool documentationEnabled()
{
    return documentationAvailable()
        && featureSwitch(QStringLiteral("Documentation"), QStringLiteral("Enabled"), false);
}

bool documentationMarkdown()
{
    return documentationAvailable()
        && featureSwitch(QStringLiteral("Documentation"), QStringLiteral("Markdown"), true);
}

bool documentationCodegenerationDisabled()
{
    if (!documentationAvailable())
        return true;
    return featureSwitch(QStringLiteral("Documentation"), QStringLiteral("DisableCodegeneration"), false);
}

bool nodeAccessInfoAvailable()
{
    return true;
}

bool simpleExtensionsViewAvailable()
{
    return true;
}

bool documentationAvailable()
{
    return true;
}

bool htmlExporterAvailable()
{
    return false;
}

bool projectMenuAction7Available()
{
    return true;
}

bool projectMenuAction9Available()
{
    return true;
}

bool treeViewMenuFeatureAvailable()
{
    return true;
}
