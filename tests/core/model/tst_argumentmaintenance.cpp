/*
 * Exercises two operations on lists of arguments held as the value of Variable nodes: replacing
 * one data type by another throughout the model, and aligning an instance's list with that of its
 * declaration. Arguments are written as short strings; argument() parses them, text() writes them
 * back, and the tests compare lists of such strings. The nodes live in a registry shared by all
 * tests, as does the ModifiedNamespaces singleton, so init() resets both before a test adds its
 * own nodes. The checks cover the stored value as well as the side effects: trace lines, the
 * change signal and the modified mark of the namespace.
 */
#include "core/model/argumentmaintenance.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/valueextensionobjects.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uarange.h"
#include "encodingfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QSignalSpy>
#include <QtTest>

using namespace EncodingFixture;

namespace {

// Data type that marks a Variable as a list of Arguments. listsNeverTouched() swaps it for another
// one to show that such a list is then left alone.
const UaNodeId ArgumentType(296u, 0);

// "name:type:rank[:dimension]" with type a number of namespace 0, or "1:n"
// written as "n@1" for namespace 1.
UaArgument argument(const QString& text)
{
    // value() yields an empty string for a part that is not there, and toUInt() turns that into 0.
    // So "a:6:-1" gets namespace 0, while "b:3001@1:-1" gives name b, type 3001 in namespace 1 and
    // rank -1.
    const QStringList parts = text.split(QLatin1Char(':'));
    const QStringList type = parts.value(1).split(QLatin1Char('@'));
    const UaNodeId typeId(type.value(0).toUInt(), quint16(type.value(1).toUInt()));
    QList<quint32> dimensions;
    // At most one dimension is read. Without a fourth part the list stays empty, which differs
    // from a dimension of 0.
    if (parts.size() > 3)
        dimensions.append(parts.value(3).toUInt());
    return UaArgument(parts.value(0), UaLocalizedText(), typeId, parts.value(2).toInt(), dimensions);
}

// The inverse of argument(): namespace 0 is left out, so a type written as "6" comes back as "6"
// and not as "6@0". Expected strings must use that short form or the comparison fails.
QString text(const UaArgument& a)
{
    QString result = QStringLiteral("%1:%2:%3").arg(a.name()).arg(a.dataTypeId().numericIdentifier()).arg(a.valueRank());
    if (a.dataTypeId().namespaceIndex() != 0)
        result = QStringLiteral("%1:%2@%3:%4")
                     .arg(a.name())
                     .arg(a.dataTypeId().numericIdentifier())
                     .arg(a.dataTypeId().namespaceIndex())
                     .arg(a.valueRank());
    // Just the first dimension is written, matching the single one that argument() reads.
    if (!a.arrayDimensions().isEmpty())
        result += QStringLiteral(":%1").arg(a.arrayDimensions().first());
    return result;
}

// Wraps each argument in an extension object of its own and keeps the order, as the lists are
// compared by position.
UaValue argumentValue(const QStringList& texts)
{
    QList<UaExtensionObject> objects;
    for (const QString& t : texts)
        objects.append(UaExtensionObject(argument(t)));
    return extensionObjectArrayValue(objects);
}

// Reads each element as an Argument without asking for its body type, so it suits lists of nothing
// but Arguments. otherElementsKept() therefore looks at its elements itself.
QStringList argumentTexts(const RoDidiNode* node)
{
    QStringList result;
    for (const UaExtensionObject& object : extensionObjectsOf(node->value()))
        result.append(text(object.toArgument()));
    return result;
}

// Creates a complete argument list: data type, rank 1 and value agree, so a test need only change
// the one thing it is about. The reference runs from the method to the property; with a null
// method the list stands alone, with nothing tying it to a method.
RoDidiNode* argumentProperty(const UaNodeId& id, const QStringList& arguments, RoDidiNode* method)
{
    RoDidiNode* property = createNode(RoDidiNode::Variable, id);
    property->setBrowseName(UaQualifiedName(QStringLiteral("InputArguments"), 0));
    property->setDisplayName(UaLocalizedText(QStringLiteral("InputArguments"), QString()));
    property->setDataType(ArgumentType);
    property->setValueRank(1);
    property->setValue(argumentValue(arguments));
    property->setTypeDefinitionId(ns0(68));
    if (method)
        method->addForwardReference(id, StandardIds::hasProperty());
    return property;
}

// The browse name takes its namespace from the id. Name and id together appear in the expected
// trace lines, as in "Start (1:7001)".
RoDidiNode* method(const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(RoDidiNode::Method, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

} // namespace

// A slot with a _data partner runs once for each row. Two slots bear the names of the functions
// they test, hence the leading :: on those calls: inside the class the plain name would find the
// slot.
class TestArgumentMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void changeDataTypeOfArguments();
    void listsNeverTouched_data();
    void listsNeverTouched();
    void propertyWithoutMethod();
    void otherElementsKept();
    void updateArgumentsFromDeclaration_data();
    void updateArgumentsFromDeclaration();
};

// QtTest calls this before each test function and again before each data row, so ids such as
// 1:6001 can be used anew.
void TestArgumentMaintenance::init()
{
    reset();
    buildBaseModel();
    structure(3001, QStringLiteral("Drive"));
    // Has to come after the model is built, so that the tests start with no namespace marked by
    // the building itself.
    ModifiedNamespaces::instance()->takeModified();
}

void TestArgumentMaintenance::changeDataTypeOfArguments()
{
    RoDidiNode* start = method(ns1(7001), QStringLiteral("Start"));
    RoDidiNode* input = argumentProperty(ns1(6001), {"a:6:-1", "b:3001@1:-1", "c:12:-1"}, start);
    RoDidiNode* stop = method(ns1(7002), QStringLiteral("Stop"));
    RoDidiNode* other = argumentProperty(ns1(6002), {"d:3001@1:1:4"}, stop);

    // Created after the nodes and right before the call, so that signals sent while setting up are
    // not counted.
    QSignalSpy spy(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged);
    TraceCapture trace;
    ::changeDataTypeOfArguments(ns1(3001), ns0(24));
    QCOMPARE(argumentTexts(input), (QStringList{"a:6:-1", "b:24:-1", "c:12:-1"}));
    // Only the type is exchanged: rank 1 and dimension 4 of d survive.
    QCOMPARE(argumentTexts(other), (QStringList{"d:24:1:4"}));
    // One line for each changed argument, not for each list; a and c, which had other types, are
    // not mentioned.
    QCOMPARE(trace.lines(1), (QStringList{QStringLiteral("Updated argument b of Method Start (1:7001)"),
                                          QStringLiteral("Updated argument d of Method Stop (1:7002)")}));
    // Two lists changed, one announcement.
    QCOMPARE(spy.count(), 1);
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
}

// Each row breaks one condition and keeps the other two: rank 1, data type Argument, and a
// property whose namespace is not below that of the replaced type.
void TestArgumentMaintenance::listsNeverTouched_data()
{
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<int>("ns");
    QTest::newRow("scalar list") << -1 << ArgumentType << 2;
    QTest::newRow("not of Argument") << 1 << ns0(24) << 2;
    // The property is 1:6001 and the replaced type 2:3001, so the list lies in a lower namespace
    // than the type.
    QTest::newRow("lower namespace") << 1 << ArgumentType << 1;
}

void TestArgumentMaintenance::listsNeverTouched()
{
    QFETCH(int, valueRank);
    QFETCH(UaNodeId, dataType);
    QFETCH(int, ns);
    // The replaced type goes into namespace 2, which leaves namespace 1 free for a property that
    // lies below it.
    addNamespace(QStringLiteral("urn:second"));
    auto* drive2 = createNode(RoDidiNode::DataType, UaNodeId(3001, 2));
    drive2->setBrowseName(UaQualifiedName(QStringLiteral("Drive2"), 2));
    RoDidiNode* property = argumentProperty(UaNodeId(6001, quint16(ns)), {"b:3001@2:-1"}, nullptr);
    // Overrides what argumentProperty() has set, so these calls must follow it.
    property->setDataType(dataType);
    property->setValueRank(valueRank);
    property->setValue(argumentValue({"b:3001@2:-1"}));
    const UaValue before = property->value();
    ::changeDataTypeOfArguments(UaNodeId(3001, 2), ns0(24));
    // Comparing the whole value also catches changes that the text form leaves out, such as an
    // argument's description.
    QCOMPARE(property->value(), before);
    QCOMPARE(argumentTexts(property), QStringList{QStringLiteral("b:3001@2:-1")});
}

// The type is replaced although no method owns the list; the trace stays empty, since its lines
// name a method.
void TestArgumentMaintenance::propertyWithoutMethod()
{
    RoDidiNode* property = argumentProperty(ns1(6001), {"b:3001@1:-1"}, nullptr);
    TraceCapture trace;
    ::changeDataTypeOfArguments(ns1(3001), ns0(24));
    QCOMPARE(argumentTexts(property), QStringList{QStringLiteral("b:24:-1")});
    QVERIFY(trace.lines().isEmpty());
}

void TestArgumentMaintenance::otherElementsKept()
{
    // A damaged list may hold other structures; they are not made Arguments.
    RoDidiNode* property = argumentProperty(ns1(6001), {"b:3001@1:-1"}, nullptr);
    QList<UaExtensionObject> objects = extensionObjectsOf(property->value());
    // Placed in front, so that the argument to be changed comes after the foreign element: meeting
    // the Range must not end the pass.
    objects.prepend(UaExtensionObject(UaRange(1.0, 2.0)));
    property->setValue(extensionObjectArrayValue(objects));
    ::changeDataTypeOfArguments(ns1(3001), ns0(24));
    const QList<UaExtensionObject> after = extensionObjectsOf(property->value());
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.first().bodyType(), int(UaExtensionObject::RangeBody));
    QCOMPARE(after.first().toRange().high(), 2.0);
    QCOMPARE(after.last().toArgument().dataTypeId(), ns0(24));
}

