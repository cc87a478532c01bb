/*
 * Puts the node browsing fields to work against a scripted picker, which hands back queued answers
 * and records each request it receives. The nodes and namespaces are built once, while the
 * picker's queue and log are cleared before each test function. The tests look both ways: at what
 * a field asked the picker for, and at what its value, text and signals became afterwards. The
 * tree view test stands apart and needs no picker, just a small item model and its selection.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "pickerstandin.h"
#include "project/modellocking.h"
#include "testmain.h"
#include "widgets/fields/dialogwidgetbrowsenodeid.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/treeviewbrowsenode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using NamespaceFixture::ns0;

class TestBrowseFields : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void browseNodeId();
    void parentPicked_data();
    void parentPicked();
    void parentSignalOrder();
    void pickerGetsNodeOrParent();
    void treeSelection();

private:
    // Made once in initTestCase() and shared by the test functions, which compare them by address.
    // No test deletes or changes them.
    RoDidiNode* m_objects = nullptr;
    RoDidiNode* m_server = nullptr;
    RoDidiNode* m_pump = nullptr;
};

void TestBrowseFields::initTestCase()
{
    // The order matters: the test namespace is added after the base model, so that it takes index
    // 1, the index in UaNodeId(5001, 1).
    NamespaceFixture::reset();
    NamespaceFixture::buildBaseModel();
    addNamespace(QStringLiteral("urn:test:browse"));
    m_objects = NamespaceFixture::makeNode(RoDidiNode::Object, ns0(85), QStringLiteral("Objects"));
    m_server = NamespaceFixture::makeNode(RoDidiNode::Object, ns0(2253), QStringLiteral("Server"));
    m_pump = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("Pump"));
}

void TestBrowseFields::init()
{
    PickerStandIn::clear();
    PickerStandIn::install();
}

void TestBrowseFields::browseNodeId()
{
    DialogWidgetBrowseNodeId field(m_objects);
    // The limit applies to typing in the inner field. A picked node from namespace 1 must still be
    // taken over below.
    field.findChild<DialogWidgetNodeId*>()->setMaximumNamespaceIndex(0);
    field.setNodeId(ns0(2253));
    auto* button = field.findChild<QPushButton*>();
    QCOMPARE(button->text(), QStringLiteral("..."));

    // A refused answer with a null id: had the field copied it regardless, 2253 would be lost.
    PickerStandIn::queue({false, UaNodeId()});
    button->click();
    QCOMPARE(field.nodeId(), ns0(2253));

    PickerStandIn::queue({true, UaNodeId(5001, 1)});
    button->click();
    QCOMPARE(field.nodeId(), UaNodeId(5001, 1));
    QCOMPARE(PickerStandIn::requests().size(), 2);
    // The cancelled click counts as a request too, so the accepted one is at index 1.
    const NodePickerRequest request = PickerStandIn::requests().at(1);
    QCOMPARE(request.kind, NodePickerKind::Node);
    QCOMPARE(request.root, m_objects);
    // Every namespace, whatever the field around allows.
    QCOMPARE(request.maxNamespaceIndex, quint16(0xffff));
    QCOMPARE(request.parent, &field);

    field.clear();
    QCOMPARE(field.nodeId(), UaNodeId(0, 1));
    PickerStandIn::uninstall();
    button->click();
    QCOMPARE(field.nodeId(), UaNodeId(0, 1));
}

void TestBrowseFields::parentPicked_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("answer"); // 0 none, 1 the current parent, 2 another node
    QTest::addColumn<bool>("changed");

    // The refused reply still carries another node, so a field that ignored the accept flag would
    // show "Server" and fail this row.
    QTest::newRow("cancelled") << false << 2 << false;
    QTest::newRow("the current parent again") << true << 1 << false;
    QTest::newRow("accepted without a node") << true << 0 << false;
    QTest::newRow("another parent") << true << 2 << true;
}

void TestBrowseFields::parentPicked()
{
    QFETCH(bool, accept);
    QFETCH(int, answer);
    QFETCH(bool, changed);

    DialogWidgetParent field;
    field.setParentNode(m_objects);
    auto* line = field.findChild<QLineEdit*>();
    QCOMPARE(line->text(), QStringLiteral("Objects"));
    QVERIFY(!line->isEnabled());
    // parentChanged has two overloads, so each spy has to name its own. Both are attached after
    // setParentNode(), which keeps that first assignment out of the counts.
    QSignalSpy plain(&field, qOverload<>(&DialogWidgetParent::parentChanged));
    QSignalSpy both(&field, qOverload<RoDidiNode*, RoDidiNode*>(&DialogWidgetParent::parentChanged));
    PickerStandIn::Answer reply;
    reply.accept = accept;
    // 0 gives null, 1 gives m_objects and anything else m_server. Only an accepted 2 differs from
    // the parent already set.
    reply.parent = answer == 0 ? nullptr : answer == 1 ? m_objects : m_server;
    PickerStandIn::queue(reply);
    field.findChild<QPushButton*>()->click();
    QCOMPARE(PickerStandIn::requests().size(), 1);
    QCOMPARE(line->text(), changed ? QStringLiteral("Server") : QStringLiteral("Objects"));
    QCOMPARE(plain.count(), changed ? 1 : 0);
    QCOMPARE(both.count(), changed ? 1 : 0);
    // Without a change the spy is empty and at(0) would be out of range. The arguments are the old
    // parent first, then the new one.
    if (changed) {
        QCOMPARE(both.at(0).at(0).value<RoDidiNode*>(), m_objects);
        QCOMPARE(both.at(0).at(1).value<RoDidiNode*>(), m_server);
    }
}

void TestBrowseFields::parentSignalOrder()
{
    DialogWidgetParent field;
    field.setParentNode(m_objects);
    QStringList order;
    // Both handlers append to the same list, so its contents show the order of emission, which two
    // separate spies could not.
    connect(&field, qOverload<>(&DialogWidgetParent::parentChanged), [&] { order.append(QStringLiteral("plain")); });
    connect(&field, qOverload<RoDidiNode*, RoDidiNode*>(&DialogWidgetParent::parentChanged),
            [&](RoDidiNode*, RoDidiNode*) { order.append(QStringLiteral("both")); });
    PickerStandIn::Answer reply;
    reply.accept = true;
    reply.parent = m_server;
    PickerStandIn::queue(reply);
    field.sltBrowse();
    QCOMPARE(order, (QStringList{"plain", "both"}));
}

void TestBrowseFields::pickerGetsNodeOrParent()
{
    DialogWidgetParent field;
    field.setParentNode(m_objects);
    field.sltSetReferenceType(ns0(35));
    // No answer is queued here, as only the recorded requests matter. The first is made with a
    // parent but no node, the second after setNode(); that one must name m_pump and no current
    // parent, although m_objects was set before.
    field.sltBrowse();
    field.setNode(m_pump);
    field.sltBrowse();
    const QList<NodePickerRequest> requests = PickerStandIn::requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).kind, NodePickerKind::Parent);
    QCOMPARE(requests.at(0).node, nullptr);
    QCOMPARE(requests.at(0).currentParent, m_objects);
    QCOMPARE(requests.at(0).referenceTypeId, ns0(35));
    // Unlike the node id field, which passes itself, this field gives the picker no parent widget.
    QCOMPARE(requests.at(0).parent, nullptr);
    QCOMPARE(requests.at(1).node, m_pump);
    QCOMPARE(requests.at(1).currentParent, nullptr);
}

void TestBrowseFields::treeSelection()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Objects")));
    model.appendRow(new QStandardItem(QStringLiteral("Types")));
    model.item(0)->appendRow(new QStandardItem(QStringLiteral("Server")));
    TreeViewBrowseNode tree;
    tree.setModel(&model);
    QSignalSpy spy(&tree, &TreeViewBrowseNode::sigCurrentChanges);
    // select() changes the selection without moving the current index, so the signal is shown to
    // follow the selection. Row 1 is "Types"; further down, row 0 under row 0 is "Server".
    tree.selectionModel()->select(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QModelIndex>(), model.index(1, 0));
    tree.selectionModel()->select(model.index(0, 0, model.index(0, 0)), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(spy.last().at(0).value<QModelIndex>(), model.index(0, 0, model.index(0, 0)));
    // An emptied selection is reported as well, with an invalid index that receivers have to
    // expect.
    tree.clearSelection();
    QVERIFY(!spy.last().at(0).value<QModelIndex>().isValid());
}

QUORVELLE_TEST_MAIN(TestBrowseFields)
#include "tst_browsefields.moc"
