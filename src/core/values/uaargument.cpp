/*
 * Implements the value handle for a method argument and the counted record behind it. Handles
 * share a record until a setter runs: the setters call detach(), which copies a shared record, and
 * then write through data(). The record also answers property names as text, partly from its own
 * fields and partly by asking the registered node access about the DataType. Encoding reads the
 * record in place, while decoding fills a new record and adopts it at the end. The documentation
 * printer is one function for the whole program, so it has to be registered before documentation
 * is asked for.
 */
#include "core/values/uaargument.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/datatypenodeaccess.h"
#include "core/values/standardnodeids.h"
#include "core/values/symbolicnamevalidator.h"

#include <QStringList>

namespace {

// Holds the one registered printer. A function-local static is constructed on first use, so
// registration during another file's static initialisation finds it ready.
ArgumentDocumentationPrint& documentationPrint()
{
    static ArgumentDocumentationPrint print;
    return print;
}

QString boolText(bool value)
{
    // Lower-case words, so that "false" stays distinct from the empty string that
    // dataTypeProperty() returns when it has no answer.
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Made fit for a quoted string in generated code.
QString quotedText(QString text)
{
    // The pair \r\n has to be replaced before the single characters: a text with one Windows line
    // break then gets one escaped \n, whereas the two later replacements alone would give it two.
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    return text;
}

} // namespace

// Replaces any earlier printer. An empty function turns the printing off, as
// printedDocumentation() tests for one.
void setArgumentDocumentationPrint(ArgumentDocumentationPrint print)
{
    documentationPrint() = std::move(print);
}

UaArgumentPrivate::UaArgumentPrivate() = default;

UaArgumentPrivate::UaArgumentPrivate(const UaArgumentPrivate& other)
    : RoDidiStructurePrivate(other),
      name(other.name),
      description(other.description),
      dataTypeId(other.dataTypeId),
      valueRank(other.valueRank),
      arrayDimensions(other.arrayDimensions)
{
    // The pointer members are not in the initialiser list and start as null, so setDocumentation()
    // has nothing to delete here. Sharing the pointer instead would make both destructors delete
    // the same object. Documentation without a copier is not carried over.
    if (other.documentation && other.documentationCopier)
        setDocumentation(other.documentationCopier(other.documentation), other.documentationDeleter,
                         other.documentationCopier);
}

UaArgumentPrivate::~UaArgumentPrivate()
{
    // Passing null deletes the documentation through its stored deleter.
    setDocumentation(nullptr, nullptr, nullptr);
}

void UaArgumentPrivate::setDocumentation(NodeDocumentation* doc, DocumentationDeleter deleter,
                                         DocumentationCopier copier)
{
    // The old object has to go before the fields are overwritten, while its own deleter is still
    // stored here. Setting the pointer that is already held deletes nothing and just renews the
    // two functions.
    if (documentation && documentation != doc && documentationDeleter)
        documentationDeleter(documentation);
    documentation = doc;
    documentationDeleter = doc ? deleter : nullptr;
    documentationCopier = doc ? copier : nullptr;
}

UaNodeId UaArgumentPrivate::xmlEncodingId() const
{
    return UaNodeId(StandardNodeIds::Argument_Encoding_DefaultXml, 0);
}

QString UaArgumentPrivate::dataTypeProperty(const QString& key) const
{
    // These first keys are answered from the NodeId alone, so they work even when the DataType
    // node cannot be found.
    if (key == QLatin1String("dataTypeId"))
        return dataTypeId.toShortString();
    if (key == QLatin1String("dataTypeIdIdentifier"))
        return dataTypeId.identifierToString();
    if (key == QLatin1String("dataTypeIdNamespaceIndex") || key == QLatin1String("dataTypeIdNsIdx"))
        return QString::number(dataTypeId.namespaceIndex());

    static const QStringList nodeNames = {
        QStringLiteral("dataTypeName"),         QStringLiteral("dataTypeSymbolicName"),
        QStringLiteral("dataTypeIsEnum"),       QStringLiteral("dataTypeIsStructure"),
        QStringLiteral("dataTypeIsOptionSet"),  QStringLiteral("dataTypeIsOptionSetOptionSet"),
        QStringLiteral("dataTypeIsAbstract"),   QStringLiteral("dataTypeIdAbstract")};
    // Unknown keys leave before the node lookup. The list also guards the last return of this
    // method: a name listed without a branch of its own would be answered as if it were
    // dataTypeIsOptionSetOptionSet.
    if (!nodeNames.contains(key))
        return QString();
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    if (!access)
        return QString();
    const DataTypeNodeInfo node = access->nodeInfo(dataTypeId);
    if (!node.found)
        return QString();

    if (key == QLatin1String("dataTypeName"))
        return node.displayName;
    if (key == QLatin1String("dataTypeSymbolicName"))
        return node.symbolicName;
    if (key == QLatin1String("dataTypeIsAbstract") || key == QLatin1String("dataTypeIdAbstract"))
        return boolText(node.isAbstract);
    // The remaining ones need a supertype.
    if (!node.hasSupertype)
        return QString();
    // Tests the one supertype that the lookup returned, so a type whose supertype is itself
    // derived from Enumeration gives "false".
    if (key == QLatin1String("dataTypeIsEnum"))
        return boolText(node.supertypeId == UaNodeId(StandardNodeIds::Enumeration, 0));
    if (key == QLatin1String("dataTypeIsStructure"))
        return boolText(node.isDataType && node.isStructure);
    if (key == QLatin1String("dataTypeIsOptionSet"))
        return boolText(node.isDataType && node.isOptionSet);
    // Just dataTypeIsOptionSetOptionSet is left here. It asks whether the supertype is the
    // standard OptionSet type itself, not the node's isOptionSet flag.
    return boolText(node.supertypeId == UaNodeId(StandardNodeIds::OptionSet, 0));
}

QString UaArgumentPrivate::printedDocumentation() const
{
    if (!documentation || !documentationPrint())
        return QString();
    QString text = documentationPrint()(documentation);
    text.replace(QStringLiteral("*/"), QStringLiteral("* /"));
    if (text.startsWith(QLatin1String("        ///"))) {
        // The .NET printer frames the text as an XML comment; templates put
        // the frame themselves.
        static const QStringList frame = {
            QStringLiteral("        ///"),           QStringLiteral("        /// <remarks>"),
            QStringLiteral("        /// </remarks>"), QStringLiteral("        /// <summary>"),
            QStringLiteral("        /// </summary>")};
        QStringList kept;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // Whole lines are compared, indentation included, so just the bare frame goes: of the
            // lines "/// <summary>", "/// Speed" and "/// </summary>", indented by eight spaces,
            // the middle one stays and keeps its "///".
            if (!frame.contains(line))
                kept.append(line);
        }
        text = kept.join(QLatin1Char('\n'));
    }
    return text;
}

