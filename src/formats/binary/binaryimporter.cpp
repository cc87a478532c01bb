/*
 * Loads a binary model file into the global node registry, or leaves the loaded models as they
 * were. import() reads the file's sections in their stored order through one decoder, and each
 * section needs the tables built by those before it: namespace indexes first, then user and group
 * ids, then nodes, then the references that join them. All the while a Journal collects what
 * existed before and what was created, and rollback() uses it when a section fails. Only after the
 * last section succeeds is the journal dropped and postProcess() run to repair the model.
 * readNamespaceUri() is the light path, which reads just the namespace list and creates nothing.
 */
#include "formats/binary/binaryimporter.h"

#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/model/visitednodes.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/publishedmodelblock.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The factory lives inside the function, so it is constructed on first use and may be set during
// static initialisation of another source file. Returning a reference lets the setter below assign
// to it.
ImportProgressFactory& progressFactory()
{
    static ImportProgressFactory factory;
    return factory;
}

// Gives null when no factory is set, for instance in a run without a GUI, so the sections test the
// pointer before each use.
std::unique_ptr<ImportProgress> makeProgress(const QString& title, quint32 maximum)
{
    if (!progressFactory())
        return nullptr;
    // The count comes from the file as 32 unsigned bits and is cut to the int range: 3000000000
    // becomes 2147483647 instead of a negative maximum.
    return progressFactory()(title, int(qMin<quint32>(maximum, quint32(INT_MAX))));
}

// The writer stores the records of one node one after another, so most
// records name the source of the record before; that one is not looked up
// again (the sections delete no node).
using NumericNodes = QHash<quint64, RoDidiNode*>;

// Packs the namespace index above the 32-bit identifier, so different numeric ids cannot share a
// key: namespace 2 with identifier 5001 gives 2 * 4294967296 + 5001 = 8589939593. For other
// identifier types it returns false and leaves the key untouched.
bool numericKey(const UaNodeId& id, quint64& key)
{
    if (id.identifierType() != UaNodeId::Numeric)
        return false;
    key = (quint64(id.namespaceIndex()) << 32) | id.numericIdentifier();
    return true;
}

// The nodes this import created answer from a plain table; the registry
// knows every other.
RoDidiNode* findEnd(const NumericNodes& imported, const UaNodeId& id)
{
    quint64 key = 0;
    // Ids that are not numeric, and numeric ones the table lacks, fall through to the registry, so
    // ends in models loaded earlier are found too.
    if (numericKey(id, key)) {
        if (RoDidiNode* node = imported.value(key))
            return node;
    }
    return findNode(id);
}

// Remembers the last lookup only. For sources A, A, A, B it searches twice. It may live no longer
// than the section that made it, because it keeps a plain node pointer.
class SourceLookup
{
public:
    explicit SourceLookup(const NumericNodes& imported)
        : m_imported(imported)
    {
    }

    RoDidiNode* find(const UaNodeId& id)
    {
        // A search that found nothing is remembered as well, so a run of records with the same
        // unknown source also costs one search.
        if (!m_valid || id != m_id) {
            m_id = id;
            m_node = findEnd(m_imported, id);
            m_valid = true;
        }
        return m_node;
    }

private:
    // Held by reference: the table belongs to the journal, which must outlive the lookup.
    const NumericNodes& m_imported;
    UaNodeId m_id;
    // Plain: no node is deleted while a section is read, and a guard would
    // touch the node's private data for every new source.
    RoDidiNode* m_node = nullptr;
    // Tells "nothing asked yet" from "asked and not found"; a null m_node alone could mean either,
    // and a first id equal to the default one would pass for a hit.
    bool m_valid = false;
};

// Compares the modelling rule with the two placeholder rules of namespace 0; a declaration with
// another rule or none gives false.
bool isPlaceholderDeclaration(const RoDidiNode* declaration)
{
    const UaNodeId rule = declaration->modellingRuleId();
    return rule == UaNodeId(StandardNodeIds::ModellingRule_OptionalPlaceholder, 0)
           || rule == UaNodeId(StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0);
}

} // namespace

// Takes effect for the next section that starts, as each section asks for its progress object
// once, before its loop.
void setImportProgressFactory(ImportProgressFactory factory)
{
    progressFactory() = std::move(factory);
}

