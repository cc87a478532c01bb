/*
 * Holds extension object values to fixed byte layouts in both directions. layouts encodes each
 * value and compares the bytes, then decodes the expected bytes rather than its own output, so
 * encoder and decoder are each measured against the table and not just against each other. A
 * second test feeds a body kind the decoder has to refuse. The structure fixture is reset before
 * each data row, and the information model is cleared once at the end.
 */
#include "core/model/noderegistry.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uarange.h"
#include "core/values/uavalue.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include "structurefixture.h"

#include "testmain.h"

#include <QDataStream>
#include <QtTest>

// Values of the ExtensionObject kind through the binary model file form.
class TestExtensionObjectValuePersistence : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void layouts_data();
    void layouts();
    void damagedElementEndsTheValue();
};

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The value is taken by copy because the encoder is given a non-const pointer to it. The table {0,
// 1} is the same one decoded sets on its decoder, so both directions work with equal namespace
// indexes.
QByteArray encoded(UaValue value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 1});
    encoder.encodeEncodeable(QString(), &value);
    return bytes;
}

// Leftover bytes count as a failure too: the decoder must accept the value and stop exactly at the
// end of the stream.
bool decoded(const QByteArray& bytes, UaValue& value)
{
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable({0, 1});
    return decoder.decodeEncodeable(QString(), &value) && stream.atEnd();
}

UaExtensionObject rawBody()
{
    UaExtensionObject object;
    object.setByteStringBody(hex("AB"));
    return object;
}

} // namespace

void TestExtensionObjectValuePersistence::init()
{
    StructureFixture::reset();
}

void TestExtensionObjectValuePersistence::cleanupTestCase()
{
    clearInformationModel();
}

void TestExtensionObjectValuePersistence::layouts_data()
{
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("range scalar")
        << UaValue(UaRange(1.5, -2))
        << hex("0000000B 00000000  0000 00000000 00000374 00000002  3FF8000000000000 C000000000000000");
    // An untyped first element no longer makes the whole array null: it is
    // written with the rest.
    QTest::newRow("array with an untyped first element")
        << UaValue(QList<UaExtensionObject>{rawBody(), UaExtensionObject(UaRange(0, 1))})
        << hex("0000000B 00000001  00000002"
               "0000 00000000 00000000 0000000C  00000001 AB"
               "0000 00000000 00000374 00000002  0000000000000000 3FF0000000000000");
    QTest::newRow("empty array") << UaValue(QList<UaExtensionObject>()) << hex("0000000B 00000001  00000000");
}

void TestExtensionObjectValuePersistence::layouts()
{
    QFETCH(UaValue, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encoded(value).toHex(' '), bytes.toHex(' '));
    UaValue back;
    QVERIFY(decoded(bytes, back));
    QVERIFY(back == value);
    // The empty array must come back as an array of length 0 and not as a null value, whatever
    // operator== makes of the two.
    QCOMPARE(back.isNull(), value.isNull());
    QCOMPARE(back.arrayLength(), value.arrayLength());
}

void TestExtensionObjectValuePersistence::damagedElementEndsTheValue()
{
    // The second element names a body kind that is never written.
    const QByteArray bytes = hex("0000000B 00000001  00000002"
                                 "0000 00000000 00000000 00000000"
                                 "0000 00000000 00000000 00000005");
    // The target starts out holding a range, so the Null expected below proves that a failed
    // decode resets it, keeping neither the old content nor the readable first element.
    UaValue value(UaRange(1, 2));
    QVERIFY(!decoded(bytes, value));
    QCOMPARE(value.valueType(), int(UaValue::Null));
}

QUORVELLE_TEST_MAIN(TestExtensionObjectValuePersistence)
#include "tst_extensionobjectvaluepersistence.moc"
