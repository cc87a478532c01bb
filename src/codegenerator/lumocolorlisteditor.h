#pragma once

#include <QColor>
#include <QWidget>

class QComboBox;

// A combo box of Qt's named colours, each drawn as a swatch beside its name.
class LumoColorListEditor : public QWidget
{
    Q_OBJECT
public:
    explicit LumoColorListEditor(QWidget* parent = nullptr);

    // The first item of exactly that colour; none when no name has it.
    void setColor(const QColor& color);
    // Invalid while no item is current.
    QColor color() const;

    QComboBox* comboBox() const { return m_box; }

private:
    QComboBox* m_box;
};
