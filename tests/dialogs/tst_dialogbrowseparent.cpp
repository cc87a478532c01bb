// The parent picker over the base model, DI, Machinery and a small user
// model: the root each kind of node gets and what may be chosen below it,
// the current parent it starts from, the shared tree, and the parent field
// that opens it.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowseparent.h"
#include "modaldriver.h"
#include "pickerfixture.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "views/uainformationmodelparent.h"
#include "widgets/fields/dialogwidgetparent.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace PickerFixture;

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// A node of the user model (id above 0) or of the base model (below 0).
RoDidiNode* subjectNode(int id)
{
    // The sign selects the model, so one int column can name nodes of both: 5002 is user node
    // 5002, and -46 is base node 46, HasProperty.
    return id > 0 ? userNode(quint32(id)) : baseNode(quint32(-id));
}

// Goes through the same factory as the application's request and hands back a dialog that the
// caller owns. A null currentParent leaves it to the picker to find the node's parent from its
// references.
NodePickerDialog* openParentPicker(RoDidiNode* node, RoDidiNode* currentParent,
                                   const UaNodeId& referenceType = ns0(StandardNodeIds::HasComponent))
{
    NodePickerRequest request;
    request.kind = NodePickerKind::Parent;
    request.node = node;
    request.currentParent = currentParent;
    request.referenceTypeId = referenceType;
    return createNodePicker(request);
}

} // namespace

class TestDialogBrowseParent : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProjectModel> m_project;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void rootsAndChoices_data();
    void rootsAndChoices();
    void emptyTreeKeepsTheParent_data();
    void emptyTreeKeepsTheParent();
    void hasComponentBeatsOrganizes();
    void organizesCycleEnds();
    void treeSharedUntilAnotherRoot();
    void parentField();
};

void TestDialogBrowseParent::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogBrowseParent::init()
{
    // The picker's tree outlives the dialogs and shows nodes of the user model, so it is dropped
    // before the rebuild replaces those nodes.
    DialogBrowseParent::clearModelCache();
    rebuildUserModel();
    // The new project is opened before the assignment destroys the one from the previous test.
    m_project = openProject();
}

void TestDialogBrowseParent::cleanupTestCase()
{
    DialogBrowseParent::clearModelCache();
    // Unset before the project is destroyed, so the current project never points to a dead object.
    ProjectModel::setCurrentProject(nullptr);
    m_project.reset();
}

