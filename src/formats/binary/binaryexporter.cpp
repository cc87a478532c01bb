#include "formats/binary/binaryexporter.h"

#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/binaryencoder.h"
#include "formats/binary/namespaceaccessnames.h"

#include <QDataStream>
#include <QSaveFile>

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
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, QList<quint16>());
    encoder.encodeStringArray(QString(), names);
    return bytes;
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

} // namespace

BinaryExporter::BinaryExporter() = default;

BinaryExporter::~BinaryExporter()
{
    closeFile();
}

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

    QStringList uris = collectNamespaceUris(ns);
    QString name = fileName;
    if (!name.endsWith(QLatin1String(".ua")))
        name.append(QLatin1String(".ua"));

    buildExtensionBlocks(ns);
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);

    // Each pass that meets a namespace missing from the list starts again with
    // the longer list; the list can grow at most to the whole table.
    const int maximumPasses = namespaceCount() + 1;
    for (int pass = 0; pass < maximumPasses; ++pass) {
        if (!openFile(name, uris)) {
            closeFile();
            reportOutputError(QStringLiteral("Could not open output file %1").arg(name));
            return false;
        }
        writeLeadingSections(ns, uris);
        writeNodes(nodes);
        writeReferences(ns, nodes);
        writeInternalReferences(ns, nodes);
        writeModelInformation(ns);

        if (m_stream->status() != QDataStream::Ok) {
            closeFile();
            reportOutputError(QStringLiteral("Could not write output file %1").arg(name));
            return false;
        }
        const QList<quint16> table = m_encoder->namespaceTable();
        if (table.size() > uris.size()) {
            for (qsizetype i = uris.size(); i < table.size(); ++i)
                uris.append(namespaceUri(table.at(i)));
            closeFile();
            continue;
        }
        const bool committed = m_file->commit();
        closeFile();
        if (!committed) {
            reportOutputError(QStringLiteral("Could not write output file %1").arg(name));
            return false;
        }
        return true;
    }
    closeFile();
    reportOutputError(QStringLiteral("Could not write output file %1").arg(name));
    return false;
}

bool BinaryExporter::openFile(const QString& fileName, const QStringList& namespaceUris)
{
    closeFile();
    QList<quint16> table;
    for (const QString& uri : namespaceUris)
        table.append(quint16(namespaceIndex(uri)));
    m_file.reset(createSaveFile(fileName));
    if (!m_file || !m_file->open(QIODevice::WriteOnly))
        return false;
    m_stream = std::make_unique<QDataStream>(m_file.get());
    m_encoder = std::make_unique<BinaryEncoder>(m_stream.get(), table);
    m_encoder->writeHeader();
    return true;
}

void BinaryExporter::closeFile()
{
    m_encoder.reset();
    if (m_file && m_file->isOpen())
        m_file->cancelWriting(); // an uncommitted file never replaces the old one
    m_file.reset();
    m_stream.reset();
}

void BinaryExporter::buildExtensionBlocks(quint16 ns)
{
    m_extensionMask = 0;
    m_extensionBlocks.clear();
    const QStringList users = usersOfNamespace(ns);
    const QStringList groups = groupsOfNamespace(ns);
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
            QPointer<RoDidiNode> other = reference->source().data() == node ? reference->target()
                                                                            : reference->source();
            const bool otherLoaded = !other.isNull();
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

void BinaryExporter::writeNodes(const QList<RoDidiNode*>& nodes)
{
    m_encoder->encodeInt32(QStringLiteral("NoOfNodes"), qint32(nodes.size()));
    for (RoDidiNode* node : nodes)
        m_encoder->encodeEncodeable(QStringLiteral("Node"), node);
}

void BinaryExporter::writeReferences(quint16 ns, const QList<RoDidiNode*>& nodes)
{
    QList<UaReference*> selected;
    for (RoDidiNode* node : nodes) {
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference)
                continue;
            const QPointer<RoDidiNode> source = reference->source();
            const QPointer<RoDidiNode> target = reference->target();
            if (!source || !target) {
                tracePrintLine(QStringLiteral("Reference not complete (from %1 to %2). Skipped.")
                                   .arg(reference->sourceId().toShortString(), reference->targetId().toShortString()),
                               1);
                continue;
            }
            if ((source.data() == node && target->nodeId().namespaceIndex() <= ns)
                || (target.data() == node && source->nodeId().namespaceIndex() < ns)) {
                selected.append(reference.data());
            }
        }
    }
    m_encoder->encodeUInt32(QStringLiteral("NoOfReferences"), quint32(selected.size()));
    for (UaReference* reference : std::as_const(selected))
        m_encoder->encodeEncodeable(QStringLiteral("Reference"), reference);
}

void BinaryExporter::writeInternalReferences(quint16 ns, const QList<RoDidiNode*>& nodes)
{
    QList<InternalReference*> selected;
    for (RoDidiNode* node : nodes) {
        const QList<QPointer<InternalReference>> references = node->internalReferences();
        for (const QPointer<InternalReference>& reference : references) {
            if (!reference)
                continue;
            const QPointer<RoDidiNode> source = reference->source();
            const QPointer<RoDidiNode> target = reference->target();
            if (!source || !target) {
                tracePrintLine(QStringLiteral("Internal Reference not complete (from %1 to %2). Skipped.")
                                   .arg(reference->sourceId().toShortString(), reference->targetId().toShortString()),
                               1);
                continue;
            }
            if ((source.data() == node && target->nodeId().namespaceIndex() <= ns)
                || (target.data() == node && source->nodeId().namespaceIndex() < ns)) {
                selected.append(reference.data());
            }
        }
    }
    m_encoder->encodeUInt32(QStringLiteral("NoOfInternalReferences"), quint32(selected.size()));
    for (InternalReference* reference : std::as_const(selected))
        m_encoder->encodeEncodeable(QStringLiteral("Reference"), reference);
}

void BinaryExporter::writeModelInformation(quint16 ns)
{
    ModelInformation information = modelInformation(ns);
    information.setModelerVersionCurrent(modelerVersion());
    m_encoder->encodeEncodeable(QStringLiteral("ModelInformation"), &information);
}
