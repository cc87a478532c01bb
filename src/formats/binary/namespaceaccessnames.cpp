/*
 * Gathers the user and group names that a namespace's access information uses, node names first,
 * then the default names not listed yet.
 */
#include "formats/binary/namespaceaccessnames.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/usermanagerment.h"

namespace {

QStringList withoutEmpty(const QStringList& names)
{
    QStringList result;
    for (const QString& name : names) {
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

} // namespace

// The growing list itself is searched, so repeats within `more` are dropped too: a list of a with
// b, a, b becomes a, b.
void appendMissing(QStringList& list, const QStringList& more)
{
    for (const QString& name : more) {
        if (!list.contains(name, Qt::CaseSensitive))
            list.append(name);
    }
}

QStringList usersOfNamespace(quint16 ns, bool withNodes)
{
    // Without a name to find, the walk over the namespace's nodes is spared.
    if (UserManagerment::users()->names().isEmpty())
        return QStringList();
    // Only the default names are checked for repeats here; the names from the nodes are taken in
    // the order given.
    QStringList names = withNodes ? withoutEmpty(usedUserNames(ns)) : QStringList();
    appendMissing(names, withoutEmpty(defaultUserNames(ns)));
    return names;
}

QStringList groupsOfNamespace(quint16 ns, bool withNodes)
{
    if (UserManagerment::groups()->names().isEmpty())
        return QStringList();
    QStringList names = withNodes ? withoutEmpty(usedGroupNames(ns)) : QStringList();
    appendMissing(names, withoutEmpty(defaultGroupNames(ns)));
    return names;
}
