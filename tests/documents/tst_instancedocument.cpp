/*
 * Tests the base class of the instance documents through a small probe subclass that opens its
 * protected parts. Choosing a type rebuilds the child and reference tables; the tests then open
 * the override, placeholder and optional dialogs by their buttons, act in them through inDialog,
 * and check the rows that come back. The types built in initTestCase are shared and stay until the
 * fixture is unloaded, so tests that need other types add their own under unused node ids. A model
 * pointer fetched before a type change is dead after it and has to be fetched again.
 */
#include "core/model/browsepaths.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddoptional.h"
#include "dialogs/dialogaddplaceholder.h"
#include "dialogs/dialogoverride.h"
#include "dialogs/placeholdermodel.h"
#include "documents/abstractinstancedocument.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"
#include "documents/referencesmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include "activewindow.h"
#include "askrecorder.h"
#include "documentfixture.h"
#include "modaldriver.h"
#include "placeholderfixture.h"
#include "probedocument.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Returns an empty string for an unknown id, so a missing node shows up as a failed text
// comparison and not as a crash.
QString displayText(const UaNodeId& id)
{
    const RoDidiNode* node = findNode(id);
    return node ? node->displayName().text() : QString();
}

// An instance document for the base's tests: Add below a parent, or Modify
// of a node, for an Object or a Variable.
class ProbeInstanceDocument : public AbstractInstanceDocument
{
public:
    // A null node stands for Add, any other for Modify. Parent, namespace and class are set
    // through the document's own functions, which may count as edits; clearing the modified flag
    // therefore has to come last.
    ProbeInstanceDocument(int nodeClass, RoDidiNode* parent, RoDidiNode* node = nullptr)
    {
        m_node = guardOf(node);
        setParentNode(parent);
        selectDefaultNamespace();
        sltNodeClassChanged(RoDidiNode::NodeClass(nodeClass));
        setModified(false);
    }
    // Reduces the accept check to the abstract-type warnings, the only part tested here.
    bool validate() override { return checkAbstractTypes(); }
    // Sets the field and then calls the slot directly, as a user's choice would reach it.
    // Afterwards childModel() and referencesModel() return new tables and the old ones are
    // deleted.
    void chooseType(const UaNodeId& type)
    {
        m_form.typeDefinition->setNodeId(type);
        sltTypeDefinitionChanged(type);
    }
    using AbstractInstanceDocument::setModified;
    bool optionalChanged() const { return m_optionalChanged; }
    // Lets a test clear the flag between two runs of the optional dialog, to see whether the
    // second run sets it again.
    void setOptionalChanged(bool changed) { m_optionalChanged = changed; }
    // The pointers are those of rows in the child table, so comparing two results tells whether
    // the same row objects were kept.
    QList<ModelNode*> overrideRows() const { return m_overrideRows; }
};

UaNodeId di(quint32 id)
{
    return UaNodeId(id, DocumentFixture::diNamespace());
}

// The child rows before the trailing row, by BrowseName.
QStringList rowNames(const AbstractNodeDocumentModel* model)
{
    QStringList names;
    // The last row is the empty one in which the user types a new child, so it is cut off: four
    // children give three names. An empty list stays empty, since mid() with a length of -1 takes
    // what is there.
    const QList<AbstractModelNode*> children = model->childNodes();
    for (AbstractModelNode* child : children.mid(0, children.size() - 1))
        names.append(static_cast<const ModelNode*>(child)->browseName().name());
    return names;
}

QStringList namesOf(const QList<RoDidiNode*>& nodes)
{
    QStringList names;
    for (const RoDidiNode* node : nodes)
        names.append(node->browseName().name());
    return names;
}

// Clicks the button and runs the action in the dialog it opens; false when
// no such dialog came.
template <class Dialog>
bool inDialog(QPushButton* button, const std::function<void(Dialog*)>& action)
{
    // The flag is shared between this function and the lambda that the driver stores, so it is
    // valid for as long as either of them needs it.
    auto seen = std::make_shared<bool>(false);
    // The driver has to exist before the click: a modal dialog keeps click() from returning until
    // it is closed, so the action must already be waiting. Each action passed in ends by clicking
    // ok or cancel.
    ModalDriver driver([seen, action](QWidget* modal) {
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            *seen = true;
            action(dialog);
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            // A dialog of another kind is rejected so that the click can return; the result is
            // then false, because the flag was never set.
            other->reject();
        }
    });
    button->click();
    return driver.ran() && *seen;
}

// A user row of the class, named and typed.
ModelNodeInstance* userRow(int nodeClass, const QString& name, const UaNodeId& type)
{
    // The row starts as an Object and takes its real class afterwards. A null type is left unset,
    // which is how the tests make Method rows. The caller hands the row to insertRootChild, after
    // which it goes with the table.
    auto* row = new ModelNodeInstance(RoDidiNode::Object, DocumentFixture::userNamespace(), true);
    row->setNodeClass(nodeClass);
    row->setName(name);
    if (!type.isNull())
        row->setTypeDefinition(type);
    return row;
}

} // namespace

// The instance document base: the child table made anew for each type, the
// buttons for optional and placeholder children and the rows their dialogs
// (and the override dialog) give, driven as a user would, the proposed Name,
// the fields a VariableType fixes, and the warnings about abstract types.
class TestInstanceDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void folderTypeGivesFolderAndOrganizes();
    void typeChangeRebuildsTables_data();
    void typeChangeRebuildsTables();
    void overrideDialog();
    void overriddenMethodRules();
    void placeholderDialog();
    void placeholderDialogKeepsTheTrailingRow();
    void optionalDialog();
    void optionalChoiceApplied();
    void proposedName_data();
    void proposedName();
    void buttonsFollowTheDeclarations();
    void buttonsHiddenInBaseModels();
    void variableTypeFixesValueRank_data();
    void variableTypeFixesValueRank();
    void abstractTypes_data();
    void abstractTypes();
    void abstractChildRows();
    void supertypeLoop();

