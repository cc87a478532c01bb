#pragma once

#include <QString>

// The absolute form of a path written in a template set: "($MODELS)/" and
// "($TEMPLATES)/" name the program folder's "models" and "templates" folders
// (never a template root moved by the configuration file); any other
// relative path is taken against the folder of basePath, the file naming it,
// each leading ".." going up one folder.
QString resolveTemplatePath(const QString& basePath, const QString& path);
