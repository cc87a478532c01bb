/*
 * Rewrites the argument lists of methods when one data type id takes the place of another, or when
 * an instance's list has to follow its declaration. A list is read out of a node's Value, edited
 * as separate UaArgument copies and stored again with setValue; editing a copy alone leaves the
 * node as it was. Two functions go through the whole node registry, two work on one pair of
 * properties and answer whether they wrote anything. After a write the node's namespace is marked
 * modified.
 */
#include "core/model/argumentmaintenance.h"

#include "core/model/checkedreferences.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/valueextensionobjects.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"

namespace {

const UaNodeId ArgumentId(StandardNodeIds::Argument, 0);

// The data type alone is not enough: a scalar Argument (ValueRank -1) and a list whose Value is
// null are passed over. The BrowseName is not looked at.
bool isArgumentList(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Variable && node->dataType() == ArgumentId
           && node->valueRank() == 1 && !node->value().isNull();
}

// Converts each element whatever its body type, so positions in the result match those in the
// Value. Callers that must treat other bodies differently have to check bodyType() themselves.
QList<UaArgument> argumentsOf(const RoDidiNode* node)
{
    QList<UaArgument> result;
    const QList<UaExtensionObject> objects = extensionObjectsOf(node->value());
    for (const UaExtensionObject& object : objects)
        result.append(object.toArgument());
    return result;
}

UaValue argumentListValue(const QList<UaArgument>& arguments)
{
    QList<UaExtensionObject> objects;
    objects.reserve(arguments.size());
    for (const UaArgument& argument : arguments)
        objects.append(UaExtensionObject(argument));
    return extensionObjectArrayValue(objects);
}

} // namespace

void changeDataTypeOfArguments(const UaNodeId& oldId, const UaNodeId& newId)
{
    QList<quint16> changedNamespaces;
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& node : nodes) {
        // The pointer is empty once its node is deleted. Nodes in a namespace below that of oldId
        // are left out: with oldId in namespace 2, those of 0 and 1 are not examined.
        if (!node || node->nodeId().namespaceIndex() < oldId.namespaceIndex() || !isArgumentList(node.data()))
            continue;
        QList<UaExtensionObject> objects = extensionObjectsOf(node->value());
        if (objects.isEmpty())
            continue;
        bool changed = false;
        for (UaExtensionObject& object : objects) {
            // An element that is no Argument is kept as it is rather than
            // replaced by an empty Argument.
            if (object.bodyType() != UaExtensionObject::ArgumentBody)
                continue;
            UaArgument argument = object.toArgument();
            if (argument.dataTypeId() != oldId)
                continue;
            argument.setDataTypeId(newId);
            traceArgumentUpdate(argument, node);
            // The argument is a copy, so it has to be wrapped again; without this the element in
            // the list would keep oldId.
            object = UaExtensionObject(argument);
            changed = true;
        }
        if (!changed)
            continue;
        // The whole array is written back once per node, with the untouched elements in their old
        // places.
        node->setValue(extensionObjectArrayValue(objects));
        appendNamespaceIndex(changedNamespaces, node->nodeId().namespaceIndex());
    }
    if (changedNamespaces.isEmpty())
        return;
    if (ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance())
        modified->setModified(changedNamespaces);
}

// Uses the same filters as changeDataTypeOfArguments and has to be kept in step with it, or the
// answer no longer fits what that function does. A list with two arguments of oldId adds 2 to the
// count but appears once in the result.
QList<RoDidiNode*> argumentListsOfDataType(const UaNodeId& oldId, int& arguments)
{
    arguments = 0;
    QList<RoDidiNode*> lists;
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node || node->nodeId().namespaceIndex() < oldId.namespaceIndex() || !isArgumentList(node.data()))
            continue;
        int found = 0;
        for (const UaExtensionObject& object : extensionObjectsOf(node->value())) {
            if (object.bodyType() == UaExtensionObject::ArgumentBody && object.toArgument().dataTypeId() == oldId)
                ++found;
        }
        if (found == 0)
            continue;
        arguments += found;
        lists.append(node.data());
    }
    return lists;
}

