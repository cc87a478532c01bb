/*
 * Holds a union value as a field number and one value, in a record shared between copies. The
 * number counts from 1 in the order of the DataType's structure definition, and 0 means that
 * nothing is selected. Setters turn a field into its index and pass it to select(), while readers
 * go through selectedField(), which checks the number against the current definition. Decoding
 * reads the number first, because it decides how the value after it is read.
 */
#include "core/values/uaunion.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/namespacetable.h"
#include "core/values/structurechain.h"
#include "core/values/structurefieldencoding.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"

namespace {

// The index of the first field of the definition that matches; -1 for none.
template<typename Match>
int indexOfField(const DaStructure* definition, Match match)
{
    // A null definition ends the loop at once and gives -1, which select() treats as no selection.
    for (int i = 0; definition && i < definition->childCount(); ++i) {
        if (match(definition->child(i)))
            return i;
    }
    return -1;
}

} // namespace

UaUnion::UaUnion()
    : UaAbstractGenericValue(sharedEmptyStructureRecord<UaUnionPrivate>())
{
}

UaUnion::UaUnion(UaUnionPrivate* record)
    : UaAbstractGenericValue(record)
{
}

UaUnion::UaUnion(const UaNodeId& dataTypeId)
    : UaUnion()
{
    // The record is bound before the handle adopts it, replacing the shared empty one from the
    // delegated constructor.
    auto* record = new UaUnionPrivate;
    record->bind(dataTypeId);
    adopt(record);
}

// The DataType is bound first by the delegated constructor, since decoding needs its definition to
// interpret the SwitchField.
UaUnion::UaUnion(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QDomNode& body)
    : UaUnion(bodyDataTypeId(typeId))
{
    decodeXmlBody(namespaceTable, body);
}

UaUnion::UaUnion(const UaNodeId& typeId, const QList<quint16>& namespaceTable, const QByteArray& body)
    : UaUnion(bodyDataTypeId(typeId))
{
    // An empty body is not decoded, which leaves the union bound to its DataType as just
    // constructed.
    if (!body.isEmpty())
        decodeBinaryBody(namespaceTable, body);
}

UaUnion::UaUnion(const UaUnion& other)
    : UaAbstractGenericValue(other)
{
}

UaUnion& UaUnion::operator=(const UaUnion& other)
{
    UaAbstractGenericValue::operator=(other);
    return *this;
}

UaUnion::~UaUnion() = default;

UaUnionPrivate* UaUnion::detached()
{
    return detachedRecord<UaUnionPrivate>();
}

void UaUnion::setDataTypeId(const UaNodeId& id)
{
    // A value read under the old definition has no meaning under another, so it is dropped when
    // rebind() reports true.
    if (rebind(id))
        detached()->value = UaValue();
}

UaValue UaUnion::value() const
{
    return data()->value;
}

// The stored number as it is, not checked against the definition; selectedField() does that.
int UaUnion::switchField() const
{
    return data()->switchField;
}

const DaField* UaUnion::selectedField() const
{
    const DaStructure* definition = structureDefinition();
    const int number = data()->switchField;
    // The definition is looked up on each call, so a number stored earlier may no longer fit. With
    // 3 fields, number 3 gives child 2 and number 4 gives null.
    if (!definition || number < 1 || number > definition->childCount())
        return nullptr;
    return definition->child(number - 1);
}

// Takes an index from 0 and stores it plus 1, so index 1 becomes SwitchField 2. A negative index
// sets SwitchField to 0 and leaves the stored value as it was.
void UaUnion::select(int index, const UaValue& value)
{
    UaUnionPrivate* record = detached();
    record->switchField = 0;
    if (index >= 0) {
        record->value = value;
        record->switchField = index + 1;
    }
}

void UaUnion::setFieldValue(const QString& name, const UaValue& value)
{
    select(indexOfField(structureDefinition(), [&](const DaField* child) { return child->name() == name; }), value);
}

// Matches by address, so the field must come from the union's current definition. A field of the
// same name from another definition clears the selection, as null does.
void UaUnion::setFieldValue(const DaField* field, const UaValue& value)
{
    const int index = field ? indexOfField(structureDefinition(), [&](const DaField* child) { return child == field; })
                            : -1;
    select(index, value);
}

