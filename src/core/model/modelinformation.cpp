#include "core/model/modelinformation.h"

#include "core/model/namespacestate.h"
#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

#include <QMap>

namespace {

QMap<quint16, ModelInformation>& store()
{
    static QMap<quint16, ModelInformation> records;
    return records;
}


} // namespace

ModelInformation::ModelInformation() = default;

ModelInformation::ModelInformation(const ModelInformation& other) = default;

ModelInformation& ModelInformation::operator=(const ModelInformation& other) = default;

ModelInformation::~ModelInformation() = default;

QString ModelInformation::creationModeText(int mode)
{
    switch (mode) {
    case CreatedNew:
        return QStringLiteral("Created by Quorvelle");
    case XmlOwnUnchanged:
        return QStringLiteral("XML file created by Quorvelle.");
    case XmlOwnModified:
        return QStringLiteral("XML file created by Quorvelle. Modified.");
    case XmlForeign:
        return QStringLiteral("XML file");
    default:
        return QString();
    }
}

void ModelInformation::encode(AbstractEncoder* encoder)
{
    encoder->encodeEncodeable(QStringLiteral("ModelerVersionOfCreation"), &m_versionOfCreation);
    encoder->encodeEncodeable(QStringLiteral("ModelerVersionCurrent"), &m_versionCurrent);
    encoder->encodeEncodeable(QStringLiteral("ModelerVersionXmlImport"), &m_versionXmlImport);
    encoder->encodeDateTime(QStringLiteral("CreationDate"), m_creationDate);
    encoder->encodeInt32(QStringLiteral("CreationMode"), m_creationMode);
}

void ModelInformation::decode(AbstractDecoder* decoder)
{
    // A failed decoder leaves the remaining fields as they were; the file
    // reader looks at its state after the section.
    decoder->decodeEncodeable(QStringLiteral("ModelerVersionOfCreation"), &m_versionOfCreation);
    decoder->decodeEncodeable(QStringLiteral("ModelerVersionCurrent"), &m_versionCurrent);
    decoder->decodeEncodeable(QStringLiteral("ModelerVersionXmlImport"), &m_versionXmlImport);
    decoder->decodeDateTime(QStringLiteral("CreationDate"), m_creationDate);
    qint32 mode = m_creationMode;
    decoder->decodeInt32(QStringLiteral("CreationMode"), mode);
    m_creationMode = mode;
}

VersionNumber modelerVersion()
{
    return VersionNumber::fromString(QStringLiteral(QUORVELLE_VERSION_STRING));
}

ModelInformation newModelInformation(quint16 ns)
{
    ModelInformation information;
    information.setCreationDate(QDateTime::currentDateTime());
    information.setModelerVersionOfCreation(modelerVersion());
    information.setModelerVersionCurrent(modelerVersion());
    information.setCreationMode(ModelInformation::CreatedNew);
    store().insert(ns, information);
    return information;
}

ModelInformation modelInformation(quint16 ns)
{
    const auto it = store().constFind(ns);
    if (it != store().constEnd())
        return it.value();
    return newModelInformation(ns);
}

void setModelInformation(quint16 ns, const ModelInformation& information)
{
    store().insert(ns, information);
}

void removeModelInformation(quint16 ns)
{
    store().remove(ns);
}

void clearModelInformation()
{
    store().clear();
}

bool hasModelInformation(quint16 ns)
{
    return store().contains(ns);
}

QList<quint16> modelInformationNamespaces()
{
    return store().keys();
}

void shiftModelInformation(quint16 index, int delta)
{
    store() = shiftNamespaceKeys(store(), index, delta);
}
