/*
 * Drives the pane that edits a node's access information, extensions and documentation, and checks
 * both its widgets and the nodes behind them. A small tree of five nodes is built once and shared
 * by the tests; before each test the settings file, the model locks and the nodes' access
 * information are put back. What the pane offers depends on the settings it finds when
 * constructed, so a test writes them first. Extensions and documentation are not put back, so
 * tests that need a known state set it on the node themselves or look for their own text.
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "documentation/nodedocumentation.h"
#include "documents/extensionsdocument.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetdocumentationedit.h"
#include "widgets/fields/dialogwidgetnodeaccessinfo.h"
#include "widgets/fields/dialogwidgetsimpleextensions.h"
#include "widgets/fields/dialogwidgetxmleditor.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/fields/xmleditor.h"

#include "documentfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// With the three switches on, the pane has its three editors and three tool box pages. The text
// ends with a line break, so that openPages() can append a further section to it.
const QByteArray allSwitches = "[NodeAccessInfo]\nEnabled=true\n[SimpleExtensionsView]\nEnabled=true\n"
                               "[Documentation]\nEnabled=true\n";

QDomDocument fragment(const QString& text)
{
    QDomDocument document;
    // Namespace processing is on, so xmlns gives the element its namespace. The tests still
    // compare tagName() with the bare name, such as "a", because the element has no prefix.
    document.setContent(text, true);
    return document;
}

// A changed access information as the user makes it: one box ticked.
void tickOneBox(ExtensionsDocument& pane)
{
    // The boxes are clicked, not set, because click() also emits the clicked signal that a user's
    // action would.
    DialogWidgetNodeAccessInfo* editor = pane.accessInfoEditor();
    if (!editor->specifyBox()->isChecked())
        editor->specifyBox()->click();
    // Each call flips this box, while the specify box above stays ticked. Two calls in a row thus
    // lead back to an equal access information although the pane was edited, which scopes() uses
    // for its unchanged row.
    editor->encryptionBox()->click();
}

} // namespace

// The extensions pane: access information for a node, its children or its
// hierarchy; custom XML that is never stored malformed; documentation; the
// locks, the remembered pages and a node that goes while it is shown.
class TestExtensionsDocument : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order of declaration, with init() before each test and again
    // before each row of a _data slot. What one test saves into a shared node is therefore still
    // there for the next.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void withoutSwitchesOnlyTheButtons();
    void scopes_data();
    void scopes();
    void extensionsAndDocumentationAreWritten();
    void malformedXmlIsNeverStored();
    void cancelDropsTheEdit();
    void locksDisableThePane();
    void openPages_data();
    void openPages();
    void nodeDeletedWhileShown();
    void factoryMakesThePane();

private:
    // The shared tree: Child, Organized and InDi hang below Top, and GrandChild below Child. A
    // test that deletes a node must make one of its own, as nodeDeletedWhileShown() does, or these
    // pointers would dangle.
    RoDidiNode* m_top = nullptr;
    RoDidiNode* m_child = nullptr;
    RoDidiNode* m_grandChild = nullptr;
    RoDidiNode* m_organized = nullptr;
    RoDidiNode* m_locked = nullptr;
};

void TestExtensionsDocument::initTestCase()
{
    // The settings are isolated before anything else runs, since init() and several tests
    // overwrite the settings file.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    const UaNodeId folder = ns0(StandardNodeIds::FolderType);
    const UaNodeId component = ns0(StandardNodeIds::HasComponent);
    m_top = TreeFixture::child(objects, RoDidiNode::Object, user(3000), QStringLiteral("Top"),
                               ns0(StandardNodeIds::Organizes), folder);
    m_child = TreeFixture::child(m_top, RoDidiNode::Object, user(3001), QStringLiteral("Child"), component, folder);
    // The model parent is set apart from the HasComponent reference. The "all children" scope goes
    // by it, which is why Organized, left without one, is reached by the hierarchical scope alone.
    m_child->setModelParent(m_top);
    m_grandChild =
        TreeFixture::child(m_child, RoDidiNode::Object, user(3002), QStringLiteral("GrandChild"), component, folder);
    m_grandChild->setModelParent(m_child);
    // Reached hierarchically only: organized, not a model child.
    m_organized = TreeFixture::child(m_top, RoDidiNode::Object, user(3003), QStringLiteral("Organized"),
                                     ns0(StandardNodeIds::Organizes), folder);
    // A model child in a base model, which is locked.
    m_locked = TreeFixture::child(m_top, RoDidiNode::Object, UaNodeId(3004u, DocumentFixture::diNamespace()),
                                  QStringLiteral("InDi"), component, folder);
    m_locked->setModelParent(m_top);
}

void TestExtensionsDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestExtensionsDocument::init()
{
    // Written anew each time, because withoutSwitchesOnlyTheButtons() and openPages() leave other
    // contents behind.
    UserSettingsFile::write(allSwitches);
    ModelLocking* locking = ModelLocking::instance();
    // Frees the user's model if a failed test left it locked. The tests still expect the node of
    // the base model to be refused after this loop.
    for (quint16 ns : locking->lockedModels())
        locking->unlock(ns);
    // An empty access information is the known start: scopes() compares with it to tell whether
    // Top was written.
    for (RoDidiNode* node : {m_top, m_child, m_grandChild, m_organized, m_locked})
        node->setNodeAccessInfo(NodeAccessInfo());
}

void TestExtensionsDocument::withoutSwitchesOnlyTheButtons()
{
    // Replaces what init() wrote, and must come before the pane is constructed.
    UserSettingsFile::write(QByteArray());
    ExtensionsDocument pane(m_top);
    QVERIFY(!pane.accessInfoEditor());
    QVERIFY(!pane.extensionsEditor());
    QVERIFY(!pane.documentationEditor());
    QCOMPARE(pane.toolBox()->count(), 0);
    // The comparison depends on order: OK first, then Cancel, with no editor in between.
    QCOMPARE(pane.lockableWidgets(), (QList<QWidget*>{pane.okButton(), pane.cancelButton()}));
    QVERIFY(!pane.okButton()->isEnabled());
    QVERIFY(!pane.cancelButton()->isEnabled());
    // Saving with nothing to save counts as success, not as a refusal.
    QVERIFY(pane.save());
}

void TestExtensionsDocument::scopes_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("changeInfo");
    // The names must stand in the order in which scopes() collects them: Top, then the nodes of
    // its list "below". InDi appears in no row because its model is locked.
    QTest::addColumn<QStringList>("written");
    QTest::newRow("this node, unchanged") << 0 << false << QStringList();
    QTest::newRow("this node") << 0 << true << QStringList{"Top"};
    QTest::newRow("all children, unchanged") << 1 << false << QStringList{"Top", "Child", "GrandChild"};
    QTest::newRow("all hierarchically") << 2 << true << QStringList{"Top", "Child", "GrandChild", "Organized"};
}

void TestExtensionsDocument::scopes()
{
    QFETCH(int, scope);
    QFETCH(bool, changeInfo);
    QFETCH(QStringList, written);
    // The descendants hold a value of their own, so that a written one
    // shows even when the pane's information is the node's unchanged.
    NodeAccessInfo own;
    own.setSigningRequired(true);
    const QList<RoDidiNode*> below{m_child, m_grandChild, m_organized, m_locked};
    for (RoDidiNode* node : below)
        node->setNodeAccessInfo(own);
    ExtensionsDocument pane(m_top);
    if (changeInfo)
        tickOneBox(pane);
    // The entry is found by its data, not its position: 0 is this node, 1 its children and 2 the
    // whole hierarchy.
    pane.scopeChooser()->setCurrentIndex(pane.scopeChooser()->findData(scope));
    const NodeAccessInfo info = pane.accessInfoEditor()->nodeAccessInfo();
    QCOMPARE(info != m_top->nodeAccessInfo(), changeInfo);
    QVERIFY(info != own);
    // Choosing another scope is enough to make the pane modified, but scope 0 without an edit is
    // not. The box is therefore ticked and unticked, which leaves the value equal to info but the
    // pane modified.
    if (scope == 0 && !changeInfo)
        tickOneBox(pane), tickOneBox(pane);
    QVERIFY(pane.isModified());
    QVERIFY(pane.okButton()->isEnabled());
    // Marks from earlier rows are taken away before the spy exists, so that the count below
    // belongs to this save alone.
    ModifiedNamespaces::instance()->takeModified();
    QSignalSpy marks(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged);
    QSignalSpy saved(&pane, &ExtensionsDocument::extensionsSaved);
    QVERIFY(pane.save());
    QCOMPARE(saved.count(), 1);
    QStringList changed;
    // With an unchanged pane info equals the empty value Top already had, so equality would not
    // prove a write; such a row leaves Top out here.
    if (info != NodeAccessInfo() && m_top->nodeAccessInfo() == info)
        changed.append(QStringLiteral("Top"));
    for (RoDidiNode* node : below) {
        if (node->nodeAccessInfo() == info)
            changed.append(node->browseName().name());
    }
    // For scope 1 unchanged the loop finds Child and GrandChild, and Top is put in front by hand,
    // as its value cannot show the write. The result is Top, Child, GrandChild, as the row
    // expects.
    if (!changeInfo && scope != 0)
        changed.prepend(QStringLiteral("Top"));
    QCOMPARE(changed, written);
    QVERIFY(m_top->nodeAccessInfo() == info);
    // The locked model's node is never written, and the namespace is
    // marked once however many nodes were written.
    QVERIFY(m_locked->nodeAccessInfo() == own);
    QCOMPARE(marks.count(), 1);
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    // After saving the pane shows "this node" again, unmodified.
    QCOMPARE(pane.scopeChooser()->currentData().toInt(), 0);
    QVERIFY(!pane.isModified());
    QVERIFY(!pane.okButton()->isEnabled());
}

void TestExtensionsDocument::extensionsAndDocumentationAreWritten()
{
    // Clears what another test may have stored, so that the size of 1 below comes from this save.
    m_child->setExtensions({});
    ExtensionsDocument pane(m_child);
    DialogWidgetSimpleExtensions* extensions = pane.extensionsEditor();
    extensions->setExtensions({fragment(QStringLiteral("<a xmlns=\"urn:a\"/>"))});
    // The fragment was set from code; the typed space is the user's edit, and it leaves the XML
    // well formed.
    QTest::keyClicks(extensions->editors().first()->editor(), QStringLiteral(" "));
    QTest::keyClicks(pane.documentationEditor()->textEdit(), QStringLiteral("Turns the valve."));
    QVERIFY(pane.isModified());
    QVERIFY(pane.save());
    QCOMPARE(m_child->extensions().size(), 1);
    QCOMPARE(m_child->extensions().first().toDocument().documentElement().tagName(), QStringLiteral("a"));
    QVERIFY(m_child->documentation());
    QVERIFY(m_child->documentation()->toText().contains(QStringLiteral("Turns the valve.")));
    // The pane shows what the node holds now.
    QVERIFY(!pane.documentationEditor()->isModified());
    QVERIFY(pane.documentationEditor()->textEdit()->toPlainText().contains(QStringLiteral("Turns the valve.")));
}

void TestExtensionsDocument::malformedXmlIsNeverStored()
{
    const QDomDocument kept = fragment(QStringLiteral("<kept xmlns=\"urn:k\"/>"));
    m_child->setExtensions({kept});
    ExtensionsDocument pane(m_child);
    XmlEditor* editor = pane.extensionsEditor()->editors().first()->editor();
    // An opened tag that never closes. The pane must count as modified, so that Cancel works,
    // while OK stays off until the text parses.
    editor->setPlainText(QStringLiteral("<broken"));
    QVERIFY(pane.isModified());
    QVERIFY(!pane.okButton()->isEnabled());
    QVERIFY(pane.cancelButton()->isEnabled());
    // A second, valid edit in another editor shows that a refused save writes nothing at all, not
    // just no XML.
    tickOneBox(pane);
    // Read from the node, which the tick has not touched yet; the edit lives in the editor until a
    // save.
    const NodeAccessInfo before = m_child->nodeAccessInfo();
    QSignalSpy saved(&pane, &ExtensionsDocument::extensionsSaved);
    // "Save Changes" of the window calls save(): refused, nothing written,
    // the edit kept.
    QVERIFY(!pane.save());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(m_child->extensions().size(), 1);
    QCOMPARE(m_child->extensions().first().toDocument().documentElement().tagName(), QStringLiteral("kept"));
    QVERIFY(m_child->nodeAccessInfo() == before);
    QVERIFY(pane.isModified());
    QCOMPARE(editor->toPlainText(), QStringLiteral("<broken"));
    // Mended, it is saved.
    editor->setPlainText(QStringLiteral("<mended xmlns=\"urn:m\"/>"));
    QVERIFY(pane.okButton()->isEnabled());
    QVERIFY(pane.save());
    QCOMPARE(m_child->extensions().first().toDocument().documentElement().tagName(), QStringLiteral("mended"));
}

void TestExtensionsDocument::cancelDropsTheEdit()
{
    ExtensionsDocument pane(m_child);
    tickOneBox(pane);
    QTest::keyClicks(pane.documentationEditor()->textEdit(), QStringLiteral("Dropped."));
    QVERIFY(pane.isModified());
    pane.cancelButton()->click();
    QVERIFY(!pane.isModified());
    // Looks for the typed text instead of expecting an empty field, since the child may still hold
    // documentation saved by an earlier test.
    QVERIFY(!pane.documentationEditor()->textEdit()->toPlainText().contains(QStringLiteral("Dropped.")));
    QVERIFY(pane.accessInfoEditor()->nodeAccessInfo() == m_child->nodeAccessInfo());
    QVERIFY(!pane.okButton()->isEnabled());
    QVERIFY(!pane.cancelButton()->isEnabled());
}

void TestExtensionsDocument::locksDisableThePane()
{
    ModelLocking* locking = ModelLocking::instance();
    const quint16 ns = DocumentFixture::userNamespace();
    // The pane exists before the lock is set, so it has to follow the change while it is shown.
    ExtensionsDocument pane(m_top);
    QVERIFY(pane.accessInfoEditor()->isEnabled());
    QVERIFY(locking->lock(ns));
    for (QWidget* widget : pane.lockableWidgets())
        QVERIFY(!widget->isEnabled());
    // Unlocking enables OK and Cancel even without an edit.
    QVERIFY(locking->unlock(ns));
    for (QWidget* widget : pane.lockableWidgets())
        QVERIFY(widget->isEnabled());
    QVERIFY(!pane.isModified());
    // A node of a base model is shown locked.
    pane.setNode(m_locked);
    QVERIFY(!pane.extensionsEditor()->isEnabled());
    QVERIFY(!pane.okButton()->isEnabled());
    pane.setNode(m_top);
    pane.disableAll();
    for (QWidget* widget : pane.lockableWidgets())
        QVERIFY(!widget->isEnabled());
}

void TestExtensionsDocument::openPages_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<int>>("open");
    // A comma separates list entries in Qt's ini format, so this is read as two ids. The last row
    // holds the form in which QSettings writes an invalid QVariant; like a missing key, it must
    // open no page.
    QTest::newRow("1 and 3") << QByteArray("[ExtensionsDocument]\nOpenTabs=1, 3\n") << QList<int>{1, 3};
    QTest::newRow("missing") << QByteArray() << QList<int>{};
    QTest::newRow("not a list of ids") << QByteArray("[ExtensionsDocument]\nOpenTabs=@Invalid()\n") << QList<int>{};
}

void TestExtensionsDocument::openPages()
{
    QFETCH(QByteArray, stored);
    QFETCH(QList<int>, open);
    UserSettingsFile::write(allSwitches + stored);
    {
        ExtensionsDocument pane(m_top);
        QCOMPARE(pane.toolBox()->count(), 3);
        QCOMPARE(pane.toolBox()->visiblePageIds(), open);
        // The pages open when the pane goes are remembered.
        pane.toolBox()->setVisiblePageIds({2});
    }
    ExtensionsDocument again(m_top);
    QCOMPARE(again.toolBox()->visiblePageIds(), QList<int>{2});
}

void TestExtensionsDocument::nodeDeletedWhileShown()
{
    // A node of its own, since it is deleted below and the shared ones must outlive the test.
    RoDidiNode* doomed = TreeFixture::child(m_top, RoDidiNode::Object, user(3100), QStringLiteral("Doomed"),
                                            ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::FolderType));
    doomed->setDocumentation(nullptr);
    ExtensionsDocument pane(doomed);
    tickOneBox(pane);
    QVERIFY(pane.isModified());
    // Deleted directly, with an edit pending and without telling the pane, which has to notice by
    // itself.
    delete doomed;
    // At once: no node, nothing to save, everything disabled.
    QVERIFY(!pane.node());
    QVERIFY(!pane.isModified());
    for (QWidget* widget : pane.lockableWidgets())
        QVERIFY(!widget->isEnabled());
    // With no node left, save() reports success, so that a window asking it to save is not held
    // up, and cancel() must cope with having nothing to reload.
    QVERIFY(pane.save());
    pane.cancel();
    QVERIFY(!pane.node());
}

void TestExtensionsDocument::factoryMakesThePane()
{
    // No parent is passed, so the unique_ptr is the owner and deletes the pane at the end.
    std::unique_ptr<NodeDocumentPane> pane(createNodeDocument(NodeDocumentKind::Extensions, m_top, nullptr));
    QVERIFY(qobject_cast<ExtensionsDocument*>(pane.get()));
    QCOMPARE(pane->node(), m_top);
}

// The Q_OBJECT class is declared in this source file, so the moc file has to be included after it.
QUORVELLE_TEST_MAIN(TestExtensionsDocument)
#include "tst_extensionsdocument.moc"
