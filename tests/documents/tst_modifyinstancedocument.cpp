/*
 * Edits existing instance nodes through the document's own form and child table, then checks what
 * became of the address space. The types are built once for the run, while each test function and
 * each data row gets a fresh Tank1, made through AddInstanceDocument and deleted afterwards. A
 * test opens ModifyInstanceDocument on a node, edits a row or the TypeDefinition, and leaves with
 * OK or Cancel. It then reads the signals that DocumentSignals logged, the nodes themselves and,
 * where nothing may change, a snapshot taken before the document was opened. Signal logs, question
 * handlers and dialog drivers have to be in place before the click they observe.
 */
#include "core/model/deletednodes.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddoptional.h"
#include "documents/addinstancedocument.h"
#include "documents/childoperations.h"
#include "documents/modifyinstancedocument.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "modaldriver.h"
#include "testmain.h"
#include "treefixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// BrowseNames compare with their namespace index, so the lookups need the user namespace, in which
// the fixture's declarations are made.
UaQualifiedName userName(const QString& name)
{
    return UaQualifiedName(name, DocumentFixture::userNamespace());
}

// The target of one of the node's forward references with the BrowseName,
// whether or not the node is its model parent.
RoDidiNode* childNamed(RoDidiNode* node, const QString& name)
{
    // References are held as QPointer and read null once deleted, so both the reference and its
    // target are tested before use.
    for (const QPointer<UaReference>& reference : node->forwardReferences()) {
        RoDidiNode* child = reference ? reference->target().data() : nullptr;
        if (child && child->browseName() == userName(name))
            return child;
    }
    // With two children of the same name, the first in reference order would have been returned.
    return nullptr;
}

// Makes the document see a type choice as if it had been made in the field, whether or not the
// field itself accepts the type.
void chooseType(AbstractNodeDocument& document, const UaNodeId& type)
{
    document.form().typeDefinition->setNodeId(type);
    // If the field does not report the type back, the slot is called by its name instead. The name
    // is resolved at run time, so renaming the slot would still compile and the call would merely
    // fail.
    if (document.form().typeDefinition->nodeId() != type)
        QMetaObject::invokeMethod(&document, "sltTypeDefinitionChanged", Q_ARG(UaNodeId, type));
}

} // namespace

// Changing an instance: its children follow the table, a new TypeDefinition
// brings the instance in line with the new type (what it declares kept, what
// it lacks named and then deleted), and looking without editing changes
// nothing.
class TestModifyInstanceDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs init and cleanup around each data row as well, not just around each test
    // function.
    void init();
    void cleanup();
    void typeDefinitionAwayAndBackChangesNothing();
    void newTypeDefinitionKeepsWhatItDeclares_data();
    void newTypeDefinitionKeepsWhatItDeclares();
    void clearedRowDeletesTheChild();
    void copiedRowCopiesTheChild();
    void optionalChoiceAppliedOnOk();
    void untouchedOrCancelledChangesNothing_data();
    void untouchedOrCancelledChangesNothing();

private:
    // Set once in initTestCase and shared by the tests, which may instantiate these types but must
    // not change them.
    RoDidiNode* m_tankType = nullptr;
    RoDidiNode* m_valveType = nullptr;
    RoDidiNode* m_pumpType = nullptr;
    RoDidiNode* m_bigTankType = nullptr;
    RoDidiNode* m_gaugeType = nullptr;
    // Guarded, so that it reads null instead of dangling should a test delete the tank.
    QPointer<RoDidiNode> m_tank;
};

