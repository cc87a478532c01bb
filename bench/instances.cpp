// Instance creation and the update of all instances after a type change, for
// a type with about 1000 declarations over four inheritance levels. Prints the
// time per instance for growing numbers of instances; both should stay flat.
// Prints figures only; there is no threshold.
//
// Usage: bench_instances [count ...]   (default 100 300 1000)

#include "benchmain.h"
#include "benchhelpers.h"
#include "core/model/istantiator.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

// The sizes multiply to 4 * 50 * (1 + 4) = 1000 declarations. They also bound the numeric ids that
// buildTypes hands out: parts count up from 10000 and variables from 20000, so Levels *
// ObjectsPerLevel has to stay below 10000 or part ids would run into the variable ids.
const int Levels = 4;
const int ObjectsPerLevel = 50;
const int VariablesPerObject = 4; // 50 * (1 + 4) = 250 declarations per level

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

// The source has to exist already, since its looked-up pointer is used unchecked; the target is
// passed on only as an id.
void link(const UaNodeId& source, const UaNodeId& target, const UaNodeId& type)
{
    findNode(source)->addForwardReference(target, type);
}

// Makes a node that counts as a declaration of its parent: referenced from the parent, typed,
// marked with the Mandatory rule object (78) and given the parent as model parent. The reference
// alone does not set the model parent here, so both steps stay together.
RoDidiNode* declare(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                    const UaNodeId& referenceType, const UaNodeId& typeDefinition)
{
    RoDidiNode* node = makeNode(nodeClass, id, name);
    parent->addForwardReference(id, referenceType);
    node->addForwardReference(typeDefinition, StandardIds::hasTypeDefinition());
    node->addForwardReference(ns0(78), StandardIds::hasModellingRule());
    node->setModelParent(parent);
    return node;
}

void buildBase()
{
    // The order of these three matters: the rest of the code uses the indexes as literals, 0 for
    // the base nodes, 1 for the types and 2 for the instances.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:bench:types"));
    addNamespace(QStringLiteral("urn:bench:model"));
    const struct
    {
        quint32 id;
        const char* name;
        quint32 supertype;
    } referenceTypes[] = {
        {31, "References", 0}, {32, "NonHierarchicalReferences", 31}, {33, "HierarchicalReferences", 31},
        {34, "HasChild", 33},  {35, "Organizes", 33},                 {44, "Aggregates", 34},
        {45, "HasSubtype", 34}, {46, "HasProperty", 44},              {47, "HasComponent", 44},
        {37, "HasModellingRule", 32}, {40, "HasTypeDefinition", 32},
    };
    // Two passes, because linking needs HasSubtype (45) and the supertype nodes, while the first
    // link, 31 to 32, would come before 45 is made in a single pass.
    for (const auto& type : referenceTypes)
        makeNode(RoDidiNode::ReferenceType, ns0(type.id), QString::fromLatin1(type.name));
    for (const auto& type : referenceTypes) {
        // A supertype of 0 marks the root, References, which gets no link.
        if (type.supertype)
            link(ns0(type.supertype), ns0(type.id), StandardIds::hasSubtype());
    }
    makeNode(RoDidiNode::ObjectType, ns0(58), QStringLiteral("BaseObjectType"));
    makeNode(RoDidiNode::ObjectType, ns0(61), QStringLiteral("FolderType"));
    link(ns0(58), ns0(61), StandardIds::hasSubtype());
    makeNode(RoDidiNode::ObjectType, ns0(77), QStringLiteral("ModellingRuleType"));
    link(ns0(58), ns0(77), StandardIds::hasSubtype());
    makeNode(RoDidiNode::VariableType, ns0(62), QStringLiteral("BaseVariableType"));
    makeNode(RoDidiNode::VariableType, ns0(63), QStringLiteral("BaseDataVariableType"));
    link(ns0(62), ns0(63), StandardIds::hasSubtype());
    makeNode(RoDidiNode::VariableType, ns0(68), QStringLiteral("PropertyType"));
    link(ns0(62), ns0(68), StandardIds::hasSubtype());
    makeNode(RoDidiNode::Object, ns0(78), QStringLiteral("Mandatory"))
        ->addForwardReference(ns0(77), StandardIds::hasTypeDefinition());
    makeNode(RoDidiNode::Object, ns0(85), QStringLiteral("Objects"));
}

