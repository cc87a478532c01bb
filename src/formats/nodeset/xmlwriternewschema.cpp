/*
 * Exports namespaces of the loaded model as one UANodeSet XML file. exportNamespaces drives a run:
 * createDocument walks the type and instance trees, writeNode turns each node of the current
 * namespace into an element, and save puts the result on disk. Writing a NodeId or an alias also
 * records the namespace or alias it used, so the Aliases and NamespaceUris sections are built
 * after the nodes and inserted in front of them. During a file export the node elements are
 * detached from the DOM as they are made, and m_detached carries them to the hash and to the
 * serializer. Siblings and references are sorted by content, so that the same model gives the same
 * file.
 */
#include "formats/nodeset/xmlwriternewschema.h"

#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/namespacedependencies.h"
#include "core/model/namespacemetadata.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/namespacetable.h"
#include "core/values/savefilecommit.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documentation/nodedocumentation.h"
#include "formats/binary/namespaceaccessnames.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/nodesetserializer.h"
#include "formats/nodeset/nodesettexts.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include "core/values/askuser.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <exception>
#include <new>

namespace {

// Debug messages are off by default at this level, so the timing that save logs shows up once the
// category is enabled by a logging rule.
Q_LOGGING_CATEGORY(writerLog, "quorvelle.nodesetwriter", QtInfoMsg)

PublishModelHook& publishModelHook()
{
    // A static inside the function is built on first use, so the hook can be set at any time in
    // start-up. It is empty until then, and createDocument tests it before calling.
    static PublishModelHook hook;
    return hook;
}

bool askPublishModel()
{
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = QStringLiteral("Publish Model");
    question.text = QStringLiteral("The meta data for the model like the version number has not been set. "
                                   "Do you want to set this information?");
    question.buttons = AskButton::Yes | AskButton::No;
    question.defaultButton = AskButton::Yes;
    return askUser(question).button == AskButton::Yes;
}

XmlExportProgressFactory& progressFactory()
{
    static XmlExportProgressFactory factory;
    return factory;
}

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Reference types whose forward (inverse) references are not written.
const QList<UaNodeId>& forwardFilter()
{
    // The link between a type and its subtype is written at the subtype, as an inverse reference.
    // That way a type need not list subtypes, which may sit in other files.
    static const QList<UaNodeId> list{ns0(StandardNodeIds::HasSubtype)};
    return list;
}

const QList<UaNodeId>& inverseFilter()
{
    // These references are written at their source. The target, for example a type with thousands
    // of instances, does not repeat them as inverse entries.
    static const QList<UaNodeId> list{ns0(StandardNodeIds::HasTypeDefinition), ns0(StandardNodeIds::HasModellingRule),
                                      StandardIds::hasModelParent()};
    return list;
}

bool isInstanceClass(int nodeClass)
{
    return nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable
           || nodeClass == RoDidiNode::Method || nodeClass == RoDidiNode::View;
}

bool isTypeClass(int nodeClass)
{
    return nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
           || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
}

QString joinedDimensions(const QList<quint32>& dimensions)
{
    QStringList parts;
    for (quint32 dimension : dimensions)
        parts.append(QString::number(dimension));
    return parts.join(QLatin1Char(','));
}

// Gives a text to compare two sets of fragments by. The indent of -1 adds no white space, so
// layout does not make equal content differ.
QString fragmentsText(const QList<QDomNode>& fragments)
{
    QString text;
    for (const QDomNode& fragment : fragments) {
        QString part;
        QTextStream stream(&part);
        fragment.save(stream, -1);
        text += part;
    }
    return text;
}

QString nodeProblemText(const RoDidiNode* node, const QString& problem)
{
    // The arg overload with several texts replaces the markers in one pass, so a browse name that
    // itself contains "%2" is not expanded again.
    return QStringLiteral("Node %1 (%2) cannot be written: %3.")
        .arg(node->browseName().name(), node->nodeId().toString(), problem);
}

QString documentProblemText(const QString& problem)
{
    return QStringLiteral("The document cannot be written: %1.").arg(problem);
}

// Decides whether an entry of the document's namespace table gets a Uri element. Namespace 0 is
// implied by the format and is not listed, which is why the first Uri stands for index 1. An index
// beyond the loaded namespace table has no URI to write.
bool isDeclared(int position, const QList<quint16>& namespaces)
{
    const quint16 index = namespaces.at(position);
    return index != 0 && int(index) < namespaceCount();
}

} // namespace

AbstractXmlWriter::~AbstractXmlWriter() = default;

// The caller owns the returned writer and has to delete it.
AbstractXmlWriter* createXmlWriter()
{
    return new XmlWriterNewSchema;
}

void setPublishModelHook(PublishModelHook hook)
{
    publishModelHook() = std::move(hook);
}

void setXmlExportProgressFactory(XmlExportProgressFactory factory)
{
    progressFactory() = std::move(factory);
}

QString xmlExportProgressTitle(const QString& fileName)
{
    // Keeps what follows the last slash: "/models/pump.xml" gives "Saving model pump.xml". A name
    // without a slash is used whole.
    return QStringLiteral("Saving model %1").arg(fileName.section(QLatin1Char('/'), -1));
}

// ---- aliases ------------------------------------------------------------------

XmlWriterNewSchema::XmlWriterNewSchema()
    : m_accessLevelEx(accessLevelExExportEnabled()),
      m_userAccessLevel(exportUserAccessLevel())
{
    // The set of subtype reference types has to be filled before the addAlias calls below, which
    // test references against it through isSubtypeReference.
    const QList<UaNodeId> subtypes = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasSubtype), true);
    m_subtypeReferenceTypes = std::set<UaNodeId>(subtypes.begin(), subtypes.end());
    QSet<QString> names;
    std::set<UaNodeId> seen;
    // Reference types are walked before data types. Where both have a type of the same name, the
    // reference type takes the alias and the data type is written by its NodeId.
    if (RoDidiNode* references = findNode(ns0(StandardNodeIds::References)))
        addAlias(references, names, seen);
    if (RoDidiNode* baseDataType = findNode(ns0(StandardNodeIds::BaseDataType)))
        addAlias(baseDataType, names, seen);
}

XmlWriterNewSchema::~XmlWriterNewSchema() = default;

