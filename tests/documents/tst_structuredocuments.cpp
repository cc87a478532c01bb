/*
 * Builds structures and unions through the Add document, opens them in the Modify document, and
 * checks definitions, encodings, announcements and stored values. Many tests make their input with
 * addStructure, fill the table with addFields and press a button, then read the address space and
 * the DocumentSignals log. One address space with the user model, PackML and two more namespaces
 * serves the tests, and nodes stay from one to the next, so names carry serial numbers. Order
 * matters: dictionariesCreated needs a namespace without structures, and the last test replaces
 * the address space by its own export.
 */
#include "core/model/datatypeencodings.h"
#include "core/model/datatypehelpers.h"
#include "core/model/typedictionary.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/structurefieldchanges.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/daunionfield.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"
#include "documents/addstructuredocument.h"
#include "documents/documentslayer.h"
#include "documents/modifystructuredocument.h"
#include "documents/structuredtypemodel.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"
#include "views/abstractnodedelegate.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentfixture.h"
#include "modelqueries.h"
#include "documentsignals.h"
#include "formats/nodeset/shippedmodels.h"
#include "testmain.h"
#include "tracecapture.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

const UaNodeId HasComponent(StandardNodeIds::HasComponent, 0);

// One row of the field table. The tests fill it by position, so the order of the members counts:
// name, DataType, optional, array, readable, writeable. A name alone gives a mandatory scalar
// Double that is neither readable nor writeable.
struct FieldRow
{
    QString name;
    UaNodeId dataType = UaNodeId(StandardNodeIds::Double, 0);
    bool optional = false;
    bool array = false;
    bool readable = false;
    bool writeable = false;
};

// Rows as the user appends them: before the trailing row, the table then
// marked modified.
void addFields(AbstractStructuredDataTypeDocument& document, const QList<FieldRow>& fields)
{
    // A new row takes the model's namespace as it is at this moment, so tests that choose another
    // namespace for a new type do it before they add fields.
    StructuredTypeModel* model = document.fieldModel();
    for (const FieldRow& field : fields) {
        auto* row = new StructuredTypeModelNode(model->namespaceIndex());
        row->setFieldName(field.name);
        row->setDataType(field.dataType);
        row->setOptional(field.optional);
        row->setArray(field.array);
        row->setReadable(field.readable);
        row->setWriteable(field.writeable);
        model->insertRootChild(row, -1);
    }
    // Set by hand because the rows bypass the view's editors; OK on a document that counts as
    // unedited changes nothing, as untouched shows.
    model->setModified(true);
}

// A field name typed into the DisplayName cell of the row, through the
// table's own editor, as the view stores it.
void typeFieldName(AbstractNodeDocument& document, int row, const QString& name)
{
    // Follows the calls a view makes for one edit: create the editor, load the cell into it,
    // change the text, write it back with setModelData. A failed QVERIFY here returns from this
    // helper, while the calling test goes on.
    QTreeView* view = document.form().childrenView;
    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
    ChildDelegate* delegate = document.form().childrenDelegate;
    QWidget* editor = delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    QVERIFY(line);
    delegate->setEditorData(editor, index);
    // setEditorData has put the old name in the line; selecting it makes the new text replace it,
    // so Weight becomes 3DPosition and not Weight3DPosition.
    line->selectAll();
    // Key events carry ASCII only; other letters come as an input method
    // gives them.
    bool ascii = true;
    // One letter outside ASCII, such as U+00F6, sends the whole name through insert; Amount_kg2 is
    // ASCII throughout and is typed key by key.
    for (QChar c : name)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(line, name);
    else
        line->insert(name);
    delegate->setModelData(editor, view->model(), index);
    delete editor;
}

void typeName(AbstractNodeDocument& document, const QString& name)
{
    QTest::keyClicks(document.form().name, name);
}

void typeDescription(AbstractNodeDocument& document, const QString& text)
{
    QTest::keyClicks(document.form().description->textEdit(), text);
}

// The user picks another supertype in the Parent field.
void pickParent(AbstractNodeDocument& document, RoDidiNode* oldParent, RoDidiNode* newParent)
{
    // The caller passes the old parent for the second signal, because by then setParentNode has
    // already replaced it in the field.
    document.form().parent->setParentNode(newParent);
    emit document.form().parent->parentChanged();
    emit document.form().parent->parentChanged(oldParent, newParent);
}

QList<RoDidiNode*> targetsOf(RoDidiNode* node, const UaNodeId& referenceType)
{
    QList<RoDidiNode*> result;
    // A node also lists references that end at it, such as the one from its supertype; the source
    // test keeps the outgoing ones. A reference that has been deleted leaves a null QPointer and
    // is skipped.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node && reference->referenceTypeId() == referenceType)
            result.append(reference->target().data());
    }
    return result;
}

DaStructure* definitionOf(RoDidiNode* node)
{
    // Gives null for a node that is no DataType and for a DataType whose definition is no
    // structure. A union passes too: addKinds gets its DaUnion out of this result.
    UaDataType* type = asDataType(node);
    return type ? dynamic_cast<DaStructure*>(type->definition()) : nullptr;
}

QStringList fieldNames(RoDidiNode* node)
{
    // Lists the type's own fields in the order of the definition. Inherited ones are not in it, so
    // supertypeChange still expects just "own" below a base with a field. A type without a
    // structure definition gives an empty list.
    QStringList names;
    if (const DaStructure* definition = definitionOf(node)) {
        for (int i = 0; i < definition->childCount(); ++i)
            names.append(definition->child(i)->name());
    }
    return names;
}

QList<quint16> modifiedNamespaces()
{
    QList<quint16> result;
    for (int ns = 0; ns < int(namespaceCount()); ++ns) {
        if (ModifiedNamespaces::instance()->isModified(quint16(ns)))
            result.append(quint16(ns));
    }
    return result;
}

RoDidiNode* variableOf(quint32 id, const QString& name, const UaNodeId& dataType, const UaValue& value)
{
    // The tests pass the plain text "old" as value, which is no body of a structure; a later check
    // for an ExtensionObject can then tell a reset value from the untouched one.
    RoDidiNode* variable = TreeFixture::node(RoDidiNode::Variable, user(id), name);
    variable->setDataType(dataType);
    variable->setValue(value);
    variable->setTypeDefinitionId(ns0(StandardNodeIds::BaseDataVariableType));
    return variable;
}

