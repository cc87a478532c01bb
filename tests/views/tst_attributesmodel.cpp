// The attribute panel's rows: a node's attributes by node class, and what a
// project, one of its models or its template set holds.

#include "attributerows.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "throwawaysigningkeys.h"
#include "treefixture.h"

#include "core/model/categoryfactory.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/uavalue.h"
#include "documentation/nodedocumentation.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/attributeitem.h"
#include "views/attributesmodel.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TreeFixture;

namespace {

// The top-level rows as "name #kind".
QStringList topRows(const AttributesModel& model)
{
    QStringList rows;
    // The invalid index stands for the invisible root item, whose children are the top-level rows.
    const AttributeItem* root = model.itemOf(QModelIndex());
    for (int i = 0; i < root->childCount(); ++i)
        rows.append(root->child(i)->name() + QStringLiteral(" #") + QString::number(root->child(i)->kind()));
    return rows;
}

// The value text of the first top-level row of that name.
QString valueOf(const AttributesModel& model, const QString& name)
{
    const AttributeItem* root = model.itemOf(QModelIndex());
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->name() == name)
            return root->child(i)->value();
    }
    // A row that does not exist must differ from a row with an empty value. For example, a
    // template set that cannot be read still has its TemplateSet row, with empty text, whereas a
    // node has no Name row at all.
    return QStringLiteral("(none)");
}

// The row with that name and its rows below.
QStringList rowOf(const AttributesModel& model, const QString& name)
{
    // The result starts with the row itself as "name=value #kind"; rows below it follow, indented
    // by two blanks per level. Of several rows with the same name only the first is used.
    const AttributeItem* root = model.itemOf(QModelIndex());
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->name() == name)
            return AttributeRows::lines(root->child(i), true);
    }
    return {QStringLiteral("(none)")};
}

QDomDocument parsed(const QString& xml)
{
    // The second argument turns on namespace processing. Without it the elements would carry no
    // namespace URI, and the rows could not tell UANodeSet elements from foreign ones.
    QDomDocument document;
    document.setContent(xml, true);
    return document;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return ProjectFixture::writeFile(path, bytes);
}

} // namespace

// Each test prepares a node, a project or a model entry, hands it to an AttributesModel and
// compares the resulting rows as text. Qt Test calls the slots by name: a slot ending in _data
// fills the table for the slot without that ending, and init() runs before every table row.
class TestAttributesModel : public QObject
{
    Q_OBJECT

private:
    // Serves as the program folder for the whole run: public keys are installed in it and template
    // sets are written below it. Files from one test are still there in the next, which is why
    // some tests first delete a signature. The folder goes away with the test object.
    QTemporaryDir m_program;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void nodeClassRows_data();
    void nodeClassRows();
    void nodeIdRows_data();
    void nodeIdRows();
    void dataTypeRows_data();
    void dataTypeRows();
    void attributeTexts_data();
    void attributeTexts();
    void documentationAndCategories();
    void extensionRows();
    void rowRecord();
    void itemModel();
    void modelTesterOverEveryContent();
    void rowsOutliveTheNode();
    void projectRows();
    void templateSetThatCannotBeRead_data();
    void templateSetThatCannotBeRead();
    void modelEntryRows();
    void templatesRows();
};

void TestAttributesModel::initTestCase()
{
    QVERIFY(m_program.isValid());
    // Set before any test, because the tests with signing keys install the public key in this
    // folder and expect it to be found there.
    setProgramFolder(m_program.path());
}

void TestAttributesModel::init()
{
    // The state shared between tests is emptied first, then the base nodes are built and namespace
    // 2 gets its entry. Thanks to this every case can create node 2:7001 anew. buildBase() has to
    // follow reset(), which would otherwise take away the nodes just built.
    ProjectFixture::reset();
    CategoryFactory::instance()->clear();
    reset();
    buildBase();
    ensureNamespace(2);
}

void TestAttributesModel::cleanupTestCase()
{
    // The program folder is a setting outside this object, so it is put back before the temporary
    // folder is deleted.
    setProgramFolder(QString());
}

void TestAttributesModel::nodeClassRows_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QStringList>("rows");
    // These six rows come first for every node class. The kinds are written as numbers on purpose
    // of the comparison: renumbering an AttributeItem kind makes these cases fail, even if names
    // and order stay the same.
    const QStringList common{"NodeId #1",      "NodeClass #5",   "BrowseName #6",
                             "DisplayName #8", "Description #11", "WriteMask #12"};
    // Rows follow the order of display, not that of the kinds: DataType with 16 stands before
    // Value with 15. Variable and VariableType share this block, the latter with isAbstract in
    // front of it.
    const QStringList valueRows{"DataType #16", "Value #15", "ValueRank #17", "ArrayDimensions #18"};
    QTest::newRow("Object") << int(RoDidiNode::Object) << common + QStringList{"EventNotifier #13"};
    QTest::newRow("Variable") << int(RoDidiNode::Variable)
                              << common + valueRows
                                     + QStringList{"AccessLevel #19", "AccessLevelEx #20",
                                                   "MinimumSamplingInterval #21", "IsHistorizing #22"};
    QTest::newRow("Method") << int(RoDidiNode::Method) << common + QStringList{"Executable #23"};
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << common + QStringList{"isAbstract #14"};
    QTest::newRow("VariableType") << int(RoDidiNode::VariableType)
                                  << common + QStringList{"isAbstract #14"} + valueRows;
    QTest::newRow("ReferenceType") << int(RoDidiNode::ReferenceType)
                                   << common + QStringList{"isAbstract #14", "Symmetric #24", "InverseName #25"};
    QTest::newRow("DataType") << int(RoDidiNode::DataType) << common + QStringList{"isAbstract #14"};
    QTest::newRow("View") << int(RoDidiNode::View) << common + QStringList{"ContainsNoLoops #26", "EventNotifier #13"};
    // A node without a class still gets the six common rows, and nodeClassRows() expects an empty
    // text in its NodeClass row.
    QTest::newRow("no node class") << int(RoDidiNode::Unspecified) << common;
}

