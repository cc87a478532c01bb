#pragma once

#include "core/values/formencoder.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QBuffer;
class QDataStream;

// Writes the positional binary form of values: model files and the byte
// bodies of values. Field names are not stored, so the order of the calls is
// the layout. The stream is pinned to data-stream version 12 (Qt 4.8),
// big-endian, double precision, because the file format is that stream's
// bytes.
//
// A NodeId or qualified name of a namespace missing from the namespace table
// appends it (with a "Performance warning" line). A namespace index that is
// not in the process-wide namespace table cannot be written: the stream is
// set to WriteFailed, so the writer must check the stream's status.
//
// Without a stream the encoder writes into a byte array itself instead of
// calling a device per field, which makes whole model files several times
// faster to encode; the bytes are the same as over a stream.
class BinaryEncoder : public FormEncoder<BinaryEncoder>
{
public:
    // namespaceTable: position = index written to the stream, entry = process
    // namespace index.
    BinaryEncoder(QDataStream* stream, const QList<quint16>& namespaceTable);
    // Writes into a byte array of its own (takeBytes).
    explicit BinaryEncoder(const QList<quint16>& namespaceTable);
    ~BinaryEncoder() override;
    BinaryEncoder(const BinaryEncoder&) = delete;
    BinaryEncoder& operator=(const BinaryEncoder&) = delete;

    // False once a write failed or a value could not be written.
    bool isGood() const;

    // Without a stream: room for this many bytes in all, and the bytes
    // written so far (the encoder goes on from none).
    void reserve(qsizetype size);
    QByteArray takeBytes();

    int version() const override;
    void pushNamespace(const QString& uri) override;
    void popNamespace() override;
    int encodingType() const override;

    QList<quint16> userIndexMap() const override;
    QList<quint16> groupIndexMap() const override;

    // The model-file header: magic, encoder version, encoding type. Written
    // once, first, and only on model files.
    virtual void writeHeader();

    // Includes the namespaces appended while encoding.
    QList<quint16> namespaceTable() const;
    // Whether an appended namespace gives its "Performance warning" line (the
    // default); off for a pass that is done again when it appends one.
    void setWarnsOfAddedNamespaces(bool warns) { m_warnsOfAddedNamespaces = warns; }
    void setUserIndexMap(const QList<quint16>& map);
    void setGroupIndexMap(const QList<quint16>& map);

    // The bytes of a nested body (a structure or union value inside an
    // ExtensionObject): written by a second encoder without header that
    // starts from a copy of this namespace table and has empty user and group
    // maps. Namespaces it appends stay appended here; when it fails, this
    // stream fails too.
    QByteArray encodeNestedBody(const std::function<void(BinaryEncoder& nested)>& write);

    // Puts a stream into the form's settings (version 12, big-endian, double
    // precision). The constructors of the encoder and decoder do it too.
    static void setStreamConventions(QDataStream* stream);

private:
    // The field forms; the name is not written.
    template<typename T>
    void write(const QString& name, const T& value);
    // The count, then each element as its scalar (String elements in
    // UTF-16).
    template<typename T>
    void writeArray(const QString& name, const QList<T>& values);
    void writeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId);
    void writeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId& dataTypeId);

    // The index written for a process namespace index; appends it to the table
    // when it is missing. Answers false (and fails the stream) for an index
    // that belongs to no namespace.
    // Inline: a model file asks it for every NodeId and name.
    bool fileNamespaceIndex(quint16 namespaceIndex, quint16& fileIndex)
    {
        if (namespaceIndex < m_filePositions.size() && m_filePositions[namespaceIndex] != 0) {
            fileIndex = quint16(m_filePositions[namespaceIndex] - 1);
            return true;
        }
        return appendFileNamespace(namespaceIndex, fileIndex);
    }
    bool appendFileNamespace(quint16 namespaceIndex, quint16& fileIndex);
    void setNamespaceTable(const QList<quint16>& table);
    void failUnsupported();

    // Without a stream: room for `size` more bytes at the end. Inline, as
    // every field asks for it; the array is kept longer than what was
    // written, so that a field costs no call of QByteArray.
    char* appendSpace(qsizetype size)
    {
        if (m_used + size > m_bytes.size())
            growBytes(m_used + size);
        char* at = m_data + m_used;
        m_used += size;
        return at;
    }
    void growBytes(qsizetype needed);
    void writeRaw(const char* data, qsizetype size);
    template<typename T>
    void writeNumber(T value);
    // Length in bytes, then UTF-8 (scalar String) or UTF-16 big-endian.
    void writeUtf8(const QString& text);
    void writeUtf16(const QString& text);
    void writeBytes(const QByteArray& bytes);
    // The scalar kinds of values that need no stream; false for the others.
    bool writePlainVariant(const QVariant& value);
    // The forms written through the data stream; without a stream of the
    // caller's, through one over the bytes written so far.
    template<typename Write>
    void throughStream(Write write);

    QDataStream* m_stream = nullptr;
    const bool m_ownBytes = false;
    // Without a stream: m_bytes is longer than the m_used bytes written.
    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_used = 0;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QDataStream> m_ownStream;
    QList<quint16> m_namespaceTable;
    // Entry p: 1 + the position of process namespace p in the table, 0 when
    // it is not there.
    std::vector<quint16> m_filePositions;
    bool m_warnsOfAddedNamespaces = true;
    QList<quint16> m_userIndexMap;
    QList<quint16> m_groupIndexMap;

    // FormEncoder implements the interface's operations with this form's
    // private templates.
    friend class FormEncoder<BinaryEncoder>;
};

extern template class FormEncoder<BinaryEncoder>;
