/*
 * Tests how a model gets its JSON and dictionary flags: from the user settings when it is new,
 * from the structure types it already contains when it is loaded. It also follows the flags as
 * models are inserted and removed, and covers default access information and model extensions for
 * each namespace. The state lives in singletons, a node registry and a settings file, so init()
 * rebuilds it before each test row. Settings are read when a model is added, so a test has to
 * write the file before that call.
 */
#include "core/model/modelcontentinformation.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "usersettingsfile.h"

#include "testmain.h"

#include <QDomDocument>
#include <QtTest>

using namespace NamespaceFixture;

// Stands in for the project layer's model-removal signal.
class RemovalAnnouncer : public QObject
{
    Q_OBJECT
signals:
    // Takes the same argument as ModelContentInformation::modelRemoved, so the creation hook can
    // connect the two directly.
    void modelRemoved(quint16 ns);
};

// Hangs an encoding object on a data type through reference type 38, in the data type's own
// namespace. With described set, a variable with the next number is attached through reference
// type 39, so the caller has to leave a gap: encoding 5010 also takes 5011.
static void addEncoding(RoDidiNode* dataType, quint32 id, const QString& name, bool described)
{
    RoDidiNode* encoding = makeNode(RoDidiNode::Object, UaNodeId(id, dataType->nodeId().namespaceIndex()), name);
    // The browse name goes into namespace 0 although the node lives in the model's namespace.
    // Detection goes by that name; detection() adds a "Default JSON" object without this step to
    // show that it is ignored.
    encoding->setBrowseName(UaQualifiedName(name, 0));
    dataType->addForwardReference(encoding->nodeId(), UaNodeId(38, 0));
    if (described) {
        RoDidiNode* description = makeNode(RoDidiNode::Variable, UaNodeId(id + 1, encoding->nodeId().namespaceIndex()),
                                           name + QStringLiteral(" description"));
        encoding->addForwardReference(description->nodeId(), UaNodeId(39, 0));
    }
}

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// it is named after, and init() runs before each row, not just once per slot.
class TestModelContentInformation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test skips all test functions, so no test writes or removes a settings
        // file without the isolation.
        QVERIFY(UserSettingsFile::isolate());
    }

    void init()
    {
        // Without a file, a test that writes no settings gets the defaults, which are true for
        // both flags.
        UserSettingsFile::remove();
        // A hook may capture locals of an earlier test. If that test stopped at a failed check,
        // its hook would still be installed, so it is dropped before a content object can be
        // created again.
        ModelContentInformation::setCreationHook({});
        reset();
        buildBaseModel();
        // The tests address these two as namespaces 1 and 2.
        addNamespace(QStringLiteral("urn:a"));
        addNamespace(QStringLiteral("urn:b"));
    }

    void cleanupTestCase()
    {
        reset();
        // Drops the users that defaultNames() put into the shared instances.
        UserManagerment::deleteInstances();
    }

    // A key left out of the file counts as true: "json off" names only Json, and the dictionary
    // flag stays on.
    void newModelTakesTheSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("dictionary");
        QTest::newRow("defaults") << QByteArray() << true << true;
        QTest::newRow("both off") << QByteArray("[DataTypes]\nJson=false\nDictionaryNew=false\n") << false << false;
        QTest::newRow("json off") << QByteArray("[DataTypes]\nJson=false\n") << false << true;
    }

    void newModelTakesTheSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, json);
        QFETCH(bool, dictionary);
        // The defaults row leaves the file absent, so it covers a missing file and not an empty
        // one.
        if (!ini.isEmpty())
            UserSettingsFile::write(ini);
        ModelContentInformation* content = ModelContentInformation::instance();
        content->newModelAdded(0);
        // A model without structured types counts as new.
        content->existingModelAdded(1);
        // Entry 0 was added as new and entry 1 as existing, and both have to end with the same
        // flags.
        for (quint16 ns : {quint16(0), quint16(1)}) {
            QCOMPARE(content->hasJsonEncoding(ns), json);
            QCOMPARE(content->hasDictionary(ns), dictionary);
        }
    }

    // The first three columns choose the encodings to build, the last two are the flags expected
    // from them. described applies to the binary encoding only: without a description that
    // encoding does not count as a dictionary.
    void detection_data()
    {
        QTest::addColumn<bool>("withJson");
        QTest::addColumn<bool>("withBinary");
        QTest::addColumn<bool>("described");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("dictionary");
        QTest::newRow("json, undescribed binary") << true << true << false << true << false;
        QTest::newRow("described binary") << false << true << true << false << true;
        QTest::newRow("no encodings") << false << false << false << false << false;
        QTest::newRow("both") << true << true << true << true << true;
    }

    // Builds one structure type in namespace 1, then compares the result of
    // detectStructureEncodings() with what existingModelAdded() stores for the same nodes.
    void detection()
    {
        QFETCH(bool, withJson);
        QFETCH(bool, withBinary);
        QFETCH(bool, described);
        QFETCH(bool, json);
        QFETCH(bool, dictionary);

        RoDidiNode* type = makeNode(RoDidiNode::DataType, UaNodeId(3001, 1), QStringLiteral("MyStruct"));
        // The search starts at Structure (number 22), so a type that is not below it would not be
        // found.
        addSubtype(ns0(22), type->nodeId());
        if (withJson)
            addEncoding(type, 5001, QStringLiteral("Default JSON"), false);
        if (withBinary)
            addEncoding(type, 5010, QStringLiteral("Default Binary"), described);
        // An encoding whose name is in the wrong namespace counts for nothing.
        RoDidiNode* other = makeNode(RoDidiNode::Object, UaNodeId(5020, 1), QStringLiteral("Default JSON"));
        type->addForwardReference(other->nodeId(), UaNodeId(38, 0));

        // Both flags start as the opposite of the expected value, so a call that leaves them alone
        // fails. In the "no encodings" row they start true and have to become false: a structure
        // without encodings still decides.
        bool j = !json;
        bool d = !dictionary;
        detectStructureEncodings(1, j, d);
        QCOMPARE(j, json);
        QCOMPARE(d, dictionary);

        // The settings say otherwise; the model's own structure decides.
        UserSettingsFile::write("[DataTypes]\nJson=true\nDictionaryNew=true\n");
        ModelContentInformation* content = ModelContentInformation::instance();
        // Namespace 0 is added first so that the entry for namespace 1 lands at index 1.
        content->existingModelAdded(0);
        content->existingModelAdded(1);
        QCOMPARE(content->hasJsonEncoding(1), json);
        QCOMPARE(content->hasDictionary(1), dictionary);
    }

    // Deep has only a JSON encoding and Beta only a described binary one, so they call for
    // opposite flags. JSON on and dictionary off prove that Deep decided.
    void firstStructureFoundDecides()
    {
        // Depth first below Structure: Alpha (namespace 0) leads to Deep
        // (namespace 1) before Beta (namespace 1) is looked at. A subtype loop
        // back to Structure is walked once.
        RoDidiNode* alpha = makeNode(RoDidiNode::DataType, ns0(900), QStringLiteral("Alpha"));
        addSubtype(ns0(22), alpha->nodeId());
        RoDidiNode* deep = makeNode(RoDidiNode::DataType, UaNodeId(3001, 1), QStringLiteral("Deep"));
        addSubtype(alpha->nodeId(), deep->nodeId());
        addSubtype(deep->nodeId(), ns0(22));
        addEncoding(deep, 5001, QStringLiteral("Default JSON"), false);
        RoDidiNode* beta = makeNode(RoDidiNode::DataType, UaNodeId(3002, 1), QStringLiteral("Beta"));
        addSubtype(ns0(22), beta->nodeId());
        addEncoding(beta, 5010, QStringLiteral("Default Binary"), true);

        bool json = false;
        bool dictionary = true;
        detectStructureEncodings(1, json, dictionary);
        QVERIFY(json);
        QVERIFY(!dictionary);

        // Namespace 2 has none: both stay.
        json = false;
        dictionary = true;
        // The type search finds nothing in namespace 2, so the caller's values have to come back
        // unchanged.
        detectStructureEncodings(2, json, dictionary);
        QVERIFY(!json);
        QVERIFY(dictionary);

        // Without Structure nothing is looked at.
        delete findNode(ns0(22));
        json = true;
        detectStructureEncodings(1, json, dictionary);
        QVERIFY(json);
    }

    void entriesFollowTheModels()
    {
        ModelContentInformation* content = ModelContentInformation::instance();
        content->newModelAdded(0);
        content->newModelAdded(1);
        // The cleared flags mark the entries: 1 is the one without JSON, 2 the one without a
        // dictionary. The checks below track them by these marks.
        content->setHasJsonEncoding(1, false);
        content->newModelAdded(2);
        content->setHasDictionary(2, false);
        // Inserting at 1 moves the former 1 and 2 up.
        content->newModelAdded(1);
        // The new entry 1 has JSON on by default, and the marked entries are now found at 2 and 3.
        QCOMPARE(content->count(), 4);
        QVERIFY(content->hasJsonEncoding(1));
        QVERIFY(!content->hasJsonEncoding(2));
        QVERIFY(!content->hasDictionary(3));

        // Index 5 lies beyond the four entries, so the call changes nothing.
        content->modelRemoved(5);
        QCOMPARE(content->count(), 4);
        // Removes the inserted entry, which brings the marked ones back from 2 and 3 to 1 and 2.
        content->modelRemoved(1);
        QCOMPARE(content->count(), 3);
        QVERIFY(!content->hasJsonEncoding(1));
        QVERIFY(!content->hasDictionary(2));
    }

    // Adding index 3 to a list with one entry has to fill 1 and 2 as well, so the count goes from
    // 1 to 4 and the new entry is reached under its own index.
    void modelAddedPastTheEndKeepsIndexes()
    {
        ModelContentInformation* content = ModelContentInformation::instance();
        content->newModelAdded(0);
        // Written between the two additions: entry 3 takes the new value, while entry 0 keeps the
        // one it got when it was added.
        UserSettingsFile::write("[DataTypes]\nJson=false\n");
        content->newModelAdded(3);
        QCOMPARE(content->count(), 4);
        QVERIFY(!content->hasJsonEncoding(3));
        QVERIFY(content->hasJsonEncoding(0));
    }

    void creationHookConnectsTheProject()
    {
        RemovalAnnouncer project;
        int calls = 0;
        // The hook refers to locals of this test, so the empty hook set at the end has to replace
        // its successor before they go out of scope.
        auto hook = [&](ModelContentInformation* content) {
            ++calls;
            connect(&project, &RemovalAnnouncer::modelRemoved, content, &ModelContentInformation::modelRemoved);
        };
        ModelContentInformation::setCreationHook(hook);
        ModelContentInformation* content = ModelContentInformation::instance();
        QCOMPARE(calls, 1);
        content->newModelAdded(0);
        content->newModelAdded(1);
        // Reaches the content object only through the connection made in the hook; one of the two
        // entries remains.
        emit project.modelRemoved(0);
        QCOMPARE(content->count(), 1);

        // A hook set while the singleton exists is told about it at once.
        ModelContentInformation::setCreationHook([&](ModelContentInformation*) { ++calls; });
        QCOMPARE(calls, 2);
        // The hook outlives the object, so creating the next one calls it again and takes the
        // count from 2 to 3.
        ModelContentInformation::deleteInstance();
        ModelContentInformation::instance();
        QCOMPARE(calls, 3);
        ModelContentInformation::setCreationHook({});
    }

    void defaultAccessInformation()
    {
        // A namespace without an entry gives a null value and not an error, so the same check
        // serves before setting and after removal.
        QVERIFY(defaultNodeAccessInfo(1).isNull());
        NodeAccessInfo info;
        info.setSigningRequired(true);
        setDefaultNodeAccessInfo(1, info);
        QCOMPARE(defaultNodeAccessInfo(1), info);
        QVERIFY(!defaultNodeAccessInfo(1).isNull());
        QCOMPARE(defaultNodeAccessInfos().keys(), QList<quint16>{1});
        removeDefaultNodeAccessInfo(1);
        QVERIFY(defaultNodeAccessInfo(1).isNull());
        // Storing a null value in place of a removal would satisfy the line above, but not this
        // one.
        QVERIFY(defaultNodeAccessInfos().isEmpty());
    }

    void defaultNames()
    {
        // Fresh instances make the ids predictable; the checks below need bob to have id 2.
        UserManagerment::deleteInstances();
        UserManagerment* users = UserManagerment::users();
        users->add(QStringLiteral("alice"));
        users->add(QStringLiteral("bob"));
        NodeAccessInfo info;
        info.setUserPermissions({AssignedPermissions(1, 2), AssignedPermissions(2, 2), AssignedPermissions(3, 0)});
        info.setGroupPermissions({AssignedPermissions(1, 4), AssignedPermissions(1, 9)});
        setDefaultNodeAccessInfo(2, info);
        // The names come from the second number of each assignment. Id 2 occurs twice but gives
        // bob once, and id 0 gives an empty name.
        QCOMPARE(defaultUserNames(2), (QStringList{"bob", ""}));
        // Groups start with the five default roles; 9 names nobody.
        QCOMPARE(defaultGroupNames(2), (QStringList{"Operator", ""}));
        // Namespace 1 has no default access information, which gives an empty list.
        QVERIFY(defaultUserNames(1).isEmpty());
    }

    void extensions()
    {
        QDomDocument document;
        // The elements are not inserted into the document; the test tells them apart by tag name
        // alone.
        auto element = [&](const char* name) { return QDomNode(document.createElement(QString::fromLatin1(name))); };
        addModelExtension(1, element("a"));
        addModelExtension(1, element("b"));
        // The list form appends behind the single additions, so the names come back in the order
        // a, b, c, d.
        addModelExtensions(1, {element("c"), element("d")});
        QStringList names;
        for (const QDomNode& node : modelExtensions(1))
            names.append(node.nodeName());
        QCOMPARE(names, (QStringList{"a", "b", "c", "d"}));
        QVERIFY(modelExtensions(2).isEmpty());
        removeModelExtensions(1);
        QVERIFY(modelExtensions(1).isEmpty());

        // Puts an entry into both stores, because the single clearing call has to empty the two
        // together.
        addModelExtension(2, element("e"));
        setDefaultNodeAccessInfo(2, NodeAccessInfo());
        clearModelExtensionsAndDefaultAccessInfo();
        QVERIFY(modelExtensions(2).isEmpty());
        QVERIFY(defaultNodeAccessInfos().isEmpty());
    }
};

// Both Q_OBJECT classes are defined in this source file, so the moc output for them has to be
// included here as well.
QUORVELLE_TEST_MAIN(TestModelContentInformation)
#include "tst_modelcontentinformation.moc"
