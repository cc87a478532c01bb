#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMetaType>
#include <QVariant>

#include <optional>

// The entries of a context menu carry the id of their command, and the tree
// that shows them, the window that enables them and the tests find an entry
// by that id, never by its place: inserting an entry moves no other. Each
// menu has an enum of its own; an entry tagged with one enum never answers
// for an id of another.
namespace MenuEntryId {

inline constexpr char Property[] = "quorvelleMenuEntry";

template <typename Id>
void tag(QAction* action, Id id)
{
    action->setProperty(Property, QVariant::fromValue(id));
}

template <typename Id>
std::optional<Id> of(const QAction* action)
{
    const QVariant value = action ? action->property(Property) : QVariant();
    if (value.metaType() != QMetaType::fromType<Id>())
        return std::nullopt;
    return value.value<Id>();
}

// The menu's entry of the command; null when the menu holds none.
template <typename Id>
QAction* find(const QMenu* menu, Id id)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (of<Id>(action) == id)
            return action;
    }
    return nullptr;
}

} // namespace MenuEntryId
