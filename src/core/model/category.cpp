/*
 * Stores a category's name and description as its own members.
 */
#include "core/model/category.h"

Category::Category(const UaQualifiedName& name, const QString& description)
    : m_name(name), m_description(description)
{
}
