// The node pickers as the fields open them, over the base model, DI,
// Machinery and a small user model: what each class offers and what its OK
// does, how it is left, and the trees the caches keep between pickers.

#include "askrecorder.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsenode.h"
#include "modaldriver.h"
#include "pickerfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/delegateitalicabstract.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace PickerFixture;

// Lets the picker kind be a column type in the data tables.
Q_DECLARE_METATYPE(NodePickerKind)

namespace {

// The picker's own class, as the factory made it.
DialogBrowseNode* asNodePicker(NodePickerDialog* picker)
{
    // Gives null for a picker of another class, which is why tests check node with QVERIFY before
    // going on.
    return dynamic_cast<DialogBrowseNode*>(picker);
}

// Only picker owns anything. node is the same object under its own class, and view belongs to the
// picker or, for a kept tree, outlives it. The unique_ptr makes the struct move-only, and leaving
// a scope destroys the picker, which many tests use to close it.
struct Opened
{
    std::unique_ptr<NodePickerDialog> picker;
    DialogBrowseNode* node = nullptr;
    QAbstractItemView* view = nullptr;
};

// A second root of 0 is passed on as null, meaning one root. The default max is the highest
// quint16, so no namespace index lies above it.
Opened openPicker(NodePickerKind kind, quint32 root, quint32 second = 0, quint16 max = 0xffff)
{
    Opened opened;
    opened.picker.reset(open(kind, baseNode(root), second ? baseNode(second) : nullptr, max));
    opened.node = asNodePicker(opened.picker.get());
    opened.view = viewOf(opened.picker.get());
    return opened;
}

} // namespace

// The models are loaded once and shared by all tests, so a test that changes a node must put it
// back. The picker caches are static and are emptied before each test and each data row, so a test
// that needs a kept tree has to open a picker first to build it.
class TestNodePickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pickerClasses_data();
    void pickerClasses();
    void leaving_data();
    void leaving();
    void secondOpeningKeepsTheTree();
    void clearingMakesANewTree();
    void renameShowsAfterUpdate();
    void plainPickerAfterNonAbstractOne();
    void uncachedPairSparesTheSingleRootTree();
    void keysAndGeometryGroups();
    void realRootsKeepTheirReferences();
};

void TestNodePickers::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

// Without this, the expanded and current rows of an earlier picker would carry over, and
// pickerClasses() would find OK enabled before anything was chosen.
void TestNodePickers::init()
{
    DialogBrowseNode::clearModelCache();
}

