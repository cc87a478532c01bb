/*
 * Builds a historical configuration object below a Variable. setupForm() prefills the form and
 * loads one set of child rows from the configuration type; accept() then validates, and create()
 * turns the form and those rows into nodes. While it works, create() gathers the changed
 * namespaces in one list and marks them modified together near the end.
 */
#include "documents/addhistorydocument.h"

#include "core/model/declarationreferences.h"
#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "documents/referencesmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

constexpr quint8 historyReadBit = 0x04;

} // namespace

AddHistoryDocument::AddHistoryDocument(RoDidiNode* variable, QWidget* parentWidget)
    : AbstractHistoryDocument(parentWidget), m_variable(guardOf(variable))
{
    setupForm();
    // A configuration has no subtypes.
    m_form.addSubtype->hide();
}

void AddHistoryDocument::setupForm()
{
    NodeDocumentForm& f = m_form;
    RoDidiNode* variable = m_variable.data();
    setParentNode(variable);
    // The new node starts in the Variable's namespace, or in the default one when there is no
    // Variable.
    const quint16 ns = variable ? variable->nodeId().namespaceIndex() : defaultNamespaceIndex();
    f.namespaceField->setNamespaceIndex(ns);
    f.browseName->setNamespaceIndex(ns);
    f.nodeClass->setNodeClass(RoDidiNode::Object);
    const UaNodeId configurationType = ns0(StandardNodeIds::HistoricalDataConfigurationType);
    f.typeDefinition->setNodeId(configurationType);

    auto* children = new NodeDocumentModel(variable ? variable->nodeClass() : RoDidiNode::Variable, ns, ns, this);
    setChildModel(children);
    loadDeclarationRows(findNode(configurationType));

    // A modelling rule has meaning only on instance declarations. create() repeats this test, so
    // the rule is written in just those cases where the field is visible.
    if (variable && isInstanceDeclaration(variable)) {
        f.modellingRule->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
    } else {
        f.modellingRuleLabel->hide();
        f.modellingRule->hide();
    }
    // The first configuration has a fixed BrowseName in namespace 0. Without the disconnect,
    // typing in the name field would still call the slot that updates the BrowseName.
    if (historicalConfigurationCount() == 0) {
        disconnect(f.name, &QLineEdit::textChanged, this, &AddHistoryDocument::sltUpdateBrowseName);
        f.browseName->setQualifiedName(UaQualifiedName(QStringLiteral("HA Configuration"), 0));
        f.browseName->setEnabled(false);
    }
    setReferencesModel(new ReferencesModel(ns, this));
    clearModified();
}

bool AddHistoryDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkValues() || !checkNames())
        return false;
    return checkNodeIdUnused(nodeIdFromFields(RoDidiNode::Object, namespaceIndex()));
}

RoDidiNode* AddHistoryDocument::create()
{
    NodeDocumentForm& f = m_form;
    const UaNodeId id = nodeIdFromFields(RoDidiNode::Object, namespaceIndex());
    // Repeated from validate() because create() is public and can be called alone; it stops before
    // anything is changed.
    if (!checkNodeIdUnused(id))
        return nullptr;
    RoDidiNode* node = createNode(RoDidiNode::Object, id);
    if (!node)
        return nullptr;
    applyAttributes(node);
    // Each namespace whose nodes change must get into this list, or it would not be marked as
    // modified below.
    QList<quint16> touched{namespaceIndex()};
    RoDidiNode* variable = m_variable.data();
    const bool inType = variable && isInstanceDeclaration(variable);
    if (variable) {
        addReferenceChecked(variable, node, f.reference->nodeId());
        if (inType)
            setModellingRule(node, f.modellingRule->modellingRule());
        node->setModelParent(variable);
        // Sets the bit only where it is missing, so a Variable that already has it is not marked
        // as changed. Access level 0x03 has no 0x04 in it and becomes 0x07; 0x05 stays as it is.
        if (variable->nodeClass() == RoDidiNode::Variable && !(variable->accessLevel() & historyReadBit)) {
            variable->setAccessLevel(variable->accessLevel() | historyReadBit);
            // The Variable changed too: its model must be saved with it.
            appendNamespaceIndex(touched, variable->nodeId().namespaceIndex());
        }
    }
    // When the type is not found, the object is still created, but without a type definition
    // reference.
    if (RoDidiNode* type = findNode(f.typeDefinition->nodeId()))
        addReferenceChecked(node, type, ns0(StandardNodeIds::HasTypeDefinition));

    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        // Rows of another kind, without a node class or with an empty display name stand for no
        // node and are skipped.
        if (!row || row->nodeClass() == 0 || row->displayName().text().isEmpty())
            continue;
        RoDidiNode* created = createChild(node, row, inType);
        // A child that already has a model parent is not propagated here.
        if (created && !created->hasModelParent())
            propagateInstanceDeclaration(created);
    }
    createDeeperOptionalChildren(node);
    applyReferencesTableTo(node, touched);

    ModifiedNamespaces::instance()->setModified(touched);
    // Runs after the children and the references are in place, so propagation starts from the
    // finished object.
    propagateInstanceDeclaration(node);
    clearModified();
    return node;
}

void AddHistoryDocument::accept()
{
    if (!validate())
        return;
    RoDidiNode* variable = m_variable.data();
    // When create() returns null, neither signal goes out; otherwise nodeAdded precedes ok.
    if (RoDidiNode* node = create()) {
        emit nodeAdded(variable, node);
        emit ok();
    }
}
