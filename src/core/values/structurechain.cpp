/*
 * Answers questions about structure DataTypes by walking their supertypes and fields.
 * structureChain() climbs from a node towards Structure through the registered node access, and
 * reaches() follows the fields of those levels to find a type that holds itself. The lookups of
 * definitions go through the node at each call. The two depth counters are shared by the process
 * and moved by the scope classes of the header.
 */
#include "core/values/structurechain.h"

#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/genericvaluehooks.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uavalue.h"

#include <QObject>
#include <QSet>

#include <set>

namespace {

const UaNodeId StructureId(StandardNodeIds::Structure, 0);

// The DataTypes currently being walked by structureContainsItself.
bool reaches(const UaNodeId& start, const UaNodeId& current, std::set<UaNodeId>& visited)
{
    const QObject* node = findDataTypeNodeObject(current);
    if (!node)
        return false;
    for (const StructureLevel& level : structureChain(node)) {
        if (!level.structure)
            continue;
        for (int i = 0; i < level.structure->childCount(); ++i) {
            const DaField* field = level.structure->child(i);
            // An optional field can be absent and an array can be empty, so neither forces another
            // value into being; a required scalar (rank -1) does.
            if (!field || field->isOptional() || field->valueRank() != -1)
                continue;
            const UaNodeId type = field->dataTypeId();
            if (type == start)
                return true;
            // Such a type is still being walked further up or was walked without a hit, so
            // entering it again would add nothing and, in a cycle that misses start, would not
            // end.
            if (visited.count(type))
                continue;
            visited.insert(type);
            const DaAbstractEncoding* definition = definitionOfDataType(type);
            // A union is not entered, so a way back to start through one does not count.
            if (definition && definition->definitionType() == DaAbstractEncoding::Structure
                && reaches(start, type, visited))
                return true;
        }
    }
    return false;
}

} // namespace

QList<StructureLevel> structureChain(const QObject* dataType)
{
    QList<StructureLevel> chain;
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    if (!access)
        return chain;
    QSet<const QObject*> visited;
    const QObject* node = dataType;
    while (node) {
        const UaNodeId id = access->nodeIdOf(node);
        // Needed when the caller passes Structure itself: the chain is then empty.
        if (id == StructureId)
            break;
        if (visited.contains(node)) {
            tracePrintLine(QStringLiteral("DataType %1 is its own supertype: its structure fields end there")
                               .arg(id.toShortString()),
                           0);
            break;
        }
        visited.insert(node);
        StructureLevel level;
        level.node = node;
        level.id = id;
        level.structure = structureOfNode(node);
        // The walk goes upwards, and prepending turns it round, so inherited fields come before
        // those of the subtype.
        chain.prepend(level);
        const DataTypeNodeInfo info = access->nodeInfo(id);
        if (!info.hasSupertype || info.supertypeId == StructureId)
            break;
        // If null comes back, the loop ends and the levels found so far are the chain.
        node = access->findDataTypeNode(info.supertypeId);
    }
    return chain;
}

const DaAbstractEncoding* definitionOfDataType(const UaNodeId& dataTypeId)
{
    return dataTypeDefinitionOf(findDataTypeNodeObject(dataTypeId));
}

const DaStructure* structureOfDataType(const UaNodeId& dataTypeId)
{
    // The cast turns a missing definition and an enumeration alike into null.
    return dynamic_cast<const DaStructure*>(definitionOfDataType(dataTypeId));
}

const DaStructure* structureOfNode(const QObject* dataType)
{
    return dynamic_cast<const DaStructure*>(dataTypeDefinitionOf(dataType));
}

int valueKindOfDataType(const UaNodeId& dataTypeId)
{
    const GenericValueHooks& hooks = genericValueHooks();
    return hooks.valueTypeOfDataType ? hooks.valueTypeOfDataType(dataTypeId) : int(UaValue::Null);
}

bool structureContainsItself(const UaNodeId& dataTypeId)
{
    std::set<UaNodeId> visited;
    visited.insert(dataTypeId);
    return reaches(dataTypeId, dataTypeId, visited);
}

QList<quint16> identityNamespaceTable()
{
    QList<quint16> table;
    const int count = namespaceCount();
    table.reserve(count);
    for (int i = 0; i < count; ++i)
        table.append(quint16(i));
    return table;
}

bool isStandardStructureType(const UaNodeId& dataTypeId)
{
    // The same number in another namespace is a different type, so both tests come before the
    // switch.
    if (dataTypeId.namespaceIndex() != 0 || dataTypeId.identifierType() != UaNodeId::Numeric)
        return false;
    switch (dataTypeId.numericIdentifier()) {
    case StandardNodeIds::Argument:
    case StandardNodeIds::Range:
    case StandardNodeIds::EUInformation:
    case StandardNodeIds::EnumValueType:
        return true;
    default:
        return false;
    }
}

int& structureWriteDepth()
{
    static int depth = 0;
    return depth;
}

int& structureReadDepth()
{
    static int depth = 0;
    return depth;
}
