#pragma once

#include "core/values/refcounted.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QtGlobal>

// A set of permission bits. Every defined bit lies in the low 16 bits, which
// the byte form relies on.
class Permissions
{
public:
    enum Bit : quint32 {
        AttributeReadable = 0x001,  // AR
        Readable = 0x002,           // R
        Writable = 0x004,           // W
        Browseable = 0x008,         // B
        HistoryReadable = 0x010,    // HR
        HistoryInsert = 0x020,      // HI
        HistoryModify = 0x040,      // HM
        HistoryDelete = 0x080,      // HD
        Events = 0x100,             // E
        Execute = 0x200,            // X
        AttributeWritable = 0x400,  // AW
        Observation = 0x11B,        // OB
        Operation = 0x31F,          // OP
        All = 0x7FF                 // A
    };

    Permissions() = default;
    explicit Permissions(quint32 permissions) : m_permissions(permissions) {}
    virtual ~Permissions();

    quint32 permissions() const { return m_permissions; }
    void setPermissions(quint32 permissions) { m_permissions = permissions; }
    void addPermissions(quint32 permissions) { m_permissions |= permissions; }
    // True when any of the given bits is set.
    bool hasPermission(quint32 bits) const { return (m_permissions & bits) != 0; }

    bool operator==(const Permissions& other) const { return m_permissions == other.m_permissions; }
    bool operator!=(const Permissions& other) const { return !(*this == other); }

private:
    quint32 m_permissions = 0;
};

// Permissions given to one user or group, named by its number in
// UserManagerment (position plus one; 0 is nobody).
class AssignedPermissions : public Permissions
{
public:
    AssignedPermissions() = default;
    AssignedPermissions(quint32 permissions, quint16 id) : Permissions(permissions), m_id(id) {}
    ~AssignedPermissions() override;

    quint16 id() const { return m_id; }
    void setId(quint16 id) { m_id = id; }

    bool operator==(const AssignedPermissions& other) const
    {
        return permissions() == other.permissions() && m_id == other.m_id;
    }
    bool operator!=(const AssignedPermissions& other) const { return !(*this == other); }

private:
    quint16 m_id = 0;
};

class NodeAccessInfoPrivate : public RefCounted
{
public:
    ~NodeAccessInfoPrivate() override;

    bool signingRequired = false;
    bool encryptionRequired = false;
    QList<AssignedPermissions> userPermissions;
    QList<AssignedPermissions> groupPermissions;
    Permissions otherPermissions;
};

// Access information of a node for the generated server. Implicitly shared;
// the null value (no access information specified) is the process-wide empty
// record, and any setter makes a handle non-null, even with empty values.
class NodeAccessInfo
{
public:
    NodeAccessInfo();
    NodeAccessInfo(const NodeAccessInfo& other);
    NodeAccessInfo& operator=(const NodeAccessInfo& other);
    ~NodeAccessInfo();

    bool isNull() const;
    void clear();

    bool signingRequired() const;
    void setSigningRequired(bool required);
    bool encryptionRequired() const;
    void setEncryptionRequired(bool required);

    QList<AssignedPermissions> userPermissions() const;
    void setUserPermissions(const QList<AssignedPermissions>& permissions);
    // The first user entry, or mask 0 and id 0.
    AssignedPermissions userPermission() const;
    // The user list becomes this one entry.
    void setUserPermission(const AssignedPermissions& permission);

    QList<AssignedPermissions> groupPermissions() const;
    void setGroupPermissions(const QList<AssignedPermissions>& permissions);
    AssignedPermissions groupPermission() const;
    void setGroupPermission(const AssignedPermissions& permission);

    Permissions otherPermissions() const;
    void setOtherPermissions(const Permissions& permissions);

    // A null value equals a non-null one whose fields are all empty.
    bool operator==(const NodeAccessInfo& other) const;
    bool operator!=(const NodeAccessInfo& other) const { return !(*this == other); }

    // Byte form of model files. Ids are translated through the tables
    // (table[id]); an id without an entry is written as 0 with a trace line.
    QByteArray toByteArray(const QList<quint16>& userIds, const QList<quint16>& groupIds) const;
    // Reads the byte form. A damaged array is read up to the first field that
    // cannot be read; counts larger than the bytes left allow read only what
    // is there; a stored number without a table entry becomes 0 with a trace
    // line. The result is never null.
    static NodeAccessInfo fromByteArray(const QByteArray& bytes, const QList<quint16>& userIds,
                                        const QList<quint16>& groupIds);

private:
    void detach();

    NodeAccessInfoPrivate* d;
};

Q_DECLARE_METATYPE(NodeAccessInfo)
