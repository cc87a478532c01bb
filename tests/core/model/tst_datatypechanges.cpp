/*
 * Checks what happens to variables, variable types and structure fields when a DataType is
 * replaced, reset or given new encoding ids. Each test builds a small model of Pump-like types in
 * namespace 1, puts values on nodes that use them, calls one function of the model code, and then
 * reads the nodes, the captured trace lines and the modified flag of the namespace. The node
 * registry, the trace and ModifiedNamespaces are shared state, so init() rebuilds the model before
 * a test, and a TraceCapture is opened only once the nodes exist. Nodes that must stay untouched
 * stand beside the affected ones, which catches changes that reach too far.
 */
#include "core/model/datatypevaluechanges.h"
#include "core/model/encodingnodes.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/structurefieldchanges.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/valueextensionobjects.h"
#include "core/values/daenumeration.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "datatypefixture.h"
#include "encodingfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDomDocument>
#include <QtTest>

using namespace EncodingFixture;

namespace {

// A plain string serves as the marker value whatever DataType the node has. A node that still
// equals it was left alone, a null value means it was cleared, and an ExtensionObject means it was
// reset.
const UaValue Filled(QStringLiteral("filled"));

// Returns the node without a value; the test that needs one sets it afterwards. Variable types
// carry a DataType and a value just as variables do, so a change of DataType has to reach both.
RoDidiNode* variableType(quint32 id, const QString& name, const UaNodeId& dataType)
{
    RoDidiNode* node = createNode(RoDidiNode::VariableType, ns1(id));
    node->setBrowseName(UaQualifiedName(name, 1));
    node->setDisplayName(UaLocalizedText(name, QString()));
    node->setDataType(dataType);
    return node;
}

RoDidiNode* filledVariable(quint32 id, const QString& name, const UaNodeId& dataType)
{
    RoDidiNode* node = variable(id, name, dataType);
    node->setValue(Filled);
    return node;
}

// Reads the field from the live definition on each call, so it shows the state after a change. The
// structure must be loaded and have a DaStructure definition with that field index, as neither
// cast nor lookup is checked here.
UaNodeId fieldType(quint32 structureId, int field)
{
    auto* type = dynamic_cast<UaDataType*>(findNode(ns1(structureId)));
    return static_cast<DaStructure*>(type->definition())->child(field)->dataTypeId();
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row.
class TestDataTypeChanges : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void changeDataTypeOfNodes_data();
    void changeDataTypeOfNodes();
    void encodingIdForBody_data();
    void encodingIdForBody();
    void nodeIdUpdateLine();
    void extensionObjectTypeIds();

    void structureFields_data();
    void structureFields();
    void structuresContainingEachOther();
    void resetStructureValues_data();
    void resetStructureValues();
};

// Runs before each test and also before each data row, so the same numeric ids can be used again.
// Taking the modified set comes last, after the base model is built, so that later isModified()
// checks speak of the test's own changes.
void TestDataTypeChanges::init()
{
    reset();
    buildBaseModel();
    ModifiedNamespaces::instance()->takeModified();
}

// The expected lines are compared as a whole list, so their order counts: the header, then
// PumpType before Speed, although the test creates Speed first.
void TestDataTypeChanges::changeDataTypeOfNodes_data()
{
    QTest::addColumn<UaNodeId>("newType");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<UaNodeId>("typeAfter");

    const QString clearing = QStringLiteral("Clearing all values with DataType Pump (1:3001)");
    const QString typeCleared = QStringLiteral("Value of node PumpType (1:2001) is cleared.");
    const QString speedCleared = QStringLiteral("Value of node Speed (1:6001) is cleared.");
    QTest::newRow("same DataType: values only") << ns1(3001) << QStringList{clearing, typeCleared, speedCleared}
                                                << ns1(3001);
    // With BaseDataType as the new type, each node gives two lines, the cleared value and then the
    // new DataType. The node is finished before the next one begins.
    QTest::newRow("deleted DataType: BaseDataType")
        << ns0(24)
        << QStringList{clearing, typeCleared, QStringLiteral("DataType of node PumpType (1:2001) is set to BaseDataType (24)"),
                       speedCleared, QStringLiteral("DataType of node Speed (1:6001) is set to BaseDataType (24)")}
        << ns0(24);
    // An id that no node has still clears the values, but the nodes keep 1:3001, so they are not
    // left pointing at a missing type.
    QTest::newRow("new DataType not loaded") << ns1(9999) << QStringList{clearing, typeCleared, speedCleared}
                                             << ns1(3001);
}

// Runs one change on a variable and a variable type that both use Pump directly. The call is
// written with a leading :: because the slot has the same name and would otherwise hide the free
// function.
void TestDataTypeChanges::changeDataTypeOfNodes()
{
    QFETCH(UaNodeId, newType);
    QFETCH(QStringList, lines);
    QFETCH(UaNodeId, typeAfter);

    structure(3001, QStringLiteral("Pump"));
    structure(3002, QStringLiteral("SpecialPump"))->addInverseReference(ns1(3001), StandardIds::hasSubtype());
    RoDidiNode* speed = filledVariable(6001, QStringLiteral("Speed"), ns1(3001));
    RoDidiNode* type = variableType(2001, QStringLiteral("PumpType"), ns1(3001));
    type->setValue(Filled);
    // Only through a subtype: not touched.
    RoDidiNode* other = filledVariable(6002, QStringLiteral("Other"), ns1(3002));

    TraceCapture trace;
    ::changeDataTypeOfNodes(ns1(3001), newType);
    QCOMPARE(trace.lines(1), lines);
    // Level 0 is where encodingIdForBody() looks for error lines. It must stay empty here even for
    // the type that is not loaded.
    QVERIFY(trace.lines(0).isEmpty());
    for (RoDidiNode* node : {speed, type}) {
        QVERIFY(node->value().isNull());
        QCOMPARE(node->dataType(), typeAfter);
    }
    QCOMPARE(other->value(), Filled);
    QCOMPARE(other->dataType(), ns1(3002));
    // Clearing values is enough to mark namespace 1, also when the DataType stays the same.
    // Namespace 0 stays unmarked even in the row that makes its node i=24 the new type.
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(0));
}

