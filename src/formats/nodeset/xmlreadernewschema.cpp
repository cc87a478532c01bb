/*
 * Turns the recorded parse events of a UANodeSet document into nodes, references, definitions and
 * values. import gets the events from documentBytes, then a Parse object walks them once: header
 * sections fill lists, prepare enters the namespaces before the first node, and readNode creates
 * nodes and queues what depends on other nodes. After the walk the queues are worked off:
 * references, then definitions, then values that depend on loaded types. If the walk fails,
 * rollback returns to the counts taken before it. On success import writes the model records and
 * postProcess runs the repairs.
 */
#include "formats/nodeset/xmlreadernewschema.h"

#include "core/model/datatypehelpers.h"
#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/daunionfield.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documentation/nodedocumentation.h"
#include "formats/nodeset/nodesetevents.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/nodesettexts.h"
#include "formats/nodeset/nodesetvaluereader.h"
#include "formats/nodeset/xmlmodelinput.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

Q_LOGGING_CATEGORY(lcNodeSetReader, "quorvelle.nodesetreader", QtInfoMsg)

namespace {

const QString& uaNamespace()
{
    // Built on the first call and kept, since parse compares it with the namespace of the elements
    // below the root.
    static const QString uri = NodeSetNames::uaNodeSetNamespace();
    return uri;
}

const QString& vendorNamespace()
{
    static const QString uri = NodeSetNames::vendorNamespace();
    return uri;
}

// A null view stands for an absent attribute and gives the fallback. Text that is present counts
// as true only for "true" or "1" after trimming, so " 1 " is true while "TRUE" is false, whatever
// the fallback is.
bool boolAttribute(const NodeSetAttributes& attributes, QLatin1String name, bool fallback)
{
    const QStringView text = attributes.value(name);
    if (text.isNull())
        return fallback;
    const QStringView t = text.trimmed();
    return t == QLatin1String("true") || t == QLatin1String("1");
}

// The attribute names every node element may carry that the model keeps
// (or that the reader compares), by node class below.
bool isKnownAttribute(QStringView name, int nodeClass)
{
    // These names apply to any node class, so they are tested before the switch. An attribute that
    // readNode starts to read must also be named in this function, or it is counted as not held
    // although the node keeps it.
    if (name == QLatin1String("NodeId") || name == QLatin1String("BrowseName") || name == QLatin1String("SymbolicName")
        || name == QLatin1String("WriteMask") || name == QLatin1String("UserWriteMask")
        || name == QLatin1String("ParentNodeId") || name == QLatin1String("IsAbstract"))
        return true;
    switch (nodeClass) {
    case RoDidiNode::Object:
        return name == QLatin1String("EventNotifier");
    case RoDidiNode::Variable:
        return name == QLatin1String("DataType") || name == QLatin1String("ValueRank")
            || name == QLatin1String("ArrayDimensions") || name == QLatin1String("AccessLevel")
            || name == QLatin1String("MinimumSamplingInterval") || name == QLatin1String("Historizing");
    case RoDidiNode::Method:
        return name == QLatin1String("Executable") || name == QLatin1String("UserExecutable")
            || name == QLatin1String("MethodDeclarationId");
    case RoDidiNode::VariableType:
        return name == QLatin1String("DataType") || name == QLatin1String("ValueRank")
            || name == QLatin1String("ArrayDimensions");
    case RoDidiNode::ReferenceType:
        return name == QLatin1String("Symmetric");
    case RoDidiNode::View:
        return name == QLatin1String("ContainsNoLoops") || name == QLatin1String("EventNotifier");
    default:
        return false;
    }
}

// Empty text is valid and gives an empty list: "3, 0" gives [3, 0], while "3,,4" sets ok to false
// and gives an empty list, not the part read so far.
QList<quint32> parseDimensions(QStringView text, bool& ok)
{
    ok = true;
    QList<quint32> result;
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return result;
    for (QStringView part : t.split(QLatin1Char(','))) {
        bool partOk = false;
        const uint number = part.trimmed().toUInt(&partOk);
        if (!partOk) {
            ok = false;
            return {};
        }
        result.append(number);
    }
    return result;
}

// Tells a NodeId text from an alias name by its start: "i=85" and "ns=2;s=A" pass, "Int32" does
// not. "nsu=" passes too, although Parse::nodeId has no branch for it, so such a text is refused
// as an invalid NodeId and not as an unknown alias.
bool looksLikeNodeIdText(const QString& text)
{
    return text.startsWith(QLatin1String("ns=")) || text.startsWith(QLatin1String("nsu="))
        || (text.size() >= 2 && text.at(1) == QLatin1Char('=') && QStringLiteral("isgb").contains(text.at(0)));
}

// Finds out by trial: one extension object is put into a value, and the answer is whether one
// comes out again. The result is kept for the life of the process.
bool valuesHoldExtensionObjects()
{
    static const bool holds = extensionObjectsOf(extensionObjectArrayValue({UaExtensionObject()})).size() == 1;
    return holds;
}

// Identifies a reference by its ends and type, without the direction in which a node listed it.
// Both listings of one reference therefore give equal keys.
struct ReferenceKey
{
    UaNodeId source;
    UaNodeId target;
    UaNodeId type;
    bool operator==(const ReferenceKey& other) const
    {
        return source == other.source && target == other.target && type == other.type;
    }
};

// Must use the same members as operator==, since QHash and QSet need equal keys to have equal
// hashes.
size_t qHash(const ReferenceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.target, key.type);
}

} // namespace

// The state of one walk over a document: the header lists, the queues that wait until the nodes
// exist, and what rollback needs to undo the walk. readHeader uses one too, but only for its
// header lists.
struct XmlReaderNewSchema::Parse
{
    struct PendingReference
    {
        // A plain pointer, so the node has to live until attachReferences has worked off the
        // queue.
        RoDidiNode* node;
        UaNodeId typeId;
        UaNodeId otherId;
        bool forward;
    };
    // The initial values are those of a Field that leaves the attributes out, such as BaseDataType
    // and rank -1. hasValue is kept beside value because a written 0 marks an enumeration entry
    // just as a written 5 does.
    struct PendingField
    {
        QString name;
        UaNodeId dataType{StandardNodeIds::BaseDataType, 0};
        int valueRank = -1;
        QString symbolicName;
        bool optional = false;
        UaLocalizedText description;
        QList<quint32> arrayDimensions;
        quint32 maxStringLength = 0;
        bool hasValue = false;
        qint32 value = 0;
    };
    // Waits for buildDefinitions, since the kind of the data type depends on its supertype and
    // that link comes with the references. The QPointer turns null if the node is deleted in
    // between.
    struct PendingDefinition
    {
        QPointer<RoDidiNode> node;
        UaQualifiedName name;
        QString symbolicName;
        bool isUnion = false;
        bool isOptionSet = false;
        QList<PendingField> fields;
    };

    // Not owned. The NodeId and name parsers look up its namespaceIndexTable, so prepare has to
    // fill that table before they are used.
    XmlReaderNewSchema* reader = nullptr;
    NodeSetStream xml;
    QString fileName;
    QString error;

    // The position in this list matters: it becomes the namespace index that the NodeIds of the
    // file are written with.
    QStringList uris;
    QStringList modelUris;
    QStringList requiredUris;
    QList<PublishedModel> publishedModels;
    // Kept as text in file order, because the index table that nodeId needs does not exist until
    // prepare has run.
    QList<QPair<QString, QString>> aliasTexts;
    QHash<QString, UaNodeId> aliases;
    // Alias name -> its NodeId as the file writes it.
    QHash<QString, QString> aliasFileTexts;
    // DataTypes of namespace 0 by BrowseName, filled when the first undefined alias is met. A null
    // id marks a name that more than one type has.
    QHash<QString, UaNodeId> baseDataTypes;
    bool baseDataTypesListed = false;
    bool prepared = false;

    // Creates the DOM nodes for values and kept extensions, and also the text nodes that
    // resolveArgumentAliases puts into them.
    QDomDocument fragments = keptFragmentsDocument();
    QList<PendingReference> references;
    QList<QPair<QPointer<RoDidiNode>, UaNodeId>> parents;
    QList<QPair<QPointer<RoDidiNode>, UaNodeId>> declarations;
    QList<PendingDefinition> definitions;
    QList<QPointer<RoDidiNode>> nodes;
    // What the document holds and the model does not, under a text that names it, with the number
    // of times it was met. import copies it to m_unheld.
    QHash<QString, int> unheld;

