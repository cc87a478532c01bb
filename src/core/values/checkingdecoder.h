#pragma once

#include "core/values/abstractdecoder.h"

#include <QString>
#include <QStringList>

// The value reads of AbstractDecoder that CheckingDecoder passes on: the
// operation and the type of its target. The second list takes the DataType
// as well. One list gives both the declarations and the definitions.
#define QV_CHECKED_READS(X)                                                                                  \
    X(decodeVariant, QVariant&)                                                                              \
    X(decodeBoolean, bool&)                                                                                  \
    X(decodeSByte, qint8&)                                                                                   \
    X(decodeInt16, qint16&)                                                                                  \
    X(decodeInt32, qint32&)                                                                                  \
    X(decodeInt64, qint64&)                                                                                  \
    X(decodeByte, quint8&)                                                                                   \
    X(decodeUInt16, quint16&)                                                                                \
    X(decodeUInt32, quint32&)                                                                                \
    X(decodeUInt64, quint64&)                                                                                \
    X(decodeDouble, double&)                                                                                 \
    X(decodeFloat, float&)                                                                                   \
    X(decodeString, QString&)                                                                                \
    X(decodeByteString, QByteArray&)                                                                         \
    X(decodeGuid, QUuid&)                                                                                    \
    X(decodeExtensionObject, UaExtensionObject&)                                                             \
    X(decodeEncodeable, IEncodeable*)                                                                        \
    X(decodeGenericValue, UaGenericValue&)                                                                   \
    X(decodeUnion, UaUnion&)                                                                                 \
    X(decodeNodeId, UaNodeId&)                                                                               \
    X(decodeQualifiedName, UaQualifiedName&)                                                                 \
    X(decodeLocalizedText, UaLocalizedText&)                                                                 \
    X(decodeXmlElement, QDomNode&)                                                                           \
    X(decodeDateTime, QDateTime&)                                                                            \
    X(decodeStatusCode, UaStatusCode&)                                                                       \
    X(decodeBooleanArray, QList<bool>&)                                                                      \
    X(decodeSByteArray, QList<qint8>&)                                                                       \
    X(decodeInt16Array, QList<qint16>&)                                                                      \
    X(decodeInt32Array, QList<qint32>&)                                                                      \
    X(decodeInt64Array, QList<qint64>&)                                                                      \
    X(decodeByteArray, QList<quint8>&)                                                                       \
    X(decodeUInt16Array, QList<quint16>&)                                                                    \
    X(decodeUInt32Array, QList<quint32>&)                                                                    \
    X(decodeUInt64Array, QList<quint64>&)                                                                    \
    X(decodeDoubleArray, QList<double>&)                                                                     \
    X(decodeFloatArray, QList<float>&)                                                                       \
    X(decodeStringArray, QList<QString>&)                                                                    \
    X(decodeByteStringArray, QList<QByteArray>&)                                                             \
    X(decodeGuidArray, QList<QUuid>&)                                                                        \
    X(decodeExtensionObjectArray, QList<UaExtensionObject>&)                                                 \
    X(decodeEncodeableArray, QList<IEncodeable*>&)                                                           \
    X(decodeNodeIdArray, QList<UaNodeId>&)                                                                   \
    X(decodeQualifiedNameArray, QList<UaQualifiedName>&)                                                     \
    X(decodeLocalizedTextArray, QList<UaLocalizedText>&)                                                     \
    X(decodeXmlElementArray, QList<QDomNode>&)                                                               \
    X(decodeDateTimeArray, QList<QDateTime>&)                                                                \
    X(decodeStatusCodeArray, QList<UaStatusCode>&)

#define QV_CHECKED_TYPED_READS(X)                                                                            \
    X(decodeEnumeration, qint32&)                                                                            \
    X(decodeEnumerationArray, QList<qint32>&)                                                                \
    X(decodeGenericValueArray, QList<UaGenericValue>&)                                                       \
    X(decodeUnionArray, QList<UaUnion>&)

// Passes every read to another decoder and notes the names of the fields
// whose read answered false. Objects do not look at the answers of their
// reads; whoever must know whether a body was read completely wraps the
// decoder in one of these.
class CheckingDecoder : public AbstractDecoder
{
public:
    // The inner decoder is not owned.
    explicit CheckingDecoder(AbstractDecoder* inner);
    ~CheckingDecoder() override;

    QStringList failedFields() const { return m_failed; }

    int version() const override;
    int encodingVersion() const override;
    void setEncodingVersion(int version) override;
    int encodingType() const override;
    void pushNamespace(const QString& uri) override;
    void popNamespace() override;

#define QV_DECLARE_READ(read, Target) bool read(const QString& name, Target value) override;
#define QV_DECLARE_TYPED_READ(read, Target) \
    bool read(const QString& name, Target value, const UaNodeId& dataTypeId) override;
    QV_CHECKED_READS(QV_DECLARE_READ)
    QV_CHECKED_TYPED_READS(QV_DECLARE_TYPED_READ)
#undef QV_DECLARE_READ
#undef QV_DECLARE_TYPED_READ

    QList<quint16> userIndexMap() const override;
    QList<quint16> groupIndexMap() const override;
    void setFailed() override;

private:
    bool note(const QString& name, bool ok);

    AbstractDecoder* m_inner;
    QStringList m_failed;
};
