/*
 * Drives the Add and Modify documents of enumerated data types through their form widgets and
 * table rows, then checks the nodes they leave in the address space. Most tests create an
 * enumeration with addEnumeration(), which fills the table, clicks a numbering button and presses
 * OK, and then open a Modify document on the result to see how it loads or to edit it. Stored
 * values are read with storedValues() from the EnumValues property, shown values with rowValues()
 * from the table. The tests share one address space, so nodes made by one test are still there in
 * the next.
 */
#include "core/model/consistencytests.h"
#include "core/model/datatypehelpers.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uavalue.h"
#include "documents/addenumerateddatatypedocument.h"
#include "documents/documentslayer.h"
#include "documents/enumerateddatatypemodel.h"
#include "documents/modifyenumerateddatatypedocument.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentfixture.h"
#include "documentsignals.h"
#include "formats/nodeset/shippedmodels.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// One input row for fillRows(); an empty description means that none is set on the table row.
struct Row
{
    QString name;
    qint64 value;
    QString description;
};

// Inserting at -1 puts each row ahead of the trailing empty one, so the order of the list is kept.
// The values go in as given; whether they last depends on the numbering mode, which renumbers in
// Ascending and Mask.
void fillRows(EnumeratedDataTypeModel* model, const QList<Row>& rows)
{
    for (const Row& row : rows) {
        auto* item = new EnumeratedDataTypeModelNode(row.name, row.value);
        if (!row.description.isEmpty())
            item->setDescription(UaLocalizedText(row.description, QString()));
        model->insertRootChild(item, -1);
    }
}

// The cast gives null for a document with another kind of child table; callers use the result
// without a test, so pass only enumeration documents.
EnumeratedDataTypeModel* tableOf(AbstractNodeDocument& document)
{
    return qobject_cast<EnumeratedDataTypeModel*>(document.childModel());
}

// Looks the property up with a browse name in namespace 0, whatever namespace the type is in,
// since EnumStrings and EnumValues are standard names. The result is null if the type lacks the
// property, which the tests use to show that one of the two is gone.
RoDidiNode* propertyOf(RoDidiNode* node, const QString& name)
{
    return node->property(UaQualifiedName(name, 0)).data();
}

// Reads the node, not the table. An enumeration stored as EnumStrings has no EnumValues, so the
// list is then empty.
QList<qint64> storedValues(RoDidiNode* node)
{
    QList<qint64> result;
    if (RoDidiNode* values = propertyOf(node, QStringLiteral("EnumValues"))) {
        for (const UaEnumValueType& entry : values->value().toEnumValueTypeArray())
            result.append(entry.value());
    }
    return result;
}

// Includes the trailing empty row with the value it would get next, so callers cut the list with
// mid() or expect one value more than there are real rows.
QList<qint64> rowValues(AbstractNodeDocument& document)
{
    QList<qint64> result;
    for (const EnumeratedDataTypeModelNode* row : tableOf(document)->rows())
        result.append(row->value());
    return result;
}

RoDidiNode* lastAdded = nullptr;

// An enumeration made through the Add document, numbered by the button.
RoDidiNode* addEnumeration(const QString& name, const QList<Row>& rows, QRadioButton* (AbstractEnumeratedDataTypeDocument::*button)() const)
{
    // Works as a user would: name, rows, numbering button, OK. The button is passed as a pointer
    // to a member function, so one helper serves every numbering mode.
    AddEnumeratedDataTypeDocument document(findNode(ns0(StandardNodeIds::Enumeration)));
    QTest::keyClicks(document.form().name, name);
    // Typed rows are numbered as the button says.
    fillRows(tableOf(document), rows);
    (document.*button)()->click();
    // Attached just before OK, so the log holds only what pressing OK emits.
    DocumentSignals signalLog(&document);
    document.form().ok->click();
    lastAdded = signalLog.last;
    // Without an "ok" in the log the document refused, and the caller gets null.
    return signalLog.log.contains(QStringLiteral("ok")) ? signalLog.last.data() : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Row)

// The enumeration documents: which property the rows are written as, the
// numbering a stored enumeration loads with, 64-bit values kept through an
// edit, the property switched, an empty table refused, and an untouched
// document that changes nothing.
class TestEnumerationDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void written_data();
    void written();
    void emptyTableRefused();
    void gapsLoad();
    void wideValuesKept();
    void propertySwitched();
    // Creates user(4500), which two rows of untouched() look up; Qt Test runs the slots in the
    // order declared, so this one has to stay ahead.
    void nodeClassCopyWrittenBackEqual();
    void untouched_data();
    void untouched();
    void moved();
    void factoryMakesThem();
    void newModelPassesEveryCheck();
};

