/*
 * Fills a combo box with node classes and translates between its rows and the class values stored
 * as item data. A mask picks the table entries that become rows, and a change of row is passed on
 * as two signals, the row first and then the class. Refilling passes through an empty box, so
 * listeners may hear of states in between.
 */
#include "widgets/fields/dialogwidgetnodeclass.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace {

struct ClassEntry
{
    const char* text;
    int nodeClass;
};

const ClassEntry classEntries[] = {
    {"Object", RoDidiNode::Object},
    {"Object Type", RoDidiNode::ObjectType},
    {"Variable", RoDidiNode::Variable},
    {"Variable Type", RoDidiNode::VariableType},
    {"Method", RoDidiNode::Method},
    {"Reference Type", RoDidiNode::ReferenceType},
    {"Data Type", RoDidiNode::DataType},
    {"View", RoDidiNode::View},
};

} // namespace

DialogWidgetNodeClass::DialogWidgetNodeClass(QWidget* parent) : QWidget(parent), m_comboBox(new QComboBox(this))
{
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, &DialogWidgetNodeClass::sltIndexChanged);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox);
    setFocusProxy(m_comboBox);
    // Named with its class because a constructor never reaches an override; a subclass that fills
    // differently has to run its own version afterwards.
    DialogWidgetNodeClass::fillNodeClasses();
}

void DialogWidgetNodeClass::fillNodeClasses()
{
    setAllowedNodeClasses(0xFF);
}

void DialogWidgetNodeClass::setAllowedNodeClasses(int mask)
{
    m_comboBox->clear();
    for (const ClassEntry& entry : classEntries) {
        if ((mask & 0xFF & entry.nodeClass) != 0)
            m_comboBox->addItem(QString::fromLatin1(entry.text), entry.nodeClass);
    }
}

void DialogWidgetNodeClass::setNodeClass(RoDidiNode::NodeClass nodeClass)
{
    m_comboBox->setCurrentIndex(m_comboBox->findData(int(nodeClass)));
}

int DialogWidgetNodeClass::nodeClass() const
{
    return m_comboBox->currentIndex() < 0 ? 0 : m_comboBox->currentData().toInt();
}

void DialogWidgetNodeClass::sltIndexChanged(int index)
{
    emit currentIndexChanged(index);
    // Clearing the box makes row -1 current; it has no data, so class 0 is announced.
    emit nodeClassChanged(RoDidiNode::NodeClass(m_comboBox->itemData(index).toInt()));
}
