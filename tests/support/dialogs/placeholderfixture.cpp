/*
 * Edits cells of a placeholder table without a view: finds the line behind the index, lets it make
 * its editor, changes the value there and has the line store it into the model.
 */
#include "placeholderfixture.h"

#include "dialogs/placeholdermodel.h"
#include "widgets/fields/dialogwidgettype.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace PlaceholderFixture {

QModelIndex cell(const PlaceHolderModel& model, int row, int column)
{
    return model.index(row, column, model.rootIndex());
}

void typeName(PlaceHolderModel& model, int row, const QString& name)
{
    const QModelIndex at = cell(model, row, 0);
    AbstractModelNode* line = model.itemFromIndex(at);
    QVERIFY(line);
    // The editor has no parent, so the unique_ptr frees it, also when a check below fails. Such a
    // failure leaves this helper alone; the calling test runs on.
    std::unique_ptr<QWidget> editor(line->editor(0, nullptr));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    QVERIFY(edit);
    QCOMPARE(edit->text(), line->name());
    edit->setText(name);
    line->setModelData(editor.get(), &model, at);
}

void chooseType(PlaceHolderModel& model, int row, const UaNodeId& type)
{
    const QModelIndex at = cell(model, row, 1);
    AbstractModelNode* line = model.itemFromIndex(at);
    QVERIFY(line);
    std::unique_ptr<QWidget> editor(line->editor(1, nullptr));
    auto* chooser = qobject_cast<DialogWidgetType*>(editor.get());
    QVERIFY(chooser);
    chooser->setNodeId(type);
    line->setModelData(editor.get(), &model, at);
}

} // namespace PlaceholderFixture