void TestEnumerationDocuments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    // The second user namespace is the target that moved() chooses in the namespace field.
    TreeFixture::ensureNamespace(quint16(DocumentFixture::userNamespace() + 1));
}

void TestEnumerationDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestEnumerationDocuments::init()
{
    // Each test function starts with an empty settings file and with the modified namespaces taken
    // out, so nothing left by an earlier test affects it.
    UserSettingsFile::write(QByteArray());
    ModifiedNamespaces::instance()->takeModified();
}

void TestEnumerationDocuments::written_data()
{
    QTest::addColumn<int>("mode"); // 0 ascending, 1 mask
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QList<qint64>>("values");
    // EnumStrings holds texts alone and the position is the value, so it fits only numbers that
    // run 0, 1, 2 with no descriptions.
    QTest::newRow("A, B, C") << 0 << QString() << "EnumStrings" << QList<qint64>{0, 1, 2};
    // The numbers would fit EnumStrings, but a description has no place there, so this single text
    // moves the whole enumeration to EnumValues.
    QTest::newRow("a description") << 0 << "second" << "EnumValues" << QList<qint64>{0, 1, 2};
    // 1, 2, 4 are not positions in an array, so they must be written out in EnumValues.
    QTest::newRow("mask") << 1 << QString() << "EnumValues" << QList<qint64>{1, 2, 4};
}

void TestEnumerationDocuments::written()
{
    QFETCH(int, mode);
    QFETCH(QString, description);
    QFETCH(QString, property);
    QFETCH(QList<qint64>, values);
    // The data rows share one address space, so each gets its own type name: Written1, Written2,
    // Written3.
    static int serial = 0;
    const QString name = QStringLiteral("Written%1").arg(++serial);
    // All three rows go in with value 0; the clicked button turns them into 0, 1, 2 or 1, 2, 4.
    RoDidiNode* node = addEnumeration(name, {{"A", 0, {}}, {"B", 0, description}, {"C", 0, {}}},
                                      mode == 0 ? &AbstractEnumeratedDataTypeDocument::ascendingButton
                                                : &AbstractEnumeratedDataTypeDocument::maskButton);
    QVERIFY(node);
    QVERIFY(asDataType(node)->isEnumeration());
    RoDidiNode* written = propertyOf(node, property);
    QVERIFY(written);
    // The two properties exclude each other: exactly one may exist on the type.
    QVERIFY(!propertyOf(node, property == "EnumStrings" ? "EnumValues" : "EnumStrings"));
    // Three, not four: the trailing empty row is never written.
    QCOMPARE(written->arrayDimensions(), QList<quint32>{3});
    // EnumStrings stores no numbers, so only the count of texts can be compared here.
    if (property == "EnumStrings")
        QCOMPARE(written->value().localizedTexts().size(), 3);
    else
        QCOMPARE(storedValues(node), values);
    // The data type definition is kept beside the property and must agree with it; its last value
    // is 2, or 4 for the mask.
    const auto* definition = dynamic_cast<const DaEnumeration*>(asDataType(node)->definition());
    QVERIFY(definition);
    QCOMPARE(definition->childCount(), 3);
    QCOMPARE(definition->child(2)->value(), int(values.last()));

    // Loaded again, the buttons tell how it was numbered.
    ModifyEnumeratedDataTypeDocument document(node);
    QCOMPARE(rowValues(document).mid(0, 3), values);
    // The described enumeration comes back as Gaps although its values are 0, 1, 2; only the one
    // stored as EnumStrings loads as Ascending.
    QVERIFY(mode == 1 ? document.maskButton()->isChecked()
                      : (description.isEmpty() ? document.ascendingButton()->isChecked()
                                               : document.gapsButton()->isChecked()));
    QCOMPARE(tableOf(document)->rowAt(1)->description().text(), description);
    // Filling the table from the node must not count as an edit.
    QVERIFY(!document.isModified());
}

