/*
 * Implements the DataType node: what kind of type it is, which types its structure embeds, how its
 * definition is stored, and how a change of its NodeId reaches the nodes that use it. The kind is
 * derived by climbing the subtype references, not from a stored flag. setNodeId hands each change
 * to carryIdChanges, either at once or, while a DataTypeIdChangeBatch lives, together with the
 * others when the outermost batch ends. Alongside, a static list of namespace URIs records which
 * namespaces have a dictionary; decoding a structure or union adds to it and
 * hasBinaryDictionaryNode asks it first.
 */
#include "core/model/uadatatype.h"

#include "core/model/datatypeidchangedsignaler.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/daenumeration.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

#include <QMap>
#include <QSet>

#include <utility>

namespace {

const QString BaseNamespaceUri = QStringLiteral("http://opcfoundation.org/UA/");

const UaNodeId StructureId(StandardNodeIds::Structure, 0);
const UaNodeId EnumerationId(StandardNodeIds::Enumeration, 0);
const UaNodeId OptionSetId(StandardNodeIds::OptionSet, 0);
const UaNodeId ArgumentId(StandardNodeIds::Argument, 0);

struct IdChange
{
    UaNodeId from;
    UaNodeId to;
};

// The changes noted while a batch lives; depth 0 means no batch.
struct PendingIdChanges
{
    // Counts nested batches; the changes are carried when it falls back to 0.
    int depth = 0;
    QList<IdChange> changes;
};

PendingIdChanges& pendingIdChanges()
{
    static PendingIdChanges pending;
    return pending;
}

// Old NodeId -> the NodeId it stands for after all changes, as if each
// change had been carried on its own: a DataType that moves again takes its
// earlier users along, and an old NodeId taken over by another DataType
// later still stands for the first one.
QMap<UaNodeId, UaNodeId> composedChanges(const QList<IdChange>& changes)
{
    QMap<UaNodeId, UaNodeId> map;
    // NodeId now stood for -> the old NodeIds standing for it.
    QMap<UaNodeId, QList<UaNodeId>> standingFor;
    // A to B, then B to C gives A->C and B->C: the second change takes A out of standingFor[B] and
    // redirects it. A to B, then X to A, then A to D gives A->B and X->D: by the last change only
    // X stands behind A, and A's own entry is left alone because it already exists.
    for (const IdChange& change : changes) {
        QList<UaNodeId> origins = standingFor.take(change.from);
        for (const UaNodeId& origin : std::as_const(origins))
            map[origin] = change.to;
        if (!map.contains(change.from)) {
            map.insert(change.from, change.to);
            origins.append(change.from);
        }
        standingFor[change.to] += origins;
    }
    return map;
}

// Argument values name DataTypes too: every Argument element, scalar or
// array, whose DataType moved names the new NodeId, the other elements
// staying as they are. Answers whether any element changed.
bool carryArgumentDataTypes(UaValue& value, const QMap<UaNodeId, UaNodeId>& moved)
{
    if (value.valueType() != UaValue::ExtensionObject)
        return false;
    QList<UaExtensionObject> objects = value.extensionObjects();
    bool changed = false;
    for (UaExtensionObject& object : objects) {
        if (object.bodyType() != UaExtensionObject::ArgumentBody)
            continue;
        UaArgument argument = object.toArgument();
        const auto it = moved.constFind(argument.dataTypeId());
        if (it == moved.constEnd())
            continue;
        argument.setDataTypeId(it.value());
        object.setArgument(argument);
        changed = true;
    }
    // Reporting no change spares the caller a setValue on a value that stayed the same.
    if (!changed)
        return false;
    // The value keeps its shape: an array is written back as an array, a single object as a
    // scalar.
    if (value.arrayType() == UaValue::Array)
        value.setExtensionObjectArray(objects);
    else
        value.setExtensionObject(objects.value(0));
    return true;
}

// One walk over the registry for any number of changes, then one
// announcement per change.
void carryIdChanges(const QList<IdChange>& changes)
{
    if (changes.isEmpty())
        return;
    const QMap<UaNodeId, UaNodeId> moved = composedChanges(changes);
    // A copy: the walk changes nodes, not the registry, but must not depend
    // on that.
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& entry : nodes) {
        RoDidiNode* node = entry.data();
        if (!node)
            continue;
        const RoDidiNode::NodeClass nodeClass = node->nodeClass();
        if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType) {
            // Each node is looked up once in the composed map, so a result that is itself an old
            // NodeId of another change is not moved a second time.
            const auto it = moved.constFind(node->dataType());
            if (it != moved.constEnd())
                node->setDataType(it.value());
            // Reads the data type again, after the possible move above, so the test applies to
            // what the node now has.
            if (node->dataType() == ArgumentId && !node->value().isNull()) {
                UaValue value = node->value();
                if (carryArgumentDataTypes(value, moved))
                    node->setValue(value);
            }
        } else if (nodeClass == RoDidiNode::DataType) {
            auto* type = dynamic_cast<UaDataType*>(node);
            auto* structure = type ? dynamic_cast<DaStructure*>(type->definition()) : nullptr;
            // Only a DaStructure definition has fields to carry here; a direct subtype of
            // OptionSet is passed over by isStructure.
            if (!structure || !type->isStructure())
                continue;
            // The structure's own fields too: one that holds the structure
            // (an array or optional field) would otherwise name a NodeId that
            // is free, and that a later node may take.
            for (int i = 0; i < structure->childCount(); ++i) {
                DaField* field = structure->child(i);
                const auto it = moved.constFind(field->dataTypeId());
                if (it != moved.constEnd())
                    field->setDataTypeId(it.value());
            }
        }
    }
    // Announced after the whole walk, so a listener finds the users already carried. The changes
    // go out one by one as they were made, not composed: A to B to C is announced as two steps.
    DataTypeIdChangedSignaler* signaler = DataTypeIdChangedSignaler::instance();
    for (const IdChange& change : changes)
        emit signaler->dataTypeIdChanged(change.from, change.to);
}

