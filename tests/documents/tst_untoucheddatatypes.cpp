/*
 * Loads the enumerations and structures of four published models into their editing tables, walks
 * the cells without changing them and checks that nothing differs afterwards. The data slots
 * collect the types from the loaded namespaces, so each type becomes a run of its own. A run fills
 * the table from the type's definition, takes a snapshot, opens and leaves the editable cells and
 * compares. Enumerations are additionally turned back into what would be written. The last test
 * drops real edits and then compares the export with the one taken at the start, which covers the
 * preceding tests too.
 */
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "documents/enumerateddatatypemodel.h"
#include "documents/structuredtypemodel.h"
#include "views/abstractnodedelegate.h"

#include "addressspacecomparison.h"
#include "documentfixture.h"
#include "formats/nodeset/shippedmodels.h"
#include "probedatatypedocuments.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using DocumentFixture::ns0;

namespace {

// A detached copy of what a row shows. Rows are changed in place, so comparing pointers to them
// would prove nothing.
struct Value
{
    QString name;
    QString symbolicName;
    qint64 value;
    QString description;
    bool operator==(const Value& other) const
    {
        return name == other.name && symbolicName == other.symbolicName && value == other.value
               && description == other.description;
    }
};

QList<Value> tableValues(const EnumeratedDataTypeModel& model)
{
    QList<Value> values;
    for (const EnumeratedDataTypeModelNode* row : model.rows()) {
        // The trailing row has no name and is no value of the enumeration, so it stays out of the
        // snapshot.
        if (!row->name().isEmpty())
            values.append({row->name(), row->symbolicName(), row->value(), row->description().text()});
    }
    return values;
}

// One line of text per row, so that a failed comparison shows the differing field in readable
// form. A scalar, mandatory field Speed without dimensions or description reads
// Speed|Speed|type|0|0||0|. The trailing row is included, which means that a row added by accident
// is noticed as well.
QStringList fieldTexts(const StructuredTypeModel& model)
{
    QStringList texts;
    for (const StructuredTypeModelNode* row : model.rows()) {
        QStringList dimensions;
        for (quint32 d : row->arrayDimensions())
            dimensions.append(QString::number(d));
        texts.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(row->fieldName(), row->symbolicName(), row->dataType().toString())
                         .arg(row->isArray())
                         .arg(row->isOptional())
                         .arg(dimensions.join(QLatin1Char(',')))
                         .arg(row->maxStringLength())
                         .arg(row->description()));
    }
    return texts;
}

// Every cell of every row opened in its editor and left, as a user who
// walks the table with the keyboard: nothing may change.
void lookAtEveryCell(AbstractNodeDocumentModel& model)
{
    QTreeView view;
    view.setModel(&model);
    // The rows hang below the model's root index and not below an invalid one, so view, column
    // count and cell index all have to use it.
    view.setRootIndex(model.rootIndex());
    ChildDelegate delegate(true, &view);
    const int columns = model.columnCount(model.rootIndex());
    // The count is read again on each pass, so a row that an editor adds by mistake is visited
    // too.
    for (int r = 0; r < model.childCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model.index(r, c, model.rootIndex());
            // A user cannot open a locked cell, so it is left out; storing into it would test
            // something that the table does not offer.
            if (!model.flags(index).testFlag(Qt::ItemIsEditable))
                continue;
            QWidget* editor = delegate.createEditor(view.viewport(), QStyleOptionViewItem(), index);
            if (!editor)
                continue;
            delegate.setEditorData(editor, index);
            delegate.setModelData(editor, &model, index);
            delete editor;
        }
    }
}

