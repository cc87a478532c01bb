/*
 * Converts texts, byte arrays, date-times and variants to and from the stream layout of Qt 4.8.
 * The readers decode into local values and hand them to the caller's target after the whole value
 * has arrived, while the stream's status carries a failure up through the nested calls. Containers
 * recurse: readVariant picks the kind, readContainer loops over the elements, and a variant
 * element comes back to readVariant one level deeper. Writing takes the same path through
 * writeVariant and writeElements, and a kind without a form here leaves the stream in the
 * WriteFailed status.
 */
#include "formats/binary/datastreamforms.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QtEndian>

#include <limits>

namespace {

// Type numbers of Qt 4.8's QVariant stream form.
enum LegacyType : quint32 {
    LegacyInvalid = 0,
    LegacyBool = 1,
    LegacyInt = 2,
    LegacyUInt = 3,
    LegacyLongLong = 4,
    LegacyULongLong = 5,
    LegacyDouble = 6,
    LegacyQChar = 7,
    LegacyMap = 8,
    LegacyList = 9,
    LegacyString = 10,
    LegacyStringList = 11,
    LegacyByteArray = 12,
    LegacyDate = 14,
    LegacyTime = 15,
    LegacyDateTime = 16,
    LegacyUrl = 17,
    LegacyHash = 28,
    // The number alone does not tell the kind: a type name follows the null flag, and readUserType
    // decides by that name.
    LegacyUserType = 127,
    LegacyLong = 129,
    LegacyShort = 130,
    LegacyChar = 131,
    LegacyULong = 132,
    LegacyUShort = 133,
    LegacyUChar = 134,
    LegacyFloat = 135
};

// Keeps null apart from empty: an empty text or array has length 0 and is read back as empty, not
// as null.
const quint32 NullLength = 0xFFFFFFFFu;
// Zero is midnight and so a real time; the null time needs a value outside the day.
const quint32 NullTime = 0xFFFFFFFFu;
const quint32 MSecsPerDay = 86400000u;

// Smallest stream forms, used to cap counts read from the stream.
const int MinimumVariantSize = 6;   // type, null flag, a one-byte value
const int MinimumStringSize = 4;    // the length alone
const int MaximumTypeNameLength = 256;
// Nested lists each need a few bytes only; without a limit a crafted stream
// could exhaust the call stack.
const int MaximumVariantDepth = 64;
// Step by which a buffer grows when the device cannot tell its size. A length of 150000 is read as
// 65536, 65536 and 18928 bytes, so the buffer's size runs at most one step ahead of the data. The
// step must stay even, because growString halves it.
const qint64 SequentialChunk = 64 * 1024;

// A stream without a device counts as failed even though its status may still be Ok.
bool isGood(const QDataStream& stream)
{
    return stream.device() && stream.status() == QDataStream::Ok;
}

// QDataStream keeps the first error it is given, so a failure reported further up the call chain
// does not hide the original cause.
void fail(QDataStream& stream, QDataStream::Status status)
{
    stream.setStatus(status);
}

// Reads exactly length bytes into buffer (which is resized to fit) without
// allocating more than the device holds.
bool readRaw(QDataStream& stream, quint32 length, char* (*grow)(void*, qint64), void* target)
{
    const qint64 left = streamBytesLeft(stream);
    if (left >= 0) {
        if (qint64(length) > left) {
            fail(stream, QDataStream::ReadPastEnd);
            return false;
        }
        qint64 done = 0;
        char* data = grow(target, length);
        while (done < length) {
            // The piece is passed on as an int, so a length above 2147483647 takes more than one
            // round: 3000000000 is read as 2147483647 and then 852516353 bytes. The buffer already
            // has its full size, so data stays valid throughout.
            const int chunk = int(qMin<qint64>(length - done, std::numeric_limits<int>::max()));
            if (stream.readRawData(data + done, chunk) != chunk) {
                fail(stream, QDataStream::ReadPastEnd);
                return false;
            }
            done += chunk;
        }
        return true;
    }
    // The device cannot tell its size: grow only as bytes arrive.
    qint64 done = 0;
    // With length 0 the loop does not run and grow is not called; the target keeps the empty,
    // non-null value its caller started with.
    while (done < length) {
        const qint64 chunk = qMin<qint64>(length - done, SequentialChunk);
        // Fetched again in each round, because growing the buffer may move the bytes already read.
        char* data = grow(target, done + chunk);
        if (stream.readRawData(data + done, int(chunk)) != chunk) {
            fail(stream, QDataStream::ReadPastEnd);
            return false;
        }
        done += chunk;
    }
    return true;
}

// Serves as readRaw's grow argument: resizes the target to the wanted number of bytes and answers
// where they start. Bytes read in earlier rounds stay in front.
char* growByteArray(void* target, qint64 size)
{
    auto* bytes = static_cast<QByteArray*>(target);
    bytes->resize(size);
    return bytes->data();
}

// The size comes in bytes while a text counts code units of two bytes, so 10 bytes make room for 5
// units. An odd size would leave the buffer one byte short; readStreamString refuses odd lengths
// before they get here.
char* growString(void* target, qint64 size)
{
    auto* text = static_cast<QString*>(target);
    text->resize(size / 2);
    return reinterpret_cast<char*>(text->data());
}

template<typename T>
bool readNumber(QDataStream& stream, T& value)
{
    T read {};
    stream >> read;
    if (!isGood(stream))
        return false;
    // Assigned after the status check, so value keeps its old content when the bytes ran out.
    value = read;
    return true;
}

// The length in front of a text or a byte array, then what readBody makes
// of that many bytes. The null length gives the null value: nothing follows.
template<typename T>
bool readLengthAndBody(QDataStream& stream, T& value, bool (*readBody)(QDataStream&, quint32 length, T& target))
{
    if (!isGood(stream))
        return false;
    quint32 length = 0;
    if (!readNumber(stream, length))
        return false;
    if (length == NullLength) {
        value = T();
        return true;
    }
    return readBody(stream, length, value);
}

// Opens a record with five bytes, four for the type and one for the flag. The flag is set for the
// invalid variant alone; a null text in a variant goes out with flag 0 and is marked null by its
// length.
void writeHeader(QDataStream& stream, quint32 type, bool isNull = false)
{
    stream << type << qint8(isNull ? 1 : 0);
}

void writeTypeName(QDataStream& stream, const char* name)
{
    // Qt 4.8 writes a user type's name as a C string: length with the
    // terminating zero, then the bytes with it.
    stream << name;
}

// An invalid date goes out as 0, which dateFromJulianDay turns back into a null date; 1 January
// 1970 goes out as 2440588.
quint32 julianDay(const QDate& date)
{
    return date.isValid() ? quint32(date.toJulianDay()) : 0u;
}

// 12:30:00.250 is written as 45000250.
quint32 timeOfDay(const QTime& time)
{
    return time.isValid() ? quint32(time.msecsSinceStartOfDay()) : NullTime;
}

QDate dateFromJulianDay(quint32 day)
{
    return day == 0 ? QDate() : QDate::fromJulianDay(day);
}

bool timeFromStream(QDataStream& stream, quint32 msecs, QTime& time)
{
    // Has to come before the range check, which would otherwise refuse the null marker as too
    // large.
    if (msecs == NullTime) {
        time = QTime();
        return true;
    }
    // 86399999 is 23:59:59.999, the last time of a day. Anything from 86400000 up is reported as
    // damage here, since QTime would just turn it into an invalid time that looks like a null one.
    if (msecs >= MSecsPerDay) {
        fail(stream, QDataStream::ReadCorruptData);
        return false;
    }
    time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    return true;
}

// Declared ahead because containers write their elements through writeVariant, which in turn
// writes containers.
void writeVariant(QDataStream& stream, const QVariant& value);

// The header of a container, then its count.
void writeContainerHeader(QDataStream& stream, quint32 type, qsizetype count)
{
    writeHeader(stream, type);
    stream << quint32(count);
}

void writePart(QDataStream& stream, const QVariant& value)
{
    writeVariant(stream, value);
}

// Without this overload a text would convert to a QVariant and go out with five header bytes that
// the reader of a string list does not expect.
void writePart(QDataStream& stream, const QString& text)
{
    writeStreamString(stream, text);
}

// The element type selects the writePart overload: variants carry their own type and flag, texts
// go bare. A string list of "a" and "b" takes 21 bytes: 5 for the header, 4 for the count and 6
// for each text.
template<typename List>
void writeElements(QDataStream& stream, quint32 type, const List& list)
{
    writeContainerHeader(stream, type, list.size());
    for (const auto& element : list)
        writePart(stream, element);
}

void writeEntry(QDataStream& stream, const QString& key, const QVariant& value)
{
    writeStreamString(stream, key);
    writeVariant(stream, value);
}

// Chooses by the exact type the variant holds and tries no conversion. A registered type such as
// an enumeration has an id of its own and ends in the default branch, so callers must convert it
// to a plain number beforehand.
void writeVariant(QDataStream& stream, const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        // Qt 4.8 follows an invalid variant with a null string.
        writeHeader(stream, LegacyInvalid, true);
        writeStreamString(stream, QString());
        return;
    case QMetaType::QVariantList:
        writeElements(stream, LegacyList, value.toList());
        return;
    case QMetaType::QStringList:
        writeElements(stream, LegacyStringList, value.toStringList());
        return;
    case QMetaType::QVariantMap: {
        // Qt 4.8 writes maps from the last key to the first; Qt 6 the other
        // way round.
        const QVariantMap map = value.toMap();
        writeContainerHeader(stream, LegacyMap, map.size());
        // Steps back before it reads, since constEnd lies past the last entry; keys a, b, c go out
        // as c, b, a, and an empty map writes its count alone.
        for (auto it = map.constEnd(); it != map.constBegin();) {
            --it;
            writeEntry(stream, it.key(), it.value());
        }
        return;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        writeContainerHeader(stream, LegacyHash, hash.size());
        // A hash has no defined order, so two equal hashes may give different bytes. The reader
        // inserts by key and does not depend on the order.
        for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
            writeEntry(stream, it.key(), it.value());
        return;
    }
    case QMetaType::QString:
        writeHeader(stream, LegacyString);
        writeStreamString(stream, value.toString());
        return;
    case QMetaType::QByteArray:
        writeHeader(stream, LegacyByteArray);
        writeStreamBytes(stream, value.toByteArray());
        return;
    case QMetaType::QDateTime:
        writeHeader(stream, LegacyDateTime);
        writeStreamDateTime(stream, value.toDateTime());
        return;
    case QMetaType::QDate:
        writeHeader(stream, LegacyDate);
        stream << julianDay(value.toDate());
        return;
    case QMetaType::QTime:
        writeHeader(stream, LegacyTime);
        stream << timeOfDay(value.toTime());
        return;
    case QMetaType::QUuid:
        writeHeader(stream, LegacyUserType);
        writeTypeName(stream, "QUuid");
        stream << value.toUuid();
        return;
    case QMetaType::SChar:
        // Qt 6 numbers signed char as Qt 4.8's QWidget pointer; Qt 4.8 knew it
        // only as a user type.
        writeHeader(stream, LegacyUserType);
        writeTypeName(stream, "signed char");
        stream << qint8(value.value<signed char>());
        return;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QChar:
    case QMetaType::QUrl:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float: {
        // Qt 6 writes these with Qt 4.8's numbers and forms at version 12.
        const int version = stream.version();
        stream.setVersion(QDataStream::Qt_4_8);
        stream << value;
        stream.setVersion(version);
        return;
    }
    // Nothing of this value has been written yet, but a container around it may already have sent
    // its header and count. Callers learn of the failure from the stream's status, as the writers
    // return nothing.
    default:
        // Types that Qt 4.8 did not know, or that Qt 6 numbers differently at
        // version 12, would give records that no reader can take back.
        stream.setStatus(QDataStream::WriteFailed);
        return;
    }
}