bool XmlWriterNewSchema::isSubtypeReference(const UaNodeId& referenceTypeId) const
{
    return m_subtypeReferenceTypes.count(referenceTypeId);
}

bool XmlWriterNewSchema::isChildReference(const UaReference& reference)
{
    // The answer climbs the reference type's supertypes; the walks ask it for
    // every reference of every namespace, of a few dozen types.
    const auto known = m_childReferenceTypes.constFind(reference.referenceTypeId());
    // The cache lives for one document; createDocument clears it, so a change to the reference
    // types between two exports is picked up.
    if (known != m_childReferenceTypes.constEnd())
        return known.value();
    const bool child = reference.isChildReference();
    m_childReferenceTypes.insert(reference.referenceTypeId(), child);
    return child;
}

// Descends the subtype tree from the given node and gives each type its browse name as alias. The
// set of seen ids ends loops, and a type reached by two ways is handled once.
void XmlWriterNewSchema::addAlias(RoDidiNode* node, QSet<QString>& names, std::set<UaNodeId>& seen)
{
    if (seen.count(node->nodeId()))
        return;
    seen.insert(node->nodeId());
    const QString name = node->browseName().name();
    // An alias has to stand for one node. If types in two namespaces are both called "Status", the
    // first one reached gets the alias and the other is written by its NodeId. Its subtypes are
    // visited all the same.
    if (!names.contains(name)) {
        names.insert(name);
        m_aliases.insert(node->nodeId(), name);
    }
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || reference->source() != node || !isSubtypeReference(reference->referenceTypeId()))
            continue;
        if (RoDidiNode* target = reference->target())
            addAlias(target, names, seen);
    }
}

// ---- texts ----------------------------------------------------------------------

int XmlWriterNewSchema::documentNamespaceIndex(quint16 namespaceIndex)
{
    // Maps an index of the loaded model to its position in the document's own table, and adds it
    // when it is new. With the table {0, 4}, index 4 gives 1, while index 2 is appended and gives
    // 2. Every call therefore has to come before createDocument writes the NamespaceUris section,
    // or the new entry would be missing there.
    int position = int(m_namespaces.indexOf(namespaceIndex));
    if (position < 0) {
        m_namespaces.append(namespaceIndex);
        position = int(m_namespaces.size()) - 1;
    }
    return position;
}

QString XmlWriterNewSchema::nodeIdText(const UaNodeId& id)
{
    // Texts of every node and reference: built by appending, not formatted.
    QString prefix;
    // Namespace 0 has no prefix: its numeric id 85 becomes "i=85". In a document whose table is
    // {0, 4}, the string id "Pump" of namespace 4 becomes "ns=1;s=Pump".
    if (id.namespaceIndex() != 0) {
        prefix = QStringLiteral("ns=");
        prefix += QString::number(documentNamespaceIndex(id.namespaceIndex()));
        prefix += QLatin1Char(';');
    }
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        prefix += QLatin1String("i=");
        prefix += QString::number(id.numericIdentifier());
        return prefix;
    case UaNodeId::String: return prefix + QStringLiteral("s=") + id.stringIdentifier();
    case UaNodeId::Guid: return prefix + QStringLiteral("g=") + guidText(id.guidIdentifier());
    case UaNodeId::Opaque: return prefix + QStringLiteral("b=") + QString::fromLatin1(id.opaqueIdentifier().toBase64());
    default: return prefix;
    }
}

QString XmlWriterNewSchema::qualifiedNameText(const UaQualifiedName& name)
{
    // Namespace 0 is again left out. Otherwise the document's index comes first, as in "1:Pump",
    // not the index of the loaded model.
    if (name.namespaceIndex() == 0)
        return name.name();
    QString text = QString::number(documentNamespaceIndex(name.namespaceIndex()));
    text += QLatin1Char(':');
    text += name.name();
    return text;
}

QString XmlWriterNewSchema::aliasOrNodeIdText(const UaNodeId& id)
{
    const auto alias = m_aliases.constFind(id);
    if (alias == m_aliases.constEnd())
        return nodeIdText(id);
    // Only aliases noted here reach the Aliases table, so the document declares those it uses and
    // no others.
    m_usedAliases.insert(id, alias.value());
    return alias.value();
}

// ---- node elements ----------------------------------------------------------------

