#include "documents/datatypeattributes.h"

#include "core/model/rodidinode.h"
#include "documents/nodedocumentform.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QCheckBox>
#include <QLineEdit>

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
