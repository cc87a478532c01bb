#include "widgets/values/dialogwidgetdatetime.h"

DialogWidgetDateTime::DialogWidgetDateTime(QWidget* parent) : QDateTimeEdit(parent)
{
    setTimeSpec(Qt::UTC);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The editor clamps what lies outside its range; the default range
    // starts in 1752 and would move older DateTimes.
    setMinimumDateTime(QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC));
}
