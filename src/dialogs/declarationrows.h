#pragma once

#include <QString>

class QCheckBox;
class QDialog;
class QGridLayout;
class QPushButton;
class RoDidiNode;

// The frame of the dialogs that list instance declarations one per row: a
// grid of a check box and the declaration's name, then "&Ok" and "&Cancel"
// (no default button) behind a stretch; no context-help button.
struct DeclarationRows
{
    QGridLayout* grid = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

    // OK is connected to the dialog's accept(), Cancel to reject().
    static DeclarationRows make(QDialog* dialog, const QString& title);
    // The next row: a check box and the name part of the BrowseName, shown
    // as plain text.
    QCheckBox* addRow(const RoDidiNode* declaration, QDialog* dialog) const;
};
