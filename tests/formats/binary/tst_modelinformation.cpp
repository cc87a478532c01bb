/*
 * Tests the record that describes how and when a model was created, both as a value kept per
 * namespace and as bytes in a file. sample and sampleBytes hold the same record in the two forms,
 * so that encoding and decoding are each checked against fixed bytes and not just against each
 * other. The records per namespace are global state, which init resets before each test.
 */
#include "core/model/modelinformation.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include "testmain.h"

#include <QtTest>

// 1.6.3, 2.0.1 and 0.0.0, created 2024-01-02 03:04:05.006 UTC, mode 2.
static ModelInformation sample()
{
    ModelInformation info;
    info.setModelerVersionOfCreation(VersionNumber(1, 6, 3));
    info.setModelerVersionCurrent(VersionNumber(2, 0, 1));
    info.setCreationDate(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC));
    info.setCreationMode(2);
    return info;
}

// The same record as the file holds it, written out by hand.
static QByteArray sampleBytes()
{
    // Nine 32-bit numbers, a date-time of 4 + 4 + 1 bytes and the mode make 36 + 9 + 4 = 49 bytes.
    // The time is (3 * 3600 + 4 * 60 + 5) * 1000 + 6 = 11045006 ms. The third version is zero
    // because sample leaves it at its default.
    return QByteArray::fromHex(
        "00000001" "00000006" "00000003"   // ModelerVersionOfCreation
        "00000002" "00000000" "00000001"   // ModelerVersionCurrent
        "00000000" "00000000" "00000000"   // ModelerVersionXmlImport
        "00258a98"                         // CreationDate: Julian day 2460312
        "00a8888e"                         //   11045006 ms since midnight
        "02"                               //   UTC
        "00000002");                       // CreationMode
}

// Compares field by field so that a failure names the field. A failed comparison returns only from
// this helper, which is why the tests call it last.
static void compareRecords(const ModelInformation& a, const ModelInformation& b)
{
    QCOMPARE(a.modelerVersionOfCreation(), b.modelerVersionOfCreation());
    QCOMPARE(a.modelerVersionCurrent(), b.modelerVersionCurrent());
    QCOMPARE(a.modelerVersionXmlImport(), b.modelerVersionXmlImport());
    QCOMPARE(a.creationDate(), b.creationDate());
    QCOMPARE(a.creationMode(), b.creationMode());
}

