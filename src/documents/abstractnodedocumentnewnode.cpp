#include "documents/abstractnodedocument.h"

#include "core/model/hierarchyqueries.h"
#include "views/abstractnodedocumentmodel.h"

void AbstractNodeDocument::applyReferencesTableTo(RoDidiNode* node, QList<quint16>& modifiedNamespaces)
{
    if (!node || !m_referencesModel)
        return;
    // An Add document edits no node: the new one is the document's node for
    // this step only, and no reference was loaded.
    const QPointer<RoDidiNode> edited = m_node;
    m_node = guardOf(node);
    m_loadedReferences.clear();
    m_referencesModel->setModified(true);
    applyReferencesTable(modifiedNamespaces);
    m_node = edited;
}

void AbstractNodeDocument::createDeeperOptionalChildren(RoDidiNode* node)
{
    for (auto it = m_optionalSelection.cbegin(); it != m_optionalSelection.cend(); ++it) {
        const QList<UaQualifiedName>& path = it.key();
        if (path.size() < 2 || !it.value())
            continue;
        if (RoDidiNode* below = findModelChildByPath(node, path.mid(0, path.size() - 1)))
            addDeclarationInstance(guardOf(below), it.value());
    }
}
