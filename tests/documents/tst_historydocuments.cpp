/*
 * Drives the documents that add and modify historical-access configurations, clicking the ok
 * button of their forms and checking the nodes, AccessLevel bits, signals and trace lines that
 * result. One Variable, Level, is built before the first test and serves as the parent of the
 * configurations in each test; DocumentDriver::addConfiguration makes them. Since Level outlives a
 * test, the tests delete their configurations before they end, and those that build on a clean
 * AccessLevel afterwards set it back to 0x01. The probe subclass lets a test hand over an optional
 * selection without opening the dialog.
 */
#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/addhistorydocument.h"
#include "documents/childoperations.h"
#include "documents/modifyhistorydocument.h"
#include "documents/referencesmodel.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "tracecapture.h"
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

// Bit 2 of the AccessLevel mask. The Variables here start at 0x01, and 0x01 & 0x04 is 0, so a set
// bit can only come from adding or moving a configuration.
constexpr quint8 historyRead = 0x04;

// The optional choice made as the optional-children dialog makes it.
class ProbeHistoryDocument : public ModifyHistoryDocument
{
public:
    using ModifyHistoryDocument::ModifyHistoryDocument;
    // Keys are BrowseName paths counted from the configuration, so {Limits, High} means High below
    // Limits; values are the declarations to instantiate. Storing the selection is not enough on
    // its own: both flags are raised as well, so that ok finds a change to apply.
    void chooseOptionals(const QMap<QList<UaQualifiedName>, QPointer<RoDidiNode>>& selection)
    {
        setOptionalSelection(selection);
        m_optionalChanged = true;
        setModified(true);
    }
};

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
    void movingTheOnlyOrOneOfTwo_data();
    void movingTheOnlyOrOneOfTwo();
    void referenceClosingALoopIsDropped();
    void deeperOptionalChildrenAreMade();

private:
    // Shared by the tests and not owned through this pointer. A configuration left below it would
    // change the next test, because the first configuration gets a fixed BrowseName and a further
    // one does not.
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
    // The returned set is thrown away on purpose: it holds what the fixture or the previous test
    // touched, and would otherwise make isModified() true before the test has done anything.
    ModifiedNamespaces::instance()->takeModified();
}

void TestHistoryDocuments::firstAndSecondConfiguration()
{
    {
        // This document lives in a block of its own and is never accepted, so it is gone, with
        // Level still unconfigured, when the driver adds the first configuration below.
        AddHistoryDocument document(m_level);
        const NodeDocumentForm& f = document.form();
        QVERIFY(!f.browseName->isEnabled());
        QVERIFY(f.addSubtype->isHidden());
        QCOMPARE(f.browseName->qualifiedName(), UaQualifiedName(QStringLiteral("HA Configuration"), 0));
        QVERIFY(!document.isModified());
    }
    // The given text ends up in the DisplayName only. The BrowseName keeps its fixed value in
    // namespace 0, whereas the second configuration takes both name and user namespace from the
    // input.
    RoDidiNode* first = DocumentDriver::addConfiguration(m_level, QStringLiteral("Archive"));
    QVERIFY(first);
    QCOMPARE(first->browseName(), UaQualifiedName(QStringLiteral("HA Configuration"), 0));
    QCOMPARE(first->displayName().text(), QStringLiteral("Archive"));
    QCOMPARE(first->typeDefinitionId(), ns0(StandardNodeIds::HistoricalDataConfigurationType));
    QCOMPARE(first->modelParent().data(), m_level);
    // The configuration sits below an instance and not below a type, so it carries no
    // ModellingRule.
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
    RoDidiNode* second = DocumentDriver::addConfiguration(m_level, QStringLiteral("Fast"));
    QVERIFY(second);
    QCOMPARE(second->browseName(), UaQualifiedName(QStringLiteral("Fast"), DocumentFixture::userNamespace()));

    // The first one's BrowseName stays locked in its Modify document.
    for (RoDidiNode* configuration : {first, second}) {
        ModifyHistoryDocument document(configuration);
        // The expected value is the comparison itself: false for the first configuration, true for
        // the second.
        QCOMPARE(document.form().browseName->isEnabled(), configuration == second);
        QVERIFY(document.form().addSubtype->isHidden());
    }
    // Opened and accepted unedited, or edited and cancelled: nothing changes.
    ModifyHistoryDocument document(first);
    // One document object is led through both nodes, which also covers loading a second node into
    // a document already in use.
    DocumentDriver::leaveEachUnchangedBothWays(document, {first, second});
    deleteNodeTree(second);
    deleteNodeTree(first);
}

void TestHistoryDocuments::movingTheOnlyOrOneOfTwo_data()
{
    // With 1, the move leaves Level without a configuration; with 2, Config0 stays behind and only
    // Config1 moves.
    QTest::addColumn<int>("configurations");
    QTest::newRow("the only one") << 1;
    QTest::newRow("one of two") << 2;
}