// A structure made through the Add document, with its encodings.
RoDidiNode* addStructure(const QString& name, const QList<FieldRow>& fields,
                         const UaNodeId& supertype = UaNodeId(StandardNodeIds::Structure, 0), bool variableType = false)
{
    AddStructureDocument document(findNode(supertype));
    DocumentSignals signalLog(&document);
    typeName(document, name);
    addFields(document, fields);
    // click() does nothing on a disabled button, so asking for a VariableType has no effect where
    // the document does not offer one.
    if (variableType)
        document.form().addVariableType->click();
    document.form().ok->click();
    // Null means that OK did not go through. Otherwise last is the node announced last: the
    // companion VariableType is announced before the DataType, so the DataType is returned with or
    // without one.
    return signalLog.log.contains(QStringLiteral("ok")) ? signalLog.last.data() : nullptr;
}

bool isStructureValue(const UaValue& value)
{
    return !value.isNull() && value.valueType() == UaValue::ExtensionObject;
}

} // namespace

// The structure documents: what a new structure or union is made of (the
// definition, encodings, dictionaries, companion VariableType), the checks
// of fields and names, and the Modify document's effects on the values of
// the type and of the structures that embed it, its moves and its refusals;
// an untouched document changes nothing.
class TestStructureDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void addKinds_data();
    void addKinds();
    void optionalFieldLimit_data();
    void optionalFieldLimit();
    void variableTypeNames_data();
    void variableTypeNames();
    void variableTypeWithOneComponent();
    void variableTypeBoxFollowsParent();
    void dictionariesCreated();
    void addRefusals();
    void addSubtypeOpensNext();
    void namespaceFollowsFieldTypes();

    void untouched_data();
    void untouched();
    void realStructuresUntouched();
    void recursiveField_data();
    void recursiveField();
    void fieldChangeResetsValues();
    void supertypeChange_data();
    void supertypeChange();
    void namespaceMove();
    void modifyRefusals_data();
    void modifyRefusals();
    void fieldNamesAreXmlNames_data();
    void fieldNamesAreXmlNames();
    void variableTypeUnchecked();
    void lockedReadOnly();
    void badInputSurvives();
    void factoryMakesThem();
    // Last: it reloads the address space from the export.
    void exportValidatesAndReimportsEqual();

private:
    // The next two indices above the loaded models, taken in initTestCase. Both lie above the user
    // namespace, which namespaceMove and namespaceFollowsFieldTypes rely on.
    quint16 m_upper = 0;
    quint16 m_plain = 0;
    quint16 m_packMl = 0;
    // Receives the exported files; QTemporaryDir removes the folder when the test object is
    // destroyed.
    QTemporaryDir m_folder;
};

void TestStructureDocuments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(m_folder.isValid());
    QVERIFY(DocumentFixture::load(true));
    QString uri;
    QVERIFY(importModelFile(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets/PackML/Opc.Ua.PackML.NodeSet2.xml"), &uri));
    m_packMl = quint16(namespaceIndex(uri));
    const quint16 ns = DocumentFixture::userNamespace();
    // Read after PackML is imported, so the index is the next free one: with five namespaces
    // loaded m_upper is 5 and m_plain 6. Read earlier, it would be the index that PackML then
    // takes.
    m_upper = quint16(namespaceCount());
    m_plain = quint16(m_upper + 1);
    TreeFixture::ensureNamespace(m_plain);
    ModelContentInformation* content = ModelContentInformation::instance();
    // The user model keeps dictionaries and JSON; the one above only
    // dictionaries; the highest neither.
    content->setHasDictionary(ns, true);
    content->setHasJsonEncoding(ns, true);
    content->setHasDictionary(m_upper, true);
    content->setHasJsonEncoding(m_upper, false);
    content->setHasDictionary(m_plain, false);
    content->setHasJsonEncoding(m_plain, false);
    // The user model has its dictionaries already; the one above gets them
    // from its first structure.
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    // With the dictionaries in place, adding a structure to the user model announces just the type
    // and ok; dictionariesCreated shows two more entries where they are still missing.
    createTypeDictionary(ns, binary, xml);
    QVERIFY(binary && xml);
}

void TestStructureDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestStructureDocuments::init()
{
    UserSettingsFile::write(QByteArray());
    // initTestCase and earlier rows leave marks behind; taking them here lets a row ask which
    // namespaces it marked itself.
    ModifiedNamespaces::instance()->takeModified();
}

void TestStructureDocuments::addKinds_data()
{
    QTest::addColumn<quint32>("supertype");
    QTest::addColumn<bool>("isUnion");
    QTest::newRow("structure below Structure") << quint32(StandardNodeIds::Structure) << false;
    QTest::newRow("union below Union") << quint32(StandardNodeIds::Union) << true;
}

void TestStructureDocuments::addKinds()
{
    QFETCH(quint32, supertype);
    QFETCH(bool, isUnion);
    static int serial = 0;
    const QString name = QStringLiteral("Kind%1").arg(++serial);
    RoDidiNode* super = findNode(ns0(supertype));
    AddStructureDocument document(super);
    // The supertype decides the kind. The box shows it and is disabled, so the kind cannot be set
    // against the supertype.
    QCOMPARE(document.form().isUnion->isChecked(), isUnion);
    QVERIFY(!document.form().isUnion->isEnabled());
    QCOMPARE(document.form().addVariableType->isHidden(), isUnion);
    // Column 8 is Readable, as variableTypeWithOneComponent reads from its header. A union hides
    // the three columns, and a hidden column reports width 0, so the 60 pixels are checked for
    // structures alone.
    for (int column : {5, 8, 9}) {
        QCOMPARE(document.form().childrenView->isColumnHidden(column), isUnion);
        if (!isUnion)
            QCOMPARE(document.form().childrenView->columnWidth(column), 60);
    }
    // Below Structure a structure needs a field (or IsAbstract).
    QVERIFY(!document.form().ok->isEnabled());
    DocumentSignals signalLog(&document);
    typeName(document, name);
    // The second name is no symbolic name, yet an XML name.
    addFields(document, {{QStringLiteral("x")}, {QStringLiteral("max-speed"), ns0(StandardNodeIds::String)}});
    QVERIFY(document.form().ok->isEnabled());
    document.form().ok->click();
    QCOMPARE(signalLog.log, QStringList({"dataTypeAdded:" + name, QStringLiteral("ok")}));

    RoDidiNode* added = signalLog.last;
    QVERIFY(added);
    QCOMPARE(ModelQueries::supertypes(added), QList<RoDidiNode*>{super});
    DaStructure* definition = definitionOf(added);
    QVERIFY(definition);
    QCOMPARE(definition->definitionType(), isUnion ? int(DaAbstractEncoding::Union) : int(DaAbstractEncoding::Structure));
    // Comparing the outcome of the cast with isUnion checks both directions: a union must have a
    // DaUnion and a structure must not. The loop below does the same for the fields.
    QCOMPARE(dynamic_cast<DaUnion*>(definition) != nullptr, isUnion);
    QCOMPARE(fieldNames(added), QStringList({"x", "max-speed"}));
    for (int i = 0; i < definition->childCount(); ++i)
        QCOMPARE(dynamic_cast<DaUnionField*>(definition->child(i)) != nullptr, isUnion);
    // The table keeps the typed name; the definition's symbolic name is valid.
    QVERIFY(definition->child(1)->symbolicName() != QStringLiteral("max-speed"));
    QCOMPARE(definition->child(1)->dataTypeId(), ns0(StandardNodeIds::String));
    // The user model has JSON: three encodings.
    const EncodingIds ids = encodingIdsOfDataType(added);
    QVERIFY(!ids.binary().isNull());
    QVERIFY(!ids.xml().isNull());
    QVERIFY(!ids.json().isNull());
    QVERIFY(!document.isModified());
}

void TestStructureDocuments::optionalFieldLimit_data()
{
    QTest::addColumn<int>("inherited");
    QTest::addColumn<int>("own");
    // The limit counts inherited and own optional fields together: 0 + 32 and 20 + 12 make 32 and
    // pass, 0 + 33 and 20 + 13 make 33 and are refused.
    QTest::newRow("32 own") << 0 << 32;
    QTest::newRow("33 own") << 0 << 33;
    QTest::newRow("20 inherited and 12 own") << 20 << 12;
    QTest::newRow("20 inherited and 13 own") << 20 << 13;
}

void TestStructureDocuments::optionalFieldLimit()
{
    QFETCH(int, inherited);
    QFETCH(int, own);
    // One counter serves NodeIds and names. A row without a base takes one step (Optionals61001,
    // Optionals61002); a row with one takes two, so the third makes Base61003 and then
    // Optionals61004.
    static quint32 serial = 61000;
    UaNodeId supertype = ns0(StandardNodeIds::Structure);
    if (inherited > 0) {
        QList<TreeFixture::Field> fields;
        for (int i = 0; i < inherited; ++i)
            fields.append({QStringLiteral("base%1").arg(i), ns0(StandardNodeIds::Int32), -1, true});
        ++serial;
        supertype = TreeFixture::structure(user(serial), QStringLiteral("Base%1").arg(serial),
                                           ns0(StandardNodeIds::Structure), fields)
                        ->nodeId();
        // Confirms the premise before the document opens: the base really contributes its 20
        // optional fields.
        QCOMPARE(optionalFieldCountWithSupertypes(findNode(supertype)), inherited);
    }
    AddStructureDocument document(findNode(supertype));
    DocumentSignals signalLog(&document);
    const QString name = QStringLiteral("Optionals%1").arg(++serial);
    typeName(document, name);
    QList<FieldRow> rows;
    for (int i = 0; i < own; ++i)
        rows.append({QStringLiteral("f%1").arg(i), ns0(StandardNodeIds::Int32), true});
    addFields(document, rows);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    TraceCapture trace;
    document.form().ok->click();
    const int count = inherited + own;
    if (count <= 32) {
        QCOMPARE(signalLog.log.last(), QStringLiteral("ok"));
        // The definition counts its own optional fields: 12 in the third row, although 32 counted
        // towards the limit.
        QCOMPARE(definitionOf(signalLog.last)->optionalFieldCount(), own);
        return;
    }
    QVERIFY(signalLog.log.isEmpty());
    // The message gives the sum, 33 in the fourth row, and not the 13 fields entered in the table.
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("%1 optional fields are specified for structure %2. 32 "
                                                        "optional fields are supported at most.")
                                             .arg(count)
                                             .arg(name)});
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestStructureDocuments::variableTypeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isArray");
    QTest::addColumn<QString>("expected");
    // A trailing DataType is cut before the new ending is added. PointType already ends in Type,
    // so its ending becomes VariableType, which keeps the name apart from that of the DataType.
    QTest::newRow("PointDataType") << "PointDataType" << false << "PointType";
    QTest::newRow("PointDataType array") << "PointDataType" << true << "PointArrayType";
    QTest::newRow("PointType") << "PointType" << false << "PointVariableType";
    QTest::newRow("Point") << "Point" << false << "PointType";
    QTest::newRow("Point array") << "Point" << true << "PointArraytype";
}