// The numbering a loaded enumeration is shown in: EnumStrings count up,
// EnumValues 1, 2, 4, ... are a mask, anything else keeps its gaps.
void chooseNumbering(EnumeratedDataTypeModel& model, bool fromEnumStrings)
{
    // EnumStrings carry texts without numbers, so their position is their value and the values
    // need not be looked at.
    if (fromEnumStrings) {
        model.sltAscending();
        return;
    }
    // The value expected next for a mask. The values 1, 2, 4 match it at each step; with 1, 2, 3
    // the third is compared with 4 and the enumeration is shown with gaps. One that starts at 0
    // fails at the first row.
    qint64 bit = 1;
    bool mask = true;
    for (const EnumeratedDataTypeModelNode* row : model.rows()) {
        // Stops at the trailing row, whose proposed value would otherwise decide whether the list
        // is a mask.
        if (row->name().isEmpty())
            break;
        mask = mask && row->value() == bit;
        // Shifted as unsigned because the step from bit 62 to bit 63 would overflow a signed
        // value. Beyond 64 values the bit becomes 0.
        bit = qint64(quint64(bit) << 1);
    }
    if (mask) {
        model.sltMask();
        return;
    }
    model.sltGaps();
    model.refreshTrailingValue();
}

} // namespace

// Looking is not editing: every enumeration, option set and structure of DI,
// Machinery, PackML and Robotics loaded into its table and every editable cell opened and
// left keeps every value; what the enumeration base would write from the
// rows (EnumStrings or EnumValues, and the definition) is what the model
// holds; and the NodeSet export stays byte-identical.
class TestUntouchedDataTypes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void enumerations_data();
    void enumerations();
    void structures_data();
    void structures();
    void exportUnchanged();

private:
    QByteArray exportModels();
    // Filled in initTestCase, which Qt Test runs before the data slots; these build their rows
    // from this list.
    QList<quint16> m_namespaces;
    QByteArray m_before;
    QTemporaryDir m_folder;
};

void TestUntouchedDataTypes::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    m_namespaces = {DocumentFixture::diNamespace()};
    // Machinery declares no DataType of its own; PackML and Robotics add
    // enumerations and structures of their own kinds.
    for (const char* file : {"Machinery/Opc.Ua.Machinery.NodeSet2.xml", "PackML/Opc.Ua.PackML.NodeSet2.xml",
                             "Robotics/Opc.Ua.Robotics.NodeSet2.xml"}) {
        QString uri;
        QVERIFY(importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets/") + QLatin1String(file), &uri));
        m_namespaces.append(quint16(namespaceIndex(uri)));
    }
    QVERIFY(m_folder.isValid());
    // The reference for the last test, taken once the imports are done and before a table is
    // opened.
    m_before = exportModels();
}

void TestUntouchedDataTypes::cleanupTestCase()
{
    DocumentFixture::unload();
}

QByteArray TestUntouchedDataTypes::exportModels()
{
    QStringList uris;
    for (quint16 ns : m_namespaces)
        uris.append(namespaceUri(ns));
    return exportedNodeSets(m_folder.path(), uris);
}

void TestUntouchedDataTypes::enumerations_data()
{
    QTest::addColumn<UaNodeId>("id");
    int count = 0;
    for (quint16 ns : m_namespaces) {
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            // Both casts filter: nodes that are no DataType give null, and so do DataTypes whose
            // definition is missing or is a structure.
            const auto* type = dynamic_cast<const UaDataType*>(node);
            if (type && dynamic_cast<const DaEnumeration*>(type->definition())) {
                // The browse name is just the label of the run. The node id carries the namespace
                // and is what the test looks the type up by.
                QTest::newRow(qPrintable(type->browseName().name())) << type->nodeId();
                ++count;
            }
        }
    }
    // Without a lower bound, a load that yields no types would leave the test with nothing to
    // check and no failure.
    QVERIFY(count >= 3);
}