    QList<QDomNode> modelExtensions;
    NodeAccessInfo defaultAccess;
    bool hasDefaultAccess = false;
    bool hasModelInfo = false;
    QString tool;
    QString hash;

    // What the import changed before it could fail.
    int namespaceCount = 0;
    int userCount = 0;
    int groupCount = 0;
    QStringList dictionaryNamespaces;
    QList<QPointer<UaReference>> createdReferences;
    QList<QPointer<InternalReference>> createdInternals;

    // Keeps the first message, so a later error that follows from it cannot hide the cause. It
    // returns false on any call, which lets a caller write "return fail(...)".
    bool fail(const QString& text)
    {
        if (error.isEmpty())
            error = text;
        return false;
    }
    bool failed() const { return !error.isEmpty(); }

    // --- text forms ----------------------------------------------------------
    bool mapIndex(quint32 fileIndex, quint16& ns, const QString& text)
    {
        // A table of three entries takes file indexes 0 to 2; index 3 fails. text is passed along
        // for the message alone.
        if (fileIndex >= quint32(reader->namespaceIndexTable.size()))
            return fail(QStringLiteral("Namespace index %1 of %2 is not listed in NamespaceUris of %3.")
                            .arg(fileIndex)
                            .arg(text, fileName));
        ns = reader->namespaceIndexTable.at(int(fileIndex));
        return true;
    }

    bool nodeId(QStringView text, UaNodeId& id)
    {
        // Splits off an optional "ns=" prefix and then expects one letter, "=" and the identifier.
        // "ns=2;i=5" gives file index 2, which mapIndex turns into the process index, and number
        // 5. Without a prefix the file index is 0.
        QStringView t = text.trimmed();
        quint32 fileNs = 0;
        if (t.startsWith(QLatin1String("ns="))) {
            const qsizetype semicolon = t.indexOf(QLatin1Char(';'));
            bool ok = false;
            // The semicolon must stand after position 3, so that there is at least one character
            // for the number. In "ns=;i=5" it stands at 3, ok stays false and the text is refused,
            // as it is when the semicolon is missing.
            fileNs = semicolon > 3 ? t.mid(3, semicolon - 3).toUInt(&ok) : 0;
            if (!ok)
                return fail(QStringLiteral("Invalid NodeId %1 in %2.").arg(text.toString(), fileName));
            t = t.mid(semicolon + 1);
        }
        if (t.size() < 2 || t.at(1) != QLatin1Char('='))
            return fail(QStringLiteral("Invalid NodeId %1 in %2.").arg(text.toString(), fileName));
        quint16 ns = 0;
        if (!mapIndex(fileNs, ns, text.toString()))
            return false;
        const QStringView rest = t.mid(2);
        switch (t.at(0).unicode()) {
        case 'i': {
            bool ok = false;
            const uint number = rest.toUInt(&ok);
            if (!ok)
                break;
            id = UaNodeId(quint32(number), ns);
            return true;
        }
        case 's':
            id = UaNodeId(rest.toString(), ns);
            return true;
        case 'g': {
            const QUuid guid = QUuid::fromString(rest);
            // QUuid::fromString answers a null GUID for unreadable text as well, so a null result
            // is accepted only if the text spells that GUID out.
            if (guid.isNull() && rest != QLatin1String("00000000-0000-0000-0000-000000000000"))
                break;
            id = UaNodeId(guid, ns);
            return true;
        }
        case 'b':
            id = UaNodeId(QByteArray::fromBase64(rest.toLatin1()), ns);
            return true;
        default:
            break;
        }
        return fail(QStringLiteral("Invalid NodeId %1 in %2.").arg(text.toString(), fileName));
    }

    // The DataType of namespace 0 with the BrowseName, when exactly one has it.
    UaNodeId baseDataTypeNamed(const QString& name)
    {
        // The flag is set before the walk and not derived from the hash, so that a walk that finds
        // nothing is not repeated. The loop relies on the registry being ordered by namespace: it
        // starts at the lowest id of namespace 0 and ends at the first key of another one.
        if (!baseDataTypesListed) {
            baseDataTypesListed = true;
            const NodeRegistry& registry = nodeRegistry();
            for (auto it = registry.lowerBound(UaNodeId(0u, 0));
                 it != registry.constEnd() && it.key().namespaceIndex() == 0; ++it) {
                const RoDidiNode* node = it.value();
                if (!node || node->nodeClass() != RoDidiNode::DataType)
                    continue;
                const QString browseName = node->browseName().name();
                // A name that two types share names neither.
                baseDataTypes.insert(browseName, baseDataTypes.contains(browseName) ? UaNodeId() : it.key());
            }
        }
        // A name that is not listed gives a default id, which is null like the mark for an
        // ambiguous name, so the caller needs one test for both.
        return baseDataTypes.value(name);
    }

    // An alias name, or a NodeId text. Published files name DataTypes of the
    // base model by aliases they forgot to define; such a name is read as
    // the base model's DataType of that BrowseName.
    bool typeId(QStringView text, UaNodeId& id, bool dataType = false)
    {
        // The aliases of the file come first, then the NodeId form, then the DataTypes of the base
        // model. The last step is taken only when the caller asks for a data type, so an undefined
        // alias of a reference type is an error.
        const QString key = text.trimmed().toString();
        const auto found = aliases.constFind(key);
        if (found != aliases.constEnd()) {
            id = found.value();
            return true;
        }
        if (looksLikeNodeIdText(key))
            return nodeId(text, id);
        const UaNodeId base = dataType ? baseDataTypeNamed(key) : UaNodeId();
        if (base.isNull())
            return fail(QStringLiteral("Unknown alias %1 in %2.").arg(key, fileName));
        tracePrintLine(QStringLiteral("Alias %1 is not defined in %2; it is read as the DataType %1 (%3) of the base "
                                      "model.")
                           .arg(key, fileName, base.toString()),
                       1);
        // Kept as an alias from here on, so the line above is traced once per name. aliasFileTexts
        // does not get it, since the file has no text for it.
        aliases.insert(key, base);
        id = base;
        return true;
    }

    bool qualifiedName(QStringView text, UaQualifiedName& name)
    {
        quint32 fileNs = 0;
        QStringView rest = text;
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        // A prefix counts as a namespace index only if it is a number: "2:Motor" gives index 2 and
        // "Motor", while "Pump:Motor" stays whole in namespace 0. A colon in first place is part
        // of the name too.
        if (colon > 0) {
            bool ok = false;
            const uint number = text.left(colon).toUInt(&ok);
            if (ok) {
                fileNs = number;
                rest = text.mid(colon + 1);
            }
        }
        quint16 ns = 0;
        if (!mapIndex(fileNs, ns, text.toString()))
            return false;
        name = UaQualifiedName(rest.toString(), ns);
        return true;
    }

    UaLocalizedText localizedText()
    {
        // Read before the text, because readElementText moves the stream on and the attributes
        // belong to the current start element.
        const QString locale = xml.attributes().value(QLatin1String("Locale")).toString();
        const QString text = xml.readElementText(NodeSetStream::IncludeChildElements);
        return UaLocalizedText(text, locale);
    }

    void countUnheld(const QString& name) { ++unheld[name]; }

