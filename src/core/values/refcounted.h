#pragma once

#include <QAtomicInt>

// Base of the shared private records of the implicitly shared value classes.
// A new record (also a copy made when detaching) starts at count 0; the handle
// that adopts it takes the first reference.
class RefCounted
{
public:
    RefCounted() = default;
    // A copied record is a new record: it does not inherit the count.
    RefCounted(const RefCounted&) : m_count(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted();

    void ref() { m_count.ref(); }
    // Deletes the record when the last reference goes.
    void deref()
    {
        if (!m_count.deref())
            delete this;
    }
    int refCount() const { return m_count.loadRelaxed(); }

private:
    QAtomicInt m_count{0};
};
