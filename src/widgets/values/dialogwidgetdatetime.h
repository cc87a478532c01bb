#pragma once

#include <QDateTimeEdit>

// A date and time, shown in UTC with milliseconds, from the first day that
// OPC UA DateTimes count from.
class DialogWidgetDateTime : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit DialogWidgetDateTime(QWidget* parent = nullptr);
};
