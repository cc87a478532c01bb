/*
 * Sets up the namespace 0 nodes needed for encodings and type dictionaries on top of
 * DataTypeFixture's DataTypes, then offers factories for test nodes in namespace 1 and two queries
 * for checking results. All of it works on the global registry and namespace table. Call reset
 * before buildBaseModel, which clears nothing itself, and call buildBaseModel before structure or
 * variable, whose nodes refer to its types by NodeId.
 */
#include "encodingfixture.h"

#include "datatypefixture.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modeldatatypenodeaccess.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/typedictionary.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"

#include <QStringList>

namespace EncodingFixture {

namespace {

// The class must be one that createNode can build, since the result is used directly. The
// BrowseName takes the namespace of the id.
RoDidiNode* make(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

// The supertype has to be registered already, because the found node is used at once. The link is
// added from the supertype's side, the opposite of DataTypeFixture::dataType.
void subtype(quint32 supertype, quint32 type)
{
    findNode(ns0(supertype))->addForwardReference(ns0(type), StandardIds::hasSubtype());
}

} // namespace

void reset()
{
    // Values ask DataType nodes through it (body kinds, encodings).
    clearInformationModel();
    clearNamespaces();
    // These objects live outside the node registry and the namespace table, so clearing those two
    // would let their state carry over from one test to the next.
    ModifiedNamespaces::deleteInstance();
    ModelContentInformation::deleteInstance();
    dictionaryNamespaces().clear();
    // A default-constructed hook replaces one that an earlier test may have installed.
    setModelVariableHook(ModelVariableHook());
    // Added first to get index 0; ModelUri then gets index 1, the namespace used by ns1, structure
    // and variable.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QString::fromLatin1(ModelUri));
}

void buildBaseModel()
{
    // This has to run first: it creates node 32, which the HasDescription link below looks up, and
    // the DataTypes 12 and 15 used further down.
    DataTypeFixture::buildBaseDataTypes();
    make(RoDidiNode::ReferenceType, ns0(39), QStringLiteral("HasDescription"));
    subtype(32, 39);

    make(RoDidiNode::ObjectType, ns0(58), QStringLiteral("BaseObjectType"));
    make(RoDidiNode::ObjectType, ns0(75), QStringLiteral("DataTypeSystemType"));
    subtype(58, 75);
    make(RoDidiNode::ObjectType, ns0(76), QStringLiteral("DataTypeEncodingType"));
    subtype(58, 76);
    make(RoDidiNode::ObjectType, ns0(77), QStringLiteral("ModellingRuleType"));
    subtype(58, 77);
    for (quint32 rule : {78u, 80u}) {
        RoDidiNode* node = make(RoDidiNode::Object, ns0(rule), rule == 78 ? QStringLiteral("Mandatory")
                                                                          : QStringLiteral("Optional"));
        node->setTypeDefinitionId(ns0(77));
    }

    make(RoDidiNode::VariableType, ns0(62), QStringLiteral("BaseVariableType"));
    RoDidiNode* dataVariable = make(RoDidiNode::VariableType, ns0(63), QStringLiteral("BaseDataVariableType"));
    subtype(62, 63);
    make(RoDidiNode::VariableType, ns0(68), QStringLiteral("PropertyType"));
    subtype(62, 68);
    // ValueRank -2 means any rank in OPC UA, so the base type leaves scalar or array open. The
    // description and dictionary types below it narrow this to -1, a scalar.
    dataVariable->setValueRank(-2);
    RoDidiNode* description = make(RoDidiNode::VariableType, ns0(69), QStringLiteral("DataTypeDescriptionType"));
    subtype(63, 69);
    description->setDataType(ns0(12));
    description->setValueRank(-1);
    RoDidiNode* dictionary = make(RoDidiNode::VariableType, ns0(72), QStringLiteral("DataTypeDictionaryType"));
    subtype(63, 72);
    dictionary->setDataType(ns0(15));
    dictionary->setValueRank(-1);
    // Both declarations are Optional, as in the standard.
    for (quint32 id : {106u, 107u}) {
        RoDidiNode* property = make(RoDidiNode::Variable, ns0(id),
                                    id == 106 ? QStringLiteral("DataTypeVersion") : QStringLiteral("NamespaceUri"));
        property->setBrowseName(UaQualifiedName(property->browseName().name(), 0));
        property->setDataType(ns0(12));
        property->setValueRank(-1);
        // The dictionary type gets the HasProperty link, and setModelParent below names the same
        // node from the property's side, so both must use the same dictionary.
        dictionary->addForwardReference(property->nodeId(), StandardIds::hasProperty());
        property->setTypeDefinitionId(ns0(68));
        property->setModellingRule(ns0(80));
        property->setModelParent(dictionary);
    }

    for (quint32 id : {92u, 93u}) {
        RoDidiNode* system = make(RoDidiNode::Object, ns0(id), id == 92 ? QStringLiteral("XML Schema")
                                                                        : QStringLiteral("OPC Binary"));
        system->setTypeDefinitionId(ns0(75));
    }
}

UaDataType* structure(quint32 id, const QString& name, const QList<UaNodeId>& fieldTypes)
{
    return DataTypeFixture::structureType(ns1(id), name, ns0(22), fieldTypes);
}

RoDidiNode* variable(quint32 id, const QString& name, const UaNodeId& dataType)
{
    RoDidiNode* node = make(RoDidiNode::Variable, ns1(id), name);
    node->setDataType(dataType);
    node->setValueRank(-1);
    node->setTypeDefinitionId(ns0(63));
    return node;
}

QStringList targetNames(RoDidiNode* node, const UaNodeId& referenceTypeId)
{
    QStringList names;
    // The list holds references in both directions, so the source test drops inverse ones. The
    // type is compared for equality without looking at subtypes: asking for HasComponent 47 leaves
    // out a HasOrderedComponent 49 link.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || reference->source().data() != node || reference->referenceTypeId() != referenceTypeId)
            continue;
        // A target that is not loaded adds nothing, so the result can be shorter than the number
        // of matching references.
        if (RoDidiNode* target = reference->target().data())
            names.append(target->browseName().name());
    }
    return names;
}

int nodeCount(quint16 ns)
{
    int count = 0;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        // An entry can outlast its node, so the pointer is tested and only live nodes count.
        if (it.key().namespaceIndex() == ns && it.value())
            ++count;
    }
    return count;
}

} // namespace EncodingFixture
