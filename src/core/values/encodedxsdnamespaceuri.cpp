#include "core/values/encodedxsdnamespaceuri.h"

#include "core/values/namespacetable.h"

#include <QByteArray>

QString encodedXsdNamespaceUri(quint16 namespaceIndex)
{
    const QString text = typesSchemaNamespace(namespaceIndex);
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArrayLiteral(":/")));
}
