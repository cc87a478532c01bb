#pragma once

#include "core/values/abstractdecoder.h"

#include <QList>

class QBuffer;
class QDataStream;

// Reads the positional binary form written by BinaryEncoder.
//
// Untrusted input: every length and count read from the stream is checked
// against the bytes that remain before anything is allocated, a counted list
// stops at its first failed element, and an unknown identifier type, body
// kind or variant type fails the stream. A NodeId whose file namespace index
// lies outside the namespace table fails the stream as well (with the line
// "Reading invalid namespace index"), so a decoder that reads NodeIds needs
// the table of the data it reads (setNamespaceTable).
class BinaryDecoder : public AbstractDecoder
{
public:
    explicit BinaryDecoder(QDataStream* stream);
    ~BinaryDecoder() override;

    int encodingType() const override;
    void pushNamespace(const QString& uri) override;
    void popNamespace() override;

    bool decodeVariant(const QString& name, QVariant& value) override;
    bool decodeBoolean(const QString& name, bool& value) override;
    bool decodeSByte(const QString& name, qint8& value) override;
    bool decodeInt16(const QString& name, qint16& value) override;
    bool decodeInt32(const QString& name, qint32& value) override;
    bool decodeEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId) override;
    bool decodeInt64(const QString& name, qint64& value) override;
    bool decodeByte(const QString& name, quint8& value) override;
    bool decodeUInt16(const QString& name, quint16& value) override;
    bool decodeUInt32(const QString& name, quint32& value) override;
    bool decodeUInt64(const QString& name, quint64& value) override;
    bool decodeDouble(const QString& name, double& value) override;
    bool decodeFloat(const QString& name, float& value) override;
    bool decodeString(const QString& name, QString& value) override;
    bool decodeByteString(const QString& name, QByteArray& value) override;
    bool decodeGuid(const QString& name, QUuid& value) override;
    bool decodeExtensionObject(const QString& name, UaExtensionObject& value) override;
    bool decodeEncodeable(const QString& name, IEncodeable* object) override;
    bool decodeGenericValue(const QString& name, UaGenericValue& value) override;
    bool decodeUnion(const QString& name, UaUnion& value) override;
    bool decodeNodeId(const QString& name, UaNodeId& value) override;
    bool decodeQualifiedName(const QString& name, UaQualifiedName& value) override;
    bool decodeLocalizedText(const QString& name, UaLocalizedText& value) override;
    bool decodeXmlElement(const QString& name, QDomNode& value) override;
    bool decodeDateTime(const QString& name, QDateTime& value) override;
    bool decodeStatusCode(const QString& name, UaStatusCode& value) override;

    bool decodeBooleanArray(const QString& name, QList<bool>& values) override;
    bool decodeSByteArray(const QString& name, QList<qint8>& values) override;
    bool decodeInt16Array(const QString& name, QList<qint16>& values) override;
    bool decodeInt32Array(const QString& name, QList<qint32>& values) override;
    bool decodeEnumerationArray(const QString& name, QList<qint32>& values,
                                const UaNodeId& dataTypeId) override;
    bool decodeInt64Array(const QString& name, QList<qint64>& values) override;
    bool decodeByteArray(const QString& name, QList<quint8>& values) override;
    bool decodeUInt16Array(const QString& name, QList<quint16>& values) override;
    bool decodeUInt32Array(const QString& name, QList<quint32>& values) override;
    bool decodeUInt64Array(const QString& name, QList<quint64>& values) override;
    bool decodeDoubleArray(const QString& name, QList<double>& values) override;
    bool decodeFloatArray(const QString& name, QList<float>& values) override;
    bool decodeStringArray(const QString& name, QList<QString>& values) override;
    bool decodeByteStringArray(const QString& name, QList<QByteArray>& values) override;
    bool decodeGuidArray(const QString& name, QList<QUuid>& values) override;
    bool decodeExtensionObjectArray(const QString& name, QList<UaExtensionObject>& values) override;
    bool decodeEncodeableArray(const QString& name, QList<IEncodeable*>& objects) override;
    bool decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values,
                                 const UaNodeId& dataTypeId) override;
    bool decodeUnionArray(const QString& name, QList<UaUnion>& values, const UaNodeId& dataTypeId) override;
    bool decodeNodeIdArray(const QString& name, QList<UaNodeId>& values) override;
    bool decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values) override;
    bool decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values) override;
    bool decodeXmlElementArray(const QString& name, QList<QDomNode>& values) override;
    bool decodeDateTimeArray(const QString& name, QList<QDateTime>& values) override;
    bool decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values) override;

    QList<quint16> userIndexMap() const override;
    QList<quint16> groupIndexMap() const override;

    // Reads and checks the model-file header and takes its encoding version.
    [[nodiscard]] virtual bool readHeader();

    // The file name the header messages give; without one, that of the
    // stream's file device, if any.
    void setSourceName(const QString& name);

    // position = namespace index in the stream, entry = process namespace index
    void setNamespaceTable(const QList<quint16>& table);
    void setUserIndexMap(const QList<quint16>& map);
    void setGroupIndexMap(const QList<quint16>& map);

    // False once the stream has failed (read past its end, corrupt data).
    // A read position in memory is only held while the stream is good.
    bool isGood() const { return m_position >= 0 || streamIsGood(); }
    // Bytes left to read; -1 when the device cannot tell.
    qint64 bytesLeft();
    // Fails the stream (corrupt data) when count elements of at least
    // minimumSize bytes cannot fit in the bytes left.
    bool checkCount(quint64 count, int minimumSize);

    // Within a batch, reads taken from an in-memory stream move the device
    // once, when the outermost batch ends; outside one the device's position
    // follows every read, so callers may look at the stream between calls.
    class ReadBatch
    {
    public:
        explicit ReadBatch(BinaryDecoder* decoder);
        ~ReadBatch();
        ReadBatch(const ReadBatch&) = delete;
        ReadBatch& operator=(const ReadBatch&) = delete;

    private:
        BinaryDecoder* m_decoder;
    };
    // Fails the stream (corrupt data).
    void setFailed() override;