void TestAttributesModel::nodeClassRows()
{
    QFETCH(int, nodeClass);
    QFETCH(QStringList, rows);
    const UaNodeId id(7001u, 2);
    // The node without a class is constructed directly, while all others come from the fixture's
    // node() helper, which is given a class.
    RoDidiNode* shown = nodeClass == RoDidiNode::Unspecified ? new RoDidiNode(id)
                                                             : node(nodeClass, id, QStringLiteral("Shown"));
    AttributesModel model;
    model.sltSetNodeData(shown, true);
    QCOMPARE(model.contentKind(), int(AttributesModel::NodeContent));
    QCOMPARE(topRows(model), rows);
    const QStringList classNames{"Object", "Variable", "Method", "Object Type", "Variable Type", "Reference Type",
                                 "Data Type", "View"};
    // Node classes are single bits, so the number of trailing zero bits is the index into the
    // names: ReferenceType has bit 5 set (value 32) and gives index 5, "Reference Type". Zero has
    // to be caught first, because its count is 32 and would run past the eight names.
    QCOMPARE(valueOf(model, QStringLiteral("NodeClass")),
             nodeClass ? classNames.at(qCountTrailingZeroBits(quint32(nodeClass))) : QString());
    // A plain node of a base namespace (the flag false) shows the same rows.
    model.sltSetNodeData(shown, false);
    QCOMPARE(topRows(model), rows);
}

void TestAttributesModel::nodeIdRows_data()
{
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<QStringList>("rows");
    // This id belongs to a node of the base set, which nodeIdRows() finds and shows instead of
    // creating one.
    QTest::newRow("numeric, namespace 0") << UaNodeId(84u, 0)
                                          << QStringList{"NodeId=0:84 #1", "  NamespaceIndex=0 #2",
                                                         "  Identifier=84 #3", "  IdentifierType=Numeric #4"};
    // The semicolon is part of the identifier. It must come through whole, in the combined text as
    // well as in the Identifier row.
    QTest::newRow("string") << UaNodeId(QStringLiteral("Pump;1"), 2)
                            << QStringList{"NodeId=2:Pump;1 #1", "  NamespaceIndex=2 #2", "  Identifier=Pump;1 #3",
                                           "  IdentifierType=String #4"};
    // The guid is given in capitals and expected in small letters with braces, the way QUuid
    // writes it.
    QTest::newRow("guid") << UaNodeId(QUuid(QStringLiteral("{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}")), 1)
                          << QStringList{"NodeId=1:{6ba7b810-9dad-11d1-80b4-00c04fd430c8} #1", "  NamespaceIndex=1 #2",
                                         "  Identifier={6ba7b810-9dad-11d1-80b4-00c04fd430c8} #3",
                                         "  IdentifierType=Guid #4"};
    // The length 5 is given explicitly, as the constructor would otherwise stop at the zero byte
    // and the case would test nothing special. The bytes after the zero are kept in the id but not
    // shown, so the text is "AB".
    QTest::newRow("opaque, up to the zero byte")
        << UaNodeId(QByteArray("AB\0CD", 5), 2)
        << QStringList{"NodeId=2:AB #1", "  NamespaceIndex=2 #2", "  Identifier=AB #3", "  IdentifierType=Opac #4"};
    QTest::newRow("opaque without zero byte")
        << UaNodeId(QByteArray("xyz"), 2)
        << QStringList{"NodeId=2:xyz #1", "  NamespaceIndex=2 #2", "  Identifier=xyz #3", "  IdentifierType=Opac #4"};
}

void TestAttributesModel::nodeIdRows()
{
    QFETCH(UaNodeId, id);
    QFETCH(QStringList, rows);
    // Standard ids already have a node from init(), so a new one is created only if the lookup
    // finds nothing.
    RoDidiNode* shown = findNode(id);
    if (!shown)
        shown = node(RoDidiNode::Object, id, QStringLiteral("Shown"));
    AttributesModel model;
    model.sltSetNodeData(shown, false);
    QCOMPARE(rowOf(model, QStringLiteral("NodeId")), rows);
}

// The DataType row names the type; its Identifier child writes every kind
// of identifier as the NodeId row does.
void TestAttributesModel::dataTypeRows_data()
{
    // The flag "loaded" tells whether a node for the data type exists. It affects only the name in
    // the first row; the identifier and its type are expected in both cases.
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("type");
    QTest::newRow("numeric") << UaNodeId(6u, 0) << true << "6" << "Numeric";
    QTest::newRow("string") << UaNodeId(QStringLiteral("Speed"), 2) << true << "Speed" << "String";
    QTest::newRow("guid") << UaNodeId(QUuid(QStringLiteral("{00000000-0000-0000-0000-00000000000A}")), 2) << true
                          << "{00000000-0000-0000-0000-00000000000a}" << "Guid";
    // As in the NodeId row, the text of an opaque identifier ends at its zero byte: three bytes go
    // in and "T" is shown.
    QTest::newRow("opaque") << UaNodeId(QByteArray("T\0x", 3), 2) << true << "T" << "Opac";
    QTest::newRow("not loaded") << UaNodeId(4711u, 2) << false << "4711" << "Numeric";
}

