/*
 * Drives the documents for data types, enumerations and option sets through their form fields,
 * tables and slots, and reads the outcome back from the widgets, the built definitions and the
 * recorded questions. Most tests open a document to add a type below a standard one; a few modify
 * a type that the fixture made. They share the loaded address space, in which certain identifiers
 * are taken on purpose, and a settings file that is rewritten before each run. Validation is
 * called directly, so nothing here depends on accepting a document.
 */
#include "core/model/datatypeencodings.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "documents/enumerateddatatypemodel.h"
#include "views/abstractnodedelegate.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/lumotoolbox.h"

#include "activewindow.h"
#include "askrecorder.h"
#include "datatypefixture.h"
#include "documentfixture.h"
#include "probedatatypedocuments.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Encoding fields the user can reach: shown, on an open page.
void openEncodingFields(AbstractDataTypeDocument& document)
{
    // Qt gives keyboard focus only to widgets that are visible and enabled, and the callers check
    // where the focus lands. The fields are enabled by the setting that init() writes, so this
    // helper takes care of showing them and opening the pages.
    document.setEncodingIdsVisible(true);
    document.form().toolBox->setVisiblePageIds({0, 1, 2, 3, 4});
}

// The rows typed into the value table, then given values and descriptions
// directly.
struct Row
{
    // An empty name stands for a row the user has emptied.
    QString name;
    // The value of an enumeration entry, or the bit number when the row goes into an option set.
    qint64 value;
    // Left empty, no description is set on the row at all.
    QString description;
};

// Also used for option sets, whose model converts to this one. Index -1 puts each row behind those
// filled in before; the empty trailing row that the table keeps for typing still follows them, so
// two filled rows make three.
void fillValues(EnumeratedDataTypeModel* model, const QList<Row>& rows)
{
    for (const Row& row : rows) {
        auto* item = new EnumeratedDataTypeModelNode(row.name, row.value);
        if (!row.description.isEmpty())
            item->setDescription(UaLocalizedText(row.description, QString()));
        model->insertRootChild(item, -1);
    }
}

} // namespace

// Lets QList<Row> be a column of test data, which travels in a QVariant. The macro specialises a
// Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Row)

// The data-type, enumeration and option-set bases: the form they shape,
// the encoding-id checks with their messages and focus, the namespace bound
// by a DataType's users, and the values, names and definitions read from
// the tables.
class TestDataTypeDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this before each test function and again before each data row, unlike
    // initTestCase, which runs once.
    void init();
    void formOfADataType();
    void newEncodingIds_data();
    void newEncodingIds();
    void changedEncodingIds_data();
    void changedEncodingIds();
    void takenEncodingIdsAreCleared();
    void namespaceBoundByUsers_data();
    void namespaceBoundByUsers();
    void enumerationForm();
    void needsEnumValues_data();
    void needsEnumValues();
    void enumerationWriters();
    void enumerationIcons();
    void noEnumValues();
    void bitWidths_data();
    void bitWidths();
    void optionSetFollowsItsSupertype();
    void optionNamesAndDefinition();

private:
    // Object with the identifier 5000 in the user namespace. The tests type 5000 wherever they
    // need an identifier that already exists.
    RoDidiNode* m_taken = nullptr;
    // Structure 5100 that the tests of changed encoding ids open; it has a binary encoding but
    // none for XML or JSON.
    UaDataType* m_withEncoding = nullptr;
    // The encoding Object 5101 of that structure.
    RoDidiNode* m_binaryEncoding = nullptr;
    // Highest namespace a document can offer, two above the user model.
    quint16 m_upper = 0;
};

void TestDataTypeDocuments::initTestCase()
{
    // Comes before anything else, so that no document reads or writes the settings of the person
    // running the test.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    const quint16 ns = DocumentFixture::userNamespace();
    // Two more namespaces the documents may choose, above the user model.
    TreeFixture::ensureNamespace(quint16(ns + 2));
    m_upper = quint16(ns + 2);
    m_taken = TreeFixture::node(RoDidiNode::Object, user(5000), QStringLiteral("Taken"));
    m_withEncoding = DataTypeFixture::structureType(user(5100), QStringLiteral("Measured"),
                                                    ns0(StandardNodeIds::Structure), {ns0(StandardNodeIds::Double)});
    m_binaryEncoding = TreeFixture::child(m_withEncoding, RoDidiNode::Object, user(5101), QStringLiteral("x"),
                                          ns0(StandardNodeIds::HasEncoding));
    // The standard names this encoding "Default Binary" in namespace 0. The helper had to be given
    // some name first, and "x" is replaced here.
    m_binaryEncoding->setBrowseName(UaQualifiedName(QStringLiteral("Default Binary"), 0));
}

void TestDataTypeDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestDataTypeDocuments::init()
{
    // Written anew for each run, so a test that empties the file, as formOfADataType does, leaves
    // nothing behind for the next.
    UserSettingsFile::write("[NodeDocument]\nEncodingIdsEditable=true\n");
}

void TestDataTypeDocuments::formOfADataType()
{
    // An empty file means the setting is absent, which is the case this test wants; it has to be
    // written before the document is built.
    UserSettingsFile::write(QByteArray());
    ProbeDataTypeDocument document(ProbeDataTypeDocument::Add, findNode(ns0(StandardNodeIds::Structure)));
    const NodeDocumentForm& f = document.form();
    // isHidden() tells whether a widget was hidden explicitly, so it works although the form is
    // never shown here. isVisible() would be false for all widgets.
    for (QWidget* hidden : std::initializer_list<QWidget*>{f.typeDefinition, f.dataType, f.modellingRule,
                                                           f.overrideButton, f.binaryEncoding})
        QVERIFY(hidden->isHidden());
    QVERIFY(!f.nodeClass->isEnabled());
    QCOMPARE(f.nodeClass->nodeClass(), int(RoDidiNode::DataType));
    QVERIFY(!f.referencesView->isEnabled());
    // With HasSubtype as the root, the field offers no reference types outside that branch.
    QCOMPARE(f.reference->rootNode(), findNode(ns0(StandardNodeIds::HasSubtype)));
    // Shaping the form sets many fields, and none of that may count as an edit by the user.
    QVERIFY(!document.isModified());
    // Without the setting the encoding fields are disabled but still read.
    document.setEncodingIdsVisible(true);
    QVERIFY(!f.binaryEncoding->isHidden());
    QVERIFY(!f.binaryEncoding->isEnabled());
    // Only the number is typed; the document adds its own namespace, which gives user(6001). The
    // XML field was left empty and so reads as a null id.
    f.binaryEncoding->setNumeric(6001);
    QCOMPARE(document.encodingIds().binary(), user(6001));
    QVERIFY(document.encodingIds().xml().isNull());
}

void TestDataTypeDocuments::newEncodingIds_data()
{
    // Each row types up to four numbers and names the one question expected. An empty title means
    // the ids are accepted, and the focus value of -1 is then never used.
    QTest::addColumn<quint32>("dataType");
    QTest::addColumn<QList<quint32>>("ids"); // binary, xml, json; 0 for none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("focus"); // 0 binary, 1 xml, 2 json
    const QString choose = QStringLiteral(" Choose another identifier.");
    QTest::newRow("fine") << 7000u << QList<quint32>{7001, 7002, 7003} << QString() << QString() << -1;
    QTest::newRow("none") << 0u << QList<quint32>{0, 0, 0} << QString() << QString() << -1;
    QTest::newRow("binary exists") << 7000u << QList<quint32>{5000, 0, 0} << "Binary Encoding Id exists"
                                   << "The Binary Encoding Id you have chosen already exists in the current model." + choose
                                   << 0;
    // 7000 belongs to no existing node, so it is the comparison with the DataType's own id that
    // catches it and not the look into the model.
    QTest::newRow("binary is the DataType")
        << 7000u << QList<quint32>{7000, 0, 0} << "Binary Encoding Id and DataType Id are equal"
        << "The Binary Encoding Id you have chosen is the same than the DataType Id." + choose << 0;
    QTest::newRow("xml exists") << 7000u << QList<quint32>{7001, 5000, 0} << "XML Encoding Id exists"
                                << "The XML Encoding Id you have chosen already exists in the current model." + choose << 1;
    QTest::newRow("xml is the DataType") << 7000u << QList<quint32>{0, 7000, 0}
                                         << "XML Encoding Id and DataType Id are equal"
                                         << "The XML Encoding Id you have chosen is the same than the DataType Id." + choose
                                         << 1;
    // The message goes to the later of two equal fields: the binary id 7001 passes and XML is
    // asked to change. JSON is likewise compared with both fields before it.
    QTest::newRow("xml is binary") << 7000u << QList<quint32>{7001, 7001, 0}
                                   << "XML Encoding Id and Binary Encoding Id are equal"
                                   << "The XML Encoding Id you have chosen is the same than the Binary Encoding Id."
                                          + choose
                                   << 1;
    QTest::newRow("json exists") << 7000u << QList<quint32>{0, 0, 5000} << "JSON Encoding Id exists"
                                 << "The JSON EncodingId you have chosen already exists in the current model." + choose
                                 << 2;
    QTest::newRow("json is the DataType")
        << 7000u << QList<quint32>{0, 0, 7000} << "JSON Encoding Id and DataType Id are equal"
        << "The JSON Encoding Id you have chosen is the same than the DataType Id." + choose << 2;
    // The XML field is empty here, so JSON is compared with the binary id directly, and an empty
    // field in between causes no question.
    QTest::newRow("json is binary") << 7000u << QList<quint32>{7001, 0, 7001}
                                    << "JSON Encoding Id and Binary Encoding Id are equal"
                                    << "The JSON Encoding Id you have chosen is the same than the Binary Encoding Id."
                                           + choose
                                    << 2;
    QTest::newRow("json is xml") << 7000u << QList<quint32>{0, 7002, 7002}
                                 << "JSON Encoding Id and XML Encoding Id are equal"
                                 << "The JSON Encoding Id you have chosen is the same than the XML Encoding Id." + choose
                                 << 2;
}

