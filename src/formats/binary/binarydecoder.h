#pragma once

#include "core/values/formdecoder.h"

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
class BinaryDecoder : public FormDecoder<BinaryDecoder>
{
public:
    explicit BinaryDecoder(QDataStream* stream);
    ~BinaryDecoder() override;

    int encodingType() const override;
    void pushNamespace(const QString& uri) override;
    void popNamespace() override;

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
    // The field forms of BinaryEncoder; the name is not read.
    template<typename T>
    bool read(const QString& name, T& value);
    // Lists of numbers, strings and byte strings are emptied first; the
    // others are appended to. A count the bytes left cannot hold fails the
    // stream, and a list stops at its first failed element.
    template<typename T>
    bool readArray(const QString& name, QList<T>& values);
    bool readEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId);
    bool readEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& dataTypeId);
    template<typename T>
    bool readStructureArray(const QString& name, QList<T>& values, const UaNodeId& dataTypeId);

    // The process namespace index of the file index read; fails the stream
    // on one outside the table.
    bool readNamespaceIndex(quint16& namespaceIndex);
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

    // FormDecoder implements the interface's operations with this form's
    // private templates.
    friend class FormDecoder<BinaryDecoder>;
};

extern template class FormDecoder<BinaryDecoder>;
