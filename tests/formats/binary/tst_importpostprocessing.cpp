/*
 * Checks the repairs made to a model after it is read, first one at a time and then together in
 * the order BinaryImporter runs them. Most tests build a small model with a fault in namespace
 * m_ns, call one repair through ModelAImporter and compare both the trace lines and the nodes left
 * behind. init rebuilds registry, settings and m_ns for each data row, and cleanup takes back the
 * global hooks. The last two tests export the model, unload it and import the file, so the repairs
 * meet what a file really delivers.
 */
#include "binarymodelfixture.h"
#include "modelfilebytes.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include "core/model/consistencytests.h"
#include "core/model/internalreference.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/daunion.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"

#include "testmain.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace BinaryModelFixture;
using NamespaceFixture::makeNode;
using NamespaceFixture::ns0;

namespace {

// The node is typed BaseDataVariableType (i=63) at once, so the repair of type definitions has
// nothing to do on it. Where a test needs another type, it deletes this reference before adding
// its own, as otherwise the node would have two type definitions. The default ValueRank -1 means
// scalar; a caller with an array value passes 1.
RoDidiNode* variable(const UaNodeId& id, const QString& name, const UaNodeId& dataType, const UaValue& value,
                     int valueRank = -1)
{
    RoDidiNode* node = makeNode(RoDidiNode::Variable, id, name);
    node->setDataType(dataType);
    node->setValueRank(valueRank);
    node->setValue(value);
    node->addForwardReference(ns0(63), StandardIds::hasTypeDefinition());
    return node;
}

// Makes the type and its subtype link but not the supertype node. A chain therefore has to be
// built from the top down, as optionSetType does with OptionSet below Structure. The cast needs no
// check because makeNode is asked for a DataType.
UaDataType* dataType(const UaNodeId& id, const QString& name, const UaNodeId& supertype)
{
    auto* type = static_cast<UaDataType*>(makeNode(RoDidiNode::DataType, id, name));
    NamespaceFixture::addSubtype(supertype, id);
    return type;
}

// OptionSet below Structure and an option set "Access" of two bits below it.
UaDataType* optionSetType(quint16 ns)
{
    dataType(ns0(12755), QStringLiteral("OptionSet"), ns0(22));
    UaDataType* type = dataType(UaNodeId(3010u, ns), QStringLiteral("Access"), ns0(12755));
    // The two children carry no explicit bit numbers. decodeOptionSetValues expects valid bits
    // 0x03 from them, one bit for each child in order.
    auto* bits = new DaEnumeration();
    bits->addChild(new DaEnumValue(QStringLiteral("Read")));
    bits->addChild(new DaEnumValue(QStringLiteral("Write")));
    type->setDefinition(bits);
    return type;
}

// Value and valid bits are both 0x01, fewer valid bits than the two that Access defines. A later
// result of 0x03 can thus only have come from the definition of the type.
UaExtensionObject optionSetObject(const UaNodeId& typeId)
{
    UaExtensionObject object;
    object.setOptionSet(UaOptionSet(QByteArray(1, '\x01'), QByteArray(1, '\x01')));
    object.setTypeId(typeId);
    return object;
}

// Argument lists are held as an array of extension objects, one for each argument. The order of
// the list is kept, and the comparisons of repaired argument lists depend on that.
UaValue argumentsValue(const QList<UaArgument>& arguments)
{
    QList<UaExtensionObject> objects;
    for (const UaArgument& argument : arguments)
        objects.append(UaExtensionObject(argument));
    UaValue value;
    value.setExtensionObjectArray(objects);
    return value;
}

// The node holds guarded pointers, so an entry whose reference has been deleted reads as null and
// is left out. The result is one text such as "45", with commas between several ids, which shows
// at a glance which references survived.
QString referenceTypes(RoDidiNode* node)
{
    QStringList texts;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference)
            texts.append(reference->referenceTypeId().toShortString());
    }
    return texts.join(QLatin1Char(','));
}

// The shared repairs on the namespace of model A.
class ModelAImporter : public AbstractImporter
{
public:
    bool import(const QString&) override { return false; }
    void readNamespaceUri(const QString&, QString&, QStringList&) override {}
    // Repairs such as linkOverriddenNodes receive neither a node nor a namespace, so the URIs
    // given here are what ties them to model A.
    QString namespaceUri() override { return uriA(); }
    QStringList namespaceUris() override { return {uriA()}; }
};

} // namespace

class TestImportPostProcessing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void repairTypeDefinitions_data();
    void repairTypeDefinitions();
    void repairStructureFieldTypes();
    void repairUnionDefinitions_data();
    void repairUnionDefinitions();
    void consistencyCheck_data();
    void consistencyCheck();
    void binaryReaderRunsTheCheck();
    void decodeOptionSetValues_data();
    void decodeOptionSetValues();
    void linkOverriddenNodes_data();
    void linkOverriddenNodes();
    void guessModelParents_data();
    void guessModelParents();
    void resolveInstanceDeclarations_data();
    void resolveInstanceDeclarations();
    void repairInstanceDeclarationReferences_data();
    void repairInstanceDeclarationReferences();
    void repairEncodingNodes_data();
    void repairEncodingNodes();
    void repairDictionaryNodes_data();
    void repairDictionaryNodes();
    void repairDictionarySymbolicNames_data();
    void repairDictionarySymbolicNames();
    void builtInConsistencyTests_data();
    void builtInConsistencyTests();
    void builtInCheckClearsOnlyJudgedValues_data();
    void builtInCheckClearsOnlyJudgedValues();
    void binaryReaderOrder();
    void binaryReaderChecksForeignDeclarations_data();
    void binaryReaderChecksForeignDeclarations();

private:
    // Index of model A. The expected texts write it as 1, as in (1:6001), which holds because uriA
    // is the first namespace added after the reset. A test that adds uriB gets 2, as in (2:3001).
    quint16 m_ns = 0;
};

void TestImportPostProcessing::initTestCase()
{
    // Must succeed before anything else, because the tests write and remove the settings file. A
    // failure here makes QtTest skip all the other tests.
    QVERIFY(UserSettingsFile::isolate());
}

void TestImportPostProcessing::init()
{
    // The reset comes before addNamespace, as an index taken earlier would belong to the old
    // table. Removing the settings keeps a row that switched something off from affecting the next
    // one.
    resetToBase();
    UserSettingsFile::remove();
    m_ns = quint16(addNamespace(uriA()));
}

void TestImportPostProcessing::cleanup()
{
    // Both hooks are static, and the lambdas of consistencyCheck refer to locals of the test, so
    // they may not outlive it. With null set, the importer goes back to the built-in tests, which
    // builtInCheckClearsOnlyJudgedValues and binaryReaderOrder depend on.
    AbstractImporter::setConsistencyTest(nullptr);
    AbstractImporter::setInvalidValueSearch(nullptr);
}

void TestImportPostProcessing::repairTypeDefinitions_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QString>("typeDefinition"); // "", "missing here", "loaded model", "model not loaded"
    QTest::addColumn<bool>("fallbackLoaded");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("result");

    QTest::newRow("variable without type definition")
        << int(RoDidiNode::Variable) << "" << true
        << QStringList{"Node V (1:1) TypeDefinition error", "No TypeDefinition set",
                       "Setting TypeDefinition to BaseDataVariableType"}
        << "i=63";
    QTest::newRow("object whose type is missing from its own model")
        << int(RoDidiNode::Object) << "missing here" << true
        << QStringList{"Node V (1:1) TypeDefinition error", "TypeDefinition not found (1:77)",
                       "Setting TypeDefinition to BaseObjectType"}
        << "i=58";
    // The id i=58 is expected even though no such node is loaded. Only the last line tells the
    // difference: it reports the missing node instead of the new setting.
    QTest::newRow("fallback not loaded either")
        << int(RoDidiNode::Object) << "" << false
        << QStringList{"Node V (1:1) TypeDefinition error", "No TypeDefinition set", "BaseObjectType not found"}
        << "i=58";
    QTest::newRow("type of a loaded model") << int(RoDidiNode::Object) << "loaded model" << true << QStringList()
                                            << "loaded";
    // Model B counts as loaded because it holds the node 2:1. The reference asks for 2:2, which
    // can no longer turn up later, so it is replaced.
    QTest::newRow("type missing from a loaded model")
        << int(RoDidiNode::Object) << "missing from loaded model" << true
        << QStringList{"Node V (1:1) TypeDefinition error", "TypeDefinition not found (2:2)",
                       "Setting TypeDefinition to BaseObjectType"}
        << "i=58";
    // Here namespace 2 is known but holds no node, so the target 2:9 may still arrive with its
    // model. The reference is kept and nothing is traced.
    QTest::newRow("type of a model not loaded yet")
        << int(RoDidiNode::Object) << "model not loaded" << true << QStringList() << "waiting";
}

void TestImportPostProcessing::repairTypeDefinitions()
{
    QFETCH(int, nodeClass);
    QFETCH(QString, typeDefinition);
    QFETCH(bool, fallbackLoaded);
    QFETCH(QStringList, lines);
    QFETCH(QString, result);
    // Takes BaseObjectType away for this row only; the reset in init brings it back for the next.
    if (!fallbackLoaded)
        delete findNode(UaNodeId(58u, 0));
    // The URI of model B is entered in each row, so the namespace table alone cannot tell a loaded
    // model from a missing one. The difference comes from whether a node is made in it below.
    const quint16 other = quint16(addNamespace(uriB()));
    RoDidiNode* node = NamespaceFixture::makeNode(nodeClass, UaNodeId(1u, m_ns), QStringLiteral("V"));
    if (typeDefinition == QLatin1String("missing here")) {
        node->addForwardReference(UaNodeId(77u, m_ns), StandardIds::hasTypeDefinition());
    } else if (typeDefinition == QLatin1String("loaded model")) {
        NamespaceFixture::makeNode(RoDidiNode::ObjectType, UaNodeId(1u, other), QStringLiteral("T"));
        node->addForwardReference(UaNodeId(1u, other), StandardIds::hasTypeDefinition());
    } else if (typeDefinition == QLatin1String("missing from loaded model")) {
        NamespaceFixture::makeNode(RoDidiNode::ObjectType, UaNodeId(1u, other), QStringLiteral("T"));
        node->addForwardReference(UaNodeId(2u, other), StandardIds::hasTypeDefinition());
    } else if (typeDefinition == QLatin1String("model not loaded")) {
        node->addForwardReference(UaNodeId(9u, other), StandardIds::hasTypeDefinition());
    }
    // The capture starts after the nodes are built, so the compared lines are those of the repair
    // alone.
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairTypeDefinitions(node);
    QCOMPARE(trace.lines(), lines);
    // The two ids in model B contain an index known only at run time, so the rows name them by a
    // word. The remaining rows give the NodeId as text.
    if (result == QLatin1String("waiting"))
        QCOMPARE(node->typeDefinitionId(), UaNodeId(9u, other));
    else if (result == QLatin1String("loaded"))
        QCOMPARE(node->typeDefinitionId(), UaNodeId(1u, other));
    else
        QCOMPARE(node->typeDefinitionId().toString(), result);
}

