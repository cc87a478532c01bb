// The Value row of the attribute panel: a value's text and its element,
// field and member rows.

#include "views/attributeitem.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/structurechain.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"

namespace {

// The locale goes in front with a semicolon: "en" and "Pump" give "en;Pump".
QString localizedTextElement(const UaLocalizedText& text)
{
    return text.locale().isEmpty() ? text.text() : text.locale() + QLatin1Char(';') + text.text();
}

// Index 2 and "Pump" give "2:Pump"; namespace 0 is left out, giving just "Pump".
QString qualifiedNameElement(const UaQualifiedName& name)
{
    if (name.namespaceIndex() == 0)
        return name.name();
    return QString::number(name.namespaceIndex()) + QLatin1Char(':') + name.name();
}

QString dateTimeElement(const QDateTime& dateTime)
{
    // ISODate writes whole seconds, so milliseconds do not show.
    return dateTime.isNull() ? QString() : dateTime.toString(Qt::ISODate);
}

// Accepts null and gives an empty text for it, so callers can pass structureDefinition() on
// without a check.
QString definitionName(const DaStructure* definition)
{
    return definition ? definition->name().name() : QString();
}

// The DisplayName text of the DataType node; null when it is not loaded.
QString dataTypeName(const UaNodeId& dataTypeId, bool* found)
{
    // The flag separates a node that is not loaded from one with an empty DisplayName, as both
    // return an empty text. It is written on either path, so found must not be null.
    const RoDidiNode* node = findNode(dataTypeId);
    *found = node != nullptr;
    return node ? node->displayName().text() : QString();
}

// "ListOf<type>" on the row and one "<type>" row per element.
template<typename T, typename Text>
void addElements(AttributeItem* item, const QString& type, const QList<T>& elements, Text text)
{
    // An empty array still gets this text, only without child rows, so it differs from a null
    // value.
    item->setValueText(QStringLiteral("ListOf") + type);
    item->reserveChildren(elements.size());
    for (const T& element : elements)
        item->addChild(type, text(element), AttributeItem::PlainKind);
}

// Takes the widest signed type so that one function serves each signed width; an 8-bit element
// widens to a number and is not written as a character.
QString signedText(qint64 number)
{
    return QString::number(number);
}

// Kept apart from signedText because a UInt64 above the qint64 maximum would come out negative
// there.
QString unsignedText(quint64 number)
{
    return QString::number(number);
}

QString realText(double number)
{
    // Six significant digits, with an exponent where that is shorter: 1234567 gives "1.23457e+06"
    // and 0.5 gives "0.5". Float elements widen to double on the way in, and the rounding hides
    // the extra digits, so a float 0.1 still reads "0.1".
    return QString::number(number, 'g', 6);
}

} // namespace

// Name and kind are set before the null check, so a null value also leaves a complete row, just
// without text or children. Nothing here clears older children, which is why the row must be new.
// Callers that want another name have to set it after this call, because the name is overwritten.
void AttributeItem::setValue(const UaValue& value, const UaNodeId& dataTypeId)
{
    m_name = QStringLiteral("Value");
    m_kind = ValueKind;
    if (value.valueType() == UaValue::Null)
        return;
    if (value.arrayType() == UaValue::Scalar)
        setScalarValue(value, dataTypeId);
    else
        setArrayValue(value, dataTypeId);
}