// Run by both constructors, so the base namespace is in the list as soon as a DataType exists, and
// returns with the next one if the list was emptied. A list with entries is left as it is.
void seedDictionaryNamespaces()
{
    QStringList& list = dictionaryNamespaces();
    if (list.isEmpty())
        list.append(BaseNamespaceUri);
}

} // namespace

// Handed out by reference: callers add to the one shared list, and each checks for the URI first
// to keep it free of duplicates.
QStringList& dictionaryNamespaces()
{
    static QStringList list;
    return list;
}

UaDataType::UaDataType()
{
    seedDictionaryNamespaces();
}

UaDataType::UaDataType(const UaNodeId& id) : RoDidiNode(id)
{
    seedDictionaryNamespaces();
}

UaDataType::~UaDataType()
{
    delete m_definition;
    m_definition = nullptr;
}

// Climbs from the node to its supertypes. At each level the first reference that has the node as
// target and a listed type decides, so further supertypes are not tried. The node itself does not
// count as derived from itself. An empty list of reference types stands for HasSubtype and its
// subtypes.
bool UaDataType::derivesFrom(const UaNodeId& typeId, QList<UaNodeId> referenceTypes) const
{
    if (referenceTypes.isEmpty())
        referenceTypes = subtypeIds(StandardIds::hasSubtype(), true);
    QSet<const UaDataType*> passed;
    const UaDataType* node = this;
    while (node) {
        // A corrupt model may close the chain; the tests report nothing.
        if (passed.contains(node))
            return false;
        passed.insert(node);
        const QList<QPointer<UaReference>> list = node->references();
        const UaReference* deciding = nullptr;
        for (const QPointer<UaReference>& entry : list) {
            const UaReference* r = entry.data();
            if (r && r->target().data() == node && referenceTypes.contains(r->referenceTypeId())) {
                deciding = r;
                break;
            }
        }
        if (!deciding)
            return false;
        // Compares the id held by the reference before the source node is resolved, so a supertype
        // that is not loaded can still match.
        if (deciding->sourceId() == typeId)
            return true;
        // A source that is gone or is no DataType gives null and ends the climb with false.
        node = dynamic_cast<const UaDataType*>(deciding->source().data());
    }
    return false;
}

bool UaDataType::isEnumeration() const
{
    return m_nodeId == EnumerationId || derivesFrom(EnumerationId);
}

// Structure itself counts. A direct subtype of OptionSet derives from Structure too, but is left
// out; OptionSet itself, whose supertype is another node, is not.
bool UaDataType::isStructure() const
{
    if (m_nodeId == StructureId)
        return true;
    if (!derivesFrom(StructureId))
        return false;
    const RoDidiNode* super = supertype();
    return super && super->nodeId() != OptionSetId;
}