void TestUntouchedDataTypes::enumerations()
{
    QFETCH(UaNodeId, id);
    auto* type = dynamic_cast<UaDataType*>(findNode(id));
    QVERIFY(type);
    const auto* definition = dynamic_cast<const DaEnumeration*>(type->definition());
    // Types derived from UInt32 or Byte are counted as option sets too. They skip the comparison
    // with EnumStrings and EnumValues below, but their definition is still rebuilt and compared.
    const bool optionSet = type->isOptionSet() || type->isSubtypeOf(ns0(StandardNodeIds::UInt32), false)
                           || type->isSubtypeOf(ns0(StandardNodeIds::Byte), false);
    // Either property may be absent, and its pointer is then null. The code below uses the two as
    // conditions for where descriptions come from and which form would be written.
    const QPointer<RoDidiNode> strings = type->property(UaQualifiedName(QStringLiteral("EnumStrings"), 0));
    const QPointer<RoDidiNode> values = type->property(UaQualifiedName(QStringLiteral("EnumValues"), 0));

    ProbeEnumerationDocument document(ProbeEnumerationDocument::Modify, type);
    EnumeratedDataTypeModel* model = document.values();
    // Descriptions come with the values they are written with: EnumValues
    // have them, EnumStrings have none, the definition alone has its own.
    const QList<UaEnumValueType> heldValues =
        values ? values->value().toEnumValueTypeArray() : QList<UaEnumValueType>();
    // Names and numbers come from the definition, and position -1 puts each row before the
    // trailing one, so the order of the definition is kept.
    for (int i = 0; i < definition->childCount(); ++i) {
        const DaEnumValue* value = definition->child(i);
        auto* row = new EnumeratedDataTypeModelNode(value->name(), value->value());
        row->setSymbolicName(value->symbolicName());
        // The held values are matched by position. If the definition has more entries than
        // EnumValues, the surplus rows get an empty description instead of reading past the end of
        // the list.
        if (values)
            row->setDescription(i < heldValues.size() ? heldValues.at(i).description() : UaLocalizedText());
        else if (!strings)
            row->setDescription(value->description());
        model->insertRootChild(row, -1);
    }
    // If a type has both properties, EnumValues decide, since they are the ones that state
    // numbers.
    chooseNumbering(*model, strings && !values);
    // Taken after the numbering is chosen, so the snapshot holds what the table shows. A number
    // altered by that choice is caught further down, where the rebuilt values are compared with
    // the definition.
    const QList<Value> loaded = tableValues(*model);
    model->setModified(false);
    lookAtEveryCell(*model);
    QCOMPARE(tableValues(*model), loaded);
    QVERIFY(!model->isModified());

    // What would be written agrees with what the model holds.
    if (!optionSet && (strings || values)) {
        // The form is worked out from the rows alone and must match the property that the type
        // has. Otherwise an untouched OK would swap EnumStrings for EnumValues or the reverse.
        QCOMPARE(document.needsEnumValues(), bool(values));
        if (values) {
            const QList<UaEnumValueType> held = values->value().toEnumValueTypeArray();
            const QList<UaEnumValueType> written = document.enumValues();
            // Sizes first: QCOMPARE leaves the function on a mismatch, so the loop cannot index
            // past the shorter list.
            QCOMPARE(written.size(), held.size());
            for (qsizetype i = 0; i < held.size(); ++i) {
                QCOMPARE(written.at(i).value(), held.at(i).value());
                QCOMPARE(written.at(i).displayName().text(), held.at(i).displayName().text());
            }
        } else {
            const QList<UaLocalizedText> held = strings->value().localizedTexts();
            const QList<UaLocalizedText> written = document.enumStrings();
            QCOMPARE(written.size(), held.size());
            for (qsizetype i = 0; i < held.size(); ++i)
                QCOMPARE(written.at(i).text(), held.at(i).text());
        }
    }
    // The definition is built into a separate DataType that lives just for this run, so the loaded
    // type stays as it is for the export check.
    UaDataType scratch;
    scratch.setBrowseName(type->browseName());
    document.buildEnumDefinition(&scratch);
    const auto* rebuilt = dynamic_cast<const DaEnumeration*>(scratch.definition());
    QVERIFY(rebuilt);
    // Compared by position, so a changed order fails just like a changed name or number.
    QCOMPARE(rebuilt->childCount(), definition->childCount());
    for (int i = 0; i < definition->childCount(); ++i) {
        QCOMPARE(rebuilt->child(i)->name(), definition->child(i)->name());
        QCOMPARE(rebuilt->child(i)->value(), definition->child(i)->value());
        QCOMPARE(rebuilt->child(i)->symbolicName(), definition->child(i)->symbolicName());
    }
}