    // The current element as a DOM subtree of the fragment document.
    QDomElement domSubtree()
    {
        // Expects the stream on a start element and leaves it on the matching end element, so the
        // caller can go on with the next sibling. The attributes are taken first, as the loop
        // below moves the stream.
        QDomElement element = fragments.createElementNS(xml.namespaceUri().toString(), xml.qualifiedName().toString());
        const NodeSetAttributes attributes = xml.attributes();
        for (const auto attribute : attributes) {
            // An attribute with a namespace needs the NS form, or the DOM would lose the URI and
            // keep only the prefix.
            if (attribute.namespaceUri().isEmpty())
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            else
                element.setAttributeNS(attribute.namespaceUri().toString(), attribute.qualifiedName().toString(),
                                       attribute.value().toString());
        }
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case NodeSetStream::StartElement:
                // The nested call consumes the child up to its end tag. An end element seen by
                // this loop therefore closes this element and not a child.
                element.appendChild(domSubtree());
                break;
            case NodeSetStream::Characters:
                // As the DOM parser does: text made of white space only is
                // layout, not content.
                if (!xml.isWhitespace())
                    element.appendChild(fragments.createTextNode(xml.text().toString()));
                break;
            case NodeSetStream::EndElement:
                return element;
            default:
                break;
            }
        }
        return element;
    }

    // --- access information ----------------------------------------------------
    NodeAccessInfo accessInfo()
    {
        // Reads the current element to its end, for a node as well as for the default of a model.
        // Users and groups are collected in lists first and set once at the end.
        NodeAccessInfo info;
        const NodeSetAttributes attributes = xml.attributes();
        info.setSigningRequired(boolAttribute(attributes, QLatin1String("SigningRequired"), false));
        info.setEncryptionRequired(boolAttribute(attributes, QLatin1String("EncryptionRequired"), false));
        QList<AssignedPermissions> users;
        QList<AssignedPermissions> groups;
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("User") || name == QLatin1String("Group")) {
                // The ID comes from the start element and must be taken before readElementText
                // leaves it.
                const QString id = xml.attributes().value(QLatin1String("ID")).toString();
                const quint32 mask = permissionsFromText(xml.readElementText());
                UserManagerment* manager = name == QLatin1String("User") ? UserManagerment::users()
                                                                         : UserManagerment::groups();
                // An entry without an ID gets number 0 and adds no name. Names added here stay in
                // the manager, which is why rollback removes those beyond the counts taken at the
                // start.
                const quint16 number = id.isEmpty() ? quint16(0) : manager->add(id);
                (manager == UserManagerment::users() ? users : groups).append(AssignedPermissions(mask, number));
            } else if (name == QLatin1String("Other")) {
                info.setOtherPermissions(Permissions(permissionsFromText(xml.readElementText())));
            } else {
                xml.skipCurrentElement();
            }
        }
        info.setUserPermissions(users);
        info.setGroupPermissions(groups);
        return info;
    }

    // --- document sections -----------------------------------------------------
    void readUris()
    {
        while (xml.readNextStartElement()) {
            // Uris keep their order and duplicates are not dropped, as leaving one out would shift
            // the index of those after it.
            if (xml.name() == QLatin1String("Uri"))
                uris.append(decodedNamespaceUri(xml.readElementText().trimmed()));
            else
                xml.skipCurrentElement();
        }
    }

    // The attributes of the current Model or RequiredModel element.
    ModelTableEntry modelTableEntry()
    {
        const NodeSetAttributes attributes = xml.attributes();
        ModelTableEntry entry;
        entry.modelUri = attributes.value(QLatin1String("ModelUri")).toString();
        entry.version = attributes.value(QLatin1String("Version")).toString();
        entry.modelVersion = attributes.value(QLatin1String("ModelVersion")).toString();
        entry.xmlSchemaUri = attributes.value(QLatin1String("XmlSchemaUri")).toString();
        // When the attribute is missing or blank, the date of the entry stays as ModelTableEntry
        // initialises it.
        const QStringView date = attributes.value(QLatin1String("PublicationDate")).trimmed();
        if (!date.isEmpty())
            entry.publicationDate = QDateTime::fromString(date.toString(), Qt::ISODateWithMs);
        return entry;
    }

    void readModels()
    {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Model")) {
                xml.skipCurrentElement();
                continue;
            }
            PublishedModel published;
            published.model = modelTableEntry();
            // Kept in file order: namespaceUri answers with the first model, and the extensions of
            // the model section go to the last.
            modelUris.append(published.model.modelUri);
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("RequiredModel")) {
                    published.requiredModels.append(modelTableEntry());
                    const QString uri = published.requiredModels.last().modelUri;
                    // Two models of the file may require the same one; it is listed once here,
                    // while each PublishedModel keeps its full list.
                    if (!requiredUris.contains(uri))
                        requiredUris.append(uri);
                }
                // Runs for a RequiredModel too: its attributes are read by now, and the skip moves
                // past its end tag so that the loop meets the next sibling.
                xml.skipCurrentElement();
            }
            publishedModels.append(published);
        }
    }

    void readAliases()
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Alias")) {
                // Taken into a variable before readElementText is called, since the attribute is
                // gone once the stream has moved to the text.
                const QString alias = xml.attributes().value(QLatin1String("Alias")).toString();
                aliasTexts.append({alias, xml.readElementText().trimmed()});
            } else {
                xml.skipCurrentElement();
            }
        }
    }

    // Runs once the header sections are read, before the first node: checks
    // the required models and enters the namespaces.
    bool prepare()
    {
        // readNode, the Extensions branch and the end of parse all call this, and the work is done
        // on the first call. Later calls only repeat the outcome, so a failed preparation keeps
        // stopping the callers.
        if (prepared)
            return !failed();
        prepared = true;
        for (const QString& uri : std::as_const(requiredUris)) {
            // A model that the same file brings along is no outside requirement.
            if (modelUris.contains(uri))
                continue;
            const int index = namespaceIndex(uri);
            bool loaded = false;
            if (index >= 0) {
                const NodeRegistry& registry = nodeRegistry();
                // A URI in the namespace table does not prove that the model is loaded. The first
                // key at or after numeric id 0 of that index must belong to the namespace, which
                // means that it has at least one node.
                const auto it = registry.lowerBound(UaNodeId(0u, quint16(index)));
                loaded = it != registry.constEnd() && it.key().namespaceIndex() == quint16(index);
            }
            if (!loaded)
                return fail(QStringLiteral("Model %1 requires the model %2, which is not loaded. Load it first.")
                                .arg(fileName, uri));
        }
        if (!namespacesFit())
            return false;
        // From here on nodeId can map file indexes, so the aliases must come after this call. A
        // failure in the alias loop leaves namespaces entered, and rollback takes them out again.
        reader->readNamespaceIndexTable(uris);
        for (const auto& alias : std::as_const(aliasTexts)) {
            UaNodeId id;
            if (!nodeId(alias.second, id))
                return false;
            // If a file defines an alias twice, the first definition holds. Both hashes are filled
            // together and so stay in step for the aliases of the file.
            if (!aliases.contains(alias.first)) {
                aliases.insert(alias.first, id);
                aliasFileTexts.insert(alias.first, alias.second);
            }
        }
        return true;
    }

    // A namespace index has 16 bits: a file that numbers more namespaces, or
    // whose namespaces the table cannot take beside those it holds, is
    // refused before any of them is entered.
    bool namespacesFit()
    {
        const QString base =
            ::namespaceCount() > 0 ? ::namespaceUri(0) : QStringLiteral("http://opcfoundation.org/UA/");
        // File position 0 is the base namespace, listed or not.
        const qsizetype positions = uris.size() + (!uris.isEmpty() && uris.first() == base ? 0 : 1);
        // Lists [base, A] and [A] both need two positions, because position 0 is put in front when
        // the base URI is not the first one.
        if (positions > maxNamespaceCount)
            return fail(QStringLiteral("Model %1 lists %2 namespaces; a namespace index can address %3 at most.")
                            .arg(fileName)
                            .arg(positions)
                            .arg(maxNamespaceCount));
        // A set, since a URI listed twice takes one place in the table. With an empty table the
        // base namespace counts as well, because readNamespaceIndexTable enters it first.
        QSet<QString> added;
        if (::namespaceCount() == 0)
            added.insert(base);
        for (const QString& uri : std::as_const(uris)) {
            if (::namespaceIndex(uri) < 0)
                added.insert(uri);
        }
        if (::namespaceCount() + added.size() > maxNamespaceCount)
            return fail(QStringLiteral("Model %1 adds %2 namespaces to the %3 loaded; a namespace index can address "
                                       "%4 at most.")
                            .arg(fileName)
                            .arg(added.size())
                            .arg(::namespaceCount())
                            .arg(maxNamespaceCount));
        return true;
    }

    void readModelExtensions()
    {
        // Content known in the vendor namespace goes into members of its own; whatever else stands
        // inside an Extension, vendor elements included, is kept as DOM.
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Extension")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                const QStringView name = xml.name();
                const bool vendor = xml.namespaceUri() == vendorNamespace();
                if (vendor && name == QLatin1String("ModelInfo")) {
                    hasModelInfo = true;
                    tool = xml.attributes().value(QLatin1String("Tool")).toString();
                    hash = xml.attributes().value(QLatin1String("Hash")).toString();
                    xml.skipCurrentElement();
                } else if (vendor && (name == QLatin1String("Users") || name == QLatin1String("Groups"))) {
                    UserManagerment* manager =
                        name == QLatin1String("Users") ? UserManagerment::users() : UserManagerment::groups();
                    // The names are added in the order of the section, before the nodes that
                    // follow it refer to users or groups by name.
                    while (xml.readNextStartElement()) {
                        const QString entry = xml.readElementText().trimmed();
                        if (!entry.isEmpty())
                            manager->add(entry);
                    }
                } else if (vendor && name == QLatin1String("DefaultNodeAccessInfo")) {
                    defaultAccess = accessInfo();
                    // Kept apart from the value, so that import can tell an absent default from
                    // one with nothing set and leave the record of the namespace alone.
                    hasDefaultAccess = true;
                } else {
                    modelExtensions.append(domSubtree());
                }
            }
        }
    }

    void readReferences(RoDidiNode* node)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Reference")) {
                xml.skipCurrentElement();
                continue;
            }
            // The attributes are read before the text of the element, which holds the other end.
            // IsForward counts as true when it is missing.
            const NodeSetAttributes attributes = xml.attributes();
            PendingReference reference{node, UaNodeId(), UaNodeId(),
                                       boolAttribute(attributes, QLatin1String("IsForward"), true)};
            // The type may be an alias or a NodeId; the other end goes straight to nodeId and
            // cannot be an alias. After a failure the stream stays inside the section, which is
            // harmless because the loops of readNode and parse stop once failed() is true.
            if (!typeId(attributes.value(QLatin1String("ReferenceType")), reference.typeId))
                return;
            if (!nodeId(xml.readElementText(), reference.otherId))
                return;
            // Only queued, since the other end may stand further down in the file.
            references.append(reference);
        }
    }

    void readNodeExtensions(RoDidiNode* node)
    {
        QList<QDomNode> extensions;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Extension")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.namespaceUri() == vendorNamespace() && xml.name() == QLatin1String("NodeAccessInfo"))
                    node->setNodeAccessInfo(accessInfo());
                else
                    extensions.append(domSubtree());
            }
        }
        // The node is left untouched when its section held nothing but access information.
        if (!extensions.isEmpty())
            node->setExtensions(extensions);
    }

    void readDefinition(RoDidiNode* node)
    {
        // Reads the definition into a record and builds no object yet, as the form is chosen in
        // buildDefinitions. On a failure the record is dropped with the return.
        PendingDefinition definition;
        definition.node = node;
        const NodeSetAttributes attributes = xml.attributes();
        if (!qualifiedName(attributes.value(QLatin1String("Name")), definition.name))
            return;
        definition.symbolicName = attributes.value(QLatin1String("SymbolicName")).toString();
        definition.isUnion = boolAttribute(attributes, QLatin1String("IsUnion"), false);
        definition.isOptionSet = boolAttribute(attributes, QLatin1String("IsOptionSet"), false);
        // Attributes that the record has no place for are counted by name, for example as
        // "Definition@BaseType".
        for (const auto attribute : attributes) {
            const QStringView name = attribute.name();
            if (name != QLatin1String("Name") && name != QLatin1String("SymbolicName") && name != QLatin1String("IsUnion")
                && name != QLatin1String("IsOptionSet"))
                countUnheld(QStringLiteral("Definition@") + name.toString());
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Field")) {
                xml.skipCurrentElement();
                continue;
            }
            PendingField field;
            const NodeSetAttributes fieldAttributes = xml.attributes();
            for (const auto attribute : fieldAttributes) {
                const QStringView name = attribute.name();
                const QStringView value = attribute.value();
                if (name == QLatin1String("Name")) {
                    field.name = value.toString();
                } else if (name == QLatin1String("DataType")) {
                    // Asks for a data type, so a base model name without an alias definition is
                    // accepted here with a traced line.
                    if (!typeId(value, field.dataType, true))
                        return;
                } else if (name == QLatin1String("ValueRank")) {
                    field.valueRank = value.trimmed().toInt();
                } else if (name == QLatin1String("SymbolicName")) {
                    field.symbolicName = value.toString();
                } else if (name == QLatin1String("IsOptional")) {
                    field.optional = boolAttribute(fieldAttributes, QLatin1String("IsOptional"), false);
                } else if (name == QLatin1String("ArrayDimensions")) {
                    bool ok = false;
                    field.arrayDimensions = parseDimensions(value, ok);
                } else if (name == QLatin1String("MaxStringLength")) {
                    field.maxStringLength = value.trimmed().toUInt();
                } else if (name == QLatin1String("Value")) {
                    // Set whatever the number is, because the presence of a Value can decide in
                    // buildDefinitions that the type is an enumeration.
                    field.hasValue = true;
                    field.value = value.trimmed().toInt();
                } else {
                    countUnheld(QStringLiteral("Field@") + name.toString());
                }
            }
            bool hasDescription = false;
            while (xml.readNextStartElement()) {
                // A field has room for one description. The first is kept, and later ones are
                // counted as "Field/Description".
                if (xml.name() == QLatin1String("Description") && !hasDescription) {
                    field.description = localizedText();
                    hasDescription = true;
                } else {
                    countUnheld(QStringLiteral("Field/") + xml.name().toString());
                    xml.skipCurrentElement();
                }
            }
            // Appended in file order, which buildDefinitions keeps when it adds the children.
            definition.fields.append(field);
        }
        definitions.append(definition);
    }

    // Argument bodies name their DataType as a NodeId; some files put an
    // alias of their Aliases section there instead.
    void resolveArgumentAliases(const QDomElement& element)
    {
        // Searches the tree for Argument elements of the Types namespace and goes down DataType
        // and Identifier from there. With alias "Speed" defined as "ns=1;i=3002", an Identifier
        // "Speed" becomes "ns=1;i=3002". Other elements, such as the list around the arguments,
        // are only passed through by recursion.
        const QString& types = NodeSetNames::typesNamespace();
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.localName() != QLatin1String("Argument") || child.namespaceURI() != types) {
                resolveArgumentAliases(child);
                continue;
            }
            for (QDomElement field = child.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
                if (field.localName() != QLatin1String("DataType") || field.namespaceURI() != types)
                    continue;
                for (QDomElement identifier = field.firstChildElement(); !identifier.isNull();
                     identifier = identifier.nextSiblingElement()) {
                    if (identifier.localName() != QLatin1String("Identifier") || identifier.namespaceURI() != types)
                        continue;
                    // The alias is replaced by the text of the file and not by the mapped id,
                    // because readNodeSetValue maps the indexes itself. Writing a process index
                    // here would map it twice.
                    const QString text = identifier.text().trimmed();
                    const auto alias = aliasFileTexts.constFind(text);
                    // A text that already has the form of a NodeId stays, even if an alias of that
                    // name exists.
                    if (looksLikeNodeIdText(text) || alias == aliasFileTexts.constEnd())
                        continue;
                    // The text may be spread over several child nodes, so all are removed before
                    // the new one goes in.
                    while (identifier.hasChildNodes())
                        identifier.removeChild(identifier.firstChild());
                    identifier.appendChild(fragments.createTextNode(alias.value()));
                }
            }
        }
    }

    void readValue(RoDidiNode* node)
    {
        // Consumes the Value element from the stream, so whatever the outcome below is, the loop
        // of readNode goes on with the next child.
        const QDomElement element = domSubtree();
        // A QDomElement is a handle to shared data, so the changes made through the const
        // parameter show in element as well.
        if (!aliasFileTexts.isEmpty())
            resolveArgumentAliases(element);
        UaValue value;
        QString detail;
        // Content that is not supported is counted and the node stays without a value, but invalid
        // content fails the import and leads to rollback.
        switch (readNodeSetValue(element, reader->namespaceIndexTable, value, detail)) {
        case NodeSetValueRead::Read:
            // Until the value class keeps extension objects, such a value
            // would arrive empty; it is reported as not held instead.
            if (value.valueType() == UaValue::ExtensionObject && !valuesHoldExtensionObjects()) {
                countUnheld(QStringLiteral("Value of kind ExtensionObject"));
                break;
            }
            node->setValue(value);
            break;
        case NodeSetValueRead::Unsupported:
            countUnheld(QStringLiteral("Value of kind ") + detail);
            break;
        case NodeSetValueRead::Invalid:
            fail(QStringLiteral("Value of %1 (%2) in %3 cannot be read: %4.")
                     .arg(node->browseName().name(), node->nodeId().toShortString(), fileName, detail));
            break;
        }
    }

    void readNode(int nodeClass)
    {
        // Must come before the first NodeId is parsed, as it builds the index table. It takes
        // effect on the first node, so header sections have to precede the nodes.
        if (!prepare())
            return;
        const NodeSetAttributes attributes = xml.attributes();
        UaNodeId id;
        if (!nodeId(attributes.value(QLatin1String("NodeId")), id))
            return;
        // Checked before createNode, so an id in use leaves nothing to undo for this node and the
        // node that holds it stays as it is.
        if (findNode(id)) {
            fail(QStringLiteral("NodeId %1 of %2 is already used by another node.")
                     .arg(id.toShortString(), fileName));
            return;
        }
        RoDidiNode* node = createNode(nodeClass, id);
        if (!node) {
            fail(QStringLiteral("Node %1 of %2 cannot be created.").arg(id.toShortString(), fileName));
            return;
        }
        // Listed right after creation and before the next step that can fail, because rollback
        // deletes the nodes it finds in this list.
        nodes.append(QPointer<RoDidiNode>(node));

        UaQualifiedName browseName;
        if (!qualifiedName(attributes.value(QLatin1String("BrowseName")), browseName))
            return;
        node->setBrowseName(browseName);
        const QStringView symbolicName = attributes.value(QLatin1String("SymbolicName"));
        if (!symbolicName.isEmpty())
            node->setSymbolicName(symbolicName.toString());
        // A missing attribute converts to 0.
        const quint32 writeMask = attributes.value(QLatin1String("WriteMask")).toUInt();
        node->setWriteMask(writeMask);
        const QStringView userWriteMask = attributes.value(QLatin1String("UserWriteMask"));
        // The model has one mask. A user mask is reported only when it differs, since an equal one
        // loses nothing.
        if (!userWriteMask.isNull() && userWriteMask.toUInt() != writeMask)
            countUnheld(QStringLiteral("UserWriteMask"));
        const QStringView parent = attributes.value(QLatin1String("ParentNodeId"));
        if (!parent.isEmpty()) {
            UaNodeId parentId;
            if (!nodeId(parent, parentId))
                return;
            // The id is mapped here but set after the references are attached; whether the parent
            // exists is not tested.
            parents.append({QPointer<RoDidiNode>(node), parentId});
        }
        node->setIsAbstract(boolAttribute(attributes, QLatin1String("IsAbstract"), false));

        switch (nodeClass) {
        case RoDidiNode::Object:
            node->setEventNotifier(quint8(attributes.value(QLatin1String("EventNotifier")).toUInt()));
            break;
        case RoDidiNode::View:
            node->setEventNotifier(quint8(attributes.value(QLatin1String("EventNotifier")).toUInt()));
            node->setContainsNoLoops(boolAttribute(attributes, QLatin1String("ContainsNoLoops"), false));
            break;
        case RoDidiNode::Variable:
        case RoDidiNode::VariableType: {
            UaNodeId dataType(StandardNodeIds::BaseDataType, 0);
            const QStringView dataTypeText = attributes.value(QLatin1String("DataType"));
            // Without the attribute, dataType keeps BaseDataType from its initialisation. An
            // unknown name ends the node with an error.
            if (!dataTypeText.isEmpty() && !typeId(dataTypeText, dataType, true))
                return;
            node->setDataType(dataType);
            // The dimensions first: setting them also sets a value rank.
            bool ok = false;
            node->setArrayDimensions(parseDimensions(attributes.value(QLatin1String("ArrayDimensions")), ok));
            const QStringView rank = attributes.value(QLatin1String("ValueRank"));
            // Also set when the attribute is missing, so that -1 replaces a rank that came from
            // the dimensions.
            node->setValueRank(rank.isEmpty() ? -1 : rank.trimmed().toInt());
            if (nodeClass == RoDidiNode::Variable) {
                const QStringView level = attributes.value(QLatin1String("AccessLevel"));
                // A missing level means 1, not 0. The number is split at the low byte: 769 gives
                // an access level of 1 and an extended part of 768, which keeps its bit positions.
                const quint32 accessLevel = level.isEmpty() ? 1u : level.trimmed().toUInt();
                node->setAccessLevel(quint8(accessLevel & 0xFFu));
                node->setAccessLevelEx(accessLevel & ~quint32(0xFF));
                if (!attributes.value(QLatin1String("UserAccessLevel")).isNull())
                    countUnheld(QStringLiteral("UserAccessLevel"));
                node->setMinimumSamplingInterval(
                    attributes.value(QLatin1String("MinimumSamplingInterval")).trimmed().toDouble());
                node->setHistorizing(boolAttribute(attributes, QLatin1String("Historizing"), false));
            }
            break;
        }
        case RoDidiNode::Method: {
            // Missing attributes count as true for both flags. The user flag is not kept, so it is
            // reported when it differs from the first one.
            const bool executable = boolAttribute(attributes, QLatin1String("Executable"), true);
            node->setExecutable(executable);
            if (boolAttribute(attributes, QLatin1String("UserExecutable"), true) != executable)
                countUnheld(QStringLiteral("UserExecutable"));
            const QStringView declaration = attributes.value(QLatin1String("MethodDeclarationId"));
            if (!declaration.isEmpty()) {
                UaNodeId declarationId;
                if (!nodeId(declaration, declarationId))
                    return;
                // Mapped now and set after the walk, like the parent ids.
                declarations.append({QPointer<RoDidiNode>(node), declarationId});
            }
            break;
        }
        case RoDidiNode::ReferenceType:
            node->setSymmetric(boolAttribute(attributes, QLatin1String("Symmetric"), false));
            break;
        default:
            break;
        }
        for (const auto attribute : attributes) {
            if (!isKnownAttribute(attribute.name(), nodeClass))
                countUnheld(attribute.name().toString());
        }

        // A node has room for one text of each kind. The first element wins, and further ones are
        // counted by kind and skipped.
        bool hasDisplayName = false;
        bool hasDescription = false;
        bool hasInverseName = false;
        // failed() is tested first, so after an error no further child is read from a stream that
        // may stand in the middle of an element.
        while (!failed() && xml.readNextStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("DisplayName")) {
                if (hasDisplayName) {
                    countUnheld(QStringLiteral("DisplayName in a further locale"));
                    xml.skipCurrentElement();
                } else {
                    node->setDisplayName(localizedText());
                    hasDisplayName = true;
                }
            } else if (name == QLatin1String("Description")) {
                if (hasDescription) {
                    countUnheld(QStringLiteral("Description in a further locale"));
                    xml.skipCurrentElement();
                } else {
                    node->setDescription(localizedText());
                    hasDescription = true;
                }
            } else if (name == QLatin1String("Documentation")) {
                // Text that gives no documentation object leaves the node as it is and is not
                // counted.
                if (NodeDocumentation* documentation = parseDocumentationText(xml.readElementText()))
                    node->setDocumentation(documentation);
            } else if (name == QLatin1String("References")) {
                readReferences(node);
            } else if (name == QLatin1String("Extensions")) {
                readNodeExtensions(node);
            } else if (name == QLatin1String("Value")
                       && (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType)) {
                // The node class belongs to the condition, so a Value under an Object reaches the
                // last branch and is counted as not held. InverseName and Definition work the same
                // way.
                readValue(node);
            } else if (name == QLatin1String("InverseName") && nodeClass == RoDidiNode::ReferenceType) {
                if (hasInverseName) {
                    countUnheld(QStringLiteral("InverseName in a further locale"));
                    xml.skipCurrentElement();
                } else {
                    node->setInverseName(localizedText());
                    hasInverseName = true;
                }
            } else if (name == QLatin1String("Definition") && nodeClass == RoDidiNode::DataType) {
                readDefinition(node);
            } else {
                countUnheld(name.toString());
                xml.skipCurrentElement();
            }
        }
        if (nodeClass == RoDidiNode::Object)
            AbstractImporter::normalizeEncodingName(node);
    }

    bool parse(std::shared_ptr<const NodeSetEvents> events)
    {
        xml.setEvents(std::move(events));
        // This first step enters the root element, which checkNodeSetDocument has already tested;
        // the loop below then sees its children.
        if (!xml.readNextStartElement())
            return fail(QStringLiteral("Input file %1 could not be loaded. %2").arg(fileName, xml.errorString()));
        while (!failed() && xml.readNextStartElement()) {
            const QStringView name = xml.name();
            // An element counts as a node only in the UANodeSet namespace. Otherwise the class is
            // 0, and the name is compared with the header sections.
            const int nodeClass = xml.namespaceUri() == uaNamespace()
                ? NodeSetNames::nodeClassOfElement(name.toString())
                : 0;
            if (nodeClass) {
                readNode(nodeClass);
            } else if (name == QLatin1String("NamespaceUris")) {
                readUris();
            } else if (name == QLatin1String("Models")) {
                readModels();
            } else if (name == QLatin1String("Aliases")) {
                readAliases();
            } else if (name == QLatin1String("Extensions")) {
                // The required models are checked first, so that a file that is refused for them
                // adds no users or groups.
                if (prepare())
                    readModelExtensions();
            } else {
                countUnheld(name.toString());
                xml.skipCurrentElement();
            }
        }
        // A stream error is reported only when no check has failed before it. The loop ends in the
        // same way for a broken stream and for the end of the root.
        if (!failed() && xml.hasError())
            fail(QStringLiteral("Input file %1 could not be loaded. line %2, column %3: %4")
                     .arg(fileName)
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xml.errorString()));
        // Covers a file without nodes or extensions: its required models still have to be checked
        // and its namespaces entered.
        if (!failed())
            prepare();
        return !failed();
    }

    // --- after all nodes are in place ------------------------------------------
    // A node's reference list keeps the order in which references entered it
    // (forward ones placed by their targets' names). Each node takes the
    // references it lists itself, in the order listed; only then the ends
    // that did not list a reference get it, in file order. So a file this
    // program wrote gives every node back the list it was written from.
    void attachReferences()
    {
        // References of this type do not become a UaReference; they are turned into internal
        // references in the loop.
        const UaNodeId hasModelParent = StandardIds::hasModelParent();
        // The reference, and its entry in otherEnds (-1: none).
        QHash<ReferenceKey, QPair<UaReference*, int>> created;
        created.reserve(references.size());
        QList<QPair<UaReference*, RoDidiNode*>> otherEnds;
        otherEnds.reserve(references.size());
        // Listed in both directions it is still one reference, told once.
        QSet<ReferenceKey> droppedSelfReferences;
        createdReferences.reserve(createdReferences.size() + references.size());
        for (const PendingReference& pending : std::as_const(references)) {
            RoDidiNode* node = pending.node;
            // Null when the other node is not loaded. One end is the listing node itself, so
            // source and target cannot both be null.
            RoDidiNode* other = findNode(pending.otherId);
            RoDidiNode* source = pending.forward ? node : other;
            RoDidiNode* target = pending.forward ? other : node;
            // Built from the queued ids, since an end that is not loaded has no node to ask. If A
            // lists a forward reference to B and B lists the inverse one to A, both give source A
            // and target B, and so the same key.
            const UaNodeId sourceId = pending.forward ? node->nodeId() : pending.otherId;
            const UaNodeId targetId = pending.forward ? pending.otherId : node->nodeId();
            if (source && source == target) {
                const ReferenceKey self{sourceId, targetId, pending.typeId};
                if (droppedSelfReferences.contains(self))
                    continue;
                if (AbstractImporter::dropsHierarchicalSelfReference(source, pending.typeId)) {
                    droppedSelfReferences.insert(self);
                    continue;
                }
            }
            if (pending.typeId == hasModelParent) {
                InternalReference* internal = createInternalReference(source, sourceId, target, targetId, ModelParent);
                if (source)
                    source->addInternalReference(internal);
                if (target)
                    target->addInternalReference(internal);
                // An end may decline the internal reference. If the holder does not list it
                // afterwards, the object is deleted here.
                RoDidiNode* holder = source ? source : target;
                if (holder->internalReferences().contains(QPointer<InternalReference>(internal)))
                    createdInternals.append(QPointer<InternalReference>(internal));
                else
                    delete internal;
                continue;
            }
            const ReferenceKey key{sourceId, targetId, pending.typeId};
            // Looks for a listing of the same reference earlier in this queue. With A and B
            // listing one reference, the first pass creates it and the second finds it here.
            const auto found = created.constFind(key);
            UaReference* reference = found == created.constEnd() ? nullptr : found.value().first;
            if (!reference) {
                // Held already (another model's reference that found its end).
                if (node->findReference(pending.otherId, pending.typeId, !pending.forward))
                    continue;
                // With both ends loaded this is a full reference; otherwise a dangling one keeps
                // the id of the absent end beside the node that is there.
                if (source && target)
                    reference = new UaReference(source, target, pending.typeId);
                else if (source)
                    reference = new UaDanglingReference(source, targetId, pending.typeId);
                else
                    reference = new UaDanglingReference(sourceId, target, pending.typeId);
                int index = -1;
                // The other end is noted but does not get the reference yet, so that it can still
                // take it at the place where its own list has it.
                if (other) {
                    index = int(otherEnds.size());
                    otherEnds.append({reference, other});
                }
                created.insert(key, {reference, index});
                createdReferences.append(QPointer<UaReference>(reference));
            } else {
                // The other end listed it first; this end takes it now.
                const int index = found.value().second;
                // The entry is cleared, so the second loop does not add the reference to this node
                // again. If the entry is already null or names another node, the listing is a
                // repetition.
                if (index >= 0 && otherEnds.at(index).second == node)
                    otherEnds[index].second = nullptr;
                else
                    continue; // listed twice by the same node
            }
            node->addReference(reference);
        }
        // The entries still set belong to nodes that did not list the reference themselves; they
        // get it at the end of their lists.
        for (const auto& entry : std::as_const(otherEnds)) {
            if (entry.second && !entry.second->addReference(entry.first)) {
                // An equal reference was there already: this one goes.
                const QPointer<RoDidiNode> holder = entry.second == entry.first->storedSource()
                    ? entry.first->storedTarget()
                    : entry.first->storedSource();
                if (holder)
                    holder->removeReference(entry.first);
                delete entry.first;
            }
        }
        references.clear();
        for (const auto& parent : std::as_const(parents)) {
            if (parent.first)
                parent.first->setModelParentId(parent.second);
        }
        for (const auto& declaration : std::as_const(declarations)) {
            if (declaration.first)
                declaration.first->setInstanceDeclarationId(declaration.second);
        }
    }

    void buildDefinitions()
    {
        // Runs after attachReferences, because the questions about the kind of the type depend on
        // the link to its supertype.
        for (const PendingDefinition& pending : std::as_const(definitions)) {
            // Gives null for a deleted node, and such a definition is dropped.
            auto* node = dynamic_cast<UaDataType*>(pending.node.data());
            if (!node)
                continue;
            // The kind of the type decides the form; a type whose supertype
            // is not loaded is judged by what its fields carry.
            bool enumerationForm = false;
            if (node->isOptionSet() || node->isEnumeration())
                enumerationForm = true;
            else if (!node->isStructure())
                enumerationForm = pending.isOptionSet
                    || std::any_of(pending.fields.begin(), pending.fields.end(),
                                   [](const PendingField& field) { return field.hasValue; });
            DaAbstractEncoding* definition = nullptr;
            if (enumerationForm) {
                auto* enumeration = new DaEnumeration();
                for (const PendingField& field : pending.fields) {
                    auto* entry = new DaEnumValue(field.name);
                    entry->setValue(field.value);
                    entry->setDescription(field.description);
                    if (!field.symbolicName.isEmpty())
                        entry->setSymbolicName(field.symbolicName);
                    enumeration->addChild(entry);
                }
                definition = enumeration;
            } else {
                // The container and its fields must be of matching kinds, so the union flag is
                // tested in both places.
                DaStructure* structure = pending.isUnion ? new DaUnion() : new DaStructure();
                for (const PendingField& field : pending.fields) {
                    DaField* entry = pending.isUnion ? new DaUnionField(field.name) : new DaField(field.name);
                    entry->setDataTypeId(field.dataType);
                    entry->setValueRank(field.valueRank);
                    entry->setOptional(field.optional);
                    entry->setArrayDimensions(field.arrayDimensions);
                    entry->setMaxStringLength(field.maxStringLength);
                    entry->setDescription(field.description);
                    if (!field.symbolicName.isEmpty())
                        entry->setSymbolicName(field.symbolicName);
                    structure->addChild(entry);
                }
                definition = structure;
            }
            definition->setName(pending.name);
            if (!pending.symbolicName.isEmpty())
                definition->setSymbolicName(pending.symbolicName);
            // The old definition is fetched before it is replaced and deleted after, so the node
            // does not point to a deleted object in between.
            DaAbstractEncoding* previous = node->definition();
            node->setDefinition(definition);
            delete previous;
        }
        definitions.clear();
    }

    // Bodies of the standard structures read as XML become typed now that
    // their encodings are loaded.
    void decodeStandardBodies(RoDidiNode* node)
    {
        const UaValue value = node->value();
        if (value.valueType() != UaValue::ExtensionObject)
            return;
        QList<UaExtensionObject> objects = extensionObjectsOf(value);
        bool changed = false;
        for (UaExtensionObject& object : objects) {
            // Only XML bodies with a numeric type id in namespace 0 are considered, since the
            // constants in the switch are numbers of that namespace.
            const UaNodeId type = object.typeId();
            if (object.encoding() != UaExtensionObject::XmlEncoding || type.namespaceIndex() != 0
                || type.identifierType() != UaNodeId::Numeric)
                continue;
            switch (type.numericIdentifier()) {
            case StandardNodeIds::Argument_Encoding_DefaultXml:
            case StandardNodeIds::Range_Encoding_DefaultXml:
            case StandardNodeIds::EUInformation_Encoding_DefaultXml:
            case StandardNodeIds::EnumValueType_Encoding_DefaultXml:
                // decodeBody stands left of the "||" so that it runs for each matching object. The
                // other way round, the first success would keep the later objects of an array from
                // being decoded.
                changed = object.decodeBody(reader->namespaceIndexTable) || changed;
                break;
            default:
                break;
            }
        }
        // Without a decoded body the value of the node is not written again.
        if (!changed)
            return;
        // The form follows the original value and not the number of objects, so an array with one
        // element stays an array.
        node->setValue(value.arrayType() == UaValue::Array ? extensionObjectArrayValue(objects)
                                                           : extensionObjectValue(objects.first()));
    }

    // Enumeration values arrive as Int32. A value of another kind than its
    // DataType takes stays for the import's consistency check, which
    // reports it and clears it (or keeps it, as the settings ask).
    void adaptEnumerationValue(RoDidiNode* node)
    {
        // Both conditions are needed: an Int32 value whose DataType is a plain number stays as it
        // is.
        UaValue value = node->value();
        if (value.valueType() != UaValue::Int32 || valueTypeOfDataType(node->dataType()) != UaValue::Enumeration)
            return;
        // Scalar and array have setters of their own, and the number is taken over unchanged.
        if (value.arrayType() == UaValue::Array)
            value.setEnumerationArray(value.toInt32Array());
        else
            value.setEnumeration(value.toInt32());
        node->setValue(value);
    }

    void rollback()
    {
        // The order matters: first the reference objects, then the links that the new nodes still
        // have, then the nodes, and the names and namespaces last. QPointers skip objects that an
        // earlier step has deleted.
        for (const QPointer<UaReference>& reference : std::as_const(createdReferences)) {
            if (reference)
                delete reference.data();
        }
        for (const QPointer<InternalReference>& reference : std::as_const(createdInternals)) {
            if (reference)
                delete reference.data();
        }
        for (const QPointer<RoDidiNode>& node : std::as_const(nodes)) {
            if (!node)
                continue;
            // A copy of the list is walked, because removeReference changes the list of the node.
            const QList<QPointer<UaReference>> list = node->references();
            for (const QPointer<UaReference>& reference : list) {
                if (reference)
                    node->removeReference(reference.data());
            }
            const QList<QPointer<InternalReference>> internals = node->internalReferences();
            for (const QPointer<InternalReference>& internal : internals) {
                if (internal && internal->source().data() != node.data())
                    node->removeInternalReference(internal.data());
            }
        }
        // A loop of its own, so that the links of all new nodes are cut before the first node is
        // deleted.
        for (const QPointer<RoDidiNode>& node : std::as_const(nodes)) {
            if (node)
                delete node.data();
        }
        nodes.clear();
        // Removes the names beyond the count taken before the walk, last one first. With a count
        // of 2 and four names, those at 3 and 2 go, and names from before the import stay.
        auto dropAddedNames = [](UserManagerment* manager, int count) {
            const QStringList names = manager->names();
            for (qsizetype i = names.size() - 1; i >= count; --i)
                manager->remove(names.at(i));
        };
        dropAddedNames(UserManagerment::users(), userCount);
        dropAddedNames(UserManagerment::groups(), groupCount);
        ::dictionaryNamespaces() = dictionaryNamespaces;
        // Goes from the highest index down, so the indexes still to be visited keep their URIs
        // while entries are removed.
        for (int index = ::namespaceCount() - 1; index >= namespaceCount; --index)
            removeNamespace(::namespaceUri(quint16(index)));
        // The table holds indexes of namespaces that have just been removed, so it must not stay
        // usable.
        reader->namespaceIndexTable.clear();
        reader->addedNamespaceUris.clear();
    }
};

