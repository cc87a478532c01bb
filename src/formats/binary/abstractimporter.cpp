#include "formats/binary/abstractimporter.h"

#include "core/model/checkedreferences.h"
#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "core/values/uaqualifiedname.h"

#include <QPointer>

namespace {

AbstractImporter::ConsistencyTest& consistencyTest()
{
    static AbstractImporter::ConsistencyTest hook;
    return hook;
}

AbstractImporter::InvalidValueSearch& invalidValueSearch()
{
    static AbstractImporter::InvalidValueSearch hook;
    return hook;
}

bool hasLoadedNodes(quint16 ns)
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

} // namespace

AbstractImporter::AbstractImporter() = default;

AbstractImporter::~AbstractImporter() = default;

void AbstractImporter::readNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris)
{
    QString uri;
    readNamespaceUri(fileName, uri, otherUris);
    modelUris.append(uri);
}

void AbstractImporter::normalizeEncodingName(RoDidiNode* node)
{
    if (!node)
        return;
    const UaQualifiedName name = node->browseName();
    if (name.namespaceIndex() != 0)
        return;
    const QString symbolic = node->symbolicName();
    if (name.name() == QLatin1String("Default Binary") && symbolic == QLatin1String("Default_Binary"))
        node->setSymbolicName(QStringLiteral("DefaultBinary"));
    else if (name.name() == QLatin1String("Default XML") && symbolic == QLatin1String("Default_XML"))
        node->setSymbolicName(QStringLiteral("DefaultXml"));
    else if (name.name() == QLatin1String("Default JSON") && symbolic == QLatin1String("Default_JSON"))
        node->setSymbolicName(QStringLiteral("DefaultJson"));
}

int AbstractImporter::modelNamespaceIndex()
{
    return namespaceIndex(namespaceUri());
}

QList<RoDidiNode*> AbstractImporter::nodesOfNamespace(quint16 ns)
{
    QList<RoDidiNode*> nodes;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        if (it.value())
            nodes.append(it.value().data());
    }
    return nodes;
}

void AbstractImporter::decodeOptionSetValues()
{
    // Values cannot hold ExtensionObject elements yet; nothing to decode.
}

void AbstractImporter::repairStructureFieldTypes()
{
    const int ns = modelNamespaceIndex();
    if (ns < 0)
        return;
    const QList<RoDidiNode*> nodes = nodesOfNamespace(quint16(ns));
    for (RoDidiNode* node : nodes) {
        auto* dataType = dynamic_cast<UaDataType*>(node);
        if (!dataType || !dataType->definition())
            continue;
        DaAbstractEncoding* definition = dataType->definition();
        if (definition->definitionType() == DaAbstractEncoding::Enumeration)
            continue;
        for (int i = 0; i < definition->childCount(); ++i) {
            auto* field = dynamic_cast<DaField*>(definition->child(i));
            if (!field)
                continue;
            const UaNodeId typeId = field->dataTypeId();
            RoDidiNode* type = findNode(typeId);
            if (type && type->nodeClass() == RoDidiNode::DataType)
                continue;
            const QString text = type ? QStringLiteral("DataTypeId (%1) of field %2 in structure %3 (%4) is invalid. "
                                                       "Node has wrong NodeClass.")
                                      : QStringLiteral("DataTypeId (%1) of field %2 in structure %3 (%4) not found.");
            tracePrintLine(text.arg(typeId.toShortString(), field->name(), node->browseName().name(),
                                    node->nodeId().toShortString()),
                           0);
            field->setDataTypeId(UaNodeId(24u, 0));
            tracePrintLine(QStringLiteral("Fallback to BaseDataType."), 1);
        }
    }
}

void AbstractImporter::repairUnionDefinitions(RoDidiNode* node)
{
    auto* dataType = dynamic_cast<UaDataType*>(node);
    auto* definition = dataType ? dynamic_cast<DaStructure*>(dataType->definition()) : nullptr;
    if (!definition)
        return;
    // Only the direct supertype decides; without it nothing can be judged.
    const RoDidiNode* supertype = dataType->supertype();
    if (!supertype)
        return;
    const bool belowUnion = supertype->nodeId() == UaNodeId(12756u, 0);
    DaStructure* replacement = nullptr;
    if (definition->definitionType() == DaAbstractEncoding::Union && !belowUnion) {
        tracePrintLine(QStringLiteral("Wrong Definition for DataType %1. Unions have to be subtypes of Union node. "
                                      "Fallback to structure")
                           .arg(node->browseName().name()),
                       1);
        replacement = toStructureDefinition(definition);
    } else if (definition->definitionType() == DaAbstractEncoding::Structure && belowUnion) {
        tracePrintLine(QStringLiteral("Wrong Definition for DataType %1. Structures must mot be subtypes of Union "
                                      "node. Fallback to union")
                           .arg(node->browseName().name()),
                       1);
        replacement = toUnionDefinition(definition);
    }
    if (!replacement)
        return;
    dataType->setDefinition(replacement);
    delete definition;
}