QDomElement XmlWriterNewSchema::createNodeElement(QDomDocument& document, RoDidiNode* node)
{
    // Builds the whole element of one node. Attributes come first, then the child elements in the
    // order the UANodeSet schema demands: display name, description, documentation, references,
    // extensions, and last the part that belongs to the node class. Moving one of these calls
    // makes the file invalid. Attributes that equal the schema's default are skipped.
    const int nodeClass = node->nodeClass();
    QDomElement element = document.createElement(NodeSetNames::nodeElementName(nodeClass));
    element.setAttribute(QStringLiteral("NodeId"), nodeIdText(node->nodeId()));
    element.setAttribute(QStringLiteral("BrowseName"), qualifiedNameText(node->browseName()));
    const QString symbolicName = node->symbolicName();
    if (!symbolicName.isEmpty() && symbolicName != node->browseName().name())
        element.setAttribute(QStringLiteral("SymbolicName"), symbolicName);
    // A mask of 0 is the default. Otherwise the same mask is written for the user, as the node's
    // single value serves for both attributes.
    if (node->writeMask() != 0) {
        element.setAttribute(QStringLiteral("WriteMask"), QString::number(node->writeMask()));
        element.setAttribute(QStringLiteral("UserWriteMask"), QString::number(node->writeMask()));
    }
    // The schema allows ParentNodeId on instances only.
    if (isInstanceClass(nodeClass) && node->hasModelParent()) {
        if (const QPointer<RoDidiNode> parent = node->modelParent())
            element.setAttribute(QStringLiteral("ParentNodeId"), nodeIdText(parent->nodeId()));
    }
    if (isTypeClass(nodeClass) && node->isAbstract())
        element.setAttribute(QStringLiteral("IsAbstract"), QStringLiteral("true"));

    // Handles the attributes that belong to one node class. Data types need none here; their
    // definition follows as a child element at the end.
    switch (nodeClass) {
    case RoDidiNode::Object:
        if (node->eventNotifier() != 0)
            element.setAttribute(QStringLiteral("EventNotifier"), QString::number(node->eventNotifier()));
        break;
    case RoDidiNode::Variable:
    case RoDidiNode::VariableType: {
        if (node->dataType() != ns0(StandardNodeIds::BaseDataType))
            element.setAttribute(QStringLiteral("DataType"), aliasOrNodeIdText(node->dataType()));
        if (node->valueRank() != -1)
            element.setAttribute(QStringLiteral("ValueRank"), QString::number(node->valueRank()));
        if (!node->arrayDimensions().isEmpty())
            element.setAttribute(QStringLiteral("ArrayDimensions"), joinedDimensions(node->arrayDimensions()));
        // The remaining attributes of this case exist on variables but not on variable types in
        // the schema.
        if (nodeClass == RoDidiNode::VariableType)
            break;
        const quint32 level = node->accessLevel();
        // Level 1, read access, is the default and is left out unless extended bits are set. With
        // extended export on, level 3 and extended bits 256 give 259, and level 1 with 256 gives
        // 257. With it off, the extended bits are not written.
        if (m_accessLevelEx) {
            const quint32 extended = node->accessLevelEx();
            if (level != 1 || extended != 0)
                element.setAttribute(QStringLiteral("AccessLevel"), QString::number(extended | level));
        } else if (level != 1) {
            element.setAttribute(QStringLiteral("AccessLevel"), QString::number(level));
        }
        // Repeats the plain level without the extended bits, under the same rule that 1 needs no
        // attribute.
        if (m_userAccessLevel && level != 1)
            element.setAttribute(QStringLiteral("UserAccessLevel"), QString::number(level));
        if (node->minimumSamplingInterval() != 0.0)
            element.setAttribute(QStringLiteral("MinimumSamplingInterval"), node->minimumSamplingInterval());
        if (node->historizing())
            element.setAttribute(QStringLiteral("Historizing"), QStringLiteral("true"));
        break;
    }
    case RoDidiNode::Method:
        // Methods are executable by default, so the attributes appear just for those that are not.
        if (!node->executable()) {
            element.setAttribute(QStringLiteral("Executable"), QStringLiteral("false"));
            if (m_userAccessLevel)
                element.setAttribute(QStringLiteral("UserExecutable"), QStringLiteral("false"));
        }
        if (node->hasInstanceDeclaration()) {
            if (const QPointer<RoDidiNode> declaration = lastInternalTarget(node))
                element.setAttribute(QStringLiteral("MethodDeclarationId"), nodeIdText(declaration->nodeId()));
        }
        break;
    case RoDidiNode::ReferenceType:
        if (node->symmetric())
            element.setAttribute(QStringLiteral("Symmetric"), QStringLiteral("true"));
        break;
    case RoDidiNode::View:
        if (node->containsNoLoops())
            element.setAttribute(QStringLiteral("ContainsNoLoops"), QStringLiteral("true"));
        break;
    default:
        break;
    }

    appendDisplayName(element, document, node->displayName());
    if (!node->description().isNull())
        appendDescription(element, document, node->description());
    if (node->documentation())
        appendTextElement(element, document, QStringLiteral("Documentation"), node->documentation()->toText());
    // With a detacher in place this hands the rows over instead of filling the element. writeNode
    // has to detach this very element next, before another node is built.
    writeReferences(element, document, node);

    QDomElement extensions = document.createElement(NodeSetNames::extensionsElement());
    const NodeAccessInfo access = node->nodeAccessInfo();
    // Access information equal to the default of the namespace being written is not repeated at
    // the node. m_currentNamespace must be set for this test, which writeNamespace does before its
    // walks.
    if (!access.isNull() && access != defaultNodeAccessInfo(m_currentNamespace)) {
        QDomElement extension = document.createElement(NodeSetNames::extensionElement());
        QDomElement info = document.createElement(NodeSetNames::nodeAccessElement());
        info.setAttribute(QStringLiteral("xmlns"), NodeSetNames::vendorNamespace());
        writeAccessInformation(info, document, access);
        extension.appendChild(info);
        extensions.appendChild(extension);
    }
    for (const QDomNode& fragment : node->extensions()) {
        QDomElement extension = document.createElement(NodeSetNames::extensionElement());
        // Appending a DOM node moves it away from its old parent, so the node's stored fragment is
        // cloned and stays where it is for the next export.
        extension.appendChild(cloneIntoNodeSetNamespace(document, fragment));
        extensions.appendChild(extension);
    }
    // An Extensions element without content is not written.
    if (extensions.hasChildNodes())
        element.appendChild(extensions);

    // These parts are declared by the derived node types of the schema, so they follow the
    // children common to all nodes, extensions included.
    if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType)
        writeValue(element, document, node->value());
    else if (nodeClass == RoDidiNode::ReferenceType && !node->inverseName().isNull())
        appendLocalizedTextElement(element, document, QStringLiteral("InverseName"), node->inverseName());
    else if (nodeClass == RoDidiNode::DataType)
        writeDefinition(element, document, node);
    return element;
}