XmlReaderNewSchema::XmlReaderNewSchema() = default;

XmlReaderNewSchema::~XmlReaderNewSchema() = default;

QString XmlReaderNewSchema::namespaceUri()
{
    // Empty before an import has succeeded, and again after one whose walk failed.
    return m_modelUris.isEmpty() ? QString() : m_modelUris.first();
}

QStringList XmlReaderNewSchema::namespaceUris()
{
    return m_modelUris;
}

void XmlReaderNewSchema::readNamespaceIndexTable(const QStringList& uris)
{
    // In this table the position is the index used in the file and the value is the index in the
    // process, so it is rebuilt for each document.
    namespaceIndexTable.clear();
    // File namespace 0 is always the OPC UA base namespace, which holds
    // index 0 of the table.
    if (namespaceCount() == 0) {
        addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
        addedNamespaceUris.append(QStringLiteral("http://opcfoundation.org/UA/"));
    }
    const QString base = ::namespaceUri(0);
    // Keeps file index 0 on the base namespace for both ways of writing the list. [base, A] and
    // [A] give the same table, and "ns=1" means A in either case.
    if (uris.isEmpty() || uris.first() != base)
        namespaceIndexTable.append(0);
    for (const QString& uri : uris) {
        // URIs already known are reused. Only new ones are noted in addedNamespaceUris, and a URI
        // that appears twice is found on its second turn.
        int index = namespaceIndex(uri);
        if (index < 0) {
            index = addNamespace(uri);
            addedNamespaceUris.append(uri);
        }
        namespaceIndexTable.append(quint16(qMax(index, 0)));
    }
}