void TestImportPostProcessing::repairStructureFieldTypes()
{
    auto* type = static_cast<UaDataType*>(
        NamespaceFixture::makeNode(RoDidiNode::DataType, UaNodeId(3001u, m_ns), QStringLiteral("S")));
    auto* definition = new DaStructure();
    // One field of each kind: i=11 is a loaded DataType, 1:99 has no node, and i=58 has a node of
    // the wrong class. The first entry spells out the pair type so that the list has a type the
    // others can be converted to.
    for (const auto& [name, id] : {std::pair<const char*, UaNodeId>{"good", UaNodeId(11u, 0)},
                                   {"missing", UaNodeId(99u, m_ns)},
                                   {"objectType", UaNodeId(58u, 0)}}) {
        auto* field = new DaField(QString::fromLatin1(name));
        field->setDataTypeId(id);
        definition->addChild(field);
    }
    type->setDefinition(definition);
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairStructureFieldTypes();
    // Each bad field gives two lines, the reason and the fallback, in the order of the fields. The
    // good field gives none.
    QCOMPARE(trace.lines(), (QStringList{"DataTypeId (1:99) of field missing in structure S (1:3001) not found.",
                                         "Fallback to BaseDataType.",
                                         "DataTypeId (58) of field objectType in structure S (1:3001) is invalid. "
                                         "Node has wrong NodeClass.",
                                         "Fallback to BaseDataType."}));
    QCOMPARE(static_cast<DaField*>(definition->child(0))->dataTypeId(), UaNodeId(11u, 0));
    // A missing type and one of the wrong class end alike, as BaseDataType (i=24). The fields stay
    // in place, so the definition keeps its length and order.
    QCOMPARE(static_cast<DaField*>(definition->child(1))->dataTypeId(), UaNodeId(24u, 0));
    QCOMPARE(static_cast<DaField*>(definition->child(2))->dataTypeId(), UaNodeId(24u, 0));
}

void TestImportPostProcessing::repairUnionDefinitions_data()
{
    QTest::addColumn<bool>("unionDefinition");
    QTest::addColumn<QString>("supertype"); // "Union", "own union", "Structure", "none"
    QTest::addColumn<int>("resultType");
    QTest::addColumn<QStringList>("lines");
    const int structure = DaAbstractEncoding::Structure;
    const int unionType = DaAbstractEncoding::Union;
    QTest::newRow("union below Union") << true << "Union" << unionType << QStringList();
    // Being a union by descent is not enough. OwnUnion is itself below Union, yet a union
    // definition below it is turned into a structure; only a direct subtype of Union keeps one.
    QTest::newRow("union below another union")
        << true << "own union" << structure
        << QStringList{"Wrong Definition for DataType U. Unions have to be subtypes of Union node. Fallback to structure"};
    QTest::newRow("structure below Union")
        << false << "Union" << unionType
        << QStringList{"Wrong Definition for DataType U. Structures must mot be subtypes of Union node. Fallback to union"};
    QTest::newRow("structure below Structure") << false << "Structure" << structure << QStringList();
    // No subtype link is made for this row. With nothing known that contradicts the definition, it
    // stays a union and no line is traced.
    QTest::newRow("supertype not loaded") << true << "none" << unionType << QStringList();
}

void TestImportPostProcessing::repairUnionDefinitions()
{
    QFETCH(bool, unionDefinition);
    QFETCH(QString, supertype);
    QFETCH(int, resultType);
    QFETCH(QStringList, lines);
    // Union (i=12756) and OwnUnion exist in each row. What changes is only which of them, if any,
    // the type U is placed under.
    NamespaceFixture::makeNode(RoDidiNode::DataType, UaNodeId(12756u, 0), QStringLiteral("Union"));
    NamespaceFixture::addSubtype(UaNodeId(22u, 0), UaNodeId(12756u, 0));
    NamespaceFixture::makeNode(RoDidiNode::DataType, UaNodeId(3000u, m_ns), QStringLiteral("OwnUnion"));
    NamespaceFixture::addSubtype(UaNodeId(12756u, 0), UaNodeId(3000u, m_ns));
    auto* type = static_cast<UaDataType*>(
        NamespaceFixture::makeNode(RoDidiNode::DataType, UaNodeId(3001u, m_ns), QStringLiteral("U")));
    if (supertype == QLatin1String("Union"))
        NamespaceFixture::addSubtype(UaNodeId(12756u, 0), type->nodeId());
    else if (supertype == QLatin1String("own union"))
        NamespaceFixture::addSubtype(UaNodeId(3000u, m_ns), type->nodeId());
    else if (supertype == QLatin1String("Structure"))
        NamespaceFixture::addSubtype(UaNodeId(22u, 0), type->nodeId());
    // A union is built through the same pointer type as a structure, so name and field are set
    // once for both. The kind shows again only through definitionType().
    DaStructure* definition = unionDefinition ? new DaUnion() : new DaStructure();
    definition->setName(UaQualifiedName(QStringLiteral("U"), m_ns));
    auto* field = new DaField(QStringLiteral("Choice"));
    field->setDataTypeId(UaNodeId(11u, 0));
    definition->addChild(field);
    type->setDefinition(definition);
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairUnionDefinitions(type);
    QCOMPARE(trace.lines(), lines);
    // Read through the type and not through the local pointer, since a change between structure
    // and union may put another object in its place. Whatever happens, the field Choice has to
    // survive it.
    QCOMPARE(type->definition()->definitionType(), resultType);
    QCOMPARE(type->definition()->childCount(), 1);
    QCOMPARE(type->definition()->child(0)->name(), QStringLiteral("Choice"));
}

void TestImportPostProcessing::consistencyCheck_data()
{
    QTest::addColumn<bool>("disableClearing");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("loadedTypeCleared");
    QTest::newRow("clearing on") << false << QStringList{"test 10 found", "test 11 found", "Invalid values cleared."}
                                 << true;
    QTest::newRow("clearing off") << true << QStringList{"test 10 found", "test 11 found"} << false;
}

void TestImportPostProcessing::consistencyCheck()
{
    QFETCH(bool, disableClearing);
    QFETCH(QStringList, lines);
    QFETCH(bool, loadedTypeCleared);
    // The setting is written before the importer exists and before the check runs, so it holds
    // from the start.
    if (disableClearing)
        UserSettingsFile::write("[Import]\nDisableClearInvalidValues=true\n");
    // Node A has a loaded DataType, Double, and a String value, so it can be judged. Node B names
    // a type of model B, of which no node is loaded.
    RoDidiNode* loadedType = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(1u, m_ns), QStringLiteral("A"));
    loadedType->setDataType(UaNodeId(11u, 0));
    loadedType->setValue(UaValue(QStringLiteral("not a double")));
    RoDidiNode* typeNotLoaded = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(2u, m_ns), QStringLiteral("B"));
    typeNotLoaded->setDataType(UaNodeId(3001u, quint16(addNamespace(uriB()))));
    typeNotLoaded->setValue(UaValue(qint32(7)));

    QList<int> run;
    // Stands in for the built-in tests. A call for another namespace is recorded as -1, so the
    // comparison of run also proves which namespace was tested. Tests 10 and 11 fail and add one
    // line each to the report; the line ends do not show up in the traced lines.
    AbstractImporter::setConsistencyTest([&run, this](quint16 ns, int test, QString& report) {
        run.append(ns == m_ns ? test : -1);
        if (test == 10 || test == 11) {
            report += QStringLiteral("test %1 found\n").arg(test);
            return false;
        }
        return true;
    });
    // Names both nodes as invalid whatever they hold. That node B keeps its value is therefore a
    // decision of the importer and not of the search.
    AbstractImporter::setInvalidValueSearch([&](quint16) {
        return QList<UaNodeId>{loadedType->nodeId(), typeNotLoaded->nodeId()};
    });
    TraceCapture trace;
    ModelAImporter importer;
    importer.runImportConsistencyCheck(m_ns);
    // The tests run in ascending order, and the failure of test 10 does not keep 11 and 12 from
    // running.
    QCOMPARE(run, (QList<int>{9, 10, 11, 12}));
    QCOMPARE(trace.lines(), lines);
    QCOMPARE(trace.entries().value(0).level, 0);
    QCOMPARE(loadedType->value().isNull(), loadedTypeCleared);
    // A value whose DataType is not loaded cannot be judged and stays.
    QCOMPARE(typeNotLoaded->value().toInt32(), 7);
}

void TestImportPostProcessing::binaryReaderRunsTheCheck()
{
    QList<int> run;
    // Returns true throughout, so there is no report and the test looks only at whether and when
    // the check runs.
    AbstractImporter::setConsistencyTest([&run](quint16, int test, QString&) {
        run.append(test);
        return true;
    });
    ModelFileBytes f;
    f.header(4).stringArray({QStringLiteral("http://opcfoundation.org/UA/"), uriA()}).uint32(0).uint32(0);
    f.int32(0).uint32(0).uint32(0).modelInformation(1, 6, 3, QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC), 0);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.ua"));
    QVERIFY(writeFileBytes(good, f.bytes));
    {
        BinaryImporter importer;
        QVERIFY(importer.import(good));
    }
    QCOMPARE(run, (QList<int>{9, 10, 11, 12}));
    // No repair runs over a file that failed to read.
    run.clear();
    const QString cut = dir.filePath(QStringLiteral("cut.ua"));
    // Three bytes are cut from the end, so the read fails inside the model information, the last
    // part written. By then the rest of the content has been read, which makes this a stricter
    // case than a file with a bad header.
    QVERIFY(writeFileBytes(cut, f.bytes.left(f.bytes.size() - 3)));
    {
        // Catches what the failing import traces; these lines are not compared.
        TraceCapture quiet;
        BinaryImporter importer;
        QVERIFY(!importer.import(cut));
    }
    QCOMPARE(run, QList<int>());
}