void TestDataTypeDocuments::newEncodingIds()
{
    QFETCH(quint32, dataType);
    QFETCH(QList<quint32>, ids);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, focus);
    ProbeDataTypeDocument document(ProbeDataTypeDocument::Add, findNode(ns0(StandardNodeIds::Structure)));
    openEncodingFields(document);
    // The window has to be active before focus can be checked.
    showActive(document);
    const NodeDocumentForm& f = document.form();
    // The numbers are typed without a namespace, so 5000 only collides with the taken Object if
    // the document starts in the user namespace.
    QCOMPARE(document.namespaceIndex(), DocumentFixture::userNamespace());
    if (dataType)
        f.nodeId->setNumeric(dataType);
    // Same order as the ids and focus columns, so one index serves the three of them.
    DialogWidgetNodeIdIdentifier* fields[] = {f.binaryEncoding, f.xmlEncoding, f.jsonEncoding};
    for (int i = 0; i < 3; ++i) {
        // A zero leaves the field empty; typing it would make an identifier with the number 0.
        if (ids.at(i))
            fields[i]->setNumeric(ids.at(i));
    }
    // Starts the focus away from the encoding fields, so finding it in one of them at the end
    // proves that the check put it there.
    f.ok->setFocus();
    AskRecorder ask;
    // The expected result follows from the title column: valid exactly when no question is
    // expected.
    QCOMPARE(document.validateNewEncodingIds(), title.isEmpty());
    if (title.isEmpty()) {
        QVERIFY(ask.asked.isEmpty());
        return;
    }
    QCOMPARE(ask.asked.size(), 1);
    QCOMPARE(ask.asked.first().title, title);
    QCOMPARE(ask.asked.first().text, text);
    // Reached only by rows with a title, and these have a focus of 0 to 2, so the array is never
    // read at -1.
    QVERIFY(hasFocus(fields[focus]));
}

void TestDataTypeDocuments::changedEncodingIds_data()
{
    // The type has the binary encoding 5101 and none for XML or JSON; 5000
    // is taken and 5100 is the DataType itself.
    QTest::addColumn<QList<quint32>>("ids"); // binary, xml, json; 0 leaves the field as loaded
    // Rows of this table rely on the id loaded from the type: with 0 for binary, the field still
    // holds 5101 while the others are checked.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("focus");
    const QString choose = QStringLiteral(" Choose another identifier.");
    // 5101 exists in the model, yet it must pass because it is the type's own encoding and was not
    // changed.
    QTest::newRow("unchanged, existing") << QList<quint32>{0, 0, 0} << QString() << QString() << -1;
    QTest::newRow("new and free") << QList<quint32>{7101, 7102, 7103} << QString() << QString() << -1;
    // The DataType comparison comes first and has no period.
    QTest::newRow("binary is the DataType")
        << QList<quint32>{5100, 0, 0} << "Binary Encoding Id and DataType Id are equal"
        << "The Binary Encoding Id you have chosen is the same than the DataType Id" + choose << 0;
    QTest::newRow("binary exists") << QList<quint32>{5000, 0, 0} << "Binary Encoding Id exists"
                                   << "The Binary Encoding Id you have chosen already exists in the current model."
                                          + choose
                                   << 0;
    QTest::newRow("xml is the DataType")
        << QList<quint32>{0, 5100, 0} << "XML Encoding Id and DataType Id are equal"
        << "The XML Encoding Id you have chosen is the same than the DataType Id" + choose << 1;
    // The XML id 5101 also equals the binary field, but the model is asked first, so the question
    // is that it exists and not that the two are equal.
    QTest::newRow("xml is the unchanged binary")
        << QList<quint32>{0, 5101, 0} << "XML Encoding Id exists"
        << "The XML Encoding Id you have chosen already exists in the current model." + choose << 1;
    // 7101 is free in the model, so the binary id passes, XML gets past the existence check too,
    // and only then does the comparison between the two fields catch it.
    QTest::newRow("xml is the new binary")
        << QList<quint32>{7101, 7101, 0} << "XML Encoding Id and Binary Encoding Id are equal"
        << "The XML Encoding Id you have chosen is the same than the Binary Encoding Id." + choose << 1;
    QTest::newRow("json is the DataType")
        << QList<quint32>{0, 0, 5100} << "JSON Encoding Id and DataType Id are equal"
        << "The JSON Encoding Id you have chosen is the same than the DataType Id" + choose << 2;
    // Unlike the new-id check, this text writes "Encoding Id" in two words.
    QTest::newRow("json exists") << QList<quint32>{0, 0, 5000} << "JSON Encoding Id exists"
                                 << "The JSON Encoding Id you have chosen already exists in the current model."
                                        + choose
                                 << 2;
    // Same order for JSON: 5101 is found in the model before it is compared with the binary field.
    QTest::newRow("json is the unchanged binary")
        << QList<quint32>{0, 0, 5101} << "JSON Encoding Id exists"
        << "The JSON Encoding Id you have chosen already exists in the current model." + choose << 2;
    QTest::newRow("json is the new binary")
        << QList<quint32>{7101, 0, 7101} << "JSON Encoding Id and Binary Encoding Id are equal"
        << "The JSON Encoding Id you have chosen is the same than the Binary Encoding Id." + choose << 2;
    QTest::newRow("json is xml") << QList<quint32>{0, 7102, 7102} << "JSON Encoding Id and XML Encoding Id are equal"
                                 << "The JSON Encoding Id you have chosen is the same than the XML Encoding Id."
                                        + choose
                                 << 2;
}