bool updateArgumentsFromDeclaration(QPointer<RoDidiNode> instanceProperty,
                                    QPointer<RoDidiNode> declarationProperty)
{
    if (!instanceProperty || !declarationProperty)
        return false;
    if (instanceProperty->value() == declarationProperty->value())
        return false;

    const QList<UaArgument> instanceArguments = argumentsOf(instanceProperty.data());
    const QList<UaArgument> declarationArguments = argumentsOf(declarationProperty.data());
    const qsizetype n = qMin(instanceArguments.size(), declarationArguments.size());
    bool differs = false;
    QList<UaArgument> result;
    for (qsizetype k = 0; k < n; ++k) {
        const UaArgument& a = instanceArguments.at(k);
        // The declaration's argument is the base, and only what an instance may narrow is copied
        // over it. Such narrowing leaves differs false, so a list that deviates in nothing else is
        // not written.
        UaArgument d = declarationArguments.at(k);
        if (a == d) {
            result.append(d);
            continue;
        }
        if (d.dataTypeId() != a.dataTypeId()) {
            RoDidiNode* instanceType = findNode(a.dataTypeId());
            // An instance's Int32 under a declared Number is kept. A type that is not found, or is
            // no subtype, gives way to the declared one.
            if (instanceType && instanceType->isSubtypeOf(d.dataTypeId(), true))
                d.setDataTypeId(a.dataTypeId());
            else
                differs = true;
        }
        if (d.valueRank() != a.valueRank()) {
            // Rank and dimensions move together. Declared -2 with an instance's 1 keeps the 1 and
            // its dimensions; declared 1 with an instance's -1 does not fit, so the declared pair
            // stays.
            if (valueRankFits(a.valueRank(), d.valueRank())) {
                d.setValueRank(a.valueRank());
                d.setArrayDimensions(a.arrayDimensions());
            } else {
                differs = true;
            }
        }
        if (a.name() != d.name() || a.description() != d.description())
            differs = true;
        result.append(d);
    }
    // Surplus arguments of the instance were not copied: with 3 against 2 declared, n is 2 and the
    // result ends there.
    if (instanceArguments.size() > n)
        differs = true;
    if (declarationArguments.size() > n) {
        for (qsizetype k = n; k < declarationArguments.size(); ++k)
            result.append(declarationArguments.at(k));
        differs = true;
    }
    if (!differs)
        return false;
    instanceProperty->setValue(argumentListValue(result));
    ModifiedNamespaces::instance()->setModified(instanceProperty->nodeId().namespaceIndex());
    return true;
}

bool appendArgumentsFromDeclaration(QPointer<RoDidiNode> instanceProperty,
                                    QPointer<RoDidiNode> declarationProperty)
{
    if (!instanceProperty || !declarationProperty)
        return false;
    const QList<UaExtensionObject> own = extensionObjectsOf(instanceProperty->value());
    const QList<UaArgument> declared = argumentsOf(declarationProperty.data());
    if (declared.size() <= own.size())
        return false;
    QList<UaArgument> result;
    // The instance's list is the shorter one here, so declared.at(k) stays in range. Nothing is
    // written until every name has matched, so a mismatch leaves the instance untouched.
    for (qsizetype k = 0; k < own.size(); ++k) {
        if (own.at(k).bodyType() != UaExtensionObject::ArgumentBody
            || own.at(k).toArgument().name() != declared.at(k).name())
            return false;
        result.append(own.at(k).toArgument());
    }
    // With 1 own argument and 3 declared, mid(1) adds the second and the third.
    result.append(declared.mid(own.size()));
    instanceProperty->setValue(argumentListValue(result));
    ModifiedNamespaces::instance()->setModified(instanceProperty->nodeId().namespaceIndex());
    return true;
}

void traceArgumentUpdate(const UaArgument& argument, QPointer<RoDidiNode> property)
{
    if (!property)
        return;
    const QList<QPointer<UaReference>> references = property->references();
    for (const QPointer<UaReference>& reference : references) {
        // The property has to be the target, since its reference list can also hold references
        // that start from it. The first match ends the search, with or without a method at its
        // source.
        if (!reference || reference->target().data() != property.data()
            || reference->referenceTypeId() != StandardIds::hasProperty())
            continue;
        RoDidiNode* method = reference->source().data();
        if (!method)
            return;
        tracePrintLine(QStringLiteral("Updated argument %1 of Method %2 (%3)")
                           .arg(argument.name(), method->browseName().name(), method->nodeId().toShortString()),
                       1);
        return;
    }
}