// Works in three steps: it picks the references that belong at this node, sorts them by content,
// and then makes their texts. The rows go to the detacher or straight into the DOM, and both ways
// carry the same data.
void XmlWriterNewSchema::writeReferences(QDomElement& nodeElement, QDomDocument& document, RoDidiNode* node)
{
    struct Written
    {
        UaNodeId type;
        UaNodeId other;
        bool forward;
        QString name;
    };
    const QList<QPointer<UaReference>> references = node->references();
    bool any = false;
    QList<Written> written;
    for (const QPointer<UaReference>& reference : references) {
        if (!reference)
            continue;
        // Set for any live reference, even one that the filters below drop. The node then gets an
        // empty References element rather than none.
        any = true;
        const UaNodeId type = reference->referenceTypeId();
        // A reference from a node to itself counts as forward, since the source is tested first.
        const bool forward = reference->sourceId() == node->nodeId();
        const UaNodeId other = forward ? reference->targetId() : reference->sourceId();
        // A reference is stored with the higher namespace of its two ends.
        if (other.namespaceIndex() > m_currentNamespace)
            continue;
        if (forward ? forwardFilter().contains(type) : inverseFilter().contains(type))
            continue;
        // The list's own order: by the name of the reference's target, an
        // end that is not loaded first.
        QString name;
        // The target of an inverse reference is this node itself, so inverse references share one
        // name and are told apart by the later keys: type, then the other end.
        if (!forward)
            name = node->displayName().text();
        else if (const RoDidiNode* target = reference->target())
            name = target->displayName().text();
        written.append({type, other, forward, name});
    }
    // The order a list reaches depends on the order its references arrived
    // in; the document's may depend on the content only, or a model would
    // not read back into the file it was written from.
    std::stable_sort(written.begin(), written.end(), [](const Written& a, const Written& b) {
        const int byName = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        if (byName != 0)
            return byName < 0;
        // Among equal names forward references come first, then type and other end decide.
        // Together the keys cover what a row shows, so two rows that still tie are written alike.
        if (a.forward != b.forward)
            return a.forward;
        if (a.type != b.type)
            return a.type < b.type;
        return a.other < b.other;
    });
    QList<ReferenceRow> rows;
    rows.reserve(written.size());
    // Texts are made after sorting, not while collecting, because nodeIdText may add a namespace
    // to the document's table. Made in arrival order, the namespace indexes would depend on how
    // the references were loaded.
    for (const Written& reference : std::as_const(written)) {
        ReferenceRow row;
        row.type = aliasOrNodeIdText(reference.type);
        row.forward = reference.forward;
        row.target = nodeIdText(reference.other);
        rows.append(std::move(row));
    }
    QDomElement list = document.createElement(QStringLiteral("References"));
    if (m_detacher) {
        // The element is detached next: its text is made from the rows.
        m_detacher->setReferences(std::move(rows));
    } else {
        appendReferenceElements(list, rows);
    }
    // By the time this is appended the rows may already be with the detacher, in which case the
    // element in the tree stays empty and marks the place.
    if (any)
        nodeElement.appendChild(list);
}

// Serves both a node's own access information and the default of a namespace. Entries are stored
// by id but written by name, which is looked up in the user and group tables. Permissions for
// others appear when at least one is granted.
void XmlWriterNewSchema::writeAccessInformation(QDomElement& element, QDomDocument& document,
                                                const NodeAccessInfo& info)
{
    if (info.encryptionRequired())
        element.setAttribute(QStringLiteral("EncryptionRequired"), QStringLiteral("true"));
    if (info.signingRequired())
        element.setAttribute(QStringLiteral("SigningRequired"), QStringLiteral("true"));
    for (const AssignedPermissions& entry : info.userPermissions()) {
        QDomElement user = document.createElement(QStringLiteral("User"));
        user.setAttribute(QStringLiteral("ID"), UserManagerment::users()->name(entry.id()));
        user.appendChild(document.createTextNode(permissionsText(entry)));
        element.appendChild(user);
    }
    for (const AssignedPermissions& entry : info.groupPermissions()) {
        QDomElement group = document.createElement(QStringLiteral("Group"));
        group.setAttribute(QStringLiteral("ID"), UserManagerment::groups()->name(entry.id()));
        group.appendChild(document.createTextNode(permissionsText(entry)));
        element.appendChild(group);
    }
    if (info.otherPermissions().permissions() != 0)
        appendTextElement(element, document, QStringLiteral("Other"), permissionsText(info.otherPermissions()));
}

// ---- node order ---------------------------------------------------------------------

void XmlWriterNewSchema::writeNode(QDomDocument& document, QDomElement& root, RoDidiNode* node)
{
    // Writes without asking whether the node was written before: callers test m_visited first. The
    // mark made here is what keeps a node that several walks reach from appearing twice.
    m_visited.insert(node->nodeId());
    const QDomElement element = createNodeElement(document, node);
    root.appendChild(element);
    // The element has to hang in the root before it is detached. One entry per node is added to
    // m_detached, in document order, which the hash and the serializer both work from.
    if (m_detacher) {
        m_detached.append(m_detacher->detach(element));
        // The first problem is kept and later ones do not replace it. The walk goes on, and save
        // then refuses to write the file.
        if (!m_detached.last().problem.isEmpty() && m_failure.isEmpty())
            m_failure = nodeProblemText(node, m_detached.last().problem);
    }
    if (m_progress)
        m_progress->setValue(++m_written);
}

namespace {

// The document's order of the nodes a walk step reaches: as a reference list
// keeps its targets (by DisplayName, case aside), ties broken by NodeId. The
// list keeps ties in the order their references arrived, which reading the
// document does not give back, so siblings of one name would change places
// in every export.
bool writtenBefore(const RoDidiNode* a, const RoDidiNode* b)
{
    const int byName = QString::compare(a->displayName().text(), b->displayName().text(), Qt::CaseInsensitive);
    if (byName != 0)
        return byName < 0;
    return a->nodeId() < b->nodeId();
}

void orderForWriting(QList<RoDidiNode*>& nodes)
{
    // Lists mostly arrive in order already, apart from ties, so the check avoids a sort in the
    // common case.
    if (!std::is_sorted(nodes.begin(), nodes.end(), writtenBefore))
        std::stable_sort(nodes.begin(), nodes.end(), writtenBefore);
}

} // namespace

