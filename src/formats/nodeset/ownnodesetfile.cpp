#include "formats/nodeset/ownnodesetfile.h"

#include "formats/nodeset/nodesetnames.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// Inside the Extensions section: one Extension after another.
bool holdsOwnModelInfo(QXmlStreamReader& xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != NodeSetNames::extensionElement()) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.namespaceUri() == NodeSetNames::vendorNamespace() && xml.name() == NodeSetNames::modelInfoElement()
                && xml.attributes().value(QLatin1String("Tool")) == NodeSetNames::toolName())
                return true;
            xml.skipCurrentElement();
        }
    }
    return false;
}

} // namespace

bool isOwnNodeSetFile(const QString& fileName)
{
    // A fifo would block the read, and no export of the program is one.
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != NodeSetNames::rootElement()
        || xml.namespaceUri() != NodeSetNames::uaNodeSetNamespace())
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() == NodeSetNames::extensionsElement())
            return holdsOwnModelInfo(xml);
        // The nodes begin: the head had no extensions.
        if (NodeSetNames::nodeClassOfElement(xml.name().toString()) != 0)
            return false;
        xml.skipCurrentElement();
    }
    return false;
}
