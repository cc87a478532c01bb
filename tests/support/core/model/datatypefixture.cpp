/*
 * Fills the global node registry with a small tree of standard DataTypes and makes the structure
 * types, fields and properties that tests add to it. buildBaseDataTypes has GraphFixture create
 * the reference types first, then sends each table row through dataType, which structureType also
 * uses before attaching a definition. Nodes are returned as plain pointers and stay reachable by
 * NodeId until reset clears the model, so reset comes before building.
 */
#include "datatypefixture.h"

#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/uavariable.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "graphfixture.h"

namespace DataTypeFixture {

void reset()
{
    clearInformationModel();
    clearNamespaces();
    // The order sets the indexes: the base URI gets 0 and the test URI gets 1, which ns0 and ns1
    // rely on.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:test:types"));
    dictionaryNamespaces().clear();
}

UaDataType* dataType(const UaNodeId& id, const QString& name, const UaNodeId& supertype)
{
    auto* type = new UaDataType(id);
    type->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    type->setDisplayName(UaLocalizedText(name, QString()));
    // The link is added on the subtype's side by NodeId. A null supertype leaves the type as a
    // root, as for BaseDataType 24.
    if (!supertype.isNull())
        type->addInverseReference(supertype, StandardIds::hasSubtype());
    return type;
}

DaField* newField(const QString& name, const UaNodeId& type, int valueRank, bool optional)
{
    auto* field = new DaField(name);
    field->setDataTypeId(type);
    field->setValueRank(valueRank);
    field->setOptional(optional);
    return field;
}

UaDataType* structureType(const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                          const QList<UaNodeId>& fieldTypes)
{
    UaDataType* type = dataType(id, name, supertype);
    auto* structure = new DaStructure();
    structure->setName(type->browseName());
    for (int i = 0; i < fieldTypes.size(); ++i)
        structure->addChild(newField(QStringLiteral("f%1").arg(i), fieldTypes.at(i)));
    type->setDefinition(structure);
    return type;
}

RoDidiNode* addProperty(RoDidiNode* parent, const UaNodeId& id, const QString& name)
{
    auto* property = new UaVariable(id);
    // Always namespace 0, even for a property whose NodeId is in namespace 1; dataType takes the
    // namespace of the id instead.
    property->setBrowseName(UaQualifiedName(name, 0));
    property->setDisplayName(UaLocalizedText(name, QString()));
    parent->addForwardReference(id, StandardIds::hasProperty());
    return property;
}

void buildBaseDataTypes()
{
    GraphFixture::buildReferenceTypes();
    struct Type
    {
        quint32 id;
        const char* name;
        quint32 supertype;
    };
    // Each supertype is listed before its subtypes, so its node exists when the subtype links to
    // it: ImageBMP 2000 leads to 30, then 15, then 24. A supertype of 0 means none.
    static const Type types[] = {
        {24, "BaseDataType", 0}, {1, "Boolean", 24},       {12, "String", 24},
        {13, "DateTime", 24},    {15, "ByteString", 24},   {30, "Image", 15},
        {2000, "ImageBMP", 30},  {2001, "ImageGIF", 30},   {2002, "ImageJPG", 30},
        {2003, "ImagePNG", 30},  {26, "Number", 24},       {27, "Integer", 26},
        {28, "UInteger", 26},    {10, "Float", 26},        {11, "Double", 26},
        {2, "SByte", 27},        {4, "Int16", 27},         {6, "Int32", 27},
        {8, "Int64", 27},        {3, "Byte", 28},          {5, "UInt16", 28},
        {7, "UInt32", 28},       {9, "UInt64", 28},        {22, "Structure", 24},
        {12755, "OptionSet", 22}, {12756, "Union", 22},    {296, "Argument", 22},
        {29, "Enumeration", 24},
    };
    for (const Type& type : types)
        dataType(ns0(type.id), QString::fromLatin1(type.name), type.supertype ? ns0(type.supertype) : UaNodeId());
}

} // namespace DataTypeFixture
