/*
 * Creates the DataType of a new option set from the form. accept() runs validate(), then
 * createNode(), which hangs the node below the chosen base and writes its bits twice, as
 * definition and as property. The base in m_chosenBase follows the Parent field and decides both
 * the supertype and whether encoding ids are shown, checked and turned into nodes.
 */
#include "documents/addbitfielddocument.h"

#include "core/model/encodingnodes.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "documents/datatypeattributes.h"
#include "documents/enumerateddatatypemodel.h"
#include "widgets/fields/dialogwidgetparent.h"

AddBitfieldDocument::AddBitfieldDocument(RoDidiNode* baseType, QWidget* parentWidget)
    : AbstractBitfieldDocument(parentWidget)
{
    setParentNode(baseType);
    m_chosenBase = guardOf(baseType);
    selectDefaultNamespace();
    connect(m_form.parent, qOverload<RoDidiNode*, RoDidiNode*>(&DialogWidgetParent::parentChanged), this,
            [this](RoDidiNode*, RoDidiNode* newBase) {
                m_chosenBase = guardOf(newBase);
                setEncodingIdsVisible(isStructureOptionSetBase(newBase));
            });
    setEncodingIdsVisible(isStructureOptionSetBase(baseType));
    auto* model = new OptionSetModel(baseType ? bitWidthOfDataType(baseType->nodeId()) : -1, this);
    setChildModel(model);
    numberOptionsAscending();
    // Preparing the table is no user edit, so both modified flags are cleared as the last step.
    model->setModified(false);
    setModified(false);
}

RoDidiNode* AddBitfieldDocument::baseType() const
{
    return m_chosenBase.data();
}

bool AddBitfieldDocument::validate()
{
    // Comes first so that the checks below read the fields with pending edits already in them.
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkNames() || !checkTypeNameUnique()
        || !checkNodeIdUnused(nodeIdFromFields(RoDidiNode::DataType, namespaceIndex())))
        return false;
    // Encoding ids count only for a structure base; with an integer base the document is valid at
    // this point.
    return !isStructureOptionSetBase(baseType()) || validateNewEncodingIds();
}

void AddBitfieldDocument::createOptionSetValuesProperty(RoDidiNode* dataType)
{
    const QList<UaLocalizedText> texts = optionSetTexts(valueModel() ? valueModel()->rows()
                                                                     : QList<EnumeratedDataTypeModelNode*>(),
                                                        {});
    createDataTypeProperty(dataType, QStringLiteral("OptionSetValues"), UaNodeId(StandardNodeIds::LocalizedText, 0),
                           UaValue(texts), int(texts.size()), namespaceIndex());
}

RoDidiNode* AddBitfieldDocument::createNode()
{
    RoDidiNode* base = baseType();
    if (!base)
        return nullptr;
    const quint16 ns = namespaceIndex();
    const UaNodeId id = nodeIdFromFields(RoDidiNode::DataType, ns);
    // This method is public and can run without validate(), so it tests the NodeId itself. Nothing
    // has been created yet, so returning null leaves the model as it was.
    if (findNode(id))
        return nullptr;
    // The :: is needed: the member of the same name takes no arguments and would hide the factory
    // function.
    RoDidiNode* node = ::createNode(RoDidiNode::DataType, id);
    if (!node)
        return nullptr;
    applyDataTypeAttributes(m_form, node, id);
    addReferenceChecked(base, node, UaNodeId(StandardNodeIds::HasSubtype, 0));
    buildOptionSetDefinition(asDataType(node));
    createOptionSetValuesProperty(node);
    // Every base that derives from OptionSet makes OptionSet structures:
    // without encodings their values could not be encoded.
    if (isStructureOptionSetBase(base)) {
        addMissingTypeDictionaries(ns);
        createEncodingNodes(node, encodingIds());
    }
    finishNewDataType(ns, base);
    return node;
}

void AddBitfieldDocument::accept()
{
    if (!validate())
        return;
    // A copy, so the signal names the base used for creation; it turns null if that node is
    // deleted meanwhile.
    const QPointer<RoDidiNode> base = m_chosenBase;
    RoDidiNode* node = createNode();
    if (!node)
        return;
    emit dataTypeAdded(base.data(), node);
    emit ok();
}
