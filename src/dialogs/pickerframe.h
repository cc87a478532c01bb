#pragma once

#include <QString>

class QAbstractItemView;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The frame the pickers share: their tree above a row of "OK" (the default
// button) and "Cancel" behind a stretch, 300 x 500.
struct PickerFrame
{
    QVBoxLayout* layout = nullptr;
    QHBoxLayout* buttons = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// The view, when given, goes into the layout first and the dialog becomes
// its parent. Cancel rejects.
PickerFrame makePickerFrame(QDialog* dialog, const QString& title, QAbstractItemView* view);

// Puts the view into the frame's layout, as a child of the dialog, in
// single selection with its one column shown.
void showInPicker(QDialog* dialog, const PickerFrame& frame, QAbstractItemView* view);

// Takes a kept view out of the dialog that showed it, so that it survives
// the dialog: its connections to the dialog go, it is hidden and has no
// parent. Nothing happens to a view the dialog does not show.
void releaseKeptView(QAbstractItemView* view, QDialog* dialog);