// What an import changed, so that a failed one can be undone.
struct BinaryImporter::Journal
{
    // The three counts mark where the additions of this import begin. rollback() removes
    // everything at or behind them, which relies on new entries being added at the end.
    int namespaceCount = 0;
    int userCount = 0;
    int groupCount = 0;
    QStringList dictionaryNamespaces;
    // One flag per namespace that existed at the start. The list stays empty when there was no
    // ModifiedNamespaces instance, and rollback() then takes each namespace as unmodified before.
    QList<bool> modified;

    // Stays false when the namespace list could not be read. Then ns is still 0 and the fields
    // below hold no saved state, so rollback() must not write them back over namespace 0.
    bool modelStateTaken = false;
    quint16 ns = 0;
    QList<QDomNode> modelExtensions;
    NodeAccessInfo defaultAccessInfo;
    bool hadModelInformation = false;
    ModelInformation modelInformation;
    PublishedModel publishedModel;

    // Guarded pointers, because deleting one object may take others with it; an entry that is
    // already gone reads as null and is skipped.
    QList<QPointer<RoDidiNode>> nodes;
    QList<QPointer<UaReference>> references;
    QList<QPointer<InternalReference>> internalReferences;
    // The nodes of `nodes` with a numeric NodeId; none is deleted before
    // the references are read.
    NumericNodes numericNodes;
};

BinaryImporter::BinaryImporter() = default;

BinaryImporter::~BinaryImporter()
{
    closeFile();
}

// On failure there is no decoder, so callers must test the result before they read the header and
// then call closeFile(). An earlier file that is still open is closed first.
bool BinaryImporter::openFile(const QString& fileName, bool wholeFile)
{
    closeFile();
    m_fileName = fileName;
    m_file = std::make_unique<QFile>(fileName);
    if (!m_file->open(QIODevice::ReadOnly))
        return false;
    QIODevice* device = m_file.get();
    if (wholeFile) {
        // Read at once: the decoder asks for the bytes left before every
        // count and text, which a file answers with a system call each time.
        m_bytes = m_file->readAll();
        m_file->close();
        // The buffer works on m_bytes itself, not on a copy, so m_bytes must stay unchanged until
        // the buffer is gone.
        m_buffer = std::make_unique<QBuffer>(&m_bytes);
        // The data is in memory already; without the Unbuffered flag QIODevice would copy it
        // through a read buffer of its own.
        m_buffer->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        device = m_buffer.get();
    }
    m_stream = std::make_unique<QDataStream>(device);
    m_decoder = std::make_unique<BinaryDecoder>(m_stream.get());
    m_decoder->setSourceName(fileName);
    return true;
}

bool BinaryImporter::readFileHeader()
{
    // A file without the magic number is no model file of any version: it is
    // refused before its version field could be reported as a version.
    static const QByteArray magic = QByteArray::fromHex("4bcddc62");
    // peek() leaves the position at the start, so readHeader() still finds the magic number. A
    // file shorter than it yields fewer bytes and is refused too.
    if (m_stream->device()->peek(magic.size()) != magic)
        return false;
    return m_decoder->readHeader();
}

// Tears down from the user to the used: the decoder holds the stream, the stream the device, and
// the buffer points to m_bytes. May be called repeatedly or with nothing open. The file name and
// the namespace list are kept.
void BinaryImporter::closeFile()
{
    m_decoder.reset();
    m_stream.reset();
    m_buffer.reset();
    m_bytes.clear();
    if (m_file)
        m_file->close();
    m_file.reset();
}

// Relies on the order of the list in the file: the base namespace first, the model's own second. A
// list of one entry belongs to the base model itself. For [base, A, B] the result is A.
QString BinaryImporter::namespaceUri()
{
    if (m_namespaceUris.size() >= 2)
        return m_namespaceUris.at(1);
    if (m_namespaceUris.size() == 1)
        return m_namespaceUris.at(0);
    return QString();
}

QStringList BinaryImporter::namespaceUris()
{
    return QStringList{namespaceUri()};
}