void TestHistoryDocuments::movingTheOnlyOrOneOfTwo()
{
    QFETCH(int, configurations);
    RoDidiNode* pressure = TreeFixture::node(RoDidiNode::Variable, user(3101), QStringLiteral("Pressure"));
    TreeFixture::reference(findNode(ns0(StandardNodeIds::ObjectsFolder)), pressure, ns0(StandardNodeIds::Organizes));
    pressure->setAccessLevel(0x01);
    QList<RoDidiNode*> made;
    for (int i = 0; i < configurations; ++i)
        made.append(DocumentDriver::addConfiguration(m_level, QStringLiteral("Config%1").arg(i)));
    QVERIFY(!made.contains(nullptr));
    QVERIFY(m_level->accessLevel() & historyRead);
    {
        ModifyHistoryDocument document(made.last());
        QCOMPARE(document.parentNode(), m_level);
        QVERIFY(!document.isModified());
        document.form().parent->setParentNode(pressure);
        // The field is set from code, so the test emits the signal itself to tell the document of
        // the new parent.
        emit document.form().parent->parentChanged();
        // Recording starts after the edit, so the list compared below holds just the signals
        // caused by ok.
        DocumentSignals log(&document);
        document.form().ok->click();
        QCOMPARE(log.names, (QStringList{"instanceModified", "ok"}));
    }
    QCOMPARE(made.last()->modelParent().data(), pressure);
    QVERIFY(pressure->accessLevel() & historyRead);
    // For one configuration Level must lose the bit, as nothing below it needs it any more; for
    // two it must keep it, because Config0 is still there.
    QCOMPARE(bool(m_level->accessLevel() & historyRead), configurations == 2);
    // as_const keeps the range-for from detaching the list. The configurations go before Pressure,
    // since the moved one is now its child.
    for (RoDidiNode* configuration : std::as_const(made))
        deleteNodeTree(configuration);
    // Set by hand so that the next data row starts from 0x01, whatever this row left in the mask.
    m_level->setAccessLevel(0x01);
    delete pressure;
}

void TestHistoryDocuments::referenceClosingALoopIsDropped()
{
    RoDidiNode* configuration = DocumentDriver::addConfiguration(m_level, QStringLiteral("Looped"));
    QVERIFY(configuration);
    {
        ModifyHistoryDocument document(configuration);
        auto* references = qobject_cast<ReferencesModel*>(document.referencesModel());
        QVERIFY(references);
        // Level already holds the configuration, so a HasComponent back to Level would give the
        // circle Level, configuration, Level.
        references->appendReference(ns0(StandardNodeIds::HasComponent), m_level);
        references->setModified(true);
        TraceCapture trace;
        document.form().ok->click();
        // The message names the source by its BrowseName; its DisplayName is "Looped".
        QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Ignoring reference from HA Configuration to Level. "
                                                            "This reference would create a loop.")});
    }
    // The guarded pointers may be null, hence the test before target() is called.
    for (const QPointer<UaReference>& reference : configuration->forwardReferences())
        QVERIFY(!(reference && reference->target() == m_level));
    deleteNodeTree(configuration);
    m_level->setAccessLevel(0x01);
}

void TestHistoryDocuments::deeperOptionalChildrenAreMade()
{
    // A configuration type whose Mandatory Limits holds an Optional High.
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, 3201, QStringLiteral("LimitedConfigurationType"),
                                             ns0(StandardNodeIds::HistoricalDataConfigurationType));
    RoDidiNode* limits = DocumentFixture::declaration(type, RoDidiNode::Object, 3202, QStringLiteral("Limits"),
                                                      ns0(StandardNodeIds::HasComponent),
                                                      ns0(StandardNodeIds::BaseObjectType),
                                                      ns0(StandardNodeIds::ModellingRule_Mandatory));
    RoDidiNode* high = DocumentFixture::declaration(limits, RoDidiNode::Variable, 3203, QStringLiteral("High"),
                                                    ns0(StandardNodeIds::HasComponent),
                                                    ns0(StandardNodeIds::BaseDataVariableType),
                                                    ns0(StandardNodeIds::ModellingRule_Optional));
    RoDidiNode* configuration = DocumentDriver::addConfiguration(m_level, QStringLiteral("Limited"));
    QVERIFY(configuration);
    // The driver makes a plain HistoricalDataConfigurationType instance, without Limits. After the
    // type is swapped, Limits is built by hand and tied to its declaration and its model parent,
    // the links that the tree of a real instance would have.
    replaceTypeDefinition(configuration, type->nodeId());
    RoDidiNode* limitsChild = TreeFixture::child(configuration, RoDidiNode::Object, user(3204), QStringLiteral("Limits"),
                                                 ns0(StandardNodeIds::HasComponent));
    limitsChild->setInstanceDeclaration(limits);
    limitsChild->setModelParent(configuration);
    const UaQualifiedName limitsName(QStringLiteral("Limits"), DocumentFixture::userNamespace());
    const UaQualifiedName highName(QStringLiteral("High"), DocumentFixture::userNamespace());
    {
        ProbeHistoryDocument document(configuration);
        document.chooseOptionals({{{limitsName, highName}, guardOf(high)}});
        DocumentSignals log(&document);
        document.form().ok->click();
        QCOMPARE(log.names.last(), QStringLiteral("ok"));
        // firsts holds the first node passed with each signal. Limits must be among them, since it
        // is the node that gains a child.
        QVERIFY(log.firsts.contains(limitsChild));
    }
    RoDidiNode* made = findModelChildByPath(configuration, {limitsName, highName});
    QVERIFY(made);
    QCOMPARE(made->instanceDeclaration().data(), high);
    // The instances go before the type whose declarations they point to.
    deleteNodeTree(configuration);
    deleteNodeTree(type);
    m_level->setAccessLevel(0x01);
}

// The test class has its Q_OBJECT in a .cpp, so the moc output is included at the end; without it
// the meta-object would be undefined at link time.
QUORVELLE_TEST_MAIN(TestHistoryDocuments)
#include "tst_historydocuments.moc"
