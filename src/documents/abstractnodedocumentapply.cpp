/*
 * Turns an accepted edit into changes of the model. The document's own node is written by
 * applyAttributes from the form fields, while nodes for child rows and for a method's argument
 * properties are built by createNodeFromRow and createArgumentVariable. Node setters affect one
 * another, so the order of calls matters, above all among Value, ValueRank and ArrayDimensions.
 * The remaining functions mark namespaces as modified, refuse references that would close a loop,
 * tell whether a node already has a row in a table, and move nodes to the namespace of their row
 * while keeping NodeIds unique.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/checkedreferences.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/modelnode.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmask.h"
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

// Where an accepted form becomes model: the attributes of the document's
// node, the nodes of child rows and the argument properties of methods.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Unchanged dimensions are not written again: the setter would give the
// node the rank of their count, and an imported ScalarOrOneDimension
// Variable with ArrayDimensions (0) would become OneDimension unasked.
void applyArrayDimensions(RoDidiNode* node, const QList<quint32>& dimensions)
{
    if (dimensions != node->arrayDimensions())
        node->setArrayDimensions(dimensions);
}

} // namespace

// Writes the form into the node without checking anything, so the validate chain has to pass
// first. The class comes from the form's NodeClass field, not from the node, and decides which
// fields are read. The names go first, then the attributes of that class; a class without a case
// below gets only NodeId, names and Description.
void AbstractNodeDocument::applyAttributes(RoDidiNode* node)
{
    if (!node)
        return;
    NodeDocumentForm& f = m_form;
    const quint16 ns = namespaceIndex();
    const int nodeClass = f.nodeClass->nodeClass();
    const int idType = f.nodeId->identifierType();
    // An empty String or Opaque field asks for nothing; an empty Numeric or
    // Guid one for a fresh NodeId.
    if (f.nodeId->nodeId(ns) != node->nodeId() && (!f.nodeId->isEmpty() || idType == 0 || idType == 2))
        node->setNodeId(nodeIdFromFields(nodeClass, ns));
    node->setDisplayName(f.displayName->localizedText());
    node->setBrowseName(f.browseName->qualifiedName());
    // The BrowseName has to be written before this, because the Name field is compared with the
    // one the node now has. With the BrowseName "Speed", a Name of "Speed" writes no SymbolicName
    // here, while "Speed1" does. Where coupling is forced, the Name field is not read here and
    // adjustSymbolicName decides.
    if (forceNameCoupling())
        adjustSymbolicName(node);
    else if (f.name->text() != node->browseName().name())
        node->setSymbolicName(f.name->text());
    node->setDescription(f.description->localizedText());

    switch (nodeClass) {
    case RoDidiNode::Object:
        node->setEventNotifier(quint8(f.eventNotifier->mask() & 0xFF));
        break;
    case RoDidiNode::Variable:
        // The Value before the ValueRank: a rank that no longer fits clears it.
        node->setDataType(f.dataType->nodeId());
        node->setValue(f.value->value());
        node->setValueRank(f.valueRank->valueRank());
        applyArrayDimensions(node, f.arrayDimensions->arrayDimensions());
        // Only the low eight bits fit the attribute: a mask of 0x105 is stored as 0x05.
        // AccessLevelEx has a field of its own and takes that mask uncut.
        node->setAccessLevel(quint8(f.accessLevel->mask() & 0xFF));
        node->setAccessLevelEx(f.accessLevelEx->mask());
        node->setHistorizing(f.historizing->isChecked());
        node->setMinimumSamplingInterval(f.minimumSamplingInterval->text().toDouble());
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::DataType:
        node->setIsAbstract(f.isAbstract->isChecked());
        break;
    case RoDidiNode::VariableType:
        node->setIsAbstract(f.isAbstract->isChecked());
        node->setDataType(f.dataType->nodeId());
        node->setValueRank(f.valueRank->valueRank());
        node->setValue(f.value->value());
        applyArrayDimensions(node, f.arrayDimensions->arrayDimensions());
        break;
    case RoDidiNode::ReferenceType:
        node->setIsAbstract(f.isAbstract->isChecked());
        node->setSymmetric(f.symmetric->isChecked());
        node->setInverseName(f.inverseName->localizedText());
        break;
    default:
        break;
    }
}

// Has to run before the edit is applied: it finds a move by comparing the node's present NodeId
// and parent with what the form holds, and after applyAttributes the NodeIds would already agree.
void AbstractNodeDocument::markModifiedNamespaces()
{
    QList<quint16> namespaces;
    const quint16 selected = namespaceIndex();
    const RoDidiNode* node = m_node.data();
    // A move touches both ends: a node going from namespace 2 to 3 marks 2, which loses it, and 3,
    // which gains it.
    if (node && node->nodeId().namespaceIndex() != selected) {
        appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
        appendNamespaceIndex(namespaces, selected);
    }
    const RoDidiNode* oldParent = m_parentNode.data();
    const RoDidiNode* newParent = m_form.parent->parentNode();
    // Parents in the same namespace add nothing here. Otherwise a parent's namespace counts only
    // when it is higher than the node's, the old parent against the node's present namespace and
    // the new one against the selected one. A node staying in 2 whose parent changes from one in 3
    // to one in 1 marks 3 but not 1.
    if (oldParent && newParent && oldParent->nodeId().namespaceIndex() != newParent->nodeId().namespaceIndex()) {
        const quint16 oldNs = oldParent->nodeId().namespaceIndex();
        const quint16 newNs = newParent->nodeId().namespaceIndex();
        if (node && node->nodeId().namespaceIndex() < oldNs)
            appendNamespaceIndex(namespaces, oldNs);
        if (selected < newNs)
            appendNamespaceIndex(namespaces, newNs);
    }
    // This covers an edit that moves nothing. Only the document's own flags are asked; the flags
    // of the two table models are not.
    if (m_modified || m_optionalChanged)
        appendNamespaceIndex(namespaces, selected);
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}

// The NodeId is derived from the parent's NodeId and the row's namespace, class and name, but the
// node is not linked to that parent: the caller adds the references. Null comes back for a missing
// row or when no node could be created, so the result must be checked.
RoDidiNode* AbstractNodeDocument::createNodeFromRow(const UaNodeId& parentId, ModelNode* row)
{
    if (!row)
        return nullptr;
    const UaNodeId id = childNodeId(parentId, row->namespaceIndex(), row->nodeClass(), row->browseName().name());
    RoDidiNode* node = createNode(row->nodeClass(), id);
    if (!node)
        return nullptr;
    node->setDisplayName(row->displayName());
    node->setBrowseName(row->browseName());
    node->setSymbolicName(row->symbolicNameField());
    node->setDescription(row->description());
    node->setWriteMask(row->writeMask());
    // Only the attributes of the node's class: a row holds every attribute,
    // but a node keeps no others in its model file, so another one (the
    // Double DataType of a new row on a Method) would be gone after a save.
    const int nodeClass = row->nodeClass();
    const bool variable = nodeClass == RoDidiNode::Variable;
    const bool valued = variable || nodeClass == RoDidiNode::VariableType;
    const bool type = nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
                      || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
    if (valued)
        node->setDataType(row->dataType());
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::View)
        node->setEventNotifier(quint8(row->eventNotifier()));
    if (type)
        node->setIsAbstract(row->isAbstract());
    // The rank comes before the dimensions because setting dimensions can change the rank again.
    if (valued) {
        node->setValueRank(row->valueRank());
        node->setArrayDimensions(row->arrayDimensions());
    }
    if (variable) {
        node->setAccessLevel(row->accessLevel());
        node->setMinimumSamplingInterval(row->minimumSamplingInterval());
        node->setHistorizing(row->isHistorizing());
    }
    if (nodeClass == RoDidiNode::Method)
        node->setExecutable(row->executable());
    if (nodeClass == RoDidiNode::ReferenceType) {
        node->setSymmetric(row->symmetric());
        node->setInverseName(row->inverseName());
    }
    if (nodeClass == RoDidiNode::View)
        node->setContainsNoLoops(row->containsNoLoops());
    // The Value goes last: a ValueRank set after it could clear it.
    if (valued)
        node->setValue(row->value());
    return node;
}

// Builds the property complete with its references: HasProperty from the method, the PropertyType
// definition and, if asked for, the Mandatory modelling rule. It shares the method's namespace,
// and its NodeId is derived from the method's. The value is expected to be the array of arguments,
// since its length becomes the array length.
RoDidiNode* AbstractNodeDocument::createArgumentVariable(RoDidiNode* method, const UaQualifiedName& name,
                                                         const UaValue& value, bool mandatory)
{
    if (!method)
        return nullptr;
    const UaNodeId id =
        childNodeId(method->nodeId(), method->nodeId().namespaceIndex(), RoDidiNode::Variable, name.name());
    RoDidiNode* node = createNode(RoDidiNode::Variable, id);
    if (!node)
        return nullptr;
    node->setDisplayName(UaLocalizedText(name.name(), QString()));
    node->setBrowseName(name);
    node->setWriteMask(0);
    node->setDataType(ns0(StandardNodeIds::Argument));
    node->setAccessLevel(1);
    node->setMinimumSamplingInterval(0);
    node->setHistorizing(false);
    node->setValue(value);
    node->setValueRank(1);
    // A negative length would wrap to a huge number in the unsigned cast, so it counts as 0; three
    // arguments give 3.
    node->setArrayLength(quint32(qMax(0, value.arrayLength())));
    ::addReferenceChecked(method, node, ns0(StandardNodeIds::HasProperty));
    // Set in addition to the HasProperty reference: moveChildToNamespace, for one, asks for the
    // model parent and not for references.
    node->setModelParent(method);
    if (mandatory)
        ::addReferenceChecked(node, findNode(ns0(StandardNodeIds::ModellingRule_Mandatory)),
                              ns0(StandardNodeIds::HasModellingRule));
    ::addReferenceChecked(node, findNode(ns0(StandardNodeIds::PropertyType)), ns0(StandardNodeIds::HasTypeDefinition));
    return node;
}

// The result is null for a missing end as well as for a loop, but only the loop is reported, so
// callers must test the result before using it.
QPointer<UaReference> AbstractNodeDocument::addReferenceWithLoopCheck(RoDidiNode* source, RoDidiNode* target,
                                                                      const UaNodeId& referenceType)
{
    if (!source || !target)
        return {};
    if (wouldCreateLoop(source, target, referenceType)) {
        tracePrintLine(tr("Ignoring reference from %1 to %2. This reference would create a loop.")
                           .arg(source->browseName().name(), target->browseName().name()),
                       1);
        return {};
    }
    return ::addReferenceChecked(source, target, referenceType);
}

// Objects and Variables are matched by class and type alone, so a row with another BrowseName
// still counts as standing for the node. Methods have no TypeDefinition and are matched by
// BrowseName. For other classes no row can match and the answer is true, as it is without a node
// or a model.
bool AbstractNodeDocument::hasNoMatchingRow(RoDidiNode* node, AbstractNodeDocumentModel* model) const
{
    if (!node || !model)
        return true;
    const int nodeClass = node->nodeClass();
    const bool typed = nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable;
    const QList<UaNodeId> types = typed ? RoDidiNode::subtypeIds(node->typeDefinitionId(), true) : QList<UaNodeId>();
    for (AbstractModelNode* child : model->childNodes()) {
        const auto* row = dynamic_cast<const ModelNode*>(child);
        if (!row)
            continue;
        if (typed && row->nodeClass() == nodeClass && types.contains(row->typeDefinition()))
            return false;
        if (nodeClass == RoDidiNode::Method && row->browseName() == node->browseName())
            return false;
    }
    return true;
}

// Keeps the identifier and changes only the namespace, unless that NodeId is taken; then a fresh
// one of the class is used. With a type in namespace 3, a row asking for 2 leaves the node as it
// is, while 3 or 4 goes ahead.
void AbstractNodeDocument::moveInstanceToNamespace(RoDidiNode* node, ModelNode* row)
{
    if (!node || !row)
        return;
    const quint16 ns = row->namespaceIndex();
    if (node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable) {
        // Never below the type's namespace; an unloaded type is judged by
        // its NodeId, which is all the node knows of it.
        if (ns < node->typeDefinitionId().namespaceIndex())
            return;
    }
    UaNodeId id = node->nodeId();
    id.setNamespaceIndex(ns);
    if (findNode(id))
        id = uniqueNodeId(node->nodeClass(), ns);
    node->setNodeId(id);
}

// Follows the parent, so the parent must be moved first: while it is in another namespace than the
// row asks for, or there is no model parent, the child keeps its NodeId.
void AbstractNodeDocument::moveChildToNamespace(RoDidiNode* node, ModelNode* row)
{
    if (!node || !row)
        return;
    const QPointer<RoDidiNode> parent = node->modelParent();
    const quint16 ns = row->namespaceIndex();
    if (!parent || parent->nodeId().namespaceIndex() != ns)
        return;
    UaNodeId id = node->nodeId();
    id.setNamespaceIndex(ns);
    // Unlike moveInstanceToNamespace, a taken NodeId is replaced by one derived from the parent's
    // NodeId and the child's BrowseName, as for children newly made from rows.
    if (findNode(id))
        id = childNodeId(parent->nodeId(), ns, node->nodeClass(), node->browseName().name());
    node->setNodeId(id);
}
