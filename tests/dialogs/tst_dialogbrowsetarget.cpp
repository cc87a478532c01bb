// The reference-target picker over the base model, DI, Machinery, the user
// model and a second user model above it, with the locks a project sets:
// which targets may be chosen, how OK ends it, the tree kept from one picker
// to the next and the stored geometry.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsetarget.h"
#include "pickerfixture.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "widgets/fields/treeviewbrowsenode.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace PickerFixture;

namespace {

// Looks the URI up before adding it, so repeated calls give the same index.
quint16 secondUserNamespace()
{
    const QString uri = QStringLiteral("urn:test:dialogs:second");
    const int ns = namespaceIndex(uri);
    return quint16(ns < 0 ? addNamespace(uri) : ns);
}

QString pathOf(const QString& name)
{
    // A name missing here gives an empty path, so a new name in the data rows needs an entry.
    static const QHash<QString, QString> paths{
        {"base", "Objects/Server"},
        {"DI", "Objects/DeviceSet"},
        {"user", "Objects/Plant/Motor"},
        {"second", "Objects/Far"},
    };
    return paths.value(name);
}

} // namespace

class TestDialogBrowseTarget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProjectModel> m_project;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void choosableTargets_data();
    void choosableTargets();
    void okWithoutRowRejects();
    void secondPickerKeepsTheTree();
    void geometryStored();
};

void TestDialogBrowseTarget::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
    rebuildUserModel();
    TreeFixture::child(baseNode(StandardNodeIds::ObjectsFolder), RoDidiNode::Object,
                       UaNodeId(5001u, secondUserNamespace()), QStringLiteral("Far"),
                       UaNodeId(StandardNodeIds::Organizes, 0), UaNodeId(StandardNodeIds::FolderType, 0));
}

void TestDialogBrowseTarget::init()
{
    // Runs before each test and each data row. The view and its tree outlive a dialog, so without
    // this a selection or an expanded row of the previous test would show up in the next;
    // okWithoutRowRejects() needs a view with no current row.
    DialogBrowseTarget::clearModelCache();
    m_project = openProject();
}

void TestDialogBrowseTarget::cleanupTestCase()
{
    // The cached tree goes first, then the current-project pointer is cleared, and the project is
    // freed last, so that pointer is not left on a deleted object.
    DialogBrowseTarget::clearModelCache();
    ProjectModel::setCurrentProject(nullptr);
    m_project.reset();
}

void TestDialogBrowseTarget::choosableTargets_data()
{
    QTest::addColumn<bool>("userLocked");
    QTest::addColumn<bool>("secondLocked");
    QTest::addColumn<QStringList>("choosable");
    QTest::addColumn<QStringList>("refused");
    // In each row the two lists together name all four models once, so no model is left unchecked.
    // Locking the user model also takes base and DI away, as the third row shows, while the second
    // model stays choosable.
    const QStringList all{"base", "DI", "user", "second"};
    QTest::newRow("editable user model") << false << false << all << QStringList();
    QTest::newRow("editable, the model above locked") << false << true << QStringList{"base", "DI", "user"}
                                                       << QStringList{"second"};
    QTest::newRow("locked user model") << true << false << QStringList{"second"}
                                       << QStringList{"base", "DI", "user"};
    QTest::newRow("both locked") << true << true << QStringList() << all;
}

void TestDialogBrowseTarget::choosableTargets()
{
    QFETCH(bool, userLocked);
    QFETCH(bool, secondLocked);
    QFETCH(QStringList, choosable);
    QFETCH(QStringList, refused);
    if (userLocked)
        QVERIFY(ModelLocking::instance()->lock(userNamespace()));
    if (secondLocked)
        QVERIFY(ModelLocking::instance()->lock(secondUserNamespace()));

    DialogBrowseTarget dialog(userNamespace());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Browse Node"));
    TreeViewBrowseNode* view = DialogBrowseTarget::sharedView();
    QVERIFY(view && view->parentWidget() == &dialog);
    QCOMPARE(topRows(view->model()), (QStringList{"Objects", "Types", "Views"}));
    // Refused rows come first so that the last selection is a choosable one where there is one.
    // accept() is called directly because a disabled button would not get that far: the dialog
    // itself has to refuse the target.
    for (const QString& name : refused) {
        choose(view, row(view, pathOf(name)));
        QVERIFY2(!dialog.okButton()->isEnabled(), qPrintable(name));
        dialog.accept();
        QVERIFY(dialog.result() != QDialog::Accepted);
    }
    for (const QString& name : choosable) {
        const QModelIndex index = row(view, pathOf(name));
        choose(view, index);
        QVERIFY2(dialog.okButton()->isEnabled(), qPrintable(name));
        QCOMPARE(DialogBrowseTarget::selectedNodeId().namespaceIndex(),
                 name == "base" ? quint16(0)
                 : name == "DI" ? diNamespace()
                 : name == "user" ? userNamespace()
                                  : secondUserNamespace());
    }
    // Acts on the row chosen last. With both models locked that is the refused Far, the button is
    // disabled, click() does nothing and the result stays Rejected, which matches the empty list.
    dialog.okButton()->click();
    QCOMPARE(dialog.result() == QDialog::Accepted, !choosable.isEmpty());
}

void TestDialogBrowseTarget::okWithoutRowRejects()
{
    DialogBrowseTarget dialog(userNamespace());
    QVERIFY(!DialogBrowseTarget::sharedView()->currentIndex().isValid());
    QVERIFY(!dialog.okButton()->isEnabled());
    // Rejected is 0, which is also the result of a fresh dialog. Starting from -1 proves that the
    // slot set it; a slot not found by name would leave -1 and fail too.
    dialog.setResult(-1);
    QMetaObject::invokeMethod(&dialog, "sltSetTypeOk");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogBrowseTarget::secondPickerKeepsTheTree()
{
    // Guarded pointer, so the test can see whether the view was deleted: it must survive the first
    // dialog, with no parent, and turn null after clearModelCache().
    QPointer<TreeViewBrowseNode> first;
    {
        DialogBrowseTarget dialog(userNamespace());
        first = DialogBrowseTarget::sharedView();
        first->expand(row(first, "Objects/Plant"));
        choose(first, row(first, "Objects/Plant/Motor"));
    }
    QVERIFY(first && !first->parentWidget());
    DialogBrowseTarget dialog(secondUserNamespace());
    QCOMPARE(DialogBrowseTarget::sharedView(), first.data());
    QVERIFY(first->isExpanded(row(first, "Objects/Plant")));
    QCOMPARE(DialogBrowseTarget::selectedNodeId(), user(5002));
    QVERIFY(dialog.okButton()->isEnabled());
    DialogBrowseTarget::clearModelCache();
    QVERIFY(!first);
}

void TestDialogBrowseTarget::geometryStored()
{
    // Starts from an empty settings file, so the geometry found below can come only from this
    // dialog. It is looked for after the inner scope ends, when the dialog has been destroyed.
    UserSettingsFile::write("");
    {
        DialogBrowseTarget dialog(userNamespace());
        dialog.show();
        dialog.resize(310, 420);
        QTest::qWait(20);
    }
    QVERIFY2(settingsText().contains(QRegularExpression("\\[BrowseTarget\\]\nWidowGeometry=\"?@ByteArray\\(")),
             qPrintable(settingsText()));
    DialogBrowseTarget dialog(userNamespace());
    dialog.show();
    QCOMPARE(dialog.size(), QSize(310, 420));
}

QUORVELLE_TEST_MAIN(TestDialogBrowseTarget)
#include "tst_dialogbrowsetarget.moc"
