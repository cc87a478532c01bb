/*
 * Builds the common picker layout and moves a tree view in and out of it. A view may be given at
 * once or put in later with showInPicker; before the dialog is destroyed, releaseKeptView has to
 * take out a view that is to be reused.
 */
#include "dialogs/pickerframe.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

PickerFrame makePickerFrame(QDialog* dialog, const QString& title, QAbstractItemView* view)
{
    PickerFrame frame;
    frame.layout = new QVBoxLayout(dialog);
    if (view)
        showInPicker(dialog, frame, view);
    frame.ok = new QPushButton(QCoreApplication::translate("PickerFrame", "OK"), dialog);
    frame.ok->setDefault(true);
    // OK starts disabled and unconnected: the dialog enables it once a choice is valid and
    // connects it itself.
    frame.ok->setEnabled(false);
    frame.cancel = new QPushButton(QCoreApplication::translate("PickerFrame", "Cancel"), dialog);
    frame.buttons = new QHBoxLayout;
    frame.buttons->addStretch();
    frame.buttons->addWidget(frame.ok);
    frame.buttons->addWidget(frame.cancel);
    frame.layout->addLayout(frame.buttons);
    dialog->setWindowTitle(title);
    dialog->resize(300, 500);
    QObject::connect(frame.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return frame;
}

void showInPicker(QDialog* dialog, const PickerFrame& frame, QAbstractItemView* view)
{
    view->setParent(dialog);
    // Index 0 keeps the view above the button row, even when the buttons were added first.
    frame.layout->insertWidget(0, view);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (auto* tree = qobject_cast<QTreeView*>(view))
        tree->showColumn(0);
    // Changing a widget's parent hides it, so it must be shown again.
    view->show();
}

void releaseKeptView(QAbstractItemView* view, QDialog* dialog)
{
    // A view that has since moved to another dialog is left alone there.
    if (!view || view->parentWidget() != dialog)
        return;
    if (dialog->layout())
        dialog->layout()->removeWidget(view);
    view->disconnect(dialog);
    // The selection model is a sender of its own; disconnecting the view does not cut its signals
    // to the dialog.
    if (view->selectionModel())
        view->selectionModel()->disconnect(dialog);
    view->hide();
    // As a child, the view would be deleted with the dialog. From here on its keeper must delete
    // it.
    view->setParent(nullptr);
}
