/*
 * Derives a model's binary path by a case-sensitive look at its ending: Plant.XML gives
 * Plant.XML.ua.
 */
#include "project/modelfilenames.h"

QString binaryModelFileName(const QString& modelPath)
{
    const QLatin1String xml(".xml");
    const QLatin1String ua(".ua");
    if (modelPath.endsWith(ua))
        return modelPath;
    if (modelPath.endsWith(xml))
        return modelPath.left(modelPath.size() - xml.size()) + ua;
    return modelPath + ua;
}
