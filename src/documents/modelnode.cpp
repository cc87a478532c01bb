/*
 * Holds the editable state of one node as a row of the node document's tree, with its attributes
 * and method arguments as child rows. The state is either the constructor's defaults or read from
 * a node by loadFromNode, and buildAttributeRows then creates the child rows from the members.
 * Many setters store a value and copy it to the matching child row if that row exists, so they
 * also work before rows are built. Type definition, reference type, data type, value rank,
 * dimensions and value depend on each other, so the order in which they are set matters. The names
 * are coupled too: setName moves those names that still follow the current one and keeps the
 * BrowseName unique among its siblings.
 */
#include "documents/modelnode.h"

#include "core/model/attributetexts.h"
#include "core/model/datatypehelpers.h"
#include "core/model/declarationlookups.h"
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/daabstractencoding.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/symbolicnamevalidator.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "documents/argumentnode.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"

#include <QSet>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

const SymbolicNameValidator& validator()
{
    return SymbolicNameValidator::instance();
}

bool isPlaceholderRule(const UaNodeId& rule)
{
    return rule == ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder)
           || rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
}

// The attribute rows after the six common ones, by node class.
QList<PropertyNodeKind> classRowKinds(int nodeClass)
{
    using K = PropertyNodeKind;
    switch (nodeClass) {
    case RoDidiNode::Object: return {K::EventNotifier};
    case RoDidiNode::Variable:
        return {K::Value, K::ValueRank, K::ArrayDimensions, K::AccessLevel, K::AccessLevelEx,
                K::MinimumSamplingInterval, K::IsHistorizing};
    case RoDidiNode::Method: return {K::Executable};
    case RoDidiNode::ObjectType: return {K::IsAbstract};
    case RoDidiNode::VariableType: return {K::IsAbstract, K::Value, K::ValueRank, K::ArrayDimensions};
    case RoDidiNode::ReferenceType: return {K::IsAbstract, K::Symmetric, K::InverseName};
    case RoDidiNode::DataType: return {K::IsAbstract};
    case RoDidiNode::View: return {K::ContainsNoLoops, K::EventNotifier};
    default: return {};
    }
}

// The empty value of a DataType that a row's non-null Value becomes.
UaValue emptyValueOf(const UaNodeId& dataType)
{
    // A built-in kind needs only its value type set. An ExtensionObject also needs a body of the
    // right sort, which is chosen below from the type's definition.
    UaValue value;
    const int kind = valueTypeOfDataType(dataType);
    if (kind != UaValue::ExtensionObject) {
        value.setValueType(kind);
        return value;
    }
    UaExtensionObject body;
    const DaAbstractEncoding* definition = dataTypeDefinition(dataType);
    if (!definition) {
        // A structured type without definition: an ExtensionObject without
        // body, still a value of the right kind.
        value.setValueType(UaValue::ExtensionObject);
        return value;
    }
    switch (definition->definitionType()) {
    // An enumeration definition gets here only when the DataType's values are ExtensionObjects, so
    // the body is an option set and not a plain number.
    case DaAbstractEncoding::Enumeration:
        body.setOptionSet(UaOptionSet(dataType));
        break;
    case DaAbstractEncoding::Union:
        body.setUnion(UaUnion(dataType));
        break;
    default:
        // These four structures have body types of their own; other structures are held
        // generically under their DataType id.
        if (dataType == ns0(StandardNodeIds::Argument))
            body.setArgument(UaArgument());
        else if (dataType == ns0(StandardNodeIds::EUInformation))
            body.setEUInformation(UaEUInformation());
        else if (dataType == ns0(StandardNodeIds::Range))
            body.setRange(UaRange());
        else if (dataType == ns0(StandardNodeIds::EnumValueType))
            body.setEnumValueType(UaEnumValueType());
        else
            body.setGenericValue(UaGenericValue(dataType));
        break;
    }
    value.setExtensionObject(body);
    return value;
}

// A value of the same kind in the other shape (empty).
UaValue reshaped(const UaValue& value, int arrayType)
{
    // The content is dropped when the shape changes: a scalar Double 3.5 asked for as an array
    // becomes an empty Double array. With the shape unchanged the value is returned with its
    // content.
    if (value.arrayType() == arrayType)
        return value;
    UaValue result;
    result.setValueType(value.valueType());
    result.setArrayType(arrayType);
    return result;
}

} // namespace

// A new row starts in its parent's namespace. The BrowseName gets the same index, so the two agree
// until one of them is set on its own.
ModelNode::ModelNode(int parentNodeClass, quint16 namespaceIndex, bool override) : ModelNode(override)
{
    m_parentNodeClass = parentNodeClass;
    m_namespaceIndex = namespaceIndex;
    m_parentNamespaceIndex = namespaceIndex;
    m_browseName.setNamespaceIndex(namespaceIndex);
}