// Writes a type, then the children it owns, then for a structure its encodings and their
// descriptions, and at last its subtypes by recursion. A base type thus comes before the types
// derived from it, unless another walk wrote one of them earlier.
void XmlWriterNewSchema::typeWalk(QDomDocument& document, QDomElement& root, RoDidiNode* node)
{
    // This set is kept apart from m_visited because nodes of other namespaces are walked but not
    // written. Without it a loop among such nodes would not end.
    if (m_typeWalked.contains(node->nodeId()))
        return;
    m_typeWalked.insert(node->nodeId());
    // A foreign type is passed through without output. The types of an exported namespace usually
    // hang below types of namespace 0, so the walk has to cross those to reach them.
    const bool own = node->nodeId().namespaceIndex() == m_currentNamespace;
    if (own && !m_visited.contains(node->nodeId()))
        writeNode(document, root, node);

    // One copy of the list for the three passes over it.
    const QList<QPointer<UaReference>> references = node->references();
    QList<RoDidiNode*> children;
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source() != node)
            continue;
        RoDidiNode* target = reference->target();
        // Follows a reference only if its target names this node as its model parent. A node that
        // is merely referred to, such as a shared type, is not pulled in here.
        if (target && target->modelParent() == node)
            children.append(target);
    }
    orderForWriting(children);
    for (RoDidiNode* child : std::as_const(children)) {
        // Tested when the child's turn comes, not while the list is collected, because the walk of
        // an earlier sibling may have written it meanwhile.
        if (!m_visited.contains(child->nodeId()))
            instanceWalk(document, root, child);
    }

    // Most data types have no encoding: only those with one climb their
    // supertypes to find whether they are structures.
    auto hasEncoding = [&references, node] {
        for (const QPointer<UaReference>& reference : references) {
            if (reference && reference->source() == node
                && reference->referenceTypeId() == ns0(StandardNodeIds::HasEncoding))
                return true;
        }
        return false;
    };
    auto* dataType = dynamic_cast<UaDataType*>(node);
    // The order of the tests matters for speed: the scan of the references is cheap, while
    // isStructure climbs the supertypes.
    if (dataType && hasEncoding() && dataType->isStructure()) {
        QList<RoDidiNode*> encodings;
        for (const QPointer<UaReference>& reference : references) {
            if (reference && reference->source() == node
                && reference->referenceTypeId() == ns0(StandardNodeIds::HasEncoding) && reference->target())
                encodings.append(reference->target());
        }
        orderForWriting(encodings);
        for (RoDidiNode* encoding : std::as_const(encodings)) {
            // Encodings and their descriptions are written directly, without a walk. Children of
            // theirs that no walk reaches are picked up by the sweep at the end of writeNamespace.
            if (encoding->nodeId().namespaceIndex() == m_currentNamespace && !m_visited.contains(encoding->nodeId()))
                writeNode(document, root, encoding);
            QList<RoDidiNode*> descriptions;
            for (const QPointer<UaReference>& description : encoding->references()) {
                if (description && description->source() == encoding
                    && description->referenceTypeId() == ns0(StandardNodeIds::HasDescription) && description->target())
                    descriptions.append(description->target());
            }
            orderForWriting(descriptions);
            for (RoDidiNode* variable : std::as_const(descriptions)) {
                if (variable->nodeId().namespaceIndex() == m_currentNamespace
                    && !m_visited.contains(variable->nodeId()))
                    writeNode(document, root, variable);
            }
        }
    }

    QList<RoDidiNode*> subtypes;
    for (const QPointer<UaReference>& reference : references) {
        // Any subtype of HasSubtype counts here, as isSubtypeReference looks the type up in the
        // set made by the constructor.
        if (reference && reference->source() == node && isSubtypeReference(reference->referenceTypeId())
            && reference->target())
            subtypes.append(reference->target());
    }
    orderForWriting(subtypes);
    for (RoDidiNode* subtype : std::as_const(subtypes)) {
        if (!m_visited.contains(subtype->nodeId()))
            typeWalk(document, root, subtype);
    }
}

// Writes an instance and then, depth first, what it reaches by forward child references. Subtype
// references are left to typeWalk, so a walk through the folders does not run down the type trees
// by them.
void XmlWriterNewSchema::instanceWalk(QDomDocument& document, QDomElement& root, RoDidiNode* node)
{
    if (m_instanceWalked.contains(node->nodeId()))
        return;
    m_instanceWalked.insert(node->nodeId());
    if (node->nodeId().namespaceIndex() == m_currentNamespace && !m_visited.contains(node->nodeId()))
        writeNode(document, root, node);
    // A loop over the returned list itself would copy it on every visit.
    const QList<QPointer<UaReference>> references = node->references();
    QList<RoDidiNode*> children;
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source() != node || isSubtypeReference(reference->referenceTypeId())
            || !isChildReference(*reference))
            continue;
        if (RoDidiNode* target = reference->target())
            children.append(target);
    }
    orderForWriting(children);
    for (RoDidiNode* child : std::as_const(children)) {
        // A child that is already written is not entered again, so its place in the document is
        // that of the first walk that reached it.
        if (!m_visited.contains(child->nodeId()))
            instanceWalk(document, root, child);
    }
}

// Writes the nodes of one namespace: first those reached from the standard roots, then the rest.
// The three sets start empty for each namespace, because a node that was just passed through for
// one has to be walked again for the next.
void XmlWriterNewSchema::writeNamespace(QDomDocument& document, QDomElement& root, quint16 namespaceIndex)
{
    m_currentNamespace = namespaceIndex;
    m_visited.clear();
    m_typeWalked.clear();
    m_instanceWalked.clear();
    // The walks pass through every node of every namespace: the sets do not
    // grow in steps.
    const qsizetype nodes = nodeRegistry().size();
    m_typeWalked.reserve(nodes);
    m_instanceWalked.reserve(nodes);
    struct Root
    {
        quint32 id;
        bool typeWalk;
    };
    // The order of the roots sets the order of the document: data types, reference types, variable
    // types and object types come before the instances under Objects and Views. A node reachable
    // from two roots is written under the earlier one.
    const Root roots[] = {{StandardNodeIds::BaseDataType, true}, {StandardNodeIds::DataTypesFolder, false},
                          {StandardNodeIds::References, true},   {StandardNodeIds::BaseVariableType, true},
                          {StandardNodeIds::BaseObjectType, true}, {StandardNodeIds::ObjectsFolder, false},
                          {StandardNodeIds::ViewsFolder, false}};
    for (const Root& start : roots) {
        RoDidiNode* node = findNode(ns0(start.id));
        // A root that is not loaded is skipped; nodes below it can still be written by the sweep
        // that follows.
        if (!node)
            continue;
        if (start.typeWalk)
            typeWalk(document, root, node);
        else
            instanceWalk(document, root, node);
    }
    // Nodes that no walk reached, in registry order.
    const NodeRegistry& registry = nodeRegistry();
    QList<RoDidiNode*> rest;
    // Relies on the registry ordering ids by namespace first and placing numeric id 0 before the
    // others of a namespace. The loop then covers one contiguous range and stops at the first id
    // of the next namespace.
    for (auto it = registry.lowerBound(UaNodeId(0u, namespaceIndex));
         it != registry.constEnd() && it.key().namespaceIndex() == namespaceIndex; ++it) {
        if (it.value() && !m_visited.contains(it.key()))
            rest.append(it.value());
    }
    // No walk is needed, since the list already holds the remaining nodes of the namespace one by
    // one.
    for (RoDidiNode* node : rest)
        writeNode(document, root, node);
}

// ---- the document -------------------------------------------------------------------