void TestImportPostProcessing::decodeOptionSetValues_data()
{
    QTest::addColumn<QString>("shape"); // "array", "scalar", "raw scalar", "raw element", "type not loaded"
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("retyped");
    // The elements arrive typed as the general OptionSet, i=12755. The DataType of the variable,
    // Access, is more specific and takes its place.
    QTest::newRow("array elements typed OptionSet take the variable's DataType") << "array" << QStringList() << true;
    QTest::newRow("decoded scalar") << "scalar" << QStringList() << true;
    // A body that is no OptionSet body says why, then the value is named.
    const QString cut = QStringLiteral("Binary body of type 1:3010 is kept undecoded: the 2 bytes end before the value does or are damaged");
    QTest::newRow("raw scalar stays")
        << "raw scalar" << QStringList{cut, "Cannot not decode OptionSet in V (1:6001)"} << false;
    // retyped is true because it is judged on the first element, which is decoded and typed as
    // Access. The second element keeps its raw body and causes both lines.
    QTest::newRow("raw array element stays")
        << "raw element" << QStringList{cut, "Cannot not decode OptionSet in V (1:6001)"} << true;
    // The variable names 1:3999, which has no node. Without a definition there are no valid bits
    // to derive, so the object is left as it was, silently.
    QTest::newRow("DataType not loaded") << "type not loaded" << QStringList() << false;
}

void TestImportPostProcessing::decodeOptionSetValues()
{
    QFETCH(QString, shape);
    QFETCH(QStringList, lines);
    QFETCH(bool, retyped);
    UaDataType* type = optionSetType(m_ns);
    const UaNodeId variableType = shape == QLatin1String("type not loaded") ? UaNodeId(3999u, m_ns) : type->nodeId();
    UaExtensionObject raw;
    raw.setTypeId(type->nodeId());
    // The two bytes 01 01 are too few for an OptionSet body, which is what the first expected line
    // reports.
    raw.setBinaryBody(QByteArray::fromHex("0101"));
    UaValue value;
    if (shape == QLatin1String("array"))
        value.setExtensionObjectArray({optionSetObject(ns0(12755)), optionSetObject(ns0(12755))});
    else if (shape == QLatin1String("raw element"))
        value.setExtensionObjectArray({optionSetObject(ns0(12755)), raw});
    else if (shape == QLatin1String("raw scalar"))
        value.setExtensionObject(raw);
    else
        value.setExtensionObject(optionSetObject(ns0(12755)));
    // The ValueRank follows the shape of the value: 1 for the array rows, -1 for the scalar ones.
    RoDidiNode* node = variable(UaNodeId(6001u, m_ns), QStringLiteral("V"), variableType, value,
                                value.arrayType() == UaValue::Array ? 1 : -1);
    TraceCapture trace;
    ModelAImporter importer;
    importer.decodeOptionSetValues();
    QCOMPARE(trace.lines(), lines);
    const QList<UaExtensionObject> objects = node->value().extensionObjects();
    QCOMPARE(objects.size(), value.extensionObjects().size());
    QCOMPARE(node->value().arrayType(), value.arrayType());
    const UaExtensionObject first = objects.first();
    // Both conditions must hold for an object to count as retyped: the body is decoded, and the
    // option set itself names Access. A raw body fails the first, and a variable type that is not
    // loaded fails the second.
    QCOMPARE(first.encoding() == UaExtensionObject::DecodedEncoding
                 && first.toOptionSet().dataTypeId() == type->nodeId(),
             retyped);
    if (retyped) {
        // The definition of two bits gives the valid bits; the value is kept.
        QCOMPARE(first.toOptionSet().validBits(), QByteArray(1, '\x03'));
        QCOMPARE(first.toOptionSet().value(), QByteArray(1, '\x01'));
    }
    if (shape == QLatin1String("raw element") || shape == QLatin1String("raw scalar")) {
        // In the scalar row first and last are the same object. The body must still hold its two
        // bytes unchanged, so that a failed decode loses no data.
        const UaExtensionObject last = objects.last();
        QCOMPARE(last.encoding(), int(UaExtensionObject::BinaryEncoding));
        QCOMPARE(last.binaryBody(), QByteArray::fromHex("0101"));
    }
}

void TestImportPostProcessing::linkOverriddenNodes_data()
{
    QTest::addColumn<bool>("parentHasSupertype");
    QTest::addColumn<bool>("linked");
    QTest::newRow("redeclared in a subtype") << true << true;
    QTest::newRow("type without supertype") << false << false;
}

void TestImportPostProcessing::linkOverriddenNodes()
{
    QFETCH(bool, parentHasSupertype);
    QFETCH(bool, linked);
    RoDidiNode* base = makeNode(RoDidiNode::ObjectType, UaNodeId(1001u, m_ns), QStringLiteral("S"));
    NamespaceFixture::addSubtype(ns0(58), base->nodeId());
    RoDidiNode* declared = NamespaceFixture::addDeclaration(base, RoDidiNode::Variable, UaNodeId(6001u, m_ns),
                                                            QStringLiteral("X"), StandardIds::hasComponent(),
                                                            ns0(63), ns0(78));
    RoDidiNode* sub = makeNode(RoDidiNode::ObjectType, UaNodeId(1002u, m_ns), QStringLiteral("T"));
    // The single difference between the rows. Without this link T declares an X of its own that
    // merely shares the name with the X of S, and there is nothing to override.
    if (parentHasSupertype)
        NamespaceFixture::addSubtype(base->nodeId(), sub->nodeId());
    RoDidiNode* redeclared = NamespaceFixture::addDeclaration(sub, RoDidiNode::Variable, UaNodeId(6002u, m_ns),
                                                              QStringLiteral("X"), StandardIds::hasComponent(),
                                                              ns0(63), ns0(78));
    // Copying the name makes both declarations equal in namespace index as well as in text.
    redeclared->setBrowseName(declared->browseName());
    ModelAImporter importer;
    importer.linkOverriddenNodes();
    // The link goes one way, from the declaration in the subtype to the one in the base type. The
    // declaration in S has nothing above it and must stay without a link.
    QCOMPARE(redeclared->overriddenNode().data(), linked ? declared : nullptr);
    QVERIFY(!declared->overriddenNode());
}

void TestImportPostProcessing::guessModelParents_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("hasParents");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("mandatory declaration of a type")
        << "declaration" << false << QStringList{"Set ModelParent of X (1:6001) to T (1:1001)"};
    QTest::newRow("declaration without modelling rule") << "no rule" << false << QStringList();
    QTest::newRow("instance of a type of another model")
        << "foreign type" << false
        << QStringList{"Set ModelParent of X (1:6001) to I (1:5001)", "Set ModelParent of Y (1:6002) to X (1:6001)"};
    // Both properties hang below the type, but just one gets a parent and a line. EnumValues is
    // linked first in the test body, so the choice does not follow the order of the references.
    QTest::newRow("enumeration properties: EnumStrings wins")
        << "enumeration" << false << QStringList{"Set ModelParent of EnumStrings (1:6001) to E (1:3001)"};
    QTest::newRow("description variable below its dictionary")
        << "description" << false << QStringList{"Set ModelParent of D (1:6001) to Dictionary (1:6000)"};
    // One node with a parent is enough for hasModelParents to answer true, and the test then does
    // not call the guessing at all.
    QTest::newRow("one instance with a model parent") << "has parent" << true << QStringList();
    // The supertypes of T lead back to T, so a walk up the chain has to notice the loop and end.
    // The parents that can be found are still set, and the error comes once, as the last line.
    QTest::newRow("loop in the supertypes")
        << "loop" << false
        << QStringList{"Set ModelParent of X (1:6001) to I (1:5001)", "Set ModelParent of Y (1:6002) to X (1:6001)",
                       "Error when adding model parent. Super types of TypeDefinition of I (1:5001) are loop."};
}

