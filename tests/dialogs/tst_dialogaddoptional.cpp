// The "Select Nodes" dialog over DI's DeviceType and the loop fixtures: its
// frame, the choice an untouched OK hands back, the ways out, and a shown
// declaration that goes before OK.

#include "addressspacecomparison.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddoptional.h"
#include "instancedialogsfixture.h"
#include "modaldriver.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "views/boldnodesdelegate.h"

#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace InstanceDialogsFixture;

namespace {

RoDidiNode* deviceType()
{
    return diNode(1002);
}

// Turns texts into browse paths, one per text: "Lock" gives a path of one name, "A/B" one of two.
// Every part gets the DI namespace, so paths through other namespaces must be built by hand, as
// declarationGoneBeforeOk() does.
QList<QList<UaQualifiedName>> diPaths(const QStringList& texts)
{
    QList<QList<UaQualifiedName>> result;
    for (const QString& text : texts) {
        QList<UaQualifiedName> path;
        for (const QString& part : text.split(QLatin1Char('/')))
            path.append(UaQualifiedName(part, diNamespace()));
        result.append(path);
    }
    return result;
}

// Keeps the order of the map's keys. Lists are compared in order, so the paths a test expects must
// be written in that order as well.
QList<QList<UaQualifiedName>> keysOf(const OptionalPathMap& map)
{
    QList<QList<UaQualifiedName>> keys;
    for (const BrowsePathKey& key : map.keys())
        keys.append(key.names);
    return keys;
}

// The bare names without their namespace index; where the namespace matters, the tests compare the
// paths.
QStringList names(const QList<RoDidiNode*>& nodes)
{
    QStringList result;
    for (const RoDidiNode* node : nodes)
        result.append(node->browseName().name());
    return result;
}

} // namespace

// The models are loaded once for all tests and there is no init(), so the address space is shared.
// A test that builds nodes of its own calls clearUserModel() first to drop those of an earlier
// one.
class TestDialogAddOptional : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void untouchedOkGivesTheLastChoice();
    void aChangedChoice();
    void waysOut_data();
    void waysOut();
    void noOptionalChildren();
    void loops();
    void declarationGoneBeforeOk();
};

