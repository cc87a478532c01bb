/*
 * Builds small models in a user namespace on top of the loaded standard models. loadModels() comes
 * first, because the builders look up standard nodes such as the Objects folder and use them as
 * parents. The id helpers turn a bare number into a node id of the user, DI or base namespace, and
 * the node helpers look that id up in the registry. The builders go through TreeFixture, where
 * child() leaves the model parent unset and declaration() sets it; the models here depend on that
 * difference.
 */
#include "instancedialogsfixture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "treefixture.h"
#include "typemodels.h"

namespace InstanceDialogsFixture {

namespace {

const char* const UserUri = "urn:test:instancedialogs";

} // namespace

bool loadModels()
{
    // 0 is not tried, 1 loaded, 2 failed. The result holds for the whole process: emptying the
    // registry later does not make a further call load the models again.
    static int state = 0;
    if (state == 0) {
        state = TypeModels::loadStandardModels() ? 1 : 2;
        // Called after the import so that the user URI is appended behind the namespaces
        // registered by then. It runs even when the import failed.
        userNamespace();
    }
    return state == 1;
}

// Looks the URI up on each call instead of caching the index, and registers it when it is missing,
// so even a plain user(5101) can add the namespace.
quint16 userNamespace()
{
    int ns = namespaceIndex(QString::fromLatin1(UserUri));
    if (ns < 0)
        ns = addNamespace(QString::fromLatin1(UserUri));
    return quint16(ns);
}

quint16 diNamespace()
{
    return TypeModels::diIndex();
}

UaNodeId user(quint32 id)
{
    return UaNodeId(id, userNamespace());
}

UaNodeId di(quint32 id)
{
    return UaNodeId(id, diNamespace());
}

RoDidiNode* userNode(quint32 id)
{
    return findNode(user(id));
}

RoDidiNode* diNode(quint32 id)
{
    return findNode(di(id));
}

RoDidiNode* baseNode(quint32 id)
{
    return findNode(ns0(id));
}

// The list holds QPointers, which turn null when their node dies. A node already deleted along
// with an earlier one thus ends as a delete of null, which does nothing.
void clearUserModel()
{
    // A node may take others with it (a declaration its instances).
    for (const QPointer<RoDidiNode>& node : namespaceNodes(userNamespace()))
        delete node.data();
}

void buildReferenceFamily()
{
    clearUserModel();
    using namespace TreeFixture;
    const UaNodeId component = StandardIds::hasComponent();
    const UaNodeId organizes = StandardIds::organizes();
    const UaNodeId object = ns0(StandardNodeIds::BaseObjectType);
    RoDidiNode* plant = child(baseNode(StandardNodeIds::ObjectsFolder), RoDidiNode::Object, user(5101),
                              QStringLiteral("Plant"), organizes, object);
    // Adds a child that also has the parent as its model parent. Variables are typed PropertyType,
    // whatever the reference type; other classes get BaseObjectType.
    auto below = [&](RoDidiNode* parent, int nodeClass, quint32 id, const char* name, const UaNodeId& type) {
        RoDidiNode* n = child(parent, nodeClass, user(id), QString::fromLatin1(name), type,
                              nodeClass == RoDidiNode::Variable ? ns0(StandardNodeIds::PropertyType) : object);
        n->setModelParent(parent);
        return n;
    };
    RoDidiNode* line = below(plant, RoDidiNode::Object, 5102, "Line", component);
    RoDidiNode* pump = below(plant, RoDidiNode::Object, 5103, "Pump", component);
    below(plant, RoDidiNode::Object, 5104, "Valve", component);
    RoDidiNode* motor = below(line, RoDidiNode::Object, 5105, "Motor", component);
    RoDidiNode* belt = below(line, RoDidiNode::Object, 5106, "Belt", component);
    // Belt now hangs below Line twice, by HasComponent and by Organizes, so one target appears
    // under two reference types.
    reference(line, belt, organizes);
    below(line, RoDidiNode::Object, 5107, "Cover", organizes);
    below(line, RoDidiNode::Variable, 6101, "Speed", StandardIds::hasProperty());
    // reference() leaves model parents alone: Pump becomes a component of Line as well, but its
    // model parent stays Plant.
    reference(line, pump, component);
    reference(line, motor, ns0(StandardNodeIds::HasEventSource));
    // Uses child() instead of below() so that Far gets no model parent.
    child(line, RoDidiNode::Object, user(5108), QStringLiteral("Far"), organizes, object);

    RoDidiNode* type = node(RoDidiNode::ObjectType, user(1101), QStringLiteral("MachineType"));
    subtype(ns0(StandardNodeIds::BaseObjectType), type);
    RoDidiNode* drive = declaration(type, RoDidiNode::Object, user(5110), QStringLiteral("Drive"), component, object,
                                    ns0(StandardNodeIds::ModellingRule_Mandatory));
    // The parent is Drive, not the type, so Torque is a nested declaration two levels below
    // MachineType.
    declaration(drive, RoDidiNode::Variable, user(6110), QStringLiteral("Torque"), component,
                ns0(StandardNodeIds::BaseDataVariableType), ns0(StandardNodeIds::ModellingRule_Mandatory));
}

// Does not empty the user namespace, unlike buildReferenceFamily(), so the ids used here must be
// free when it is called.
void buildSubtypeLoop()
{
    using namespace TreeFixture;
    const UaNodeId hasComponent = StandardIds::hasComponent();
    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    RoDidiNode* loopA = node(RoDidiNode::ObjectType, user(1901), QStringLiteral("LoopA"));
    RoDidiNode* loopB = node(RoDidiNode::ObjectType, user(1902), QStringLiteral("LoopB"));
    // The first reference makes LoopB a subtype of LoopA, the second closes the ring. Going up
    // from LoopA gives LoopB, LoopA and so on without reaching BaseObjectType, so a walk ends only
    // if it remembers the types it has visited.
    reference(loopA, loopB, StandardIds::hasSubtype());
    reference(loopB, loopA, StandardIds::hasSubtype());
    RoDidiNode* alpha = declaration(loopA, RoDidiNode::Object, user(5901), QStringLiteral("Alpha"), hasComponent,
                                    ns0(StandardNodeIds::BaseObjectType), optional);
    declaration(alpha, RoDidiNode::Variable, user(6901), QStringLiteral("Value"), hasComponent,
                ns0(StandardNodeIds::BaseDataVariableType), mandatory);
    RoDidiNode* beta = declaration(loopB, RoDidiNode::Object, user(5902), QStringLiteral("Beta"), hasComponent,
                                   ns0(StandardNodeIds::BaseObjectType), optional);
    declaration(beta, RoDidiNode::Variable, user(6902), QStringLiteral("Value"), hasComponent,
                ns0(StandardNodeIds::BaseDataVariableType), mandatory);
    RoDidiNode* thing = child(baseNode(StandardNodeIds::ObjectsFolder), RoDidiNode::Object, user(5903),
                              QStringLiteral("LoopThing"), StandardIds::organizes(), loopA->nodeId());
    // The instance gets only Alpha: neither the Value below it nor Beta, which LoopA would inherit
    // through the loop, is created.
    RoDidiNode* thingAlpha = child(thing, RoDidiNode::Object, user(5904), QStringLiteral("Alpha"), hasComponent,
                                   ns0(StandardNodeIds::BaseObjectType));
    thingAlpha->setModelParent(thing);
    // Ties the instance's Alpha to declaration 5901 explicitly; child() records only the reference
    // and the type definition.
    thingAlpha->setInstanceDeclaration(alpha);
}

// Expects the ids 5911 and 5912 to be free, since nothing is cleared here.
void buildModelParentLoop()
{
    using namespace TreeFixture;
    const UaNodeId hasComponent = StandardIds::hasComponent();
    RoDidiNode* x = child(baseNode(StandardNodeIds::ObjectsFolder), RoDidiNode::Object, user(5911),
                          QStringLiteral("X"), StandardIds::organizes(), ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* y = child(x, RoDidiNode::Object, user(5912), QStringLiteral("Y"), hasComponent,
                          ns0(StandardNodeIds::BaseObjectType));
    // child() already made Y a component of X; this is the opposite direction, so the hierarchical
    // references form a ring too.
    reference(y, x, hasComponent);
    y->setModelParent(x);
    // Closes the model-parent ring. Following model parents from X gives Y, then X again, while
    // the Organizes reference from the Objects folder still leads into the ring from outside.
    x->setModelParent(y);
}

} // namespace InstanceDialogsFixture
