/*
 * Drives the Add and Modify documents of simple DataTypes through their form widgets and checks
 * what reaches the address space. The tests share one address space that initTestCase loads, so
 * nodes made by one test stay for the next, and NodeIds and names have to differ. A
 * DocumentSignals log gives the order of a document's announcements, a snapshot taken before an
 * action shows whether it changed anything, and ModifiedNamespaces tells which models were marked.
 * The marks are emptied before each test function or data row, so a test sees just its own.
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/addsimpledatatypedocument.h"
#include "documents/documentslayer.h"
#include "documents/modifysimpledatatypedocument.h"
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
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

const UaNodeId HasSubtype(StandardNodeIds::HasSubtype, 0);

// A simple DataType of the namespace below the supertype.
RoDidiNode* simpleType(const UaNodeId& id, const QString& name, const UaNodeId& supertype)
{
    RoDidiNode* node = TreeFixture::node(RoDidiNode::DataType, id, name);
    TreeFixture::subtype(supertype, node);
    return node;
}

void typeName(AbstractNodeDocument& document, const QString& name)
{
    // Key events go through the widget as a user's typing does, so whatever the document ties to
    // edits of the name runs too; addBelowSupertype relies on that when it types one name and
    // expects it as BrowseName and DisplayName.
    QTest::keyClicks(document.form().name, name);
}

void typeDescription(AbstractNodeDocument& document, const QString& text)
{
    QTest::keyClicks(document.form().description->textEdit(), text);
}

QList<quint16> modifiedNamespaces()
{
    // Scans the indices from 0 upward, so the result is ascending; the expected lists name the
    // user namespace before m_upper for that reason.
    QList<quint16> result;
    for (int ns = 0; ns < int(namespaceCount()); ++ns) {
        if (ModifiedNamespaces::instance()->isModified(quint16(ns)))
            result.append(quint16(ns));
    }
    return result;
}

void clearModified()
{
    ModifiedNamespaces::instance()->takeModified();
}

} // namespace

// The documents of DataTypes without definition: a new one below its
// supertype, the namespaces it marks, its announcements (Add Subtype opens
// the next document instead of closing), and the Modify document's parent,
// buttons and moves; unedited or cancelled they change nothing.
class TestSimpleDataTypeDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void addBelowSupertype_data();
    void addBelowSupertype();
    void addRefusals();
    void addSubtypeOpensNext();
    void untouched_data();
    void untouched();
    void folderIsParent();
    void optionSetButton_data();
    void optionSetButton();
    void changedAndMoved();
    void reparented();
    void factoryMakesThem();

private:
    // Index just above the user namespace, set in initTestCase: with a user namespace of 2 it is
    // 3. It holds the type UpperText and is the target of the move in changedAndMoved.
    quint16 m_upper = 0;
};

void TestSimpleDataTypeDocuments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    m_upper = quint16(DocumentFixture::userNamespace() + 1);
    TreeFixture::ensureNamespace(m_upper);
    // Several tests share these two types: 4000 is the taken NodeId and the taken name in
    // addRefusals and the node opened in untouched, folderIsParent and factoryMakesThem; 4001 is
    // the supertype in the higher namespace.
    simpleType(user(4000), QStringLiteral("Percent"), ns0(StandardNodeIds::Double));
    simpleType(UaNodeId(4001, m_upper), QStringLiteral("UpperText"), ns0(StandardNodeIds::String));
}

void TestSimpleDataTypeDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestSimpleDataTypeDocuments::init()
{
    // An empty settings file for each row keeps what one document may have stored from shaping the
    // next. Clearing the marks also drops those left by the nodes that initTestCase made.
    UserSettingsFile::write(QByteArray());
    clearModified();
}

void TestSimpleDataTypeDocuments::addBelowSupertype_data()
{
    QTest::addColumn<UaNodeId>("supertype");
    QTest::addColumn<bool>("upperMarked");
    QTest::newRow("below String of namespace 0") << ns0(StandardNodeIds::String) << false;
    // The 3 stands just for a namespace other than 0: the test replaces the id by 4001 in m_upper
    // before it looks the node up, so the row also holds where m_upper is another number.
    QTest::newRow("below a type of a higher namespace") << UaNodeId(4001, 3) << true;
}

void TestSimpleDataTypeDocuments::addBelowSupertype()
{
    QFETCH(UaNodeId, supertype);
    QFETCH(bool, upperMarked);
    if (supertype.namespaceIndex() != 0)
        supertype = UaNodeId(4001, m_upper);
    RoDidiNode* super = findNode(supertype);
    QVERIFY(super);

    AddSimpleDataTypeDocument document(super);
    DocumentSignals signalLog(&document);
    QCOMPARE(document.namespaceIndex(), DocumentFixture::userNamespace());
    // Static, so the rows do not collide: the first makes Serial1 with id 4101, the second Serial2
    // with id 4102. A counter that started anew would run into the refusals for a taken NodeId or
    // name.
    static int serial = 0;
    const QString name = QStringLiteral("Serial%1").arg(++serial);
    typeName(document, name);
    document.form().nodeId->setNumeric(4100 + serial);
    document.form().ok->click();

    RoDidiNode* added = findNode(user(4100 + serial));
    QVERIFY(added);
    QCOMPARE(added->nodeClass(), RoDidiNode::DataType);
    QCOMPARE(added->browseName(), UaQualifiedName(name, DocumentFixture::userNamespace()));
    QCOMPARE(added->displayName().text(), name);
    QCOMPARE(ModelQueries::supertypes(added), QList<RoDidiNode*>{super});
    // Nothing but the node: no definition, encodings or children.
    QCOMPARE(added->references().size(), 1);
    QCOMPARE(signalLog.log, QStringList({"dataTypeAdded:" + name, QStringLiteral("ok")}));
    // The new reference touches the supertype as well, so a supertype in m_upper gets its
    // namespace marked too. Below String just the user namespace is expected, although namespace 0
    // holds the other end of the reference.
    QList<quint16> marked{DocumentFixture::userNamespace()};
    if (upperMarked)
        marked.append(m_upper);
    QCOMPARE(modifiedNamespaces(), marked);
    QVERIFY(!document.isModified());
}

void TestSimpleDataTypeDocuments::addRefusals()
{
    RoDidiNode* string = findNode(ns0(StandardNodeIds::String));
    // One snapshot covers the three refusals: it is compared after the last block, so a node left
    // behind by one of them fails the test. The blocks end the life of one document before the
    // next opens.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    {
        // No names: the focus goes to the Name field, nothing is said.
        AddSimpleDataTypeDocument document(string);
        DocumentSignals signalLog(&document);
        AskRecorder asks;
        document.form().ok->click();
        QVERIFY(asks.asked.isEmpty());
        QVERIFY(signalLog.log.isEmpty());
    }
    {
        // A taken NodeId.
        AddSimpleDataTypeDocument document(string);
        DocumentSignals signalLog(&document);
        AskRecorder asks;
        typeName(document, QStringLiteral("Clashing"));
        document.form().nodeId->setNumeric(4000);
        document.form().ok->click();
        QCOMPARE(asks.asked.size(), 1);
        QVERIFY(asks.lines().first().startsWith(QStringLiteral("NodeId exists|")));
        QVERIFY(signalLog.log.isEmpty());
    }
    {
        // The name of another type of the namespace.
        AddSimpleDataTypeDocument document(string);
        DocumentSignals signalLog(&document);
        AskRecorder asks;
        typeName(document, QStringLiteral("Percent"));
        document.form().ok->click();
        QCOMPARE(asks.asked.size(), 1);
        QVERIFY(asks.lines().first().startsWith(QStringLiteral("TypeName already exists|")));
        QVERIFY(signalLog.log.isEmpty());
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

// The window drops a document on ok(): the next Add document is asked for
// without it.
void TestSimpleDataTypeDocuments::addSubtypeOpensNext()
{
    AddSimpleDataTypeDocument document(findNode(ns0(StandardNodeIds::ByteString)));
    DocumentSignals signalLog(&document);
    typeName(document, QStringLiteral("Blob"));
    // The button stores like OK but announces sigAddSubtype in place of ok. It comes after
    // dataTypeAdded, so the new type already exists when a document is opened below it.
    document.form().addSubtype->click();
    QCOMPARE(signalLog.log, QStringList({"dataTypeAdded:Blob", "sigAddSubtype:Blob"}));
    QVERIFY(signalLog.last);
    QCOMPARE(ModelQueries::supertypes(signalLog.last), QList<RoDidiNode*>{findNode(ns0(StandardNodeIds::ByteString))});
}

void TestSimpleDataTypeDocuments::untouched_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<bool>("edit");
    QTest::newRow("user type, OK") << user(4000) << false;
    QTest::newRow("user type, edited and cancelled") << user(4000) << true;
    QTest::newRow("Duration, OK") << ns0(StandardNodeIds::Duration) << false;
    QTest::newRow("UInt32, edited and cancelled") << ns0(StandardNodeIds::UInt32) << true;
}

void TestSimpleDataTypeDocuments::untouched()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(bool, edit);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    ModifySimpleDataTypeDocument document(findNode(dataType));
    DocumentSignals signalLog(&document);
    QVERIFY(!document.isModified());
    if (edit) {
        typeDescription(document, QStringLiteral("changed"));
        document.form().isAbstract->click();
        document.form().cancel->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("cancel")});
    } else {
        document.form().ok->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("ok")});
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
    QVERIFY(modifiedNamespaces().isEmpty());
}

void TestSimpleDataTypeDocuments::folderIsParent()
{
    RoDidiNode* folder = TreeFixture::node(RoDidiNode::Object, user(4200), QStringLiteral("Units"));
    RoDidiNode* filed = TreeFixture::node(RoDidiNode::DataType, user(4201), QStringLiteral("Filed"));
    TreeFixture::reference(folder, filed, ns0(StandardNodeIds::Organizes));
    ModifySimpleDataTypeDocument document(filed);
    QCOMPARE(document.parentNode(), folder);
    QCOMPARE(document.currentParent(), folder);
    QCOMPARE(document.form().parentName->text(), QStringLiteral("Units"));

    // HasSubtype wins over Organizes.
    RoDidiNode* percent = findNode(user(4000));
    TreeFixture::reference(folder, percent, ns0(StandardNodeIds::Organizes));
    // setNode points the open document at another node, and the parent is worked out anew: Percent
    // now hangs below both Double and Units, and Double is expected.
    document.setNode(percent);
    QCOMPARE(document.parentNode(), findNode(ns0(StandardNodeIds::Double)));
}

void TestSimpleDataTypeDocuments::optionSetButton_data()
{
    QTest::addColumn<quint32>("dataType");
    QTest::addColumn<bool>("offered");
    QTest::newRow("Byte") << quint32(StandardNodeIds::Byte) << true;
    QTest::newRow("UInt16") << quint32(StandardNodeIds::UInt16) << true;
    QTest::newRow("UInt32") << quint32(StandardNodeIds::UInt32) << true;
    QTest::newRow("UInt64") << quint32(StandardNodeIds::UInt64) << true;
    QTest::newRow("SByte") << quint32(StandardNodeIds::SByte) << false;
    QTest::newRow("Int32") << quint32(StandardNodeIds::Int32) << false;
    QTest::newRow("String") << quint32(StandardNodeIds::String) << false;
}

void TestSimpleDataTypeDocuments::optionSetButton()
{
    QFETCH(quint32, dataType);
    QFETCH(bool, offered);
    RoDidiNode* node = findNode(ns0(dataType));
    ModifySimpleDataTypeDocument document(node);
    // The document is not shown here, so isVisible would be false for an offered button too;
    // isHidden tells whether the button itself was hidden.
    QCOMPARE(!document.form().addOptionSetType->isHidden(), offered);
    QCOMPARE(document.parentNode(), node->supertype());
    if (!offered)
        return;
    // Unedited it only asks for the option set's document.
    const bool snapshot = dataType == StandardNodeIds::UInt32;
    const AddressSpaceSnapshot before = snapshot ? snapshotWholeAddressSpace() : AddressSpaceSnapshot();
    DocumentSignals signalLog(&document);
    document.form().addOptionSetType->click();
    QCOMPARE(signalLog.log, QStringList{"addOptionSet:" + node->browseName().name()});
    if (snapshot)
        QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestSimpleDataTypeDocuments::changedAndMoved()
{
    RoDidiNode* node = simpleType(user(4300), QStringLiteral("Moving"), ns0(StandardNodeIds::String));
    ModifySimpleDataTypeDocument document(node);
    DocumentSignals signalLog(&document);
    typeDescription(document, QStringLiteral("Text that moves"));
    document.form().ok->click();
    QCOMPARE(signalLog.log, QStringList({"typeModified:Moving", "ok"}));
    QCOMPARE(node->description().text(), QStringLiteral("Text that moves"));
    QCOMPARE(modifiedNamespaces(), QList<quint16>{DocumentFixture::userNamespace()});

    // To the namespace above: typeMoved with the old index first.
    clearModified();
    signalLog.log.clear();
    document.setNode(node);
    const quint16 oldNs = DocumentFixture::userNamespace();
    // The entry is looked up by its data, the namespace index, since its position in the box need
    // not equal that index.
    document.form().namespaceField->setCurrentIndex(document.form().namespaceField->findData(m_upper));
    QCOMPARE(document.namespaceIndex(), m_upper);
    QVERIFY(document.isModified());
    document.form().addSubtype->click();
    QCOMPARE(signalLog.log, QStringList({QStringLiteral("typeMoved:%1:Moving").arg(oldNs), "typeModified:Moving",
                                         "sigAddSubtype:Moving"}));
    QCOMPARE(node->nodeId(), UaNodeId(4300, m_upper));
    // The node object survives the move: the registry gives the same pointer under 4300 in m_upper
    // and nothing under the old id. Both namespaces are marked, as one lost a node and the other
    // gained it.
    QCOMPARE(findNode(UaNodeId(4300, m_upper)), node);
    QVERIFY(!findNode(user(4300)));
    QCOMPARE(modifiedNamespaces(), QList<quint16>({oldNs, m_upper}));
}

void TestSimpleDataTypeDocuments::reparented()
{
    RoDidiNode* node = simpleType(user(4400), QStringLiteral("Reparented"), ns0(StandardNodeIds::String));
    RoDidiNode* localeId = findNode(ns0(StandardNodeIds::LocaleId));
    ModifySimpleDataTypeDocument document(node);
    DocumentSignals signalLog(&document);
    // The choice of a parent is played by hand: the field gets the new node, then both overloads
    // of parentChanged are emitted, the second with the old and the new parent.
    document.form().parent->setParentNode(localeId);
    emit document.form().parent->parentChanged();
    emit document.form().parent->parentChanged(findNode(ns0(StandardNodeIds::String)), localeId);
    document.form().ok->click();
    QCOMPARE(signalLog.log, QStringList({"typeModified:Reparented", "ok"}));
    QCOMPARE(ModelQueries::supertypes(node), QList<RoDidiNode*>{localeId});
    QCOMPARE(document.currentParent(), localeId);
    // The old supertype must not keep its end of the reference, or the type would still appear
    // below String too.
    QVERIFY(!findNode(ns0(StandardNodeIds::String))->findReference(node->nodeId(), HasSubtype, false));
}

void TestSimpleDataTypeDocuments::factoryMakesThem()
{
    // The layer is installed before createNodeDocument is called. The casts then prove that each
    // kind yields its own class, and the Modify document must already hold the node it was given.
    installDocumentsLayer();
    QWidget window;
    NodeDocumentPane* add =
        createNodeDocument(NodeDocumentKind::AddSimpleDataType, findNode(ns0(StandardNodeIds::String)), &window);
    QVERIFY(qobject_cast<AddSimpleDataTypeDocument*>(add));
    NodeDocumentPane* modify = createNodeDocument(NodeDocumentKind::ModifySimpleDataType, findNode(user(4000)), &window);
    QVERIFY(qobject_cast<ModifySimpleDataTypeDocument*>(modify));
    QCOMPARE(modify->node(), findNode(user(4000)));
}

// The .moc include below supplies the meta-object code of the test class, which is declared in a
// .cpp file; without it the functions that Q_OBJECT declares would be undefined at link time.
QUORVELLE_TEST_MAIN(TestSimpleDataTypeDocuments)
#include "tst_simpledatatypedocuments.moc"
