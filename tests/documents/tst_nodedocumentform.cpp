#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/abstractnodedocument.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include "documentfixture.h"
#include "probedocument.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// The base as it stands after construction, for the form itself.
class FreshDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    using AbstractNodeDocument::AbstractNodeDocument;
    bool validate() override { return true; }
    void loadFromNode() override { ++loads; }
    int loads = 0;
};

// Shown (S) or hidden (H) for each field pair the node-class switch names.
QString visibility(const NodeDocumentForm& f)
{
    const QList<QWidget*> fields{f.modellingRule, f.typeDefinition, f.selectOptional, f.dataType,
                                 f.isAbstract, f.eventNotifier, f.value, f.valueRank,
                                 f.arrayDimensions, f.accessLevel, f.accessLevelEx, f.minimumSamplingInterval,
                                 f.historizing, f.inverseName, f.symmetric, f.overrideButton};
    QString shown;
    for (QWidget* field : fields)
        shown += field->isHidden() ? QLatin1Char('H') : QLatin1Char('S');
    return shown;
}

QSettings iniFile()
{
    return QSettings(UserSettingsFile::path(), QSettings::IniFormat);
}

} // namespace

// The form every node document shows: the fields of each node class, the
// pages it folds and remembers, the read-only mode and the reactions to
// locks, node classes, DataTypes and array dimensions.
class TestNodeDocumentForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void freshForm();
    void fieldsOfEachNodeClass_data();
    void fieldsOfEachNodeClass();
    void toolBoxPagesAreRemembered_data();
    void toolBoxPagesAreRemembered();
    void columnWidthsAreRemembered();
    void disableAllLeavesNothingToPress();
    void encodingIdsFollowTheirSetting();
    void lockingChanges();
    void nodeClassSwitchRestoresTypeDefinitions();
    void valueFollowsItsDataType();
    void arrayDimensionsAndValueRank();
    void setNodeSurvivesWhatItsEventsDo_data();
    void setNodeSurvivesWhatItsEventsDo();

private:
    RoDidiNode* m_type = nullptr;
    RoDidiNode* m_declaration = nullptr;
};

void TestNodeDocumentForm::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    m_type = DocumentFixture::type(RoDidiNode::ObjectType, 1000, QStringLiteral("PumpType"),
                                   ns0(StandardNodeIds::BaseObjectType));
    m_declaration = DocumentFixture::declaration(m_type, RoDidiNode::Object, 1001, QStringLiteral("Motor"),
                                                 ns0(StandardNodeIds::HasComponent),
                                                 ns0(StandardNodeIds::BaseObjectType),
                                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
}

void TestNodeDocumentForm::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestNodeDocumentForm::init()
{
    UserSettingsFile::remove();
}

void TestNodeDocumentForm::freshForm()
{
    FreshDocument document;
    const NodeDocumentForm& f = document.form();
    for (QWidget* shown : std::initializer_list<QWidget*>{f.nodeClass, f.namespaceField, f.name, f.typeDefinition,
                                                          f.modellingRule, f.dataType, f.isAbstract,
                                                          f.overrideButton, f.parent, f.reference, f.addSubtype})
        QVERIFY2(!shown->isHidden(), qPrintable(shown->whatsThis()));
    for (QWidget* hidden : std::initializer_list<QWidget*>{f.addVariableType, f.isUnion, f.inverseName, f.symmetric,
                                                           f.selectOptional, f.selectPlaceholder, f.parentName,
                                                           f.addOptionSetType, f.binaryEncoding})
        QVERIFY(hidden->isHidden());
    QVERIFY(!f.nodeClass->isEnabled());
    // The NodeId field follows "NodeIdEditable", false by default.
    QVERIFY(!f.nodeId->isEnabled());
    QCOMPARE(f.toolBox->count(), 5);
    QCOMPARE(f.nameLabel->whatsThis(), f.name->whatsThis());
    QVERIFY(f.name->whatsThis().startsWith(QLatin1String("Helper field")));
    QVERIFY(!document.isModified());
}