// Two forms count: types derived from OptionSet, and direct subtypes of Byte, UInt16, UInt32 or
// UInt64 that have an enumeration definition or an OptionSetValues property. For the second form
// only the immediate supertype is looked at, so a subtype of such a type does not qualify through
// it.
bool UaDataType::isOptionSet() const
{
    if (derivesFrom(OptionSetId))
        return true;
    const RoDidiNode* super = supertype();
    if (!super)
        return false;
    const bool enumerationDefinition = m_definition && m_definition->definitionType() == DaAbstractEncoding::Enumeration;
    if (!enumerationDefinition && !property(UaQualifiedName(QStringLiteral("OptionSetValues"), 0)))
        return false;
    const UaNodeId superId = super->nodeId();
    return superId == UaNodeId(StandardNodeIds::Byte, 0) || superId == UaNodeId(StandardNodeIds::UInt16, 0)
           || superId == UaNodeId(StandardNodeIds::UInt32, 0) || superId == UaNodeId(StandardNodeIds::UInt64, 0);
}

UaDataType::DataTypeKind UaDataType::dataTypeKind() const
{
    // Asked first because the tests overlap: a type two levels below OptionSet also passes
    // isStructure, which excludes direct subtypes only.
    if (isOptionSet())
        return OptionSet;
    if (isStructure())
        return Structure;
    if (isEnumeration())
        return Enumeration;
    return Other;
}

// Lists the types of the mandatory scalar fields, each once, and follows those that are
// structures. If A has a scalar field of type B, an array of C and an optional D, and B has a
// scalar Int32, the result is B and Int32: field types that are no structures are listed too. If B
// holds a scalar A instead, the result is B and A, so a type that embeds itself turns up in its
// own list.
QList<UaNodeId> UaDataType::embeddedStructureTypes() const
{
    QList<UaNodeId> result;
    QSet<const UaDataType*> visited;
    collectEmbeddedTypes(result, visited);
    return result;
}

void UaDataType::collectEmbeddedTypes(QList<UaNodeId>& result, QSet<const UaDataType*>& visited) const
{
    // A node met again (a loop of supertypes, or a type reached both as a
    // field and as a supertype) has nothing new to add.
    if (visited.contains(this))
        return;
    visited.insert(this);
    if (const auto* structure = dynamic_cast<const DaStructure*>(m_definition)) {
        for (int i = 0; i < structure->childCount(); ++i) {
            // Optional and array fields can be absent or empty, so they do not force their type to
            // be contained in this one.
            const DaField* field = structure->child(i);
            if (field->isOptional() || field->valueRank() != -1)
                continue;
            const UaNodeId typeId = field->dataTypeId();
            if (result.contains(typeId))
                continue;
            // Entered before the descent, so that a nested field of the same type finds it listed.
            result.append(typeId);
            const auto* type = dynamic_cast<const UaDataType*>(findNode(typeId));
            if (type && type->isStructure() && type->definition())
                type->collectEmbeddedTypes(result, visited);
        }
    }
    // Inherited fields count as well. The climb stops at Structure and at a supertype without a
    // definition.
    const auto* super = dynamic_cast<const UaDataType*>(supertype());
    if (super && super->nodeId() != StructureId && super->definition())
        super->collectEmbeddedTypes(result, visited);
}

void UaDataType::setNodeId(const UaNodeId& id)
{
    // Checked first: the rewriting below cannot be undone.
    if (!canTakeNodeId(id))
        return;
    // Kept before the base class overwrites it; both the definition's name and the users are
    // matched against the old NodeId.
    const UaNodeId old = m_nodeId;
    RoDidiNode::setNodeId(id);

    // The definition's name follows the node only if it was in the node's old namespace. Moving
    // from namespace 2 to 3 turns 2:Point into 3:Point, while a name in namespace 5 stays.
    if (m_definition && m_definition->name().namespaceIndex() == old.namespaceIndex()
        && id.namespaceIndex() != old.namespaceIndex()) {
        UaQualifiedName name = m_definition->name();
        name.setNamespaceIndex(id.namespaceIndex());
        m_definition->setName(name);
    }

    PendingIdChanges& pending = pendingIdChanges();
    // Until the outermost batch ends, users of this DataType still name the old NodeId.
    if (pending.depth > 0)
        pending.changes.append({old, id});
    else
        carryIdChanges({{old, id}});
}

DataTypeIdChangeBatch::DataTypeIdChangeBatch()
{
    ++pendingIdChanges().depth;
}

DataTypeIdChangeBatch::~DataTypeIdChangeBatch()
{
    PendingIdChanges& pending = pendingIdChanges();
    if (--pending.depth > 0)
        return;
    // The list is emptied before carrying, so a NodeId change set off by one of the announcements
    // is handled on its own and does not alter the list being walked.
    const QList<IdChange> changes = std::exchange(pending.changes, {});
    carryIdChanges(changes);
}

