/*
 * Tests the steps that tidy a namespace: removing references whose other end is not loaded,
 * collecting the users and groups a namespace names, and removing data type dictionary nodes if
 * the user settings ask for it. The tests watch both the returned answer and the trace lines,
 * which TraceCapture collects. Nodes, namespaces, the settings file and two installed callbacks
 * are shared state, so init resets the first three before each test and cleanup takes the
 * callbacks out afterwards.
 */
#include "binarymodelfixture.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "formats/binary/dictionarynoderemoval.h"
#include "formats/binary/namespaceaccessnames.h"
#include "formats/binary/referencecompleteness.h"

#include "testmain.h"

#include <QtTest>

using namespace BinaryModelFixture;

class TestNamespaceCleanup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void incompleteReferences_data();
    void incompleteReferences();
    void danglingReferenceLoadedSinceIsKept();
    void usersAndGroupsOfNamespace();
    void appendMissing_data();
    void appendMissing();
    void dictionaryNodeRemoval_data();
    void dictionaryNodeRemoval();

private:
    quint16 m_ns = 0;
};

void TestNamespaceCleanup::initTestCase()
{
    // If this check fails, Qt Test runs none of the test functions, so none of them touches
    // settings that are not isolated.
    QVERIFY(UserSettingsFile::isolate());
}

void TestNamespaceCleanup::init()
{
    // The reset comes first because the index kept in m_ns belongs to the namespace table that it
    // sets up.
    resetToBase();
    UserSettingsFile::remove();
    m_ns = quint16(addNamespace(uriA()));
}

void TestNamespaceCleanup::cleanup()
{
    // The remover installed by dictionaryNodeRemoval refers to local variables of that test.
    // Taking it out here, and not at the end of the test, also covers a comparison that fails and
    // returns early.
    setDictionaryNodeRemover(nullptr);
    setModelLockCheck(nullptr);
}

void TestNamespaceCleanup::incompleteReferences_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("answer");
    QTest::newRow("all complete") << "complete" << QStringList() << true;
    // The expected text contains the namespace index, so it relies on uriA getting index 1, right
    // behind the base namespace.
    QTest::newRow("reference into a namespace not loaded")
        << "reference" << QStringList{QStringLiteral("Incomplete reference detected: Pump (1:5001)")} << false;
    QTest::newRow("model parent not loaded")
        << "internal" << QStringList{QStringLiteral("Incomplete internal reference detected: Pump (1:5001)")} << false;
}

void TestNamespaceCleanup::incompleteReferences()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    QFETCH(bool, answer);
    RoDidiNode* pump = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("Pump"));
    pump->addForwardReference(UaNodeId(58u, 0), StandardIds::hasTypeDefinition());
    const quint16 missing = quint16(addNamespace(QStringLiteral("urn:not:loaded")));
    // A QPointer turns null when its object is deleted, so the checks below show that the
    // references were destroyed and not merely detached. In the row "complete" both are null from
    // the start.
    QPointer<UaReference> reference;
    QPointer<InternalReference> internal;
    if (kind == QLatin1String("reference")) {
        reference = new UaDanglingReference(pump, UaNodeId(1u, missing), StandardIds::organizes());
        pump->addReference(reference);
    } else if (kind == QLatin1String("internal")) {
        // Set by id because no node exists for the parent. value(0) gives null for an empty list,
        // which the check below catches before the test relies on it.
        pump->setModelParentId(UaNodeId(1u, missing));
        internal = pump->internalReferences().value(0);
        QVERIFY(internal);
    }
    TraceCapture trace;
    QCOMPARE(removeIncompleteReferences(m_ns), answer);
    QCOMPARE(trace.lines(), lines);
    QVERIFY(!reference);
    QVERIFY(!internal);
    // The type definition points into the loaded base model and has to survive in each row, next
    // to the reference that is removed.
    QCOMPARE(pump->typeDefinitionId(), UaNodeId(58u, 0));
    QCOMPARE(pump->internalReferences().size(), 0);
}

void TestNamespaceCleanup::danglingReferenceLoadedSinceIsKept()
{
    const quint16 other = quint16(addNamespace(uriB()));
    RoDidiNode* pump = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("Pump"));
    // The reference is made while its target is unknown, and the node with that id arrives
    // afterwards. The cleanup must go by what is loaded now and not by the class of the reference,
    // and the new node must end up listing it.
    QPointer<UaReference> reference = new UaDanglingReference(pump, UaNodeId(1u, other), StandardIds::organizes());
    pump->addReference(reference);
    RoDidiNode* arrived = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1u, other), QStringLiteral("Late"));
    TraceCapture trace;
    QVERIFY(removeIncompleteReferences(QList<quint16>{m_ns, other}));
    QCOMPARE(trace.lines(), QStringList());
    QVERIFY(reference);
    QVERIFY(arrived->references().contains(reference));
}

