// The kept trees of the pickers outlive the nodes they show: nodes deleted,
// a whole model removed, every node gone and loaded again. Each picker opened
// afterwards neither touches a gone node nor takes it, and the trees come
// back in line (run under the sanitizers, this is where a dangling pointer
// would show).

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsenode.h"
#include "dialogs/dialogbrowseparent.h"
#include "dialogs/dialogbrowsetarget.h"
#include "dialogs/pickercaches.h"
#include "pickerfixture.h"
#include "project/projectupdate.h"
#include "testmain.h"
#include "typemodels.h"
#include "usersettingsfile.h"

#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace PickerFixture;

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Every kind of kept tree, with the rows below BaseObjectType and the
// Objects folder fetched and shown.
void keepEveryTree()
{
    RoDidiNode* baseObjectType = baseNode(StandardNodeIds::BaseObjectType);
    for (NodePickerKind kind : {NodePickerKind::Node, NodePickerKind::ItalicAbstract, NodePickerKind::NonAbstract,
                                NodePickerKind::DoubleRoot, NodePickerKind::DoubleItalic}) {
        std::unique_ptr<NodePickerDialog> picker(open(kind, baseObjectType));
        auto* tree = static_cast<QTreeView*>(viewOf(picker.get()));
        tree->expandAll();
        picker->show();
        QTest::qWait(1);
        const bool pair = kind == NodePickerKind::DoubleRoot || kind == NodePickerKind::DoubleItalic;
        choose(tree, row(tree, pair ? "BaseObjectType/MotorType" : "MotorType"));
    }
    {
        DialogBrowseTarget target(userNamespace());
        QTreeView* tree = DialogBrowseTarget::sharedView();
        tree->expand(row(tree, "Objects/Plant/Motor"));
        choose(tree, row(tree, "Objects/Plant/Motor/Sub"));
        target.show();
        QTest::qWait(1);
    }
    {
        DialogBrowseParent parent(userNode(6001), nullptr, ns0(StandardNodeIds::HasComponent));
        QTreeView* tree = parent.view();
        tree->expand(row(tree, "Objects/Plant/Motor"));
        choose(tree, row(tree, "Objects/Plant/Motor/Sub"));
        parent.show();
        QTest::qWait(1);
    }
}

// Opens each picker again and tries to take its current row; answers the
// number of pickers that offered a row.
int openEveryPicker()
{
    int offered = 0;
    RoDidiNode* baseObjectType = baseNode(StandardNodeIds::BaseObjectType);
    for (NodePickerKind kind : {NodePickerKind::Node, NodePickerKind::ItalicAbstract, NodePickerKind::NonAbstract,
                                NodePickerKind::DoubleRoot, NodePickerKind::DoubleItalic}) {
        std::unique_ptr<NodePickerDialog> picker(open(kind, baseObjectType));
        auto* node = dynamic_cast<DialogBrowseNode*>(picker.get());
        picker->show();
        QTest::qWait(1);
        offered += node->okButton()->isEnabled() ? 1 : 0;
        node->sltSetTypeOk();
        if (picker->result() == QDialog::Accepted && findNode(node->selectedNodeId()) == nullptr)
            return -1;
    }
    if (RoDidiNode* objects = baseNode(StandardNodeIds::ObjectsFolder)) {
        DialogBrowseTarget target(userNamespace());
        target.show();
        QTest::qWait(1);
        offered += target.okButton()->isEnabled() ? 1 : 0;
        target.accept();
        DialogBrowseParent parent(nullptr, objects, ns0(StandardNodeIds::Organizes));
        parent.show();
        QTest::qWait(1);
        offered += parent.okButton()->isEnabled() ? 1 : 0;
        parent.accept();
        if (!parent.parentNode())
            return -1;
    }
    return offered;
}

} // namespace

class TestPickerLifetimes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void nodesGo();
    void modelRemoved();
    void everythingReloaded();
};

void TestPickerLifetimes::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestPickerLifetimes::init()
{
    clearPickerCaches();
    QVERIFY(reloadModels());
}

void TestPickerLifetimes::cleanupTestCase()
{
    clearPickerCaches();
}

void TestPickerLifetimes::nodesGo()
{
    keepEveryTree();
    // The current rows' nodes go, the type with its declarations.
    delete userNode(1001);
    delete userNode(5003);
    QCOMPARE(openEveryPicker(), 0);
    // The window reports the parents of what went: the trees drop the rows.
    updateNodeInPickers(baseNode(StandardNodeIds::BaseObjectType));
    updateNodeInPickers(userNode(5002));
    std::unique_ptr<NodePickerDialog> picker(open(NodePickerKind::Node, baseNode(StandardNodeIds::BaseObjectType)));
    QVERIFY(!row(viewOf(picker.get()), "MotorType").isValid());
    QVERIFY(row(viewOf(picker.get()), "DriveType").isValid());
    picker.reset();
    rebuildPickers();
    QVERIFY(openEveryPicker() >= 0);
}

void TestPickerLifetimes::modelRemoved()
{
    keepEveryTree();
    const QString userUri = namespaceUri(userNamespace());
    ProjectUpdate::instance()->removeModel(userNamespace());
    QCOMPARE(namespaceIndex(userUri), -1);
    QVERIFY(openEveryPicker() >= 0);
    // DI goes too: Machinery's types lose their supertypes, the user's
    // namespace index would move down.
    ProjectUpdate::instance()->removeModel(TypeModels::diIndex());
    QVERIFY(openEveryPicker() >= 0);
    rebuildPickers();
    QVERIFY(openEveryPicker() >= 0);
    std::unique_ptr<NodePickerDialog> picker(open(NodePickerKind::Node, baseNode(StandardNodeIds::BaseObjectType)));
    QVERIFY(!row(viewOf(picker.get()), "MotorType").isValid());
    QVERIFY(row(viewOf(picker.get()), "FolderType").isValid());
}

// Every node is deleted and loaded again without the caches being cleared:
// the pickers build their trees anew over the new nodes.
void TestPickerLifetimes::everythingReloaded()
{
    keepEveryTree();
    QPointer<QAbstractItemView> before;
    {
        std::unique_ptr<NodePickerDialog> picker(open(NodePickerKind::Node, baseNode(StandardNodeIds::BaseObjectType)));
        before = viewOf(picker.get());
    }
    QVERIFY(reloadModels());
    QVERIFY(openEveryPicker() >= 0);
    for (NodePickerKind kind : {NodePickerKind::Node, NodePickerKind::DoubleRoot}) {
        std::unique_ptr<NodePickerDialog> picker(open(kind, baseNode(StandardNodeIds::BaseObjectType)));
        QAbstractItemView* view = viewOf(picker.get());
        QVERIFY(view != before.data() || kind != NodePickerKind::Node);
        QVERIFY(row(view, kind == NodePickerKind::Node ? "MotorType" : "BaseObjectType/MotorType").isValid());
    }
    DialogBrowseTarget target(userNamespace());
    QVERIFY(row(DialogBrowseTarget::sharedView(), "Objects/Plant/Motor").isValid());
    DialogBrowseParent parent(userNode(5003), nullptr, ns0(StandardNodeIds::HasComponent));
    QVERIFY(row(parent.view(), "Objects/Plant/Motor").isValid());
}

QUORVELLE_TEST_MAIN(TestPickerLifetimes)
#include "tst_pickerlifetimes.moc"
