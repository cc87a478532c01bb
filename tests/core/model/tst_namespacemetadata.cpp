/*
 * Checks how the metadata of a namespace is stored as an object below the Namespaces object and
 * read back from it. Each test starts from a base model with two added namespaces, writes a record
 * by namespace index, then inspects the resulting node, its properties and the ModifiedNamespaces
 * flags. The lookup goes from index to URI in the namespace table and from there to the object
 * whose NamespaceUri property holds that URI, so table and property have to agree. Table, node
 * registry and flags are shared between the tests, which is why the model is built anew before
 * each one.
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/namespacemetadata.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/uavalue.h"
#include "namespacefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

using namespace NamespaceFixture;

// QtTest passes data columns through QVariant, so the list type has to be known to the meta-type
// system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(QList<NumericRange>)

static QPointer<RoDidiNode> prop(RoDidiNode* node, const char* name)
{
    // The properties are looked up with browse names of namespace 0, although their node ids lie
    // in the described namespace. A missing property comes back as a null pointer, which
    // writeCreatesTheObject uses to show that an optional one was not created.
    return node->property(UaQualifiedName(QString::fromLatin1(name), 0));
}

// The metadata objects below the Namespaces object, in list order.
static QList<RoDidiNode*> metadataObjects()
{
    // The Namespaces object must exist, since it is dereferenced without a check. The type is
    // compared exactly and the kind of reference is not looked at, so this count is independent of
    // the rules that findNamespaceMetadataNode applies.
    QList<RoDidiNode*> result;
    RoDidiNode* namespaces = findNode(ns0(NamespacesObject));
    for (const QPointer<UaReference>& reference : namespaces->references()) {
        // References that point at the Namespaces object are skipped by the source check, and
        // entries without a live target by the null checks.
        if (reference && reference->source() == namespaces && reference->target()
            && reference->target()->typeDefinitionId() == ns0(NamespaceMetadataType))
            result.append(reference->target());
    }
    return result;
}

static NamespaceMetadata record(const QString& uri, const QString& version, const QList<int>& types,
                                const QList<NumericRange>& ranges, const QString& pattern)
{
    NamespaceMetadata metadata;
    metadata.setNamespaceUri(uri);
    metadata.setNamespaceVersion(version);
    // A fixed date in UTC makes the stored and the read value comparable whatever the clock and
    // the local time zone are.
    metadata.setPublicationDate(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    metadata.setStaticNodeIdTypes(types);
    metadata.setStaticNumericNodeIdRanges(ranges);
    metadata.setStaticStringNodeIdPattern(pattern);
    return metadata;
}

class TestNamespaceMetadata : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row. The tests rely on the order of the
    // two calls to addNamespace: urn:test:a gets index 1 and urn:test:b index 2.
    void init()
    {
        reset();
        buildBaseModel();
        addNamespace(QStringLiteral("urn:test:a"));
        addNamespace(QStringLiteral("urn:test:b"));
    }

    // Since init clears what the previous test left, only the model of the last test remains to be
    // removed here.
    void cleanupTestCase()
    {
        reset();
    }

    void defaults()
    {
        // Taken before the call, this is a lower bound for the generated date. The comparison
        // below admits equality because both may fall into the same millisecond.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const NamespaceMetadata metadata = defaultNamespaceMetadata(1);
        QCOMPARE(metadata.namespaceUri(), QStringLiteral("urn:test:a"));
        QCOMPARE(metadata.namespaceVersion(), QStringLiteral("1.0.0"));
        QCOMPARE(metadata.publicationDate().timeSpec(), Qt::UTC);
        QVERIFY(metadata.publicationDate() >= before);
        QVERIFY(metadata.staticNodeIdTypes().isEmpty());
        QVERIFY(metadata.staticNumericNodeIdRanges().isEmpty());
        QVERIFY(metadata.staticStringNodeIdPattern().isEmpty());
        // URI, version and date are enough to make a record count as filled, even with all three
        // static fields empty.
        QVERIFY(!metadata.isEmpty());
        QVERIFY(NamespaceMetadata().isEmpty());
    }

    void writeCreatesTheObject()
    {
        QVERIFY(!hasNamespaceMetadataNode(1));
        // The spy has to exist before the write. It counts one signal for the whole write,
        // although that creates an object and seven properties.
        QSignalSpy spy(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged);
        writeNamespaceMetadata(1, record(QStringLiteral("urn:test:a"), QStringLiteral("2.1"), {}, {}, {}));

        RoDidiNode* node = findNamespaceMetadataNode(1);
        QVERIFY(node);
        // Comparing the whole list shows two things at once: just one object was created, and it
        // is the one that the lookup returns.
        QCOMPARE(metadataObjects(), QList<RoDidiNode*>{node});
        QCOMPARE(node->nodeClass(), RoDidiNode::Object);
        QCOMPARE(node->nodeId().namespaceIndex(), quint16(1));
        QVERIFY(findNode(ns0(NamespacesObject))->findReference(node->nodeId(), StandardIds::hasComponent(), false));
        // Both names are taken from the URI of the record. The browse name belongs to the
        // described namespace and the display name has an empty locale.
        QCOMPARE(node->browseName(), UaQualifiedName(QStringLiteral("urn:test:a"), 1));
        QCOMPARE(node->displayName(), UaLocalizedText(QStringLiteral("urn:test:a"), QString()));

        // The Mandatory properties of the type, nothing Optional.
        for (const char* name : {"NamespaceUri", "NamespaceVersion", "NamespacePublicationDate",
                                 "IsNamespaceSubset", "StaticNodeIdTypes", "StaticNumericNodeIdRange",
                                 "StaticStringNodeIdPattern"}) {
            // The property name serves as the failure message, because the line number alone would
            // not tell which pass of the loop failed.
            QVERIFY2(prop(node, name), name);
            QCOMPARE(prop(node, name)->nodeId().namespaceIndex(), quint16(1));
        }
        QVERIFY(!prop(node, "DefaultAccessRestrictions"));
        QCOMPARE(prop(node, "StaticStringNodeIdPattern")->valueRank(), -1);
        // The record built here sets no subset flag, so the false comes from the write itself.
        QCOMPARE(prop(node, "IsNamespaceSubset")->value(), UaValue(false));
        QCOMPARE(prop(node, "NamespaceUri")->value(), UaValue(QStringLiteral("urn:test:a")));

        QCOMPARE(spy.count(), 1);
        QVERIFY(ModifiedNamespaces::instance()->isModified(1));
        QVERIFY(!hasNamespaceMetadataNode(2));
    }

    // The first three columns go into the record, the last three are the values expected in the
    // matching properties.
    void writtenValues_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QList<NumericRange>>("ranges");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<UaValue>("typesValue");
        QTest::addColumn<UaValue>("rangesValue");
        QTest::addColumn<UaValue>("patternValue");

        // An empty list or string is expected as a Null value, not as an array of length zero or
        // an empty string.
        QTest::newRow("empty fields are Null")
            << QList<int>{} << QList<NumericRange>{} << QString() << UaValue() << UaValue() << UaValue();

        // Node id types are stored as an enumeration array, ranges as an array of strings. A range
        // with two ends becomes "1:100", a single identifier just "500" and not "500:500".
        UaValue types;
        types.setEnumerationArray({0, 1});
        UaValue ranges;
        ranges.setStringArray({QStringLiteral("1:100"), QStringLiteral("500")});
        NumericRange single;
        single.setValue(500);
        QTest::newRow("range, single identifier, two types, pattern")
            << QList<int>{0, 1} << QList<NumericRange>{NumericRange(1, 100), single}
            << QStringLiteral("[a-z]+") << types << ranges << UaValue(QStringLiteral("[a-z]+"));
    }

    void writtenValues()
    {
        QFETCH(QList<int>, types);
        QFETCH(QList<NumericRange>, ranges);
        QFETCH(QString, pattern);
        QFETCH(UaValue, typesValue);
        QFETCH(UaValue, rangesValue);
        QFETCH(UaValue, patternValue);

        // Start from filled values, so that Null has to be written over them.
        writeNamespaceMetadata(2, record(QStringLiteral("urn:test:b"), QStringLiteral("1"), {3},
                                         {NumericRange(5, 6)}, QStringLiteral("x")));
        const NamespaceMetadata written = record(QStringLiteral("urn:test:b"), QStringLiteral("1.2.3"),
                                                 types, ranges, pattern);
        // The second write must fill the existing object again instead of adding another, hence
        // the count of one object below.
        writeNamespaceMetadata(2, written);
        RoDidiNode* node = findNamespaceMetadataNode(2);
        QVERIFY(node);
        QCOMPARE(metadataObjects().size(), 1);
        QCOMPARE(prop(node, "StaticNodeIdTypes")->value(), typesValue);
        QCOMPARE(prop(node, "StaticNumericNodeIdRange")->value(), rangesValue);
        QCOMPARE(prop(node, "StaticStringNodeIdPattern")->value(), patternValue);
        QCOMPARE(prop(node, "NamespaceVersion")->value(), UaValue(QStringLiteral("1.2.3")));
        QCOMPARE(prop(node, "NamespacePublicationDate")->value(), UaValue(written.publicationDate()));

        // Read back over defaults that differ in every field.
        const NamespaceMetadata read = readNamespaceMetadata(
            2, record(QStringLiteral("urn:default"), QStringLiteral("9"), {2}, {NumericRange(7, 8)},
                      QStringLiteral("d")));
        QCOMPARE(read.namespaceUri(), QStringLiteral("urn:test:b"));
        QCOMPARE(read.namespaceVersion(), QStringLiteral("1.2.3"));
        QCOMPARE(read.publicationDate(), written.publicationDate());
        // In the row with empty fields this expects an empty list although the defaults hold {2}.
        // A Null property that exists therefore replaces the default; it does not fall back to it.
        QCOMPARE(read.staticNodeIdTypes(), types);
        // The sizes come first because a failing QCOMPARE leaves the function, which keeps at(i)
        // in the loop within both lists.
        QCOMPARE(read.staticNumericNodeIdRanges().size(), ranges.size());
        for (int i = 0; i < ranges.size(); ++i) {
            QCOMPARE(read.staticNumericNodeIdRanges().at(i).low(), ranges.at(i).low());
            QCOMPARE(read.staticNumericNodeIdRanges().at(i).high(), ranges.at(i).high());
        }
        QCOMPARE(read.staticStringNodeIdPattern(), pattern);
    }

    void readWithoutObjectGivesTheDefaults()
    {
        const NamespaceMetadata defaults = record(QStringLiteral("urn:given"), QStringLiteral("4"), {1},
                                                  {NumericRange(1, 2)}, QStringLiteral("p"));
        // No object exists for index 1 here. The result carries urn:given and not the table's
        // urn:test:a, so the caller's defaults come back without being matched against the table.
        const NamespaceMetadata read = readNamespaceMetadata(1, defaults);
        QCOMPARE(read.namespaceUri(), QStringLiteral("urn:given"));
        QCOMPARE(read.namespaceVersion(), QStringLiteral("4"));
        QCOMPARE(read.staticNodeIdTypes(), QList<int>{1});
        QCOMPARE(read.staticStringNodeIdPattern(), QStringLiteral("p"));
    }

    void uriComesFromTheBrowseName()
    {
        // The record's URI differs from the table's on purpose. The object is still found by index
        // 1, because its NamespaceUri property is filled from the table.
        writeNamespaceMetadata(1, record(QStringLiteral("urn:published:as"), QStringLiteral("1"), {}, {}, {}));
        RoDidiNode* node = findNamespaceMetadataNode(1);
        QVERIFY(node);
        // The property holds the table's URI, the names the record's.
        QCOMPARE(prop(node, "NamespaceUri")->value(), UaValue(QStringLiteral("urn:test:a")));
        // The defaults passed in hold urn:test:a, as does the property, so urn:published:as can
        // only have come from the names of the node.
        QCOMPARE(readNamespaceMetadata(1, defaultNamespaceMetadata(1)).namespaceUri(),
                 QStringLiteral("urn:published:as"));
    }

    void writeMarksModifiedEveryTime()
    {
        const NamespaceMetadata metadata = defaultNamespaceMetadata(1);
        writeNamespaceMetadata(1, metadata);
        ModifiedNamespaces::instance()->setSaved(1);
        // Created after setSaved, so that only the second write is counted. That write stores the
        // same record again and still has to report a change from saved to modified.
        QSignalSpy spy(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged);
        writeNamespaceMetadata(1, metadata);
        QCOMPARE(spy.count(), 1);
        QVERIFY(ModifiedNamespaces::instance()->isModified(1));
        QCOMPARE(metadataObjects().size(), 1);
    }

    void objectWithAnotherUriIsNotFound()
    {
        writeNamespaceMetadata(1, defaultNamespaceMetadata(1));
        RoDidiNode* first = findNamespaceMetadataNode(1);
        // The lookup compares this property with the table's URI. Once they differ, the object no
        // longer belongs to index 1, and the next write creates a second one beside it.
        prop(first, "NamespaceUri")->setValue(UaValue(QStringLiteral("urn:elsewhere")));
        QVERIFY(!hasNamespaceMetadataNode(1));
        writeNamespaceMetadata(1, defaultNamespaceMetadata(1));
        RoDidiNode* second = findNamespaceMetadataNode(1);
        // The first object is neither reused nor deleted, so two of them are below the Namespaces
        // object afterwards.
        QVERIFY(second && second != first);
        QCOMPARE(metadataObjects().size(), 2);
    }

    // Which objects below the Namespaces object count as metadata.
    void findRules_data()
    {
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<quint32>("typeDefinition");
        QTest::addColumn<UaNodeId>("referenceType");
        QTest::addColumn<bool>("withProperty");
        QTest::addColumn<bool>("found");

        // The plain case that is found. The other rows differ from it in a single column, so a
        // failing row names the rule that broke.
        QTest::newRow("HasComponent") << int(RoDidiNode::Object) << NamespaceMetadataType
                                      << StandardIds::hasComponent() << true << true;
        QTest::newRow("subtype of HasComponent") << int(RoDidiNode::Object) << NamespaceMetadataType
                                                 << ns0(14936) << true << true;
        QTest::newRow("subtype of the type") << int(RoDidiNode::Object) << quint32(900001)
                                             << StandardIds::hasComponent() << true << true;
        QTest::newRow("Organizes") << int(RoDidiNode::Object) << NamespaceMetadataType
                                   << StandardIds::organizes() << true << false;
        QTest::newRow("other type") << int(RoDidiNode::Object) << BaseObjectType
                                    << StandardIds::hasComponent() << true << false;
        QTest::newRow("a variable") << int(RoDidiNode::Variable) << NamespaceMetadataType
                                    << StandardIds::hasComponent() << true << false;
        QTest::newRow("no NamespaceUri") << int(RoDidiNode::Object) << NamespaceMetadataType
                                         << StandardIds::hasComponent() << false << false;
        // The reference type has the number of HasComponent but lies in namespace 1. A comparison
        // by number alone would wrongly accept it.
        QTest::newRow("same number in namespace 1")
            << int(RoDidiNode::Object) << NamespaceMetadataType << UaNodeId(47, 1) << true << false;
    }

    void findRules()
    {
        QFETCH(int, nodeClass);
        QFETCH(quint32, typeDefinition);
        QFETCH(UaNodeId, referenceType);
        QFETCH(bool, withProperty);
        QFETCH(bool, found);

        // A subtype of the metadata type, and a reference type of namespace 1
        // that carries HasComponent's number.
        makeNode(RoDidiNode::ObjectType, ns0(900001), QStringLiteral("MyMetadataType"));
        addSubtype(ns0(NamespaceMetadataType), ns0(900001));
        makeNode(RoDidiNode::ReferenceType, UaNodeId(47, 1), QStringLiteral("MyComponent"));
        // Placed below ns0(33) and not below HasComponent, so this reference type does not qualify
        // as a subtype either.
        addSubtype(ns0(33), UaNodeId(47, 1));

        // The object is called "Meta", not by its URI, which shows that its name plays no part in
        // finding it.
        RoDidiNode* node = makeNode(nodeClass, UaNodeId(5001, 1), QStringLiteral("Meta"));
        node->addForwardReference(ns0(typeDefinition), StandardIds::hasTypeDefinition());
        findNode(ns0(NamespacesObject))->addForwardReference(node->nodeId(), referenceType);
        if (withProperty) {
            RoDidiNode* uri = addDeclaration(node, RoDidiNode::Variable, UaNodeId(6001, 1),
                                             QStringLiteral("NamespaceUri"), StandardIds::hasProperty(),
                                             ns0(PropertyType), UaNodeId());
            // The lookup of the property needs a browse name of namespace 0, while the node id of
            // this one lies in namespace 1.
            uri->setBrowseName(UaQualifiedName(QStringLiteral("NamespaceUri"), 0));
            uri->setValue(UaValue(QStringLiteral("urn:test:a")));
        }
        // Pointer equality is compared with the expected flag, so the rows with false accept a
        // null result.
        QCOMPARE(findNamespaceMetadataNode(1) == node, found);
        QVERIFY(!findNamespaceMetadataNode(2));
        // Not a namespace of the table: never found, even for an empty URI.
        QVERIFY(!findNamespaceMetadataNode(7));
    }

    void rename()
    {
        writeNamespaceMetadata(1, defaultNamespaceMetadata(1));
        // Clears the flag set by the write, so that the check after the rename shows whether
        // renaming alone marks the namespace.
        ModifiedNamespaces::instance()->setSaved(1);
        RoDidiNode* node = findNamespaceMetadataNode(1);

        // The names still equal the old URI of the table, so they follow the new one together with
        // the property. The rename comes before setNamespaceUri because the node is looked up by
        // the URI that the table still holds.
        renameNamespaceMetadataNode(1, QStringLiteral("urn:renamed"));
        QCOMPARE(node->browseName(), UaQualifiedName(QStringLiteral("urn:renamed"), 1));
        QCOMPARE(node->displayName().text(), QStringLiteral("urn:renamed"));
        QCOMPARE(prop(node, "NamespaceUri")->value(), UaValue(QStringLiteral("urn:renamed")));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(1));

        // Until this call the property and the table disagree. With both at urn:renamed the same
        // node is found again.
        setNamespaceUri(1, QStringLiteral("urn:renamed"));
        QCOMPARE(findNamespaceMetadataNode(1), node);
    }

    void renameKeepsNamesOfTheirOwn()
    {
        // Here the names hold urn:own while the table has urn:test:a. Because they differ from the
        // old URI, the rename leaves them alone and changes just the property.
        writeNamespaceMetadata(1, record(QStringLiteral("urn:own"), QStringLiteral("1"), {}, {}, {}));
        RoDidiNode* node = findNamespaceMetadataNode(1);
        renameNamespaceMetadataNode(1, QStringLiteral("urn:renamed"));
        QCOMPARE(node->browseName().name(), QStringLiteral("urn:own"));
        QCOMPARE(node->displayName().text(), QStringLiteral("urn:own"));
        QCOMPARE(prop(node, "NamespaceUri")->value(), UaValue(QStringLiteral("urn:renamed")));
        renameNamespaceMetadataNode(2, QStringLiteral("urn:nothing")); // no object: nothing
    }

    void withoutTheStandardNodesNothingIsCreated_data()
    {
        QTest::addColumn<quint32>("missing");
        QTest::newRow("Namespaces object") << NamespacesObject;
        QTest::newRow("NamespaceMetadataType") << NamespaceMetadataType;
    }

    void withoutTheStandardNodesNothingIsCreated()
    {
        QFETCH(quint32, missing);
        delete findNode(ns0(missing));
        // Counted after the deletion, so a difference later on can only come from the write.
        const int before = nodeRegistry().size();
        QSignalSpy spy(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged);
        TraceCapture trace;
        writeNamespaceMetadata(1, defaultNamespaceMetadata(1));
        // One line at level 0 is the only effect of the failed write: no node, no signal, and
        // reading still gives the defaults.
        QCOMPARE(trace.lines(0).size(), 1);
        QCOMPARE(nodeRegistry().size(), before);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!hasNamespaceMetadataNode(1));
        QCOMPARE(readNamespaceMetadata(1, defaultNamespaceMetadata(1)).namespaceVersion(),
                 QStringLiteral("1.0.0"));
    }
};

// The moc output is included after this line because the class with Q_OBJECT is declared in a
// source file and not in a header.
QUORVELLE_TEST_MAIN(TestNamespaceMetadata)
#include "tst_namespacemetadata.moc"
