#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/addhistorydocument.h"
#include "documents/childoperations.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "askrecorder.h"
#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

constexpr quint8 historyRead = 0x04;

// A configuration added below the Variable as a user adds it.
RoDidiNode* addConfiguration(RoDidiNode* variable, const QString& name)
{
    AddHistoryDocument document(variable);
    QTest::keyClicks(document.form().name, name);
    QSignalSpy added(&document, &NodeDocumentPane::nodeAdded);
    QSignalSpy ok(&document, &NodeDocumentPane::ok);
    document.form().ok->click();
    if (added.count() != 1 || ok.count() != 1 || added.first().at(0).value<RoDidiNode*>() != variable)
        return nullptr;
    return added.first().at(1).value<RoDidiNode*>();
}

} // namespace

// Historical-access configurations: an Object of the configuration type
// below its Variable, the first one "HA Configuration", the Variable's
// HistoryRead bit following them.
class TestHistoryDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void firstAndSecondConfiguration();

private:
    RoDidiNode* m_level = nullptr;
};

void TestHistoryDocuments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    m_level = TreeFixture::node(RoDidiNode::Variable, user(3001), QStringLiteral("Level"));
    TreeFixture::reference(findNode(ns0(StandardNodeIds::ObjectsFolder)), m_level, ns0(StandardNodeIds::Organizes));
    m_level->setAccessLevel(0x01);
}

void TestHistoryDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestHistoryDocuments::init()
{
    UserSettingsFile::remove();
    ModifiedNamespaces::instance()->takeModified();
}

void TestHistoryDocuments::firstAndSecondConfiguration()
{
    {
        AddHistoryDocument document(m_level);
        const NodeDocumentForm& f = document.form();
        QVERIFY(!f.browseName->isEnabled());
        QCOMPARE(f.browseName->qualifiedName(), UaQualifiedName(QStringLiteral("HA Configuration"), 0));
        QVERIFY(!document.isModified());
    }
    RoDidiNode* first = addConfiguration(m_level, QStringLiteral("Archive"));
    QVERIFY(first);
    QCOMPARE(first->browseName(), UaQualifiedName(QStringLiteral("HA Configuration"), 0));
    QCOMPARE(first->displayName().text(), QStringLiteral("Archive"));
    QCOMPARE(first->typeDefinitionId(), ns0(StandardNodeIds::HistoricalDataConfigurationType));
    QCOMPARE(first->modelParent().data(), m_level);
    QVERIFY(first->modellingRuleId().isNull());
    QVERIFY(m_level->accessLevel() & historyRead);
    // The type's Mandatory declarations, and no Optional one.
    QVERIFY(findModelChildByPath(first, {UaQualifiedName(QStringLiteral("AggregateConfiguration"), 0)}));
    QVERIFY(findModelChildByPath(first, {UaQualifiedName(QStringLiteral("Stepped"), 0)}));
    QVERIFY(!findModelChildByPath(first, {UaQualifiedName(QStringLiteral("Definition"), 0)}));
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));

    // A second one takes the name the user gives.
    {
        AddHistoryDocument document(m_level);
        QVERIFY(document.form().browseName->isEnabled());
    }
    RoDidiNode* second = addConfiguration(m_level, QStringLiteral("Fast"));
    QVERIFY(second);
    QCOMPARE(second->browseName(), UaQualifiedName(QStringLiteral("Fast"), DocumentFixture::userNamespace()));
    deleteNodeTree(second);
    deleteNodeTree(first);
}

QUORVELLE_TEST_MAIN(TestHistoryDocuments)
#include "tst_historydocuments.moc"
