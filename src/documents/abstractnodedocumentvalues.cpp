/*
 * Slots that carry one edited field over to the fields depending on it, all through the shared
 * m_form. Changes of type definition, reference type and DataType end in updateNamespaceBounds,
 * after the fields themselves are set. A namespace change also walks the child rows. The
 * dimensions field is connected to its slots only while the ValueRank is positive, so
 * sltValueRankChanged decides whether editing it has an effect here.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/declarationlookups.h"
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnode.h"
#include "project/modellocking.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QTreeView>

// How the form keeps itself consistent while the user edits: a new
// namespace reaches the names, the NodeId and the child rows; a new
// TypeDefinition the reference from the parent, the children page and the
// DataType; Value, ValueRank and ArrayDimensions follow each other.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// A dimension of 0 leaves the length open: {0, 0} sets no limit at all, {0, 3} does. An empty list
// gives true as well.
bool allZero(const QList<quint32>& dimensions)
{
    for (quint32 d : dimensions) {
        if (d != 0)
            return false;
    }
    return true;
}

} // namespace

// Passes the namespace to the fields first and then to the child rows. The modified flag is set at
// the top, so a document that returns before the rows still counts as edited.
void AbstractNodeDocument::sltNamespaceChanged(quint16 ns)
{
    NodeDocumentForm& f = m_form;
    m_modified = true;
    // The bounds go first, so that the BrowseName finds the new index in range when it is set
    // below.
    f.browseName->setMaximumNamespaceIndex(ns);
    f.reference->setMaximumNamespaceIndex(ns);
    f.value->setMaximumNamespaceIndex(ns);
    const int nodeClass = f.nodeClass->nodeClass();
    RoDidiNode* node = m_node.data();
    switch (nodeClass) {
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
    case RoDidiNode::ReferenceType:
    case RoDidiNode::DataType:
        f.browseName->setNamespaceIndex(ns);
        break;
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
    case RoDidiNode::Method:
        // An instance must carry the BrowseName of its declaration, namespace included, so only a
        // new node or one without a declaration follows the change.
        if (!node || !node->hasInstanceDeclaration())
            f.browseName->setNamespaceIndex(ns);
        break;
    default:
        break;
    }
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType)
        f.dataType->setMaximumNamespaceIndex(ns);
    // The identifier may already be taken in the namespace now chosen; it is then cleared instead
    // of naming an existing node.
    if (findNode(f.nodeId->nodeId(namespaceIndex())))
        f.nodeId->clear();
    if (!m_childModel || nodeClass == RoDidiNode::DataType)
        return;
    sltModified();
    m_childModel->setModified(true);
    ModelLocking* locking = ModelLocking::instance();
    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        if (!row || locking->isLocked(row->namespaceIndex()))
            continue;
        // Override rows and rows with an instance declaration keep the BrowseName namespace that
        // ties them to the declaration. The namespace of the row itself moves in either case.
        const RoDidiNode* rowNode = row->node().data();
        if (!m_overrideRows.contains(row) && !(rowNode && rowNode->hasInstanceDeclaration()))
            row->setBrowseNameNamespace(ns);
        row->setNamespaceIndex(ns);
    }
}

// A property has no children and hangs on HasProperty, so PropertyType closes the children view
// and sets that reference. An unknown type, for which findNode gives null, leaves the plain page
// title and the DataType as they are.
void AbstractNodeDocument::sltTypeDefinitionChanged(const UaNodeId& typeDefinition)
{
    NodeDocumentForm& f = m_form;
    if (typeDefinition == ns0(StandardNodeIds::PropertyType)) {
        f.childrenView->setEnabled(false);
        f.reference->setNodeId(ns0(StandardNodeIds::HasProperty));
    } else {
        f.childrenView->setEnabled(true);
        // Only HasProperty is replaced, so another reference type the user has chosen stays. It
        // becomes Organizes if the parent's type definition is exactly FolderType, and
        // HasComponent otherwise, also without a parent.
        if (f.reference->nodeId() == ns0(StandardNodeIds::HasProperty)) {
            const RoDidiNode* parent = m_parentNode.data();
            const bool folder = parent && parent->typeDefinitionId() == ns0(StandardNodeIds::FolderType);
            f.reference->setNodeId(ns0(folder ? StandardNodeIds::Organizes : StandardNodeIds::HasComponent));
        }
    }
    if (m_childModel)
        m_childModel->setModified(true);
    const RoDidiNode* type = findNode(typeDefinition);
    const bool folder = type && type->isSubtypeOf(ns0(StandardNodeIds::FolderType), true);
    f.toolBox->setItemText(3, folder ? tr("Children / Organized Instances") : tr("Children"));

    const int nodeClass = f.nodeClass->nodeClass();
    if (nodeClass == RoDidiNode::Variable) {
        m_variableTypeDefinition = typeDefinition;
        if (type && type->nodeClass() == RoDidiNode::VariableType) {
            RoDidiNode* typeDataType = findNode(type->dataType());
            RoDidiNode* node = m_node.data();
            // For a node with a model parent this branch moves only the root of the DataType
            // chooser. A new or parentless node also takes over the type's DataType and rank in
            // the branch below.
            if (node && node->hasModelParent()) {
                // The chooser offers what the declaration (or the inherited
                // one) still allows.
                RoDidiNode* root = typeDataType;
                RoDidiNode* declaration = node->instanceDeclaration().data();
                RoDidiNode* declaredDataType = declaration ? findNode(declaration->dataType()) : nullptr;
                if (isInstanceDeclaration(node) && declaredDataType) {
                    // The declaration wins only where it is narrower: with Number on the type and
                    // Double on the declaration, the root is Double. An equal or unrelated
                    // DataType leaves the type's.
                    if (typeDataType && declaredDataType != typeDataType
                        && declaredDataType->isSubtypeOf(typeDataType->nodeId(), false))
                        root = declaredDataType;
                } else {
                    const QPointer<RoDidiNode> parent = node->modelParent();
                    if (parent
                        && (parent->nodeClass() == RoDidiNode::ObjectType
                            || parent->nodeClass() == RoDidiNode::VariableType)) {
                        // Without a declared DataType to go by, the declaration that the parent
                        // type inherits under the same BrowseName decides, and its DataType is
                        // taken without a subtype test.
                        const QPointer<RoDidiNode> inherited = inheritedDeclaration(parent, node->browseName(), {});
                        if (RoDidiNode* inheritedDataType = inherited ? findNode(inherited->dataType()) : nullptr)
                            root = inheritedDataType;
                    }
                }
                if (root)
                    f.dataType->setRootNode(root);
            } else if (typeDataType) {
                f.dataType->setRootNode(typeDataType);
                setValueDataType(typeDataType->nodeId());
                const int rank = type->valueRank();
                // Only a definite rank is taken over, -1 for a scalar or a number of dimensions
                // such as 2. The ranks 0, -2 and -3 allow several shapes, so the chosen one stays.
                if (rank == -1 || rank > 0)
                    f.valueRank->setValueRank(rank);
            }
        }
    } else if (nodeClass == RoDidiNode::Object) {
        m_objectTypeDefinition = typeDefinition;
    }
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable)
        updateNamespaceBounds();
}

void AbstractNodeDocument::sltReferenceTypeChanged(const UaNodeId&)
{
    updateNamespaceBounds();
}

void AbstractNodeDocument::sltDataTypeChanged(const UaNodeId& dataType)
{
    setValueDataType(dataType);
    const int nodeClass = m_form.nodeClass->nodeClass();
    if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType)
        updateNamespaceBounds();
}

// Declared dimensions give way to the value's lengths only when dimensionsAtLeast finds them too
// small. Empty or all-zero dimensions set no limit and stay: {0} remains {0} for a value of five
// elements.
void AbstractNodeDocument::sltValueChanged()
{
    NodeDocumentForm& f = m_form;
    const QList<quint32> declared = f.arrayDimensions->arrayDimensions();
    const QList<quint32> lengths = f.value->arrayDimensions();
    if (!declared.isEmpty() && !allZero(declared) && declared != lengths && !dimensionsAtLeast(declared, lengths))
        f.arrayDimensions->setArrayDimensions(lengths);
    if (!lengths.isEmpty())
        f.arrayDimensions->setValueDimensions(lengths);
}

// Keeps one dimension per rank: with rank 2, {3} becomes {3, 0} and {3, 4, 5} becomes {3, 4}. A
// rank of 0 or below clears the list.
void AbstractNodeDocument::sltValueRankChanged()
{
    NodeDocumentForm& f = m_form;
    const int rank = f.valueRank->valueRank();
    f.value->setValueRank(rank);
    if (rank > 0) {
        QList<quint32> dimensions = f.arrayDimensions->arrayDimensions();
        while (dimensions.size() > rank)
            dimensions.removeLast();
        while (dimensions.size() < rank)
            dimensions.append(0);
        // Set before the connects, so that on the first positive rank the padding does not reach
        // the two slots through them.
        f.arrayDimensions->setArrayDimensions(dimensions);
        // Unique: a second positive rank must not connect them twice.
        connect(f.arrayDimensions, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged, this,
                &AbstractNodeDocument::sltModified, Qt::UniqueConnection);
        connect(f.arrayDimensions, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged, this,
                &AbstractNodeDocument::sltArrayDimenstionChanged, Qt::UniqueConnection);
    } else {
        // Disconnected before the list is cleared, so that clearing it does not arrive as a user
        // edit.
        disconnect(f.arrayDimensions, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged, this,
                   &AbstractNodeDocument::sltModified);
        disconnect(f.arrayDimensions, &DialogWidgetArrayDimensions::sigArrayDimensionsChanged, this,
                   &AbstractNodeDocument::sltArrayDimenstionChanged);
        f.arrayDimensions->setArrayDimensions({});
    }
}