// Splits scalars three ways: simple types return with their display text, enumerations return with
// a text looked up through the DataType, and extension objects go on to the second switch, which
// chooses by body.
void AttributeItem::setScalarValue(const UaValue& value, const UaNodeId& dataTypeId)
{
    switch (value.valueType()) {
    case UaValue::DataValue:
        return;
    case UaValue::Enumeration: {
        bool found = false;
        const QString type = dataTypeName(dataTypeId, &found);
        // The number alone does not name the entry; the DataType node is needed. A type shown as
        // "Color" gives "Color: " and the entry's text, and a DataType that is not loaded leaves
        // the text empty.
        if (found)
            m_value = type + QStringLiteral(": ") + enumValueText(dataTypeId, value.toInt());
        return;
    }
    case UaValue::ExtensionObject:
        break;
    default:
        // Relies on the order of UaValue's type numbers: types below Enumeration show their
        // display text, and the rest leave the row empty. Renumbering the types or adding one
        // changes which side it falls on.
        if (value.valueType() < UaValue::Enumeration)
            m_value = value.toDisplayString();
        return;
    }

    // Reached by extension objects only, as the other cases have returned.
    const UaExtensionObject object = value.toExtensionObject();
    switch (object.bodyType()) {
    case UaExtensionObject::ArgumentBody:
        m_value = QStringLiteral("Argument");
        break;
    case UaExtensionObject::RangeBody:
        m_value = QStringLiteral("Range");
        break;
    case UaExtensionObject::EUInformationBody: {
        const UaEUInformation information = object.toEUInformation();
        m_value = QStringLiteral("EUInformation");
        addChild(QStringLiteral("NamespaceUri"), information.namespaceUri(), PlainKind);
        addChild(QStringLiteral("UnitId"), QString::number(information.unitId()), PlainKind);
        addChild(QStringLiteral("DisplayName"), information.displayName().text(), PlainKind);
        addChild(QStringLiteral("Description"), information.description().text(), PlainKind);
        break;
    }
    case UaExtensionObject::GenericValueBody: {
        const UaGenericValue structure = object.toGenericValue();
        m_value = definitionName(structure.structureDefinition());
        int counter = 0;
        // The fields follow the DataType that the value itself carries, not the parameter: an
        // attribute may declare a supertype that has fewer fields than the structure stored in it.
        addStructureFields(structure, structure.dataTypeId(), counter);
        break;
    }
    case UaExtensionObject::UnionBody: {
        const UaUnion selection = object.toUnion();
        m_value = definitionName(selection.structureDefinition());
        // A union holds one field at a time, so it gets a single child row.
        auto* field = new AttributeItem;
        appendChild(field);
        if (const DaField* selected = selection.selectedField()) {
            field->setValue(selection.value(), selected->dataTypeId());
            // Must come after setValue, which names the row "Value".
            field->setName(selected->name());
        } else {
            // With no field selected the row still goes through setValue, so that it gets
            // ValueKind like a selected field.
            field->setValue(UaValue(), UaNodeId());
            field->setName(QStringLiteral("Null"));
        }
        break;
    }
    default:
        // Enumeration entries, option sets and bodies not decoded.
        m_value = value.toDisplayString();
        break;
    }
}

// The value type picks the accessor, the type name and the element text. The names are those of
// OPC UA, so Bool shows as "Boolean" and Int8 as "SByte". dataTypeId matters for enumerations
// only; the other types are known from the value.
void AttributeItem::setArrayValue(const UaValue& value, const UaNodeId& dataTypeId)
{
    switch (value.valueType()) {
    case UaValue::Bool:
        addElements(this, QStringLiteral("Boolean"), value.toBoolArray(),
                    [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); });
        break;
    case UaValue::ByteString:
        // Raw bytes are shown as Base64: 01 02 03 gives "AQID".
        addElements(this, QStringLiteral("ByteString"), value.toByteStringArray(),
                    [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); });
        break;
    case UaValue::DateTime:
        addElements(this, QStringLiteral("DateTime"), value.toDateTimeArray(), dateTimeElement);
        break;
    case UaValue::Double:
        addElements(this, QStringLiteral("Double"), value.toDoubleArray(), realText);
        break;
    case UaValue::Float:
        addElements(this, QStringLiteral("Float"), value.toFloatArray(), realText);
        break;
    case UaValue::Guid:
        addElements(this, QStringLiteral("Guid"), value.guids(),
                    [](const QUuid& guid) { return guid.toString(QUuid::WithBraces); });
        break;
    case UaValue::Int8:
        addElements(this, QStringLiteral("SByte"), value.toInt8Array(), signedText);
        break;
    case UaValue::Int16:
        addElements(this, QStringLiteral("Int16"), value.toInt16Array(), signedText);
        break;
    case UaValue::Int32:
        addElements(this, QStringLiteral("Int32"), value.toInt32Array(), signedText);
        break;
    case UaValue::Int64:
        addElements(this, QStringLiteral("Int64"), value.toInt64Array(), signedText);
        break;
    case UaValue::Byte:
        addElements(this, QStringLiteral("Byte"), value.toByteArray(), unsignedText);
        break;
    case UaValue::UInt16:
        addElements(this, QStringLiteral("UInt16"), value.toUInt16Array(), unsignedText);
        break;
    case UaValue::UInt32:
        addElements(this, QStringLiteral("UInt32"), value.toUInt32Array(), unsignedText);
        break;
    case UaValue::UInt64:
        addElements(this, QStringLiteral("UInt64"), value.toUInt64Array(), unsignedText);
        break;
    case UaValue::String:
        addElements(this, QStringLiteral("String"), value.toStringArray(), [](const QString& text) { return text; });
        break;
    case UaValue::LocalizedText:
        addElements(this, QStringLiteral("LocalizedText"), value.localizedTexts(), localizedTextElement);
        break;
    case UaValue::QualifiedName:
        addElements(this, QStringLiteral("QualifiedName"), value.qualifiedNames(), qualifiedNameElement);
        break;
    // Built without addElements, because each element needs child rows of its own and ValueKind.
    // Unlike in qualified names, namespace 0 is written too: numeric identifier 85 in namespace 0
    // gives "0:85".
    case UaValue::NodeId: {
        m_value = QStringLiteral("ListOfNodeId");
        const QList<UaNodeId>& ids = value.nodeIds();
        m_children.reserve(ids.size());
        for (const UaNodeId& id : ids) {
            AttributeItem* element = addChild(
                QString(), QString::number(id.namespaceIndex()) + QLatin1Char(':') + identifierText(id), ValueKind);
            element->addNodeIdChildren(id);
        }
        break;
    }
    case UaValue::StatusCode:
        m_value = QStringLiteral("ListOfStatusCode");
        break;
    case UaValue::ExtensionObject:
        setExtensionObjectArray(value);
        break;
    case UaValue::Enumeration: {
        bool found = false;
        const QString type = dataTypeName(dataTypeId, &found);
        // Without the DataType node there is neither a type name nor entry texts, so the row stays
        // without text and children.
        if (found) {
            // Capturing dataTypeId by reference is fine, since addElements calls the function
            // before it returns and does not keep it.
            addElements(this, type, value.toInt32Array(),
                        [&dataTypeId](qint32 entry) { return enumValueText(dataTypeId, entry); });
        }
        break;
    }
    default:
        break;
    }
}

