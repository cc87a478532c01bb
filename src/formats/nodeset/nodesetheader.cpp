/*
 * Pulls the namespace URIs out of a NodeSet file by streaming through its head and stopping at the
 * first element that belongs to neither the URI tables, the models nor the aliases. Results are
 * gathered in local lists and handed over after the last error check, so a file refused on this
 * path leaves the caller's lists as they were. One file name takes another path, through a reader
 * object.
 */
#include "formats/nodeset/nodesetheader.h"

#include "core/values/traceoutput.h"
#include "formats/nodeset/abstractxmlreader.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlschemas.h"

#include <QFile>
#include <QXmlStreamReader>

#include <memory>

namespace {

bool refuse(const QString& fileName, const QString& reason)
{
    tracePrintLine(QStringLiteral("Could not read the namespaces of %1: %2").arg(fileName, reason), 0);
    return false;
}

void appendOnce(QStringList& list, const QString& uri)
{
    if (!list.contains(uri))
        list.append(uri);
}

} // namespace

bool readNodeSetHeaderNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris)
{
    if (fileName.split(QLatin1Char('/')).last() == QLatin1String("Opc.Ua.NodeSet.xml")) {
        const std::unique_ptr<AbstractXmlReader> reader(createXmlReader(fileName));
        if (!reader)
            return false;
        reader->readNamespaceUris(fileName, modelUris, otherUris);
        return true;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(fileName, file.errorString());
    QXmlStreamReader xml(&file);
    // A DOCTYPE can stand only before the root element, so checking the tokens up to the first
    // start tag is enough to refuse it.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        if (xml.tokenType() == QXmlStreamReader::DTD)
            return refuse(fileName, QStringLiteral("a document type declaration (DOCTYPE) is not allowed"));
    }
    if (xml.hasError())
        return refuse(fileName, xml.errorString());
    if (xml.tokenType() != QXmlStreamReader::StartElement || xml.namespaceUri() != uaNodeSetNamespaceUri())
        return refuse(fileName, QStringLiteral("no UANodeSet document"));

    QStringList uris;
    QStringList models;
    QStringList required;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("NamespaceUris")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("Uri"))
                    uris.append(decodedNamespaceUri(xml.readElementText().trimmed()));
                else
                    xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("Models")) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("Model")) {
                    xml.skipCurrentElement();
                    continue;
                }
                models.append(xml.attributes().value(QLatin1String("ModelUri")).toString());
                // Runs to the end tag of this Model, so the loop around it goes on with the next
                // one. The attributes are read before skipCurrentElement moves past the element.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("RequiredModel"))
                        appendOnce(required, xml.attributes().value(QLatin1String("ModelUri")).toString());
                    xml.skipCurrentElement();
                }
            }
        } else if (name == QLatin1String("ServerUris") || name == QLatin1String("Aliases")) {
            xml.skipCurrentElement();
        } else {
            break; // the nodes follow
        }
    }
    // readNextStartElement also returns false on a parse error, so without this check a broken
    // header would look like a finished one.
    if (xml.hasError())
        return refuse(fileName, xml.errorString());
    if (models.isEmpty())
        models.append(uris.isEmpty() ? QStringLiteral("http://opcfoundation.org/UA/") : uris.first());
    modelUris.append(models);
    // With models {A}, uris {A, B} and required {B, C}, otherUris gains B and C: A is a model
    // already, and B is added once.
    for (const QStringList* list : {&uris, &required}) {
        for (const QString& uri : *list) {
            if (!models.contains(uri))
                appendOnce(otherUris, uri);
        }
    }
    return true;
}