// Each row opens one picker, chooses the node at path and presses OK. choosable tells whether OK
// is enabled for it, answer which reply the question gets, and emitted whether signNode comes and
// the dialog is accepted.
void TestNodePickers::pickerClasses_data()
{
    QTest::addColumn<NodePickerKind>("kind");
    QTest::addColumn<quint32>("root");
    QTest::addColumn<quint32>("second");
    // 0: the user model's namespace.
    QTest::addColumn<int>("maxNamespace");
    // Rows that must be top rows, and one that must not.
    QTest::addColumn<QStringList>("tops");
    QTest::addColumn<QString>("notTop");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("choosable");
    // The abstract-type question and its answer (0: not asked).
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("emitted");

    // Passes through the cast in pickerClasses() unchanged, as it just fits a quint16.
    const int all = 0xffff;
    const QStringList objectTops{"BaseEventType", "FolderType", "MotorType"};
    const int ok = AskButton::Ok;
    const int no = AskButton::No;
    using K = NodePickerKind;
    // The plain picker takes an abstract type without asking: answer is 0 and the signal still
    // comes. The italic rows below ask about the same node.
    QTest::newRow("plain, abstract type") << K::Node << quint32(58) << quint32(0) << all << objectTops
                                          << "BaseObjectType" << "BaseEventType" << true << 0 << true;
    // A path walks down by display names, so this chooses ServerArray below the top row
    // ServerType.
    QTest::newRow("plain, a declaration") << K::Node << quint32(58) << quint32(0) << all << objectTops
                                          << "BaseObjectType" << "ServerType/ServerArray" << true << 0 << true;
    // With the limit at 0 the user type is still in the tree and found by its path, but OK stays
    // disabled for it.
    QTest::newRow("plain, user type above the limit")
        << K::Node << quint32(58) << quint32(0) << 0 << QStringList{"FolderType"} << "BaseObjectType"
        << "MotorType" << false << 0 << false;
    // -1 is replaced by userNamespace() in pickerClasses(), since that index comes from the loaded
    // models. The node's own namespace as limit still allows it, so the limit is inclusive.
    QTest::newRow("plain, user type at the limit") << K::Node << quint32(58) << quint32(0) << -1 << objectTops
                                                   << "BaseObjectType" << "MotorType" << true << 0 << true;
    QTest::newRow("italic, abstract answered No") << K::ItalicAbstract << quint32(58) << quint32(0) << all
                                                  << objectTops << "BaseObjectType" << "BaseEventType" << true << no
                                                  << false;
    QTest::newRow("italic, abstract answered OK") << K::ItalicAbstract << quint32(58) << quint32(0) << all
                                                  << objectTops << "BaseObjectType" << "BaseEventType" << true << ok
                                                  << true;
    QTest::newRow("italic, concrete type") << K::ItalicAbstract << quint32(58) << quint32(0) << all << objectTops
                                           << "BaseObjectType" << "FolderType" << true << 0 << true;
    // The same declaration that the plain picker takes is refused here, and no question is asked.
    QTest::newRow("italic, a declaration") << K::ItalicAbstract << quint32(58) << quint32(0) << all << objectTops
                                           << "BaseObjectType" << "ServerType/ServerArray" << false << 0 << false;
    // Here an abstract type is refused by a disabled OK, where the italic picker would ask.
    QTest::newRow("non-abstract, abstract type") << K::NonAbstract << quint32(58) << quint32(0) << all
                                                 << objectTops << "BaseObjectType" << "DriveType" << false << 0
                                                 << false;
    QTest::newRow("non-abstract, concrete type") << K::NonAbstract << quint32(58) << quint32(0) << all
                                                 << objectTops << "BaseObjectType" << "MotorType" << true << 0
                                                 << true;
    QTest::newRow("non-abstract, data types") << K::NonAbstract << quint32(24) << quint32(0) << all
                                              << QStringList{"Boolean", "Number", "Structure"} << "BaseDataType"
                                              << "Number/Integer/Int32" << true << 0 << true;
    const QStringList variableTops{"BaseDataVariableType", "PropertyType"};
    // Pickers with two roots show the roots themselves as top rows, unlike the single-root ones,
    // where the root is missing and its children are on top.
    QTest::newRow("two roots, property") << K::DoubleRoot << quint32(63) << quint32(68) << all << variableTops
                                         << "BaseVariableType" << "PropertyType" << true << 0 << true;
    QTest::newRow("two roots, data variable") << K::DoubleRoot << quint32(63) << quint32(68) << all
                                              << variableTops << "BaseVariableType" << "BaseDataVariableType"
                                              << true << 0 << true;
    QTest::newRow("two roots, below one") << K::DoubleRoot << quint32(63) << quint32(68) << all << variableTops
                                          << "SpeedType" << "BaseDataVariableType/SpeedType" << true << 0 << true;
    // Without a second root the first is still shown as a row, so FolderType moves one level down
    // and is no longer a top row.
    QTest::newRow("one of two roots") << K::DoubleRoot << quint32(58) << quint32(0) << all
                                      << QStringList{"BaseObjectType"} << "FolderType" << "BaseObjectType" << true
                                      << 0 << true;
    // The root is a row here and can be chosen; being abstract, it brings up the question as well.
    QTest::newRow("two italic roots, abstract answered No")
        << K::DoubleItalic << quint32(62) << quint32(0) << all << QStringList{"BaseVariableType"}
        << "BaseDataVariableType" << "BaseVariableType" << true << no << false;
    QTest::newRow("two italic roots, abstract answered OK")
        << K::DoubleItalic << quint32(62) << quint32(0) << all << QStringList{"BaseVariableType"}
        << "BaseDataVariableType" << "BaseVariableType" << true << ok << true;
}

