/*
 * Shows a tree of nodes in a picker and reports the chosen one through signNode. Trees over a few
 * common roots are kept in a process-wide cache and lent to one picker at a time; other pickers
 * build a tree of their own and delete it. A constructor finds or builds the tree, installView
 * puts it into the frame, and releaseView must give a kept one back before the dialog's children
 * are destroyed. The derived pickers change the roots, the delegate or what OK asks, but share the
 * test for a choosable row and the final chooseCurrent.
 */
#include "dialogs/dialogbrowsenode.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "dialogs/pickerframe.h"
#include "dialogs/treechoice.h"
#include "views/boldnodesdelegate.h"
#include "views/uainformationmodelbrowse.h"
#include "views/uainformationmodelnode.h"
#include "views/uainformationmodelnonabstract.h"
#include "views/uainformationmodeltypes.h"
#include "widgets/fields/delegateitalicabstract.h"
#include "widgets/fields/treeviewbrowsenode.h"

#include <QHBoxLayout>
#include <QMap>
#include <QPair>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The NodeId that stands for "no second root" in a pair's key.
const quint32 NoSecondRoot = 987789987u;

// A kept tree: the view, its model and, for a pair, the node above the
// roots. All three belong to the cache; between pickers the view has no
// parent.
struct CachedTree
{
    QPointer<TreeViewBrowseNode> view;
    QPointer<UaInformationModelBrowse> model;
    // Owned through a plain pointer and freed only by deleteTree. Null marks a tree over a single
    // root, which isStale relies on to choose its test.
    RoDidiNode* invisibleRoot = nullptr;

    // A view that no open picker shows.
    bool isFree() const { return view && model && !view->parentWidget(); }

    // Built over nodes that are gone since (a model reloaded without the
    // caches cleared): its rows could never come back.
    bool isStale(const RoDidiNode* root) const
    {
        if (!model || !view)
            return true;
        // The row only guards its node, so this is null once the node is deleted. Comparing
        // pointers and not NodeIds also catches a reload that made a new node with the same
        // NodeId.
        const RoDidiNode* top = model->rootItem()->node().data();
        if (!invisibleRoot)
            return top != root;
        if (top != invisibleRoot)
            return true;
        // The invisible node belongs to the cache and outlives a reload, so it says nothing about
        // the real roots. They are tested through its references: one that has gone or lost its
        // target makes the tree stale.
        for (const QPointer<UaReference>& reference : invisibleRoot->references()) {
            if (!reference || !reference->storedTarget())
                return true;
        }
        return false;
    }
};

using SingleRootKey = QPair<UaNodeId, int>;

// Lives until the program ends. The two lists hold only NodeIds and keys, which stay valid across
// reloads; the two maps hold trees over real nodes and must be emptied with clearModelCache.
struct PickerCaches
{
    QList<UaNodeId> singleRoots;
    // By root and kind of tree: a picker that refuses abstract types and a
    // plain one over the same root must not share their filtering.
    QMap<SingleRootKey, CachedTree> singleRoot;
    QStringList pairKeys;
    QMap<QString, CachedTree> pairs;
};

PickerCaches& caches()
{
    static PickerCaches state;
    return state;
}

// Only pickers over these roots use the single-root cache; a tree over another root is built for
// its picker and goes with it.
const QList<UaNodeId>& singleRoots()
{
    PickerCaches& state = caches();
    if (state.singleRoots.isEmpty()) {
        state.singleRoots = {ns0(StandardNodeIds::BaseDataType), ns0(StandardNodeIds::BaseObjectType),
                             ns0(StandardNodeIds::BaseDataVariableType), ns0(StandardNodeIds::BaseVariableType)};
    }
    return state.singleRoots;
}

// The order runs from user to used: the view goes before its model, and the model before the node
// its top row stands for. The reset at the end leaves an empty entry, which the constructors take
// as a sign to build a new tree.
void deleteTree(CachedTree& tree)
{
    delete tree.view.data();
    delete tree.model.data();
    delete tree.invisibleRoot;
    tree = CachedTree();
}

// The kind is the TreeKind value as an int, so the case numbers must stay in step with that enum;
// a value without a case gives the plain browse model.
UaInformationModelBrowse* makeModel(int kind, RoDidiNode* root, QObject* parent)
{
    switch (kind) {
    case 1:
        return new UaInformationModelTypes(root, parent);
    case 2:
        return new UaInformationModelNonAbstract(root, parent);
    default:
        return new UaInformationModelBrowse(root, parent);
    }
}

