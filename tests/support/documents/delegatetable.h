#pragma once

#include "views/abstractnodedelegate.h"
#include "views/abstractnodedocumentmodel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

// A document table in a view with the child delegate, the way the documents
// show it, checked by the item-model tester while it lives; cells are edited
// as the delegate edits them.
template <class Model>
struct DelegateTable
{
    explicit DelegateTable(Model* m) : model(m), tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        view.setModel(model);
        view.setRootIndex(model->rootIndex());
        view.expand(model->rootIndex());
        delegate = new ChildDelegate(true, &view);
    }
    QModelIndex cell(int r, int column = 0) const { return model->index(r, column, model->rootIndex()); }
    // An edit as the delegate makes it: editor made, loaded, changed, stored.
    template <typename Editor, typename Change>
    void edit(int r, int column, Change change)
    {
        const QModelIndex index = cell(r, column);
        QWidget* editor = delegate->createEditor(view.viewport(), QStyleOptionViewItem(), index);
        QVERIFY(editor);
        delegate->setEditorData(editor, index);
        auto* typed = qobject_cast<Editor*>(editor);
        QVERIFY(typed);
        change(typed);
        delegate->setModelData(editor, model, index);
        delete editor;
    }
    void type(int r, int column, const QString& text)
    {
        edit<QLineEdit>(r, column, [&](QLineEdit* e) { e->setText(text); });
    }
    bool red(int r, int column) const
    {
        return model->data(cell(r, column), Qt::ForegroundRole).template value<QBrush>().color() == QColor(Qt::red);
    }

    Model* model;
    QAbstractItemModelTester tester;
    QTreeView view;
    ChildDelegate* delegate = nullptr;
};
