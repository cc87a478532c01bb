/*
 * Builds a small information model in a user namespace, runs node documents against it and checks
 * the nodes they leave in the address space. Most tests follow one path: construct a
 * ProbeDocument, name the new node in the form, fill the table's trailing row, accept, then look
 * the made children up by name. Others call a single step of the document directly, such as the
 * copy, the loop check or the writing of attributes. All tests share the one address space that
 * initTestCase loads and cleanupTestCase unloads, so a node made in one test is still there in the
 * next. Numeric ids must therefore stay distinct across the tests, which take them from separate
 * ranges between 100 and 199.
 */
#include "core/model/instancedeclarations.h"
#include "core/model/nodefactory.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/namespacetable.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"
#include "documents/childoperations.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include "addressspacecomparison.h"
#include "documentfixture.h"
#include "modelqueries.h"
#include "probedocument.h"
#include "testmain.h"
#include "tracecapture.h"
#include "treefixture.h"

#include <QDataStream>
#include <QLineEdit>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;
using ModelQueries::child;
using ModelQueries::targets;

namespace {

// A scalar Double argument: value rank -1 with no dimensions. Only the name varies, because the
// tests tell arguments apart by name.
UaArgument argument(const QString& name)
{
    return UaArgument(name, UaLocalizedText(), ns0(StandardNodeIds::Double), -1, {});
}

// The trailing row of the document's table, made a child of the class.
ModelNode* newRow(ProbeDocument& document, int nodeClass, const QString& name, const UaNodeId& typeDefinition,
                  const UaNodeId& rule)
{
    NodeDocumentModel* table = document.children();
    auto* row = dynamic_cast<ModelNode*>(table->childNodes().last());
    // The class is set first, so that the type definition, name and rule below go to a row that
    // already has its class.
    row->changeNodeClass(table, table->indexOfItem(row), nodeClass);
    // A null type leaves the row with what the class change gave it. Method rows are called this
    // way, since a Method has no type definition.
    if (!typeDefinition.isNull())
        row->setTypeDefinition(typeDefinition);
    row->setName(name);
    // Unlike the type, a null rule is passed on as well; the instance cases ask for a row without
    // any rule in this way.
    row->setModellingRule(rule);
    // The setters above work on the row itself and not through the table, so the table is told
    // separately which row is active and that it holds changes.
    table->rowActivated(table->indexOfItem(row));
    table->setModified(true);
    return row;
}

// Puts the same text into all three name fields, with the BrowseName in the user namespace. Call
// it before accept, since the tests later find and compare nodes by these names.
void nameNewNode(ProbeDocument& document, const QString& name)
{
    document.form().name->setText(name);
    document.form().displayName->setLocalizedText(UaLocalizedText(name, QString()));
    document.form().browseName->setQualifiedName(UaQualifiedName(name, DocumentFixture::userNamespace()));
}

// Every attribute a node holds, whatever its class, one line each.
QStringList attributeLines(const RoDidiNode* node)
{
    // Dimensions are joined with commas, so {3, 4} gives "ArrayDimensions 3,4" and an empty list
    // gives the label with nothing after it.
    QStringList dimensions;
    for (const quint32 dimension : node->arrayDimensions())
        dimensions.append(QString::number(dimension));
    // Each line carries its label and the order is fixed, so two lists compare position by
    // position and a failing comparison shows which attribute differs.
    return {QStringLiteral("DataType ") + node->dataType().toString(),
            QStringLiteral("ValueRank %1").arg(node->valueRank()),
            QStringLiteral("ArrayDimensions ") + dimensions.join(QLatin1Char(',')),
            QStringLiteral("AccessLevel %1").arg(node->accessLevel()),
            QStringLiteral("MinimumSamplingInterval %1").arg(node->minimumSamplingInterval()),
            QStringLiteral("Historizing %1").arg(node->historizing()),
            QStringLiteral("Executable %1").arg(node->executable()),
            QStringLiteral("EventNotifier %1").arg(node->eventNotifier()),
            QStringLiteral("IsAbstract %1").arg(node->isAbstract()),
            QStringLiteral("Symmetric %1").arg(node->symmetric()),
            QStringLiteral("InverseName ") + node->inverseName().text(),
            QStringLiteral("ContainsNoLoops %1").arg(node->containsNoLoops()),
            QStringLiteral("Value ") + node->value().toString()};
}

// The attributes of the node as its model file gives them back: its record
// written and read into a new node of its class under the spare NodeId.
QStringList attributesReadBack(RoDidiNode* node, const UaNodeId& spare)
{
    // An identity table: with three namespaces it holds 0, 1, 2, so every namespace index is
    // written and read back as the same number.
    QList<quint16> table;
    for (int ns = 0; ns < namespaceCount(); ++ns)
        table.append(quint16(ns));
    BinaryEncoder encoder(table);
    node->encode(&encoder);
    const QByteArray bytes = encoder.takeBytes();
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    // The decoder needs the same table and the encoder's version before its first read, or it
    // would interpret the bytes differently from how they were written.
    decoder.setNamespaceTable(table);
    decoder.setEncodingVersion(encoder.version());
    qint32 nodeClass = 0;
    UaNodeId id;
    // NodeClass and NodeId stand at the front of the record and are read here by hand, because the
    // class must be known before a node can be created. The decode call further down continues
    // from this point in the stream.
    decoder.decodeInt32(QStringLiteral("NodeClass"), nodeClass);
    decoder.decodeNodeId(QStringLiteral("NodeId"), id);
    // The original is still registered under its own NodeId, so the copy is created under the
    // spare one.
    RoDidiNode* copy = createNode(nodeClass, spare);
    // One line can never equal the thirteen that attributeLines returns, so a record that fails
    // here makes the caller's comparison fail and cannot pass for a match.
    if (!copy || id != node->nodeId())
        return {QStringLiteral("not read back")};
    copy->decode(&decoder);
    const QStringList lines = attributeLines(copy);
    // The lines must be collected before this call, since the copy may not be used after it.
    // Removing the copy also keeps it from showing up in later tests.
    deleteNodeTree(copy);
    return lines;
}

} // namespace