// "result" is the expected return value, true when the instance's list was changed, and "after" is
// the list it then holds.
void TestArgumentMaintenance::updateArgumentsFromDeclaration_data()
{
    QTest::addColumn<QStringList>("instance");
    QTest::addColumn<QStringList>("declaration");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("equal") << QStringList{"a:6:-1"} << QStringList{"a:6:-1"} << false << QStringList{"a:6:-1"};
    // Type 7 counts as a refinement of the declared 26, so the instance may keep it.
    QTest::newRow("more specific DataType kept") << QStringList{"a:7:-1"} << QStringList{"a:26:-1"} << false
                                                 << QStringList{"a:7:-1"};
    // Rank 1 is one of those that the declared -3 allows, and the dimension 5 stays with it.
    QTest::newRow("fitting ValueRank with dimensions kept") << QStringList{"a:6:1:5"} << QStringList{"a:6:-3"}
                                                            << false << QStringList{"a:6:1:5"};
    QTest::newRow("declared argument appended") << QStringList{"a:6:-1", "b:12:-1"}
                                                << QStringList{"a:6:-1", "b:12:-1", "c:1:-1"} << true
                                                << QStringList{"a:6:-1", "b:12:-1", "c:1:-1"};
    QTest::newRow("surplus argument dropped") << QStringList{"a:6:-1", "b:12:-1"} << QStringList{"a:6:-1"} << true
                                              << QStringList{"a:6:-1"};
    QTest::newRow("other name: declaration's") << QStringList{"speed:6:-1"} << QStringList{"rate:6:-1"} << true
                                               << QStringList{"rate:6:-1"};
    QTest::newRow("unrelated DataType: declaration's") << QStringList{"a:12:-1"} << QStringList{"a:6:-1"} << true
                                                       << QStringList{"a:6:-1"};
    // The list is replaced because x is not b, yet the arguments are still matched one by one: a
    // keeps its type 7 instead of falling back to 26.
    QTest::newRow("refinement carried into a replaced list") << QStringList{"a:7:-1", "x:1:-1"}
                                                             << QStringList{"a:26:-1", "b:1:-1"} << true
                                                             << QStringList{"a:7:-1", "b:1:-1"};
    // The dimension 3 goes together with rank 2, as the whole argument is taken from the
    // declaration.
    QTest::newRow("unfitting ValueRank: declaration's") << QStringList{"a:6:2:3"} << QStringList{"a:6:1"} << true
                                                        << QStringList{"a:6:1"};
}

