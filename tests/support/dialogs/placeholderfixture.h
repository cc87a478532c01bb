#pragma once

#include <QModelIndex>
#include <QString>

class PlaceHolderModel;
class UaNodeId;

// The edits of a placeholder table as the user makes them: each value goes
// through the cell's own editor and is stored as the delegate stores it.
namespace PlaceholderFixture {

QModelIndex cell(const PlaceHolderModel& model, int row, int column);
// The Name column; the editor starts with the line's name.
void typeName(PlaceHolderModel& model, int row, const QString& name);
// The TypeDefinition column's chooser.
void chooseType(PlaceHolderModel& model, int row, const UaNodeId& type);

} // namespace PlaceholderFixture
