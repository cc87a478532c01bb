#include "core/model/modelcontentinformation.h"

#include "core/model/namespacestate.h"
#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"

namespace {

ModelContentInformation* s_instance = nullptr;

ModelContentInformation::CreationHook& creationHook()
{
    static ModelContentInformation::CreationHook hook;
    return hook;
}

QMap<quint16, NodeAccessInfo>& defaultAccessInfos()
{
    static QMap<quint16, NodeAccessInfo> map;
    return map;
}

QMap<quint16, QList<QDomNode>>& extensionsMap()
{
    static QMap<quint16, QList<QDomNode>> map;
    return map;
}


QStringList namesOf(const QList<AssignedPermissions>& entries, UserManagerment* manager)
{
    QStringList names;
    for (const AssignedPermissions& entry : entries) {
        const QString name = manager->name(entry.id());
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace

ModelContentInformation::ModelContentInformation() = default;

ModelContentInformation::~ModelContentInformation() = default;

ModelContentInformation* ModelContentInformation::instance()
{
    if (!s_instance) {
        s_instance = new ModelContentInformation();
        if (creationHook())
            creationHook()(s_instance);
    }
    return s_instance;
}

void ModelContentInformation::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void ModelContentInformation::setCreationHook(CreationHook hook)
{
    creationHook() = std::move(hook);
    if (s_instance && creationHook())
        creationHook()(s_instance);
}

bool ModelContentInformation::hasJsonEncoding(quint16 ns) const
{
    // A namespace without an entry answers what a new model would get.
    if (ns >= m_entries.size())
        return jsonEncodingEnabled();
    return m_entries.at(ns).json;
}

void ModelContentInformation::setHasJsonEncoding(quint16 ns, bool json)
{
    padTo(ns + 1);
    m_entries[ns].json = json;
}

bool ModelContentInformation::hasDictionary(quint16 ns) const
{
    if (ns >= m_entries.size())
        return dictionaryNewEnabled();
    return m_entries.at(ns).dictionary;
}

void ModelContentInformation::setHasDictionary(quint16 ns, bool dictionary)
{
    padTo(ns + 1);
    m_entries[ns].dictionary = dictionary;
}

void ModelContentInformation::newModelAdded(quint16 ns)
{
    ContentFlags flags;
    flags.json = jsonEncodingEnabled();
    flags.dictionary = dictionaryNewEnabled();
    insertEntry(ns, flags);
}

void ModelContentInformation::existingModelAdded(quint16 ns)
{
    ContentFlags flags;
    flags.json = jsonEncodingEnabled();
    flags.dictionary = dictionaryNewEnabled();
    detectStructureEncodings(ns, flags.json, flags.dictionary);
    insertEntry(ns, flags);
}

void ModelContentInformation::modelRemoved(quint16 ns)
{
    if (ns < m_entries.size())
        m_entries.removeAt(ns);
}

void ModelContentInformation::insertEntry(quint16 ns, const ContentFlags& flags)
{
    // A model added past the end (namespaces below it were never announced)
    // gets entries for the gap, so that entry i stays namespace i.
    padTo(ns);
    if (ns == m_entries.size())
        m_entries.append(flags);
    else
        m_entries.insert(ns, flags);
}

void ModelContentInformation::padTo(int size)
{
    while (m_entries.size() < size) {
        ContentFlags flags;
        flags.json = jsonEncodingEnabled();
        flags.dictionary = dictionaryNewEnabled();
        m_entries.append(flags);
    }
}

void detectStructureEncodings(quint16 ns, bool& json, bool& dictionary)
{
    const UaNodeId structureId(StandardNodeIds::Structure, 0);
    const UaNodeId hasEncoding(StandardNodeIds::HasEncoding, 0);
    const UaNodeId hasDescription(StandardNodeIds::HasDescription, 0);

    RoDidiNode* structure = findNode(structureId);
    if (!structure)
        return;

    // Depth first in reference-list order, each node entered once (a subtype
    // loop in a model file ends here).
    RoDidiNode* found = nullptr;
    ReferenceWalk walk(WalkedReferences::ofTypes({StandardIds::hasSubtype()}, WalkedReferences::ExactTypes));
    walk.run(structure, [&found, ns](const WalkStep& step) {
        if (step.node->nodeId().namespaceIndex() != ns)
            return WalkAnswer::Enter;
        found = step.node;
        return WalkAnswer::Stop;
    });
    if (!found)
        return;

    json = false;
    dictionary = false;
    const QList<QPointer<UaReference>> references = found->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source() != found || reference->referenceTypeId() != hasEncoding)
            continue;
        RoDidiNode* encoding = reference->target();
        if (!encoding)
            continue;
        if (encoding->browseName() == UaQualifiedName(QStringLiteral("Default JSON"), 0)) {
            json = true;
        } else if (encoding->browseName() == UaQualifiedName(QStringLiteral("Default Binary"), 0)) {
            const QList<QPointer<UaReference>> encodingReferences = encoding->references();
            for (const QPointer<UaReference>& described : encodingReferences) {
                if (described && described->source() == encoding
                    && described->referenceTypeId() == hasDescription) {
                    dictionary = true;
                    break;
                }
            }
        }
    }
}

NodeAccessInfo defaultNodeAccessInfo(quint16 ns)
{
    return defaultAccessInfos().value(ns);
}

void setDefaultNodeAccessInfo(quint16 ns, const NodeAccessInfo& info)
{
    defaultAccessInfos().insert(ns, info);
}

void removeDefaultNodeAccessInfo(quint16 ns)
{
    defaultAccessInfos().remove(ns);
}

QMap<quint16, NodeAccessInfo> defaultNodeAccessInfos()
{
    return defaultAccessInfos();
}

QStringList defaultUserNames(quint16 ns)
{
    return namesOf(defaultNodeAccessInfo(ns).userPermissions(), UserManagerment::users());
}

QStringList defaultGroupNames(quint16 ns)
{
    return namesOf(defaultNodeAccessInfo(ns).groupPermissions(), UserManagerment::groups());
}

QList<QDomNode> modelExtensions(quint16 ns)
{
    return extensionsMap().value(ns);
}

void addModelExtension(quint16 ns, const QDomNode& extension)
{
    extensionsMap()[ns].append(extension);
}

void addModelExtensions(quint16 ns, const QList<QDomNode>& extensions)
{
    extensionsMap()[ns].append(extensions);
}

void removeModelExtensions(quint16 ns)
{
    extensionsMap().remove(ns);
}

void clearModelExtensionsAndDefaultAccessInfo()
{
    extensionsMap().clear();
    defaultAccessInfos().clear();
}

void shiftModelExtensionsAndDefaultAccessInfo(quint16 index, int delta)
{
    extensionsMap() = shiftNamespaceKeys(extensionsMap(), index, delta);
    defaultAccessInfos() = shiftNamespaceKeys(defaultAccessInfos(), index, delta);
}