void TestNodeDocumentForm::fieldsOfEachNodeClass_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("shown");
    // Rule, TypeDefinition, Optional, DataType, IsAbstract, EventNotifier,
    // Value, ValueRank, ArrayDimensions, AccessLevel, AccessLevelEx,
    // MinimumSamplingInterval, Historizing, InverseName, Symmetric, Override.
    QTest::newRow("fresh") << 0 << "none" << "SSHSSSSSSSSSSHHS";
    QTest::newRow("Object") << int(RoDidiNode::Object) << "none" << "SSHHHSHHHHHHHHHS";
    QTest::newRow("Object with model parent") << int(RoDidiNode::Object) << "declaration" << "SSHHHSHHHHHHHHHS";
    QTest::newRow("Object without model parent") << int(RoDidiNode::Object) << "type" << "HSHHHSHHHHHHHHHS";
    QTest::newRow("Variable") << int(RoDidiNode::Variable) << "none" << "SSHSHHSSSSSSSHHS";
    QTest::newRow("Method") << int(RoDidiNode::Method) << "none" << "SHHHHHHHHHHHHHHS";
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << "none" << "HHHHSHHHHHHHHHHS";
    QTest::newRow("VariableType") << int(RoDidiNode::VariableType) << "none" << "HHHSSHSSSHHHHHHS";
    QTest::newRow("ReferenceType") << int(RoDidiNode::ReferenceType) << "none" << "HHHHSHHHHHHHHSSH";
    QTest::newRow("DataType") << int(RoDidiNode::DataType) << "none" << "HHHHSHHHHHHHHHHH";
    // A View keeps AccessLevel as it was and hides only AccessLevelEx.
    QTest::newRow("View") << int(RoDidiNode::View) << "none" << "HHHHHSSSSSHHHHHS";
}

void TestNodeDocumentForm::fieldsOfEachNodeClass()
{
    QFETCH(int, nodeClass);
    QFETCH(QString, node);
    QFETCH(QString, shown);
    FreshDocument document;
    if (node == QLatin1String("declaration"))
        document.setNode(m_declaration);
    else if (node == QLatin1String("type"))
        document.setNode(m_type);
    if (nodeClass != 0)
        document.showFieldsForNodeClass(RoDidiNode::NodeClass(nodeClass));
    QCOMPARE(visibility(document.form()), shown);
    // A label goes with its field.
    QCOMPARE(document.form().dataTypeLabel->isHidden(), document.form().dataType->isHidden());
    if (nodeClass != 0)
        QCOMPARE(document.form().nodeClass->nodeClass(), nodeClass);
}

void TestNodeDocumentForm::toolBoxPagesAreRemembered_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<bool>>("expanded");
    QTest::addColumn<QList<bool>>("written");
    const QList<bool> defaults{false, true, false, true, false};
    QTest::newRow("first start") << QByteArray() << defaults << defaults;
    QTest::newRow("stored") << QByteArray("[NodeDocument]\nvisibleToolbox=true, false, true, false, true\n")
                            << QList<bool>{true, false, true, false, true} << QList<bool>{true, false, true, false, true};
    // A shorter list sets the pages it has; the others stay open.
    QTest::newRow("short") << QByteArray("[NodeDocument]\nvisibleToolbox=false, false\n")
                           << QList<bool>{false, false, true, true, true} << QList<bool>{false, false, true, true, true};
}

void TestNodeDocumentForm::toolBoxPagesAreRemembered()
{
    QFETCH(QByteArray, stored);
    QFETCH(QList<bool>, expanded);
    QFETCH(QList<bool>, written);
    if (!stored.isEmpty())
        UserSettingsFile::write(stored);
    {
        FreshDocument document;
        const QList<QVariant> pages = document.form().toolBox->pageVisibilities();
        QList<bool> open;
        for (const QVariant& page : pages)
            open.append(page.toBool());
        QCOMPARE(open, expanded);
    }
    QSettings ini = iniFile();
    const QStringList list = ini.value(QStringLiteral("NodeDocument/visibleToolbox")).toStringList();
    QCOMPARE(list.size(), written.size());
    for (int i = 0; i < written.size(); ++i)
        QCOMPARE(list.at(i) == QLatin1String("true"), written.at(i));
}

