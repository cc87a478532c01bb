#include "core/model/childnodeids.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/addnodedocument.h"
#include "documents/dialogwidgetnodeclassproperty.h"
#include "documents/nodedocumentmodel.h"
#include "views/abstractnodedelegate.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

QList<RoDidiNode*> modelChildren(RoDidiNode* node)
{
    QList<RoDidiNode*> children;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source() == node && reference->target()
            && reference->target()->modelParent() == node)
            children.append(reference->target().data());
    }
    return children;
}

} // namespace

// Adding a type: nothing is made before OK; then the type below its
// supertype with the children of its named rows, marked and announced.
class TestAddNodeDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void createsTypeWithItsNamedRows();
    void nodeIds_data();
    void nodeIds();
    void typeNameCheck_data();
    void typeNameCheck();
    void variableTypeFollowsItsSupertype_data();
    void variableTypeFollowsItsSupertype();
    void addSubtypeReportsTheOpeningType_data();
    void addSubtypeReportsTheOpeningType();
    void cancelLeavesNothing();

private:
    RoDidiNode* m_pumpType = nullptr;
};

void TestAddNodeDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    m_pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 1001, QStringLiteral("PumpType"),
                                       ns0(StandardNodeIds::BaseObjectType));
}

void TestAddNodeDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestAddNodeDocument::init()
{
    UserSettingsFile::remove();
    ModifiedNamespaces::instance()->takeModified();
}

void TestAddNodeDocument::createsTypeWithItsNamedRows()
{
    AddNodeDocument document(m_pumpType);
    const NodeDocumentForm& f = document.form();
    QVERIFY(!f.nodeClass->isEnabled());
    QVERIFY(!document.isModified());
    f.name->setText(QStringLiteral("ValveType"));
    // Two rows: "A", and a second one whose name is cleared.
    DocumentDriver::editChildCell<DialogWidgetNodeClassProperty>(document, 0, 0, [](auto* e) { e->selectByData(RoDidiNode::Variable); });
    DocumentDriver::editChildCell<QLineEdit>(document, 0, 1, [](auto* e) { e->setText(QStringLiteral("A")); });
    DocumentDriver::editChildCell<DialogWidgetNodeClassProperty>(document, 1, 0, [](auto* e) { e->selectByData(RoDidiNode::Variable); });
    DocumentDriver::editChildCell<QLineEdit>(document, 1, 1, [](auto* e) { e->clear(); });
    QCOMPARE(document.childModel()->childCount(), 3);
    QVERIFY(document.isModified());

    DocumentSignals log(&document);
    AskRecorder recorder;
    QMetaObject::invokeMethod(&document, "accept");
    QCOMPARE(log.names, (QStringList{"typeAdded", "ok"}));
    QVERIFY(recorder.asked.isEmpty());
    RoDidiNode* valve = log.seconds.first();
    QCOMPARE(log.firsts.first(), m_pumpType);
    QCOMPARE(valve->nodeClass(), RoDidiNode::ObjectType);
    QCOMPARE(valve->browseName(), UaQualifiedName(QStringLiteral("ValveType"), DocumentFixture::userNamespace()));
    // HasSubtype at both ends: one reference object.
    QPointer<UaReference> fromSupertype;
    for (const QPointer<UaReference>& reference : m_pumpType->references()) {
        if (reference && reference->target() == valve)
            fromSupertype = reference;
    }
    QVERIFY(fromSupertype);
    QCOMPARE(fromSupertype->referenceTypeId(), ns0(StandardNodeIds::HasSubtype));
    QVERIFY(valve->references().contains(fromSupertype));
    const QList<RoDidiNode*> children = modelChildren(valve);
    QCOMPARE(children.size(), 1);
    QCOMPARE(children.first()->browseName().name(), QStringLiteral("A"));
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    QVERIFY(!document.isModified());
    delete valve;
}

void TestAddNodeDocument::nodeIds_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<quint32>("typed");
    QTest::addColumn<bool>("created");
    QTest::newRow("not editable") << QByteArray() << 0u << true;
    QTest::newRow("typed free id") << QByteArray("[NodeDocument]\nNodeIdEditable=true\n") << 7001u << true;
    QTest::newRow("typed taken id") << QByteArray("[NodeDocument]\nNodeIdEditable=true\n") << 1001u << false;
}

void TestAddNodeDocument::nodeIds()
{
    QFETCH(QByteArray, setting);
    QFETCH(quint32, typed);
    QFETCH(bool, created);
    if (!setting.isEmpty())
        UserSettingsFile::write(setting);
    AddNodeDocument document(m_pumpType);
    document.show();
    QApplication::setActiveWindow(&document);
    QVERIFY(QTest::qWaitForWindowActive(&document));
    const NodeDocumentForm& f = document.form();
    QCOMPARE(f.nodeId->isEnabled(), !setting.isEmpty());
    f.name->setText(QStringLiteral("GateType"));
    if (typed)
        f.nodeId->setNumeric(typed);
    const UaNodeId lowestFree = uniqueNodeId(RoDidiNode::ObjectType, DocumentFixture::userNamespace());
    DocumentSignals log(&document);
    AskRecorder recorder;
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    f.ok->click();
    if (!created) {
        QCOMPARE(log.names, QStringList());
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(recorder.asked.first().title, QStringLiteral("NodeId exists"));
        QVERIFY(QApplication::focusWidget() == f.nodeId || f.nodeId->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
        QVERIFY(document.isModified());
        return;
    }
    QCOMPARE(log.names, (QStringList{"typeAdded", "ok"}));
    RoDidiNode* gate = log.seconds.first();
    if (typed) {
        QCOMPARE(gate->nodeId(), user(typed));
    } else {
        // The lowest free number stays free for the next new type.
        QVERIFY(gate->nodeId() != lowestFree);
        QVERIFY(!findNode(lowestFree));
        QCOMPARE(uniqueNodeId(RoDidiNode::ObjectType, DocumentFixture::userNamespace()), lowestFree);
    }
    delete gate;
}

void TestAddNodeDocument::typeNameCheck_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    const QByteArray sameOnly("[TypeNameCheck]\nType=0\n");
    const QByteArray every("[TypeNameCheck]\nType=1\n");
    const QByteArray none("[TypeNameCheck]\nType=2\n");
    QTest::newRow("0, same namespace") << sameOnly << "PumpType" << false;
    QTest::newRow("0, other namespace") << sameOnly << "FolderType" << true;
    QTest::newRow("1, same namespace") << every << "PumpType" << false;
    QTest::newRow("1, other namespace") << every << "FolderType" << false;
    QTest::newRow("2, same namespace") << none << "PumpType" << true;
    QTest::newRow("2, other namespace") << none << "FolderType" << true;
}

