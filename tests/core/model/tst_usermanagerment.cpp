/*
 * Checks the lists of user and group names, in which a name's number is its place counted from 1,
 * and what happens to stored numbers when a name goes. Removing a name lowers the higher numbers
 * by one and turns the removed number into 0, in the access info of nodes and in the defaults of
 * namespaces, and marks just the namespaces that changed as modified. Further cases collect the
 * numbers used in a namespace. init and cleanup drop settings, lists, nodes and namespaces,
 * because the cases share them.
 */
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uaobject.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"

#include "usersettingsfile.h"

#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QList<quint16> idsOf(const QList<AssignedPermissions>& entries)
{
    QList<quint16> ids;
    for (const AssignedPermissions& entry : entries)
        ids << entry.id();
    return ids;
}

NodeAccessInfo withUsers(const QList<quint16>& ids)
{
    // The permissions are made from the number, 0x102 for number 2, so that an entry can still be
    // told after it was renumbered.
    NodeAccessInfo info;
    QList<AssignedPermissions> entries;
    for (quint16 id : ids)
        entries << AssignedPermissions(0x100 + id, id);
    info.setUserPermissions(entries);
    return info;
}

NodeAccessInfo withGroups(const QList<quint16>& ids)
{
    NodeAccessInfo info;
    QList<AssignedPermissions> entries;
    for (quint16 id : ids)
        entries << AssignedPermissions(0x100 + id, id);
    info.setGroupPermissions(entries);
    return info;
}

RoDidiNode* nodeWith(quint32 number, quint16 ns, const NodeAccessInfo& info)
{
    // The node is not deleted by the cases; clearInformationModel in cleanup does away with it.
    auto* node = new UaObject(UaNodeId(number, ns));
    node->setNodeAccessInfo(info);
    return node;
}

} // namespace

class TestUserManagerment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultRoles_data();
    void defaultRoles();
    void namesAndNumbers();
    void removeAndRename();
    void byNumber();
    void removingRenumbersNodes_data();
    void removingRenumbersNodes();
    void removingRenumbersDefaults();
    void usedIds();
};

void TestUserManagerment::initTestCase()
{
    // Runs before init, which removes the settings file, and before defaultRoles, which writes it.
    QVERIFY(UserSettingsFile::isolate());
}

void TestUserManagerment::init()
{
    UserSettingsFile::remove();
    ModifiedNamespaces::deleteInstance();
    clearNamespaces();
    // Made before the namespaces are added; the count of 4 below shows that it has taken note of
    // them.
    ModifiedNamespaces::instance();
    for (const char* uri : {"http://opcfoundation.org/UA/", "urn:one", "urn:two", "urn:three"})
        addNamespace(uri);
    QCOMPARE(ModifiedNamespaces::instance()->count(), 4);
}

void TestUserManagerment::cleanup()
{
    clearInformationModel();
    UserManagerment::deleteInstances();
    clearModelExtensionsAndDefaultAccessInfo();
    ModifiedNamespaces::deleteInstance();
}

void TestUserManagerment::defaultRoles_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("groups");
    const QStringList roles{"Administrator", "SecurityAdmin", "ConfigurationAdmin", "Operator", "Observer"};
    // No entry in the settings has the same effect as true.
    QTest::newRow("no setting") << QByteArray() << roles;
    QTest::newRow("true") << QByteArray("[NodeAccessInfo]\nAddDefaultRoles=true\n") << roles;
    QTest::newRow("false") << QByteArray("[NodeAccessInfo]\nAddDefaultRoles=false\n") << QStringList();
}

void TestUserManagerment::defaultRoles()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, groups);
    // Written before the first call of groups(), which is when the default roles go into the list.
    if (!settings.isEmpty())
        UserSettingsFile::write(settings);
    QCOMPARE(UserManagerment::groups()->names(), groups);
    QVERIFY(UserManagerment::users()->names().isEmpty());
    if (!groups.isEmpty())
        QCOMPARE(UserManagerment::groups()->id("Operator"), quint16(4));

    // Closing a project forgets the lists; the next use starts afresh.
    UserManagerment::groups()->add("Extra");
    UserManagerment::deleteInstances();
    QCOMPARE(UserManagerment::groups()->names(), groups);
}

void TestUserManagerment::namesAndNumbers()
{
    UserManagerment* users = UserManagerment::users();
    QSignalSpy changed(users, &UserManagerment::userRenamedOrAdded);
    QCOMPARE(users->add("alice"), quint16(1));
    QCOMPARE(users->add("bob"), quint16(2));
    QCOMPARE(changed.count(), 2);
    // A known name gives its number again, without a signal.
    QCOMPARE(users->add("alice"), quint16(1));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(users->add("Alice"), quint16(3)); // names are case-sensitive

    QCOMPARE(users->id("bob"), quint16(2));
    QCOMPARE(users->id("carol"), quint16(0));
    QCOMPARE(users->name(0), QString());
    QCOMPARE(users->name(3), QString("Alice"));
    QCOMPARE(users->name(4), QString());
    // Numbers without a name, here 0 and 9, are left out; order and repeats stay.
    QCOMPARE(users->namesOfIds({2, 0, 9, 1, 2}), (QStringList{"bob", "alice", "bob"}));
}