// Two functions are compared on the same input: forBody is the id expected from
// setEncodingIdForBody(), forNode the one from setExtensionObjectTypeId(). They differ in the
// decoded row alone.
void TestDataTypeChanges::encodingIdForBody_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<bool>("withEncodings");
    QTest::addColumn<UaNodeId>("forBody");
    QTest::addColumn<UaNodeId>("forNode");
    QTest::addColumn<int>("errorLines");

    const UaNodeId old = ns1(4444);
    const UaNodeId binary = ns1(5001);
    const UaNodeId xml = ns1(5002);
    const UaNodeId dataType = ns1(3001);
    QTest::newRow("binary bytes") << int(UaExtensionObject::BinaryEncoding) << true << binary << binary << 0;
    QTest::newRow("byte string") << int(UaExtensionObject::ByteStringEncoding) << true << binary << binary << 0;
    QTest::newRow("XML") << int(UaExtensionObject::XmlEncoding) << true << xml << xml << 0;
    // A decoded body has no encoding to name. The first function therefore leaves 1:4444, while
    // the second writes the id of the DataType itself, 1:3001.
    QTest::newRow("decoded") << int(UaExtensionObject::DecodedEncoding) << true << old << dataType << 0;
    QTest::newRow("no body") << int(UaExtensionObject::NoBodyEncoding) << true << old << old << 0;
    // The old type id stays rather than a null one that loses the value.
    QTest::newRow("binary bytes, no encodings") << int(UaExtensionObject::BinaryEncoding) << false << old << old << 2;
    // errorLines is the total over both calls, since one trace covers them.
    QTest::newRow("XML, no encodings") << int(UaExtensionObject::XmlEncoding) << false << old << old << 2;
}

