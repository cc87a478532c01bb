#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "documents/abstractinstancedocument.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include "activewindow.h"
#include "askrecorder.h"
#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// An instance document for the base's tests: Add below a parent, or Modify
// of a node, for an Object or a Variable.
class ProbeInstanceDocument : public AbstractInstanceDocument
{
public:
    ProbeInstanceDocument(int nodeClass, RoDidiNode* parent, RoDidiNode* node = nullptr)
    {
        m_node = guardOf(node);
        setParentNode(parent);
        selectDefaultNamespace();
        sltNodeClassChanged(RoDidiNode::NodeClass(nodeClass));
        setModified(false);
    }
    bool validate() override { return checkAbstractTypes(); }
    void chooseType(const UaNodeId& type)
    {
        m_form.typeDefinition->setNodeId(type);
        sltTypeDefinitionChanged(type);
    }
    using AbstractInstanceDocument::setModified;
};

} // namespace

// The instance document base: the child table made anew for each type, the
// buttons for optional and placeholder children, the proposed Name, the
// fields a VariableType fixes, and the warnings about abstract types.
class TestInstanceDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void folderTypeGivesFolderAndOrganizes();
    void proposedName_data();
    void proposedName();
    void buttonsFollowTheDeclarations();
    void buttonsHiddenInBaseModels();
    void variableTypeFixesValueRank_data();
    void variableTypeFixesValueRank();
    void abstractTypes_data();
    void abstractTypes();
    void abstractChildRows();

private:
    RoDidiNode* m_objects = nullptr;
    RoDidiNode* m_withOptional = nullptr;
    RoDidiNode* m_withPlaceholder = nullptr;
    RoDidiNode* m_abstractType = nullptr;
};

void TestInstanceDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    m_objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    const UaNodeId base = ns0(StandardNodeIds::BaseObjectType);
    m_withOptional = DocumentFixture::type(RoDidiNode::ObjectType, 1000, QStringLiteral("ValveType"), base);
    DocumentFixture::declaration(m_withOptional, RoDidiNode::Variable, 1001, QStringLiteral("Position"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Optional));
    m_withPlaceholder = DocumentFixture::type(RoDidiNode::ObjectType, 1002, QStringLiteral("RackType"), base);
    DocumentFixture::declaration(m_withPlaceholder, RoDidiNode::Object, 1003, QStringLiteral("<Slot>"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::FolderType),
                                 ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
    m_abstractType = DocumentFixture::type(RoDidiNode::ObjectType, 1004, QStringLiteral("MachineType"), base);
    m_abstractType->setIsAbstract(true);
}

void TestInstanceDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestInstanceDocument::folderTypeGivesFolderAndOrganizes()
{
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    const NodeDocumentForm& f = document.form();
    QVERIFY(!f.modellingRule->isEnabled());
    document.chooseType(m_withOptional->nodeId());
    QPointer<AbstractNodeDocumentModel> first = document.childModel();
    QVERIFY(qobject_cast<NodeDocumentModelInstance*>(first.data()));
    f.name->clear();
    document.chooseType(ns0(StandardNodeIds::FolderType));
    // A new table: the one before is gone with its rows.
    QVERIFY(!first);
    QVERIFY(qobject_cast<NodeDocumentModelInstance*>(document.childModel()));
    QCOMPARE(f.name->text(), QStringLiteral("Folder"));
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::Organizes));
    const auto* trailing = dynamic_cast<const ModelNode*>(document.childModel()->childNodes().last());
    QVERIFY(trailing);
    QCOMPARE(trailing->referenceType(), ns0(StandardNodeIds::Organizes));
    QCOMPARE(f.childrenView->model(), document.childModel());
}

void TestInstanceDocument::proposedName_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("ends in Type") << "PumpType" << QString() << "Pump";
    QTest::newRow("a Name typed") << "PumpType" << "Mine" << "Mine";
    QTest::newRow("lower-case type") << "Pumptype" << QString() << QString();
    QTest::newRow("no suffix") << "Pump" << QString() << QString();
}

