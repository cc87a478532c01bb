/*
 * Chooses one editor widget for a DataType and ValueRank, fills it and reads the value back.
 * rebuildEditor asks chooseEditor for the class, creates or keeps the widget, and connectEditor
 * leads its change signals to sltInternalValueChanged. setValue stores m_given and sets
 * m_holdsGiven; value() answers m_given until an edit clears that flag, and then reads the widget
 * through editorValue. A value the editor cannot show appears in a read-only line instead.
 * m_loading is set while widgets are filled from code, so that their signals do not count as
 * edits.
 */
#include "widgets/values/dialogwidgetvalue2.h"

#include "core/model/datatypehelpers.h"
#include "core/model/datatypeidchangedsignaler.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uarange.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetbitfield.h"
#include "widgets/values/dialogwidgetbytestring.h"
#include "widgets/values/dialogwidgetdatetime.h"
#include "widgets/values/dialogwidgetenum.h"
#include "widgets/values/dialogwidgetenumvaluetypearray.h"
#include "widgets/values/dialogwidgeteuinformation.h"
#include "widgets/values/dialogwidgetgenericvalue.h"
#include "widgets/values/dialogwidgetguid.h"
#include "widgets/values/dialogwidgetlistextensionobjects.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetlocalizedtextarray.h"
#include "widgets/values/dialogwidgetnumericvalues.h"
#include "widgets/values/dialogwidgetrange.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

bool isScalarOf(const UaValue& value, int kind)
{
    return value.valueType() == kind && value.arrayType() == UaValue::Scalar;
}

bool isArrayOf(const UaValue& value, int kind)
{
    return value.valueType() == kind && value.arrayType() == UaValue::Array;
}

// A value without objects passes, so an empty array fits whichever body type is asked for. An
// object in another encoding fails even when its body type matches.
bool allBodies(const UaValue& value, int bodyType)
{
    for (const UaExtensionObject& object : value.extensionObjects()) {
        if (object.encoding() != UaExtensionObject::DecodedEncoding || object.bodyType() != bodyType)
            return false;
    }
    return true;
}

// What the read-only line shows.
QString displayText(const UaValue& value)
{
    // An array is summed up by its type name and length, ending in "[3]" for three elements; the
    // elements are not listed.
    if (value.arrayType() == UaValue::Array)
        return QStringLiteral("%1 [%2]").arg(value.typeName()).arg(value.arrayLength());
    return value.toDisplayString();
}

// The result is 0 when the DataType has no structure definition. Supertypes are counted in only
// for definitions of type Structure; the others, handled as unions in this code, count their own
// children.
int fieldCountOfChain(const UaNodeId& dataTypeId)
{
    const DaStructure* own = dataTypeStructure(dataTypeId);
    if (!own)
        return 0;
    if (own->definitionType() != DaAbstractEncoding::Structure)
        return own->childCount();
    return fieldCountWithSupertypes(findNode(dataTypeId));
}

} // namespace

DialogWidgetValue2::DialogWidgetValue2(const UaNodeId& dataTypeId, int valueRank, QWidget* parent)
    : QWidget(parent), m_valueRank(valueRank)
{
    m_dataTypeId = dataTypeId;
    // Must be known before rebuildEditor runs, because chooseEditor selects by it.
    m_kind = valueTypeOfDataType(dataTypeId);
    rebuildEditor(false);
    connect(DataTypeIdChangedSignaler::instance(), &DataTypeIdChangedSignaler::dataTypeIdChanged, this,
            &DialogWidgetValue2::sltDataTypeIdChanged);
}

// These editors are tied to one DataType and not just to its kind: two enumerations both get an
// EnumEditor, yet a number chosen in one need not exist in the other. setDataType therefore starts
// them afresh.
bool DialogWidgetValue2::editorFollowsDataType() const
{
    switch (m_editorClass) {
    case BitfieldEditor:
    case EUInformationEditor:
    case RangeEditor:
    case GenericEditor:
    case ExtensionObjectListEditor:
    case EnumValueTypeArrayEditor:
    case EnumEditor:
        return true;
    default:
        return false;
    }
}

void DialogWidgetValue2::setDataType(const UaNodeId& dataTypeId)
{
    if (dataTypeId == m_dataTypeId)
        return;
    // Both are taken before the new DataType is stored, since m_kind is overwritten just below.
    const int previousKind = m_kind;
    const bool followed = editorFollowsDataType();
    m_dataTypeId = dataTypeId;
    m_kind = valueTypeOfDataType(dataTypeId);
    // The value is carried only if kind and editor class stay the same. One DateTime DataType to
    // another keeps the text; Int32 to Double drops it, although both use the numeric field.
    const bool carry = m_kind == previousKind && !followed && m_editorClass == chooseEditor(effectiveRank());
    rebuildEditor(carry);
}