void TestUntouchedDataTypes::structures_data()
{
    QTest::addColumn<UaNodeId>("id");
    int count = 0;
    for (quint16 ns : m_namespaces) {
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            const auto* type = dynamic_cast<const UaDataType*>(node);
            if (type && dynamic_cast<const DaStructure*>(type->definition())) {
                QTest::newRow(qPrintable(type->browseName().name())) << type->nodeId();
                ++count;
            }
        }
    }
    // The counterpart of the bound for enumerations: too few structures point to models that were
    // not loaded as intended.
    QVERIFY(count > 3);
}

void TestUntouchedDataTypes::structures()
{
    QFETCH(UaNodeId, id);
    auto* type = dynamic_cast<UaDataType*>(findNode(id));
    QVERIFY(type);
    const auto* definition = dynamic_cast<const DaStructure*>(type->definition());
    // The model takes the namespace of the type itself. With a lower one, the table refuses field
    // types from that namespace.
    StructuredTypeModel model(id.namespaceIndex());
    for (int i = 0; i < definition->childCount(); ++i) {
        const DaField* field = definition->child(i);
        auto* row = new StructuredTypeModelNode(id.namespaceIndex());
        row->setFieldName(field->name());
        row->setSymbolicName(field->symbolicName());
        row->setDataType(field->dataTypeId());
        // A ValueRank of -1 is a scalar in OPC UA; any other rank is shown as an array.
        row->setArray(field->valueRank() != -1);
        row->setOptional(field->isOptional());
        // Set after the array flag and the data type, as dimensions and string length depend on
        // those in this table and the field's own values have to be the last ones written.
        row->setArrayDimensions(field->arrayDimensions());
        row->setMaxStringLength(field->maxStringLength());
        row->setDescription(field->description().text());
        model.insertRootChild(row, -1);
    }
    // Opens the readable and writeable cells to the walk as well. The snapshot does not contain
    // these two, so a change there shows up through the modified flag.
    model.setReadWriteColumns(true);
    const QStringList loaded = fieldTexts(model);
    model.setModified(false);
    lookAtEveryCell(model);
    QCOMPARE(fieldTexts(model), loaded);
    QVERIFY(!model.isModified());
    // A published structure never holds itself.
    QVERIFY(!model.hasRecursiveField(id));
}

// Declared last and therefore run last, so the final comparison also covers what the earlier tests
// did to the loaded models.
void TestUntouchedDataTypes::exportUnchanged()
{
    // Edits in a table that the user then drops reach nothing either.
    for (RoDidiNode* node : plainNamespaceNodes(DocumentFixture::diNamespace())) {
        auto* type = dynamic_cast<UaDataType*>(node);
        const auto* definition = type ? dynamic_cast<const DaEnumeration*>(type->definition()) : nullptr;
        if (!definition)
            continue;
        ProbeEnumerationDocument document(ProbeEnumerationDocument::Modify, type);
        EnumeratedDataTypeModel* model = document.values();
        // The position serves as the number here, not the value from the definition; the rows are
        // thrown away, so they need not be faithful.
        for (int i = 0; i < definition->childCount(); ++i)
            model->insertRootChild(new EnumeratedDataTypeModelNode(definition->child(i)->name(), i), -1);
        model->rowAt(0)->setName(QStringLiteral("Renamed"));
        model->sltMask();
        model->removeValueRow(model->index(0, 7, model->rootIndex()));
        // Makes sure there is something to drop, because discarding an unmodified document would
        // prove nothing.
        QVERIFY(document.isModified());
        document.discard();
    }
    // Covers the namespaces of all loaded models, although the loop above edits DI types alone.
    QCOMPARE(exportModels(), m_before);
}

QUORVELLE_TEST_MAIN(TestUntouchedDataTypes)
#include "tst_untoucheddatatypes.moc"
