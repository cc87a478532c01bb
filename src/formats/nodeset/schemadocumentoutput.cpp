#include "formats/nodeset/schemadocumentoutput.h"

#include "core/model/rodidinode.h"
#include "core/values/savefilecommit.h"
#include "core/values/traceoutput.h"
#include "core/values/uavalue.h"

#include <QDomDocument>
#include <QSaveFile>

bool saveSchemaDocument(const QDomDocument& document, const QString& fileName, RoDidiNode* dictionaryVariable)
{
    const QByteArray stored = document.toByteArray(1);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        tracePrintLine(QStringLiteral("Cannot open file %1: %2").arg(fileName, file.errorString()), 0);
        return false;
    }
    const QByteArray text = document.toByteArray(4);
    if (file.write(text) != text.size() || !commitWhole(file)) {
        tracePrintLine(QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString()), 0);
        return false;
    }
    if (dictionaryVariable)
        dictionaryVariable->setValue(UaValue(stored));
    return true;
}