// The defaults of a row without a node: a Double variable or a BaseObjectType object under
// HasComponent, Mandatory. They are set whatever the node class is; the text functions below hide
// those that do not apply to the class.
ModelNode::ModelNode(bool override)
    : m_modellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory)),
      m_override(override),
      m_initialDataType(ns0(StandardNodeIds::BaseDataType)),
      m_initialTypeDefinition(ns0(StandardNodeIds::BaseDataVariableType)),
      m_typeDefinition(ns0(StandardNodeIds::BaseObjectType)),
      m_lastVariableTypeDefinition(ns0(StandardNodeIds::BaseDataVariableType)),
      m_lastObjectTypeDefinition(ns0(StandardNodeIds::BaseObjectType)),
      m_dataType(ns0(StandardNodeIds::Double)),
      m_referenceType(ns0(StandardNodeIds::HasComponent))
{
}

ModelNode::ModelNode(RoDidiNode* node, bool override) : ModelNode(override)
{
    // m_node has to be set before loading, because loadFromNode ends up in addArgumentGroups,
    // which reads a method's arguments through it. With a null node the row keeps the defaults.
    m_node = guardOf(node);
    if (node)
        loadFromNode(node);
}

QString ModelNode::symbolicName() const
{
    // An empty m_symbolicName means that the symbolic name equals the BrowseName's name. Code that
    // sets the member keeps to this, so a later change of the BrowseName carries the symbolic name
    // along.
    return m_symbolicName.isEmpty() ? m_browseName.name() : m_symbolicName;
}

// The declaration set explicitly wins. Without one it is looked up by BrowseName from the node's
// model parent, so a row that has no node, or whose node has no parent, yields null.
RoDidiNode* ModelNode::overriddenDeclaration() const
{
    if (m_overriddenDeclaration)
        return m_overriddenDeclaration.data();
    RoDidiNode* node = m_node.data();
    if (!node)
        return nullptr;
    QPointer<RoDidiNode> parent = node->modelParent();
    if (!parent)
        return nullptr;
    return inheritedDeclaration(parent, node->browseName(), {}).data();
}

// Searches the direct children and returns null when there is no such row, either because rows are
// not built yet or because the node class lacks the attribute. Callers have to test the result.
PropertyNode* ModelNode::attributeRow(PropertyNodeKind kind) const
{
    for (AbstractModelNode* child : children()) {
        auto* row = dynamic_cast<PropertyNode*>(child);
        if (row && row->kind() == kind)
            return row;
    }
    return nullptr;
}

ArgumentsNode* ModelNode::argumentGroup(bool output) const
{
    if (m_nodeClass != RoDidiNode::Method)
        return nullptr;
    // The groups are found by position: addArgumentGroups puts the inputs at row 0 and the outputs
    // at row 1, ahead of the attribute rows. Inserting anything before them would break this
    // lookup and copyArgumentRows.
    return dynamic_cast<ArgumentsNode*>(child(output ? 1 : 0));
}

QString ModelNode::nodeClassText(int nodeClass)
{
    // Class 0 stands for a row whose class is not chosen yet. The leading :: picks the free
    // function; without it the member would call itself.
    return nodeClass == 0 ? QStringLiteral("< Select NodeClass >") : ::nodeClassText(nodeClass);
}

QString ModelNode::typeDefinitionText() const
{
    if (m_nodeClass != RoDidiNode::Object && m_nodeClass != RoDidiNode::Variable)
        return QString();
    return displayNameOf(m_typeDefinition);
}

QString ModelNode::modellingRuleText() const
{
    if (m_nodeClass != RoDidiNode::Object && m_nodeClass != RoDidiNode::Variable && m_nodeClass != RoDidiNode::Method)
        return QString();
    const QString text = displayNameOf(m_modellingRule);
    return text.isEmpty() ? QStringLiteral("No ModellingRule") : text;
}

QString ModelNode::dataTypeText() const
{
    if (m_nodeClass != RoDidiNode::Variable && m_nodeClass != RoDidiNode::VariableType)
        return QString();
    const QString text = displayNameOf(m_dataType);
    return text.isEmpty() ? QStringLiteral("No DataType") : text;
}

// --- setters -------------------------------------------------------------------

void ModelNode::setDisplayName(const UaLocalizedText& text)
{
    m_displayName = text;
    m_nameSet = true;
}

void ModelNode::setBrowseName(const UaQualifiedName& name)
{
    // An invalid name gets a repaired symbolic name, but only if none is set; an existing symbolic
    // name is kept even when the BrowseName changes.
    if (m_symbolicName.isEmpty() && validator().check(name.name()) != SymbolicNameValidator::Valid)
        m_symbolicName = validator().makeValid(name.name());
    m_browseName = name;
    m_nameSet = true;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::BrowseName))
        row->setQualifiedName(name, false);
}

void ModelNode::setBrowseNameNamespace(quint16 namespaceIndex)
{
    // Unlike setBrowseName this leaves m_nameSet alone, so a name derived from the type can still
    // be replaced when another type is chosen.
    m_browseName.setNamespaceIndex(namespaceIndex);
    if (PropertyNode* row = attributeRow(PropertyNodeKind::BrowseName))
        row->setQualifiedName(m_browseName, false);
}