// The order of the fields is the order decode reads them in. DefinitionType has to precede
// Definition, since decode must create the matching object before it can fill it.
void UaDataType::encode(AbstractEncoder* encoder)
{
    RoDidiNode::encode(encoder);
    encoder->encodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
    encoder->encodeBoolean(QStringLiteral("DefinitionSet"), m_definition != nullptr);
    if (!m_definition)
        return;
    encoder->encodeInt32(QStringLiteral("DefinitionType"), m_definition->definitionType());
    encoder->encodeEncodeable(QStringLiteral("Definition"), m_definition);
}

void UaDataType::decode(AbstractDecoder* decoder)
{
    RoDidiNode::decode(decoder);
    decoder->decodeBoolean(QStringLiteral("IsAbstract"), m_isAbstract);
    bool definitionSet = false;
    decoder->decodeBoolean(QStringLiteral("DefinitionSet"), definitionSet);
    // The node owns what it held; the record replaces it.
    delete m_definition;
    // Reset before the early returns below; otherwise the destructor would delete the old
    // definition a second time.
    m_definition = nullptr;
    if (!definitionSet)
        return;

    qint32 definitionType = 0;
    if (!decoder->decodeInt32(QStringLiteral("DefinitionType"), definitionType))
        return;
    switch (definitionType) {
    case DaAbstractEncoding::Structure:
        m_definition = new DaStructure();
        break;
    case DaAbstractEncoding::Enumeration:
        m_definition = new DaEnumeration();
        break;
    case DaAbstractEncoding::Union:
        m_definition = new DaUnion();
        break;
    default:
        // Nothing can read "Definition", and the rest of the stream would be
        // read out of place.
        tracePrintLine(QStringLiteral("DataType %1 has an unknown definition type %2")
                           .arg(m_nodeId.toShortString())
                           .arg(definitionType),
                       0);
        decoder->setFailed();
        return;
    }
    // A namespace with a structure or union is taken to have a binary dictionary from here on,
    // without looking for the node. Enumerations do not count.
    if (definitionType != DaAbstractEncoding::Enumeration) {
        const QString uri = namespaceUri(m_nodeId.namespaceIndex());
        QStringList& list = dictionaryNamespaces();
        if (!uri.isEmpty() && !list.contains(uri))
            list.append(uri);
    }
    decoder->decodeEncodeable(QStringLiteral("Definition"), m_definition);
    // The node's browse name wins over the name stored with the definition.
    if (m_definition->name() != m_browseName)
        m_definition->setName(m_browseName);
}

// Answers from the list if it can, and otherwise looks below the OPC Binary type system for a
// component that is typed as a dictionary and whose NamespaceUri property holds the namespace's
// URI.
bool hasBinaryDictionaryNode(quint16 namespaceIndex)
{
    const QString uri = namespaceUri(namespaceIndex);
    if (dictionaryNamespaces().contains(uri))
        return true;
    RoDidiNode* typeSystem = findNode(UaNodeId(StandardNodeIds::OPCBinarySchema_TypeSystem, 0));
    if (!typeSystem)
        return false;
    const QList<UaNodeId> componentTypes = RoDidiNode::subtypeIds(StandardIds::hasComponent(), true);
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    const UaNodeId hasProperty = StandardIds::hasProperty();
    const UaQualifiedName namespaceUriName(QStringLiteral("NamespaceUri"), 0);
    const QList<QPointer<UaReference>> list = typeSystem->references();
    for (const QPointer<UaReference>& entry : list) {
        const UaReference* r = entry.data();
        // A node's references include those pointing at it, so the source is compared to keep only
        // the outgoing ones.
        if (!r || r->source().data() != typeSystem || !componentTypes.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* dictionary = r->target().data();
        if (!dictionary)
            continue;
        // Type definition and property may come in either order, so both are gathered over the
        // whole list before they are judged together.
        bool isDictionary = false;
        RoDidiNode* uriProperty = nullptr;
        const QList<QPointer<UaReference>> dictionaryReferences = dictionary->references();
        for (const QPointer<UaReference>& inner : dictionaryReferences) {
            const UaReference* d = inner.data();
            if (!d || d->source().data() != dictionary)
                continue;
            if (d->referenceTypeId() == hasTypeDefinition) {
                isDictionary = d->targetId() == UaNodeId(StandardNodeIds::DataTypeDictionaryType, 0);
            } else if (d->referenceTypeId() == hasProperty) {
                RoDidiNode* target = d->target().data();
                if (target && target->browseName() == namespaceUriName)
                    uriProperty = target;
            }
        }
        if (isDictionary && uriProperty && uriProperty->value().toString() == uri)
            return true;
    }
    return false;
}