void TestDataTypeDocuments::changedEncodingIds()
{
    QFETCH(QList<quint32>, ids);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, focus);
    ProbeDataTypeDocument document(ProbeDataTypeDocument::Modify, m_withEncoding);
    openEncodingFields(document);
    showActive(document);
    // Fills the fields with what the type has now. The check needs this to tell an id that was
    // kept from one that was typed anew.
    document.setEncodingIds(encodingIdsOfDataType(m_withEncoding));
    const NodeDocumentForm& f = document.form();
    // Confirms that the encoding was recognised before anything is typed over it; otherwise the
    // "unchanged" row would pass with empty fields.
    QCOMPARE(document.encodingIds().binary(), m_binaryEncoding->nodeId());
    DialogWidgetNodeIdIdentifier* fields[] = {f.binaryEncoding, f.xmlEncoding, f.jsonEncoding};
    for (int i = 0; i < 3; ++i) {
        if (ids.at(i))
            fields[i]->setNumeric(ids.at(i));
    }
    f.ok->setFocus();
    AskRecorder ask;
    QCOMPARE(document.validateChangedEncodingIds(), title.isEmpty());
    if (title.isEmpty()) {
        QVERIFY(ask.asked.isEmpty());
        // Accepted ids must leave the focus where the user had it.
        QVERIFY(hasFocus(f.ok));
        return;
    }
    QCOMPARE(ask.asked.size(), 1);
    QCOMPARE(ask.asked.first().title, title);
    QCOMPARE(ask.asked.first().text, text);
    QVERIFY(hasFocus(fields[focus]));
}

void TestDataTypeDocuments::takenEncodingIdsAreCleared()
{
    const quint16 next = quint16(DocumentFixture::userNamespace() + 1);
    // Taken in the namespace above the user model only, so the same number is still free while the
    // document stands in the user namespace.
    TreeFixture::node(RoDidiNode::Object, UaNodeId(8001u, next), QStringLiteral("TakenAbove"));
    ProbeDataTypeDocument document(ProbeDataTypeDocument::Add, findNode(ns0(StandardNodeIds::Structure)));
    const NodeDocumentForm& f = document.form();
    f.binaryEncoding->setNumeric(8001);
    f.xmlEncoding->setNumeric(8002);
    // Moving to that namespace makes 8001 a collision, so the binary field is cleared. 8002 is
    // free there, so XML keeps its number and now reads with the new namespace.
    document.sltNamespaceChanged(next);
    QVERIFY(document.encodingIds().binary().isNull());
    QCOMPARE(f.xmlEncoding->nodeId(next), UaNodeId(8002u, next));
    // clearTakenEncodingIds alone, for the user model: 5000 is taken there.
    f.jsonEncoding->setNumeric(5000);
    document.clearTakenEncodingIds(DocumentFixture::userNamespace());
    // The argument only supplies the namespace, so with 0 the result is null exactly when the
    // field holds no identifier.
    QVERIFY(f.jsonEncoding->nodeId(0).isNull());
    QVERIFY(!f.xmlEncoding->nodeId(0).isNull());
}

