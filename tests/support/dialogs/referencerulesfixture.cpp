/*
 * Fills a user namespace with nodes for the reference rules and finds them again by name. The base
 * model has to be imported first, because the user nodes are linked to base nodes looked up in the
 * registry. Builder creates the nodes and enters their NodeIds in a map shared by the process,
 * which node() reads later. Building again empties both the namespace and the map, so node
 * pointers from before are no longer valid.
 */
#include "referencerulesfixture.h"

#include "binarymodelfixture.h"
#include "hierarchyfixture.h"
#include "shippedmodels.h"

#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"

#include <QHash>

namespace ReferenceRulesFixture {

namespace {

const char* const UserUri = "urn:test:referencerules";

// Holds NodeIds rather than pointers, so a node that a test deletes is looked up afresh in the
// registry instead of being reached through a dangling pointer.
QHash<QString, UaNodeId>& userNodes()
{
    static QHash<QString, UaNodeId> nodes;
    return nodes;
}

quint16 userNamespace()
{
    const int index = namespaceIndex(QString::fromLatin1(UserUri));
    return quint16(index >= 0 ? index : addNamespace(QString::fromLatin1(UserUri)));
}

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

using HierarchyFixture::link;

// Numbers the nodes from 1 in the order of the calls: Plant is 1, Pump 2, Speed 3. A node put in
// between shifts the numbers of all that follow. The count has to stay below 46, which OwnProperty
// takes in the same namespace; Y, the last one, gets 24.
class Builder
{
public:
    explicit Builder(quint16 ns)
        : m_ns(ns)
    {
    }

    RoDidiNode* add(int nodeClass, const QString& name, quint32 typeDefinition = 0)
    {
        const UaNodeId id(m_next++, m_ns);
        RoDidiNode* n = createNode(nodeClass, id);
        n->setBrowseName(UaQualifiedName(name, m_ns));
        n->setDisplayName(UaLocalizedText(name, QString()));
        // Names must be unique within the model: a second insert under the same name replaces the
        // first NodeId, and node() then no longer finds the earlier node.
        userNodes().insert(name, id);
        // 0 stands for no type definition, as for methods, views, types and the deliberately
        // untyped nodes.
        if (typeDefinition)
            link(n, findNode(ns0(typeDefinition)), StandardIds::hasTypeDefinition());
        return n;
    }