// Accepting a document creates the children of its rows: each typed child
// with the Mandatory declarations of its type (instances of them, with rules
// only inside a type), the placeholders that no child stands for yet, the
// argument properties of methods; copied rows copy what the copied node owns
// and end at loops.
class TestChildCreation : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase before and cleanupTestCase after all other slots, and the rest in
    // the order declared here. A slot with a matching _data slot runs once for each row of it.
    void initTestCase();
    void cleanupTestCase();
    void typedChild_data();
    void typedChild();
    void placeholderStandsInForItself();
    void methodArguments_data();
    void methodArguments();
    void copyEndsAtLoopsAndSharesWhatItDoesNotOwn();
    void supertypeLoopAboveTheType();
    void loopingReferenceRefused();
    void attributesOfTheForm_data();
    void attributesOfTheForm();
    void childKeepsWhatItsFileHolds_data();
    void childKeepsWhatItsFileHolds();

private:
    // These pointers lead into the loaded address space. They are set once in initTestCase, only
    // read afterwards, and not deleted by this class.
    RoDidiNode* m_machineType = nullptr;
    RoDidiNode* m_itemType = nullptr;
    RoDidiNode* m_plant = nullptr;
    // Keyed by the declared name including its brackets, so a placeholder is found under "<Item>"
    // and not under "Item".
    QMap<QString, RoDidiNode*> m_declarations;
};

