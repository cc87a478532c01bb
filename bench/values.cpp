// Encode and decode throughput of a mix of values through the binary form.
// Prints figures only; there is no threshold.

#include "benchmain.h"
#include "core/values/uavalue.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Roughly what the Value attributes of a model hold: mostly numbers and
// texts, some NodeIds and names, a few arrays.
QList<UaValue> valueMix(int count)
{
    // A fixed UTC start gives the same timestamps in every run, whatever the machine's clock or
    // time zone says. Of the values below, only the QUuid differs from run to run.
    const QDateTime when(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC);
    QList<UaValue> values;
    values.reserve(count);
    // The size is tested once per batch of 15 values, so the list may overshoot. For 200000 values
    // it takes 13334 batches, which make 200010.
    for (int i = 0; values.size() < count; ++i) {
        values.append(UaValue(qint32(i)));
        values.append(UaValue(double(i) * 0.25));
        values.append(UaValue(QStringLiteral("Value %1").arg(i)));
        values.append(UaValue(i % 2 == 0));
        values.append(UaValue(UaNodeId(quint32(6000 + i), 1)));
        values.append(UaValue(UaLocalizedText(QStringLiteral("Temperature"), QStringLiteral("en"))));
        values.append(UaValue(UaQualifiedName(QStringLiteral("Speed"), 1)));
        values.append(UaValue(when.addSecs(i)));
        // The narrowing casts wrap: quint16 starts again at 0 after 65535, and char(i) below
        // repeats its fill byte every 256 batches.
        values.append(UaValue(quint16(i)));
        values.append(UaValue(float(i) / 3.0f));
        values.append(UaValue(QUuid::createUuid()));
        values.append(UaValue(QByteArray(64, char(i))));
        UaValue numbers;
        numbers.setInt32Array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        values.append(numbers);
        UaValue texts;
        texts.setStringArray({QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("ccc")});
        values.append(texts);
        UaValue ids;
        ids.setNodeIdArray({UaNodeId(85, 0), UaNodeId(QStringLiteral("Pump.Speed"), 1)});
        values.append(ids);
    }
    // Cuts the surplus of the last batch, at most 14 values, so that the caller gets exactly
    // count.
    values.resize(count);
    return values;
}

void print(const char* what, int count, qint64 bytes, qint64 nanoseconds)
{
    // MB here means 10^6 bytes. 200000 values in 50 ms print as 4000000 values/s.
    const double seconds = double(nanoseconds) / 1e9;
    std::printf("%-8s %9d values  %10lld bytes  %8.3f ms  %12.0f values/s  %8.1f MB/s\n", what, count,
                static_cast<long long>(bytes), seconds * 1e3, count / seconds, double(bytes) / 1e6 / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installLayers();
    // toInt() yields 0 for text that is no number, so such an argument, a zero and a negative
    // count all fall back to 200000 below.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const int rounds = 5;
    // Encoder and decoder get the same table. It covers namespaces 0 and 1, the only ones
    // valueMix() uses.
    const QList<quint16> table{0, 1};
    QList<UaValue> values = valueMix(count > 0 ? count : 200000);

    QByteArray bytes;
    qint64 bestEncode = -1;
    for (int round = 0; round < rounds; ++round) {
        QByteArray out;
        // Empty in the first round. Later rounds reserve the size of the previous output before
        // the timer starts, which keeps buffer growth out of their times.
        out.reserve(bytes.size());
        QDataStream stream(&out, QIODevice::WriteOnly);
        BinaryEncoder encoder(&stream, table);
        QElapsedTimer timer;
        timer.start();
        for (UaValue& value : values)
            encoder.encodeEncodeable(QString(), &value);
        const qint64 elapsed = timer.nsecsElapsed();
        if (bestEncode < 0 || elapsed < bestEncode)
            bestEncode = elapsed;
        // The last round's output is what the decoding rounds read.
        bytes = out;
    }

    qint64 bestDecode = -1;
    int decodedCount = 0;
    for (int round = 0; round < rounds; ++round) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        BinaryDecoder decoder(&stream);
        decoder.setNamespaceTable(table);
        // Default values are built before the timer starts, so allocating the list is not counted
        // as decoding.
        QList<UaValue> back(values.size());
        QElapsedTimer timer;
        timer.start();
        int n = 0;
        for (UaValue& value : back) {
            // The values follow one another in a single stream, so after a failure the start of
            // the next one is unknown and the round ends.
            if (!decoder.decodeEncodeable(QString(), &value))
                break;
            ++n;
        }
        const qint64 elapsed = timer.nsecsElapsed();
        if (bestDecode < 0 || elapsed < bestDecode)
            bestDecode = elapsed;
        decodedCount = n;
    }

    std::printf("Binary form of %d mixed values, best of %d rounds\n", int(values.size()), rounds);
    print("encode", int(values.size()), bytes.size(), bestEncode);
    print("decode", decodedCount, bytes.size(), bestDecode);
    if (decodedCount != values.size())
        std::printf("note: decoding stopped after %d values\n", decodedCount);
    return 0;
}
