/*
 * Offers the children an instance may have as check boxes and brings the instance into line with
 * them on OK. The constructor finds the matching place in the type with startNode, collects the
 * declarations below it and ticks those whose names childNames reports. Check boxes, declarations,
 * reference types and initial states are parallel lists, joined by the row index alone. accept
 * compares each box with its initial state and creates or deletes only where they differ.
 */
#include "dialogs/dialogcheckchildren.h"

#include "core/model/declarationlookups.h"
#include "core/model/instancedeclarations.h"
#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/declarationrows.h"

#include <QCheckBox>
#include <QSet>

DialogCheckChildren::DialogCheckChildren(RoDidiNode* instance, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_aggregatingTypes(RoDidiNode::subtypeIds(StandardIds::aggregates(), true)),
      m_instance(guardOf(instance))
{
    const DeclarationRows rows = DeclarationRows::make(this, tr("Add/Remove Children"));
    m_grid = rows.grid;
    m_ok = rows.ok;
    m_cancel = rows.cancel;
    QList<RoDidiNode*> declarations;
    // Fills `declarations` and m_referenceTypes together; entry i of one belongs to entry i of the
    // other.
    collectAggregatedDeclarations(startNode(instance), m_aggregatingTypes, declarations, m_referenceTypes);
    const UaNodeId mandatory(StandardNodeIds::ModellingRule_Mandatory, 0);
    const QSet<QPair<quint16, QString>> presentNames = childNames();
    // No declaration may be skipped in this loop, or the lists filled here would shift against
    // m_referenceTypes and accept would create children with the wrong reference type.
    for (RoDidiNode* declaration : std::as_const(declarations)) {
        QCheckBox* box = rows.addRow(declaration, this);
        const UaQualifiedName& name = declaration->browseName();
        const bool present = presentNames.contains({name.namespaceIndex(), name.name()});
        box->setChecked(present);
        // A Mandatory child that is there cannot go; a missing one can come.
        if (present && declaration->findReference(mandatory, StandardIds::hasModellingRule(), false))
            box->setEnabled(false);
        m_checkBoxes.append(box);
        m_declarations.append(guardOf(declaration));
        m_initialStates.append(present);
    }
}

DialogCheckChildren::~DialogCheckChildren() = default;

// Climbs from the instance to an ancestor, noting the BrowseNames on the way, then follows the
// same names down from the ancestor's type. For a node Motor in Pump in Boiler1 the path is Pump,
// Motor, and the result is the Motor declared in Pump of Boiler1's type. With an empty path it is
// the type itself.
RoDidiNode* DialogCheckChildren::startNode(RoDidiNode* instance)
{
    QList<UaQualifiedName> path;
    RoDidiNode* ancestor = modelParentBrowsePath(instance, path);
    if (!ancestor)
        return nullptr;
    RoDidiNode* start = findNode(ancestor->typeDefinitionId());
    for (const UaQualifiedName& name : std::as_const(path)) {
        // Null here means that the type was not found or that it declares no child of the last
        // name, as with a child added to the instance by hand.
        if (!start)
            break;
        start = collectAggregatedChildren(start).value(name);
    }
    return start;
}

// A declaration deleted meanwhile comes out as null and keeps its place, so the indexes still fit
// checkBoxes().
QList<RoDidiNode*> DialogCheckChildren::declarations() const
{
    QList<RoDidiNode*> nodes;
    for (const QPointer<RoDidiNode>& declaration : m_declarations)
        nodes.append(declaration.data());
    return nodes;
}

QSet<QPair<quint16, QString>> DialogCheckChildren::childNames() const
{
    QSet<QPair<quint16, QString>> names;
    RoDidiNode* instance = m_instance.data();
    if (!instance)
        return names;
    for (const QPointer<UaReference>& entry : instance->forwardReferences()) {
        const UaReference* reference = entry.data();
        if (!reference || reference->source().data() != instance
            || !m_aggregatingTypes.contains(reference->referenceTypeId()))
            continue;
        if (const RoDidiNode* target = reference->target().data())
            names.insert({target->browseName().namespaceIndex(), target->browseName().name()});
    }
    return names;
}

void DialogCheckChildren::removeChildrenNamed(const UaQualifiedName& browseName)
{
    RoDidiNode* instance = m_instance.data();
    // The whole qualified name: a child of the same name from another model
    // is a different child.
    for (const QPointer<UaReference>& entry : instance->references()) {
        const UaReference* reference = entry.data();
        if (!reference || reference->source().data() != instance
            || !m_aggregatingTypes.contains(reference->referenceTypeId()))
            continue;
        const QPointer<RoDidiNode> target = reference->target();
        if (!target || target->browseName() != browseName)
            continue;
        // The nodes below are gathered under guards before any is deleted. Deleting one may take
        // another with it; that entry then reads null, and deleting null does nothing. The child
        // itself goes last.
        QList<QPointer<RoDidiNode>> below;
        for (RoDidiNode* descendant : target->aggregatedChildren())
            below.append(guardOf(descendant));
        for (const QPointer<RoDidiNode>& descendant : std::as_const(below))
            delete descendant.data();
        delete target.data();
    }
}

void DialogCheckChildren::accept()
{
    bool changed = false;
    for (int i = 0; i < m_checkBoxes.size(); ++i) {
        RoDidiNode* declaration = m_declarations.at(i).data();
        const bool checked = m_checkBoxes.at(i)->isChecked();
        // A row is left alone when its box is back at its initial state or its declaration has
        // gone. If the instance has gone, every row is skipped and the dialog ends as rejected.
        if (!m_instance || !declaration || checked == m_initialStates.at(i))
            continue;
        changed = true;
        if (checked) {
            Istantiator creator;
            creator.createChild(m_instance.data(), declaration, m_referenceTypes.at(i), false, false);
        } else {
            removeChildrenNamed(declaration->browseName());
        }
    }
    if (changed)
        QDialog::accept();
    else
        QDialog::reject();
}