void TestArgumentMaintenance::updateArgumentsFromDeclaration()
{
    QFETCH(QStringList, instance);
    QFETCH(QStringList, declaration);
    QFETCH(bool, result);
    QFETCH(QStringList, after);

    RoDidiNode* instanceProperty = argumentProperty(ns1(6001), instance, nullptr);
    RoDidiNode* declarationProperty = argumentProperty(ns1(6002), declaration, nullptr);
    const UaValue before = instanceProperty->value();
    QCOMPARE(::updateArgumentsFromDeclaration(instanceProperty, declarationProperty), result);
    QCOMPARE(argumentTexts(instanceProperty), after);
    // When nothing is reported as changed, the value itself must be equal, not just its text form.
    if (!result)
        QCOMPARE(instanceProperty->value(), before);
    // The mark goes with the return value: a call that changes nothing must not leave namespace 1
    // modified.
    QCOMPARE(ModifiedNamespaces::instance()->isModified(1), result);
    // The declaration is only read, whatever the outcome.
    QCOMPARE(argumentTexts(declarationProperty), declaration);
}

// A Q_OBJECT class defined in a .cpp file needs its generated .moc included after it, or its
// meta-object is missing at link time.
QUORVELLE_TEST_MAIN(TestArgumentMaintenance)
#include "tst_argumentmaintenance.moc"
