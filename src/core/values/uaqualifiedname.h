#pragma once

#include <QMetaType>
#include <QString>

struct UaQualifiedNamePrivate;

// A namespace index and a name: browse names, definition names, categories.
// Implicitly shared with a plain (non-atomic) count: not for sharing across
// threads.
class UaQualifiedName
{
public:
    UaQualifiedName();
    UaQualifiedName(const QString& name, quint16 namespaceIndex);
    UaQualifiedName(const UaQualifiedName& other);
    UaQualifiedName& operator=(const UaQualifiedName& other);
    virtual ~UaQualifiedName();

    quint16 namespaceIndex() const;
    const QString& name() const;

    void setNamespaceIndex(quint16 namespaceIndex);
    void setName(const QString& name);

    bool operator==(const UaQualifiedName& other) const;
    bool operator!=(const UaQualifiedName& other) const { return !(*this == other); }
    // Ordered by name first, then by namespace index.
    bool operator<(const UaQualifiedName& other) const;

private:
    void detach();
    static void release(UaQualifiedNamePrivate* d);

    UaQualifiedNamePrivate* d;
};

Q_DECLARE_METATYPE(UaQualifiedName)