void TestAttributesModel::dataTypeRows()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(bool, loaded);
    QFETCH(QString, identifier);
    QFETCH(QString, type);
    // Int32 (0:6) comes with the base nodes. For the other loaded cases a DataType node called
    // "Speed" is created and attached to 0:22 through subtype(), so that the DataType row finds a
    // name to show.
    if (loaded && !findNode(dataType))
        subtype(UaNodeId(22u, 0), node(RoDidiNode::DataType, dataType, QStringLiteral("Speed")));
    RoDidiNode* variable = node(RoDidiNode::Variable, UaNodeId(7001u, 2), QStringLiteral("V"));
    variable->setDataType(dataType);
    AttributesModel model;
    model.sltSetNodeData(variable, true);
    const QString name = dataType == UaNodeId(6u, 0) ? QStringLiteral("Int32") : QStringLiteral("Speed");
    // For 2:4711, which has no node, this gives "DataType=DataType not found #16" followed by
    // namespace index 2, identifier 4711 and type Numeric. The id stays readable although the type
    // is unknown.
    QCOMPARE(rowOf(model, QStringLiteral("DataType")),
             (QStringList{"DataType=" + (loaded ? name : QStringLiteral("DataType not found")) + " #16",
                          "  NamespaceIndex=" + QString::number(dataType.namespaceIndex()) + " #2",
                          "  Identifier=" + identifier + " #3", "  IdentifierType=" + type + " #4"}));
}

void TestAttributesModel::attributeTexts_data()
{
    // The meaning of "setting" depends on the attribute: a number or flag for most, a list for
    // ArrayDimensions, the namespace index for BrowseName, and the locale for the localized texts,
    // whose text is always "Pump".
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QStringList>("rows");

    // Made int here because the column was declared int and takes no enum value; the other node
    // classes are cast in place for the same reason.
    const int variable = RoDidiNode::Variable;
    const int object = RoDidiNode::Object;
    // Bit 5 has no text in this row. When no set bit has a text the row says None, just as it does
    // for the value 0.
    QTest::newRow("AccessLevel 0x20 alone") << variable << "AccessLevel" << QVariant(0x20)
                                            << QStringList{"AccessLevel=None #19"};
    QTest::newRow("AccessLevel 0x03") << variable << "AccessLevel" << QVariant(0x03)
                                      << QStringList{"AccessLevel=CurrentRead; CurrentWrite #19"};
    // All eight bits are set but only five texts are expected; the bits without a text are passed
    // over in silence.
    QTest::newRow("AccessLevel all") << variable << "AccessLevel" << QVariant(0xFF)
                                     << QStringList{"AccessLevel=CurrentRead; CurrentWrite; HistoryRead; "
                                                    "HistoryWrite; SemanticChange #19"};
    QTest::newRow("AccessLevelEx none") << variable << "AccessLevelEx" << QVariant(0)
                                        << QStringList{"AccessLevelEx=None #20"};
    // 0x300 is bits 8 and 9, the first two of the three bits this row has texts for.
    QTest::newRow("AccessLevelEx two bits") << variable << "AccessLevelEx" << QVariant(0x300)
                                            << QStringList{"AccessLevelEx=NonatomicRead; NonatomicWrite #20"};
    // 0x7FF sets bits 0 to 10. The lower eight, which belong to the plain access level, add
    // nothing here, so only the texts for bits 8, 9 and 10 appear.
    QTest::newRow("AccessLevelEx all") << variable << "AccessLevelEx" << QVariant(0x7FF)
                                       << QStringList{"AccessLevelEx=NonatomicRead; NonatomicWrite; "
                                                      "WriteFullArrayOnly #20"};
    // 0x05 is bits 0 and 2, which gives two texts joined by a semicolon and a blank.
    QTest::newRow("EventNotifier 0x05") << object << "EventNotifier" << QVariant(0x05)
                                        << QStringList{"EventNotifier=SubscribeToEvents; HistoryRead #13"};
    QTest::newRow("EventNotifier 0") << object << "EventNotifier" << QVariant(0)
                                     << QStringList{"EventNotifier=None #13"};
    // 0x0A is bits 1 and 3. Bit 1 has no text, so HistoryWrite stands alone without a leading
    // separator.
    QTest::newRow("EventNotifier 0x0A") << object << "EventNotifier" << QVariant(0x0A)
                                        << QStringList{"EventNotifier=HistoryWrite #13"};
    // Dimensions are joined by a bare semicolon, unlike the flag texts, which have a blank after
    // it. An empty list gives an empty value, not None.
    QTest::newRow("ArrayDimensions [2, 3]") << variable << "ArrayDimensions" << QVariant(QVariantList{2, 3})
                                            << QStringList{"ArrayDimensions=2;3 #18"};
    QTest::newRow("no ArrayDimensions") << variable << "ArrayDimensions" << QVariant(QVariantList{})
                                        << QStringList{"ArrayDimensions= #18"};
    QTest::newRow("ValueRank") << variable << "ValueRank" << QVariant(-2) << QStringList{"ValueRank=-2 #17"};
    // The largest 32-bit number has to be written unsigned; taken as a signed int it would read
    // -1.
    QTest::newRow("WriteMask") << object << "WriteMask" << QVariant(4294967295u)
                               << QStringList{"WriteMask=4294967295 #12"};
    // The expected text has six significant digits, the default precision of QString::number() for
    // a double: 1234.56789 is rounded to 1234.57.
    QTest::newRow("MinimumSamplingInterval") << variable << "MinimumSamplingInterval" << QVariant(1234.56789)
                                             << QStringList{"MinimumSamplingInterval=1234.57 #21"};
    QTest::newRow("IsHistorizing") << variable << "IsHistorizing" << QVariant(true)
                                   << QStringList{"IsHistorizing=true #22"};
    // Namespace 0 adds no prefix to the name, but its index still has a row of its own. With
    // namespace 2 the same name reads "2:Shown".
    QTest::newRow("BrowseName namespace 0") << object << "BrowseName" << QVariant(0)
                                            << QStringList{"BrowseName=Shown #6", "  NamespaceIndex=0 #2",
                                                           "  Name=Shown #7"};
    QTest::newRow("BrowseName namespace 2") << object << "BrowseName" << QVariant(2)
                                            << QStringList{"BrowseName=2:Shown #6", "  NamespaceIndex=2 #2",
                                                           "  Name=Shown #7"};
    // Without a locale the text stands alone, with no separator before it, and the Locale row
    // stays present but empty. With "en" the value becomes "en; Pump".
    QTest::newRow("DisplayName without locale") << object << "DisplayName" << QVariant(QString())
                                                << QStringList{"DisplayName=Pump #8", "  Locale= #9", "  Text=Pump #7"};
    QTest::newRow("DisplayName with locale") << object << "DisplayName" << QVariant(QStringLiteral("en"))
                                             << QStringList{"DisplayName=en; Pump #8", "  Locale=en #9",
                                                            "  Text=Pump #7"};
    QTest::newRow("Description") << object << "Description" << QVariant(QStringLiteral("de"))
                                 << QStringList{"Description=de; Pump #11", "  Locale=de #9", "  Text=Pump #7"};
    QTest::newRow("InverseName") << int(RoDidiNode::ReferenceType) << "InverseName" << QVariant(QString())
                                 << QStringList{"InverseName=Pump #25", "  Locale= #9", "  Text=Pump #7"};
    QTest::newRow("Executable") << int(RoDidiNode::Method) << "Executable" << QVariant(true)
                                << QStringList{"Executable=true #23"};
    QTest::newRow("isAbstract") << int(RoDidiNode::ObjectType) << "isAbstract" << QVariant(true)
                                << QStringList{"isAbstract=true #14"};
    QTest::newRow("Symmetric") << int(RoDidiNode::ReferenceType) << "Symmetric" << QVariant(false)
                               << QStringList{"Symmetric=false #24"};
    QTest::newRow("ContainsNoLoops") << int(RoDidiNode::View) << "ContainsNoLoops" << QVariant(true)
                                     << QStringList{"ContainsNoLoops=true #26"};
    QTest::newRow("Value") << variable << "Value" << QVariant(42) << QStringList{"Value=42 #15"};
}

