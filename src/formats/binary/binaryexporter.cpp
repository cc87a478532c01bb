#include "formats/binary/binaryexporter.h"

#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/binaryencoder.h"
#include "formats/binary/publishedmodelblock.h"
#include "formats/binary/namespaceaccessnames.h"

#include <QDataStream>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <cstdio>

namespace {

BinaryExporter::BaseModelCheck& baseModelCheck()
{
    static BinaryExporter::BaseModelCheck hook;
    return hook;
}

BinaryExporter::OutputErrorReporter& outputErrorReporter()
{
    static BinaryExporter::OutputErrorReporter hook;
    return hook;
}

QByteArray stringArrayBlock(const QStringList& names)
{
    BinaryEncoder encoder{QList<quint16>()};
    encoder.encodeStringArray(QString(), names);
    return encoder.takeBytes();
}

// Entry i: the file id of process id i (0 when the namespace does not use it).
QList<quint16> indexMap(UserManagerment* names, const QStringList& used)
{
    QList<quint16> map(names->names().size() + 1, 0);
    for (qsizetype p = 0; p < used.size(); ++p) {
        const quint16 id = names->id(used.at(p));
        if (id > 0 && id < map.size())
            map[id] = quint16(p + 1);
    }
    return map;
}

// The ends of a reference. Both stored ends are what the accessors answer
// too, without a guarded copy of each; otherwise the accessors look a
// missing end up, source first.
template<class Reference>
bool referenceEnds(const Reference* reference, RoDidiNode*& source, RoDidiNode*& target)
{
    source = reference->storedSource();
    target = reference->storedTarget();
    if (source && target)
        return true;
    source = reference->source().data();
    target = reference->target().data();
    return source && target;
}

} // namespace

BinaryExporter::BinaryExporter() = default;

BinaryExporter::~BinaryExporter() = default;

void BinaryExporter::setBaseModelCheck(BaseModelCheck check)
{
    baseModelCheck() = std::move(check);
}

void BinaryExporter::setOutputErrorReporter(OutputErrorReporter reporter)
{
    outputErrorReporter() = std::move(reporter);
}

QSaveFile* BinaryExporter::createSaveFile(const QString& fileName)
{
    return new QSaveFile(fileName);
}

void BinaryExporter::reportOutputError(const QString& text)
{
    tracePrintLine(QStringLiteral("Output error: %1").arg(text), 0);
    if (outputErrorReporter())
        outputErrorReporter()(QStringLiteral("Output error"), text);
}

bool BinaryExporter::exportModel(const QString& fileName, const QString& uri)
{
    const int index = namespaceIndex(uri);
    if (index < 0) {
        tracePrintLine(QStringLiteral("Namespace %1 is not in the namespace table; nothing was written.").arg(uri), 0);
        return false;
    }
    if (baseModelCheck() && baseModelCheck()(uri))
        return false;
    const quint16 ns = quint16(index);

    QString name = fileName;
    if (!name.endsWith(QLatin1String(".ua")))
        name.append(QLatin1String(".ua"));

    QStringList uris = collectNamespaceUris(ns);
    QList<QByteArray> parts;
    if (!encodeModel(ns, uris, parts)) {
        reportOutputError(QStringLiteral("Could not write output file %1").arg(name));
        return false;
    }
    return m_syncToDisk ? writeSynced(name, parts) : writeUnsynced(name, parts);
}

bool BinaryExporter::namespaceUrisToWrite(const QString& uri, QStringList& uris)
{
    const int index = namespaceIndex(uri);
    if (index < 0)
        return false;
    uris = collectNamespaceUris(quint16(index));
    // The list grows while the model is encoded: only the encoding knows it.
    QList<QByteArray> parts;
    return encodeModel(quint16(index), uris, parts);
}

