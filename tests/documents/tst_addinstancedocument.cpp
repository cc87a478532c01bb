#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/addinstancedocument.h"
#include "documents/childoperations.h"
#include "documents/modelnode.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

UaQualifiedName userName(const QString& name)
{
    return UaQualifiedName(name, DocumentFixture::userNamespace());
}

QStringList rowNames(const AbstractNodeDocument& document)
{
    QStringList names;
    for (AbstractModelNode* child : document.childModel()->childNodes()) {
        if (const auto* row = dynamic_cast<const ModelNode*>(child); row && row->nodeClass() != 0)
            names.append(row->browseName().name());
    }
    return names;
}

void chooseType(AbstractNodeDocument& document, const UaNodeId& type)
{
    document.form().typeDefinition->setNodeId(type);
    if (document.form().typeDefinition->nodeId() != type || rowNames(document).isEmpty())
        QMetaObject::invokeMethod(&document, "sltTypeDefinitionChanged", Q_ARG(UaNodeId, type));
}

} // namespace

// Adding an instance: the rows its type declares, made on OK with the
// chosen optional children below them; abstract types asked about first.
class TestAddInstanceDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void underAnObjectOrNot();
    void rowsOfTheType_data();
    void rowsOfTheType();
    void marksTheHigherNamespace_data();
    void marksTheHigherNamespace();
    void abstractTypeAsked_data();
    void abstractTypeAsked();
    void optionalChildTwoLevelsDeep_data();
    void optionalChildTwoLevelsDeep();

private:
    RoDidiNode* m_tankType = nullptr;
    RoDidiNode* m_position = nullptr;
};

void TestAddInstanceDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    // TankType has a Mandatory Valve, and below it an Optional Position.
    m_tankType = DocumentFixture::type(RoDidiNode::ObjectType, 2003, QStringLiteral("TankType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* valve = DocumentFixture::declaration(m_tankType, RoDidiNode::Object, 2004, QStringLiteral("Valve"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseObjectType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    m_position = DocumentFixture::declaration(valve, RoDidiNode::Variable, 2002, QStringLiteral("Position"),
                                              ns0(StandardNodeIds::HasComponent),
                                              ns0(StandardNodeIds::BaseDataVariableType),
                                              ns0(StandardNodeIds::ModellingRule_Optional));
}

void TestAddInstanceDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestAddInstanceDocument::init()
{
    UserSettingsFile::remove();
    ModifiedNamespaces::instance()->takeModified();
}

void TestAddInstanceDocument::underAnObjectOrNot()
{
    AddInstanceDocument underObjects(findNode(ns0(StandardNodeIds::ObjectsFolder)));
    const NodeDocumentForm& f = underObjects.form();
    QCOMPARE(f.nodeClass->comboBox()->count(), 2);
    QCOMPARE(f.nodeClass->nodeClass(), int(RoDidiNode::Object));
    QCOMPARE(f.typeDefinition->nodeId(), ns0(StandardNodeIds::BaseObjectType));
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::Organizes));
    QVERIFY(!underObjects.isModified());

    RoDidiNode* variable = findNode(ns0(StandardNodeIds::Server_ServerStatus));
    AddInstanceDocument underVariable(variable);
    const NodeDocumentForm& g = underVariable.form();
    QCOMPARE(g.nodeClass->comboBox()->count(), 1);
    QCOMPARE(g.nodeClass->nodeClass(), int(RoDidiNode::Variable));
    QCOMPARE(g.typeDefinition->nodeId(), ns0(StandardNodeIds::BaseDataVariableType));
    QCOMPARE(g.reference->nodeId(), ns0(StandardNodeIds::HasComponent));
}

void TestAddInstanceDocument::rowsOfTheType_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("optionalShown");
    // TopologyElementType declares only Optional children and a placeholder.
    QTest::newRow("TopologyElementType") << 1001u << QStringList() << true;
    QTest::newRow("DeviceType") << 1002u
                                << QStringList{"DeviceManual", "DeviceRevision", "HardwareRevision", "Manufacturer",
                                               "Model", "RevisionCounter", "SerialNumber", "SoftwareRevision"}
                                << true;
}

void TestAddInstanceDocument::rowsOfTheType()
{
    QFETCH(quint32, type);
    QFETCH(QStringList, rows);
    QFETCH(bool, optionalShown);
    AddInstanceDocument document(findNode(ns0(StandardNodeIds::ObjectsFolder)));
    const UaNodeId typeId(type, DocumentFixture::diNamespace());
    document.form().typeDefinition->setNodeId(typeId);
    QMetaObject::invokeMethod(&document, "sltTypeDefinitionChanged", Q_ARG(UaNodeId, typeId));
    QStringList names = rowNames(document);
    names.sort();
    QCOMPARE(names, rows);
    QCOMPARE(!document.form().selectOptional->isHidden(), optionalShown);
}

void TestAddInstanceDocument::marksTheHigherNamespace_data()
{
    QTest::addColumn<bool>("higherParent");
    QTest::newRow("below a higher namespace") << true;
    QTest::newRow("below a lower namespace") << false;
}