void TestNodeDocumentForm::columnWidthsAreRemembered()
{
    {
        ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_type);
        QTreeView* view = document.form().childrenView;
        QCOMPARE(view->columnWidth(0), 200);
        QCOMPARE(view->columnWidth(6), 30);
        view->setColumnWidth(1, 123);
    }
    QSettings ini = iniFile();
    const QStringList widths = ini.value(QStringLiteral("NodeDocument/RowWidths/NodeDocumentModel")).toStringList();
    QCOMPARE(widths.size(), 8);
    QCOMPARE(widths.at(1), QStringLiteral("123"));
    ProbeDocument again(ProbeDocument::Add, RoDidiNode::ObjectType, m_type);
    QCOMPARE(again.form().childrenView->columnWidth(1), 123);
    // A document without a child table writes none.
    UserSettingsFile::remove();
    { FreshDocument document; }
    QVERIFY(!iniFile().contains(QStringLiteral("NodeDocument/RowWidths/NodeDocumentModel")));
}

void TestNodeDocumentForm::disableAllLeavesNothingToPress()
{
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_type);
    document.disableAll();
    const NodeDocumentForm& f = document.form();
    for (QWidget* widget : std::initializer_list<QWidget*>{f.ok, f.cancel, f.name, f.displayName, f.browseName,
                                                           f.namespaceField, f.typeDefinition, f.value,
                                                           f.childrenView, f.referencesView, f.parent,
                                                           f.selectOptional, f.nodeId})
        QVERIFY(!widget->isEnabled());
}

void TestNodeDocumentForm::encodingIdsFollowTheirSetting()
{
    FreshDocument plain;
    plain.setEditable(true);
    QVERIFY(!plain.form().binaryEncoding->isEnabled());
    QVERIFY(!plain.form().nodeId->isEnabled());
    UserSettingsFile::write("[NodeDocument]\nEncodingIdsEditable=true\nNodeIdEditable=true\n");
    FreshDocument editable;
    QVERIFY(editable.form().jsonEncoding->isEnabled());
    editable.setEditable(false);
    QVERIFY(!editable.form().jsonEncoding->isEnabled());
    editable.setEditable(true);
    QVERIFY(editable.form().jsonEncoding->isEnabled());
    QVERIFY(editable.form().nodeId->isEnabled());
}

void TestNodeDocumentForm::lockingChanges()
{
    if (namespaceIndex(QStringLiteral("urn:test:other")) < 0)
        addNamespace(QStringLiteral("urn:test:other"));
    const quint16 other = quint16(namespaceIndex(QStringLiteral("urn:test:other")));
    FreshDocument document;
    document.selectDefaultNamespace();
    QCOMPARE(document.namespaceIndex(), DocumentFixture::userNamespace());
    const NodeDocumentForm& f = document.form();
    f.name->setText(QStringLiteral("Kept"));
    const bool okEnabled = f.ok->isEnabled();
    ModelLocking* locking = ModelLocking::instance();
    // Another namespace: only the four buttons follow.
    QVERIFY(locking->lock(other));
    QCOMPARE(document.loads, 0);
    QCOMPARE(f.name->text(), QStringLiteral("Kept"));
    QCOMPARE(f.ok->isEnabled(), okEnabled);
    QVERIFY(f.addSubtype->isEnabled());
    // The document's own namespace: it reloads, and with every model from
    // it on locked nothing can be added.
    QVERIFY(locking->lock(DocumentFixture::userNamespace()));
    QCOMPARE(document.loads, 1);
    QVERIFY(!f.addSubtype->isEnabled());
    QVERIFY(!f.addOptionSetType->isEnabled());
    QVERIFY(!f.selectOptional->isEnabled());
    QVERIFY(!f.selectPlaceholder->isEnabled());
    QVERIFY(locking->unlock(DocumentFixture::userNamespace()));
    QVERIFY(locking->unlock(other));
    QVERIFY(f.addSubtype->isEnabled());
    QVERIFY(f.selectOptional->isEnabled());
}