// The value is not carried, as its shape may not fit the new rank. m_givenShape and m_given stay:
// the first still settles an open rank, the second remains the answer when there is no readable
// input.
void DialogWidgetValue2::setValueRank(int valueRank)
{
    if (valueRank == m_valueRank)
        return;
    m_valueRank = valueRank;
    rebuildEditor(false);
}

// The value is carried because a generic editor takes the index in its constructor here and is
// built anew, while NodeId and QualifiedName editors are updated in place.
void DialogWidgetValue2::setMaximumNamespaceIndex(quint16 index)
{
    if (index == m_maximumNamespaceIndex)
        return;
    m_maximumNamespaceIndex = index;
    rebuildEditor(true);
}

void DialogWidgetValue2::setMaxStringLength(quint32 length)
{
    // Stored even when the current editor has no use for it, because createEditor hands it to
    // numeric and ByteString editors built later.
    m_maxStringLength = length;
    if (auto* numeric = qobject_cast<DialogWidgetNumericValues*>(m_editor))
        numeric->setMaxStringLength(length);
    else if (auto* bytes = qobject_cast<DialogWidgetByteString*>(m_editor))
        bytes->setMaxStringLength(length);
}

// The box exists only once rebuildEditor has found the DataType; an earlier call has no effect and
// is not remembered. While hidden, the box is ignored by value() even if it is checked.
void DialogWidgetValue2::setNullable(bool nullable)
{
    if (m_nullBox)
        m_nullBox->setVisible(nullable);
}

bool DialogWidgetValue2::isNullable() const
{
    return m_nullBox && !m_nullBox->isHidden();
}

void DialogWidgetValue2::clearSelection()
{
    if (auto* generic = qobject_cast<DialogWidgetGenericValue*>(m_editor))
        generic->clearSelection();
}

// An editor may exist and be hidden behind the line, when it cannot show the value given; what it
// holds is then not the answer.
bool DialogWidgetValue2::showsReadOnly() const
{
    return m_display && !m_display->isHidden();
}

// In OPC UA the ranks -3, -2 and 0 leave open what shape a value has, so the last value given
// settles it: under -2 an array gives 1 and a scalar -1. After a Null the open rank itself is
// returned. Fixed ranks ignore the given shape, so a scalar given under rank 1 does not turn the
// field into a scalar editor.
int DialogWidgetValue2::effectiveRank() const
{
    if ((m_valueRank == -3 || m_valueRank == -2 || m_valueRank == 0) && m_givenShape >= 0)
        return m_givenShape == 1 ? 1 : -1;
    return m_valueRank;
}

// Decides by DataType, kind and the rank passed in, without touching the current editor;
// setDataType can therefore ask what would come next before anything is rebuilt. NoEditor means
// that values are shown read-only.
DialogWidgetValue2::EditorClass DialogWidgetValue2::chooseEditor(int rank) const
{
    const auto* dataType = dynamic_cast<const UaDataType*>(findNode(m_dataTypeId));
    const bool optionSet = dataType && dataType->isOptionSet();
    // Comes before the switch because an option set also has an ordinary kind and would otherwise
    // get that kind's editor. An array of option sets does go on to the switch.
    if (optionSet && rank == -1)
        return BitfieldEditor;
    const bool ns0 = m_dataTypeId.namespaceIndex() == 0 && m_dataTypeId.identifierType() == UaNodeId::Numeric;
    // The standard ids hold only as numeric ids in namespace 0. The same number in another
    // namespace becomes 0 here, which matches none of the ids compared below.
    const quint32 id = ns0 ? m_dataTypeId.numericIdentifier() : 0;
    switch (m_kind) {
    case UaValue::ByteString:
        return rank == -1 ? ByteStringEditor : NoEditor;
    case UaValue::DateTime:
        return rank == -1 ? DateTimeEditor : NoEditor;
    case UaValue::Guid:
        return rank == -1 ? GuidEditor : NoEditor;
    case UaValue::ExtensionObject:
        // Open ranks that no value has settled count as scalar here, whereas most other kinds
        // insist on exactly -1.
        if (rank <= 0) {
            if (id == StandardNodeIds::EUInformation)
                return EUInformationEditor;
            if (id == StandardNodeIds::Range)
                return RangeEditor;
            // Fields may all come from supertypes.
            return fieldCountOfChain(m_dataTypeId) > 0 ? GenericEditor : NoEditor;
        }
        if (id == StandardNodeIds::Argument)
            return ExtensionObjectListEditor;
        if (id == StandardNodeIds::EnumValueType)
            return EnumValueTypeArrayEditor;
        // Arrays of EUInformation, Range and option sets have no list editor and stay read-only.
        // Other structures need a definition on the DataType itself; inherited fields are not
        // counted as they are for a scalar.
        if (id != StandardNodeIds::EUInformation && id != StandardNodeIds::Range && !optionSet && dataType
            && dataType->definition())
            return GenericEditor;
        return NoEditor;
    case UaValue::LocalizedText:
        if (rank == -1)
            return LocalizedTextEditor;
        // Just one dimension can be edited: rank 2 ends in the read-only line.
        return rank == 1 ? LocalizedTextArrayEditor : NoEditor;
    case UaValue::NodeId:
        return rank == -1 ? NodeIdEditor : NoEditor;
    case UaValue::QualifiedName:
        return rank == -1 ? QualifiedNameEditor : NoEditor;
    case UaValue::Enumeration:
        return rank == -1 ? EnumEditor : NoEditor;
    default:
        // No rank is refused, as the numeric field switches by itself to comma-separated elements
        // from rank 0 upwards.
        return DialogWidgetNumericValues::handlesKind(m_kind) ? NumericEditor : NoEditor;
    }
}

