/*
 * Turns a value into a tree of nodes and the edited tree back into a value. Constructors expand
 * downwards: createGenericValueNode() picks the node for a field, and structures, unions and
 * arrays then add children for their fields, selected member or elements. value() runs the other
 * way and asks the children first, so an edit in a leaf shows up in the root's value without any
 * notification. A node owns its children and knows its parent and row, while field definitions are
 * held by pointer and must outlive the tree.
 */
#include "widgets/values/genericvaluenodes.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/structurechain.h"
#include "core/values/uaoptionset.h"

namespace {

QString typeDisplayName(const UaNodeId& dataTypeId)
{
    const RoDidiNode* node = findNode(dataTypeId);
    return node ? node->displayName().text() : QString();
}

// Builds the bracketed part of a display name: for a type displayed as Int32, the prefix "ListOf"
// gives " [ListOfInt32]". An unknown type gives no suffix at all, which avoids empty brackets.
QString typeSuffix(const DaField* field, const char* prefix)
{
    if (!field || !findNode(field->dataTypeId()))
        return QString();
    return QStringLiteral(" [%1%2]").arg(QLatin1String(prefix), typeDisplayName(field->dataTypeId()));
}

QString definitionName(const DaStructure* definition)
{
    return definition ? definition->name().name() : QString();
}

// One child per field of the chain, supertypes first, each with the entry of
// the flat field list at its position (Null where the list is shorter).
void addStructureFieldNodes(AbstractGenericValueNode* parent, const UaGenericValue& value,
                            const UaNodeId& dataTypeId)
{
    // The flat list holds the fields of the whole chain one after the other, so index counts the
    // fields of the levels already passed. With two fields in the supertype, the second field of
    // the subtype (i = 1) is at position 2 + 1 = 3. A level without a structure adds no nodes and
    // does not move the index.
    const QList<UaValue> fields = value.fieldValues();
    int index = 0;
    for (const StructureLevel& level : structureChain(findNode(dataTypeId))) {
        if (!level.structure)
            continue;
        const int count = level.structure->childCount();
        for (int i = 0; i < count; ++i) {
            const qsizetype position = index + i;
            parent->addChild(createGenericValueNode(level.structure->child(i),
                                                    position < fields.size() ? fields.at(position) : UaValue()));
        }
        index += count;
    }
}

// The children's values back into the structure, by position: names may
// repeat along the chain, positions do not.
UaGenericValue collectStructureFieldValues(AbstractGenericValueNode* parent, const UaGenericValue& stored,
                                           const UaNodeId& dataTypeId)
{
    // Starts from the stored value and replaces it by a new one of the type if its type or field
    // count does not fit the children. For example, a stored list of two values under five field
    // nodes cannot take the values by position.
    UaGenericValue result = stored;
    if (result.dataTypeId() != dataTypeId || result.fieldValues().size() != parent->childCount())
        result = UaGenericValue(dataTypeId);
    // Bounds the loop by both sides, as even the new value may hold fewer fields than there are
    // children.
    const int count = qMin(parent->childCount(), int(result.fieldValues().size()));
    for (int i = 0; i < count; ++i)
        result.setFieldValueAt(i, parent->child(i)->value());
    return result;
}

// An ExtensionObject array of the children's values, possibly empty.
UaValue extensionObjectArrayOfChildren(const AbstractGenericValueNode* parent)
{
    // Asking a child for its value collects that child's subtree first, so edits at any depth are
    // included.
    QList<UaExtensionObject> objects;
    objects.reserve(parent->childCount());
    for (int i = 0; i < parent->childCount(); ++i)
        objects.append(parent->child(i)->value().toExtensionObject());
    return extensionObjectArrayValue(objects);
}

// Relies on UaValue's constructor to derive the kind from T. Enumerations and extension objects
// are therefore converted separately in arrayElements().
template<typename T>
QList<UaValue> wrapped(const QList<T>& list)
{
    QList<UaValue> result;
    result.reserve(list.size());
    for (const T& element : list)
        result.append(UaValue(element));
    return result;
}

// The elements of an array value as scalars of the element kind; none for a
// kind that has no array form here.
QList<UaValue> arrayElements(int kind, const UaValue& value)
{
    // Handles the same kinds as arrayOf(); a kind added to one of them has to be added to the
    // other, or its elements are lost between reading and writing.
    switch (kind) {
    case UaValue::Bool: return wrapped(value.toBoolArray());
    case UaValue::ByteString: return wrapped(value.toByteStringArray());
    case UaValue::DateTime: return wrapped(value.toDateTimeArray());
    case UaValue::Double: return wrapped(value.toDoubleArray());
    case UaValue::Float: return wrapped(value.toFloatArray());
    case UaValue::Guid: return wrapped(value.guids());
    case UaValue::Int8: return wrapped(value.toInt8Array());
    case UaValue::Int16: return wrapped(value.toInt16Array());
    case UaValue::Int32: return wrapped(value.toInt32Array());
    case UaValue::Int64: return wrapped(value.toInt64Array());
    case UaValue::LocalizedText: return wrapped(value.localizedTexts());
    case UaValue::NodeId: return wrapped(value.nodeIds());
    case UaValue::QualifiedName: return wrapped(value.qualifiedNames());
    case UaValue::StatusCode: return wrapped(value.statusCodes());
    case UaValue::String: return wrapped(value.toStringArray());
    case UaValue::Byte: return wrapped(value.toByteArray());
    case UaValue::UInt16: return wrapped(value.toUInt16Array());
    case UaValue::UInt32: return wrapped(value.toUInt32Array());
    case UaValue::UInt64: return wrapped(value.toUInt64Array());
    case UaValue::ExtensionObject: {
        QList<UaValue> result;
        for (const UaExtensionObject& object : value.extensionObjects())
            result.append(extensionObjectValue(object));
        return result;
    }
    case UaValue::Enumeration: {
        QList<UaValue> result;
        // Enumeration numbers arrive as plain qint32, and wrapped() would turn them into Int32
        // scalars. setEnumeration() keeps the kind, by which the model decides to show the
        // enumeration text.
        for (qint32 number : value.toInt32Array()) {
            UaValue element;
            element.setEnumeration(number);
            result.append(element);
        }
        return result;
    }
    default:
        return {};
    }
}

// Tells a kind that cannot be edited as an array from one whose array is merely empty.
// GenericValueArrayNode::value() needs this, as arrayOf() would answer the former with a default
// value from its fall-through.
bool hasArrayForm(int kind)
{
    switch (kind) {
    case UaValue::DataValue:
    case UaValue::Null:
    case UaValue::XmlElement:
    case UaValue::ExpandedNodeId:
    case UaValue::DiagnosticInfo:
    case UaValue::Variant:
        return false;
    default:
        return UaValue::isKnownValueType(kind);
    }
}

// The counterpart of wrapped(). T has to be named by the caller because it cannot be deduced from
// the accessor.
template<typename T, typename Get>
QList<T> unwrapped(const QList<UaValue>& elements, Get get)
{
    QList<T> result;
    result.reserve(elements.size());
    for (const UaValue& element : elements)
        result.append(get(element));
    return result;
}

// An array of the element kind made of the scalars.
UaValue arrayOf(int kind, const QList<UaValue>& elements)
{
    UaValue value;
    // An empty element list still goes through the setter of its kind, so the result is meant as
    // an empty array of that kind and not as Null.
    switch (kind) {
    case UaValue::Bool: value.setBoolArray(unwrapped<bool>(elements, [](const UaValue& v) { return v.toBool(); })); break;
    case UaValue::ByteString:
        value.setByteStringArray(unwrapped<QByteArray>(elements, [](const UaValue& v) { return v.toByteString(); }));
        break;
    case UaValue::DateTime:
        value.setDateTimeArray(unwrapped<QDateTime>(elements, [](const UaValue& v) { return v.toDateTime(); }));
        break;
    case UaValue::Double: value.setDoubleArray(unwrapped<double>(elements, [](const UaValue& v) { return v.toDouble(); })); break;
    case UaValue::Float: value.setFloatArray(unwrapped<float>(elements, [](const UaValue& v) { return v.toFloat(); })); break;
    case UaValue::Guid: value.setGuidArray(unwrapped<QUuid>(elements, [](const UaValue& v) { return v.toGuid(); })); break;
    case UaValue::Int8: value.setInt8Array(unwrapped<qint8>(elements, [](const UaValue& v) { return v.toInt8(); })); break;
    case UaValue::Int16: value.setInt16Array(unwrapped<qint16>(elements, [](const UaValue& v) { return v.toInt16(); })); break;
    case UaValue::Int32: value.setInt32Array(unwrapped<qint32>(elements, [](const UaValue& v) { return v.toInt32(); })); break;
    case UaValue::Int64: value.setInt64Array(unwrapped<qint64>(elements, [](const UaValue& v) { return v.toInt64(); })); break;
    case UaValue::ExtensionObject:
        value.setExtensionObjectArray(
            unwrapped<UaExtensionObject>(elements, [](const UaValue& v) { return v.toExtensionObject(); }));
        break;
    case UaValue::LocalizedText:
        value.setLocalizedTextArray(
            unwrapped<UaLocalizedText>(elements, [](const UaValue& v) { return v.toLocalizedText(); }));
        break;
    case UaValue::NodeId: value.setNodeIdArray(unwrapped<UaNodeId>(elements, [](const UaValue& v) { return v.toNodeId(); })); break;
    case UaValue::QualifiedName:
        value.setQualifiedNameArray(
            unwrapped<UaQualifiedName>(elements, [](const UaValue& v) { return v.toQualifiedName(); }));
        break;
    case UaValue::StatusCode:
        value.setStatusCodeArray(unwrapped<UaStatusCode>(elements, [](const UaValue& v) { return v.toStatusCode(); }));
        break;
    case UaValue::String: value.setStringArray(unwrapped<QString>(elements, [](const UaValue& v) { return v.toString(); })); break;
    case UaValue::Byte: value.setByteArray(unwrapped<quint8>(elements, [](const UaValue& v) { return v.toByte(); })); break;
    case UaValue::UInt16: value.setUInt16Array(unwrapped<quint16>(elements, [](const UaValue& v) { return v.toUInt16(); })); break;
    case UaValue::UInt32: value.setUInt32Array(unwrapped<quint32>(elements, [](const UaValue& v) { return v.toUInt32(); })); break;
    case UaValue::UInt64: value.setUInt64Array(unwrapped<quint64>(elements, [](const UaValue& v) { return v.toUInt64(); })); break;
    case UaValue::Enumeration:
        value.setEnumerationArray(unwrapped<qint32>(elements, [](const UaValue& v) { return v.toInt32(); }));
        break;
    default:
        break;
    }
    return value;
}

} // namespace