void ModelNode::setNamespaceIndex(quint16 namespaceIndex)
{
    m_namespaceIndex = namespaceIndex;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::NamespaceIndex))
        row->setNamespace(namespaceIndex);
    // An overriding row leaves its BrowseName as it is, because overriddenDeclaration may have to
    // find the declaration by that name. For other rows the BrowseName row follows the new
    // namespace.
    if (m_override)
        return;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::BrowseName))
        row->setQualifiedName(UaQualifiedName(m_browseName.name(), namespaceIndex), true);
}

void ModelNode::setReferenceType(const UaNodeId& referenceType)
{
    // HasProperty and PropertyType go together: choosing the reference forces the type, and
    // leaving HasProperty turns PropertyType into BaseDataVariableType. The member is assigned
    // directly because setTypeDefinition calls this method in turn, and calling it back would
    // recurse.
    if (referenceType == ns0(StandardNodeIds::HasProperty))
        m_typeDefinition = ns0(StandardNodeIds::PropertyType);
    else if (m_typeDefinition == ns0(StandardNodeIds::PropertyType))
        m_typeDefinition = ns0(StandardNodeIds::BaseDataVariableType);
    m_referenceType = referenceType;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::ReferenceType))
        row->setNodeId(referenceType, false);
}

void ModelNode::setNode(RoDidiNode* node)
{
    m_node = guardOf(node);
}

void ModelNode::setInstanceNode(RoDidiNode* node)
{
    m_instanceNode = guardOf(node);
}

void ModelNode::setOverriddenDeclaration(RoDidiNode* declaration)
{
    m_overriddenDeclaration = guardOf(declaration);
    // The override flag follows the pointer, so passing null also ends the override.
    m_override = declaration != nullptr;
}

void ModelNode::setTypeDefinition(const UaNodeId& typeDefinition)
{
    const UaNodeId propertyType = ns0(StandardNodeIds::PropertyType);
    // Keeps the reference type in step with the type. Going from PropertyType to another type
    // switches HasProperty to HasComponent; that call puts BaseDataVariableType into
    // m_typeDefinition, so the requested type has to be assigned after it.
    if (typeDefinition == propertyType)
        setReferenceType(ns0(StandardNodeIds::HasProperty));
    else if (m_typeDefinition == propertyType)
        setReferenceType(ns0(StandardNodeIds::HasComponent));
    m_typeDefinition = typeDefinition;

    RoDidiNode* type = findNode(typeDefinition);
    if (type && type->nodeClass() == RoDidiNode::VariableType) {
        const UaNodeId typeDataType = type->dataType();
        const RoDidiNode* rowDataType = findNode(m_dataType);
        // The row's DataType is kept if it is the type's own or a subtype of it, so a narrower
        // choice survives. Otherwise it is replaced, and a value that is not null is emptied with
        // it.
        const bool fits = m_dataType == typeDataType || (rowDataType && rowDataType->isSubtypeOf(typeDataType, true));
        if (!fits)
            setDataType(typeDataType);
        const int rank = type->valueRank();
        // Only a definite rank is taken over: scalar (-1) or a fixed number of dimensions. Ranks
        // such as -2 (any) leave the row's rank as it is. This follows setDataType because that
        // may replace the value, which setValueRank then brings into shape.
        if (rank == -1 || rank > 0) {
            setValueRank(rank);
            const QList<quint32> dimensions = type->arrayDimensions();
            // Dimensions are copied only if there is one per rank, so the rule that both sizes
            // agree holds: rank 2 with {3, 4} is taken, rank 2 with an empty list is not.
            if (rank > 0 && dimensions.size() == rank) {
                m_arrayDimensions = dimensions;
                if (PropertyNode* row = attributeRow(PropertyNodeKind::ArrayDimensions))
                    row->setArrayDimensions(dimensions, false);
            }
        }
    }

    // From here on only the name is derived, and a name that was given or loaded is never
    // overwritten.
    if (m_nameSet || !type)
        return;
    const QString typeName = type->displayName().text();
    if (!typeName.endsWith(QLatin1String("Type")))
        return;
    // Cuts the four letters of "Type": "PumpType" gives "Pump", or "<Pump>" under a placeholder
    // rule. If a sibling has that name, nextName is applied until it is free.
    QString name = typeName.left(typeName.size() - 4);
    if (isPlaceholderRule(m_modellingRule))
        name = QStringLiteral("<%1>").arg(name);
    while (siblingHasName(name))
        name = nextName(name);
    setName(name, nullptr);
    // A name taken from the type is no name given: the next type renames.
    m_nameSet = false;
}

void ModelNode::setDataType(const UaNodeId& dataType)
{
    m_dataType = dataType;
    // A null value stays null. Any other value is replaced by an empty one of the new type, as its
    // content need not fit that type.
    if (m_value.valueType() == UaValue::Null)
        return;
    m_value = emptyValueOf(dataType);
    if (PropertyNode* row = attributeRow(PropertyNodeKind::Value))
        row->setValue(m_value, false);
}

void ModelNode::setWriteMask(quint32 mask)
{
    // The member is what counts and the row only displays it; the row is missing until
    // buildAttributeRows has run. The mask and interval setters below work the same way.
    m_writeMask = mask;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::WriteMask))
        row->setMask(mask);
}

