#include "probedocument.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QCheckBox>
#include <QLineEdit>

ProbeDocument::ProbeDocument(Mode mode, int nodeClass, RoDidiNode* node, QWidget* parent)
    : AbstractNodeDocument(parent), m_mode(mode), m_nodeClass(nodeClass)
{
    if (mode == Modify) {
        m_node = guardOf(node);
        loadFromNode();
        return;
    }
    setParentNode(node);
    selectDefaultNamespace();
    sltNodeClassChanged(RoDidiNode::NodeClass(nodeClass));
    installChildTable();
    setModified(false);
}

NodeDocumentModel* ProbeDocument::children() const
{
    return qobject_cast<NodeDocumentModel*>(childModel());
}

void ProbeDocument::installChildTable()
{
    const quint16 ns = namespaceIndex();
    NodeDocumentModel* model = nullptr;
    if (m_mode == Modify && m_node) {
        // The existing children, then the trailing row.
        model = new NodeDocumentModel(ns, this);
        for (const QPointer<UaReference>& reference : m_node->references()) {
            if (reference && referenceFilter(m_node.data(), reference.data()) == 0)
                model->appendNodeRow(reference->target().data(), false);
        }
        if (m_nodeClass == RoDidiNode::Object || m_nodeClass == RoDidiNode::ObjectType)
            model->root()->appendChild(new ModelNode(m_nodeClass, ns, false));
        model->setParentNode(m_node.data());
    } else {
        model = new NodeDocumentModel(m_nodeClass, ns, ns, this);
        model->setParentNode(m_parentNode.data());
    }
    setChildModel(model);
    model->setModified(false);
}

void ProbeDocument::loadFromNode()
{
    ++m_loads;
    RoDidiNode* node = m_node.data();
    if (m_mode != Modify || !node)
        return;
    disconnectFieldSignals();
    NodeDocumentForm& f = m_form;
    sltNodeClassChanged(node->nodeClass());
    f.namespaceField->setNamespaceIndex(node->nodeId().namespaceIndex());
    f.nodeId->setNodeId(node->nodeId());
    f.name->setText(node->symbolicName());
    f.displayName->setLocalizedText(node->displayName());
    f.browseName->setQualifiedName(node->browseName());
    f.description->setLocalizedText(node->description());
    f.isAbstract->setChecked(node->isAbstract());
    if (node->nodeClass() == RoDidiNode::Object)
        f.typeDefinition->setNodeId(node->typeDefinitionId());
    installChildTable();
    connectNameCoupling();
    setModified(false);
}

bool ProbeDocument::validate()
{
    commitPendingEdits();
    if (!checkNames())
        return false;
    if (m_nodeClass == RoDidiNode::ObjectType && !checkTypeNameUnique())
        return false;
    if (m_mode == Add)
        return checkNodeIdUnused(nodeIdFromFields(m_form.nodeClass->nodeClass(), namespaceIndex()));
    return checkNodeId();
}

void ProbeDocument::accept()
{
    ++m_accepts;
    if (!validate())
        return;
    setModified(false);
    if (childModel())
        childModel()->setModified(false);
    emit ok();
}

void ProbeDocument::reject()
{
    ++m_rejects;
    setModified(false);
    if (childModel())
        childModel()->setModified(false);
    emit cancel();
}