QDomElement XmlWriterNewSchema::createModelsElement(QDomDocument& document, const QList<quint16>& exported)
{
    // Stand as a last resort for well-known namespaces without metadata. For any other URI the
    // record stays empty, and so do the attributes made from it.
    auto defaults = [](quint16 ns) {
        NamespaceMetadata record;
        const QString uri = namespaceUri(ns);
        if (ns == 0) {
            record.setNamespaceVersion(QStringLiteral("1.04"));
            record.setPublicationDate(QDateTime(QDate(2017, 11, 22), QTime(0, 0), Qt::UTC));
        } else if (uri == QLatin1String("http://opcfoundation.org/UA/DI/")) {
            record.setNamespaceVersion(QStringLiteral("1.01"));
            record.setPublicationDate(QDateTime(QDate(2013, 12, 2), QTime(0, 0), Qt::UTC));
        } else if (uri == QLatin1String("http://PLCopen.org/OpcUa/IEC61131-3/")) {
            record.setNamespaceVersion(QStringLiteral("1.00"));
            record.setPublicationDate(QDateTime(QDate(2010, 3, 24), QTime(0, 0), Qt::UTC));
        }
        return record;
    };
    auto metadataOf = [&](quint16 ns) {
        NamespaceMetadata record = readNamespaceMetadata(ns, NamespaceMetadata());
        return record.isEmpty() ? defaults(ns) : record;
    };
    // Sets its three attributes even when they are empty, unlike setEntryAttributes, which leaves
    // out what the imported file did not have.
    auto setAttributes = [](QDomElement& element, const QString& uri, const NamespaceMetadata& record) {
        element.setAttribute(QStringLiteral("ModelUri"), uri);
        element.setAttribute(QStringLiteral("Version"), record.namespaceVersion());
        element.setAttribute(QStringLiteral("PublicationDate"), dateTimeText(record.publicationDate()));
    };
    // An entry as the imported file wrote it: what it left out stays out.
    auto setEntryAttributes = [](QDomElement& element, const ModelTableEntry& entry, bool identity) {
        // With identity false, the URI, version and date are passed over and just the model
        // version and the schema URI are considered.
        if (identity) {
            element.setAttribute(QStringLiteral("ModelUri"), entry.modelUri);
            if (!entry.version.isEmpty())
                element.setAttribute(QStringLiteral("Version"), entry.version);
            if (entry.publicationDate.isValid())
                element.setAttribute(QStringLiteral("PublicationDate"), dateTimeText(entry.publicationDate));
        }
        if (!entry.modelVersion.isEmpty())
            element.setAttribute(QStringLiteral("ModelVersion"), entry.modelVersion);
        if (!entry.xmlSchemaUri.isEmpty())
            element.setAttribute(QStringLiteral("XmlSchemaUri"), entry.xmlSchemaUri);
    };
    QDomElement models = document.createElement(NodeSetNames::modelsElement());
    for (quint16 ns : exported) {
        const PublishedModel published = publishedModel(ns);
        QDomElement model = document.createElement(QStringLiteral("Model"));
        // As the imported file named the model (its metadata object may say
        // otherwise: published models differ so); setting the metadata
        // anew updates the record.
        if (published.isEmpty())
            setAttributes(model, namespaceUri(ns), metadataOf(ns));
        else
            setEntryAttributes(model, published.model, true);
        // Replaces a recorded URI by the one in the current namespace table, so that the model
        // goes by the name the namespace has now.
        model.setAttribute(QStringLiteral("ModelUri"), namespaceUri(ns));
        setEntryAttributes(model, published.model, false);
        // The models that nodes depend on, and those the file named.
        QList<quint16> required = requiredNamespaces(ns);
        for (const ModelTableEntry& entry : published.requiredModels) {
            const int index = namespaceIndex(entry.modelUri);
            // Skips a named model that is not loaded, the model itself, and one that the node
            // dependencies already brought in.
            if (index >= 0 && quint16(index) != ns && !required.contains(quint16(index)))
                required.append(quint16(index));
        }
        // Sorted by namespace index, so the order does not depend on which of the two sources
        // named a model.
        std::sort(required.begin(), required.end());
        for (quint16 requiredIndex : std::as_const(required)) {
            QDomElement element = document.createElement(QStringLiteral("RequiredModel"));
            const QString uri = namespaceUri(requiredIndex);
            // The file's own entry for a required model is preferred, so a version it asked for is
            // not replaced by the one that happens to be loaded.
            if (const ModelTableEntry* entry = published.requiredModel(uri))
                setEntryAttributes(element, *entry, true);
            else
                setAttributes(element, uri, metadataOf(requiredIndex));
            model.appendChild(element);
        }
        models.appendChild(model);
    }
    return models;
}

