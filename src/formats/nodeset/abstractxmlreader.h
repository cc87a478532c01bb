#pragma once

#include "formats/binary/abstractimporter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class UaDataType;

// The NodeSet XML readers. The factory checks and validates a file once and
// hands its bytes over (to the UANodeSet reader also the parse events of the
// validation), so that the reader does not parse it again.
class AbstractXmlReader : public AbstractImporter
{
public:
    AbstractXmlReader();
    ~AbstractXmlReader() override;

    // Fills namespaceIndexTable from the URIs of the document's NamespaceUris
    // element, adding the URIs the namespace table lacks to it and to
    // addedNamespaceUris.
    virtual void readNamespaceIndexTable(const QStringList& uris) = 0;

    // Exact comparison with the name the held bytes were read from.
    bool holdsFile(const QString& fileName) const;
    void holdFile(const QString& fileName, const QByteArray& data);

    // Build a DataType's definition from its EnumStrings / EnumValues
    // properties (the later one in its reference list wins), or from its
    // OptionSetValues property; nothing happens without them.
    static void enumDefinitionFromProperties(UaDataType* node);
    static void optionSetDefinitionFromProperty(UaDataType* node);

protected:
    QStringList addedNamespaceUris;
    QString heldFileName;
    // The validated file as stored; empty until the factory sets it.
    QByteArray heldDocument;
};
