#pragma once

#include "core/model/category.h"
#include "core/values/uaqualifiedname.h"

#include <QList>
#include <QObject>

// Process-wide owner of every category of the open project. No two categories
// share a name.
class CategoryFactory : public QObject
{
    Q_OBJECT
public:
    static CategoryFactory* instance();
    static void deleteInstance();

    // Null when a category of this name exists (nothing changes then).
    Category* createCategory(const UaQualifiedName& name, const QString& description);
    Category* findCategory(const UaQualifiedName& name) const;
    QList<Category*> categoriesOfNamespace(quint16 ns) const;
    QList<UaQualifiedName> categoryNames() const;
    void setDescription(const UaQualifiedName& name, const QString& description);
    void removeCategoriesOfNamespace(quint16 ns);
    void clear();

signals:
    void categoryCreated(UaQualifiedName name);
    // Pointers to the deleted categories are invalid from now on.
    void categoriesDeleted();

private:
    CategoryFactory();
    ~CategoryFactory() override;

    QList<Category*> m_categories;
};
