#include "formats/binary/importentry.h"

#include "core/values/traceoutput.h"
#include "formats/binary/binaryimporter.h"

#include <QFileInfo>

namespace {

XmlImporterFactory& xmlFactory()
{
    static XmlImporterFactory factory;
    return factory;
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
    if (lowered.endsWith(QLatin1String(".ua")) && QFileInfo(fileName).isFile())
        return new BinaryImporter();
    tracePrintLine(QStringLiteral("Could not import file %1").arg(fileName), 0);
    return nullptr;
}