// Declares the types with fixed numeric ids from 6001 to 6032 in the user namespace. The tests
// give nodes of their own the ids 6101 and 6201 to 6203, so a new declaration has to stay clear of
// those.
void TestModifyInstanceDocument::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they do not run with null type
    // pointers.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    m_tankType = DocumentFixture::type(RoDidiNode::ObjectType, 6001, QStringLiteral("TankType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    // The first pair spells out its type because the loop deduces the list's element type from it;
    // the bare braces of the second then convert to that type.
    for (const auto& [id, name] : {std::pair<quint32, const char*>{6002, "Level"}, {6003, "Volume"}})
        DocumentFixture::declaration(m_tankType, RoDidiNode::Variable, id, QLatin1String(name),
                                     ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    // The Level's Scale, which a GaugeType's Level declares too.
    DocumentFixture::declaration(findNode(user(6002)), RoDidiNode::Variable, 6006, QStringLiteral("Scale"),
                                 ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    // Shares no child name with TankType, so a tank changed to it loses Level and Volume and gains
    // Position.
    m_valveType = DocumentFixture::type(RoDidiNode::ObjectType, 6004, QStringLiteral("ValveType"),
                                        ns0(StandardNodeIds::BaseObjectType));
    DocumentFixture::declaration(m_valveType, RoDidiNode::Variable, 6005, QStringLiteral("Position"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    // A pump with an Optional Filter and a Mandatory Motor that declares an
    // Optional Temperature.
    m_pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 6010, QStringLiteral("PumpType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    DocumentFixture::declaration(m_pumpType, RoDidiNode::Object, 6011, QStringLiteral("Filter"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType),
                                 ns0(StandardNodeIds::ModellingRule_Optional));
    RoDidiNode* motor = DocumentFixture::declaration(m_pumpType, RoDidiNode::Object, 6012, QStringLiteral("Motor"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseObjectType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    // An Optional below a Mandatory child: a new pump has its Motor from the start, but the
    // Temperature below it must be chosen.
    DocumentFixture::declaration(motor, RoDidiNode::Variable, 6013, QStringLiteral("Temperature"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Optional));
    // A tank that also raises an Alarm.
    m_bigTankType =
        DocumentFixture::type(RoDidiNode::ObjectType, 6020, QStringLiteral("BigTankType"), m_tankType->nodeId());
    // Level and Volume are inherited from TankType, so Alarm is all that a plain tank lacks.
    DocumentFixture::declaration(m_bigTankType, RoDidiNode::Variable, 6021, QStringLiteral("Alarm"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    // Another kind of tank with a Level of its own and no Volume.
    m_gaugeType = DocumentFixture::type(RoDidiNode::ObjectType, 6030, QStringLiteral("GaugeType"),
                                        ns0(StandardNodeIds::BaseObjectType));
    // This is node 6031, not the 6002 of TankType. Only the BrowseName is shared, so a tank's
    // Level can stay but has to be linked to another declaration.
    RoDidiNode* gaugeLevel =
        DocumentFixture::declaration(m_gaugeType, RoDidiNode::Variable, 6031, QStringLiteral("Level"),
                                     ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    // Because both Levels declare a Scale, the link of a nested child has to move as well, from
    // 6006 to 6032 when a tank becomes a gauge.
    DocumentFixture::declaration(gaugeLevel, RoDidiNode::Variable, 6032, QStringLiteral("Scale"),
                                 ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
}

void TestModifyInstanceDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

// Builds the tank the way a user would, through the add document, so that its children and their
// links to the declarations come from the application's own code.
void TestModifyInstanceDocument::init()
{
    UserSettingsFile::remove();
    AddInstanceDocument add(findNode(ns0(StandardNodeIds::ObjectsFolder)));
    chooseType(add, m_tankType->nodeId());
    add.form().name->setText(QStringLiteral("Tank1"));
    DocumentSignals log(&add);
    add.form().ok->click();
    QCOMPARE(log.names, (QStringList{"instanceAdded", "ok"}));
    // The first signal is instanceAdded, as just compared, and the second value logged for it is
    // the new node.
    m_tank = guardOf(log.seconds.first());
    QVERIFY(findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))}));
    // Drops what adding the tank recorded, so that later checks of the modified namespaces speak
    // for the test's own changes.
    ModifiedNamespaces::instance()->takeModified();
}

// Runs after a failed test too, so the next init does not meet an old Tank1.
void TestModifyInstanceDocument::cleanup()
{
    deleteNodeTree(m_tank.data());
}

void TestModifyInstanceDocument::typeDefinitionAwayAndBackChangesNothing()
{
    // Both states are taken before the document exists, so that a change made by merely opening it
    // would show as well.
    const QByteArray exported = DocumentDriver::exportedModels();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    ModifyInstanceDocument document(m_tank);
    QVERIFY(!document.isModified());
    QCOMPARE(document.childModel()->childNodes().size(), 3);
    chooseType(document, m_valveType->nodeId());
    // The table keeps the tank's own children; OK brings them in line.
    QVERIFY(DocumentDriver::childRow(document, QStringLiteral("Level")) >= 0);
    // A row number of -1 means that the table has no such child: the valve's Position must not
    // appear before OK.
    QCOMPARE(DocumentDriver::childRow(document, QStringLiteral("Position")), -1);
    chooseType(document, m_tankType->nodeId());
    QVERIFY(DocumentDriver::childRow(document, QStringLiteral("Level")) >= 0);
    // Choosing a type leaves the rows alone, so the table must not count as edited after the way
    // there and back.
    QVERIFY(!document.childModel()->isModified());
    DocumentSignals log(&document);
    AskRecorder recorder;
    document.form().ok->click();
    // Only the final signal is fixed here; whether others came before it is left open.
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    // Prints ten differences at most, to keep the message readable when much has changed.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(DocumentDriver::exportedModels() == exported);
}

void TestModifyInstanceDocument::newTypeDefinitionKeepsWhatItDeclares_data()
{
    QTest::addColumn<QString>("type");
    // How the document is left: "OK", or "Cancel" in the document.
    QTest::addColumn<QString>("leave");
    // The answer to the question that names the children going; NoButton
    // where nothing goes and nothing may be asked.
    QTest::addColumn<int>("answer");
    // The children expected to be deleted and those expected to be created. For a cancelled
    // question gone is empty because nothing is deleted, although the question still names the
    // children at stake.
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("made");
    // The tank's children that come from its type. The test adds a Note and an Extra, which belong
    // in no row's list because no declaration made them.
    const QStringList declared{QStringLiteral("Level"), QStringLiteral("Volume")};
    QTest::newRow("subtype: everything kept, its new child made, nothing asked")
        << "BigTankType" << "OK" << int(AskButton::NoButton) << QStringList() << QStringList{"Alarm"};
    QTest::newRow("unrelated type, answered OK: the tank's declared children go")
        << "ValveType" << "OK" << int(AskButton::Ok) << declared << QStringList{"Position"};
    // Level is matched by its BrowseName and survives. GaugeType declares no Volume, so that alone
    // is asked about and deleted.
    QTest::newRow("unrelated type declaring a Level: the Level kept and linked to it, the Volume goes")
        << "GaugeType" << "OK" << int(AskButton::Ok) << QStringList{"Volume"} << QStringList();
    QTest::newRow("type without declarations, answered OK")
        << "BaseObjectType" << "OK" << int(AskButton::Ok) << declared << QStringList();
    // Here OK is clicked and the question that follows is refused. In the next row the document
    // itself is cancelled, so no question may come up at all.
    QTest::newRow("unrelated type, question cancelled: nothing changes")
        << "ValveType" << "OK" << int(AskButton::Cancel) << QStringList() << QStringList();
    QTest::newRow("unrelated type, document cancelled: nothing changes")
        << "ValveType" << "Cancel" << int(AskButton::NoButton) << QStringList() << QStringList();
}

// Runs one row: equips the tank with declared and undeclared children, changes its type, leaves
// the document, then checks the question, the deletions, the kept children and the links to
// declarations. For GaugeType the question must list Volume alone, Level must keep its node id and
// its 7.0, and its declaration must no longer be the one of TankType.
void TestModifyInstanceDocument::newTypeDefinitionKeepsWhatItDeclares()
{
    QFETCH(QString, type);
    QFETCH(QString, leave);
    QFETCH(int, answer);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, made);
    // The children made here go with the row; Extra has no model parent,
    // so the tank's deletion would leave it.
    const auto removeExtras = qScopeGuard([] {
        // The guard also runs when a failed check returns early, so the next row finds these ids
        // free. Being declared before the document, it runs after the document is destroyed.
        for (quint32 id : {6201u, 6202u, 6203u})
            deleteNodeTree(findNode(user(id)));
    });
    // The rows give their type as text. A name missing here would yield a default node id, so a
    // row with another type needs an entry.
    const QMap<QString, UaNodeId> types{{"BigTankType", m_bigTankType->nodeId()},
                                        {"ValveType", m_valveType->nodeId()},
                                        {"GaugeType", m_gaugeType->nodeId()},
                                        {"BaseObjectType", ns0(StandardNodeIds::BaseObjectType)}};
    // The tank's Level has a Value and a Unit of its own; the tank holds a
    // Note that no declaration made (with the tank as model parent) and an
    // Extra linked without one.
    RoDidiNode* level = childNamed(m_tank, QStringLiteral("Level"));
    QVERIFY(level);
    // Tells a Level that was kept from one deleted and made anew, which would not carry this
    // value.
    level->setValue(UaValue(7.0));
    RoDidiNode* unit = TreeFixture::child(level, RoDidiNode::Variable, user(6201), QStringLiteral("Unit"),
                                          ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType));
    // TreeFixture::child only links the node, so the model parent is set separately. Without it
    // the Unit would not count as the Level's model child.
    unit->setModelParent(level);
    TreeFixture::child(m_tank, RoDidiNode::Variable, user(6202), QStringLiteral("Note"),
                       ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType))
        ->setModelParent(m_tank);
    TreeFixture::child(m_tank, RoDidiNode::Variable, user(6203), QStringLiteral("Extra"),
                       ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType));
    // Ids rather than pointers, because some of these nodes are deleted and still have to be
    // looked up afterwards.
    QMap<QString, UaNodeId> ids;
    for (const char* name : {"Level", "Volume", "Note", "Extra"})
        ids.insert(name, childNamed(m_tank, name)->nodeId());
    // Taken after the test's own additions, since the rows that change nothing require this record
    // to be empty at the end.
    ModifiedNamespaces::instance()->takeModified();
    const QByteArray exported = DocumentDriver::exportedModels();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();

    ModifyInstanceDocument document(m_tank);
    const int rows = document.childModel()->childNodes().size();
    chooseType(document, types.value(type));
    // The table keeps showing the tank's own children.
    QCOMPARE(document.childModel()->childNodes().size(), rows);
    for (const char* name : {"Level", "Volume", "Note", "Extra"})
        QVERIFY2(DocumentDriver::childRow(document, name) >= 0, name);

    // Asked while every child is still there.
    QStringList asked;
    // Can turn false only while a question is being asked, so it means something only where the
    // number of questions is checked too.
    bool allThere = true;
    setAskHandler([&](const UserQuestion& question) {
        asked.append(question.title + QLatin1Char('|') + question.text);
        for (const QString& name : ids.keys())
            allThere = allThere && findNode(ids.value(name));
        // In rows that expect no question, an unexpected one gets its default answer. The click
        // can then finish and the check below reports the text that was asked.
        return UserAnswer{answer == int(AskButton::NoButton) ? defaultAnswer(question) : answer, false};
    });
    DocumentSignals log(&document);
    if (leave == QLatin1String("OK"))
        document.form().ok->click();
    else
        document.form().cancel->click();
    // Reset before the first check: a failing check returns at once, and the handler holds
    // references to locals of this function.
    setAskHandler({});

    if (answer == int(AskButton::NoButton)) {
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char('\n'))));
    } else {
        // One question has to name all the children that go, rather than one question for each.
        QCOMPARE(asked.size(), 1);
        QVERIFY(allThere);
        QVERIFY(asked.first().startsWith(QLatin1String("Change TypeDefinition|")));
        // An empty list together with a question occurs only in the row where the question is
        // cancelled. It names what a ValveType would have cost the tank, which is Level and
        // Volume.
        const QStringList going = gone.isEmpty() ? QStringList{"Level", "Volume"} : gone;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
            const QString line = QStringLiteral("- %1 (%2)").arg(it.key(), it.value().toShortString());
            // Comparing the two truth values checks both directions: a child that goes must be
            // listed, and Note and Extra must not be.
            QVERIFY2(asked.first().contains(line) == going.contains(it.key()), qPrintable(asked.first()));
        }
    }

    // The subtype row has NoButton as its answer, which is not Cancel, so it counts as applied.
    const bool applied = leave == QLatin1String("OK") && answer != int(AskButton::Cancel);
    if (!applied) {
        QVERIFY(!log.names.contains(QStringLiteral("ok")));
        QCOMPARE(m_tank->typeDefinitionId(), m_tankType->nodeId());
        const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY(DocumentDriver::exportedModels() == exported);
        // Leaving without applying must not mark a namespace as modified either.
        QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
        return;
    }
    QCOMPARE(log.names, (QStringList{"instanceModified", "ok"}));
    QCOMPARE(m_tank->typeDefinitionId(), types.value(type));
    // What went is handed to the window, which names each in Output.
    QSet<UaNodeId> named;
    for (const DeletedNode& node : document.deletedInstanceNodes())
        named.insert(node.nodeId);
    // Children are looked up through childNamed, since Extra has no model parent and a search by
    // model path would miss it.
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        RoDidiNode* child = childNamed(m_tank, it.key());
        QVERIFY2(named.contains(it.value()) == gone.contains(it.key()), qPrintable(it.key()));
        if (gone.contains(it.key())) {
            // A deleted child must be gone from the tank's references and from the registry alike.
            QVERIFY2(!child && !findNode(it.value()), qPrintable(it.key()));
        } else {
            QVERIFY2(child, qPrintable(it.key()));
            QCOMPARE(child->nodeId(), it.value());
        }
    }
    // In the other rows the Level has been deleted, so these pointers may be used only here.
    if (!gone.contains(QStringLiteral("Level"))) {
        QCOMPARE(level->value().toDouble(), 7.0);
        QCOMPARE(findModelChildByPath(level, {userName(QStringLiteral("Unit"))}), unit);
    }
    for (const QString& name : made) {
        RoDidiNode* child = findModelChildByPath(m_tank, {userName(name)});
        QVERIFY2(child, qPrintable(name));
        // Alarm and Position are declared directly on the chosen type. A child declared by one of
        // its supertypes would need another comparison if a row ever expected one.
        QCOMPARE(child->instanceDeclaration()->modelParent().data(), findNode(types.value(type)));
    }
    // Every node that a declaration made, nested ones included, names one of
    // the new type or of its supertypes, as loading the saved model links it.
    RoDidiNode* newType = findNode(types.value(type));
    for (const QPointer<RoDidiNode>& child : m_tank->modelDescendants()) {
        RoDidiNode* declaration = child ? child->instanceDeclaration().data() : nullptr;
        // Undeclared children such as Note and Unit have nothing to link to.
        if (!declaration)
            continue;
        // For BigTankType the Level's declaration may belong to TankType, a supertype, while Alarm
        // belongs to the type itself; both must pass. For GaugeType a Level still linked to
        // TankType would fail, as the two types are unrelated.
        RoDidiNode* owner = owningType(declaration);
        QVERIFY2(owner && newType->isSubtypeOf(owner->nodeId(), true), qPrintable(child->browseName().name()));
    }
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
}