// Bitfield, generic and enum editors receive the DataType in createEditor, so a change of it calls
// for a new widget. The others can stay, and rebuildEditor updates them in place.
bool DialogWidgetValue2::keptWhenCurrent(EditorClass editorClass)
{
    switch (editorClass) {
    case BitfieldEditor:
    case GenericEditor:
    case EnumEditor:
    case NoEditor:
        return false;
    default:
        return true;
    }
}

// The new widget belongs to this one as its parent. The result is null for NoEditor, which
// rebuildEditor then turns into the read-only line. A new editor class needs its case here and
// also in connectEditor, editorCanShow, showValue and editorValue.
QWidget* DialogWidgetValue2::createEditor(EditorClass editorClass, int rank)
{
    switch (editorClass) {
    case BitfieldEditor: return new DialogWidgetBitfield(m_dataTypeId, this);
    case ByteStringEditor: {
        auto* editor = new DialogWidgetByteString(this);
        editor->setMaxStringLength(m_maxStringLength);
        return editor;
    }
    case DateTimeEditor: return new DialogWidgetDateTime(this);
    case GuidEditor: return new DialogWidgetGuid(this);
    case EUInformationEditor: return new DialogWidgetEUInformation(this);
    case RangeEditor: return new DialogWidgetRange(this);
    case GenericEditor:
        // The generic editor knows one structure or a list of them: rank 3 becomes 1, and rank -2
        // becomes -1.
        return new DialogWidgetGenericValue(m_dataTypeId, rank >= 1 ? 1 : -1, m_maximumNamespaceIndex, this);
    case ExtensionObjectListEditor: return new DialogWidgetListExtensionObjects(this);
    case EnumValueTypeArrayEditor: return new DialogWidgetEnumValueTypeArray(this);
    case LocalizedTextEditor: return new DialogWidgetLocalizedText(this);
    case LocalizedTextArrayEditor: return new DialogWidgetLocalizedTextArray(this);
    case NodeIdEditor: {
        auto* editor = new DialogWidgetNodeId(this);
        // 0xffff is the largest index a quint16 can hold, so there is nothing to limit.
        if (m_maximumNamespaceIndex != 0xffff)
            editor->setMaximumNamespaceIndex(m_maximumNamespaceIndex);
        return editor;
    }
    case QualifiedNameEditor: {
        auto* editor = new DialogWidgetQualifiedName(this);
        if (m_maximumNamespaceIndex != 0xffff)
            editor->setMaximumNamespaceIndex(m_maximumNamespaceIndex);
        return editor;
    }
    case EnumEditor: return new DialogWidgetEnum(m_dataTypeId, this);
    case NumericEditor: {
        auto* editor = new DialogWidgetNumericValues(UaValue::ValueType(m_kind), rank, this);
        editor->setMaxStringLength(m_maxStringLength);
        // Checks the empty text, so that a new field answers the kind's default.
        editor->setValueRank(rank);
        return editor;
    }
    default:
        return nullptr;
    }
}

