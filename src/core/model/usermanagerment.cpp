/*
 * Keeps two lists of names, users and groups, and keeps the numbers stored in access information
 * in step with them. A number is a list position plus one, so removing a name shifts all later
 * ones. removeNumber therefore shortens the list first and then emits userDeleted, whose slot
 * rewrites the access information of nodes and namespaces and marks the changed namespaces
 * modified. The used-number queries go the other way, collecting numbers from a namespace's nodes
 * and turning them into names.
 */
#include "core/model/usermanagerment.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/settingsaccessors.h"


#include <set>

namespace {

UserManagerment* s_users = nullptr;
UserManagerment* s_groups = nullptr;

enum class Kind { Users, Groups };

// Entries of the removed number become 0 (nobody), higher numbers move down.
bool renumberEntries(QList<AssignedPermissions>& entries, quint16 removed)
{
    bool changed = false;
    // Example: with 2 removed, entries 1, 2, 3 become 1, 0, 2. An entry of 0 stays 0, because
    // removed is at least 1.
    for (AssignedPermissions& entry : entries) {
        if (entry.id() == removed) {
            entry.setId(0);
            changed = true;
        } else if (entry.id() > removed) {
            entry.setId(entry.id() - 1);
            changed = true;
        }
    }
    return changed;
}

// Answers whether the access information changed.
bool renumber(NodeAccessInfo& info, Kind kind, quint16 removed)
{
    if (info.isNull())
        return false;
    QList<AssignedPermissions> entries = kind == Kind::Users ? info.userPermissions() : info.groupPermissions();
    // Unchanged entries are not written back, so the caller leaves the node and its namespace
    // alone.
    if (!renumberEntries(entries, removed))
        return false;
    if (kind == Kind::Users)
        info.setUserPermissions(entries);
    else
        info.setGroupPermissions(entries);
    return true;
}

// Renumbers the access information of every node and the default access
// information of every namespace, and marks each namespace whose numbers
// changed modified: its stored file would name the wrong users otherwise.
void renumberAfterRemoval(Kind kind, quint16 removed)
{
    // A set, so that a namespace with many changed nodes is marked once, after all the numbers are
    // settled.
    std::set<quint16> touched;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        NodeAccessInfo info = node->nodeAccessInfo();
        if (renumber(info, kind, removed)) {
            node->setNodeAccessInfo(info);
            touched.insert(node->nodeId().namespaceIndex());
        }
    }
    // Held as a copy, so that setting a default inside the loop does not disturb the iteration.
    const QMap<quint16, NodeAccessInfo> defaults = defaultNodeAccessInfos();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        NodeAccessInfo info = it.value();
        if (renumber(info, kind, removed)) {
            setDefaultNodeAccessInfo(it.key(), info);
            touched.insert(it.key());
        }
    }
    for (quint16 ns : touched)
        ModifiedNamespaces::instance()->setModified(ns);
}

