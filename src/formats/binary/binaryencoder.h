#pragma once

#include "core/values/abstractencoder.h"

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
class BinaryEncoder : public AbstractEncoder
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

    void encodeVariant(const QString& name, const QVariant& value) override;
    void encodeBoolean(const QString& name, bool value) override;
    void encodeSByte(const QString& name, qint8 value) override;
    void encodeInt16(const QString& name, qint16 value) override;
    void encodeInt32(const QString& name, qint32 value) override;
    void encodeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId) override;
    void encodeInt64(const QString& name, qint64 value) override;
    void encodeByte(const QString& name, quint8 value) override;
    void encodeUInt16(const QString& name, quint16 value) override;
    void encodeUInt32(const QString& name, quint32 value) override;
    void encodeUInt64(const QString& name, quint64 value) override;
    void encodeDouble(const QString& name, double value) override;
    void encodeFloat(const QString& name, float value) override;
    void encodeString(const QString& name, const QString& value) override;
    void encodeByteString(const QString& name, const QByteArray& value) override;
    void encodeEncodeable(const QString& name, IEncodeable* object) override;
    void encodeNodeId(const QString& name, const UaNodeId& value) override;
    void encodeQualifiedName(const QString& name, const UaQualifiedName& value) override;
    void encodeLocalizedText(const QString& name, const UaLocalizedText& value) override;
    void encodeGuid(const QString& name, const QUuid& value) override;
    void encodeXmlElement(const QString& name, const QDomNode& value) override;
    void encodeDateTime(const QString& name, const QDateTime& value) override;
    void encodeStatusCode(const QString& name, const UaStatusCode& value) override;
    void encodeExtensionObject(const QString& name, const UaExtensionObject& value) override;
    void encodeGenericValue(const QString& name, const UaGenericValue& value) override;
    void encodeUnion(const QString& name, const UaUnion& value) override;

    void encodeBooleanArray(const QString& name, const QList<bool>& values) override;
    void encodeByteStringArray(const QString& name, const QList<QByteArray>& values) override;
    void encodeDoubleArray(const QString& name, const QList<double>& values) override;
    void encodeFloatArray(const QString& name, const QList<float>& values) override;
    void encodeGuidArray(const QString& name, const QList<QUuid>& values) override;
    void encodeSByteArray(const QString& name, const QList<qint8>& values) override;
    void encodeInt16Array(const QString& name, const QList<qint16>& values) override;
    void encodeInt32Array(const QString& name, const QList<qint32>& values) override;
    void encodeEnumerationArray(const QString& name, const QList<qint32>& values,
                                const UaNodeId& dataTypeId) override;
    void encodeInt64Array(const QString& name, const QList<qint64>& values) override;
    void encodeByteArray(const QString& name, const QList<quint8>& values) override;
    void encodeStringArray(const QString& name, const QList<QString>& values) override;
    void encodeUInt16Array(const QString& name, const QList<quint16>& values) override;
    void encodeUInt32Array(const QString& name, const QList<quint32>& values) override;
    void encodeUInt64Array(const QString& name, const QList<quint64>& values) override;
    void encodeNodeIdArray(const QString& name, const QList<UaNodeId>& values) override;
    void encodeQualifiedNameArray(const QString& name, const QList<UaQualifiedName>& values) override;
    void encodeLocalizedTextArray(const QString& name, const QList<UaLocalizedText>& values) override;
    void encodeEncodeableArray(const QString& name, const QList<IEncodeable*>& objects) override;
    void encodeXmlElementArray(const QString& name, const QList<QDomNode>& values) override;
    void encodeDateTimeArray(const QString& name, const QList<QDateTime>& values) override;
    void encodeStatusCodeArray(const QString& name, const QList<UaStatusCode>& values) override;
    void encodeExtensionObjectArray(const QString& name, const QList<UaExtensionObject>& values) override;
    void encodeGenericValueArray(const QString& name, const QList<UaGenericValue>& values) override;
    void encodeUnionArray(const QString& name, const QList<UaUnion>& values) override;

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
};