// A node of its own above the roots, so that the roots themselves are the
// top rows. Only it holds the references: no real node, template or check
// ever sees them.
RoDidiNode* makeInvisibleRoot(RoDidiNode* root, RoDidiNode* secondRoot)
{
    // A null root is skipped, so a pair without a second root shows one top row. The caller owns
    // the returned node.
    auto* invisible = new RoDidiNode();
    for (RoDidiNode* top : {root, secondRoot}) {
        if (top)
            invisible->addReference(new UaReference(invisible, top, StandardIds::hasSubtype()));
    }
    return invisible;
}

QString symbolicNameOf(const RoDidiNode* node)
{
    return node ? node->symbolicName() : QStringLiteral("NoRoot");
}

// Reaches the kept trees only, whether a picker shows them or not; a tree that a picker built for
// itself is not visited. An entry may be empty, because operator[] creates it before its tree is
// built, hence the test of the model.
template <class Visit>
void forEachCachedModel(Visit visit)
{
    PickerCaches& state = caches();
    for (CachedTree& tree : state.pairs) {
        if (tree.model)
            visit(tree.model.data());
    }
    for (CachedTree& tree : state.singleRoot) {
        if (tree.model)
            visit(tree.model.data());
    }
}

} // namespace

// --- DialogBrowseNode ----------------------------------------------------------------

DialogBrowseNode::DialogBrowseNode(RoDidiNode* root, quint16 maxNamespaceIndex, QWidget* parent,
                                   Qt::WindowFlags flags)
    : DialogBrowseNode(root, maxNamespaceIndex, TreeKind::Browse, parent, flags)
{
}

DialogBrowseNode::DialogBrowseNode(RoDidiNode* root, quint16 maxNamespaceIndex, TreeKind kind, QWidget* parent,
                                   Qt::WindowFlags flags)
    : NodePickerDialog(parent, flags), m_root(guardOf(root)), m_maxNamespaceIndex(maxNamespaceIndex)
{
    // With TreeKind::None this makes the frame but no tree; a derived class then has to call
    // installView itself.
    build(kind);
}

DialogBrowseNode::~DialogBrowseNode()
{
    // Must come first: a kept view is a child of the dialog while shown, and the base destructor
    // would delete it along with the other children.
    releaseView();
    // The group is set on first show, so a picker that was never shown does not overwrite the
    // stored geometry.
    if (!m_geometryGroup.isEmpty()) {
        std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(m_geometryGroup);
        settings->setValue(QStringLiteral("WindowGeometry"), saveGeometry());
        settings->endGroup();
    }
}

// A kept view may arrive with the delegate of an earlier picker, so the right one is set each
// time. Example: DialogBrowseNodeDoubleItalic gets its view with a BoldNodesDelegate from the base
// constructor and swaps it for a DelegateItalicAbstract. A view does not own its delegate, so
// without the delete below each swap would leave one more behind in a kept view.
template <class Delegate>
void DialogBrowseNode::useDelegate()
{
    TreeViewBrowseNode* view = m_view.data();
    if (!view)
        return;
    QAbstractItemDelegate* current = view->itemDelegate();
    if (qobject_cast<Delegate*>(current) && current->parent() == view)
        return;
    view->setItemDelegate(new Delegate(view));
    // The one set before by a picker goes; the view's own default stays.
    if (current && current->parent() == view && (qobject_cast<BoldNodesDelegate*>(current)
                                                 || qobject_cast<DelegateItalicAbstract*>(current)))
        delete current;
}