private:
    // The pointers below are filled in initTestCase and only borrowed. ValveType and RackType have
    // just one non-mandatory declaration each, so each of them should show exactly one of the two
    // buttons.
    RoDidiNode* m_objects = nullptr;
    RoDidiNode* m_withOptional = nullptr;
    RoDidiNode* m_withPlaceholder = nullptr;
    RoDidiNode* m_abstractType = nullptr;
    RoDidiNode* m_motorType = nullptr;
    RoDidiNode* m_bigMotorType = nullptr;
};

void TestInstanceDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    m_objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    const UaNodeId base = ns0(StandardNodeIds::BaseObjectType);
    // The ids 1000 to 1016 of the user namespace are taken here; the tests use ids from 1020 on. A
    // new type needs an id outside those already used.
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

    // A type with a Mandatory and an Optional declaration, a property, a
    // condition outside it, a reference to its own declaration and one of
    // another kind outside it; and a subtype adding a declaration of its own.
    const UaNodeId variableType = ns0(StandardNodeIds::BaseDataVariableType);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    m_motorType = DocumentFixture::type(RoDidiNode::ObjectType, 1010, QStringLiteral("MotorType"), base);
    // Kept in a variable because the type later gets a GeneratesEvent reference to this
    // declaration of its own.
    RoDidiNode* speed =
        DocumentFixture::declaration(m_motorType, RoDidiNode::Variable, 1011, QStringLiteral("Speed"),
                                     ns0(StandardNodeIds::HasComponent), variableType, mandatory);
    DocumentFixture::declaration(m_motorType, RoDidiNode::Variable, 1012, QStringLiteral("Noise"),
                                 ns0(StandardNodeIds::HasComponent), variableType,
                                 ns0(StandardNodeIds::ModellingRule_Optional));
    DocumentFixture::declaration(m_motorType, RoDidiNode::Variable, 1013, QStringLiteral("Rating"),
                                 ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType), mandatory);
    // The alarm lies below Objects and so outside the type, unlike Speed.
    RoDidiNode* alarm = TreeFixture::child(m_objects, RoDidiNode::Object, user(1014), QStringLiteral("Overheat"),
                                           ns0(StandardNodeIds::Organizes), base);
    // Of these three references the document should offer two: HasCondition, although its target
    // is outside the type, and GeneratesEvent, whose target is a declaration. HasEffect to the
    // outside node is to be left out.
    TreeFixture::reference(m_motorType, alarm, ns0(StandardNodeIds::HasCondition));
    TreeFixture::reference(m_motorType, alarm, ns0(StandardNodeIds::HasEffect));
    TreeFixture::reference(m_motorType, speed, ns0(StandardNodeIds::GeneratesEvent));
    m_bigMotorType = DocumentFixture::type(RoDidiNode::ObjectType, 1015, QStringLiteral("BigMotorType"),
                                           m_motorType->nodeId());
    DocumentFixture::declaration(m_bigMotorType, RoDidiNode::Variable, 1016, QStringLiteral("Torque"),
                                 ns0(StandardNodeIds::HasComponent), variableType, mandatory);
}

void TestInstanceDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestInstanceDocument::folderTypeGivesFolderAndOrganizes()
{
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    const NodeDocumentForm& f = document.form();
    // Below Objects the new node is no declaration of a type, so there is no rule to choose.
    QVERIFY(!f.modellingRule->isEnabled());
    document.chooseType(m_withOptional->nodeId());
    // The QPointer turns null by itself when the table is destroyed, which is how the test sees
    // that the type change replaced it.
    QPointer<AbstractNodeDocumentModel> first = document.childModel();
    QVERIFY(qobject_cast<NodeDocumentModelInstance*>(first.data()));
    // The first type has already proposed a Name, and a Name that is present is kept. Without
    // clearing it, "Folder" would not be proposed for the second type.
    f.name->clear();
    document.chooseType(ns0(StandardNodeIds::FolderType));
    // A new table: the one before is gone with its rows.
    QVERIFY(!first);
    QVERIFY(qobject_cast<NodeDocumentModelInstance*>(document.childModel()));
    QCOMPARE(f.name->text(), QStringLiteral("Folder"));
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::Organizes));
    const auto* trailing = dynamic_cast<const ModelNode*>(document.childModel()->childNodes().last());
    QVERIFY(trailing);
    // The empty row must take over the new default too, or a child typed into it would be attached
    // by the wrong reference.
    QCOMPARE(trailing->referenceType(), ns0(StandardNodeIds::Organizes));
    // The view has to be switched along with the table, since the model it showed before no longer
    // exists.
    QCOMPARE(f.childrenView->model(), document.childModel());
}

void TestInstanceDocument::typeChangeRebuildsTables_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QStringList>("rows");       // "<name> <reference type>", the trailing row left out
    QTest::addColumn<QStringList>("references"); // "<reference type> <target>"
    // Noise is Optional and gives no row. Rating comes before Speed although it is declared after
    // it.
    QTest::newRow("Mandatory declarations, condition, own declaration")
        << "MotorType" << QStringList{"Rating HasProperty", "Speed HasComponent"}
        << QStringList{"HasCondition Overheat", "GeneratesEvent Speed"};
    // The subtype's own Torque comes first, then the rows inherited from MotorType in the same
    // order as there. The references of the supertype are offered as well.
    QTest::newRow("a subtype: its own and the inherited ones")
        << "BigMotorType" << QStringList{"Torque HasComponent", "Rating HasProperty", "Speed HasComponent"}
        << QStringList{"HasCondition Overheat", "GeneratesEvent Speed"};
    QTest::newRow("nothing declared") << "BaseObjectType" << QStringList() << QStringList();
}

