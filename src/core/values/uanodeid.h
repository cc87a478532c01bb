#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariant>

// Identifies a node: a namespace index and an identifier of one of four kinds.
// A plain value; copying copies the three fields.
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

    UaNodeId(const UaNodeId& other)
        : m_namespaceIndex(other.m_namespaceIndex), m_identifierType(other.m_identifierType),
          m_numeric(other.m_numeric)
    {
        if (m_identifierType != Numeric)
            new (&m_identifier) QVariant(other.m_identifier);
    }
    UaNodeId& operator=(const UaNodeId& other)
    {
        if (this != &other) {
            setVariant(other.m_identifierType != Numeric ? &other.m_identifier : nullptr);
            m_namespaceIndex = other.m_namespaceIndex;
            m_identifierType = other.m_identifierType;
            m_numeric = other.m_numeric;
        }
        return *this;
    }
    ~UaNodeId()
    {
        if (m_identifierType != Numeric)
            m_identifier.~QVariant();
    }

    int identifierType() const { return m_identifierType; }
    quint16 namespaceIndex() const { return m_namespaceIndex; }

    quint32 numericIdentifier() const { return m_identifierType == Numeric ? m_numeric : otherNumericIdentifier(); }
    QString stringIdentifier() const;
    QByteArray opaqueIdentifier() const;
    QUuid guidIdentifier() const;

    void setNumericIdentifier(quint32 id);
    void setStringIdentifier(const QString& id);
    void setGuidIdentifier(const QUuid& id);
    void setOpaqueIdentifier(const QByteArray& id);

    bool isNull() const;

    bool operator<(const UaNodeId& other) const;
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
    // Makes the variant hold a copy of value, or ends its life for null.
    void setVariant(const QVariant* value);
    quint32 otherNumericIdentifier() const;
    // For identifiers of one kind other than numeric.
    bool sameIdentifier(const UaNodeId& other) const;

    // Numeric identifiers, by far the most common, live outside the variant,
    // which only exists for the other kinds: copying or dropping a numeric
    // NodeId touches no variant.
    quint16 m_namespaceIndex = 0;
    quint8 m_identifierType = Numeric;
    quint32 m_numeric = 0;
    union {
        QVariant m_identifier;
    };
};

// Agrees with operator==: equal NodeIds hash alike.
size_t qHash(const UaNodeId& id, size_t seed = 0);

Q_DECLARE_METATYPE(UaNodeId)