bool UaUnion::operator==(const UaUnion& other) const
{
    if (d == other.d)
        return true;
    // Compares the resolved fields, not the raw numbers: two different numbers that both name no
    // field count as equal here.
    return structureDefinition() == other.structureDefinition() && selectedField() == other.selectedField()
        && data()->value == other.data()->value;
}

// With no field selected there is no value to check, so the result is an empty string.
QString UaUnion::writeProblem() const
{
    const DaField* field = selectedField();
    return field ? fieldValueWriteProblem(field, data()->value) : QString();
}

void UaUnion::encode(AbstractEncoder* encoder)
{
    if (!encoder || !dataTypeNode() || refusesWrite("union"))
        return;
    StructureWriteScope scope;
    // A number that names no field of the current definition would make the
    // reader stop or read another field: such a union selects nothing.
    const DaField* field = selectedField();
    encoder->pushNamespace(encodedXsdNamespaceUri(dataTypeId().namespaceIndex()));
    encoder->encodeInt32(QStringLiteral("SwitchField"), field ? data()->switchField : 0);
    if (field)
        encodeFieldValue(field, data()->value, encoder);
    encoder->popNamespace();
}

void UaUnion::decode(AbstractDecoder* decoder)
{
    // Both early returns come before the first pushNamespace(), so the decoder's namespaces stay
    // balanced.
    if (!decoder)
        return;
    const StructureReadScope scope;
    if (nestsTooDeep(scope, decoder))
        return;
    const DaStructure* definition = structureDefinition();
    const QString encoded = encodedXsdNamespaceUri(dataTypeId().namespaceIndex());
    QString space = encoded;
    decoder->pushNamespace(space);
    qint32 number = 0;
    bool read = decoder->decodeInt32(QStringLiteral("SwitchField"), number);
    const QString plain = typesSchemaNamespace(dataTypeId().namespaceIndex());
    // Retried only if the two spellings differ, as the same namespace would fail again. The first
    // one is popped before the second is pushed, so the single popNamespace() at the end fits
    // either path.
    if (!read && decoder->encodingType() == 2 && plain != encoded) {
        // Older files put union fields in the namespace as it is written.
        decoder->popNamespace();
        space = plain;
        decoder->pushNamespace(space);
        read = decoder->decodeInt32(QStringLiteral("SwitchField"), number);
    }

    UaUnionPrivate* record = detached();
    record->decodeProblem.clear();
    if (!read) {
        // Sends a failed read through the branch for 0 below, which clears selection and value
        // while the problem text remains.
        number = 0;
        record->decodeProblem = QStringLiteral("its SwitchField cannot be read");
    }
    const int count = definition ? definition->childCount() : 0;
    // Without a definition count is 0, so any number but 0 is invalid. An invalid number leaves
    // the previous selection and value in place and records the problem.
    if (number < 0 || number > count) {
        const QString name = definition ? definition->name().name() : QString();
        const QString line = QStringLiteral("Invalid SwitchField %1 in union %2").arg(number).arg(name);
        tracePrintLine(line, 1);
        record->decodeProblem = line;
    } else if (number == 0) {
        // Nothing selected in the source: nothing selected here.
        record->switchField = 0;
        record->value = UaValue();
    } else {
        bool ok = true;
        const UaValue value = decodeFieldValue(definition->child(number - 1), decoder, &ok);
        // Fetched again, because the record may have become shared while the nested value was
        // decoded.
        record = detached();
        // The value is stored even if ok is false; decodeProblem then tells that the field was not
        // read properly.
        record->value = value;
        record->switchField = number;
        if (!ok)
            record->decodeProblem =
                QStringLiteral("its field %1 cannot be read").arg(definition->child(number - 1)->name());
    }
    decoder->popNamespace();
}

UaUnion UaUnion::fromStructure(const RoDidiStructure& body)
{
    // The cast yields null for a body of another kind, which gives an empty union. Otherwise the
    // result refers to the body's own record without copying it, and later setters detach.
    auto* record = dynamic_cast<const UaUnionPrivate*>(body.record());
    return record ? UaUnion(const_cast<UaUnionPrivate*>(record)) : UaUnion();
}

// The extension object's body accessors for unions.
UaUnion UaExtensionObject::toUnion() const
{
    // A body that is still encoded is not decoded here; it gives an empty union.
    return encoding() == DecodedEncoding ? UaUnion::fromStructure(body()) : UaUnion();
}

void UaExtensionObject::setUnion(const UaUnion& value)
{
    setStructureBody(value, value.dataTypeId());
}
