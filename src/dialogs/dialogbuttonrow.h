#pragma once

#include <QList>
#include <QStringList>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The row at the foot of a dialog: a stretch, then one push button per text
// in order, children of the dialog. The buttons are appended to `buttons`;
// the caller connects them.
QHBoxLayout* dialogButtonRow(QWidget* dialog, const QStringList& texts, QList<QPushButton*>& buttons);