void TestStructureDocuments::variableTypeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, isArray);
    QFETCH(QString, expected);
    QCOMPARE(AbstractStructuredDataTypeDocument::variableTypeNameForDataType(name, isArray), expected);
}

void TestStructureDocuments::variableTypeWithOneComponent()
{
    AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
    DocumentSignals signalLog(&document);
    typeName(document, QStringLiteral("PointDataType"));
    QVERIFY(document.form().addVariableType->isEnabled());
    document.form().addVariableType->click();
    QCOMPARE(document.fieldModel()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Readable"));
    // X is readable and writeable and becomes a component of the VariableType; Hidden is neither
    // and gets none, so one component is expected for two fields.
    addFields(document, {{QStringLiteral("X"), ns0(StandardNodeIds::Double), false, false, true, true},
                         {QStringLiteral("Hidden"), ns0(StandardNodeIds::Double)}});
    document.form().ok->click();
    QCOMPARE(signalLog.log, QStringList({"dataTypeAdded:PointType", "dataTypeAdded:PointDataType", "ok"}));

    RoDidiNode* dataType = signalLog.last;
    RoDidiNode* variableType = AbstractStructuredDataTypeDocument::findVariableTypeOfDataType(
        UaQualifiedName(QStringLiteral("PointType"), DocumentFixture::userNamespace()), dataType->nodeId(), nullptr);
    QVERIFY(variableType);
    QCOMPARE(variableType->nodeClass(), RoDidiNode::VariableType);
    QCOMPARE(ModelQueries::supertypes(variableType), QList<RoDidiNode*>{findNode(ns0(StandardNodeIds::BaseDataVariableType))});
    const QList<RoDidiNode*> components = targetsOf(variableType, HasComponent);
    QCOMPARE(components.size(), 1);
    RoDidiNode* x = components.first();
    QCOMPARE(x->browseName().name(), QStringLiteral("X"));
    QCOMPARE(x->dataType(), ns0(StandardNodeIds::Double));
    // Access level 3 is the CurrentRead bit (1) plus the CurrentWrite bit (2), taken from the two
    // flags of the row.
    QCOMPARE(int(x->accessLevel()), 3);
    QCOMPARE(x->modellingRuleId(), ns0(StandardNodeIds::ModellingRule_Mandatory));
    QCOMPARE(x->typeDefinitionId(), ns0(StandardNodeIds::BaseDataVariableType));
    QCOMPARE(x->modelParent().data(), variableType);
}

// Opened below a structure with a VariableType the box is free; a Parent
// change to one without judges it again.
void TestStructureDocuments::variableTypeBoxFollowsParent()
{
    // The last argument asks for the companion VariableType, and Area is readable, so it has
    // something to show; Bare is made without one. The two serve as parents with and without a
    // VariableType.
    RoDidiNode* withType = addStructure(QStringLiteral("Shape"), {{QStringLiteral("Area"), ns0(StandardNodeIds::Double),
                                                                    false, false, true}},
                                        ns0(StandardNodeIds::Structure), true);
    QVERIFY(withType);
    RoDidiNode* without = addStructure(QStringLiteral("Bare"), {{QStringLiteral("Size")}});
    QVERIFY(without);

    AddStructureDocument document(withType);
    QCheckBox* box = document.form().addVariableType;
    QVERIFY(box->isEnabled());
    box->click();
    QVERIFY(box->isChecked());
    // The box is checked before the parent changes, so the test sees that a choice already made is
    // withdrawn and not merely greyed out.
    pickParent(document, withType, without);
    QVERIFY(!box->isEnabled());
    QVERIFY(!box->isChecked());
    QCOMPARE(box->toolTip(), QStringLiteral("Adding VariableType for DataType is disabled because there is no "
                                            "VariableType for the super type."));
    // Accepted now, no VariableType with a dangling supertype is made.
    DocumentSignals signalLog(&document);
    typeName(document, QStringLiteral("Square"));
    addFields(document, {{QStringLiteral("Side"), ns0(StandardNodeIds::Double), false, false, true}});
    document.form().ok->click();
    // No SquareType is announced before Square: the choice stays withdrawn although the field is
    // readable.
    QCOMPARE(signalLog.log, QStringList({"dataTypeAdded:Square", "ok"}));
    QCOMPARE(ModelQueries::supertypes(signalLog.last), QList<RoDidiNode*>{without});
    QCOMPARE(fieldNames(signalLog.last), QStringList{"Side"});

    AddStructureDocument again(without);
    QVERIFY(!again.form().addVariableType->isEnabled());
    // The other way round: a parent with a VariableType enables the box again and takes the reason
    // out of the tool tip.
    pickParent(again, without, withType);
    QVERIFY(again.form().addVariableType->isEnabled());
    QVERIFY(again.form().addVariableType->toolTip().isEmpty());
}

void TestStructureDocuments::dictionariesCreated()
{
    // Needs a namespace that no structure was added to yet, so a test that puts one into m_upper
    // has to run after this one, as namespaceMove does.
    QVERIFY(!hasBinaryDictionaryNode(m_upper));
    AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
    document.form().namespaceField->setNamespaceIndex(m_upper);
    // The field is set and its signal emitted by hand, so that the document follows the new
    // namespace before the rows are made.
    emit document.form().namespaceField->sigNamespaceChanged(m_upper);
    DocumentSignals signalLog(&document);
    typeName(document, QStringLiteral("UpperPoint"));
    addFields(document, {{QStringLiteral("X")}});
    document.form().ok->click();
    // Four entries: the two dictionaries, whose names are left open, then the type and ok. In the
    // user model, which has its dictionaries already, the same action gives two.
    QCOMPARE(signalLog.log.size(), 4);
    QVERIFY(signalLog.log.at(0).startsWith(QStringLiteral("dataTypeAdded:")));
    QVERIFY(signalLog.log.at(1).startsWith(QStringLiteral("dataTypeAdded:")));
    QCOMPARE(signalLog.log.mid(2), QStringList({"dataTypeAdded:UpperPoint", "ok"}));
    QVERIFY(hasBinaryDictionaryNode(m_upper));
    RoDidiNode* added = signalLog.last;
    QCOMPARE(added->nodeId().namespaceIndex(), m_upper);
    const EncodingIds ids = encodingIdsOfDataType(added);
    QVERIFY(!ids.binary().isNull());
    QVERIFY(!ids.xml().isNull());
    // No JSON in that namespace.
    QVERIFY(ids.json().isNull());

    // A namespace without dictionaries gets none.
    AddStructureDocument plain(findNode(ns0(StandardNodeIds::Structure)));
    plain.form().namespaceField->setNamespaceIndex(m_plain);
    emit plain.form().namespaceField->sigNamespaceChanged(m_plain);
    DocumentSignals plainLog(&plain);
    typeName(plain, QStringLiteral("PlainPoint"));
    addFields(plain, {{QStringLiteral("X")}});
    plain.form().ok->click();
    QCOMPARE(plainLog.log, QStringList({"dataTypeAdded:PlainPoint", "ok"}));
    QVERIFY(!hasBinaryDictionaryNode(m_plain));
}

void TestStructureDocuments::addRefusals()
{
    RoDidiNode* taken = addStructure(QStringLiteral("Taken"), {{QStringLiteral("a")}});
    QVERIFY(taken);
    const EncodingIds takenIds = encodingIdsOfDataType(taken);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    {
        // Names removed again: the focus goes to a name field, nothing said.
        AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
        DocumentSignals signalLog(&document);
        AskRecorder asks;
        // The field is needed for the check to mean something: without one OK is disabled below
        // Structure, and the click would do nothing.
        addFields(document, {{QStringLiteral("a")}});
        document.form().ok->click();
        QVERIFY(asks.asked.isEmpty());
        QVERIFY(signalLog.log.isEmpty());
    }
    {
        AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
        DocumentSignals signalLog(&document);
        AskRecorder asks;
        typeName(document, QStringLiteral("ClashingEncoding"));
        addFields(document, {{QStringLiteral("a")}});
        // The number alone makes the clash, since Taken and the new type are both in the user
        // namespace.
        document.form().binaryEncoding->setNumeric(takenIds.binary().numericIdentifier());
        document.form().ok->click();
        QCOMPARE(asks.asked.size(), 1);
        QVERIFY(asks.lines().first().startsWith(QStringLiteral("Binary Encoding Id exists|")));
        QVERIFY(signalLog.log.isEmpty());
    }
    {
        AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
        DocumentSignals signalLog(&document);
        AskRecorder asks;
        typeName(document, QStringLiteral("Taken"));
        addFields(document, {{QStringLiteral("a")}});
        document.form().ok->click();
        QCOMPARE(asks.asked.size(), 1);
        QVERIFY(asks.lines().first().startsWith(QStringLiteral("TypeName already exists|")));
        QVERIFY(signalLog.log.isEmpty());
        // A refusal leaves the document open. Cancel still works afterwards and drops the input,
        // so isModified is false although names and fields were entered.
        document.form().cancel->click();
        QCOMPARE(signalLog.log, QStringList{"cancel"});
        QVERIFY(!document.isModified());
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestStructureDocuments::addSubtypeOpensNext()
{
    AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
    DocumentSignals signalLog(&document);
    typeName(document, QStringLiteral("Parentish"));
    addFields(document, {{QStringLiteral("a")}});
    document.form().addSubtype->click();
    QCOMPARE(signalLog.log, QStringList({"dataTypeAdded:Parentish", "sigAddSubtype:Parentish"}));

    // Below it a structure needs no own field: the inherited one counts.
    AddStructureDocument next(signalLog.last);
    // The new document has no input yet, so OK is disabled. A name is enough to enable it here,
    // where a type directly below Structure would need a field as well.
    QVERIFY(!next.form().ok->isEnabled());
    typeName(next, QStringLiteral("Childish"));
    QVERIFY(next.form().ok->isEnabled());
    QCOMPARE(next.fieldModel()->supertypeFieldNames(), QStringList{"a"});
}

void TestStructureDocuments::namespaceFollowsFieldTypes()
{
    RoDidiNode* upperType = TreeFixture::node(RoDidiNode::DataType, UaNodeId(62000, m_upper), QStringLiteral("UpperNumber"));
    TreeFixture::subtype(ns0(StandardNodeIds::Double), upperType);
    AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
    // With no field the lowest index allowed is 0. The field of type UpperNumber raises it to
    // m_upper, and the user namespace leaves the box; otherwise the structure could end up in a
    // namespace below that of its field's type.
    QCOMPARE(document.form().namespaceField->minimumNamespaceIndex(), quint16(0));
    addFields(document, {{QStringLiteral("n"), upperType->nodeId()}});
    QCOMPARE(document.form().namespaceField->minimumNamespaceIndex(), m_upper);
    QVERIFY(document.form().namespaceField->findData(DocumentFixture::userNamespace()) < 0);
}

// --- the Modify document ---------------------------------------------------------------

void TestStructureDocuments::untouched_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("edit");
    QTest::newRow("user structure, OK") << "structure" << false;
    QTest::newRow("user structure, edited and cancelled") << "structure" << true;
    QTest::newRow("user union, OK") << "union" << false;
    QTest::newRow("user union, edited and cancelled") << "union" << true;
}

void TestStructureDocuments::untouched()
{
    QFETCH(QString, which);
    QFETCH(bool, edit);
    // The counter runs on through the rows, which gives Kept1, Kept2, KeptUnion3 and KeptUnion4.
    static int serial = 0;
    RoDidiNode* node = nullptr;
    if (which == QLatin1String("structure"))
        node = addStructure(QStringLiteral("Kept%1").arg(++serial), {{QStringLiteral("a")}, {QStringLiteral("b"), ns0(StandardNodeIds::String), true}},
                            ns0(StandardNodeIds::Structure), true);
    else
        node = addStructure(QStringLiteral("KeptUnion%1").arg(++serial), {{QStringLiteral("a")}}, ns0(StandardNodeIds::Union));
    QVERIFY(node);
    // Making the node has just marked the user namespace. The marks are taken and the snapshot is
    // made after that, so the checks at the end show the effects of the Modify document alone.
    ModifiedNamespaces::instance()->takeModified();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    ModifyStructureDocument document(node);
    DocumentSignals signalLog(&document);
    QVERIFY(!document.isModified());
    QCOMPARE(document.form().childrenView->isColumnHidden(5), which == QLatin1String("union"));
    if (edit) {
        typeDescription(document, QStringLiteral("changed"));
        addFields(document, {{QStringLiteral("extra")}});
        document.form().cancel->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("cancel")});
        // Nothing left for a "Save Changes" question.
        QVERIFY(!document.isModified());
    } else {
        document.form().ok->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("ok")});
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
    QVERIFY(modifiedNamespaces().isEmpty());
}

