#include "documents/datatypeattributes.h"

#include "core/model/datatypehelpers.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/rodidinode.h"
#include "core/model/typedictionary.h"
#include "core/model/uadatatype.h"
#include "core/model/checkedreferences.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "documents/enumerateddatatypemodel.h"
#include "documents/nodedocumentform.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMap>

void loadDataTypeAttributes(NodeDocumentForm& form, const RoDidiNode* dataType)
{
    if (!dataType)
        return;
    form.namespaceField->setNamespaceIndex(dataType->nodeId().namespaceIndex());
    form.nodeId->setNodeId(dataType->nodeId());
    form.name->setText(dataType->symbolicName());
    form.displayName->setLocalizedText(dataType->displayName());
    form.browseName->setQualifiedName(dataType->browseName());
    form.description->setLocalizedText(dataType->description());
    form.isAbstract->setChecked(dataType->isAbstract());
}

void applyDataTypeAttributes(const NodeDocumentForm& form, RoDidiNode* dataType, const UaNodeId& nodeId)
{
    if (!dataType)
        return;
    if (!nodeId.isNull() && nodeId != dataType->nodeId())
        dataType->setNodeId(nodeId);
    if (form.displayName->localizedText() != dataType->displayName())
        dataType->setDisplayName(form.displayName->localizedText());
    if (form.browseName->qualifiedName() != dataType->browseName())
        dataType->setBrowseName(form.browseName->qualifiedName());
    if (form.name->text() != dataType->symbolicName())
        dataType->setSymbolicName(form.name->text());
    if (form.description->localizedText() != dataType->description())
        dataType->setDescription(form.description->localizedText());
    dataType->setIsAbstract(form.isAbstract->isChecked());
}

bool createMissingTypeDictionaries(quint16 namespaceIndex, RoDidiNode*& binary, RoDidiNode*& xml)
{
    binary = nullptr;
    xml = nullptr;
    if (hasBinaryDictionaryNode(namespaceIndex) || !ModelContentInformation::instance()->hasDictionary(namespaceIndex))
        return false;
    createTypeDictionary(namespaceIndex, binary, xml);
    return binary || xml;
}

RoDidiNode* createDataTypeProperty(RoDidiNode* dataType, const QString& name, const UaNodeId& valueDataType,
                                   const UaValue& value, int count, quint16 namespaceIndex)
{
    if (!dataType)
        return nullptr;
    RoDidiNode* variable = createNode(RoDidiNode::Variable, uniqueNodeId(RoDidiNode::Variable, namespaceIndex));
    if (!variable)
        return nullptr;
    variable->setDisplayName(UaLocalizedText(name, QString()));
    variable->setBrowseName(UaQualifiedName(name, 0));
    variable->setDataType(valueDataType);
    variable->setValueRank(1);
    variable->setAccessLevel(1);
    variable->setMinimumSamplingInterval(0.0);
    variable->setHistorizing(false);
    variable->setWriteMask(0);
    variable->setValue(value);
    variable->setArrayDimensions({quint32(count)});
    // A new node: its TypeDefinition is set, there is none to replace.
    variable->setTypeDefinitionId(UaNodeId(StandardNodeIds::PropertyType, 0));
    addReferenceChecked(dataType, variable, UaNodeId(StandardNodeIds::HasProperty, 0));
    variable->setModelParent(dataType);
    variable->setModellingRule(UaNodeId(StandardNodeIds::ModellingRule_Mandatory, 0));
    return variable;
}

bool isStructureOptionSetBase(const RoDidiNode* node)
{
    return node && node->isSubtypeOf(UaNodeId(StandardNodeIds::OptionSet, 0), true);
}

QList<UaLocalizedText> optionSetTexts(const QList<EnumeratedDataTypeModelNode*>& rows,
                                      const QList<UaLocalizedText>& stored)
{
    QMap<qint64, QString> names;
    for (const EnumeratedDataTypeModelNode* row : rows) {
        if (!row->name().isEmpty() && row->value() >= 0 && row->value() < 64)
            names.insert(row->value(), row->name());
    }
    QList<UaLocalizedText> texts;
    const qint64 count = names.isEmpty() ? 0 : names.lastKey() + 1;
    for (qint64 bit = 0; bit < count; ++bit) {
        if (names.contains(bit))
            texts.append(UaLocalizedText(names.value(bit), QString()));
        else
            texts.append(bit < stored.size() ? stored.at(int(bit)) : UaLocalizedText());
    }
    return texts;
}

QList<RoDidiNode*> keptTypeDictionaries(quint16 namespaceIndex)
{
    QList<RoDidiNode*> dictionaries;
    if (!ModelContentInformation::instance()->hasDictionary(namespaceIndex))
        return dictionaries;
    for (RoDidiNode* dictionary : {binaryTypeDictionaryNode(namespaceIndex), xmlTypeDictionaryNode(namespaceIndex)}) {
        if (dictionary)
            dictionaries.append(dictionary);
    }
    return dictionaries;
}