void TestEnumerationDocuments::emptyTableRefused()
{
    // Taken before the attempt, so that any node a refused document left behind would show up as a
    // difference.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    // Has to exist before OK is pressed, because it records the questions the documents ask; it
    // serves both halves of the test.
    AskRecorder asks;
    QVERIFY(!addEnumeration(QStringLiteral("Empty"), {}, &AbstractEnumeratedDataTypeDocument::ascendingButton));
    QCOMPARE(asks.asked.size(), 1);
    QVERIFY(asks.lines().first().startsWith(QStringLiteral(
        "Enumeration without enum values|No enum values are defined. Enumerations without enum values are not supported")));
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());

    // And in the Modify document, with every row removed.
    RoDidiNode* node = addEnumeration(QStringLiteral("Emptied"), {{"A", 0, {}}},
                                      &AbstractEnumeratedDataTypeDocument::ascendingButton);
    ModifyEnumeratedDataTypeDocument document(node);
    DocumentSignals signalLog(&document);
    tableOf(document)->removeValueRow(tableOf(document)->index(0, 0, tableOf(document)->rootIndex()));
    // The row was removed by a direct call on the model, so the modified mark is set by hand
    // before OK.
    tableOf(document)->setModified(true);
    QVERIFY(document.isModified());
    document.form().ok->click();
    // The recorder counts on from the Add document, so the second refusal brings the total to two.
    QCOMPARE(asks.asked.size(), 2);
    QVERIFY(signalLog.log.isEmpty());
    // The refusal left the stored enumeration as it was, property included.
    QVERIFY(propertyOf(node, QStringLiteral("EnumStrings")));
}

void TestEnumerationDocuments::gapsLoad()
{
    RoDidiNode* node = addEnumeration(QStringLiteral("Gapped"), {{"A", 1, {}}, {"B", 2, {}}, {"C", 5, {}}},
                                      &AbstractEnumeratedDataTypeDocument::gapsButton);
    QVERIFY(node);
    QCOMPARE(storedValues(node), QList<qint64>({1, 2, 5}));
    ModifyEnumeratedDataTypeDocument document(node);
    QVERIFY(document.gapsButton()->isChecked());
    // The fourth value belongs to the trailing row, which offers one more than the largest: 5 + 1
    // = 6.
    QCOMPARE(rowValues(document), QList<qint64>({1, 2, 5, 6}));
}

// EnumValueType's Value is Int64: nothing of it is cut at 32 bits.
void TestEnumerationDocuments::wideValuesKept()
{
    // Both lie outside the 32-bit range: 2 to the 33 is 8589934592 and minus 2 to the 40 is
    // -1099511627776, the texts looked for in the saved NodeSet.
    const qint64 big = qint64(1) << 33;
    const qint64 negative = -(qint64(1) << 40);
    RoDidiNode* node = addEnumeration(QStringLiteral("Wide"), {{"Big", big, {}}, {"Negative", negative, {}}, {"Small", 3, {}}},
                                      &AbstractEnumeratedDataTypeDocument::gapsButton);
    QVERIFY(node);
    QCOMPARE(storedValues(node), QList<qint64>({big, negative, 3}));
    ModifyEnumeratedDataTypeDocument document(node);
    QCOMPARE(rowValues(document).mid(0, 3), QList<qint64>({big, negative, 3}));
    // Only the third row is changed, but OK writes the array again, so the two wide values have to
    // pass through the table whole.
    tableOf(document)->rowAt(2)->setDescription(UaLocalizedText(QStringLiteral("three"), QString()));
    tableOf(document)->setModified(true);
    document.form().ok->click();
    QCOMPARE(storedValues(node), QList<qint64>({big, negative, 3}));

    // And saved: the NodeSet holds them whole.
    QTemporaryDir folder;
    const QByteArray saved =
        exportedNodeSets(folder.path(), {namespaceUri(DocumentFixture::userNamespace())});
    QVERIFY(saved.contains("<uax:Value>8589934592</uax:Value>"));
    QVERIFY(saved.contains("<uax:Value>-1099511627776</uax:Value>"));
}

