#pragma once

#include <QString>

class QLineEdit;
class QObject;
class QValidator;
class QWidget;
class TemplateVariable;

// The editors of template variables on the wizard pages, and their values as
// texts: String the text, Bool "true" or "false", Radio the chosen item's
// text, UInt8 the number in decimal.

// Letters, digits and underscores after a first letter: what a template
// variable may hold.
QValidator* createVariableValidator(QObject* parent);

// A line edit with the validator (String), an unchecked check box (Bool), a
// combo box of the choices with the first current (Radio) or a spin box of
// 0 to 127 (UInt8); what's-this and accessible description are the
// variable's tool tip.
QWidget* createVariableEditor(const TemplateVariable& variable, QWidget* parent);

// The value text of a line edit, check box, combo box or spin box; empty for
// any other widget.
QString variableEditorValue(const QWidget* editor);
// A check box is checked exactly for "true"; a combo box gets the item of
// exactly that text, or none; a spin box the text read as a decimal number
// (0 when it is none), kept within its range.
void setVariableEditorValue(QWidget* editor, const QString& value);

// The String editors; null for the others.
QLineEdit* stringEditor(QWidget* editor);
