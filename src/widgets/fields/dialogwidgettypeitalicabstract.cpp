/*
 * Sets up type choosers whose picker marks abstract types or refuses them. Each class takes its
 * base's picker request and changes only the kind, so the other settings of the request carry
 * over. Filling sends one particular root down its own path, and restoring sorts the stored ids so
 * that hidden abstract types come last.
 */
#include "widgets/fields/dialogwidgettypeitalicabstract.h"

#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"

DialogWidgetTypeItalicAbstract::DialogWidgetTypeItalicAbstract(RoDidiNode* root, QWidget* parent)
    : DialogWidgetType(root, parent)
{
    // A virtual call in the base constructor cannot reach this override, so the fill runs here.
    // The flag gets its former value back, not plain false.
    const bool filling = m_filling;
    m_filling = true;
    fillTypes();
    m_filling = filling;
}

void DialogWidgetTypeItalicAbstract::fillTypes()
{
    RoDidiNode* root = rootNode();
    // HasComponent has no list of its own here.
    if (root && root->nodeId().numericIdentifier() == StandardNodeIds::HasComponent)
        fillForOtherRoot(root);
    else
        DialogWidgetType::fillTypes();
}

void DialogWidgetTypeItalicAbstract::restoreRecentTypes(const QVariant& stored)
{
    m_recentTypes.clear();
    QList<UaNodeId> abstractTypes;
    for (const QString& text : storedTexts(stored)) {
        const UaNodeId id = UaNodeId::fromString(text);
        // The unchecked findNode(id) below relies on canRestore() refusing ids without a node.
        // Looking in both lists drops duplicates of either sort.
        if (!canRestore(id) || m_recentTypes.contains(id) || abstractTypes.contains(id))
            continue;
        if (findNode(id)->isAbstract())
            abstractTypes.append(id);
        else
            m_recentTypes.append(id);
    }
    // Stored A (abstract), B, C becomes B, C, A, with A hidden.
    for (const UaNodeId& id : std::as_const(abstractTypes)) {
        m_recentTypes.append(id);
        m_hiddenTypes.insert(id);
    }
    showRecentTypes();
}

NodePickerRequest DialogWidgetTypeItalicAbstract::pickerRequest()
{
    NodePickerRequest request = DialogWidgetType::pickerRequest();
    request.kind = NodePickerKind::ItalicAbstract;
    return request;
}

DialogWidgetTypeNonAbstract::DialogWidgetTypeNonAbstract(RoDidiNode* root, QWidget* parent)
    : DialogWidgetTypeItalicAbstract(root, parent)
{
}

NodePickerRequest DialogWidgetTypeNonAbstract::pickerRequest()
{
    NodePickerRequest request = DialogWidgetTypeItalicAbstract::pickerRequest();
    request.kind = NodePickerKind::NonAbstract;
    return request;
}
