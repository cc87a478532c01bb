#pragma once

#include "core/values/iencodeable.h"
#include "core/values/versionnumber.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A model's own history: which program versions created, last wrote and
// imported it, when and how it came into being. Stored as the last section of
// a binary model file.
class ModelInformation : public IEncodeable
{
public:
    // How a model came into being.
    enum CreationModes {
        CreatedNew = 0,
        XmlOwnUnchanged = 1,
        XmlOwnModified = 2,
        XmlForeign = 3
    };

    ModelInformation();
    ModelInformation(const ModelInformation& other);
    ModelInformation& operator=(const ModelInformation& other);
    ~ModelInformation() override;

    VersionNumber modelerVersionOfCreation() const { return m_versionOfCreation; }
    void setModelerVersionOfCreation(const VersionNumber& version) { m_versionOfCreation = version; }
    VersionNumber modelerVersionCurrent() const { return m_versionCurrent; }
    void setModelerVersionCurrent(const VersionNumber& version) { m_versionCurrent = version; }
    VersionNumber modelerVersionXmlImport() const { return m_versionXmlImport; }
    void setModelerVersionXmlImport(const VersionNumber& version) { m_versionXmlImport = version; }
    QDateTime creationDate() const { return m_creationDate; }
    void setCreationDate(const QDateTime& date) { m_creationDate = date; }
    int creationMode() const { return m_creationMode; }
    void setCreationMode(int mode) { m_creationMode = mode; }

    static QString creationModeText(int mode);

    // ModelerVersionOfCreation, ModelerVersionCurrent, ModelerVersionXmlImport
    // (each a nested VersionNumber), CreationDate, CreationMode (Int32).
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    VersionNumber m_versionOfCreation;
    VersionNumber m_versionCurrent;
    VersionNumber m_versionXmlImport;
    QDateTime m_creationDate;
    int m_creationMode = CreatedNew;
};

// The program's own version, written into model information.
VersionNumber modelerVersion();

// Process-wide records keyed by namespace index. The keys follow the
// namespace table: inserting or removing a namespace renumbers the records
// above it, so each record stays with its model.
ModelInformation newModelInformation(quint16 ns);
ModelInformation modelInformation(quint16 ns);
void setModelInformation(quint16 ns, const ModelInformation& information);
void removeModelInformation(quint16 ns);
void clearModelInformation();
bool hasModelInformation(quint16 ns);
// Namespace indices that hold a record, ascending.
QList<quint16> modelInformationNamespaces();