void ModelNode::setEventNotifier(quint32 notifier)
{
    m_eventNotifier = notifier;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::EventNotifier))
        row->setMask(notifier);
}

void ModelNode::setAccessLevel(quint8 level)
{
    m_accessLevel = level;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::AccessLevel))
        row->setMask(level);
}

void ModelNode::setAccessLevelEx(quint32 level)
{
    m_accessLevelEx = level;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::AccessLevelEx))
        row->setMask(level);
}

void ModelNode::setMinimumSamplingInterval(double interval)
{
    m_minimumSamplingInterval = interval;
    if (PropertyNode* row = attributeRow(PropertyNodeKind::MinimumSamplingInterval))
        row->setInterval(interval);
}

void ModelNode::setValueRank(int valueRank)
{
    // Rank 1 is read as "array" and does not cut existing dimensions: with {3, 4} present, asking
    // for rank 1 results in rank 2.
    if (valueRank == 1 && !m_arrayDimensions.isEmpty())
        valueRank = int(m_arrayDimensions.size());
    if (valueRank == -1) {
        m_value = reshaped(m_value, UaValue::Scalar);
    } else if (valueRank > 0) {
        m_value = reshaped(m_value, UaValue::Array);
        // Brings the list to one entry per rank. Going to rank 3 with {5} gives {5, 0, 0}, where 0
        // means no fixed length; going to rank 1 never gets here with more than one entry, because
        // of the step above.
        while (m_arrayDimensions.size() > valueRank)
            m_arrayDimensions.removeLast();
        while (m_arrayDimensions.size() < valueRank)
            m_arrayDimensions.append(0);
    } else {
        // Rank 0 and the ranks below -1 do not settle the shape, so no value can be kept. The
        // dimensions stay in the list, as they do for a scalar.
        m_value.clear();
    }
    m_valueRank = valueRank;
    // All three rows are refreshed, because a change of rank can alter the value and the
    // dimensions as well.
    if (PropertyNode* row = attributeRow(PropertyNodeKind::ValueRank))
        row->setValueRank(valueRank);
    if (PropertyNode* row = attributeRow(PropertyNodeKind::Value))
        row->setValue(m_value, false);
    if (PropertyNode* row = attributeRow(PropertyNodeKind::ArrayDimensions))
        row->setArrayDimensions(m_arrayDimensions, false);
}

void ModelNode::setArrayDimensions(const QList<quint32>& dimensions)
{
    m_arrayDimensions = dimensions;
    // The list is stored first, so setValueRank finds its size equal to the rank and neither trims
    // nor pads it: {3, 4} gives rank 2. An empty list leaves the rank unchanged.
    if (!dimensions.isEmpty())
        setValueRank(int(dimensions.size()));
    if (PropertyNode* row = attributeRow(PropertyNodeKind::ArrayDimensions))
        row->setArrayDimensions(m_arrayDimensions, false);
}

void ModelNode::setNodeClass(int nodeClass)
{
    // Goes without a model and with an invalid index, so there is no view position to report row
    // changes for.
    applyNodeClass(nodeClass, nullptr, QModelIndex());
}

// --- names ---------------------------------------------------------------------

QList<ModelNode*> ModelNode::siblingRows() const
{
    // Attribute and argument rows are filtered out by the cast, and the row itself is left out. A
    // row without a parent has no siblings.
    QList<ModelNode*> rows;
    if (AbstractModelNode* parent = parentNode()) {
        for (AbstractModelNode* child : parent->children()) {
            if (auto* row = dynamic_cast<ModelNode*>(child); row && row != this)
                rows.append(row);
        }
    }
    return rows;
}

bool ModelNode::siblingHasName(const QString& name) const
{
    // The BrowseName counts too: a placeholder's name in angle brackets is
    // not its Name (that is the repaired identifier).
    for (const ModelNode* row : siblingRows()) {
        if (row->symbolicName() == name || row->browseName().name() == name)
            return true;
    }
    return false;
}

void ModelNode::writeNameRows()
{
    PropertyNode* displayRow = attributeRow(PropertyNodeKind::DisplayName);
    PropertyNode* browseRow = attributeRow(PropertyNodeKind::BrowseName);
    if (displayRow)
        displayRow->setLocalizedText(m_displayName, true);
    if (browseRow)
        browseRow->setQualifiedName(m_browseName, true);
}

