/*
 * Edits a DataType that has no fields: its attributes, its supertype and its namespace. Two
 * pointers track the supertype: m_currentParent is the stored one, m_chosenParent the one last
 * picked in the Parent field. applyChanges compares them and moves the DataType only when they
 * differ. OK, Add Subtype and the option set button all go through applyChanges first, so the
 * signals they emit refer to a stored DataType.
 */
#include "documents/modifysimpledatatypedocument.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/datatypeattributes.h"
#include "project/modellocking.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QPushButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The source of the first inverse reference of exactly this type.
RoDidiNode* firstSourceOf(RoDidiNode* node, const UaNodeId& referenceType)
{
    // The type has to match exactly, so a link of a subtype of it is not found. Null when there is
    // none, or when the source of the first match is gone.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->target().data() == node && reference->referenceTypeId() == referenceType)
            return reference->source().data();
    }
    return nullptr;
}

// The bits of an option set are kept in an unsigned integer, so for Int32 or String the button is
// hidden.
bool offersOptionSet(const UaNodeId& id)
{
    return StandardIds::is(id, StandardNodeIds::Byte) || StandardIds::is(id, StandardNodeIds::UInt16)
           || StandardIds::is(id, StandardNodeIds::UInt32) || StandardIds::is(id, StandardNodeIds::UInt64);
}

} // namespace

ModifySimpleDataTypeDocument::ModifySimpleDataTypeDocument(RoDidiNode* dataType, QWidget* parentWidget)
    : AbstractDataTypeDocument(parentWidget)
{
    m_node = guardOf(dataType);
    connect(m_form.addOptionSetType, &QPushButton::clicked, this,
            &ModifySimpleDataTypeDocument::sltAddOptionSetType);
    loadDataType();
    setModified(false);
    m_form.childrenView->setEnabled(false);
}

void ModifySimpleDataTypeDocument::loadFromNode()
{
    loadDataType();
}

void ModifySimpleDataTypeDocument::loadDataType()
{
    RoDidiNode* dataType = m_node.data();
    if (!dataType)
        return;
    disconnectFieldSignals();
    // Both are cleared before the Parent field is filled. A choice left over from before would
    // otherwise be taken for a new one and move the DataType on the next OK.
    m_currentParent = nullptr;
    m_chosenParent = nullptr;

    // A DataType that only a folder organizes edits that folder as parent.
    RoDidiNode* supertype = firstSourceOf(dataType, ns0(StandardNodeIds::HasSubtype));
    if (!supertype)
        supertype = firstSourceOf(dataType, ns0(StandardNodeIds::Organizes));
    setParentNode(supertype);
    m_currentParent = guardOf(supertype);
    m_form.parent->setNode(dataType);
    m_form.reference->setNodeId(ns0(StandardNodeIds::HasSubtype));

    loadDataTypeAttributes(m_form, dataType);
    connectNameCoupling();

    ModelLocking* locking = ModelLocking::instance();
    const bool editable = locking->isEditable(dataType);
    // Adding a subtype leaves this DataType untouched, so a read-only one can still offer it while
    // a namespace from its own upwards is unlocked.
    m_form.addSubtype->setEnabled(!locking->allLockedFrom(dataType->nodeId().namespaceIndex()));
    setEditable(editable);
    setParentFieldsEnabled(editable);

    m_form.addOptionSetType->setVisible(offersOptionSet(dataType->nodeId()));
    restrictNamespaceToUsers();
    clearModified();
}

bool ModifySimpleDataTypeDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    return checkNames() && checkTypeNameUnique() && checkNodeId();
}

void ModifySimpleDataTypeDocument::newParentNode(RoDidiNode*, RoDidiNode* newParent)
{
    // Only notes the choice. The references stay as they are until applyChanges, so an abandoned
    // edit leaves the model unchanged.
    m_chosenParent = guardOf(newParent);
}

void ModifySimpleDataTypeDocument::moveToParent(RoDidiNode* dataType, RoDidiNode* newParent)
{
    if (RoDidiNode* oldParent = m_currentParent.data()) {
        for (const QPointer<UaReference>& reference : dataType->references()) {
            if (!reference || reference->source().data() != oldParent || reference->target().data() != dataType)
                continue;
            const RoDidiNode* type = findNode(reference->referenceTypeId());
            // HasSubtype itself counts here as well as its subtypes. An Organizes link from a
            // folder that served as parent is neither, so it stays.
            if (type && type->isSubtypeOf(ns0(StandardNodeIds::HasSubtype), true)) {
                delete reference.data();
                // The loop has to end after the deletion, which may change the list it walks.
                break;
            }
        }
    }
    UaNodeId referenceType = m_form.reference->nodeId();
    if (referenceType.isNull())
        referenceType = ns0(StandardNodeIds::HasSubtype);
    addReferenceChecked(newParent, dataType, referenceType);
    setParentNode(newParent);
    // The new parent becomes the stored one and the choice is dropped, so another OK does not move
    // the DataType again.
    m_currentParent = guardOf(newParent);
    m_chosenParent = nullptr;
}

// False comes only from a refused validate. A lost node or an unmodified document gives true, so
// that OK can go on with nothing to write.
bool ModifySimpleDataTypeDocument::applyChanges()
{
    commitPendingEdits();
    RoDidiNode* dataType = m_node.data();
    if (!dataType || !isModified())
        return true;
    if (!validate())
        return false;
    const QPointer<RoDidiNode> guard(dataType);
    const quint16 oldNs = dataType->nodeId().namespaceIndex();
    const quint16 ns = namespaceIndex();
    // The DataType's own namespace, the one it moves to, and the namespace
    // of a parent it leaves or joins when that lies higher.
    QList<quint16> touched{oldNs, ns};
    RoDidiNode* newParent = m_chosenParent.data();
    // Picking another parent and then the first one again leaves the stored parent as the choice,
    // which is no move.
    if (newParent && newParent == m_currentParent.data())
        newParent = nullptr;
    // For a DataType that stays in namespace 2 and goes from a parent in 3 to one in 0, this adds
    // 3 to the list of 2 and 2. Without a move newParent is null and no parent is added.
    for (RoDidiNode* parent : {m_currentParent.data(), newParent}) {
        if (newParent && parent && parent->nodeId().namespaceIndex() > ns)
            touched.append(parent->nodeId().namespaceIndex());
    }
    ModifiedNamespaces::instance()->setModified(touched);

    applyDataTypeAttributes(m_form, dataType, nodeIdFromFields(RoDidiNode::DataType, ns));
    if (newParent)
        moveToParent(dataType, newParent);
    // Cleared before the signals, so their handlers meet a document without pending edits.
    clearModified();
    if (oldNs != ns)
        emit typeMoved(oldNs, dataType);
    // A handler of typeMoved may have deleted the DataType.
    if (guard)
        emit typeModified(dataType);
    return true;
}

void ModifySimpleDataTypeDocument::accept()
{
    if (applyChanges())
        emit ok();
}

void ModifySimpleDataTypeDocument::sltAddSubtype()
{
    // The node is tested again because handlers have run inside applyChanges and may have deleted
    // it.
    if (applyChanges() && m_node)
        emit sigAddSubtype(m_node.data());
}

void ModifySimpleDataTypeDocument::sltAddOptionSetType()
{
    if (applyChanges() && m_node)
        emit addOptionSet(m_node.data());
}
