#pragma once

#include "core/values/abstractencoder.h"

#include <QByteArray>
#include <QList>

#include <functional>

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
class BinaryEncoder : public AbstractEncoder
{
public:
    // namespaceTable: position = index written to the stream, entry = process
    // namespace index.
    BinaryEncoder(QDataStream* stream, const QList<quint16>& namespaceTable);
    ~BinaryEncoder() override;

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
    bool fileNamespaceIndex(quint16 namespaceIndex, quint16& fileIndex);
    void writeNamespaceIndex(quint16 namespaceIndex);
    void failUnsupported();

    QDataStream* m_stream;
    QList<quint16> m_namespaceTable;
    QList<quint16> m_userIndexMap;
    QList<quint16> m_groupIndexMap;
};