void TestEnumerationDocuments::propertySwitched()
{
    RoDidiNode* node = addEnumeration(QStringLiteral("Switching"), {{"A", 0, {}}, {"B", 0, {}}},
                                      &AbstractEnumeratedDataTypeDocument::ascendingButton);
    QVERIFY(propertyOf(node, QStringLiteral("EnumStrings")));
    {
        // Each edit has its own scope, so the second document is filled from what the first one
        // stored.
        ModifyEnumeratedDataTypeDocument document(node);
        // One description is enough to replace EnumStrings by EnumValues when OK is pressed.
        tableOf(document)->rowAt(0)->setDescription(UaLocalizedText(QStringLiteral("first"), QString()));
        tableOf(document)->setModified(true);
        document.form().ok->click();
    }
    QVERIFY(!propertyOf(node, QStringLiteral("EnumStrings")));
    RoDidiNode* values = propertyOf(node, QStringLiteral("EnumValues"));
    QVERIFY(values);
    // The property node made by the switch gets its id in the user namespace, although its browse
    // name is in namespace 0.
    QCOMPARE(values->nodeId().namespaceIndex(), DocumentFixture::userNamespace());
    QCOMPARE(storedValues(node), QList<qint64>({0, 1}));
    {
        ModifyEnumeratedDataTypeDocument document(node);
        // With the last description gone the values 0, 1 are plain positions again, so the type
        // goes back to EnumStrings.
        tableOf(document)->rowAt(0)->setDescription(UaLocalizedText());
        tableOf(document)->setModified(true);
        document.form().ok->click();
    }
    QVERIFY(!propertyOf(node, QStringLiteral("EnumValues")));
    QCOMPARE(propertyOf(node, QStringLiteral("EnumStrings"))->value().localizedTexts().size(), 2);
}

// NodeClass has unused values (0, 1, 2, 4, 8, ...): a user copy renumbered
// by nothing writes back what it read.
void TestEnumerationDocuments::nodeClassCopyWrittenBackEqual()
{
    RoDidiNode* nodeClass = findNode(ns0(StandardNodeIds::NodeClass));
    RoDidiNode* original = propertyOf(nodeClass, QStringLiteral("EnumValues"));
    QVERIFY(original);
    {
        // Only opened, never accepted: the standard type serves as the reference and must stay
        // unchanged.
        ModifyEnumeratedDataTypeDocument document(nodeClass);
        QVERIFY(document.gapsButton()->isChecked());
    }
    // Built by hand instead of through the Add document, so property value, dimensions and
    // definition equal the standard ones before the edit.
    RoDidiNode* copy = TreeFixture::node(RoDidiNode::DataType, user(4500), QStringLiteral("NodeClassCopy"));
    TreeFixture::subtype(ns0(StandardNodeIds::Enumeration), copy);
    RoDidiNode* property = TreeFixture::child(copy, RoDidiNode::Variable, user(4501), QStringLiteral("EnumValues"),
                                              ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType));
    property->setBrowseName(UaQualifiedName(QStringLiteral("EnumValues"), 0));
    property->setDataType(ns0(StandardNodeIds::EnumValueType));
    property->setValueRank(1);
    property->setValue(original->value());
    property->setArrayDimensions(original->arrayDimensions());
    auto* definition = new DaEnumeration;
    definition->setName(copy->browseName());
    // The definition is filled from the same entries as the property, so the two agree on names,
    // values and descriptions.
    for (const UaEnumValueType& entry : original->value().toEnumValueTypeArray()) {
        auto* value = new DaEnumValue(entry.displayName().text());
        value->setValue(int(entry.value()));
        value->setDescription(entry.description());
        definition->addChild(value);
    }
    asDataType(copy)->setDefinition(definition);

    ModifyEnumeratedDataTypeDocument document(copy);
    QVERIFY(document.gapsButton()->isChecked());
    const QString before = tableOf(document)->rowAt(1)->description().text();
    // Changed and set back, so the row ends with the text it was loaded with.
    tableOf(document)->rowAt(1)->setDescription(UaLocalizedText(QStringLiteral("edited"), QString()));
    tableOf(document)->rowAt(1)->setDescription(UaLocalizedText(before, QString()));
    // Marks the document as edited although the content is the same, so OK has to write the rows
    // back and the comparison below tests that write.
    tableOf(document)->setModified(true);
    document.form().ok->click();
    QCOMPARE(storedValues(copy), storedValues(nodeClass));
    QCOMPARE(property->value(), original->value());
}

void TestEnumerationDocuments::untouched_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<bool>("edit");
    QTest::newRow("NodeClass, OK") << ns0(StandardNodeIds::NodeClass) << false;
    // A null id stands for the copy that nodeClassCopyWrittenBackEqual() left at user(4500).
    QTest::newRow("user enumeration, OK") << UaNodeId() << false;
    QTest::newRow("user enumeration, edited and cancelled") << UaNodeId() << true;
}

void TestEnumerationDocuments::untouched()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(bool, edit);
    RoDidiNode* node = dataType.isNull() ? findNode(user(4500)) : findNode(dataType);
    QVERIFY(node);
    // Taken before the document is opened, so a change made by merely loading it would be found
    // too.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    ModifyEnumeratedDataTypeDocument document(node);
    DocumentSignals signalLog(&document);
    if (edit) {
        // Switching the numbering counts as an edit by itself; cancelling then has to drop it.
        document.maskButton()->click();
        QVERIFY(document.isModified());
        document.form().cancel->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("cancel")});
    } else {
        document.form().ok->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("ok")});
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