    RoDidiNode* addType(int nodeClass, const QString& name, RoDidiNode* supertype)
    {
        RoDidiNode* type = add(nodeClass, name);
        if (supertype)
            link(supertype, type, StandardIds::hasSubtype());
        return type;
    }

private:
    quint16 m_ns;
    quint32 m_next = 1;
};

} // namespace

bool loadBaseModel()
{
    // Success alone is remembered; after a failed import the next call tries again.
    static bool loaded = false;
    if (!loaded)
        loaded = importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml")));
    return loaded;
}

quint16 buildUserModel()
{
    const quint16 ns = userNamespace();
    // The old nodes have to go before the new Builder starts, since it counts from 1 again and
    // would hand out NodeIds still in use. The map is emptied along with them.
    BinaryModelFixture::unloadNamespace(ns);
    userNodes().clear();
    Builder b(ns);
    using N = RoDidiNode;
    using namespace StandardNodeIds;

    RoDidiNode* plant = b.add(N::Object, QStringLiteral("Plant"), FolderType);
    link(findNode(ns0(ObjectsFolder)), plant, StandardIds::organizes());
    RoDidiNode* pump = b.add(N::Object, QStringLiteral("Pump"), BaseObjectType);
    link(plant, pump, StandardIds::organizes());
    link(pump, b.add(N::Variable, QStringLiteral("Speed"), BaseDataVariableType), StandardIds::hasComponent());
    link(pump, b.add(N::Variable, QStringLiteral("Serial"), PropertyType), StandardIds::hasProperty());
    RoDidiNode* start = b.add(N::Method, QStringLiteral("Start"));
    link(pump, start, StandardIds::hasComponent());
    link(start, findNode(ns0(ModellingRule_Mandatory)), StandardIds::hasModellingRule());
    b.add(N::Object, QStringLiteral("Valve"), BaseObjectType);
    b.add(N::Object, QStringLiteral("Untyped"));
    b.add(N::Variable, QStringLiteral("Level"));

    RoDidiNode* baseObjectType = findNode(ns0(BaseObjectType));
    b.addType(N::ObjectType, QStringLiteral("PumpType"), baseObjectType);
    b.addType(N::ObjectType, QStringLiteral("MotorType"), baseObjectType);
    b.addType(N::ObjectType, QStringLiteral("DriveType"), nullptr);
    b.addType(N::ObjectType, QStringLiteral("AlarmType"), findNode(ns0(BaseEventType)));
    b.addType(N::VariableType, QStringLiteral("SpeedType"), findNode(ns0(BaseDataVariableType)));
    b.addType(N::ReferenceType, QStringLiteral("Feeds"), findNode(ns0(NonHierarchicalReferences)));
    b.addType(N::DataType, QStringLiteral("Settings"), findNode(ns0(Structure)));
    b.add(N::Object, QStringLiteral("Encoding"), DataTypeEncodingType);
    b.add(N::Variable, QStringLiteral("Description"), DataTypeDescriptionType);
    b.add(N::Object, QStringLiteral("Notifier"), BaseObjectType)->setEventNotifier(1);
    b.add(N::View, QStringLiteral("Overview"))->setEventNotifier(1);

    // A reference type of the user namespace that carries HasProperty's number.
    RoDidiNode* own = createNode(N::ReferenceType, UaNodeId(StandardNodeIds::HasProperty, ns));
    // Made without Builder because its number is fixed, so it is not in the name map:
    // node("OwnProperty") gives null, while referenceType("u:46") gives its NodeId.
    own->setBrowseName(UaQualifiedName(QStringLiteral("OwnProperty"), ns));
    own->setDisplayName(UaLocalizedText(QStringLiteral("OwnProperty"), QString()));
    link(findNode(ns0(NonHierarchicalReferences)), own, StandardIds::hasSubtype());

    RoDidiNode* a = b.add(N::Object, QStringLiteral("A"), BaseObjectType);
    RoDidiNode* bNode = b.add(N::Object, QStringLiteral("B"), BaseObjectType);
    RoDidiNode* c = b.add(N::Object, QStringLiteral("C"), FolderType);
    // A chain of two different reference types, so a rule that looks at ancestors has to follow
    // both HasComponent and HasProperty to get from C up to A.
    link(a, bNode, StandardIds::hasComponent());
    link(bNode, c, StandardIds::hasProperty());
    RoDidiNode* x = b.add(N::Object, QStringLiteral("X"), BaseObjectType);
    RoDidiNode* y = b.add(N::Object, QStringLiteral("Y"), BaseObjectType);
    // A loop of hierarchical references: a walk that does not remember the nodes it has visited
    // would go round it without end.
    link(x, y, StandardIds::hasComponent());
    link(y, x, StandardIds::hasComponent());
    return ns;
}

RoDidiNode* node(const QString& name)
{
    bool number = false;
    // The whole text has to be a number: "85" names a base node, whereas "Pump" fails to convert
    // and goes to the map. A user node with a purely numeric name could not be reached.
    const quint32 id = name.toUInt(&number);
    if (number)
        return findNode(ns0(id));
    const auto found = userNodes().constFind(name);
    return found == userNodes().constEnd() ? nullptr : findNode(found.value());
}

UaNodeId referenceType(const QString& text)
{
    // "u:46" loses its first two characters and becomes number 46 in the user namespace; "46"
    // alone is the base HasProperty. Text that is no number converts to 0.
    if (text.startsWith(QLatin1String("u:")))
        return UaNodeId(text.mid(2).toUInt(), userNamespace());
    return ns0(text.toUInt());
}

QStringList referenceDump(const RoDidiNode* node)
{
    QStringList lines;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& entry : references) {
        // The list holds QPointers, so an entry whose reference is already deleted reads as null
        // and gives no line.
        const UaReference* r = entry.data();
        if (!r)
            continue;
        // The line names the far end: the target when this node is the source, otherwise the
        // source. Plant organizes Pump, so Pump's dump has a "<-" line with Plant's NodeId.
        const bool forward = r->source().data() == node;
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(forward ? QStringLiteral("->") : QStringLiteral("<-"), r->referenceTypeId().toString(),
                              (forward ? r->targetId() : r->sourceId()).toString()));
    }
    // Makes the result independent of the order in which references were added. As '-' sorts
    // before '<', the forward lines come first.
    lines.sort();
    return lines;
}

} // namespace ReferenceRulesFixture
