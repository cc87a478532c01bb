#pragma once

#include <QStringList>

class AttributeItem;

// The attribute panel's rows as text, for comparisons: one line per row,
// depth first, two blanks per level below the first, then "name=value" and,
// when asked, " #kind".
namespace AttributeRows {

// The row itself and every row below it.
QStringList lines(const AttributeItem* item, bool kinds = false);

} // namespace AttributeRows