// Sets up the types that later tests instantiate. If a check fails here, Qt Test runs none of the
// test functions, so they can rely on the member pointers being set.
void TestChildCreation::initTestCase()
{
    QVERIFY(DocumentFixture::load());
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    const UaNodeId placeholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    const UaNodeId hasComponent = ns0(StandardNodeIds::HasComponent);
    // ItemType comes before the declarations because "<Item>" needs its NodeId as type definition.
    m_itemType = DocumentFixture::type(RoDidiNode::ObjectType, 100, "ItemType", ns0(StandardNodeIds::BaseObjectType));
    m_machineType =
        DocumentFixture::type(RoDidiNode::ObjectType, 101, "MachineType", ns0(StandardNodeIds::BaseObjectType));
    // Declares a member of MachineType and records it by name. The lambda reads m_machineType when
    // called, so it may only be used once that type exists.
    auto declare = [&](int nodeClass, quint32 id, const QString& name, const UaNodeId& reference,
                       const UaNodeId& type, const UaNodeId& rule) {
        m_declarations.insert(name, DocumentFixture::declaration(m_machineType, nodeClass, id, name, reference, type, rule));
    };
    declare(RoDidiNode::Object, 110, "A", hasComponent, ns0(StandardNodeIds::BaseObjectType), mandatory);
    declare(RoDidiNode::Variable, 111, "B", hasComponent, ns0(StandardNodeIds::BaseDataVariableType), mandatory);
    declare(RoDidiNode::Variable, 112, "P", ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType),
            mandatory);
    // The one Optional declaration. It must not appear among the children of a made machine, which
    // the expected name lists check by leaving C out.
    declare(RoDidiNode::Object, 113, "C", hasComponent, ns0(StandardNodeIds::BaseObjectType),
            ns0(StandardNodeIds::ModellingRule_Optional));
    // The two placeholders differ in class on purpose: inside a type, the Object made from one
    // keeps the placeholder rule while the Method gets plain Mandatory.
    declare(RoDidiNode::Object, 114, "<Item>", hasComponent, m_itemType->nodeId(), placeholder);
    declare(RoDidiNode::Method, 115, "Run", hasComponent, UaNodeId(), mandatory);
    declare(RoDidiNode::Method, 116, "<Reset>", hasComponent, UaNodeId(), placeholder);
    RoDidiNode* run = m_declarations.value("Run");
    // Declared below Run and not below MachineType, so that making a machine has to descend a
    // second level to bring the arguments along.
    RoDidiNode* input = DocumentFixture::declaration(run, RoDidiNode::Variable, 117, "InputArguments",
                                                     ns0(StandardNodeIds::HasProperty),
                                                     ns0(StandardNodeIds::PropertyType), mandatory);
    // InputArguments is a name of the standard, so its BrowseName belongs to namespace 0 and not
    // to the user namespace.
    input->setBrowseName(UaQualifiedName("InputArguments", 0));
    input->setDataType(ns0(StandardNodeIds::Argument));
    input->setValue(UaValue(QList<UaExtensionObject>{UaExtensionObject(argument("Speed")),
                                                     UaExtensionObject(argument("Time"))}));
    // Has to agree with the number of arguments in the value above, here Speed and Time, thus 2.
    input->setArrayLength(2);
    // A condition outside the type: not a child, never copied.
    RoDidiNode* condition = TreeFixture::node(RoDidiNode::Object, user(120), "Overheat");
    TreeFixture::reference(m_machineType, condition, ns0(StandardNodeIds::HasCondition));
    // The folder in which the tests create their instances, and the source of the non-type case
    // wherever a test runs with inType false.
    m_plant = TreeFixture::child(findNode(ns0(StandardNodeIds::ObjectsFolder)), RoDidiNode::Object, user(130), "Plant",
                                 ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::FolderType));
}

void TestChildCreation::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestChildCreation::typedChild_data()
{
    QTest::addColumn<bool>("inType");
    QTest::newRow("instance") << false;
    QTest::newRow("inside a type") << true;
}