// Leaves both output parameters untouched when the file cannot be opened or its header or list
// cannot be read; an empty list sets neither of them.
void BinaryImporter::readNamespaceUri(const QString& fileName, QString& uri, QStringList& otherUris)
{
    if (!openFile(fileName, false) || !readFileHeader()) {
        closeFile();
        return;
    }
    QStringList list;
    if (!m_decoder->decodeStringArray(QStringLiteral("NamespaceUris"), list)) {
        closeFile();
        return;
    }
    m_namespaceUris = list;
    if (m_namespaceUris.size() == 1) {
        uri = m_namespaceUris.at(0);
    } else if (m_namespaceUris.size() >= 2) {
        // takeAt() removes the model's own URI, so what is left are the others: [base, A, B] gives
        // uri A and otherUris [base, B].
        uri = m_namespaceUris.takeAt(1);
        otherUris = m_namespaceUris;
    }
    closeFile();
}

void BinaryImporter::reportDamage(const QString& section)
{
    tracePrintLine(QStringLiteral("Model file %1 is damaged (%2); nothing of it was loaded.").arg(m_fileName, section),
                   0);
}

// Returns false both for a file that is not a model file and for a damaged one. Only the second is
// traced, and only the second needs a rollback, since nothing has been changed before the header
// is accepted.
bool BinaryImporter::import(const QString& fileName)
{
    if (!openFile(fileName, true) || !readFileHeader()) {
        // A foreign file is refused silently; the caller reports it.
        closeFile();
        return false;
    }

    // Must be filled before readNamespaces(), which may already add namespaces; a count taken
    // later would include them and rollback() would leave them behind.
    m_journal = std::make_unique<Journal>();
    m_journal->namespaceCount = namespaceCount();
    m_journal->userCount = int(UserManagerment::users()->names().size());
    m_journal->groupCount = int(UserManagerment::groups()->names().size());
    m_journal->dictionaryNamespaces = dictionaryNamespaces();
    if (ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance()) {
        for (int i = 0; i < m_journal->namespaceCount; ++i)
            m_journal->modified.append(modified->isModified(quint16(i)));
    }

    // From here a section is read only while ok holds. The sections follow each other without an
    // index, so after a failure the position of the next one is unknown.
    bool ok = readNamespaces();
    if (!ok)
        reportDamage(QStringLiteral("namespace list"));
    // The 0 after a failed list is only a filler: each later step that uses ns tests ok first.
    const quint16 ns = ok ? quint16(namespaceIndex(namespaceUri())) : 0;
    if (ok) {
        // The model may be loaded already, so its state is saved before the sections below
        // overwrite it.
        m_journal->modelStateTaken = true;
        m_journal->ns = ns;
        m_journal->modelExtensions = modelExtensions(ns);
        m_journal->defaultAccessInfo = defaultNodeAccessInfo(ns);
        m_journal->hadModelInformation = hasModelInformation(ns);
        if (m_journal->hadModelInformation)
            m_journal->modelInformation = modelInformation(ns);
        // The copy has to be made before the record is removed just below, or a failed import
        // would lose it.
        m_journal->publishedModel = publishedModel(ns);
        // A file without the record holds none: an earlier one of the model
        // goes.
        removePublishedModel(ns);
    }
    // Older files lack the optional sections: version 1 goes from the namespace list straight to
    // the nodes, version 2 adds the model extensions, version 3 and later also the extension mask
    // with its blocks.
    const int version = m_decoder->encodingVersion();
    if (ok && version >= 2 && !(ok = readModelExtensions(ns)))
        reportDamage(QStringLiteral("model extensions"));
    if (ok && version >= 3 && !(ok = readExtensionMask(ns)))
        reportDamage(QStringLiteral("extension blocks"));
    // The maps turn user and group ids of the file into those of this session, so the decoder
    // needs them before the first node record.
    if (ok) {
        m_decoder->setUserIndexMap(m_userIndexMap);
        m_decoder->setGroupIndexMap(m_groupIndexMap);
    }
    if (ok && !(ok = readNodes()))
        reportDamage(QStringLiteral("nodes"));
    if (ok && !(ok = readReferences()))
        reportDamage(QStringLiteral("references"));
    if (ok && !(ok = readInternalReferences()))
        reportDamage(QStringLiteral("internal references"));
    if (ok && !(ok = readModelInformation(ns)))
        reportDamage(QStringLiteral("model information"));
    closeFile();

    if (!ok) {
        rollback();
        m_journal.reset();
        return false;
    }
    // The point of no return: the repairs in postProcess() are not journaled and cannot make the
    // import fail.
    m_journal.reset();
    postProcess(ns);
    return true;
}

