/*
 * Keeps the bytes of one file for an XML reader and builds enumeration definitions for DataTypes
 * from their property values. Both builders make a fresh DaEnumeration with newDefinitionFor, fill
 * it in, and install it with replaceDefinition, which frees the one before.
 */
#include "formats/nodeset/abstractxmlreader.h"

#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/uaenumvaluetype.h"

AbstractXmlReader::AbstractXmlReader() = default;

AbstractXmlReader::~AbstractXmlReader() = default;

bool AbstractXmlReader::holdsFile(const QString& fileName) const
{
    // A null QString compares equal to an empty one, so without the null test an empty file name
    // would match before a file is held.
    return !heldFileName.isNull() && fileName == heldFileName;
}

void AbstractXmlReader::holdFile(const QString& fileName, const QByteArray& data)
{
    heldFileName = fileName;
    heldDocument = data;
}

namespace {

// The symbolic name is stored only where it differs from the BrowseName. The result belongs to the
// caller until replaceDefinition passes it to the node.
DaEnumeration* newDefinitionFor(UaDataType* node)
{
    auto* definition = new DaEnumeration();
    definition->setName(node->browseName());
    if (node->symbolicName() != node->browseName().name())
        definition->setSymbolicName(node->symbolicName());
    return definition;
}

// The node keeps a definition it is given but does not free the one it held.
void replaceDefinition(UaDataType* node, DaEnumeration* definition)
{
    // Fetched before the setter runs, as the node answers with the new definition afterwards. The
    // new one must not be the one held, or it would be deleted here.
    DaAbstractEncoding* previous = node->definition();
    node->setDefinition(definition);
    delete previous;
}

} // namespace

void AbstractXmlReader::enumDefinitionFromProperties(UaDataType* node)
{
    if (!node)
        return;
    const UaQualifiedName enumStrings(QStringLiteral("EnumStrings"), 0);
    const UaQualifiedName enumValues(QStringLiteral("EnumValues"), 0);
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->referenceTypeId() != StandardIds::hasProperty()
            || reference->source().data() != node)
            continue;
        RoDidiNode* target = reference->target().data();
        if (!target)
            continue;
        const UaValue value = target->value();
        // A property without a value leaves the present definition in place.
        if (value.valueType() == UaValue::Null)
            continue;
        if (target->browseName() == enumStrings) {
            DaEnumeration* definition = newDefinitionFor(node);
            const QList<UaLocalizedText> texts = value.localizedTexts();
            for (qsizetype i = 0; i < texts.size(); ++i) {
                auto* entry = new DaEnumValue(texts.at(i).text());
                // EnumStrings carry no numbers, so the position is the value: Off, On become 0 and
                // 1.
                entry->setValue(int(i));
                definition->addChild(entry);
            }
            replaceDefinition(node, definition);
        } else if (target->browseName() == enumValues) {
            DaEnumeration* definition = newDefinitionFor(node);
            const QList<UaExtensionObject> entries = extensionObjectsOf(value);
            for (const UaExtensionObject& object : entries) {
                const UaEnumValueType item = object.toEnumValueType();
                auto* entry = new DaEnumValue(item.displayName().text());
                // The number comes from the entry, so gaps stay: values 1 and 5 remain 1 and 5.
                entry->setValue(qint32(item.value()));
                entry->setDescription(item.description());
                definition->addChild(entry);
            }
            replaceDefinition(node, definition);
        }
    }
}

void AbstractXmlReader::optionSetDefinitionFromProperty(UaDataType* node)
{
    if (!node)
        return;
    const QPointer<RoDidiNode> property = node->property(UaQualifiedName(QStringLiteral("OptionSetValues"), 0));
    if (!property)
        return;
    DaEnumeration* definition = newDefinitionFor(node);
    const UaValue value = property->value();
    // Unlike in enumDefinitionFromProperties, a null value still installs a definition, one
    // without entries.
    if (value.valueType() != UaValue::Null) {
        const QList<UaLocalizedText> texts = value.localizedTexts();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            auto* entry = new DaEnumValue(texts.at(i).text());
            // The position is the bit number, not the mask: the third text gets 2, not 4.
            entry->setValue(int(i));
            definition->addChild(entry);
        }
    }
    replaceDefinition(node, definition);
}