// Accepts a document with one child M1 of MachineType and compares what was made below M1 with the
// declarations. Both rows expect the same children; they differ in the modelling rules, which
// exist only inside a type.
void TestChildCreation::typedChild()
{
    QFETCH(bool, inType);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    // A new ObjectType below BaseObjectType, or a new Object in Plant.
    ProbeDocument document(ProbeDocument::Add, inType ? RoDidiNode::ObjectType : RoDidiNode::Object,
                           inType ? findNode(ns0(StandardNodeIds::BaseObjectType)) : m_plant);
    nameNewNode(document, inType ? "LineType" : "Line");
    newRow(document, RoDidiNode::Object, "M1", m_machineType->nodeId(), inType ? mandatory : UaNodeId());
    document.accept();
    // Shows that the document really was accepted, and once only, before anything is read from its
    // node.
    QCOMPARE(document.accepts(), 1);
    RoDidiNode* created = document.node();
    QVERIFY(created);
    RoDidiNode* machine = child(created, "M1");
    QVERIFY(machine);
    QCOMPARE(machine->typeDefinitionId(), m_machineType->nodeId());
    QCOMPARE(machine->modellingRuleId(), inType ? mandatory : UaNodeId());

    // C is absent because it is Optional, and Overheat because it hangs on a HasCondition
    // reference. The placeholders appear without their brackets.
    QCOMPARE(ModelQueries::childNames(machine), (QStringList{"A", "B", "Item", "P", "Reset", "Run"}));
    // These four have a Mandatory declaration. Each must point back to that declaration, have the
    // machine and not the type as model parent, and carry a rule only inside a type.
    for (const QString& name : {"A", "B", "P", "Run"}) {
        RoDidiNode* made = child(machine, name);
        QCOMPARE(made->instanceDeclaration().data(), m_declarations.value(name));
        QCOMPARE(made->modelParent().data(), machine);
        QCOMPARE(made->modellingRuleId(), inType ? mandatory : UaNodeId());
    }
    // P was declared with HasProperty, and the made reference must be of that same type, with no
    // HasComponent beside it.
    QCOMPARE(ModelQueries::referenceTypes(machine, child(machine, "P")),
             QList<UaNodeId>{ns0(StandardNodeIds::HasProperty)});
    // An Object placeholder keeps its MandatoryPlaceholder rule inside a type, so the made Item
    // can itself act as a placeholder there.
    RoDidiNode* item = child(machine, "Item");
    QCOMPARE(item->typeDefinitionId(), m_itemType->nodeId());
    QCOMPARE(item->instanceDeclaration().data(), m_declarations.value("<Item>"));
    QCOMPARE(item->modellingRuleId(),
             inType ? ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder) : UaNodeId());
    // The Method placeholder: plain Mandatory inside a type, and only that.
    RoDidiNode* reset = child(machine, "Reset");
    // Counts the rule references and does not just read the rule, so that a MandatoryPlaceholder
    // left beside the Mandatory one would be noticed.
    QCOMPARE(targets(reset, ns0(StandardNodeIds::HasModellingRule)).size(), inType ? 1 : 0);
    if (inType)
        QCOMPARE(reset->modellingRuleId(), mandatory);
    // Reached through Run, this shows that the nested declaration was made too, with its namespace
    // 0 BrowseName and both arguments.
    RoDidiNode* input = ModelQueries::path(machine, "Run/InputArguments");
    QVERIFY(input);
    QCOMPARE(input->browseName(), UaQualifiedName("InputArguments", 0));
    QCOMPARE(input->value().arrayLength(), 2);
    QVERIFY(targets(machine, ns0(StandardNodeIds::HasCondition)).isEmpty());
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
}

void TestChildCreation::placeholderStandsInForItself()
{
    // A subtype that declares a Mandatory child of the placeholder's type:
    // that child stands for the placeholder.
    RoDidiNode* subtype = DocumentFixture::type(RoDidiNode::ObjectType, 140, "BigMachineType", m_machineType->nodeId());
    // Slot has the same type as "<Item>", which MachineType declares. That match of type, not of
    // name, is what lets it stand for the placeholder.
    DocumentFixture::declaration(subtype, RoDidiNode::Object, 141, "Slot", ns0(StandardNodeIds::HasComponent),
                                 m_itemType->nodeId(), ns0(StandardNodeIds::ModellingRule_Mandatory));
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_plant);
    nameNewNode(document, "Big");
    newRow(document, RoDidiNode::Object, "M2", subtype->nodeId(), UaNodeId());
    document.accept();
    RoDidiNode* machine = child(document.node(), "M2");
    QVERIFY(machine);
    // Compared with a plain machine, Slot takes the place of Item. Reset is still made, since
    // nothing stands for the Method placeholder, and the other names come from the supertype
    // MachineType.
    QCOMPARE(ModelQueries::childNames(machine), (QStringList{"A", "B", "P", "Reset", "Run", "Slot"}));
}

void TestChildCreation::methodArguments_data()
{
    QTest::addColumn<bool>("inType");
    QTest::newRow("instance") << false;
    QTest::newRow("inside a type") << true;
}