void TestInstanceDocument::typeChangeRebuildsTables()
{
    QFETCH(QString, typeName);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, references);
    // The data rows give names and the ids are looked up here; a name that is neither of the two
    // motor types falls through to BaseObjectType.
    const UaNodeId typeId = typeName == QLatin1String("MotorType")      ? m_motorType->nodeId()
                            : typeName == QLatin1String("BigMotorType") ? m_bigMotorType->nodeId()
                                                                        : ns0(StandardNodeIds::BaseObjectType);
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    // A row and a reference of the user's before: both tables go.
    document.chooseType(ns0(StandardNodeIds::FolderType));
    auto* mine = new ModelNodeInstance(RoDidiNode::Object, DocumentFixture::userNamespace(), true);
    mine->setDisplayName(UaLocalizedText(QStringLiteral("Mine"), QString()));
    // Index 0 puts the row above the empty trailing row, as if the user had added a child before
    // changing the type.
    document.childModel()->insertRootChild(mine, 0);
    auto* before = qobject_cast<ReferencesModel*>(document.referencesModel());
    QVERIFY(before);
    before->appendReference(ns0(StandardNodeIds::HasEffect), m_objects);
    // Both tables are watched, so the test fails if the type change merely refills one of them and
    // keeps the user's rows.
    QPointer<AbstractNodeDocumentModel> oldChildren = document.childModel();
    QPointer<AbstractNodeDocumentModel> oldReferences = document.referencesModel();

    document.chooseType(typeId);
    QVERIFY(!oldChildren);
    QVERIFY(!oldReferences);
    QStringList shown;
    const QList<AbstractModelNode*> children = document.childModel()->childNodes();
    // Each row is checked by dynamic_cast before use; a row of a different kind fails the test
    // here and is not read through a wrong type.
    for (AbstractModelNode* child : children.mid(0, children.size() - 1)) {
        const auto* row = dynamic_cast<const ModelNode*>(child);
        QVERIFY(row);
        shown.append(row->displayName().text() + QLatin1Char(' ') + displayText(row->referenceType()));
    }
    QCOMPARE(shown, rows);
    // The trailing row stays empty.
    QVERIFY(dynamic_cast<const ModelNode*>(children.last())->displayName().text().isEmpty());

    auto* table = qobject_cast<ReferencesModel*>(document.referencesModel());
    QVERIFY(table);
    QCOMPARE(document.form().referencesView->model(), table);
    // The rows that the type supplies are no edit of the user's, so the fresh table must report
    // itself unmodified.
    QVERIFY(!table->isModified());
    QStringList offered;
    for (const ReferenceNode* row : table->references())
        offered.append(row->referenceType()->displayName().text() + QLatin1Char(' ')
                       + row->target()->displayName().text());
    QCOMPARE(offered, references);
}

void TestInstanceDocument::overrideDialog()
{
    // The declarations DI's DeviceType has and inherits, as a subtype's
    // document offers them.
    ProbeInstanceDocument document(RoDidiNode::Object, findNode(di(1002)));
    // BaseObjectType declares nothing, so the table holds just the trailing row, and the names
    // found later are exactly those from the override dialog.
    document.chooseType(ns0(StandardNodeIds::BaseObjectType));
    QPushButton* button = document.form().overrideButton;
    AbstractNodeDocumentModel* model = document.childModel();
    // Cleared here so that the modified flag checked after the dialog can only come from the
    // dialog's rows.
    model->setModified(false);
    QStringList first;
    // A QVERIFY that fails inside the lambda returns from the lambda only. The test is marked as
    // failed, but the code after the dialog still runs.
    QVERIFY(inDialog<DialogOverride>(button, [&first](DialogOverride* dialog) {
        // The test ticks boxes 0 to 3, so at least four declarations have to be offered.
        QVERIFY(dialog->checkBoxes().size() >= 4);
        for (const QCheckBox* box : dialog->checkBoxes())
            QVERIFY(!box->isChecked());
        dialog->checkBoxes().at(0)->setChecked(true);
        dialog->checkBoxes().at(1)->setChecked(true);
        first = namesOf(dialog->checkedDeclarations());
        dialog->okButton()->click();
    }));
    QCOMPARE(rowNames(model), first);
    QVERIFY(model->isModified());
    const QList<ModelNode*> rows = document.overrideRows();
    QCOMPARE(rows.size(), 2);
    for (const ModelNode* row : rows) {
        QVERIFY(row->isOverride());
        QVERIFY(row->overriddenDeclaration());
        // The row stands for a declaration still to be made: it knows the one it overrides but has
        // no node yet. Its namespace is the user's, although the overridden declaration may come
        // from DI.
        QVERIFY(!row->node());
        QCOMPARE(row->namespaceIndex(), DocumentFixture::userNamespace());
    }

    // The same ticks again change nothing; a rejected dialog neither.
    for (const bool accept : {true, false}) {
        QVERIFY(inDialog<DialogOverride>(button, [accept](DialogOverride* dialog) {
            QVERIFY(dialog->checkBoxes().at(0)->isChecked() && dialog->checkBoxes().at(1)->isChecked());
            QVERIFY(!dialog->checkBoxes().at(2)->isChecked());
            if (accept) {
                dialog->okButton()->click();
            } else {
                dialog->checkBoxes().at(1)->setChecked(false);
                dialog->cancelButton()->click();
            }
        }));
        // Compares pointers, so rows that were deleted and made again under the same names would
        // fail.
        QCOMPARE(document.overrideRows(), rows);
        QCOMPARE(rowNames(model), first);
    }

    // Unticking the first deletes its row; two new ones become rows 0 and 1.
    QStringList added;
    QVERIFY(inDialog<DialogOverride>(button, [&added](DialogOverride* dialog) {
        dialog->checkBoxes().at(0)->setChecked(false);
        dialog->checkBoxes().at(2)->setChecked(true);
        dialog->checkBoxes().at(3)->setChecked(true);
        // With box 0 unticked and 2 and 3 ticked, the checked declarations are those of boxes 1, 2
        // and 3. mid(1) drops box 1, which has its row already, and leaves the two new ones.
        added = namesOf(dialog->checkedDeclarations()).mid(1);
        dialog->okButton()->click();
    }));
    QCOMPARE(rowNames(model), added + QStringList{first.at(1)});
    // The row of box 1 moves down to index 2 but is still the same object, so what the user
    // entered in it is kept. The count below is 2 - 1 + 2 = 3.
    QCOMPARE(model->childNodes().at(2), rows.at(1));
    QCOMPARE(document.overrideRows().size(), 3);
}

