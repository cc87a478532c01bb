#include "documents/abstractnodedocument.h"

#include "core/model/declarationlookups.h"
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>

// A Modify document's form filled from the node it edits.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The declaration that fixes what the node may be: the one it was made
// from, else the one of its BrowseName that its model parent inherits.
RoDidiNode* governingDeclaration(RoDidiNode* node)
{
    const QPointer<RoDidiNode> parent = node->modelParent();
    if (!parent)
        return nullptr;
    RoDidiNode* declaration = instanceDeclarationOf(node);
    if (declaration && declaration != node)
        return declaration;
    return inheritedDeclaration(parent, node->browseName(), {}).data();
}

// Six significant digits as the field shows them, unless that would change
// the stored interval when the form is applied.
QString intervalText(double interval)
{
    const QString text = QString::number(interval, 'g', 6);
    if (text.toDouble() == interval)
        return text;
    return QString::number(interval, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void AbstractNodeDocument::fillFormFromNode(RoDidiNode* node)
{
    if (!node)
        return;
    NodeDocumentForm& f = m_form;
    m_node = guardOf(node);
    const RoDidiNode::NodeClass nodeClass = node->nodeClass();
    if (f.nodeClass->nodeClass() != nodeClass)
        sltNodeClassChanged(nodeClass);
    f.namespaceField->setNamespaceIndex(node->nodeId().namespaceIndex());

    UaNodeId rule = node->modellingRuleId();
    if (rule.isNull()) {
        if (RoDidiNode* declaration = instanceDeclarationOf(node))
            rule = declaration->modellingRuleId();
    }
    if (!rule.isNull())
        f.modellingRule->setModellingRule(rule);

    const bool typed = nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable;
    RoDidiNode* declaration = governingDeclaration(node);
    if (typed) {
        RoDidiNode* root = declaration ? findNode(declaration->typeDefinitionId()) : nullptr;
        if (!declaration)
            root = findNode(ns0(nodeClass == RoDidiNode::Variable ? StandardNodeIds::BaseVariableType
                                                                   : StandardNodeIds::BaseObjectType));
        f.typeDefinition->setRootNode(root);
        const UaNodeId typeDefinition = node->typeDefinitionId();
        if (f.typeDefinition->nodeId() != typeDefinition)
            f.typeDefinition->setNodeId(typeDefinition);
        sltTypeDefinitionChanged(typeDefinition);
    }
    if (nodeClass == RoDidiNode::Variable && node->hasModelParent()) {
        if (declaration) {
            f.dataType->setRootNode(findNode(declaration->dataType()));
        } else if (const RoDidiNode* type = findNode(f.typeDefinition->nodeId())) {
            f.dataType->setRootNode(findNode(type->dataType()));
        }
    }
    if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType) {
        f.value->setValueRank(node->valueRank());
        f.dataType->setNodeId(node->dataType());
        setValueDataType(node->dataType());
        f.arrayDimensions->setArrayDimensions(node->arrayDimensions());
        f.valueRank->setValueRank(node->valueRank());
        f.accessLevel->sltSetMask(node->accessLevel());
        f.historizing->setChecked(node->historizing());
        f.minimumSamplingInterval->setText(intervalText(node->minimumSamplingInterval()));
    }
    if (nodeClass == RoDidiNode::Variable)
        f.accessLevelEx->sltSetMask(node->accessLevelEx());
    f.isAbstract->setChecked(node->isAbstract());
    f.name->setText(node->symbolicName());
    f.nodeId->setNodeId(node->nodeId());
    f.displayName->setLocalizedText(node->displayName());
    f.browseName->setQualifiedName(node->browseName());
    f.description->setLocalizedText(node->description());
    if (!node->value().isNull())
        f.value->setValue(node->value());
    else
        f.value->reset();
    sltValueChanged();
    f.eventNotifier->setMask(node->eventNotifier());
    f.symmetric->setChecked(node->symmetric());
    f.inverseName->setLocalizedText(node->inverseName());

    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || reference->target().data() != node || !isOrganizesOrChildReference(reference->referenceTypeId()))
            continue;
        f.reference->setNodeId(reference->referenceTypeId());
        setParentNode(reference->source().data());
        f.parent->setNode(node);
        m_parentReference = reference;
    }
}
