/*
 * Creates the DataType of a new enumeration from the form and the value table. accept() runs
 * validate(), then createNode(), and emits its signals only when a node came back. The three radio
 * buttons act directly on the table model, whose rows then supply the property and the definition.
 */
#include "documents/addenumerateddatatypedocument.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/typedictionary.h"
#include "core/model/uadatatype.h"
#include "core/values/standardnodeids.h"
#include "documents/datatypeattributes.h"
#include "documents/enumerateddatatypemodel.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

AddEnumeratedDataTypeDocument::AddEnumeratedDataTypeDocument(RoDidiNode* supertype, QWidget* parentWidget)
    : AbstractEnumeratedDataTypeDocument(parentWidget)
{
    setParentNode(supertype);
    m_form.addSubtype->hide();
    selectDefaultNamespace();
    auto* model = new EnumeratedDataTypeModel(this);
    setChildModel(model);
    model->setModified(false);
    m_form.childrenView->setDragDropMode(QAbstractItemView::InternalMove);
    m_form.childrenView->setDefaultDropAction(Qt::MoveAction);
    ascendingButton()->setChecked(true);
    // Connected to clicked, which setChecked() does not emit: preselecting a button leaves the
    // model alone, and only a user's click renumbers it.
    connect(ascendingButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltAscending);
    connect(maskButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltMask);
    connect(gapsButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltGaps);
    setModified(false);
}

bool AddEnumeratedDataTypeDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkNames() || !checkTypeNameUnique()
        || !checkNodeIdUnused(nodeIdFromFields(RoDidiNode::DataType, namespaceIndex())))
        return false;
    // Tested last, so a problem with names or the NodeId is reported before an empty table.
    if (!hasEnumValues()) {
        warnNoEnumValues();
        return false;
    }
    return true;
}

RoDidiNode* AddEnumeratedDataTypeDocument::createNode()
{
    RoDidiNode* supertype = parentNode();
    if (!supertype)
        return nullptr;
    const quint16 ns = namespaceIndex();
    const UaNodeId id = nodeIdFromFields(RoDidiNode::DataType, ns);
    if (findNode(id))
        return nullptr;
    RoDidiNode* node = ::createNode(RoDidiNode::DataType, id);
    if (!node)
        return nullptr;
    applyDataTypeAttributes(m_form, node, id);
    addReferenceChecked(supertype, node, UaNodeId(StandardNodeIds::HasSubtype, 0));
    // The node gets one of the two properties. In EnumStrings the array index is the value, so it
    // suits 0, 1, 2; values such as 1, 2, 4 need EnumValues, which stores the number with each
    // name.
    if (needsEnumValues())
        createEnumValuesProperty(node, enumValues());
    else
        createEnumStringsProperty(node, enumStrings());
    buildEnumDefinition(asDataType(node));

    addMissingTypeDictionaries(ns);
    finishNewDataType(ns, supertype);
    return node;
}

void AddEnumeratedDataTypeDocument::accept()
{
    if (!validate())
        return;
    // Guarded copy: it becomes null, not dangling, should the supertype be deleted before the
    // signal.
    const QPointer<RoDidiNode> supertype = m_parentNode;
    RoDidiNode* node = createNode();
    if (!node)
        return;
    emit dataTypeAdded(supertype.data(), node);
    emit ok();
}
