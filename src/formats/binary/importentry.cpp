/*
 * Chooses the reader for a model file by its name's ending and lists a file's namespaces without
 * importing the model. XML support is plugged in through two callables that setXmlImporterFactory
 * and setXmlNamespaceReader store; binary files need no registration.
 */
#include "formats/binary/importentry.h"

#include "core/values/traceoutput.h"
#include "formats/binary/binaryimporter.h"

#include <QFileInfo>

#include <memory>

namespace {

// Built on the first call, so a registration made during static initialisation of another source
// file finds it ready.
XmlImporterFactory& xmlFactory()
{
    static XmlImporterFactory factory;
    return factory;
}

XmlNamespaceReader& xmlNamespaceReader()
{
    static XmlNamespaceReader reader;
    return reader;
}

} // namespace

void setXmlImporterFactory(XmlImporterFactory factory)
{
    xmlFactory() = std::move(factory);
}

AbstractImporter* createImporter(const QString& fileName)
{
    const QString lowered = fileName.toLower();
    if (lowered.endsWith(QLatin1String(".xml")))
        return xmlFactory() ? xmlFactory()(fileName) : nullptr;
    // Existence is tested for .ua names only; an .xml name goes to the factory untested.
    if (lowered.endsWith(QLatin1String(".ua")) && QFileInfo(fileName).isFile())
        return new BinaryImporter();
    tracePrintLine(QStringLiteral("Could not import file %1").arg(fileName), 0);
    return nullptr;
}

void setXmlNamespaceReader(XmlNamespaceReader reader)
{
    xmlNamespaceReader() = std::move(reader);
}

bool readModelFileNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris)
{
    if (fileName.toLower().endsWith(QLatin1String(".xml")) && xmlNamespaceReader())
        return xmlNamespaceReader()(fileName, modelUris, otherUris);
    const std::unique_ptr<AbstractImporter> importer(createImporter(fileName));
    if (!importer)
        return false;
    importer->readNamespaceUris(fileName, modelUris, otherUris);
    return true;
}
