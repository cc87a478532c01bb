#pragma once

#include <QMap>
#include <QString>

// What the HTML documentation export writes and where: the folder, the root
// page's file name and title, the prefix of the model's pages, and the
// prefixes under which other models' pages are linked, by namespace URI.
struct HtmlExportSettings
{
    QString location;
    QString rootFileName;
    QString title;
    QString subpagePrefix;
    QMap<QString, QString> namespacePrefixes;
};
