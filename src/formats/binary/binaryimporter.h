#pragma once

#include "core/model/nodeaccessinfo.h"
#include "core/model/modelinformation.h"
#include "formats/binary/abstractimporter.h"

#include <QDomNode>
#include <QPointer>

#include <functional>
#include <memory>

class BinaryDecoder;
class InternalReference;
class QBuffer;
class QDataStream;
class QFile;
class UaReference;

// Progress of reading the records of one section. The GUI registers a factory
// that shows a progress dialog; headless runs register none.
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;
    virtual void setValue(int value) = 0;
};
using ImportProgressFactory = std::function<std::unique_ptr<ImportProgress>(const QString& title, int maximum)>;
void setImportProgressFactory(ImportProgressFactory factory);

// Reads a binary model file of version 0 to 4 into the address space.
//
// An import either loads the whole file or leaves the address space as it
// was: when any section fails to read, every node, reference and internal
// reference the import created is deleted, each registry entry a record
// replaced for its decode is back, the model extensions, default access
// information, model information, users and groups it added are undone and
// the namespaces it appended leave the table again; nothing is marked
// modified and no repair runs over the partial model.
//
// References whose other end is not loaded keep that end's NodeId and find
// the node once its model is loaded; removeIncompleteReferences drops the
// ones still missing after a whole load.
class BinaryImporter : public AbstractImporter
{
public:
    BinaryImporter();
    ~BinaryImporter() override;

    [[nodiscard]] bool import(const QString& fileName) override;
    void readNamespaceUri(const QString& fileName, QString& uri, QStringList& otherUris) override;
    QString namespaceUri() override;
    QStringList namespaceUris() override;

private:
    struct Journal;

    // The whole file is read into memory for an import, not for a probe.
    bool openFile(const QString& fileName, bool wholeFile);
    bool readFileHeader();
    void closeFile();
    bool readNamespaces();
    bool readModelExtensions(quint16 ns);
    bool readExtensionMask(quint16 ns);
    bool readNameBlock(QStringList& names);
    bool readNodes();
    bool readReferences();
    bool readInternalReferences();
    bool readModelInformation(quint16 ns);
    void repairDictionaryVariables(quint16 ns);
    void postProcess(quint16 ns);
    void rollback();
    void restoreRegistryEntry(const UaNodeId& id, RoDidiNode* node);
    void attachInternalReference(InternalReference* reference, RoDidiNode* source, RoDidiNode* target);
    void reportDamage(const QString& section);

    std::unique_ptr<QFile> m_file;
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QDataStream> m_stream;
    std::unique_ptr<BinaryDecoder> m_decoder;
    QStringList m_namespaceUris;
    QList<quint16> m_userIndexMap;
    QList<quint16> m_groupIndexMap;
    QString m_fileName;
    std::unique_ptr<Journal> m_journal;
};
