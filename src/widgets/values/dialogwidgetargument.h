#pragma once

#include "core/values/uaargument.h"

#include <QList>
#include <QWidget>

class DialogWidgetArrayDimensions;
class DialogWidgetLocalizedText;
class DialogWidgetType;
class DialogWidgetValueRank;
class QGridLayout;
class QLineEdit;
class QPushButton;

// A form of one method Argument.
class DialogWidgetArgument : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetArgument(QWidget* parent = nullptr);

    void setArgument(const UaArgument& argument);
    UaArgument argument() const;
    // A Name and a DataType are given.
    bool isValid() const;

    QLineEdit* nameEdit() const { return m_name; }
    DialogWidgetType* dataTypeField() const { return m_dataType; }
    DialogWidgetArrayDimensions* arrayDimensionsField() const { return m_arrayDimensions; }

private:
    QLineEdit* m_name;
    DialogWidgetLocalizedText* m_description;
    DialogWidgetType* m_dataType;
    DialogWidgetValueRank* m_valueRank;
    DialogWidgetArrayDimensions* m_arrayDimensions;
};

// One row of the arguments grid of a method: it owns the row's widgets,
// places them in the dialog's grid, and asks the dialog (its parent) to add
// a row after it or to remove it.
class DialogWidgetArgumentLine : public QWidget
{
    Q_OBJECT

public:
    DialogWidgetArgumentLine(QGridLayout* grid, const UaArgument& argument, QWidget* parent = nullptr);

    // With an empty Name the argument as it was given.
    UaArgument argument();
    QString name() const;
    UaNodeId dataType() const;
    int valueRank() const;
    // The ArrayDimensions as they are typed ("3;4").
    QString arrayDimensions() const;
    void setName(const QString& name);
    void setDataType(const UaNodeId& id);
    void setValueRank(int valueRank);
    void setArrayDimensions(const QString& text);

    // Name, Description, DataType, ValueRank, ArrayDimensions, Next, Remove.
    QList<QWidget*> fields() const;
    int gridRow() const { return m_row; }

private slots:
    void sltNextButtonClicked();
    void sltRemoveButtonClicked();

private:
    void showArgument();

    UaArgument m_argument;
    QGridLayout* m_grid;
    int m_row;
    QLineEdit* m_name;
    DialogWidgetLocalizedText* m_description;
    DialogWidgetType* m_dataType;
    DialogWidgetValueRank* m_valueRank;
    DialogWidgetArrayDimensions* m_arrayDimensions;
    QPushButton* m_next;
    QPushButton* m_remove;
};