QList<quint16> usedIds(quint16 ns, Kind kind)
{
    const int count = (kind == Kind::Users ? UserManagerment::users() : UserManagerment::groups())->names().size();
    std::set<quint16> used;
    int namedSeen = 0; // numbers 1..count seen so far
    const NodeRegistry& registry = nodeRegistry();
    // The nodes of one namespace form one run in key order.
    for (auto it = registry.lowerBound(UaNodeId(quint32(0), ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        const RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        const NodeAccessInfo info = node->nodeAccessInfo();
        if (info.isNull())
            continue;
        const QList<AssignedPermissions> entries =
            kind == Kind::Users ? info.userPermissions() : info.groupPermissions();
        for (const AssignedPermissions& entry : entries) {
            // insert reports whether the number is new, so one used by many nodes is counted once.
            // Numbers outside 1..count are collected but not counted, as they stand for no name.
            if (used.insert(entry.id()).second && entry.id() >= 1 && entry.id() <= count)
                ++namedSeen;
        }
        // No further name can turn up once every one has been seen.
        if (count > 0 && namedSeen == count)
            break;
    }
    // The set's order makes the result ascending.
    return QList<quint16>(used.begin(), used.end());
}

} // namespace

UserManagerment* UserManagerment::users()
{
    if (!s_users) {
        s_users = new UserManagerment;
        // The object listens to its own signal. Connected before anyone else can get the instance,
        // this slot runs ahead of other direct connections, which then see access information
        // already renumbered.
        connect(s_users, &UserManagerment::userDeleted, s_users,
                &UserManagerment::sltUpdateNodeAccessInfoUsersAfterDeletingUser);
    }
    return s_users;
}

UserManagerment* UserManagerment::groups()
{
    if (!s_groups) {
        s_groups = new UserManagerment;
        connect(s_groups, &UserManagerment::userDeleted, s_groups,
                &UserManagerment::sltUpdateNodeAccessInfoUsersAfterDeletingGroup);
        // The leading :: picks the free function that answers whether the roles are wanted; the
        // member of the same name would hide it. Users get no default names.
        if (::addDefaultRoles())
            s_groups->addDefaultRoles();
    }
    return s_groups;
}

// Pointers obtained earlier from users() or groups() dangle after this. The next call to either
// creates a new list, with groups() asking about the default roles again.
void UserManagerment::deleteInstances()
{
    delete s_users;
    s_users = nullptr;
    delete s_groups;
    s_groups = nullptr;
}

quint16 UserManagerment::add(const QString& name)
{
    // A name already present gives back its number and emits nothing. The call also makes the
    // index valid, so the insert below can extend it instead of having it rebuilt.
    const quint16 existing = id(name);
    if (existing)
        return existing;
    m_names.append(name);
    m_index.insert(name, int(m_names.size() - 1));
    emit userRenamedOrAdded();
    // The new size is the new number: a third name sits at position 2 and gets number 3.
    return quint16(m_names.size());
}

void UserManagerment::addDefaultRoles()
{
    for (const char* role : {"Administrator", "SecurityAdmin", "ConfigurationAdmin", "Operator", "Observer"})
        add(QLatin1String(role));
}

quint16 UserManagerment::id(const QString& name) const
{
    if (!m_indexValid) {
        m_index.clear();
        // Backwards, so that the first of equal names is kept.
        for (int i = int(m_names.size()) - 1; i >= 0; --i)
            m_index[m_names.at(i)] = i;
        m_indexValid = true;
    }
    // A missing name gives -1 + 1 = 0, the number that names nobody; position 2 gives 3.
    return quint16(m_index.value(name, -1) + 1);
}

QString UserManagerment::name(quint16 number) const
{
    if (number == 0 || number > m_names.size())
        return QString();
    return m_names.at(number - 1);
}

QStringList UserManagerment::names() const
{
    return m_names;
}

// Numbers that name nobody are left out, so the result can be shorter than the input: with three
// names, 0, 2, 7 gives just the second name.
QStringList UserManagerment::namesOfIds(const QList<quint16>& numbers) const
{
    QStringList result;
    for (quint16 number : numbers) {
        if (number != 0 && number <= m_names.size())
            result.append(m_names.at(number - 1));
    }
    return result;
}

int UserManagerment::remove(const QString& name)
{
    const quint16 number = id(name);
    if (!number)
        return -1;
    removeNumber(number);
    return 0;
}

bool UserManagerment::rename(const QString& oldName, const QString& newName)
{
    // If several entries have the old name, the first one is renamed.
    const quint16 number = id(oldName);
    return number && renameNumber(number, newName);
}

bool UserManagerment::renameNumber(quint16 number, const QString& newName)
{
    if (number == 0 || number > m_names.size())
        return false;
    // The new name is not compared with the others, so equal names can arise; id() then answers
    // with the first. The numbers stay the same, so no access information has to change.
    m_names[number - 1] = newName;
    m_indexValid = false;
    emit userRenamedOrAdded();
    return true;
}

bool UserManagerment::removeNumber(quint16 number)
{
    if (number == 0 || number > m_names.size())
        return false;
    m_names.removeAt(number - 1);
    // Positions after the removed one have shifted. Cleared before the signal, so that a slot
    // looking up a name gets the new number.
    m_indexValid = false;
    // Carries the number the name had before the removal, which the slots compare with the stored
    // entries.
    emit userDeleted(number);
    return true;
}

void UserManagerment::sltUpdateNodeAccessInfoUsersAfterDeletingUser(quint16 removed)
{
    renumberAfterRemoval(Kind::Users, removed);
}

void UserManagerment::sltUpdateNodeAccessInfoUsersAfterDeletingGroup(quint16 removed)
{
    renumberAfterRemoval(Kind::Groups, removed);
}

QList<quint16> usedUserIds(quint16 ns)
{
    return usedIds(ns, Kind::Users);
}

QList<quint16> usedGroupIds(quint16 ns)
{
    return usedIds(ns, Kind::Groups);
}

QStringList usedUserNames(quint16 ns)
{
    // The names come in the order of their numbers, not alphabetically.
    return UserManagerment::users()->namesOfIds(usedUserIds(ns));
}

QStringList usedGroupNames(quint16 ns)
{
    return UserManagerment::groups()->namesOfIds(usedGroupIds(ns));
}