void TestImportPostProcessing::guessModelParents()
{
    QFETCH(QString, fixture);
    QFETCH(bool, hasParents);
    QFETCH(QStringList, lines);
    const UaNodeId hasComponent = StandardIds::hasComponent();
    RoDidiNode* child = nullptr;
    RoDidiNode* expectedParent = nullptr;
    if (fixture == QLatin1String("declaration") || fixture == QLatin1String("no rule")) {
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1001u, m_ns), QStringLiteral("T"));
        NamespaceFixture::addSubtype(ns0(58), type->nodeId());
        child = makeNode(RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("X"));
        child->addForwardReference(ns0(63), StandardIds::hasTypeDefinition());
        if (fixture == QLatin1String("declaration"))
            child->addForwardReference(ns0(78), StandardIds::hasModellingRule());
        type->addForwardReference(child->nodeId(), hasComponent);
        // Without a modelling rule the variable is no instance declaration, so the reference from
        // the type does not make the type its parent.
        expectedParent = fixture == QLatin1String("declaration") ? type : nullptr;
    } else if (fixture == QLatin1String("foreign type") || fixture == QLatin1String("loop")) {
        const quint16 other = quint16(addNamespace(uriB()));
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1001u, other), QStringLiteral("T"));
        // Two types that are each other's subtype: T below S and S below T. Apart from this, the
        // row uses the same nodes as the one with the foreign type.
        if (fixture == QLatin1String("loop")) {
            RoDidiNode* super = makeNode(RoDidiNode::ObjectType, UaNodeId(1002u, other), QStringLiteral("S"));
            NamespaceFixture::addSubtype(super->nodeId(), type->nodeId());
            NamespaceFixture::addSubtype(type->nodeId(), super->nodeId());
        } else {
            NamespaceFixture::addSubtype(ns0(58), type->nodeId());
        }
        // The type side lies in model B as T, X and Y nested in one another. The instance side
        // repeats that nesting in model A as I, X and Y, with node ids that partly coincide, so
        // just the namespace index tells the two apart.
        RoDidiNode* x = NamespaceFixture::addDeclaration(type, RoDidiNode::Object, UaNodeId(5001u, other),
                                                         QStringLiteral("X"), hasComponent, ns0(58), ns0(78));
        NamespaceFixture::addDeclaration(x, RoDidiNode::Variable, UaNodeId(6001u, other), QStringLiteral("Y"),
                                         hasComponent, ns0(63), ns0(78));
        RoDidiNode* instance = makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("I"));
        instance->addForwardReference(type->nodeId(), StandardIds::hasTypeDefinition());
        child = makeNode(RoDidiNode::Object, UaNodeId(6001u, m_ns), QStringLiteral("X"));
        // The children of an instance carry the BrowseNames of the declarations, including the
        // namespace of model B, although the nodes themselves belong to model A.
        child->setBrowseName(x->browseName());
        child->addForwardReference(ns0(58), StandardIds::hasTypeDefinition());
        instance->addForwardReference(child->nodeId(), hasComponent);
        RoDidiNode* grandChild = makeNode(RoDidiNode::Variable, UaNodeId(6002u, m_ns), QStringLiteral("Y"));
        grandChild->setBrowseName(UaQualifiedName(QStringLiteral("Y"), other));
        grandChild->addForwardReference(ns0(63), StandardIds::hasTypeDefinition());
        child->addForwardReference(grandChild->nodeId(), hasComponent);
        expectedParent = instance;
        // Confirms that linking the nodes sets no parent by itself; otherwise the result after the
        // repair would prove nothing.
        if (fixture == QLatin1String("foreign type"))
            QCOMPARE(grandChild->modelParent().data(), nullptr);
    } else if (fixture == QLatin1String("enumeration")) {
        RoDidiNode* type = dataType(UaNodeId(3001u, m_ns), QStringLiteral("E"), ns0(24));
        child = makeNode(RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("EnumStrings"));
        child->setBrowseName(UaQualifiedName(QStringLiteral("EnumStrings"), 0));
        RoDidiNode* values = makeNode(RoDidiNode::Variable, UaNodeId(6002u, m_ns), QStringLiteral("EnumValues"));
        values->setBrowseName(UaQualifiedName(QStringLiteral("EnumValues"), 0));
        // EnumValues is added before EnumStrings, so a repair that simply took the first property
        // would pick the wrong one.
        type->addForwardReference(values->nodeId(), StandardIds::hasProperty());
        type->addForwardReference(child->nodeId(), StandardIds::hasProperty());
        expectedParent = type;
    } else if (fixture == QLatin1String("description")) {
        RoDidiNode* dictionary = makeNode(RoDidiNode::Variable, UaNodeId(6000u, m_ns), QStringLiteral("Dictionary"));
        child = makeNode(RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("D"));
        // This type definition sets the variable apart as a description. It has no modelling rule,
        // and yet the dictionary that holds it is expected as its parent.
        child->addForwardReference(ns0(69), StandardIds::hasTypeDefinition());
        dictionary->addForwardReference(child->nodeId(), hasComponent);
        expectedParent = dictionary;
    } else if (fixture == QLatin1String("has parent")) {
        RoDidiNode* folder = makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("F"));
        child = makeNode(RoDidiNode::Object, UaNodeId(5002u, m_ns), QStringLiteral("G"));
        child->setModelParent(folder);
        expectedParent = folder;
        // A node without a parent beside one that has it. It shows that hasModelParents asks for
        // any parent in the model and not for a parent on each node.
        makeNode(RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("Lonely"));
    }
    TraceCapture trace;
    ModelAImporter importer;
    // The same order of calls as a reader needs: ask first, and guess only if the model brings no
    // parents of its own.
    QCOMPARE(importer.hasModelParents(), hasParents);
    if (!hasParents)
        importer.guessModelParents();
    QCOMPARE(trace.lines(), lines);
    QCOMPARE(child->modelParent().data(), expectedParent);
    if (fixture == QLatin1String("foreign type"))
        QCOMPARE(findNode(UaNodeId(6002u, m_ns))->modelParent().data(), child);
    // The property that lost must be left without a parent, and not merely go without a trace
    // line.
    if (fixture == QLatin1String("enumeration"))
        QVERIFY(!findNode(UaNodeId(6002u, m_ns))->hasModelParent());
}

void TestImportPostProcessing::resolveInstanceDeclarations_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("declaration"); // NodeId text of the declaration found, "" for none
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("declared by the type") << "type" << "ns=1;i=6001" << QStringList();
    QTest::newRow("declared by the supertype") << "supertype" << "ns=1;i=6001" << QStringList();
    // A placeholder stands for children of any name, so "Anything" is matched to "<C>". The
    // child's type V is not the declared type i=63 but a subtype of it, and that is enough.
    QTest::newRow("placeholder of a supertype of its type") << "placeholder" << "ns=1;i=6001" << QStringList();
    QTest::newRow("nested below a declaration") << "nested" << "ns=1;i=6003" << QStringList();
    // To find D, the type of the entry C above it has to be searched. The line names 1:6102, the
    // node being resolved, and not the entry whose type is missing.
    QTest::newRow("type of the entry above not loaded")
        << "entry type missing" << "" << QStringList{"Could not find InstanceDeclaration Node for 1:6102"};
    QTest::newRow("chain ends at a DataType") << "datatype" << "" << QStringList();
    // Finding no declaration is not a reason to clear a link that is already there; 1:6009 must
    // survive.
    QTest::newRow("not declared: an existing link stays") << "undeclared" << "ns=1;i=6009" << QStringList();
}

void TestImportPostProcessing::resolveInstanceDeclarations()
{
    QFETCH(QString, fixture);
    QFETCH(QString, declaration);
    QFETCH(QStringList, lines);
    const UaNodeId hasComponent = StandardIds::hasComponent();
    // Puts each new type below a given supertype in the same step, as a declaration may have to be
    // searched for up that chain.
    auto objectType = [this](quint32 id, const QString& name, const UaNodeId& super) {
        RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(id, m_ns), name);
        NamespaceFixture::addSubtype(super, type->nodeId());
        return type;
    };
    RoDidiNode* type = objectType(1001, QStringLiteral("T"), ns0(58));
    RoDidiNode* instance = makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("I"));
    instance->addForwardReference(type->nodeId(), StandardIds::hasTypeDefinition());
    RoDidiNode* resolved = nullptr;
    // Links the child in three ways: its type, the component reference from the parent, and the
    // model parent. Together these give a chain from the child up to the instance, whose type then
    // leads to the declarations.
    auto child = [&](RoDidiNode* parent, int nodeClass, quint32 id, const QString& name, const UaNodeId& typeId) {
        RoDidiNode* node = makeNode(nodeClass, UaNodeId(id, m_ns), name);
        node->addForwardReference(typeId, StandardIds::hasTypeDefinition());
        parent->addForwardReference(node->nodeId(), hasComponent);
        node->setModelParent(parent);
        return node;
    };
    if (fixture == QLatin1String("type")) {
        NamespaceFixture::addDeclaration(type, RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("C"),
                                         hasComponent, ns0(63), ns0(78));
        resolved = child(instance, RoDidiNode::Variable, 6101, QStringLiteral("C"), ns0(63));
    } else if (fixture == QLatin1String("supertype")) {
        RoDidiNode* super = objectType(1002, QStringLiteral("S"), ns0(58));
        // objectType has already put T below BaseObjectType. That link is removed first so that S
        // becomes the only supertype. From the side of T the subtype reference is an inverse one,
        // hence the true.
        delete type->findReference(ns0(58), StandardIds::hasSubtype(), true).data();
        NamespaceFixture::addSubtype(super->nodeId(), type->nodeId());
        NamespaceFixture::addDeclaration(super, RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("C"),
                                         hasComponent, ns0(63), ns0(78));
        resolved = child(instance, RoDidiNode::Variable, 6101, QStringLiteral("C"), ns0(63));
    } else if (fixture == QLatin1String("placeholder")) {
        // V lies one step below i=63, the type of the placeholder, so an exact comparison of types
        // would miss it.
        RoDidiNode* specific = makeNode(RoDidiNode::VariableType, UaNodeId(2001u, m_ns), QStringLiteral("V"));
        NamespaceFixture::addSubtype(ns0(63), specific->nodeId());
        NamespaceFixture::addDeclaration(type, RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("<C>"),
                                         hasComponent, ns0(63), ns0(11510));
        resolved = child(instance, RoDidiNode::Variable, 6101, QStringLiteral("Anything"), specific->nodeId());
    } else if (fixture == QLatin1String("nested") || fixture == QLatin1String("entry type missing")) {
        RoDidiNode* childType = objectType(1002, QStringLiteral("CT"), ns0(58));
        NamespaceFixture::addDeclaration(type, RoDidiNode::Object, UaNodeId(6001u, m_ns), QStringLiteral("C"),
                                         hasComponent, childType->nodeId(), ns0(78));
        // D is declared by CT, the type of C, and not below the declaration of C in T. The
        // expected result 1:6003 can only be reached by passing through the type of C.
        NamespaceFixture::addDeclaration(childType, RoDidiNode::Variable, UaNodeId(6003u, m_ns), QStringLiteral("D"),
                                         hasComponent, ns0(63), ns0(78));
        // For the second of the two rows C names the type 1:1999, which has no node, so the search
        // stops there. Both rows are otherwise built alike.
        const UaNodeId childTypeId =
            fixture == QLatin1String("nested") ? childType->nodeId() : UaNodeId(1999u, m_ns);
        RoDidiNode* c = child(instance, RoDidiNode::Object, 6101, QStringLiteral("C"), childTypeId);
        resolved = child(c, RoDidiNode::Variable, 6102, QStringLiteral("D"), ns0(63));
    } else if (fixture == QLatin1String("datatype")) {
        // Here the chain Q, P, E ends at a DataType instead of an instance with a type definition.
        // There is no declaring type to search, which is normal and causes no line.
        RoDidiNode* enumeration = dataType(UaNodeId(3001u, m_ns), QStringLiteral("E"), ns0(24));
        RoDidiNode* property = child(enumeration, RoDidiNode::Variable, 6101, QStringLiteral("P"), ns0(68));
        resolved = child(property, RoDidiNode::Variable, 6102, QStringLiteral("Q"), ns0(68));
    } else if (fixture == QLatin1String("undeclared")) {
        // T declares nothing in this row, so the search for C comes up empty while an older link
        // is in place.
        RoDidiNode* earlier = makeNode(RoDidiNode::Variable, UaNodeId(6009u, m_ns), QStringLiteral("Earlier"));
        resolved = child(instance, RoDidiNode::Variable, 6101, QStringLiteral("C"), ns0(63));
        resolved->setInstanceDeclaration(earlier);
    }
    TraceCapture trace;
    ModelAImporter importer;
    importer.resolveInstanceDeclarations(resolved);
    QCOMPARE(trace.lines(), lines);
    // An absent declaration is turned into an empty text, which lets one comparison cover rows
    // with and without a result.
    const QPointer<RoDidiNode> found = resolved->instanceDeclaration();
    QCOMPARE(found ? found->nodeId().toString() : QString(), declaration);
}

