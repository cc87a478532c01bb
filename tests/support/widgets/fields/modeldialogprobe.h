#pragma once

#include "widgets/fields/abstractdialogmodel.h"

#include <QList>

class DialogWidgetDirectory;
class DialogWidgetUrl;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// A model dialog (new or existing model) with the fields of its form in
// reach of the test.
template <class Dialog>
class ModelDialogProbe : public Dialog
{
public:
    using Dialog::Dialog;
    QLineEdit* name() const { return this->modelNameEdit; }
    QLineEdit* file() const { return this->fileNameEdit; }
    DialogWidgetDirectory* location() const { return this->locationField; }
    DialogWidgetUrl* uri() const { return this->namespaceUriField; }
    QSpinBox* index() const { return this->namespaceIndexSpinBox; }
    QPushButton* ok() const { return this->okButton; }
    QPushButton* browse() const { return this->fileDialogButton; }
    QList<QWidget*> variables() const { return this->variableWidgets; }
};