void TestDataTypeDocuments::namespaceBoundByUsers_data()
{
    // Offsets count from the user namespace, which holds the DataType; the highest that can be
    // chosen is offset 2.
    QTest::addColumn<int>("userOffset"); // namespace of the user above the DataType's, -1 for none
    QTest::addColumn<bool>("field");     // a structure field rather than a variable
    QTest::addColumn<int>("boundOffset");
    QTest::newRow("no user") << -1 << false << 2;
    QTest::newRow("variable one above") << 1 << false << 1;
    QTest::newRow("variable in the top namespace") << 2 << false << 2;
    // A structure in the DataType's own namespace leaves that namespace as the only choice.
    QTest::newRow("field in its own namespace") << 0 << true << 0;
}

void TestDataTypeDocuments::namespaceBoundByUsers()
{
    QFETCH(int, userOffset);
    QFETCH(bool, field);
    QFETCH(int, boundOffset);
    const quint16 ns = DocumentFixture::userNamespace();
    // Static, because each data row calls the function again while the types of earlier rows are
    // still registered under their identifiers.
    static quint32 next = 9000;
    const quint32 typeId = next++;
    UaDataType* type = DataTypeFixture::dataType(user(typeId), QStringLiteral("Bounded%1").arg(typeId),
                                                 ns0(StandardNodeIds::Double));
    // Owns the user of the type and deletes it at the end of each data row. It is declared before
    // the document and so is destroyed after it.
    std::unique_ptr<RoDidiNode> owner;
    if (userOffset >= 0) {
        const UaNodeId id(next++, quint16(ns + userOffset));
        if (field) {
            // The structure uses the type through a field of its definition, the Variable below
            // through its DataType attribute. Both kinds of use must be found.
            owner.reset(DataTypeFixture::structureType(id, QStringLiteral("Holder"), ns0(StandardNodeIds::Structure),
                                                       {type->nodeId()}));
        } else {
            owner.reset(TreeFixture::node(RoDidiNode::Variable, id, QStringLiteral("User")));
            owner->setDataType(type->nodeId());
        }
    }
    ProbeDataTypeDocument document(ProbeDataTypeDocument::Modify, type);
    DialogWidgetNamespace* namespaces = document.form().namespaceField;
    // The last entry is taken as the highest namespace, and before the restriction that is the top
    // one for each row of data.
    QCOMPARE(namespaces->itemData(namespaces->count() - 1).toUInt(), uint(m_upper));
    document.restrictNamespaceToUsers();
    // For a Variable one above the DataType, the choices must end at ns + 1: the type may not move
    // above what uses it. The lower end stays at the user namespace in all cases.
    QCOMPARE(namespaces->itemData(namespaces->count() - 1).toUInt(), uint(ns + boundOffset));
    QCOMPARE(namespaces->itemData(0).toUInt(), uint(ns));
}

void TestDataTypeDocuments::enumerationForm()
{
    ProbeEnumerationDocument document(ProbeEnumerationDocument::Add, findNode(ns0(StandardNodeIds::Enumeration)));
    const NodeDocumentForm& f = document.form();
    // The fourth page, index 3, carries the values, and its header differs between enumerations
    // and option sets.
    QCOMPARE(f.toolBox->page(3)->header()->text(), QStringLiteral("EnumValues"));
    QCOMPARE(document.ascendingButton()->text(), QStringLiteral("Ascending"));
    QCOMPARE(document.gapsButton()->text(), QStringLiteral("Gaps"));
    QVERIFY(f.childrenPage->isAncestorOf(document.maskButton()));
    // The supertype of an enumeration cannot be changed here, while the option set further down
    // leaves the field enabled because its parent decides the number of bits.
    QVERIFY(!f.parent->isEnabled());
    QVERIFY(f.isAbstract->isHidden());
    QVERIFY(!document.isModified());
    // The buttons renumber the table.
    fillValues(document.values(), {{"A", 0, {}}, {"B", 1, {}}});
    // B held 1 when it was filled in and must hold 2 after the click. Counting upwards would have
    // left it at 1, so the value shows that the mask numbering ran.
    document.maskButton()->click();
    QCOMPARE(document.values()->rowAt(1)->value(), qint64(2));
    QVERIFY(document.isModified());

    ProbeBitfieldDocument options(ProbeBitfieldDocument::Add, findNode(ns0(StandardNodeIds::UInt32)));
    QCOMPARE(options.form().toolBox->page(3)->header()->text(), QStringLiteral("OptionSetValues"));
    QVERIFY(options.form().addSubtype->isHidden());
    QVERIFY(options.form().parent->isEnabled());
    // UInt32 as the parent gives 32 bits.
    QCOMPARE(options.options()->bitCount(), 32);
}

