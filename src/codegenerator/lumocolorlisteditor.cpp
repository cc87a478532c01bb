/*
 * Offers Qt's colour names in a combo box. Each item's decoration role holds its colour, serving
 * both as the swatch and as the value that setColor() compares and color() returns.
 */
#include "codegenerator/lumocolorlisteditor.h"

#include <QComboBox>
#include <QVBoxLayout>

LumoColorListEditor::LumoColorListEditor(QWidget* parent) : QWidget(parent)
{
    m_box = new QComboBox(this);
    m_box->setFrame(false);
    const QStringList names = QColor::colorNames();
    for (int i = 0; i < names.size(); ++i) {
        m_box->addItem(names.at(i));
        m_box->setItemData(i, QColor(names.at(i)), Qt::DecorationRole);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_box);
    setFocusProxy(m_box);
}

void LumoColorListEditor::setColor(const QColor& color)
{
    for (int i = 0; i < m_box->count(); ++i) {
        // Names that share a value resolve to the earlier one: cyan selects "aqua". Alpha and
        // colour spec are compared too.
        if (m_box->itemData(i, Qt::DecorationRole).value<QColor>() == color) {
            m_box->setCurrentIndex(i);
            return;
        }
    }
    m_box->setCurrentIndex(-1);
}

QColor LumoColorListEditor::color() const
{
    const int index = m_box->currentIndex();
    return index < 0 ? QColor() : m_box->itemData(index, Qt::DecorationRole).value<QColor>();
}