// AbstractGenericValueNode

AbstractGenericValueNode::~AbstractGenericValueNode()
{
    // Deletes the subtree recursively; a node must therefore not be deleted from outside while its
    // parent still lists it.
    qDeleteAll(m_children);
}

AbstractGenericValueNode* AbstractGenericValueNode::child(int row) const
{
    // Does no range check of its own: the row has to be from 0 to childCount() - 1.
    return m_children.at(row);
}

bool AbstractGenericValueNode::isOptional() const
{
    return false;
}

// Takes ownership and records the parent and row in the node. The node must not be in another
// parent's list, or it would be deleted twice.
void AbstractGenericValueNode::addChild(AbstractGenericValueNode* node)
{
    node->m_parent = this;
    node->m_row = int(m_children.size());
    m_children.append(node);
}

void AbstractGenericValueNode::removeChildren()
{
    qDeleteAll(m_children);
    m_children.clear();
}

// Answers from the row stored in the node, without a search, which is why addChild() and
// deleteChild() must keep the rows current. A null or foreign node gives -1.
int AbstractGenericValueNode::indexOf(const AbstractGenericValueNode* node) const
{
    return node && node->m_parent == this ? node->m_row : -1;
}

void AbstractGenericValueNode::deleteChild(int row)
{
    if (row < 0 || row >= m_children.size())
        return;
    delete m_children.takeAt(row);
    // The nodes behind the gap move up by one: after deleting row 1 of four, the former rows 2 and
    // 3 become 1 and 2. With stale rows the model would build wrong parent indexes.
    for (qsizetype i = row; i < m_children.size(); ++i)
        m_children.at(i)->m_row = int(i);
}

