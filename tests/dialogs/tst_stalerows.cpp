// The kept trees of the pickers bring back the current row of the picker
// before. However a row that the tree refuses became current, the picker's
// OK is disabled, and neither Return nor a direct call of its slot or of
// accept() takes the row.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsenode.h"
#include "dialogs/dialogbrowseparent.h"
#include "dialogs/dialogbrowsetarget.h"
#include "pickerfixture.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <functional>

using namespace PickerFixture;

namespace {

// Each value is one branch of makeStale and one row of the test table, so a new way in needs both.
enum class WayIn { LeftCurrent, ArrowKeys, NodeDeleted, LimitLowered, ModelLocked, ParentOfferedBefore };

// A picker whose current row the tree refuses, and how to ask it directly.
struct StalePicker
{
    // The sole owner of the dialog. makeStale hands back a default StalePicker, with this pointer
    // null, when a step on the way did not do what the case relies on, and the test checks it
    // before anything else.
    std::unique_ptr<QDialog> dialog;
    QPushButton* ok = nullptr;
    // Captures a bare pointer to the dialog, so it may be called only while the dialog lives.
    std::function<void()> directOk;
    QAbstractItemView* view = nullptr;
};

NodePickerDialog* parentPicker(RoDidiNode* node)
{
    NodePickerRequest request;
    request.kind = NodePickerKind::Parent;
    request.node = node;
    request.referenceTypeId = UaNodeId(StandardNodeIds::HasComponent, 0);
    return createNodePicker(request);
}

StalePicker wrapNodePicker(NodePickerDialog* made)
{
    StalePicker stale;
    stale.dialog.reset(made);
    // Both casts are made up front, but the parent picker is asked for first: it takes its own
    // branch even if the other cast succeeds too. If neither fits, ok, view and directOk stay
    // empty.
    auto* picker = dynamic_cast<DialogBrowseNode*>(made);
    if (auto* parent = dynamic_cast<DialogBrowseParent*>(made)) {
        stale.ok = parent->okButton();
        stale.view = parent->view();
        stale.directOk = [parent] { parent->accept(); };
    } else if (picker) {
        stale.ok = picker->okButton();
        stale.view = picker->view();
        // Two direct routes in one call: the slot behind the OK button and accept() itself. Either
        // one taking the row would show in the test's result check.
        stale.directOk = [picker] {
            picker->sltSetTypeOk();
            picker->accept();
        };
    }
    return stale;
}

void click(QAbstractItemView* view, const QModelIndex& index)
{
    // The click goes to a point in the viewport, so the row has to be scrolled into sight before
    // its rectangle is asked for.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

} // namespace

// addColumn and QFETCH carry the enum in a QVariant, which needs this declaration. It has to stand
// outside the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(WayIn)

class TestStaleRows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProjectModel> m_project;

    StalePicker makeStale(WayIn way);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void refusedRowIsNotTaken_data();
    void refusedRowIsNotTaken();
};

