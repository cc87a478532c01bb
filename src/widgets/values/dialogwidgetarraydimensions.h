#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;

// ArrayDimensions as unsigned numbers separated by ";" in one line, checked
// against a minimum and maximum number of dimensions and against the
// lengths of the value already entered. Text that does not pass is drawn
// red with the reason as tool tip, and the list last set stays the answer.
class DialogWidgetArrayDimensions : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetArrayDimensions(QWidget* parent = nullptr);
    explicit DialogWidgetArrayDimensions(const QList<quint32>& dimensions, QWidget* parent = nullptr);

    void setArrayDimensions(const QList<quint32>& dimensions);
    void setValueDimensions(const QList<quint32>& lengths);
    void setMinimumDimensionCount(int count);
    void setMaximumDimensionCount(int count);
    QList<quint32> arrayDimensions() const;
    bool isValid() const { return m_valid; }

    QLineEdit* lineEdit() const { return m_edit; }

    // The text form: 3;4 for the dimensions 3 and 4.
    static QString textOf(const QList<quint32>& dimensions);
    // The numbers of the non-empty parts that convert.
    static QList<quint32> numbersOf(const QString& text);

signals:
    void sigArrayDimensionsChanged(QList<quint32> dimensions);

public slots:
    void sltTextChanged(const QString& text);

private:
    QList<quint32> m_dimensions;
    QList<quint32> m_valueDimensions;
    int m_minimumCount = 0;
    int m_maximumCount = 0;
    QLineEdit* m_edit;
    bool m_valid = true;
};