bool BinaryExporter::encodeModel(quint16 ns, QStringList& uris, QList<QByteArray>& parts)
{
    // Most models give no node access information: the user and group names
    // are first taken without a walk over the nodes for them, and a pass that
    // meets a node with such information starts again with the names.
    bool accessNamesOfNodes = false;
    buildExtensionBlocks(ns, accessNamesOfNodes);
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);
    const qsizetype room = qsizetype(nodes.size()) * 256 + 4096;

    // The records of the references are written in the walk over the nodes,
    // into parts of their own, while their nodes are in the cache. That gives
    // the bytes of a write field after field unless a namespace is added on
    // the way: then the pass is done again field after field, so that the
    // namespaces are added in the order of the file.
    bool inOneWalk = true;
    // Each pass that meets a namespace missing from the list starts again with
    // the longer list; the list can grow at most to the whole table.
    const int maximumPasses = namespaceCount() + 3;
    for (int pass = 0; pass < maximumPasses; ++pass) {
        QList<quint16> table;
        for (const QString& uri : std::as_const(uris))
            table.append(quint16(namespaceIndex(uri)));
        m_encoder = std::make_unique<BinaryEncoder>(table);
        // Pages are only touched as the file grows into the room.
        m_encoder->reserve(room);
        if (inOneWalk) {
            m_encoder->setWarnsOfAddedNamespaces(false);
            m_referenceEncoder = std::make_unique<BinaryEncoder>(table);
            m_referenceEncoder->setWarnsOfAddedNamespaces(false);
            m_referenceEncoder->reserve(room / 2);
            m_internalEncoder = std::make_unique<BinaryEncoder>(table);
            m_internalEncoder->setWarnsOfAddedNamespaces(false);
            // Their counts, known at the end.
            m_referenceEncoder->encodeUInt32(QStringLiteral("NoOfReferences"), 0);
            m_internalEncoder->encodeUInt32(QStringLiteral("NoOfInternalReferences"), 0);
        }
        m_encoder->writeHeader();
        writeLeadingSections(ns, uris);
        QList<UaReference*> references;
        QList<InternalReference*> internalReferences;
        const bool accessNamesRight = writeNodes(ns, nodes, !accessNamesOfNodes, references, internalReferences);
        if (!accessNamesRight) {
            accessNamesOfNodes = true;
            buildExtensionBlocks(ns, accessNamesOfNodes);
        } else if (inOneWalk) {
            writeModelInformation(*m_internalEncoder, ns);
        } else {
            writeReferences(QStringLiteral("NoOfReferences"), references);
            writeReferences(QStringLiteral("NoOfInternalReferences"), internalReferences);
            writeModelInformation(*m_encoder, ns);
        }

        parts.clear();
        bool good = true;
        QList<quint16> written = table;
        for (std::unique_ptr<BinaryEncoder>* encoder : {&m_encoder, &m_referenceEncoder, &m_internalEncoder}) {
            if (!*encoder)
                continue;
            good = good && (*encoder)->isGood();
            if ((*encoder)->namespaceTable().size() > written.size())
                written = (*encoder)->namespaceTable();
            parts.append((*encoder)->takeBytes());
            encoder->reset();
        }
        if (!good)
            return false;
        if (!accessNamesRight)
            continue;
        if (written.size() > uris.size() && inOneWalk) {
            inOneWalk = false;
            continue;
        }
        if (written.size() > uris.size()) {
            for (qsizetype i = uris.size(); i < written.size(); ++i)
                uris.append(namespaceUri(written.at(i)));
            continue;
        }
        if (inOneWalk) {
            qToBigEndian(quint32(references.size()), parts[1].data());
            qToBigEndian(quint32(internalReferences.size()), parts[2].data());
        }
        return true;
    }
    return false;
}

bool BinaryExporter::writeSynced(const QString& fileName, const QList<QByteArray>& parts)
{
    std::unique_ptr<QSaveFile> file(createSaveFile(fileName));
    // Unbuffered: a write that does not fit on the disk must fail here. The
    // save file's buffer would only meet it at the commit, which does not
    // see a failed flush and would put the short file in place.
    if (!file || !file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reportOutputError(QStringLiteral("Could not open output file %1").arg(fileName));
        return false;
    }
    bool written = true;
    for (const QByteArray& part : parts)
        written = written && file->write(part) == part.size();
    if (!written || !file->commit()) {
        if (file->isOpen())
            file->cancelWriting(); // an uncommitted file never replaces the old one
        reportOutputError(QStringLiteral("Could not write output file %1").arg(fileName));
        return false;
    }
    return true;
}

