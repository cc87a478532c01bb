/*
 * Constructs a named variable and lets its name stand in for an empty label.
 */
#include "project/templatevariable.h"

TemplateVariable::TemplateVariable(const QString& name, TemplateVariableType type)
    : m_name(name), m_type(type)
{
}

QString TemplateVariable::label() const
{
    return m_label.isEmpty() ? m_name : m_label;
}