// Checks that argument rows typed under a Method row turn into an InputArguments property whose
// value, rank and dimensions agree with each other.
void TestChildCreation::methodArguments()
{
    QFETCH(bool, inType);
    ProbeDocument document(ProbeDocument::Add, inType ? RoDidiNode::ObjectType : RoDidiNode::Object,
                           inType ? findNode(ns0(StandardNodeIds::BaseObjectType)) : m_plant);
    nameNewNode(document, inType ? "PumpType" : "Pump");
    ModelNode* row = newRow(document, RoDidiNode::Method, "Start", UaNodeId(),
                            inType ? ns0(StandardNodeIds::ModellingRule_Mandatory) : UaNodeId());
    // False selects the input side: the rows added to this group end up in InputArguments.
    ArgumentsNode* group = row->argumentGroup(false);
    row->addArgumentRow(argument("Speed"), group);
    // An argument without a name is dropped on accept. Three rows go in and two arguments come
    // out, so Time moves from index 2 to index 1.
    row->addArgumentRow(argument(QString()), group);
    row->addArgumentRow(argument("Time"), group);
    document.accept();
    RoDidiNode* method = child(document.node(), "Start");
    QVERIFY(method);
    RoDidiNode* input = child(method, "InputArguments");
    QVERIFY(input);
    QCOMPARE(input->browseName(), UaQualifiedName("InputArguments", 0));
    QCOMPARE(input->value().arrayLength(), 2);
    QCOMPARE(input->value().extensionObjects().at(1).toArgument().name(), QStringLiteral("Time"));
    // The dimensions follow the arguments that were kept, one dimension of length 2, and the rank
    // 1 states a one-dimensional array.
    QCOMPARE(input->arrayDimensions(), QList<quint32>{2});
    QCOMPARE(input->valueRank(), 1);
    QCOMPARE(input->dataType(), ns0(StandardNodeIds::Argument));
    QCOMPARE(input->typeDefinitionId(), ns0(StandardNodeIds::PropertyType));
    QCOMPARE(input->modelParent().data(), method);
    QCOMPARE(input->modellingRuleId(), inType ? ns0(StandardNodeIds::ModellingRule_Mandatory) : UaNodeId());
    // No output row was added, so no empty OutputArguments property may be made.
    QVERIFY(!child(method, "OutputArguments"));
}