void TestImportPostProcessing::repairInstanceDeclarationReferences_data()
{
    QTest::addColumn<QString>("browseName");
    QTest::addColumn<quint32>("rule");
    // The instance's list: "shorter" (a), "equal" (a, b), "own fields" (a as
    // Boolean with a description of its own, b), "own fields, shorter" (the
    // same a alone), "other names" (x).
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QStringList>("lines");
    // The list afterwards: "as before", or the instance's arguments followed
    // by the declaration's further ones.
    QTest::addColumn<QString>("after");
    const QStringList updated{"Updated method arguments in InputArguments (1:6101)"};
    QTest::newRow("the declaration's further arguments are added")
        << "InputArguments" << 78u << "shorter" << updated << "completed";
    // The instance's a has another type and a description, yet it still counts as the declared a,
    // so b is added behind it. Its own fields are not overwritten.
    QTest::newRow("the instance's own fields are kept, further arguments added")
        << "InputArguments" << 80u << "own fields, shorter" << updated << "completed";
    // Both lists have two arguments with the same names, so nothing is missing. Differences inside
    // an argument belong to the instance and are no reason for an update.
    QTest::newRow("arguments that differ from the declaration's are kept")
        << "InputArguments" << 78u << "own fields" << QStringList() << "as before";
    // x does not match the declared a, so the instance's list is not the beginning of the declared
    // one, and appending b would mix two different lists.
    QTest::newRow("other names: nothing added") << "InputArguments" << 78u << "other names" << QStringList()
                                                << "as before";
    QTest::newRow("another BrowseName: warning only")
        << "Renamed" << 80u << "shorter"
        << QStringList{"Invalid internal Instance Declaration reference Renamed (1:6101). Try loading from XML"}
        << "as before";
    QTest::newRow("declaration without Mandatory or Optional")
        << "InputArguments" << 0u << "shorter" << QStringList() << "as before";
    QTest::newRow("equal arguments") << "InputArguments" << 78u << "equal" << QStringList() << "as before";
}

void TestImportPostProcessing::repairInstanceDeclarationReferences()
{
    QFETCH(QString, browseName);
    QFETCH(quint32, rule);
    QFETCH(QString, instance);
    QFETCH(QStringList, lines);
    QFETCH(QString, after);
    RoDidiNode* type = makeNode(RoDidiNode::ObjectType, UaNodeId(1001u, m_ns), QStringLiteral("T"));
    // A rule of 0 becomes a null NodeId, which gives the declaration no modelling rule that is
    // Mandatory or Optional. The repair then leaves the instance alone even though its list is
    // shorter.
    RoDidiNode* declaration = NamespaceFixture::addDeclaration(
        type, RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("InputArguments"),
        StandardIds::hasProperty(), ns0(68), rule ? ns0(rule) : UaNodeId());
    const UaArgument a(QStringLiteral("a"), UaLocalizedText(), ns0(26), -1, {});
    const UaArgument b(QStringLiteral("b"), UaLocalizedText(), ns0(12), -1, {});
    // Same name as a, but Boolean and with a description of its own. It shows whether the repair
    // compares by name alone and whether it keeps the fields of the instance.
    const UaArgument ownA(QStringLiteral("a"), UaLocalizedText(QStringLiteral("On or off"), QString()), ns0(1), -1,
                          {});
    const UaValue declared = argumentsValue({a, b});
    declaration->setDataType(ns0(296));
    declaration->setValueRank(1);
    declaration->setValue(declared);
    QList<UaArgument> own;
    if (instance == QLatin1String("shorter"))
        own = {a};
    else if (instance == QLatin1String("equal"))
        own = {a, b};
    else if (instance == QLatin1String("own fields"))
        own = {ownA, b};
    else if (instance == QLatin1String("own fields, shorter"))
        own = {ownA};
    else
        own = {UaArgument(QStringLiteral("x"), UaLocalizedText(), ns0(26), -1, {})};
    RoDidiNode* node = variable(UaNodeId(6101u, m_ns), browseName, ns0(296), argumentsValue(own), 1);
    // variable typed the node as i=63. The old reference is deleted before i=68 is added, so that
    // the property again has a single type definition.
    delete node->findReference(ns0(63), StandardIds::hasTypeDefinition(), false).data();
    node->addForwardReference(ns0(68), StandardIds::hasTypeDefinition());
    node->setInstanceDeclaration(declaration);
    // Taken after the setup is finished, since it is the yardstick for the rows in which nothing
    // may change.
    const UaValue before = node->value();
    // Building the nodes must not have marked the namespace, or the last check could not show that
    // the repair did it.
    QVERIFY(!ModifiedNamespaces::instance()->isModified(m_ns));
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairInstanceDeclarationReferences();
    QCOMPARE(trace.lines(), lines);
    const bool completed = after == QLatin1String("completed");
    // For "shorter" the expected list is {a, b}; for "own fields, shorter" it is {ownA, b}. The
    // arguments of the instance come first and unchanged, and only the missing b is taken from the
    // declaration.
    if (completed)
        QCOMPARE(node->value(), argumentsValue(own + QList<UaArgument>{b}));
    else
        QCOMPARE(node->value(), before);
    // The mark is set just when a value was really changed. The row that only warns about the
    // BrowseName leaves the namespace unmodified.
    QCOMPARE(ModifiedNamespaces::instance()->isModified(m_ns), completed);
}

void TestImportPostProcessing::repairEncodingNodes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("modified");
    // All three encodings go together with their descriptions, and one line covers them. Removing
    // nodes marks the namespace as modified.
    QTest::newRow("enumeration loses encodings and descriptions")
        << "enumeration" << QStringList{"Removed encoding nodes of enumerated DataType E (1:3001)"} << true;
    // One line is due, for the binary encoding. The XML one is already in namespace 0, and the
    // JSON one keeps its index. Unlike a removal, this correction does not mark the namespace as
    // modified.
    QTest::newRow("structure encodings move to namespace 0, JSON stays")
        << "structure" << QStringList{"Updated namespace index of browse name of encoding node of E"} << false;
    QTest::newRow("option set below OptionSet")
        << "option set" << QStringList{"Updated namespace index of browse name of encoding node of E"} << false;
    // E lies below i=6 here, neither a structure nor an enumeration. Even the binary encoding,
    // whose BrowseName is in the namespace of the model, is left as it is.
    QTest::newRow("simple DataType left alone") << "simple" << QStringList() << false;
}

void TestImportPostProcessing::repairEncodingNodes()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, lines);
    QFETCH(bool, modified);
    const UaNodeId hasEncoding = ns0(38);
    const UaNodeId hasDescription = ns0(39);
    UaNodeId super = ns0(22);
    // The supertype is the only thing by which the repair can tell the rows apart, as E is given
    // no definition. Enumeration and OptionSet are made here before E is linked to them.
    if (fixture == QLatin1String("enumeration")) {
        dataType(ns0(29), QStringLiteral("Enumeration"), ns0(24));
        super = ns0(29);
    } else if (fixture == QLatin1String("option set")) {
        dataType(ns0(12755), QStringLiteral("OptionSet"), ns0(22));
        super = ns0(12755);
    } else if (fixture == QLatin1String("simple")) {
        super = ns0(6);
    }
    UaDataType* type = dataType(UaNodeId(3001u, m_ns), QStringLiteral("E"), super);
    // For the enumeration the binary name is already in namespace 0. In the other rows it starts
    // in namespace 1, where a structure needs the correction.
    const quint16 browseNamespace = fixture == QLatin1String("enumeration") ? 0 : m_ns;
    // Node and BrowseName get their namespaces separately: the node belongs to model A in each
    // case, while the name may lie in namespace 0.
    auto encoding = [&](quint32 id, const QString& name, quint16 ns) {
        RoDidiNode* node = makeNode(RoDidiNode::Object, UaNodeId(id, m_ns), name);
        node->setBrowseName(UaQualifiedName(name, ns));
        type->addForwardReference(node->nodeId(), hasEncoding);
        return node;
    };
    RoDidiNode* binary = encoding(5001, QStringLiteral("Default Binary"), browseNamespace);
    RoDidiNode* json = encoding(5003, QStringLiteral("Default JSON"), m_ns);
    RoDidiNode* xml = encoding(5002, QStringLiteral("Default XML"), 0);
    RoDidiNode* binaryDescription = makeNode(RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("DB"));
    // Both the binary and the XML encoding point to this description. When the enumeration loses
    // its encodings, it is reached twice but may be deleted only once.
    RoDidiNode* sharedDescription = makeNode(RoDidiNode::Variable, UaNodeId(6002u, m_ns), QStringLiteral("DX"));
    binary->addForwardReference(binaryDescription->nodeId(), hasDescription);
    binary->addForwardReference(sharedDescription->nodeId(), hasDescription);
    xml->addForwardReference(sharedDescription->nodeId(), hasDescription);
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairEncodingNodes(type);
    QCOMPARE(trace.lines(), lines);
    QCOMPARE(ModifiedNamespaces::instance()->isModified(m_ns), modified);
    if (fixture == QLatin1String("enumeration")) {
        // The JSON encoding 5003 goes as well, although it is the one a structure keeps untouched.
        // 6002 is the description shared by two encodings.
        for (quint32 id : {5001u, 5002u, 5003u, 6001u, 6002u})
            QVERIFY2(!findNode(UaNodeId(id, m_ns)), qPrintable(QString::number(id)));
        // Only the subtype link to Enumeration is left. The three encoding references have to
        // disappear from the type along with their nodes.
        QCOMPARE(referenceTypes(type), QStringLiteral("45"));
        // The repaired model read again: nothing more to remove.
        trace.clear();
        importer.repairEncodingNodes(type);
        QCOMPARE(trace.lines(), QStringList());
        return;
    }
    // Only the simple DataType keeps index 1 on the binary name; for the structure and the option
    // set it becomes 0.
    const quint16 expected = fixture == QLatin1String("simple") ? m_ns : 0;
    QCOMPARE(binary->browseName(), UaQualifiedName(QStringLiteral("Default Binary"), expected));
    QCOMPARE(json->browseName().namespaceIndex(), m_ns);
    QCOMPARE(xml->browseName().namespaceIndex(), quint16(0));
    // Descriptions are removed for enumerations only; here both must still be found.
    QVERIFY(findNode(binaryDescription->nodeId()) && findNode(sharedDescription->nodeId()));
}

