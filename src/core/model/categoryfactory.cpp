/*
 * Creates, finds and deletes the categories, which live in one list in order of creation. Lookups
 * are linear searches by name through that list. Both ways of deleting take the pointers out of
 * the list first, then delete the objects and emit one signal, so a slot that asks the factory no
 * longer finds them.
 */
#include "core/model/categoryfactory.h"

namespace {
// Set by the first instance() call and null again after deleteInstance(), so a later instance()
// starts with an empty factory.
CategoryFactory* s_instance = nullptr;
}

CategoryFactory::CategoryFactory() : QObject(nullptr) {}

CategoryFactory::~CategoryFactory()
{
    clear();
}

CategoryFactory* CategoryFactory::instance()
{
    if (!s_instance)
        s_instance = new CategoryFactory;
    return s_instance;
}

void CategoryFactory::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Category* CategoryFactory::createCategory(const UaQualifiedName& name, const QString& description)
{
    // This check is what keeps names unique; findCategory relies on it when it returns the first
    // match.
    if (findCategory(name))
        return nullptr;
    auto* category = new Category(name, description);
    m_categories.append(category);
    emit categoryCreated(name);
    return category;
}

Category* CategoryFactory::findCategory(const UaQualifiedName& name) const
{
    for (Category* category : m_categories) {
        if (category->name() == name)
            return category;
    }
    return nullptr;
}

QList<Category*> CategoryFactory::categoriesOfNamespace(quint16 ns) const
{
    QList<Category*> result;
    for (Category* category : m_categories) {
        if (category->name().namespaceIndex() == ns)
            result.append(category);
    }
    return result;
}

QList<UaQualifiedName> CategoryFactory::categoryNames() const
{
    QList<UaQualifiedName> names;
    names.reserve(m_categories.size());
    for (Category* category : m_categories)
        names.append(category->name());
    return names;
}

void CategoryFactory::setDescription(const UaQualifiedName& name, const QString& description)
{
    // An unknown name changes nothing, and no signal reports a new description.
    if (Category* category = findCategory(name))
        category->m_description = description;
}

void CategoryFactory::removeCategoriesOfNamespace(quint16 ns)
{
    QList<Category*> removed;
    // Runs backwards because takeAt shifts the later entries down; going forwards would skip the
    // one after each removal.
    for (qsizetype i = m_categories.size() - 1; i >= 0; --i) {
        if (m_categories.at(i)->name().namespaceIndex() == ns)
            removed.append(m_categories.takeAt(i));
    }
    if (removed.isEmpty())
        return;
    qDeleteAll(removed);
    emit categoriesDeleted();
}

void CategoryFactory::clear()
{
    if (m_categories.isEmpty())
        return;
    const QList<Category*> all = m_categories;
    m_categories.clear();
    qDeleteAll(all);
    emit categoriesDeleted();
}