void XmlReaderNewSchema::holdEvents(std::shared_ptr<const NodeSetEvents> events)
{
    m_heldEvents = std::move(events);
}

bool XmlReaderNewSchema::documentBytes(const QString& fileName, QByteArray& bytes,
                                       std::shared_ptr<const NodeSetEvents>& events)
{
    // Held events mean that these bytes have passed the checks, so they are handed out as they
    // are.
    if (holdsFile(fileName) && m_heldEvents) {
        bytes = heldDocument;
        events = m_heldEvents;
        return true;
    }
    // The bytes are held but the events are used up or were not given, so the file is not read
    // again and only the checks are repeated.
    if (holdsFile(fileName)) {
        bytes = heldDocument;
    } else {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            tracePrintLine(QStringLiteral("Cannot open file %1").arg(fileName), 0);
            return false;
        }
        bytes = file.readAll();
    }
    // Shared by the held bytes and those from disk. events is set only after the checks succeed,
    // so a caller does not see a partial recording.
    auto recorded = std::make_shared<NodeSetEvents>();
    if (!checkNodeSetDocument(fileName, bytes, NodeSetCheckMessages::Reader, recorded.get()))
        return false;
    events = std::move(recorded);
    return true;
}

bool XmlReaderNewSchema::readHeader(const std::shared_ptr<const NodeSetEvents>& events, QStringList& uris,
                                    QStringList& modelUris, QStringList& requiredUris)
{
    // Borrows the section readers of Parse without calling prepare. The URIs are therefore
    // collected without entering a namespace or asking for required models.
    Parse parse;
    parse.reader = this;
    parse.xml.setEvents(events);
    if (!parse.xml.readNextStartElement())
        return false;
    while (parse.xml.readNextStartElement()) {
        const QStringView name = parse.xml.name();
        if (name == QLatin1String("NamespaceUris"))
            parse.readUris();
        else if (name == QLatin1String("Models"))
            parse.readModels();
        else if (name == QLatin1String("ServerUris") || name == QLatin1String("Aliases"))
            parse.xml.skipCurrentElement();
        else
            break; // the nodes follow; nothing more about namespaces
    }
    uris = parse.uris;
    modelUris = parse.modelUris;
    // The same rule as in import: a file without a Models section stands for the first URI it
    // lists, or for the base namespace.
    if (modelUris.isEmpty())
        modelUris.append(uris.isEmpty() ? ::namespaceUri(0) : uris.first());
    requiredUris = parse.requiredUris;
    return true;
}

