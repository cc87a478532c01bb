/*
 * Extends the chooser to types below either of two roots by overriding the fill, the save, the
 * tree test and the picker request. Both roots together decide the settings keys and the defaults,
 * so the old list is saved before either root is replaced.
 */
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"

// The base is built without a root, since its own fill could not reach the override here. Its
// index signal is already connected, which is why replaceRoots() fills with m_filling set.
DialogWidgetTypeDoubleRoot::DialogWidgetTypeDoubleRoot(RoDidiNode* root, RoDidiNode* secondRoot, QWidget* parent)
    : DialogWidgetType(parent)
{
    replaceRoots(root, secondRoot);
}

DialogWidgetTypeDoubleRoot::~DialogWidgetTypeDoubleRoot()
{
    // Saves while m_secondRoot still exists, as the settings keys are made from both roots.
    DialogWidgetTypeDoubleRoot::saveRecentTypes();
}

void DialogWidgetTypeDoubleRoot::replaceRoots(RoDidiNode* root, RoDidiNode* secondRoot)
{
    setRoot(root);
    m_secondRoot = guardOf(secondRoot);
    const bool filling = m_filling;
    m_filling = true;
    fillTypes();
    m_filling = filling;
}

void DialogWidgetTypeDoubleRoot::setRootNodes(RoDidiNode* root, RoDidiNode* secondRoot)
{
    saveRecentTypes();
    replaceRoots(root, secondRoot);
}

// Choosing a single root drops the second one, so types below that one no longer belong to the
// tree.
void DialogWidgetTypeDoubleRoot::setRootNode(RoDidiNode* root)
{
    setRootNodes(root, nullptr);
}

DialogWidgetType::RootKeys DialogWidgetTypeDoubleRoot::doubleRootKeys() const
{
    RootKeys keys;
    RoDidiNode* root = rootNode();
    RoDidiNode* second = secondRootNode();
    // The display names are joined: roots shown as Alpha and Beta give the group AlphaBeta with
    // the keys AlphaBetaList and AlphaBetaIndex.
    keys.group = root ? root->displayName().text() : QString();
    if (second)
        keys.group += second->displayName().text();
    keys.listKey = keys.group + QStringLiteral("List");
    keys.indexKey = keys.group + QStringLiteral("Index");
    keys.addText = addTextForOtherRoots();
    if (root && !root->isAbstract()) {
        if (root->nodeId() == UaNodeId(StandardNodeIds::BaseDataType, 0) && !second)
            keys.defaults = {UaNodeId(StandardNodeIds::Double, 0), UaNodeId(StandardNodeIds::UInt32, 0),
                             UaNodeId(StandardNodeIds::String, 0), UaNodeId(StandardNodeIds::Boolean, 0)};
        else if (root->nodeId() == UaNodeId(StandardNodeIds::BaseObjectType, 0) && !second)
            keys.defaults = {UaNodeId(StandardNodeIds::BaseObjectType, 0), UaNodeId(StandardNodeIds::FolderType, 0),
                             UaNodeId(StandardNodeIds::StateType, 0), UaNodeId(StandardNodeIds::BaseEventType, 0)};
        else
            keys.defaults = {root->nodeId()};
    }
    // An abstract root is left out of the defaults as long as another type remains: an abstract
    // first and a concrete second root give the second alone. If both are abstract, the first is
    // offered after all.
    if (second && !second->isAbstract())
        keys.defaults.append(second->nodeId());
    if (keys.defaults.isEmpty() && root)
        keys.defaults.append(root->nodeId());
    return keys;
}

void DialogWidgetTypeDoubleRoot::fillTypes()
{
    resetForFill();
    RoDidiNode* root = rootNode();
    const RootKeys keys = doubleRootKeys();
    setAddText(keys.addText);
    if (!root) {
        showRecentTypes();
        return;
    }
    readStoredTypes(keys);
    createCompleter(root, secondRootNode());
}

void DialogWidgetTypeDoubleRoot::saveRecentTypes()
{
    if (rootNode())
        storeRecentTypes(doubleRootKeys());
}

// A missing second root matches nothing, so the first tree alone decides then.
bool DialogWidgetTypeDoubleRoot::isInTypeTree(const UaNodeId& id) const
{
    RoDidiNode* node = findNode(id);
    return inTypeTreeOf(rootNode(), node) || inTypeTreeOf(secondRootNode(), node);
}

NodePickerRequest DialogWidgetTypeDoubleRoot::pickerRequest()
{
    NodePickerRequest request = DialogWidgetType::pickerRequest();
    request.kind = NodePickerKind::DoubleRoot;
    request.secondRoot = secondRootNode();
    return request;
}

DialogWidgetTypeDoubleItalic::DialogWidgetTypeDoubleItalic(RoDidiNode* root, RoDidiNode* secondRoot,
                                                           QWidget* parent)
    : DialogWidgetTypeDoubleRoot(root, secondRoot, parent)
{
}

// The request already carries both roots and the namespace limit; only the kind of picker differs.
NodePickerRequest DialogWidgetTypeDoubleItalic::pickerRequest()
{
    NodePickerRequest request = DialogWidgetTypeDoubleRoot::pickerRequest();
    request.kind = NodePickerKind::DoubleItalic;
    return request;
}