void ModelNode::setName(const QString& name, NodeDocumentModel* model)
{
    // Clearing empties all three names and returns early, so m_nameSet keeps its earlier state.
    if (name.isEmpty()) {
        m_symbolicName.clear();
        m_displayName.clear();
        m_browseName.setName(QString());
        writeNameRows();
        return;
    }
    // The coupling has to be worked out before any name changes. A name follows if it equals the
    // current symbolic name, or if repairing it gives the stored one; a DisplayName or BrowseName
    // that was set to something else is left alone.
    const QString current = symbolicName();
    const bool displayCoupled = m_displayName.text() == current
                                || validator().makeValid(m_displayName.text()) == m_symbolicName;
    const bool browseCoupled = m_browseName.name() == current
                               || validator().makeValid(m_browseName.name()) == m_symbolicName;
    if (displayCoupled)
        m_displayName.setText(name);
    if (browseCoupled)
        m_browseName.setName(name);

    QString use = name;
    if (parentNode()) {
        const QList<ModelNode*> siblings = siblingRows();
        // Compares whole BrowseNames, so the same text in another namespace is no clash here,
        // while siblingHasName goes by text alone. With a model, its existing children are checked
        // as well.
        const auto taken = [&](const UaQualifiedName& candidate) {
            for (const ModelNode* row : siblings) {
                if (row->browseName() == candidate)
                    return true;
            }
            return model && model->findExistingChild(candidate);
        };
        // Counts from the original base, not from the last try: if "Pump" is taken it tries
        // "Pump_2", then "Pump_3", and not "Pump_2_3".
        const QString base = m_browseName.name();
        int counter = 2;
        bool counted = false;
        while (taken(m_browseName)) {
            m_browseName.setName(QStringLiteral("%1_%2").arg(base).arg(counter++));
            counted = true;
        }
        // A counted name overrides the coupling: the DisplayName gets it too, even one that had
        // been kept apart, and the symbolic name is derived from it.
        if (counted) {
            m_displayName.setText(m_browseName.name());
            use = m_browseName.name();
        }
    }
    writeNameRows();
    m_nameSet = true;

    // Stores a symbolic name only where it differs from the BrowseName, as symbolicName() expects.
    // A name that is not a valid identifier is always stored in repaired form.
    if (validator().check(use) == SymbolicNameValidator::Valid) {
        if (m_browseName.name() == use)
            m_symbolicName.clear();
        else
            m_symbolicName = use;
    } else {
        m_symbolicName = validator().makeValid(use);
    }
}

QString ModelNode::uniqueName()
{
    // A row without any DisplayName has nothing to derive a name from and gets an empty string.
    if (m_displayName.text().isEmpty() && m_displayName.locale().isEmpty())
        return QString();
    // Starts with the successor of the DisplayName and not with the DisplayName itself. The row's
    // own symbolic name is tested as well, since siblingHasName leaves this row out. Nothing is
    // changed; the caller applies the result.
    QString candidate = nextName(m_displayName.text());
    const auto used = [this](const QString& name) {
        if (symbolicName() == name)
            return true;
        return siblingHasName(name);
    };
    while (used(candidate))
        candidate = nextName(candidate);
    return candidate;
}

// --- copies ----------------------------------------------------------------------

AbstractModelNode* ModelNode::clone(const QString& name)
{
    auto* copy = new ModelNode(false);
    // The class has to be set before copyTo, which looks at the target's class to decide whether
    // type definition and arguments are copied.
    copy->setNodeClass(m_nodeClass);
    copyTo(copy, name, true, false);
    return copy;
}

void ModelNode::copyTo(ModelNode* target, const QString& name, bool keepSource, bool identityOnly)
{
    if (!target)
        return;
    target->setName(name, nullptr);

    ModelLocking* locking = ModelLocking::instance();
    quint16 ns = m_namespaceIndex;
    // If the source's namespace cannot be locked, the copy goes to the one with the highest index
    // that can: with 0 to 4 present and only 2 and 3 lockable, it is 3. If none can, the source's
    // index stays.
    if (!locking->canLock(ns)) {
        for (int i = int(namespaceCount()) - 1; i >= 0; --i) {
            if (locking->canLock(quint16(i))) {
                ns = quint16(i);
                break;
            }
        }
    }
    target->setNamespaceIndex(ns);
    target->setNodeIdNamespaceIndex(m_parentNamespaceIndex);
    // Sets the namespace in the BrowseName itself, which setNamespaceIndex skips for an overriding
    // target. It also sets m_nameSet, and this keeps setTypeDefinition below from renaming the
    // copy after its type.
    target->setBrowseName(UaQualifiedName(target->browseName().name(), ns));

    target->m_lastObjectTypeDefinition = m_lastObjectTypeDefinition == ns0(StandardNodeIds::ServerType)
                                             ? ns0(StandardNodeIds::FolderType)
                                             : m_lastObjectTypeDefinition;
    target->m_lastVariableTypeDefinition = m_lastVariableTypeDefinition;

    if (target->nodeClass() == RoDidiNode::Object || target->nodeClass() == RoDidiNode::Variable)
        target->setTypeDefinition(m_typeDefinition);
    target->setModellingRule(m_modellingRule);
    target->setDataType(m_dataType);
    target->setWriteMask(m_writeMask);
    target->setReferenceType(m_referenceType);
    target->m_parentNodeClass = m_parentNodeClass;
    // Set last, as the setters above raise it. The copied name then counts as not given, so
    // choosing another type for the copy may rename it.
    target->m_nameSet = false;

    if (!identityOnly) {
        // Rank before dimensions: setArrayDimensions derives the rank again from a list that is
        // not empty, and an empty list leaves the rank set here.
        target->setValueRank(m_valueRank);
        target->setArrayDimensions(m_arrayDimensions);
        target->setAccessLevel(m_accessLevel);
        target->setEventNotifier(m_eventNotifier);
        target->m_executable = m_executable;
        target->m_historizing = m_historizing;
        target->m_isAbstract = m_isAbstract;
        target->m_containsNoLoops = m_containsNoLoops;
        target->m_inverseName = m_inverseName;
        target->m_symmetric = m_symmetric;
        target->setMinimumSamplingInterval(m_minimumSamplingInterval);
    }
    if (target->nodeClass() == RoDidiNode::Method) {
        copyArgumentRows(target, 0, QStringLiteral("InputArguments"));
        copyArgumentRows(target, 1, QStringLiteral("OutputArguments"));
    }
    if (keepSource)
        target->m_sourceRow = this;
}