void TestDialogBrowseParent::rootsAndChoices_data()
{
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QStringList>("choosable");
    QTest::addColumn<QStringList>("refused");

    // The subject is Motor. It may move to the root or to Plant, but not into itself or Sub, which
    // lies below it, nor below a variable, a method or the Overview row.
    QTest::newRow("Object") << 5002 << "Objects" << QStringList{"Objects", "Objects/Plant"}
                            << QStringList{"Objects/Plant/Motor", "Objects/Plant/Motor/Sub",
                                           "Objects/Plant/Motor/Speed", "Objects/Plant/Motor/Stop",
                                           "Objects/Overview"};
    // A declaration belongs to a type, so its tree starts at BaseObjectType instead of Objects.
    // Even the root row is refused here, although it is the visible top.
    QTest::newRow("Object declaration") << 5010 << "BaseObjectType" << QStringList{"BaseObjectType/MotorType"}
                                        << QStringList{"BaseObjectType", "BaseObjectType/FolderType",
                                                       "BaseObjectType/TopologyElementType",
                                                       "BaseObjectType/MotorType/Brake"};
    QTest::newRow("Variable") << 6001 << "Objects"
                              << QStringList{"Objects/Plant", "Objects/Plant/Motor/Sub"}
                              << QStringList{"Objects/Plant/Motor/Speed", "Objects/Plant/Motor/Stop"};
    // The tree for a variable declaration starts higher, at Types, so its paths carry two more
    // levels than those of the object and method declarations.
    QTest::newRow("Variable declaration") << 6010 << "Types" << QStringList{"Types/ObjectTypes/BaseObjectType/MotorType"}
                                          << QStringList{"Types/ObjectTypes/BaseObjectType/FolderType",
                                                         "Types/ObjectTypes/BaseObjectType/MotorType/Torque"};
    QTest::newRow("Method") << 7001 << "Objects" << QStringList{"Objects/Plant/Motor"}
                            << QStringList{"Objects/Plant/Motor/Stop", "Objects/Plant/Motor/Speed"};
    QTest::newRow("Method declaration") << 7010 << "BaseObjectType" << QStringList{"BaseObjectType/MotorType"}
                                        << QStringList{"BaseObjectType/FolderType",
                                                       "BaseObjectType/MotorType/Start"};
    QTest::newRow("ObjectType") << 1001 << "BaseObjectType"
                                << QStringList{"BaseObjectType", "BaseObjectType/FolderType",
                                               "BaseObjectType/DriveType"}
                                << QStringList{"BaseObjectType/MotorType", "BaseObjectType/MotorType/Brake"};
    QTest::newRow("VariableType") << 2001 << "BaseDataVariableType"
                                  << QStringList{"BaseDataVariableType", "BaseDataVariableType/DataItemType"}
                                  << QStringList{"BaseDataVariableType/SpeedType"};
    // Negative, so the subject comes from the base model. It is refused as its own parent, while
    // its ancestors References and HierarchicalReferences stay open to it.
    QTest::newRow("ReferenceType") << -int(StandardNodeIds::HasProperty) << "References"
                                   << QStringList{"References", "References/HierarchicalReferences"}
                                   << QStringList{"References/HierarchicalReferences/HasChild/Aggregates/HasProperty"};
    QTest::newRow("enumeration") << 3003 << "Enumeration" << QStringList{"Enumeration", "Enumeration/NamingRuleType"}
                                 << QStringList{"Enumeration/Mode"};
    // OptionSet is refused for a plain structure, whereas the option set row below lists it as a
    // valid parent.
    QTest::newRow("structure") << 3004 << "Structure" << QStringList{"Structure", "Structure/Argument"}
                               << QStringList{"Structure/Pose", "Structure/OptionSet"};
    // The valid parents lie in two branches, the unsigned integers and Structure/OptionSet, so the
    // tree needs BaseDataType as their common root. The rows on the way, such as BaseDataType and
    // Structure, are there to be passed through and cannot be chosen.
    QTest::newRow("option set on UInt32")
        << 3001 << "BaseDataType"
        << QStringList{"BaseDataType/Number/UInteger/Byte", "BaseDataType/Number/UInteger/UInt16",
                       "BaseDataType/Number/UInteger/UInt32", "BaseDataType/Number/UInteger/UInt64",
                       "BaseDataType/Structure/OptionSet"}
        << QStringList{"BaseDataType", "BaseDataType/Number/Integer/Int32", "BaseDataType/Structure",
                       "BaseDataType/Boolean", "BaseDataType/Number/UInteger/UInt32/Flags"};
}

// Each row is chosen in turn: the picker's OK follows what the tree allows,
// and never the node itself or a node below it.
void TestDialogBrowseParent::rootsAndChoices()
{
    QFETCH(int, subject);
    QFETCH(QString, top);
    QFETCH(QStringList, choosable);
    QFETCH(QStringList, refused);

    RoDidiNode* node = subjectNode(subject);
    QVERIFY(node);
    std::unique_ptr<NodePickerDialog> picker(openParentPicker(node, nullptr));
    auto* parentPicker = dynamic_cast<DialogBrowseParent*>(picker.get());
    QVERIFY(parentPicker);
    QCOMPARE(parentPicker->windowTitle(), QStringLiteral("Browse parent"));
    QAbstractItemView* view = parentPicker->view();
    QVERIFY(view);
    QCOMPARE(topRows(view->model()), QStringList{top});
    // No current parent was passed in, so a result here shows that the picker worked it out from
    // the node's references.
    RoDidiNode* before = parentPicker->parentNode();
    QVERIFY(before);
    // Knowing the parent is not enough for OK; it stays disabled until a valid row is chosen.
    QVERIFY(!parentPicker->okButton()->isEnabled());
    // The refused rows come first because each is checked against the starting parent, which a
    // valid choice could replace.
    for (const QString& path : refused) {
        const QModelIndex index = row(view, path);
        QVERIFY2(index.isValid(), qPrintable(path));
        choose(view, index);
        QVERIFY2(!parentPicker->okButton()->isEnabled(), qPrintable(path));
        // Calls accept() directly, past the disabled button, since the dialog itself has to refuse
        // as well: the parent stays and the result is not Accepted.
        parentPicker->accept();
        QCOMPARE(parentPicker->parentNode(), before);
        QVERIFY(parentPicker->result() != QDialog::Accepted);
    }
    for (const QString& path : choosable) {
        const QModelIndex index = row(view, path);
        QVERIFY2(index.isValid(), qPrintable(path));
        choose(view, index);
        QVERIFY2(parentPicker->okButton()->isEnabled(), qPrintable(path));
    }
    // The last choosable row is still selected, so this accepts that one. For the Object row it is
    // "Objects/Plant", and the parent must then be the node shown as Plant.
    parentPicker->okButton()->click();
    QCOMPARE(parentPicker->result(), int(QDialog::Accepted));
    const QModelIndex last = row(view, choosable.last());
    QCOMPARE(parentPicker->parentNode()->displayName().text(), last.data().toString());
}

