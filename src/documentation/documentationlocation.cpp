/*
 * Reads the folder from the user settings on each call and ends it with a slash, so that a caller
 * can append a file name directly.
 */
#include "documentation/documentationlocation.h"

#include "core/values/settingsaccessors.h"

#include <QSettings>

QString documentationNs0Location()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("DocumentationNs0"));
    QString location = settings->value(QStringLiteral("Location"), programFolder() + QStringLiteral("/../../opc_doc/"))
                           .toString();
    settings->endGroup();
    if (!location.endsWith(QLatin1Char('/')))
        location += QLatin1Char('/');
    return location;
}