void AbstractImporter::repairTypeDefinitions(RoDidiNode* node)
{
    if (!node || (node->nodeClass() != RoDidiNode::Object && node->nodeClass() != RoDidiNode::Variable))
        return;
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    QPointer<UaReference> first;
    QPointer<UaReference> firstOwn;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->referenceTypeId() != hasTypeDefinition)
            continue;
        if (!first)
            first = reference;
        if (!firstOwn && reference->sourceId() == node->nodeId())
            firstOwn = reference;
    }
    if (first && first->target())
        return;
    // The type of a model that is not loaded yet may still come (the loaders
    // import every model first and drop what is still missing afterwards):
    // replacing it here would lose it whenever the models load in another
    // order. A type missing from a loaded model is repaired.
    if (firstOwn) {
        const quint16 typeNamespace = firstOwn->targetId().namespaceIndex();
        if (typeNamespace != node->nodeId().namespaceIndex() && !hasLoadedNodes(typeNamespace))
            return;
    }

    tracePrintLine(QStringLiteral("Node %1 (%2) TypeDefinition error")
                       .arg(node->browseName().name(), node->nodeId().toShortString()),
                   0);
    if (firstOwn)
        tracePrintLine(QStringLiteral("TypeDefinition not found (%1)").arg(firstOwn->targetId().toShortString()), 0);
    else
        tracePrintLine(QStringLiteral("No TypeDefinition set"), 0);
    if (firstOwn)
        delete firstOwn.data();

    const bool isObject = node->nodeClass() == RoDidiNode::Object;
    const UaNodeId fallback(isObject ? 58u : 63u, 0);
    const QString typeName = isObject ? QStringLiteral("BaseObjectType") : QStringLiteral("BaseDataVariableType");
    if (RoDidiNode* type = findNode(fallback)) {
        tracePrintLine(QStringLiteral("Setting TypeDefinition to %1").arg(typeName), 1);
        addReferenceChecked(node, type, hasTypeDefinition);
    } else {
        tracePrintLine(QStringLiteral("%1 not found").arg(typeName), 1);
        auto* reference = new UaDanglingReference(node, fallback, hasTypeDefinition);
        if (!node->addReference(reference))
            delete reference;
    }
}

void AbstractImporter::linkOverriddenNodes()
{
    // Needs the declaration queries of the model operations.
}

bool AbstractImporter::hasModelParents()
{
    return true;
}

void AbstractImporter::guessModelParents()
{
}

void AbstractImporter::resolveInstanceDeclarations(RoDidiNode*)
{
    // Needs the placeholder queries of the model operations.
}

void AbstractImporter::repairInstanceDeclarationReferences()
{
}

void AbstractImporter::repairDictionaryNodes(quint16)
{
    // Needs the instance creator for the dictionary properties.
}

void AbstractImporter::repairDictionarySymbolicNames(RoDidiNode*)
{
}

void AbstractImporter::repairEncodingNodes(RoDidiNode*)
{
}

void AbstractImporter::setConsistencyTest(ConsistencyTest test)
{
    consistencyTest() = std::move(test);
}

void AbstractImporter::setInvalidValueSearch(InvalidValueSearch search)
{
    invalidValueSearch() = std::move(search);
}

void AbstractImporter::runImportConsistencyCheck(quint16 ns)
{
    if (!consistencyTest())
        return;
    QString report;
    for (int test : {9, 10, 11, 12}) {
        const bool passed = consistencyTest()(ns, test, report);
        if (passed)
            continue;
        tracePrint(report, 0);
        report.clear();
        if (test != 11 || disableClearInvalidValues() || !invalidValueSearch())
            continue;
        // A value whose DataType is not loaded yet cannot be judged: clearing
        // it would lose it at the next save.
        const QList<UaNodeId> invalid = invalidValueSearch()(ns);
        for (const UaNodeId& id : invalid) {
            RoDidiNode* node = findNode(id);
            if (!node || !findNode(node->dataType()))
                continue;
            node->setValue(UaValue());
        }
        tracePrintLine(QStringLiteral("Invalid values cleared."), 1);
    }
}
