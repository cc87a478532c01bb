/*
 * Lends one long-lived tree of possible parents to whichever parent picker is open. The
 * constructor derives the root from the node to place, or from the future parent when there is no
 * node yet, then retargets the kept tree if it fits or builds it again. The destructor gives the
 * view back. The OK button and accept() ask the same question, choosableCurrentNode(), so they
 * cannot disagree. The static functions work on the shared tree whether or not a picker is open.
 */
#include "dialogs/dialogbrowseparent.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "dialogs/pickerframe.h"
#include "dialogs/treechoice.h"
#include "views/uainformationmodelparent.h"

#include <QPushButton>
#include <QSet>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The tree every parent picker shows; it belongs to this state, not to a
// picker, and has no parent between pickers.
struct SharedParentTree
{
    // Owned by this state and deleted in clearModelCache(); being a raw pointer, it does not turn
    // null by itself.
    RoDidiNode* invisibleRoot = nullptr;
    QPointer<UaInformationModelParent> model;
    QPointer<QTreeView> view;
    // The root the model was built for.
    QPointer<RoDidiNode> root;
};

// Made at first use. Overwriting the state deletes nothing, so its objects have to be deleted
// beforehand.
SharedParentTree& shared()
{
    static SharedParentTree state;
    return state;
}

// The reference types that can make a parent, looked up once and then tested by hash. It is a
// snapshot: a type added later is not seen, so make one per query and do not keep it.
struct ParentLinkTypes
{
    QSet<UaNodeId> hasChild;
    QSet<UaNodeId> organizes;

    ParentLinkTypes()
    {
        for (const UaNodeId& id : RoDidiNode::subtypeIds(StandardIds::hasChild(), true))
            hasChild.insert(id);
        for (const UaNodeId& id : RoDidiNode::subtypeIds(StandardIds::organizes(), true))
            organizes.insert(id);
    }

    // HasChild types win over Organizes. If folder A organizes N and object B has N as a
    // component, B's reference is a parent link and A's is not; without B's reference, A's would
    // be one.
    bool isParentLink(const UaReference* reference) const
    {
        const UaNodeId& type = reference->referenceTypeId();
        if (hasChild.contains(type))
            return true;
        if (!organizes.contains(type))
            return false;
        // With the target gone there are no references to search for a rival, so the Organizes
        // link counts.
        const RoDidiNode* target = reference->target().data();
        if (!target)
            return true;
        for (const QPointer<UaReference>& entry : target->references()) {
            const UaReference* other = entry.data();
            // A node lists references in both directions; only those pointing at the target matter
            // here.
            if (other && other->target().data() == target && hasChild.contains(other->referenceTypeId()))
                return false;
        }
        return true;
    }
};

// The loop does not stop at the first hit: with several parent links the last one in the list
// whose source still exists wins. Null without any.
RoDidiNode* currentParentOf(RoDidiNode* node)
{
    const ParentLinkTypes types;
    RoDidiNode* parent = nullptr;
    for (const QPointer<UaReference>& entry : node->references()) {
        const UaReference* reference = entry.data();
        if (!reference || reference->target().data() != node || !types.isParentLink(reference))
            continue;
        if (RoDidiNode* source = reference->source().data())
            parent = source;
    }
    return parent;
}

} // namespace

