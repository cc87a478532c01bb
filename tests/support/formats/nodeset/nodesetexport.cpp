/*
 * Writes one namespace to a file in a temporary folder and returns its bytes read back.
 */
#include "nodesetexport.h"

#include "core/values/namespacetable.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include <QFile>
#include <QTemporaryDir>

QByteArray nodeSetExport(quint16 ns)
{
    // Shared by all calls, so exporting a namespace again reuses its path.
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("model%1.xml").arg(ns));
    XmlWriterNewSchema writer;
    if (!writer.write(file, namespaceUri(ns)))
        return QByteArray("<export failed>");
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("<no file>");
}
