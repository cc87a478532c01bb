#include "project/templatepath.h"

#include "core/values/settingsaccessors.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

QString resolveTemplatePath(const QString& basePath, const QString& path)
{
    if (!QDir::isRelativePath(path))
        return path;
    static const QString modelsMacro = QStringLiteral("($MODELS)/");
    static const QString templatesMacro = QStringLiteral("($TEMPLATES)/");
    if (path.startsWith(modelsMacro))
        return QDir::cleanPath(programFolder() + QStringLiteral("/models/") + path.mid(modelsMacro.size()));
    if (path.startsWith(templatesMacro))
        return QDir::cleanPath(programFolder() + QStringLiteral("/templates/") + path.mid(templatesMacro.size()));

    QStringList base = basePath.split(QLatin1Char('/'));
    base.removeLast();
    QStringList parts = path.split(QLatin1Char('/'));
    // The empty first part of an absolute base is its root, above which
    // there is nothing: dropping it would make the answer a path against the
    // working folder.
    const bool absolute = !base.isEmpty() && base.first().isEmpty();
    while (!parts.isEmpty() && parts.first() == QLatin1String("..")) {
        if (base.size() > (absolute ? 1 : 0))
            base.removeLast();
        else if (!absolute)
            break;
        parts.removeFirst();
    }
    return QDir::cleanPath((base + parts).join(QLatin1Char('/')));
}

bool isTemplateVersionFolder(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("\\At\\d\\d*\\z"));
    return pattern.match(name).hasMatch();
}