void TestAttributesModel::attributeTexts()
{
    QFETCH(int, nodeClass);
    QFETCH(QString, attribute);
    QFETCH(QVariant, setting);
    QFETCH(QStringList, rows);
    RoDidiNode* shown = node(nodeClass, UaNodeId(7001u, 2), QStringLiteral("Shown"));
    // Built for every case, though only DisplayName, Description and InverseName use it. The text
    // comes first and the locale second; the locale is the setting.
    const UaLocalizedText pump(QStringLiteral("Pump"), setting.toString());
    if (attribute == QLatin1String("AccessLevel"))
        shown->setAccessLevel(quint8(setting.toInt()));
    else if (attribute == QLatin1String("AccessLevelEx"))
        shown->setAccessLevelEx(setting.toUInt());
    else if (attribute == QLatin1String("EventNotifier"))
        shown->setEventNotifier(quint8(setting.toInt()));
    else if (attribute == QLatin1String("ArrayDimensions")) {
        // The variant list holds ints, so each entry is converted to the quint32 the setter takes.
        QList<quint32> dimensions;
        for (const QVariant& dimension : setting.toList())
            dimensions.append(dimension.toUInt());
        shown->setArrayDimensions(dimensions);
    } else if (attribute == QLatin1String("ValueRank"))
        shown->setValueRank(setting.toInt());
    else if (attribute == QLatin1String("WriteMask"))
        shown->setWriteMask(setting.toUInt());
    else if (attribute == QLatin1String("MinimumSamplingInterval"))
        shown->setMinimumSamplingInterval(setting.toDouble());
    else if (attribute == QLatin1String("IsHistorizing"))
        shown->setHistorizing(setting.toBool());
    else if (attribute == QLatin1String("BrowseName"))
        shown->setBrowseName(UaQualifiedName(QStringLiteral("Shown"), quint16(setting.toInt())));
    else if (attribute == QLatin1String("DisplayName"))
        shown->setDisplayName(pump);
    else if (attribute == QLatin1String("Description"))
        shown->setDescription(pump);
    else if (attribute == QLatin1String("InverseName"))
        shown->setInverseName(pump);
    else if (attribute == QLatin1String("Executable"))
        shown->setExecutable(setting.toBool());
    else if (attribute == QLatin1String("isAbstract"))
        shown->setIsAbstract(setting.toBool());
    else if (attribute == QLatin1String("Symmetric"))
        shown->setSymmetric(setting.toBool());
    else if (attribute == QLatin1String("ContainsNoLoops"))
        shown->setContainsNoLoops(setting.toBool());
    else if (attribute == QLatin1String("Value")) {
        // The declared type is Int32 (0:6) and the value is built from a qint32, so that type and
        // value agree.
        shown->setDataType(UaNodeId(6u, 0));
        shown->setValue(UaValue(qint32(setting.toInt())));
    }
    AttributesModel model;
    model.sltSetNodeData(shown, true);
    QCOMPARE(rowOf(model, attribute), rows);
}