void TestDataTypeDocuments::needsEnumValues_data()
{
    // needed is false when a plain list of names is enough, that is when the written values equal
    // their positions and none has a description.
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<bool>("needed");
    QTest::addColumn<QList<qint64>>("written");
    QTest::newRow("0, 1, 2") << QList<Row>{{"A", 0, {}}, {"B", 1, {}}, {"C", 2, {}}} << false
                             << QList<qint64>{0, 1, 2};
    // C stands at position 2 but has the value 3, which a list of names cannot express.
    QTest::newRow("0, 1, 3") << QList<Row>{{"A", 0, {}}, {"B", 1, {}}, {"C", 3, {}}} << true << QList<qint64>{0, 1, 3};
    // The values would fit, but EnumStrings has no place for a description.
    QTest::newRow("a description") << QList<Row>{{"A", 0, {}}, {"B", 1, "second"}, {"C", 2, {}}} << true
                                   << QList<qint64>{0, 1, 2};
    // The emptied row is not written: C would be EnumStrings index 1.
    QTest::newRow("emptied row") << QList<Row>{{"A", 0, {}}, {QString(), 1, {}}, {"C", 2, {}}} << true
                                 << QList<qint64>{0, 2};
    // Only the last row is dropped, so the remaining values 0 and 1 still match their positions,
    // and the 7 of the emptied row does not count.
    QTest::newRow("emptied last row") << QList<Row>{{"A", 0, {}}, {"B", 1, {}}, {QString(), 7, {}}} << false
                                      << QList<qint64>{0, 1};
}

void TestDataTypeDocuments::needsEnumValues()
{
    QFETCH(QList<Row>, rows);
    QFETCH(bool, needed);
    QFETCH(QList<qint64>, written);
    ProbeEnumerationDocument document(ProbeEnumerationDocument::Add, findNode(ns0(StandardNodeIds::Enumeration)));
    // The values as loaded, not renumbered.
    document.values()->sltGaps();
    fillValues(document.values(), rows);
    // Asked with the emptied rows still in the table, so the decision has to rest on the rows that
    // would be written.
    QCOMPARE(document.needsEnumValues(), needed);
    QList<qint64> values;
    QStringList names;
    for (const UaEnumValueType& value : document.enumValues()) {
        values.append(value.value());
        names.append(value.displayName().text());
    }
    QCOMPARE(values, written);
    QStringList strings;
    for (const UaLocalizedText& text : document.enumStrings())
        strings.append(text.text());
    // Both lists must skip the same rows and keep the same order, whichever of the two ends up
    // being written.
    QCOMPARE(strings, names);
    // The definition holds what the lists hold.
    UaDataType type;
    // The type is a local object with just a name; building the definition needs no more than
    // that.
    type.setBrowseName(UaQualifiedName(QStringLiteral("Mode"), DocumentFixture::userNamespace()));
    document.buildEnumDefinition(&type);
    auto* definition = dynamic_cast<DaEnumeration*>(type.definition());
    QVERIFY(definition);
    QCOMPARE(definition->childCount(), int(written.size()));
    for (int i = 0; i < definition->childCount(); ++i) {
        // Cast because QCOMPARE wants the same type on both sides.
        QCOMPARE(qint64(definition->child(i)->value()), written.at(i));
        QCOMPARE(definition->child(i)->name(), names.at(i));
    }
}

