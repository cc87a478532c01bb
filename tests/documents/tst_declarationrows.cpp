/*
 * Builds small object types in a loaded address space, lets a probe document fill its child table
 * from them and compares the row names with an expected list. One address space serves the whole
 * run, so the types of earlier tests stay in it and a shared counter gives new nodes their ids.
 * Three of the tests load declaration rows into a document that adds an object with Plant; the
 * last one opens an existing Pump for modifying and checks its optional selection instead of its
 * rows.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnode.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"

#include "documentfixture.h"
#include "probedocument.h"
#include "testmain.h"
#include "treefixture.h"

#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Gives the names in table order. The empty row at the end of the table counts too, which is why
// the expected lists end in "". A child that is no ModelNode shows as "?" instead of being
// skipped, so it fails the compare and the others keep their positions.
QStringList rowNames(const NodeDocumentModel* table)
{
    QStringList names;
    for (AbstractModelNode* child : table->childNodes()) {
        const auto* row = dynamic_cast<const ModelNode*>(child);
        names.append(row ? row->browseName().name() : QStringLiteral("?"));
    }
    return names;
}

} // namespace

// The rows an instance document loads from its type: the Mandatory
// declarations of the type and its supertypes (the nearest hides the
// others), the MandatoryPlaceholders no row stands for yet, nothing
// optional; and the optional children an existing node records in its
// optional selection. A loop of supertypes ends the loading.
class TestDeclarationRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsOfTypeAndSupertypes();
    void placeholders_data();
    void placeholders();
    void supertypeLoopEnds();
    void optionalSelectionOfAnInstance();

private:
    RoDidiNode* type(const QString& name, const UaNodeId& supertype);
    RoDidiNode* declare(RoDidiNode* type, int nodeClass, const QString& name, const UaNodeId& typeDefinition,
                        quint32 rule);

    // Made once in initTestCase and used by the tests as the parent or context of what they add.
    RoDidiNode* m_plant = nullptr;
    // Id of the next node. It runs on from test to test because the nodes of a finished test stay
    // in the address space; starting over would use ids twice.
    quint32 m_next = 1000;
};

void TestDeclarationRows::initTestCase()
{
    QVERIFY(DocumentFixture::load());
    m_plant = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Object, user(m_next++),
                                 "Plant", ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::FolderType));
}

void TestDeclarationRows::cleanupTestCase()
{
    DocumentFixture::unload();
}

RoDidiNode* TestDeclarationRows::type(const QString& name, const UaNodeId& supertype)
{
    return DocumentFixture::type(RoDidiNode::ObjectType, m_next++, name, supertype);
}

// Hangs a declaration below a type, or below another declaration as with Code below Status. The
// reference is HasComponent for all of them, and rule is the bare namespace 0 number, wrapped
// here. The returned node serves for later compares and as a parent for nested declarations.
RoDidiNode* TestDeclarationRows::declare(RoDidiNode* type, int nodeClass, const QString& name,
                                         const UaNodeId& typeDefinition, quint32 rule)
{
    return DocumentFixture::declaration(type, nodeClass, m_next++, name, ns0(StandardNodeIds::HasComponent),
                                        typeDefinition, ns0(rule));
}

void TestDeclarationRows::rowsOfTypeAndSupertypes()
{
    RoDidiNode* base = type("BaseValveType", ns0(StandardNodeIds::BaseObjectType));
    declare(base, RoDidiNode::Object, "B", ns0(StandardNodeIds::BaseObjectType), StandardNodeIds::ModellingRule_Mandatory);
    declare(base, RoDidiNode::Object, "C", ns0(StandardNodeIds::BaseObjectType), StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* sub = type("ValveType", base->nodeId());
    declare(sub, RoDidiNode::Object, "A", ns0(StandardNodeIds::BaseObjectType), StandardNodeIds::ModellingRule_Mandatory);
    // Has the name of the supertype's B but another node class, so the row itself shows which of
    // the two declarations it was made from.
    RoDidiNode* subB = declare(sub, RoDidiNode::Variable, "B", ns0(StandardNodeIds::BaseDataVariableType),
                               StandardNodeIds::ModellingRule_Mandatory);
    declare(sub, RoDidiNode::Object, "D", ns0(StandardNodeIds::BaseObjectType), StandardNodeIds::ModellingRule_Optional);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_plant);
    document.loadDeclarationRows(sub);
    const NodeDocumentModel* table = document.children();
    // B is declared twice and gives one row, C comes from the supertype, and D is left out because
    // its rule is Optional. The compare fixes the order as well.
    QCOMPARE(rowNames(table), (QStringList{"A", "B", "C", ""}));
    auto* b = dynamic_cast<ModelNodeInstance*>(table->childNodes().at(1));
    QVERIFY(b);
    // The row points at the subtype's own declaration node, not at a copy or at the B of
    // BaseValveType.
    QCOMPARE(b->instanceNode().data(), subB);
    QCOMPARE(b->nodeClass(), int(RoDidiNode::Variable));
    QVERIFY(!b->isNew());
    QCOMPARE(b->referenceType(), ns0(StandardNodeIds::HasComponent));
}

// For a placeholder of the given class and name: the rows expected after loading, and the selected
// state and rule of the row made from it. The last two columns are not read when rowExists is
// true, so their values there have no effect.
void TestDeclarationRows::placeholders_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QString>("declared");
    QTest::addColumn<bool>("rowExists");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("mandatory");
    QTest::newRow("Object") << int(RoDidiNode::Object) << "<Item>" << false << QStringList{"Item", ""} << true
                            << false;
    QTest::newRow("Object with a row of its type") << int(RoDidiNode::Object) << "<Item>" << true
                                                   << QStringList{"Mine", ""} << false << false;
    // A Method row comes out unselected but with the Mandatory rule, the reverse of what the
    // Object rows expect.
    QTest::newRow("Method") << int(RoDidiNode::Method) << "<Run>" << false << QStringList{"Run", ""} << false << true;
    // The brackets are dropped only as a pair: "<Item>" becomes "Item", while "<Item" keeps its
    // bracket.
    QTest::newRow("no closing bracket") << int(RoDidiNode::Object) << "<Item" << false << QStringList{"<Item", ""}
                                        << true << false;
}

void TestDeclarationRows::placeholders()
{
    QFETCH(int, nodeClass);
    QFETCH(QString, declared);
    QFETCH(bool, rowExists);
    QFETCH(QStringList, rows);
    QFETCH(bool, selected);
    QFETCH(bool, mandatory);
    // The number is read before type() raises the counter, so it equals the id the type gets: with
    // m_next at 1012 this is ItemType1012 and the next one HolderType1013. That keeps the names
    // apart between the data rows, which share one address space.
    RoDidiNode* itemType = type("ItemType" + QString::number(m_next), ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* holder = type("HolderType" + QString::number(m_next), ns0(StandardNodeIds::BaseObjectType));
    // A Method has no type definition in OPC UA, hence the null id; an Object placeholder is typed
    // with the fresh ItemType.
    declare(holder, nodeClass, declared, nodeClass == RoDidiNode::Method ? UaNodeId() : itemType->nodeId(),
            StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_plant);
    NodeDocumentModel* table = document.children();
    if (rowExists) {
        // A row the user made of a subtype of the placeholder's type.
        RoDidiNode* subtype = type("SmallItemType" + QString::number(m_next), itemType->nodeId());
        // The last child is the empty row, which the steps below turn into a real one the way a
        // user would: node class first, then type and name, then the activation.
        auto* row = dynamic_cast<ModelNode*>(table->childNodes().last());
        row->changeNodeClass(table, table->indexOfItem(row), RoDidiNode::Object);
        row->setTypeDefinition(subtype->nodeId());
        row->setName("Mine");
        table->rowActivated(table->indexOfItem(row));
    }
    // Must come after the user's row is in place, because the loading looks at the existing rows
    // to decide whether the placeholder still needs one.
    document.loadDeclarationRows(holder);
    QCOMPARE(rowNames(table), rows);
    // In this case the first row is "Mine", made by hand and not from the declaration, so the
    // checks below do not apply to it.
    if (rowExists)
        return;
    auto* row = dynamic_cast<ModelNodeInstance*>(table->childNodes().first());
    QVERIFY(row);
    QCOMPARE(row->selected(), selected);
    QCOMPARE(row->modellingRule() == ns0(StandardNodeIds::ModellingRule_Mandatory), mandatory);
}

void TestDeclarationRows::supertypeLoopEnds()
{
    RoDidiNode* upper = type("UpperType", ns0(StandardNodeIds::BaseObjectType));
    declare(upper, RoDidiNode::Object, "U", ns0(StandardNodeIds::BaseObjectType), StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* lower = type("LowerType", upper->nodeId());
    declare(lower, RoDidiNode::Object, "L", ns0(StandardNodeIds::BaseObjectType), StandardNodeIds::ModellingRule_Mandatory);
    // An imported model makes the subtype a supertype of its supertype too.
    TreeFixture::subtype(lower->nodeId(), upper);
    // Going up from LowerType leads to UpperType and from there back to LowerType. Each of the two
    // must give its row once: a second pass would repeat L and U, and a walk without an end would
    // never reach the compare.
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_plant);
    document.loadDeclarationRows(lower);
    QCOMPARE(rowNames(document.children()), (QStringList{"L", "U", ""}));
}

void TestDeclarationRows::optionalSelectionOfAnInstance()
{
    RoDidiNode* pumpType = type("PumpType", ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* status = declare(pumpType, RoDidiNode::Object, "Status", ns0(StandardNodeIds::BaseObjectType),
                                 StandardNodeIds::ModellingRule_Optional);
    RoDidiNode* code = declare(status, RoDidiNode::Variable, "Code", ns0(StandardNodeIds::BaseDataVariableType),
                               StandardNodeIds::ModellingRule_Optional);
    RoDidiNode* motor = declare(pumpType, RoDidiNode::Object, "Motor", ns0(StandardNodeIds::BaseObjectType),
                                StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* pump = TreeFixture::child(m_plant, RoDidiNode::Object, user(m_next++), "Pump",
                                          ns0(StandardNodeIds::Organizes), pumpType->nodeId());
    // Makes the instance of a declaration as a child of parent, with the same class, name and
    // type. The two setters tie the node to its parent and to the declaration it stands for, which
    // a plain child with a matching name would lack.
    const auto instance = [&](RoDidiNode* parent, RoDidiNode* declaration) {
        RoDidiNode* node = TreeFixture::child(parent, declaration->nodeClass(), user(m_next++),
                                              declaration->browseName().name(), ns0(StandardNodeIds::HasComponent),
                                              declaration->typeDefinitionId());
        node->setModelParent(parent);
        node->setInstanceDeclaration(declaration);
        return node;
    };
    // Parents come first: Code is nested in Status, so its key below is the path of both names.
    // Motor gets an instance too, but its declaration is Mandatory and it must not turn up in the
    // selection.
    RoDidiNode* statusNode = instance(pump, status);
    RoDidiNode* codeNode = instance(statusNode, code);
    instance(pump, motor);
    // Status below itself: a loop an import may hold.
    TreeFixture::reference(codeNode, statusNode, ns0(StandardNodeIds::HasComponent));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, pump);
    document.loadOptionalSelection(pump, {});
    const auto selection = document.optionalSelection();
    const UaQualifiedName statusName = status->browseName();
    const UaQualifiedName codeName = code->browseName();
    // Keys are paths of browse names from the pump down, values the existing nodes. Following the
    // loop would add a longer path such as Status, Code, Status, and this exact compare would
    // fail.
    QCOMPARE(selection.keys(), (QList<QList<UaQualifiedName>>{{statusName}, {statusName, codeName}}));
    QCOMPARE(selection.value({statusName}).data(), statusNode);
    QCOMPARE(selection.value({statusName, codeName}).data(), codeNode);
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included at the
// end, after the definition.
QUORVELLE_TEST_MAIN(TestDeclarationRows)
#include "tst_declarationrows.moc"