void TestNamespaceCleanup::usersAndGroupsOfNamespace()
{
    UserSettingsFile::write("[General]\n"); // no default roles in the tests below
    // zed is added first and so gets the lowest id, yet is expected last, because only the default
    // access names it. A plain sort by id would put it in front.
    const quint16 zed = UserManagerment::users()->add(QStringLiteral("zed"));
    const quint16 ann = UserManagerment::users()->add(QStringLiteral("ann"));
    const quint16 bob = UserManagerment::users()->add(QStringLiteral("bob"));
    const quint16 crew = UserManagerment::groups()->add(QStringLiteral("crew"));
    RoDidiNode* node = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("Pump"));
    NodeAccessInfo access;
    // The arguments are permissions first, then the id. bob stands before ann here, while the
    // result has ann first, so the order of assignment doesn't count.
    access.setUserPermissions({AssignedPermissions(1, bob), AssignedPermissions(1, ann)});
    node->setNodeAccessInfo(access);
    NodeAccessInfo defaults;
    // ann again, zed only here, and an id without a name.
    defaults.setUserPermissions({AssignedPermissions(1, zed), AssignedPermissions(1, ann), AssignedPermissions(1, 99)});
    // The group is named by the default alone and is still found. User 99 has no name and is left
    // out of the result.
    defaults.setGroupPermissions({AssignedPermissions(1, crew)});
    setDefaultNodeAccessInfo(m_ns, defaults);

    // Named by nodes first, in id order, then only by the default.
    QCOMPARE(usersOfNamespace(m_ns), (QStringList{QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("zed")}));
    QCOMPARE(groupsOfNamespace(m_ns), QStringList{QStringLiteral("crew")});
    QCOMPARE(usersOfNamespace(quint16(addNamespace(uriB()))), QStringList());
}

void TestNamespaceCleanup::appendMissing_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("new ones in their order") << QStringList{"a"} << QStringList{"c", "b", "a"}
                                             << QStringList{"a", "c", "b"};
    // The comparison is case sensitive: "ann" counts as missing beside "Ann" and is appended.
    QTest::newRow("case differs") << QStringList{"Ann"} << QStringList{"ann"} << QStringList{"Ann", "ann"};
    QTest::newRow("nothing to add") << QStringList{"a", "b"} << QStringList{"b"} << QStringList{"a", "b"};
}

// The slot has the same name as the function under test and hides it inside the class, hence the
// leading :: in the call. The function changes list in place.
void TestNamespaceCleanup::appendMissing()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, more);
    QFETCH(QStringList, expected);
    ::appendMissing(list, more);
    QCOMPARE(list, expected);
}

void TestNamespaceCleanup::dictionaryNodeRemoval_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("lockable");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QStringList>("lines");
    // The line names the namespace, not the messages: what the remover returns matters only as
    // empty or not empty.
    const QStringList removed{QStringLiteral("DataType dictionary nodes removed for namespace urn:test:a")};
    QTest::newRow("setting absent") << QByteArray() << true << QStringList{"m"} << false << QStringList();
    QTest::newRow("setting 0") << QByteArray("[DataTypes]\nDictionaryImport=0\n") << true << QStringList{"m"} << false
                               << QStringList();
    QTest::newRow("setting 1") << QByteArray("[DataTypes]\nDictionaryImport=1\n") << true << QStringList{"m"} << true
                               << removed;
    QTest::newRow("setting 1, fixed model") << QByteArray("[DataTypes]\nDictionaryImport=1\n") << false
                                            << QStringList{"m"} << false << QStringList();
    // The remover runs but reports nothing, so no line is written. In the row before it the lock
    // check answers false and the remover isn't called at all.
    QTest::newRow("setting 1, nothing to remove") << QByteArray("[DataTypes]\nDictionaryImport=1\n") << true
                                                  << QStringList() << true << QStringList();
}

void TestNamespaceCleanup::dictionaryNodeRemoval()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, lockable);
    QFETCH(QStringList, messages);
    QFETCH(bool, called);
    QFETCH(QStringList, lines);
    // An empty text stands for an absent setting. Nothing is written then, and init has already
    // removed the file.
    if (!ini.isEmpty())
        UserSettingsFile::write(ini);
    bool wasCalled = false;
    setDictionaryNodeRemover([&](quint16 ns) {
        // A call for another namespace leaves this false and so counts as not called.
        wasCalled = ns == m_ns;
        return messages;
    });
    setModelLockCheck([lockable](quint16) { return lockable; });
    TraceCapture trace;
    removeDataTypeDictionaryNodes(m_ns);
    QCOMPARE(wasCalled, called);
    QCOMPARE(trace.lines(), lines);
}

QUORVELLE_TEST_MAIN(TestNamespaceCleanup)
#include "tst_namespacecleanup.moc"