// The declaration is the source only if the chosen type is neither its type nor a subtype of it,
// or is not loaded. With a declaration of type MotorType, choosing MotorType or a subtype gives
// the chosen type's id; choosing an unrelated type gives the declaration's id.
UaNodeId ModelNode::creationSource() const
{
    if (const RoDidiNode* declaration = overriddenDeclaration()) {
        const RoDidiNode* type = findNode(m_typeDefinition);
        const UaNodeId declaredType = declaration->typeDefinitionId();
        if (!type || !type->isSubtypeOf(declaredType, true))
            return declaration->nodeId();
    }
    return m_typeDefinition;
}

// --- loading ---------------------------------------------------------------------

void ModelNode::loadFromNode(RoDidiNode* node)
{
    RoDidiNode* declaration = node->hasModelParent() ? instanceDeclarationOf(node) : nullptr;
    const RoDidiNode* initial = declaration ? declaration : node;
    // The initial types are those of the instance declaration if the node has one, else the node's
    // own, whereas the members filled below always describe the node.
    m_initialDataType = initial->dataType();
    m_initialTypeDefinition = initial->typeDefinitionId();

    m_lastObjectTypeDefinition = ns0(StandardNodeIds::BaseObjectType);
    m_lastVariableTypeDefinition = ns0(StandardNodeIds::BaseDataVariableType);
    m_nodeClass = node->nodeClass();
    m_namespaceIndex = node->nodeId().namespaceIndex();
    m_displayName = node->displayName();
    m_browseName = node->browseName();
    m_description = node->description();
    m_writeMask = node->writeMask();
    // Has to be set before setTypeDefinition below, which would otherwise replace the loaded names
    // by one made from the type.
    m_nameSet = true;
    const QString symbolic = node->symbolicName();
    m_symbolicName = symbolic != m_browseName.name() ? symbolic : QString();

    if (m_nodeClass == RoDidiNode::Object || m_nodeClass == RoDidiNode::Variable) {
        const UaNodeId typeDefinition = node->typeDefinitionId();
        // Runs before the switch on purpose: it may adapt data type, rank, dimensions and
        // reference type to the type. The node's own attributes are read afterwards and overwrite
        // this. No rows exist yet, so only members change.
        setTypeDefinition(typeDefinition);
        const RoDidiNode* type = findNode(typeDefinition);
        if (type && type->nodeClass() == RoDidiNode::ObjectType)
            m_lastObjectTypeDefinition = typeDefinition;
        else
            m_lastVariableTypeDefinition = typeDefinition;
    }

    switch (m_nodeClass) {
    case RoDidiNode::Object:
        m_modellingRule = node->modellingRuleId();
        m_eventNotifier = node->eventNotifier();
        break;
    case RoDidiNode::Variable:
        m_modellingRule = node->modellingRuleId();
        // These are assigned directly and not through the setters, so rank, dimensions and value
        // are shown just as the node has them, without trimming or reshaping.
        m_dataType = node->dataType();
        m_valueRank = node->valueRank();
        m_arrayDimensions = node->arrayDimensions();
        m_accessLevel = node->accessLevel();
        m_accessLevelEx = node->accessLevelEx();
        m_minimumSamplingInterval = node->minimumSamplingInterval();
        m_historizing = node->historizing();
        break;
    case RoDidiNode::Method:
        m_modellingRule = node->modellingRuleId();
        m_executable = node->executable();
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::DataType:
        m_isAbstract = node->isAbstract();
        break;
    case RoDidiNode::VariableType:
        m_isAbstract = node->isAbstract();
        m_dataType = node->dataType();
        m_valueRank = node->valueRank();
        m_arrayDimensions = node->arrayDimensions();
        break;
    case RoDidiNode::ReferenceType:
        m_isAbstract = node->isAbstract();
        m_symmetric = node->symmetric();
        m_inverseName = node->inverseName();
        break;
    case RoDidiNode::View:
        m_containsNoLoops = node->containsNoLoops();
        m_eventNotifier = node->eventNotifier();
        break;
    default:
        break;
    }
    // Read after the type definition was applied, since setValueRank would empty or clear a value
    // loaded earlier.
    m_value = node->value();

    // The reference from the parent: from the model parent when there is
    // one, else the first that leads to the node.
    const QList<UaNodeId> hasChild = RoDidiNode::subtypeIds(StandardIds::hasChild(), true);
    const QList<UaNodeId> organizes = RoDidiNode::subtypeIds(StandardIds::organizes(), true);
    const QList<QPointer<UaReference>> references = node->references();
    // An Organizes reference counts as the parent's only if no HasChild reference leads to the
    // node. A node that is a component of one object and also listed in a folder is therefore not
    // taken for the folder's child.
    bool hasIncomingChild = false;
    for (const QPointer<UaReference>& reference : references) {
        if (reference && reference->target().data() == node && hasChild.contains(reference->referenceTypeId())) {
            hasIncomingChild = true;
            break;
        }
    }
    const QPointer<RoDidiNode> modelParent = node->modelParent();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->target().data() != node)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        const bool parentReference = hasChild.contains(type) || (organizes.contains(type) && !hasIncomingChild);
        if (!parentReference)
            continue;
        RoDidiNode* source = reference->source().data();
        // A known model parent rules out references from other sources; without one, the first
        // fitting reference decides. If none fits, m_referenceType keeps what it had before the
        // loop.
        if (modelParent && source != modelParent.data())
            continue;
        if (source) {
            m_parentNodeClass = source->nodeClass();
            m_parentNamespaceIndex = source->nodeId().namespaceIndex();
        }
        m_referenceType = type;
        break;
    }

    // Comes after all members are filled, because the rows are created with copies of their
    // values.
    buildAttributeRows();
    m_instanceNode = guardOf(node->hasInstanceDeclaration() ? node->instanceDeclaration().data() : node);
    if (!m_instanceNode)
        m_instanceNode = guardOf(node);
}

