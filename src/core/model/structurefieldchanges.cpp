/*
 * Carries a change of one DataType into the structure definitions that use it and into the values
 * built on those structures. A single recursive walk finds the fields and the dependent DataTypes
 * and reports them through two callbacks: one caller changes what it is given, the other only
 * counts it. A separate function refills the variables of one structure with default values.
 */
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

#include <functional>
#include <set>

namespace {

const UaNodeId StructureId(StandardNodeIds::Structure, 0);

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

// What a DataType's change reaches: the fields of that DataType, and the
// DataTypes whose values depend on it (the structures holding such a field,
// those that nest them and the subtypes, at any depth). The change and its
// count both take this walk, so that the count names what the change does.
struct FieldWalk
{
    // Taken once when the walk is made and shared by the nested visits; a structure deleted
    // meanwhile reads as null and is skipped.
    QList<QPointer<UaDataType>> structures = definedStructures();
    std::set<UaNodeId> visited;
    // A field of the DataType the walk starts from, when its fields are
    // wanted.
    std::function<void(UaDataType* structure, DaField* field)> onField;
    // A DataType whose values depend on the change; called again when
    // reached again.
    std::function<void(const UaNodeId& id)> onDependent;

    void visit(const UaNodeId& id, bool fields);
};

// Suppose Line has two fields of type Point and Shape has one field of type Line. Starting at
// Point with `fields` set, onField runs twice for Line, onDependent runs for Line and then for
// Shape, and the subtypes of each follow. The starting DataType itself is not reported unless a
// nesting leads back to it.
void FieldWalk::visit(const UaNodeId& id, bool fields)
{
    // Marked before the recursion: a structure with a field of its own type would otherwise be
    // visited without end.
    if (!visited.insert(id).second)
        return;
    for (const QPointer<UaDataType>& structure : structures) {
        if (!structure)
            continue;
        DaAbstractEncoding* definition = structure->definition();
        if (!definition)
            continue;
        // Several fields of the same type in one structure are each reported, but the structure is
        // followed only once.
        bool valuesCleared = false;
        const UaNodeId structureId = structure->nodeId();
        for (int i = 0; i < definition->childCount(); ++i) {
            auto* field = dynamic_cast<DaField*>(definition->child(i));
            if (!field || field->dataTypeId() != id)
                continue;
            if (fields)
                onField(structure.data(), field);
            if (!valuesCleared) {
                valuesCleared = true;
                onDependent(structureId);
                // Further out only values are affected; the fields that name this structure keep
                // their DataType.
                visit(structureId, false);
            }
        }
    }
    const QList<UaNodeId> subtypes = RoDidiNode::subtypeIds(id, false);
    for (const UaNodeId& subtype : subtypes) {
        onDependent(subtype);
        visit(subtype, false);
    }
}

} // namespace

void changeDataTypeOfStructureFields(const UaNodeId& oldId, const UaNodeId& newId)
{
    bool replace = oldId != newId;
    QString newText;
    if (replace) {
        // Without a node for newId the fields stay as they are, but the dependent values are still
        // cleared.
        if (RoDidiNode* newNode = findNode(newId))
            newText = QStringLiteral("%1 (%2)").arg(newNode->browseName().name(), newId.toShortString());
        else
            replace = false;
    }

    FieldWalk walk;
    walk.onField = [&newId, &newText](UaDataType* structure, DaField* field) {
        const UaNodeId structureId = structure->nodeId();
        field->setDataTypeId(newId);
        tracePrintLine(QStringLiteral("DataType of field %1 in structure %2 (%3) is set to %4")
                           .arg(field->name(), structure->browseName().name(), structureId.toShortString(), newText),
                       1);
        // The definition belongs to the structure, so its model is marked, not that of either
        // DataType.
        ModifiedNamespaces::instance()->setModified(structureId.namespaceIndex());
    };
    // The same id twice leaves the DataType of the nodes alone and clears their values.
    walk.onDependent = [](const UaNodeId& id) { changeDataTypeOfNodes(id, id); };
    walk.visit(oldId, replace);
}

StructureFieldUse structureFieldUse(const UaNodeId& oldId)
{
    StructureFieldUse use;
    std::set<UaNodeId> cleared;
    FieldWalk walk;
    // The structures are kept as plain pointers, so the result must be used before one of them is
    // deleted.
    walk.onField = [&use](UaDataType* structure, DaField*) {
        ++use.fields;
        if (!use.structures.contains(structure))
            use.structures.append(structure);
    };
    // The walk may report a DataType repeatedly; the set keeps the list free of duplicates and in
    // walk order.
    walk.onDependent = [&use, &cleared](const UaNodeId& id) {
        if (cleared.insert(id).second)
            use.clearedDataTypes.append(id);
    };
    walk.visit(oldId, true);
    return use;
}

void resetStructureValues(RoDidiNode* dataType)
{
    auto* type = dynamic_cast<UaDataType*>(dataType);
    if (!type || !type->isStructure())
        return;
    const UaNodeId id = type->nodeId();
    // With -1, or a kind other than structure and union, the nodes below get an empty extension
    // object.
    const int kind = type->definition() ? type->definition()->definitionType() : -1;

    QList<quint16> namespaces;
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& node : nodes) {
        // Compares for the exact DataType, so variables of its subtypes keep their values.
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
    // Marked once after the loop; when no node was reset, no model counts as modified.
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}