void TestImportPostProcessing::repairDictionaryNodes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<quint32>("typeSystem");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("property as it should be") << "correct" << 93u << QStringList();
    // A property can be wrong in three ways at once, and each is corrected and reported in its own
    // line: value, ValueRank, DataType, in that order.
    QTest::newRow("URI, ValueRank and DataType wrong")
        << "wrong" << 93u
        << QStringList{"Updated NamespaceUri of dictionary TypeDictionary in OPC Binary to urn:test:a",
                       "Updated ValueRank of dictionary TypeDictionary in OPC Binary to -1",
                       "Updated DataType of dictionary TypeDictionary in OPC Binary to String"};
    // The XML schema's target namespace is the file's: only an empty one is
    // filled in.
    QTest::newRow("XML dictionary keeps another schema namespace") << "uri urn:test:a" << 92u << QStringList();
    QTest::newRow("XML dictionary keeps a doubled slash") << "uri urn:test:a//Types.xsd" << 92u << QStringList();
    QTest::newRow("XML dictionary without a schema namespace gets it")
        << "uri " << 92u
        << QStringList{"Updated NamespaceUri of dictionary TypeDictionary in XML Schema to urn:test:a/Types.xsd"};
    // Making the property is not reported, while correcting one is. The many checks at the end of
    // the test take the place of the missing line.
    QTest::newRow("property missing: made silently") << "missing" << 93u << QStringList();
    // The line names the dictionary that comes first in the type system. The second has the same
    // wrong URI and must stay untouched.
    QTest::newRow("two dictionaries: only the first")
        << "two" << 93u << QStringList{"Updated NamespaceUri of dictionary TypeDictionary in OPC Binary to urn:test:a"};
    QTest::newRow("type system not loaded") << "no type system" << 93u << QStringList();
}

void TestImportPostProcessing::repairDictionaryNodes()
{
    QFETCH(QString, fixture);
    QFETCH(quint32, typeSystem);
    QFETCH(QStringList, lines);
    makeNode(RoDidiNode::VariableType, ns0(72), QStringLiteral("DataTypeDictionaryType"));
    RoDidiNode* system = makeNode(RoDidiNode::Object, ns0(typeSystem),
                                  typeSystem == 93 ? QStringLiteral("OPC Binary") : QStringLiteral("XML Schema"));
    // The binary dictionary carries the URI of the model itself. The XML dictionary has
    // "/Types.xsd" appended, giving urn:test:a/Types.xsd.
    const QString right = typeSystem == 93 ? uriA() : uriA() + QStringLiteral("/Types.xsd");
    // The property gets the id after that of its dictionary, so 6001 has 6002 and 6011 has 6012.
    // With wrong set, it holds all three faults: the value urn:old, ValueRank 1 and a DataType
    // other than String. Without a property the dictionary is returned early.
    auto dictionary = [&](quint32 id, const QString& name, bool withProperty, bool wrong) {
        RoDidiNode* node = variable(UaNodeId(id, m_ns), name, ns0(15), UaValue(QByteArray("<x/>")));
        system->addForwardReference(node->nodeId(), StandardIds::hasComponent());
        if (!withProperty)
            return node;
        RoDidiNode* property = variable(UaNodeId(id + 1, m_ns), QStringLiteral("NamespaceUri"),
                                        wrong ? ns0(6) : ns0(12),
                                        UaValue(wrong ? QStringLiteral("urn:old") : right), wrong ? 1 : -1);
        property->setBrowseName(UaQualifiedName(QStringLiteral("NamespaceUri"), 0));
        node->addForwardReference(property->nodeId(), StandardIds::hasProperty());
        return node;
    };
    RoDidiNode* first = nullptr;
    RoDidiNode* second = nullptr;
    QString expected = right;
    // The text behind the first four characters is the URI the file holds. For "uri urn:test:a"
    // that is urn:test:a, which must stay. For "uri " it is empty, so expected keeps the value
    // worked out above.
    if (fixture.startsWith(QLatin1String("uri "))) {
        first = dictionary(6001, QStringLiteral("TypeDictionary"), true, false);
        const QString held = fixture.mid(4);
        findNode(UaNodeId(6002u, m_ns))->setValue(UaValue(held));
        if (!held.isEmpty())
            expected = held;
    } else {
        first = dictionary(6001, QStringLiteral("TypeDictionary"), fixture != QLatin1String("missing"),
                           fixture == QLatin1String("wrong") || fixture == QLatin1String("two"));
    }
    if (fixture == QLatin1String("two")) {
        // The first property is then given the right ValueRank and DataType again, so only its URI
        // is wrong and exactly one line is due. The second keeps all three faults.
        second = dictionary(6011, QStringLiteral("ZDictionary"), true, true);
        findNode(UaNodeId(6002u, m_ns))->setValueRank(-1);
        findNode(UaNodeId(6002u, m_ns))->setDataType(ns0(12));
    }
    // Without the type system node, the dictionary cannot be found through it. The property gets a
    // wrong URI so that a repair which took place all the same would show.
    if (fixture == QLatin1String("no type system")) {
        delete system;
        findNode(UaNodeId(6002u, m_ns))->setValue(UaValue(QStringLiteral("urn:old")));
    }
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairDictionaryNodes(m_ns);
    QCOMPARE(trace.lines(), lines);
    // Looked up by BrowseName after the repair, because in the row without a property it is the
    // repair that makes the node.
    const QPointer<RoDidiNode> property = first->property(UaQualifiedName(QStringLiteral("NamespaceUri"), 0));
    QVERIFY(property);
    QCOMPARE(property->value().toString(),
             fixture == QLatin1String("no type system") ? QStringLiteral("urn:old") : expected);
    if (fixture != QLatin1String("no type system")) {
        QCOMPARE(property->valueRank(), -1);
        QCOMPARE(property->dataType(), ns0(12));
    }
    // The made property must be complete by itself: a node of model A, readable, below the
    // dictionary both by reference and by model parent, and with its own type definition.
    if (fixture == QLatin1String("missing")) {
        QCOMPARE(property->nodeId().namespaceIndex(), m_ns);
        QCOMPARE(property->value().valueType(), int(UaValue::String));
        QCOMPARE(property->displayName().text(), QStringLiteral("NamespaceUri"));
        QVERIFY(property->description().isNull());
        QCOMPARE(property->accessLevel(), quint8(1));
        QCOMPARE(property->modelParent().data(), first);
        QCOMPARE(property->typeDefinitionId(), ns0(68));
        // The pointers are guarded and may be null, so each is tested before use. One internal
        // reference of the right kind and target is enough.
        bool declared = false;
        for (const QPointer<InternalReference>& reference : property->internalReferences())
            declared = declared || (reference && reference->kind() == 1 && reference->targetId() == ns0(107));
        QVERIFY(declared);
    }
    // The ValueRank 1 and the old URI show that the repair did not get as far as this dictionary.
    if (second) {
        const QPointer<RoDidiNode> untouched = second->property(UaQualifiedName(QStringLiteral("NamespaceUri"), 0));
        QCOMPARE(untouched->value().toString(), QStringLiteral("urn:old"));
        QCOMPARE(untouched->valueRank(), 1);
    }
}

void TestImportPostProcessing::repairDictionarySymbolicNames_data()
{
    QTest::addColumn<quint32>("parent");
    QTest::addColumn<QString>("symbolicName"); // "" keeps the derived one
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("lines");
    // The name is built from the derived symbolic name and a suffix for the type system: "My
    // Types" gives My_Types, and this becomes My_Types_BinarySchema below i=93 and
    // My_Types_XmlSchema below i=92.
    QTest::newRow("binary dictionary")
        << 93u << "" << false << "My_Types_BinarySchema"
        << QStringList{"Updated SymbolicName of binary dictionary of namespace (1) to My_Types_BinarySchema"};
    QTest::newRow("XML dictionary")
        << 92u << "" << false << "My_Types_XmlSchema"
        << QStringList{"Updated SymbolicName of XML dictionary of namespace (1) to My_Types_XmlSchema"};
    // A symbolic name that was set differs from the derived one and is taken as a choice to
    // respect, so no suffix is added.
    QTest::newRow("set by hand") << 93u << "Chosen" << false << "Chosen" << QStringList();
    QTest::newRow("switched off") << 93u << "" << true << "My_Types" << QStringList();
    QTest::newRow("below another node") << 85u << "" << false << "My_Types" << QStringList();
}

void TestImportPostProcessing::repairDictionarySymbolicNames()
{
    QFETCH(quint32, parent);
    QFETCH(QString, symbolicName);
    QFETCH(bool, disabled);
    QFETCH(QString, result);
    QFETCH(QStringList, lines);
    if (disabled)
        UserSettingsFile::write("[UpdateModelOnImport]\nDisableDictionaryNames=true\n");
    // The owner is called Owner in each row, so only its NodeId can tell the repair which type
    // system it is. With 85 it is neither of the two, and the name stays My_Types.
    RoDidiNode* owner = makeNode(RoDidiNode::Object, ns0(parent), QStringLiteral("Owner"));
    RoDidiNode* node = makeNode(RoDidiNode::Variable, UaNodeId(6001u, m_ns), QStringLiteral("My Types"));
    node->addForwardReference(ns0(72), StandardIds::hasTypeDefinition());
    owner->addForwardReference(node->nodeId(), StandardIds::hasComponent());
    if (!symbolicName.isEmpty())
        node->setSymbolicName(symbolicName);
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairDictionarySymbolicNames(node);
    QCOMPARE(trace.lines(), lines);
    QCOMPARE(node->symbolicName(), result);
}

