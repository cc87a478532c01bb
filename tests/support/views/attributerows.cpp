/*
 * Turns a tree of attribute items into indented text by a recursive walk that writes a parent
 * before its children. Both lines() overloads share append() and differ in whether the starting
 * item gets a line.
 */
#include "attributerows.h"

#include "views/attributeitem.h"
#include "views/attributesmodel.h"

#include <QModelIndex>

namespace AttributeRows {

namespace {

void append(const AttributeItem* item, int depth, bool kinds, QStringList& out)
{
    // At depth 2 the line starts with four blanks, as in "    Name=Value".
    QString line = QString(depth * 2, QLatin1Char(' ')) + item->name() + QLatin1Char('=') + item->value();
    if (kinds)
        line += QStringLiteral(" #") + QString::number(item->kind());
    out.append(line);
    for (int i = 0; i < item->childCount(); ++i)
        append(item->child(i), depth + 1, kinds, out);
}

} // namespace

QStringList lines(const AttributeItem* item, bool kinds)
{
    QStringList out;
    append(item, 0, kinds, out);
    return out;
}

QStringList lines(const AttributesModel& model, bool kinds)
{
    QStringList out;
    // The invalid index stands for the invisible root item, which gets no line; its children start
    // at depth 0.
    const AttributeItem* root = model.itemOf(QModelIndex());
    for (int i = 0; i < root->childCount(); ++i)
        append(root->child(i), 0, kinds, out);
    return out;
}

} // namespace AttributeRows
