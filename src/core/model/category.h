#pragma once

#include "core/values/uaqualifiedname.h"

#include <QString>

// A named group of nodes. Created and deleted only by CategoryFactory; nodes
// refer to it by pointer.
class Category
{
public:
    Category(const UaQualifiedName& name, const QString& description);

    UaQualifiedName name() const { return m_name; }
    QString description() const { return m_description; }

private:
    friend class CategoryFactory;

    UaQualifiedName m_name;
    QString m_description;
};
