#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariant>

// Identifies a node: a namespace index and an identifier of one of four kinds.
// A plain value; copies share the identifier of the kinds other than numeric.
class UaNodeId
{
public:
    enum IdentifierType {
        Numeric = 0,
        String = 1,
        Guid = 2,
        Opaque = 3
    };

    UaNodeId() noexcept {}
    UaNodeId(quint32 id, quint16 ns) noexcept
        : m_namespaceIndex(ns), m_identifierType(Numeric), m_numeric(id)
    {
    }
    UaNodeId(const QString& id, quint16 ns);
    UaNodeId(const QByteArray& id, quint16 ns);
    UaNodeId(const QUuid& id, quint16 ns);

    UaNodeId(const UaNodeId& other) noexcept
        : m_namespaceIndex(other.m_namespaceIndex), m_identifierType(other.m_identifierType),
          m_numeric(other.m_numeric), m_box(other.m_box)
    {
        if (m_box)
            m_box->ref.ref();
    }
    UaNodeId(UaNodeId&& other) noexcept
        : m_namespaceIndex(other.m_namespaceIndex), m_identifierType(other.m_identifierType),
          m_numeric(other.m_numeric), m_box(other.m_box)
    {
        other.m_identifierType = Numeric;
        other.m_numeric = 0;
        other.m_box = nullptr;
    }
    UaNodeId& operator=(const UaNodeId& other) noexcept
    {
        Box* box = other.m_box; // other may be this object
        if (box)
            box->ref.ref();
        release();
        m_namespaceIndex = other.m_namespaceIndex;
        m_identifierType = other.m_identifierType;
        m_numeric = other.m_numeric;
        m_box = box;
        return *this;
    }
    UaNodeId& operator=(UaNodeId&& other) noexcept
    {
        if (this != &other) {
            release();
            m_namespaceIndex = other.m_namespaceIndex;
            m_identifierType = other.m_identifierType;
            m_numeric = other.m_numeric;
            m_box = other.m_box;
            other.m_identifierType = Numeric;
            other.m_numeric = 0;
            other.m_box = nullptr;
        }
        return *this;
    }
    ~UaNodeId() { release(); }

    int identifierType() const { return m_identifierType; }
    quint16 namespaceIndex() const { return m_namespaceIndex; }
    // Only the namespace moves; a shared identifier box never changes, so
    // the copies that share it are not touched.
    void setNamespaceIndex(quint16 ns) { m_namespaceIndex = ns; }

    quint32 numericIdentifier() const { return m_identifierType == Numeric ? m_numeric : otherNumericIdentifier(); }
    QString stringIdentifier() const;
    QByteArray opaqueIdentifier() const;
    QUuid guidIdentifier() const;

    void setNumericIdentifier(quint32 id);
    void setStringIdentifier(const QString& id);
    void setGuidIdentifier(const QUuid& id);
    void setOpaqueIdentifier(const QByteArray& id);

    bool isNull() const;

    bool operator<(const UaNodeId& other) const
    {
        if (m_namespaceIndex != other.m_namespaceIndex)
            return m_namespaceIndex < other.m_namespaceIndex;
        if (m_identifierType != other.m_identifierType)
            return m_identifierType < other.m_identifierType;
        return m_identifierType == Numeric ? m_numeric < other.m_numeric : lessIdentifier(other);
    }
    bool operator==(const UaNodeId& other) const
    {
        if (m_namespaceIndex != other.m_namespaceIndex || m_identifierType != other.m_identifierType)
            return false;
        return m_identifierType == Numeric ? m_numeric == other.m_numeric : sameIdentifier(other);
    }
    bool operator!=(const UaNodeId& other) const { return !(*this == other); }

    QString identifierToString() const;
    QString toString() const;
    QString toShortString() const;

    static UaNodeId fromString(const QString& text);
    static UaNodeId fromShortString(const QString& text);

private:
    // An identifier of a kind other than numeric. Copies share it; it never
    // changes once made (a setter makes a new one), so sharing is safe.
    struct Box
    {
        QAtomicInt ref;
        QVariant value;
    };

    // Makes the identifier a fresh box holding value, or none for null.
    void setVariant(const QVariant* value);
    void release() noexcept
    {
        if (m_box && !m_box->ref.deref())
            delete m_box;
        m_box = nullptr;
    }
    quint32 otherNumericIdentifier() const;
    // For identifiers of one kind other than numeric.
    bool sameIdentifier(const UaNodeId& other) const;
    bool lessIdentifier(const UaNodeId& other) const;

    // Numeric identifiers, by far the most common, need no box: a NodeId is
    // 16 bytes, and copying or dropping a numeric one touches nothing else.
    // Every node and reference holds several, so their size is the model's.
    quint16 m_namespaceIndex = 0;
    quint8 m_identifierType = Numeric;
    quint32 m_numeric = 0;
    Box* m_box = nullptr;
};

// Agrees with operator==: equal NodeIds hash alike.
size_t qHash(const UaNodeId& id, size_t seed = 0);

Q_DECLARE_TYPEINFO(UaNodeId, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(UaNodeId)