void TestImportPostProcessing::builtInConsistencyTests_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("report");
    // Namespace 1 is loaded, so a type 1:4001 that has no node cannot turn up later. The reference
    // is reported and removed, at both ends.
    QTest::newRow("9: type missing from a loaded model is removed")
        << 9 << "type missing" << false << "Reference from 1:6001 to 1:6002 has invalid ReferenceType (1:4001)\n";
    // The same id in model B, of which no node is loaded, may still arrive. The reference stays
    // and the test passes.
    QTest::newRow("9: type of a model not loaded yet stays") << 9 << "type of unloaded model" << true << "";
    // The reference is visible from both nodes and is not removed, so it is met twice and gives
    // the same text twice. A removed reference is met once only.
    QTest::newRow("9: type of wrong class stays, reported from both ends")
        << 9 << "wrong class" << false
        << "Reference from 1:6001 to 1:6002 has invalid ReferenceType (58). NodeClass of ReferenceTypeId != "
           "NodeClass ReferenceType\n"
           "Reference from 1:6001 to 1:6002 has invalid ReferenceType (58). NodeClass of ReferenceTypeId != "
           "NodeClass ReferenceType\n";
    QTest::newRow("10: DataType missing or of wrong class")
        << 10 << "datatypes" << false
        << "DataType of 1:6001 is invalid: 1:3999 cannot be found.\n"
           "DataType of 1:6002 is invalid: 58 has wrong NodeClass.\n";
    // Number is a general type, so a value of one of its subtypes such as Int32 fits. The String
    // in the next row does not, even though its text is "3".
    QTest::newRow("11: Number holds an Int32") << 11 << "number int" << true << "";
    QTest::newRow("11: Number holds a String") << 11 << "number string" << false << "Value of 1:6001 has invalid type\n";
    QTest::newRow("11: scalar ValueRank holds an array")
        << 11 << "scalar array" << false << "Value of 1:6001 has invalid ValueRank\n";
    QTest::newRow("11: ValueRank -2 not examined") << 11 << "any rank" << true << "";
    QTest::newRow("11: Null value not examined") << 11 << "null" << true << "";
    QTest::newRow("11: DataType of a model not loaded yet") << 11 << "type not loaded" << true << "";
    // The type itself is loaded, but what it derives from is not. Whether an Int32 fits cannot be
    // decided, so the value is not reported.
    QTest::newRow("11: supertype of a model not loaded yet") << 11 << "supertype not loaded" << true << "";
    QTest::newRow("11: DataType of the own model is judged")
        << 11 << "own type" << false << "Value of 1:6001 has invalid type\n";
    // A has a field of type B and B one of type A. Each of them is reported, since the loop can be
    // entered from either side.
    QTest::newRow("12: two structures holding each other")
        << 12 << "loop" << false
        << "Structured defined by A (1:3001) contains loops\nStructured defined by B (1:3002) contains loops\n";
    // A number without a test gives false, the same answer as a failed test, and leaves the report
    // alone. The text "kept" is put there beforehand to prove it.
    QTest::newRow("4 selects no test") << 4 << "" << false << "kept";
    QTest::newRow("16 selects no test") << 16 << "" << false << "kept";
}

void TestImportPostProcessing::builtInConsistencyTests()
{
    QFETCH(int, test);
    QFETCH(QString, fixture);
    QFETCH(bool, passed);
    QFETCH(QString, report);
    const quint16 other = quint16(addNamespace(uriB()));
    RoDidiNode* first = nullptr;
    RoDidiNode* second = nullptr;
    if (test == 9) {
        first = makeNode(RoDidiNode::Object, UaNodeId(6001u, m_ns), QStringLiteral("A"));
        second = makeNode(RoDidiNode::Object, UaNodeId(6002u, m_ns), QStringLiteral("B"));
        // The fixture decides what the type of the reference points to: no node in the loaded
        // model A, a node of the wrong class, or model B, which holds no nodes.
        const UaNodeId typeId = fixture == QLatin1String("type missing")   ? UaNodeId(4001u, m_ns)
                                : fixture == QLatin1String("wrong class") ? ns0(58)
                                                                          : UaNodeId(4001u, other);
        first->addForwardReference(second->nodeId(), typeId);
    } else if (fixture == QLatin1String("datatypes")) {
        // The values are Null, so these nodes are wrong in nothing but their DataType.
        variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), UaNodeId(3999u, m_ns), UaValue());
        variable(UaNodeId(6002u, m_ns), QStringLiteral("B"), ns0(58), UaValue());
    } else if (fixture == QLatin1String("number int")) {
        variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), ns0(26), UaValue(qint32(3)));
    } else if (fixture == QLatin1String("number string")) {
        variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), ns0(26), UaValue(QStringLiteral("3")));
    } else if (fixture == QLatin1String("scalar array") || fixture == QLatin1String("any rank")) {
        UaValue array;
        array.setDoubleArray({1.0, 2.0});
        variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), ns0(11), array,
                 fixture == QLatin1String("any rank") ? -2 : -1);
    } else if (fixture == QLatin1String("null")) {
        variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), ns0(11), UaValue());
    } else if (fixture == QLatin1String("type not loaded")) {
        variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), UaNodeId(3001u, other), UaValue(qint32(7)));
    } else if (fixture == QLatin1String("supertype not loaded") || fixture == QLatin1String("own type")) {
        // In one row Mine is placed below Double, which makes the Int32 value wrong. In the other
        // the link is added from the subtype's side only, because the supertype 2:3001 has no
        // node.
        auto* type = static_cast<UaDataType*>(makeNode(RoDidiNode::DataType, UaNodeId(3001u, m_ns), QStringLiteral("Mine")));
        if (fixture == QLatin1String("own type"))
            NamespaceFixture::addSubtype(ns0(11), type->nodeId());
        else
            type->addInverseReference(UaNodeId(3001u, other), StandardIds::hasSubtype());
        variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), type->nodeId(), UaValue(qint32(7)));
    } else if (fixture == QLatin1String("loop")) {
        // The two structures refer to each other by id, so it does not matter that the second does
        // not exist yet when the first is made.
        for (quint32 id : {3001u, 3002u}) {
            UaDataType* type = dataType(UaNodeId(id, m_ns), id == 3001 ? QStringLiteral("A") : QStringLiteral("B"),
                                        ns0(22));
            auto* definition = new DaStructure();
            auto* field = new DaField(QStringLiteral("Other"));
            field->setDataTypeId(UaNodeId(id == 3001 ? 3002u : 3001u, m_ns));
            definition->addChild(field);
            type->setDefinition(definition);
        }
    }
    QString text = report == QLatin1String("kept") ? QStringLiteral("kept") : QString();
    QCOMPARE(runConsistencyTest(m_ns, test, text), passed);
    QCOMPARE(text, report);
    // A reference is known to both of its nodes. Removing it must empty both lists, as a half left
    // behind would point to something that is gone.
    if (test == 9) {
        const bool removed = fixture == QLatin1String("type missing");
        QCOMPARE(first->references().isEmpty(), removed);
        QCOMPARE(second->references().isEmpty(), removed);
    }
    // The search that names the values to clear has to agree with test 11: an empty list where the
    // test passes, and the one reported node where it fails.
    if (test == 11) {
        const QList<UaNodeId> expected =
            passed ? QList<UaNodeId>() : QList<UaNodeId>{UaNodeId(6001u, m_ns)};
        QCOMPARE(findNodesWithInvalidValues(m_ns), expected);
    }
}

void TestImportPostProcessing::builtInCheckClearsOnlyJudgedValues_data()
{
    QTest::addColumn<bool>("disableClearing");
    QTest::addColumn<QStringList>("lines");
    // Node B is reported for its DataType but not for its value. The two built-in tests differ
    // here: test 10 calls 2:3001 missing, while test 11 cannot judge a value whose type is not
    // loaded.
    const QString dataTypes = QStringLiteral("DataType of 1:6002 is invalid: 2:3001 cannot be found.");
    const QString values = QStringLiteral("Value of 1:6001 has invalid type");
    QTest::newRow("clearing on") << false << QStringList{dataTypes, values, "Invalid values cleared."};
    QTest::newRow("clearing off") << true << QStringList{dataTypes, values};
}

void TestImportPostProcessing::builtInCheckClearsOnlyJudgedValues()
{
    QFETCH(bool, disableClearing);
    QFETCH(QStringList, lines);
    if (disableClearing)
        UserSettingsFile::write("[Import]\nDisableClearInvalidValues=true\n");
    const quint16 other = quint16(addNamespace(uriB()));
    // A String in a Double variable can be judged and is cleared. The Int32 beside it has a type
    // that is not loaded, so it must keep its 7 whether or not clearing is on.
    RoDidiNode* judged = variable(UaNodeId(6001u, m_ns), QStringLiteral("A"), ns0(11), UaValue(QStringLiteral("x")));
    RoDidiNode* waiting = variable(UaNodeId(6002u, m_ns), QStringLiteral("B"), UaNodeId(3001u, other),
                                   UaValue(qint32(7)));
    TraceCapture trace;
    ModelAImporter importer;
    importer.runImportConsistencyCheck(m_ns);
    QCOMPARE(trace.lines(), lines);
    // The findings are traced at level 0. The closing line about the cleared values is not, so it
    // appears only in the unfiltered list above.
    QCOMPARE(trace.lines(0), lines.mid(0, 2));
    QCOMPARE(judged->value().isNull(), !disableClearing);
    QCOMPARE(waiting->value().toInt32(), 7);
}