void TestInstanceDocument::proposedName()
{
    QFETCH(QString, typeName);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    static quint32 next = 1100;
    RoDidiNode* type =
        DocumentFixture::type(RoDidiNode::ObjectType, next++, typeName, ns0(StandardNodeIds::BaseObjectType));
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    document.form().name->setText(typed);
    document.chooseType(type->nodeId());
    QCOMPARE(document.form().name->text(), name);
}

void TestInstanceDocument::buttonsFollowTheDeclarations()
{
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    const NodeDocumentForm& f = document.form();
    document.chooseType(m_withOptional->nodeId());
    QVERIFY(!f.selectOptional->isHidden());
    QVERIFY(f.selectPlaceholder->isHidden());
    document.chooseType(m_withPlaceholder->nodeId());
    QVERIFY(f.selectOptional->isHidden());
    QVERIFY(!f.selectPlaceholder->isHidden());
    document.chooseType(ns0(StandardNodeIds::BaseObjectType));
    QVERIFY(f.selectOptional->isHidden());
    QVERIFY(f.selectPlaceholder->isHidden());
}

void TestInstanceDocument::buttonsHiddenInBaseModels()
{
    // A DI type with optional declarations, and an instance of it in DI.
    const quint16 di = DocumentFixture::diNamespace();
    RoDidiNode* diType = nullptr;
    for (RoDidiNode* node : plainNamespaceNodes(di)) {
        if (node->nodeClass() == RoDidiNode::ObjectType && node->browseName().name() == QLatin1String("DeviceType"))
            diType = node;
    }
    QVERIFY(diType);
    RoDidiNode* instance = TreeFixture::child(m_objects, RoDidiNode::Object, UaNodeId(99001u, di),
                                              QStringLiteral("InDi"), ns0(StandardNodeIds::Organizes),
                                              diType->nodeId());
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects, instance);
    document.chooseType(diType->nodeId());
    QVERIFY(document.form().selectOptional->isHidden());
    QVERIFY(document.form().selectPlaceholder->isHidden());
    // The same type for a new node of the user model shows them.
    ProbeInstanceDocument added(RoDidiNode::Object, m_objects);
    added.chooseType(diType->nodeId());
    QVERIFY(!added.form().selectOptional->isHidden());
}

void TestInstanceDocument::variableTypeFixesValueRank_data()
{
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<bool>("rankEnabled");
    QTest::addColumn<bool>("dimensionsEnabled");
    QTest::newRow("scalar") << -1 << false << false;
    QTest::newRow("one dimension") << 1 << false << true;
    QTest::newRow("any") << -2 << true << true;
    QTest::newRow("one or more") << 0 << true << true;
}

void TestInstanceDocument::variableTypeFixesValueRank()
{
    QFETCH(int, valueRank);
    QFETCH(bool, rankEnabled);
    QFETCH(bool, dimensionsEnabled);
    static quint32 next = 1200;
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::VariableType, next++, QStringLiteral("RankedType"),
                                             ns0(StandardNodeIds::BaseDataVariableType));
    type->setValueRank(valueRank);
    ProbeInstanceDocument document(RoDidiNode::Variable, m_objects);
    document.chooseType(type->nodeId());
    QCOMPARE(document.form().valueRank->isEnabled(), rankEnabled);
    QCOMPARE(document.form().arrayDimensions->isEnabled(), dimensionsEnabled);
}

void TestInstanceDocument::abstractTypes_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("focus");
    const int ignore = AskButton::Ignore;
    const int cancel = AskButton::Cancel;
    QTest::newRow("Object, ignored") << int(RoDidiNode::Object) << ignore
                                     << QStringList{"TypeDefinition is abstract"} << true << QString();
    QTest::newRow("Object, cancelled") << int(RoDidiNode::Object) << cancel
                                       << QStringList{"TypeDefinition is abstract"} << false << "typeDefinition";
    QTest::newRow("Variable, cancelled") << int(RoDidiNode::Variable) << cancel << QStringList{"DataType is abstract"}
                                         << false << "dataType";
    QTest::newRow("Variable, ignored") << int(RoDidiNode::Variable) << ignore
                                       << QStringList{"DataType is abstract", "TypeDefinition is abstract"} << true
                                       << QString();
}

