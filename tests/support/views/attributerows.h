#pragma once

#include <QStringList>

class AttributeItem;
class AttributesModel;

// The attribute panel's rows as text, for comparisons: one line per row,
// depth first, two blanks per level below the first, then "name=value" and,
// when asked, " #kind".
namespace AttributeRows {

// The row itself and every row below it.
QStringList lines(const AttributeItem* item, bool kinds = false);
// Every row of the model, its top-level rows at the left margin.
QStringList lines(const AttributesModel& model, bool kinds = false);

} // namespace AttributeRows