// Documentation, categories and extensions only when the node has them.
void TestAttributesModel::documentationAndCategories()
{
    RoDidiNode* plain = node(RoDidiNode::Object, UaNodeId(7001u, 2), QStringLiteral("Plain"));
    AttributesModel model;
    model.sltSetNodeData(plain, true);
    // "(none)" shows that these rows are absent altogether, not just empty.
    for (const char* name : {"Documentation", "Categories", "Extensions"})
        QCOMPARE(valueOf(model, QString::fromLatin1(name)), QStringLiteral("(none)"));

    RoDidiNode* documented = node(RoDidiNode::Object, UaNodeId(7002u, 2), QStringLiteral("Documented"));
    auto* documentation = new NodeDocumentation;
    documentation->setBrief(QStringLiteral("Pumps water."));
    // The list starts with an empty entry. The expected text has exactly one blank line between
    // the brief sentence and the detail.
    documentation->setDetails({QString(), QStringLiteral("Runs at night.")});
    // The name of the documentation also counts as a category: "Pumps" is expected as the first
    // Category row, before "Water", which was added to the node itself. Neither row shows the
    // namespace index.
    documentation->setName(UaQualifiedName(QStringLiteral("Pumps"), 2));
    documented->setDocumentation(documentation);
    documented->addCategory(UaQualifiedName(QStringLiteral("Water"), 2));
    model.sltSetNodeData(documented, true);
    // An Object has seven fixed rows, the six common ones and EventNotifier, so everything from
    // index 7 on is what documentation and categories added.
    QCOMPARE(topRows(model).mid(7), (QStringList{"Documentation #7", "Categories #0"}));
    QCOMPARE(rowOf(model, QStringLiteral("Documentation")),
             QStringList{"Documentation=Pumps water.\n\nRuns at night. #7"});
    QCOMPARE(rowOf(model, QStringLiteral("Categories")),
             (QStringList{"Categories= #0", "  Category=Pumps #7", "  Category=Water #7"}));
    // The test created the documentation with new and deletes it itself. The node's pointer is
    // cleared right after, so that it does not keep pointing at freed memory.
    delete documented->documentation();
    documented->setDocumentation(nullptr);
}

