/*
 * Builds DataType nodes with structure, union, enumeration and option-set definitions for tests of
 * generic values. reset() clears the global registry and namespace tables and creates the base
 * types, so it must run before the builders, which place their types below those. Each builder
 * creates the node through DataTypeFixture, fills a definition and attaches it; structure() and
 * unionType() share withDefinition() and addEncoding() for this.
 */
#include "genericvaluefixture.h"

#include "core/model/genericvaluesupport.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/daunion.h"
#include "core/values/namespacetable.h"
#include "core/values/uarange.h"
#include "datatypefixture.h"
#include "formats/binary/binarybodycoding.h"
#include "formats/nodeset/xmldecoder.h"

namespace GenericValueFixture {

namespace {

void addEncoding(UaDataType* type, const UaNodeId& encoding, const QString& name)
{
    // A null NodeId means that the type has no such encoding, so no node may be created for it.
    if (encoding.isNull())
        return;
    RoDidiNode* object = createNode(RoDidiNode::Object, encoding);
    object->setBrowseName(UaQualifiedName(name, 0));
    object->setDisplayName(UaLocalizedText(name, QString()));
    type->addForwardReference(encoding, ns0(38));
}

// Appends the fields in list order and names the definition after the node. The definition takes
// the fields over, so a DaField must not be passed to a second type.
UaDataType* withDefinition(const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                           DaStructure* definition, const QList<DaField*>& fields)
{
    UaDataType* type = DataTypeFixture::dataType(id, name, supertype);
    definition->setName(type->browseName());
    for (DaField* f : fields)
        definition->addChild(f);
    type->setDefinition(definition);
    return type;
}

} // namespace

void reset(const QString& modelUri)
{
    clearInformationModel();
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(modelUri);
    // Cleared as well, so that entries from an earlier test do not carry over.
    dictionaryNamespaces().clear();

    DataTypeFixture::buildBaseDataTypes();
    struct Type
    {
        quint32 id;
        const char* name;
        quint32 supertype;
    };
    // Each row is placed below 22 or 24, and neither is in the table itself, so
    // buildBaseDataTypes() has to run first. The row for 884, for instance, puts Range below
    // Structure.
    static const Type more[] = {
        {14, "Guid", 24},          {16, "XmlElement", 24},     {17, "NodeId", 24},
        {19, "StatusCode", 24},    {20, "QualifiedName", 24},  {21, "LocalizedText", 24},
        {884, "Range", 22},        {887, "EUInformation", 22}, {7594, "EnumValueType", 22},
        {23, "DataValue", 24},     {25, "DiagnosticInfo", 24}, {18, "ExpandedNodeId", 24},
    };
    for (const Type& type : more)
        DataTypeFixture::dataType(ns0(type.id), QString::fromLatin1(type.name), ns0(type.supertype));
}

DaField* field(const QString& name, const UaNodeId& type, int valueRank, bool optional)
{
    return DataTypeFixture::newField(name, type, valueRank, optional);
}

UaDataType* structure(const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                      const QList<DaField*>& fields, const UaNodeId& binaryEncoding, const UaNodeId& xmlEncoding)
{
    UaDataType* type = withDefinition(id, name, supertype, new DaStructure, fields);
    addEncoding(type, binaryEncoding, QStringLiteral("Default Binary"));
    addEncoding(type, xmlEncoding, QStringLiteral("Default XML"));
    return type;
}

// Takes no supertype, since the type goes directly below the standard Union (i=12756).
UaDataType* unionType(const UaNodeId& id, const QString& name, const QList<DaField*>& fields,
                      const UaNodeId& binaryEncoding, const UaNodeId& xmlEncoding)
{
    UaDataType* type = withDefinition(id, name, ns0(12756), new DaUnion, fields);
    addEncoding(type, binaryEncoding, QStringLiteral("Default Binary"));
    addEncoding(type, xmlEncoding, QStringLiteral("Default XML"));
    return type;
}

// Entries are numbered without gaps from the first value: {"Off", "On"} with first 5 gives 5 and
// 6.
UaDataType* enumeration(const UaNodeId& id, const QString& name, const QStringList& entries, int first)
{
    UaDataType* type = DataTypeFixture::dataType(id, name, ns0(29));
    auto* definition = new DaEnumeration;
    definition->setName(type->browseName());
    for (int i = 0; i < entries.size(); ++i) {
        auto* value = new DaEnumValue(entries.at(i));
        value->setValue(first + i);
        definition->addChild(value);
    }
    type->setDefinition(definition);
    return type;
}

UaDataType* optionSet(const UaNodeId& id, const QString& name, const QStringList& bits)
{
    UaDataType* type = DataTypeFixture::dataType(id, name, ns0(12755));
    auto* definition = new DaEnumeration;
    definition->setName(type->browseName());
    for (int i = 0; i < bits.size(); ++i) {
        auto* value = new DaEnumValue(bits.at(i));
        // The value is the bit's position, not its mask: the third name gets 2 and so stands for
        // the mask 4.
        value->setValue(i);
        definition->addChild(value);
    }
    type->setDefinition(definition);
    return type;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Characters that are not hex digits are skipped, so the spaced text from hex() converts back to
// the same bytes.
QByteArray fromHex(const QString& text)
{
    return QByteArray::fromHex(text.toLatin1());
}

// Probes by a round trip: a range is wrapped in an extension object, put into a value and asked
// for again. An empty list means the value did not keep it.
bool valuesHoldExtensionObjects()
{
    using namespace ExtensionObjectValueAccess;
    return !extensionObjectsOf(extensionObjectValue(UaExtensionObject(UaRange(1, 2)))).isEmpty();
}

} // namespace GenericValueFixture