void ModelNode::buildAttributeRows(AbstractNodeDocumentModel* model, const QModelIndex& index)
{
    using K = PropertyNodeKind;
    if (m_nodeClass == 0)
        return;
    // The six common rows are added once and stay when the class changes. The class rows further
    // down are added on every call without such a test, so those of an earlier class must be gone
    // before this is called again.
    if (!attributeRow(K::ReferenceType)) {
        const int first = childCount();
        QList<PropertyNode*> common{
            new PropertyNode(K::ReferenceType, m_referenceType),
            new PropertyNode(K::NamespaceIndex, m_namespaceIndex),
            new PropertyNode(K::DisplayName, m_displayName),
            new PropertyNode(K::BrowseName, m_browseName),
            new PropertyNode(K::Description, m_description),
            new PropertyNode(K::WriteMask, m_writeMask),
        };
        // The model has to be told the range before the rows go in: on an empty row the common
        // ones take 0 to 5, and a Variable's seven follow as 6 to 12.
        if (model)
            model->beginInsertChildRows(index, first, first + int(common.size()) - 1);
        for (PropertyNode* row : common)
            appendChild(row);
        if (model)
            model->endInsertChildRows();
    }
    QList<PropertyNode*> rows;
    for (K kind : classRowKinds(m_nodeClass)) {
        switch (kind) {
        case K::EventNotifier: rows.append(new PropertyNode(kind, m_eventNotifier)); break;
        case K::Value: {
            auto* row = new PropertyNode(kind, m_value);
            rows.append(row);
            break;
        }
        case K::ValueRank: rows.append(new PropertyNode(kind, m_valueRank)); break;
        case K::ArrayDimensions: rows.append(new PropertyNode(kind, m_arrayDimensions)); break;
        case K::AccessLevel: rows.append(new PropertyNode(kind, m_accessLevel)); break;
        case K::AccessLevelEx: rows.append(new PropertyNode(kind, m_accessLevelEx)); break;
        case K::MinimumSamplingInterval: rows.append(new PropertyNode(kind, m_minimumSamplingInterval)); break;
        case K::IsHistorizing: rows.append(new PropertyNode(kind, m_historizing)); break;
        case K::Executable: rows.append(new PropertyNode(kind, m_executable)); break;
        case K::IsAbstract: rows.append(new PropertyNode(kind, m_isAbstract)); break;
        case K::Symmetric: rows.append(new PropertyNode(kind, m_symmetric)); break;
        case K::InverseName: rows.append(new PropertyNode(kind, m_inverseName)); break;
        case K::ContainsNoLoops: rows.append(new PropertyNode(kind, m_containsNoLoops)); break;
        default: break;
        }
    }
    if (!rows.isEmpty()) {
        const int first = childCount();
        if (model)
            model->beginInsertChildRows(index, first, first + int(rows.size()) - 1);
        for (PropertyNode* row : rows)
            appendChild(row);
        if (model)
            model->endInsertChildRows();
    }
    // The Value text needs the row in place (it reads the owner's DataType).
    if (PropertyNode* row = attributeRow(K::Value))
        row->setValue(m_value, false);
    // Done last, as the groups are inserted at the front and move the attribute rows down by two.
    // The ranges reported above are counted without them.
    if (m_nodeClass == RoDidiNode::Method)
        addArgumentGroups(model, index);
}

