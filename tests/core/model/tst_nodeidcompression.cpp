/*
 * Renumbers the numeric NodeIds of one namespace and checks that whatever names a moved node
 * follows it: references, type definitions, DataTypes, structure fields, model parents and
 * ExtensionObject values. A compression test builds nodes, keeps pointers to them, calls
 * compressNumericNodeIds() and reads the new NodeIds through the same pointers, since the node
 * objects stay while their identifiers change. The node registry, the namespace table and the
 * modified marks are shared by the whole process. init() therefore clears them before a test and
 * takes the marks last, so that the marks a test reads come from its own steps.
 */
#include "core/model/datatypeidchangedsignaler.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeidcompression.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "datatypefixture.h"
#include "graphfixture.h"

#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

using GraphFixture::ns0;

// The namespace comes first here, the reverse of the UaNodeId constructor: id(2, 101) is
// ns=2;i=101.
static UaNodeId id(quint16 ns, quint32 number)
{
    return UaNodeId(number, ns);
}

// Both ends are included, so range(1, 50) gives 50 numbers, and from above to gives an empty list.
// The end must be below the largest quint32, or i <= to would hold for any i.
static QList<quint32> range(quint32 from, quint32 to)
{
    QList<quint32> list;
    for (quint32 i = from; i <= to; ++i)
        list.append(i);
    return list;
}

// Which of namespaces 0..3 are marked, one character each.
static QString modifiedText()
{
    // The position in the text is the namespace index: "--+-" means that of the four only
    // namespace 2 is marked.
    QString text;
    for (quint16 ns = 0; ns < 4; ++ns)
        text += ModifiedNamespaces::instance()->isModified(ns) ? QLatin1Char('+') : QLatin1Char('-');
    return text;
}

class TestNodeIdCompression : public QObject
{
    Q_OBJECT

private:
    // The nodes come back in the order of the identifiers, and identifiersOf() keeps that order,
    // so an expected list lines up by position. The display name holds the number a node started
    // with, n105 for 105, whatever it is renumbered to.
    static QList<QPointer<RoDidiNode>> objects(quint16 ns, const QList<quint32>& identifiers)
    {
        QList<QPointer<RoDidiNode>> nodes;
        for (quint32 identifier : identifiers)
            nodes.append(GraphFixture::node(id(ns, identifier), QStringLiteral("n%1").arg(identifier),
                                            RoDidiNode::Object));
        return nodes;
    }

    // Reads the identifiers the nodes have now, not those they were made with. A node deleted in
    // the meantime reads as 0, which no expected list contains, so its loss fails the comparison
    // instead of crashing.
    static QList<quint32> identifiersOf(const QList<QPointer<RoDidiNode>>& nodes)
    {
        QList<quint32> identifiers;
        for (const QPointer<RoDidiNode>& node : nodes)
            identifiers.append(node ? node->nodeId().numericIdentifier() : 0);
        return identifiers;
    }

private slots:
    void init()
    {
        GraphFixture::reset();
        // Dropping the instance keeps the marks of the previous test out of this one.
        ModifiedNamespaces::deleteInstance();
        clearNamespaces();
        for (const char* uri : {"http://opcfoundation.org/UA/", "urn:one", "urn:two", "urn:three"})
            addNamespace(QString::fromLatin1(uri));
        DataTypeFixture::buildBaseDataTypes();
        GraphFixture::node(ns0(58), QStringLiteral("BaseObjectType"), RoDidiNode::ObjectType);
        // Has to be the last step: marks left by the building above would otherwise show up in
        // expectations such as "--+-", which want namespace 0 unmarked.
        ModifiedNamespaces::instance()->takeModified();
    }

    void cleanupTestCase()
    {
        GraphFixture::reset();
        clearNamespaces();
    }