void TestNodePickers::pickerClasses()
{
    QFETCH(NodePickerKind, kind);
    QFETCH(quint32, root);
    QFETCH(quint32, second);
    QFETCH(int, maxNamespace);
    QFETCH(QStringList, tops);
    QFETCH(QString, notTop);
    QFETCH(QString, path);
    QFETCH(bool, choosable);
    QFETCH(int, answer);
    QFETCH(bool, emitted);

    // Only negative values stand for the user namespace; 0 and 0xffff are taken as they are.
    const quint16 max = maxNamespace < 0 ? userNamespace() : quint16(maxNamespace);
    Opened opened = openPicker(kind, root, second, max);
    QVERIFY(opened.node);
    QVERIFY(opened.view);
    QCOMPARE(opened.node->windowTitle(), QStringLiteral("Browse Node"));
    // A kept view never holds a delegate of a picker that is gone.
    QCOMPARE(opened.view->itemDelegate()->parent(), opened.view);
    // The three kinds that treat abstract types specially must have the italic delegate; the plain
    // and the two-root kind must not.
    const bool italic = kind == NodePickerKind::ItalicAbstract || kind == NodePickerKind::NonAbstract
        || kind == NodePickerKind::DoubleItalic;
    QCOMPARE(qobject_cast<DelegateItalicAbstract*>(opened.view->itemDelegate()) != nullptr, italic);
    const QStringList shown = topRows(opened.view->model());
    for (const QString& top : tops)
        QVERIFY2(shown.contains(top), qPrintable(top));
    // Told apart by where the root is: hidden above the top rows in one family of pickers, a top
    // row itself in the other.
    QVERIFY(!shown.contains(notTop));
    // Nothing is current yet: OK waits for a row.
    QVERIFY(!opened.node->okButton()->isEnabled());

    const QModelIndex index = row(opened.view, path);
    QVERIFY2(index.isValid(), qPrintable(path));
    choose(opened.view, index);
    QCOMPARE(opened.node->okButton()->isEnabled(), choosable);

    AskRecorder recorder;
    // An answer is queued only where a question is expected; an unexpected one shows up in
    // recorder.asked and fails the check further down.
    if (answer)
        recorder.answers.append(answer);
    // Has to be connected before OK is clicked, or the signal would be missed.
    QSignalSpy signs(opened.picker.get(), &NodePickerDialog::signNode);
    // click() does nothing on a disabled button, so for a refused row only the direct call that
    // follows reaches the slot.
    opened.node->okButton()->click();
    // A direct call gets round neither a refused row nor a choice made.
    if (!answer)
        opened.node->sltSetTypeOk();
    if (answer) {
        QCOMPARE(recorder.lines(), QStringList{"Abstract Type selected|Do you want to select an abstract type||10400"});
        // No button is preset, so the question has no default answer.
        QCOMPARE(recorder.asked.first().defaultButton, int(AskButton::NoButton));
    } else {
        QVERIFY(recorder.asked.isEmpty());
    }
    // For a row taken without a question the slot has now been called twice, by the click and
    // directly, and still a single signal is allowed.
    QCOMPARE(signs.count(), emitted ? 1 : 0);
    QCOMPARE(opened.node->result() == QDialog::Accepted, emitted);
    if (emitted) {
        QVERIFY(!opened.node->selectedNodeId().isNull());
        // The first argument of the first emission must be the node that the picker reports as
        // selected.
        QCOMPARE(signs.first().first().value<UaNodeId>(), opened.node->selectedNodeId());
        // The last part of the path is the chosen row's own name: "Number/Integer/Int32" gives
        // "Int32". The current index has to survive the OK for this.
        QCOMPARE(opened.view->model()->data(opened.view->currentIndex()).toString(), path.section('/', -1));
    }
}

