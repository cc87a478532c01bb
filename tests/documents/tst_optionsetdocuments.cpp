#include "core/model/datatypeencodings.h"
#include "core/model/encodingnodes.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "documents/addbitfielddocument.h"
#include "documents/documentslayer.h"
#include "documents/enumerateddatatypemodel.h"
#include "documents/modifybitfielddocument.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "documentfixture.h"
#include "documentsignals.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QBrush>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

OptionSetModel* bitsOf(AbstractNodeDocument& document)
{
    return qobject_cast<OptionSetModel*>(document.childModel());
}

void addBits(AbstractNodeDocument& document, const QStringList& names)
{
    OptionSetModel* model = bitsOf(document);
    for (const QString& name : names)
        model->insertRootChild(new EnumeratedDataTypeModelNode(name, 0), model->rows().size() - 1);
    model->sltAscending();
}

RoDidiNode* optionSetValues(RoDidiNode* node)
{
    return node->property(UaQualifiedName(QStringLiteral("OptionSetValues"), 0)).data();
}

QList<int> definitionBits(RoDidiNode* node)
{
    QList<int> bits;
    if (const auto* definition = dynamic_cast<const DaEnumeration*>(asDataType(node)->definition())) {
        for (int i = 0; i < definition->childCount(); ++i)
            bits.append(definition->child(i)->value());
    }
    return bits;
}

bool hasEncodings(RoDidiNode* node)
{
    const EncodingIds ids = encodingIdsOfDataType(node);
    return !ids.binary().isNull() && !ids.xml().isNull();
}

// Through the Add document, below the base.
RoDidiNode* addOptionSet(RoDidiNode* base, const QString& name, const QStringList& bits,
                         QStringList* log = nullptr)
{
    AddBitfieldDocument document(base);
    DocumentSignals signalLog(&document);
    QTest::keyClicks(document.form().name, name);
    addBits(document, bits);
    document.form().ok->click();
    if (log)
        *log = signalLog.log;
    return signalLog.log.contains(QStringLiteral("ok")) ? signalLog.last.data() : nullptr;
}

void changeParent(AbstractNodeDocument& document, RoDidiNode* to)
{
    RoDidiNode* from = document.parentNode();
    document.form().parent->setParentNode(to);
    emit document.form().parent->parentChanged();
    emit document.form().parent->parentChanged(from, to);
}

// A user option set below Byte with the bits and texts given.
RoDidiNode* storedOptionSet(quint32 id, const QString& name, const QList<int>& bits, const QList<UaLocalizedText>& texts)
{
    RoDidiNode* node = TreeFixture::node(RoDidiNode::DataType, user(id), name);
    TreeFixture::subtype(ns0(StandardNodeIds::Byte), node);
    RoDidiNode* property = TreeFixture::child(node, RoDidiNode::Variable, user(id + 1), QStringLiteral("OptionSetValues"),
                                              ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType));
    property->setBrowseName(UaQualifiedName(QStringLiteral("OptionSetValues"), 0));
    property->setDataType(ns0(StandardNodeIds::LocalizedText));
    property->setValueRank(1);
    property->setValue(UaValue(texts));
    property->setArrayDimensions({quint32(texts.size())});
    auto* definition = new DaEnumeration;
    definition->setName(node->browseName());
    for (int bit : bits) {
        auto* value = new DaEnumValue(bit < texts.size() ? texts.at(bit).text() : QStringLiteral("Bit%1").arg(bit));
        value->setValue(bit);
        definition->addChild(value);
    }
    asDataType(node)->setDefinition(definition);
    return node;
}

} // namespace

// The option-set documents: bits as wide as the base, encodings and
// dictionaries for every base that derives from OptionSet, what a change of
// the base does to them, and stored bits kept where they are.
class TestOptionSetDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void bitsBeyondTheWidthAccepted();
    void widthFollowsTheParent();
    void structureBases_data();
    void structureBases();
    void reparented_data();
    void reparented();
    void moved();
    void storedBitsKept();
    void eventNotifierCopyKeepsItsBits();
    void untouched_data();
    void untouched();
    void factoryMakesThem();