void TestDataTypeChanges::encodingIdForBody()
{
    QFETCH(int, body);
    QFETCH(bool, withEncodings);
    QFETCH(UaNodeId, forBody);
    QFETCH(UaNodeId, forNode);
    QFETCH(int, errorLines);

    UaDataType* pump = structure(3001, QStringLiteral("Pump"), {ns0(6)});
    if (withEncodings)
        createEncodingNodes(pump, EncodingIds(ns1(5001), ns1(5002), UaNodeId()));

    UaExtensionObject value;
    // Declared ahead of the switch because C++ does not let a later case label jump past an
    // initialised local in the same scope.
    QDomDocument document;
    switch (body) {
    case UaExtensionObject::BinaryEncoding: value.setBinaryBody(QByteArray("\x01\x02", 2)); break;
    case UaExtensionObject::ByteStringEncoding: value.setByteStringBody(QByteArray("\x01", 1)); break;
    case UaExtensionObject::XmlEncoding: value.setXmlBody(document.createElement(QStringLiteral("Pump"))); break;
    case UaExtensionObject::DecodedEncoding: value.setArgument(UaArgument()); break;
    default: break;
    }
    // Set after the body, so the starting id is 1:4444 whatever a body setter may have done to it.
    value.setTypeId(ns1(4444));
    // Guards the row itself: if a setter chose another encoding, the checks below would test the
    // wrong case. For NoBodyEncoding no setter ran, so this also pins the state of a fresh object.
    QCOMPARE(value.encoding(), body);

    TraceCapture trace;
    // Each function gets its own copy. On a shared object the second call would start from the id
    // the first had written, and "old id stays" could no longer be told apart.
    UaExtensionObject first = value;
    setEncodingIdForBody(first, pump->nodeId());
    QCOMPARE(first.typeId(), forBody);
    UaExtensionObject second = value;
    setExtensionObjectTypeId(second, pump);
    QCOMPARE(second.typeId(), forNode);
    QCOMPARE(trace.lines(0).size(), errorLines);
}

// The function logs and does nothing more. The new id comes in as the argument and the old one is
// read from the node, so it has to be called while the node still has its old id, as the last
// check shows.
void TestDataTypeChanges::nodeIdUpdateLine()
{
    UaDataType* pump = structure(3001, QStringLiteral("Pump"));
    TraceCapture trace;
    logNodeIdUpdate(ns1(3100), pump);
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Updated NodeId of Pump (ns=1;i=3001) to ns=1;i=3100")});
    QCOMPARE(pump->nodeId(), ns1(3001));
}