void TestModifyInstanceDocument::clearedRowDeletesTheChild()
{
    // Guarded, so that the deletion can be read from the pointer turning null.
    const QPointer<RoDidiNode> volume = findModelChildByPath(m_tank, {userName(QStringLiteral("Volume"))});
    QVERIFY(volume);
    ModifyInstanceDocument document(m_tank);
    const int row = DocumentDriver::childRow(document, QStringLiteral("Volume"));
    AbstractNodeDocumentModel* model = document.childModel();
    // Removes the row from the table's model; the node itself is checked only after OK.
    model->removeNode(model->index(row, 0, model->rootIndex()));
    document.form().ok->click();
    QVERIFY(!volume);
    // The rest of the tank must survive the removal of one row.
    QVERIFY(findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))}));
}

void TestModifyInstanceDocument::copiedRowCopiesTheChild()
{
    // The tank's Level holds a Unit of its own and its own access information.
    RoDidiNode* level = findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))});
    QVERIFY(level);
    RoDidiNode* unit = TreeFixture::child(level, RoDidiNode::Variable, user(6101), QStringLiteral("Unit"),
                                          ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType));
    unit->setModelParent(level);
    // A setting that differs from the default, since two default values would compare equal even
    // if nothing had been copied.
    NodeAccessInfo access;
    access.setSigningRequired(true);
    level->setNodeAccessInfo(access);
    ModifyInstanceDocument document(m_tank);
    const int row = DocumentDriver::childRow(document, QStringLiteral("Level"));
    QVERIFY(row >= 0);
    const int rows = document.childModel()->childNodes().size();
    AbstractNodeDocumentModel* model = document.childModel();
    // Column 5 holds the copy action. The slot is called by name, as a click in that cell would,
    // and the new row has to appear at once, before OK.
    QMetaObject::invokeMethod(&document, "sltClicked", Q_ARG(QModelIndex, model->index(row, 5, model->rootIndex())));
    QCOMPARE(document.childModel()->childNodes().size(), rows + 1);
    DocumentSignals log(&document);
    document.form().ok->click();
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    // The search by path must still lead to the original node and not to its copy.
    QVERIFY(findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))}) == level);
    RoDidiNode* copy = nullptr;
    for (const QPointer<UaReference>& reference : m_tank->forwardReferences()) {
        RoDidiNode* child = reference ? reference->target().data() : nullptr;
        // The copy's full name is not fixed here, only that it begins with Level and belongs to
        // another node.
        if (child && child != level && child->browseName().name().startsWith(QLatin1String("Level")))
            copy = child;
    }
    QVERIFY(copy);
    QCOMPARE(copy->typeDefinitionId(), level->typeDefinitionId());
    QCOMPARE(copy->nodeAccessInfo(), access);
    RoDidiNode* copiedUnit = findModelChildByPath(copy, {userName(QStringLiteral("Unit"))});
    QVERIFY(copiedUnit);
    // The copy goes deep: its Unit has to be a new node below the copy, not a second link to the
    // original's Unit.
    QVERIFY(copiedUnit != unit);
    QCOMPARE(copiedUnit->modelParent().data(), copy);
}

