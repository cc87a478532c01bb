#pragma once

#include <QString>

// The absolute form of a path written in a template set: "($MODELS)/" and
// "($TEMPLATES)/" name the program folder's "models" and "templates" folders
// (never a template root moved by the configuration file); any other
// relative path is taken against the folder of basePath, the file naming it,
// each leading ".." going up one folder.
QString resolveTemplatePath(const QString& basePath, const QString& path);

// A folder that holds one version of a template set: "t" and digits only,
// case-sensitive (t1, t07; not T1, t1a).
bool isTemplateVersionFolder(const QString& name);
