#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;
class QVBoxLayout;

// Rows that the small dialogs build alike.

// The closing row: "&Ok" and "&Cancel" right-aligned behind a stretch, at
// the end of the layout, wired to the dialog's own accept() and reject().
struct OkCancelRow
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelRow addOkCancelRow(QDialog* dialog, QBoxLayout* layout);

// A frameless scroll area filling the rest of the layout; the vertical
// layout of the widget it scrolls, which grows with what is put into it.
QVBoxLayout* addScrolledContent(QDialog* dialog, QBoxLayout* layout);