void TestImportPostProcessing::binaryReaderOrder()
{
    // Standard nodes the model below relies on; they stay while model A is
    // saved, unloaded and read back.
    makeNode(RoDidiNode::VariableType, ns0(72), QStringLiteral("DataTypeDictionaryType"));
    RoDidiNode* binarySystem = makeNode(RoDidiNode::Object, ns0(93), QStringLiteral("OPC Binary"));
    binarySystem->addForwardReference(ns0(58), StandardIds::hasTypeDefinition());
    dataType(ns0(15), QStringLiteral("ByteString"), ns0(24));
    dataType(ns0(29), QStringLiteral("Enumeration"), ns0(24));
    dataType(ns0(296), QStringLiteral("Argument"), ns0(22));
    // The method type and its declaration are put in namespace 0 under high ids. They stay loaded
    // when model A is unloaded, so the imported instance finds its declaration again.
    RoDidiNode* methodType = makeNode(RoDidiNode::ObjectType, ns0(90001), QStringLiteral("MT"));
    RoDidiNode* declaration = NamespaceFixture::addDeclaration(
        methodType, RoDidiNode::Variable, ns0(90002), QStringLiteral("InputArguments"), StandardIds::hasProperty(),
        ns0(68), ns0(78));
    // The node lies in namespace 0 but its BrowseName in that of model A. The instance below
    // copies this name, and the repair of arguments needs the two to be equal.
    declaration->setBrowseName(UaQualifiedName(QStringLiteral("InputArguments"), m_ns));
    declaration->setDataType(ns0(296));
    declaration->setValueRank(1);
    const UaValue declared =
        argumentsValue({UaArgument(QStringLiteral("a"), UaLocalizedText(), ns0(11), -1, {}),
                        UaArgument(QStringLiteral("b"), UaLocalizedText(), ns0(12), -1, {})});
    declaration->setValue(declared);

    // One fault for each step.
    UaDataType* access = optionSetType(m_ns);
    // A body of two bytes that cannot be decoded as an OptionSet. It is saved raw and comes back
    // raw, and it causes the first two lines after the import.
    UaExtensionObject raw;
    raw.setTypeId(access->nodeId());
    raw.setBinaryBody(QByteArray::fromHex("0101"));
    UaValue rawValue;
    rawValue.setExtensionObject(raw);
    variable(UaNodeId(6001u, m_ns), QStringLiteral("OS"), access->nodeId(), rawValue);

    RoDidiNode* dictionary =
        variable(UaNodeId(6010u, m_ns), QStringLiteral("TypeDictionary"), ns0(15), UaValue(QByteArray("<x/>")));
    // A dictionary has to be typed i=72, so the reference made by variable is replaced. Its
    // symbolic name is left as derived, which the repair then completes with _BinarySchema.
    delete dictionary->findReference(ns0(63), StandardIds::hasTypeDefinition(), false).data();
    dictionary->addForwardReference(ns0(72), StandardIds::hasTypeDefinition());
    binarySystem->addForwardReference(dictionary->nodeId(), StandardIds::hasComponent());
    RoDidiNode* uri = variable(UaNodeId(6011u, m_ns), QStringLiteral("NamespaceUri"), ns0(12),
                               UaValue(QStringLiteral("urn:old")));
    uri->setBrowseName(UaQualifiedName(QStringLiteral("NamespaceUri"), 0));
    dictionary->addForwardReference(uri->nodeId(), StandardIds::hasProperty());

    UaDataType* structure = dataType(UaNodeId(3001u, m_ns), QStringLiteral("S"), ns0(22));
    auto* definition = new DaStructure();
    auto* field = new DaField(QStringLiteral("f"));
    // 1:3999 has no node, so the field falls back to BaseDataType.
    field->setDataTypeId(UaNodeId(3999u, m_ns));
    definition->addChild(field);
    structure->setDefinition(definition);

    variable(UaNodeId(6020u, m_ns), QStringLiteral("D"), ns0(11), UaValue(QStringLiteral("not a number")));

    UaDataType* enumeration = dataType(UaNodeId(3002u, m_ns), QStringLiteral("E"), ns0(29));
    // This object has no type definition either, but the expected lines do not mention that. The
    // encoding nodes of enumerations are removed before type definitions are repaired, so it is
    // gone by then.
    RoDidiNode* encoding = makeNode(RoDidiNode::Object, UaNodeId(5002u, m_ns), QStringLiteral("Default Binary"));
    encoding->setBrowseName(UaQualifiedName(QStringLiteral("Default Binary"), 0));
    enumeration->addForwardReference(encoding->nodeId(), ns0(38));

    // Has no type definition and nothing else wrong, so its three lines mark the place of that
    // repair in the order.
    makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("X"));

    // Holds only the first of the two declared arguments. It is linked to the declaration so that
    // the missing b can be added after the import.
    RoDidiNode* arguments = variable(UaNodeId(6030u, m_ns), QStringLiteral("InputArguments"), ns0(296),
                                     argumentsValue({UaArgument(QStringLiteral("a"), UaLocalizedText(), ns0(11), -1, {})}),
                                     1);
    arguments->setBrowseName(declaration->browseName());
    delete arguments->findReference(ns0(63), StandardIds::hasTypeDefinition(), false).data();
    arguments->addForwardReference(ns0(68), StandardIds::hasTypeDefinition());
    arguments->setInstanceDeclaration(declaration);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faults.ua"));
    {
        // Keeps the lines of the export apart from those of the import; the inner scope ends this
        // capture before the one that is compared begins.
        TraceCapture quiet;
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(path, uriA()));
    }
    // Unloading comes first and marking as saved second, so that no mark is left from the setup.
    // The check at the end then shows that the import itself marked the namespace.
    unloadNamespace(m_ns);
    ModifiedNamespaces::instance()->setSaved(m_ns);
    // Makes sure the model is really gone, as the checks below would otherwise find the old nodes.
    QVERIFY(!findNode(UaNodeId(6030u, m_ns)));

    TraceCapture trace;
    {
        BinaryImporter importer;
        QVERIFY(importer.import(path));
    }
    // The order of the lines is the order of the repairs: option sets, dictionary property,
    // symbolic names, structure fields, consistency check with clearing, encoding nodes, type
    // definitions and finally method arguments. Moving a step in the reader changes this list even
    // if each repair still works alone.
    QCOMPARE(trace.lines(), (QStringList{
                                "Binary body of type 1:3010 is kept undecoded: the 2 bytes end before the value "
                                "does or are damaged",
                                "Cannot not decode OptionSet in OS (1:6001)",
                                "Updated NamespaceUri of dictionary TypeDictionary in OPC Binary to urn:test:a",
                                "Updated SymbolicName of binary dictionary of namespace (1) to "
                                "TypeDictionary_BinarySchema",
                                "DataTypeId (1:3999) of field f in structure S (1:3001) not found.",
                                "Fallback to BaseDataType.",
                                "Value of 1:6020 has invalid type",
                                "Invalid values cleared.",
                                "Removed encoding nodes of enumerated DataType E (1:3002)",
                                "Node X (1:5001) TypeDefinition error",
                                "No TypeDefinition set",
                                "Setting TypeDefinition to BaseObjectType",
                                "Updated method arguments in InputArguments (1:6030)",
                            }));
    // The first argument equals the declared one and b has been added, so the value is the same as
    // the one the declaration holds.
    QCOMPARE(findNode(UaNodeId(6030u, m_ns))->value(), declared);
    QVERIFY(findNode(UaNodeId(6020u, m_ns))->value().isNull());
    QVERIFY(!findNode(UaNodeId(5002u, m_ns)));
    // Some of the repairs changed content compared with the file, so the namespace has to count as
    // modified right after the import.
    QVERIFY(ModifiedNamespaces::instance()->isModified(m_ns));
}

void TestImportPostProcessing::binaryReaderChecksForeignDeclarations_data()
{
    QTest::addColumn<QString>("declaredName");
    QTest::addColumn<quint32>("modellingRule");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("same BrowseName") << "C" << NamespaceFixture::Mandatory << QStringList();
    // The instance's child is C while the declaration is called Other. The import reports this,
    // and the check at the end expects the link to lead to the declaration in this row as well.
    QTest::newRow("other BrowseName")
        << "Other" << NamespaceFixture::Mandatory
        << QStringList{"Invalid internal reference corrected at C (1:6101). Check content of model."};
    // A placeholder's instances have other names by nature: nothing to correct.
    QTest::newRow("optional placeholder") << "<C>" << 11508u << QStringList();
    QTest::newRow("mandatory placeholder") << "<C>" << NamespaceFixture::MandatoryPlaceholder << QStringList();
}

void TestImportPostProcessing::binaryReaderChecksForeignDeclarations()
{
    QFETCH(QString, declaredName);
    QFETCH(quint32, modellingRule);
    QFETCH(QStringList, lines);
    // The type and its declaration in namespace 0, the instance in model A.
    RoDidiNode* type = makeNode(RoDidiNode::ObjectType, ns0(90001), QStringLiteral("T"));
    NamespaceFixture::addSubtype(ns0(58), type->nodeId());
    RoDidiNode* declaration =
        NamespaceFixture::addDeclaration(type, RoDidiNode::Variable, ns0(90002), declaredName,
                                         StandardIds::hasComponent(), ns0(63), ns0(modellingRule));
    // Name and node lie in different namespaces. The child C belongs to model A, so the
    // declaration needs a BrowseName with the same index to count as equal in the first row.
    declaration->setBrowseName(UaQualifiedName(declaredName, m_ns));
    RoDidiNode* instance = makeNode(RoDidiNode::Object, UaNodeId(5001u, m_ns), QStringLiteral("I"));
    instance->addForwardReference(type->nodeId(), StandardIds::hasTypeDefinition());
    RoDidiNode* child = variable(UaNodeId(6101u, m_ns), QStringLiteral("C"), ns0(11), UaValue(1.0));
    instance->addForwardReference(child->nodeId(), StandardIds::hasComponent());
    // Model parent and declaration are both set before the export, so the file carries the link
    // and the import does not have to work it out from nothing.
    child->setModelParent(instance);
    child->setInstanceDeclaration(declaration);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("instance.ua"));
    {
        TraceCapture quiet;
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(path, uriA()));
    }
    // Only model A goes. The type and its declaration in namespace 0 stay, so the pointer
    // declaration is still valid for the comparison after the import.
    unloadNamespace(m_ns);

    TraceCapture trace;
    {
        BinaryImporter importer;
        QVERIFY(importer.import(path));
    }
    QCOMPARE(trace.lines(), lines);
    // Fetched anew from the registry, since the child made above was unloaded together with its
    // model.
    const QPointer<RoDidiNode> found = findNode(UaNodeId(6101u, m_ns))->instanceDeclaration();
    QCOMPARE(found.data(), declaration);
}

QUORVELLE_TEST_MAIN(TestImportPostProcessing)
#include "tst_importpostprocessing.moc"
