#include "core/model/consistencytests.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace {

// A key for numeric NodeIds, the form of nearly every type id; other forms
// are not cached.
bool numericKey(const UaNodeId& id, quint64& key)
{
    if (id.identifierType() != UaNodeId::Numeric)
        return false;
    key = (quint64(id.namespaceIndex()) << 32) | id.numericIdentifier();
    return true;
}

// Answers about DataTypes for one pass over a namespace: the values of a
// model share few DataTypes, and nothing the pass does changes a type.
class DataTypeAnswers
{
public:
    bool isKnown(const UaNodeId& dataTypeId)
    {
        quint64 key = 0;
        if (!numericKey(dataTypeId, key))
            return isValueTypeKnown(dataTypeId);
        const auto found = m_known.constFind(key);
        if (found != m_known.constEnd())
            return found.value();
        const bool known = isValueTypeKnown(dataTypeId);
        m_known.insert(key, known);
        return known;
    }

    int valueType(const UaNodeId& dataTypeId)
    {
        quint64 key = 0;
        const bool cacheable = numericKey(dataTypeId, key);
        if (cacheable) {
            const auto found = m_valueTypes.constFind(key);
            if (found != m_valueTypes.constEnd())
                return found.value();
        }
        bool traced = false;
        const int type = valueTypeOfDataType(dataTypeId, traced);
        // An answer that printed a line prints it again for the next value.
        if (cacheable && !traced)
            m_valueTypes.insert(key, type);
        return type;
    }

private:
    QHash<quint64, bool> m_known;
    QHash<quint64, int> m_valueTypes;
};

bool namespaceHasNodes(quint16 ns)
{
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            return false;
        if (it.value())
            return true;
    }
    return false;
}

bool holdsValue(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Variable || node->nodeClass() == RoDidiNode::VariableType;
}

bool isNumber(int kind)
{
    switch (kind) {
    case UaValue::Double:
    case UaValue::Float:
    case UaValue::Int8:
    case UaValue::Int16:
    case UaValue::Int32:
    case UaValue::Int64:
    case UaValue::Byte:
    case UaValue::UInt16:
    case UaValue::UInt32:
    case UaValue::UInt64: return true;
    default: return false;
    }
}

bool isSignedInteger(int kind)
{
    return kind == UaValue::Int8 || kind == UaValue::Int16 || kind == UaValue::Int32 || kind == UaValue::Int64;
}

bool isUnsignedInteger(int kind)
{
    return kind == UaValue::Byte || kind == UaValue::UInt16 || kind == UaValue::UInt32 || kind == UaValue::UInt64;
}

// The finding of test 11 for one node; empty when the value fits.
QString valueFinding(RoDidiNode* node, const UaValue& value, const UaNodeId& dataTypeId, DataTypeAnswers& answers)
{
    const int expected = answers.valueType(dataTypeId);
    const int actual = value.valueType();
    const QString id = node->nodeId().toShortString();
    if (actual == expected && expected != UaValue::ExtensionObject) {
        const bool array = value.arrayType() == UaValue::Array;
        if ((node->valueRank() == -1 && array) || (node->valueRank() == 1 && !array))
            return QStringLiteral("Value of %1 has invalid ValueRank\n").arg(id);
        return {};
    }
    if (actual == expected) {
        if (node->valueRank() != -1)
            return {};
        const UaExtensionObject object = value.toExtensionObject();
        if (object.encoding() != UaExtensionObject::DecodedEncoding || object.body().isNull())
            return {};
        const RoDidiNode* objectType = findNode(object.dataTypeId());
        if (objectType && objectType->isSubtypeOf(dataTypeId, true))
            return {};
        return QStringLiteral("Value of %1 has wrong DataType\n").arg(id);
    }
    bool accepted = false;
    if (expected == UaValue::Variant) {
        if (dataTypeId == UaNodeId(StandardNodeIds::Number, 0))
            accepted = isNumber(actual);
        else if (dataTypeId == UaNodeId(StandardNodeIds::Integer, 0))
            accepted = isSignedInteger(actual);
        else if (dataTypeId == UaNodeId(StandardNodeIds::UInteger, 0))
            accepted = isUnsignedInteger(actual);
        else
            accepted = true;
    }
    return accepted ? QString() : QStringLiteral("Value of %1 has invalid type\n").arg(id);
}

} // namespace

bool isValueTypeKnown(const UaNodeId& dataTypeId)
{
    const RoDidiNode* node = findNode(dataTypeId);
    if (!node)
        return dataTypeId.namespaceIndex() == 0;
    VisitedNodes passed;
    for (const RoDidiNode* type = node; type; type = type->supertype()) {
        // The base model is loaded before any other and its built-in types
        // decide without nodes.
        if (type->nodeId().namespaceIndex() == 0 || passed.contains(type))
            return true;
        passed.insert(type);
        const auto* dataType = dynamic_cast<const UaDataType*>(type);
        if (!dataType)
            return true;
        const int kind = dataType->dataTypeKind();
        if (kind == UaDataType::Structure || kind == UaDataType::Enumeration)
            return true;
    }
    // The chain breaks at a supertype that is not loaded.
    return false;
}