void TestNodePickers::leaving_data()
{
    QTest::addColumn<NodePickerKind>("kind");
    QTest::addColumn<QString>("way");
    using K = NodePickerKind;
    const QList<QPair<const char*, K>> kinds{{"plain", K::Node},
                                             {"two roots", K::DoubleRoot},
                                             {"two italic roots", K::DoubleItalic},
                                             {"italic", K::ItalicAbstract},
                                             {"non-abstract", K::NonAbstract}};
    // Five kinds by three ways give 15 rows, with tags such as "two roots, Escape".
    for (const auto& kind : kinds) {
        for (const char* way : {"Cancel", "Escape", "close"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind.first, way))) << kind.second << way;
    }
}

// A chosen row does not count when the picker is left another way than OK.
void TestNodePickers::leaving()
{
    QFETCH(NodePickerKind, kind);
    QFETCH(QString, way);
    Opened opened = openPicker(kind, StandardNodeIds::BaseObjectType);
    QVERIFY(opened.node);
    // Two-root pickers show BaseObjectType as a row, so the path to FolderType needs one more step
    // there.
    const bool twoRoots = kind == NodePickerKind::DoubleRoot || kind == NodePickerKind::DoubleItalic;
    choose(opened.view, row(opened.view, twoRoots ? "BaseObjectType/FolderType" : "FolderType"));
    // Makes sure the row was a valid choice, so that the missing signal later is due to the way of
    // leaving and not to a refused row.
    QVERIFY(opened.node->okButton()->isEnabled());
    QSignalSpy signs(opened.picker.get(), &NodePickerDialog::signNode);
    DialogBrowseNode* picker = opened.node;
    // The driver acts while exec() is running. The pointer is captured by value and stays valid
    // because opened owns the picker until the end of the test.
    ModalDriver driver([way, picker](QWidget*) {
        if (way == QLatin1String("Cancel"))
            picker->cancelButton()->click();
        else if (way == QLatin1String("Escape"))
            QTest::keyClick(picker, Qt::Key_Escape);
        else
            picker->close();
    });
    QCOMPARE(opened.picker->exec(), int(QDialog::Rejected));
    // Without this, an exec() that ended before the chosen way was tried could pass as a
    // rejection.
    QVERIFY(driver.ran());
    QCOMPARE(signs.count(), 0);
}

// The kept thing is the view itself, with its expanded and current rows. The first picker is
// destroyed at the end of the inner scope, and the second must get the same view object back.
void TestNodePickers::secondOpeningKeepsTheTree()
{
    // A QPointer becomes null when its object is deleted, so it can tell afterwards whether the
    // view outlived the picker.
    QPointer<QAbstractItemView> first;
    {
        Opened opened = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
        QVERIFY(opened.node->isViewCached());
        first = opened.view;
        const QModelIndex server = row(opened.view, "ServerType");
        // The cast is unchecked: it relies on single-root pickers using a QTreeView.
        static_cast<QTreeView*>(opened.view)->expand(server);
        choose(opened.view, row(opened.view, "ServerType/ServerArray"));
    }
    QVERIFY(first);
    // A widget deletes its children, so the view must have been detached before the picker was
    // destroyed. No parent also means that it is free for the next one.
    QVERIFY(!first->parentWidget());
    Opened again = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
    QCOMPARE(again.view, first.data());
    QVERIFY(static_cast<QTreeView*>(again.view)->isExpanded(row(again.view, "ServerType")));
    QCOMPARE(again.view->currentIndex().data().toString(), QStringLiteral("ServerArray"));
    // The restored current row counts as a choice: OK is enabled and a node is selected without a
    // new click.
    QVERIFY(again.node->okButton()->isEnabled());
    QCOMPARE(again.node->selectedNodeId(), UaNodeId(StandardNodeIds::ServerType_ServerArray, 0));
}

