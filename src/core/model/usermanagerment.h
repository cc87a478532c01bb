#pragma once

#include <QList>
#include <QHash>
#include <QObject>
#include <QStringList>

// The names of the users (or groups) that access information refers to by
// number: number n is entry n - 1, 0 names nobody. Two singletons: users()
// and groups(). Removing a name renumbers every node's access information and
// every namespace's default access information.
class UserManagerment : public QObject
{
    Q_OBJECT
public:
    static UserManagerment* users();
    static UserManagerment* groups();
    static void deleteInstances();

    quint16 add(const QString& name);
    void addDefaultRoles();
    quint16 id(const QString& name) const;
    QString name(quint16 number) const;
    QStringList names() const;
    QStringList namesOfIds(const QList<quint16>& numbers) const;
    // -1 when the name is not in the list, else 0.
    int remove(const QString& name);
    bool rename(const QString& oldName, const QString& newName);
    // By number, so that names may trade places; false for a number that
    // names nobody.
    bool renameNumber(quint16 number, const QString& newName);
    bool removeNumber(quint16 number);

signals:
    void userRenamedOrAdded();
    // Higher numbers have moved down by one.
    void userDeleted(quint16 number);

private slots:
    void sltUpdateNodeAccessInfoUsersAfterDeletingUser(quint16 removed);
    void sltUpdateNodeAccessInfoUsersAfterDeletingGroup(quint16 removed);

private:
    UserManagerment() = default;
    ~UserManagerment() override = default;

    QStringList m_names;
    // Name to the position of its first entry, built again on first use
    // after a rename or removal: adding many names stays linear.
    mutable QHash<QString, int> m_index;
    mutable bool m_indexValid = false;
};

// The distinct user (group) numbers used by the access information of the
// nodes of namespace ns, ascending.
QList<quint16> usedUserIds(quint16 ns);
QList<quint16> usedGroupIds(quint16 ns);
QStringList usedUserNames(quint16 ns);
QStringList usedGroupNames(quint16 ns);
