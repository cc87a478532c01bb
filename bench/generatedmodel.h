/*
 * Fills a namespace in a fixed order: structures, the shared part type, the type chains, and last
 * the machines that use up the remaining node count. One ModelBuilder goes through all the steps,
 * so its counters both number the nodes and decide when to stop. Types have to come before
 * instances, because a machine is built from the declarations gathered once per chain. Standard
 * types, folders and modelling rules are looked up in the registry, so the base model must be
 * loaded first.
 */
#pragma once

// A user model shaped like real ones, for the benchmarks that need one of a
// given size: object types six deep with declarations (nested ones
// included), instances of them with their Mandatory children filled in,
// folders of instances below the Objects folder, and structures.

#include "core/model/checkedreferences.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace GeneratedModel {

using namespace StandardNodeIds;

inline UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Builds one namespace's nodes with consecutive numeric NodeIds.
class ModelBuilder
{
public:
    explicit ModelBuilder(quint16 ns)
        : m_ns(ns)
    {
    }

    // Counts nodes only, not references or structure fields; buildGeneratedModel compares it with
    // the requested size.
    int made() const { return m_made; }

    // The new node has no parent yet, so the caller links it. A null type definition adds no
    // reference, which is what types and DataTypes need; any other id must already be in the
    // registry.
    RoDidiNode* add(int nodeClass, const QString& name, const UaNodeId& typeDefinition = UaNodeId())
    {
        RoDidiNode* node = createNode(nodeClass, UaNodeId(m_next++, m_ns));
        node->setBrowseName(UaQualifiedName(name, m_ns));
        node->setDisplayName(UaLocalizedText(name, QString()));
        if (!typeDefinition.isNull())
            addReferenceChecked(node, findNode(typeDefinition), StandardIds::hasTypeDefinition());
        ++m_made;
        return node;
    }

    // Links the child twice: by the reference, and as a model child of the parent. The second link
    // is the one mandatoryDeclarations and buildInstance follow through modelChildren().
    RoDidiNode* addChild(RoDidiNode* parent, int nodeClass, const QString& name, const UaNodeId& referenceType,
                         const UaNodeId& typeDefinition)
    {
        RoDidiNode* child = add(nodeClass, name, typeDefinition);
        addReferenceChecked(parent, child, referenceType);
        child->setModelParent(parent);
        return child;
    }

    // Adds a child that carries a modelling rule. The rule is the numeric id of a node in
    // namespace 0, and mandatoryDeclarations later selects by it.
    RoDidiNode* declare(RoDidiNode* parent, int nodeClass, const QString& name, const UaNodeId& referenceType,
                        const UaNodeId& typeDefinition, quint32 rule)
    {
        RoDidiNode* child = addChild(parent, nodeClass, name, referenceType, typeDefinition);
        addReferenceChecked(child, findNode(ns0(rule)), StandardIds::hasModellingRule());
        if (nodeClass == RoDidiNode::Variable) {
            child->setDataType(ns0(Double));
            child->setValue(UaValue(1.5));
        }
        return child;
    }

private:
    quint16 m_ns;
    // Stays one ahead of m_made, so the NodeIds run without gaps from 1 to made().
    quint32 m_next = 1;
    int m_made = 0;
};

// One chain of object types six deep. Each level declares two Mandatory
// variables, a Mandatory property, an Optional variable and a Mandatory
// object of the chain's part type, which has a nested Mandatory variable.
struct TypeChain
{
    // Ordered from the type right below BaseObjectType to the deepest one; last() is the type the
    // machines get.
    QList<RoDidiNode*> types;
};