bool readVariant(QDataStream& stream, QVariant& value, int depth);

// One part of a record in its stream form: numbers as Qt writes them at
// version 12, texts, byte arrays and date-times by the readers below.
template<typename T>
bool readPart(QDataStream& stream, T& value)
{
    return readNumber(stream, value);
}

// This and the next two overloads win over the template for their exact types. Another type that
// has a reader of its own needs an overload too, or readHeld would use Qt's stream operator for
// it.
bool readPart(QDataStream& stream, QString& value)
{
    return readStreamString(stream, value);
}

bool readPart(QDataStream& stream, QByteArray& value)
{
    return readStreamBytes(stream, value);
}

bool readPart(QDataStream& stream, QDateTime& value)
{
    return readStreamDateTime(stream, value);
}

// A value stored in the stream as Stored, held in the variant as Held.
template<typename Stored, typename Held = Stored>
bool readHeld(QDataStream& stream, QVariant& result)
{
    Stored stored {};
    if (!readPart(stream, stored))
        return false;
    // Held fixes the type of the variant. A QChar arrives as a quint16; kept as that, it would
    // become a ushort and be written under another type number the next time.
    result = QVariant::fromValue<Held>(Held(stored));
    return true;
}

// Passes depth + 1 because an element can itself be a container. The text overload below ignores
// the depth, since a text cannot nest.
bool readElement(QDataStream& stream, QVariantList& list, int depth)
{
    QVariant element;
    if (!readVariant(stream, element, depth + 1))
        return false;
    list.append(element);
    return true;
}