void TestAddNodeDocument::typeNameCheck()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, name);
    QFETCH(bool, created);
    UserSettingsFile::write(setting);
    AddNodeDocument document(m_pumpType);
    document.form().name->setText(name);
    DocumentSignals log(&document);
    AskRecorder recorder;
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    document.form().ok->click();
    if (created) {
        QCOMPARE(log.names, (QStringList{"typeAdded", "ok"}));
        QVERIFY(recorder.asked.isEmpty());
        delete log.seconds.first();
        return;
    }
    QCOMPARE(log.names, QStringList());
    QCOMPARE(recorder.asked.size(), 1);
    QCOMPARE(recorder.asked.first().title, QStringLiteral("TypeName already exists"));
    QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
}

void TestAddNodeDocument::variableTypeFollowsItsSupertype_data()
{
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<bool>("valueRankEnabled");
    QTest::addColumn<bool>("dimensionsEnabled");
    QTest::newRow("scalar") << -1 << false << false;
    QTest::newRow("array") << 1 << false << true;
    QTest::newRow("any") << -2 << true << true;
}

void TestAddNodeDocument::variableTypeFollowsItsSupertype()
{
    QFETCH(int, valueRank);
    QFETCH(bool, valueRankEnabled);
    QFETCH(bool, dimensionsEnabled);
    RoDidiNode* supertype = DocumentFixture::type(RoDidiNode::VariableType, 1100, QStringLiteral("LevelType"),
                                                  ns0(StandardNodeIds::BaseDataVariableType));
    supertype->setDataType(ns0(StandardNodeIds::Double));
    supertype->setValueRank(valueRank);
    {
        AddNodeDocument document(supertype);
        const NodeDocumentForm& f = document.form();
        QCOMPARE(f.valueRank->valueRank(), valueRank);
        QCOMPARE(f.valueRank->isEnabled(), valueRankEnabled);
        QCOMPARE(f.arrayDimensions->isEnabled(), dimensionsEnabled);
        f.name->setText(QStringLiteral("DepthType"));
        DocumentSignals log(&document);
        f.ok->click();
        QCOMPARE(log.names, (QStringList{"typeAdded", "ok"}));
        RoDidiNode* depth = log.seconds.first();
        QCOMPARE(depth->nodeClass(), RoDidiNode::VariableType);
        QCOMPARE(depth->dataType(), ns0(StandardNodeIds::Double));
        QCOMPARE(depth->valueRank(), valueRank);
        delete depth;
    }
    delete supertype;
}

void TestAddNodeDocument::addSubtypeReportsTheOpeningType_data()
{
    QTest::addColumn<bool>("subtype");
    QTest::newRow("OK") << false;
    QTest::newRow("Add Subtype") << true;
}

void TestAddNodeDocument::addSubtypeReportsTheOpeningType()
{
    QFETCH(bool, subtype);
    std::unique_ptr<RoDidiNode> other(DocumentFixture::type(RoDidiNode::ObjectType, 1200, QStringLiteral("MotorType"),
                                                            ns0(StandardNodeIds::BaseObjectType)));
    AddNodeDocument document(m_pumpType);
    const NodeDocumentForm& f = document.form();
    f.parent->setParentNode(other.get());
    f.name->setText(QStringLiteral("SubType"));
    DocumentSignals log(&document);
    (subtype ? f.addSubtype : f.ok)->click();
    QCOMPARE(log.names, subtype ? (QStringList{"typeAdded", "sigAddSubtype"}) : (QStringList{"typeAdded", "ok"}));
    // The reference starts at the Parent field's type; Add Subtype names
    // the type the document was opened for.
    QCOMPARE(log.firsts.first(), subtype ? m_pumpType : other.get());
    std::unique_ptr<RoDidiNode> added(log.seconds.first());
    bool fromOther = false;
    for (const QPointer<UaReference>& reference : other->references())
        fromOther = fromOther || (reference && reference->target() == added.get());
    QVERIFY(fromOther);
}

void TestAddNodeDocument::cancelLeavesNothing()
{
    AddNodeDocument document(m_pumpType);
    document.form().name->setText(QStringLiteral("DroppedType"));
    DocumentDriver::editChildCell<DialogWidgetNodeClassProperty>(document, 0, 0, [](auto* e) { e->selectByData(RoDidiNode::Object); });
    QVERIFY(document.isModified());
    DocumentSignals log(&document);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    document.form().cancel->click();
    QCOMPARE(log.names, QStringList{QStringLiteral("cancel")});
    QVERIFY(!document.isModified());
    QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
    QVERIFY(!ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
}

QUORVELLE_TEST_MAIN(TestAddNodeDocument)
#include "tst_addnodedocument.moc"
