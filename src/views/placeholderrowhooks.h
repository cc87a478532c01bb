#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QString>

#include <functional>

class AbstractModelNode;
class RoDidiNode;

// What the placeholder dialog needs of the documents' child rows, which live
// in the documents layer above it: the documents layer registers these once
// at install; until then every read answers empty and no row is made.
struct PlaceholderRowHooks
{
    // The row's Name (its SymbolicName, else its BrowseName's name).
    std::function<QString(const AbstractModelNode* row)> name;
    std::function<UaQualifiedName(const AbstractModelNode* row)> browseName;
    std::function<UaNodeId(const AbstractModelNode* row)> typeDefinition;
    // The row takes the name, its DisplayName and BrowseName following it.
    std::function<void(AbstractModelNode* row, const QString& name)> rename;
    std::function<void(AbstractModelNode* row, const UaNodeId& typeDefinition)> retype;
    // A new instance row of the placeholder declaration (whose rule it
    // takes), made from the type, under the name; the caller owns it.
    std::function<AbstractModelNode*(RoDidiNode* declaration, const UaNodeId& modellingRule,
                                     RoDidiNode* typeDefinition, const QString& name)>
        makeInstanceRow;
};

// An empty function in the hooks leaves that answer empty.
void setPlaceholderRowHooks(const PlaceholderRowHooks& hooks);
const PlaceholderRowHooks& placeholderRowHooks();

// The hooks, answering empty where none is registered.
QString placeholderRowName(const AbstractModelNode* row);
UaQualifiedName placeholderRowBrowseName(const AbstractModelNode* row);
UaNodeId placeholderRowTypeDefinition(const AbstractModelNode* row);
void renamePlaceholderRow(AbstractModelNode* row, const QString& name);
void retypePlaceholderRow(AbstractModelNode* row, const UaNodeId& typeDefinition);
AbstractModelNode* makePlaceholderInstanceRow(RoDidiNode* declaration, const UaNodeId& modellingRule,
                                              RoDidiNode* typeDefinition, const QString& name);
