/*
 * Drives the form that adds a plain DataType below a supertype, setting just attributes and one
 * reference. Both slots go through createAndAnnounce(), which validates, creates and emits
 * dataTypeAdded; they differ only in the signal that follows. A null result at any step ends the
 * chain without a further signal.
 */
#include "documents/addsimpledatatypedocument.h"

#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"
#include "documents/datatypeattributes.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QTreeView>

AddSimpleDataTypeDocument::AddSimpleDataTypeDocument(RoDidiNode* supertype, QWidget* parentWidget)
    : AbstractDataTypeDocument(parentWidget)
{
    setParentNode(supertype);
    m_form.reference->setNodeId(UaNodeId(StandardNodeIds::HasSubtype, 0));
    // This kind of DataType has no children to enter, so the table is shown but locked.
    m_form.childrenView->setEnabled(false);
    selectDefaultNamespace();
    setModified(false);
}

bool AddSimpleDataTypeDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    // The checks stop at the first failure, so the NodeId is looked up only once the names are
    // accepted.
    return checkNames() && checkTypeNameUnique()
           && checkNodeIdUnused(nodeIdFromFields(RoDidiNode::DataType, namespaceIndex()));
}

RoDidiNode* AddSimpleDataTypeDocument::create()
{
    // Here a supertype is required: if it has been deleted while the document was open, nothing is
    // created.
    RoDidiNode* supertype = parentNode();
    if (!supertype)
        return nullptr;
    const quint16 ns = namespaceIndex();
    // The id that validation checked, not a second free one.
    const UaNodeId id = nodeIdFromFields(RoDidiNode::DataType, ns);
    if (!checkNodeIdUnused(id))
        return nullptr;
    RoDidiNode* dataType = createNode(RoDidiNode::DataType, id);
    if (!dataType)
        return nullptr;
    applyDataTypeAttributes(m_form, dataType, id);

    UaNodeId referenceType = m_form.reference->nodeId();
    // An empty reference field means HasSubtype.
    if (referenceType.isNull())
        referenceType = UaNodeId(StandardNodeIds::HasSubtype, 0);
    addReferenceChecked(supertype, dataType, referenceType);

    // Comes last, when the node has its attributes and its link to the supertype.
    finishNewDataType(ns, supertype);
    return dataType;
}

RoDidiNode* AddSimpleDataTypeDocument::createAndAnnounce()
{
    if (!validate())
        return nullptr;
    // A QPointer turns null when its object is deleted, so the signal passes null and not a
    // dangling pointer if the supertype goes away during create().
    const QPointer<RoDidiNode> supertype = m_parentNode;
    RoDidiNode* dataType = create();
    if (dataType)
        emit dataTypeAdded(supertype.data(), dataType);
    return dataType;
}

void AddSimpleDataTypeDocument::accept()
{
    // ok() is held back on refusal, which leaves the form open for correction.
    if (createAndAnnounce())
        emit ok();
}

void AddSimpleDataTypeDocument::sltAddSubtype()
{
    // No ok(): the window drops the document on it and would open nothing.
    if (RoDidiNode* dataType = createAndAnnounce())
        emit sigAddSubtype(dataType);
}
