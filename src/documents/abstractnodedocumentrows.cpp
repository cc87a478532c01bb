/*
 * Fills the child table from a type and its supertypes, and records the optional children of a
 * node by browse path. The type is read before its supertypes, and a shared list of BrowseNames
 * lets the nearest declaration win; a shared counter appends each row behind the one before. The
 * optional children are found by a recursive walk that writes to m_optionalSelection. Sets of
 * visited nodes end both walks on loops.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/instancedeclarations.h"
#include "core/model/placeholderqueries.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"

// The rows a document loads from the model: the declarations an instance of
// a type must have, and the optional children an existing node has.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// "<Motor>" gives "Motor" and "<>" an empty string; a name with only one of the brackets comes
// back unchanged.
QString withoutPlaceholderBrackets(const QString& name)
{
    if (name.size() >= 2 && name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1Char('>')))
        return name.mid(1, name.size() - 2);
    return name;
}

} // namespace

// Inserts one row at *row and moves the counter on. seen receives the declared BrowseName with its
// brackets, not the bare row name, because later declarations are compared by their own
// BrowseName.
void AbstractNodeDocument::addDeclarationRow(RoDidiNode* declaration, const UaNodeId& referenceType,
                                             bool placeholder, AbstractNodeDocumentModel* model, int* row,
                                             QList<UaQualifiedName>* seen)
{
    auto* line = new ModelNodeInstance(false);
    line->loadFromNode(declaration);
    if (placeholder) {
        const QString name = declaration->browseName().name();
        const QString bare = withoutPlaceholderBrackets(name);
        if (bare != name)
            line->setName(bare);
        if (declaration->nodeClass() == RoDidiNode::Method)
            line->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
        else
            line->setSelected(true);
    }
    // Set after loadFromNode, so that the document's namespace stands and not one the declaration
    // brought along.
    line->setNamespaceIndex(namespaceIndex());
    line->setReferenceType(referenceType);
    model->insertNode(line, model->rootIndex(), *row);
    ++*row;
    seen->append(declaration->browseName());
}

void AbstractNodeDocument::loadDeclarationRows(RoDidiNode* type)
{
    if (!type || !m_childModel)
        return;
    QList<UaQualifiedName> seen;
    int row = 0;
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    const UaNodeId placeholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    const QList<ChildLink> links = childLinks(type, m_aggregatingReferenceTypes);
    // Mandatory children come first and placeholders second, so hasNoMatchingRow already sees the
    // mandatory rows when it judges a placeholder.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ChildLink& link : links) {
            if (seen.contains(link.child->browseName()))
                continue;
            const UaNodeId rule = link.child->modellingRuleId();
            if (pass == 0 && rule == mandatory)
                addDeclarationRow(link.child, link.referenceType, false, m_childModel, &row, &seen);
            else if (pass == 1 && rule == placeholder && hasNoMatchingRow(link.child, m_childModel))
                addDeclarationRow(link.child, link.referenceType, true, m_childModel, &row, &seen);
        }
    }
    // The cast gives null for another kind of child model. Inherited mandatory declarations are
    // then left out, while inherited placeholders still go to m_childModel.
    auto* model = qobject_cast<NodeDocumentModel*>(m_childModel);
    // The type counts as visited because its own children were read above. The set is shared by
    // the walks below, so a supertype reached on two ways is read once.
    VisitedNodes visited{type};
    const QList<UaNodeId> hasSubtype = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasSubtype), true);
    for (const QPointer<UaReference>& reference : type->inverseSubtypeReferences()) {
        if (reference && reference->target().data() == type && hasSubtype.contains(reference->referenceTypeId()))
            addInheritedDeclarationRows(reference->source().data(), model, &row, &seen, &visited);
    }
}

// Climbs from the given type to the root. Unlike loadDeclarationRows it takes both rules in one
// pass, level by level. A BrowseName that already has a row is skipped, so a child declared
// mandatory by a type and again by its supertype shows once, as the lower type declares it.
void AbstractNodeDocument::addInheritedDeclarationRows(RoDidiNode* type, NodeDocumentModel* model, int* row,
                                                       QList<UaQualifiedName>* seen, VisitedNodes* visited)
{
    VisitedNodes own;
    if (!visited)
        visited = &own;
    // A supertype loop in an imported model ends here.
    for (; type && !visited->contains(type); type = type->supertype()) {
        visited->insert(type);
        const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
        const UaNodeId placeholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
        for (const ChildLink& link : childLinks(type, m_organizingAndChildReferenceTypes)) {
            if (seen->contains(link.child->browseName()))
                continue;
            const UaNodeId rule = link.child->modellingRuleId();
            if (rule == mandatory && model)
                addDeclarationRow(link.child, link.referenceType, false, model, row, seen);
            else if (rule == placeholder && m_childModel && hasNoMatchingRow(link.child, m_childModel))
                addDeclarationRow(link.child, link.referenceType, true, m_childModel, row, seen);
        }
    }
}

void AbstractNodeDocument::loadOptionalSelection(RoDidiNode* node, const QList<UaQualifiedName>& path)
{
    VisitedNodes visited;
    loadOptionalSelection(node, path, visited);
}

// Walks depth first and also goes below children that are not optional: an optional D under a
// mandatory C is stored with the path C/D.
void AbstractNodeDocument::loadOptionalSelection(RoDidiNode* node, const QList<UaQualifiedName>& path,
                                                 VisitedNodes& visited)
{
    if (!node || visited.contains(node))
        return;
    visited.insert(node);
    for (const ChildLink& link : childLinks(node, m_aggregatingReferenceTypes)) {
        RoDidiNode* child = link.child;
        // A child reached again through a loop is recorded once.
        if (visited.contains(child))
            continue;
        QList<UaQualifiedName> childPath = path;
        childPath.append(child->browseName());
        // A child counts as optional by its own rule or by that of its declaration. An optional
        // placeholder is recorded only for a Method.
        RoDidiNode* declaration = child->instanceDeclaration().data();
        if (isOptional(child) || (declaration && isOptional(declaration))
            || (child->nodeClass() == RoDidiNode::Method && isOptionalPlaceholder(child)))
            m_optionalSelection.insert(childPath, guardOf(child));
        loadOptionalSelection(child, childPath, visited);
    }
}