void TestChildCreation::copyEndsAtLoopsAndSharesWhatItDoesNotOwn()
{
    // Source owns Inner; Inner organizes Source again (a loop an import may
    // hold); Source organizes Shared, which another folder holds too.
    RoDidiNode* source = TreeFixture::child(m_plant, RoDidiNode::Object, user(150), "Source",
                                            ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* inner = TreeFixture::child(source, RoDidiNode::Object, user(151), "Inner",
                                           ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    // Having Source as its model parent makes Inner part of what Source owns, so a copy of Source
    // must copy it. Shared gets no such call and is only referenced.
    inner->setModelParent(source);
    TreeFixture::reference(inner, source, ns0(StandardNodeIds::Organizes));
    RoDidiNode* shared = TreeFixture::child(m_plant, RoDidiNode::Object, user(152), "Shared",
                                            ns0(StandardNodeIds::Organizes), ns0(StandardNodeIds::BaseObjectType));
    TreeFixture::reference(source, shared, ns0(StandardNodeIds::Organizes));

    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, m_plant);
    // Two rows for the same node: sourceRow stays bound to Source as the thing to copy, while the
    // other is detached from it and renamed to describe the new child.
    ModelNode sourceRow(source, false);
    ModelNode row(source, false);
    row.setNode(nullptr);
    row.setName(QStringLiteral("Copy"));
    const qsizetype before = nodeRegistry().size();
    RoDidiNode* copy = document.createChildAsCopy(m_plant, &row, &sourceRow, false);
    QVERIFY(copy);
    // Exactly two new nodes: Copy and its own Inner. A third would mean that Shared was duplicated
    // or that the loop was followed once more.
    QCOMPARE(nodeRegistry().size(), before + 2);
    RoDidiNode* innerCopy = child(copy, "Inner");
    QVERIFY(innerCopy && innerCopy != inner);
    QCOMPARE(innerCopy->modelParent().data(), copy);
    // The loop is rebuilt inside the copy: where Inner organizes Source, the new Inner organizes
    // Copy and does not lead back to the original.
    QCOMPARE(child(innerCopy, "Copy"), copy);
    QCOMPARE(child(copy, "Shared"), shared);
}

// Instantiates a type whose supertype chain never reaches a root, and checks that the walk still
// ends and makes each declaration once.
void TestChildCreation::supertypeLoopAboveTheType()
{
    // Each type the other's supertype, as a broken import may leave them.
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* upper = DocumentFixture::type(RoDidiNode::ObjectType, 180, "UpperType",
                                              ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* lower = DocumentFixture::type(RoDidiNode::ObjectType, 181, "LowerType", upper->nodeId());
    // UpperType starts below BaseObjectType and LowerType below UpperType. This last step puts
    // UpperType below LowerType and closes the circle.
    TreeFixture::subtype(lower->nodeId(), upper);
    DocumentFixture::declaration(upper, RoDidiNode::Object, 182, "Up", ns0(StandardNodeIds::HasComponent),
                                 ns0(StandardNodeIds::BaseObjectType), mandatory);
    DocumentFixture::declaration(lower, RoDidiNode::Object, 183, "Low", ns0(StandardNodeIds::HasComponent),
                                 ns0(StandardNodeIds::BaseObjectType), mandatory);
    // Whether a placeholder is already stood for is asked up the supertypes,
    // which lead from UpperType back to it.
    const UaNodeId placeholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    DocumentFixture::declaration(upper, RoDidiNode::Object, 184, "<Part>", ns0(StandardNodeIds::HasComponent),
                                 m_itemType->nodeId(), placeholder);
    DocumentFixture::declaration(upper, RoDidiNode::Method, 185, "<Stop>", ns0(StandardNodeIds::HasComponent),
                                 UaNodeId(), placeholder);
    // Confirms that the loop is really in place; otherwise the test would pass on an ordinary
    // chain and prove nothing.
    QCOMPARE(upper->supertype(), lower);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_plant);
    nameNewNode(document, "Looped");
    newRow(document, RoDidiNode::Object, "L1", lower->nodeId(), UaNodeId());
    // Taken after the row is filled and right before accept, so that the difference counts only
    // what accepting makes.
    const qsizetype before = nodeRegistry().size();
    document.accept();
    RoDidiNode* made = child(document.node(), "L1");
    QVERIFY(made);
    QCOMPARE(ModelQueries::childNames(made), (QStringList{"Low", "Part", "Stop", "Up"}));
    QCOMPARE(child(made, "Part")->typeDefinitionId(), m_itemType->nodeId());
    // Six nodes: Looped, L1 and the four children Low, Part, Stop and Up. A second pass round the
    // loop would make the number larger.
    QCOMPARE(nodeRegistry().size(), before + 6);
}

// The loop check depends on the type of the reference: the same two nodes are refused for one type
// and accepted for another.
void TestChildCreation::loopingReferenceRefused()
{
    RoDidiNode* top = TreeFixture::child(m_plant, RoDidiNode::Object, user(160), "Top",
                                         ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* below = TreeFixture::child(top, RoDidiNode::Object, user(161), "Below",
                                           ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType));
    ProbeDocument document(ProbeDocument::Modify, RoDidiNode::Object, below);
    TraceCapture trace;
    // Top already has Below as a component, so a HasComponent back to Top would close a loop. The
    // call returns false and leaves one line in the trace.
    QVERIFY(!document.addReferenceWithLoopCheck(below, top, ns0(StandardNodeIds::HasComponent)));
    QCOMPARE(trace.lines(1),
             QStringList{"Ignoring reference from Below to Top. This reference would create a loop."});
    // HasCondition is not a hierarchical reference, so it builds no parent chain and may point
    // from Below up to Top.
    QVERIFY(document.addReferenceWithLoopCheck(below, top, ns0(StandardNodeIds::HasCondition)));
}

void TestChildCreation::attributesOfTheForm_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<QList<quint32>>("dimensions");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<int>("wantedRank");
    QTest::addColumn<bool>("valueKept");
    QTest::addColumn<double>("wantedInterval");
    // A Variable writes its Value before the ValueRank, which clears a
    // Value that no longer fits; a VariableType writes it afterwards.
    QTest::newRow("Variable scalar") << int(RoDidiNode::Variable) << -1 << QList<quint32>{} << "250" << -1 << true
                                     << 250.0;
    // Text that is no number is stored as 0 and does not stop the other attributes from being
    // written.
    QTest::newRow("interval not a number") << int(RoDidiNode::Variable) << -1 << QList<quint32>{} << "x" << -1
                                           << true << 0.0;
    // The form says rank 1, but two dimensions, 3 and 4, make it 2. The scalar 2.5 does not fit a
    // two-dimensional array, so the Value ends up null.
    QTest::newRow("dimensions decide the rank")
        << int(RoDidiNode::Variable) << 1 << QList<quint32>{3, 4} << "0" << 2 << false << 0.0;
    // The scalar 2.5 does not fit rank 1 here either, yet it stays, because it is written last.
    // The interval column is a filler in this row, as only Variables have that attribute checked.
    QTest::newRow("VariableType keeps the value") << int(RoDidiNode::VariableType) << 1 << QList<quint32>{} << "0"
                                                  << 1 << true << 0.0;
}

