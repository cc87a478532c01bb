/*
 * Three buttons each open a dialog on the declarations that apply to the document, and the
 * accepted answer is turned into inserted and removed rows of m_childModel. Overrides are
 * additionally tracked in m_overrideRows and chosen optional declarations in m_optionalSelection,
 * and both lists are handed back to their dialog the next time it opens. Placeholder and optional
 * rows share code between two document variants, Base and Instance, which differ in how a row is
 * matched with its declaration. Rows are looked up again before each removal, because every
 * removal shifts those behind it.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddoptional.h"
#include "dialogs/dialogaddplaceholder.h"
#include "dialogs/dialogoverride.h"
#include "documents/childoperations.h"
#include "documents/modelnodeinstance.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QDebug>

#include <algorithm>

// The three buttons that hand the choice of children to a dialog: its
// answer becomes rows of the child table; nothing reaches the model before
// the document is accepted.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool isPlaceholderRule(const UaNodeId& rule)
{
    // Only the two placeholder rules count; a null rule, Mandatory and Optional give false.
    return rule == ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder)
           || rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
}

// The first entry whose type the row's type is, or (unless exact only) is a
// subtype of.
const RoDidiNode* placeholderEntryFor(const DeclarationMap& placeholders, RoDidiNode* type, bool exactOnly)
{
    for (auto it = placeholders.cbegin(); it != placeholders.cend(); ++it) {
        RoDidiNode* declared = it.value().data();
        // With exactOnly the types must be the same node. Otherwise the first match in map order
        // wins, so an entry for a supertype can be returned although a later entry names the type
        // exactly.
        if (declared && (declared == type || (!exactOnly && isSubtypeNode(type, declared))))
            return it.key().declaration.data();
    }
    return nullptr;
}

} // namespace

RoDidiNode* AbstractNodeDocument::declarationSource() const
{
    // The type is taken from the form and not from the node, because the user may have chosen
    // another one since. The node's instance declaration is used only while it still has that
    // type; after a change from type A to type B the answer is the node of B. Null results when
    // the type is not loaded.
    const UaNodeId typeId = m_form.typeDefinition->nodeId();
    if (RoDidiNode* node = m_node.data()) {
        RoDidiNode* declaration = node->instanceDeclaration().data();
        if (declaration && declaration->typeDefinitionId() == typeId)
            return declaration;
    }
    return findNode(typeId);
}

void AbstractNodeDocument::sltOverride()
{
    if (!m_childModel)
        return;
    // The dialog receives the names of the present override rows, so that existing overrides can
    // be taken into account.
    QList<UaQualifiedName> names;
    for (const ModelNode* row : std::as_const(m_overrideRows))
        names.append(row->browseName());
    DialogOverride dialog(m_parentNode.data(), names);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<RoDidiNode*> ticked = dialog.checkedDeclarations();
    const QModelIndex root = m_childModel->rootIndex();
    // The loop runs over a copy, since rows are taken out of m_overrideRows on the way.
    for (ModelNode* row : QList<ModelNode*>(m_overrideRows)) {
        const UaQualifiedName name = row->browseName();
        const auto kept = std::find_if(ticked.begin(), ticked.end(),
                                       [&name](const RoDidiNode* declaration) { return declaration->browseName() == name; });
        if (kept != ticked.end()) {
            // Taking the match out of ticked leaves exactly the declarations that still need a
            // row. With rows A and B and ticks B and C, A is removed, B stays as it is with its
            // edits, and C remains for the loop below.
            ticked.erase(kept);
            continue;
        }
        const int at = int(m_childModel->childNodes().indexOf(row));
        if (at < 0)
            continue;
        // The row leaves both lists, otherwise m_overrideRows would refer to a row the table no
        // longer holds.
        m_overrideRows.removeAll(row);
        m_childModel->removeNode(m_childModel->index(at, 0, root));
    }
    // New overrides come first, in the dialog's order.
    int k = 0;
    for (RoDidiNode* declaration : std::as_const(ticked)) {
        auto* row = new ModelNode(true);
        // linkChild reads this declaration from the row when the document is accepted and records
        // it as the node's overridden node.
        row->setOverriddenDeclaration(declaration);
        row->loadFromNode(declaration);
        // Has to come after loadFromNode, so that the override gets the namespace of this document
        // and not that of the declaration.
        row->setNamespaceIndex(namespaceIndex());
        // A method that overrides a placeholder is a concrete method, so its rule changes from the
        // placeholder form to the plain one: MandatoryPlaceholder becomes Mandatory and
        // OptionalPlaceholder becomes Optional. Other rules stay as loaded.
        if (declaration->nodeClass() == RoDidiNode::Method) {
            const UaNodeId rule = declaration->modellingRuleId();
            if (rule == ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder))
                row->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
            else if (rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder))
                row->setModellingRule(ns0(StandardNodeIds::ModellingRule_Optional));
        }
        m_overrideRows.append(row);
        m_childModel->insertNode(row, root, k++);
    }
}

void AbstractNodeDocument::sltAddPlaceholder()
{
    addPlaceholderRows(ChildRowsVariant::Base);
}

void AbstractNodeDocument::sltAddOptionalChanged()
{
    addOptionalRows(ChildRowsVariant::Base);
}

void AbstractNodeDocument::addPlaceholderRows(ChildRowsVariant variant)
{
    if (!m_childModel)
        return;
    const DeclarationMap placeholders = collectDeclarationChildren(declarationSource());
    const bool instance = variant == ChildRowsVariant::Instance;
    QMap<UaQualifiedName, QList<AbstractModelNode*>> rowsByName;
    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        // The trailing empty row is never offered: the dialog would hand it
        // back as emptied, and the table would lose it.
        if (!row || row->displayName().isNull())
            continue;
        // In the Instance variant, methods are left out, and so are rows created from an Object or
        // Variable declaration that is no placeholder. Such a row stands for a fixed child, even
        // if its type would fit a placeholder.
        if (instance) {
            if (row->nodeClass() == RoDidiNode::Method)
                continue;
            const RoDidiNode* source = findNode(row->creationSource());
            if (source
                && (source->nodeClass() == RoDidiNode::Object || source->nodeClass() == RoDidiNode::Variable)
                && !isPlaceholderRule(source->modellingRuleId()))
                continue;
        }
        RoDidiNode* type = findNode(row->typeDefinition());
        if (!type)
            continue;
        // The Instance variant looks for the exact type first and accepts a supertype only in a
        // second pass. With entries for a type and its subtype, a row of the subtype thus goes to
        // the subtype's entry, whatever the order; Base takes the first entry that fits.
        const RoDidiNode* declaration = placeholderEntryFor(placeholders, type, instance);
        if (!declaration && instance)
            declaration = placeholderEntryFor(placeholders, type, false);
        if (declaration)
            rowsByName[declaration->browseName()].append(row);
    }

    DialogAddPlaceholder dialog(placeholders, rowsByName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<AbstractModelNode*> added;
    QList<AbstractModelNode*> modified;
    QList<AbstractModelNode*> removed;
    dialog.addedNodes(added);
    dialog.modifiedNodes(modified);
    dialog.removedNodes(removed);
    const QModelIndex root = m_childModel->rootIndex();
    // New rows go before the trailing empty row: with four rows, the last one empty, the first new
    // row gets position 3 and the next 4. For an empty table qMax turns -1 into 0.
    int position = qMax(0, m_childModel->childCount() - 1);
    for (AbstractModelNode* row : std::as_const(added)) {
        if (auto* line = dynamic_cast<ModelNode*>(row))
            line->setNamespaceIndex(namespaceIndex());
        m_childModel->insertNode(row, root, position++);
    }
    // Modified rows are already in the table, so they are neither inserted nor moved and only
    // count for the modified flag.
    if (!added.isEmpty() || !modified.isEmpty())
        m_childModel->setModified(true);
    for (AbstractModelNode* row : std::as_const(removed)) {
        const int at = int(m_childModel->childNodes().indexOf(row));
        if (at < 0)
            continue;
        // A removed row may also be an override row. If the cast gives null, removeAll finds
        // nothing to take out.
        m_overrideRows.removeAll(dynamic_cast<ModelNode*>(row));
        m_childModel->removeNode(m_childModel->index(at, 0, root));
    }
}

void AbstractNodeDocument::addOptionalRows(ChildRowsVariant variant)
{
    DialogAddOptional dialog(declarationSource(), m_optionalSelection.keys());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_optionalChanged = true;
    const QList<RoDidiNode*> selected = dialog.selectedNodes();
    // The stored selection is replaced as a whole, so a path that was unticked disappears. This
    // happens even without a child table, before the return below.
    m_optionalSelection.clear();
    const OptionalPathMap paths = dialog.selectedNodesByPath();
    for (auto it = paths.cbegin(); it != paths.cend(); ++it)
        m_optionalSelection.insert(it.key().names, it.value());
    if (!m_childModel)
        return;

    const bool base = variant == ChildRowsVariant::Base;
    const QList<AbstractModelNode*> children = m_childModel->childNodes();
    QList<RoDidiNode*> missing;
    for (RoDidiNode* declaration : selected) {
        // A declaration counts as present when a row already refers to it. The Instance variant
        // accepts only ModelNodeInstance rows for this, Base any ModelNode.
        const bool present = std::any_of(children.cbegin(), children.cend(), [&](AbstractModelNode* child) {
            const ModelNode* row =
                base ? dynamic_cast<const ModelNode*>(child) : dynamic_cast<const ModelNodeInstance*>(child);
            return row && row->instanceNode().data() == declaration;
        });
        if (!present)
            missing.append(declaration);
    }

    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    QList<AbstractModelNode*> doomed;
    for (AbstractModelNode* child : children) {
        const auto* row = dynamic_cast<const ModelNode*>(child);
        // Only rows with the Optional rule are candidates for removal; mandatory children and rows
        // with another rule survive whatever was ticked.
        if (!row || row->modellingRule() != optional)
            continue;
        if (row->name().isEmpty()) {
            qDebug() << "sltAddOptionalChanged";
            doomed.append(child);
            continue;
        }
        // The variants remember their origin differently: Base compares the row's instance node,
        // Instance the node its creation source leads to. A row whose origin cannot be found gives
        // null and is removed as not selected.
        const RoDidiNode* chosen = base ? row->instanceNode().data() : findNode(row->creationSource());
        if (!selected.contains(chosen))
            doomed.append(child);
    }
    const QModelIndex root = m_childModel->rootIndex();
    // The rows are collected first and removed afterwards, each with a freshly determined index,
    // as the earlier ones are no longer right after a removal.
    for (AbstractModelNode* row : std::as_const(doomed)) {
        const int at = int(m_childModel->childNodes().indexOf(row));
        const QModelIndex index = at < 0 ? QModelIndex() : m_childModel->index(at, 0, root);
        if (index.isValid())
            removeChildRow(index);
    }

    // Computed only now, because the removals above changed the number of rows.
    int position = qMax(0, m_childModel->childCount() - 1);
    for (RoDidiNode* declaration : std::as_const(missing)) {
        auto* row = new ModelNodeInstance(false);
        row->loadFromNode(declaration);
        row->setNamespaceIndex(namespaceIndex());
        // A method made from an OptionalPlaceholder is listed as a plain Optional child. The loop
        // above then recognises it as optional when the dialog is used again.
        if (variant == ChildRowsVariant::Instance && declaration->nodeClass() == RoDidiNode::Method
            && declaration->modellingRuleId() == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder))
            row->setModellingRule(optional);
        // The new row takes over the type of the first child reference that points at the
        // declaration, so the child will hang from its parent by the same kind of reference.
        // Without one, the row keeps its own.
        for (const QPointer<UaReference>& reference : declaration->references()) {
            if (reference && reference->target().data() == declaration && isChildReference(reference)) {
                row->setReferenceType(reference->referenceTypeId());
                break;
            }
        }
        m_childModel->insertNode(row, root, position++);
    }
    m_childModel->setModified(true);
}