void DialogBrowseNode::build(TreeKind kind)
{
    m_frame = makePickerFrame(this, tr("Browse Node"), nullptr);
    m_okButton = m_frame.ok;
    m_cancelButton = m_frame.cancel;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_okButton, &QPushButton::clicked, this, &DialogBrowseNode::sltSetTypeOk);

    if (kind == TreeKind::None)
        return;
    RoDidiNode* root = m_root.data();
    const int kindValue = int(kind);
    if (root && singleRoots().contains(root->nodeId())) {
        // Creates an empty entry if there is none; the reference lets the code below fill the
        // entry in place.
        CachedTree& tree = caches().singleRoot[SingleRootKey(root->nodeId(), kindValue)];
        // Only a free tree may be replaced, as one in use is still shown by another open picker.
        if (tree.isFree() && tree.isStale(root))
            deleteTree(tree);
        if (!tree.view && !tree.model) {
            tree.model = makeModel(kindValue, root, nullptr);
            tree.view = new TreeViewBrowseNode(nullptr);
        }
        // Example: two pickers of the same kind are open over BaseDataType. The first borrows the
        // kept tree; for the second isFree is false, so it gets a tree of its own that is deleted
        // when it closes.
        if (tree.isFree()) {
            installView(tree.view.data(), tree.model.data(), true);
        } else {
            // Shown by another picker that is open at the same time.
            installView(new TreeViewBrowseNode(this), makeModel(kindValue, root, this), false);
        }
    } else {
        installView(new TreeViewBrowseNode(this), makeModel(kindValue, root, this), false);
    }
    // Needs the view, so it has to follow installView.
    if (kind == TreeKind::Browse)
        useDelegate<BoldNodesDelegate>();
    else
        useDelegate<DelegateItalicAbstract>();
}

void DialogBrowseNode::installView(TreeViewBrowseNode* view, UaInformationModelBrowse* model, bool cached)
{
    releaseView();
    m_view = view;
    m_model = model;
    m_viewCached = cached;
    // A kept view still has its model from the last picker; only a new one needs it set.
    if (view->model() != model)
        view->setModel(model);
    showInPicker(this, m_frame, view);
    // Set on each install, because a kept model still carries the limit of the picker that used it
    // before.
    model->setMaxNamespaceIndex(m_maxNamespaceIndex);
    connectView();
    // A kept view may come with a current row and need not signal a change, so the button is
    // brought in line once by hand.
    updateOkButton();
}

// Does nothing without a view, so it can run before the first install, and again in the destructor
// after clearModelCache has deleted the tree. A kept view must end up without a parent, or isFree
// would never offer it again.
void DialogBrowseNode::releaseView()
{
    TreeViewBrowseNode* view = m_view.data();
    if (!view)
        return;
    if (m_viewCached) {
        releaseKeptView(view, this);
    } else {
        delete view;
        delete m_model.data();
    }
    m_view = nullptr;
    m_model = nullptr;
}

void DialogBrowseNode::connectView()
{
    TreeViewBrowseNode* view = m_view.data();
    connect(view, &TreeViewBrowseNode::sigCurrentChanges, this, &DialogBrowseNode::sltCurrentChanged);
    watchCurrentRow(view, this, [this] { updateOkButton(); });
}

// The one test behind the OK button, accept and the OK slots. Null means that no tree is there,
// that the view shows some other model, or that the current row may not be chosen.
RoDidiNode* DialogBrowseNode::choosableCurrentNode() const
{
    TreeViewBrowseNode* view = m_view.data();
    if (!view || !m_model || view->model() != m_model.data())
        return nullptr;
    return ::choosableCurrentNode(view);
}

bool DialogBrowseNode::isCurrentChoosable() const
{
    return choosableCurrentNode() != nullptr;
}

void DialogBrowseNode::updateOkButton()
{
    m_okButton->setEnabled(isCurrentChoosable());
}

// Gives the node of the current row without asking whether it may be chosen; callers that need
// this test it first.
UaNodeId DialogBrowseNode::selectedNodeId() const
{
    TreeViewBrowseNode* view = m_view.data();
    if (!view || !m_model)
        return UaNodeId();
    const UaInformationModelNode* item = m_model->itemFromIndex(view->currentIndex());
    const RoDidiNode* node = item ? item->node().data() : nullptr;
    return node ? node->nodeId() : UaNodeId();
}

void DialogBrowseNode::sltCurrentChanged(QModelIndex)
{
    updateOkButton();
}

void DialogBrowseNode::sltSetTypeOk()
{
    if (isCurrentChoosable())
        chooseCurrent();
}

void DialogBrowseNode::chooseCurrent()
{
    // One choice per picker, however often OK arrives.
    if (m_chosen)
        return;
    // Set before the signal, since a receiver may run an event loop in which OK is pressed again.
    m_chosen = true;
    emit signNode(selectedNodeId());
    // Calls the base directly: the override below would test the row once more and could refuse
    // after the signal has gone out.
    QDialog::accept();
}

// For a close that does not come from the OK slot. It keeps the rule that only a choosable row is
// accepted, but does not emit signNode.
void DialogBrowseNode::accept()
{
    if (isCurrentChoosable())
        QDialog::accept();
}

QString DialogBrowseNode::settingsGroup() const
{
    return symbolicNameOf(m_root.data());
}