// Gives one row per object, in array order and named after its body. These rows do not pass
// through setValue, so they keep PlainKind; generic values alone get field rows below them.
void AttributeItem::setExtensionObjectArray(const UaValue& value)
{
    m_value = QStringLiteral("ListOfExtensionObject");
    const QList<UaExtensionObject>& objects = value.extensionObjects();
    m_children.reserve(objects.size());
    for (const UaExtensionObject& object : objects) {
        auto* element = new AttributeItem;
        // Appended before the body is looked at, so that an object whose body has no case keeps an
        // unnamed row and the rows stay in step with the array.
        appendChild(element);
        switch (object.bodyType()) {
        case UaExtensionObject::ArgumentBody:
            element->m_name = QStringLiteral("Argument");
            break;
        case UaExtensionObject::RangeBody:
            element->m_name = QStringLiteral("Range");
            break;
        case UaExtensionObject::EUInformationBody:
            element->m_name = QStringLiteral("EUInformation");
            break;
        case UaExtensionObject::GenericValueBody: {
            const UaGenericValue structure = object.toGenericValue();
            if (const DaStructure* definition = structure.structureDefinition()) {
                element->m_name = definitionName(definition);
                int counter = 0;
                element->addStructureFields(structure, structure.dataTypeId(), counter);
            }
            break;
        }
        default:
            break;
        }
    }
}

// The value holds its fields as one flat list over the whole inheritance chain, and counter marks
// where the current level starts. With 2 fields in the supertype and 3 in the DataType, the levels
// start at 0 and 2 and counter ends at 5. A field that is itself a structure comes back here
// through setValue with a counter of its own.
void AttributeItem::addStructureFields(const UaGenericValue& value, const UaNodeId& dataTypeId, int& counter)
{
    const QList<UaValue> fields = value.fieldValues();
    // The chain runs from the deepest supertype below Structure down to the
    // DataType and ends at a supertype met twice.
    for (const StructureLevel& level : structureChain(findNode(dataTypeId))) {
        // A level without a definition takes no places in the field list, so counter stays as it
        // is.
        if (!level.structure)
            continue;
        const int count = level.structure->childCount();
        for (int i = 0; i < count; ++i) {
            const DaField* field = level.structure->child(i);
            const int position = counter + i;
            auto* row = new AttributeItem;
            appendChild(row);
            // The value may hold fewer fields than the definitions name: with 4 values, position 4
            // gets a default UaValue, so the field still has its row.
            row->setValue(position < fields.size() ? fields.at(position) : UaValue(), field->dataTypeId());
            row->setName(field->name());
        }
        // Moved on only after the whole level, because position already adds i.
        counter += count;
    }
}
