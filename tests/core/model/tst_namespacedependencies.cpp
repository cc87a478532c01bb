/*
 * Tests what makes a node, and through it a namespace, depend on another namespace: its base node,
 * type definition, data type, definition fields, references and argument values. The tests climb
 * from baseNodeId() through nodeDependsOnNamespace() to the namespace lists and the traced report.
 * Nodes and namespaces are global, so init() resets the graph and each test sets up its own table
 * and nodes. buildChain() produces the larger graphs from a short text such as "2>1,3>1".
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/namespacedependencies.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daunion.h"
#include "core/values/daunionfield.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "datatypefixture.h"
#include "graphfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using GraphFixture::ns0;

// The namespace comes first here, the reverse of the UaNodeId constructor: id(2, 10) is number 10
// in namespace 2.
static UaNodeId id(quint16 ns, quint32 number)
{
    return UaNodeId(number, ns);
}

// Namespaces 0 to count - 1 in the table ("urn:ns<i>" above 0).
static void setNamespaces(int count)
{
    // Replaces the table but leaves the nodes registered. lastNamespaceLooksAtNoNode() relies on
    // this to get nodes above the last namespace.
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    for (int i = 1; i < count; ++i)
        addNamespace(QStringLiteral("urn:ns%1").arg(i));
}

static RoDidiNode* node(const UaNodeId& nodeId, const QString& name, int nodeClass)
{
    return GraphFixture::node(nodeId, name, nodeClass);
}

// Packs one argument per data type, each in its own extension object. The scalar form carries only
// the first.
static UaValue argumentValue(const QList<UaNodeId>& dataTypes, bool array)
{
    QList<UaExtensionObject> objects;
    for (const UaNodeId& type : dataTypes)
        objects.append(UaExtensionObject(UaArgument(QStringLiteral("a"), UaLocalizedText(), type, -1, {})));
    // value(0) gives a default-constructed object for an empty list, where at(0) would be out of
    // range.
    return array ? extensionObjectArrayValue(objects) : extensionObjectValue(objects.value(0));
}

// Packs a single argument as an array and unpacks it again. argumentValues() asks this first, so a
// value class that loses its elements is reported as such and not as a wrong dependency.
static bool extensionObjectValuesAvailable()
{
    return extensionObjectsOf(argumentValue({ns0(1)}, true)).size() == 1;
}

class TestNamespaceDependencies : public QObject
{
    Q_OBJECT

private:
    // Namespace 0 with the reference types, BaseObjectType and the data
    // types; each namespace 1..count-1 has an ObjectType i=1000 below
    // BaseObjectType. "a>b" gives namespace a an Object typed by b's type.
    static void buildChain(int count, const QString& dependencies)
    {
        setNamespaces(count);
        DataTypeFixture::buildBaseDataTypes();
        node(ns0(58), QStringLiteral("BaseObjectType"), RoDidiNode::ObjectType);
        for (int i = 1; i < count; ++i) {
            node(id(quint16(i), 1000), QStringLiteral("Type%1").arg(i), RoDidiNode::ObjectType);
            // This supertype is what makes every namespace of the chain require namespace 0, even
            // when the text lists no dependency for it.
            GraphFixture::addSubtype(ns0(58), id(quint16(i), 1000));
        }
        // Skipping empty parts lets an empty text stand for no dependencies.
        for (const QString& pair : dependencies.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const quint16 from = quint16(pair.section(QLatin1Char('>'), 0, 0).toUInt());
            const quint16 to = quint16(pair.section(QLatin1Char('>'), 1, 1).toUInt());
            // The target is part of the number and the name, so one namespace can hold objects for
            // several targets: "3>1" gives Obj3on1 with the id 3:5001.
            RoDidiNode* object = node(id(from, 5000 + to), QStringLiteral("Obj%1on%2").arg(from).arg(to),
                                      RoDidiNode::Object);
            object->setTypeDefinitionId(id(to, 1000));
        }
    }

private slots:
    void init()
    {
        // The graph is shared by all rows, and nodes left from the row before would count as
        // further dependencies.
        GraphFixture::reset();
        ModifiedNamespaces::deleteInstance();
    }

    void cleanupTestCase()
    {
        GraphFixture::reset();
        clearNamespaces();
    }

    // The rows follow the order of precedence: model parent, supertype, first hierarchical inverse
    // reference, and the null NodeId when none of them exists.
    void baseNodeId_data()
    {
        QTest::addColumn<UaNodeId>("nodeId");
        QTest::addColumn<UaNodeId>("base");

        QTest::newRow("model parent first") << id(2, 10) << id(2, 1);
        QTest::newRow("supertype next") << id(2, 20) << id(1, 1000);
        QTest::newRow("first hierarchical inverse reference") << id(2, 30) << id(1, 5);
        QTest::newRow("dangling hierarchical source counts") << id(2, 50) << id(3, 99);
        QTest::newRow("nothing gives the null NodeId") << id(2, 40) << UaNodeId();
    }

    // Every row builds the same graph and asks for one node of it. Where a node has several
    // candidates, the wrong one is placed first, so that taking the first reference fails.
    void baseNodeId()
    {
        QFETCH(UaNodeId, nodeId);
        QFETCH(UaNodeId, base);

        // Four entries make 3 a registered namespace, although no node is created in it.
        setNamespaces(4);
        GraphFixture::buildReferenceTypes();
        RoDidiNode* parent = node(id(2, 1), QStringLiteral("Parent"), RoDidiNode::Object);
        RoDidiNode* folder = node(id(1, 5), QStringLiteral("Folder"), RoDidiNode::Object);
        node(id(1, 1000), QStringLiteral("Super"), RoDidiNode::ObjectType);

        // Model parent beside a hierarchical parent elsewhere.
        RoDidiNode* child = node(id(2, 10), QStringLiteral("Child"), RoDidiNode::Object);
        // The folder's reference is added first, so going by references alone would give 1:5. The
        // model parent 2:1 has to win.
        folder->addForwardReference(child->nodeId(), StandardIds::organizes());
        parent->addForwardReference(child->nodeId(), StandardIds::hasComponent());
        child->setModelParent(parent);

        // A subtype that a folder also organizes.
        RoDidiNode* sub = node(id(2, 20), QStringLiteral("Sub"), RoDidiNode::ObjectType);
        // Here too the folder comes first, but the supertype 1:1000 is the expected base.
        folder->addForwardReference(sub->nodeId(), StandardIds::organizes());
        GraphFixture::addSubtype(id(1, 1000), sub->nodeId());

        // A non-hierarchical inverse reference before the hierarchical one.
        RoDidiNode* plain = node(id(2, 30), QStringLiteral("Plain"), RoDidiNode::Object);
        // Type 38 is not hierarchical, so this reference is passed over and the base is the folder
        // 1:5, not the parent 2:1.
        parent->addForwardReference(plain->nodeId(), ns0(38));
        folder->addForwardReference(plain->nodeId(), StandardIds::organizes());

        RoDidiNode* orphan = node(id(2, 50), QStringLiteral("Orphan"), RoDidiNode::Object);
        // No node 3:99 exists; the id in the reference is enough to name the base.
        orphan->addInverseReference(id(3, 99), StandardIds::organizes());

        RoDidiNode* alone = node(id(2, 40), QStringLiteral("Alone"), RoDidiNode::Object);
        // A forward reference does not lead to a base, so this node ends with the null NodeId.
        alone->addForwardReference(id(1, 5), StandardIds::organizes());

        // The leading colons are needed because the test slot of the same name hides the free
        // function inside the class.
        QCOMPARE(::baseNodeId(findNode(nodeId)), base);
    }

    // Each row names a node, the namespace it is asked about and the expected answer; all rows
    // share the graph built in the test.
    void nodeDependsOnNamespace_data()
    {
        QTest::addColumn<UaNodeId>("nodeId");
        QTest::addColumn<int>("ns");
        QTest::addColumn<bool>("depends");

        QTest::newRow("object typed in ns 1") << id(2, 1) << 1 << true;
        QTest::newRow("object typed in ns 1, not on 3") << id(2, 1) << 3 << false;
        // The object has no parent of any kind. Its base is then the null NodeId, which counts as
        // lying in namespace 0.
        QTest::newRow("no base: depends on 0") << id(2, 1) << 0 << true;
        QTest::newRow("variable DataType") << id(2, 2) << 1 << true;
        QTest::newRow("variable type definition") << id(2, 3) << 1 << true;
        QTest::newRow("variable type DataType") << id(2, 4) << 1 << true;
        QTest::newRow("structure field") << id(2, 5) << 1 << true;
        QTest::newRow("union field") << id(2, 6) << 1 << true;
        QTest::newRow("enumeration has no fields") << id(2, 7) << 1 << false;
        QTest::newRow("reference type of a reference") << id(2, 8) << 1 << true;
        QTest::newRow("reference to a lower node") << id(2, 9) << 1 << true;
        // This row and the next look at one reference from both ends. It makes the node in
        // namespace 4 depend on 3, but not the node in 3 depend on 4.
        QTest::newRow("reference to a higher node") << id(3, 1) << 4 << false;
        QTest::newRow("higher end counts for the higher node") << id(4, 1) << 3 << true;
        QTest::newRow("dangling lower end counts") << id(2, 10) << 1 << true;
        QTest::newRow("model parent in ns 1") << id(2, 11) << 1 << true;
        QTest::newRow("ObjectType plain") << id(2, 12) << 1 << false;
        QTest::newRow("same numbers, other namespace") << id(2, 13) << 1 << false;
    }

    void nodeDependsOnNamespace()
    {
        QFETCH(UaNodeId, nodeId);
        QFETCH(int, ns);
        QFETCH(bool, depends);

        setNamespaces(5);
        DataTypeFixture::buildBaseDataTypes();
        node(id(1, 1000), QStringLiteral("Type1"), RoDidiNode::ObjectType);
        node(id(1, 3000), QStringLiteral("Data1"), RoDidiNode::DataType);
        node(id(1, 4000), QStringLiteral("Ref1"), RoDidiNode::ReferenceType);
        RoDidiNode* folder = node(id(1, 5), QStringLiteral("Folder1"), RoDidiNode::Object);

        node(id(2, 1), QStringLiteral("Obj"), RoDidiNode::Object)->setTypeDefinitionId(id(1, 1000));
        node(id(2, 2), QStringLiteral("Var"), RoDidiNode::Variable)->setDataType(id(1, 3000));
        // No node 1:2000 is created; the namespace in the type definition id is what counts.
        node(id(2, 3), QStringLiteral("VarTyped"), RoDidiNode::Variable)->setTypeDefinitionId(id(1, 2000));
        node(id(2, 4), QStringLiteral("VarType"), RoDidiNode::VariableType)->setDataType(id(1, 3000));

        // The field of namespace 1 comes second, so the check has to look beyond the first field.
        UaDataType* structure = DataTypeFixture::structureType(id(2, 5), QStringLiteral("S"), ns0(22),
                                                               {ns0(6), id(1, 3000)});
        QVERIFY(structure);
        UaDataType* unionType = DataTypeFixture::dataType(id(2, 6), QStringLiteral("U"), ns0(12756));
        auto* members = new DaUnion();
        auto* member = new DaUnionField(QStringLiteral("m"));
        // The only mention of namespace 1 in this type, since its supertype lies in namespace 0.
        member->setDataTypeId(id(1, 3000));
        members->addChild(member);
        unionType->setDefinition(members);
        UaDataType* enumeration = DataTypeFixture::dataType(id(2, 7), QStringLiteral("E"), ns0(29));
        // An enumeration has a definition too, but no fields with data types, so the check has to
        // get past it and answer false.
        enumeration->setDefinition(new DaEnumeration());

        RoDidiNode* typed = node(id(2, 8), QStringLiteral("RefTyped"), RoDidiNode::Object);
        // The target lies in namespace 0, so only the type of the reference, 1:4000, can cause the
        // dependency.
        typed->addForwardReference(ns0(58), id(1, 4000));
        RoDidiNode* refers = node(id(2, 9), QStringLiteral("Refers"), RoDidiNode::Object);
        refers->addForwardReference(folder->nodeId(), ns0(38));

        RoDidiNode* low = node(id(3, 1), QStringLiteral("Low"), RoDidiNode::Object);
        RoDidiNode* high = node(id(4, 1), QStringLiteral("High"), RoDidiNode::Object);
        low->addForwardReference(high->nodeId(), ns0(38));

        // The target 1:77 does not exist. Its id alone shows that it lies in a lower namespace,
        // and that is enough.
        node(id(2, 10), QStringLiteral("Dangling"), RoDidiNode::Object)->addForwardReference(id(1, 77), ns0(38));
        // Only the internal model-parent link, no reference to the folder.
        node(id(2, 11), QStringLiteral("ModelChild"), RoDidiNode::Object)->setModelParent(folder);
        node(id(2, 12), QStringLiteral("PlainType"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(ns0(24), id(2, 12)); // any ns-0 supertype
        // Namespace 1's numbers in namespace 3: no dependency on 1.
        node(id(2, 13), QStringLiteral("Lookalike"), RoDidiNode::Variable)->setDataType(id(3, 3000));

        QCOMPARE(::nodeDependsOnNamespace(quint16(ns), findNode(nodeId)), depends);
    }

    void argumentValues_data()
    {
        QTest::addColumn<bool>("array");
        QTest::addColumn<int>("valueRank");
        QTest::addColumn<QList<UaNodeId>>("argumentTypes");
        QTest::addColumn<bool>("depends");

        // The type of namespace 1 is the second argument, so reading only the first would give the
        // wrong answer.
        QTest::newRow("list with a type of ns 1") << true << 1 << QList<UaNodeId>{ns0(6), id(1, 3000)} << true;
        QTest::newRow("list of ns 0 types") << true << 1 << QList<UaNodeId>{ns0(6), ns0(12)} << false;
        QTest::newRow("scalar argument") << false << -1 << QList<UaNodeId>{id(1, 3000)} << true;
        QTest::newRow("empty list") << true << 1 << QList<UaNodeId>{} << false;
    }

    void argumentValues()
    {
        QFETCH(bool, array);
        QFETCH(int, valueRank);
        QFETCH(QList<UaNodeId>, argumentTypes);
        QFETCH(bool, depends);

        QVERIFY2(extensionObjectValuesAvailable(), "the value class holds no ExtensionObject elements");
        setNamespaces(3);
        DataTypeFixture::buildBaseDataTypes();
        node(id(1, 3000), QStringLiteral("Data1"), RoDidiNode::DataType);
        RoDidiNode* arguments = node(id(2, 1), QStringLiteral("InputArguments"), RoDidiNode::Variable);
        // The variable's own data type is in namespace 0, which leaves the argument values as the
        // only possible link to namespace 1.
        arguments->setDataType(ns0(296));
        arguments->setValueRank(valueRank);
        // The empty list still becomes an array value, one without elements, and is not replaced
        // by a missing value.
        arguments->setValue(argumentTypes.isEmpty() && !array ? UaValue() : argumentValue(argumentTypes, array));
        QCOMPARE(::nodeDependsOnNamespace(1, arguments), depends);
    }

    void namespaceQueries_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("dependencies");
        QTest::addColumn<int>("ns");
        QTest::addColumn<QList<quint16>>("dependent");
        QTest::addColumn<bool>("hasDependent");
        QTest::addColumn<QList<quint16>>("required");

        QTest::newRow("instance of a lower type")
            << 3 << "2>1" << 1 << QList<quint16>{2} << true << QList<quint16>{0};
        // Namespaces 2 and 3 use 1, and 4 uses 2. The search follows 2 down to 4 before it goes on
        // to 3, hence 2, 4, 3.
        QTest::newRow("depth first")
            << 5 << "2>1,3>1,4>2" << 1 << QList<quint16>{2, 4, 3} << true << QList<quint16>{0};
        // 4 needs 2, 2 needs 1, and all need 0. The answer covers the whole chain without
        // namespace 4 itself.
        QTest::newRow("required of the deepest")
            << 5 << "2>1,3>1,4>2" << 4 << QList<quint16>{} << false << QList<quint16>{0, 1, 2};
        QTest::newRow("required through another namespace")
            << 4 << "3>1" << 3 << QList<quint16>{} << false << QList<quint16>{0, 1};
        // Type2 has its supertype in namespace 0 and nothing refers to it, so 2 requires only 0
        // and has no dependents.
        QTest::newRow("independent middle namespace")
            << 4 << "3>1" << 2 << QList<quint16>{} << false << QList<quint16>{0};
        // The search goes from 0 to 1 and on to 3, which uses 1, and reaches 2 last: 1, 3, 2.
        QTest::newRow("everything depends on 0")
            << 4 << "3>1" << 0 << QList<quint16>{1, 3, 2} << true << QList<quint16>{};
    }

    void namespaceQueries()
    {
        QFETCH(int, count);
        QFETCH(QString, dependencies);
        QFETCH(int, ns);
        QFETCH(QList<quint16>, dependent);
        QFETCH(bool, hasDependent);
        QFETCH(QList<quint16>, required);

        // The three queries run on one graph, so the list of dependents and the yes or no answer
        // are checked against the same nodes.
        buildChain(count, dependencies);
        QCOMPARE(dependentNamespaces(quint16(ns)), dependent);
        QCOMPARE(hasDependentNamespaces(quint16(ns)), hasDependent);
        QCOMPARE(requiredNamespaces(quint16(ns)), required);
    }

    void lastNamespaceLooksAtNoNode()
    {
        // Nodes of namespace 3 lie above the table's last namespace 2.
        buildChain(4, "3>2");
        // Only the table shrinks. Obj3on2 (3:5002) stays registered and still has its type in
        // namespace 2.
        setNamespaces(3);
        // The list still names 3, while the two calls below treat 2 as the last namespace and find
        // nothing.
        QCOMPARE(dependentNamespaces(2), QList<quint16>{3});
        QVERIFY(!hasDependentNamespaces(2));
        TraceCapture trace;
        printNamespaceDependencies(2);
        QVERIFY(trace.entries().isEmpty());
    }

    void report()
    {
        buildChain(4, "2>1,3>1");
        // A node depending through its base only.
        RoDidiNode* parent = findNode(id(1, 1000));
        RoDidiNode* part = node(id(3, 7), QStringLiteral("Part"), RoDidiNode::Variable);
        // The component reference from Type1 is the only link of this variable to namespace 1, as
        // it gets neither a data type nor a type definition.
        parent->addForwardReference(part->nodeId(), StandardIds::hasComponent());

        TraceCapture trace;
        printNamespaceDependencies(1);
        // Part was created last but stands before Obj3on1, because number 7 comes before 5001
        // within namespace 3. Type2 and Type3 are absent, since they rest on namespace 0 alone.
        QCOMPARE(trace.lines(1), (QStringList{"Nodes base on nodes in namespace 1 (urn:ns1):",
                                              "- Obj2on1 (2:5001)", "- Part (3:7)", "- Obj3on1 (3:5001)"}));
        QCOMPARE(trace.lines(0), QStringList());
    }
};

// The moc output has to be included here because the Q_OBJECT class is defined in this source file
// and not in a header.
QUORVELLE_TEST_MAIN(TestNamespaceDependencies)
#include "tst_namespacedependencies.moc"