void DialogBrowseNode::showEvent(QShowEvent* event)
{
    if (m_geometryGroup.isEmpty()) {
        // Runs on the first show only, so showing the picker again does not undo a move by the
        // user. The name is kept for the destructor, because the root may be gone by then and
        // would give "NoRoot".
        m_geometryGroup = settingsGroup();
        std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(m_geometryGroup);
        const QVariant stored = settings->value(QStringLiteral("WindowGeometry"));
        settings->endGroup();
        if (stored.isValid())
            restoreGeometry(stored.toByteArray());
    }
    NodePickerDialog::showEvent(event);
}

// Deletes a tree even while a picker shows it; the guarded m_view and m_model of that picker then
// become null, which its methods test for. The trees must be deleted before the maps are cleared,
// as the entries free nothing by themselves.
void DialogBrowseNode::clearModelCache()
{
    PickerCaches& state = caches();
    for (CachedTree& tree : state.pairs)
        deleteTree(tree);
    for (CachedTree& tree : state.singleRoot)
        deleteTree(tree);
    state.pairs.clear();
    state.singleRoot.clear();
}

void DialogBrowseNode::updateNode(RoDidiNode* node)
{
    if (!node)
        return;
    const UaNodeId id = node->nodeId();
    // Passes the NodeId and not the node, so each model finds its own rows for it.
    forEachCachedModel([&id](UaInformationModelBrowse* model) { model->updateNode(id); });
}

void DialogBrowseNode::rebuildModels()
{
    forEachCachedModel([](UaInformationModelBrowse* model) { model->rebuild(); });
}

// --- DialogBrowseNodeDoubleRoot ----------------------------------------------------

DialogBrowseNodeDoubleRoot::DialogBrowseNodeDoubleRoot(RoDidiNode* root, RoDidiNode* secondRoot,
                                                       quint16 maxNamespaceIndex, QWidget* parent,
                                                       Qt::WindowFlags flags)
    : DialogBrowseNode(root, maxNamespaceIndex, TreeKind::None, parent, flags)
    , m_firstRoot(guardOf(root))
    , m_secondRoot(guardOf(secondRoot))
{
    // The key ignores the order of the roots, so (A, B) and (B, A) share one kept tree, whose top
    // rows stay in the order of the picker that built it.
    const QString key = pairKey(root, secondRoot);
    if (cachedPairKeys().contains(key)) {
        CachedTree& tree = caches().pairs[key];
        // A pair is judged by its invisible root, so there is no single root to pass.
        if (tree.isFree() && tree.isStale(nullptr))
            deleteTree(tree);
        if (!tree.view && !tree.model) {
            tree.invisibleRoot = makeInvisibleRoot(root, secondRoot);
            tree.model = new UaInformationModelTypes(tree.invisibleRoot, nullptr);
            tree.view = new TreeViewBrowseNode(nullptr);
        }
        if (tree.isFree()) {
            installView(tree.view.data(), tree.model.data(), true);
            useDelegate<BoldNodesDelegate>();
            return;
        }
    }
    // Reached if the pair is not a kept one or its tree is in use. Only here is m_invisibleRoot
    // set; for a kept tree the node belongs to the cache and the destructor must not delete it.
    m_invisibleRoot = makeInvisibleRoot(root, secondRoot);
    installView(new TreeViewBrowseNode(this), new UaInformationModelTypes(m_invisibleRoot, this), false);
    useDelegate<BoldNodesDelegate>();
}

DialogBrowseNodeDoubleRoot::~DialogBrowseNodeDoubleRoot()
{
    // The picker's own tree goes with it; its rows only guard the node.
    delete m_invisibleRoot;
}

// Puts the smaller NodeId first, so both orders of a pair give the same text. A missing second
// root gets the reserved NodeId, which keeps "A alone" apart from any real pair with A.
QString DialogBrowseNodeDoubleRoot::pairKey(const RoDidiNode* root, const RoDidiNode* secondRoot)
{
    const UaNodeId first = root ? root->nodeId() : UaNodeId();
    const UaNodeId second = secondRoot ? secondRoot->nodeId() : ns0(NoSecondRoot);
    const bool ordered = !(second < first);
    return (ordered ? first : second).toShortString() + QLatin1Char(';')
        + (ordered ? second : first).toShortString();
}

