// The field properties of field lists and the value properties of nodes held
// by SETVALUE.

#include "templates/engine/templateprocessor.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/typedictionary.h"
#include "core/model/uareference.h"
#include "core/model/uadatatype.h"
#include "core/values/dafield.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaqualifiedname.h"
#include "templates/engine/nodeproperties.h"
#include "templates/engine/textescapes.h"

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Null for a null id, an unregistered node and a node of another class; the class test is what
// makes the downcast valid, so callers need only test the pointer.
UaDataType* dataTypeNode(const UaNodeId& id)
{
    RoDidiNode* node = id.isNull() ? nullptr : findNode(id);
    return node && node->nodeClass() == RoDidiNode::DataType ? static_cast<UaDataType*>(node) : nullptr;
}

// Type name of the length rows that fieldProperty inserts before array fields; empty while the
// registry holds no Int32 node.
QString int32Name()
{
    RoDidiNode* node = findNode(UaNodeId(StandardNodeIds::Int32, 0));
    return node ? node->browseName().name() : QString();
}

// The NodeId of the DataType's "Default XML" encoding.
QString xmlEncodingId(const UaNodeId& dataType)
{
    // The node may be unregistered, and then there is no encoding to look for. The first match
    // ends the search.
    RoDidiNode* node = findNode(dataType);
    if (!node)
        return QString();
    const UaNodeId hasEncoding(StandardNodeIds::HasEncoding, 0);
    for (const QPointer<UaReference>& reference : node->forwardReferences()) {
        // The list holds QPointers, which turn null when their reference is deleted. Comparing the
        // source id keeps only references that start at this DataType.
        if (!reference || reference->referenceTypeId() != hasEncoding || reference->sourceId() != node->nodeId())
            continue;
        RoDidiNode* encoding = reference->target().data();
        if (encoding && encoding->browseName() == UaQualifiedName(QStringLiteral("Default XML"), 0))
            return encoding->nodeId().toShortString();
    }
    return QString();
}

// Bytes as octal or hexadecimal escapes, a C string literal continued on a
// new line after every 32 bytes.
QString byteEscapes(const QByteArray& bytes, bool hex)
{
    QString result;
    // The text has no outer quotes, only those of the line breaks: 33 bytes give 32 escapes, a
    // closing quote, a new line, an opening quote and the last escape. The test for i > 0 keeps a
    // break from standing before the first byte.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 32 == 0)
            result += QStringLiteral("\"\n        \"");
        // Where char is signed, a byte from 0x80 up would be negative without this cast and would
        // print as a long sign-extended number.
        const auto value = static_cast<unsigned char>(bytes.at(i));
        // Both forms are padded to a fixed width: byte 10 becomes \x0a or \012, and byte 0 becomes
        // \x00 or \000.
        if (hex)
            result += QStringLiteral("\\x") + QString::number(value, 16).rightJustified(2, QLatin1Char('0'));
        else
            result += QLatin1Char('\\') + QString::number(value, 8).rightJustified(3, QLatin1Char('0'));
    }
    return result;
}

// Gives the bare identifier without its namespace. Opaque bytes are read as Latin-1, one character
// for each byte, so they are neither encoded nor escaped here.
QString nodeIdIdentifier(const UaNodeId& id)
{
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        return QString::number(id.numericIdentifier());
    case UaNodeId::String:
        return id.stringIdentifier();
    case UaNodeId::Guid:
        return id.guidIdentifier().toString();
    default:
        return QString::fromLatin1(id.opaqueIdentifier());
    }
}

