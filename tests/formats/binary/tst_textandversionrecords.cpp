/*
 * Checks the binary form of two small value types in both directions against byte strings written
 * out by hand. Each data row pairs a value with its bytes: encoded() must produce exactly those
 * bytes, and decoded() must turn the same bytes back into an equal value. Fixed bytes catch what a
 * plain round trip would miss, a change made alike to writer and reader. Separate cases cut the
 * input short or decode into a copy.
 */
#include "core/values/ualocalizedtext.h"
#include "core/values/versionnumber.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include "testmain.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

// QCOMPARE finds this overload by the argument's type and prints its text when a comparison fails.
// QtTest frees the returned buffer, so it has to be heap-allocated, as QTest::toString does it.
char* toString(const UaLocalizedText& t)
{
    return QTest::toString(QStringLiteral("[%1] %2").arg(t.locale(), t.text()));
}

char* toString(const VersionNumber& v)
{
    return QTest::toString(v.toString());
}

namespace {

// Bytes as a model file holds them: Qt 4.8 stream, big-endian.
QByteArray encoded(IEncodeable* object)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    BinaryEncoder encoder(&stream, QList<quint16>());
    encoder.encodeEncodeable(QStringLiteral("Value"), object);
    return bytes;
}

// Decodes the object from the bytes; answers the stream's state afterwards.
bool decoded(const QByteArray& bytes, IEncodeable* object)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    BinaryDecoder decoder(&stream);
    object->decode(&decoder);
    // A read past the end sets the status, which then stays set, so one check after decoding
    // covers all the parts.
    return stream.status() == QDataStream::Ok;
}

} // namespace

class TstTextAndVersionRecords : public QObject
{
    Q_OBJECT
private slots:
    void localizedTextBytes_data();
    void localizedTextBytes();
    void localizedTextTruncated();
    void localizedTextDecodeDetaches();
    void versionBytes_data();
    void versionBytes();
    void versionTruncated();
};

void TstTextAndVersionRecords::localizedTextBytes_data()
{
    QTest::addColumn<UaLocalizedText>("value");
    QTest::addColumn<QByteArray>("bytes");

    // Locale first, then text; each a 32-bit length and its UTF-8 bytes.
    QTest::newRow("locale and text")
        << UaLocalizedText(QStringLiteral("Hello"), QStringLiteral("en"))
        << QByteArray::fromHex("00000002 656e 00000005 48656c6c6f");
    // The length counts bytes, not characters: ö and ß take two bytes each, so five characters
    // give 7.
    QTest::newRow("non-ASCII text")
        << UaLocalizedText(QStringLiteral("Größe"), QStringLiteral("de"))
        << QByteArray::fromHex("00000002 6465 00000007 4772c3b6c39f65");
    QTest::newRow("no locale is a null array")
        << UaLocalizedText("x") << QByteArray::fromHex("ffffffff 00000001 78");
    QTest::newRow("null") << UaLocalizedText() << QByteArray::fromHex("ffffffff ffffffff");
}

void TstTextAndVersionRecords::localizedTextBytes()
{
    QFETCH(UaLocalizedText, value);
    QFETCH(QByteArray, bytes);

    QCOMPARE(encoded(&value).toHex(' '), bytes.toHex(' '));

    // Both parts start with old text, so the null row fails if decode leaves a part untouched.
    UaLocalizedText back(QStringLiteral("old"), QStringLiteral("old"));
    QVERIFY(decoded(bytes, &back));
    QCOMPARE(back, value);
}

void TstTextAndVersionRecords::localizedTextTruncated()
{
    // The text's length promises five bytes, two are there: the locale read is
    // kept, the text is stored empty, and the stream tells the failure.
    UaLocalizedText back(QStringLiteral("old"), QStringLiteral("old"));
    QVERIFY(!decoded(QByteArray::fromHex("00000002 656e 00000005 4865"), &back));
    QCOMPARE(back.locale(), QStringLiteral("en"));
    QCOMPARE(back.text(), QString());

    // Two bytes are too few even for the first length, so neither string can be read and both old
    // values must give way to null.
    UaLocalizedText nothing(QStringLiteral("old"), QStringLiteral("old"));
    QVERIFY(!decoded(QByteArray::fromHex("0000"), &nothing));
    QVERIFY(nothing.isNull());
}

void TstTextAndVersionRecords::localizedTextDecodeDetaches()
{
    const UaLocalizedText original(QStringLiteral("Hello"), QStringLiteral("en"));
    // If the copy shared its storage and decode wrote into it in place, the original would turn
    // German too.
    UaLocalizedText copy = original;
    QVERIFY(decoded(QByteArray::fromHex("00000002 6465 00000005 48616c6c6f"), &copy));
    QCOMPARE(copy, UaLocalizedText(QStringLiteral("Hallo"), QStringLiteral("de")));
    QCOMPARE(original, UaLocalizedText(QStringLiteral("Hello"), QStringLiteral("en")));
}

void TstTextAndVersionRecords::versionBytes_data()
{
    QTest::addColumn<VersionNumber>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("program version") << VersionNumber(1, 6, 3) << QByteArray::fromHex("00000001 00000006 00000003");
    QTest::newRow("signed parts") << VersionNumber(-1, 0, 2147483647)
                                  << QByteArray::fromHex("ffffffff 00000000 7fffffff");
    QTest::newRow("default") << VersionNumber() << QByteArray::fromHex("00000000 00000000 00000000");
}

void TstTextAndVersionRecords::versionBytes()
{
    QFETCH(VersionNumber, value);
    QFETCH(QByteArray, bytes);

    QCOMPARE(encoded(&value).toHex(' '), bytes.toHex(' '));

    // No row contains a 9, so a part that decode skipped shows up in the comparison.
    VersionNumber back(9, 9, 9);
    QVERIFY(decoded(bytes, &back));
    QCOMPARE(back, value);
}

void TstTextAndVersionRecords::versionTruncated()
{
    // The patch is cut short: what was read is kept, the rest stays.
    VersionNumber back(9, 9, 9);
    // The third number has two of its four bytes. Unlike a localized text, which is emptied on
    // failure, the part that can't be read keeps its 9.
    QVERIFY(!decoded(QByteArray::fromHex("00000001 00000006 0000"), &back));
    QCOMPARE(back, VersionNumber(1, 6, 9));
}

QUORVELLE_TEST_MAIN(TstTextAndVersionRecords)
#include "tst_textandversionrecords.moc"