// GenericValueNode

GenericValueNode::GenericValueNode(const DaField* field, const UaValue& value)
    : m_field(field), m_value(value), m_typeSuffix(typeSuffix(field, ""))
{
    // Just a scalar extension object with a generic body is expanded; other values, arrays among
    // them, stay in m_value as a leaf. The body's type is used, not the field's declared type, so
    // the children match the value actually held. As expansion follows the value, a Null field
    // ends it, even where a type contains itself.
    if (value.valueType() == UaValue::ExtensionObject && value.arrayType() == UaValue::Scalar) {
        const UaExtensionObject object = value.toExtensionObject();
        if (object.bodyType() == UaExtensionObject::GenericValueBody) {
            const UaGenericValue body = object.toGenericValue();
            addStructureFieldNodes(this, body, body.dataTypeId());
        }
    }
}

QString GenericValueNode::displayName() const
{
    return (m_field ? m_field->name() : QString()) + m_typeSuffix;
}

UaValue GenericValueNode::value()
{
    // A leaf returns what the delegate stored last. This also covers a structure without fields,
    // which has nothing to collect.
    if (childCount() == 0)
        return m_value;
    // Puts the collected fields back into the existing extension object and stores the result, so
    // the next call starts from the current state. This is why value() is not const.
    UaExtensionObject object = m_value.toExtensionObject();
    const UaGenericValue body = object.toGenericValue();
    object.setGenericValue(collectStructureFieldValues(this, body, body.dataTypeId()));
    m_value.setExtensionObject(object);
    return m_value;
}

