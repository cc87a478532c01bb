#pragma once

#include "formats/nodeset/abstractxmlreader.h"

// The reader of the older NodeSet schema, used only for a file named
// "Opc.Ua.NodeSet.xml". This version reads no nodes of that format: import
// checks that the file opens and is well-formed XML without a DOCTYPE, then
// refuses it with a line that says how to go on (the same model is published
// as a UANodeSet file). Nothing enters the address space.
class XmlReader : public AbstractXmlReader
{
public:
    XmlReader();
    ~XmlReader() override;

    [[nodiscard]] bool import(const QString& fileName) override;
    void readNamespaceUri(const QString& fileName, QString& uri, QStringList& otherUris) override;
    QString namespaceUri() override;
    QStringList namespaceUris() override;
    void readNamespaceIndexTable(const QStringList& uris) override;
};