// The part type must already have its Wear variable as first model child, since every level refers
// to it. A level makes seven nodes (the type, five declarations and the nested Wear), so a chain
// makes 42.
inline TypeChain buildTypeChain(ModelBuilder& b, int chain, RoDidiNode* partType)
{
    TypeChain result;
    RoDidiNode* supertype = findNode(ns0(BaseObjectType));
    for (int level = 0; level < 6; ++level) {
        RoDidiNode* type = b.add(RoDidiNode::ObjectType, QStringLiteral("Machine%1Level%2Type").arg(chain).arg(level));
        addReferenceChecked(supertype, type, StandardIds::hasSubtype());
        const QString suffix = QString::number(level);
        // The level suffix keeps names distinct along the chain: a machine of the deepest type
        // gets Speed0 to Speed5 side by side.
        b.declare(type, RoDidiNode::Variable, QStringLiteral("Speed") + suffix, StandardIds::hasComponent(),
                  ns0(BaseDataVariableType), ModellingRule_Mandatory);
        b.declare(type, RoDidiNode::Variable, QStringLiteral("Load") + suffix, StandardIds::hasComponent(),
                  ns0(BaseDataVariableType), ModellingRule_Mandatory);
        b.declare(type, RoDidiNode::Variable, QStringLiteral("Serial") + suffix, StandardIds::hasProperty(),
                  ns0(PropertyType), ModellingRule_Mandatory);
        b.declare(type, RoDidiNode::Variable, QStringLiteral("Note") + suffix, StandardIds::hasComponent(),
                  ns0(BaseDataVariableType), ModellingRule_Optional);
        RoDidiNode* part = b.declare(type, RoDidiNode::Object, QStringLiteral("Part") + suffix,
                                     StandardIds::hasComponent(), partType->nodeId(), ModellingRule_Mandatory);
        RoDidiNode* nested = b.declare(part, RoDidiNode::Variable, QStringLiteral("Wear"),
                                       StandardIds::hasComponent(), ns0(BaseDataVariableType),
                                       ModellingRule_Mandatory);
        // The nested Wear is a node of its own below this part, tied back to the one the part type
        // declares.
        nested->setInstanceDeclaration(partType->modelChildren().first().data());
        result.types.append(type);
        // The next level derives from this one, which turns six types into one chain instead of
        // six siblings.
        supertype = type;
    }
    return result;
}

// The Mandatory declarations of the type and its supertypes, nearest first.
inline QList<RoDidiNode*> mandatoryDeclarations(const TypeChain& chain)
{
    QList<RoDidiNode*> declarations;
    // Walks from the deepest type upwards and looks at direct children only. The Optional notes
    // drop out and the nested Wear is not listed, leaving four declarations a level and 24 for a
    // chain.
    for (qsizetype i = chain.types.size() - 1; i >= 0; --i) {
        for (const QPointer<RoDidiNode>& child : chain.types.at(i)->modelChildren()) {
            if (child && child->modellingRuleId() == ns0(ModellingRule_Mandatory))
                declarations.append(child.data());
        }
    }
    return declarations;
}

// An instance with a child for each Mandatory declaration, made from it.
inline void buildInstance(ModelBuilder& b, RoDidiNode* folder, const TypeChain& chain,
                   const QList<RoDidiNode*>& declarations, int number)
{
    // A machine comes to 31 nodes: itself, 24 children and a Wear in each of its six parts.
    RoDidiNode* machine = b.add(RoDidiNode::Object, QStringLiteral("Machine%1").arg(number),
                                chain.types.last()->nodeId());
    addReferenceChecked(folder, machine, StandardIds::organizes());
    for (RoDidiNode* declaration : declarations) {
        // The kind of reference is told from the name, so this prefix has to match the property's
        // name in buildTypeChain.
        const bool property = declaration->browseName().name().startsWith(QLatin1String("Serial"));
        RoDidiNode* child = b.addChild(machine, declaration->nodeClass(), declaration->browseName().name(),
                                       property ? StandardIds::hasProperty() : StandardIds::hasComponent(),
                                       declaration->typeDefinitionId());
        child->setInstanceDeclaration(declaration);
        if (child->nodeClass() == RoDidiNode::Variable) {
            child->setDataType(ns0(Double));
            // Now and then a value is missing, as in real models.
            if (number % 7 != 0)
                child->setValue(UaValue(double(number)));
            // Only the part objects go on to the nested declarations.
            continue;
        }
        for (const QPointer<RoDidiNode>& nestedDeclaration : declaration->modelChildren()) {
            RoDidiNode* nested = b.addChild(child, RoDidiNode::Variable, nestedDeclaration->browseName().name(),
                                            StandardIds::hasComponent(), ns0(BaseDataVariableType));
            // Points at the Wear below the chain type's part, not at the part type's own.
            nested->setInstanceDeclaration(nestedDeclaration.data());
            nested->setDataType(ns0(Double));
            nested->setValue(UaValue(0.25));
        }
    }
}

