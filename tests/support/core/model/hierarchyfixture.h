#pragma once

#include "core/values/uanodeid.h"

#include <QString>
#include <QStringList>

class RoDidiNode;

// A small standard address space for the hierarchy and declaration queries:
// the reference types (HasEventSource, HasNotifier, HasModelParent and
// HasHistoricalConfiguration included), Root with the Objects folder, the
// base object and variable types, PropertyType, the four modelling rules,
// BaseDataType with Structure, Enumeration, Int32 and Argument, and
// HistoricalDataConfigurationType. Namespace 0 only; tests add their own.
namespace HierarchyFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }

const quint32 Root = 84;
const quint32 Objects = 85;
const quint32 BaseObjectType = 58;
const quint32 FolderType = 61;
const quint32 BaseVariableType = 62;
const quint32 BaseDataVariableType = 63;
const quint32 PropertyType = 68;
const quint32 Mandatory = 78;
const quint32 Optional = 80;
const quint32 OptionalPlaceholder = 11508;
const quint32 MandatoryPlaceholder = 11510;
const quint32 BaseDataType = 24;
const quint32 Structure = 22;
const quint32 Enumeration = 29;
const quint32 Int32 = 6;
const quint32 Argument = 296;
const quint32 HistoricalDataConfigurationType = 2318;

// Reference types by number.
const quint32 Organizes = 35;
const quint32 HasEventSource = 36;
const quint32 HasModellingRule = 37;
const quint32 HasTypeDefinition = 40;
const quint32 Aggregates = 44;
const quint32 HasSubtype = 45;
const quint32 HasProperty = 46;
const quint32 HasComponent = 47;
const quint32 HasNotifier = 48;
const quint32 HasOrderedComponent = 49;
const quint32 HasModelParent = 50;
const quint32 HasHistoricalConfiguration = 56;

// Empties the registry, the namespace table and the per-namespace state,
// then builds namespace 0.
void build();

// The standard reference type of that name ("HasComponent"), null NodeId for
// an unknown name.
UaNodeId referenceType(const QString& name);

// A node of the class with BrowseName and DisplayName from the name (the
// BrowseName in the NodeId's namespace).
RoDidiNode* node(int nodeClass, const UaNodeId& id, const QString& name);

// A plain reference added to both ends.
void link(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);

// HasSubtype from the supertype to the subtype.
void addSubtype(RoDidiNode* supertype, RoDidiNode* subtype);

// A declaration below the parent: linked by the reference type, typed, with
// a modelling rule (null for none) and the parent as its model parent.
RoDidiNode* declare(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                    const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId,
                    const UaNodeId& modellingRuleId);

// The BrowseName names of the nodes, "-" for null ones.
QStringList names(const QList<RoDidiNode*>& nodes);

} // namespace HierarchyFixture