DialogBrowseParent::DialogBrowseParent(RoDidiNode* node, RoDidiNode* parentNode, const UaNodeId& referenceTypeId,
                                       QWidget* parent)
    : NodePickerDialog(parent), m_parentNode(guardOf(parentNode)), m_node(guardOf(node)),
      m_referenceTypeId(referenceTypeId)
{
    if (!parentNode && node)
        m_parentNode = guardOf(currentParentOf(node));

    // For a node not made yet, the future parent supplies the class, the root and the namespace.
    RoDidiNode* subject = node ? node : parentNode;
    QList<UaNodeId> allowedParents;
    RoDidiNode* root = subject ? rootFor(subject, &allowedParents) : nullptr;
    const quint16 namespaceIndex = subject ? subject->nodeId().namespaceIndex() : 0;

    SharedParentTree& state = shared();
    // The kept tree fits only if it has the same root, is still alive and is not inside another
    // picker. Without a root it never fits and is built anew.
    const bool reusable = root && state.root.data() == root && state.model && state.view
        && !state.view->parentWidget();
    if (reusable) {
        // These four differ from picker to picker. The allowed parents are set even when empty, or
        // the previous picker's list would go on applying.
        state.model->setNamespaceIndex(namespaceIndex);
        state.model->setNode(subject);
        state.model->setReferenceType(referenceTypeId);
        state.model->setAllowedParents(allowedParents);
    } else {
        clearModelCache();
        state.invisibleRoot = new RoDidiNode();
        // Only the node above the root holds this reference.
        if (root)
            state.invisibleRoot->addReference(new UaReference(state.invisibleRoot, root, StandardIds::organizes()));
        state.model = new UaInformationModelParent(state.invisibleRoot, subject, referenceTypeId, namespaceIndex);
        state.model->setAllowedParents(allowedParents);
        state.view = new QTreeView;
        state.view->setModel(state.model.data());
        state.root = guardOf(root);
    }

    QTreeView* view = state.view.data();
    // view() and the reuse test above recognise a lent view by its parent widget, so the frame has
    // to place it inside this dialog.
    const PickerFrame frame = makePickerFrame(this, tr("Browse parent"), view);
    m_okButton = frame.ok;
    m_cancelButton = frame.cancel;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(view, &QTreeView::clicked, this, &DialogBrowseParent::sltCurrentChanged);
    // Keys move the current row as well as clicks do.
    watchCurrentRow(view, this, [this] { updateOkButton(); });
    connect(m_okButton, &QPushButton::clicked, this, &DialogBrowseParent::accept);
    // A kept tree can arrive with a current row, which must be judged for the new subject.
    updateOkButton();
}

DialogBrowseParent::~DialogBrowseParent()
{
    // Must happen here: the base class destructor deletes child widgets, and the kept view would
    // go with them.
    releaseKeptView(shared().view.data(), this);
}

QTreeView* DialogBrowseParent::view() const
{
    // Null once the tree was cleared or moved to another picker, so this dialog never acts on a
    // view it does not hold.
    QTreeView* view = shared().view.data();
    return view && view->parentWidget() == this ? view : nullptr;
}

UaInformationModelParent* DialogBrowseParent::model() const
{
    return view() ? shared().model.data() : nullptr;
}

RoDidiNode* DialogBrowseParent::choosableCurrentNode() const
{
    // The leading :: reaches the free function, which the member of the same name hides. The node
    // itself and its descendants are refused on top, since either would close a loop. With no node
    // to place, both extra tests let the candidate pass.
    RoDidiNode* candidate = ::choosableCurrentNode(view());
    if (!candidate || candidate == m_node.data() || isAncestor(m_node.data(), candidate))
        return nullptr;
    return candidate;
}

bool DialogBrowseParent::isCurrentChoosable() const
{
    return choosableCurrentNode() != nullptr;
}

void DialogBrowseParent::updateOkButton()
{
    m_okButton->setEnabled(isCurrentChoosable());
}

void DialogBrowseParent::sltCurrentChanged(QModelIndex)
{
    updateOkButton();
}

void DialogBrowseParent::accept()
{
    // Tested again because accept() can be called without the button. A refused or cancelled
    // picker leaves the earlier parent in place.
    RoDidiNode* chosen = choosableCurrentNode();
    if (!chosen)
        return;
    m_parentNode = guardOf(chosen);
    QDialog::accept();
}

bool DialogBrowseParent::isParentLink(const UaReference* reference)
{
    // Gathers both type sets on each call; a loop does better with one ParentLinkTypes of its own,
    // as in currentParentOf().
    return reference && ParentLinkTypes().isParentLink(reference);
}

