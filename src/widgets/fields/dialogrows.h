#pragma once

#include <QList>
#include <QStringList>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Rows that the dialogs build alike.

// The row at the foot of a dialog: a stretch, then one push button per text
// in order, children of the dialog. The buttons are appended to `buttons`;
// the caller connects them.
QHBoxLayout* dialogButtonRow(QWidget* dialog, const QStringList& texts, QList<QPushButton*>& buttons);

// The closing row of the small dialogs: "&Ok" and "&Cancel" at the end of the
// layout, wired to the dialog's own accept() and reject().
struct OkCancelRow
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelRow addOkCancelRow(QDialog* dialog, QBoxLayout* layout);

// A frameless scroll area filling the rest of the layout; the vertical
// layout of the widget it scrolls, which grows with what is put into it.
QVBoxLayout* addScrolledContent(QDialog* dialog, QBoxLayout* layout);