// The structures of a published model, OK'd unedited or cancelled after
// edits, leave its export as it was.
void TestStructureDocuments::realStructuresUntouched()
{
    // Exports the PackML namespace and returns the bytes of the file. The counter gives the files
    // different names, packml0 before the edits and packml1 after them, so the second export does
    // not overwrite the first.
    const auto exported = [this] {
        static int round = 0;
        QStringList files;
        if (!writeNodeSets(m_folder.path(), {namespaceUri(m_packMl)}, QStringLiteral("packml%1").arg(round++), files)
            || files.size() != 1)
            return QByteArray("<export failed>");
        return fileContents(files.first());
    };
    const QByteArray before = exported();
    int structures = 0;
    for (const QPointer<RoDidiNode>& entry : nodeRegistry().values()) {
        // Passes over nodes that are no DataType, types of other namespaces and DataTypes whose
        // definition is no structure. The null test stands first because the other two conditions
        // use the pointer.
        UaDataType* type = asDataType(entry.data());
        if (!type || type->nodeId().namespaceIndex() != m_packMl || !dynamic_cast<DaStructure*>(type->definition()))
            continue;
        ++structures;
        {
            // The inner scope destroys the first document before the second opens on the same
            // type.
            ModifyStructureDocument document(type);
            QVERIFY(document.form().ok->isEnabled());
            DocumentSignals signalLog(&document);
            document.form().ok->click();
            QCOMPARE(signalLog.log, QStringList{"ok"});
        }
        ModifyStructureDocument document(type);
        typeDescription(document, QStringLiteral("changed"));
        addFields(document, {{QStringLiteral("extra")}});
        // Changes a row besides adding one. The field just appended guarantees that row 0 exists,
        // even for a type without fields of its own.
        document.fieldModel()->rowAt(0)->setOptional(true);
        document.form().cancel->click();
    }
    // Without this the test would also pass if the loop had found no structure to open.
    QVERIFY(structures > 0);
    QCOMPARE(exported(), before);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(m_packMl));
}