void TestNodeDocumentForm::nodeClassSwitchRestoresTypeDefinitions()
{
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, findNode(ns0(StandardNodeIds::ObjectsFolder)));
    const NodeDocumentForm& f = document.form();
    f.typeDefinition->setNodeId(ns0(StandardNodeIds::FolderType));
    QCOMPARE(document.form().toolBox->page(3)->header()->text(), QStringLiteral("Children / Organized Instances"));
    document.sltNodeClassChanged(RoDidiNode::Variable);
    f.typeDefinition->setNodeId(ns0(StandardNodeIds::AnalogItemType));
    document.sltNodeClassChanged(RoDidiNode::Object);
    QCOMPARE(f.typeDefinition->nodeId(), ns0(StandardNodeIds::FolderType));
    document.sltNodeClassChanged(RoDidiNode::Variable);
    QCOMPARE(f.typeDefinition->nodeId(), ns0(StandardNodeIds::AnalogItemType));
    // PropertyType turns the reference into HasProperty and closes the
    // children page's table.
    f.typeDefinition->setNodeId(ns0(StandardNodeIds::PropertyType));
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::HasProperty));
    QVERIFY(!f.childrenView->isEnabled());
}

void TestNodeDocumentForm::valueFollowsItsDataType()
{
    FreshDocument document;
    const NodeDocumentForm& f = document.form();
    f.value->setValue(UaValue(1.5));
    document.setValueDataType(ns0(StandardNodeIds::BaseDataType));
    QVERIFY(!f.value->isEnabled());
    QVERIFY(f.value->value().isNull());
    document.setValueDataType(ns0(StandardNodeIds::Int32));
    QVERIFY(f.value->isEnabled());
    // A DataType that is not loaded leaves the field as it is.
    f.value->setEnabled(false);
    document.setValueDataType(UaNodeId(424242, 1));
    QVERIFY(!f.value->isEnabled());
}

void TestNodeDocumentForm::arrayDimensionsAndValueRank()
{
    FreshDocument document;
    const NodeDocumentForm& f = document.form();
    f.valueRank->setValueRank(1);
    f.arrayDimensions->setArrayDimensions({3});
    f.valueRank->setValueRank(2);
    QCOMPARE(f.arrayDimensions->arrayDimensions(), (QList<quint32>{3, 0}));
    // A second positive rank: one change of the dimensions still reaches
    // the ValueRank field.
    f.valueRank->setValueRank(3);
    QCOMPARE(f.arrayDimensions->arrayDimensions(), (QList<quint32>{3, 0, 0}));
    f.arrayDimensions->lineEdit()->setText(QStringLiteral("4;4"));
    QCOMPARE(f.valueRank->valueRank(), 2);
    QVERIFY(document.isModified());
    // An empty list leaves the rank alone.
    f.arrayDimensions->lineEdit()->clear();
    QCOMPARE(f.valueRank->valueRank(), 2);
    f.valueRank->setValueRank(-1);
    QVERIFY(f.arrayDimensions->arrayDimensions().isEmpty());
    QVERIFY(AbstractNodeDocument::dimensionsAtLeast({5, 3}, {4, 3}));
    QVERIFY(!AbstractNodeDocument::dimensionsAtLeast({5}, {4, 3}));
    QVERIFY(!AbstractNodeDocument::dimensionsAtLeast({2}, {3}));
}

void TestNodeDocumentForm::setNodeSurvivesWhatItsEventsDo_data()
{
    QTest::addColumn<bool>("deleteDocument");
    QTest::newRow("another node meanwhile") << false;
    QTest::newRow("document deleted meanwhile") << true;
}

void TestNodeDocumentForm::setNodeSurvivesWhatItsEventsDo()
{
    QFETCH(bool, deleteDocument);
    QPointer<FreshDocument> document = new FreshDocument;
    bool ran = false;
    QTimer::singleShot(0, document, [&] {
        ran = true;
        if (deleteDocument)
            delete document.data();
        else
            document->setNode(m_declaration);
    });
    document->setNode(m_type);
    QVERIFY(ran);
    QCOMPARE(document.isNull(), deleteDocument);
    if (document) {
        QCOMPARE(document->node(), m_declaration);
        QCOMPARE(document->loads, 2);
        delete document.data();
    }
}

QUORVELLE_TEST_MAIN(TestNodeDocumentForm)
#include "tst_nodedocumentform.moc"