// Level types in namespace 1, each below the previous one; answers the last.
// The parts are typed PartType, or BaseObjectType when hubParts is set: then
// every part of every instance adds an inverse reference to BaseObjectType,
// whose reference list each new instance walks as a supertype of its type.
RoDidiNode* buildTypes(bool hubParts)
{
    // Made in both modes, even when no part uses it, so that the node counts of the two tables
    // stay comparable.
    makeNode(RoDidiNode::ObjectType, UaNodeId(999, 1), QStringLiteral("PartType"));
    link(ns0(58), UaNodeId(999, 1), StandardIds::hasSubtype());
    const UaNodeId partType = hubParts ? ns0(58) : UaNodeId(999, 1);
    // Both counters run on across the levels instead of restarting: level 3 begins with part
    // 10150. changeType computes ids from this numbering.
    quint32 nextObject = 10000;
    quint32 nextVariable = 20000;
    UaNodeId supertype = ns0(58);
    RoDidiNode* type = nullptr;
    for (int level = 0; level < Levels; ++level) {
        type = makeNode(RoDidiNode::ObjectType, UaNodeId(quint32(1000 + level), 1),
                        QStringLiteral("Level%1Type").arg(level));
        link(supertype, type->nodeId(), StandardIds::hasSubtype());
        for (int o = 0; o < ObjectsPerLevel; ++o) {
            // The level is part of the name, as in L2Part007, so no level redeclares a part of its
            // supertype.
            RoDidiNode* object = declare(type, RoDidiNode::Object, UaNodeId(nextObject++, 1),
                                         QStringLiteral("L%1Part%2").arg(level).arg(o, 3, 10, QLatin1Char('0')),
                                         StandardIds::hasComponent(), partType);
            for (int v = 0; v < VariablesPerObject; ++v) {
                // The first of the four variables is a property, the other three are components,
                // so each part exercises both reference types.
                const bool property = v == 0;
                RoDidiNode* variable =
                    declare(object, RoDidiNode::Variable, UaNodeId(nextVariable++, 1), QStringLiteral("Value%1").arg(v),
                            property ? StandardIds::hasProperty() : StandardIds::hasComponent(),
                            property ? ns0(68) : ns0(63));
                variable->setValue(UaValue(qint32(v)));
            }
        }
        supertype = type->nodeId();
    }
    return type;
}

// A declaration added, one retyped, one whose reference type changed.
void changeType(RoDidiNode* leaf)
{
    // Id 29999 lies clear of the variables made by buildTypes, which end at 20799.
    RoDidiNode* added = declare(leaf, RoDidiNode::Variable, UaNodeId(29999, 1), QStringLiteral("Added"),
                                StandardIds::hasComponent(), ns0(63));
    added->setValue(UaValue(qint32(1)));
    RoDidiNode* retyped = findNode(UaNodeId(10000, 1)); // the first level's first part
    // The old type definition goes first, otherwise the part would carry two. The new type, 61,
    // differs from both PartType and BaseObjectType, so this is a real change in either mode. The
    // part belongs to the topmost level, three supertypes above the leaf.
    delete retyped->findReference(retyped->typeDefinitionId(), StandardIds::hasTypeDefinition(), false).data();
    retyped->addForwardReference(ns0(61), StandardIds::hasTypeDefinition());
    // With 50 parts per level this is 10000 + 50 * 3 = 10150, the part L3Part000. Only the
    // reference from the leaf is swapped; the node itself stays.
    RoDidiNode* relinked = findNode(UaNodeId(10000 + ObjectsPerLevel * (Levels - 1), 1)); // the leaf's first
    delete leaf->findReference(relinked->nodeId(), StandardIds::hasComponent(), false).data();
    leaf->addForwardReference(relinked->nodeId(), StandardIds::hasProperty());
}

// Rebuilds everything first, so a count never starts with nodes or type changes left by the
// previous one. Each phase is timed once, and the divisions rely on main passing only positive
// counts.
void run(int count, bool hubParts)
{
    clearInformationModel();
    clearNamespaces();
    buildBase();
    RoDidiNode* leaf = buildTypes(hubParts);
    RoDidiNode* objects = findNode(ns0(85));

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        Istantiator istantiator;
        RoDidiNode* instance = istantiator.createInstance(objects, leaf->nodeId(), 2, false, UaNodeId());
        instance->setBrowseName(UaQualifiedName(QStringLiteral("Machine%1").arg(i), 2));
    }
    const double createMs = double(timer.nsecsElapsed()) / 1e6;
    // Counted before the type change, and includes the base and type nodes besides the instances.
    const qsizetype nodes = nodeRegistry().size();

    // Stays between reading the first time and restarting the timer, so that editing the type
    // counts towards neither figure.
    changeType(leaf);
    timer.restart();
    {
        Istantiator istantiator;
        istantiator.updateAllInstances();
    }
    const double updateMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("%9d %10lld %14.3f %14.3f\n", count, static_cast<long long>(nodes), createMs / count,
                updateMs / count);
    // Shows each row as soon as it is measured, even when the output goes to a pipe or file.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installLayers();
    qInstallMessageHandler(dropDebugMessages);
    QList<int> counts;
    for (const QString& argument : app.arguments().mid(1)) {
        bool ok = false;
        const int count = argument.toInt(&ok);
        // Anything that is not a positive number is skipped: "300 0 x" runs 300 alone, and "0" by
        // itself falls back to the defaults.
        if (ok && count > 0)
            counts.append(count);
    }
    if (counts.isEmpty())
        counts = {100, 300, 1000};

    std::printf("Type with %d declarations over %d levels\n", Levels * ObjectsPerLevel * (1 + VariablesPerObject),
                Levels);
    for (bool hubParts : {false, true}) {
        std::printf("\nParts typed %s\n", hubParts ? "BaseObjectType" : "PartType");
        std::printf("%9s %10s %14s %14s\n", "instances", "nodes", "create ms/inst", "update ms/inst");
        for (int count : counts)
            run(count, hubParts);
    }
    // Each run clears only at its start, so the last one's nodes are still there; they go while
    // the application object exists.
    clearInformationModel();
    return 0;
}