UaNodeId GenericValueNode::dataTypeId() const
{
    return m_field ? m_field->dataTypeId() : UaNodeId();
}

bool GenericValueNode::isOptional() const
{
    return m_field && m_field->isOptional();
}

quint32 GenericValueNode::maxStringLength() const
{
    return m_field ? m_field->maxStringLength() : 0;
}

// Inherits the expansion and collection of GenericValueNode, so an element that is a structure
// gets its own field rows.
GenericValueArrayElementNode::GenericValueArrayElementNode(const DaField* field, const UaValue& value)
    : GenericValueNode(field, value), m_typeName(field ? typeDisplayName(field->dataTypeId()) : QString())
{
}

// GenericValueUnionNode

GenericValueUnionNode::GenericValueUnionNode(const DaField* field, const UaValue& value)
    : m_field(field), m_value(value), m_typeSuffix(typeSuffix(field, ""))
{
    // A value that is no extension object leaves the union without children, and value() then
    // returns it unchanged.
    if (value.valueType() == UaValue::ExtensionObject)
        addMemberChild(value.toExtensionObject().toUnion());
}

void GenericValueUnionNode::addMemberChild(const UaUnion& value)
{
    // With nothing selected the factory receives a null field and returns a null node. The union
    // thus still has one child row, which the member selector needs.
    m_selectedField = value.selectedField();
    addChild(createGenericValueNode(m_selectedField, value.value()));
}

QString GenericValueUnionNode::displayName() const
{
    return (m_field ? m_field->name() : QString()) + m_typeSuffix;
}

UaValue GenericValueUnionNode::value()
{
    // A rebuild needs the one member child; otherwise the stored value stands.
    if (childCount() != 1)
        return m_value;
    UaExtensionObject object = m_value.toExtensionObject();
    const UaNodeId unionType = object.toUnion().dataTypeId();
    // Without a union body there is no type to rebuild the union from.
    if (unionType.isNull())
        return m_value;
    // Built anew from the type, so nothing of a previously selected member remains in the result.
    UaUnion result(unionType);
    result.setFieldValue(m_selectedField, child(0)->value());
    object.setUnion(result);
    m_value.setExtensionObject(object);
    return m_value;
}

UaNodeId GenericValueUnionNode::dataTypeId() const
{
    return m_field ? m_field->dataTypeId() : UaNodeId();
}

