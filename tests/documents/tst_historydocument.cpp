#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "documents/abstracthistorydocument.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// A history document for the base's tests: Add below a Variable.
class ProbeHistoryDocument : public AbstractHistoryDocument
{
public:
    explicit ProbeHistoryDocument(RoDidiNode* variable)
    {
        setParentNode(variable);
        setModified(false);
    }
    bool validate() override { return true; }
};

} // namespace

// The history document base: a form fixed to configuration objects and the
// count of the configurations a Variable has.
class TestHistoryDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formIsFixed();
    void configurationCount_data();
    void configurationCount();

private:
    RoDidiNode* m_objects = nullptr;
    quint32 m_next = 4000;
};

void TestHistoryDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    m_objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
}

void TestHistoryDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestHistoryDocument::formIsFixed()
{
    RoDidiNode* variable = TreeFixture::child(m_objects, RoDidiNode::Variable, user(m_next++), QStringLiteral("Level"),
                                              ns0(StandardNodeIds::Organizes),
                                              ns0(StandardNodeIds::BaseDataVariableType));
    ProbeHistoryDocument document(variable);
    const NodeDocumentForm& f = document.form();
    QCOMPARE(f.nodeClass->nodeClass(), int(RoDidiNode::Object));
    QVERIFY(!f.nodeClass->isEnabled());
    // Switching the class does not happen behind the user's back either.
    QVERIFY(f.overrideButton->isHidden());
    QVERIFY(!f.selectOptional->isHidden());
    QCOMPARE(f.typeDefinition->rootNode(), findNode(ns0(StandardNodeIds::HistoricalDataConfigurationType)));
    QVERIFY(!f.typeDefinition->secondRootNode());
    // Nothing outside the configuration type's tree is offered.
    const RoDidiNode* root = f.typeDefinition->rootNode();
    auto* combo = f.typeDefinition->findChild<QComboBox*>();
    QVERIFY(combo);
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        if (data.toString() == DialogWidgetType::browseNodeEntry)
            continue;
        const RoDidiNode* offered = findNode(UaNodeId::fromString(data.toString()));
        QVERIFY(offered && offered->isSubtypeOf(root->nodeId(), true));
    }
    QCOMPARE(f.reference->rootNode(), findNode(ns0(StandardNodeIds::HasHistoricalConfiguration)));
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::HasHistoricalConfiguration));
    // Applied again, as the Modify document does after a load: the same.
    document.setupHistoryForm();
    QCOMPARE(f.nodeClass->nodeClass(), int(RoDidiNode::Object));
    QVERIFY(!f.nodeClass->isEnabled());
}

void TestHistoryDocument::configurationCount_data()
{
    QTest::addColumn<QStringList>("configurations"); // "forward:<type>" or "inverse:<type>"
    QTest::addColumn<int>("count");
    QTest::newRow("none") << QStringList() << 0;
    QTest::newRow("one") << QStringList{"forward:HistoricalDataConfigurationType"} << 1;
    QTest::newRow("a subtype of the type") << QStringList{"forward:Subtype"} << 1;
    QTest::newRow("two") << QStringList{"forward:HistoricalDataConfigurationType", "forward:Subtype"} << 2;
    QTest::newRow("another type") << QStringList{"forward:FolderType"} << 0;
    QTest::newRow("inverse") << QStringList{"inverse:HistoricalDataConfigurationType"} << 0;
}

void TestHistoryDocument::configurationCount()
{
    QFETCH(QStringList, configurations);
    QFETCH(int, count);
    static RoDidiNode* subtype = nullptr;
    if (!subtype) {
        subtype = TreeFixture::node(RoDidiNode::ObjectType, user(3999), QStringLiteral("MyHistoryConfigurationType"));
        TreeFixture::subtype(ns0(StandardNodeIds::HistoricalDataConfigurationType), subtype);
    }
    RoDidiNode* variable = TreeFixture::child(m_objects, RoDidiNode::Variable, user(m_next++), QStringLiteral("Level"),
                                              ns0(StandardNodeIds::Organizes),
                                              ns0(StandardNodeIds::BaseDataVariableType));
    const UaNodeId reference = ns0(StandardNodeIds::HasHistoricalConfiguration);
    for (const QString& entry : configurations) {
        const QString typeName = entry.section(QLatin1Char(':'), 1);
        const UaNodeId type = typeName == QLatin1String("Subtype") ? subtype->nodeId()
                              : typeName == QLatin1String("FolderType")
                                  ? ns0(StandardNodeIds::FolderType)
                                  : ns0(StandardNodeIds::HistoricalDataConfigurationType);
        if (entry.startsWith(QLatin1String("forward"))) {
            TreeFixture::child(variable, RoDidiNode::Object, user(m_next++), QStringLiteral("HA Configuration"),
                               reference, type);
        } else {
            RoDidiNode* other = TreeFixture::child(m_objects, RoDidiNode::Object, user(m_next++),
                                                   QStringLiteral("Elsewhere"), ns0(StandardNodeIds::Organizes), type);
            TreeFixture::reference(other, variable, reference);
        }
    }
    ProbeHistoryDocument document(variable);
    QCOMPARE(document.historicalConfigurationCount(), count);
}

QUORVELLE_TEST_MAIN(TestHistoryDocument)
#include "tst_historydocument.moc"