// Covers both caches, one for single roots and one for pairs. The expanded row is there so that a
// rebuilt tree can be told from the kept one by its state.
void TestNodePickers::clearingMakesANewTree()
{
    QPointer<QAbstractItemView> single;
    QPointer<QAbstractItemView> pair;
    {
        Opened opened = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
        single = opened.view;
        static_cast<QTreeView*>(opened.view)->expand(row(opened.view, "ServerType"));
    }
    {
        // These two roots form one of the kept pairs, so the view stays alive when the picker is
        // gone.
        Opened opened = openPicker(NodePickerKind::DoubleRoot, StandardNodeIds::BaseDataVariableType,
                                   StandardNodeIds::PropertyType);
        pair = opened.view;
    }
    QVERIFY(single && pair);
    DialogBrowseNode::clearModelCache();
    // Checked with no event loop in between, so the views must be deleted within the call and not
    // by deleteLater().
    QVERIFY(!single);
    QVERIFY(!pair);
    Opened opened = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
    QVERIFY(opened.node->isViewCached());
    // Expansion and current row were part of the old view, so the new one starts collapsed and
    // with nothing chosen.
    QVERIFY(!static_cast<QTreeView*>(opened.view)->isExpanded(row(opened.view, "ServerType")));
    QVERIFY(!opened.view->currentIndex().isValid());
}

void TestNodePickers::renameShowsAfterUpdate()
{
    RoDidiNode* motorType = userNode(1001);
    QVERIFY(motorType);
    // Opens and closes both kinds first, so that each cache holds a tree with the old name before
    // the node is renamed.
    for (NodePickerKind kind : {NodePickerKind::Node, NodePickerKind::DoubleRoot}) {
        Opened opened = openPicker(kind, StandardNodeIds::BaseObjectType);
        QVERIFY(row(opened.view, kind == NodePickerKind::Node ? "MotorType" : "BaseObjectType/MotorType").isValid());
    }
    motorType->setDisplayName(UaLocalizedText(QStringLiteral("EngineType"), QString()));
    // The new name is expected in the kept trees only after this call, which has to reach the
    // single-root tree and the pair's tree alike.
    DialogBrowseNode::updateNode(motorType);
    {
        Opened opened = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
        QVERIFY(row(opened.view, "EngineType").isValid());
        // The old row must be gone too, or the update would have added a row instead of renaming
        // one.
        QVERIFY(!row(opened.view, "MotorType").isValid());
        Opened pair = openPicker(NodePickerKind::DoubleRoot, StandardNodeIds::BaseObjectType);
        QVERIFY(row(pair.view, "BaseObjectType/EngineType").isValid());
    }
    // The node belongs to the shared model, and other tests look for "MotorType" by name.
    motorType->setDisplayName(UaLocalizedText(QStringLiteral("MotorType"), QString()));
    DialogBrowseNode::updateNode(motorType);
}

