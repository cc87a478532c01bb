#include "binarymodelfixture.h"
#include "modelfilebytes.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryimporter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace BinaryModelFixture;

namespace {

// The shared repairs on the namespace of model A.
class ModelAImporter : public AbstractImporter
{
public:
    bool import(const QString&) override { return false; }
    void readNamespaceUri(const QString&, QString&, QStringList&) override {}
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

private:
    quint16 m_ns = 0;
};

void TestImportPostProcessing::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
}

void TestImportPostProcessing::init()
{
    resetToBase();
    UserSettingsFile::remove();
    m_ns = quint16(addNamespace(uriA()));
}

void TestImportPostProcessing::cleanup()
{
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
    QTest::newRow("fallback not loaded either")
        << int(RoDidiNode::Object) << "" << false
        << QStringList{"Node V (1:1) TypeDefinition error", "No TypeDefinition set", "BaseObjectType not found"}
        << "i=58";
    QTest::newRow("type of a loaded model") << int(RoDidiNode::Object) << "loaded model" << true << QStringList()
                                            << "loaded";
    QTest::newRow("type missing from a loaded model")
        << int(RoDidiNode::Object) << "missing from loaded model" << true
        << QStringList{"Node V (1:1) TypeDefinition error", "TypeDefinition not found (2:2)",
                       "Setting TypeDefinition to BaseObjectType"}
        << "i=58";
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
    if (!fallbackLoaded)
        delete findNode(UaNodeId(58u, 0));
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
    TraceCapture trace;
    ModelAImporter importer;
    importer.repairTypeDefinitions(node);
    QCOMPARE(trace.lines(), lines);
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
    QCOMPARE(trace.lines(), (QStringList{"DataTypeId (1:99) of field missing in structure S (1:3001) not found.",
                                         "Fallback to BaseDataType.",
                                         "DataTypeId (58) of field objectType in structure S (1:3001) is invalid. "
                                         "Node has wrong NodeClass.",
                                         "Fallback to BaseDataType."}));
    QCOMPARE(static_cast<DaField*>(definition->child(0))->dataTypeId(), UaNodeId(11u, 0));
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
    QTest::newRow("union below another union")
        << true << "own union" << structure
        << QStringList{"Wrong Definition for DataType U. Unions have to be subtypes of Union node. Fallback to structure"};
    QTest::newRow("structure below Union")
        << false << "Union" << unionType
        << QStringList{"Wrong Definition for DataType U. Structures must mot be subtypes of Union node. Fallback to union"};
    QTest::newRow("structure below Structure") << false << "Structure" << structure << QStringList();
    QTest::newRow("supertype not loaded") << true << "none" << unionType << QStringList();
}

void TestImportPostProcessing::repairUnionDefinitions()
{
    QFETCH(bool, unionDefinition);
    QFETCH(QString, supertype);
    QFETCH(int, resultType);
    QFETCH(QStringList, lines);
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
    if (disableClearing)
        UserSettingsFile::write("[Import]\nDisableClearInvalidValues=true\n");
    RoDidiNode* loadedType = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(1u, m_ns), QStringLiteral("A"));
    loadedType->setDataType(UaNodeId(11u, 0));
    loadedType->setValue(UaValue(QStringLiteral("not a double")));
    RoDidiNode* typeNotLoaded = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(2u, m_ns), QStringLiteral("B"));
    typeNotLoaded->setDataType(UaNodeId(3001u, quint16(addNamespace(uriB()))));
    typeNotLoaded->setValue(UaValue(qint32(7)));

    QList<int> run;
    AbstractImporter::setConsistencyTest([&run, this](quint16 ns, int test, QString& report) {
        run.append(ns == m_ns ? test : -1);
        if (test == 10 || test == 11) {
            report += QStringLiteral("test %1 found\n").arg(test);
            return false;
        }
        return true;
    });
    AbstractImporter::setInvalidValueSearch([&](quint16) {
        return QList<UaNodeId>{loadedType->nodeId(), typeNotLoaded->nodeId()};
    });
    TraceCapture trace;
    ModelAImporter importer;
    importer.runImportConsistencyCheck(m_ns);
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
    QVERIFY(writeFileBytes(cut, f.bytes.left(f.bytes.size() - 3)));
    {
        TraceCapture quiet;
        BinaryImporter importer;
        QVERIFY(!importer.import(cut));
    }
    QCOMPARE(run, QList<int>());
}

QTEST_GUILESS_MAIN(TestImportPostProcessing)
#include "tst_importpostprocessing.moc"