void XmlReaderNewSchema::readNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris)
{
    // On failure both output lists stay as the caller passed them.
    QByteArray bytes;
    std::shared_ptr<const NodeSetEvents> events;
    if (!documentBytes(fileName, bytes, events))
        return;
    QStringList uris;
    QStringList models;
    QStringList required;
    if (!readHeader(events, uris, models, required))
        return;
    modelUris.append(models);
    // Sets, not list searches: a file may name tens of thousands.
    const QSet<QString> modelSet(models.cbegin(), models.cend());
    // Starts with what the caller already has, so a list that is carried through several files
    // gets no duplicates. The URIs of the file come first, then the required ones.
    QSet<QString> listed(otherUris.cbegin(), otherUris.cend());
    for (const QStringList* list : {&uris, &required}) {
        for (const QString& uri : *list) {
            if (!modelSet.contains(uri) && !listed.contains(uri)) {
                listed.insert(uri);
                otherUris.append(uri);
            }
        }
    }
}

void XmlReaderNewSchema::readNamespaceUri(const QString& fileName, QString& uri, QStringList& otherUris)
{
    // uri keeps its value when no model is found, but otherUris may have grown.
    QStringList models;
    readNamespaceUris(fileName, models, otherUris);
    if (!models.isEmpty())
        uri = models.first();
}

