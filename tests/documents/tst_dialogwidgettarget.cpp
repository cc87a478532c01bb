/*
 * Drives a DialogWidgetTarget through its combo box, its target accessors and the user's settings
 * file. The settings carry state between editors: a test writes use counts or lets one editor
 * record them, then builds another editor or reads the file to see what was kept. Expected entries
 * are compared as whole lists, so order and the closing browse entry are part of each check. The
 * nodes are loaded once for the whole class, while the settings are removed before each test.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsetarget.h"
#include "documents/dialogwidgettarget.h"
#include "project/modellocking.h"
#include "widgets/fields/treeviewbrowsenode.h"

#include "documentfixture.h"
#include "modaldriver.h"
#include "pickerfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QComboBox>
#include <QSettings>
#include <QDialog>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Returns the visible texts from top to bottom. The browse entry is included, so a list of two
// means one target.
QStringList entries(const DialogWidgetTarget& field)
{
    QStringList texts;
    for (int i = 0; i < field.comboBox()->count(); ++i)
        texts.append(field.comboBox()->itemText(i));
    return texts;
}

} // namespace

// The Target editor of a references row: the targets used most with the
// row's reference type, counted in the user's settings per reference type.
class TestDialogWidgetTarget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void withoutReferenceTypeOnlyBrowsing();
    void recentTargetsByUse();
    void targetsOfTheOwnNamespaceAreNotOffered();
    void setTargetAndChoose();
    void countsOutliveTheEditorAndADeletedTargetLeaves();
    void browseForAnotherTarget_data();
    void browseForAnotherTarget();
};

void TestDialogWidgetTarget::initTestCase()
{
    // Isolation comes first because the tests write to and remove the file at
    // UserSettingsFile::path().
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
}

void TestDialogWidgetTarget::cleanupTestCase()
{
    // The browse dialog's model cache outlives a single dialog, so it is cleared while the nodes
    // are still loaded.
    DialogBrowseTarget::clearModelCache();
    DocumentFixture::unload();
}

void TestDialogWidgetTarget::init()
{
    // Qt Test calls init() before each test function and each data row, so every one of them
    // starts without use counts.
    UserSettingsFile::remove();
}

void TestDialogWidgetTarget::withoutReferenceTypeOnlyBrowsing()
{
    {
        DialogWidgetTarget field(DocumentFixture::userNamespace(), nullptr);
        // Without a reference type there are no counts to look up, which leaves the browse entry
        // alone, and it is not preselected.
        QCOMPARE(entries(field), QStringList{QStringLiteral("< Add another target >")});
        QCOMPARE(field.comboBox()->currentIndex(), -1);
        QCOMPARE(field.target(), nullptr);
    }
    QSettings ini(UserSettingsFile::path(), QSettings::IniFormat);
    // Read after the editor is destroyed: an editor without a reference type must leave no group
    // behind.
    QVERIFY(ini.childGroups().isEmpty());
}

void TestDialogWidgetTarget::recentTargetsByUse()
{
    RoDidiNode* organizes = findNode(ns0(StandardNodeIds::Organizes));
    const QString server = ns0(StandardNodeIds::Server).toString();
    const QString objects = ns0(StandardNodeIds::ObjectsFolder).toString();
    const QString types = ns0(StandardNodeIds::TypesFolder).toString();
    {
        // The scope ends before the editor is built, because QSettings writes pending changes out
        // when it is destroyed.
        QSettings ini(UserSettingsFile::path(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Target"));
        // One map per reference type, from the target's NodeId string to its number of uses. The
        // id 999 belongs to the target that is gone: with 9 uses it would come last if it were
        // offered.
        ini.setValue(QStringLiteral("Organizes"),
                     QVariantMap{{server, 5}, {objects, 2}, {types, 2}, {UaNodeId(999, 0).toString(), 9}});
    }
    {
        DialogWidgetTarget field(DocumentFixture::userNamespace(), organizes);
        // Most used last; equal counts in descending NodeId order; a target
        // that is gone is not offered.
        QCOMPARE(entries(field), (QStringList{"Types", "Objects", "Server", "< Add another target >"}));
        // Index 1 is Objects in the list above. Choosing it counts as a use and raises its count
        // from 2 to 3.
        field.comboBox()->setCurrentIndex(1);
        QCOMPARE(field.target(), findNode(ns0(StandardNodeIds::ObjectsFolder)));
    }
    // The file is read only after the editor's scope has ended, so whatever the editor stores on
    // destruction is included.
    QSettings ini(UserSettingsFile::path(), QSettings::IniFormat);
    const QVariantMap counts = ini.value(QStringLiteral("Target/Organizes")).toMap();
    QCOMPARE(counts.value(objects).toInt(), 3);
    // The count of the target that is gone stays.
    QCOMPARE(counts.value(UaNodeId(999, 0).toString()).toInt(), 9);
    // Despite the name of the key, the value is the NodeId of the target chosen last and not a
    // position in the list.
    QCOMPARE(ini.value(QStringLiteral("Target/OrganizesIndex")).toString(), objects);
}

void TestDialogWidgetTarget::targetsOfTheOwnNamespaceAreNotOffered()
{
    RoDidiNode* organizes = findNode(ns0(StandardNodeIds::Organizes));
    // This node lies in the document's own namespace, the case that the list normally leaves out.
    RoDidiNode* mine = TreeFixture::node(RoDidiNode::Object, user(500), QStringLiteral("Mine"));
    {
        QSettings ini(UserSettingsFile::path(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Target/Organizes"),
                     QVariantMap{{mine->nodeId().toString(), 4}, {ns0(StandardNodeIds::Server).toString(), 1}});
        // Naming the node as the last target is what lets it into the list. Its 4 uses against 1
        // for Server then place it after Server.
        ini.setValue(QStringLiteral("Target/OrganizesIndex"), mine->nodeId().toString());
    }
    DialogWidgetTarget field(DocumentFixture::userNamespace(), organizes);
    // The last target is offered also from the document's own namespace.
    QCOMPARE(entries(field), (QStringList{"Server", "Mine", "< Add another target >"}));
    // With both models locked a recent target is not offered.
    ModelLocking* locking = ModelLocking::instance();
    // The lock is taken before the second editor is built, since that editor's list is what is
    // compared. Server drops out, while Mine stays as the last target.
    QVERIFY(locking->lock(DocumentFixture::userNamespace()));
    DialogWidgetTarget locked(DocumentFixture::userNamespace(), organizes);
    QCOMPARE(entries(locked), (QStringList{"Mine", "< Add another target >"}));
    QVERIFY(locking->unlock(DocumentFixture::userNamespace()));
    // The loaded nodes are shared by all tests of the class, so the extra node is removed here.
    delete mine;
}

void TestDialogWidgetTarget::setTargetAndChoose()
{
    RoDidiNode* component = findNode(ns0(StandardNodeIds::HasComponent));
    RoDidiNode* server = findNode(ns0(StandardNodeIds::Server));
    DialogWidgetTarget field(DocumentFixture::userNamespace(), component);
    field.setTarget(server);
    QCOMPARE(field.target(), server);
    // A target that was not listed yet goes in above the browse entry.
    QCOMPARE(entries(field).first(), QStringLiteral("Server"));
    // Given again, the entry is selected, not added twice.
    field.setTarget(server);
    QCOMPARE(field.comboBox()->currentIndex(), 0);
    // The two entries are Server and the browse entry.
    QCOMPARE(entries(field).size(), 2);
    QCOMPARE(field.targetNodeId(), server->nodeId());
}

void TestDialogWidgetTarget::countsOutliveTheEditorAndADeletedTargetLeaves()
{
    RoDidiNode* organizes = findNode(ns0(StandardNodeIds::Organizes));
    // The node is put into namespace 0 because targets from the document's own namespace would not
    // be offered again.
    RoDidiNode* shared = TreeFixture::node(RoDidiNode::Object, UaNodeId(990001, 0), QStringLiteral("Shared"));
    RoDidiNode* server = findNode(ns0(StandardNodeIds::Server));
    {
        DialogWidgetTarget field(DocumentFixture::userNamespace(), organizes);
        // Giving a target counts as one use, so Shared ends with 1. Server gets 1 here and 1 from
        // the choice below, which makes 2.
        field.setTarget(shared);
        field.setTarget(server);
        // Chosen from the list: one more use.
        field.comboBox()->setCurrentIndex(field.comboBox()->findText(QStringLiteral("Server")));
    }
    {
        // A new editor for the same reference type lists both, the one
        // used more last.
        DialogWidgetTarget field(DocumentFixture::userNamespace(), organizes);
        QCOMPARE(entries(field), (QStringList{"Shared", "Server", "< Add another target >"}));
        // Another reference type keeps its own list.
        DialogWidgetTarget other(DocumentFixture::userNamespace(), findNode(ns0(StandardNodeIds::HasComponent)));
        QCOMPARE(entries(other), QStringList{QStringLiteral("< Add another target >")});
    }
    // The id is needed for the settings check at the end, so it is copied before the node is
    // deleted.
    const QString sharedId = shared->nodeId().toString();
    delete shared;
    {
        DialogWidgetTarget field(DocumentFixture::userNamespace(), organizes);
        QCOMPARE(entries(field), (QStringList{"Server", "< Add another target >"}));
        // Being listed does not select a target, even the one used last: a new editor starts
        // without one.
        QCOMPARE(field.target(), nullptr);
    }
    // The count of the deleted target stays in the settings.
    QSettings ini(UserSettingsFile::path(), QSettings::IniFormat);
    const QVariantMap counts = ini.value(QStringLiteral("Target/Organizes")).toMap();
    QCOMPARE(counts.value(sharedId).toInt(), 1);
    QCOMPARE(counts.value(server->nodeId().toString()).toInt(), 2);
}

void TestDialogWidgetTarget::browseForAnotherTarget_data()
{
    // Both rows pick the same node in the dialog, so only the way it is closed makes the
    // difference.
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestDialogWidgetTarget::browseForAnotherTarget()
{
    QFETCH(bool, accept);
    RoDidiNode* component = findNode(ns0(StandardNodeIds::HasComponent));
    RoDidiNode* server = findNode(ns0(StandardNodeIds::Server));
    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    DialogWidgetTarget field(DocumentFixture::userNamespace(), component);
    // Given twice: listed, then chosen.
    field.setTarget(objects);
    field.setTarget(objects);
    QCOMPARE(field.comboBox()->currentText(), QStringLiteral("Objects"));
    // The list and the index are kept to show that cancelling restores both. The list holds
    // Objects and the browse entry.
    const QStringList before = entries(field);
    const int chosen = field.comboBox()->currentIndex();
    // The driver has to exist before the browse entry is chosen, because the modal dialog blocks
    // that call until the lambda closes it.
    ModalDriver driver([accept](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QAbstractItemView* view = DialogBrowseTarget::sharedView();
        // The row is picked in both cases, so the cancelled run proves that a selection in the
        // dialog alone does not reach the field.
        PickerFixture::choose(view, PickerFixture::row(view, QStringLiteral("Objects/Server")));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    // The last entry is a command and not a target: selecting it opens the dialog.
    field.comboBox()->setCurrentIndex(field.comboBox()->count() - 1);
    // Confirms that a dialog really appeared, which the unchanged state expected after cancelling
    // would not show by itself.
    QVERIFY(driver.ran());
    if (accept) {
        QCOMPARE(field.target(), server);
        // The new target is inserted at the top and selected, so the list grows from 2 to 3
        // entries and Objects moves down.
        QCOMPARE(field.comboBox()->currentIndex(), 0);
        QCOMPARE(entries(field).first(), QStringLiteral("Server"));
        QCOMPARE(entries(field).size(), before.size() + 1);
    } else {
        QCOMPARE(field.target(), objects);
        QCOMPARE(entries(field), before);
        // The combo box must not stay on the browse entry after cancelling, but go back to the
        // index it had before.
        QCOMPARE(field.comboBox()->currentIndex(), chosen);
        QCOMPARE(field.comboBox()->currentText(), QStringLiteral("Objects"));
    }
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QUORVELLE_TEST_MAIN(TestDialogWidgetTarget)
#include "tst_dialogwidgettarget.moc"