void TestStructureDocuments::recursiveField_data()
{
    QTest::addColumn<bool>("isArray");
    QTest::addColumn<bool>("optional");
    QTest::addColumn<bool>("accepted");
    // A mandatory scalar field of the structure's own type would contain itself without end. An
    // array may be empty and an optional field absent, so a value can end there.
    QTest::newRow("scalar mandatory") << false << false << false;
    QTest::newRow("array") << true << false << true;
    QTest::newRow("optional") << false << true << true;
}

void TestStructureDocuments::recursiveField()
{
    QFETCH(bool, isArray);
    QFETCH(bool, optional);
    QFETCH(bool, accepted);
    static int serial = 0;
    RoDidiNode* node = addStructure(QStringLiteral("Tree%1").arg(++serial), {{QStringLiteral("value")}});
    QVERIFY(node);
    ModifyStructureDocument document(node);
    DocumentSignals signalLog(&document);
    // The capture starts before the row is added, because the check runs when the table changes
    // and not on OK: the message is there and the button disabled without a click. The message
    // arrives as two texts, split in the middle of the sentence.
    TraceCapture trace(0);
    // FieldRow takes optional before array, the reverse of the order of the test's columns.
    addFields(document, {{QStringLiteral("next"), node->nodeId(), optional, isArray}});
    QCOMPARE(document.form().ok->isEnabled(), accepted);
    if (!accepted) {
        QCOMPARE(trace.texts().mid(0, 2), QStringList({"Field next has invalid data type. The DataType of the field is ",
                                                       "the DataType of the structure.\n"}));
        return;
    }
    document.form().ok->click();
    QCOMPARE(signalLog.log.last(), QStringLiteral("ok"));
    QCOMPARE(fieldNames(node), QStringList({"value", "next"}));
}