// The size is a target, not an exact count. It is tested only before a machine is begun, so the
// last one, with a new folder, can exceed it by up to 31 nodes. The types and the top folder take
// at least 92 nodes, so a request of 92 or less yields no machines.
inline quint16 buildGeneratedModel(const QString& uri, int nodes)
{
    const quint16 ns = quint16(addNamespace(uri));
    ModelBuilder b(ns);

    // Structures with fields of base types; most also hold one of the first
    // few, as real models nest their structures a level or two.
    RoDidiNode* structure = findNode(ns0(Structure));
    // Candidates for the third field. Record0 gets Double, Record1 holds Record0, Record2 holds
    // Record1 and Record3 holds Record2; from Record4 on the four candidates repeat.
    QList<UaNodeId> nested{ns0(Double)};
    for (int i = 0; i < qMax(5, nodes / 1000); ++i) {
        auto* type = static_cast<UaDataType*>(b.add(RoDidiNode::DataType, QStringLiteral("Record%1").arg(i)));
        addReferenceChecked(structure, type, StandardIds::hasSubtype());
        auto* definition = new DaStructure();
        definition->setName(type->browseName());
        for (const UaNodeId& fieldType : {ns0(Int32), ns0(String), nested.at(i % nested.size())}) {
            // The name takes the child count before the field is added, giving Field0, Field1 and
            // Field2.
            auto* field = new DaField(QStringLiteral("Field%1").arg(definition->childCount()));
            field->setDataTypeId(fieldType);
            definition->addChild(field);
        }
        type->setDefinition(definition);
        // Appended only after its own definition is complete, so no structure can contain itself.
        if (nested.size() < 4)
            nested.append(type->nodeId());
    }

    RoDidiNode* partType = b.add(RoDidiNode::ObjectType, QStringLiteral("PartType"));
    addReferenceChecked(findNode(ns0(BaseObjectType)), partType, StandardIds::hasSubtype());
    // Needed before any chain is built, as buildTypeChain takes this child as the declaration of
    // its nested variables.
    b.declare(partType, RoDidiNode::Variable, QStringLiteral("Wear"), StandardIds::hasComponent(),
              ns0(BaseDataVariableType), ModellingRule_Mandatory);

    QList<TypeChain> chains;
    QList<QList<RoDidiNode*>> declarations;
    // Two chains up to 7 499 nodes, three from 7 500, four at 10 000.
    for (int chain = 0; chain < qMax(2, nodes / 2500); ++chain) {
        chains.append(buildTypeChain(b, chain, partType));
        // Kept at the same index as its chain and computed once, so that machines do not search
        // the types again.
        declarations.append(mandatoryDeclarations(chains.last()));
    }

    RoDidiNode* top = b.add(RoDidiNode::Object, QStringLiteral("Plant"), ns0(FolderType));
    addReferenceChecked(findNode(ns0(ObjectsFolder)), top, StandardIds::organizes());
    RoDidiNode* folder = nullptr;
    for (int number = 0; b.made() < nodes; ++number) {
        // True for number 0 as well, so a folder exists before the first machine; machine 50 opens
        // Line1.
        if (number % 50 == 0) {
            folder = b.add(RoDidiNode::Object, QStringLiteral("Line%1").arg(number / 50), ns0(FolderType));
            addReferenceChecked(top, folder, StandardIds::organizes());
        }
        // Machines take the chains in turn, which spreads the instances evenly over the types.
        const qsizetype chain = number % chains.size();
        buildInstance(b, folder, chains.at(chain), declarations.at(chain), number);
    }
    return ns;
}

} // namespace GeneratedModel

using GeneratedModel::buildGeneratedModel;
using GeneratedModel::ModelBuilder;
