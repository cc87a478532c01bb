/*
 * Turns the identifier part of a node id into text, builds a node id from text, and checks typed
 * text beforehand. All three functions switch on the same identifier types, and text reads back as
 * the same opaque bytes when writer and reader are given the same OpaqueForm. fromText() reports
 * no failure, so a caller that must tell a typed 0 from unreadable text asks reads() first.
 */
#include "widgets/fields/nodeidtext.h"

#include <QRegularExpression>

namespace NodeIdText {

namespace {

bool readsAsNumber(const QString& text, quint32* value)
{
    bool ok = false;
    // The base is fixed at 10, so "0x10" fails instead of giving 16. 4294967296 is one more than a
    // quint32 can hold and fails as well.
    const quint32 number = text.toUInt(&ok, 10);
    if (value)
        *value = ok ? number : 0;
    return ok;
}

} // namespace

QString identifierText(const UaNodeId& id, OpaqueForm form)
{
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        return QString::number(id.numericIdentifier());
    case UaNodeId::String:
        return id.stringIdentifier();
    case UaNodeId::Guid:
        return id.guidIdentifier().toString(QUuid::WithBraces);
    case UaNodeId::Opaque:
        return QString::fromLatin1(form == OpaqueForm::Hex ? id.opaqueIdentifier().toHex()
                                                           : id.opaqueIdentifier().toBase64());
    default:
        return QString();
    }
}

UaNodeId fromText(int identifierType, const QString& text, quint16 namespaceIndex, OpaqueForm form)
{
    switch (identifierType) {
    case UaNodeId::Numeric: {
        quint32 number = 0;
        readsAsNumber(text, &number);
        return UaNodeId(number, namespaceIndex);
    }
    case UaNodeId::String:
        return UaNodeId(text, namespaceIndex);
    case UaNodeId::Guid:
        return UaNodeId(QUuid::fromString(text), namespaceIndex);
    case UaNodeId::Opaque: {
        const QByteArray ascii = text.toLatin1();
        return UaNodeId(form == OpaqueForm::Hex ? QByteArray::fromHex(ascii) : QByteArray::fromBase64(ascii),
                        namespaceIndex);
    }
    default:
        return UaNodeId();
    }
}

bool reads(int identifierType, const QString& text, OpaqueForm form)
{
    switch (identifierType) {
    case UaNodeId::Numeric:
        return text.isEmpty() || readsAsNumber(text, nullptr);
    case UaNodeId::String:
        return true;
    case UaNodeId::Guid:
        return text.isEmpty() || !QUuid::fromString(text).isNull();
    case UaNodeId::Opaque: {
        const QByteArray ascii = text.toLatin1();
        if (form == OpaqueForm::Hex) {
            // \A and \z make the pattern cover the whole text, and \z, unlike $, does not let a
            // trailing line break through.
            static const QRegularExpression hexDigits(QStringLiteral("\\A[\\da-fA-F]*\\z"));
            // Two digits make one byte: "abc" fails for its odd length, "0abc" passes.
            return ascii.size() % 2 == 0 && hexDigits.match(text).hasMatch();
        }
        // Base64 must come back exactly, so padding is required.
        return QByteArray::fromBase64(ascii).toBase64() == ascii;
    }
    default:
        return false;
    }
}

} // namespace NodeIdText