bool XmlReaderNewSchema::import(const QString& fileName)
{
    // The counts of an earlier import go first, so after a failure they do not describe another
    // file.
    m_unheld.clear();
    m_nodeCount = 0;
    QByteArray bytes;
    std::shared_ptr<const NodeSetEvents> events;
    if (!documentBytes(fileName, bytes, events))
        return false;

    Parse parse;
    parse.reader = this;
    parse.fileName = fileName;
    // These four values are taken before the walk, because prepare and the extension readers
    // change the global tables. rollback uses them as the point to return to.
    parse.namespaceCount = namespaceCount();
    parse.userCount = int(UserManagerment::users()->names().size());
    parse.groupCount = int(UserManagerment::groups()->names().size());
    parse.dictionaryNamespaces = dictionaryNamespaces();
    addedNamespaceUris.clear();

    // Read once: a further import of the file validates the held bytes again.
    m_heldEvents.reset();
    // A second pointer to the events, as the first is moved into the parser; modelHash needs them
    // after the walk.
    const std::shared_ptr<const NodeSetEvents> recorded = events;
    bool ok = parse.parse(std::move(events));
    if (ok) {
        m_modelUris = parse.modelUris;
        if (m_modelUris.isEmpty())
            m_modelUris.append(parse.uris.isEmpty() ? ::namespaceUri(0) : parse.uris.first());
        // Needed before the definitions and values, which ask for the kind of a data type and find
        // it through its references.
        parse.attachReferences();
        parse.buildDefinitions();
        for (const QPointer<RoDidiNode>& node : std::as_const(parse.nodes)) {
            if (node && (node->nodeClass() & (RoDidiNode::Variable | RoDidiNode::VariableType)))
                parse.decodeStandardBodies(node.data());
        }
        // Runs when the data types of the file are complete, since a variable may stand above the
        // enumeration it uses.
        for (const QPointer<RoDidiNode>& node : std::as_const(parse.nodes)) {
            if (node && (node->nodeClass() & (RoDidiNode::Variable | RoDidiNode::VariableType)))
                parse.adaptEnumerationValue(node.data());
        }
    }
    if (!ok) {
        tracePrintLine(parse.error, 0);
        // Takes back nodes, names and namespaces, so a refused file can be loaded again after it
        // is corrected.
        parse.rollback();
        m_modelUris.clear();
        return false;
    }

    m_nodeCount = int(parse.nodes.size());
    // The counts are kept in full, but only values that could not be held are traced. mid(14) cuts
    // off "Value of kind ", leaving the name of the kind.
    for (auto it = parse.unheld.constBegin(); it != parse.unheld.constEnd(); ++it) {
        m_unheld.insert(it.key(), it.value());
        if (it.key().startsWith(QLatin1String("Value of kind ")))
            tracePrintLine(QStringLiteral("%1 values of %2 are of a kind the model does not hold (%3); their nodes "
                                          "are read without them.")
                               .arg(it.value())
                               .arg(fileName, it.key().mid(14)),
                           1);
    }

    // For data types that have no definition by now: the entries are taken from their properties,
    // which needs the references attached above.
    for (const QPointer<RoDidiNode>& node : std::as_const(parse.nodes)) {
        auto* dataType = dynamic_cast<UaDataType*>(node.data());
        if (!dataType || dataType->definition())
            continue;
        if (dataType->isEnumeration())
            enumDefinitionFromProperties(dataType);
        else if (dataType->isOptionSet())
            optionSetDefinitionFromProperty(dataType);
    }
    for (const QPointer<RoDidiNode>& node : std::as_const(parse.nodes)) {
        if (node && node->nodeClass() == RoDidiNode::Variable)
            repairDictionarySymbolicNames(node.data());
    }

    // Model-level records go with the last model of the file, as written.
    const int last = namespaceIndex(m_modelUris.last());
    if (last >= 0) {
        const quint16 ns = quint16(last);
        if (!parse.modelExtensions.isEmpty())
            addModelExtensions(ns, parse.modelExtensions);
        if (parse.hasDefaultAccess)
            setDefaultNodeAccessInfo(ns, parse.defaultAccess);
    }
    int creationMode = ModelInformation::XmlForeign;
    // The tool name alone gives "own, modified". The model counts as unchanged only if a hash is
    // recorded and equals the one calculated from the events.
    if (parse.hasModelInfo && parse.tool == NodeSetNames::toolName()) {
        creationMode = ModelInformation::XmlOwnModified;
        // From the events the import read, not from a second parse of the file.
        if (!parse.hash.isEmpty() && modelHash(*recorded) == parse.hash)
            creationMode = ModelInformation::XmlOwnUnchanged;
    }
    // A model read again keeps no record of an earlier file.
    for (const QString& uri : std::as_const(m_modelUris)) {
        const int index = namespaceIndex(uri);
        if (index >= 0)
            removePublishedModel(quint16(index));
    }
    // A separate loop after the removal, so that a record set for one model is not removed again
    // on the turn of another.
    for (const PublishedModel& published : std::as_const(parse.publishedModels)) {
        const int index = namespaceIndex(published.model.modelUri);
        if (index >= 0)
            setPublishedModel(quint16(index), published);
    }
    for (const QString& uri : std::as_const(m_modelUris)) {
        const int index = namespaceIndex(uri);
        if (index < 0)
            continue;
        // One creation mode goes to each model of the file, as tool and hash are recorded per
        // document.
        ModelInformation information = newModelInformation(quint16(index));
        information.setCreationMode(creationMode);
        information.setModelerVersionXmlImport(modelerVersion());
        setModelInformation(quint16(index), information);
    }

    // Comes last, when nodes, definitions and model records are in place.
    postProcess(fileName);
    return true;
}