void TestAddInstanceDocument::marksTheHigherNamespace()
{
    QFETCH(bool, higherParent);
    const quint16 own = DocumentFixture::userNamespace();
    static const quint16 higher = quint16(addNamespace(QStringLiteral("urn:test:documents:higher")));
    QVERIFY(higher > own && DocumentFixture::diNamespace() < own);
    std::unique_ptr<RoDidiNode> plant;
    if (higherParent)
        plant.reset(TreeFixture::node(RoDidiNode::Object, UaNodeId(2101, higher), QStringLiteral("Plant")));
    RoDidiNode* parent = higherParent ? plant.get() : findNode(UaNodeId(5001, DocumentFixture::diNamespace()));
    QVERIFY(parent);
    AddInstanceDocument document(parent);
    document.form().namespaceField->setNamespaceIndex(own);
    QMetaObject::invokeMethod(&document, "sltNamespaceChanged", Q_ARG(quint16, own));
    document.form().name->setText(QStringLiteral("Cell"));
    QSignalSpy added(&document, &NodeDocumentPane::instanceAdded);
    document.form().ok->click();
    QCOMPARE(added.count(), 1);
    auto* cell = added.first().at(1).value<RoDidiNode*>();
    QCOMPARE(cell->nodeId().namespaceIndex(), own);
    QList<quint16> marked = ModifiedNamespaces::instance()->takeModified();
    std::sort(marked.begin(), marked.end());
    QCOMPARE(marked, higherParent ? (QList<quint16>{own, higher}) : QList<quint16>{own});
    deleteNodeTree(cell);
}

void TestAddInstanceDocument::abstractTypeAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Ignore") << int(AskButton::Ignore);
    QTest::newRow("Cancel") << int(AskButton::Cancel);
}

void TestAddInstanceDocument::abstractTypeAsked()
{
    QFETCH(int, answer);
    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    const UaNodeId deviceType(1002, DocumentFixture::diNamespace());
    AddInstanceDocument document(objects);
    chooseType(document, deviceType);
    // DeviceType's Mandatory declarations, in its order.
    QStringList names = rowNames(document);
    names.sort();
    QCOMPARE(names, (QStringList{"DeviceManual", "DeviceRevision", "HardwareRevision", "Manufacturer", "Model",
                                 "RevisionCounter", "SerialNumber", "SoftwareRevision"}));

    QSignalSpy added(&document, &NodeDocumentPane::instanceAdded);
    QSignalSpy ok(&document, &NodeDocumentPane::ok);
    AskRecorder recorder;
    recorder.answers = {answer};
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    document.form().ok->click();
    QCOMPARE(recorder.asked.size(), 1);
    QCOMPARE(recorder.asked.first().title, QStringLiteral("TypeDefinition is abstract"));
    if (answer == AskButton::Cancel) {
        QCOMPARE(added.count() + ok.count(), 0);
        QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
        QVERIFY(!ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
        return;
    }
    QCOMPARE(ok.count(), 1);
    QCOMPARE(added.count(), 1);
    auto* device = added.first().at(1).value<RoDidiNode*>();
    QCOMPARE(added.first().at(0).value<RoDidiNode*>(), objects);
    QCOMPARE(device->typeDefinitionId(), deviceType);
    QCOMPARE(device->nodeId().namespaceIndex(), DocumentFixture::userNamespace());
    const UaQualifiedName serial(QStringLiteral("SerialNumber"), DocumentFixture::diNamespace());
    RoDidiNode* serialNumber = findModelChildByPath(device, {serial});
    QVERIFY(serialNumber);
    QCOMPARE(serialNumber->instanceDeclaration()->modelParent().data(), findNode(deviceType));
    // The parent is in namespace 0: only the new node's namespace is marked.
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(0));
    QVERIFY(!document.isModified());
    deleteNodeTree(device);
}

void TestAddInstanceDocument::optionalChildTwoLevelsDeep_data()
{
    QTest::addColumn<bool>("clearValve");
    QTest::newRow("chosen below Valve") << false;
    QTest::newRow("Valve's row cleared") << true;
}

void TestAddInstanceDocument::optionalChildTwoLevelsDeep()
{
    QFETCH(bool, clearValve);
    AddInstanceDocument document(findNode(ns0(StandardNodeIds::ObjectsFolder)));
    chooseType(document, m_tankType->nodeId());
    QCOMPARE(rowNames(document), QStringList{QStringLiteral("Valve")});
    document.setOptionalSelection({{{userName(QStringLiteral("Valve")), userName(QStringLiteral("Position"))},
                                    guardOf(m_position)}});
    if (clearValve) {
        auto* valveRow = dynamic_cast<ModelNode*>(document.childModel()->childNodes().first());
        valveRow->setDisplayName(UaLocalizedText());
    }
    QSignalSpy added(&document, &NodeDocumentPane::instanceAdded);
    document.form().ok->click();
    QCOMPARE(added.count(), 1);
    auto* tank = added.first().at(1).value<RoDidiNode*>();
    RoDidiNode* valve = findModelChildByPath(tank, {userName(QStringLiteral("Valve"))});
    QCOMPARE(valve == nullptr, clearValve);
    if (!clearValve) {
        RoDidiNode* position = findModelChildByPath(valve, {userName(QStringLiteral("Position"))});
        QVERIFY(position);
        QCOMPARE(position->instanceDeclaration().data(), m_position);
    }
    deleteNodeTree(tank);
}

QUORVELLE_TEST_MAIN(TestAddInstanceDocument)
#include "tst_addinstancedocument.moc"