// Updates the values of two DataTypes in one call, covering an array, a scalar and a value that
// holds no ExtensionObject at all.
void TestDataTypeChanges::extensionObjectTypeIds()
{
    UaDataType* pump = structure(3001, QStringLiteral("Pump"), {ns0(6)});
    createEncodingNodes(pump, EncodingIds(ns1(5001), ns1(5002), UaNodeId()));
    // Mode has no encoding nodes and its variable holds an Int32. It is in the list to show that
    // such a type passes through without harm to the value.
    auto* mode = DataTypeFixture::dataType(ns1(3002), QStringLiteral("Mode"), ns0(29));
    mode->setDefinition(new DaEnumeration());

    QList<UaExtensionObject> objects;
    // Three binary objects with different bytes and a type id that belongs to none of Pump's
    // encodings, so any update is visible.
    for (int i = 0; i < 3; ++i) {
        UaExtensionObject object;
        object.setBinaryBody(QByteArray(4, char(i)));
        object.setTypeId(ns1(4444));
        objects.append(object);
    }
    UaExtensionObject decoded;
    decoded.setArgument(UaArgument());
    decoded.setTypeId(ns1(4444));
    objects.append(decoded);
    RoDidiNode* array = variable(6001, QStringLiteral("Pumps"), pump->nodeId());
    array->setValueRank(1);
    array->setValue(extensionObjectArrayValue(objects));
    RoDidiNode* scalar = variable(6002, QStringLiteral("Pump"), pump->nodeId());
    scalar->setValue(extensionObjectValue(objects.first()));
    RoDidiNode* enumerated = variable(6003, QStringLiteral("Mode"), mode->nodeId());
    enumerated->setValue(UaValue(qint32(2)));
    // Creating nodes and setting values may mark namespace 1, so the set is emptied right before
    // the call under test.
    ModifiedNamespaces::instance()->takeModified();

    updateExtensionObjectTypeIds({pump->nodeId(), mode->nodeId()});
    const QList<UaExtensionObject> after = extensionObjectsOf(array->value());
    QCOMPARE(after.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(after.at(i).typeId(), ns1(5001));
    // The decoded element keeps its old id, as in the "decoded" row of encodingIdForBody_data().
    // Elements are thus judged one by one by their own body, not by the first one in the array.
    QCOMPARE(after.at(3).typeId(), ns1(4444));
    // The value is taken apart and built again, so its shape is checked too: an array must not
    // come back as a scalar, nor the scalar below as an array.
    QCOMPARE(array->value().arrayType(), int(UaValue::Array));
    QCOMPARE(extensionObjectsOf(scalar->value()).first().typeId(), ns1(5001));
    QCOMPARE(scalar->value().arrayType(), int(UaValue::Scalar));
    QCOMPARE(enumerated->value(), UaValue(qint32(2)));
    QVERIFY(ModifiedNamespaces::instance()->isModified(1));
}

void TestDataTypeChanges::structureFields_data()
{
    QTest::addColumn<UaNodeId>("newType");
    QTest::addColumn<UaNodeId>("fieldTypeAfter");
    QTest::addColumn<QStringList>("fieldLines");

    QTest::newRow("deleted: BaseDataType")
        << ns0(24) << ns0(24)
        << QStringList{QStringLiteral("DataType of field f0 in structure Pump (1:3002) is set to BaseDataType (24)"),
                       QStringLiteral("DataType of field f1 in structure Pump (1:3002) is set to BaseDataType (24)")};
    // Passing the same id twice is the way to say that the type changed inside but kept its
    // identity: no field line is written, yet the values that contain it are still cleared.
    QTest::newRow("equal NodeIds: values only") << ns1(3001) << ns1(3001) << QStringList();
    QTest::newRow("new DataType not loaded") << ns1(9999) << ns1(3001) << QStringList();
}

// Follows a change of Drive through the structures that contain it, directly or through another
// structure, and through its subtypes.
void TestDataTypeChanges::structureFields()
{
    QFETCH(UaNodeId, newType);
    QFETCH(UaNodeId, fieldTypeAfter);
    QFETCH(QStringList, fieldLines);

    // Drive is used twice by Pump, Pump by Plant; SubDrive derives from Drive.
    structure(3001, QStringLiteral("Drive"), {ns0(6)});
    structure(3002, QStringLiteral("Pump"), {ns1(3001), ns1(3001), ns0(12)});
    structure(3003, QStringLiteral("Plant"), {ns1(3002)});
    structure(3004, QStringLiteral("SubDrive"))->addInverseReference(ns1(3001), StandardIds::hasSubtype());
    RoDidiNode* drive = filledVariable(6001, QStringLiteral("DriveValue"), ns1(3001));
    RoDidiNode* pump = filledVariable(6002, QStringLiteral("PumpValue"), ns1(3002));
    RoDidiNode* plant = filledVariable(6003, QStringLiteral("PlantValue"), ns1(3003));
    RoDidiNode* subDrive = filledVariable(6004, QStringLiteral("SubDriveValue"), ns1(3004));
    RoDidiNode* text = filledVariable(6005, QStringLiteral("Text"), ns0(12));

    TraceCapture trace;
    changeDataTypeOfStructureFields(ns1(3001), newType);

    QCOMPARE(fieldType(3002, 0), fieldTypeAfter);
    QCOMPARE(fieldType(3002, 1), fieldTypeAfter);
    QCOMPARE(fieldType(3002, 2), ns0(12));
    // Plant's field is of type Pump, not Drive, so its DataType stays even though Plant's values
    // are cleared.
    QCOMPARE(fieldType(3003, 0), ns1(3002));
    QStringList lines;
    // The trace also holds the clearing lines, whose number differs from the field lines, so the
    // field lines are picked out before the comparison.
    for (const QString& line : trace.lines(1)) {
        if (line.startsWith(QStringLiteral("DataType of field")))
            lines.append(line);
    }
    QCOMPARE(lines, fieldLines);
    // Pump's values are cleared once, however many of its fields changed.
    QCOMPARE(trace.lines(1).count(QStringLiteral("Clearing all values with DataType Pump (1:3002)")), 1);

    // Three ways of being affected: Pump has Drive fields, Plant contains Pump, and SubDrive
    // inherits from Drive.
    QVERIFY(pump->value().isNull());
    QVERIFY(plant->value().isNull());
    QVERIFY(subDrive->value().isNull());
    // Drive's own variables are changeDataTypeOfNodes' business.
    QCOMPARE(drive->value(), Filled);
    QCOMPARE(text->value(), Filled);
}

// Left contains Right and Right contains Left, so following the containing structures leads from
// 3001 to 3002 and back to 3001. The call has to end, and it clears Left once. Unlike Drive in
// structureFields(), Left does lose its own value, because it contains itself by way of Right.
void TestDataTypeChanges::structuresContainingEachOther()
{
    structure(3001, QStringLiteral("Left"), {ns1(3002)});
    structure(3002, QStringLiteral("Right"), {ns1(3001)});
    RoDidiNode* left = filledVariable(6001, QStringLiteral("LeftValue"), ns1(3001));
    RoDidiNode* right = filledVariable(6002, QStringLiteral("RightValue"), ns1(3002));
    TraceCapture trace;
    changeDataTypeOfStructureFields(ns1(3001), ns1(3001));
    QVERIFY(left->value().isNull());
    QVERIFY(right->value().isNull());
    QCOMPARE(trace.lines(1).count(QStringLiteral("Clearing all values with DataType Left (1:3001)")), 1);
}

// bodyType is compared only in rows with changed set; the 0 in the two others is a filler.
void TestDataTypeChanges::resetStructureValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("bodyType");
    QTest::newRow("structure") << "structure" << true << int(UaExtensionObject::GenericValueBody);
    QTest::newRow("union") << "union" << true << int(UaExtensionObject::UnionBody);
    QTest::newRow("enumeration") << "enumeration" << false << 0;
    QTest::newRow("outside Structure") << "outside" << false << 0;
}