void TestUserManagerment::removeAndRename()
{
    UserManagerment* users = UserManagerment::users();
    users->add("a");
    users->add("b");
    QSignalSpy deleted(users, &UserManagerment::userDeleted);
    QSignalSpy changed(users, &UserManagerment::userRenamedOrAdded);
    // remove tells an unknown name by -1 and success by 0, so its result must not be read as a
    // bool.
    QCOMPARE(users->remove("x"), -1);
    QVERIFY(!users->rename("x", "y"));
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(changed.count(), 0);

    QVERIFY(users->rename("a", "b")); // the new name is not checked
    QCOMPARE(changed.count(), 1);
    QCOMPARE(users->names(), (QStringList{"b", "b"}));
    // With two equal names the first goes, and the signal carries number 1, the one it had.
    QCOMPARE(users->remove("b"), 0);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).value<quint16>(), quint16(1));
    QCOMPARE(users->names(), QStringList{"b"});
}

// Names that trade places keep their numbers; the lookups follow.
void TestUserManagerment::byNumber()
{
    UserManagerment* users = UserManagerment::users();
    for (const char* name : {"a", "b", "c"})
        users->add(name);
    QSignalSpy deleted(users, &UserManagerment::userDeleted);
    // Valid numbers run from 1 to 3 here; 0 and 4 are refused.
    QVERIFY(!users->renameNumber(0, "x"));
    QVERIFY(!users->renameNumber(4, "x"));
    QVERIFY(!users->removeNumber(4));
    // Between the two calls the list is b, b, c; names may be equal for a while, which lets a and
    // b trade places without a third name.
    QVERIFY(users->renameNumber(1, "b"));
    QVERIFY(users->renameNumber(2, "a"));
    QCOMPARE(users->names(), (QStringList{"b", "a", "c"}));
    QCOMPARE(users->id("a"), quint16(2));
    QCOMPARE(users->id("b"), quint16(1));
    // Equal names for a while: the first one answers.
    QVERIFY(users->renameNumber(3, "b"));
    QCOMPARE(users->id("b"), quint16(1));
    QCOMPARE(users->id("c"), quint16(0));
    // The list is b, a, b at this point. Without its first entry, a moves to 1 and the other b to
    // 2, and the lookups have to follow.
    QVERIFY(users->removeNumber(1));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).value<quint16>(), quint16(1));
    QCOMPARE(users->names(), (QStringList{"a", "b"}));
    QCOMPARE(users->id("b"), quint16(2));
    QCOMPARE(users->add("c"), quint16(3));
    QCOMPARE(users->add("a"), quint16(1));
}

void TestUserManagerment::removingRenumbersNodes_data()
{
    QTest::addColumn<bool>("groups");
    QTest::newRow("users") << false;
    QTest::newRow("groups") << true;
}