bool checkReferences(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    // Reference types that are ReferenceType nodes; deleting references
    // changes no node, so a type found once stays good for the pass.
    QSet<quint64> goodTypes;
    const QList<QPointer<RoDidiNode>> nodes = namespaceNodes(namespaceIndex);
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node)
            continue;
        QList<QPointer<UaReference>> doomed;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference)
                continue;
            const UaNodeId& typeId = reference->referenceTypeId();
            quint64 key = 0;
            const bool cacheable = numericKey(typeId, key);
            if (cacheable && goodTypes.contains(key))
                continue;
            const RoDidiNode* type = findNode(typeId);
            if (type && type->nodeClass() == RoDidiNode::ReferenceType) {
                if (cacheable)
                    goodTypes.insert(key);
                continue;
            }
            const QString source = reference->sourceId().toShortString();
            const QString target = reference->targetId().toShortString();
            if (type) {
                report += QStringLiteral("Reference from %1 to %2 has invalid ReferenceType (%3). NodeClass of "
                                         "ReferenceTypeId != NodeClass ReferenceType\n")
                              .arg(source, target, typeId.toShortString());
                passed = false;
                continue;
            }
            // A reference type of a model that loads later cannot be judged:
            // removing the reference would lose it at the next save.
            if (typeId.namespaceIndex() != namespaceIndex && typeId.namespaceIndex() != 0
                && !namespaceHasNodes(typeId.namespaceIndex()))
                continue;
            report += QStringLiteral("Reference from %1 to %2 has invalid ReferenceType (%3)\n")
                          .arg(source, target, typeId.toShortString());
            passed = false;
            doomed.append(reference);
        }
        for (const QPointer<UaReference>& reference : std::as_const(doomed))
            delete reference.data();
    }
    return passed;
}

bool checkVariableDataTypes(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    QSet<quint64> goodTypes;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        if (!holdsValue(node))
            continue;
        const UaNodeId typeId = node->dataType();
        quint64 key = 0;
        const bool cacheable = numericKey(typeId, key);
        if (cacheable && goodTypes.contains(key))
            continue;
        const RoDidiNode* type = findNode(typeId);
        if (type && type->nodeClass() == RoDidiNode::DataType) {
            if (cacheable)
                goodTypes.insert(key);
            continue;
        }
        report += (type ? QStringLiteral("DataType of %1 is invalid: %2 has wrong NodeClass.\n")
                        : QStringLiteral("DataType of %1 is invalid: %2 cannot be found.\n"))
                      .arg(node->nodeId().toShortString(), typeId.toShortString());
        passed = false;
    }
    return passed;
}

bool collectInvalidValues(quint16 namespaceIndex, QString& report, QList<UaNodeId>& found)
{
    bool passed = true;
    DataTypeAnswers answers;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        if (!holdsValue(node))
            continue;
        const UaValue value = node->value();
        if (value.isNull())
            continue;
        // Judging against a DataType that is not loaded yet would condemn
        // every value of it (and the import would clear them).
        const UaNodeId dataTypeId = node->dataType();
        if (!answers.isKnown(dataTypeId))
            continue;
        const QString finding = valueFinding(node, value, dataTypeId, answers);
        if (finding.isEmpty())
            continue;
        report += finding;
        found.append(node->nodeId());
        passed = false;
    }
    return passed;
}

bool checkVariableValues(quint16 namespaceIndex, QString& report)
{
    QList<UaNodeId> found;
    return collectInvalidValues(namespaceIndex, report, found);
}

QList<UaNodeId> findNodesWithInvalidValues(quint16 namespaceIndex)
{
    QString report;
    QList<UaNodeId> found;
    collectInvalidValues(namespaceIndex, report, found);
    return found;
}

bool checkStructureLoops(quint16 namespaceIndex, QString& report)
{
    bool passed = true;
    const QList<UaNodeId> subtypeReferences = RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true);
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(namespaceIndex);
    for (RoDidiNode* node : nodes) {
        const auto* type = asDataType(node);
        // The rare loop is looked for before the option-set question.
        if (!type || !type->definition()
            || !type->derivesFrom(UaNodeId(StandardNodeIds::Structure, 0), subtypeReferences)
            || !type->embeddedStructureTypes().contains(type->nodeId()) || type->isOptionSet())
            continue;
        report += QStringLiteral("Structured defined by %1 (%2) contains loops\n")
                      .arg(type->browseName().name(), type->nodeId().toShortString());
        passed = false;
    }
    return passed;
}

bool runConsistencyTest(quint16 namespaceIndex, int test, QString& report)
{
    switch (test) {
    case ConsistencyTestNumber::References: return checkReferences(namespaceIndex, report);
    case ConsistencyTestNumber::VariableDataTypes: return checkVariableDataTypes(namespaceIndex, report);
    case ConsistencyTestNumber::VariableValues: return checkVariableValues(namespaceIndex, report);
    case ConsistencyTestNumber::StructureLoops: return checkStructureLoops(namespaceIndex, report);
    default: return false;
    }
}
