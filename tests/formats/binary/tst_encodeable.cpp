/*
 * Checks, byte for byte, how encodeable objects pass through BinaryEncoder and BinaryDecoder. Some
 * fixtures leave the work to their Qt properties, others write their own encode and decode pair. A
 * helper turns an object into bytes, which the tests compare with big-endian hex literals and then
 * usually read back into a fresh object. Field names passed to the coder leave no trace in the
 * bytes, so reading relies on the same field order as writing.
 */
#include "core/values/encodeable.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include "testmain.h"

#include <QDataStream>
#include <QtTest>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Adds no property of its own, so only inherited ones such as objectName could reach the stream.
class Bare : public Encodeable
{
    Q_OBJECT
};

// The order of the Q_PROPERTY lines sets the property index order, so count comes before label in
// the expected bytes. Swapping them changes the layout.
class TwoProperties : public Encodeable
{
    Q_OBJECT
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QString label MEMBER label)
public:
    int count = 0;
    QString label;
};

// Writes its own fields around a nested object, as nodes do with values.
class Outer : public IEncodeable
{
public:
    qint32 before = 0;
    TwoProperties inner;
    qint32 after = 0;
    // decode must repeat these three calls in the same order, because the names do not help the
    // binary reader find a field.
    void encode(AbstractEncoder* encoder) override
    {
        encoder->encodeInt32(QStringLiteral("Before"), before);
        encoder->encodeEncodeable(QStringLiteral("Inner"), &inner);
        encoder->encodeInt32(QStringLiteral("After"), after);
    }
    void decode(AbstractDecoder* decoder) override
    {
        decoder->decodeInt32(QStringLiteral("Before"), before);
        decoder->decodeEncodeable(QStringLiteral("Inner"), &inner);
        decoder->decodeInt32(QStringLiteral("After"), after);
    }
};

// Counts calls to decode, which reveals whether a decoder reached the object at all.
class Probe : public IEncodeable
{
public:
    int decodes = 0;
    void encode(AbstractEncoder*) override {}
    void decode(AbstractDecoder*) override { ++decodes; }
};

QByteArray encoded(IEncodeable& object)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0});
    encoder.encodeEncodeable(QString(), &object);
    return bytes;
}

} // namespace

class TestEncodeable : public QObject
{
    Q_OBJECT

private slots:
    void withoutPropertiesWritesNothing();
    void propertiesInIndexOrder();
    void nestedObjectIsInline();
    void failedDecoderSkipsObject();
    void abstractDecoderDefaults();
};

void TestEncodeable::withoutPropertiesWritesNothing()
{
    Bare bare;
    // objectName is a genuine Qt property, so empty output proves that inherited QObject
    // properties are left out.
    bare.setObjectName(QStringLiteral("never stored"));
    QVERIFY(encoded(bare).isEmpty());

    // The spare byte must stay unread: decoding an object without properties succeeds and consumes
    // nothing.
    QByteArray rest = hex("01");
    QDataStream in(rest);
    BinaryDecoder decoder(&in);
    Bare read;
    QVERIFY(decoder.decodeEncodeable(QString(), &read));
    QVERIFY(read.objectName().isEmpty());
    QVERIFY(!in.atEnd());
}

void TestEncodeable::propertiesInIndexOrder()
{
    TwoProperties object;
    object.count = 7;
    object.label = QStringLiteral("ab");
    const QByteArray bytes = encoded(object);
    // Two Variant fields: int 7, then the string "ab".
    QCOMPARE(bytes.toHex(' '), hex("00 00 00 02 00 00 00 00 07  00 00 00 0A 00 00 00 00 04 00 61 00 62").toHex(' '));

    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    TwoProperties read;
    QVERIFY(decoder.decodeEncodeable(QString(), &read));
    QCOMPARE(read.count, 7);
    QCOMPARE(read.label, QStringLiteral("ab"));
    QVERIFY(in.atEnd());
}

void TestEncodeable::nestedObjectIsInline()
{
    Outer outer;
    outer.before = 1;
    outer.inner.count = 2;
    outer.inner.label = QStringLiteral("c");
    outer.after = 3;
    // The inner object has no length or type prefix: 4 bytes for before, 9 for count, 11 for label
    // and 4 for after make 28.
    const QByteArray bytes = encoded(outer);
    QCOMPARE(bytes.toHex(' '), hex("00 00 00 01"
                                   "00 00 00 02 00 00 00 00 02  00 00 00 0A 00 00 00 00 02 00 63"
                                   "00 00 00 03").toHex(' '));
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    Outer read;
    QVERIFY(decoder.decodeEncodeable(QString(), &read));
    QCOMPARE(read.before, 1);
    QCOMPARE(read.inner.count, 2);
    QCOMPARE(read.inner.label, QStringLiteral("c"));
    QCOMPARE(read.after, 3);
}

void TestEncodeable::failedDecoderSkipsObject()
{
    // An Int32 needs four bytes, so two put the decoder into its failed state before the object is
    // tried.
    QByteArray truncated = hex("00 00");
    QDataStream in(truncated);
    BinaryDecoder decoder(&in);
    qint32 ignored = 0;
    QVERIFY(!decoder.decodeInt32(QString(), ignored));
    Probe probe;
    QVERIFY(!decoder.decodeEncodeable(QString(), &probe));
    QCOMPARE(probe.decodes, 0);

    // The abstract decoder's own answer does not look at the source.
    QVERIFY(decoder.AbstractDecoder::decodeEncodeable(QString(), &probe));
    // The qualified call bypasses the BinaryDecoder override, so decode runs once even though the
    // stream has already failed.
    QCOMPARE(probe.decodes, 1);
}

void TestEncodeable::abstractDecoderDefaults()
{
    // The braces matter: with QByteArray() this line would declare a function instead of a stream.
    QDataStream in(QByteArray {});
    BinaryDecoder decoder(&in);
    QCOMPARE(decoder.encodingVersion(), 0);
    decoder.setEncodingVersion(3);
    QCOMPARE(decoder.encodingVersion(), 3);
    QCOMPARE(decoder.version(), 1);
    QVERIFY(decoder.userIndexMap().isEmpty());
    QVERIFY(decoder.groupIdTable().isEmpty());

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&out, {});
    QCOMPARE(encoder.version(), 4);
    QVERIFY(encoder.userIndexMap().isEmpty());
    encoder.setGroupIndexMap({0, 2});
    QCOMPARE(encoder.groupIdTable(), QList<quint16>({0, 2}));
}

// The .moc include after this line supplies the meta-object code for the Q_OBJECT classes defined
// in this source.
QUORVELLE_TEST_MAIN(TestEncodeable)
#include "tst_encodeable.moc"
