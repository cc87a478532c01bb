/*
 * Exercises the rules between the fields of a node document through a ProbeDocument, whose form
 * and slots the tests reach directly. A test builds nodes or sets fields, calls the slot that a
 * user's edit would lead to, and compares the dependent fields. The namespace test and the last
 * one instead open documents on prepared nodes and read what the form was filled with. All tests
 * share one loaded model, two extra namespaces and a folder, and the nodes they add stay until the
 * end, so each new node takes a fresh id.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documents/nodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include "documentfixture.h"
#include "probedocument.h"
#include "testmain.h"
#include "treefixture.h"

#include <QTest>
#include <QTreeView>

#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Builds an array value of Arguments named A0, A1 and so on. Each one is a scalar (rank -1) of the
// given DataType, so a test can control both the array length and the DataType that is mentioned
// only inside the value.
UaValue arguments(int count, const UaNodeId& dataType = ns0(StandardNodeIds::Double))
{
    QList<UaExtensionObject> list;
    for (int i = 0; i < count; ++i)
        list.append(UaExtensionObject(UaArgument(QStringLiteral("A%1").arg(i), UaLocalizedText(), dataType, -1, {})));
    return UaValue(list);
}

} // namespace

// How a document keeps its form consistent: the namespaces its node may
// take (bounded by what it uses and by what uses it), ArrayDimensions that
// follow the Value and the ValueRank, a TypeDefinition that adjusts the
// reference and the child table, and a Modify document filled from its node
// with choosers rooted where the declaration allows.
class TestDocumentNamespaces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void namespaceBounds_data();
    void namespaceBounds();
    void dimensionsFollowTheValue_data();
    void dimensionsFollowTheValue();
    void dimensionsFollowTheRank_data();
    void dimensionsFollowTheRank();
    void typeDefinitionAdjustsReferenceAndTables();
    void filledFromADeclaredVariable();

private:
    // Indexes of the two added namespaces. The expected bounds rely on the order user namespace,
    // m_b, m_c, from low to high.
    quint16 m_b = 0;
    quint16 m_c = 0;
    // Next free numeric id. One counter serves all namespaces and is never reset, so data rows
    // that run the same code again do not collide.
    quint32 m_next = 4000;
    // An Object of FolderType in the user namespace, the parent of most nodes and new documents
    // here.
    RoDidiNode* m_folder = nullptr;
};

void TestDocumentNamespaces::initTestCase()
{
    QVERIFY(DocumentFixture::load());
    // The namespaces are added after loading, and in this order, so that m_c gets the higher
    // index.
    m_b = quint16(addNamespace(QStringLiteral("urn:test:documents:b")));
    m_c = quint16(addNamespace(QStringLiteral("urn:test:documents:c")));
    m_folder = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Object, user(m_next++),
                                  "Folder", ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::FolderType));
}

void TestDocumentNamespaces::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestDocumentNamespaces::namespaceBounds_data()
{
    // The string selects a branch in namespaceBounds(). A new row needs a branch of its own there,
    // since the document pointer stays null without one.
    QTest::addColumn<QString>("kind");
    QTest::newRow("new node below a user parent") << "new";
    QTest::newRow("type with a subtype and an instance above") << "typeUsers";
    QTest::newRow("node typed in a higher namespace") << "ownStaysSelectable";
    QTest::newRow("ReferenceType used by a lower model") << "referenceType";
    QTest::newRow("method argument DataType raises the type") << "argumentDataType";
}

void TestDocumentNamespaces::namespaceBounds()
{
    QFETCH(QString, kind);
    const quint16 userNs = DocumentFixture::userNamespace();
    const quint16 last = quint16(namespaceCount() - 1);
    std::unique_ptr<ProbeDocument> document;
    // The widest range is the default, and each branch narrows only the bound it is about. The
    // other bound is still compared, so an unexpected limit fails too.
    quint16 low = 0;
    quint16 high = last;
    if (kind == "new") {
        document = std::make_unique<ProbeDocument>(ProbeDocument::Add, RoDidiNode::Object, m_folder);
        // The new node hangs below a folder of the user namespace, and a node may not lie lower
        // than what it refers to.
        low = userNs;
    } else if (kind == "typeUsers") {
        // The type uses only namespace 0, so nothing raises the lower bound. Its users lie in m_b
        // (subtype) and m_c (instance), and the lower of the two sets the upper bound.
        RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "LowType",
                                                 ns0(StandardNodeIds::BaseObjectType));
        RoDidiNode* subtype = TreeFixture::node(RoDidiNode::ObjectType, UaNodeId(m_next++, m_b), "MidType");
        TreeFixture::subtype(type->nodeId(), subtype);
        TreeFixture::child(m_folder, RoDidiNode::Object, UaNodeId(m_next++, m_c), "High",
                           ns0(StandardNodeIds::Organizes), type->nodeId());
        document = std::make_unique<ProbeDocument>(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
        high = m_b;
    } else if (kind == "ownStaysSelectable") {
        // The type definition in m_c would by itself raise the lower bound to m_c. The node
        // already lies in the user namespace, so the bound stops there and its present namespace
        // can still be selected.
        RoDidiNode* type = TreeFixture::node(RoDidiNode::ObjectType, UaNodeId(m_next++, m_c), "FarType");
        TreeFixture::subtype(ns0(StandardNodeIds::BaseObjectType), type);
        RoDidiNode* node = TreeFixture::child(m_folder, RoDidiNode::Object, user(m_next++), "Near",
                                              ns0(StandardNodeIds::Organizes), type->nodeId());
        document = std::make_unique<ProbeDocument>(ProbeDocument::Modify, RoDidiNode::Object, node);
        low = userNs;
    } else if (kind == "referenceType") {
        // The ReferenceType lies in m_b, but a reference from the folder in the user namespace
        // uses it. The upper bound follows that use and so ends up below the type's own namespace.
        RoDidiNode* referenceType = TreeFixture::node(RoDidiNode::ReferenceType, UaNodeId(m_next++, m_b), "Feeds");
        TreeFixture::subtype(ns0(StandardNodeIds::NonHierarchicalReferences), referenceType);
        TreeFixture::reference(m_folder, findNode(ns0(StandardNodeIds::ObjectsFolder)), referenceType->nodeId());
        document = std::make_unique<ProbeDocument>(ProbeDocument::Modify, RoDidiNode::ReferenceType, referenceType);
        high = userNs;
    } else if (kind == "argumentDataType") {
        // The DataType is named only in the Argument value, below the type's method. The type
        // itself lies in m_c as well, so its own namespace does not hold the lower bound down as
        // in the row with the higher type definition.
        RoDidiNode* dataType = TreeFixture::node(RoDidiNode::DataType, UaNodeId(m_next++, m_c), "Speed");
        TreeFixture::subtype(ns0(StandardNodeIds::Double), dataType);
        RoDidiNode* type = TreeFixture::node(RoDidiNode::ObjectType, UaNodeId(m_next++, m_c), "DriveType");
        TreeFixture::subtype(ns0(StandardNodeIds::BaseObjectType), type);
        RoDidiNode* method = TreeFixture::declaration(type, RoDidiNode::Method, UaNodeId(m_next++, m_c), "Start",
                                                      ns0(StandardNodeIds::HasComponent), UaNodeId(),
                                                      ns0(StandardNodeIds::ModellingRule_Mandatory));
        RoDidiNode* input = TreeFixture::declaration(method, RoDidiNode::Variable, UaNodeId(m_next++, m_c),
                                                     "InputArguments", ns0(StandardNodeIds::HasProperty),
                                                     ns0(StandardNodeIds::PropertyType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
        // DataType, value and array length are set to agree with each other: an array of one
        // Argument.
        input->setDataType(ns0(StandardNodeIds::Argument));
        input->setValue(arguments(1, dataType->nodeId()));
        input->setArrayLength(1);
        document = std::make_unique<ProbeDocument>(ProbeDocument::Modify, RoDidiNode::ObjectType, type);
        low = m_c;
    }
    // The field belongs to the document's form, so the document has to live until both bounds are
    // compared.
    const DialogWidgetNamespace* field = document->form().namespaceField;
    QCOMPARE(field->minimumNamespaceIndex(), low);
    QCOMPARE(field->maximumNamespaceIndex(), high);
}

void TestDocumentNamespaces::dimensionsFollowTheValue_data()
{
    QTest::addColumn<QList<quint32>>("declared");
    QTest::addColumn<int>("elements");
    QTest::addColumn<QList<quint32>>("expected");
    // Too small a limit grows to the length: 5 elements do not fit into 2.
    QTest::newRow("(2) with 5 elements") << QList<quint32>{2} << 5 << QList<quint32>{5};
    // A limit that is large enough is kept, since 8 is a maximum and not the actual length.
    QTest::newRow("(8) with 5 elements") << QList<quint32>{8} << 5 << QList<quint32>{8};
    // Two dimensions cannot describe a value of rank 1, so they are replaced by the actual length,
    // 5.
    QTest::newRow("(8, 8) with 5 elements") << QList<quint32>{8, 8} << 5 << QList<quint32>{5};
    // In OPC UA a dimension of 0 means no fixed limit, so any length fits and the 0 is kept.
    QTest::newRow("(0) with 5 elements") << QList<quint32>{0} << 5 << QList<quint32>{0};
}

void TestDocumentNamespaces::dimensionsFollowTheValue()
{
    QFETCH(QList<quint32>, declared);
    QFETCH(int, elements);
    QFETCH(QList<quint32>, expected);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_folder);
    // A new document starts here as an Object. Value, rank and dimensions matter only for a
    // Variable, so the class is switched first.
    document.sltNodeClassChanged(RoDidiNode::Variable);
    const NodeDocumentForm& f = document.form();
    // DataType and rank are set before the value, so that they already describe the array of
    // Arguments when it arrives.
    f.value->setDataType(ns0(StandardNodeIds::Argument));
    f.value->setValueRank(1);
    f.value->setValue(arguments(elements));
    // The declared dimensions go in after the value, so that they are what the slot finds when it
    // adjusts them.
    f.arrayDimensions->setArrayDimensions(declared);
    document.sltValueChanged();
    QCOMPARE(f.arrayDimensions->arrayDimensions(), expected);
}

void TestDocumentNamespaces::dimensionsFollowTheRank_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<QList<quint32>>("declared");
    QTest::addColumn<QList<quint32>>("expected");
    // The number of dimensions has to match the rank. The missing second one is filled with 0,
    // which sets no limit.
    QTest::newRow("rank 2 pads") << 2 << QList<quint32>{3} << QList<quint32>{3, 0};
    // Surplus dimensions are dropped from the end, so the 3 stays and the 4 goes.
    QTest::newRow("rank 1 cuts") << 1 << QList<quint32>{3, 4} << QList<quint32>{3};
    // A scalar has no dimensions at all, so the list becomes empty and not a single 0.
    QTest::newRow("scalar empties") << -1 << QList<quint32>{3} << QList<quint32>{};
}

void TestDocumentNamespaces::dimensionsFollowTheRank()
{
    QFETCH(int, rank);
    QFETCH(QList<quint32>, declared);
    QFETCH(QList<quint32>, expected);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_folder);
    document.sltNodeClassChanged(RoDidiNode::Variable);
    const NodeDocumentForm& f = document.form();
    // The dimensions are in place before the rank changes, because the slot adapts the list it
    // finds.
    f.arrayDimensions->setArrayDimensions(declared);
    f.valueRank->setValueRank(rank);
    document.sltValueRankChanged();
    QCOMPARE(f.arrayDimensions->arrayDimensions(), expected);
}

void TestDocumentNamespaces::typeDefinitionAdjustsReferenceAndTables()
{
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_folder);
    document.sltNodeClassChanged(RoDidiNode::Variable);
    const NodeDocumentForm& f = document.form();
    // Starting from HasComponent makes both later changes of the reference visible.
    f.reference->setNodeId(ns0(StandardNodeIds::HasComponent));
    // The flag is cleared so that the check below can only be met by the change of the type
    // definition.
    document.childModel()->setModified(false);
    document.sltTypeDefinitionChanged(ns0(StandardNodeIds::PropertyType));
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::HasProperty));
    // In OPC UA a Property is the target of HasProperty and has no children of its own, so the
    // reference changes and the child table is switched off.
    QVERIFY(!f.childrenView->isEnabled());
    QVERIFY(document.childModel()->isModified());
    // Back to a data variable below a Folder: Organizes.
    document.sltTypeDefinitionChanged(ns0(StandardNodeIds::BaseDataVariableType));
    // The reference is worked out again from the parent and does not return to the HasComponent
    // set at the start.
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::Organizes));
    QVERIFY(f.childrenView->isEnabled());
}

void TestDocumentNamespaces::filledFromADeclaredVariable()
{
    RoDidiNode* type = DocumentFixture::type(RoDidiNode::ObjectType, m_next++, "CounterType",
                                             ns0(StandardNodeIds::BaseObjectType));
    // The declaration below the type supplies what the form is expected to show: Int32,
    // BaseDataVariableType and the Optional rule.
    RoDidiNode* declaration = DocumentFixture::declaration(type, RoDidiNode::Variable, m_next++, "Count",
                                                           ns0(StandardNodeIds::HasComponent),
                                                           ns0(StandardNodeIds::BaseDataVariableType),
                                                           ns0(StandardNodeIds::ModellingRule_Optional));
    declaration->setDataType(ns0(StandardNodeIds::Int32));
    RoDidiNode* counter = TreeFixture::child(m_folder, RoDidiNode::Object, user(m_next++), "Counter",
                                             ns0(StandardNodeIds::Organizes), type->nodeId());
    RoDidiNode* count = TreeFixture::child(counter, RoDidiNode::Variable, user(m_next++), "Count",
                                           ns0(StandardNodeIds::HasComponent),
                                           ns0(StandardNodeIds::BaseDataVariableType));
    // The instance is built by hand, so its model parent and its link to the declaration are set
    // explicitly. It gets no modelling rule, which leaves the declaration's to be shown.
    count->setModelParent(counter);
    count->setInstanceDeclaration(declaration);
    count->setDataType(ns0(StandardNodeIds::Int32));
    // Seven significant digits are the point of this value: six would give 0.123457, which the
    // comparison at the end would reject.
    count->setMinimumSamplingInterval(0.1234567);
    // Object is passed on purpose alongside a Variable node: the check of the node class below
    // shows that a Modify document takes the class from its node.
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, count);
    const NodeDocumentForm& f = document.form();
    // The choosers start at the declared DataType and type definition, so a choice stays within
    // what the declaration allows.
    QCOMPARE(f.dataType->rootNode(), findNode(ns0(StandardNodeIds::Int32)));
    QCOMPARE(f.typeDefinition->rootNode(), findNode(ns0(StandardNodeIds::BaseDataVariableType)));
    QCOMPARE(f.nodeClass->nodeClass(), RoDidiNode::Variable);
    QCOMPARE(f.parent->parentNode(), counter);
    QCOMPARE(document.parentNode(), counter);
    // Without a rule of its own the node shows its declaration's.
    QCOMPARE(f.modellingRule->modellingRule(), ns0(StandardNodeIds::ModellingRule_Optional));
    // Filling the form from the node must not count as an edit.
    QVERIFY(!document.isModified());
    // An interval that six digits would round is shown as it is stored.
    document.sltModified();
    // No field was edited, so the interval compared afterwards has gone from the node into the
    // form and back.
    document.accept();
    QCOMPARE(count->minimumSamplingInterval(), 0.1234567);
}

// As the test class is defined in this source file, its moc output has to be included here as
// well.
QUORVELLE_TEST_MAIN(TestDocumentNamespaces)
#include "tst_documentnamespaces.moc"
