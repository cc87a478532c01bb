/*
 * Checks the row objects behind a document's child table: which attribute rows they hold, and how
 * setting one attribute changes others. Many tests use a row by itself, with no model and a null
 * model pointer; those about siblings, inherited children or signals put it into a model first.
 * The order of the setters is often the point, since a name, rule or rank set earlier decides what
 * the next call does. One shared type holds the declarations the tests add, and the namespace
 * table and locks are shared by the whole run.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "documents/propertynode.h"
#include "project/modellocking.h"
#include "widgets/values/dialogwidgetarraydimensions.h"

#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// The kinds of a row's attribute rows in order (groups as their names).
QStringList rowLabels(const ModelNode& row)
{
    // Takes the direct children only, so the arguments inside a group don't show up.
    QStringList labels;
    for (AbstractModelNode* child : row.children())
        labels.append(child->name());
    return labels;
}

QString attributeText(const ModelNode& row, PropertyNodeKind kind)
{
    // Tells a row that has no such attribute from one whose text is empty; both would otherwise
    // compare as an empty string.
    const PropertyNode* attribute = row.attributeRow(kind);
    return attribute ? attribute->text() : QStringLiteral("<none>");
}

} // namespace

// The child rows of the document tables: the attribute rows each node class
// shows, the naming rules (Name drives DisplayName and BrowseName, siblings
// get counters, a fresh row takes its type's name), the ValueRank and
// ArrayDimensions coupling and the texts of the attribute rows.
class TestChildRows : public QObject
{
    Q_OBJECT
private slots:
    // The slots run in this order within one process. Declarations and namespaces added by one
    // test are still there in the next, so each uses its own node numbers and names.
    void initTestCase();
    void cleanupTestCase();
    void attributeRowsOfEachClass_data();
    void attributeRowsOfEachClass();
    void classChangeAnnouncesExactRanges_data();
    void classChangeAnnouncesExactRanges();
    void siblingsGetCounters();
    void nameFromTypeDefinition_data();
    void nameFromTypeDefinition();
    void nameDrivesTheOtherNames();
    void referenceTypeAndPropertyType();
    void valueRankAndDimensions_data();
    void valueRankAndDimensions();
    void dataTypeChangesTheValue();
    void argumentRanksAndDimensions_data();
    void argumentRanksAndDimensions();
    void attributeTexts();
    void textsOfNodesNotLoaded();
    void loadedMethodReadsItsArguments();
    void copiesAndCreationSource();

private:
    // Made in initTestCase. Tests hang their declarations on it: Flow with number 1002, Open with
    // 1200 and Level with 1300.
    RoDidiNode* m_type = nullptr;
};

void TestChildRows::initTestCase()
{
    QVERIFY(DocumentFixture::load());
    // siblingsGetCounters refers to this type by its id, user(1000), so the number can't be
    // changed in one place only.
    m_type = DocumentFixture::type(RoDidiNode::ObjectType, 1000, QStringLiteral("ValveType"),
                                   ns0(StandardNodeIds::BaseObjectType));
}

void TestChildRows::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestChildRows::attributeRowsOfEachClass_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<int>("rows");
    // The last row is checked by name because it lies outside the common block: a Method has 2
    // groups, 6 common rows and Executable, which makes 9.
    QTest::addColumn<QString>("last");
    QTest::newRow("none") << 0 << 0 << "";
    QTest::newRow("Object") << int(RoDidiNode::Object) << 7 << "EventNotifier";
    QTest::newRow("Variable") << int(RoDidiNode::Variable) << 13 << "IsHistorizing";
    QTest::newRow("Method") << int(RoDidiNode::Method) << 9 << "Executable";
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << 7 << "IsAbstract";
    QTest::newRow("VariableType") << int(RoDidiNode::VariableType) << 10 << "ArrayDimensions";
    QTest::newRow("ReferenceType") << int(RoDidiNode::ReferenceType) << 9 << "InverseName";
    QTest::newRow("DataType") << int(RoDidiNode::DataType) << 7 << "IsAbstract";
    QTest::newRow("View") << int(RoDidiNode::View) << 8 << "EventNotifier";
}

void TestChildRows::attributeRowsOfEachClass()
{
    QFETCH(int, nodeClass);
    QFETCH(int, rows);
    QFETCH(QString, last);
    // On the stack and in no model, so the rows come from setNodeClass alone and no view or signal
    // is involved.
    ModelNode row(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
    QCOMPARE(row.nodeClassText(), QStringLiteral("< Select NodeClass >"));
    row.setNodeClass(nodeClass);
    QCOMPARE(row.childCount(), rows);
    // Class 0 has no rows, and taking last() of an empty list isn't allowed.
    if (rows == 0)
        return;
    const QStringList labels = rowLabels(row);
    QCOMPARE(labels.last(), last);
    // A Method lists its two argument groups before the common rows, so the same six labels start
    // at 2 instead of 0.
    const int common = nodeClass == RoDidiNode::Method ? 2 : 0;
    QCOMPARE(labels.mid(common, 6), (QStringList{"ReferenceType", "NamespaceIndex", "DisplayName", "BrowseName",
                                                 "Description", "WriteMask"}));
    if (nodeClass == RoDidiNode::Method)
        QCOMPARE(labels.mid(0, 2), (QStringList{"InputArguments", "OutputArguments"}));
}

void TestChildRows::classChangeAnnouncesExactRanges_data()
{
    // The classes are applied one after the other to the same row. 0 takes the class away again,
    // which has to remove the attribute rows too.
    QTest::addColumn<QList<int>>("classes");
    QTest::newRow("none to Object to none") << QList<int>{RoDidiNode::Object, 0};
    QTest::newRow("Variable to Object and back")
        << QList<int>{RoDidiNode::Variable, RoDidiNode::Object, RoDidiNode::Variable};
    QTest::newRow("Variable to Method to Variable")
        << QList<int>{RoDidiNode::Variable, RoDidiNode::Method, RoDidiNode::Variable};
    QTest::newRow("Method to Object") << QList<int>{RoDidiNode::Method, RoDidiNode::Object};
}

void TestChildRows::classChangeAnnouncesExactRanges()
{
    QFETCH(QList<int>, classes);
    NodeDocumentModel model(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), DocumentFixture::userNamespace());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Watches the whole run. A reset would also leave the model consistent, but views would lose
    // their expanded rows and selection.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const QModelIndex rowIndex = model.index(0, 0, model.rootIndex());
    auto* row = dynamic_cast<ModelNode*>(model.itemFromIndex(rowIndex));
    QVERIFY(row);
    // The row is not the trailing row of this model's view of things: a
    // second row keeps activation out of the picture.
    for (int nodeClass : classes) {
        // New spies for each step, so they hold the signals of this one change and nothing from
        // the step before.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        const int before = row->childCount();
        row->changeNodeClass(&model, rowIndex, nodeClass);
        // Starts from the old count, takes off what the removals announce and adds the insertions.
        // From Variable to Method that must lead from 13 to 9, whichever mix of ranges is sent.
        int announced = before;
        for (const QList<QVariant>& args : removed) {
            QCOMPARE(args.at(0).toModelIndex(), rowIndex);
            // Arguments 1 and 2 are the first and last row, both included, hence the + 1: rows 0
            // to 12 are 13 rows.
            announced -= args.at(2).toInt() - args.at(1).toInt() + 1;
        }
        for (const QList<QVariant>& args : inserted) {
            QCOMPARE(args.at(0).toModelIndex(), rowIndex);
            announced += args.at(2).toInt() - args.at(1).toInt() + 1;
        }
        // What was announced has to match what the row now holds, and the next line checks that
        // the model reports the same number.
        QCOMPARE(announced, row->childCount());
        QCOMPARE(model.rowCount(rowIndex), row->childCount());
    }
    QCOMPARE(resets.count(), 0);
    QVERIFY(model.isModified());
}

void TestChildRows::siblingsGetCounters()
{
    NodeDocumentModel model(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), DocumentFixture::userNamespace());
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        auto* row = new ModelNode(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
        // Inserted before it is named, as the counter is found by looking at the row's siblings in
        // the model.
        model.insertRootChild(row, -1);
        row->setNodeClass(RoDidiNode::Object);
        row->setName(QStringLiteral("Valve"), &model);
        // Joins BrowseName, DisplayName and Name so that one comparison shows whether the counter
        // reached all three.
        names.append(row->browseName().name() + QLatin1Char('/') + row->displayName().text() + QLatin1Char('/')
                     + row->name());
    }
    QCOMPARE(names, (QStringList{"Valve/Valve/Valve", "Valve_2/Valve_2/Valve_2", "Valve_3/Valve_3/Valve_3"}));

    // A child the document's node already has (here inherited from the
    // supertype) counts as taken too.
    RoDidiNode* sub = DocumentFixture::type(RoDidiNode::ObjectType, 1001, QStringLiteral("SubValveType"), user(1000));
    DocumentFixture::declaration(m_type, RoDidiNode::Variable, 1002, QStringLiteral("Flow"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    // Tells the model which node the table belongs to; before this there were only sibling rows to
    // compare with.
    model.setParentNode(sub);
    auto* flow = new ModelNode(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
    model.insertRootChild(flow, -1);
    flow->setNodeClass(RoDidiNode::Variable);
    flow->setName(QStringLiteral("Flow"), &model);
    QCOMPARE(flow->browseName().name(), QStringLiteral("Flow_2"));
    // Without the model the existing child is not asked about.
    flow->setName(QStringLiteral("Flow"), nullptr);
    QCOMPARE(flow->browseName().name(), QStringLiteral("Flow"));
}

void TestChildRows::nameFromTypeDefinition_data()
{
    // The rule decides about the brackets, typed says whether a name is given before the type, and
    // names holds the BrowseNames of two rows made alike.
    QTest::addColumn<UaNodeId>("rule");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QStringList>("names");
    // FooType loses its ending and gives Foo. The second row gets the number without an
    // underscore, Foo2, while a typed name that is taken becomes Mine_2.
    QTest::newRow("fresh rows") << ns0(StandardNodeIds::ModellingRule_Mandatory) << false
                                << QStringList{"Foo", "Foo2"};
    // The number goes inside the brackets: <Foo2>, not <Foo>2.
    QTest::newRow("placeholder") << ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder) << false
                                 << QStringList{"<Foo>", "<Foo2>"};
    QTest::newRow("typed name stays") << ns0(StandardNodeIds::ModellingRule_Mandatory) << true
                                      << QStringList{"Mine", "Mine_2"};
}

void TestChildRows::nameFromTypeDefinition()
{
    QFETCH(UaNodeId, rule);
    QFETCH(bool, typed);
    QFETCH(QStringList, names);
    // Counts on over the data rows, which call this function once each: 1100, 1101, 1102. Each
    // gets a FooType of its own under an unused node id.
    static quint32 next = 1100;
    RoDidiNode* foo = DocumentFixture::type(RoDidiNode::ObjectType, next++, QStringLiteral("FooType"),
                                            ns0(StandardNodeIds::BaseObjectType));
    NodeDocumentModel model(DocumentFixture::userNamespace());
    QStringList got;
    for (int i = 0; i < 2; ++i) {
        auto* row = new ModelNode(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
        model.insertRootChild(row, -1);
        // Set before the type, because the name is made when the type is set and must know by then
        // whether it needs brackets.
        row->setModellingRule(rule);
        row->setNodeClass(RoDidiNode::Object);
        if (typed)
            row->setName(QStringLiteral("Mine"), &model);
        // The step under test: it makes up a name for a row that has none yet and leaves a typed
        // one alone.
        row->setTypeDefinition(foo->nodeId());
        got.append(row->browseName().name());
    }
    QCOMPARE(got, names);
}

void TestChildRows::nameDrivesTheOtherNames()
{
    // Stands in no model, so no siblings can add a counter and the names show the plain rules.
    ModelNode row(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
    row.setNodeClass(RoDidiNode::Variable);
    row.setName(QStringLiteral("Set Point"), nullptr);
    // The text stays in both names; the Name is the repaired identifier.
    QCOMPARE(row.displayName().text(), QStringLiteral("Set Point"));
    QCOMPARE(row.browseName().name(), QStringLiteral("Set Point"));
    QCOMPARE(row.name(), QStringLiteral("Set_Point"));
    // Both names still follow.
    row.setName(QStringLiteral("Level"), nullptr);
    QCOMPARE(row.displayName().text(), QStringLiteral("Level"));
    QCOMPARE(row.browseName().name(), QStringLiteral("Level"));
    // Level needs no repair, so Name and BrowseName agree and there is no separate symbolic name
    // to show.
    QCOMPARE(row.symbolicNameField(), QString());
    // A DisplayName given by hand stops following.
    row.attributeRow(PropertyNodeKind::DisplayName)->setLocalizedText(UaLocalizedText(QStringLiteral("Füllstand"), QStringLiteral("de")), true);
    row.setName(QStringLiteral("Height"), nullptr);
    QCOMPARE(row.displayName().text(), QStringLiteral("Füllstand"));
    QCOMPARE(row.browseName().name(), QStringLiteral("Height"));
    // The BrowseName still follows, and its text puts the namespace index in front because it
    // isn't 0.
    QCOMPARE(attributeText(row, PropertyNodeKind::BrowseName),
             QStringLiteral("%1; Height").arg(DocumentFixture::userNamespace()));
    // A reserved word is repaired into the Name.
    row.setName(QStringLiteral("class"), nullptr);
    QCOMPARE(row.browseName().name(), QStringLiteral("class"));
    // Only asks that the Name differs from the keyword, and leaves open how it is repaired.
    QVERIFY(row.name() != QStringLiteral("class"));
    // The empty name empties both names and keeps the namespace.
    row.setName(QString(), nullptr);
    QVERIFY(row.browseName().name().isEmpty());
    QCOMPARE(row.browseName().namespaceIndex(), DocumentFixture::userNamespace());
    QVERIFY(row.displayName().text().isEmpty());
}

void TestChildRows::referenceTypeAndPropertyType()
{
    ModelNode row(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
    row.setNodeClass(RoDidiNode::Variable);
    // The two attributes of a Variable are tied in both directions: HasProperty brings
    // PropertyType, and a change of either one back to the component side takes the other along.
    // Each step starts from the state the previous one left.
    row.setReferenceType(ns0(StandardNodeIds::HasProperty));
    QCOMPARE(row.typeDefinition(), ns0(StandardNodeIds::PropertyType));
    row.setReferenceType(ns0(StandardNodeIds::HasComponent));
    QCOMPARE(row.typeDefinition(), ns0(StandardNodeIds::BaseDataVariableType));
    row.setTypeDefinition(ns0(StandardNodeIds::PropertyType));
    QCOMPARE(row.referenceType(), ns0(StandardNodeIds::HasProperty));
    row.setTypeDefinition(ns0(StandardNodeIds::BaseDataVariableType));
    QCOMPARE(row.referenceType(), ns0(StandardNodeIds::HasComponent));
    QCOMPARE(attributeText(row, PropertyNodeKind::ReferenceType), QStringLiteral("HasComponent"));
}

void TestChildRows::valueRankAndDimensions_data()
{
    // The dimensions are set first and the rank second, so each line shows what a new rank does to
    // dimensions already there.
    QTest::addColumn<QList<quint32>>("dimensions");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("expectedRank");
    QTest::addColumn<QList<quint32>>("expectedDimensions");
    QTest::addColumn<bool>("valueNull");
    // Rank 1 doesn't cut the list: the two dimensions stay and the rank becomes 2. Rank 2 on
    // [3,4,5] does cut, to [3,4].
    QTest::newRow("1 on [3,4]") << QList<quint32>{3, 4} << 1 << 2 << QList<quint32>{3, 4} << false;
    // The missing dimensions are filled up with 0, from [3] to [3,0,0], so that there is one for
    // each rank.
    QTest::newRow("3 on [3]") << QList<quint32>{3} << 3 << 3 << QList<quint32>{3, 0, 0} << false;
    QTest::newRow("2 on [3,4,5]") << QList<quint32>{3, 4, 5} << 2 << 2 << QList<quint32>{3, 4} << false;
    QTest::newRow("0 clears the value") << QList<quint32>{} << 0 << 0 << QList<quint32>{} << true;
    QTest::newRow("-1 scalar") << QList<quint32>{} << -1 << -1 << QList<quint32>{} << false;
}

void TestChildRows::valueRankAndDimensions()
{
    QFETCH(QList<quint32>, dimensions);
    QFETCH(int, rank);
    QFETCH(int, expectedRank);
    QFETCH(QList<quint32>, expectedDimensions);
    QFETCH(bool, valueNull);
    ModelNode row(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
    row.setNodeClass(RoDidiNode::Variable);
    row.setDataType(ns0(StandardNodeIds::Int32));
    // A value has to be there beforehand, or a cleared value couldn't be told from one that never
    // was set. It starts as a scalar, so a rank above 0 also has to turn it into an array.
    row.setValue(UaValue(qint32(5)));
    row.setArrayDimensions(dimensions);
    row.setValueRank(rank);
    QCOMPARE(row.valueRank(), expectedRank);
    QCOMPARE(row.arrayDimensions(), expectedDimensions);
    QCOMPARE(row.value().isNull(), valueNull);
    // A null value has no array type worth checking, so the line with rank 0 stops at the null
    // check.
    if (!valueNull)
        QCOMPARE(row.value().arrayType(), expectedRank > 0 ? int(UaValue::Array) : int(UaValue::Scalar));
    QCOMPARE(attributeText(row, PropertyNodeKind::ArrayDimensions),
             DialogWidgetArrayDimensions::textOf(expectedDimensions));
}

void TestChildRows::dataTypeChangesTheValue()
{
    ModelNode row(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
    row.setNodeClass(RoDidiNode::Variable);
    row.setDataType(ns0(StandardNodeIds::Int32));
    // A data type alone makes no value; only an existing one is converted by the changes below.
    QVERIFY(row.value().isNull());
    row.setValue(UaValue(qint32(4)));
    row.setDataType(ns0(StandardNodeIds::String));
    QCOMPARE(row.value().valueType(), int(UaValue::String));
    // A structured type replaces the text by an extension object, with a body made for
    // EUInformation. BuildInfo gets the generic body instead.
    row.setDataType(ns0(StandardNodeIds::EUInformation));
    QCOMPARE(row.value().valueType(), int(UaValue::ExtensionObject));
    QCOMPARE(row.value().toExtensionObject().bodyType(), int(UaExtensionObject::EUInformationBody));
    row.setDataType(ns0(StandardNodeIds::BuildInfo));
    QCOMPARE(row.value().toExtensionObject().bodyType(), int(UaExtensionObject::GenericValueBody));
    // The value stays a scalar through all the type changes, as none of them touches the rank.
    QCOMPARE(row.value().arrayType(), int(UaValue::Scalar));
}

void TestChildRows::argumentRanksAndDimensions_data()
{
    QTest::addColumn<QList<quint32>>("dimensions");
    // 99 isn't a rank here but the sign for the other branch of the test, which sets only the
    // dimensions and expects the rank to follow.
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("expectedRank");
    QTest::addColumn<QList<quint32>>("expectedDimensions");
    QTest::newRow("2 on [3]") << QList<quint32>{3} << 2 << 2 << QList<quint32>{3, 0};
    // A scalar has no dimensions, so the list is emptied and the rank isn't raised to fit it.
    QTest::newRow("-1 empties") << QList<quint32>{3} << -1 << -1 << QList<quint32>{};
    QTest::newRow("dimensions give the rank") << QList<quint32>{4, 4, 4} << 99 << 3 << QList<quint32>{4, 4, 4};
}

void TestChildRows::argumentRanksAndDimensions()
{
    QFETCH(QList<quint32>, dimensions);
    QFETCH(int, rank);
    QFETCH(int, expectedRank);
    QFETCH(QList<quint32>, expectedDimensions);
    // Begins with rank 1 and no dimensions. The expected ranks 2, -1 and 3 all differ from that,
    // so a setter without effect would show.
    ArgumentNode argument(QStringLiteral("Arg"), UaLocalizedText(), ns0(StandardNodeIds::Int32), 1, {});
    if (rank == 99) {
        argument.setArrayDimensions(dimensions);
    } else {
        argument.setArrayDimensions(dimensions);
        argument.setValueRank(rank);
    }
    QCOMPARE(argument.valueRank(), expectedRank);
    QCOMPARE(argument.arrayDimensions(), expectedDimensions);
    // The exported argument must carry the same rank as the row. An ArgumentNode that was never
    // filled exports a default UaArgument.
    QCOMPARE(argument.argument().valueRank(), expectedRank);
    QCOMPARE(ArgumentNode().argument(), UaArgument());
}

void TestChildRows::attributeTexts()
{
    ModelNode row(RoDidiNode::ObjectType, 1, false);
    row.setNodeClass(RoDidiNode::Variable);
    // Set on the attribute row itself, past the naming rules of setName, as only the text is of
    // interest here.
    row.attributeRow(PropertyNodeKind::BrowseName)->setQualifiedName(UaQualifiedName(QStringLiteral("Foo"), 1), false);
    QCOMPARE(attributeText(row, PropertyNodeKind::BrowseName), QStringLiteral("1; Foo"));
    // Namespace 0 is left out of the text, so the same name reads Foo and not 0; Foo. A
    // DisplayName without a locale is treated alike.
    row.attributeRow(PropertyNodeKind::BrowseName)->setQualifiedName(UaQualifiedName(QStringLiteral("Foo"), 0), false);
    QCOMPARE(attributeText(row, PropertyNodeKind::BrowseName), QStringLiteral("Foo"));
    row.attributeRow(PropertyNodeKind::DisplayName)->setLocalizedText(UaLocalizedText(QStringLiteral("Foo"), QString()), false);
    QCOMPARE(attributeText(row, PropertyNodeKind::DisplayName), QStringLiteral("Foo"));
    row.attributeRow(PropertyNodeKind::DisplayName)->setLocalizedText(UaLocalizedText(QStringLiteral("Foo"), QStringLiteral("en")), false);
    QCOMPARE(attributeText(row, PropertyNodeKind::DisplayName), QStringLiteral("en; Foo"));
    QCOMPARE(attributeText(row, PropertyNodeKind::WriteMask), QStringLiteral("0"));
    // The last pair shows the number format: six significant digits, so 1234567 is shown as
    // 1.23457e+06. The first entry spells out its type, from which the types of the other two are
    // deduced.
    for (const auto& [interval, text] : {std::pair<double, const char*>{1000.0, "1000"}, {0.125, "0.125"},
                                         {1234567.0, "1.23457e+06"}}) {
        row.setMinimumSamplingInterval(interval);
        QCOMPARE(attributeText(row, PropertyNodeKind::MinimumSamplingInterval), QString::fromLatin1(text));
    }
    // This and the next line check defaults; neither the access level nor the rank was set on the
    // row.
    QCOMPARE(attributeText(row, PropertyNodeKind::AccessLevel), QStringLiteral("3 (CurrentRead|CurrentWrite)"));
    QCOMPARE(attributeText(row, PropertyNodeKind::ValueRank), QStringLiteral("Scalar"));

    ModelNode object(RoDidiNode::ObjectType, 1, false);
    object.setNodeClass(RoDidiNode::Object);
    QCOMPARE(attributeText(object, PropertyNodeKind::EventNotifier), QStringLiteral("0 (None)"));
    object.setEventNotifier(1);
    QVERIFY(attributeText(object, PropertyNodeKind::EventNotifier).contains(QLatin1String("SubscribeToEvents")));

    // An enumeration value by its name.
    ModelNode state(RoDidiNode::ObjectType, 1, false);
    state.setNodeClass(RoDidiNode::Variable);
    // NodeClass is an enumeration, and its value 2 is shown by its name, Variable, below the name
    // of the type. The stored value remains the number, as the last line checks.
    state.setDataType(ns0(StandardNodeIds::NodeClass));
    state.attributeRow(PropertyNodeKind::Value)->setValue(UaValue(qint32(2)), true);
    QCOMPARE(attributeText(state, PropertyNodeKind::Value), QStringLiteral("NodeClass:\nVariable"));
    QCOMPARE(state.value().toInt(), 2);
}

void TestChildRows::textsOfNodesNotLoaded()
{
    ModelNode row(RoDidiNode::ObjectType, 1, false);
    row.setNodeClass(RoDidiNode::Variable);
    // These ids belong to no loaded node. The rows still have to give a text: a fixed phrase for
    // data type and rule, an empty one for the type definition.
    row.setDataType(UaNodeId(987654, 1));
    row.setModellingRule(UaNodeId(987655, 1));
    QCOMPARE(row.dataTypeText(), QStringLiteral("No DataType"));
    QCOMPARE(row.modellingRuleText(), QStringLiteral("No ModellingRule"));
    row.setTypeDefinition(UaNodeId(987656, 1));
    QCOMPARE(row.typeDefinitionText(), QString());
    // An Object has no data type at all, so the text is now empty instead of the phrase for one
    // that wasn't found.
    row.setNodeClass(RoDidiNode::Object);
    QCOMPARE(row.dataTypeText(), QString());
}

void TestChildRows::loadedMethodReadsItsArguments()
{
    RoDidiNode* method = DocumentFixture::declaration(m_type, RoDidiNode::Method, 1200, QStringLiteral("Open"),
                                                      ns0(StandardNodeIds::HasComponent), UaNodeId(),
                                                      ns0(StandardNodeIds::ModellingRule_Mandatory));
    // The arguments of a Method node live in a property below it, and the row has to read them
    // from there when it is loaded.
    RoDidiNode* inputs = TreeFixture::child(method, RoDidiNode::Variable, user(1201), QStringLiteral("InputArguments"),
                                            ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType));
    // The standard property has its BrowseName in namespace 0, even though this node's own id lies
    // in the user's namespace.
    inputs->setBrowseName(UaQualifiedName(QStringLiteral("InputArguments"), 0));
    // An array of extension objects, one for each argument. Ramp is an array with the dimension 4,
    // so the test also sees whether rank and dimensions survive the loading.
    UaValue arguments({UaExtensionObject(UaArgument(QStringLiteral("Speed"), UaLocalizedText(), ns0(StandardNodeIds::Double), -1, {})),
                       UaExtensionObject(UaArgument(QStringLiteral("Ramp"), UaLocalizedText(), ns0(StandardNodeIds::Int32), 1, {4}))});
    inputs->setValue(arguments);

    ModelNode row(method, false);
    QCOMPARE(row.nodeClass(), int(RoDidiNode::Method));
    // Not passed in: the row was made from the node alone and finds out that its parent is an
    // ObjectType.
    QCOMPARE(row.parentNodeClass(), int(RoDidiNode::ObjectType));
    QCOMPARE(row.childCount(), 9);
    // false asks for the inputs and true for the outputs.
    ArgumentsNode* group = row.argumentGroup(false);
    QVERIFY(group);
    // Speed, Ramp and the nameless row for a new argument. The outputs, for which there is no
    // property, have that last row only.
    QCOMPARE(group->childCount(), 3);
    QVERIFY(group->child(2)->name().isEmpty());
    QList<UaArgument> input;
    QList<UaArgument> output;
    row.arguments(input, output);
    // The nameless row is left out, so three rows give two arguments.
    QCOMPARE(input.size(), 2);
    QCOMPARE(input.at(1).arrayDimensions(), QList<quint32>{4});
    QVERIFY(output.isEmpty());
    QCOMPARE(row.argumentGroup(true)->childCount(), 1);
}

void TestChildRows::copiesAndCreationSource()
{
    RoDidiNode* level = DocumentFixture::declaration(m_type, RoDidiNode::Variable, 1300, QStringLiteral("Level"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseDataVariableType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    NodeDocumentModel model(DocumentFixture::userNamespace());
    auto* row = new ModelNode(RoDidiNode::ObjectType, DocumentFixture::userNamespace(), false);
    model.insertRootChild(row, 0);
    row->setNodeClass(RoDidiNode::Variable);
    row->setName(QStringLiteral("Level9"), &model);
    // Set to something other than the default, so that the copy shows whether it took the
    // attributes along and not just the name.
    row->setValueRank(1);
    // A number at the end is counted up, from 9 to 10; nothing is appended.
    QCOMPARE(row->uniqueName(), QStringLiteral("Level10"));
    // The copy goes into no model, so the scoped pointer has to delete it.
    QScopedPointer<AbstractModelNode> copy(row->clone(row->uniqueName()));
    auto* copied = dynamic_cast<ModelNode*>(copy.data());
    QVERIFY(copied);
    QCOMPARE(copied->name(), QStringLiteral("Level10"));
    QCOMPARE(copied->valueRank(), 1);
    // The copy remembers the row it came from. The name it was given doesn't count as set, as
    // nobody typed it.
    QCOMPARE(copied->sourceRow().data(), row);
    QVERIFY(!copied->isNameSet());

    // An override row retyped below the declaration's type keeps the type;
    // retyped elsewhere the row is made from the declaration.
    ModelNode overriding(true);
    overriding.setNodeClass(RoDidiNode::Variable);
    overriding.setOverriddenDeclaration(level);
    // AnalogItemType lies below BaseDataVariableType, the type of the declaration, so the narrower
    // type is used. PropertyType doesn't, and the declaration's own id is the answer.
    overriding.setTypeDefinition(ns0(StandardNodeIds::AnalogItemType));
    QCOMPARE(overriding.creationSource(), ns0(StandardNodeIds::AnalogItemType));
    overriding.setTypeDefinition(ns0(StandardNodeIds::PropertyType));
    QCOMPARE(overriding.creationSource(), level->nodeId());

    // A copy from a locked model goes to the highest model that can change;
    // with none the row's own namespace stays.
    ModelLocking* locking = ModelLocking::instance();
    QVERIFY(locking->lock(DocumentFixture::userNamespace()));
    ModelNode target(false);
    target.setNodeClass(RoDidiNode::Variable);
    // The user's model is locked and there is no other that could take the copy, so the namespace
    // stays. This has to run before the second model is added.
    row->copyTo(&target, QStringLiteral("Other"), false, true);
    QCOMPARE(target.namespaceIndex(), DocumentFixture::userNamespace());
    const quint16 second = quint16(addNamespace(QStringLiteral("urn:test:second")));
    // The same call gives another result now, as the new model isn't locked. The BrowseName has to
    // move with the node.
    row->copyTo(&target, QStringLiteral("Other"), false, true);
    QCOMPARE(target.namespaceIndex(), second);
    QCOMPARE(target.browseName().namespaceIndex(), second);
    // There is no init() in this class that would release locks, so the test does it itself.
    QVERIFY(locking->unlock(DocumentFixture::userNamespace()));
}

QUORVELLE_TEST_MAIN(TestChildRows)
#include "tst_childrows.moc"
