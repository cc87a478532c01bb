/*
 * Creates a namespace's pair of type dictionary variables, one below each of two base type system
 * nodes, and works out the name they share. createTypeDictionary checks that the base nodes are
 * loaded, then has createDictionary make and fill each variable. The name comes from model
 * variables, which are answered through a replaceable hook kept in a static; without a hook the
 * fixed fallback name is used. A created binary dictionary is also entered in the shared list of
 * dictionary namespaces, and the namespace is marked modified as soon as one of the two exists.
 */
#include "core/model/typedictionary.h"

#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

namespace {

const UaNodeId XmlSchemaTypeSystemId(StandardNodeIds::XmlSchema_TypeSystem, 0);
const UaNodeId OpcBinaryTypeSystemId(StandardNodeIds::OPCBinarySchema_TypeSystem, 0);
const UaNodeId DataTypeDictionaryTypeId(StandardNodeIds::DataTypeDictionaryType, 0);
const UaNodeId PropertyTypeId(StandardNodeIds::PropertyType, 0);
const UaNodeId NamespaceUriDeclarationId(StandardNodeIds::DataTypeDictionaryType_NamespaceUri, 0);
const UaNodeId StringId(StandardNodeIds::String, 0);

// The hook is a function-local static, so it is constructed on first use and can be registered at
// any time during start-up.
ModelVariableHook& variableHook()
{
    static ModelVariableHook hook;
    return hook;
}

// One dictionary variable below the type system, with its NamespaceUri
// property; null when instance creation made nothing.
RoDidiNode* createDictionary(Istantiator& istantiator, RoDidiNode* typeSystem, quint16 ns,
                             const QString& name, const QString& symbolicSuffix, const QString& uriValue)
{
    RoDidiNode* dictionary = istantiator.createInstance(typeSystem, DataTypeDictionaryTypeId, ns, false,
                                                        StandardIds::hasComponent());
    if (!dictionary)
        return nullptr;
    dictionary->setDescription(
        UaLocalizedText(QStringLiteral("Collects the data type descriptions of %1").arg(namespaceUri(ns)),
                        QString()));
    dictionary->setBrowseName(UaQualifiedName(name, ns));
    dictionary->setDisplayName(UaLocalizedText(name, QString()));
    dictionary->setSymbolicName(name + symbolicSuffix);
    dictionary->setAccessLevel(1);
    // Value rank -1 marks a scalar: the variable holds one value, not an array.
    dictionary->setValueRank(-1);
    dictionary->setHistorizing(false);

    // The name is in namespace 0 whatever namespace the dictionary has; hasBinaryDictionaryNode
    // compares the whole qualified name and would not recognise the property otherwise.
    const UaQualifiedName propertyName(QStringLiteral("NamespaceUri"), 0);
    // Instance creation makes only Mandatory declarations, so the property is
    // normally missing; a base model that declares it Mandatory gets no second
    // one.
    RoDidiNode* property = dictionary->property(propertyName).data();
    if (!property)
        property = istantiator.createInstance(dictionary, PropertyTypeId, ns, false, UaNodeId());
    // The dictionary is handed back even without its property, so a null result means only that
    // the variable itself was not made.
    if (!property)
        return dictionary;
    // As a model child the property goes along when the dictionary is deleted.
    property->setModelParent(dictionary);
    property->setInstanceDeclarationId(NamespaceUriDeclarationId);
    property->setValue(UaValue(uriValue));
    property->setBrowseName(propertyName);
    property->setDisplayName(UaLocalizedText(propertyName.name(), QString()));
    property->setDescription(UaLocalizedText());
    property->setAccessLevel(1);
    property->setValueRank(-1);
    property->setDataType(StringId);
    property->setHistorizing(false);
    return dictionary;
}

} // namespace

void setModelVariableHook(ModelVariableHook hook)
{
    // Replaces the earlier hook; an empty function takes the registration back.
    variableHook() = std::move(hook);
}

QString modelVariable(quint16 namespaceIndex, const QString& name)
{
    // Calling an empty std::function throws, so the unregistered case is answered here.
    if (!variableHook())
        return QString();
    return variableHook()(namespaceIndex, name);
}

QString typeDictionaryName(quint16 namespaceIndex)
{
    // With "NamespaceName" empty and "Namespace" set to "Pumps", the dictionaries are both named
    // "Pumps", with the symbolic names "Pumps_BinarySchema" and "Pumps_XmlSchema".
    QString name = modelVariable(namespaceIndex, QStringLiteral("NamespaceName"));
    if (name.isEmpty())
        name = modelVariable(namespaceIndex, QStringLiteral("Namespace"));
    if (name.isEmpty())
        name = QStringLiteral("TypeDictionary");
    return name;
}

void createTypeDictionary(quint16 namespaceIndex, RoDidiNode*& binaryDictionary, RoDidiNode*& xmlDictionary)
{
    // Cleared before the checks, so that the early return leaves no stale pointer with the caller.
    binaryDictionary = nullptr;
    xmlDictionary = nullptr;
    RoDidiNode* binarySystem = findNode(OpcBinaryTypeSystemId);
    RoDidiNode* xmlSystem = findNode(XmlSchemaTypeSystemId);
    if (!binarySystem || !xmlSystem || !findNode(DataTypeDictionaryTypeId) || !findNode(PropertyTypeId)) {
        // Half a pair, or dictionaries hanging from nothing, would be saved
        // into the model; the base model has to be loaded first.
        tracePrintLine(QStringLiteral("Cannot create the type dictionaries of %1: the base model lacks the "
                                      "type system nodes or DataTypeDictionaryType")
                           .arg(namespaceUri(namespaceIndex)),
                       0);
        return;
    }

    const QString name = typeDictionaryName(namespaceIndex);
    Istantiator istantiator;
    binaryDictionary = createDictionary(istantiator, binarySystem, namespaceIndex, name,
                                        QStringLiteral("_BinarySchema"), namespaceUri(namespaceIndex));
    // Entering the URI lets hasBinaryDictionaryNode answer from the list without walking the type
    // system's references. Only the binary dictionary counts there.
    if (binaryDictionary) {
        const QString uri = namespaceUri(namespaceIndex);
        QStringList& known = dictionaryNamespaces();
        if (!known.contains(uri))
            known.append(uri);
    }
    xmlDictionary = createDictionary(istantiator, xmlSystem, namespaceIndex, name,
                                     QStringLiteral("_XmlSchema"), typesSchemaNamespace(namespaceIndex));
    if (binaryDictionary || xmlDictionary)
        ModifiedNamespaces::instance()->setModified(namespaceIndex);
}