void TestStaleRows::initTestCase()
{
    // QVERIFY leaves the function on failure, so no model is loaded unless the settings file was
    // isolated first.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestStaleRows::init()
{
    // The kept trees hold the current row from one picker to the next. Dropping them here keeps
    // one table row from leaking into the next, and it happens before the user model is rebuilt.
    DialogBrowseNode::clearModelCache();
    DialogBrowseParent::clearModelCache();
    DialogBrowseTarget::clearModelCache();
    rebuildUserModel();
    // openProject finishes before the assignment destroys the project of the previous row.
    m_project = openProject();
}

void TestStaleRows::cleanupTestCase()
{
    DialogBrowseNode::clearModelCache();
    DialogBrowseParent::clearModelCache();
    DialogBrowseTarget::clearModelCache();
    // The current project is unset before the object is destroyed, so nothing can reach it through
    // that setting afterwards.
    ProjectModel::setCurrentProject(nullptr);
    m_project.reset();
}

StalePicker TestStaleRows::makeStale(WayIn way)
{
    RoDidiNode* baseObjectType = baseNode(StandardNodeIds::BaseObjectType);
    switch (way) {
    case WayIn::LeftCurrent: {
        // A click on an abstract type, which this tree does not let select,
        // moves the current row there; the next picker starts on it.
        {
            // The inner scope destroys the first dialog before the second is opened. Only the kept
            // tree carries the current row across, and the other cases use the same pattern.
            StalePicker first = wrapNodePicker(open(NodePickerKind::NonAbstract, baseObjectType));
            first.dialog->show();
            // MotorType comes first so that the click on DriveType is a real move of the current
            // row. If OK is still enabled after it, the tree took the row and there is nothing
            // stale to test.
            click(first.view, row(first.view, "MotorType"));
            click(first.view, row(first.view, "DriveType"));
            if (first.ok->isEnabled())
                return {};
        }
        StalePicker stale = wrapNodePicker(open(NodePickerKind::NonAbstract, baseObjectType));
        // Makes sure the second picker really starts on the refused row; a disabled OK on some
        // other row would prove nothing.
        if (stale.view->currentIndex().data().toString() != QLatin1String("DriveType"))
            return {};
        return stale;
    }
    case WayIn::ArrowKeys: {
        // Down from the folder lands on the node to place, selected.
        StalePicker stale = wrapNodePicker(parentPicker(userNode(5002)));
        stale.dialog->show();
        // StalePicker keeps only the abstract view, while expand belongs to QTreeView. Without the
        // expansion, Down would go past the folder's children instead of onto one.
        auto* tree = static_cast<QTreeView*>(stale.view);
        tree->expand(row(tree, "Objects/Plant"));
        click(tree, row(tree, "Objects/Plant"));
        // OK must be enabled on the folder, so that a disabled OK afterwards is due to the key
        // press.
        if (!stale.ok->isEnabled())
            return {};
        QTest::keyClick(tree, Qt::Key_Down);
        // The row has to be selected as well as current; otherwise OK could be off simply because
        // nothing is selected.
        if (tree->currentIndex().data().toString() != QLatin1String("Motor")
            || !tree->selectionModel()->isSelected(tree->currentIndex()))
            return {};
        return stale;
    }
    case WayIn::NodeDeleted: {
        {
            StalePicker first = wrapNodePicker(open(NodePickerKind::Node, baseObjectType));
            choose(first.view, row(first.view, "DriveType"));
        }
        // The node goes away while no picker is open. The test still asks for a valid current
        // index, so the next picker has to stand on some row without enabling OK.
        delete userNode(1002);
        return wrapNodePicker(open(NodePickerKind::Node, baseObjectType));
    }
    case WayIn::LimitLowered: {
        {
            StalePicker first = wrapNodePicker(open(NodePickerKind::Node, baseObjectType, nullptr, userNamespace()));
            choose(first.view, row(first.view, "MotorType"));
        }
        // Same kind and same base type as before; just the namespace argument differs, so the row
        // chosen above is judged anew under the other limit.
        return wrapNodePicker(open(NodePickerKind::Node, baseObjectType, nullptr, diNamespace()));
    }
    case WayIn::ModelLocked: {
        {
            DialogBrowseTarget first(userNamespace());
            choose(DialogBrowseTarget::sharedView(), row(DialogBrowseTarget::sharedView(), "Objects/Plant/Motor"));
            // Shows that the row could be taken before the lock, which makes the lock the reason
            // for the refusal below.
            if (!first.okButton()->isEnabled())
                return {};
        }
        ModelLocking::instance()->lock(userNamespace());
        StalePicker stale;
        // Built after the lock, and filled in by hand because wrapNodePicker handles just the node
        // and parent pickers.
        auto* target = new DialogBrowseTarget(userNamespace());
        stale.dialog.reset(target);
        stale.ok = target->okButton();
        stale.view = DialogBrowseTarget::sharedView();
        stale.directOk = [target] { target->accept(); };
        return stale;
    }
    case WayIn::ParentOfferedBefore: {
        {
            StalePicker first = wrapNodePicker(parentPicker(userNode(6001)));
            // Motor is a fine parent for the first node and is accepted. The second picker then
            // places Motor itself, and a node cannot be its own parent.
            choose(first.view, row(first.view, "Objects/Plant/Motor"));
            first.ok->click();
            if (first.dialog->result() != QDialog::Accepted)
                return {};
        }
        return wrapNodePicker(parentPicker(userNode(5002)));
    }
    }
    return {};
}

void TestStaleRows::refusedRowIsNotTaken_data()
{
    QTest::addColumn<WayIn>("way");
    QTest::newRow("a row left current") << WayIn::LeftCurrent;
    QTest::newRow("arrow keys") << WayIn::ArrowKeys;
    QTest::newRow("a node deleted meanwhile") << WayIn::NodeDeleted;
    QTest::newRow("a lowered namespace limit") << WayIn::LimitLowered;
    QTest::newRow("a model locked since") << WayIn::ModelLocked;
    QTest::newRow("the parent picker reopened for the node it offered") << WayIn::ParentOfferedBefore;
}

void TestStaleRows::refusedRowIsNotTaken()
{
    QFETCH(WayIn, way);
    StalePicker stale = makeStale(way);
    QVERIFY2(stale.dialog, "the way in did not lead to a refused current row");
    QVERIFY(stale.view->currentIndex().isValid());
    QVERIFY(!stale.ok->isEnabled());

    auto* nodePicker = qobject_cast<NodePickerDialog*>(stale.dialog.get());
    // Remembered before any input, because the refused row must leave the parent as it was. It
    // stays null for a dialog that is not a node picker, and the checks on parent and signal are
    // then skipped.
    RoDidiNode* parentBefore = nodePicker ? nodePicker->parentNode() : nullptr;
    std::unique_ptr<QSignalSpy> signs;
    if (nodePicker)
        signs = std::make_unique<QSignalSpy>(nodePicker, &NodePickerDialog::signNode);
    stale.dialog->show();
    // -1 is neither Rejected (0) nor Accepted (1), so closing the dialog by either way would
    // change it.
    stale.dialog->setResult(-1);
    // The key press and the direct call both come before the checks, so one comparison covers them
    // together.
    QTest::keyClick(stale.dialog.get(), Qt::Key_Return);
    stale.directOk();
    QCOMPARE(stale.dialog->result(), -1);
    QVERIFY(stale.dialog->isVisible());
    if (signs)
        QCOMPARE(signs->count(), 0);
    if (nodePicker)
        QCOMPARE(nodePicker->parentNode(), parentBefore);
}

// The class with Q_OBJECT is defined in this source file, which is why its moc output has to be
// included below.
QUORVELLE_TEST_MAIN(TestStaleRows)
#include "tst_stalerows.moc"