QString UaArgumentPrivate::property(const QString& key) const
{
    // The prefix tests are case-sensitive, so "dataTypeIdIdentifier" and "DataTypeIdentifier" take
    // different paths. Both branches return in every case; a new key with either prefix has to be
    // handled inside them, as the tests below never see it.
    if (key.startsWith(QLatin1String("dataType")))
        return dataTypeProperty(key);
    if (key.startsWith(QLatin1String("DataType"))) {
        if (key == QLatin1String("DataTypeNsIdx"))
            return QString::number(dataTypeId.namespaceIndex());
        if (key == QLatin1String("DataTypeIdentifier"))
            return QString::number(dataTypeId.numericIdentifier());
        return QString();
    }
    if (key == QLatin1String("description") || key == QLatin1String("Description"))
        return quotedText(description.text());
    // Meant for a block comment: quotes and line breaks stay as they are, unlike under
    // "description".
    if (key == QLatin1String("descriptionComment") || key == QLatin1String("DescriptionComment"))
        return QString(description.text()).replace(QStringLiteral("*/"), QStringLiteral("* /"));
    if (key == QLatin1String("descriptionLocal") || key == QLatin1String("DescriptionLocal"))
        return description.locale();
    if (key == QLatin1String("name") || key == QLatin1String("Name"))
        return name;
    if (key == QLatin1String("codeName") || key == QLatin1String("symbolicName")
        || key == QLatin1String("SymbolicName")) {
        // A name that passes the check is returned unchanged; makeValid() runs just for the
        // others.
        const SymbolicNameValidator& validator = SymbolicNameValidator::instance();
        return validator.check(name) == SymbolicNameValidator::Valid ? name : validator.makeValid(name);
    }
    if (key == QLatin1String("valueRank") || key == QLatin1String("ValueRank"))
        return QString::number(valueRank);
    if (key == QLatin1String("documentation") || key == QLatin1String("Documentation"))
        return printedDocumentation();
    return QString();
}

// Default-constructed arguments share one empty record instead of allocating one each.
UaArgument::UaArgument()
    : RoDidiStructure(sharedEmptyStructureRecord<UaArgumentPrivate>())
{
}

// The new record belongs to this handle alone, so its fields are written without detach(). It
// starts without documentation.
UaArgument::UaArgument(const QString& name, const UaLocalizedText& description,
                       const UaNodeId& dataTypeId, qint32 valueRank,
                       const QList<quint32>& arrayDimensions)
    : RoDidiStructure(new UaArgumentPrivate)
{
    UaArgumentPrivate* record = data();
    record->name = name;
    record->description = description;
    record->dataTypeId = dataTypeId;
    record->valueRank = valueRank;
    record->arrayDimensions = arrayDimensions;
}

UaArgument::UaArgument(UaArgumentPrivate* record)
    : RoDidiStructure(record)
{
}