bool readElement(QDataStream& stream, QStringList& list, int /*depth*/)
{
    QString element;
    if (!readStreamString(stream, element))
        return false;
    list.append(element);
    return true;
}

// Serves both the map and the hash; the two overloads above take the lists.
template<typename Keyed>
bool readElement(QDataStream& stream, Keyed& entries, int depth)
{
    QString key;
    QVariant element;
    if (!readStreamString(stream, key) || !readVariant(stream, element, depth + 1))
        return false;
    // When a key occurs twice, the value read last stays.
    entries.insert(key, element);
    return true;
}

// The count, checked against the bytes left, then the elements.
template<typename Container>
bool readContainer(QDataStream& stream, int minimumElementSize, int depth, QVariant& result)
{
    quint32 count = 0;
    if (!readNumber(stream, count) || !checkStreamCount(stream, count, minimumElementSize))
        return false;
    Container container;
    // On a sequential device the count could not be checked, so a false one ends the loop at the
    // first element that finds no bytes. Nothing is reserved from the count for the same reason.
    for (quint32 i = 0; i < count; ++i) {
        if (!readElement(stream, container, depth))
            return false;
    }
    result = QVariant(container);
    return true;
}

bool readUserType(QDataStream& stream, QVariant& result)
{
    quint32 length = 0;
    if (!readNumber(stream, length))
        return false;
    // Both accepted names are far shorter than the limit, and a name counts its terminating zero,
    // so even an empty name has length 1.
    if (length == 0 || length > quint32(MaximumTypeNameLength)) {
        fail(stream, QDataStream::ReadCorruptData);
        return false;
    }
    QByteArray name;
    if (!readRaw(stream, length, growByteArray, &name))
        return false;
    // "QUuid" arrives with length 6 and is compared after its zero is cut off; a name stored
    // without the zero matches as well.
    if (name.endsWith('\0'))
        name.chop(1);
    if (name == "QUuid")
        return readHeld<QUuid>(stream, result);
    if (name == "signed char")
        return readHeld<qint8, signed char>(stream, result);
    // The record does not say how long the value of an unknown type is, so there is no way to skip
    // it.
    fail(stream, QDataStream::ReadCorruptData);
    return false;
}