// Moves a type to another namespace through the form and checks that its property moves along. The
// typeMoved signal carries the old namespace index and the name, and typeModified comes ahead of
// it.
void TestEnumerationDocuments::moved()
{
    RoDidiNode* node = addEnumeration(QStringLiteral("Moving"), {{"A", 0, {}}},
                                      &AbstractEnumeratedDataTypeDocument::ascendingButton);
    const quint16 oldNs = DocumentFixture::userNamespace();
    const quint16 upper = quint16(oldNs + 1);
    ModifyEnumeratedDataTypeDocument document(node);
    DocumentSignals signalLog(&document);
    document.form().namespaceField->setCurrentIndex(document.form().namespaceField->findData(upper));
    QCOMPARE(document.namespaceIndex(), upper);
    document.form().ok->click();
    QCOMPARE(node->nodeId().namespaceIndex(), upper);
    QCOMPARE(propertyOf(node, QStringLiteral("EnumStrings"))->nodeId().namespaceIndex(), upper);
    QVERIFY(signalLog.log.contains(QStringLiteral("typeMoved:%1:Moving").arg(oldNs)));
    QCOMPARE(signalLog.log.last(), QStringLiteral("ok"));
    QVERIFY(signalLog.log.indexOf("typeModified:Moving") < signalLog.log.indexOf(QStringLiteral("typeMoved:%1:Moving").arg(oldNs)));
}

void TestEnumerationDocuments::factoryMakesThem()
{
    installDocumentsLayer();
    QWidget window;
    RoDidiNode* enumeration = findNode(ns0(StandardNodeIds::Enumeration));
    // The cast is the check: it gives null unless the factory made a document of exactly this kind
    // or one derived from it.
    QVERIFY(qobject_cast<AddEnumeratedDataTypeDocument*>(
        createNodeDocument(NodeDocumentKind::AddEnumeratedDataType, enumeration, &window)));
    auto* modify = qobject_cast<ModifyEnumeratedDataTypeDocument*>(
        createNodeDocument(NodeDocumentKind::ModifyEnumeratedDataType, enumeration, &window));
    QVERIFY(modify);
    // Only Enumeration itself offers a subtype from here.
    QVERIFY(!modify->form().addSubtype->isHidden());
    auto* other = qobject_cast<ModifyEnumeratedDataTypeDocument*>(createNodeDocument(
        NodeDocumentKind::ModifyEnumeratedDataType, findNode(ns0(StandardNodeIds::NodeClass)), &window));
    QVERIFY(other && other->form().addSubtype->isHidden());
}

// A new model that keeps dictionaries gets them with its first enumeration;
// until the model is saved they hold no dictionary, and every consistency
// test the window offers passes.
void TestEnumerationDocuments::newModelPassesEveryCheck()
{
    // One past the namespace that moved() fills, so this model starts without types of its own.
    const quint16 fresh = quint16(DocumentFixture::userNamespace() + 2);
    TreeFixture::ensureNamespace(fresh);
    // Must be set before OK, since adding the first enumeration is what creates the dictionary
    // nodes.
    ModelContentInformation::instance()->setHasDictionary(fresh, true);
    AddEnumeratedDataTypeDocument document(findNode(ns0(StandardNodeIds::Enumeration)));
    document.form().namespaceField->setCurrentIndex(document.form().namespaceField->findData(fresh));
    QTest::keyClicks(document.form().name, QStringLiteral("Fresh"));
    fillRows(tableOf(document), {{"A", 0, {}}, {"B", 0, {}}});
    document.ascendingButton()->click();
    DocumentSignals signalLog(&document);
    document.form().ok->click();
    QCOMPARE(signalLog.log.last(), QStringLiteral("ok"));
    QVERIFY(binaryTypeDictionaryNode(fresh) && xmlTypeDictionaryNode(fresh));
    for (int test : {0, 1, 2, 3, 6, 8, 9, 10, 11, 12}) {
        QString report;
        // The test number is put in front of the report, so a failure shows which check it was.
        QVERIFY2(runConsistencyTest(fresh, test, report), qPrintable(QString::number(test) + QLatin1Char(' ') + report));
    }
}

QUORVELLE_TEST_MAIN(TestEnumerationDocuments)
#include "tst_enumerationdocuments.moc"
