#include "core/values/namespacetable.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

namespace {

struct Table
{
    QStringList uris;
    // URI -> its first position: a file naming thousands of namespaces
    // looks each up, and a scan per look-up made that quadratic. Rebuilt on
    // the next look-up after entries moved.
    QHash<QString, int> firstIndex;
    bool indexed = true;

    int indexOf(const QString& uri)
    {
        if (!indexed) {
            firstIndex.clear();
            firstIndex.reserve(uris.size());
            // Backwards, so that the first of equal entries stays.
            for (int i = int(uris.size()) - 1; i >= 0; --i)
                firstIndex.insert(uris.at(i), i);
            indexed = true;
        }
        return firstIndex.value(uri, -1);
    }
    void append(const QString& uri)
    {
        uris.append(uri);
        if (indexed && !firstIndex.contains(uri))
            firstIndex.insert(uri, int(uris.size() - 1));
    }
    void removeAt(int index)
    {
        const QString uri = uris.takeAt(index);
        if (index < uris.size())
            indexed = false;
        else if (indexed && firstIndex.value(uri, -1) == index)
            firstIndex.remove(uri);
    }
};

Table& table()
{
    static Table namespaces;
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
    return int(table().uris.size());
}

QString namespaceUri(quint16 index)
{
    return table().uris.value(index);
}

int addNamespace(const QString& uri)
{
    Table& t = table();
    if (t.uris.size() >= maxNamespaceCount)
        return -1;
    t.append(uri);
    const int index = int(t.uris.size() - 1);
    tell(NamespaceTableChange::Appended, quint16(index));
    return index;
}

bool insertNamespace(quint16 index, const QString& uri)
{
    Table& t = table();
    if (t.indexOf(uri) >= 0 || index > t.uris.size() || t.uris.size() >= maxNamespaceCount)
        return false;
    if (index == t.uris.size()) {
        t.append(uri);
    } else {
        t.uris.insert(index, uri);
        t.indexed = false;
    }
    tell(NamespaceTableChange::Inserted, index);
    return true;
}

void setNamespaceUri(quint16 index, const QString& uri)
{
    // Callers pass loaded namespaces; an index past the end is ignored.
    Table& t = table();
    if (index < t.uris.size()) {
        t.uris[index] = uri;
        t.indexed = false;
    }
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
    Table& t = table();
    t.uris.clear();
    t.firstIndex.clear();
    t.indexed = true;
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