void TestDialogAddOptional::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogAddOptional::form()
{
    DialogAddOptional dialog(deviceType(), {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Nodes"));
    QCOMPARE(dialog.size(), QSize(300, 500));
    QCOMPARE(dialog.view()->model(), dialog.model());
    QVERIFY(qobject_cast<BoldNodesDelegate*>(dialog.view()->itemDelegate()));
    // The model's own parent(), which takes an index, hides the one of QObject, hence the cast. As
    // its child, the model is deleted with the dialog.
    QCOMPARE(static_cast<QObject*>(dialog.model())->parent(), &dialog);
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
    QVERIFY(dialog.okButton()->isDefault());
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
}

void TestDialogAddOptional::untouchedOkGivesTheLastChoice()
{
    const QList<QList<UaQualifiedName>> last = diPaths({"DeviceHealth", "Lock", "ProductCode"});
    DialogAddOptional dialog(deviceType(), last);
    // Must exist before exec(), which blocks until the dialog is closed; the click has to come
    // from within its event loop.
    ModalDriver driver([](QWidget* modal) {
        if (auto* shown = qobject_cast<DialogAddOptional*>(modal))
            QTest::mouseClick(shown->okButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Tells a dialog closed by the driver from one that ended without it.
    QVERIFY(driver.ran());
    QCOMPARE(keysOf(dialog.selectedNodesByPath()), last);
    QCOMPARE(names(dialog.selectedNodes()), QStringList({"DeviceHealth", "Lock", "ProductCode"}));
}

void TestDialogAddOptional::aChangedChoice()
{
    DialogAddOptional dialog(deviceType(), diPaths({"Lock"}));
    const QModelIndex health = TreeFixture::pathRow(*dialog.model(), QStringLiteral("DeviceType/DeviceHealth"));
    // Lock is inherited, so its row is found under the supertype. The path handed back is still
    // "Lock" alone, without the name of the type.
    const QModelIndex lock = TreeFixture::pathRow(*dialog.model(), QStringLiteral("TopologyElementType/Lock"));
    QVERIFY(dialog.model()->setData(health, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(dialog.model()->setData(lock, Qt::Unchecked, Qt::CheckStateRole));
    dialog.accept();
    QCOMPARE(keysOf(dialog.selectedNodesByPath()), diPaths({"DeviceHealth"}));
    QCOMPARE(names(dialog.selectedNodes()), QStringList({"DeviceHealth"}));
}

void TestDialogAddOptional::waysOut_data()
{
    ModalDriver::wayOutRows();
}

void TestDialogAddOptional::waysOut()
{
    QFETCH(int, way);
    // Taken before the dialog is built, so that a change made by merely opening it would show up
    // too.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    DialogAddOptional dialog(deviceType(), {});
    ModalDriver driver(ModalDriver::leave(way));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(driver.ran());
    // The comparison yields one list of differences; an empty one means that leaving the dialog
    // changed no node.
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

// A type whose one declaration is mandatory: its row is shown but cannot be checked, and OK hands
// back two empty results.
void TestDialogAddOptional::noOptionalChildren()
{
    clearUserModel();
    RoDidiNode* plain = TreeFixture::node(RoDidiNode::ObjectType, user(1401), QStringLiteral("PlainType"));
    TreeFixture::subtype(ns0(StandardNodeIds::BaseObjectType), plain);
    TreeFixture::declaration(plain, RoDidiNode::Object, user(5401), QStringLiteral("Base"), StandardIds::hasComponent(),
                             ns0(StandardNodeIds::BaseObjectType), ns0(StandardNodeIds::ModellingRule_Mandatory));
    DialogAddOptional dialog(plain, {});
    const QModelIndex base = TreeFixture::pathRow(*dialog.model(), QStringLiteral("PlainType/Base"));
    QVERIFY(base.isValid());
    QVERIFY(!(dialog.model()->flags(base) & Qt::ItemIsUserCheckable));
    dialog.accept();
    QVERIFY(dialog.selectedNodes().isEmpty());
    QVERIFY(dialog.selectedNodesByPath().isEmpty());
}

// The main point is that building the dialog and accepting it come to an end. A walk along the
// looped references that did not notice nodes it had already visited would run on forever.
void TestDialogAddOptional::loops()
{
    clearUserModel();
    buildSubtypeLoop();
    buildModelParentLoop();
    for (quint32 id : {1901u, 1902u, 5911u}) {
        DialogAddOptional dialog(userNode(id), {});
        dialog.accept();
        QVERIFY(dialog.selectedNodes().isEmpty());
    }
}

// Both declarations are preselected, then the node of Alpha is deleted while the dialog shows it.
// OK must hand back Beta alone, in the nodes as well as in the paths, and no pointer to the
// deleted node.
void TestDialogAddOptional::declarationGoneBeforeOk()
{
    clearUserModel();
    buildSubtypeLoop();
    QList<UaQualifiedName> alpha{UaQualifiedName(QStringLiteral("Alpha"), userNamespace())};
    QList<UaQualifiedName> beta{UaQualifiedName(QStringLiteral("Beta"), userNamespace())};
    DialogAddOptional dialog(userNode(1901), {alpha, beta});
    // Shown without exec(), so control returns here and the node can be deleted while the view
    // displays its row.
    dialog.show();
    delete userNode(5901);
    dialog.accept();
    QCOMPARE(names(dialog.selectedNodes()), QStringList({"Beta"}));
    QCOMPARE(keysOf(dialog.selectedNodesByPath()), QList<QList<UaQualifiedName>>{beta});
}

QUORVELLE_TEST_MAIN(TestDialogAddOptional)
#include "tst_dialogaddoptional.moc"