class TestModelInformation : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Has to drop the model information too: missingRecordIsCreatedAndKept leaves a record for
        // namespace 3, and the test after it expects 2 to be the only namespace with one.
        clearNamespaces();
    }

    void defaults()
    {
        const ModelInformation info;
        QCOMPARE(info.modelerVersionOfCreation(), VersionNumber(0, 0, 0));
        QCOMPARE(info.modelerVersionCurrent(), VersionNumber(0, 0, 0));
        QCOMPARE(info.modelerVersionXmlImport(), VersionNumber(0, 0, 0));
        QVERIFY(info.creationDate().isNull());
    }

    void missingRecordIsCreatedAndKept()
    {
        // The creation date is the time of the call, so it can only be checked against times taken
        // just before and just after it.
        const QDateTime before = QDateTime::currentDateTime();
        const ModelInformation first = modelInformation(3);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(first.creationMode(), 0);
        QCOMPARE(first.modelerVersionOfCreation(), VersionNumber(1, 6, 3));
        QCOMPARE(first.modelerVersionCurrent(), VersionNumber(1, 6, 3));
        QCOMPARE(first.modelerVersionXmlImport(), VersionNumber(0, 0, 0));
        QVERIFY(first.creationDate() >= before && first.creationDate() <= after);
        // Reading is not free of effects: asking for a missing record has stored one.
        QVERIFY(hasModelInformation(3));

        // Lets the clock move on, so that a record created anew by the second call would carry a
        // later date than the first.
        QTest::qWait(5);
        const ModelInformation second = modelInformation(3);
        QCOMPARE(second.creationDate(), first.creationDate());
    }

    void setReplacesAndRemoveForgets()
    {
        ModelInformation a;
        a.setCreationMode(1);
        ModelInformation b;
        b.setCreationMode(3);
        setModelInformation(2, a);
        setModelInformation(2, b);
        QCOMPARE(modelInformation(2).creationMode(), 3);
        QCOMPARE(modelInformationNamespaces(), QList<quint16>{2});

        // newModelInformation replaces what is there.
        QCOMPARE(newModelInformation(2).creationMode(), 0);
        // The new record was stored as well as returned, so mode 3 is gone for later readers.
        QCOMPARE(modelInformation(2).creationMode(), 0);

        removeModelInformation(2);
        QVERIFY(!hasModelInformation(2));
        setModelInformation(4, b);
        clearModelInformation();
        QVERIFY(modelInformationNamespaces().isEmpty());
    }

    void copiesAreIndependent()
    {
        ModelInformation a;
        a.setModelerVersionXmlImport(VersionNumber(1, 2, 3));
        ModelInformation b(a);
        // Changing the copy must leave the source at 1.2.3; the assignment below checks the other
        // way of copying.
        b.setModelerVersionXmlImport(VersionNumber(4, 5, 6));
        QCOMPARE(a.modelerVersionXmlImport(), VersionNumber(1, 2, 3));
        b = a;
        QCOMPARE(b.modelerVersionXmlImport(), VersionNumber(1, 2, 3));
    }

    void encodesTheFileLayout()
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // The record holds no namespace index, so a table with just the base namespace is enough.
        BinaryEncoder encoder(&stream, QList<quint16>{0});
        ModelInformation info = sample();
        info.encode(&encoder);
        QCOMPARE(stream.status(), QDataStream::Ok);
        QCOMPARE(bytes.toHex(), sampleBytes().toHex());
    }

    void decodesTheFileLayout()
    {
        QByteArray bytes = sampleBytes();
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        BinaryDecoder decoder(&stream);
        ModelInformation info;
        info.decode(&decoder);
        QCOMPARE(stream.status(), QDataStream::Ok);
        // Shows that decoding consumed the 49 bytes exactly, since the reader would otherwise
        // leave a rest behind.
        QVERIFY(stream.atEnd());
        compareRecords(info, sample());
    }

    void roundTrip()
    {
        ModelInformation written = newModelInformation(1);
        written.setModelerVersionXmlImport(VersionNumber(1, 5, 0));
        written.setCreationMode(3);
        QByteArray bytes;
        {
            // The block ends the writing stream before a second stream opens the same array for
            // reading.
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            BinaryEncoder encoder(&stream, QList<quint16>{0});
            written.encode(&encoder);
        }
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        BinaryDecoder decoder(&stream);
        ModelInformation read;
        read.decode(&decoder);
        compareRecords(read, written);
    }

    void truncatedSectionFailsTheStream()
    {
        // Cut inside the creation date: the fields before it are read, the
        // rest keep what the record held, and the reader sees the failure.
        QByteArray bytes = sampleBytes().left(40);
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        BinaryDecoder decoder(&stream);
        ModelInformation info;
        info.setCreationMode(7);
        info.decode(&decoder);
        QVERIFY(stream.status() != QDataStream::Ok);
        QCOMPARE(info.modelerVersionCurrent(), VersionNumber(2, 0, 1));
        QCOMPARE(info.creationMode(), 7);
    }

    void creationModeText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Created by Quorvelle";
        QTest::newRow("1") << 1 << "XML file created by Quorvelle.";
        QTest::newRow("2") << 2 << "XML file created by Quorvelle. Modified.";
        QTest::newRow("3") << 3 << "XML file";
        // Numbers without a text, negative ones included, give an empty string.
        QTest::newRow("5") << 5 << "";
        QTest::newRow("-1") << -1 << "";
    }

    void creationModeText()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QCOMPARE(ModelInformation::creationModeText(mode), text);
    }
};

QUORVELLE_TEST_MAIN(TestModelInformation)
#include "tst_modelinformation.moc"