    // Identifiers below start stay where they are. Those from start on are packed in ascending
    // order, from start itself or, with startAtOne, into the numbers that the kept ones leave free
    // from 1 on. The last column says whether any identifier changed, as an unchanged namespace
    // must not be marked.
    void renumbering_data()
    {
        QTest::addColumn<QList<quint32>>("identifiers");
        QTest::addColumn<quint32>("start");
        QTest::addColumn<bool>("startAtOne");
        QTest::addColumn<QList<quint32>>("expected");
        QTest::addColumn<bool>("modified");

        // 100 and 101 are in place already; 105 becomes 102 and 110 becomes 103.
        QTest::newRow("gaps closed from start")
            << QList<quint32>{100, 101, 105, 110} << 100u << false << QList<quint32>{100, 101, 102, 103} << true;
        // 1 to 50 lie below 100 and are kept, so the four from 100 on go to 51, 52, 53 and 54.
        QTest::newRow("start at one above low identifiers")
            << range(1, 50) + QList<quint32>{100, 101, 105, 110} << 100u << true << range(1, 54) << true;
        QTest::newRow("contiguous is left alone")
            << QList<quint32>{100, 101, 102} << 100u << false << QList<quint32>{100, 101, 102} << false;
        // The gap between 3 and 7 stays open, because both are below 100. The one move is 104 to
        // 101.
        QTest::newRow("below start never moves")
            << QList<quint32>{3, 7, 100, 104} << 100u << false << QList<quint32>{3, 7, 100, 101} << true;
        // 2 and 4 keep their numbers, so 100 takes 1, the first free one, and 101 has to pass 2
        // and takes 3.
        QTest::newRow("start at one skips the kept identifiers")
            << QList<quint32>{2, 4, 100, 101} << 100u << true << QList<quint32>{2, 4, 1, 3} << true;
        // 5 and 6 may move, but 1 to 4 are occupied by kept nodes, so the first free places are 5
        // and 6 themselves and nothing changes.
        QTest::newRow("start at one, already in place behind kept ones")
            << QList<quint32>{1, 2, 3, 4, 5, 6} << 5u << true << QList<quint32>{1, 2, 3, 4, 5, 6} << false;
        // With 1 and 2 kept, 5 goes to 3 and 6 to 4.
        QTest::newRow("start at one, moved behind kept ones")
            << QList<quint32>{1, 2, 5, 6} << 5u << true << QList<quint32>{1, 2, 3, 4} << true;
        QTest::newRow("nothing from start on")
            << QList<quint32>{10, 20} << 100u << false << QList<quint32>{10, 20} << false;
    }

    void renumbering()
    {
        QFETCH(QList<quint32>, identifiers);
        QFETCH(quint32, start);
        QFETCH(bool, startAtOne);
        QFETCH(QList<quint32>, expected);
        QFETCH(bool, modified);

        const QList<QPointer<RoDidiNode>> nodes = objects(2, identifiers);
        compressNumericNodeIds(2, start, startAtOne);
        QCOMPARE(identifiersOf(nodes), expected);
        // The registry has to be keyed by the new NodeId as well. The check above reads the nodes
        // themselves and would pass even if a lookup still answered by the old one.
        for (const QPointer<RoDidiNode>& node : nodes)
            QCOMPARE(findNode(node->nodeId()), node.data());
        QCOMPARE(ModifiedNamespaces::instance()->isModified(2), modified);
    }

    void freeIdentifiers_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::addColumn<quint32>("start");
        QTest::addColumn<bool>("startAtOne");
        QTest::addColumn<quint32>("next");
        QTest::addColumn<quint32>("first");