// Each fragment gives a row named after its element holding the element's
// XML as the NodeSet writer puts it (elements of the UANodeSet namespace
// without a declaration of their own), indented by 2, without a final line
// break; a fragment without element gives "Extension" and "Empty". Model
// files keep fragments as documents, NodeSet XML as the elements themselves.
void TestAttributesModel::extensionRows()
{
    const QDomDocument layout =
        parsed(QStringLiteral("<Layout xmlns=\"urn:layout\" Version=\"2\"><Position X=\"10\"/><Label>Füll ≥ "
                              "90</Label></Layout>"));
    const QDomDocument note =
        parsed(QStringLiteral("<Note xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">Kept as "
                              "written</Note>"));
    const QDomDocument empty;
    RoDidiNode* shown = node(RoDidiNode::Object, UaNodeId(7001u, 2), QStringLiteral("Shown"));
    // The rows keep the order of this list. The three fragments cover a foreign namespace, whose
    // declaration is written out, the UANodeSet namespace, whose declaration is left out, and a
    // document without a root element.
    shown->setExtensions({layout, note, empty});
    AttributesModel model;
    model.sltSetNodeData(shown, true);
    QCOMPARE(topRows(model).last(), QStringLiteral("Extensions #0"));
    QCOMPARE(rowOf(model, QStringLiteral("Extensions")),
             (QStringList{"Extensions= #0",
                          "  Layout=<Layout xmlns=\"urn:layout\" Version=\"2\">\n"
                          "  <Position X=\"10\"/>\n"
                          "  <Label>Füll ≥ 90</Label>\n"
                          "</Layout> #7",
                          "  Note=<Note>Kept as written</Note> #7", "  Extension=Empty #7"}));

    QString uri;
    // From here on the fragments come from a NodeSet file instead of parsed(), so they reach the
    // node as elements and not as documents. Both forms have to give the same kind of rows.
    QVERIFY(importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/xmlextensions/extensions.NodeSet2.xml"), &uri));
    // The index given to the file's namespace depends on what the table already holds, so it is
    // looked up by the URI the import reported.
    RoDidiNode* tank = findNode(UaNodeId(5001u, quint16(namespaceIndex(uri))));
    QVERIFY(tank);
    QCOMPARE(tank->extensions().size(), 3);
    QVERIFY(tank->extensions().first().isElement());
    model.sltSetNodeData(tank, true);
    const QStringList rows = rowOf(model, QStringLiteral("Extensions"));
    // One row for the heading and one for each of the three fragments. The line breaks inside a
    // fragment do not make further rows.
    QCOMPARE(rows.size(), 4);
    // The DOM writes the attributes of one element in no fixed order.
    const QStringList layoutLines = rows.at(1).split(QLatin1Char('\n'));
    // Eight lines: the opening tag, Position, Label, the opening of Group, its two members, and
    // the two closing tags. The kind follows the last line, as it belongs to the row and not to
    // the XML.
    QCOMPARE(layoutLines.size(), 8);
    QCOMPARE(layoutLines.at(0), QStringLiteral("  Layout=<Layout xmlns=\"urn:quorvelle:test:layout\" Version=\"2\">"));
    QVERIFY2(layoutLines.at(1) == QLatin1String("  <Position X=\"10\" Y=\"-3.5\"/>")
                 || layoutLines.at(1) == QLatin1String("  <Position Y=\"-3.5\" X=\"10\"/>"),
             qPrintable(layoutLines.at(1)));
    // In attribute values the ampersand and the less-than sign are escaped, while the greater-than
    // sign is written as it is. The inner levels are indented by two more blanks each.
    QCOMPARE(layoutLines.mid(2),
             (QStringList{"  <Label Lang=\"de\">Füllstand ≥ 90 %</Label>", "  <Group>", "    <Member Ref=\"a&amp;b\"/>",
                          "    <Member Ref=\"&lt;c>\"/>", "  </Group>", "</Layout> #7"}));
    QCOMPARE(rows.at(2), QStringLiteral("  Note=<Note>Kept as written</Note> #7"));
    // The prefix stays in the row's name as well as in the XML. The opening tag is checked only up
    // to its first attribute, because the attributes have no fixed order.
    QVERIFY2(rows.at(3).startsWith(QStringLiteral("  v:Audit=<v:Audit ")), qPrintable(rows.at(3)));
    QVERIFY(rows.at(3).contains(QStringLiteral("<Other xmlns=\"urn:quorvelle:test:other\">two</Other>\n</v:Audit>")));
}

void TestAttributesModel::rowRecord()
{
    AttributeItem root;
    // An item without a parent reports row 0 instead of an error value, so a root can be asked
    // like any other item.
    QCOMPARE(root.row(), 0);
    QCOMPARE(root.childCount(), 0);
    QCOMPARE(root.kind(), int(AttributeItem::PlainKind));
    QVERIFY(root.name().isEmpty() && root.value().isEmpty());
    // The return value is 1 for the first child, so it is not the child's index, which would be 0.
    QCOMPARE(root.appendChild(new AttributeItem), 1);
    AttributeItem* second = root.addChild(QStringLiteral("Name"), QStringLiteral("Value"), AttributeItem::TextKind);
    QCOMPARE(root.childCount(), 2);
    QCOMPARE(root.child(1), second);
    QCOMPARE(second->parent(), &root);
    QCOMPARE(second->row(), 1);
    QCOMPARE(root.child(0)->row(), 0);
    // An index past the end or below zero gives a null pointer, so callers can probe without
    // checking the count first.
    QVERIFY(!root.child(2));
    QVERIFY(!root.child(-1));
    root.clearChildren();
    QCOMPARE(root.childCount(), 0);
}

void TestAttributesModel::itemModel()
{
    RoDidiNode* shown = node(RoDidiNode::Variable, UaNodeId(7001u, 2), QStringLiteral("Shown"));
    UaValue numbers;
    numbers.setInt32Array({1, 2, 3});
    shown->setValue(numbers);
    AttributesModel model;
    // Before any content is set there are no rows, but the two columns and their headers already
    // exist.
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // The spy is attached before the first content is shown, so that its count covers every reset
    // from here to the end of the test.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.sltSetNodeData(shown, true);
    QCOMPARE(resets.count(), 1);
    // Found by kind, not by position, since the position of the Value row differs between node
    // classes.
    const QModelIndex value = model.indexOfKind(AttributeItem::ValueKind);
    QVERIFY(value.isValid());
    QCOMPARE(value.column(), 0);
    QCOMPARE(value.data().toString(), QStringLiteral("Value"));
    // For an array the Value row shows the name of the list type, and the elements become rows
    // below it: three for {1, 2, 3}.
    QCOMPARE(model.index(value.row(), 1).data().toString(), QStringLiteral("ListOfInt32"));
    QCOMPARE(model.rowCount(value), 3);
    // Only the first column has children.
    QCOMPARE(model.rowCount(model.index(value.row(), 1)), 0);
    QVERIFY(!model.index(0, 0, model.index(value.row(), 1)).isValid());
    QVERIFY(model.hasChildren(value));
    // Row 2 in the value column is the third element. Its parent is nevertheless the index in
    // column 0, as only that column has children; returning column 1 would break the tree for
    // views.
    const QModelIndex element = model.index(2, 1, value);
    QVERIFY(!model.index(0, 2, value).isValid());
    QCOMPARE(element.data().toString(), QStringLiteral("3"));
    QCOMPARE(model.parent(element), value);
    QVERIFY(!model.parent(value).isValid());
    QVERIFY(!model.index(3, 0, value).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.indexOfKind(AttributeItem::ProjectNameKind).isValid());
    QVERIFY(!value.data(Qt::DecorationRole).isValid());
    QVERIFY(!value.data(Qt::ToolTipRole).isValid());
    QVERIFY(!value.data(Qt::EditRole).isValid());
    // No row carries the editable flag, whether at the top or below, and the invalid index has no
    // flags at all.
    QCOMPARE(model.flags(value), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(element), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);

    // Nothing can be edited, and saying so is the answer.
    QVERIFY(!model.setData(model.index(value.row(), 1), QStringLiteral("9")));
    QCOMPARE(model.index(value.row(), 1).data().toString(), QStringLiteral("ListOfInt32"));

    // A null node empties the panel; a slot that clears does nothing.
    model.sltClear();
    // The node's rows are still there: six common ones, four for the value and four more for a
    // Variable make 14. The reset count below confirms it, with one reset for showing the node and
    // one for the null node.
    QCOMPARE(model.rowCount(), 14);
    model.sltSetNodeData(nullptr, false);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(model.rowCount(), 0);
    // A null node still counts as node content, so the kind does not change when the panel is
    // emptied.
    QCOMPARE(model.contentKind(), int(AttributesModel::NodeContent));
}

void TestAttributesModel::modelTesterOverEveryContent()
{
    RoDidiNode* shown = node(RoDidiNode::Variable, UaNodeId(7001u, 2), QStringLiteral("Shown"));
    UaValue ids;
    // The node is given an array value, a category and an extension, so that the tester sees
    // nested rows of several sorts at once.
    ids.setNodeIdArray({UaNodeId(1u, 2), UaNodeId(QStringLiteral("x"), 2)});
    shown->setValue(ids);
    shown->addCategory(UaQualifiedName(QStringLiteral("Water"), 2));
    const QDomDocument layout = parsed(QStringLiteral("<Layout><Position/></Layout>"));
    shown->setExtensions({layout});
    // Declared before the attributes model, so the project is destroyed after it and the entry
    // taken from the project exists as long as the model does.
    ProjectModel project;
    project.setProjectName(QStringLiteral("Plant"));
    project.setProjectVariables({{QStringLiteral("Target"), QStringLiteral("out")}});
    project.setTemplateVariables({TemplateVariable(QStringLiteral("Prefix"))});
    ProjectModelNodeModel* entry =
        ProjectFixture::addModels(project, m_program.path(), {QStringLiteral("urn:test:2")}).first();
    entry->setModelVariable(QStringLiteral("Name"), QStringLiteral("N"));

    AttributesModel model;
    // Attached before any content, so the tester follows each reset in the loop and checks the
    // structure after it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The order makes each content replace a different one: node, project, model entry, template
    // set, base node and finally nothing.
    const std::function<void()> contents[] = {
        [&] { model.sltSetNodeData(shown, true); },
        [&] { model.setProject(&project); },
        [&] { model.setModelEntry(entry); },
        [&] { model.setTemplates(&project); },
        [&] { model.sltSetNodeData(findNode(UaNodeId(84u, 0)), false); },
        [&] { model.sltSetNodeData(nullptr, false); },
    };
    for (const auto& show : contents) {
        show();
        // A failure reported by the tester does not leave this function by itself. Checking after
        // each step stops the loop at the content that caused it.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(model.rowCount() >= 0);
    }
}

// The rows are texts: a node deleted right after it was shown leaves rows
// that still read (the sanitizer build checks that nothing reads the node).
void TestAttributesModel::rowsOutliveTheNode()
{
    RoDidiNode* shown = node(RoDidiNode::Variable, UaNodeId(7001u, 2), QStringLiteral("Gone"));
    shown->setDataType(UaNodeId(6u, 0));
    shown->setValue(UaValue(qint32(5)));
    shown->addCategory(UaQualifiedName(QStringLiteral("Water"), 2));
    const QDomDocument layout = parsed(QStringLiteral("<Layout><Position/></Layout>"));
    shown->setExtensions({layout});
    AttributesModel model;
    model.sltSetNodeData(shown, true);
    // Taken while the node is alive, for comparison with the rows read after its deletion.
    const QStringList before = AttributeRows::lines(model, true);
    delete shown;
    // Deleting the node also takes it out of the registry, so the model could not look it up again
    // by its id.
    QVERIFY(!findNode(UaNodeId(7001u, 2)));
    QCOMPARE(AttributeRows::lines(model, true), before);
    QVERIFY(before.contains(QStringLiteral("DisplayName=Gone #8")));
    QVERIFY(before.contains(QStringLiteral("Value=5 #15")));
    // Reads the values once more through data(), the way a view does; the results do not matter
    // here, only that the reading works.
    for (int row = 0; row < model.rowCount(); ++row)
        model.index(row, 1).data();
}

void TestAttributesModel::projectRows()
{
    const ThrowawaySigningKeys keys;
    QVERIFY(keys.isValid());
    QVERIFY(keys.installPublicKey(m_program.path()));
    const QString set = m_program.filePath(QStringLiteral("own/pumps.vo2set"));
    // In a variable's entry the first field is the name, the third the default, the fourth the
    // type and the fifth the label. Quiet has no fifth field, so its row falls back on the name.
    QVERIFY(writeFile(set, "NAME = Pump types\nPROJECTVARIABLES = [Target|where|out|String|Target folder]\n"
                           "[Quiet|no output||Bool]\n"));
    ProjectModel project;
    project.setProjectName(QStringLiteral("Plant"));
    project.setFileName(m_program.filePath(QStringLiteral("plant.vo2pro")));
    project.setOutputPath(QStringLiteral("/tmp/out"));
    project.setTemplateSet(set);
    // Given out of order on purpose of the check below: the rows come out as Other, Quiet, Target,
    // sorted by variable name and not by label. Target shows the project's "src" and not the set's
    // default "out". Other is unknown to the set and appears under its own name.
    project.setProjectVariables({{QStringLiteral("Target"), QStringLiteral("src")},
                                 {QStringLiteral("Quiet"), QStringLiteral("true")},
                                 {QStringLiteral("Other"), QStringLiteral("x")}});
    AttributesModel model;
    model.setProject(&project);
    QCOMPARE(model.contentKind(), int(AttributesModel::ProjectContent));
    // Variables in the order of the project's map, labelled by the set.
    QCOMPARE(AttributeRows::lines(model, true),
             (QStringList{"Name=Plant #28", "FileName=" + project.fileName() + " #29", "TemplateSet=Pump types #31",
                          "OutputPath=/tmp/out #30", "Other=x #32", "Quiet=true #32", "Target folder=src #32"}));

    // A node shown next replaces every project row.
    model.sltSetNodeData(findNode(UaNodeId(85u, 0)), false);
    // The project's Name row must be gone, not just pushed down, so the whole content has been
    // exchanged.
    QCOMPARE(valueOf(model, QStringLiteral("Name")), QStringLiteral("(none)"));
    QCOMPARE(valueOf(model, QStringLiteral("NodeId")), QStringLiteral("0:85"));
    model.setProject(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void TestAttributesModel::templateSetThatCannotBeRead_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no path") << "none";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("signed with another key") << "wrong key";
}

void TestAttributesModel::templateSetThatCannotBeRead()
{
    QFETCH(QString, how);
    const QString set = m_program.filePath(QStringLiteral("own/signed.vo2set"));
    QVERIFY(writeFile(set, "NAME = Signed types\n"));
    // The folder is shared by all table rows, so a signature from an earlier one is removed before
    // this case starts.
    QFile::remove(set + QStringLiteral(".sig"));
    ProjectModel project;
    if (how == QLatin1String("missing"))
        project.setTemplateSet(m_program.filePath(QStringLiteral("own/missing.vo2set")));
    const bool wrongKey = how == QLatin1String("wrong key");
    // Kept outside the block because the same key pair signs the set again at the end of the test.
    // It exists only for the case with two keys.
    std::unique_ptr<ThrowawaySigningKeys> installed;
    if (wrongKey) {
        installed = std::make_unique<ThrowawaySigningKeys>();
        // A second pair, whose public key is not installed. The set is signed with it, so the
        // signature does not match the key in the program folder.
        const ThrowawaySigningKeys other;
        QVERIFY(installed->isValid() && other.isValid());
        QVERIFY(installed->installPublicKey(m_program.path()));
        QVERIFY(other.sign(set));
        project.setTemplateSet(set);
    }
    // The description comes from the project, not from the set, so it is shown even where the set
    // cannot be read.
    project.setTemplateSetDescription(QStringLiteral("Kept by the project"));
    AttributesModel model;
    model.setProject(&project);
    // The row exists with an empty value. Had it been left out, valueOf() would return "(none)".
    QCOMPARE(valueOf(model, QStringLiteral("TemplateSet")), QString());
    model.setTemplates(&project);
    QStringList rows{"Description=Kept by the project #39"};
    // In the templates view the TemplateSet row depends on the path: with none it is left out,
    // with a path that cannot be read it stays and is empty.
    if (how != QLatin1String("none"))
        rows.prepend(QStringLiteral("TemplateSet= #31"));
    QCOMPARE(AttributeRows::lines(model, true), rows);

    // Signed with the installed key, the set is read.
    if (wrongKey) {
        // The new signature replaces the one made with the other key. Setting the same project
        // again reads the set anew, and now its name appears.
        QVERIFY(installed->sign(set));
        model.setProject(&project);
        QCOMPARE(valueOf(model, QStringLiteral("TemplateSet")), QStringLiteral("Signed types"));
    }
}

void TestAttributesModel::modelEntryRows()
{
    ProjectModel project;
    const QList<ProjectModelNodeModel*> entries =
        ProjectFixture::addModels(project, m_program.path(), {QStringLiteral("urn:test:2")});
    ProjectModelNodeModel* entry = entries.first();
    // Set in the order Zeta, Alpha and expected as Alpha, Zeta: the rows are sorted by the
    // variable's name.
    entry->setModelVariable(QStringLiteral("Zeta"), QStringLiteral("z"));
    entry->setModelVariable(QStringLiteral("Alpha"), QStringLiteral("a"));
    AttributesModel model;
    model.setModelEntry(entry);
    QCOMPARE(model.contentKind(), int(AttributesModel::ModelEntryContent));
    // Without categories and extensions it ends with the last variable.
    const QStringList plain{"Filename=" + entry->fileName() + " #33", "NamespaceIndex=2 #35",
                            "NamespaceUri=urn:test:2 #34", "Alpha=a #36", "Zeta=z #36"};
    QCOMPARE(AttributeRows::lines(model, true), plain);

    // Water and Air belong to namespace 2 like the entry and are expected in the order of
    // creation, not of the alphabet. Base belongs to namespace 0 and must not appear.
    CategoryFactory::instance()->createCategory(UaQualifiedName(QStringLiteral("Water"), 2), QStringLiteral("Wet"));
    CategoryFactory::instance()->createCategory(UaQualifiedName(QStringLiteral("Air"), 2), QStringLiteral("Dry"));
    CategoryFactory::instance()->createCategory(UaQualifiedName(QStringLiteral("Base"), 0), QStringLiteral("Not"));
    const QDomDocument info = parsed(QStringLiteral("<Info Kind=\"model\"/>"));
    addModelExtension(2, info);
    // The entry is set again so that the rows take in the categories and the extension added
    // since; they are appended after the variables.
    model.setModelEntry(entry);
    const QStringList more{"Categories=Categories #37", "  Water=Wet #27", "  Air=Dry #27", "Extensions= #0",
                           "  Info=<Info Kind=\"model\"/> #7"};
    QCOMPARE(AttributeRows::lines(model, true), plain + more);

    // A URI the namespace table does not hold.
    entry->setNamespaceUri(QStringLiteral("urn:unknown"));
    model.setModelEntry(entry);
    QCOMPARE(AttributeRows::lines(model, true),
             (QStringList{"Filename=" + entry->fileName() + " #33", "NamespaceIndex=65535 #35",
                          "NamespaceUri=urn:unknown #34", "Alpha=a #36", "Zeta=z #36"}));

    // An item of the tree that is no model entry shows only the file row.
    model.setModelEntry(project.templateSetNode());
    QCOMPARE(AttributeRows::lines(model, true), QStringList{"Filename= #33"});
    // Model extensions are registered by namespace index and not in the entry, so the test takes
    // its own out again.
    removeModelExtensions(2);
}

void TestAttributesModel::templatesRows()
{
    const QString set = m_program.filePath(QStringLiteral("own/plain.vo2set"));
    QVERIFY(writeFile(set, "NAME = Plain types\n"));
    // With any signature deleted, the set is read as an unsigned one, whatever key an earlier test
    // left in the program folder.
    QFile::remove(set + QStringLiteral(".sig"));
    TemplateVariable prefix(QStringLiteral("Prefix"));
    // The row shows the label as its name and the tool tip as its value. Flag has neither, so it
    // appears under its variable name with an empty value.
    prefix.setLabel(QStringLiteral("Name prefix"));
    prefix.setToolTip(QStringLiteral("Put before every name"));
    TemplateVariable flag(QStringLiteral("Flag"), TemplateVariableType::Bool);

    ProjectModel project;
    project.setTemplateVariables({prefix, flag});
    AttributesModel model;
    model.setTemplates(&project);
    QCOMPARE(model.contentKind(), int(AttributesModel::TemplatesContent));
    QCOMPARE(AttributeRows::lines(model, true),
             (QStringList{"Name prefix=Put before every name #40", "Flag= #40"}));

    // Once the project has a set and a description, two rows come before the variables. The
    // variables themselves stay the same, as they are the project's and not read from the set.
    project.setTemplateSet(set);
    project.setTemplateSetDescription(QStringLiteral("Types for pumps"));
    model.setTemplates(&project);
    QCOMPARE(AttributeRows::lines(model, true),
             (QStringList{"TemplateSet=Plain types #31", "Description=Types for pumps #39",
                          "Name prefix=Put before every name #40", "Flag= #40"}));
    // As with a null project, a null argument empties the panel.
    model.setTemplates(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

QUORVELLE_TEST_MAIN(TestAttributesModel)
#include "tst_attributesmodel.moc"