bool DialogBrowseParent::isAncestor(const RoDidiNode* nodeToPlace, RoDidiNode* candidate)
{
    if (!nodeToPlace || !candidate)
        return false;
    // Walks upwards from the candidate. For A above B above C, with A to place and C as candidate,
    // C leads to B and B to A, giving true. The candidate counts as visited from the start, so a
    // candidate equal to the node to place gives false; callers compare that case themselves.
    VisitedNodes visited{candidate};
    QList<RoDidiNode*> work{candidate};
    while (!work.isEmpty()) {
        RoDidiNode* node = work.takeLast();
        for (const QPointer<UaReference>& entry : node->references()) {
            const UaReference* reference = entry.data();
            if (!reference || reference->target().data() != node || !reference->isChildReference())
                continue;
            RoDidiNode* source = reference->source().data();
            if (!source || visited.contains(source))
                continue;
            if (source == nodeToPlace)
                return true;
            // Marked when queued, not when taken out, so a node reached along two paths is queued
            // once and loops end.
            visited.insert(source);
            work.append(source);
        }
    }
    return false;
}

RoDidiNode* DialogBrowseParent::rootFor(RoDidiNode* subject, QList<UaNodeId>* allowedParents)
{
    if (allowedParents)
        allowedParents->clear();
    // 0 stands for no root and gives null at the end, as does a root that is not registered.
    quint32 root = 0;
    switch (subject->nodeClass()) {
    case RoDidiNode::Object:
    case RoDidiNode::Method:
        root = isInstanceDeclaration(subject) ? StandardNodeIds::BaseObjectType : StandardNodeIds::ObjectsFolder;
        break;
    case RoDidiNode::Variable:
        // Both object types and variable types can declare variables, and the Types folder spans
        // the two.
        root = isInstanceDeclaration(subject) ? StandardNodeIds::TypesFolder : StandardNodeIds::ObjectsFolder;
        break;
    case RoDidiNode::ObjectType:
        root = StandardNodeIds::BaseObjectType;
        break;
    case RoDidiNode::VariableType:
        root = StandardNodeIds::BaseDataVariableType;
        break;
    case RoDidiNode::ReferenceType:
        root = StandardNodeIds::References;
        break;
    case RoDidiNode::DataType: {
        const UaDataType* type = asDataType(subject);
        if (!type)
            break;
        if (type->isEnumeration()) {
            root = StandardNodeIds::Enumeration;
        } else if (type->isStructure()) {
            root = StandardNodeIds::Structure;
        } else if (type->isOptionSet()) {
            // The allowed parents lie in different branches, the unsigned integers below Number
            // and OptionSet below Structure, so the tree starts above both and the list narrows
            // the choice.
            root = StandardNodeIds::BaseDataType;
            if (allowedParents) {
                for (quint32 id : {StandardNodeIds::Byte, StandardNodeIds::UInt16, StandardNodeIds::UInt32,
                                   StandardNodeIds::UInt64, StandardNodeIds::OptionSet})
                    allowedParents->append(ns0(id));
            }
        }
        break;
    }
    default:
        break;
    }
    return root ? findNode(ns0(root)) : nullptr;
}

void DialogBrowseParent::clearModelCache()
{
    SharedParentTree& state = shared();
    // The view goes before its model, and the model before the node it was built on. The reset
    // then drops the dangling invisibleRoot.
    delete state.view.data();
    delete state.model.data();
    delete state.invisibleRoot;
    state = SharedParentTree();
}

void DialogBrowseParent::rebuildModel()
{
    if (UaInformationModelParent* model = shared().model.data())
        model->rebuild();
}

void DialogBrowseParent::updateNode(RoDidiNode* node)
{
    UaInformationModelParent* model = shared().model.data();
    if (model && node)
        model->updateNode(node->nodeId());
}
