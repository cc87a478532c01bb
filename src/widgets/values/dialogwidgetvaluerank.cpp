#include "widgets/values/dialogwidgetvaluerank.h"

DialogWidgetValueRank::DialogWidgetValueRank(QWidget* parent) : QComboBox(parent)
{
    addItem(QStringLiteral("Scalar"), -1);
    addItem(QStringLiteral("OneDimension"), 1);
    addItem(QStringLiteral("Any"), -2);
    addItem(QStringLiteral("OneOrMoreDimensions"), 0);
    addItem(QStringLiteral("ScalarOrOneDimension"), -3);
    addItem(QStringLiteral("2 Dimensions"), 2);
    addItem(QStringLiteral("3 Dimensions"), 3);
    addItem(QStringLiteral("4 Dimensions"), 4);
    setCurrentIndex(0);
}

int DialogWidgetValueRank::valueRank() const
{
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void DialogWidgetValueRank::setValueRank(int valueRank)
{
    int position = findData(valueRank);
    if (position < 0) {
        addItem(QStringLiteral("%1 Dimensions").arg(valueRank), valueRank);
        position = count() - 1;
    }
    setCurrentIndex(position);
}