// Chooses two Optional children at different depths through the real dialog and verifies that OK
// creates exactly those two, leaving the existing Motor in place.
void TestModifyInstanceDocument::optionalChoiceAppliedOnOk()
{
    AddInstanceDocument add(findNode(ns0(StandardNodeIds::ObjectsFolder)));
    chooseType(add, m_pumpType->nodeId());
    add.form().name->setText(QStringLiteral("Pump1"));
    DocumentSignals added(&add);
    add.form().ok->click();
    QCOMPARE(added.names, (QStringList{"instanceAdded", "ok"}));
    RoDidiNode* pump = added.seconds.first();
    const QList<UaQualifiedName> filterPath{userName(QStringLiteral("Filter"))};
    const QList<UaQualifiedName> temperaturePath{userName(QStringLiteral("Motor")),
                                                 userName(QStringLiteral("Temperature"))};
    RoDidiNode* motor = findModelChildByPath(pump, {userName(QStringLiteral("Motor"))});
    QVERIFY(motor);
    // Optional declarations are not instantiated on adding; without this check the later lookups
    // would prove nothing.
    QVERIFY(!findModelChildByPath(pump, filterPath));
    QVERIFY(!findModelChildByPath(pump, temperaturePath));
    ModifiedNamespaces::instance()->takeModified();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();

    ModifyInstanceDocument document(pump);
    // Both ticked in the real dialog, then the document's own OK.
    ModalDriver driver([](QWidget* modal) {
        // A failed check in here leaves only this callback, not the test function, though Qt Test
        // still records the failure.
        auto* dialog = qobject_cast<DialogAddOptional*>(modal);
        QVERIFY(dialog);
        for (const QString& path : {QStringLiteral("PumpType/Filter"), QStringLiteral("PumpType/Motor/Temperature")})
            QVERIFY(dialog->model()->setData(TreeFixture::pathRow(*dialog->model(), path), Qt::Checked,
                                             Qt::CheckStateRole));
        dialog->okButton()->click();
    });
    QVERIFY(!document.form().selectOptional->isHidden());
    // The driver is set up before this click because a modal dialog holds the caller until it is
    // closed.
    document.form().selectOptional->click();
    // Had no dialog opened, the checks inside the callback would not have run, and nothing else
    // here would say so directly.
    QVERIFY(driver.ran());
    DocumentSignals log(&document);
    AskRecorder ask;
    document.form().ok->click();
    // Nothing is deleted by adding children, so there is nothing to ask.
    QVERIFY(ask.asked.isEmpty());
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    QVERIFY(log.names.contains(QStringLiteral("instanceModified")));

    RoDidiNode* filter = findModelChildByPath(pump, filterPath);
    RoDidiNode* temperature = findModelChildByPath(pump, temperaturePath);
    QVERIFY(filter && temperature);
    QCOMPARE(filter->instanceDeclaration()->modelParent().data(), m_pumpType);
    QCOMPARE(temperature->instanceDeclaration()->browseName().name(), QStringLiteral("Temperature"));
    // Temperature has to be attached to the Motor that was already there; the next check makes
    // sure the Motor was not replaced.
    QCOMPARE(temperature->modelParent().data(), motor);
    QCOMPARE(findModelChildByPath(pump, {userName(QStringLiteral("Motor"))}), motor);
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));

    // Nothing else: every difference is one of the two new nodes, their
    // references, the registry's size or the modified flag.
    const AddressSpaceSnapshot after = snapshotWholeAddressSpace();
    QStringList made;
    for (auto it = after.nodes.cbegin(); it != after.nodes.cend(); ++it) {
        if (!before.nodes.contains(it.key()))
            made.append(it.key());
    }
    // Filter and Temperature. The exact count also ensures that first and last below stand for the
    // two different nodes.
    QCOMPARE(made.size(), 2);
    for (const QString& line : compareSnapshots(before, after)) {
        const bool ours = line.contains(made.first()) || line.contains(made.last());
        const bool state = line.startsWith(QLatin1String("process"))
                           && (line.contains(QLatin1String("registry size")) || line.contains(QLatin1String("modified")));
        // A line passes if it concerns process state, or if it mentions a new node and does not
        // report something found only in the earlier snapshot, which would be a loss.
        QVERIFY2(state || (ours && !line.contains(QLatin1String("only in first"))), qPrintable(line));
    }
    // The cleanup function deletes only the tank.
    deleteNodeTree(pump);
}

