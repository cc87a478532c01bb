#pragma once

#include <QtGlobal>

class QByteArray;
class QDataStream;
class QDateTime;
class QString;
class QVariant;

// The data-stream forms of Qt 4.8 (stream version 12) that the binary model
// file consists of, written and read by hand where Qt 6 differs from them or
// where Qt's readers trust counts from the stream.
//
// Readers never allocate more than the bytes that remain on the device: a
// length or count that the remaining bytes cannot hold fails the stream
// before anything is allocated. On a failed stream they read nothing, leave
// the target unchanged and answer false.

// Bytes left on the stream's device; -1 when the device cannot tell
// (sequential devices), in which case readers grow their buffers only as data
// arrives.
qint64 streamBytesLeft(const QDataStream& stream);

// Fails the stream (ReadCorruptData) when count elements of at least
// minimumSize bytes each cannot fit into the remaining bytes.
bool checkStreamCount(QDataStream& stream, quint64 count, int minimumSize);

// Length in bytes, UTF-16 big-endian code units; 0xFFFFFFFF for a null text.
void writeStreamString(QDataStream& stream, const QString& text);
bool readStreamString(QDataStream& stream, QString& text);

// Length, then the bytes; 0xFFFFFFFF for a null array.
void writeStreamBytes(QDataStream& stream, const QByteArray& bytes);
bool readStreamBytes(QDataStream& stream, QByteArray& bytes);

// Julian day (quint32, 0 for a null date), milliseconds since midnight
// (quint32, 0xFFFFFFFF for a null time), then the time-zone byte
// (2 UTC, 0xFF local time). A date-time with an offset or a time zone is
// written as UTC: the form has no room for the offset.
void writeStreamDateTime(QDataStream& stream, const QDateTime& dateTime);
bool readStreamDateTime(QDataStream& stream, QDateTime& dateTime);

// Type number as Qt 4.8 numbered it, the null flag, then the value; lists,
// string lists, maps and hashes recursively in Qt 4.8's element order.
// Written and read are the invalid variant, bool, the integer kinds, double,
// float, QChar, QString, QStringList, QByteArray, QDate, QTime, QDateTime,
// QUrl, QUuid and the containers of variants; any other type fails the
// stream (WriteFailed) rather than writing a record that cannot be read.
void writeStreamVariant(QDataStream& stream, const QVariant& value);
bool readStreamVariant(QDataStream& stream, QVariant& value);