void TestInstanceDocument::overriddenMethodRules()
{
    RoDidiNode* tool = DocumentFixture::type(RoDidiNode::ObjectType, 1020, QStringLiteral("ToolType"),
                                             ns0(StandardNodeIds::BaseObjectType));
    // An override names one concrete Method, so a placeholder rule cannot carry over:
    // MandatoryPlaceholder becomes Mandatory, OptionalPlaceholder becomes Optional, and a plain
    // Optional stays.
    const QList<QPair<QString, quint32>> methods{{"Start", StandardNodeIds::ModellingRule_MandatoryPlaceholder},
                                                 {"Stop", StandardNodeIds::ModellingRule_OptionalPlaceholder},
                                                 {"Reset", StandardNodeIds::ModellingRule_Optional}};
    quint32 id = 1021;
    for (const auto& method : methods)
        DocumentFixture::declaration(tool, RoDidiNode::Method, id++, method.first,
                                     ns0(StandardNodeIds::HasComponent), UaNodeId(), ns0(method.second));
    // The type itself is the parent, because the override dialog offers the declarations of the
    // document's parent and not those of the chosen type.
    ProbeInstanceDocument document(RoDidiNode::Object, tool);
    document.chooseType(ns0(StandardNodeIds::BaseObjectType));
    QVERIFY(inDialog<DialogOverride>(document.form().overrideButton, [](DialogOverride* dialog) {
        for (QCheckBox* box : dialog->checkBoxes())
            box->setChecked(true);
        dialog->okButton()->click();
    }));
    QStringList rules;
    for (const ModelNode* row : document.overrideRows())
        rules.append(row->browseName().name() + QLatin1Char(' ') + displayText(row->modellingRule()));
    // Sorted, so that the comparison does not depend on the order in which the dialog lists the
    // Methods.
    rules.sort();
    QCOMPARE(rules, (QStringList{"Reset Optional", "Start Mandatory", "Stop Optional"}));
}