// Reset puts a new default ExtensionObject in place of the value instead of clearing it. The four
// kinds show which DataTypes take part.
void TestDataTypeChanges::resetStructureValues()
{
    QFETCH(QString, kind);
    QFETCH(bool, changed);
    QFETCH(int, bodyType);

    UaDataType* type = nullptr;
    if (kind == QLatin1String("structure")) {
        type = structure(3001, QStringLiteral("Pump"), {ns0(6), ns0(12)});
    } else if (kind == QLatin1String("union")) {
        // Parent i=12756 is Union in the standard namespace. The expected body differs from that
        // of a structure although both are ExtensionObjects.
        type = DataTypeFixture::dataType(ns1(3001), QStringLiteral("Choice"), ns0(12756));
        auto* definition = new DaUnion();
        definition->setName(type->browseName());
        definition->addChild(DataTypeFixture::newField(QStringLiteral("a"), ns0(6)));
        type->setDefinition(definition);
    } else if (kind == QLatin1String("enumeration")) {
        type = DataTypeFixture::dataType(ns1(3001), QStringLiteral("Mode"), ns0(29));
        type->setDefinition(new DaEnumeration());
    } else {
        // This type has a structure definition but derives from BaseDataType (24). Its values
        // stay, so it is the place below Structure that decides and not the definition.
        type = DataTypeFixture::dataType(ns1(3001), QStringLiteral("Loose"), ns0(24));
        type->setDefinition(new DaStructure());
    }
    // An array variable gets a scalar too.
    RoDidiNode* scalar = filledVariable(6001, QStringLiteral("Scalar"), type->nodeId());
    RoDidiNode* array = filledVariable(6002, QStringLiteral("Array"), type->nodeId());
    array->setValueRank(1);
    RoDidiNode* other = filledVariable(6003, QStringLiteral("Other"), ns0(12));
    const UaValue arrayBefore = array->value();

    ::resetStructureValues(type);
    for (RoDidiNode* node : {scalar, array}) {
        const UaValue value = node->value();
        if (!changed) {
            QCOMPARE(value, node == scalar ? Filled : arrayBefore);
            continue;
        }
        QCOMPARE(value.valueType(), int(UaValue::ExtensionObject));
        QCOMPARE(value.arrayType(), int(UaValue::Scalar));
        const QList<UaExtensionObject> objects = extensionObjectsOf(value);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.first().bodyType(), bodyType);
    }
    QCOMPARE(other->value(), Filled);
    // A reset that applies to nothing must not mark the namespace as modified.
    QCOMPARE(ModifiedNamespaces::instance()->isModified(1), changed);
}

// The moc output is included after this because a class with Q_OBJECT is declared in a .cpp file,
// where no header would bring it in.
QUORVELLE_TEST_MAIN(TestDataTypeChanges)
#include "tst_datatypechanges.moc"
