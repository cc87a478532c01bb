/*
 * Appends fields to one growing byte array, in the order of the calls. The scalar writers put down
 * big-endian integers and length-prefixed text, and the record writers are chains of these.
 * Nothing is checked or padded, so a record is right only if its fields are called in file order.
 */
#include "modelfilebytes.h"

#include <QDataStream>
#include <QIODevice>

#include <functional>

namespace {

// Each call uses its own stream on a local array, so no stream state carries over between fields.
// An integer takes just its own width: the qint32 1 becomes 00 00 00 01.
QByteArray bigEndian(const std::function<void(QDataStream&)>& write)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    write(stream);
    return data;
}

} // namespace

ModelFileBytes& ModelFileBytes::raw(const QByteArray& data)
{
    bytes.append(data);
    return *this;
}

ModelFileBytes& ModelFileBytes::int32(qint32 value)
{
    return raw(bigEndian([value](QDataStream& s) { s << value; }));
}

ModelFileBytes& ModelFileBytes::uint32(quint32 value)
{
    return raw(bigEndian([value](QDataStream& s) { s << value; }));
}

ModelFileBytes& ModelFileBytes::int16(qint16 value)
{
    return raw(bigEndian([value](QDataStream& s) { s << value; }));
}

ModelFileBytes& ModelFileBytes::byte(quint8 value)
{
    bytes.append(char(value));
    return *this;
}

ModelFileBytes& ModelFileBytes::utf8(const QString& text)
{
    // The length counts encoded bytes, not characters, so it is taken after the conversion: "é"
    // has length 2. Null and empty text both give length 0 and no bytes.
    const QByteArray data = text.toUtf8();
    uint32(quint32(data.size()));
    return raw(data);
}

ModelFileBytes& ModelFileBytes::utf16(const QString& text)
{
    // QString::size counts UTF-16 units, so a surrogate pair adds four bytes. "AB" becomes 00 00
    // 00 04 00 41 00 42.
    uint32(quint32(text.size() * 2));
    for (QChar c : text) {
        byte(quint8(c.unicode() >> 8));
        byte(quint8(c.unicode() & 0xFF));
    }
    return *this;
}

ModelFileBytes& ModelFileBytes::stringArray(const QStringList& texts)
{
    // This prefix counts the strings, while the prefix inside each utf16 counts bytes.
    uint32(quint32(texts.size()));
    for (const QString& text : texts)
        utf16(text);
    return *this;
}

ModelFileBytes& ModelFileBytes::byteString(const QByteArray& data)
{
    uint32(quint32(data.size()));
    return raw(data);
}

ModelFileBytes& ModelFileBytes::nodeId(quint16 fileNamespace, quint32 identifier)
{
    // Ten bytes in all: nodeId(3, 5001) becomes 00 03, 00 00 00 00, 00 00 13 89. The cast to
    // qint16 keeps the bits of namespaces above 32767.
    return int16(qint16(fileNamespace)).int32(0).uint32(identifier);
}

ModelFileBytes& ModelFileBytes::qualifiedName(quint16 fileNamespace, const QString& name)
{
    return int16(qint16(fileNamespace)).utf8(name);
}

ModelFileBytes& ModelFileBytes::localizedText(const QString& locale, const QString& text)
{
    return utf8(locale).utf8(text);
}

ModelFileBytes& ModelFileBytes::dateTime(const QDateTime& utc)
{
    // No conversion to UTC happens here, so the caller has to pass a UTC time. Noon on 1 January
    // 1970 gives day 2440588 and 43200000 milliseconds.
    uint32(quint32(utc.date().toJulianDay()));
    uint32(quint32(utc.time().msecsSinceStartOfDay()));
    return byte(2);
}

ModelFileBytes& ModelFileBytes::header(qint32 version, quint32 magic, qint32 encodingType)
{
    // The magic goes first in the file although the version is the first parameter.
    return uint32(magic).int32(version).int32(encodingType);
}

// The version decides which optional parts appear. Version 0 has UserWriteMask only, 1 and 2 add
// the extensions, 3 has UserWriteMask, access information and extensions, and 4 and later drop
// UserWriteMask. The name also supplies the DisplayName and the description.
ModelFileBytes& ModelFileBytes::objectRecord(int version, quint16 fileNamespace, quint32 identifier,
                                             const QString& name, quint8 eventNotifier,
                                             const QStringList& extensions, const QByteArray& accessInfo)
{
    int32(1); // NodeClass Object
    nodeId(fileNamespace, identifier);
    qualifiedName(fileNamespace, name);
    localizedText(QString(), name);
    utf8(QString()); // SymbolicName
    localizedText(QString(), QStringLiteral("About ") + name);
    uint32(0x10); // WriteMask
    if (version <= 3)
        uint32(0); // UserWriteMask
    if (version >= 3) {
        // The count is written even without access information, as 0, because the reader expects
        // the field from version 3 on.
        uint32(accessInfo.isEmpty() ? 0u : 1u);
        if (!accessInfo.isEmpty())
            byteString(accessInfo);
    }
    if (version >= 1) {
        // An empty list still writes its count of 0 from version 1 on.
        uint32(quint32(extensions.size()));
        for (const QString& text : extensions) {
            if (version < 3)
                utf16(QStringLiteral("<Extension>%1</Extension>").arg(text));
            else
                utf16(text);
        }
    }
    return byte(eventNotifier);
}

ModelFileBytes& ModelFileBytes::referenceRecord(quint16 sourceNs, quint32 source, quint16 targetNs, quint32 target,
                                                quint16 typeNs, quint32 type)
{
    return nodeId(sourceNs, source).nodeId(targetNs, target).nodeId(typeNs, type);
}

ModelFileBytes& ModelFileBytes::internalReferenceRecord(quint16 sourceNs, quint32 source, quint16 targetNs,
                                                        quint32 target, qint32 kind)
{
    // Same as a reference record up to the target, but a four-byte kind replaces the ten-byte type
    // id: 24 bytes instead of 30.
    return nodeId(sourceNs, source).nodeId(targetNs, target).int32(kind);
}

ModelFileBytes& ModelFileBytes::modelInformation(int major, int minor, int patch, const QDateTime& created,
                                                 qint32 mode)
{
    // The same version triple is written three times, 36 bytes in all, before the date and the
    // mode.
    for (int i = 0; i < 3; ++i)
        int32(major).int32(minor).int32(patch);
    return dateTime(created).int32(mode);
}

QByteArray ModelFileBytes::accessInfo(bool signing, bool encryption, const QList<QPair<quint16, quint16>>& users,
                                      const QList<QPair<quint16, quint16>>& groups, quint16 others)
{
    // The result has no length in front; objectRecord adds that through byteString. Its size is 12
    // bytes plus 4 for each user or group entry, so one user and no group make 16.
    ModelFileBytes b;
    b.byte(signing).byte(encryption);
    b.int32(qint32(users.size()));
    for (const auto& entry : users)
        b.int16(qint16(entry.first)).int16(qint16(entry.second));
    b.int32(qint32(groups.size()));
    for (const auto& entry : groups)
        b.int16(qint16(entry.first)).int16(qint16(entry.second));
    b.int16(qint16(others));
    return b.bytes;
}

QByteArray ModelFileBytes::nameBlock(const QStringList& names)
{
    ModelFileBytes b;
    b.stringArray(names);
    return b.bytes;
}
