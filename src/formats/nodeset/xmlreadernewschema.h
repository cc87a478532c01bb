#pragma once

#include "formats/nodeset/abstractxmlreader.h"

#include <QMap>
#include <QStringList>

#include <memory>

class NodeSetEvents;

// Reads UANodeSet documents (the 2011/03 schema with the program's vendor
// extensions) into the address space.
//
// The document is parsed once, by the validation, whose parse events the
// reader walks (the model hash of its own files included); only the parts
// that are kept or decoded as XML (values, extension fragments) become DOM
// subtrees. An import
// either loads the whole file or leaves the address space, the namespace
// table and the user and group lists as they were: a file that names an
// unknown alias, needs a model that is not loaded or repeats a NodeId (or
// uses one of a loaded node) is refused with a level-0 line, and nothing of
// it stays. A value that does not fit its DataType is left to the import's
// consistency check.
class XmlReaderNewSchema : public AbstractXmlReader
{
public:
    XmlReaderNewSchema();
    ~XmlReaderNewSchema() override;

    [[nodiscard]] bool import(const QString& fileName) override;
    void readNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris) override;
    void readNamespaceUri(const QString& fileName, QString& uri, QStringList& otherUris) override;
    QString namespaceUri() override;
    QStringList namespaceUris() override;
    void readNamespaceIndexTable(const QStringList& uris) override;

    // After import: what the file holds that the model does not keep
    // (attribute or element name, "UserWriteMask" and "UserExecutable" only
    // where they differ from WriteMask and Executable), with the number of
    // nodes that carried it.
    QMap<QString, int> unheldContent() const { return m_unheld; }
    // After import: the number of node elements read.
    int nodeCount() const { return m_nodeCount; }

    // The parse events of the held document, recorded while it was
    // validated (set by the factory with the bytes).
    void holdEvents(std::shared_ptr<const NodeSetEvents> events);

private:
    struct Parse;
    // The bytes of the file: the held ones, or the file read and checked.
    bool documentBytes(const QString& fileName, QByteArray& bytes, std::shared_ptr<const NodeSetEvents>& events);
    bool readHeader(const std::shared_ptr<const NodeSetEvents>& events, QStringList& uris, QStringList& modelUris,
                    QStringList& requiredUris);
    void postProcess(const QString& fileName);

    std::shared_ptr<const NodeSetEvents> m_heldEvents;
    QStringList m_modelUris;
    QMap<QString, int> m_unheld;
    int m_nodeCount = 0;
};
