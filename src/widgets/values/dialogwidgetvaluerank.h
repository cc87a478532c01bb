#pragma once

#include <QComboBox>

// Chooses an OPC UA ValueRank from named entries; other ranks are appended
// as "n Dimensions" when they are set.
class DialogWidgetValueRank : public QComboBox
{
    Q_OBJECT

public:
    explicit DialogWidgetValueRank(QWidget* parent = nullptr);

    // 0 when no entry is selected.
    int valueRank() const;
    void setValueRank(int valueRank);
};
