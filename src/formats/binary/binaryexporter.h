#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BinaryEncoder;
class InternalReference;
class QSaveFile;
class RoDidiNode;
class UaReference;

// Writes the model of one namespace as a binary model file (*.ua, version 4).
//
// The model is encoded in memory first, then written through a QSaveFile: the
// old file is replaced only after every byte was written and synced, so a
// failed save (a full disk, a folder without write permission) leaves the old
// file byte for byte.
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

    // Whether the file is synced to disk before it replaces the old one (the
    // default). Without, it is still written beside and renamed over the old
    // one, so a crash of the program never leaves half a file in its place;
    // only a crash of the machine may. For copies that guard against the
    // former, such as recovery copies.
    void setSyncToDisk(bool sync) { m_syncToDisk = sync; }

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
    // The whole namespace list that the model's file would hold if it were
    // written now, with every namespace that its nodes, references and
    // values use; false when the URI is not loaded or the model cannot be
    // encoded. Nothing is written.
    [[nodiscard]] bool namespaceUrisToWrite(const QString& namespaceUri, QStringList& uris);

protected:
    // The file the model is written to; replaced only on commit.
    virtual QSaveFile* createSaveFile(const QString& fileName);

private:
    // The whole file in memory, in parts to be written one after the other;
    // false on a stream error.
    bool encodeModel(quint16 ns, QStringList& namespaceUris, QList<QByteArray>& parts);
    bool writeSynced(const QString& fileName, const QList<QByteArray>& parts);
    bool writeUnsynced(const QString& fileName, const QList<QByteArray>& parts);
    // accessNamesOfNodes: whether the names that nodes use are looked for.
    void buildExtensionBlocks(quint16 ns, bool accessNamesOfNodes);
    void writeLeadingSections(quint16 ns, const QStringList& namespaceUris);
    // The node records; the references the file keeps are chosen in the same
    // walk, in the order of their nodes, and written when there are encoders
    // for them. False, with the pass left unfinished, when
    // withoutAccessInformation is wrong for a node.
    bool writeNodes(quint16 ns, const QList<RoDidiNode*>& nodes, bool withoutAccessInformation,
                    QList<UaReference*>& references, QList<InternalReference*>& internalReferences);
    template<class Reference>
    void writeReferences(const QString& countName, const QList<Reference*>& references);
    void writeModelInformation(BinaryEncoder& encoder, quint16 ns);
    void reportOutputError(const QString& text);

    std::unique_ptr<BinaryEncoder> m_encoder;
    // The references and internal references of a pass in one walk.
    std::unique_ptr<BinaryEncoder> m_referenceEncoder;
    std::unique_ptr<BinaryEncoder> m_internalEncoder;
    QList<quint16> m_userIndexMap;
    QList<quint16> m_groupIndexMap;
    quint32 m_extensionMask = 0;
    QList<QByteArray> m_extensionBlocks;
    bool m_syncToDisk = true;
};
