/*
 * Turns values into their binary encoding so that two of them can be compared byte by byte, and
 * describes a value with the same bytes for failure messages.
 */
#include "valuecomparison.h"

#include "core/values/structurechain.h"
#include "formats/binary/binaryencoder.h"

#include <QDataStream>
#include <QIODevice>

QByteArray valueBytes(const UaValue& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, identityNamespaceTable());
    // The encoder works on a copy, since encode() is not called on the const argument.
    UaValue copy(value);
    copy.encode(&encoder);
    return bytes;
}

bool identicalValues(const UaValue& a, const UaValue& b)
{
    return a.valueType() == b.valueType() && a.arrayType() == b.arrayType() && valueBytes(a) == valueBytes(b);
}

QString describeValue(const UaValue& value)
{
    QString text = value.typeName();
    if (value.arrayType() == UaValue::Array)
        text += QStringLiteral("[%1]").arg(value.arrayLength());
    else
        text += QStringLiteral(" \"%1\"").arg(value.toDisplayString());
    const QByteArray bytes = valueBytes(value);
    // Only the first 48 bytes are printed, but the count is the full size. Two long values that
    // differ further on can thus show the same hex text.
    text += QStringLiteral(" (%1 bytes: %2)").arg(bytes.size()).arg(QString::fromLatin1(bytes.left(48).toHex(' ')));
    return text;
}
