/*
 * Loads an enumeration into a form and a value table and writes the edits back to the same node.
 * Rows come from the EnumStrings property, else from EnumValues, else from the type's definition,
 * and the radio button matching the numbering is checked. On saving, attributes are applied before
 * the values, because property ids are derived from the type's new id. The table is written only
 * if it was modified; a type that merely moves takes its existing property along.
 */
#include "documents/modifyenumerateddatatypedocument.h"

#include "core/model/childnodeids.h"
#include "core/model/datatypehelpers.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/subtreedeletion.h"
#include "core/model/typedictionary.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"
#include "documents/datatypeattributes.h"
#include "documents/enumerateddatatypemodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// A null node gives null, so callers can pass a guarded pointer's content unchecked. The name is
// looked up in namespace 0.
RoDidiNode* propertyNamed(RoDidiNode* node, const char* name)
{
    return node ? node->property(UaQualifiedName(QLatin1String(name), 0)).data() : nullptr;
}

// 1, 2, 4, 8, ... in row order.
bool isMask(const QList<qint64>& values)
{
    // The first value has to be 1, so 2, 4, 8 is no mask, and neither is 1, 2, 8 because 4 is
    // expected third.
    qint64 expected = 1;
    for (qint64 value : values) {
        if (value != expected)
            return false;
        // The highest bit that fits a positive qint64 is 2^62. Shifting it once more would
        // overflow, so the expected value becomes 0 instead.
        if (expected > (std::numeric_limits<qint64>::max() >> 1))
            expected = 0;
        else
            expected <<= 1;
    }
    return !values.isEmpty();
}

} // namespace

ModifyEnumeratedDataTypeDocument::ModifyEnumeratedDataTypeDocument(RoDidiNode* dataType, QWidget* parentWidget)
    : AbstractEnumeratedDataTypeDocument(parentWidget)
{
    m_node = guardOf(dataType);
    // loadFromNode() puts in a model of its own but returns early without a node. This one makes
    // sure that the document has a model even then.
    setChildModel(new EnumeratedDataTypeModel(this));
    loadFromNode();
    // The button is offered for the standard Enumeration type only, not for enumerations derived
    // from it.
    m_form.addSubtype->setVisible(dataType && StandardIds::is(dataType->nodeId(), StandardNodeIds::Enumeration));
}

// Looked up on each call instead of being stored, so the answer stays right after writeValues()
// has created or deleted a property.
RoDidiNode* ModifyEnumeratedDataTypeDocument::enumStringsProperty() const
{
    return propertyNamed(m_node.data(), "EnumStrings");
}

RoDidiNode* ModifyEnumeratedDataTypeDocument::enumValuesProperty() const
{
    return propertyNamed(m_node.data(), "EnumValues");
}

void ModifyEnumeratedDataTypeDocument::loadFromNode()
{
    RoDidiNode* dataType = m_node.data();
    if (!dataType)
        return;
    disconnectFieldSignals();
    loadDataTypeAttributes(m_form, dataType);
    m_form.reference->setNodeId(ns0(StandardNodeIds::HasSubtype));
    m_form.reference->setEnabled(false);
    const QList<UaNodeId> subtypeKinds = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasSubtype), true);
    for (const QPointer<UaReference>& reference : dataType->references()) {
        // A reference that has this type as its target comes from the supertype. The first one of
        // a HasSubtype kind supplies the parent and the reference type shown.
        if (reference && reference->target().data() == dataType
            && subtypeKinds.contains(reference->referenceTypeId())) {
            setParentNode(reference->source().data());
            m_form.reference->setNodeId(reference->referenceTypeId());
            break;
        }
    }
    restrictNamespaceToUsers();

    // Each load starts from a fresh table; the buttons follow it.
    auto* model = new EnumeratedDataTypeModel(this);
    // Must precede loadRows(), which fetches the table through valueModel().
    setChildModel(model);
    loadRows(dataType);
    clearModified();

    const bool editable = ModelLocking::instance()->isEditable(dataType);
    setEditable(editable);
    setChildrenEditable(editable);
    for (QRadioButton* button : {ascendingButton(), maskButton(), gapsButton()})
        button->setEnabled(editable);
    // The buttons stay usable for a locked type, so its document can be closed.
    m_form.ok->setEnabled(true);
    m_form.cancel->setEnabled(true);

    connectNameCoupling();
    // clicked fires on user action and not on setChecked(), which is why loadRows() calls the
    // model's slots itself after checking a button.
    connect(ascendingButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltAscending);
    connect(maskButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltMask);
    connect(gapsButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltGaps);
    setModified(false);
}