void TestChildCreation::attributesOfTheForm()
{
    QFETCH(int, nodeClass);
    QFETCH(int, valueRank);
    QFETCH(QList<quint32>, dimensions);
    QFETCH(QString, interval);
    QFETCH(int, wantedRank);
    QFETCH(bool, valueKept);
    QFETCH(double, wantedInterval);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_plant);
    // The document was opened for an Object; switching the class makes the form describe the class
    // under test before its fields are filled.
    document.sltNodeClassChanged(RoDidiNode::NodeClass(nodeClass));
    const NodeDocumentForm& f = document.form();
    nameNewNode(document, "Level");
    f.value->setDataType(ns0(StandardNodeIds::Double));
    // The value widget has a rank of its own and is set to scalar so that it takes 2.5. The node's
    // rank comes from the separate field below, which is how the two can disagree.
    f.value->setValueRank(-1);
    f.value->setValue(UaValue(2.5));
    f.valueRank->setValueRank(valueRank);
    f.arrayDimensions->setArrayDimensions(dimensions);
    f.minimumSamplingInterval->setText(interval);
    // Static, so that it goes on counting across the data rows: the four rows use 170 to 173. Ids
    // from 180 on belong to another test, so there is room for ten rows.
    static quint32 next = 170;
    RoDidiNode* node = TreeFixture::node(nodeClass, user(next++), "Old");
    node->setDataType(ns0(StandardNodeIds::Double));
    // Writes the form straight to a node prepared by hand, without accept, so the checks below
    // concern the attributes alone. The name Old must be replaced by Level.
    document.applyAttributes(node);
    QCOMPARE(node->displayName().text(), QStringLiteral("Level"));
    QCOMPARE(node->browseName(), UaQualifiedName("Level", DocumentFixture::userNamespace()));
    // A Name equal to the BrowseName's stores no SymbolicName of its own.
    QCOMPARE(node->symbolicName(), QStringLiteral("Level"));
    QCOMPARE(node->valueRank(), wantedRank);
    QCOMPARE(node->value().isNull(), !valueKept);
    if (nodeClass == RoDidiNode::Variable)
        QCOMPARE(node->minimumSamplingInterval(), wantedInterval);
}

// One row for each class that is made as a child here; the Method passes a null type definition
// because it has none.
void TestChildCreation::childKeepsWhatItsFileHolds_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<UaNodeId>("typeDefinition");
    QTest::newRow("Object") << int(RoDidiNode::Object) << ns0(StandardNodeIds::BaseObjectType);
    QTest::newRow("Variable") << int(RoDidiNode::Variable) << ns0(StandardNodeIds::BaseDataVariableType);
    QTest::newRow("Method") << int(RoDidiNode::Method) << UaNodeId();
}

// A row holds every attribute (a new one a Double DataType, Executable and
// more); the child made from it holds only those its model file keeps for
// its class, so that it reads back as it was made.
void TestChildCreation::childKeepsWhatItsFileHolds()
{
    QFETCH(int, nodeClass);
    QFETCH(UaNodeId, typeDefinition);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, findNode(ns0(StandardNodeIds::BaseObjectType)));
    // The class number is part of the type's name, so each data row creates a type with a name of
    // its own in the shared address space.
    nameNewNode(document, QStringLiteral("Tank%1Type").arg(nodeClass));
    newRow(document, nodeClass, "Part", typeDefinition, ns0(StandardNodeIds::ModellingRule_Mandatory));
    document.accept();
    QCOMPARE(document.accepts(), 1);
    RoDidiNode* made = child(document.node(), "Part");
    QVERIFY(made);
    QCOMPARE(made->nodeClass(), nodeClass);
    // An attribute that the made child holds but its record leaves out comes back with its default
    // and shows as a differing line, for example a Double DataType kept on an Object. The spare id
    // is 190 plus the class, so it differs from row to row.
    QCOMPARE(attributeLines(made), attributesReadBack(made, user(quint32(190 + nodeClass))));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code is included at
// the very end, where the class is already known.
QUORVELLE_TEST_MAIN(TestChildCreation)
#include "tst_childcreation.moc"