void ModelNode::addArgumentGroups(AbstractNodeDocumentModel* model, const QModelIndex& index)
{
    const QStringList names{QStringLiteral("InputArguments"), QStringLiteral("OutputArguments")};
    if (model)
        model->beginInsertChildRows(index, 0, 1);
    for (int i = 0; i < 2; ++i) {
        auto* group = new ArgumentsNode(names.at(i));
        insertChild(i, group);
        // Without a node, or without the property on it, the group starts with no argument of its
        // own.
        if (const RoDidiNode* property = m_node ? argumentsProperty(i == 1) : nullptr) {
            const UaValue value = property->value();
            // Only an array of ExtensionObjects can hold arguments; another value is ignored, and
            // so are elements with a different body.
            if (value.valueType() == UaValue::ExtensionObject && value.arrayType() == UaValue::Array) {
                for (const UaExtensionObject& element : value.extensionObjects()) {
                    if (element.bodyType() == UaExtensionObject::ArgumentBody)
                        addArgumentRow(element.toArgument(), group);
                }
            }
        }
        // Each group ends in one blank row. addArgumentRow inserts ahead of it, and arguments()
        // leaves it out because it has no name.
        group->appendChild(new ArgumentNode);
    }
    if (model)
        model->endInsertChildRows();
}

// --- arguments -------------------------------------------------------------------

void ModelNode::arguments(QList<UaArgument>& input, QList<UaArgument>& output) const
{
    for (AbstractModelNode* child : children()) {
        auto* group = dynamic_cast<ArgumentsNode*>(child);
        if (!group)
            continue;
        QList<UaArgument>* list = nullptr;
        if (group->name() == QLatin1String("InputArguments"))
            list = &input;
        else if (group->name() == QLatin1String("OutputArguments"))
            list = &output;
        if (!list)
            continue;
        for (AbstractModelNode* row : group->children()) {
            auto* argument = dynamic_cast<ArgumentNode*>(row);
            if (argument && !argument->name().isEmpty())
                list->append(argument->argument());
        }
    }
}

RoDidiNode* ModelNode::argumentsProperty(bool output) const
{
    RoDidiNode* node = m_node.data();
    if (!node)
        return nullptr;
    // The argument properties carry BrowseNames of namespace 0, whatever the method's own
    // namespace is.
    const UaQualifiedName name(output ? QStringLiteral("OutputArguments") : QStringLiteral("InputArguments"), 0);
    return node->property(name).data();
}

void ModelNode::addArgumentRow(const UaArgument& argument, ArgumentsNode* group)
{
    if (!group)
        return;
    auto* row = new ArgumentNode(argument.name(), argument.description(), argument.dataTypeId(),
                                 argument.valueRank(), argument.arrayDimensions());
    // A last row without a name is the blank one and has to stay last, so the new row goes before
    // it. While a group is being filled there is none yet, and the row is appended.
    const AbstractModelNode* last = group->child(group->childCount() - 1);
    if (last && last->name().isEmpty())
        group->insertChild(group->childCount() - 1, row);
    else
        group->appendChild(row);
}

void ModelNode::copyArgumentRows(ModelNode* target, int groupRow, const QString& groupName) const
{
    auto* mine = dynamic_cast<ArgumentsNode*>(child(groupRow));
    auto* theirs = target ? dynamic_cast<ArgumentsNode*>(target->child(groupRow)) : nullptr;
    // Both sides need the group at this position under this name. A target whose groups are not
    // built gets nothing.
    if (!mine || !theirs || mine->name() != groupName || theirs->name() != groupName)
        return;
    for (AbstractModelNode* row : mine->children()) {
        const auto* argument = dynamic_cast<const ArgumentNode*>(row);
        // Rows equal to a default argument are passed over; that includes the blank closing row,
        // which the target has already.
        if (argument && argument->argument() != UaArgument())
            target->addArgumentRow(argument->argument(), theirs);
    }
}

quint16 ModelNode::minimumNamespaceIndex() const
{
    // The lowest index the node may have is the highest one among its parent and the types it
    // uses: parent 2, type definition 3 and data type 0 give 3. For a method the data types of all
    // named arguments count as well.
    quint16 lowest = m_parentNamespaceIndex;
    const auto raise = [&lowest](const UaNodeId& id) { lowest = qMax(lowest, id.namespaceIndex()); };
    if (m_nodeClass == RoDidiNode::Object || m_nodeClass == RoDidiNode::Variable)
        raise(m_typeDefinition);
    if (m_nodeClass == RoDidiNode::Variable)
        raise(m_dataType);
    if (m_nodeClass == RoDidiNode::Method) {
        QList<UaArgument> input;
        QList<UaArgument> output;
        arguments(input, output);
        for (const UaArgument& argument : input + output)
            raise(argument.dataTypeId());
    }
    raise(m_referenceType);
    return lowest;
}

void ModelNode::markModified(QAbstractItemModel* model) const
{
    // The cast yields null for a null pointer or another kind of model, and the call then does
    // nothing.
    if (auto* table = qobject_cast<NodeDocumentModel*>(model))
        table->setModified(true);
}