// Works in two passes. The first fills the table from one source; the second runs through the
// definition to add symbolic names, missing descriptions and entries the property does not have.
void ModifyEnumeratedDataTypeDocument::loadRows(RoDidiNode* dataType)
{
    EnumeratedDataTypeModel* model = valueModel();
    const auto insert = [model](const QString& name, qint64 value, const UaLocalizedText& description) {
        auto* row = new EnumeratedDataTypeModelNode(name, value);
        row->setDescription(description);
        model->insertRootChild(row, -1);
    };
    // The table ends in a spare row for the next entry. Loaded rows are expected above it, so the
    // last index is the spare row and the one before it the newest entry.
    const auto trailing = [model] { return model->rowAt(model->rows().size() - 1); };
    const auto* definition = dynamic_cast<const DaEnumeration*>(asDataType(dataType) ? asDataType(dataType)->definition()
                                                                                     : nullptr);
    RoDidiNode* strings = enumStringsProperty();
    RoDidiNode* values = enumValuesProperty();
    if (strings) {
        const UaValue value = strings->value();
        // A value of another type or shape adds no rows, yet the table is still set to ascending
        // numbering.
        if (value.valueType() == UaValue::LocalizedText && value.arrayType() == UaValue::Array) {
            const QList<UaLocalizedText> texts = value.localizedTexts();
            // EnumStrings has no numbers of its own: the position in the array is the value.
            for (qsizetype i = 0; i < texts.size(); ++i)
                insert(texts.at(i).text(), i, UaLocalizedText());
        }
        ascendingButton()->setChecked(true);
        // The spare row is part of the count. Three texts make four rows, so it gets 3, the next
        // free value.
        trailing()->setValue(model->rows().size() - 1);
        model->sltAscending();
    } else if (values) {
        // Value is Int64 in EnumValueType: read and kept at full width.
        const QList<UaEnumValueType> entries = values->value().toEnumValueTypeArray();
        QList<qint64> numbers;
        for (const UaEnumValueType& entry : entries) {
            insert(entry.displayName().text(), entry.value(), entry.description());
            numbers.append(entry.value());
        }
        // An empty array leaves the buttons and the numbering as they were.
        if (!entries.isEmpty()) {
            // 1, 2, 4 is shown as a mask. 1, 2, 8 is shown with gaps, and the spare row continues
            // at 9.
            if (isMask(numbers)) {
                maskButton()->setChecked(true);
                model->sltMask();
            } else {
                gapsButton()->setChecked(true);
                trailing()->setValue(numbers.last() + 1);
                model->sltGaps();
            }
        }
    } else if (definition) {
        // Starting at -1 gives the spare row 0 for an empty definition. The entries need not be
        // sorted: 0, 4, 2 gives a highest value of 4 and a spare row of 5.
        qint64 highest = -1;
        for (int i = 0; i < definition->childCount(); ++i) {
            const DaEnumValue* entry = definition->child(i);
            insert(entry->name(), entry->value(), entry->description());
            highest = qMax(highest, qint64(entry->value()));
        }
        gapsButton()->setChecked(true);
        trailing()->setValue(highest + 1);
        model->sltGaps();
    }
    // Symbolic names are read from the definition alone, so without one the rows are finished.
    if (!definition)
        return;
    for (int i = 0; i < definition->childCount(); ++i) {
        const DaEnumValue* entry = definition->child(i);
        // Entries and rows are paired by position, not by name or value, and the spare row is left
        // out. With two loaded rows and three entries, the third finds no row and is inserted,
        // after which it sits just above the spare row.
        EnumeratedDataTypeModelNode* row = i < model->rows().size() - 1 ? model->rowAt(i) : nullptr;
        if (!row) {
            insert(entry->name(), entry->value(), entry->description());
            row = model->rowAt(model->rows().size() - 2);
        }
        row->setSymbolicName(entry->symbolicName());
        // A description from the property wins; the definition only fills in where there is none.
        if (row->description().isNull())
            row->setDescription(entry->description());
    }
}

bool ModifyEnumeratedDataTypeDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkNames() || !checkTypeNameUnique() || !checkNodeId())
        return false;
    // Asked last, so the message about an empty table appears only when the other fields have
    // passed.
    if (!hasEnumValues()) {
        warnNoEnumValues();
        return false;
    }
    return true;
}

// Does nothing for a null property or one already in the type's namespace. The type must have its
// new id before the call, as the property's id is built from it.
void ModifyEnumeratedDataTypeDocument::moveProperty(RoDidiNode* property, RoDidiNode* dataType)
{
    if (!property || property->nodeId().namespaceIndex() == dataType->nodeId().namespaceIndex())
        return;
    property->setNodeId(childNodeId(dataType->nodeId(), dataType->nodeId().namespaceIndex(), RoDidiNode::Variable,
                                    property->browseName().name()));
}