// Builds the table that turns a namespace index of the file into a loaded one. For the list [base,
// A, B] with base loaded at 0, B at 3 and A newly added at 4 it becomes [0, 4, 3], so index 1 in
// the file means 4 here. Namespaces added before a failure are removed by rollback().
bool BinaryImporter::readNamespaces()
{
    QStringList uris;
    if (!m_decoder->decodeStringArray(QStringLiteral("NamespaceUris"), uris) || uris.isEmpty())
        return false;
    for (const QString& uri : std::as_const(uris)) {
        if (uri.isEmpty())
            return false; // no namespace is named so; only damage writes it
    }
    m_namespaceUris = uris;
    namespaceIndexTable.clear();
    for (const QString& uri : std::as_const(uris)) {
        int index = namespaceIndex(uri);
        if (index < 0)
            index = addNamespace(uri);
        // Catches a namespace that could not be added and an index that does not fit the 16 bits
        // of a table entry.
        if (index < 0 || index > 0xFFFF)
            return false;
        namespaceIndexTable.append(quint16(index));
    }
    // Has to happen before any NodeId is decoded, as ids carry the file's own indexes.
    m_decoder->setNamespaceTable(namespaceIndexTable);
    return true;
}

bool BinaryImporter::readModelExtensions(quint16 ns)
{
    QList<QDomNode> extensions;
    if (!m_decoder->decodeXmlElementArray(QStringLiteral("ModelExtensions"), extensions))
        return false;
    // A file without extensions leaves those that the model already has in place.
    if (!extensions.isEmpty())
        addModelExtensions(ns, extensions);
    return true;
}

// The names sit as an encoded string array inside a byte string. They are decoded from their own
// stream, so a damaged array cannot read on into the next section, and the outer stream already
// stands behind the block.
bool BinaryImporter::readNameBlock(QStringList& names)
{
    QByteArray bytes;
    if (!m_decoder->decodeByteString(QString(), bytes))
        return false;
    QDataStream stream(bytes);
    BinaryDecoder nested(&stream);
    return nested.decodeStringArray(QString(), names) && nested.isGood();
}

// Each set bit of the mask announces one block, stored in ascending order of the bits, so the
// tests below must keep that order.
bool BinaryImporter::readExtensionMask(quint16 ns)
{
    quint32 mask = 0;
    if (!m_decoder->decodeUInt32(QStringLiteral("ExtensionMask"), mask))
        return false;
    // File id p stands for the p-th name of the block; 0 is nobody. An empty
    // name names nobody either (it would create a nameless user).
    auto buildMap = [](UserManagerment* manager, const QStringList& names) {
        // The leading 0 makes the file id usable as a list index. If the names are "op", "" and
        // "eng" and the manager returns 5 and 6, the map is [0, 5, 0, 6], and file id 3 becomes 6.
        QList<quint16> map{0};
        for (const QString& name : names)
            map.append(name.isEmpty() ? quint16(0) : manager->add(name));
        return map;
    };
    if (mask & 1u) {
        QStringList names;
        if (!readNameBlock(names))
            return false;
        m_userIndexMap = buildMap(UserManagerment::users(), names);
    }
    if (mask & 2u) {
        QStringList names;
        if (!readNameBlock(names))
            return false;
        m_groupIndexMap = buildMap(UserManagerment::groups(), names);
    }
    // Decoded after both name blocks, because the access information refers to users and groups by
    // file id and needs the finished maps.
    if (mask & 4u) {
        QByteArray bytes;
        if (!m_decoder->decodeByteString(QString(), bytes))
            return false;
        setDefaultNodeAccessInfo(ns, NodeAccessInfo::fromByteArray(bytes, m_userIndexMap, m_groupIndexMap));
    }
    if (mask & 8u) {
        QByteArray bytes;
        PublishedModel published;
        if (!m_decoder->decodeByteString(QString(), bytes) || !readPublishedModelBlock(bytes, published))
            return false;
        setPublishedModel(ns, published);
    }
    // The bits 0 to 3 handled above add up to 15, so a larger mask has at least one bit unknown
    // here.
    if (mask > 15u) {
        tracePrintLine(QStringLiteral("Ignoring unknown extensions at document level. "
                                      "Please update to a newer version of Quorvelle"),
                       0);
        // Every unknown block is a byte string too and is read only to get past it. Mask 33 has
        // bits 0 and 5: the user names are used, one unknown block is dropped, and the nodes
        // follow.
        for (int bit = 4; bit < 32; ++bit) {
            if (mask & (quint32(1) << bit)) {
                QByteArray unknown;
                if (!m_decoder->decodeByteString(QStringLiteral("UnknownExtenions"), unknown))
                    return false;
            }
        }
    }
    return m_decoder->isGood();
}

