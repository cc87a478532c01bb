/*
 * Keeps one process-wide set of callbacks through which code in this layer reads, changes and
 * makes placeholder rows without knowing their class. Each wrapper checks its pointers and the
 * matching callback first, so a call before registration does nothing or answers empty.
 */
#include "views/placeholderrowhooks.h"

namespace {

// Built on the first call, so it is ready whenever the first registration comes.
PlaceholderRowHooks& hooks()
{
    static PlaceholderRowHooks registered;
    return registered;
}

} // namespace

// Replaces the whole set: a callback left empty in the new value clears the earlier one.
void setPlaceholderRowHooks(const PlaceholderRowHooks& value)
{
    hooks() = value;
}

const PlaceholderRowHooks& placeholderRowHooks()
{
    return hooks();
}

QString placeholderRowName(const AbstractModelNode* row)
{
    return row && hooks().name ? hooks().name(row) : QString();
}

UaQualifiedName placeholderRowBrowseName(const AbstractModelNode* row)
{
    return row && hooks().browseName ? hooks().browseName(row) : UaQualifiedName();
}

UaNodeId placeholderRowTypeDefinition(const AbstractModelNode* row)
{
    return row && hooks().typeDefinition ? hooks().typeDefinition(row) : UaNodeId();
}

void renamePlaceholderRow(AbstractModelNode* row, const QString& name)
{
    if (row && hooks().rename)
        hooks().rename(row, name);
}

void retypePlaceholderRow(AbstractModelNode* row, const UaNodeId& typeDefinition)
{
    if (row && hooks().retype)
        hooks().retype(row, typeDefinition);
}

AbstractModelNode* makePlaceholderInstanceRow(RoDidiNode* declaration, const UaNodeId& modellingRule,
                                              RoDidiNode* typeDefinition, const QString& name)
{
    if (!declaration || !typeDefinition || !hooks().makeInstanceRow)
        return nullptr;
    return hooks().makeInstanceRow(declaration, modellingRule, typeDefinition, name);
}