        // Occupied: 1, 2, 3, 5 of namespace 2 (and 4 of namespace 1).
        QTest::newRow("free itself") << 4u << 6u << false << 4u << 6u;
        // 1, 2 and 3 are taken, so the search from 1 ends at 4, and so does the one from 2. The 4
        // of namespace 1 does not block the 4 of namespace 2.
        QTest::newRow("skips occupied") << 1u << 2u << false << 4u << 4u;
        // 5 is taken, which gives 6 as the next one. With startAtOne the start of 9 plays no part:
        // the search runs from 1 and stops at 4.
        QTest::newRow("start at one") << 5u << 9u << true << 6u << 4u;
    }

    void freeIdentifiers()
    {
        QFETCH(quint32, from);
        QFETCH(quint32, start);
        QFETCH(bool, startAtOne);
        QFETCH(quint32, next);
        QFETCH(quint32, first);

        objects(2, {1, 2, 3, 5});
        objects(1, {4});
        QCOMPARE(nextFreeNumericIdentifier(2, from), next);
        QCOMPARE(firstFreeNumericIdentifier(2, start, startAtOne), first);
    }

    void otherNamespacesAndKindsUntouched()
    {
        const QList<QPointer<RoDidiNode>> one = objects(1, {100, 105});
        const QList<QPointer<RoDidiNode>> three = objects(3, {100, 105});
        const QList<QPointer<RoDidiNode>> two = objects(2, {100, 105});
        // A string identifier has no number to pack, so this node keeps its NodeId although its
        // namespace is compressed.
        RoDidiNode* named = GraphFixture::node(UaNodeId(QStringLiteral("s"), 2), QStringLiteral("named"),
                                               RoDidiNode::Object);

        compressNumericNodeIds(2, 100, false);
        QCOMPARE(identifiersOf(two), (QList<quint32>{100, 101}));
        QCOMPARE(identifiersOf(one), (QList<quint32>{100, 105}));
        QCOMPARE(identifiersOf(three), (QList<quint32>{100, 105}));
        QCOMPARE(named->nodeId(), UaNodeId(QStringLiteral("s"), 2));
        // Namespaces 1 and 3 do not build on 2.
        QCOMPARE(modifiedText(), QStringLiteral("--+-"));
    }

    // The five nodes 101 to 105 move down by one each, so an old number is soon held by a
    // neighbour: 102 is the DataType before and the object after. A user that kept its old NodeId
    // would name a wrong node, not a missing one, which is why each kind of use is compared with
    // the exact new NodeId.
    void referencesAndUsesFollow()
    {
        // Namespace 2, to be compressed from 100: an encoding object, a
        // structure DataType, an object with a variable child and a type.
        RoDidiNode* encoding = GraphFixture::node(id(2, 101), QStringLiteral("Default Binary"), RoDidiNode::Object);
        UaDataType* data = DataTypeFixture::structureType(id(2, 102), QStringLiteral("D"), ns0(22), {ns0(6)});
        RoDidiNode* object = GraphFixture::node(id(2, 103), QStringLiteral("O"), RoDidiNode::Object);
        RoDidiNode* variable = GraphFixture::node(id(2, 104), QStringLiteral("V"), RoDidiNode::Variable);
        object->addForwardReference(variable->nodeId(), StandardIds::hasComponent());
        variable->setModelParent(object);
        variable->setDataType(data->nodeId());
        RoDidiNode* type = GraphFixture::node(id(2, 105), QStringLiteral("T"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(ns0(58), type->nodeId());
        object->setTypeDefinitionId(type->nodeId());

        // Namespace 3 builds on them; namespace 1 does not.
        RoDidiNode* instance = GraphFixture::node(id(3, 1), QStringLiteral("Inst"), RoDidiNode::Object);
        // Namespace 3 names namespace 2 in three ways: by a type definition, by the DataType of a
        // variable and by the DataType of a structure field.
        instance->setTypeDefinitionId(id(2, 105));
        RoDidiNode* value = GraphFixture::node(id(3, 2), QStringLiteral("Val"), RoDidiNode::Variable);
        value->setDataType(id(2, 102));
        UaDataType* outer = DataTypeFixture::structureType(id(3, 3), QStringLiteral("Outer"), ns0(22), {id(2, 102)});
        GraphFixture::node(id(1, 101), QStringLiteral("Elsewhere"), RoDidiNode::Object);

        compressNumericNodeIds(2, 100, false);

        QCOMPARE(encoding->nodeId(), id(2, 100));
        QCOMPARE(data->nodeId(), id(2, 101));
        QCOMPARE(object->nodeId(), id(2, 102));
        QCOMPARE(variable->nodeId(), id(2, 103));
        QCOMPARE(type->nodeId(), id(2, 104));
        // This node shares the number 101 with the encoding object but lies in namespace 1, so it
        // must not move.
        QCOMPARE(findNode(id(1, 101))->nodeId(), id(1, 101));

        QCOMPARE(instance->typeDefinitionId(), id(2, 104));
        QCOMPARE(object->typeDefinitionId(), id(2, 104));
        QCOMPARE(value->dataType(), id(2, 101));
        QCOMPARE(variable->dataType(), id(2, 101));
        auto* fields = dynamic_cast<DaStructure*>(outer->definition());
        // Leaves the test here if the definition is no structure or has no field, before child(0)
        // is used.
        QVERIFY(fields && fields->child(0));
        QCOMPARE(fields->child(0)->dataTypeId(), id(2, 101));
        QCOMPARE(variable->modelParent().data(), object);
        QCOMPARE(object->aggregatedChildren(), QList<RoDidiNode*>{variable});
        QCOMPARE(type->supertype(), findNode(ns0(58)));
        QCOMPARE(modifiedText(), QStringLiteral("--++"));
    }

    void dataTypesMoveTogether()
    {
        // Each DataType moves onto the identifier its predecessor left: the
        // users must end with the DataType they named, not with the one that
        // holds their old NodeId now.
        UaDataType* first = DataTypeFixture::structureType(id(2, 102), QStringLiteral("First"), ns0(22), {ns0(6)});
        // The second field names the structure itself, so the renumbering meets a DataType that is
        // a user of its own NodeId.
        UaDataType* second = DataTypeFixture::structureType(id(2, 104), QStringLiteral("Second"), ns0(22),
                                                            {id(2, 102), id(2, 104)});
        UaDataType* third = DataTypeFixture::structureType(id(2, 106), QStringLiteral("Third"), ns0(22),
                                                           {id(2, 104), id(2, 102)});
        // Value rank 1 makes the field that names its own structure a one-dimensional array, so
        // the nesting can end with an empty array.
        static_cast<DaField*>(second->definition()->child(1))->setValueRank(1);
        QList<RoDidiNode*> variables;
        // Each variable has the number of its DataType, but in namespace 3: V102 uses First, V104
        // Second and V106 Third.
        for (quint32 type : {102u, 104u, 106u}) {
            RoDidiNode* variable = GraphFixture::node(id(3, type), QStringLiteral("V%1").arg(type), RoDidiNode::Variable);
            variable->setDataType(id(2, type));
            variables.append(variable);
        }

        // Created after the set-up and before the compression, so the count covers the moves
        // alone.
        QSignalSpy spy(DataTypeIdChangedSignaler::instance(), &DataTypeIdChangedSignaler::dataTypeIdChanged);
        compressNumericNodeIds(2, 100, false);

        QCOMPARE(first->nodeId(), id(2, 100));
        QCOMPARE(second->nodeId(), id(2, 101));
        QCOMPARE(third->nodeId(), id(2, 102));
        QCOMPARE(variables.at(0)->dataType(), id(2, 100));
        QCOMPARE(variables.at(1)->dataType(), id(2, 101));
        QCOMPARE(variables.at(2)->dataType(), id(2, 102));
        // The casts are unchecked: i must be a valid index and the child a DaField, as holds for
        // the structures built above.
        auto fieldType = [](UaDataType* type, int i) {
            return static_cast<DaField*>(type->definition()->child(i))->dataTypeId();
        };
        QCOMPARE(fieldType(second, 0), id(2, 100));
        QCOMPARE(fieldType(second, 1), id(2, 101));
        QCOMPARE(fieldType(third, 0), id(2, 101));
        QCOMPARE(fieldType(third, 1), id(2, 100));
        // Announced once per DataType, in the order of the moves.
        QCOMPARE(spy.count(), 3);
        // Argument 0 is the old NodeId and argument 1 the new one: 102 to 100, 104 to 101, 106 to
        // 102.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(spy.at(i).at(0).value<UaNodeId>(), id(2, 102 + 2 * quint32(i)));
            QCOMPARE(spy.at(i).at(1).value<UaNodeId>(), id(2, 100 + quint32(i)));
        }
    }

    void endsKnownByNodeIdFollow()
    {
        // Made while their far end was not loaded, never asked since.
        RoDidiNode* referring = GraphFixture::node(id(3, 1), QStringLiteral("Referring"), RoDidiNode::Object);
        referring->addForwardReference(id(2, 110), ns0(38));
        RoDidiNode* modelChild = GraphFixture::node(id(3, 2), QStringLiteral("ModelChild"), RoDidiNode::Object);
        modelChild->setModelParentId(id(2, 110));
        // A node at 100 holds the first place, so the target moves from 110 to 101.
        objects(2, {100});
        RoDidiNode* target = GraphFixture::node(id(2, 110), QStringLiteral("Target"), RoDidiNode::Object);
        // Takes the old identifier: nothing may find it by the old NodeId.
        compressNumericNodeIds(2, 100, false);
        QCOMPARE(target->nodeId(), id(2, 101));
        RoDidiNode* impostor = GraphFixture::node(id(2, 110), QStringLiteral("Impostor"), RoDidiNode::Object);
        QVERIFY(impostor);

        const QList<QPointer<UaReference>> references = referring->references();
        QCOMPARE(references.size(), 1);
        // A kept 110 would resolve to the impostor by now, so both the stored NodeId and the node
        // it leads to are compared.
        QCOMPARE(references.first()->targetId(), id(2, 101));
        QCOMPARE(references.first()->target().data(), target);
        QCOMPARE(modelChild->modelParent().data(), target);
    }

    void extensionObjectValuesFollow()
    {
        // A precondition for the rest: without elements to read, the checks below would fail for a
        // reason that has nothing to do with renumbering.
        QVERIFY2(!extensionObjectsOf(extensionObjectValue(UaExtensionObject(UaArgument()))).isEmpty(),
                 "the value class holds no ExtensionObject elements");

        RoDidiNode* encoding = GraphFixture::node(id(2, 101), QStringLiteral("Default Binary"), RoDidiNode::Object);
        UaDataType* data = DataTypeFixture::structureType(id(2, 102), QStringLiteral("D"), ns0(22), {ns0(6)});
        // Takes the DataType's old identifier after the move.
        RoDidiNode* later = GraphFixture::node(id(2, 103), QStringLiteral("Later"), RoDidiNode::Object);

        // A raw body names the encoding object, which moves to 100; 101
        // then belongs to the DataType, which must not become its type.
        UaExtensionObject raw;
        raw.setTypeId(encoding->nodeId());
        raw.setBinaryBody(QByteArray::fromHex("00000007"));
        RoDidiNode* blob = GraphFixture::node(id(3, 1), QStringLiteral("Blob"), RoDidiNode::Variable);
        blob->setDataType(data->nodeId());
        // Two equal elements show that the rewriting goes through the whole array, and the array
        // form has to survive it.
        blob->setValue(extensionObjectArrayValue({raw, raw}));

        // Argument lists name the DataType inside their elements.
        RoDidiNode* arguments = GraphFixture::node(id(3, 2), QStringLiteral("InputArguments"), RoDidiNode::Variable);
        arguments->setDataType(ns0(296));
        arguments->setValueRank(1);
        arguments->setValue(extensionObjectArrayValue(
            {UaExtensionObject(UaArgument(QStringLiteral("a"), UaLocalizedText(), data->nodeId(), -1, {}))}));
        // A value of another namespace whose type id does not move.
        RoDidiNode* steady = GraphFixture::node(id(1, 1), QStringLiteral("Steady"), RoDidiNode::Variable);
        UaExtensionObject other = raw;
        // The number 101 is that of the encoding object, but in namespace 1. Matching by number
        // alone would rewrite this value too.
        other.setTypeId(id(1, 101));
        steady->setValue(extensionObjectValue(other));

        compressNumericNodeIds(2, 100, false);
        QCOMPARE(encoding->nodeId(), id(2, 100));
        QCOMPARE(data->nodeId(), id(2, 101));
        QCOMPARE(later->nodeId(), id(2, 102));

        const QList<UaExtensionObject> bodies = extensionObjectsOf(blob->value());
        QCOMPARE(bodies.size(), 2);
        for (const UaExtensionObject& body : bodies) {
            // An id left at 101 would now name the DataType, so both accessors must give the
            // encoding object's new 100.
            QCOMPARE(body.typeId(), id(2, 100));
            QCOMPARE(body.dataTypeId(), id(2, 100));
            QCOMPARE(body.binaryBody(), QByteArray::fromHex("00000007"));
        }
        QCOMPARE(blob->value().arrayType(), int(UaValue::Array));
        QCOMPARE(firstExtensionObjectOf(arguments->value()).toArgument().dataTypeId(), id(2, 101));
        QCOMPARE(firstExtensionObjectOf(steady->value()).typeId(), id(1, 101));
        QCOMPARE(steady->value().arrayType(), int(UaValue::Scalar));
        // Namespace 3 is marked for its rewritten values. Namespace 1 holds a value that stayed
        // the same and must stay unmarked.
        QCOMPARE(modifiedText(), QStringLiteral("--++"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QUORVELLE_TEST_MAIN(TestNodeIdCompression)
#include "tst_nodeidcompression.moc"