private:
    bool readNamespaceIndex(quint16& fileIndex);
    bool readUtf8(QString& value);
    // count bytes of an in-memory stream, taken from it; null when the
    // stream is no buffer or holds fewer.
    const char* takeMemory(qint64 count)
    {
        const char* bytes = peekMemory(count);
        if (bytes) {
            m_position += count;
            m_deviceBehind = true;
            if (m_batchDepth == 0)
                syncDevice();
        }
        return bytes;
    }
    const char* peekMemory(qint64 count)
    {
        if (m_position < 0 && !takeMemoryPosition())
            return nullptr;
        if (count < 0 || count > m_size - m_position)
            return nullptr; // the stream's own read reports the short read
        return m_data + m_position;
    }
    // Takes the device's position for reads from memory; false when the
    // stream is no good in-memory buffer.
    bool takeMemoryPosition();
    bool streamIsGood() const;
    template<typename T>
    bool readValue(T& value);
    bool failCorrupt();
    // The stream, its device moved to where the reads from memory got.
    QDataStream* stream();
    void syncDevice();

    QDataStream* m_stream;
    QBuffer* m_memory = nullptr;
    // Read position in m_memory's bytes, ahead of the device's inside a
    // batch; -1 until taken from the device.
    qint64 m_position = -1;
    const char* m_data = nullptr;
    qint64 m_size = 0;
    bool m_deviceBehind = false;
    int m_batchDepth = 0;
    // The last ASCII text read: most DisplayNames repeat the BrowseName just
    // before them, and then share its string instead of allocating one.
    QString m_lastText;
    QString m_sourceName;
    QList<quint16> m_namespaceTable;
    QList<quint16> m_userIndexMap;
    QList<quint16> m_groupIndexMap;
};