void TestDataTypeDocuments::enumerationWriters()
{
    ProbeEnumerationDocument document(ProbeEnumerationDocument::Add, findNode(ns0(StandardNodeIds::Enumeration)));
    // One name is a reserved word in C++ and the other row has a description, so both special
    // cases go through the writers at once.
    fillValues(document.values(), {{"class", 0, {}}, {"Open", 1, "opened"}});
    UaDataType* type = DataTypeFixture::dataType(user(9500), QStringLiteral("ValveMode"),
                                                 ns0(StandardNodeIds::Enumeration));
    document.buildEnumDefinition(type);
    auto* definition = dynamic_cast<DaEnumeration*>(type->definition());
    QVERIFY(definition);
    QCOMPARE(definition->name().name(), QStringLiteral("ValveMode"));
    // The reserved word is repaired in the definition only.
    QVERIFY(definition->child(0)->symbolicName() != QStringLiteral("class"));
    // The visible name stays as typed. The row in the table is unchanged as well, so the repair
    // was made on the definition's own entry and not on the model's.
    QCOMPARE(definition->child(0)->name(), QStringLiteral("class"));
    QCOMPARE(document.values()->rowAt(0)->symbolicName(), QStringLiteral("class"));
    QCOMPARE(definition->child(1)->description().text(), QStringLiteral("opened"));
    // Built again, the old definition goes.
    document.buildEnumDefinition(type);
    // Two entries and not four: the second build replaces the first and does not add to it.
    QCOMPARE(type->definition()->childCount(), 2);

    document.createEnumValuesProperty(type, document.enumValues());
    // Found by its standard BrowseName in namespace 0, although the node itself must lie in the
    // namespace of the type.
    RoDidiNode* property = type->property(UaQualifiedName(QStringLiteral("EnumValues"), 0)).data();
    QVERIFY(property);
    QCOMPARE(property->nodeId().namespaceIndex(), DocumentFixture::userNamespace());
    QCOMPARE(property->dataType(), ns0(StandardNodeIds::EnumValueType));
    // A one-dimensional array whose only dimension is the number of values, here 2.
    QCOMPARE(property->valueRank(), 1);
    QCOMPARE(property->arrayDimensions(), QList<quint32>{2});
    // 1 is the CurrentRead bit alone, so clients can read the property but not write it.
    QCOMPARE(int(property->accessLevel()), 1);
    QCOMPARE(property->typeDefinitionId(), ns0(StandardNodeIds::PropertyType));
    QCOMPARE(property->modellingRuleId(), ns0(StandardNodeIds::ModellingRule_Mandatory));
    // The cast to the base class gives QCOMPARE the same pointer type on both sides.
    QCOMPARE(property->modelParent().data(), static_cast<RoDidiNode*>(type));
    QCOMPARE(property->value().toEnumValueTypeArray().size(), 2);

    document.createEnumStringsProperty(type, document.enumStrings());
    RoDidiNode* strings = type->property(UaQualifiedName(QStringLiteral("EnumStrings"), 0)).data();
    QVERIFY(strings);
    QCOMPARE(strings->dataType(), ns0(StandardNodeIds::LocalizedText));
    QCOMPARE(strings->displayName().text(), QStringLiteral("EnumStrings"));
}

void TestDataTypeDocuments::enumerationIcons()
{
    ProbeEnumerationDocument document(ProbeEnumerationDocument::Add, findNode(ns0(StandardNodeIds::Enumeration)));
    EnumeratedDataTypeModel* model = document.values();
    fillValues(model, {{"A", 0, {}}, {"B", 1, {}}});
    // Row 2 is the empty one that the table keeps at its end; giving it a value does not make it a
    // named entry.
    model->rowAt(2)->setValue(2);
    // Cleared so that the flag checked next can only come from a click.
    model->setModified(false);
    const QModelIndex trailing = model->index(2, 7, model->rootIndex());
    // Through the view, as a click reaches the document.
    emit document.form().childrenView->clicked(trailing);
    // Column 7 deletes a row, but not the trailing one: the count stays at 3 and the document
    // stays unmodified.
    QCOMPARE(model->childCount(), 3);
    QVERIFY(!document.isModified());
    emit document.form().childrenView->clicked(model->index(0, 5, model->rootIndex()));
    // Column 5 moves the row down, so A and B have changed places.
    QCOMPARE(model->rowAt(0)->name(), QStringLiteral("B"));
    QVERIFY(document.isModified());
    model->setModified(false);
    document.sltClicked(model->index(1, 6, model->rootIndex()));
    QCOMPARE(model->childCount(), 4);
    // Column 6 on A, now at row 1, puts a new row right below it with a name derived from A, which
    // raises the count from 3 to 4.
    QCOMPARE(model->rowAt(2)->name(), QStringLiteral("A2"));
    document.sltClicked(model->index(0, 7, model->rootIndex()));
    // Deleting B at row 0 lets A move up to the front.
    QCOMPARE(model->rowAt(0)->name(), QStringLiteral("A"));
    QVERIFY(document.isModified());
}

void TestDataTypeDocuments::noEnumValues()
{
    ProbeEnumerationDocument document(ProbeEnumerationDocument::Add, findNode(ns0(StandardNodeIds::Enumeration)));
    // The row has a value but no name, so it does not count as an enumeration value.
    fillValues(document.values(), {{QString(), 0, {}}});
    QVERIFY(!document.hasEnumValues());
    AskRecorder ask;
    QVERIFY(!document.validate());
    // Exactly one question, and a critical one: validation stops at the missing values and asks
    // nothing else.
    QCOMPARE(ask.asked.size(), 1);
    QCOMPARE(ask.asked.first().kind, QuestionKind::Critical);
    QCOMPARE(ask.asked.first().title, QStringLiteral("Enumeration without enum values"));
    QCOMPARE(ask.asked.first().text,
             QStringLiteral("No enum values are defined. Enumerations without enum values are not supported"));
}