bool readVariant(QDataStream& stream, QVariant& value, int depth)
{
    if (!isGood(stream))
        return false;
    // The outermost value has depth 0, so a value nested 64 levels deep is still read and one at
    // depth 65 fails the stream.
    if (depth > MaximumVariantDepth) {
        fail(stream, QDataStream::ReadCorruptData);
        return false;
    }
    quint32 type = 0;
    // Read to get past the byte. Null texts, arrays, dates and times are recognised by the markers
    // in their own forms.
    qint8 isNull = 0;
    if (!readNumber(stream, type) || !readNumber(stream, isNull))
        return false;

    QVariant result;
    bool read = false;
    switch (type) {
    // The text is consumed so that the next record starts in the right place; result stays an
    // invalid variant.
    case LegacyInvalid: {
        QString ignored;
        read = readStreamString(stream, ignored);
        break;
    }
    case LegacyBool: read = readHeld<bool>(stream, result); break;
    case LegacyInt: read = readHeld<qint32, int>(stream, result); break;
    case LegacyUInt: read = readHeld<quint32, uint>(stream, result); break;
    case LegacyLongLong: read = readHeld<qint64, qlonglong>(stream, result); break;
    case LegacyULongLong: read = readHeld<quint64, qulonglong>(stream, result); break;
    case LegacyDouble: read = readHeld<double>(stream, result); break;
    case LegacyQChar: read = readHeld<quint16, QChar>(stream, result); break;
    case LegacyMap:
        // An entry takes at least 10 bytes, 4 for the key's length and 6 for the value. With 95
        // bytes left a count of 9 passes and 10 is refused.
        read = readContainer<QVariantMap>(stream, MinimumStringSize + MinimumVariantSize, depth, result);
        break;
    case LegacyHash:
        read = readContainer<QVariantHash>(stream, MinimumStringSize + MinimumVariantSize, depth, result);
        break;
    case LegacyList: read = readContainer<QVariantList>(stream, MinimumVariantSize, depth, result); break;
    case LegacyString: read = readHeld<QString>(stream, result); break;
    case LegacyStringList: read = readContainer<QStringList>(stream, MinimumStringSize, depth, result); break;
    case LegacyByteArray: read = readHeld<QByteArray>(stream, result); break;
    case LegacyDate: {
        quint32 day = 0;
        read = readNumber(stream, day);
        // Also runs when the read failed; the check after the switch then drops result.
        result = dateFromJulianDay(day);
        break;
    }
    case LegacyTime: {
        quint32 msecs = 0;
        QTime time;
        read = readNumber(stream, msecs) && timeFromStream(stream, msecs, time);
        // A null time gives a variant that holds a null QTime, not an invalid variant.
        result = time;
        break;
    }
    case LegacyDateTime: read = readHeld<QDateTime>(stream, result); break;
    case LegacyUrl: {
        // The URL is stored as its encoded bytes, not as UTF-16 text, hence the byte array reader.
        QByteArray encoded;
        read = readStreamBytes(stream, encoded);
        result = QUrl::fromEncoded(encoded);
        break;
    }
    case LegacyUserType: read = readUserType(stream, result); break;
    // A long takes eight bytes in the stream whatever its size on the platform; where it has four,
    // the value is narrowed here.
    case LegacyLong: read = readHeld<qint64, long>(stream, result); break;
    case LegacyShort: read = readHeld<qint16, short>(stream, result); break;
    case LegacyChar: read = readHeld<qint8, char>(stream, result); break;
    case LegacyULong: read = readHeld<quint64, ulong>(stream, result); break;
    case LegacyUShort: read = readHeld<quint16, ushort>(stream, result); break;
    case LegacyUChar: read = readHeld<quint8, uchar>(stream, result); break;
    // Written in double precision; narrowed as Qt reads a float.
    case LegacyFloat: read = readHeld<double, float>(stream, result); break;
    default:
        // A kind the program never writes: reading on would misread
        // everything after it.
        fail(stream, QDataStream::ReadCorruptData);
        return false;
    }
    if (!read)
        return false;
    value = result;
    return true;
}

} // namespace

