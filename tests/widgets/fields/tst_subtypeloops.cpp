#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "namespacefixture.h"
#include "testmain.h"
#include "typemodels.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/fields/typecompletermodel.h"

#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using TypeModels::ns0;

// A damaged model: a DataType A below BaseDataType, its subtype B, and B
// naming A as its subtype again.
class TestSubtypeLoops : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void choosersEnd_data();
    void choosersEnd();

private:
    quint16 m_ns = 0;
};

void TestSubtypeLoops::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    NamespaceFixture::reset();
    NamespaceFixture::buildBaseModel();
    m_ns = TypeModels::addNamespace(QStringLiteral("urn:test:loop"));
    TypeModels::addType(RoDidiNode::DataType, UaNodeId(1, m_ns), QStringLiteral("A"), ns0(24));
    TypeModels::addType(RoDidiNode::DataType, UaNodeId(2, m_ns), QStringLiteral("B"), UaNodeId(1, m_ns));
    NamespaceFixture::addSubtype(UaNodeId(2, m_ns), UaNodeId(1, m_ns));
}

void TestSubtypeLoops::choosersEnd_data()
{
    QTest::addColumn<int>("root");
    QTest::newRow("BaseDataType") << 0;
    QTest::newRow("A") << 1;
    QTest::newRow("B") << 2;
    // The walk up from A or B passes the loop and never meets this root.
    QTest::newRow("Structure") << 22;
}

void TestSubtypeLoops::choosersEnd()
{
    QFETCH(int, root);
    const UaNodeId a(1, m_ns);
    const UaNodeId b(2, m_ns);
    const UaNodeId rootId = root == 0 ? ns0(24) : root == 22 ? ns0(22) : UaNodeId(quint32(root), m_ns);
    const bool inLoop = root != 22;

    // Stored recent types inside and outside the loop.
    UserSettingsFile::write(QByteArray("[BaseDataType]\nBaseDataTypeList=\"ns=1;i=2\", \"ns=1;i=1\", i=58\n"
                                       "BaseDataTypeIndex=\"ns=1;i=2\"\n"));
    auto chooser = std::make_unique<DialogWidgetType>(findNode(rootId));
    QSignalSpy spy(chooser.get(), &DialogWidgetType::sigNodeIdChanged);

    TypeCompleterModel* model = chooser->completerModel();
    QSet<RoDidiNode*> listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed.insert(static_cast<TypeCompleterItem*>(model->index(row, 0).internalPointer())->node());
    QCOMPARE(int(listed.size()), model->rowCount());
    QCOMPARE(listed.contains(findNode(a)), inLoop);
    QCOMPARE(listed.contains(findNode(b)), inLoop);
    QCOMPARE(model->nodeByName(QStringLiteral("B")), inLoop ? findNode(b) : nullptr);

    // A type outside: the walk up from it meets the loop's nodes only once.
    chooser->setNodeId(ns0(58));
    QCOMPARE(chooser->nodeId(), ns0(58));
    chooser->setNodeId(b);
    QCOMPARE(chooser->nodeId(), b);
    chooser->setNodeId(a);
    QCOMPARE(chooser->nodeId(), a);
    QCOMPARE(chooser->recentTypes().count(a), inLoop ? 1 : 0);
    QCOMPARE(chooser->recentTypes().count(b), inLoop ? 1 : 0);
    if (root == 0) {
        QCOMPARE(chooser->recentTypes().mid(0, 2), (QList<UaNodeId>{b, a}));
        QVERIFY(!chooser->recentTypes().contains(ns0(58)));
    }
    QCOMPARE(spy.count(), 3);
}

QUORVELLE_TEST_MAIN(TestSubtypeLoops)
#include "tst_subtypeloops.moc"