// Makes the given node the one registered for the id again. Whatever took its place is removed
// first; a null node or one that is still registered needs nothing.
void BinaryImporter::restoreRegistryEntry(const UaNodeId& id, RoDidiNode* node)
{
    if (!node || findNode(id) == node)
        return;
    removeNodeFromRegistry(id);
    NodeRegistryAccess::enter(id, node);
}

// Creates a node per record and journals it at once, so a failure in a later record still finds
// it. An id that is already in use keeps its first node, whether that came from another model or
// from an earlier record of this file.
bool BinaryImporter::readNodes()
{
    // The device is moved once, at the end of the section.
    BinaryDecoder::ReadBatch batch(m_decoder.get());
    quint32 count = 0;
    if (!m_decoder->decodeUInt32(QStringLiteral("NoOfNodes"), count))
        return false;
    std::unique_ptr<ImportProgress> progress =
        makeProgress(QStringLiteral("Loading model %1 nodes").arg(namespaceUri()), count);
    // A record takes more than 16 bytes: a count beyond that is a bad file and
    // must not reserve memory for it.
    const qint64 left = m_decoder->bytesLeft();
    // With 1600 bytes left, a count of 4000000000 reserves room for only 100 nodes. The loop still
    // runs by the count and ends with a failed read when the data is used up.
    const qsizetype expected = left > 0 ? qsizetype(qMin<qint64>(count, left / 16)) : 0;
    m_journal->numericNodes.reserve(m_journal->numericNodes.size() + expected);
    for (quint32 i = 0; i < count; ++i) {
        qint32 nodeClass = 0;
        UaNodeId id;
        if (!m_decoder->decodeInt32(QStringLiteral("NodeClass"), nodeClass)
            || !m_decoder->decodeNodeId(QStringLiteral("NodeId"), id)) {
            return false;
        }
        // A record with the NodeId of a registered node replaces it while it
        // decodes; the node that was there first is put back in every case.
        QPointer<RoDidiNode> previous = findNode(id);
        // Looked up before createNode(), because afterwards the id could lead to the new node.
        if (previous)
            removeNodeFromRegistry(id);
        RoDidiNode* node = createNode(nodeClass, id);
        if (!node) {
            restoreRegistryEntry(id, previous);
            return false;
        }
        // A record is decoded even when its node will be skipped, because only that brings the
        // stream to the next record.
        const bool decoded = m_decoder->decodeEncodeable(QStringLiteral("BaseNode"), node);
        if (decoded && node->nodeClass() == RoDidiNode::Object)
            normalizeEncodingName(node);
        if (previous) {
            // Deleting the skipped node takes out only its own registry entry.
            delete node;
            restoreRegistryEntry(id, previous);
            if (!decoded)
                return false;
            tracePrintLine(QStringLiteral("NodeId %1 is already used by another node. Node is skipped.")
                               .arg(id.toShortString()),
                           1);
        } else if (!decoded) {
            delete node;
            return false;
        } else {
            m_journal->nodes.append(guardOf(node));
            quint64 key = 0;
            // The node may report another id after decoding than the one its record began with.
            // Such a node stays out of the table, so that a hit there always matches the id asked
            // for.
            if (numericKey(id, key) && node->nodeId() == id)
                m_journal->numericNodes.insert(key, node);
        }
        if (progress)
            progress->setValue(int(qMin<quint32>(i, quint32(INT_MAX))));
    }
    return m_decoder->isGood();
}

