#include "core/model/structurefieldchanges.h"

#include "core/model/datatypevaluechanges.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/valueextensionobjects.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dastructure.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <set>

namespace {

const UaNodeId StructureId(StandardNodeIds::Structure, 0);

struct FieldChange
{
    QList<QPointer<UaDataType>> structures;
    std::set<UaNodeId> visited;

    void visit(const UaNodeId& oldId, const UaNodeId& newId);
};

void FieldChange::visit(const UaNodeId& oldId, const UaNodeId& newId)
{
    if (!visited.insert(oldId).second)
        return;

    bool replace = oldId != newId;
    QString newText;
    if (replace) {
        if (RoDidiNode* newNode = findNode(newId))
            newText = QStringLiteral("%1 (%2)").arg(newNode->browseName().name(), newId.toShortString());
        else
            replace = false;
    }

    for (const QPointer<UaDataType>& structure : structures) {
        if (!structure)
            continue;
        DaAbstractEncoding* definition = structure->definition();
        if (!definition)
            continue;
        bool valuesCleared = false;
        const UaNodeId structureId = structure->nodeId();
        for (int i = 0; i < definition->childCount(); ++i) {
            auto* field = dynamic_cast<DaField*>(definition->child(i));
            if (!field || field->dataTypeId() != oldId)
                continue;
            if (replace) {
                field->setDataTypeId(newId);
                tracePrintLine(QStringLiteral("DataType of field %1 in structure %2 (%3) is set to %4")
                                   .arg(field->name(), structure->browseName().name(),
                                        structureId.toShortString(), newText),
                               1);
                ModifiedNamespaces::instance()->setModified(structureId.namespaceIndex());
            }
            if (!valuesCleared) {
                valuesCleared = true;
                changeDataTypeOfNodes(structureId, structureId);
                visit(structureId, structureId);
            }
        }
    }

    const QList<UaNodeId> subtypes = RoDidiNode::subtypeIds(oldId, false);
    for (const UaNodeId& subtype : subtypes) {
        changeDataTypeOfNodes(subtype, subtype);
        visit(subtype, subtype);
    }
}

// The structures and unions with a definition, as guarded pointers.
QList<QPointer<UaDataType>> definedStructures()
{
    QList<QPointer<UaDataType>> structures;
    const QList<UaNodeId> ids = RoDidiNode::subtypeIds(StructureId, true);
    for (const UaNodeId& id : ids) {
        auto* dataType = dynamic_cast<UaDataType*>(findNode(id));
        if (!dataType || !dataType->definition())
            continue;
        const int kind = dataType->definition()->definitionType();
        if (kind == DaAbstractEncoding::Structure || kind == DaAbstractEncoding::Union)
            structures.append(QPointer<UaDataType>(dataType));
    }
    return structures;
}

// The walk of FieldChange::visit, counting instead of changing.
struct FieldUseWalk
{
    QList<QPointer<UaDataType>> structures;
    std::set<UaNodeId> visited;
    std::set<UaNodeId> cleared;
    StructureFieldUse use;

    void clear(const UaNodeId& id)
    {
        if (cleared.insert(id).second)
            use.clearedDataTypes.append(id);
    }

    void visit(const UaNodeId& id, bool replacing)
    {
        if (!visited.insert(id).second)
            return;
        for (const QPointer<UaDataType>& structure : structures) {
            if (!structure)
                continue;
            DaAbstractEncoding* definition = structure->definition();
            if (!definition)
                continue;
            bool valuesCleared = false;
            const UaNodeId structureId = structure->nodeId();
            for (int i = 0; i < definition->childCount(); ++i) {
                auto* field = dynamic_cast<DaField*>(definition->child(i));
                if (!field || field->dataTypeId() != id)
                    continue;
                if (replacing) {
                    ++use.fields;
                    if (!use.structures.contains(structure.data()))
                        use.structures.append(structure.data());
                }
                if (!valuesCleared) {
                    valuesCleared = true;
                    clear(structureId);
                    visit(structureId, false);
                }
            }
        }
        const QList<UaNodeId> subtypes = RoDidiNode::subtypeIds(id, false);
        for (const UaNodeId& subtype : subtypes) {
            clear(subtype);
            visit(subtype, false);
        }
    }
};

} // namespace

void changeDataTypeOfStructureFields(const UaNodeId& oldId, const UaNodeId& newId)
{
    FieldChange change;
    change.structures = definedStructures();
    change.visit(oldId, newId);
}

StructureFieldUse structureFieldUse(const UaNodeId& oldId)
{
    FieldUseWalk walk;
    walk.structures = definedStructures();
    walk.visit(oldId, true);
    return walk.use;
}

void resetStructureValues(RoDidiNode* dataType)
{
    auto* type = dynamic_cast<UaDataType*>(dataType);
    if (!type || !type->isStructure())
        return;
    const UaNodeId id = type->nodeId();
    const int kind = type->definition() ? type->definition()->definitionType() : -1;

    QList<quint16> namespaces;
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node || node->dataType() != id)
            continue;
        if (node->nodeClass() != RoDidiNode::Variable && node->nodeClass() != RoDidiNode::VariableType)
            continue;
        const UaExtensionObject object = kind == DaAbstractEncoding::Structure || kind == DaAbstractEncoding::Union
                                             ? defaultStructureObject(id, kind)
                                             : UaExtensionObject();
        node->setValue(extensionObjectValue(object));
        appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
    }
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}
