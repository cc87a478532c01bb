#include "core/values/namespacetable.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace {

QStringList& table()
{
    static QStringList namespaces;
    return namespaces;
}

struct Observers
{
    int nextHandle = 1;
    QList<QPair<int, NamespaceTableObserver>> list;
};

Observers& observers()
{
    static Observers o;
    return o;
}

void tell(NamespaceTableChange change, quint16 index)
{
    // A copy, so an observer may register or unregister while being told.
    const auto list = observers().list;
    for (const auto& entry : list) {
        if (entry.second)
            entry.second(change, index);
    }
}

} // namespace

int namespaceIndex(const QString& uri)
{
    return table().indexOf(uri);
}

int namespaceCount()
{
    return table().size();
}

QString namespaceUri(quint16 index)
{
    return table().value(index);
}

int addNamespace(const QString& uri)
{
    table().append(uri);
    const int index = table().size() - 1;
    tell(NamespaceTableChange::Appended, quint16(index));
    return index;
}

bool insertNamespace(quint16 index, const QString& uri)
{
    if (table().contains(uri) || index > table().size())
        return false;
    table().insert(index, uri);
    tell(NamespaceTableChange::Inserted, index);
    return true;
}

void setNamespaceUri(quint16 index, const QString& uri)
{
    // Callers pass loaded namespaces; an index past the end is ignored.
    if (index < table().size())
        table()[index] = uri;
}

void removeNamespace(const QString& uri)
{
    const int index = namespaceIndex(uri);
    if (index < 0)
        return;
    tell(NamespaceTableChange::Removed, quint16(index));
    // Looked up again: an observer may have changed the table.
    const int again = namespaceIndex(uri);
    if (again >= 0)
        table().removeAt(again);
}

void clearNamespaces()
{
    table().clear();
    tell(NamespaceTableChange::Cleared, 0);
}

QString typesSchemaNamespace(quint16 index)
{
    if (index == 0)
        return QStringLiteral("http://opcfoundation.org/UA/2008/02/Types.xsd");
    QString uri = namespaceUri(index);
    if (uri.endsWith(QLatin1Char('/')))
        uri.chop(1);
    return uri + QStringLiteral("/Types.xsd");
}

int addNamespaceTableObserver(NamespaceTableObserver observer)
{
    Observers& o = observers();
    const int handle = o.nextHandle++;
    o.list.append(qMakePair(handle, std::move(observer)));
    return handle;
}

void removeNamespaceTableObserver(int handle)
{
    auto& list = observers().list;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).first == handle) {
            list.removeAt(i);
            return;
        }
    }
}