void ModifyEnumeratedDataTypeDocument::writeValues(RoDidiNode* dataType)
{
    RoDidiNode* strings = enumStringsProperty();
    RoDidiNode* values = enumValuesProperty();
    RoDidiNode* obsolete = nullptr;
    // The current rows decide which property is needed, so an edit can turn EnumStrings into
    // EnumValues or back. An existing property is reused and keeps its node; otherwise one is
    // created.
    if (needsEnumValues()) {
        const QList<UaEnumValueType> list = enumValues();
        if (values) {
            moveProperty(values, dataType);
            values->setValue(UaValue(list));
            values->setArrayDimensions({quint32(list.size())});
        } else {
            createEnumValuesProperty(dataType, list);
        }
        obsolete = strings;
    } else {
        const QList<UaLocalizedText> list = enumStrings();
        if (strings) {
            moveProperty(strings, dataType);
            strings->setValue(UaValue(list));
            strings->setArrayDimensions({quint32(list.size())});
        } else {
            createEnumStringsProperty(dataType, list);
        }
        obsolete = values;
    }
    // Deleted only after the replacement has been written. It is null when the type had just the
    // one property.
    if (obsolete)
        deleteSubtree(obsolete);
    buildEnumDefinition(asDataType(dataType));
}

void ModifyEnumeratedDataTypeDocument::announceDictionaries(quint16 ns)
{
    for (RoDidiNode* dictionary : keptTypeDictionaries(ns))
        emit typeModified(dictionary);
}

// Returns true when there is nothing to save and false only when validation refuses, so both
// callers can carry on after true.
bool ModifyEnumeratedDataTypeDocument::applyChanges()
{
    commitPendingEdits();
    RoDidiNode* dataType = m_node.data();
    if (!dataType || !isModified())
        return true;
    if (!validate())
        return false;
    // Has to be read before the attributes are applied, since they change the node's id.
    const quint16 oldNs = dataType->nodeId().namespaceIndex();
    const quint16 ns = namespaceIndex();
    const bool moves = ns != oldNs;
    ModifiedNamespaces::instance()->setModified(QList<quint16>{oldNs, ns});

    UaDataType* type = asDataType(dataType);
    // The comparison works only while the node still has its old symbolic name, so it stands
    // before applyDataTypeAttributes().
    if (type && type->definition() && m_form.name->text() != dataType->symbolicName()) {
        if (auto* definition = dynamic_cast<DaEnumeration*>(type->definition())) {
            definition->setName(m_form.browseName->qualifiedName());
            definition->setSymbolicName(m_form.name->text());
        }
    }
    const bool tableModified = childModel() && childModel()->isModified();
    applyDataTypeAttributes(m_form, dataType, nodeIdFromFields(RoDidiNode::DataType, ns));
    // Runs after the type has its new id, which moveProperty() compares against and derives from.
    if (tableModified)
        writeValues(dataType);
    if (moves) {
        // writeValues() has already moved the property if the table was modified. Otherwise it is
        // moved here, with EnumStrings taking precedence as in loadRows().
        if (!tableModified) {
            RoDidiNode* property = enumStringsProperty();
            moveProperty(property ? property : enumValuesProperty(), dataType);
        }
        RoDidiNode* binary = nullptr;
        RoDidiNode* xml = nullptr;
        // When dictionaries had to be created in the new namespace, the type system nodes are
        // announced as well.
        if (createMissingTypeDictionaries(ns, binary, xml)) {
            for (quint32 system : {StandardNodeIds::OPCBinarySchema_TypeSystem, StandardNodeIds::XmlSchema_TypeSystem}) {
                if (RoDidiNode* node = findNode(ns0(system)))
                    emit typeModified(node);
            }
        }
        announceDictionaries(oldNs);
        announceDictionaries(ns);
    }
    clearModified();
    emit typeModified(dataType);
    // Sent after typeModified and with the old index, which can no longer be read from the node.
    if (moves)
        emit typeMoved(oldNs, dataType);
    return true;
}

void ModifyEnumeratedDataTypeDocument::accept()
{
    if (applyChanges())
        emit ok();
}

void ModifyEnumeratedDataTypeDocument::sltAddSubtype()
{
    // Pending changes are saved first, and a refusal stops the request. applyChanges() also
    // returns true without a node, hence the second test. No ok is emitted on this path.
    if (applyChanges() && m_node)
        emit sigAddSubtype(m_node.data());
}
