/*
 * Holds a node's access settings in an implicitly shared record and converts them to and from a
 * compact byte array. Each handle owns one reference to its record, and setters detach first, so
 * other handles keep their values. Null means pointing at one shared empty record, which makes it
 * a matter of identity and not of content. The byte form translates user and group ids through
 * tables given by the caller, and reading keeps what was decoded before the first error.
 */
#include "core/model/nodeaccessinfo.h"

#include "core/values/traceoutput.h"

#include <QDataStream>
#include <QIODevice>

// Defined here and not inline, so that the vtables need not be emitted in each file that includes
// the header.
Permissions::~Permissions() = default;
AssignedPermissions::~AssignedPermissions() = default;
NodeAccessInfoPrivate::~NodeAccessInfoPrivate() = default;

namespace {

// The empty record holds one reference of its own, so it is never deleted and
// a handle pointing to it always sees a count of at least 2.
NodeAccessInfoPrivate* sharedEmpty()
{
    static NodeAccessInfoPrivate* empty = [] {
        auto* d = new NodeAccessInfoPrivate;
        d->ref();
        return d;
    }();
    return empty;
}

// Model files use the Qt 4.8 stream form.
constexpr int StreamVersion = 12;

// With the table {0, 5, 7}, id 2 is written as 7, while id 3 lies past the end and becomes 0 with
// a trace line.
quint16 translateForWriting(quint16 id, const QList<quint16>& table, const char* what)
{
    if (id < table.size())
        return table.at(id);
    // Reached with id 0 only when the table is empty; otherwise the entry at position 0 has been
    // used.
    if (id == 0) // nobody, whatever the table
        return 0;
    tracePrintLine(QStringLiteral("Access information: %1 %2 has no entry in the %1 table; writing 0")
                       .arg(QLatin1String(what))
                       .arg(id),
                   0);
    return 0;
}

// The table is indexed by the stored number, so a round trip needs the inverse of the writing
// table: if writing turned 1 into 2, position 2 must hold 1 here.
quint16 translateForReading(quint16 stored, const QList<quint16>& table, const char* what)
{
    if (stored < table.size())
        return table.at(stored);
    if (stored == 0)
        return 0;
    tracePrintLine(QStringLiteral("Access information: %1 number %2 is not in the %1 table; using 0")
                       .arg(QLatin1String(what))
                       .arg(stored),
                   0);
    return 0;
}

void writeEntries(QDataStream& stream, const QList<AssignedPermissions>& entries,
                  const QList<quint16>& table, const char* what)
{
    stream << qint32(entries.size());
    // Id first, then mask, 4 bytes together; readEntries relies on this size and order. Cutting
    // the mask to 16 bits loses no defined bit, since All is 0x7FF.
    for (const AssignedPermissions& entry : entries)
        stream << translateForWriting(entry.id(), table, what) << quint16(entry.permissions() & 0xFFFF);
}

// Reads a counted entry list. Each entry takes 4 bytes, so a count larger than
// the bytes left can only come from a damaged array: it is cut to what the
// array can hold. Answers false once the stream has failed.
bool readEntries(QDataStream& stream, QList<AssignedPermissions>& entries, const QList<quint16>& table,
                 const char* what)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    const qint64 left = stream.device()->bytesAvailable();
    // A count of 10 with 12 bytes left gives 3: three entries are read, and the final comparison
    // of 10 with 3 reports failure. A count of -1 skips the loop and reads as an empty list.
    const qint64 possible = qMin<qint64>(count, left / 4);
    for (qint64 i = 0; i < possible; ++i) {
        quint16 stored = 0;
        quint16 mask = 0;
        stream >> stored >> mask;
        if (stream.status() != QDataStream::Ok)
            return false;
        entries.append(AssignedPermissions(mask, translateForReading(stored, table, what)));
    }
    // A count the array cannot hold means the rest of the array is garbage.
    return count <= possible;
}

// Any nonzero byte counts as true. On failure the flag keeps its former value.
bool readFlag(QDataStream& stream, bool& flag)
{
    quint8 byte = 0;
    stream >> byte;
    if (stream.status() != QDataStream::Ok)
        return false;
    flag = byte != 0;
    return true;
}

} // namespace

NodeAccessInfo::NodeAccessInfo() : d(sharedEmpty())
{
    d->ref();
}

NodeAccessInfo::NodeAccessInfo(const NodeAccessInfo& other) : d(other.d)
{
    d->ref();
}

NodeAccessInfo& NodeAccessInfo::operator=(const NodeAccessInfo& other)
{
    // Taking the new reference before dropping the old one keeps self-assignment working: a sole
    // owner's count goes from 1 to 2 and back, and never reaches zero.
    other.d->ref();
    d->deref();
    d = other.d;
    return *this;
}

NodeAccessInfo::~NodeAccessInfo()
{
    d->deref();
}

bool NodeAccessInfo::isNull() const
{
    return d == sharedEmpty();
}

void NodeAccessInfo::clear()
{
    // Switching records instead of resetting fields leaves other handles on the old record
    // unaffected and makes isNull true.
    NodeAccessInfoPrivate* empty = sharedEmpty();
    empty->ref();
    d->deref();
    d = empty;
}