bool GenericValueUnionNode::isOptional() const
{
    return m_field && m_field->isOptional();
}

GenericValueUnionRootNode::GenericValueUnionRootNode(const UaUnion& value)
    : m_dataTypeId(value.dataTypeId()), m_definition(value.structureDefinition())
{
    addMemberChild(value);
}

QString GenericValueUnionRootNode::displayName() const
{
    return definitionName(m_definition);
}

UaValue GenericValueUnionRootNode::value()
{
    // Unlike a nested union, the root has no stored value to fall back on. It keeps the type and
    // rebuilds the union from the type and the member child.
    if (childCount() != 1)
        return UaValue();
    UaUnion result(m_dataTypeId);
    result.setFieldValue(m_selectedField, child(0)->value());
    UaExtensionObject object;
    object.setUnion(result);
    return extensionObjectValue(object);
}

// Arrays

void AbstractGenericValueArrayNode::removeElement(int row)
{
    deleteChild(row);
}

// Remembers whether the value was Null, because a Null and an empty array both yield no children
// and could not be told apart later.
GenericValueArrayNode::GenericValueArrayNode(const DaField* field, const UaValue& value)
    : m_field(field), m_typeSuffix(typeSuffix(field, "ListOf")), m_null(value.isNull())
{
    if (!field)
        return;
    // The element kind comes from the field's type and not from the value, so a Null value needs
    // no special case.
    const QList<UaValue> elements = arrayElements(valueTypeOfDataType(field->dataTypeId()), value);
    // Elements share the array's field. They are created directly because createGenericValueNode()
    // would see the field's array rank and build another array node.
    for (const UaValue& element : elements)
        addChild(new GenericValueArrayElementNode(field, element));
}

QString GenericValueArrayNode::displayName() const
{
    return (m_field ? m_field->name() : QString()) + m_typeSuffix;
}

UaValue GenericValueArrayNode::value()
{
    // The Null mark counts just while there are no elements: adding one to a Null array makes it a
    // real array, and removing that element again brings Null back. An optional array without the
    // mark, or a mandatory one, yields an empty array instead.
    if (isOptional() && m_null && childCount() == 0)
        return UaValue();
    const int kind = m_field ? valueTypeOfDataType(m_field->dataTypeId()) : int(UaValue::Null);
    if (!hasArrayForm(kind))
        return UaValue();
    QList<UaValue> elements;
    elements.reserve(childCount());
    for (int i = 0; i < childCount(); ++i)
        elements.append(child(i)->value());
    return arrayOf(kind, elements);
}

UaNodeId GenericValueArrayNode::dataTypeId() const
{
    return m_field ? m_field->dataTypeId() : UaNodeId();
}

bool GenericValueArrayNode::isOptional() const
{
    return m_field && m_field->isOptional();
}

// Gives a limit for one-dimensional arrays alone: dimensions {5} give 5, while {2, 3} or no
// dimensions give 0, which the model's flags() reads as unlimited.
quint32 GenericValueArrayNode::maxElements() const
{
    const QList<quint32> dimensions = m_field ? m_field->arrayDimensions() : QList<quint32>();
    return dimensions.size() == 1 ? dimensions.first() : 0;
}

// Appends an element with an empty value of the field's type. The limit from maxElements() is not
// applied here; the model expresses it by disabling the cell.
void GenericValueArrayNode::addElement()
{
    if (!m_field)
        return;
    const UaNodeId type = m_field->dataTypeId();
    const int kind = valueTypeOfDataType(type);
    UaValue element;
    if (kind == UaValue::ExtensionObject) {
        // The general definition is looked up, not the structure, because an option set is
        // described by an enumeration definition but carried in an extension object. Without a
        // definition the element stays Null.
        if (const DaAbstractEncoding* definition = dataTypeDefinition(type)) {
            UaExtensionObject object;
            if (definition->definitionType() == DaAbstractEncoding::Enumeration)
                object = UaExtensionObject(UaOptionSet(type));
            else if (definition->definitionType() == DaAbstractEncoding::Union)
                object.setUnion(UaUnion(type));
            else
                object.setGenericValue(UaGenericValue(type));
            element.setExtensionObject(object);
        }
    } else {
        // A simple type needs no body; setting the kind lets the editor and arrayOf() treat the
        // element as one of its type.
        element.setValueType(kind);
    }
    // Creating the node last matters: its constructor expands the structure body set above into
    // field rows.
    addChild(new GenericValueArrayElementNode(m_field, element));
}