// All three single-root kinds over the same root need separate views: they differ in which rows
// they refuse, and a shared tree would carry one kind's rules or current row into another.
void TestNodePickers::plainPickerAfterNonAbstractOne()
{
    // A plain pointer is enough, as the caches are not cleared during the test and the view is
    // kept after its picker is gone.
    QAbstractItemView* nonAbstractView = nullptr;
    {
        Opened opened = openPicker(NodePickerKind::NonAbstract, StandardNodeIds::BaseObjectType);
        nonAbstractView = opened.view;
        choose(opened.view, row(opened.view, "DriveType"));
        QVERIFY(!opened.node->okButton()->isEnabled());
    }
    // The first pass builds the plain and italic trees, the second opens them again from the
    // cache; the result must be the same.
    for (int pass = 0; pass < 2; ++pass) {
        Opened plain = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
        QVERIFY(plain.view != nonAbstractView);
        choose(plain.view, row(plain.view, "DriveType"));
        QVERIFY(plain.node->okButton()->isEnabled());
        Opened italic = openPicker(NodePickerKind::ItalicAbstract, StandardNodeIds::BaseObjectType);
        choose(italic.view, row(italic.view, "DriveType"));
        QVERIFY(italic.node->okButton()->isEnabled());
        QVERIFY(italic.view != plain.view && italic.view != nonAbstractView);
        // And the non-abstract picker still refuses, after both.
        plain.picker.reset();
        // Both other pickers are closed before the non-abstract one opens, so their views have
        // gone back to the cache by then.
        italic.picker.reset();
        Opened nonAbstract = openPicker(NodePickerKind::NonAbstract, StandardNodeIds::BaseObjectType);
        QCOMPARE(nonAbstract.view, nonAbstractView);
        // Nothing is chosen in this picker: DriveType is still current from the first block, and
        // the kept row must be refused again on opening.
        QVERIFY(!nonAbstract.node->okButton()->isEnabled());
    }
}

// A pair outside the kept ones builds a tree for itself. Neither opening nor closing it may touch
// the kept tree of BaseObjectType, although that is one of its roots.
void TestNodePickers::uncachedPairSparesTheSingleRootTree()
{
    QPointer<QAbstractItemView> single;
    {
        Opened opened = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
        single = opened.view;
        choose(opened.view, row(opened.view, "FolderType"));
    }
    {
        // Not a kept pair: the picker's own tree.
        Opened pair = openPicker(NodePickerKind::DoubleRoot, StandardNodeIds::BaseObjectType,
                                 StandardNodeIds::BaseDataVariableType);
        QVERIFY(!pair.node->isViewCached());
        QVERIFY(pair.view != single.data());
        // The expected order goes by name, not by the order in which the roots were passed.
        QCOMPARE(topRows(pair.view->model()), (QStringList{"BaseDataVariableType", "BaseObjectType"}));
        QVERIFY(single);
        // While the pair is open, the kept view is alive and still has no parent, so the pair has
        // not borrowed it.
        QVERIFY(!single->parentWidget());
    }
    // Checked again after the pair is destroyed, since its own tree goes with it and must not take
    // the kept view along.
    QVERIFY(single);
    Opened again = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
    QCOMPARE(again.view, single.data());
    QCOMPARE(again.view->currentIndex().data().toString(), QStringLiteral("FolderType"));
}