void TestUserManagerment::removingRenumbersNodes()
{
    QFETCH(bool, groups);
    UserManagerment* names = groups ? UserManagerment::groups() : UserManagerment::users();
    // The numbers written in this case count from the first name added here: for groups, base is 5
    // and a, b, c are 6, 7, 8; for users, base is 0. The two lambdas convert, and leave 0 as it is
    // because it stands for no name.
    const quint16 base = quint16(names->names().size()); // the default roles come first
    names->add("a");
    names->add("b");
    names->add("c");
    const auto info = [&](const QList<quint16>& ids) {
        QList<quint16> numbers;
        for (quint16 id : ids)
            numbers << (id ? quint16(base + id) : quint16(0));
        return groups ? withGroups(numbers) : withUsers(numbers);
    };
    const auto ids = [&](RoDidiNode* node) {
        const NodeAccessInfo i = node->nodeAccessInfo();
        QList<quint16> result;
        for (quint16 id : idsOf(groups ? i.groupPermissions() : i.userPermissions()))
            result << (id ? quint16(id - base) : quint16(0));
        return result;
    };

    // Namespace 1 holds the numbers that will change, namespace 2 one below the removed number,
    // and namespace 3 a node without access info.
    RoDidiNode* affected = nodeWith(1, 1, info({1, 2, 3}));
    RoDidiNode* below = nodeWith(2, 2, info({1}));
    RoDidiNode* none = nodeWith(3, 3, NodeAccessInfo());
    // The other list must stay as it is.
    NodeAccessInfo both = info({3});
    if (groups)
        both.setUserPermission(AssignedPermissions(1, 2));
    else
        both.setGroupPermission(AssignedPermissions(1, 2));
    RoDidiNode* mixed = nodeWith(4, 1, both);
    const NodeAccessInfo belowBefore = below->nodeAccessInfo();

    // Set up after the nodes, so it counts what the removal alone signals: one change for
    // namespace 1, although two nodes there are renumbered.
    QSignalSpy modified(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged);
    // For users b is number 2: the entry with 1 stays, 2 becomes 0 and 3 becomes 2.
    QCOMPARE(names->remove("b"), 0);

    QCOMPARE(ids(affected), (QList<quint16>{1, 0, 2}));
    QCOMPARE(ids(mixed), QList<quint16>{2});
    const QList<AssignedPermissions> other =
        groups ? mixed->nodeAccessInfo().userPermissions() : mixed->nodeAccessInfo().groupPermissions();
    QCOMPARE(idsOf(other), QList<quint16>{2});
    // Permissions stay with their entries.
    QCOMPARE((groups ? affected->nodeAccessInfo().groupPermissions() : affected->nodeAccessInfo().userPermissions())
                 .at(1)
                 .permissions(),
             quint32(0x100 + base + 2));
    QCOMPARE(below->nodeAccessInfo(), belowBefore);
    QVERIFY(none->nodeAccessInfo().isNull());

    // Only the namespace whose numbers changed has unsaved changes now.
    QCOMPARE(modified.count(), 1);
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(2));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(3));
}

void TestUserManagerment::removingRenumbersDefaults()
{
    UserManagerment* users = UserManagerment::users();
    users->add("a");
    users->add("b");
    users->add("c");
    setDefaultNodeAccessInfo(2, withUsers({3, 1}));
    setDefaultNodeAccessInfo(3, withUsers({1}));
    NodeAccessInfo groupDefault = withGroups({6});
    setDefaultNodeAccessInfo(1, groupDefault);

    // Number 1 goes, so 3 and 1 become 2 and 0 in namespace 2; the group default keeps its 6, as
    // user and group numbers are separate.
    QCOMPARE(users->remove("a"), 0);
    QCOMPARE(idsOf(defaultNodeAccessInfo(2).userPermissions()), (QList<quint16>{2, 0}));
    QCOMPARE(idsOf(defaultNodeAccessInfo(3).userPermissions()), QList<quint16>{0});
    QCOMPARE(defaultNodeAccessInfo(1), groupDefault);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(1));
    QVERIFY(ModifiedNamespaces::instance()->isModified(2));
    QVERIFY(ModifiedNamespaces::instance()->isModified(3));
    // The number 0 gives an empty name here instead of being left out as in namesOfIds, so names
    // and entries stay side by side.
    QCOMPARE(defaultUserNames(2), (QStringList{"c", ""}));

    // The default roles are groups 1 to 5; removing one moves group 6 down.
    QCOMPARE(UserManagerment::groups()->add("Sixth"), quint16(6));
    QCOMPARE(UserManagerment::groups()->remove("Operator"), 0);
    QCOMPARE(idsOf(defaultNodeAccessInfo(1).groupPermissions()), QList<quint16>{5});
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
}

void TestUserManagerment::usedIds()
{
    UserManagerment* users = UserManagerment::users();
    users->add("first");
    users->add("second");
    nodeWith(10, 1, withUsers({1}));
    // An entry with number 0 shows up among the used ids but gives no name.
    nodeWith(11, 1, withUsers({0}));
    nodeWith(12, 1, NodeAccessInfo());
    nodeWith(13, 2, withUsers({2}));
    // Out of order and with a repeat: the answer has each number once, in rising order.
    NodeAccessInfo groupsOnly = withGroups({5, 2, 5});
    nodeWith(14, 1, groupsOnly);
    nodeWith(15, 3, withUsers({1, 2}));
    nodeWith(16, 3, withUsers({7}));

    QCOMPARE(usedUserIds(1), (QList<quint16>{0, 1}));
    QCOMPARE(usedUserNames(1), QStringList{"first"});
    QCOMPARE(usedGroupIds(1), (QList<quint16>{2, 5}));
    QCOMPARE(usedGroupNames(1), (QStringList{"SecurityAdmin", "Observer"}));
    QCOMPARE(usedUserIds(2), QList<quint16>{2});
    // Every name seen at the first node: the walk stops before number 7.
    QCOMPARE(usedUserIds(3), (QList<quint16>{1, 2}));
    QVERIFY(usedUserIds(0).isEmpty());
}

QUORVELLE_TEST_MAIN(TestUserManagerment)
#include "tst_usermanagerment.moc"
