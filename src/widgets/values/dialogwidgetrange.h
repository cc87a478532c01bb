#pragma once

#include "core/values/uarange.h"

#include <QWidget>

class QLineEdit;

// The editor of a Range: Low and High limits. A limit that is no number, or
// a Low above High, is drawn red and makes the editor invalid.
class DialogWidgetRange : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetRange(QWidget* parent = nullptr);

    void setRange(const UaRange& value);
    // A limit that is no number reads as 0 (see isValid).
    UaRange range() const;
    bool isValid() const;

    QLineEdit* lowEdit() const { return m_low; }
    QLineEdit* highEdit() const { return m_high; }

signals:
    void edited();

private slots:
    void sltEdited();

private:
    void markFields();

    QLineEdit* m_low;
    QLineEdit* m_high;
};