void TestNodePickers::keysAndGeometryGroups()
{
    // A key is two ids joined by a semicolon. The number 987789987 takes the second place when
    // there is no second root, as the null case below shows.
    QCOMPARE(DialogBrowseNodeDoubleRoot::cachedPairKeys(),
             (QStringList{"24;987789987", "58;987789987", "63;68", "35;47"}));
    // The roots are passed in reverse and the key still has the smaller id first, so both orders
    // lead to the same kept tree.
    QCOMPARE(DialogBrowseNodeDoubleRoot::pairKey(baseNode(StandardNodeIds::PropertyType),
                                                 baseNode(StandardNodeIds::BaseDataVariableType)),
             QStringLiteral("63;68"));
    QCOMPARE(DialogBrowseNodeDoubleRoot::pairKey(baseNode(StandardNodeIds::HasComponent),
                                                 baseNode(StandardNodeIds::Organizes)),
             QStringLiteral("35;47"));
    QCOMPARE(DialogBrowseNodeDoubleRoot::pairKey(baseNode(StandardNodeIds::BaseObjectType), nullptr),
             QStringLiteral("58;987789987"));
    // The kept pairs are the pickers over these keys.
    for (quint32 second : {quint32(0), quint32(StandardNodeIds::PropertyType)}) {
        Opened opened = openPicker(NodePickerKind::DoubleRoot,
                                   second ? StandardNodeIds::BaseDataVariableType : StandardNodeIds::BaseDataType,
                                   second);
        QVERIFY(opened.node->isViewCached());
    }

    // Starts from empty settings, so the groups found below can only come from the two pickers
    // that follow.
    UserSettingsFile::write("");
    {
        Opened single = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
        Opened pair = openPicker(NodePickerKind::DoubleRoot, StandardNodeIds::BaseDataVariableType,
                                 StandardNodeIds::PropertyType);
        single.picker->show();
        pair.picker->show();
        single.picker->resize(333, 444);
        // Lets the event loop deliver the show and resize events before the pickers are destroyed.
        QTest::qWait(20);
    }
    // Read after the scope has closed both pickers, by which time their geometry must be in the
    // file.
    const QString ini = settingsText();
    for (const char* group : {"BaseObjectType", "BaseDataVariableType_PropertyType"}) {
        // The key must stand directly below its group header. The quote is optional, as the INI
        // format adds one only when the value needs it. A pair's group joins both names with an
        // underscore.
        const QRegularExpression entry(QStringLiteral("\\[%1\\]\nWindowGeometry=\"?@ByteArray\\(").arg(group));
        QVERIFY2(ini.contains(entry), qPrintable(ini));
    }

    // Read back by the next picker of the group.
    Opened single = openPicker(NodePickerKind::Node, StandardNodeIds::BaseObjectType);
    single.picker->show();
    // The size set in the earlier scope, although this is a new dialog over the same root.
    QCOMPARE(single.picker->size(), QSize(333, 444));
}

// Opening, closing and clearing trees that are built over real model nodes must leave those nodes'
// reference lists as they were, with the same objects in the same order.
void TestNodePickers::realRootsKeepTheirReferences()
{
    const QList<quint32> roots{StandardNodeIds::BaseDataType, StandardNodeIds::BaseObjectType,
                               StandardNodeIds::BaseDataVariableType, StandardNodeIds::PropertyType,
                               StandardNodeIds::BaseVariableType};
    // Takes a snapshot of plain pointers, one list per root. A reference deleted later reads as
    // null from its QPointer, so the next snapshot would differ from the first.
    auto lists = [&roots] {
        QList<QList<UaReference*>> result;
        for (quint32 id : roots) {
            QList<UaReference*> list;
            for (const QPointer<UaReference>& reference : baseNode(id)->references())
                list.append(reference.data());
            result.append(list);
        }
        return result;
    };
    const QList<QList<UaReference*>> before = lists();
    {
        // Four pickers are open at once: two over kept pairs, one of the italic kind, and one over
        // 62 and 58, which is not a kept pair. They share some of the roots.
        Opened a = openPicker(NodePickerKind::DoubleRoot, StandardNodeIds::BaseDataVariableType,
                              StandardNodeIds::PropertyType);
        Opened b = openPicker(NodePickerKind::DoubleItalic, StandardNodeIds::BaseObjectType);
        Opened c = openPicker(NodePickerKind::DoubleRoot, StandardNodeIds::BaseDataType);
        Opened d = openPicker(NodePickerKind::DoubleRoot, StandardNodeIds::BaseVariableType,
                              StandardNodeIds::BaseObjectType);
        QCOMPARE(lists(), before);
    }
    // Compared at three moments: with the pickers open, after they are closed, and after the
    // cached trees are deleted as well.
    QCOMPARE(lists(), before);
    DialogBrowseNode::clearModelCache();
    QCOMPARE(lists(), before);
    // Equal pointers say nothing about the contents, so each reference must also still be alive
    // and have a source id.
    for (quint32 id : roots) {
        for (const QPointer<UaReference>& reference : baseNode(id)->references())
            QVERIFY(reference && !reference->sourceId().isNull());
    }
}

QUORVELLE_TEST_MAIN(TestNodePickers)
#include "tst_nodepickers.moc"
