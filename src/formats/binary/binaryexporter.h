#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BinaryEncoder;
class QDataStream;
class QSaveFile;
class RoDidiNode;

// Writes the model of one namespace as a binary model file (*.ua, version 4).
//
// The file is written through a QSaveFile: the old file is replaced only after
// every section was written without a stream error, so a failed save (a full
// disk, a folder without write permission) leaves the old file byte for byte.
// A namespace that the nodes meet while being written but that the namespace
// list lacks makes the writer start again with the longer list, so the list
// always names every namespace index the file holds.
class BinaryExporter
{
public:
    BinaryExporter();
    virtual ~BinaryExporter();
    BinaryExporter(const BinaryExporter&) = delete;
    BinaryExporter& operator=(const BinaryExporter&) = delete;

    // True when the file was written. ".ua" is appended to a name that does
    // not end with it (case-sensitive).
    [[nodiscard]] virtual bool exportModel(const QString& fileName, const QString& namespaceUri);

    // Whether the open project holds the URI as one of its base models, which
    // are never written. The project layer registers it; unset, none is.
    using BaseModelCheck = std::function<bool(const QString& namespaceUri)>;
    static void setBaseModelCheck(BaseModelCheck check);

    // Shows a failed save to the user (title "Output error"); the GUI
    // registers a message box. The failure is written to the trace output in
    // any case.
    using OutputErrorReporter = std::function<void(const QString& title, const QString& text)>;
    static void setOutputErrorReporter(OutputErrorReporter reporter);

    // The namespace list of the model's file: the base namespace, the model's
    // own, then the others its nodes use in the order found.
    QStringList collectNamespaceUris(quint16 ns);

protected:
    // The file the model is written to; replaced only on commit.
    virtual QSaveFile* createSaveFile(const QString& fileName);

private:
    bool openFile(const QString& fileName, const QStringList& namespaceUris);
    void closeFile();
    void buildExtensionBlocks(quint16 ns);
    void writeLeadingSections(quint16 ns, const QStringList& namespaceUris);
    void writeNodes(const QList<RoDidiNode*>& nodes);
    void writeReferences(quint16 ns, const QList<RoDidiNode*>& nodes);
    void writeInternalReferences(quint16 ns, const QList<RoDidiNode*>& nodes);
    void writeModelInformation(quint16 ns);
    void reportOutputError(const QString& text);

    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QDataStream> m_stream;
    std::unique_ptr<BinaryEncoder> m_encoder;
    QList<quint16> m_userIndexMap;
    QList<quint16> m_groupIndexMap;
    quint32 m_extensionMask = 0;
    QList<QByteArray> m_extensionBlocks;
};