// Fills the document's Extensions element with the model's fragments, the users, the groups, the
// default access information and finally the model information with the hash. It runs after
// everything else is in the document, because the hash covers that content.
void XmlWriterNewSchema::writeExtensionsSection(QDomDocument& document, QDomElement& extensions,
                                                const QList<quint16>& exported)
{
    auto addExtension = [&](const QDomNode& child) {
        QDomElement extension = document.createElement(NodeSetNames::extensionElement());
        extension.appendChild(child);
        extensions.appendChild(extension);
    };
    if (!exported.isEmpty()) {
        const quint16 last = exported.last();
        // One document holds one set of model extensions and one default
        // access information: the last namespace's. Say what was left out.
        const QString lastFragments = fragmentsText(modelExtensions(last));
        for (quint16 ns : exported) {
            if (ns == last)
                continue;
            const QList<QDomNode> fragments = modelExtensions(ns);
            // A namespace without extensions loses nothing and is not reported; the same goes for
            // one whose fragments have the same text as the last one's.
            if (!fragments.isEmpty() && fragmentsText(fragments) != lastFragments)
                tracePrintLine(QStringLiteral("Model extensions of %1 differ from those of %2 and were not written")
                                   .arg(namespaceUri(ns), namespaceUri(last)),
                               0);
            const NodeAccessInfo info = defaultNodeAccessInfo(ns);
            if (!info.isNull() && info != defaultNodeAccessInfo(last))
                tracePrintLine(
                    QStringLiteral("Default access information of %1 differs from that of %2 and was not written")
                        .arg(namespaceUri(ns), namespaceUri(last)),
                    0);
        }
        for (const QDomNode& fragment : modelExtensions(last))
            addExtension(cloneIntoNodeSetNamespace(document, fragment));
        // Users and groups are merged over the exported namespaces, whereas the fragments and the
        // default access information come from the last one alone.
        QStringList users;
        QStringList groups;
        for (quint16 ns : exported) {
            appendMissing(users, usersOfNamespace(ns));
            appendMissing(groups, groupsOfNamespace(ns));
        }
        if (!users.isEmpty()) {
            QDomElement element = document.createElement(NodeSetNames::usersElement());
            element.setAttribute(QStringLiteral("xmlns"), NodeSetNames::vendorNamespace());
            for (const QString& user : users)
                appendTextElement(element, document, QStringLiteral("User"), user);
            addExtension(element);
        }
        if (!groups.isEmpty()) {
            QDomElement element = document.createElement(NodeSetNames::groupsElement());
            element.setAttribute(QStringLiteral("xmlns"), NodeSetNames::vendorNamespace());
            for (const QString& group : groups)
                appendTextElement(element, document, QStringLiteral("Group"), group);
            addExtension(element);
        }
        const NodeAccessInfo defaults = defaultNodeAccessInfo(last);
        if (!defaults.isNull()) {
            QDomElement element = document.createElement(NodeSetNames::defaultAccessElement());
            element.setAttribute(QStringLiteral("xmlns"), NodeSetNames::vendorNamespace());
            writeAccessInformation(element, document, defaults);
            addExtension(element);
        }
    }
    // Written even when no namespace is exported, unlike the entries above. The element has an
    // explicit prefix, while the others declare the vendor namespace as their default.
    QDomElement info = document.createElement(NodeSetNames::vendorPrefix() + QLatin1Char(':')
                                              + NodeSetNames::modelInfoElement());
    info.setAttribute(QStringLiteral("Tool"), NodeSetNames::toolName());
    info.setAttribute(QStringLiteral("Version"), NodeSetNames::toolVersion());
    addExtension(info);
    // The hash covers everything else, so it is computed last.
    info.setAttribute(QStringLiteral("Hash"), m_detachNodes ? modelHashOfBuiltDocument(document, m_detached)
                                                             : modelHashOfBuiltDocument(document));
}