private:
    RoDidiNode* m_userOptionSet = nullptr;
};

void TestOptionSetDocuments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    const quint16 ns = DocumentFixture::userNamespace();
    ModelContentInformation::instance()->setHasDictionary(ns, true);
    ModelContentInformation::instance()->setHasJsonEncoding(ns, false);
    TreeFixture::ensureNamespace(quint16(ns + 1));
    ModelContentInformation::instance()->setHasDictionary(quint16(ns + 1), true);
}

void TestOptionSetDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestOptionSetDocuments::init()
{
    UserSettingsFile::write(QByteArray());
    ModifiedNamespaces::instance()->takeModified();
}

void TestOptionSetDocuments::bitsBeyondTheWidthAccepted()
{
    QStringList names;
    for (int i = 0; i < 17; ++i)
        names.append(QStringLiteral("B%1").arg(i));
    AddBitfieldDocument document(findNode(ns0(StandardNodeIds::UInt16)));
    QCOMPARE(bitsOf(document)->bitCount(), 16);
    QTest::keyClicks(document.form().name, QStringLiteral("Wide16"));
    addBits(document, names);
    const QModelIndex seventeenth = bitsOf(document)->index(16, 2, bitsOf(document)->rootIndex());
    QCOMPARE(bitsOf(document)->data(seventeenth, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    DocumentSignals signalLog(&document);
    document.form().ok->click();
    QVERIFY(signalLog.last);
    QCOMPARE(optionSetValues(signalLog.last)->value().localizedTexts().size(), 17);
    QCOMPARE(definitionBits(signalLog.last).size(), 17);
    QVERIFY(!hasEncodings(signalLog.last));
}

void TestOptionSetDocuments::widthFollowsTheParent()
{
    AddBitfieldDocument document(findNode(ns0(StandardNodeIds::UInt32)));
    QCOMPARE(bitsOf(document)->bitCount(), 32);
    changeParent(document, findNode(ns0(StandardNodeIds::Byte)));
    QCOMPARE(bitsOf(document)->bitCount(), 8);
    QTest::keyClicks(document.form().name, QStringLiteral("Narrow"));
    addBits(document, {QStringLiteral("A")});
    DocumentSignals signalLog(&document);
    document.form().ok->click();
    QVERIFY(signalLog.last);
    QCOMPARE(signalLog.last->supertype(), findNode(ns0(StandardNodeIds::Byte)));
}

void TestOptionSetDocuments::structureBases_data()
{
    QTest::addColumn<bool>("userBase");
    QTest::newRow("OptionSet") << false;
    QTest::newRow("a user subtype of OptionSet") << true;
}

void TestOptionSetDocuments::structureBases()
{
    QFETCH(bool, userBase);
    RoDidiNode* base = findNode(ns0(StandardNodeIds::OptionSet));
    if (userBase) {
        if (!m_userOptionSet)
            m_userOptionSet = addOptionSet(base, QStringLiteral("UserOptionSet"), {QStringLiteral("First")});
        base = m_userOptionSet;
    }
    QVERIFY(base);
    const bool hadDictionary = hasBinaryDictionaryNode(DocumentFixture::userNamespace());
    QStringList log;
    RoDidiNode* node = addOptionSet(base, userBase ? QStringLiteral("BelowUser") : QStringLiteral("BelowOptionSet"),
                                    {QStringLiteral("X"), QStringLiteral("Y")}, &log);
    QVERIFY(node);
    QVERIFY(hasEncodings(node));
    QVERIFY(encodingIdsOfDataType(node).json().isNull());
    QVERIFY(hasBinaryDictionaryNode(DocumentFixture::userNamespace()));
    QVERIFY(descriptionNode(findNode(encodingIdsOfDataType(node).binary())));
    QVERIFY(descriptionNode(findNode(encodingIdsOfDataType(node).xml())));
    // Dictionaries made here are announced before the new type.
    QCOMPARE(log.size(), hadDictionary ? 2 : 4);
    QCOMPARE(log.at(log.size() - 2), "dataTypeAdded:" + node->browseName().name());
}

void TestOptionSetDocuments::reparented_data()
{
    QTest::addColumn<quint32>("from"); // 0: the user subtype of OptionSet
    QTest::addColumn<quint32>("to");
    QTest::addColumn<bool>("encodingsBefore");
    QTest::addColumn<bool>("encodingsAfter");
    QTest::newRow("structure to structure") << quint32(StandardNodeIds::OptionSet) << 0u << true << true;
    QTest::newRow("integer to OptionSet") << quint32(StandardNodeIds::UInt32) << quint32(StandardNodeIds::OptionSet)
                                          << false << true;
    QTest::newRow("OptionSet to integer") << quint32(StandardNodeIds::OptionSet) << quint32(StandardNodeIds::UInt32)
                                          << true << false;
}

void TestOptionSetDocuments::reparented()
{
    QFETCH(quint32, from);
    QFETCH(quint32, to);
    QFETCH(bool, encodingsBefore);
    QFETCH(bool, encodingsAfter);
    if (!m_userOptionSet)
        m_userOptionSet = addOptionSet(findNode(ns0(StandardNodeIds::OptionSet)), QStringLiteral("UserOptionSet"),
                                       {QStringLiteral("First")});
    RoDidiNode* target = to ? findNode(ns0(to)) : m_userOptionSet;
    static int serial = 0;
    RoDidiNode* node = addOptionSet(findNode(ns0(from)), QStringLiteral("Moved%1").arg(++serial), {QStringLiteral("A")});
    QVERIFY(node);
    QCOMPARE(hasEncodings(node), encodingsBefore);
    const EncodingIds before = encodingIdsOfDataType(node);

    ModifyBitfieldDocument document(node);
    changeParent(document, target);
    QVERIFY(document.isModified());
    document.form().ok->click();
    QCOMPARE(node->supertype(), target);
    QCOMPARE(hasEncodings(node), encodingsAfter);
    if (encodingsBefore && encodingsAfter)
        QCOMPARE(encodingIdsOfDataType(node).binary(), before.binary());
}

// To another namespace: the DataType, its encodings and OptionSetValues
// are keyed there, and the new namespace gets its dictionaries.
void TestOptionSetDocuments::moved()
{
    RoDidiNode* node = addOptionSet(findNode(ns0(StandardNodeIds::OptionSet)), QStringLiteral("Travelling"),
                                    {QStringLiteral("A"), QStringLiteral("B")});
    QVERIFY(node);
    const quint16 oldNs = DocumentFixture::userNamespace();
    const quint16 upper = quint16(oldNs + 1);
    ModifyBitfieldDocument document(node);
    DocumentSignals signalLog(&document);
    document.form().namespaceField->setCurrentIndex(document.form().namespaceField->findData(upper));
    QCOMPARE(document.namespaceIndex(), upper);
    document.form().ok->click();
    QVERIFY(signalLog.log.contains(QStringLiteral("typeMoved:%1:Travelling").arg(oldNs)));
    QCOMPARE(signalLog.log.last(), QStringLiteral("ok"));
    QCOMPARE(node->nodeId().namespaceIndex(), upper);
    const EncodingIds ids = encodingIdsOfDataType(node);
    QCOMPARE(ids.binary().namespaceIndex(), upper);
    QCOMPARE(ids.xml().namespaceIndex(), upper);
    QVERIFY(descriptionNode(findNode(ids.binary())));
    QCOMPARE(optionSetValues(node)->nodeId().namespaceIndex(), upper);
    QCOMPARE(optionSetValues(node)->value().localizedTexts().size(), 2);
    QVERIFY(hasBinaryDictionaryNode(upper));
}

// A set with unused bits keeps them: the stored bits 3, 5 and 9 are not
// renumbered 0, 1, 2 by an edit elsewhere.
void TestOptionSetDocuments::storedBitsKept()
{
    QList<UaLocalizedText> texts(10);
    texts[3] = UaLocalizedText(QStringLiteral("Three"), QString());
    texts[5] = UaLocalizedText(QStringLiteral("Five"), QString());
    texts[9] = UaLocalizedText(QStringLiteral("Nine"), QString());
    RoDidiNode* node = storedOptionSet(4600, QStringLiteral("Sparse"), {3, 5, 9}, texts);
    ModifyBitfieldDocument document(node);
    QCOMPARE(bitsOf(document)->rowAt(0)->value(), qint64(3));
    QCOMPARE(bitsOf(document)->rowAt(2)->value(), qint64(9));
    QCOMPARE(bitsOf(document)->mode(), NumberingMode::Gaps);
    QVERIFY(!document.isModified());
    bitsOf(document)->rowAt(1)->setDescription(UaLocalizedText(QStringLiteral("five"), QString()));
    bitsOf(document)->setModified(true);
    document.form().ok->click();
    QCOMPARE(definitionBits(node), QList<int>({3, 5, 9}));
    QCOMPARE(optionSetValues(node)->value().localizedTexts(), texts);
}

void TestOptionSetDocuments::eventNotifierCopyKeepsItsBits()
{
    RoDidiNode* eventNotifier = findNode(ns0(StandardNodeIds::EventNotifierType));
    QVERIFY(eventNotifier);
    QCOMPARE(definitionBits(eventNotifier), QList<int>({0, 2, 3}));
    const QList<UaLocalizedText> stored = optionSetValues(eventNotifier)->value().localizedTexts();
    QCOMPARE(stored.size(), 4);
    RoDidiNode* copy = storedOptionSet(4700, QStringLiteral("EventNotifierCopy"), {0, 2, 3}, stored);
    ModifyBitfieldDocument document(copy);
    QTest::keyClicks(document.form().description->textEdit(), QStringLiteral("changed"));
    QVERIFY(document.isModified());
    document.form().ok->click();
    QCOMPARE(copy->description().text(), QStringLiteral("changed"));
    QCOMPARE(definitionBits(copy), QList<int>({0, 2, 3}));
    QCOMPARE(optionSetValues(copy)->value().localizedTexts(), stored);
}

void TestOptionSetDocuments::untouched_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<bool>("edit");
    QTest::newRow("EventNotifierType, OK") << ns0(StandardNodeIds::EventNotifierType) << false;
    QTest::newRow("user copy, OK") << user(4700) << false;
    QTest::newRow("user copy, edited and cancelled") << user(4700) << true;
}

void TestOptionSetDocuments::untouched()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(bool, edit);
    RoDidiNode* node = findNode(dataType);
    QVERIFY(node);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    ModifyBitfieldDocument document(node);
    DocumentSignals signalLog(&document);
    QVERIFY(!document.isModified());
    if (edit) {
        bitsOf(document)->sltAscending();
        document.form().cancel->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("cancel")});
    } else {
        document.form().ok->click();
        QCOMPARE(signalLog.log, QStringList{QStringLiteral("ok")});
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestOptionSetDocuments::factoryMakesThem()
{
    installDocumentsLayer();
    QWidget window;
    QVERIFY(qobject_cast<AddBitfieldDocument*>(
        createNodeDocument(NodeDocumentKind::AddBitfield, findNode(ns0(StandardNodeIds::UInt32)), &window)));
    QVERIFY(qobject_cast<ModifyBitfieldDocument*>(createNodeDocument(
        NodeDocumentKind::ModifyBitfield, findNode(ns0(StandardNodeIds::EventNotifierType)), &window)));
}

QUORVELLE_TEST_MAIN(TestOptionSetDocuments)
#include "tst_optionsetdocuments.moc"
