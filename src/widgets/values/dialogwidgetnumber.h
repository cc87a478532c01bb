#pragma once

#include <QLineEdit>

// One unsigned 32-bit number as text, drawn red while it is none.
class DialogWidgetNumber : public QLineEdit
{
    Q_OBJECT

public:
    explicit DialogWidgetNumber(quint32 number, QWidget* parent = nullptr);

    // 0 when the text is no number.
    quint32 value() const;
    bool isValid() const { return m_valid; }

public slots:
    void sltTextChanged(const QString& text);

private:
    bool m_valid = true;
};