void TestInstanceDocument::placeholderDialog()
{
    // <Box> takes any Object, <Slot> a Folder.
    RoDidiNode* cabinet = DocumentFixture::type(RoDidiNode::ObjectType, 1030, QStringLiteral("CabinetType"),
                                                ns0(StandardNodeIds::BaseObjectType));
    const UaNodeId rule = ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
    RoDidiNode* box = DocumentFixture::declaration(cabinet, RoDidiNode::Object, 1031, QStringLiteral("<Box>"),
                                                   ns0(StandardNodeIds::HasComponent),
                                                   ns0(StandardNodeIds::BaseObjectType), rule);
    RoDidiNode* slot = DocumentFixture::declaration(cabinet, RoDidiNode::Object, 1032, QStringLiteral("<Slot>"),
                                                    ns0(StandardNodeIds::HasComponent),
                                                    ns0(StandardNodeIds::FolderType), rule);
    // Supplies a row that belongs to no placeholder, which the dialog must leave in its place.
    DocumentFixture::declaration(cabinet, RoDidiNode::Variable, 1033, QStringLiteral("Door"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    document.chooseType(cabinet->nodeId());
    AbstractNodeDocumentModel* model = document.childModel();
    // A Folder goes under <Slot> even where <Box> would take it too; a
    // subtype of BaseObjectType under <Box>; Methods are not offered.
    model->insertRootChild(userRow(RoDidiNode::Object, QStringLiteral("Shelf"), ns0(StandardNodeIds::FolderType)), -1);
    model->insertRootChild(userRow(RoDidiNode::Object, QStringLiteral("Crate"), m_motorType->nodeId()), -1);
    model->insertRootChild(userRow(RoDidiNode::Method, QStringLiteral("Open"), UaNodeId()), -1);
    QCOMPARE(rowNames(model), (QStringList{"Door", "Shelf", "Crate", "Open"}));
    model->setModified(false);

    QVERIFY(inDialog<DialogAddPlaceholder>(document.form().selectPlaceholder, [&](DialogAddPlaceholder* dialog) {
        PlaceHolderModel* slotTable = dialog->model(slot->browseName());
        PlaceHolderModel* boxTable = dialog->model(box->browseName());
        QVERIFY(slotTable && boxTable);
        // One row for Shelf and one empty row at the end for a new name.
        QCOMPARE(slotTable->childCount(), 2);
        QCOMPARE(PlaceholderFixture::cell(*slotTable, 0, 0).data().toString(), QStringLiteral("Shelf"));
        QCOMPARE(boxTable->childCount(), 2);
        QCOMPARE(PlaceholderFixture::cell(*boxTable, 0, 0).data().toString(), QStringLiteral("Crate"));
        // Typing into the last row adds a new empty one below it. That is why the second name goes
        // into row 2, which did not exist before.
        PlaceholderFixture::typeName(*slotTable, 1, QStringLiteral("Upper"));
        PlaceholderFixture::typeName(*slotTable, 2, QStringLiteral("Lower"));
        // A click in column 3 removes the row, so Crate is gone from the document once the dialog
        // is accepted.
        dialog->sltClicked(PlaceholderFixture::cell(*boxTable, 0, 3));
        dialog->okButton()->click();
    }));
    // The new ones just above the trailing row, in the dialog's order.
    QCOMPARE(rowNames(model), (QStringList{"Door", "Shelf", "Open", "Upper", "Lower"}));
    QVERIFY(model->isModified());
    const auto* upper = dynamic_cast<const ModelNodeInstance*>(model->childNodes().at(3));
    QVERIFY(upper);
    // The new row remembers the placeholder it was made for, so its declaration is <Slot> and not
    // just the type Folder.
    QCOMPARE(upper->instanceNode().data(), slot);
    QCOMPARE(upper->namespaceIndex(), DocumentFixture::userNamespace());
    QVERIFY(dynamic_cast<const ModelNode*>(model->childNodes().last())->displayName().isNull());

    // Cancelled: nothing changes.
    model->setModified(false);
    QVERIFY(inDialog<DialogAddPlaceholder>(document.form().selectPlaceholder, [&](DialogAddPlaceholder* dialog) {
        PlaceHolderModel* slotTable = dialog->model(slot->browseName());
        // Shelf, Upper, Lower and the empty row: the names accepted before are read back from the
        // child table.
        QCOMPARE(slotTable->childCount(), 4);
        PlaceholderFixture::typeName(*slotTable, 3, QStringLiteral("Middle"));
        dialog->cancelButton()->click();
    }));
    QCOMPARE(rowNames(model), (QStringList{"Door", "Shelf", "Open", "Upper", "Lower"}));
    QVERIFY(!model->isModified());
}

void TestInstanceDocument::placeholderDialogKeepsTheTrailingRow()
{
    // The plain document's variant offers every row, but never the trailing
    // one: typed like <Item>, it would come back emptied and be deleted.
    RoDidiNode* crate = DocumentFixture::type(RoDidiNode::ObjectType, 1060, QStringLiteral("CrateType"),
                                              ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* item = DocumentFixture::declaration(crate, RoDidiNode::Object, 1061, QStringLiteral("<Item>"),
                                                    ns0(StandardNodeIds::HasComponent),
                                                    ns0(StandardNodeIds::BaseObjectType),
                                                    ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
    // Uses the plain document in place of the instance probe; setting the type field is enough
    // here, without calling a slot.
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::Object, m_objects);
    document.form().typeDefinition->setNodeId(crate->nodeId());
    AbstractNodeDocumentModel* model = document.childModel();
    QVERIFY(model);
    // Keeps the row pointers, the trailing one included, so the last comparison shows that no row
    // was replaced, removed or added.
    const QList<AbstractModelNode*> before = model->childNodes();
    QVERIFY(!before.isEmpty());
    QVERIFY(inDialog<DialogAddPlaceholder>(document.form().selectPlaceholder, [item](DialogAddPlaceholder* dialog) {
        PlaceHolderModel* items = dialog->model(item->browseName());
        QVERIFY(items);
        // The single row is the dialog's own empty one. A count of 2 would mean that the trailing
        // row of the document had been offered as an <Item>.
        QCOMPARE(items->childCount(), 1);
        dialog->okButton()->click();
    }));
    QCOMPARE(model->childNodes(), before);
}

void TestInstanceDocument::optionalDialog()
{
    // An existing instance of DI's DeviceType.
    RoDidiNode* device = TreeFixture::child(m_objects, RoDidiNode::Object, user(1040), QStringLiteral("Device1"),
                                            ns0(StandardNodeIds::Organizes), di(1002));
    // The device is passed as the node, so this is a Modify document; the optional choice is
    // compared with what the type declares.
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects, device);
    document.chooseType(di(1002));
    QPushButton* button = document.form().selectOptional;
    AbstractNodeDocumentModel* model = document.childModel();
    // The rows present before any choice serve as the base for the later comparisons; a new
    // optional row goes after them.
    const QStringList loaded = rowNames(model);
    QVERIFY(!loaded.contains(QStringLiteral("DeviceHealth")));
    QVERIFY(!document.optionalChanged());

    QVERIFY(inDialog<DialogAddOptional>(button, [](DialogAddOptional* dialog) {
        // The path in the dialog's tree begins with the type itself, whereas the keys of the
        // stored selection start below it.
        const QModelIndex health = TreeFixture::pathRow(*dialog->model(), QStringLiteral("DeviceType/DeviceHealth"));
        QVERIFY(dialog->model()->setData(health, Qt::Checked, Qt::CheckStateRole));
        dialog->okButton()->click();
    }));
    QVERIFY(document.optionalChanged());
    QCOMPARE(rowNames(model), loaded + QStringList{"DeviceHealth"});
    // loaded.size() is the index just after the rows loaded first, and thus directly above the
    // trailing row.
    auto* health = dynamic_cast<ModelNodeInstance*>(model->childNodes().at(loaded.size()));
    QVERIFY(health);
    QCOMPARE(health->modellingRule(), ns0(StandardNodeIds::ModellingRule_Optional));
    // The row belongs to the user namespace, while the key in the selection keeps the DI namespace
    // of the declaration's own BrowseName. The two must not be mixed up when a selection is looked
    // up.
    QCOMPARE(health->namespaceIndex(), DocumentFixture::userNamespace());
    RoDidiNode* declaration = health->instanceNode().data();
    QVERIFY(declaration);
    QCOMPARE(health->referenceType(), ns0(StandardNodeIds::HasComponent));
    QCOMPARE(document.optionalSelection().keys(),
             (QList<QList<UaQualifiedName>>{{UaQualifiedName(QStringLiteral("DeviceHealth"), DocumentFixture::diNamespace())}}));

    // Reopened, the choice shows ticked; accepted unchanged, no row moves
    // but the flag is set again. Cancelled, it stays clear.
    for (const bool accept : {true, false}) {
        // Cleared before each run, so the value compared afterwards shows what that run did: true
        // after ok, false after cancel.
        document.setOptionalChanged(false);
        QVERIFY(inDialog<DialogAddOptional>(button, [accept](DialogAddOptional* dialog) {
            const QModelIndex row = TreeFixture::pathRow(*dialog->model(), QStringLiteral("DeviceType/DeviceHealth"));
            QCOMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            if (accept) {
                dialog->okButton()->click();
            } else {
                // Unticks the choice before cancelling, to prove that the change stays in the
                // dialog: the row and the single stored selection must both survive.
                dialog->model()->setData(row, Qt::Unchecked, Qt::CheckStateRole);
                dialog->cancelButton()->click();
            }
        }));
        QCOMPARE(document.optionalChanged(), accept);
        QCOMPARE(model->childNodes().at(loaded.size()), health);
        QCOMPARE(document.optionalSelection().size(), 1);
    }


    // An Optional row whose name was cleared goes, though still ticked.
    health->setName(QString());
    QVERIFY(inDialog<DialogAddOptional>(button, [](DialogAddOptional* dialog) { dialog->okButton()->click(); }));
    QCOMPARE(rowNames(model), loaded);
}

void TestInstanceDocument::optionalChoiceApplied()
{
    // A pump whose Mandatory Motor declares an Optional Temperature.
    RoDidiNode* pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 1050, QStringLiteral("PumpType"),
                                                 ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* motor = DocumentFixture::declaration(pumpType, RoDidiNode::Object, 1051, QStringLiteral("Motor"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseObjectType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    // Temperature lies two levels below the type and so has no row in the child table, which lists
    // direct children only. It exists as a selection until that is applied to the node.
    RoDidiNode* temperature = DocumentFixture::declaration(
        motor, RoDidiNode::Variable, 1052, QStringLiteral("Temperature"), ns0(StandardNodeIds::HasComponent),
        ns0(StandardNodeIds::BaseDataVariableType), ns0(StandardNodeIds::ModellingRule_Optional));
    RoDidiNode* pump = TreeFixture::child(m_objects, RoDidiNode::Object, user(1053), QStringLiteral("Pump1"),
                                          ns0(StandardNodeIds::Organizes), pumpType->nodeId());
    RoDidiNode* pumpMotor = TreeFixture::child(pump, RoDidiNode::Object, user(1054), QStringLiteral("Motor"),
                                               ns0(StandardNodeIds::HasComponent),
                                               ns0(StandardNodeIds::BaseObjectType));
    pumpMotor->setModelParent(pump);
    // Links the instance's Motor to the declared Motor, so that the path Motor/Temperature can be
    // followed in the instance as well as in the type.
    pumpMotor->setInstanceDeclaration(motor);

    ProbeInstanceDocument document(RoDidiNode::Object, m_objects, pump);
    document.chooseType(pumpType->nodeId());
    QVERIFY(inDialog<DialogAddOptional>(document.form().selectOptional, [](DialogAddOptional* dialog) {
        const QModelIndex row = TreeFixture::pathRow(*dialog->model(), QStringLiteral("PumpType/Motor/Temperature"));
        QVERIFY(dialog->model()->setData(row, Qt::Checked, Qt::CheckStateRole));
        dialog->okButton()->click();
    }));
    QVERIFY(document.optionalChanged());
    // The key is the path below the type, {Motor, Temperature}, and the value is the declaration
    // to instantiate.
    QCOMPARE(document.optionalSelection().value({motor->browseName(), temperature->browseName()}).data(),
             temperature);
    // What the Modify document does on accept with the flag set.
    QCOMPARE(document.applyOptionalSelection(), QList<RoDidiNode*>{pumpMotor});
    RoDidiNode* made = nullptr;
    // Resolved from the instance, so it finds the new node and not the declaration; the QVERIFY
    // also protects the use of the pointer below.
    QVERIFY(resolveBrowsePath({motor->browseName(), temperature->browseName()}, pump, made));
    QCOMPARE(made->instanceDeclaration().data(), temperature);
}

void TestInstanceDocument::proposedName_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    // The suffix "Type" is cut off: PumpType gives Pump. The match is case-sensitive, so Pumptype
    // proposes nothing, and neither does a name without the suffix.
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
    // Static, so each data row makes its type under a new id, 1100 to 1103. The types stay in the
    // address space until the fixture is unloaded, and a fixed id would collide.
    static quint32 next = 1100;
    RoDidiNode* type =
        DocumentFixture::type(RoDidiNode::ObjectType, next++, typeName, ns0(StandardNodeIds::BaseObjectType));
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    // Has to come before the type is chosen, since the proposal is made at that moment and must
    // respect a Name already there.
    document.form().name->setText(typed);
    document.chooseType(type->nodeId());
    QCOMPARE(document.form().name->text(), name);
}

void TestInstanceDocument::buttonsFollowTheDeclarations()
{
    ProbeInstanceDocument document(RoDidiNode::Object, m_objects);
    const NodeDocumentForm& f = document.form();
    document.chooseType(m_withOptional->nodeId());
    // isHidden() and not isVisible(): the document is never shown in this test, so isVisible()
    // would be false for each button, whatever the document decided.
    QVERIFY(!f.selectOptional->isHidden());
    QVERIFY(f.selectPlaceholder->isHidden());
    document.chooseType(m_withPlaceholder->nodeId());
    QVERIFY(f.selectOptional->isHidden());
    QVERIFY(!f.selectPlaceholder->isHidden());
    // Changing from one type to the next in a single document also checks that a button shown for
    // the type before is hidden again.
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
    // The id lies in the DI namespace, which makes the instance part of a base model. That alone
    // decides the test, as the type is the same for both documents.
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
    // A type with a definite rank, such as -1 or 1, fixes the field; the open ranks -2 and 0 leave
    // a choice. ArrayDimensions is disabled only for the scalar, which has no dimensions.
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
    // Set before the type is chosen, because the document reads the rank when the type changes.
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
    // Plain ints, because QTest checks the type of each streamed value against the type of its
    // column.
    const int ignore = AskButton::Ignore;
    const int cancel = AskButton::Cancel;
    QTest::newRow("Object, ignored") << int(RoDidiNode::Object) << ignore
                                     << QStringList{"TypeDefinition is abstract"} << true << QString();
    QTest::newRow("Object, cancelled") << int(RoDidiNode::Object) << cancel
                                       << QStringList{"TypeDefinition is abstract"} << false << "typeDefinition";
    // The DataType is asked about before the TypeDefinition, so a cancelled Variable sees one
    // question, while an ignored one goes on to the second.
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
    // The focus can only be checked in an active window, so the document is shown first.
    showActive(document);
    const NodeDocumentForm& f = document.form();
    if (nodeClass == RoDidiNode::Object) {
        document.chooseType(m_abstractType->nodeId());
    } else {
        // BaseVariableType and Number are both abstract.
        f.typeDefinition->setNodeId(ns0(StandardNodeIds::BaseVariableType));
        f.dataType->setNodeId(ns0(StandardNodeIds::Number));
    }
    // The document may have no child table, hence the null check. The table keeps a modified flag
    // of its own, which has to be cleared too for the document to count as unedited.
    document.childModel() ? document.childModel()->setModified(false) : void();
    // Unmodified: no warning, even with abstract types.
    document.setModified(false);
    {
        // Ends with its block, so the questions of the unmodified check do not mix with those
        // recorded later.
        AskRecorder quiet;
        QVERIFY(document.checkAbstractTypes());
        QVERIFY(quiet.asked.isEmpty());
    }
    document.setModified(true);
    // Moves the focus to a neutral field first, so that finding it on a type field afterwards
    // proves that the check put it there.
    f.name->setFocus();
    AskRecorder ask;
    // Two answers cover the longest case, an ignored Variable with both types abstract.
    ask.answers = {answer, answer};
    QCOMPARE(document.checkAbstractTypes(), result);
    QStringList asked;
    for (const UserQuestion& question : ask.asked) {
        asked.append(question.title);
        // Cancel is the default, so a quick press of Enter does not accept an abstract type.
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
    showActive(document);
    document.chooseType(ns0(StandardNodeIds::FolderType));
    // Only the document's own flag is cleared. The rows inserted below mark the child table as
    // modified, and that is enough for the check to run.
    document.setModified(false);
    AbstractNodeDocumentModel* model = document.childModel();
    const quint16 ns = DocumentFixture::userNamespace();
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
        auto* row = new ModelNodeInstance(RoDidiNode::Object, ns, true);
        row->setNodeClass(RoDidiNode::Variable);
        row->setDisplayName(UaLocalizedText(name, QString()));
        // Number is abstract, so each of the two rows gives a finding of its own.
        row->setDataType(ns0(StandardNodeIds::Number));
        model->insertRootChild(row, -1);
    }
    QVERIFY(model->isModified());
    AskRecorder ask;
    // Leaves room for two findings in each of the two rows; the filter below then picks out those
    // about the DataType.
    ask.answers = {AskButton::Ignore, AskButton::Ignore, AskButton::Ignore, AskButton::Ignore};
    QVERIFY(document.checkAbstractTypes());
    QStringList texts;
    for (const UserQuestion& question : ask.asked)
        texts.append(question.text);
    // One warning per row and finding, in table order.
    QCOMPARE(texts.filter(QStringLiteral("abstract DataType")),
             (QStringList{"Child First has abstract DataType (Number)", "Child Second has abstract DataType (Number)"}));
    QCOMPARE(ask.asked.first().title, QStringLiteral("Abstract Child"));
    // Cancel ends at the first, with the focus on the child table; an
    // abstract TypeDefinition of a row the same.
    document.form().name->setFocus();
    AskRecorder cancel;
    cancel.answers = {AskButton::Cancel};
    QVERIFY(!document.checkAbstractTypes());
    // The second row has the same fault but is not asked about: the first Cancel ends the walk
    // through the table.
    QCOMPARE(cancel.asked.size(), 1);
    QVERIFY(hasFocus(document.form().childrenView));
    auto* typed = userRow(RoDidiNode::Object, QStringLiteral("Third"), m_abstractType->nodeId());
    typed->setDisplayName(UaLocalizedText(QStringLiteral("Third"), QString()));
    // Placed at index 0, so it is met before First and Second and its TypeDefinition is the first
    // finding.
    model->insertRootChild(typed, 0);
    // The cancelled check before left the focus on the child table. Moving it away makes the last
    // focus check meaningful.
    document.form().name->setFocus();
    AskRecorder typeCancel;
    typeCancel.answers = {AskButton::Cancel};
    QVERIFY(!document.checkAbstractTypes());
    QCOMPARE(typeCancel.asked.size(), 1);
    QCOMPARE(typeCancel.asked.first().text, QStringLiteral("Child Third has abstract TypeDefinition (MachineType)"));
    QVERIFY(hasFocus(document.form().childrenView));
}

void TestInstanceDocument::supertypeLoop()
{
    // Each type the other's supertype, as a broken import may leave them.
    const UaNodeId component = ns0(StandardNodeIds::HasComponent);
    RoDidiNode* upper = DocumentFixture::type(RoDidiNode::ObjectType, 1300, QStringLiteral("UpperLoopType"),
                                              ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* lower = DocumentFixture::type(RoDidiNode::ObjectType, 1301, QStringLiteral("LowerLoopType"),
                                              upper->nodeId());
    // Lower is already a subtype of Upper; this makes Upper a subtype of Lower as well and closes
    // the circle.
    TreeFixture::subtype(lower->nodeId(), upper);
    // Makes sure that the loop really exists. If supertype() still gave BaseObjectType, the rest
    // would pass without testing a loop.
    QCOMPARE(upper->supertype(), lower);
    DocumentFixture::declaration(upper, RoDidiNode::Object, 1302, QStringLiteral("Up"), component,
                                 ns0(StandardNodeIds::BaseObjectType), ns0(StandardNodeIds::ModellingRule_Mandatory));
    DocumentFixture::declaration(upper, RoDidiNode::Variable, 1303, QStringLiteral("Extra"), component,
                                 ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Optional));
    RoDidiNode* part = DocumentFixture::declaration(upper, RoDidiNode::Object, 1304, QStringLiteral("<Part>"),
                                                    component, ns0(StandardNodeIds::FolderType),
                                                    ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
    DocumentFixture::declaration(lower, RoDidiNode::Object, 1305, QStringLiteral("Low"), component,
                                 ns0(StandardNodeIds::BaseObjectType), ns0(StandardNodeIds::ModellingRule_Mandatory));

    // A declaration in the subtype, typed by the subtype itself.
    ProbeInstanceDocument document(RoDidiNode::Object, lower);
    document.chooseType(lower->nodeId());
    AbstractNodeDocumentModel* model = document.childModel();
    // Own declarations first, then the inherited ones, each once. Extra and <Part> give no rows,
    // but they make their buttons visible through the supertype.
    QCOMPARE(rowNames(model), (QStringList{"Low", "Up"}));
    const NodeDocumentForm& f = document.form();
    QVERIFY(!f.selectOptional->isHidden());
    QVERIFY(!f.selectPlaceholder->isHidden());

    // What the subtype has and inherits, each once: the walk up ends where
    // it comes back.
    QStringList offered;
    QVERIFY(inDialog<DialogOverride>(f.overrideButton, [&offered](DialogOverride* dialog) {
        for (QCheckBox* box : dialog->checkBoxes())
            box->setChecked(true);
        offered = namesOf(dialog->checkedDeclarations());
        dialog->okButton()->click();
    }));
    // The dialog's order is not tested, only its contents. In the expected list <Part> comes
    // first, because '<' sorts before the letters.
    offered.sort();
    const QStringList declared{"<Part>", "Extra", "Low", "Up"};
    QCOMPARE(offered, declared);
    QStringList overridden;
    for (const ModelNode* row : document.overrideRows())
        overridden.append(row->browseName().name());
    overridden.sort();
    QCOMPARE(overridden, declared);

    const QStringList before = rowNames(model);
    QVERIFY(inDialog<DialogAddPlaceholder>(f.selectPlaceholder, [part](DialogAddPlaceholder* dialog) {
        PlaceHolderModel* parts = dialog->model(part->browseName());
        QVERIFY(parts);
        // The last row of the placeholder table is its empty one, so the index is taken from the
        // count and does not assume how many rows came before.
        PlaceholderFixture::typeName(*parts, parts->childCount() - 1, QStringLiteral("Part1"));
        dialog->okButton()->click();
    }));
    QCOMPARE(rowNames(model), before + QStringList{"Part1"});

    // The looping type made abstract is found, asked about once.
    lower->setIsAbstract(true);
    document.setModified(true);
    AskRecorder ask;
    // One answer more than needed, so a question repeated because of the loop would be recorded
    // and fail the count of 1.
    ask.answers = {AskButton::Ignore, AskButton::Ignore};
    QVERIFY(document.checkAbstractTypes());
    // Reset ahead of the comparisons, which leave the test at once when they fail; the type itself
    // stays until the fixture is unloaded.
    lower->setIsAbstract(false);
    QCOMPARE(ask.asked.size(), 1);
    QCOMPARE(ask.asked.first().title, QStringLiteral("TypeDefinition is abstract"));
}

QUORVELLE_TEST_MAIN(TestInstanceDocument)
#include "tst_instancedocument.moc"