void XmlReaderNewSchema::postProcess(const QString& fileName)
{
    // Without a namespace for the model there are no nodes to repair.
    const int index = modelNamespaceIndex();
    if (index < 0)
        return;
    const quint16 ns = quint16(index);
    // Held as QPointers, since the repairs in this loop may remove nodes that are still ahead in
    // the list.
    const QList<QPointer<RoDidiNode>> nodes = namespaceNodes(ns);
    for (const QPointer<RoDidiNode>& node : std::as_const(nodes)) {
        if (node && node->nodeClass() == RoDidiNode::DataType) {
            repairUnionDefinitions(node.data());
            // Tested again because the union repair may have deleted the node, which clears the
            // pointer.
            if (node)
                repairEncodingNodes(node.data());
        }
        if (node && (node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable))
            repairTypeDefinitions(node.data());
    }
    decodeOptionSetValues();
    linkOverriddenNodes();
    repairStructureFieldTypes();
    // Parents are guessed only if the model has none, so those given by the file are not replaced.
    if (!hasModelParents()) {
        tracePrintLine(QStringLiteral("ParentNodeIds are not set in model %1. Trying to find reasonable "
                                      "ParentNodeIds...")
                           .arg(fileName),
                       1);
        guessModelParents();
    }
    repairDictionaryNodes(ns);
    // Placed after the repairs above, so that it judges the repaired nodes and not the raw state
    // of the file.
    runImportConsistencyCheck(ns);
    QElapsedTimer timer;
    timer.start();
    // Fetched afresh and not taken from the list above, because the repairs and the check may have
    // added or removed nodes.
    const QList<RoDidiNode*> again = plainNamespaceNodes(ns);
    QList<QPointer<RoDidiNode>> instances;
    for (RoDidiNode* node : again) {
        if (node->nodeClass() & (RoDidiNode::Object | RoDidiNode::Variable | RoDidiNode::Method))
            instances.append(QPointer<RoDidiNode>(node));
    }
    resolveInstanceDeclarations(instances);
    qCDebug(lcNodeSetReader) << QStringLiteral("Added internal references in %1 milliseconds").arg(timer.elapsed());
    repairInstanceDeclarationReferences();
}
