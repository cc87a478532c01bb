#pragma once

#include <QLineEdit>

// A line edit that says when it receives the keyboard focus.
class DialogWidgetLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DialogWidgetLineEdit(QWidget* parent = nullptr);

signals:
    void sigFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
};
