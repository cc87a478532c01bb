#pragma once

#include <QString>

class QLabel;
class QWidget;

// The result line of the dialogs that change nodes and references one at a
// time: "Result:" at first, then "Succeeded" on green or the refusal on red.
QLabel* makeResultLine(QWidget* parent);
// An empty message is a success.
void showResult(QLabel* line, const QString& message);