// Answers by a chain of name tests in which the order matters: the two prefix groups for DataType
// and Value.NodeId end with their own empty answer, and the general "Value." test comes after the
// fixed names. Asking for a part that the value's kind does not have gives empty text, for
// instance the ByteString length of a LocalizedText. The node must not be null.
QString valuePropertyText(RoDidiNode* node, const QString& property)
{
    const UaValue value = node->value();
    const UaNodeId dataType = node->dataType();
    if (property.startsWith(QLatin1String("DataType"))) {
        if (property == QLatin1String("DataType") || property == QLatin1String("DataTypeId"))
            return dataType.toShortString();
        if (property == QLatin1String("DataTypeIdIdentifier"))
            return QString::number(dataType.numericIdentifier());
        if (property == QLatin1String("DataTypeIdNsIdx") || property == QLatin1String("DataTypeIdNamespaceIndex"))
            return QString::number(dataType.namespaceIndex());
        if (property == QLatin1String("DataTypeNamespacePrefix"))
            return modelVariable(dataType.namespaceIndex(), QStringLiteral("NamespacePrefix"));
        // The name is the only property of this group that needs the type's node; the others are
        // read from the id and work for an unregistered type too.
        if (property == QLatin1String("DataTypeName")) {
            RoDidiNode* type = findNode(dataType);
            return type ? type->symbolicName() : QString();
        }
        return QString();
    }
    const int kind = value.valueType();
    // A null value gives empty text without asking for its display string.
    if (property == QLatin1String("Value"))
        return kind == UaValue::Null ? QString() : value.toDisplayString();
    if (property == QLatin1String("Value.ByteString.Data"))
        return kind == UaValue::ByteString ? byteEscapes(value.toByteString(), false) : QString();
    if (property == QLatin1String("Value.ByteString.DataHex"))
        return kind == UaValue::ByteString ? byteEscapes(value.toByteString(), true) : QString();
    if (property == QLatin1String("Value.ByteString.Length"))
        return kind == UaValue::ByteString ? QString::number(value.toByteString().size()) : QString();
    if (property == QLatin1String("Value.LocalizedText.Text"))
        return kind == UaValue::LocalizedText ? value.toLocalizedText().text() : QString();
    if (property == QLatin1String("Value.LocalizedText.Locale"))
        return kind == UaValue::LocalizedText ? value.toLocalizedText().locale() : QString();
    if (property == QLatin1String("Value.QualifiedName.Name"))
        return kind == UaValue::QualifiedName ? value.toQualifiedName().name() : QString();
    if (property == QLatin1String("Value.QualifiedName.NsIdx"))
        return kind == UaValue::QualifiedName ? QString::number(value.toQualifiedName().namespaceIndex()) : QString();
    if (property.startsWith(QLatin1String("Value.NodeId"))) {
        if (kind != UaValue::NodeId)
            return QString();
        const UaNodeId id = value.toNodeId();
        if (property == QLatin1String("Value.NodeId.IdentifierType"))
            return identifierTypeName(id);
        if (property == QLatin1String("Value.NodeId.Identifier"))
            return nodeIdIdentifier(id);
        if (property == QLatin1String("Value.NodeId.NsIdx"))
            return QString::number(id.namespaceIndex());
        return QString();
    }
    if (property == QLatin1String("ValueRank"))
        return QString::number(node->valueRank());
    if (property == QLatin1String("IsNull"))
        return boolText(value.isNull());
    if (property == QLatin1String("NodeId"))
        return node->nodeId().toShortString();
    // Tells about the node's DataType, not about the value held, so a null value can still answer
    // true. An unresolved type answers false.
    if (property == QLatin1String("IsStructure")) {
        UaDataType* type = dataTypeNode(dataType);
        return boolText(type && type->isStructure());
    }
    if (property == QLatin1String("IsEnum")) {
        UaDataType* type = dataTypeNode(dataType);
        return boolText(type && type->isEnumeration());
    }
    // What follows "Value." names a field of a single extension object: "Value.Speed" asks the
    // object for "Speed". The cut of 6 is the length of the prefix. Arrays of extension objects
    // give empty text, as no element is chosen.
    if (property.startsWith(QLatin1String("Value."))) {
        if (kind == UaValue::ExtensionObject && value.arrayType() == UaValue::Scalar)
            return value.toExtensionObject().property(property.mid(6));
        return QString();
    }
    return QString();
}

} // namespace

QString TemplateProcessor::valueProperty(RoDidiNode* node, const QString& name) const
{
    // Only the part up to the first dot is dropped, because property names contain dots
    // themselves: "v.Value.NodeId.NsIdx" asks for "Value.NodeId.NsIdx". A name without a dot is
    // taken whole.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString property = dot < 0 ? name : name.mid(dot + 1);
    return escapeNonAsciiOctal(valuePropertyText(node, property));
}