bool BinaryExporter::writeUnsynced(const QString& fileName, const QList<QByteArray>& parts)
{
    const QFileInfo info(fileName);
    // A name of our own beside the file, so that the rename stays on one
    // file system and never meets another writer's file.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // The name is asked for while the file is open: a file made without one
    // gets it only then.
    const QString temporaryName = file.open() ? file.fileName() : QString();
    if (temporaryName.isEmpty()) {
        reportOutputError(QStringLiteral("Could not open output file %1").arg(fileName));
        return false;
    }
    bool written = true;
    for (const QByteArray& part : parts)
        written = written && file.write(part) == part.size();
    written = written && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(temporaryName).constData(),
                                QFile::encodeName(info.absoluteFilePath()).constData())
                        != 0) {
        reportOutputError(QStringLiteral("Could not write output file %1").arg(fileName));
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

void BinaryExporter::buildExtensionBlocks(quint16 ns, bool accessNamesOfNodes)
{
    m_extensionMask = 0;
    m_extensionBlocks.clear();
    const QStringList users = usersOfNamespace(ns, accessNamesOfNodes);
    const QStringList groups = groupsOfNamespace(ns, accessNamesOfNodes);
    if (!users.isEmpty()) {
        m_extensionBlocks.append(stringArrayBlock(users));
        m_extensionMask |= 1u;
    }
    if (!groups.isEmpty()) {
        m_extensionBlocks.append(stringArrayBlock(groups));
        m_extensionMask |= 2u;
    }
    m_userIndexMap = indexMap(UserManagerment::users(), users);
    m_groupIndexMap = indexMap(UserManagerment::groups(), groups);
    const NodeAccessInfo defaultInfo = defaultNodeAccessInfo(ns);
    if (!defaultInfo.isNull()) {
        m_extensionBlocks.append(defaultInfo.toByteArray(m_userIndexMap, m_groupIndexMap));
        m_extensionMask |= 4u;
    }
    if (hasPublishedModel(ns)) {
        m_extensionBlocks.append(publishedModelBlock(publishedModel(ns)));
        m_extensionMask |= 8u;
    }
}

void BinaryExporter::writeLeadingSections(quint16 ns, const QStringList& namespaceUris)
{
    m_encoder->encodeStringArray(QStringLiteral("NamespaceUris"), namespaceUris);
    m_encoder->encodeXmlElementArray(QStringLiteral("Extensions"), modelExtensions(ns));
    m_encoder->encodeUInt32(QStringLiteral("ExtensionMask"), m_extensionMask);
    for (const QByteArray& block : std::as_const(m_extensionBlocks))
        m_encoder->encodeByteString(QString(), block);
    m_encoder->setUserIndexMap(m_userIndexMap);
    m_encoder->setGroupIndexMap(m_groupIndexMap);
}

QStringList BinaryExporter::collectNamespaceUris(quint16 ns)
{
    QList<quint16> list{0};
    if (ns != 0)
        list.append(ns);
    const qsizetype completeSize = qsizetype(ns) + 1;
    // True when the index was new and the list now holds ns + 1 entries.
    const int tableSize = namespaceCount();
    // An index beyond the table names no namespace; the encoder refuses to
    // write it (the save fails) instead of the list naming nothing.
    auto appendCompletes = [&list, completeSize, tableSize](quint16 index) {
        if (list.contains(index) || int(index) >= tableSize)
            return false;
        list.append(index);
        return list.size() == completeSize;
    };

    const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);
    for (RoDidiNode* node : nodes) {
        // Once the list holds every namespace, nothing can change it.
        if (list.size() >= tableSize)
            break;
        if (appendCompletes(node->browseName().namespaceIndex()))
            break;

        const int nodeClass = node->nodeClass();
        if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType) {
            // Argument values are covered by the encoder's check: values do
            // not hold ExtensionObject elements yet.
            appendCompletes(node->dataType().namespaceIndex());
        } else if (nodeClass == RoDidiNode::DataType) {
            auto* dataType = dynamic_cast<UaDataType*>(node);
            DaAbstractEncoding* definition = dataType ? dataType->definition() : nullptr;
            if (definition && definition->definitionType() != DaAbstractEncoding::Enumeration) {
                for (int i = 0; i < definition->childCount(); ++i) {
                    auto* field = dynamic_cast<DaField*>(definition->child(i));
                    if (field && appendCompletes(field->dataTypeId().namespaceIndex()))
                        break;
                }
            }
        }

        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference)
                continue;
            RoDidiNode* other = nullptr;
            RoDidiNode* source = reference->storedSource();
            RoDidiNode* target = reference->storedTarget();
            if (source && target)
                other = source == node ? target : source;
            else
                other = reference->source().data() == node ? reference->target().data() : reference->source().data();
            const bool otherLoaded = other != nullptr;
            const quint16 otherIndex = otherLoaded ? other->nodeId().namespaceIndex() : 0;
            if (otherLoaded && otherIndex < ns && appendCompletes(otherIndex))
                break;
            if (appendCompletes(reference->referenceTypeId().namespaceIndex()) && otherLoaded && otherIndex <= ns)
                break;
        }
    }

    QStringList uris;
    for (quint16 index : std::as_const(list))
        uris.append(namespaceUri(index));
    return uris;
}