UaArgument::UaArgument(const UaArgument& other)
    : IEncodeable(other), RoDidiStructure(other)
{
}

UaArgument& UaArgument::operator=(const UaArgument& other)
{
    RoDidiStructure::operator=(other);
    return *this;
}

UaArgument::~UaArgument() = default;

// Has to run before any write through data(). That accessor is const yet returns a writable
// pointer, so the compiler does not catch a forgotten call, and the change would show in the other
// handles. A record pointer fetched earlier may be stale afterwards.
void UaArgument::detach()
{
    if (isShared())
        adopt(new UaArgumentPrivate(*data()));
}

QString UaArgument::name() const { return data()->name; }
UaLocalizedText UaArgument::description() const { return data()->description; }
UaNodeId UaArgument::dataTypeId() const { return data()->dataTypeId; }
qint32 UaArgument::valueRank() const { return data()->valueRank; }
QList<quint32> UaArgument::arrayDimensions() const { return data()->arrayDimensions; }
int UaArgument::arrayDimensionsCount() const { return int(data()->arrayDimensions.size()); }
// The pointer is good as long as the record holds this documentation. After a detach the handle
// returns its own copy, at another address.
NodeDocumentation* UaArgument::documentation() const { return data()->documentation; }

void UaArgument::setName(const QString& name)
{
    detach();
    data()->name = name;
}

void UaArgument::setDescription(const UaLocalizedText& description)
{
    detach();
    data()->description = description;
}

void UaArgument::setDataTypeId(const UaNodeId& dataTypeId)
{
    detach();
    data()->dataTypeId = dataTypeId;
}

void UaArgument::setValueRank(qint32 valueRank)
{
    detach();
    data()->valueRank = valueRank;
}

void UaArgument::setArrayDimensions(const QList<quint32>& dimensions)
{
    detach();
    data()->arrayDimensions = dimensions;
}

void UaArgument::setArrayDimensions(int count, const quint32* dimensions)
{
    QList<quint32> list;
    // The condition covers a null pointer and a count of zero or less; both give an empty list.
    // Count 2 with the values 3 and 4 gives [3, 4].
    for (int i = 0; dimensions && i < count; ++i)
        list.append(dimensions[i]);
    setArrayDimensions(list);
}

void UaArgument::setDocumentationWith(NodeDocumentation* documentation,
                                      UaArgumentPrivate::DocumentationDeleter deleter,
                                      UaArgumentPrivate::DocumentationCopier copier)
{
    // Detaching a shared record copies its old documentation as well. setDocumentation() then
    // deletes that copy, and the other handles keep theirs.
    detach();
    data()->setDocumentation(documentation, deleter, copier);
}

bool UaArgument::operator==(const UaArgument& other) const
{
    if (d == other.d)
        return true;
    const UaArgumentPrivate* a = data();
    const UaArgumentPrivate* b = other.data();
    return a->name == b->name && a->description == b->description && a->dataTypeId == b->dataTypeId
        && a->valueRank == b->valueRank && a->arrayDimensions == b->arrayDimensions;
}

void UaArgument::encode(AbstractEncoder* encoder)
{
    UaArgumentPrivate* record = data();
    // encodeEncodeable() gets a non-const pointer, so it is handed a local copy and cannot change
    // a record that other handles may share.
    UaLocalizedText description = record->description;
    encoder->encodeString(QStringLiteral("Name"), record->name);
    encoder->encodeEncodeable(QStringLiteral("Description"), &description);
    encoder->encodeNodeId(QStringLiteral("DataTypeId"), record->dataTypeId);
    encoder->encodeInt32(QStringLiteral("ValueRank"), record->valueRank);
    encoder->encodeUInt32Array(QStringLiteral("ArrayDimensions"), record->arrayDimensions);
}

void UaArgument::decode(AbstractDecoder* decoder)
{
    // Reading into a fresh record needs no detach(): other handles on the old record keep their
    // values.
    auto* record = new UaArgumentPrivate;
    record->ref(); // held while reading, so nothing may free it early
    decoder->decodeString(QStringLiteral("Name"), record->name);
    decoder->decodeEncodeable(QStringLiteral("Description"), &record->description);
    decoder->decodeNodeId(QStringLiteral("DataTypeId"), record->dataTypeId);
    // An id such as ns=65535;i=3 is replaced, while ns=2;i=3 stays as read. The test has to follow
    // decodeNodeId(), which fills the field.
    if (record->dataTypeId.namespaceIndex() == 0xFFFF)
        record->dataTypeId = UaNodeId(StandardNodeIds::BaseDataType, 0);
    decoder->decodeInt32(QStringLiteral("ValueRank"), record->valueRank);
    decoder->decodeUInt32Array(QStringLiteral("ArrayDimensions"), record->arrayDimensions);
    // The handle takes the record before the reading reference is dropped; in the other order the
    // record would have no holder in between.
    adopt(record);
    record->deref();
}