// A missing device answers 0 and not -1, so that size checks refuse the data instead of being
// skipped.
qint64 streamBytesLeft(const QDataStream& stream)
{
    QIODevice* device = stream.device();
    if (!device)
        return 0;
    if (device->isSequential())
        return -1;
    return device->bytesAvailable();
}

bool checkStreamCount(QDataStream& stream, quint64 count, int minimumSize)
{
    if (!isGood(stream))
        return false;
    const qint64 left = streamBytesLeft(stream);
    // Divides rather than multiplies, so a huge count cannot overflow. With 29 bytes left and
    // elements of at least 6, 29 / 6 gives 4 and a count of 5 fails; with 30 bytes it passes. The
    // qMax keeps a minimum size of 0 from dividing by zero.
    if (left >= 0 && count > quint64(left) / quint64(qMax(1, minimumSize))) {
        fail(stream, QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

void writeStreamString(QDataStream& stream, const QString& text)
{
    if (text.isNull()) {
        stream << NullLength;
        return;
    }
    stream << quint32(text.size() * 2);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    // Raw bytes bypass the stream's own byte order, so the units are turned here: "Ab" goes out as
    // 00 41 00 62. The count given is in code units, while the length written before is in bytes.
    qToBigEndian<quint16>(reinterpret_cast<const quint16*>(text.constData()), text.size(), bytes.data());
    stream.writeRawData(bytes.constData(), int(bytes.size()));
}

bool readStreamString(QDataStream& stream, QString& text)
{
    return readLengthAndBody<QString>(stream, text, [](QDataStream& s, quint32 length, QString& target) {
        // A length of 5 would end in the middle of a code unit.
        if (length & 1u) {
            fail(s, QDataStream::ReadCorruptData);
            return false;
        }
        // Starts empty but not null, so that length 0 does not come back as a null text.
        QString result(0, Qt::Uninitialized);
        if (!readRaw(s, length, growString, &result))
            return false;
        // Converts in place: the units just read are also the destination.
        qFromBigEndian<quint16>(result.utf16(), result.size(), result.data());
        target = result;
        return true;
    });
}

void writeStreamBytes(QDataStream& stream, const QByteArray& bytes)
{
    if (bytes.isNull()) {
        stream << NullLength;
        return;
    }
    stream << quint32(bytes.size());
    stream.writeRawData(bytes.constData(), int(bytes.size()));
}

bool readStreamBytes(QDataStream& stream, QByteArray& bytes)
{
    return readLengthAndBody<QByteArray>(stream, bytes, [](QDataStream& s, quint32 length, QByteArray& target) {
        // An empty array read back is empty but not null, as Qt reads it.
        QByteArray result("");
        if (!readRaw(s, length, growByteArray, &result))
            return false;
        target = result;
        return true;
    });
}

void writeStreamDateTime(QDataStream& stream, const QDateTime& dateTime)
{
    QDateTime written = dateTime;
    quint8 zoneByte = 0xFF;  // Qt 4.8's "local time, daylight saving unknown"
    switch (dateTime.timeSpec()) {
    case Qt::UTC:
        zoneByte = 2;
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        // 14:30 at an offset of +02:00 becomes 12:30 with zone byte 2, which keeps the instant. An
        // invalid date-time is not converted; its date and time go out as they are.
        if (dateTime.isValid())
            written = dateTime.toUTC();
        zoneByte = 2;
        break;
    // Written as the wall-clock date and time, so reading it under another time zone gives a
    // different instant.
    case Qt::LocalTime:
        break;
    }
    stream << julianDay(written.date()) << timeOfDay(written.time()) << zoneByte;
}

bool readStreamDateTime(QDataStream& stream, QDateTime& dateTime)
{
    if (!isGood(stream))
        return false;
    quint32 day = 0;
    quint32 msecs = 0;
    quint8 zoneByte = 0xFF;
    // All nine bytes are taken before any of them is judged.
    if (!readNumber(stream, day) || !readNumber(stream, msecs) || !readNumber(stream, zoneByte))
        return false;
    QTime time;
    if (!timeFromStream(stream, msecs, time))
        return false;
    const QDate date = dateFromJulianDay(day);
    // Two null parts give a null date-time whatever the zone byte says. A valid date with a null
    // time goes on to the constructor, which sets the time to midnight.
    if (!date.isValid() && !time.isValid()) {
        dateTime = QDateTime();
        return true;
    }
    // 2 is UTC, 3 an offset that the form does not store; 0, 1 and 0xFF are
    // local time.
    const Qt::TimeSpec timeSpec = (zoneByte == 2 || zoneByte == 3) ? Qt::UTC : Qt::LocalTime;
    dateTime = QDateTime(date, time, timeSpec);
    return true;
}

void writeStreamVariant(QDataStream& stream, const QVariant& value)
{
    writeVariant(stream, value);
}

bool readStreamVariant(QDataStream& stream, QVariant& value)
{
    return readVariant(stream, value, 0);
}