QStringList DialogBrowseNodeDoubleRoot::cachedPairKeys()
{
    PickerCaches& state = caches();
    if (state.pairKeys.isEmpty()) {
        // Has to build the same text as pairKey, or a listed pair would never be found. The two
        // comparisons differ only for equal NodeIds, where both orders read the same.
        auto key = [](quint32 a, quint32 b) {
            const UaNodeId first = ns0(a);
            const UaNodeId second = ns0(b);
            return first < second ? first.toShortString() + QLatin1Char(';') + second.toShortString()
                                  : second.toShortString() + QLatin1Char(';') + first.toShortString();
        };
        state.pairKeys = {key(StandardNodeIds::BaseDataType, NoSecondRoot),
                          key(StandardNodeIds::BaseObjectType, NoSecondRoot),
                          key(StandardNodeIds::PropertyType, StandardNodeIds::BaseDataVariableType),
                          key(StandardNodeIds::HasComponent, StandardNodeIds::Organizes)};
    }
    return state.pairKeys;
}

// Unlike pairKey this keeps the order: (A, B) stores its geometry under "A_B" and (B, A) under
// "B_A". Without a second root the name is that of the first alone.
QString DialogBrowseNodeDoubleRoot::settingsGroup() const
{
    QString group = symbolicNameOf(m_firstRoot.data());
    if (m_secondRoot)
        group += QLatin1Char('_') + m_secondRoot->symbolicName();
    return group;
}

// --- DialogBrowseNodeDoubleItalic --------------------------------------------------

DialogBrowseNodeDoubleItalic::DialogBrowseNodeDoubleItalic(RoDidiNode* root, RoDidiNode* secondRoot,
                                                           quint16 maxNamespaceIndex, QWidget* parent,
                                                           Qt::WindowFlags flags)
    : DialogBrowseNodeDoubleRoot(root, secondRoot, maxNamespaceIndex, parent, flags)
{
    useDelegate<DelegateItalicAbstract>();
}

void DialogBrowseNodeDoubleItalic::sltSetTypeOk()
{
    RoDidiNode* node = choosableCurrentNode();
    if (!node)
        return;
    // A concrete node skips the question. After a yes the row is tested again, since the tree may
    // have changed while the question was open, and the node pointer is not used any more.
    if (node->isAbstract() && (!DialogBrowseNodeItalicAbstract::confirmAbstractType() || !isCurrentChoosable()))
        return;
    chooseCurrent();
}

// --- DialogBrowseNodeItalicAbstract ------------------------------------------------

DialogBrowseNodeItalicAbstract::DialogBrowseNodeItalicAbstract(RoDidiNode* root, quint16 maxNamespaceIndex,
                                                               QWidget* parent, Qt::WindowFlags flags)
    : DialogBrowseNode(root, maxNamespaceIndex, TreeKind::Types, parent, flags)
{
}

DialogBrowseNodeItalicAbstract::DialogBrowseNodeItalicAbstract(RoDidiNode* root, quint16 maxNamespaceIndex,
                                                               TreeKind kind, QWidget* parent,
                                                               Qt::WindowFlags flags)
    : DialogBrowseNode(root, maxNamespaceIndex, kind, parent, flags)
{
}

// Any answer but Ok, such as closing the question, counts as no and leaves the picker open.
bool DialogBrowseNodeItalicAbstract::confirmAbstractType()
{
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = tr("Abstract Type selected");
    question.text = tr("Do you want to select an abstract type");
    question.buttons = AskButton::Ok | AskButton::No;
    return askUser(question).button == AskButton::Ok;
}

void DialogBrowseNodeItalicAbstract::sltSetTypeOk()
{
    RoDidiNode* node = choosableCurrentNode();
    if (!node)
        return;
    // The question runs an event loop: the row is tested again after it.
    if (node->isAbstract() && (!confirmAbstractType() || !isCurrentChoosable()))
        return;
    chooseCurrent();
}

// --- DialogBrowseNodeNonAbstract ---------------------------------------------------

DialogBrowseNodeNonAbstract::DialogBrowseNodeNonAbstract(RoDidiNode* root, quint16 maxNamespaceIndex,
                                                         QWidget* parent, Qt::WindowFlags flags)
    : DialogBrowseNodeItalicAbstract(root, maxNamespaceIndex, TreeKind::NonAbstract, parent, flags)
{
}

void DialogBrowseNodeNonAbstract::sltSetTypeOk()
{
    // Abstract types cannot be selected in this tree, so the base test says
    // all; no question is asked.
    DialogBrowseNode::sltSetTypeOk();
}
