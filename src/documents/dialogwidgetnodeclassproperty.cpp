#include "documents/dialogwidgetnodeclassproperty.h"

#include <QComboBox>

DialogWidgetNodeClassProperty::DialogWidgetNodeClassProperty(int parentNodeClass, QWidget* parent)
    : DialogWidgetNodeClass(parent), m_parentNodeClass(parentNodeClass)
{
    DialogWidgetNodeClassProperty::fillNodeClasses();
}

void DialogWidgetNodeClassProperty::fillNodeClasses()
{
    m_comboBox->clear();
    switch (m_parentNodeClass) {
    case RoDidiNode::Object:
    case RoDidiNode::ObjectType:
        m_comboBox->addItem(tr("Object"), int(RoDidiNode::Object));
        m_comboBox->addItem(tr("Variable"), int(RoDidiNode::Variable));
        m_comboBox->addItem(tr("Method"), int(RoDidiNode::Method));
        break;
    case RoDidiNode::Variable:
    case RoDidiNode::VariableType:
        m_comboBox->addItem(tr("Variable"), int(RoDidiNode::Variable));
        break;
    default:
        break;
    }
    m_comboBox->addItem(tr("NoSelection"), 0);
}

void DialogWidgetNodeClassProperty::setNodeClass(RoDidiNode::NodeClass nodeClass)
{
    selectByData(int(nodeClass));
}

int DialogWidgetNodeClassProperty::nodeClass() const
{
    return selectedNodeClass();
}

void DialogWidgetNodeClassProperty::selectByData(int nodeClass)
{
    m_comboBox->setCurrentIndex(m_comboBox->findData(nodeClass));
}

int DialogWidgetNodeClassProperty::selectedNodeClass() const
{
    return m_comboBox->currentIndex() < 0 ? 0 : m_comboBox->currentData().toInt();
}
