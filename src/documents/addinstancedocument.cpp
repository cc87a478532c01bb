/*
 * Drives the form that adds an Object or Variable below a parent node. The constructor fills in
 * defaults through setupForm; after that the form fields and the child table m_childModel hold the
 * whole input. accept() runs validate(), then create(), which builds the node, links it to its
 * parent and type, makes the children from the table rows and marks the changed namespaces. The
 * signals go out only when a node was made, instanceAdded before ok.
 */
#include "documents/addinstancedocument.h"

#include "core/model/declarationreferences.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "documents/referencesmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

AddInstanceDocument::AddInstanceDocument(RoDidiNode* parent, QWidget* parentWidget)
    : AbstractInstanceDocument(parentWidget)
{
    m_objectTypeDefinition = ns0(StandardNodeIds::BaseObjectType);
    m_variableTypeDefinition = ns0(StandardNodeIds::BaseDataVariableType);
    setupForm(parent);
    m_form.nodeClass->setEnabled(true);
}

void AddInstanceDocument::setupForm(RoDidiNode* parent)
{
    NodeDocumentForm& f = m_form;
    setParentNode(parent);
    setTypePageTitle(tr("Instance"));
    selectDefaultNamespace();
    updateNamespaceBounds();
    // Read only after the default namespace is selected and its bounds updated, because this index
    // caps both type fields and is handed to the child model.
    const quint16 ns = namespaceIndex();
    f.typeDefinition->setMaximumNamespaceIndex(ns);
    f.dataType->setMaximumNamespaceIndex(ns);
    // Without a parent the form behaves as if it were opened below an Object. A parent of any
    // class but Object leaves Variable as the sole choice, linked by HasComponent and typed by
    // BaseDataVariableType.
    const int parentClass = parent ? parent->nodeClass() : RoDidiNode::Object;
    setChildModel(new NodeDocumentModelInstance(parentClass, ns, ns, this));

    const bool underObject = parentClass == RoDidiNode::Object;
    const RoDidiNode::NodeClass nodeClass = underObject ? RoDidiNode::Object : RoDidiNode::Variable;
    f.nodeClass->setAllowedNodeClasses(underObject ? RoDidiNode::Object | RoDidiNode::Variable : RoDidiNode::Variable);
    f.nodeClass->setNodeClass(nodeClass);
    // Called directly because the signal is connected further down. The unique connection keeps
    // the slot from being attached twice if setup runs again.
    sltNodeClassChanged(nodeClass);
    f.reference->setNodeId(ns0(underObject ? StandardNodeIds::Organizes : StandardNodeIds::HasComponent));

    const UaNodeId type = ns0(underObject ? StandardNodeIds::BaseObjectType : StandardNodeIds::BaseDataVariableType);
    f.typeDefinition->setNodeId(type);
    sltTypeDefinitionChanged(type);
    connect(f.nodeClass, &DialogWidgetNodeClass::nodeClassChanged, this, &AddInstanceDocument::sltNodeClassChanged,
            Qt::UniqueConnection);

    for (QWidget* widget : std::initializer_list<QWidget*>{f.modellingRuleLabel, f.modellingRule, f.isAbstractLabel,
                                                           f.isAbstract, f.overrideButton, f.addSubtype})
        widget->hide();
    // Cleared last, so the defaults filled in above do not count as edits by the user.
    m_childModel->setModified(false);
    setModified(false);
}

bool AddInstanceDocument::validate()
{
    // An edit still open in a field or cell has to be stored first, or the checks below would
    // judge old values.
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkValues() || !checkNames() || !checkAbstractTypes())
        return false;
    return checkNodeIdUnused(nodeIdFromFields(m_form.nodeClass->nodeClass(), namespaceIndex()));
}

RoDidiNode* AddInstanceDocument::create()
{
    NodeDocumentForm& f = m_form;
    const int nodeClass = f.nodeClass->nodeClass();
    // Derived by the same calls as in validate(), and checked again because create() is public and
    // can be called without it.
    const UaNodeId id = nodeIdFromFields(nodeClass, namespaceIndex());
    if (!checkNodeIdUnused(id))
        return nullptr;
    RoDidiNode* node = createNode(nodeClass, id);
    if (!node)
        return nullptr;
    applyAttributes(node);
    const quint16 ns = node->nodeId().namespaceIndex();
    QList<quint16> touched{ns};

    if (RoDidiNode* parent = m_parentNode.data()) {
        // One reference object is registered at both ends, so the link can be followed from the
        // parent and from the new node.
        auto* reference = new UaReference(parent, node, f.reference->nodeId());
        parent->addReference(reference);
        node->addReference(reference);
        // The parent's namespace is marked too only when its index is higher. A node in namespace
        // 2 below a parent in 3 marks both; below a parent in 0 it marks just 2.
        if (ns < parent->nodeId().namespaceIndex())
            appendNamespaceIndex(touched, parent->nodeId().namespaceIndex());
    }
    if (RoDidiNode* type = findNode(f.typeDefinition->nodeId()))
        addReferenceChecked(node, type, ns0(StandardNodeIds::HasTypeDefinition));

    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        // Rows without a node class or a display name are blank or cleared and produce no child.
        if (!row || row->nodeClass() == 0 || row->displayName().text().isEmpty())
            continue;
        // A row that stems from a source row is made as a copy of it; the others are built from
        // the row alone.
        RoDidiNode* created = row->hasSourceRow() ? createChildAsCopy(node, row, row->sourceRow().data(), false)
                                                  : createChild(node, row, false);
        if (!created)
            continue;
        appendNamespaceIndex(touched, created->nodeId().namespaceIndex());
        if (!created->hasModelParent())
            propagateInstanceDeclaration(created);
    }
    // A child whose row was cleared was not made, nor what was chosen below it.
    createDeeperOptionalChildren(node);

    // Runs after the children exist and may add to the touched namespaces, so the list is handed
    // to ModifiedNamespaces only afterwards.
    applyReferencesTableTo(node, touched);
    propagateInstanceDeclaration(node);

    clearModified();
    ModifiedNamespaces::instance()->setModified(touched);
    return node;
}

void AddInstanceDocument::accept()
{
    if (!validate())
        return;
    // Fetched before create(), so the signal names the parent the document had when OK was
    // pressed.
    RoDidiNode* parent = m_parentNode.data();
    if (RoDidiNode* node = create()) {
        emit instanceAdded(parent, node);
        emit ok();
    }
}
