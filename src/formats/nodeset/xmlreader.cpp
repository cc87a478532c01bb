/*
 * Refuses a file in the older NodeSet format after a look at its start, which chooses between two
 * messages: one for a file that is not usable XML, one for a file that is but cannot be imported.
 * import returns false on each path, and the URI methods answer with empty values.
 */
#include "formats/nodeset/xmlreader.h"

#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"

#include <QFile>
#include <QXmlStreamReader>

XmlReader::XmlReader() = default;

XmlReader::~XmlReader() = default;

bool XmlReader::import(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        tracePrintLine(QStringLiteral("Cannot open file %1").arg(fileName), 0);
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::StartElement)
            break;
    }
    // A DTD also ends the loop, and since it is not a start element the file is refused here.
    if (xml.hasError() || xml.tokenType() != QXmlStreamReader::StartElement) {
        tracePrintLine(QStringLiteral("Cannot set XML content of file %1").arg(fileName), 0);
        return false;
    }
    tracePrintLine(QStringLiteral("Model %1 is saved in the older NodeSet format, which this version does not "
                                  "read. Import the model from its UANodeSet (NodeSet2) file instead.")
                       .arg(fileName),
                   0);
    return false;
}

void XmlReader::readNamespaceUri(const QString& /*fileName*/, QString& /*uri*/, QStringList& /*otherUris*/) {}

QString XmlReader::namespaceUri()
{
    return QString();
}

QStringList XmlReader::namespaceUris()
{
    return QStringList();
}

void XmlReader::readNamespaceIndexTable(const QStringList& uris)
{
    namespaceIndexTable.clear();
    namespaceIndexTable.append(0);
    for (const QString& uri : uris) {
        // With uris [A, B], A known at 3 and B entered at 5, the table becomes [0, 3, 5] and B is
        // noted as added.
        int index = namespaceIndex(uri);
        if (index < 0) {
            index = addNamespace(uri);
            addedNamespaceUris.append(uri);
        }
        namespaceIndexTable.append(quint16(qMax(index, 0)));
    }
}
