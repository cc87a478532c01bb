#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

// Writes model-file bytes field by field, by hand, in the layout of a given
// file version, so that reader tests do not depend on the writer: a bug that
// the writer and the reader share cannot hide.
class ModelFileBytes
{
public:
    QByteArray bytes;

    ModelFileBytes& raw(const QByteArray& data);
    ModelFileBytes& int32(qint32 value);
    ModelFileBytes& uint32(quint32 value);
    ModelFileBytes& int16(qint16 value);
    ModelFileBytes& byte(quint8 value);
    // The scalar String form: UTF-8 bytes behind their length.
    ModelFileBytes& utf8(const QString& text);
    // The form of string-array elements and XmlElements: UTF-16 big-endian
    // behind the length in bytes.
    ModelFileBytes& utf16(const QString& text);
    ModelFileBytes& stringArray(const QStringList& texts);
    ModelFileBytes& byteString(const QByteArray& data);
    ModelFileBytes& nodeId(quint16 fileNamespace, quint32 identifier);
    ModelFileBytes& qualifiedName(quint16 fileNamespace, const QString& name);
    ModelFileBytes& localizedText(const QString& locale, const QString& text);
    ModelFileBytes& dateTime(const QDateTime& utc);

    // Magic, version, encoding type.
    ModelFileBytes& header(qint32 version, quint32 magic = 0x4BCDDC62u, qint32 encodingType = 0);
    // One Object node record in the layout of the version. Extensions are XML
    // texts; versions 1 and 2 wrap each in an "Extension" element. From
    // version 3 the access information block is written when not empty.
    ModelFileBytes& objectRecord(int version, quint16 fileNamespace, quint32 identifier, const QString& name,
                                 quint8 eventNotifier = 0, const QStringList& extensions = {},
                                 const QByteArray& accessInfo = QByteArray());
    // Source, Target (both numeric), ReferenceType.
    ModelFileBytes& referenceRecord(quint16 sourceNs, quint32 source, quint16 targetNs, quint32 target,
                                    quint16 typeNs, quint32 type);
    ModelFileBytes& internalReferenceRecord(quint16 sourceNs, quint32 source, quint16 targetNs, quint32 target,
                                            qint32 kind);
    ModelFileBytes& modelInformation(int major, int minor, int patch, const QDateTime& created, qint32 mode);

    // The byte form of access information: signing, encryption, user entries
    // (count, then id and mask), group entries, permissions of others.
    static QByteArray accessInfo(bool signing, bool encryption, const QList<QPair<quint16, quint16>>& users,
                                 const QList<QPair<quint16, quint16>>& groups, quint16 others);
    // A nested string-array block (users or groups).
    static QByteArray nameBlock(const QStringList& names);
};