// The name has exactly three parts, of which the second is a row index and the third the property;
// the first is not looked at. Rows are not fields: an array field takes two, first a made-up
// length entry named "NoOf" plus its name, then the field itself. With a scalar A, an array B and
// a scalar C, the rows 0 to 3 are A, NoOfB, B and C. A row past the end gives empty text.
QString TemplateProcessor::fieldProperty(const QList<DefinitionEntry>& fields, const QString& name) const
{
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return QString();
    // An index that is not a number reads row 0, while a negative one addresses nothing.
    bool ok = false;
    int wanted = parts.at(1).toInt(&ok, 10);
    if (!ok)
        wanted = 0;
    if (wanted < 0)
        return QString();

    // Here row is the first row of field i. For row 2 of A, B (array), C: A covers row 0, so row
    // becomes 1; B covers rows 1 and 2, so the search stops there, and as 2 is not its first row,
    // B itself answers.
    int row = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const DaField* field = fields.at(i).field();
        // An array without a DataType gets no length row, and an entry without a field still takes
        // one row, so the indexes after it stay in step. Code that counts the rows of a field list
        // has to use the same rule.
        const bool twoRows = field && field->valueRank() > 0 && !field->dataTypeId().isNull();
        const int rows = twoRows ? 2 : 1;
        if (wanted >= row + rows) {
            row += rows;
            continue;
        }
        if (!field)
            return QString();
        const bool lengthEntry = twoRows && wanted == row;
        const bool last = i == fields.size() - 1;
        const QString& property = parts.at(2);
        const UaNodeId dataType = field->dataTypeId();
        if (property == QLatin1String("Name") || property == QLatin1String("SymbolicName"))
            return lengthEntry ? QStringLiteral("NoOf%1").arg(field->symbolicName()) : field->symbolicName();
        if (property == QLatin1String("DisplayName"))
            return lengthEntry ? QStringLiteral("NoOf%1").arg(field->name()) : field->name();
        if (property == QLatin1String("ArrayLengthField"))
            return lengthEntry ? QString() : QStringLiteral("NoOf%1").arg(field->name());
        if (property == QLatin1String("IsArrayLengthField"))
            return boolText(lengthEntry);
        // The length entry is an Int32, whose id is 6 in namespace 0. The id, namespace, name and
        // built-in type answers for that row have to agree on this.
        if (property == QLatin1String("DataTypeId"))
            return lengthEntry ? QStringLiteral("6") : dataType.toShortString();
        if (property == QLatin1String("DataTypeIdIdentifier"))
            return lengthEntry ? QStringLiteral("6") : QString::number(dataType.numericIdentifier());
        if (property == QLatin1String("DataTypeIdNsIdx") || property == QLatin1String("TypeNsIdx"))
            return lengthEntry ? QStringLiteral("0") : QString::number(dataType.namespaceIndex());
        if (property == QLatin1String("DataTypeIdXml"))
            return lengthEntry ? QString() : xmlEncodingId(dataType);
        // TypeName gives the type's browse name, DataTypeName below its symbolic name; the two can
        // differ. Either is empty when the type is not registered.
        if (property == QLatin1String("TypeName")) {
            if (lengthEntry)
                return int32Name();
            RoDidiNode* type = findNode(dataType);
            return type ? type->browseName().name() : QString();
        }
        if (property == QLatin1String("DataTypeName")) {
            if (lengthEntry)
                return int32Name();
            RoDidiNode* type = findNode(dataType);
            return type ? type->symbolicName() : QString();
        }
        if (property == QLatin1String("BuiltInType")) {
            if (lengthEntry)
                return QStringLiteral("6");
            // An unregistered type is passed on as null, which builtInTypeId answers with 0; 0
            // stands for no built-in type and becomes empty text.
            const int id = builtInTypeId(findNode(dataType));
            return id == 0 ? QString() : QString::number(id);
        }
        if (property == QLatin1String("IsArray"))
            return boolText(!lengthEntry && field->valueRank() > 0);
        if (property == QLatin1String("ValueRank"))
            return QString::number(field->valueRank());
        // Leaving the type null for the length entry makes the enumeration, structure and option
        // set answers false without a test in each of them.
        UaDataType* type = lengthEntry ? nullptr : dataTypeNode(dataType);
        if (property == QLatin1String("IsEnum"))
            return boolText(type && type->isEnumeration());
        if (property == QLatin1String("IsStructure"))
            return boolText(type && type->isStructure());
        if (property == QLatin1String("IsOptionSet"))
            return boolText(type && type->isOptionSet());
        // True only when the direct supertype is the OptionSet node of namespace 0. An option set
        // derived from another one, or from an integer type, answers false.
        if (property == QLatin1String("IsOptionSetOptionSet")) {
            RoDidiNode* supertype = type && type->isOptionSet() ? type->supertype() : nullptr;
            return boolText(supertype && supertype->nodeId() == UaNodeId(StandardNodeIds::OptionSet, 0));
        }
        // The same description is escaped in two ways, depending on where the template puts it:
        // for a C string literal here, for the inside of a comment in the next property.
        if (property == QLatin1String("Description"))
            return lengthEntry ? QString() : escapeForCString(field->description().text());
        if (property == QLatin1String("DescriptionComment"))
            return lengthEntry ? QString() : escapeCommentEnd(field->description().text());
        if (property == QLatin1String("IsEol"))
            return boolText(last);
        if (property == QLatin1String("IsOptional"))
            return boolText(field->isOptional());
        if (property == QLatin1String("MaxStringLength"))
            return QString::number(field->maxStringLength());
        return QString();
    }
    return QString();
}