void TestDataTypeDocuments::bitWidths_data()
{
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<int>("width");
    QTest::newRow("SByte") << ns0(StandardNodeIds::SByte) << 8;
    QTest::newRow("Byte") << ns0(StandardNodeIds::Byte) << 8;
    QTest::newRow("Int16") << ns0(StandardNodeIds::Int16) << 16;
    QTest::newRow("UInt16") << ns0(StandardNodeIds::UInt16) << 16;
    QTest::newRow("Int32") << ns0(StandardNodeIds::Int32) << 32;
    QTest::newRow("UInt32") << ns0(StandardNodeIds::UInt32) << 32;
    QTest::newRow("Int64") << ns0(StandardNodeIds::Int64) << 64;
    QTest::newRow("UInt64") << ns0(StandardNodeIds::UInt64) << 64;
    // A DataType that is no integer has no bits to name and gives -1.
    QTest::newRow("Double") << ns0(StandardNodeIds::Double) << -1;
    // The number is that of UInt16, but in namespace 1 it belongs to some other node, so the
    // namespace has to be compared too.
    QTest::newRow("outside namespace 0") << UaNodeId(quint32(StandardNodeIds::UInt16), 1) << -1;
}

void TestDataTypeDocuments::bitWidths()
{
    QFETCH(UaNodeId, type);
    QFETCH(int, width);
    // The function is static, so no document is needed to ask it.
    QCOMPARE(AbstractBitfieldDocument::bitWidthOfDataType(type), width);
}

void TestDataTypeDocuments::optionSetFollowsItsSupertype()
{
    ProbeBitfieldDocument document(ProbeBitfieldDocument::Add, findNode(ns0(StandardNodeIds::Byte)));
    OptionSetModel* model = document.options();
    QCOMPARE(model->bitCount(), 8);
    RoDidiNode* uint16 = findNode(ns0(StandardNodeIds::UInt16));
    // The slot receives the old parent and then the new one; the width follows the new one, from 8
    // to 16.
    document.sltParentChanged(findNode(ns0(StandardNodeIds::Byte)), uint16);
    QCOMPARE(model->bitCount(), 16);
    UaDataType* own = DataTypeFixture::dataType(user(9600), QStringLiteral("Flags16"), uint16->nodeId());
    document.sltParentChanged(uint16, own);
    // Flags16 is derived from UInt16, yet the width becomes -1: only the parent's own id is looked
    // at and not the types above it.
    QCOMPARE(model->bitCount(), -1);
    // The same parent again leaves the model alone.
    model->setBitCount(8);
    // 8 was set by hand as a marker. Reacting to this call would turn it into -1 again, so a count
    // of 8 proves that an unchanged parent is ignored.
    document.sltParentChanged(own, own);
    QCOMPARE(model->bitCount(), 8);
}

void TestDataTypeDocuments::optionNamesAndDefinition()
{
    ProbeBitfieldDocument document(ProbeBitfieldDocument::Add, findNode(ns0(StandardNodeIds::UInt32)));
    // The values are bit numbers here, and the nameless row in the middle is left out of the names
    // and of the definition.
    fillValues(document.options(), {{"Open", 0, {}}, {QString(), 1, {}}, {"Closed", 2, {}}});
    QStringList names;
    for (const UaLocalizedText& name : document.optionNames())
        names.append(name.text());
    QCOMPARE(names, (QStringList{"Open", "Closed"}));
    UaDataType* type = DataTypeFixture::dataType(user(9700), QStringLiteral("ValveFlags"), ns0(StandardNodeIds::UInt32));
    document.buildOptionSetDefinition(type);
    auto* definition = dynamic_cast<DaEnumeration*>(type->definition());
    QVERIFY(definition);
    QCOMPARE(definition->childCount(), 2);
    QCOMPARE(definition->child(1)->name(), QStringLiteral("Closed"));
    // Closed is the second entry of the definition but keeps bit 2; leaving out the row before it
    // does not shift the bits.
    QCOMPARE(definition->child(1)->value(), 2);
    // Numbering from the bits 0, 1, 2, ...
    document.options()->rowAt(2)->setValue(9);
    document.numberOptionsAscending();
    // The 9 set before makes the renumbering visible. Row 2 gets bit 2 and not 1, so the nameless
    // row between still takes up a number.
    QCOMPARE(document.options()->rowAt(2)->value(), qint64(2));
}

QUORVELLE_TEST_MAIN(TestDataTypeDocuments)
#include "tst_datatypedocuments.moc"