// Needs all nodes of the file to be present, since an end that is not found now yields a dangling
// reference. Records that cannot be used are skipped without failing the import; only unreadable
// data does that.
bool BinaryImporter::readReferences()
{
    // The device is moved once, at the end of the section.
    BinaryDecoder::ReadBatch batch(m_decoder.get());
    quint32 count = 0;
    if (!m_decoder->decodeUInt32(QStringLiteral("NoOfReferences"), count))
        return false;
    std::unique_ptr<ImportProgress> progress =
        makeProgress(QStringLiteral("Loading model %1 references").arg(namespaceUri()), count);
    const UaNodeId hasComponent = StandardIds::hasComponent();
    const UaNodeId hasModelParent = StandardIds::hasModelParent();
    SourceLookup sources(m_journal->numericNodes);
    for (quint32 i = 0; i < count; ++i) {
        UaNodeId sourceId;
        UaNodeId targetId;
        UaNodeId typeId;
        if (!m_decoder->decodeNodeId(QStringLiteral("Source"), sourceId)
            || !m_decoder->decodeNodeId(QStringLiteral("Target"), targetId)
            || !m_decoder->decodeNodeId(QStringLiteral("ReferenceType"), typeId)) {
            return false;
        }
        RoDidiNode* source = sources.find(sourceId);
        RoDidiNode* target = findEnd(m_journal->numericNodes, targetId);
        if (progress)
            progress->setValue(int(qMin<quint32>(i, quint32(INT_MAX))));
        if (!source && !target) {
            // Only a damaged or foreign file holds one; nothing to attach it to.
            tracePrintLine(QStringLiteral("Reference from %1 to %2 has no loaded end. Skipped.")
                               .arg(sourceId.toShortString(), targetId.toShortString()),
                           1);
            continue;
        }

        if (source && source == target && dropsHierarchicalSelfReference(source, typeId))
            continue;
        // Applies only when both ends are loaded: the class of a missing target is unknown, and
        // such a reference is kept as dangling.
        if (typeId == hasComponent && source && target && (target->nodeClass() & 0x18)) {
            tracePrintLine(QStringLiteral("Warning: Ignoring HasComponent reference form %1 to %2")
                               .arg(source->browseName().name(), target->browseName().name()),
                           1);
            continue;
        }
        // This type is not kept as a normal reference but turned into an internal one of the kind
        // ModelParent, with either end possibly missing.
        if (typeId == hasModelParent) {
            InternalReference* internal = createInternalReference(source, sourceId, target, targetId, ModelParent);
            attachInternalReference(internal, source, target);
            continue;
        }

        // At least one end exists here. A missing end is kept as its NodeId, so the reference
        // still names it: with only the target loaded, sourceId stands in for the source.
        UaReference* reference = nullptr;
        if (source && target)
            reference = new UaReference(source, target, typeId);
        else if (source)
            reference = new UaDanglingReference(source, targetId, typeId);
        else
            reference = new UaDanglingReference(sourceId, target, typeId);
        // Both ends are asked, and the call stands before "|| held" so that the target's is never
        // skipped. The reference must be kept as soon as one end holds it; it is deleted only when
        // no list refers to it.
        bool held = false;
        if (source)
            held = source->addReference(reference) || held;
        if (target)
            held = target->addReference(reference) || held;
        if (held)
            m_journal->references.append(QPointer<UaReference>(reference));
        else
            delete reference; // an equal reference is already there
    }
    return m_decoder->isGood();
}

// At least one end must be given, as the holder is used without a null test; both callers skip
// records without a loaded end. Takes over the reference: afterwards it is journaled or deleted,
// so callers must not use it again.
void BinaryImporter::attachInternalReference(InternalReference* reference, RoDidiNode* source, RoDidiNode* target)
{
    if (source)
        source->addInternalReference(reference);
    if (target)
        target->addInternalReference(reference);
    // The lists refuse an equal entry; the one end checked is the one with
    // the short list (the source: a hub is a target of thousands).
    RoDidiNode* holder = source ? source : target;
    if (holder->holdsInternalReference(reference))
        m_journal->internalReferences.append(QPointer<InternalReference>(reference));
    else
        delete reference;
}