// Builds the document for the given namespaces. The nodes come first, as writing them fills the
// alias and namespace tables; the header sections are then put in front of them. Per-run state is
// reset at the start, so one writer can serve several exports. The count receives the number of
// nodes registered in the exported namespaces.
QDomDocument XmlWriterNewSchema::createDocument(const QList<quint16>& exportedNamespaces, bool askForMetadata,
                                                int* count, XmlExportProgress* progress)
{
    m_progress = progress;
    m_written = 0;
    m_usedAliases.clear();
    m_childReferenceTypes.clear();
    m_accessLevelEx = accessLevelExExportEnabled();
    m_userAccessLevel = exportUserAccessLevel();
    QList<quint16> exported;
    // Namespace 0 holds position 0, and the exported namespaces follow in the order given.
    // Exporting {4, 2} makes the table {0, 4, 2}, so ids of namespace 4 are written with "ns=1".
    // Duplicates in the request are dropped.
    m_namespaces = {0};
    for (quint16 ns : exportedNamespaces) {
        if (!exported.contains(ns))
            exported.append(ns);
        if (!m_namespaces.contains(ns))
            m_namespaces.append(ns);
    }

    QDomDocument document;
    document.appendChild(
        document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = document.createElement(NodeSetNames::rootElement());
    root.setAttribute(QStringLiteral("xmlns:uax"), NodeSetNames::typesNamespace());
    root.setAttribute(QStringLiteral("xmlns:xsi"), NodeSetNames::xsiNamespace());
    root.setAttribute(QStringLiteral("xmlns:xsd"), NodeSetNames::xsdNamespace());
    root.setAttribute(QStringLiteral("xmlns:ua"), NodeSetNames::vendorNamespace());
    root.setAttribute(QStringLiteral("xmlns"), NodeSetNames::uaNodeSetNamespace());
    document.appendChild(root);

    // Counts registry entries with a live node, over the same key ranges that the sweep in
    // writeNamespace uses.
    auto countNodes = [&exported] {
        int total = 0;
        const NodeRegistry& registry = nodeRegistry();
        for (quint16 ns : exported) {
            for (auto it = registry.lowerBound(UaNodeId(0u, ns));
                 it != registry.constEnd() && it.key().namespaceIndex() == ns; ++it) {
                if (it.value())
                    ++total;
            }
        }
        return total;
    };
    int total = countNodes();

    // The question to the user stands last, so the box appears only if the other conditions hold:
    // one namespace, no metadata yet, no batch run, at least one node, and a hook to carry out the
    // answer.
    if (askForMetadata && exported.size() == 1 && !hasNamespaceMetadataNode(exported.first()) && !batchMode()
        && total > 0 && publishModelHook() && askPublishModel()) {
        NamespaceMetadata metadata = defaultNamespaceMetadata(exported.first());
        if (publishModelHook()(exported.first(), metadata)) {
            writeNamespaceMetadata(exported.first(), metadata);
            // Writing the metadata may add nodes to the namespace, so the total for the progress
            // display and the report is taken again.
            total = countNodes();
        }
    }

    if (m_progress)
        m_progress->setMaximum(total);
    // The root keeps its attributes until all nodes are written.
    m_detacher.reset();
    if (m_detachNodes)
        m_detacher = std::make_unique<NodeElementDetacher>(root, 4);
    for (quint16 ns : exported)
        writeNamespace(document, root, ns);
    // Released before the root gets its xmlns attributes and header sections further down, as the
    // root may not change while the detacher is at work.
    m_detacher.reset();
    // The progress object belongs to the caller and may be gone after this run, so no pointer to
    // it is kept.
    m_progress = nullptr;

    QDomElement aliases = document.createElement(NodeSetNames::aliasesElement());
    const QMap<UaNodeId, QString> used = m_usedAliases;
    for (auto it = used.constBegin(); it != used.constEnd(); ++it) {
        QDomElement alias = document.createElement(QStringLiteral("Alias"));
        alias.setAttribute(QStringLiteral("Alias"), it.value());
        // Has to be a NodeId, not an alias. The call may still add a namespace to the table, which
        // is one reason why the aliases come before the URIs are written.
        alias.appendChild(document.createTextNode(nodeIdText(it.key())));
        aliases.appendChild(alias);
    }
    // Each section is inserted in front of the first child, so they are built in reverse. The file
    // ends up with NamespaceUris, Models, Aliases, Extensions and then the nodes, as the schema
    // orders them.
    root.insertBefore(aliases, root.firstChild());

    // A model read from a file keeps its identity without a metadata object.
    bool anyMetadata = false;
    // One namespace with metadata or a recorded model is enough to write the section, which then
    // lists every exported namespace.
    for (quint16 ns : exported)
        anyMetadata = anyMetadata || hasNamespaceMetadataNode(ns) || hasPublishedModel(ns);
    if (anyMetadata)
        root.insertBefore(createModelsElement(document, exported), root.firstChild());

    QDomElement uris = document.createElement(NodeSetNames::namespaceUrisElement());
    // The table is complete by now: the exported namespaces, followed by those that nodes and
    // aliases referred to, in the order of first use.
    for (int position = 0; position < m_namespaces.size(); ++position) {
        if (!isDeclared(position, m_namespaces))
            continue;
        appendTextElement(uris, document, QStringLiteral("Uri"), encodedNamespaceUri(m_namespaces.at(position)));
        // Declares a prefix for the namespace's structure types on the root. The prefix is made
        // from the position in this document, not from the index in the loaded model.
        root.setAttribute(QStringLiteral("xmlns:") + NodeSetNames::structurePrefix(position),
                          encodedXsdNamespaceUri(m_namespaces.at(position)));
    }
    root.insertBefore(uris, root.firstChild());

    QDomElement extensions = document.createElement(NodeSetNames::extensionsElement());
    // Placed behind the aliases and so ahead of the first node.
    root.insertAfter(extensions, aliases);
    writeExtensionsSection(document, extensions, exported);

    if (count)
        *count = total;
    return document;
}

// ---- saving -------------------------------------------------------------------------

bool XmlWriterNewSchema::save(const QDomDocument& document, const QString& fileName)
{
    QElapsedTimer timer;
    timer.start();
    // A document that would not parse is never written: the old file stays.
    if (!m_failure.isEmpty()) {
        tracePrintLine(QStringLiteral("XML file %1 could not be saved. %2").arg(fileName, m_failure), 0);
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        tracePrintLine(QStringLiteral("XML file %1 could not be saved. %2").arg(fileName, file.errorString()), 0);
        return false;
    }
    QString problem;
    // The commit is tried after the serializer has succeeded, since the second operand is skipped
    // otherwise. An empty problem text means that the file, not the document, was at fault, and
    // the file's own error is then reported.
    if (!serializeNodeSetDocument(document, 4, m_detached, file, &problem) || !commitWhole(file)) {
        file.cancelWriting();
        tracePrintLine(QStringLiteral("XML file %1 could not be saved. %2")
                           .arg(fileName, problem.isEmpty() ? file.errorString() : documentProblemText(problem)),
                       0);
        return false;
    }
    // Integer division gives whole seconds: 1999 ms is logged as 1.
    qCDebug(writerLog) << QStringLiteral("Time for stream %1").arg(timer.elapsed() / 1000);
    return true;
}

// Runs one export from start to end and turns exceptions into a traced message and a false result.
// Both public entry points, write and exportModels, end here after resolving their URIs.
bool XmlWriterNewSchema::exportNamespaces(const QString& fileName, const QList<quint16>& exported,
                                          bool askForMetadata)
{
    bool saved = false;
    int count = 0;
    try {
        std::unique_ptr<XmlExportProgress> progress;
        // Progress is optional: without a factory the pointer stays null, and the writer tests it
        // before use. The object is destroyed at the end of the try block, after saving.
        if (progressFactory())
            progress = progressFactory()(xmlExportProgressTitle(fileName));
        // Has to be set before createDocument, which creates the detacher by it. save reads the
        // m_detached and m_failure that this run fills, so both start empty.
        m_detachNodes = true;
        m_detached.clear();
        m_failure.clear();
        const QDomDocument document = createDocument(exported, askForMetadata, &count, progress.get());
        saved = save(document, fileName);
    } catch (const std::bad_alloc&) {
        tracePrintLine(QStringLiteral("XML file %1 could not be saved. %2").arg(fileName, QStringLiteral("Output file too large.")), 0);
    } catch (const std::exception& failure) {
        tracePrintLine(QStringLiteral("XML file %1 could not be saved. %2").arg(fileName, QString::fromLocal8Bit(failure.what())), 0);
    }
    // Runs after success and failure alike. An exception inside createDocument skips its own
    // release of the detacher, so that is made up for here, and the memory of the detached nodes
    // is given back.
    m_detachNodes = false;
    m_detacher.reset();
    m_detached.clear();
    m_failure.clear();
    m_namespaces.clear();
    if (saved)
        tracePrintLine(QStringLiteral("Exported %1 nodes to %2").arg(count).arg(fileName), 1);
    return saved;
}

// Exports a single namespace and, with the last argument true, lets createDocument offer to set
// missing metadata. An unknown URI is traced and ends the call before the file is touched.
bool XmlWriterNewSchema::write(const QString& fileName, const QString& namespaceUri)
{
    const int index = namespaceIndex(namespaceUri);
    if (index < 0) {
        tracePrintLine(QStringLiteral("XML file %1 could not be saved. %2")
                           .arg(fileName, QStringLiteral("The namespace %1 is not loaded.").arg(namespaceUri)),
                       0);
        return false;
    }
    return exportNamespaces(fileName, {quint16(index)}, true);
}

// Exports several namespaces into one file, without the metadata question. The URIs are resolved
// first, so a single one that is not loaded fails the whole call with nothing written. Their order
// matters: it sets the document's namespace indexes, and the last one supplies the extensions and
// the default access information.
bool XmlWriterNewSchema::exportModels(const QString& fileName, const QStringList& namespaceUris)
{
    QList<quint16> exported;
    for (const QString& uri : namespaceUris) {
        const int index = namespaceIndex(uri);
        if (index < 0) {
            tracePrintLine(QStringLiteral("XML file %1 could not be saved. %2")
                               .arg(fileName, QStringLiteral("The namespace %1 is not loaded.").arg(uri)),
                           0);
            return false;
        }
        exported.append(quint16(index));
    }
    return exportNamespaces(fileName, exported, false);
}