void TestInstanceDocument::abstractTypes()
{
    QFETCH(int, nodeClass);
    QFETCH(int, answer);
    QFETCH(QStringList, titles);
    QFETCH(bool, result);
    QFETCH(QString, focus);
    ProbeInstanceDocument document(nodeClass, m_objects);
    showActive(document);
    const NodeDocumentForm& f = document.form();
    if (nodeClass == RoDidiNode::Object) {
        document.chooseType(m_abstractType->nodeId());
    } else {
        // BaseVariableType and Number are both abstract.
        f.typeDefinition->setNodeId(ns0(StandardNodeIds::BaseVariableType));
        f.dataType->setNodeId(ns0(StandardNodeIds::Number));
    }
    document.childModel() ? document.childModel()->setModified(false) : void();
    // Unmodified: no warning, even with abstract types.
    document.setModified(false);
    {
        AskRecorder quiet;
        QVERIFY(document.checkAbstractTypes());
        QVERIFY(quiet.asked.isEmpty());
    }
    document.setModified(true);
    f.name->setFocus();
    AskRecorder ask;
    ask.answers = {answer, answer};
    QCOMPARE(document.checkAbstractTypes(), result);
    QStringList asked;
    for (const UserQuestion& question : ask.asked) {
        asked.append(question.title);
        QCOMPARE(question.defaultButton, int(AskButton::Cancel));
        QCOMPARE(question.buttons, int(AskButton::Ignore | AskButton::Cancel));
    }
    QCOMPARE(asked, titles);
    if (focus == QLatin1String("typeDefinition"))
        QVERIFY(hasFocus(f.typeDefinition));
    else if (focus == QLatin1String("dataType"))
        QVERIFY(hasFocus(f.dataType));
    if (nodeClass == RoDidiNode::Variable && !result)
        QCOMPARE(ask.asked.first().text, QStringLiteral("The chosen DataType is abstract (Number)"));
}

void TestInstanceDocument::abstractChildRows()
{
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    document.chooseType(ns0(StandardNodeIds::FolderType));
    document.setModified(false);
    AbstractNodeDocumentModel* model = document.childModel();
    const quint16 ns = DocumentFixture::userNamespace();
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
        auto* row = new ModelNodeInstance(RoDidiNode::Object, ns, true);
        row->setNodeClass(RoDidiNode::Variable);
        row->setDisplayName(UaLocalizedText(name, QString()));
        row->setDataType(ns0(StandardNodeIds::Number));
        model->insertRootChild(row, -1);
    }
    QVERIFY(model->isModified());
    AskRecorder ask;
    ask.answers = {AskButton::Ignore, AskButton::Ignore, AskButton::Ignore, AskButton::Ignore};
    QVERIFY(document.checkAbstractTypes());
    QStringList texts;
    for (const UserQuestion& question : ask.asked)
        texts.append(question.text);
    // One warning per row and finding, in table order.
    QCOMPARE(texts.filter(QStringLiteral("abstract DataType")),
             (QStringList{"Child First has abstract DataType (Number)", "Child Second has abstract DataType (Number)"}));
    QCOMPARE(ask.asked.first().title, QStringLiteral("Abstract Child"));
    // Cancel ends at the first.
    AskRecorder cancel;
    cancel.answers = {AskButton::Cancel};
    QVERIFY(!document.checkAbstractTypes());
    QCOMPARE(cancel.asked.size(), 1);
}

QUORVELLE_TEST_MAIN(TestInstanceDocument)
#include "tst_instancedocument.moc"