// Works like readReferences(), but passes the stored kind on as it is and leaves refused
// duplicates to attachInternalReference().
bool BinaryImporter::readInternalReferences()
{
    // The device is moved once, at the end of the section.
    BinaryDecoder::ReadBatch batch(m_decoder.get());
    quint32 count = 0;
    if (!m_decoder->decodeUInt32(QStringLiteral("NoOfInternalReferences"), count))
        return false;
    std::unique_ptr<ImportProgress> progress =
        makeProgress(QStringLiteral("Loading model %1 internal references").arg(namespaceUri()), count);
    SourceLookup sources(m_journal->numericNodes);
    for (quint32 i = 0; i < count; ++i) {
        UaNodeId sourceId;
        UaNodeId targetId;
        qint32 kind = 0;
        if (!m_decoder->decodeNodeId(QStringLiteral("Source"), sourceId)
            || !m_decoder->decodeNodeId(QStringLiteral("Target"), targetId)
            || !m_decoder->decodeInt32(QStringLiteral("ReferenceType"), kind)) {
            return false;
        }
        RoDidiNode* source = sources.find(sourceId);
        RoDidiNode* target = findEnd(m_journal->numericNodes, targetId);
        if (progress)
            progress->setValue(int(qMin<quint32>(i, quint32(INT_MAX))));
        if (!source && !target) {
            tracePrintLine(QStringLiteral("Internal reference from %1 to %2 has no loaded end. Skipped.")
                               .arg(sourceId.toShortString(), targetId.toShortString()),
                           1);
            continue;
        }
        InternalReference* internal = createInternalReference(source, sourceId, target, targetId, kind);
        attachInternalReference(internal, source, target);
    }
    return m_decoder->isGood();
}

// Decodes into a local object first, so the model's information is replaced only when the whole
// record was read.
bool BinaryImporter::readModelInformation(quint16 ns)
{
    ModelInformation information;
    if (!m_decoder->decodeEncodeable(QStringLiteral("ModelInformation"), &information))
        return false;
    setModelInformation(ns, information);
    return true;
}

// Undoes the import from the dependent to the basic: references, nodes, the state of the model,
// user and group names, and last the namespaces, whose indexes the earlier steps still use. Needs
// the journal, so import() calls it before dropping that.
void BinaryImporter::rollback()
{
    Journal& journal = *m_journal;
    QSet<const QObject*> ownReferences;

    for (const QPointer<UaReference>& reference : std::as_const(journal.references)) {
        if (reference)
            delete reference.data();
    }
    for (const QPointer<InternalReference>& reference : std::as_const(journal.internalReferences)) {
        if (reference)
            delete reference.data();
    }

    // References of other models that attached themselves to a node of this
    // import (a dangling end that found it) stay with their models: they are
    // taken out of the node's lists before it goes, so that deleting it does
    // not delete them, nor a model child that was waiting for it.
    for (const QPointer<RoDidiNode>& node : std::as_const(journal.nodes)) {
        if (!node)
            continue;
        // Iterates over a copy, because removeReference() changes the node's own list.
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            if (reference)
                node->removeReference(reference.data());
        }
        const QList<QPointer<InternalReference>> internals = node->internalReferences();
        for (const QPointer<InternalReference>& internal : internals) {
            if (internal)
                node->removeInternalReference(internal.data());
        }
    }
    // A second walk, so that every node is detached from foreign references before the first one
    // is deleted.
    for (const QPointer<RoDidiNode>& node : std::as_const(journal.nodes)) {
        if (node)
            delete node.data();
    }

    if (journal.modelStateTaken) {
        const quint16 ns = journal.ns;
        // Cleared before the saved ones are added, as the failed import may have put in some of
        // its own.
        removeModelExtensions(ns);
        if (!journal.modelExtensions.isEmpty())
            addModelExtensions(ns, journal.modelExtensions);
        // A null value records that the model had no default, so the entry is removed instead of
        // being set to an empty one.
        if (journal.defaultAccessInfo.isNull())
            removeDefaultNodeAccessInfo(ns);
        else
            setDefaultNodeAccessInfo(ns, journal.defaultAccessInfo);
        if (journal.hadModelInformation)
            setModelInformation(ns, journal.modelInformation);
        else
            removeModelInformation(ns);
        setPublishedModel(ns, journal.publishedModel);
    }

    auto dropAddedNames = [](UserManagerment* manager, int count) {
        const QStringList names = manager->names();
        // Runs backwards over a copy of the names: with 3 names before and 5 now it removes index
        // 4, then 3. Names that existed before are not touched.
        for (qsizetype i = names.size() - 1; i >= count; --i)
            manager->remove(names.at(i));
    };
    dropAddedNames(UserManagerment::users(), journal.userCount);
    dropAddedNames(UserManagerment::groups(), journal.groupCount);
    dictionaryNamespaces() = journal.dictionaryNamespaces;

    // Goes from the highest index down, so that removing one does not shift those still to be
    // removed. The "::" selects the global function that maps an index to its URI, not the member
    // of the same name.
    for (int index = namespaceCount() - 1; index >= journal.namespaceCount; --index)
        removeNamespace(::namespaceUri(quint16(index)));

    // Clears the modified mark only where the import set it; a namespace with unsaved changes from
    // before keeps its mark.
    if (ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance()) {
        for (int i = 0; i < journal.namespaceCount && i < modified->count(); ++i) {
            const bool before = i < journal.modified.size() && journal.modified.at(i);
            if (!before && modified->isModified(quint16(i)))
                modified->setSaved(quint16(i));
        }
    }
    // The table may name indexes that were just removed.
    namespaceIndexTable.clear();
}