// The casts are unchecked, so editorClass must be the one the widget was created with. The
// signals' arguments are dropped; the slot only learns that something changed, and the value is
// read when asked for.
void DialogWidgetValue2::connectEditor(QWidget* editor, EditorClass editorClass)
{
    auto relay = this;
    switch (editorClass) {
    case BitfieldEditor:
        connect(static_cast<DialogWidgetBitfield*>(editor), &DialogWidgetBitfield::bitfieldChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case ByteStringEditor:
        connect(static_cast<DialogWidgetByteString*>(editor), &DialogWidgetByteString::byteStringEdited, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case DateTimeEditor:
        // This signal also follows setDateTime, so it is m_loading that keeps showValue from
        // counting as an edit.
        connect(static_cast<DialogWidgetDateTime*>(editor), &QDateTimeEdit::dateTimeChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case GuidEditor:
        connect(static_cast<DialogWidgetGuid*>(editor), &DialogWidgetGuid::valueChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case EUInformationEditor:
        connect(static_cast<DialogWidgetEUInformation*>(editor), &DialogWidgetEUInformation::edited, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case RangeEditor:
        connect(static_cast<DialogWidgetRange*>(editor), &DialogWidgetRange::edited, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case GenericEditor:
        connect(static_cast<DialogWidgetGenericValue*>(editor), &DialogWidgetGenericValue::valueChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case ExtensionObjectListEditor:
        connect(static_cast<DialogWidgetListExtensionObjects*>(editor), &DialogWidgetListExtensionObjects::edited,
                relay, &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case EnumValueTypeArrayEditor:
        connect(static_cast<DialogWidgetEnumValueTypeArray*>(editor), &DialogWidgetEnumValueTypeArray::valueChanged,
                relay, &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case LocalizedTextEditor:
        connect(static_cast<DialogWidgetLocalizedText*>(editor), &DialogWidgetLocalizedText::textEdited, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case LocalizedTextArrayEditor:
        connect(static_cast<DialogWidgetLocalizedTextArray*>(editor), &DialogWidgetArray::valueChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case NodeIdEditor:
        connect(static_cast<DialogWidgetNodeId*>(editor), &DialogWidgetNodeId::sigNodeIdChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case QualifiedNameEditor:
        connect(static_cast<DialogWidgetQualifiedName*>(editor), &DialogWidgetQualifiedName::textEdited, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        // Text and namespace index report separately; without this second connection a change of
        // the index alone would leave the given value as the answer.
        connect(static_cast<DialogWidgetQualifiedName*>(editor), &DialogWidgetQualifiedName::sigNamespaceIndexChanged,
                relay, &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case EnumEditor:
        connect(static_cast<DialogWidgetEnum*>(editor), &DialogWidgetEnum::enumChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    case NumericEditor:
        // textChanged comes after the field's own check, textEdited before
        // it; the field's text changes only by the user while not loading.
        connect(static_cast<DialogWidgetNumericValues*>(editor), &QLineEdit::textChanged, relay,
                &DialogWidgetValue2::sltInternalValueChanged);
        break;
    default:
        break;
    }
}

// With carryValue the current value moves into the new editor and both the Null box and
// m_holdsGiven keep their state; without it the editor starts with no given value behind it.
void DialogWidgetValue2::rebuildEditor(bool carryValue)
{
    if (!m_layout) {
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }
    const bool found = dynamic_cast<UaDataType*>(findNode(m_dataTypeId)) != nullptr;
    if (found && !m_nullBox) {
        m_nullBox = new QCheckBox(QStringLiteral("Null"), this);
        // Position 0 puts the box in front of a read-only line that may already be there from the
        // time before the DataType was found.
        m_layout->insertWidget(0, m_nullBox);
        connect(m_nullBox, &QCheckBox::toggled, this, &DialogWidgetValue2::sltValueChanged);
    }
    if (!found) {
        // The DataType is not loaded: the editor built before stays, and a
        // value given is shown read-only when there is none.
        if (!m_editor)
            showValue(m_given);
        return;
    }

    // From here on m_nullBox exists, since the DataType was found.
    const bool holds = m_holdsGiven;
    UaValue carried;
    // Read before the old editor is deleted. A typed and valid 12 is carried as 12; text that
    // cannot be read falls back to the value given.
    if (carryValue)
        carried = holds || !m_editor || showsReadOnly() || !editorInputValid() ? m_given : editorValue();
    const bool boxChecked = m_nullBox->isChecked();

    const int rank = effectiveRank();
    const EditorClass next = chooseEditor(rank);
    if (m_editor && next == m_editorClass && keptWhenCurrent(next)) {
        // Changing kind or rank may make the numeric field report a change, which must not pass
        // for the user's edit.
        m_loading = true;
        if (auto* numeric = qobject_cast<DialogWidgetNumericValues*>(m_editor)) {
            numeric->setType(UaValue::ValueType(m_kind));
            numeric->setValueRank(rank);
        } else if (m_maximumNamespaceIndex != 0xffff) {
            if (auto* nodeId = qobject_cast<DialogWidgetNodeId*>(m_editor))
                nodeId->setMaximumNamespaceIndex(m_maximumNamespaceIndex);
            else if (auto* name = qobject_cast<DialogWidgetQualifiedName*>(m_editor))
                name->setMaximumNamespaceIndex(m_maximumNamespaceIndex);
        }
        m_loading = false;
    } else {
        // Deleting the widget also removes it from the layout and ends its connections.
        // m_editorClass has to change along with it, because the casts elsewhere go by that class.
        delete m_editor;
        m_editor = nullptr;
        m_editorClass = next;
        m_editor = createEditor(next, rank);
        if (m_editor) {
            m_layout->insertWidget(1, m_editor);
            connectEditor(m_editor, next);
        }
    }
    // setValue compares this with effectiveRank to see whether a value of another shape needs a
    // new editor.
    m_editorRank = rank;

    if (carryValue) {
        showValue(carried);
        // A carried edit must remain an edit: if the flag were set for it, value() would answer
        // the older m_given.
        m_holdsGiven = holds;
        // Without the blocker, setChecked could reach sltValueChanged, which announces a change
        // and, over a given Null, clears m_holdsGiven.
        const QSignalBlocker blocker(m_nullBox);
        m_nullBox->setChecked(boxChecked);
    } else {
        // value() now reads what the new editor shows. m_given is not cleared and still answers
        // when there is no editor.
        m_holdsGiven = false;
        if (m_editor) {
            m_editor->show();
            if (m_display)
                m_display->hide();
            setFocusProxy(m_editor);
        } else {
            showValue(UaValue());
        }
    }
}

// Tells whether the value's kind, shape and body fit the current editor. On false, showValue uses
// the read-only line, and the value comes back as given instead of being forced into a form that
// would lose part of it.
bool DialogWidgetValue2::editorCanShow(const UaValue& value) const
{
    if (!m_editor)
        return false;
    // A Null has neither shape nor body to compare, so it goes to whichever editor there is.
    if (value.valueType() == UaValue::Null)
        return true;
    const bool list = m_editorRank >= 0;
    switch (m_editorClass) {
    case NumericEditor:
        // The kind need not be m_kind: an Int16 given for an Int32 DataType is still shown. The
        // shape must agree, so an array under rank -1 is refused.
        return DialogWidgetNumericValues::handlesKind(value.valueType())
            && (value.arrayType() == UaValue::Array) == list;
    case BitfieldEditor:
        // An option set comes either as an extension object with an option set body or as a plain
        // scalar of the DataType's kind.
        if (value.valueType() == UaValue::ExtensionObject)
            return value.arrayType() == UaValue::Scalar && allBodies(value, UaExtensionObject::OptionSetBody);
        return value.arrayType() == UaValue::Scalar && value.valueType() == valueTypeOfDataType(m_dataTypeId);
    case ByteStringEditor: return isScalarOf(value, UaValue::ByteString);
    case DateTimeEditor: return isScalarOf(value, UaValue::DateTime);
    case GuidEditor: return isScalarOf(value, UaValue::Guid);
    case LocalizedTextEditor: return isScalarOf(value, UaValue::LocalizedText);
    case LocalizedTextArrayEditor: return isArrayOf(value, UaValue::LocalizedText);
    case NodeIdEditor: return isScalarOf(value, UaValue::NodeId);
    case QualifiedNameEditor: return isScalarOf(value, UaValue::QualifiedName);
    // OPC UA transfers enumeration values as Int32, so both kinds are accepted.
    case EnumEditor: return isScalarOf(value, UaValue::Enumeration) || isScalarOf(value, UaValue::Int32);
    case EUInformationEditor:
        return isScalarOf(value, UaValue::ExtensionObject)
            && (value.isNull() || allBodies(value, UaExtensionObject::EUInformationBody));
    case RangeEditor:
        return isScalarOf(value, UaValue::ExtensionObject)
            && (value.isNull() || allBodies(value, UaExtensionObject::RangeBody));
    case ExtensionObjectListEditor: return isArrayOf(value, UaValue::ExtensionObject);
    case EnumValueTypeArrayEditor:
        return isArrayOf(value, UaValue::ExtensionObject) && allBodies(value, UaExtensionObject::EnumValueTypeBody);
    case GenericEditor: {
        // Looked up again rather than remembered from when the editor was built. Structures and
        // unions are read through different calls, so one object with the other body makes the
        // whole array read-only.
        const DaStructure* definition = dataTypeStructure(m_dataTypeId);
        if (!definition || value.valueType() != UaValue::ExtensionObject || (value.arrayType() == UaValue::Array) != list)
            return false;
        if (!list && value.isNull())
            return true;
        const int body = definition->definitionType() == DaAbstractEncoding::Structure
            ? UaExtensionObject::GenericValueBody
            : UaExtensionObject::UnionBody;
        return allBodies(value, body);
    }
    default:
        return false;
    }
}

// Shows either the editor or the read-only line and hides the other. m_given and m_holdsGiven are
// left to the callers. m_loading is a plain flag and not a counter: it is cleared at the end, so a
// caller cannot rely on it staying set across this call.
void DialogWidgetValue2::showValue(const UaValue& value)
{
    m_loading = true;
    if (m_editor && editorCanShow(value)) {
        m_editor->show();
        if (m_display)
            m_display->hide();
        setFocusProxy(m_editor);
        switch (m_editorClass) {
        case BitfieldEditor: static_cast<DialogWidgetBitfield*>(m_editor)->setValue(value); break;
        case ByteStringEditor: static_cast<DialogWidgetByteString*>(m_editor)->setByteString(value.toByteString()); break;
        case DateTimeEditor: static_cast<DialogWidgetDateTime*>(m_editor)->setDateTime(value.toDateTime()); break;
        case GuidEditor: static_cast<DialogWidgetGuid*>(m_editor)->setGuid(value.toGuid()); break;
        case LocalizedTextEditor:
            static_cast<DialogWidgetLocalizedText*>(m_editor)->setLocalizedText(value.toLocalizedText());
            break;
        case LocalizedTextArrayEditor:
            static_cast<DialogWidgetLocalizedTextArray*>(m_editor)->setLocalizedTexts(value.localizedTexts());
            break;
        case NodeIdEditor: static_cast<DialogWidgetNodeId*>(m_editor)->setNodeId(value.toNodeId()); break;
        case QualifiedNameEditor:
            static_cast<DialogWidgetQualifiedName*>(m_editor)->setQualifiedName(value.toQualifiedName());
            break;
        case EnumEditor:
            // A Null names no enumeration value, so the editor stays on the entry it has.
            if (value.valueType() != UaValue::Null)
                static_cast<DialogWidgetEnum*>(m_editor)->setEnumValue(value.toInt());
            break;
        case NumericEditor: static_cast<DialogWidgetNumericValues*>(m_editor)->setValue(value); break;
        case EUInformationEditor:
            static_cast<DialogWidgetEUInformation*>(m_editor)->setEUInformation(value.toEUInformation());
            break;
        case RangeEditor: static_cast<DialogWidgetRange*>(m_editor)->setRange(value.toRange()); break;
        case ExtensionObjectListEditor:
            static_cast<DialogWidgetListExtensionObjects*>(m_editor)->setExtensionObjects(value.extensionObjects());
            break;
        case EnumValueTypeArrayEditor:
            static_cast<DialogWidgetEnumValueTypeArray*>(m_editor)->setEnumValues(value.toEnumValueTypeArray());
            break;
        case GenericEditor: {
            auto* generic = static_cast<DialogWidgetGenericValue*>(m_editor);
            const bool isUnion = dataTypeStructure(m_dataTypeId)->definitionType() != DaAbstractEncoding::Structure;
            // sltDataTypeIdChanged replaces m_dataTypeId without a rebuild, so the editor may
            // still hold the former id.
            if (generic->dataTypeId() != m_dataTypeId)
                generic->setDataType(m_dataTypeId);
            if (m_editorRank < 0) {
                const UaExtensionObject object = value.toExtensionObject();
                if (isUnion)
                    generic->setUnion(value.isNull() ? UaUnion(m_dataTypeId) : object.toUnion());
                else
                    generic->setGenericValue(value.isNull() ? UaGenericValue(m_dataTypeId) : object.toGenericValue());
            } else if (isUnion) {
                QList<UaUnion> unions;
                for (const UaExtensionObject& object : value.extensionObjects())
                    unions.append(object.toUnion());
                generic->setUnions(unions);
            } else {
                QList<UaGenericValue> structures;
                for (const UaExtensionObject& object : value.extensionObjects())
                    structures.append(object.toGenericValue());
                generic->setGenericValues(structures);
            }
            break;
        }
        default:
            break;
        }
    } else {
        if (!m_display) {
            m_display = new QLineEdit(this);
            m_display->setReadOnly(true);
            // The line takes the place right after the Null box, or the first place while no box
            // exists. It is created once and afterwards just shown or hidden.
            m_layout->insertWidget(m_nullBox ? 1 : 0, m_display);
        }
        m_display->setText(displayText(value));
        m_display->show();
        if (m_editor)
            m_editor->hide();
        setFocusProxy(m_display);
    }
    m_loading = false;
}

// Reads the widget alone and knows nothing of the Null box or the value given, which value()
// handles. Callers must make sure that an editor exists and should check editorInputValid first.
UaValue DialogWidgetValue2::editorValue() const
{
    switch (m_editorClass) {
    case BitfieldEditor: return static_cast<DialogWidgetBitfield*>(m_editor)->value();
    case ByteStringEditor: return UaValue(static_cast<DialogWidgetByteString*>(m_editor)->byteString());
    case DateTimeEditor: return UaValue(static_cast<DialogWidgetDateTime*>(m_editor)->dateTime());
    case GuidEditor: return UaValue(static_cast<DialogWidgetGuid*>(m_editor)->guid());
    case LocalizedTextEditor: return UaValue(static_cast<DialogWidgetLocalizedText*>(m_editor)->localizedText());
    case LocalizedTextArrayEditor: return static_cast<DialogWidgetLocalizedTextArray*>(m_editor)->value();
    case NodeIdEditor: return UaValue(static_cast<DialogWidgetNodeId*>(m_editor)->nodeId());
    case QualifiedNameEditor: return UaValue(static_cast<DialogWidgetQualifiedName*>(m_editor)->qualifiedName());
    case EnumEditor: {
        UaValue value;
        value.setEnumeration(static_cast<DialogWidgetEnum*>(m_editor)->enumValue());
        return value;
    }
    case NumericEditor: {
        // A Null given stands behind the text until it is edited; asked for
        // a value, the field answers what its text reads as.
        auto* field = static_cast<DialogWidgetNumericValues*>(m_editor);
        const UaValue value = field->value();
        return value.valueType() == UaValue::Null ? field->parsedValue() : value;
    }
    case EUInformationEditor: return UaValue(static_cast<DialogWidgetEUInformation*>(m_editor)->euInformation());
    case RangeEditor: return UaValue(static_cast<DialogWidgetRange*>(m_editor)->range());
    case ExtensionObjectListEditor:
        return extensionObjectArrayValue(static_cast<DialogWidgetListExtensionObjects*>(m_editor)->extensionObjects());
    case EnumValueTypeArrayEditor:
        return UaValue(static_cast<DialogWidgetEnumValueTypeArray*>(m_editor)->enumValues());
    case GenericEditor: {
        auto* generic = static_cast<DialogWidgetGenericValue*>(m_editor);
        const DaStructure* definition = dataTypeStructure(m_dataTypeId);
        // Without a definition the content is read as a structure.
        const bool isUnion = definition && definition->definitionType() != DaAbstractEncoding::Structure;
        if (m_editorRank < 0) {
            UaExtensionObject object;
            if (isUnion)
                object.setUnion(generic->unionValue());
            else
                object.setGenericValue(generic->genericValue());
            return extensionObjectValue(object);
        }
        QList<UaExtensionObject> objects;
        if (isUnion) {
            for (const UaUnion& element : generic->unionValues()) {
                UaExtensionObject object;
                // Elements are wrapped one by one, since an array of unions or structures travels
                // as an array of extension objects.
                object.setUnion(element);
                objects.append(object);
            }
        } else {
            for (const UaGenericValue& element : generic->genericValues()) {
                UaExtensionObject object;
                object.setGenericValue(element);
                objects.append(object);
            }
        }
        return extensionObjectArrayValue(objects);
    }
    default:
        return UaValue();
    }
}

// Lists the editors that can hold input they cannot turn into a value. The generic editor falls
// under the default; inputProblem asks it separately.
bool DialogWidgetValue2::editorInputValid() const
{
    switch (m_editorClass) {
    case NumericEditor: return static_cast<DialogWidgetNumericValues*>(m_editor)->isValid();
    case GuidEditor: return static_cast<DialogWidgetGuid*>(m_editor)->isValid();
    case EUInformationEditor: return static_cast<DialogWidgetEUInformation*>(m_editor)->isValid();
    case RangeEditor: return static_cast<DialogWidgetRange*>(m_editor)->isValid();
    case ByteStringEditor: return static_cast<DialogWidgetByteString*>(m_editor)->isValid();
    default: return true;
    }
}

// With 5 given, the answer is 5 until an edit; typing 7 gives 7, and typing text that cannot be
// read gives 5 again. A checked and visible Null box gives Null.
UaValue DialogWidgetValue2::value() const
{
    const bool nullChecked = m_nullBox && !m_nullBox->isHidden() && m_nullBox->isChecked();
    // An open cell editor commits first; that may be the user's edit.
    if (!nullChecked) {
        if (auto* generic = qobject_cast<DialogWidgetGenericValue*>(m_editor))
            generic->clearSelection();
    }
    // A value that counts as Null (an extension object without type) checks
    // the box as it is shown, and still comes back as it was given.
    if (m_holdsGiven && (!nullChecked || m_given.isNull()))
        return m_given;
    if (nullChecked)
        return UaValue();
    if (!m_editor || showsReadOnly() || !editorInputValid())
        return m_given;
    return editorValue();
}

// An empty text means that nothing stands in the way. A checked Null box or the read-only line
// leaves no input to judge.
QString DialogWidgetValue2::inputProblem() const
{
    const bool nullChecked = m_nullBox && !m_nullBox->isHidden() && m_nullBox->isChecked();
    if (nullChecked || !m_editor || showsReadOnly())
        return QString();
    // Asked even while m_holdsGiven is set, because text in a cell that is still open has not
    // cleared that flag yet.
    if (m_editorClass == GenericEditor)
        return static_cast<DialogWidgetGenericValue*>(m_editor)->inputProblem();
    // While the given value is the answer, the state of the field does not matter.
    if (m_holdsGiven || editorInputValid())
        return QString();
    if (m_editorClass == NumericEditor)
        return static_cast<DialogWidgetNumericValues*>(m_editor)->problem();
    return tr("the text cannot be read");
}

void DialogWidgetValue2::setValue(const UaValue& value)
{
    // Set first, because effectiveRank depends on it. Under rank -2 an array after a scalar
    // changes the result from -1 to 1, and the editor must be rebuilt before the value can be
    // shown.
    m_givenShape = value.valueType() == UaValue::Null ? -1 : (value.arrayType() == UaValue::Array ? 1 : 0);
    if (effectiveRank() != m_editorRank && m_nullBox)
        rebuildEditor(false);
    // Stored after the rebuild, which clears m_holdsGiven.
    m_given = value;
    m_holdsGiven = true;
    showValue(value);
    // If this changes the box, valueChanged is sent although the user edited nothing. m_given is
    // already the new value, so unchecking the box over a non-Null value keeps m_holdsGiven.
    if (m_nullBox)
        m_nullBox->setChecked(value.isNull());
}

// Answers one length at most, even for rank 2 and above, and none for ranks up to 0, including
// open ranks that hold an array. A given array of four elements yields {4}, also while it is shown
// read-only.
QList<quint32> DialogWidgetValue2::arrayDimensions() const
{
    if (m_valueRank <= 0)
        return {};
    if (m_holdsGiven || !m_editor || showsReadOnly()) {
        if (m_given.arrayType() == UaValue::Array)
            return {quint32(m_given.arrayLength())};
        return {};
    }
    switch (m_editorClass) {
    case NumericEditor: return static_cast<DialogWidgetNumericValues*>(m_editor)->arrayDimensions();
    case GenericEditor:
    case EnumValueTypeArrayEditor:
    case ExtensionObjectListEditor:
    case LocalizedTextArrayEditor: {
        const UaValue edited = editorValue();
        // An edited value that is no array, such as a Null, counts as zero elements, so a positive
        // rank still gets its one dimension.
        return {quint32(edited.arrayType() == UaValue::Array ? edited.arrayLength() : 0)};
    }
    default:
        return {};
    }
}

// Leaves a Null given with the box checked, so value() answers Null until an edit or until the box
// is unchecked. If an array had settled an open rank, setValue rebuilds once more, because the
// Null opens the rank again.
void DialogWidgetValue2::reset()
{
    rebuildEditor(false);
    setValue(UaValue());
}

// The same DataType goes on under a new id, so kind and editor stay. Going through setDataType
// would rebuild the editor and could drop what the user typed.
void DialogWidgetValue2::sltDataTypeIdChanged(UaNodeId oldId, UaNodeId newId)
{
    if (oldId == m_dataTypeId)
        m_dataTypeId = newId;
}

// Checking the box leaves m_holdsGiven as it is: with 5 given, value() answers Null while the box
// is checked and 5 again afterwards.
void DialogWidgetValue2::sltValueChanged()
{
    // Unchecking "Null" over a Null value asks for the editor's value.
    if (!m_loading && m_nullBox && !m_nullBox->isChecked() && m_holdsGiven && m_given.isNull())
        m_holdsGiven = false;
    emit valueChanged();
}

void DialogWidgetValue2::sltInternalValueChanged()
{
    if (m_loading)
        return;
    // Cleared before the box is unchecked, since that can send valueChanged at once and a receiver
    // calling value() must already get the edit. One edit may thus announce itself twice.
    m_holdsGiven = false;
    if (m_nullBox)
        m_nullBox->setChecked(false);
    emit valueChanged();
}