void TestDialogBrowseParent::emptyTreeKeepsTheParent_data()
{
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("parent");
    // These nodes get no tree to choose from, yet the picker still reports the parent they have:
    // Objects for the view and Int32 for the data type.
    QTest::newRow("View") << 8001 << "Objects";
    QTest::newRow("subtype of Int32") << 3002 << "Int32";
}

void TestDialogBrowseParent::emptyTreeKeepsTheParent()
{
    QFETCH(int, subject);
    QFETCH(QString, parent);
    std::unique_ptr<NodePickerDialog> picker(openParentPicker(subjectNode(subject), nullptr));
    auto* parentPicker = dynamic_cast<DialogBrowseParent*>(picker.get());
    QVERIFY(parentPicker);
    QCOMPARE(parentPicker->view()->model()->rowCount(), 0);
    QVERIFY(!parentPicker->okButton()->isEnabled());
    parentPicker->accept();
    QVERIFY(parentPicker->result() != QDialog::Accepted);
    QCOMPARE(parentPicker->parentNode()->displayName().text(), parent);
}

void TestDialogBrowseParent::hasComponentBeatsOrganizes()
{
    RoDidiNode* motor = userNode(5002);
    RoDidiNode* objects = baseNode(StandardNodeIds::ObjectsFolder);
    // The Organizes reference stands after the HasComponent one in the list.
    TreeFixture::reference(objects, motor, ns0(StandardNodeIds::Organizes));
    std::unique_ptr<NodePickerDialog> picker(openParentPicker(motor, nullptr));
    QCOMPARE(picker->parentNode(), userNode(5001));
    for (const QPointer<UaReference>& reference : motor->references()) {
        if (reference && reference->sourceId() == objects->nodeId())
            QVERIFY(!DialogBrowseParent::isParentLink(reference.data()));
        if (reference && reference->sourceId() == user(5001))
            QVERIFY(DialogBrowseParent::isParentLink(reference.data()));
    }
    // Organizes alone is a parent link.
    QCOMPARE(openParentPicker(userNode(8001), nullptr)->parentNode(), objects);
}

void TestDialogBrowseParent::organizesCycleEnds()
{
    using TreeFixture::child;
    using TreeFixture::reference;
    const UaNodeId organizes = ns0(StandardNodeIds::Organizes);
    RoDidiNode* first = child(userNode(5001), RoDidiNode::Object, user(5101), QStringLiteral("LoopA"), organizes,
                              ns0(StandardNodeIds::FolderType));
    RoDidiNode* second = child(first, RoDidiNode::Object, user(5102), QStringLiteral("LoopB"), organizes,
                               ns0(StandardNodeIds::FolderType));
    // Closes the circle Plant > LoopA > LoopB > LoopA. Each folder is now an ancestor of the
    // other, and a climb that does not remember where it has been would not end.
    reference(second, first, organizes);
    QVERIFY(DialogBrowseParent::isAncestor(first, second));
    QVERIFY(DialogBrowseParent::isAncestor(second, first));
    // Motor is no part of the circle, so this search finds no match to stop it early and has to
    // end by itself.
    QVERIFY(!DialogBrowseParent::isAncestor(userNode(5002), second));

    std::unique_ptr<NodePickerDialog> picker(openParentPicker(userNode(5002), nullptr));
    auto* parentPicker = dynamic_cast<DialogBrowseParent*>(picker.get());
    // The tree repeats the loop as deep as it is opened, so the same folder can be reached on a
    // second round. Motor is not in the loop and may go there.
    choose(parentPicker->view(), row(parentPicker->view(), "Objects/Plant/LoopA/LoopB/LoopA/LoopB"));
    QVERIFY(parentPicker->okButton()->isEnabled());
    // The argument is evaluated first, so the new picker is built while the old one still exists.
    // The raw pointer to the old dialog is invalid afterwards and is fetched again.
    picker.reset(openParentPicker(first, nullptr, organizes));
    parentPicker = dynamic_cast<DialogBrowseParent*>(picker.get());
    choose(parentPicker->view(), row(parentPicker->view(), "Objects/Plant/LoopA/LoopB"));
    // LoopB lies below LoopA as well as above it, and being below is enough to refuse it as
    // LoopA's parent.
    QVERIFY(!parentPicker->okButton()->isEnabled());
}