void BinaryImporter::repairDictionaryVariables(quint16 ns)
{
    // Only a HasComponent target of a type system can be repaired; with both
    // type systems loaded their own lists name every candidate, so that the
    // walk below need not ask each Variable for its type definition.
    VisitedNodes candidates;
    // Becomes false as soon as one type system is missing; the candidates are then incomplete and
    // every Variable of the namespace is examined.
    bool narrowed = true;
    for (const UaNodeId& typeSystemId : {UaNodeId(StandardNodeIds::OPCBinarySchema_TypeSystem, 0),
                                         UaNodeId(StandardNodeIds::XmlSchema_TypeSystem, 0)}) {
        const RoDidiNode* typeSystem = findNode(typeSystemId);
        if (!typeSystem) {
            narrowed = false;
            break;
        }
        const QList<QPointer<UaReference>> references = typeSystem->references();
        for (const QPointer<UaReference>& reference : references) {
            // A node lists references in both directions, so the source is compared to keep only
            // those that lead from the type system to a component.
            if (reference && reference->referenceTypeId() == StandardIds::hasComponent()
                && reference->sourceId() == typeSystemId)
                candidates.insert(reference->target().data());
        }
    }
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);
    // Guarded, because a repair may delete nodes that come later in the list.
    QList<QPointer<RoDidiNode>> guarded;
    for (RoDidiNode* node : nodes) {
        if (!narrowed || candidates.contains(node))
            guarded.append(QPointer<RoDidiNode>(node));
    }
    for (const QPointer<RoDidiNode>& node : std::as_const(guarded)) {
        if (node && node->nodeClass() == RoDidiNode::Variable)
            repairDictionarySymbolicNames(node.data());
    }
}

// Runs on the complete model only. The steps up to the consistency check work before the node list
// is taken, so the walk below sees the nodes they leave.
void BinaryImporter::postProcess(quint16 ns)
{
    decodeOptionSetValues();
    repairDictionaryNodes(ns);
    repairDictionaryVariables(ns);
    linkOverriddenNodes();
    repairStructureFieldTypes();
    runImportConsistencyCheck(ns);

    const QList<QPointer<RoDidiNode>> guarded = namespaceNodes(ns);
    for (const QPointer<RoDidiNode>& node : guarded) {
        if (!node)
            continue;
        // Kept in a variable because the repair below may delete the node, after which it could no
        // longer be asked; the node itself is tested again before further use.
        const int nodeClass = node->nodeClass();
        if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable)
            repairTypeDefinitions(node.data());
        else if (nodeClass == RoDidiNode::DataType)
            repairEncodingNodes(node.data());
        if (!node
            || (nodeClass != RoDidiNode::Object && nodeClass != RoDidiNode::Variable && nodeClass != RoDidiNode::Method))
            continue;
        // A placeholder declaration ("<Name>") has another BrowseName than
        // each of its instances by nature.
        const QPointer<RoDidiNode> declaration = node->instanceDeclaration();
        // Only a declaration from another namespace is questioned. If a node of namespace 2 is
        // tied to a declaration in namespace 1 with a different BrowseName, the link is resolved
        // anew; within one namespace differing names are accepted.
        if (declaration && declaration->nodeId().namespaceIndex() != node->nodeId().namespaceIndex()
            && declaration->browseName() != node->browseName() && !isPlaceholderDeclaration(declaration.data())) {
            tracePrintLine(QStringLiteral("Invalid internal reference corrected at %1 (%2). Check content of model.")
                               .arg(node->browseName().name(), node->nodeId().toShortString()),
                           0);
            resolveInstanceDeclarations(node.data());
        }
    }
    repairInstanceDeclarationReferences();
}
