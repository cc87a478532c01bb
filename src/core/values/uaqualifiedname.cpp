/*
 * Implements a name and namespace index as a handle to a counted record. Copying only raises the
 * count, and the setters call detach() so that a write reaches no other handle.
 * Default-constructed names all point to one static record.
 */
#include "core/values/uaqualifiedname.h"

struct UaQualifiedNamePrivate
{
    quint16 namespaceIndex = 0;
    QString name;
    // Number of references to the record. It starts at 0, so whoever creates a record must count
    // itself.
    int count = 0;
};

namespace {

// Holds one reference that is never given back, so it is never deleted.
UaQualifiedNamePrivate* sharedEmpty()
{
    static UaQualifiedNamePrivate* empty = [] {
        auto* d = new UaQualifiedNamePrivate;
        d->count = 1;
        return d;
    }();
    return empty;
}

} // namespace

// The last reference deletes the record, so d must not be used afterwards.
void UaQualifiedName::release(UaQualifiedNamePrivate* d)
{
    if (d->count == 1)
        delete d;
    else
        --d->count;
}

UaQualifiedName::UaQualifiedName()
    : d(sharedEmpty())
{
    ++d->count;
}

UaQualifiedName::UaQualifiedName(const QString& name, quint16 namespaceIndex)
    : d(new UaQualifiedNamePrivate)
{
    d->namespaceIndex = namespaceIndex;
    d->name = name;
    ++d->count;
}

UaQualifiedName::UaQualifiedName(const UaQualifiedName& other)
    : d(other.d)
{
    ++d->count;
}

UaQualifiedName& UaQualifiedName::operator=(const UaQualifiedName& other)
{
    UaQualifiedNamePrivate* old = d;
    // Counted before the old record is released: on self-assignment a count of 1 goes to 2 and
    // back to 1 instead of the record being deleted.
    ++other.d->count;
    d = other.d;
    release(old);
    return *this;
}

UaQualifiedName::~UaQualifiedName()
{
    release(d);
}

quint16 UaQualifiedName::namespaceIndex() const
{
    return d->namespaceIndex;
}

const QString& UaQualifiedName::name() const
{
    return d->name;
}

void UaQualifiedName::setNamespaceIndex(quint16 namespaceIndex)
{
    detach();
    d->namespaceIndex = namespaceIndex;
}

void UaQualifiedName::setName(const QString& name)
{
    detach();
    d->name = name;
}

void UaQualifiedName::detach()
{
    if (d->count <= 1)
        return;
    // The copy starts with this handle as its sole owner. The old record had at least 2
    // references, so the decrement cannot reach 0.
    auto* copy = new UaQualifiedNamePrivate;
    copy->namespaceIndex = d->namespaceIndex;
    copy->name = d->name;
    copy->count = 1;
    --d->count;
    d = copy;
}

bool UaQualifiedName::operator==(const UaQualifiedName& other) const
{
    if (d == other.d)
        return true;
    return d->name == other.d->name && d->namespaceIndex == other.d->namespaceIndex;
}

bool UaQualifiedName::operator<(const UaQualifiedName& other) const
{
    if (d->name == other.d->name)
        return d->namespaceIndex < other.d->namespaceIndex;
    return d->name < other.d->name;
}