// A field change clears the values of the type and of the structures that
// embed it, and gives the type's own nodes defaults of the new definition; a
// description alone keeps them.
void TestStructureDocuments::fieldChangeResetsValues()
{
    RoDidiNode* inner = addStructure(QStringLiteral("Inner"), {{QStringLiteral("a")}});
    RoDidiNode* outer = addStructure(QStringLiteral("Outer"), {{QStringLiteral("inner"), inner->nodeId()}});
    QVERIFY(inner && outer);
    // The first variable has the type that changes, the second has Outer, which holds Inner in a
    // field. Both start with the same text, so their different outcomes come from their types.
    RoDidiNode* own = variableOf(62100, QStringLiteral("OwnValue"), inner->nodeId(), UaValue(QStringLiteral("old")));
    RoDidiNode* embedding = variableOf(62101, QStringLiteral("OuterValue"), outer->nodeId(), UaValue(QStringLiteral("old")));
    {
        ModifyStructureDocument document(inner);
        typeDescription(document, QStringLiteral("only words"));
        document.form().ok->click();
        QCOMPARE(own->value(), UaValue(QStringLiteral("old")));
        QCOMPARE(embedding->value(), UaValue(QStringLiteral("old")));
        QCOMPARE(fieldNames(inner), QStringList{"a"});
    }
    ModifyStructureDocument document(inner);
    DocumentSignals signalLog(&document);
    TraceCapture trace;
    addFields(document, {{QStringLiteral("b"), ns0(StandardNodeIds::Int32)}});
    document.form().ok->click();
    // The log names Inner alone: Outer is not announced as modified, although the value of its
    // variable is dropped below.
    QCOMPARE(signalLog.log, QStringList({"typeModified:Inner", "ok"}));
    QCOMPARE(fieldNames(inner), QStringList({"a", "b"}));
    QVERIFY(isStructureValue(own->value()));
    QVERIFY(embedding->value().isNull());
    // The dropped value is reported in the trace with the DisplayName and short NodeId of its
    // node. The whole trace is printed when the line is not found.
    const QStringList lines = trace.lines(1);
    QVERIFY2(lines.contains(QStringLiteral("Value of node %1 (%2) is cleared.")
                                .arg(embedding->displayName().text(), embedding->nodeId().toShortString())),
             qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestStructureDocuments::supertypeChange_data()
{
    QTest::addColumn<bool>("fromUnion");
    QTest::newRow("Union to structure") << true;
    QTest::newRow("structure to structure") << false;
}

void TestStructureDocuments::supertypeChange()
{
    QFETCH(bool, fromUnion);
    static int serial = 0;
    ++serial;
    RoDidiNode* base = addStructure(QStringLiteral("NewBase%1").arg(serial), {{QStringLiteral("inherited")}});
    RoDidiNode* oldBase = fromUnion ? findNode(ns0(StandardNodeIds::Union))
                                    : addStructure(QStringLiteral("OldBase%1").arg(serial), {{QStringLiteral("old")}});
    RoDidiNode* node = addStructure(QStringLiteral("Moving%1").arg(serial), {{QStringLiteral("own")}}, oldBase->nodeId());
    QVERIFY(base && oldBase && node);
    RoDidiNode* variable = variableOf(62200 + serial, QStringLiteral("Held%1").arg(serial), node->nodeId(),
                                      UaValue(QStringLiteral("old")));
    ModifyStructureDocument document(node);
    QCOMPARE(document.form().isUnion->isChecked(), fromUnion);
    pickParent(document, oldBase, base);
    // The kind follows the new parent at once, before OK: in the first row the box was checked
    // while the parent was Union and is clear now.
    QVERIFY(!document.form().isUnion->isChecked());
    document.form().ok->click();
    QCOMPARE(ModelQueries::supertypes(node), QList<RoDidiNode*>{base});
    QCOMPARE(definitionOf(node)->definitionType(), int(DaAbstractEncoding::Structure));
    // The type keeps its own field. In the second row that field is the same before and after,
    // while the inherited one goes from "old" to "inherited"; this alone makes the stored value
    // unfit, so it is reset there too.
    QCOMPARE(fieldNames(node), QStringList{"own"});
    // The old body is gone: a default of the new definition took its place.
    QVERIFY(variable->value() != UaValue(QStringLiteral("old")));
    QVERIFY(isStructureValue(variable->value()));
}

void TestStructureDocuments::namespaceMove()
{
    RoDidiNode* node = addStructure(QStringLiteral("Travelling"), {{QStringLiteral("a")}});
    QVERIFY(node);
    // A user in the namespace above: the structure may move up to it.
    RoDidiNode* variable = TreeFixture::node(RoDidiNode::Variable, UaNodeId(62300, m_upper), QStringLiteral("Traveller"));
    variable->setDataType(node->nodeId());
    // Gives the variable a default of the present definition. The loop at the end checks that the
    // type ids inside this value follow the move to m_upper.
    resetStructureValues(node);
    QVERIFY(isStructureValue(variable->value()));
    const quint16 oldNs = DocumentFixture::userNamespace();
    const EncodingIds oldIds = encodingIdsOfDataType(node);

    ModifyStructureDocument document(node);
    DocumentSignals signalLog(&document);
    DialogWidgetNamespace* field = document.form().namespaceField;
    QVERIFY(field->findData(m_upper) >= 0);
    field->setCurrentIndex(field->findData(m_upper));
    QCOMPARE(document.namespaceIndex(), m_upper);
    document.form().ok->click();
    // Looks for the entry without fixing the whole list; the old index is part of it, since the
    // node itself carries the new one by then.
    QVERIFY(signalLog.log.contains(QStringLiteral("typeMoved:%1:Travelling").arg(oldNs)));
    QCOMPARE(signalLog.log.last(), QStringLiteral("ok"));
    QCOMPARE(node->nodeId().namespaceIndex(), m_upper);
    // The variable refers to its type by NodeId, so it has to take the new id; the old one would
    // lead to no node after the move.
    QCOMPARE(variable->dataType(), node->nodeId());
    const EncodingIds ids = encodingIdsOfDataType(node);
    QCOMPARE(ids.binary().namespaceIndex(), m_upper);
    QCOMPARE(ids.xml().namespaceIndex(), m_upper);
    // The encodings move with their type, and an old id that still resolved would mean a node left
    // behind in the user model. JSON is not compared, as m_upper is set to have none.
    QVERIFY(!findNode(oldIds.binary()));
    QVERIFY(!findNode(oldIds.xml()));
    for (const UaExtensionObject& object : extensionObjectsOf(variable->value()))
        QCOMPARE(object.typeId().namespaceIndex(), m_upper);
}

void TestStructureDocuments::modifyRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("asked");
    // An empty second text means that the refusal comes without a question to the user.
    QTest::newRow("empty DisplayName") << "displayName" << "";
    QTest::newRow("binary id equal to the DataType's") << "dataTypeId" << "Binary Encoding Id and DataType Id are equal|";
    QTest::newRow("binary id taken") << "taken" << "Binary Encoding Id exists|";
    QTest::newRow("XML id equal to the new binary one") << "sameAsBinary" << "XML Encoding Id and Binary Encoding Id are equal|";
}

void TestStructureDocuments::modifyRefusals()
{
    QFETCH(QString, change);
    QFETCH(QString, asked);
    static int serial = 0;
    RoDidiNode* node = addStructure(QStringLiteral("Refusing%1").arg(++serial), {{QStringLiteral("a")}});
    RoDidiNode* other = addStructure(QStringLiteral("Other%1").arg(serial), {{QStringLiteral("a")}});
    QVERIFY(node && other);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    ModifyStructureDocument document(node);
    DocumentSignals signalLog(&document);
    AskRecorder asks;
    NodeDocumentForm f = document.form();
    if (change == QLatin1String("displayName")) {
        f.displayName->setLocalizedText(UaLocalizedText());
        // A typed description makes sure that the document counts as modified, which is required
        // below; OK on an unedited one goes through, as untouched shows.
        typeDescription(document, QStringLiteral("x"));
    } else if (change == QLatin1String("dataTypeId")) {
        f.binaryEncoding->setNumeric(node->nodeId().numericIdentifier());
        emit f.binaryEncoding->identifierChanged();
    } else if (change == QLatin1String("taken")) {
        // The encoding id of the second structure is certain to be in use, and both types are in
        // the user namespace, so its number is enough for the clash.
        f.binaryEncoding->setNumeric(encodingIdsOfDataType(other).binary().numericIdentifier());
        emit f.binaryEncoding->identifierChanged();
    } else {
        // 7999 has to stay free in the user namespace: if a node had it, the refusal for a taken
        // id could come in place of the one for two equal ids.
        f.binaryEncoding->setNumeric(7999);
        f.xmlEncoding->setNumeric(7999);
        emit f.xmlEncoding->identifierChanged();
    }
    QVERIFY(document.isModified());
    document.form().ok->click();
    QVERIFY(signalLog.log.isEmpty());
    if (asked.isEmpty())
        QVERIFY(asks.asked.isEmpty());
    else
        QVERIFY2(asks.lines().size() == 1 && asks.lines().first().startsWith(asked), qPrintable(asks.lines().join('\n')));
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestStructureDocuments::fieldNamesAreXmlNames_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    // The eight names are tried in both documents, which gives sixteen rows. XML keeps the colon
    // for namespace prefixes; a digit, '.' or '-' may stand inside a name but not at its start.
    for (bool modify : {false, true}) {
        const char* kind = modify ? "modify" : "add";
        QTest::addRow("%s, markup", kind) << modify << "Amount <kg>" << false;
        QTest::addRow("%s, a blank", kind) << modify << "Amount kg" << false;
        QTest::addRow("%s, a digit first", kind) << modify << "3DPosition" << false;
        QTest::addRow("%s, a colon", kind) << modify << "ns:Amount" << false;
        QTest::addRow("%s, an ampersand", kind) << modify << "R&D" << false;
        QTest::addRow("%s, letters, digits and _", kind) << modify << "Amount_kg2" << true;
        QTest::addRow("%s, '.' and '-' inside", kind) << modify << "Speed.Max-1" << true;
        QTest::addRow("%s, other letters", kind) << modify << "Gr\u00f6\u00dfe" << true;
    }
}

// The XML encoding names a value's elements after its fields, and the XML
// schema declares them: a field name no XML element can have is refused
// with its reason, so no export is written that its readers cannot compile.
void TestStructureDocuments::fieldNamesAreXmlNames()
{
    QFETCH(bool, modify);
    QFETCH(QString, name);
    QFETCH(bool, taken);
    static int serial = 0;
    ++serial;
    RoDidiNode* node = nullptr;
    // Declared before signalLog and asks and therefore destroyed after them, so the log does not
    // outlive the document it is attached to.
    std::unique_ptr<AbstractStructuredDataTypeDocument> document;
    if (modify) {
        node = addStructure(QStringLiteral("Scale%1").arg(serial), {{QStringLiteral("Weight")}});
        QVERIFY(node);
        document = std::make_unique<ModifyStructureDocument>(node);
    } else {
        document = std::make_unique<AddStructureDocument>(findNode(ns0(StandardNodeIds::Structure)));
        typeName(*document, QStringLiteral("Scale%1").arg(serial));
    }
    // Row 0 is the trailing empty row in the Add document and the field Weight in the Modify
    // document, so the same step makes a field in one and renames it in the other.
    typeFieldName(*document, 0, name);
    // The table takes the name as typed, even R&D; the refusal comes with OK.
    QCOMPARE(document->fieldModel()->rowAt(0)->fieldName(), name);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    DocumentSignals signalLog(document.get());
    AskRecorder asks;
    document->form().ok->click();
    if (!taken) {
        QCOMPARE(asks.asked.size(), 1);
        QCOMPARE(asks.asked.first().title, QStringLiteral("Invalid field name"));
        QVERIFY2(asks.asked.first().text.contains(QLatin1Char('"') + name + QLatin1Char('"')),
                 qPrintable(asks.asked.first().text));
        QVERIFY(signalLog.log.isEmpty());
        // The refusal makes the row with the bad name the current one, so the user is led to it.
        QCOMPARE(document->form().childrenView->currentIndex().row(), 0);
        QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
        return;
    }
    QVERIFY2(asks.asked.isEmpty(), qPrintable(asks.lines().join(QLatin1Char('\n'))));
    QCOMPARE(signalLog.log.last(), QStringLiteral("ok"));
    // The Modify document changes the node it was opened on, while the Add document's node is
    // known from the log alone.
    QCOMPARE(fieldNames(modify ? node : signalLog.last.data()), QStringList{name});
}

void TestStructureDocuments::variableTypeUnchecked()
{
    RoDidiNode* node = addStructure(QStringLiteral("Gauge"), {{QStringLiteral("level"), ns0(StandardNodeIds::Double), false, false, true}},
                                    ns0(StandardNodeIds::Structure), true);
    QVERIFY(node);
    ModifyStructureDocument document(node);
    RoDidiNode* variableType = document.ownVariableType();
    QVERIFY(variableType);
    QVERIFY(document.form().addVariableType->isChecked());
    // The flag given when Gauge was made is back in the table of the newly opened document.
    QCOMPARE(document.fieldModel()->rowAt(0)->isReadable(), true);
    DocumentSignals signalLog(&document);
    document.form().addVariableType->click();
    document.form().ok->click();
    // Unchecking the box announces the VariableType for deletion before the DataType is reported
    // as modified. The fields are the same, so the box alone counts as a change.
    QCOMPARE(signalLog.log, QStringList({"nodeToBeDeleted:GaugeType", "typeModified:Gauge", "ok"}));
}

void TestStructureDocuments::lockedReadOnly()
{
    ModifyStructureDocument document(findNode(ns0(StandardNodeIds::Range)));
    // Range belongs to namespace 0. Its document opens, but OK, the name and the VariableType box
    // are disabled.
    QVERIFY(!document.form().ok->isEnabled());
    QVERIFY(!document.form().name->isEnabled());
    QVERIFY(!document.form().addVariableType->isEnabled());
}

// A field of a DataType that is not loaded, and supertypes that loop: the
// documents open, check and accept without hanging or crashing.
void TestStructureDocuments::badInputSurvives()
{
    // In the namespace without dictionaries, whose export is not read back.
    const UaNodeId missing(62900, m_plain);
    AddStructureDocument document(findNode(ns0(StandardNodeIds::Structure)));
    document.form().namespaceField->setNamespaceIndex(m_plain);
    emit document.form().namespaceField->sigNamespaceChanged(m_plain);
    DocumentSignals signalLog(&document);
    typeName(document, QStringLiteral("Dangling"));
    document.form().addVariableType->click();
    addFields(document, {{QStringLiteral("ghost"), missing, false, false, true}});
    document.form().ok->click();
    QCOMPARE(signalLog.log, QStringList({"dataTypeAdded:DanglingType", "dataTypeAdded:Dangling", "ok"}));
    RoDidiNode* variableType = AbstractStructuredDataTypeDocument::findVariableTypeOfDataType(
        UaQualifiedName(QStringLiteral("DanglingType"), m_plain), signalLog.last->nodeId(),
        nullptr);
    QVERIFY(variableType);
    // The missing DataType offers no VariableType to take over, so the component has the general
    // one.
    QCOMPARE(targetsOf(variableType, HasComponent).first()->typeDefinitionId(),
             ns0(StandardNodeIds::BaseDataVariableType));

    // LoopA is below Structure and LoopB below LoopA; the further reference puts LoopA below LoopB
    // as well. A walk upward can then go LoopB, LoopA, LoopB, and would not end if it did not
    // notice a type it has met. Both types stay in the user model, so the last test exports them
    // too.
    UaDataType* first = TreeFixture::structure(user(62901), QStringLiteral("LoopA"), ns0(StandardNodeIds::Structure),
                                               {{QStringLiteral("a"), ns0(StandardNodeIds::Double)}});
    UaDataType* second = TreeFixture::structure(user(62902), QStringLiteral("LoopB"), first->nodeId(),
                                                {{QStringLiteral("b"), ns0(StandardNodeIds::Double)}});
    // LoopA below LoopB too: the supertype walks meet LoopA again.
    TreeFixture::subtype(second->nodeId(), first);
    AddStructureDocument below(second);
    typeName(below, QStringLiteral("BelowLoop"));
    QVERIFY(below.form().ok->isEnabled());
    ModifyStructureDocument modify(second);
    DocumentSignals modifyLog(&modify);
    // LoopB gets a field of its own supertype LoopA. The field is optional, so a value need not
    // contain it, and the check for recursive fields has to come to an end within the loop.
    addFields(modify, {{QStringLiteral("c"), first->nodeId(), true}});
    modify.form().ok->click();
    QCOMPARE(modifyLog.log.last(), QStringLiteral("ok"));
    // The walk up ends at LoopA met again: no VariableType of LoopA exists.
    QVERIFY(!AbstractStructuredDataTypeDocument::supertypeVariableType(second));
}

void TestStructureDocuments::factoryMakesThem()
{
    installDocumentsLayer();
    QWidget window;
    NodeDocumentPane* add =
        createNodeDocument(NodeDocumentKind::AddStructure, findNode(ns0(StandardNodeIds::Structure)), &window);
    QVERIFY(qobject_cast<AddStructureDocument*>(add));
    NodeDocumentPane* modify =
        createNodeDocument(NodeDocumentKind::ModifyStructure, findNode(ns0(StandardNodeIds::Range)), &window);
    // The factory opens a Modify document for Range although its structure is locked; locking
    // disables the form and does not prevent the document.
    QVERIFY(qobject_cast<ModifyStructureDocument*>(modify));
    QCOMPARE(modify->node(), findNode(ns0(StandardNodeIds::Range)));
}

// Every structure and union the documents made in the user model: its
// export validates and, imported again over the base model alone, exports
// the same bytes.
void TestStructureDocuments::exportValidatesAndReimportsEqual()
{
    // Makes sure that the model holds a structure and a union even when this test is run by
    // itself.
    QVERIFY(addStructure(QStringLiteral("Exported"), {{QStringLiteral("a")}, {QStringLiteral("b"), ns0(StandardNodeIds::String), true}}));
    QVERIFY(addStructure(QStringLiteral("ExportedUnion"), {{QStringLiteral("a")}}, ns0(StandardNodeIds::Union)));
    const QString uri = namespaceUri(DocumentFixture::userNamespace());
    QStringList files;
    QVERIFY(writeNodeSets(m_folder.path(), {uri}, QStringLiteral("export"), files));
    QCOMPARE(files.size(), 1);
    {
        // The block closes the file before it is read again by its path.
        QFile file(files.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(validateXmlFile(nodeSetEntrySchema(), file));
    }
    const QByteArray exported = fileContents(files.first());

    // Node pointers taken earlier are invalid from here on. The base model is imported first
    // because the types of the user model refer to it. PackML and the two upper namespaces are
    // left out, so a user model that had come to depend on them would show it here.
    DocumentFixture::unload();
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QString imported;
    QVERIFY(importModelFile(files.first(), &imported));
    QCOMPARE(imported, uri);
    QStringList again;
    // The other name keeps the first export in the folder. Equal bytes mean that the import kept
    // whatever the export writes, order included.
    QVERIFY(writeNodeSets(m_folder.path(), {uri}, QStringLiteral("again"), again));
    QCOMPARE(fileContents(again.first()), exported);
}

// The class is declared in this .cpp file, so the .moc include below has to stay, and to follow
// the class definition it refers to.
QUORVELLE_TEST_MAIN(TestStructureDocuments)
#include "tst_structuredocuments.moc"