void TestDialogBrowseParent::treeSharedUntilAnotherRoot()
{
    // A QPointer turns null when its object is deleted, which lets the test tell a kept view from
    // a destroyed one.
    QPointer<QTreeView> shared;
    {
        std::unique_ptr<NodePickerDialog> picker(openParentPicker(userNode(5002), nullptr));
        shared = static_cast<DialogBrowseParent*>(picker.get())->view();
        shared->expand(row(shared, "Objects/Plant"));
    }
    // The view has to leave the dialog before the dialog is destroyed, because Qt deletes child
    // widgets along with their parent.
    QVERIFY(shared && !shared->parentWidget());
    {
        std::unique_ptr<NodePickerDialog> picker(openParentPicker(userNode(5003), nullptr));
        // Motor and Sub both use the Objects root, so the second picker takes over the same view
        // with Plant still expanded; just the node the model judges choices for changes to 5003.
        QCOMPARE(static_cast<DialogBrowseParent*>(picker.get())->view(), shared.data());
        QVERIFY(shared->isExpanded(row(shared, "Objects/Plant")));
        QCOMPARE(static_cast<DialogBrowseParent*>(picker.get())->model()->node(), userNode(5003));
    }
    std::unique_ptr<NodePickerDialog> picker(openParentPicker(userNode(1001), nullptr));
    // An ObjectType needs the root BaseObjectType, so the old tree is deleted and a new one is
    // built in its place.
    QVERIFY(!shared);
    QCOMPARE(topRows(static_cast<DialogBrowseParent*>(picker.get())->view()->model()),
             QStringList{"BaseObjectType"});
}

// The field opens the picker through the factory: Cancel keeps its parent,
// OK on another row announces the new one.
void TestDialogBrowseParent::parentField()
{
    DialogWidgetParent field;
    field.setNode(userNode(5003));
    field.setParentNode(userNode(5002));
    field.sltSetReferenceType(ns0(StandardNodeIds::HasComponent));
    // Created after the setters, so the starting parent is not counted. qOverload selects the
    // signal variant with two nodes, as parentChanged has more than one signature.
    QSignalSpy changes(&field, qOverload<RoDidiNode*, RoDidiNode*>(&DialogWidgetParent::parentChanged));
    {
        // sltBrowse() blocks while the picker is open, so the driver that works it is set up
        // beforehand. Plant is chosen before Cancel to show that a selection alone does not reach
        // the field.
        ModalDriver driver([](QWidget* modal) {
            auto* picker = qobject_cast<DialogBrowseParent*>(modal);
            choose(picker->view(), row(picker->view(), "Objects/Plant"));
            picker->cancelButton()->click();
        });
        field.sltBrowse();
        // Without this check, a picker that never opened would also give the zero signals expected
        // below.
        QVERIFY(driver.ran());
    }
    QCOMPARE(changes.count(), 0);
    {
        ModalDriver driver([](QWidget* modal) {
            auto* picker = qobject_cast<DialogBrowseParent*>(modal);
            choose(picker->view(), row(picker->view(), "Objects/Plant"));
            picker->okButton()->click();
        });
        field.sltBrowse();
        QVERIFY(driver.ran());
    }
    QCOMPARE(changes.count(), 1);
    // The signal carries the old parent first and the new one second: from Motor, 5002, to Plant,
    // 5001.
    QCOMPARE(changes.first().at(0).value<RoDidiNode*>(), userNode(5002));
    QCOMPARE(changes.first().at(1).value<RoDidiNode*>(), userNode(5001));
}

QUORVELLE_TEST_MAIN(TestDialogBrowseParent)
#include "tst_dialogbrowseparent.moc"
