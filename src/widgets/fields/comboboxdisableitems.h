#pragma once

#include <QComboBox>

// A combo box whose entries can be greyed and made unselectable one by one.
// The current entry is left as it is, so it may itself be greyed.
class ComboBoxDisableItems : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBoxDisableItems(QWidget* parent = nullptr);

    // An index outside the entries is ignored.
    void setItemEnabled(int index, bool enabled);
    void setAllItemsEnabled(bool enabled);
};
