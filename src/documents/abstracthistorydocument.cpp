/*
 * Narrows the general node form to one kind of object, the historical configuration of a parent
 * node, and counts how many of these the parent already has. Setup needs only the node registry
 * and the form, while the count reads the parent set on the document and follows its references to
 * their targets.
 */
#include "documents/abstracthistorydocument.h"

#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

AbstractHistoryDocument::AbstractHistoryDocument(QWidget* parent) : AbstractNodeDocument(parent)
{
    setupHistoryForm();
}

void AbstractHistoryDocument::setupHistoryForm()
{
    NodeDocumentForm& f = m_form;
    const UaNodeId configuration = ns0(StandardNodeIds::HistoricalDataConfigurationType);
    const UaNodeId reference = ns0(StandardNodeIds::HasHistoricalConfiguration);
    f.typeDefinition->setRootNodes(findNode(configuration), nullptr);
    // The class is chosen first and its field locked afterwards, so the visible fields stay those
    // of an Object.
    showFieldsForNodeClass(RoDidiNode::Object);
    f.nodeClass->setEnabled(false);
    f.overrideButton->hide();
    f.selectOptional->show();
    f.reference->setRootNodes(findNode(reference), nullptr);
    f.reference->setNodeId(reference);
    f.parent->sltSetReferenceType(reference);
}

int AbstractHistoryDocument::historicalConfigurationCount() const
{
    RoDidiNode* parent = m_parentNode.data();
    if (!parent)
        return 0;
    const QList<UaNodeId> referenceTypes =
        RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasHistoricalConfiguration), true);
    const UaNodeId configuration = ns0(StandardNodeIds::HistoricalDataConfigurationType);
    int count = 0;
    for (const QPointer<UaReference>& reference : parent->references()) {
        // A node's list also holds references that end at it, so the source test keeps just those
        // that start at the parent. The null test covers references deleted meanwhile.
        if (!reference || reference->source().data() != parent || !referenceTypes.contains(reference->referenceTypeId()))
            continue;
        const RoDidiNode* target = reference->target().data();
        if (!target)
            continue;
        // isSubtypeOf walks the supertypes with a visited set, so a loop in
        // a damaged model ends.
        const RoDidiNode* type = findNode(target->typeDefinitionId());
        // The reference type alone is not enough: a target whose type is unknown or unrelated is
        // not counted.
        if (type && type->isSubtypeOf(configuration, true))
            ++count;
    }
    return count;
}