void NodeAccessInfo::detach()
{
    // The empty record's count is at least 2 for any handle on it, so a setter copies it and never
    // writes into the shared null value.
    if (d->refCount() > 1) {
        auto* copy = new NodeAccessInfoPrivate(*d);
        // Makes this handle the sole owner, which requires that a copied record starts its own
        // count and does not take over the source's.
        copy->ref();
        d->deref();
        d = copy;
    }
}

bool NodeAccessInfo::signingRequired() const { return d->signingRequired; }

void NodeAccessInfo::setSigningRequired(bool required)
{
    // Runs even when the value stays the same, which is what turns a null handle into a non-null
    // one. The other setters do likewise.
    detach();
    d->signingRequired = required;
}

bool NodeAccessInfo::encryptionRequired() const { return d->encryptionRequired; }

void NodeAccessInfo::setEncryptionRequired(bool required)
{
    detach();
    d->encryptionRequired = required;
}

QList<AssignedPermissions> NodeAccessInfo::userPermissions() const { return d->userPermissions; }

void NodeAccessInfo::setUserPermissions(const QList<AssignedPermissions>& permissions)
{
    detach();
    d->userPermissions = permissions;
}

AssignedPermissions NodeAccessInfo::userPermission() const
{
    return d->userPermissions.isEmpty() ? AssignedPermissions() : d->userPermissions.first();
}

void NodeAccessInfo::setUserPermission(const AssignedPermissions& permission)
{
    detach();
    d->userPermissions = {permission};
}

QList<AssignedPermissions> NodeAccessInfo::groupPermissions() const { return d->groupPermissions; }

void NodeAccessInfo::setGroupPermissions(const QList<AssignedPermissions>& permissions)
{
    detach();
    d->groupPermissions = permissions;
}

AssignedPermissions NodeAccessInfo::groupPermission() const
{
    return d->groupPermissions.isEmpty() ? AssignedPermissions() : d->groupPermissions.first();
}

void NodeAccessInfo::setGroupPermission(const AssignedPermissions& permission)
{
    detach();
    d->groupPermissions = {permission};
}

Permissions NodeAccessInfo::otherPermissions() const { return d->otherPermissions; }

void NodeAccessInfo::setOtherPermissions(const Permissions& permissions)
{
    detach();
    d->otherPermissions = permissions;
}

bool NodeAccessInfo::operator==(const NodeAccessInfo& other) const
{
    if (d == other.d)
        return true;
    // List comparison respects order, so the same entries in a different sequence compare unequal.
    return d->signingRequired == other.d->signingRequired
        && d->encryptionRequired == other.d->encryptionRequired
        && d->userPermissions == other.d->userPermissions
        && d->groupPermissions == other.d->groupPermissions
        && d->otherPermissions == other.d->otherPermissions;
}

// Written with a plain big-endian data stream: the bytes are those of the
// binary encoder's Boolean, Int32 and UInt16 fields, and the model layer sits
// below the binary format.
QByteArray NodeAccessInfo::toByteArray(const QList<quint16>& userIds, const QList<quint16>& groupIds) const
{
    // The field order must match fromByteArray. One user entry and no groups take 2 + 4 + 4 + 4 +
    // 2 = 16 bytes. Nullness is not recorded: a null value yields the same 12 bytes as an emptied
    // one.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << quint8(d->signingRequired ? 1 : 0) << quint8(d->encryptionRequired ? 1 : 0);
    writeEntries(stream, d->userPermissions, userIds, "user");
    writeEntries(stream, d->groupPermissions, groupIds, "group");
    stream << quint16(d->otherPermissions.permissions() & 0xFFFF);
    return bytes;
}

NodeAccessInfo NodeAccessInfo::fromByteArray(const QByteArray& bytes, const QList<quint16>& userIds,
                                             const QList<quint16>& groupIds)
{
    NodeAccessInfo info;
    // Makes the result non-null even if not a single byte can be read.
    info.detach();
    QDataStream stream(bytes);
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);

    bool complete = false;
    // The lambda gives the sequence an early exit: each return skips the remaining fields, leaves
    // complete false and ends at the trace line below.
    [&] {
        bool flag = false;
        if (!readFlag(stream, flag))
            return;
        info.setSigningRequired(flag);
        if (!readFlag(stream, flag))
            return;
        info.setEncryptionRequired(flag);
        QList<AssignedPermissions> entries;
        const bool usersRead = readEntries(stream, entries, userIds, "user");
        // Stored before the outcome is checked, so entries read ahead of the damage are kept.
        info.setUserPermissions(entries);
        if (!usersRead)
            return;
        // readEntries appends, so without this the group list would begin with the user entries.
        entries.clear();
        const bool groupsRead = readEntries(stream, entries, groupIds, "group");
        info.setGroupPermissions(entries);
        if (!groupsRead)
            return;
        quint16 other = 0;
        stream >> other;
        if (stream.status() != QDataStream::Ok)
            return;
        info.setOtherPermissions(Permissions(other));
        // Set only after the last field; bytes that follow it are not examined.
        complete = true;
    }();
    if (!complete)
        tracePrintLine(QStringLiteral("Access information is damaged; only its first fields were read"), 0);
    return info;
}
