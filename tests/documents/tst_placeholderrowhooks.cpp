/*
 * Calls the registered placeholder hooks on rows built by hand and on rows the hooks make, then
 * reads the result back through the hook functions and through the row's own accessors. The model
 * is loaded once and shared by the tests, so the type and declaration added by the variable test
 * stay in it until the fixture is unloaded. Rows returned by the make hook belong to the caller,
 * and each test that gets one holds it in a scoped pointer.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnodeinstance.h"
#include "views/placeholderrowhooks.h"

#include "documentfixture.h"
#include "testmain.h"

#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

// The placeholder dialog below the documents layer reads, renames, retypes
// and makes child rows only through the hooks the layer registers: here on
// real rows of the base model's placeholders and a user one.
class TestPlaceholderRowHooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsAndChangesARow();
    void makesAnObjectRow();
    void makesAVariableRowNarrowedToTheDeclaration();
    void nothingWithoutADeclarationOrType();
};

void TestPlaceholderRowHooks::initTestCase()
{
    QVERIFY(DocumentFixture::load());
    // A missing registration fails here, and Qt Test then runs none of the other tests, which
    // would call the hooks.
    QVERIFY(placeholderRowHooks().makeInstanceRow);
}

void TestPlaceholderRowHooks::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestPlaceholderRowHooks::readsAndChangesARow()
{
    ModelNodeInstance row(RoDidiNode::Object, DocumentFixture::userNamespace(), true);
    row.setNodeClass(RoDidiNode::Object);
    renamePlaceholderRow(&row, QStringLiteral("Line 1"));
    QCOMPARE(placeholderRowName(&row), QStringLiteral("Line_1"));
    QCOMPARE(placeholderRowBrowseName(&row), UaQualifiedName(QStringLiteral("Line 1"), DocumentFixture::userNamespace()));
    retypePlaceholderRow(&row, ns0(StandardNodeIds::FolderType));
    QCOMPARE(placeholderRowTypeDefinition(&row), ns0(StandardNodeIds::FolderType));
    QCOMPARE(row.typeDefinition(), ns0(StandardNodeIds::FolderType));
    // A typed name stays when the type changes.
    QCOMPARE(row.browseName().name(), QStringLiteral("Line 1"));
    // Rows of other kinds answer empty.
    AbstractModelNode other;
    QCOMPARE(placeholderRowName(&other), QString());
    QVERIFY(placeholderRowTypeDefinition(&other).isNull());
}

void TestPlaceholderRowHooks::makesAnObjectRow()
{
    RoDidiNode* declaration = findNode(ns0(StandardNodeIds::NamespacesType_NamespaceIdentifier_Placeholder));
    RoDidiNode* type = findNode(ns0(StandardNodeIds::NamespaceMetadataType));
    QVERIFY(declaration && type);
    const UaNodeId rule = declaration->modellingRuleId();
    QScopedPointer<AbstractModelNode> made(
        makePlaceholderInstanceRow(declaration, rule, type, QStringLiteral("urn:mine")));
    // The cast gives null both when no row was made and when the row is of another kind, so the
    // next check covers both.
    auto* row = dynamic_cast<ModelNodeInstance*>(made.data());
    QVERIFY(row);
    QCOMPARE(row->nodeClass(), int(RoDidiNode::Object));
    QCOMPARE(row->browseName().name(), QStringLiteral("urn:mine"));
    QVERIFY(row->selected());
    QVERIFY(!row->isNew());
    QCOMPARE(row->modellingRule(), rule);
    QCOMPARE(row->typeDefinition(), type->nodeId());
    QCOMPARE(row->instanceNode().data(), declaration);
    // The call passes no reference type. HasComponent is expected here and HasProperty in the
    // variable test, where the declaration hangs on its type by HasProperty, so the hook has to
    // work it out by itself.
    QCOMPARE(row->referenceType(), ns0(StandardNodeIds::HasComponent));
    QCOMPARE(row->creationSource(), declaration->nodeId());
}

void TestPlaceholderRowHooks::makesAVariableRowNarrowedToTheDeclaration()
{
    RoDidiNode* sensorType = DocumentFixture::type(RoDidiNode::ObjectType, 100, QStringLiteral("SensorType"),
                                                   ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* declaration = DocumentFixture::declaration(
        sensorType, RoDidiNode::Variable, 101, QStringLiteral("<Reading>"), ns0(StandardNodeIds::HasProperty),
        ns0(StandardNodeIds::BaseDataVariableType), ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
    // Both attributes have to be set before the row is made, as the row copies them at that
    // moment. A ValueRank of -1 means a scalar.
    declaration->setDataType(ns0(StandardNodeIds::Double));
    declaration->setValueRank(-1);
    RoDidiNode* type = findNode(ns0(StandardNodeIds::BaseDataVariableType));
    QScopedPointer<AbstractModelNode> made(makePlaceholderInstanceRow(
        declaration, ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder), type, QStringLiteral("Temperature")));
    auto* row = dynamic_cast<ModelNodeInstance*>(made.data());
    QVERIFY(row);
    QCOMPARE(row->nodeClass(), int(RoDidiNode::Variable));
    QCOMPARE(row->name(), QStringLiteral("Temperature"));
    // BaseDataVariableType holds any DataType at any rank: the row takes
    // the declaration's.
    QCOMPARE(row->dataType(), ns0(StandardNodeIds::Double));
    QCOMPARE(row->valueRank(), -1);
    QCOMPARE(row->referenceType(), ns0(StandardNodeIds::HasProperty));
}

void TestPlaceholderRowHooks::nothingWithoutADeclarationOrType()
{
    RoDidiNode* type = findNode(ns0(StandardNodeIds::FolderType));
    // Each call leaves out one of the two nodes. FolderType stands in as the declaration in the
    // second call, so that the type is the only null pointer there.
    QCOMPARE(makePlaceholderInstanceRow(nullptr, UaNodeId(), type, QStringLiteral("x")), nullptr);
    QCOMPARE(makePlaceholderInstanceRow(type, UaNodeId(), nullptr, QStringLiteral("x")), nullptr);
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QUORVELLE_TEST_MAIN(TestPlaceholderRowHooks)
#include "tst_placeholderrowhooks.moc"