// Structure roots

GenericValueRootNode::GenericValueRootNode(const UaGenericValue& value)
    : m_value(value), m_dataTypeId(value.dataTypeId()), m_definition(value.structureDefinition())
{
    // Nested structures are expanded by the child nodes themselves, so this adds the top level and
    // the rest follows.
    addStructureFieldNodes(this, value, m_dataTypeId);
}

QString GenericValueRootNode::displayName() const
{
    return definitionName(m_definition);
}

UaValue GenericValueRootNode::value()
{
    // A structure without fields is still a value of its type.
    if (childCount() == 0 && m_dataTypeId.isNull())
        return UaValue();
    UaExtensionObject object;
    // m_value remains as it was passed in; it serves as the template into which the children's
    // current values are written.
    object.setGenericValue(collectStructureFieldValues(this, m_value, m_dataTypeId));
    return extensionObjectValue(object);
}

// The definition serves the display name; a type without one leaves the name at "ListOf".
AbstractGenericValueArrayRootNode::AbstractGenericValueArrayRootNode(const UaNodeId& dataTypeId)
    : m_dataTypeId(dataTypeId), m_definition(dataTypeStructure(dataTypeId))
{
}

QString AbstractGenericValueArrayRootNode::displayName() const
{
    return QStringLiteral("ListOf") + definitionName(m_definition);
}

UaValue AbstractGenericValueArrayRootNode::value()
{
    return extensionObjectArrayOfChildren(this);
}

GenericValueArrayRootNode::GenericValueArrayRootNode(const UaNodeId& dataTypeId, const QList<UaGenericValue>& values)
    : AbstractGenericValueArrayRootNode(dataTypeId)
{
    // The elements get root-style nodes because they have no field: a top-level list is not a
    // member of any structure.
    for (const UaGenericValue& value : values)
        addChild(new GenericValueRootArrayElementNode(value));
}

void GenericValueArrayRootNode::addElement()
{
    // The list's type is all a new element needs; its node adds the field rows in its own
    // constructor.
    addChild(new GenericValueRootArrayElementNode(UaGenericValue(m_dataTypeId)));
}

GenericValueUnionArrayRootNode::GenericValueUnionArrayRootNode(const UaNodeId& dataTypeId,
                                                               const QList<UaUnion>& values)
    : AbstractGenericValueArrayRootNode(dataTypeId)
{
    for (const UaUnion& value : values)
        addChild(new GenericValueUnionRootArrayElementNode(value));
}

void GenericValueUnionArrayRootNode::addElement()
{
    addChild(new GenericValueUnionRootArrayElementNode(UaUnion(m_dataTypeId)));
}

// Factory

AbstractGenericValueNode* createGenericValueNode(const DaField* field, const UaValue& value)
{
    // A null field stands for a union without a selected member. The caller owns the returned node
    // until it hands it to addChild().
    if (!field)
        return new NullValueNode;
    // Checked before the type, so an array of unions becomes an array node and not a union node. A
    // rank of 0 or below goes on to the nodes for single values; GenericValueNode then keeps an
    // array value as a leaf.
    if (field->valueRank() > 0)
        return new GenericValueArrayNode(field, value);
    if (valueTypeOfDataType(field->dataTypeId()) == UaValue::ExtensionObject) {
        // A union needs its own node for the member selection. Other extension objects, option
        // sets included, go to GenericValueNode, which decides by the body whether there are
        // fields to show.
        const DaAbstractEncoding* definition = dataTypeDefinition(field->dataTypeId());
        if (definition && definition->definitionType() == DaAbstractEncoding::Union)
            return new GenericValueUnionNode(field, value);
    }
    return new GenericValueNode(field, value);
}