namespace {

// The references of the node that its namespace's file keeps: those to a node
// of this or a lower namespace, and those from a node of a lower one.
template<class Reference>
void selectReferences(RoDidiNode* node, quint16 ns, const QList<QPointer<Reference>>& references,
                      const char* incompleteText, QList<Reference*>& selected)
{
    for (const QPointer<Reference>& reference : references) {
        if (!reference)
            continue;
        RoDidiNode* source = nullptr;
        RoDidiNode* target = nullptr;
        if (!referenceEnds(reference.data(), source, target)) {
            tracePrintLine(QString::fromLatin1(incompleteText)
                               .arg(reference->sourceId().toShortString(), reference->targetId().toShortString()),
                           1);
            continue;
        }
        if ((source == node && target->nodeId().namespaceIndex() <= ns)
            || (target == node && source->nodeId().namespaceIndex() < ns)) {
            selected.append(reference.data());
        }
    }
}

} // namespace

bool BinaryExporter::writeNodes(quint16 ns, const QList<RoDidiNode*>& nodes, bool withoutAccessInformation,
                                QList<UaReference*>& references, QList<InternalReference*>& internalReferences)
{
    m_encoder->encodeInt32(QStringLiteral("NoOfNodes"), qint32(nodes.size()));
    for (RoDidiNode* node : nodes) {
        if (withoutAccessInformation && !node->nodeAccessInfo().isNull())
            return false;
        m_encoder->encodeEncodeable(QStringLiteral("Node"), node);
        const qsizetype firstReference = references.size();
        const qsizetype firstInternal = internalReferences.size();
        selectReferences(node, ns, node->references(), "Reference not complete (from %1 to %2). Skipped.",
                         references);
        selectReferences(node, ns, node->internalReferences(),
                         "Internal Reference not complete (from %1 to %2). Skipped.", internalReferences);
        if (m_referenceEncoder) {
            for (qsizetype k = firstReference; k < references.size(); ++k)
                m_referenceEncoder->encodeEncodeable(QStringLiteral("Reference"), references.at(k));
            for (qsizetype k = firstInternal; k < internalReferences.size(); ++k)
                m_internalEncoder->encodeEncodeable(QStringLiteral("Reference"), internalReferences.at(k));
        }
    }
    return true;
}

template<class Reference>
void BinaryExporter::writeReferences(const QString& countName, const QList<Reference*>& references)
{
    m_encoder->encodeUInt32(countName, quint32(references.size()));
    for (Reference* reference : references)
        m_encoder->encodeEncodeable(QStringLiteral("Reference"), reference);
}

void BinaryExporter::writeModelInformation(BinaryEncoder& encoder, quint16 ns)
{
    ModelInformation information = modelInformation(ns);
    information.setModelerVersionCurrent(modelerVersion());
    encoder.encodeEncodeable(QStringLiteral("ModelInformation"), &information);
}