void TestModifyInstanceDocument::untouchedOrCancelledChangesNothing_data()
{
    // Rows with edited set are left through Cancel, the others through OK without an edit.
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<bool>("edited");
    QTest::newRow("Object, OK") << int(RoDidiNode::Object) << false;
    QTest::newRow("Variable, OK") << int(RoDidiNode::Variable) << false;
    QTest::newRow("Object, edited and cancelled") << int(RoDidiNode::Object) << true;
}

void TestModifyInstanceDocument::untouchedOrCancelledChangesNothing()
{
    QFETCH(int, nodeClass);
    QFETCH(bool, edited);
    QList<RoDidiNode*> nodes;
    for (const quint16 ns : {quint16(0), DocumentFixture::diNamespace(), DocumentFixture::userNamespace()}) {
        QList<RoDidiNode*> candidates;
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            const RoDidiNode* type = findNode(node->typeDefinitionId());
            // Takes free-standing instances only: children of other nodes, nodes made from a
            // declaration and historical data configurations are left out. A node whose type is
            // not found stays in.
            if (node->nodeClass() == nodeClass && !node->hasModelParent() && !node->instanceDeclaration()
                && !(type && type->isSubtypeOf(ns0(StandardNodeIds::HistoricalDataConfigurationType), true)))
                candidates.append(node);
        }
        // Of the base model's many, a spread of forty.
        const qsizetype step = ns == 0 ? qMax<qsizetype>(1, candidates.size() / 40) : 1;
        // With 200 candidates in the base namespace the step is 200 / 40 = 5, which gives 40
        // nodes. With 25 the division gives 0, raised to 1 because a step of 0 would never end
        // this loop.
        for (qsizetype i = 0; i < candidates.size(); i += step)
            nodes.append(candidates.at(i));
    }
    // Keeps the test from passing on an almost empty list, and first() from being called on an
    // empty one.
    QVERIFY(nodes.size() > 5);
    ModifyInstanceDocument document(nodes.first());
    DocumentDriver::leaveEachUnchanged(document, nodes, edited);
}

QUORVELLE_TEST_MAIN(TestModifyInstanceDocument)
#include "tst_modifyinstancedocument.moc"
