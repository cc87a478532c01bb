/*
 * Turns the address space into lines of text and reports where two such snapshots differ. Both
 * snapshot functions run addNamespace, which lets Renderer write the nodes and the model state,
 * and then finish, which sorts the references; compareSnapshots works on the resulting lines
 * alone. Nodes and references name their namespaces by URI and not by index, so a different order
 * of the namespace table does not show in them. The losses leave out or level certain details, so
 * both snapshots of a comparison need the same ones. The data is read from process-wide registries
 * at the moment of the call.
 */
#include "addressspacecomparison.h"

#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/uavariable.h"
#include "core/model/usermanagerment.h"
#include "core/values/daabstractencoding.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "documentation/nodedocumentation.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

// Writes values as text that is equal for equal contents and keeps different contents apart as far
// as the losses allow. The methods that depend on the losses are const members; the static ones
// give the same text whatever the losses are.
class Renderer
{
public:
    explicit Renderer(SnapshotLosses losses) : m_losses(losses) {}

    // The quotes keep an empty or odd text apart from the bare words used for missing things: a
    // documentation that reads none is written "none" with quotes, an absent one without. Under
    // TextCutAtZero the text ends at its first zero character, so "ab", zero, "cd" is written as
    // "ab" and equals a text that was cut there.
    QString text(const QString& value) const
    {
        if (m_losses.testFlag(SnapshotLoss::TextCutAtZero)) {
            const qsizetype zero = value.indexOf(QChar(0));
            if (zero >= 0)
                return QLatin1Char('"') + value.left(zero) + QLatin1Char('"');
        }
        return QLatin1Char('"') + value + QLatin1Char('"');
    }

    static QString uriOf(quint16 ns)
    {
        // An index beyond the table has no URI to ask for. It is written as its number, such as
        // <ns7>, so that the entry still shows up in the snapshot.
        if (int(ns) >= namespaceCount())
            return QStringLiteral("<ns%1>").arg(ns);
        return namespaceUri(ns);
    }

    static QString id(const UaNodeId& nodeId)
    {
        return QStringLiteral("{%1}%2").arg(uriOf(nodeId.namespaceIndex()), nodeId.identifierToString());
    }

    QString name(const UaQualifiedName& qualifiedName) const
    {
        // The two-argument form of arg() fills both places in one pass, so a "%2" inside the URI
        // or the name stays as it is. Two chained calls would take it for a place to fill.
        return QStringLiteral("{%1}%2").arg(uriOf(qualifiedName.namespaceIndex()), text(qualifiedName.name()));
    }

    // Text first, then locale, both quoted: "Motor"@"en". An entry without a locale therefore
    // differs from the same text with one.
    QString localized(const UaLocalizedText& localizedText) const
    {
        return QStringLiteral("%1@%2").arg(text(localizedText.text()), text(localizedText.locale()));
    }

    static QString xml(const QDomNode& node)
    {
        QString result;
        QTextStream stream(&result);
        // An indent of -1 adds no white space or line breaks, so the fragment fits into one line
        // of the snapshot and layout does not count as a difference.
        node.save(stream, -1);
        return result;
    }

    QString xmlFragment(const QDomNode& node) const
    {
        // The second parse starts from the serialized text, so its result rests on what was
        // written out and not on how the node held its namespaces in memory. A fragment that does
        // not parse as a document is compared as first serialized.
        const QString serialized = xml(node);
        if (!m_losses.testFlag(SnapshotLoss::XmlElementNamespaces))
            return serialized;
        // Parsed again without namespace processing, as the reader does.
        QDomDocument document;
        if (!document.setContent(serialized, false))
            return serialized;
        return xml(document);
    }

    // Keeps the order of the values, so the same values in another order count as a difference. An
    // empty list reads [].
    template <typename T, typename F>
    static QString list(const QList<T>& values, F render)
    {
        QStringList parts;
        for (const T& value : values)
            parts.append(render(value));
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }

    // The result starts with the number of the kind, then "[]" for an array, then the content.
    // Kind and array mark are therefore compared even where the content is left out, and a number
    // 5 stored as Int16 differs from a 5 stored as Int32. Structures come back here through
    // extensionObject, which renders their fields with this method.
    QString value(const UaValue& v) const
    {
        const int kind = v.valueType();
        const bool array = v.arrayType() == UaValue::Array;
        QString content;
        auto number = [](auto x) { return QString::number(x); };
        // 17 significant digits tell any two doubles apart and 9 any two floats; 0.1 becomes
        // 0.10000000000000001 as a double. With the default of 6 digits, 0.1 and 0.1000001 would
        // both read 0.1 and the difference would be lost.
        auto dbl = [](double x) { return QString::number(x, 'g', 17); };
        auto flt = [](float x) { return QString::number(double(x), 'g', 9); };
        // Converted to UTC, so 12:00 at an offset of two hours and 10:00 UTC are the same moment
        // and the same text. An invalid time reads null.
        auto dateTime = [](const QDateTime& d) {
            return d.isValid() ? d.toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("null");
        };
        switch (kind) {
        case UaValue::Bool:
            content = array ? list(v.toBoolArray(), [](bool b) { return QString::number(b); })
                            : QString::number(v.toBool());
            break;
        case UaValue::ByteString:
            content = array ? list(v.toByteStringArray(), [](const QByteArray& b) { return QString::fromLatin1(b.toHex()); })
                            : QString::fromLatin1(v.toByteString().toHex());
            break;
        case UaValue::DateTime:
            content = array ? list(v.toDateTimeArray(), dateTime) : dateTime(v.toDateTime());
            break;
        case UaValue::Double:
            content = array ? list(v.toDoubleArray(), dbl) : dbl(v.toDouble());
            break;
        case UaValue::Float:
            content = array ? list(v.toFloatArray(), flt) : flt(v.toFloat());
            break;
        case UaValue::Int8:
            content = array ? list(v.toInt8Array(), number) : number(v.toInt8());
            break;
        case UaValue::Int16:
            content = array ? list(v.toInt16Array(), number) : number(v.toInt16());
            break;
        case UaValue::Int32:
        // An enumeration is read through the Int32 accessors. The kind in front of the content
        // still tells the two apart.
        case UaValue::Enumeration:
            content = array ? list(v.toInt32Array(), number) : number(v.toInt32());
            break;
        case UaValue::Int64:
            content = array ? list(v.toInt64Array(), number) : number(v.toInt64());
            break;
        case UaValue::Byte:
            content = array ? list(v.toByteArray(), number) : number(v.toByte());
            break;
        case UaValue::UInt16:
            content = array ? list(v.toUInt16Array(), number) : number(v.toUInt16());
            break;
        case UaValue::UInt32:
            content = array ? list(v.toUInt32Array(), number) : number(v.toUInt32());
            break;
        case UaValue::UInt64:
            content = array ? list(v.toUInt64Array(), number) : number(v.toUInt64());
            break;
        case UaValue::String:
            content = array ? list(v.toStringArray(), [this](const QString& s) { return text(s); }) : text(v.toString());
            break;
        // From here on most kinds are rendered as a list for a single value too, so one Guid also
        // stands in brackets. The "[]" behind the kind is then what tells a single value from an
        // array of one.
        case UaValue::Guid:
            content = list(v.guids(), [](const QUuid& g) { return g.toString(); });
            break;
        case UaValue::NodeId:
        case UaValue::ExpandedNodeId:
            content = list(v.nodeIds(), [](const UaNodeId& n) { return id(n); });
            break;
        case UaValue::LocalizedText:
            content = list(v.localizedTexts(), [this](const UaLocalizedText& t) { return localized(t); });
            break;
        case UaValue::QualifiedName:
            content = list(v.qualifiedNames(), [this](const UaQualifiedName& q) { return name(q); });
            break;
        case UaValue::ExtensionObject:
            content = list(v.extensionObjects(), [this](const UaExtensionObject& o) { return extensionObject(o); });
            break;
        case UaValue::StatusCode:
            // The fixed text is the same on both sides, so the codes drop out of the comparison
            // while kind and array mark stay in it.
            if (m_losses.testFlag(SnapshotLoss::StatusCodeCodes))
                content = QStringLiteral("codes not compared");
            else
                content = list(v.statusCodes(), [](const UaStatusCode& s) { return QString::number(s.code()); });
            break;
        // Kinds without a case of their own are compared by their display text.
        default:
            content = v.toDisplayString();
            break;
        }
        return QStringLiteral("%1%2 %3").arg(kind).arg(array ? QStringLiteral("[]") : QString(), content);
    }

    // Every field of the body, whatever its kind.
    QString extensionObject(const UaExtensionObject& object) const
    {
        auto dbl = [](double x) { return QString::number(x, 'g', 17); };
        auto hex = [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); };
        const int body = object.bodyType();
        // These three kinds of body share one text, so a structure held as decoded fields equals
        // the same structure held as undecoded bytes. The early return leaves out the type id and
        // the body's number as well, since the number would differ between the two.
        if (m_losses.testFlag(SnapshotLoss::UndecodedBodies)
            && (body == UaExtensionObject::GenericValueBody || body == UaExtensionObject::UnionBody
                || body == UaExtensionObject::BinaryBody))
            return QStringLiteral("{structure body not compared}");
        QString content;
        switch (body) {
        // The content stays empty; the type id and the body's number are still written at the end.
        case UaExtensionObject::NoBody:
            break;
        case UaExtensionObject::ArgumentBody: {
            const UaArgument argument = object.toArgument();
            content = QStringLiteral("%1 type=%2 rank=%3 dims=%4 %5 doc=%6")
                          .arg(text(argument.name()), id(argument.dataTypeId()))
                          .arg(argument.valueRank())
                          .arg(list(argument.arrayDimensions(), [](quint32 d) { return QString::number(d); }),
                               localized(argument.description()), argument.documentation() ? text(argument.documentation()->toText()) : QStringLiteral("none"));
            break;
        }
        // Low and high with the full digits of a double: 0 to 100 reads 0..100.
        case UaExtensionObject::RangeBody: {
            const UaRange range = object.toRange();
            content = dbl(range.low()) + QLatin1String("..") + dbl(range.high());
            break;
        }
        case UaExtensionObject::EUInformationBody: {
            const UaEUInformation information = object.toEUInformation();
            content = QStringLiteral("%1 unit=%2 %3 %4")
                          .arg(text(information.namespaceUri()))
                          .arg(information.unitId())
                          .arg(localized(information.displayName()), localized(information.description()));
            break;
        }
        case UaExtensionObject::EnumValueTypeBody: {
            const UaEnumValueType entry = object.toEnumValueType();
            content = QStringLiteral("%1 %2 %3")
                          .arg(entry.value())
                          .arg(localized(entry.displayName()), localized(entry.description()));
            break;
        }
        // A field can hold an extension object again, so this calls value(), which calls
        // extensionObject() for it, down to the innermost structure. The fields count in their
        // order.
        case UaExtensionObject::GenericValueBody: {
            const UaGenericValue generic = object.toGenericValue();
            content = QStringLiteral("%1 %2").arg(
                id(generic.dataTypeId()), list(generic.fieldValues(), [this](const UaValue& f) { return value(f); }));
            break;
        }
        // The switch field is written besides the value, so two unions with equal values but
        // different members chosen do not compare equal.
        case UaExtensionObject::UnionBody: {
            const UaUnion union_ = object.toUnion();
            content = QStringLiteral("%1 switch=%2 %3")
                          .arg(id(union_.dataTypeId()))
                          .arg(union_.switchField())
                          .arg(value(union_.value()));
            break;
        }
        case UaExtensionObject::BinaryBody:
            content = hex(object.binaryBody());
            break;
        case UaExtensionObject::XmlBody:
            content = xmlFragment(object.xmlBody());
            break;
        case UaExtensionObject::OptionSetBody: {
            const UaOptionSet optionSet = object.toOptionSet();
            content = QStringLiteral("%1 value=%2 valid=%3")
                          .arg(id(optionSet.dataTypeId()), hex(optionSet.value()), hex(optionSet.validBits()));
            break;
        }
        case UaExtensionObject::ByteStringBody:
            content = hex(object.byteStringBody());
            break;
        // A body without a case here shows only its type id and number. A new kind of body needs a
        // case above before its content takes part in the comparison.
        default:
            content = QStringLiteral("?");
            break;
        }
        return QStringLiteral("{%1 body %2: %3}").arg(id(object.typeId())).arg(body).arg(content);
    }

    // Entries are written by the name that `names` gives for the id, so the numbers behind users
    // and groups do not matter. The permission bits are in hexadecimal: 31 reads 1f. The caller
    // has to pass the registry that fits the entries, users or groups.
    static QString permissions(const QList<AssignedPermissions>& entries, UserManagerment* names)
    {
        QStringList parts;
        for (const AssignedPermissions& entry : entries)
            parts.append(QStringLiteral("%1:%2").arg(names->name(entry.id())).arg(entry.permissions(), 0, 16));
        return parts.join(QLatin1Char(','));
    }

    static QString accessInfo(const NodeAccessInfo& info)
    {
        // A node without access information is kept apart from one whose information has every
        // flag off and no entries, which would read "sign=0 encrypt=0" and so on.
        if (info.isNull())
            return QStringLiteral("null");
        return QStringLiteral("sign=%1 encrypt=%2 users=[%3] groups=[%4] others=%5")
            .arg(info.signingRequired())
            .arg(info.encryptionRequired())
            .arg(permissions(info.userPermissions(), UserManagerment::users()),
                 permissions(info.groupPermissions(), UserManagerment::groups()))
            .arg(info.otherPermissions().permissions(), 0, 16);
    }

    // Puts the whole definition into one line: its type, name and symbolic name, then one part per
    // child in the order of the children. One line is needed because the lines of a node are
    // compared by position, and a definition spread over several would shift what follows. A
    // field's sub-structure is rendered by the same method, until a field without one ends the
    // descent with sub=none.
    QString definition(const DaAbstractEncoding* encoding) const
    {
        if (!encoding)
            return QStringLiteral("none");
        QStringList parts{QString::number(encoding->definitionType()), name(encoding->name()),
                          text(encoding->symbolicName())};
        for (int i = 0; i < encoding->childCount(); ++i) {
            const DaAbstractChild* child = encoding->child(i);
            QString line = text(child->name()) + QLatin1Char(' ') + localized(child->description());
            // A child is either a field or an enumeration value for these casts; any other kind
            // contributes just its name and description.
            if (const auto* field = dynamic_cast<const DaField*>(child)) {
                line += QStringLiteral(" type=%1 rank=%2 optional=%3 dims=%4 max=%5 sub=%6")
                            .arg(id(field->dataTypeId()))
                            .arg(field->valueRank())
                            .arg(field->isOptional())
                            .arg(list(field->arrayDimensions(), [](quint32 d) { return QString::number(d); }))
                            .arg(field->maxStringLength())
                            .arg(definition(field->subStructure()));
            } else if (const auto* entry = dynamic_cast<const DaEnumValue*>(child)) {
                line += QStringLiteral(" value=%1").arg(entry->value());
            }
            parts.append(line);
        }
        return parts.join(QLatin1String("; "));
    }

    // The order of the lines is part of the result, since compareMaps sets line i of one snapshot
    // against line i of the other. Lines that depend on the node's type or on the losses therefore
    // come last, where leaving one out moves none of the common ones.
    QStringList node(const RoDidiNode* n) const
    {
        QStringList lines;
        // The attributes are asked of every node through the base class, whatever its node class,
        // so a value that does not belong to the class shows as well. AccessLevelEx writes whether
        // it is set before its value: 0/0 is an unset one, 1/0 one set to zero.
        lines << QStringLiteral("NodeClass=%1").arg(int(n->nodeClass()))
              << QStringLiteral("BrowseName=%1").arg(name(n->browseName()))
              << QStringLiteral("DisplayName=%1").arg(localized(n->displayName()))
              << QStringLiteral("Description=%1").arg(localized(n->description()))
              << QStringLiteral("SymbolicName=%1").arg(text(n->symbolicName()))
              << QStringLiteral("WriteMask=%1").arg(n->writeMask())
              << QStringLiteral("ValueRank=%1").arg(n->valueRank())
              << QStringLiteral("ArrayDimensions=%1")
                     .arg(list(n->arrayDimensions(), [](quint32 d) { return QString::number(d); }))
              << QStringLiteral("AccessLevel=%1").arg(n->accessLevel())
              << QStringLiteral("AccessLevelEx=%1/%2").arg(n->hasAccessLevelEx()).arg(n->accessLevelEx())
              << QStringLiteral("MinimumSamplingInterval=%1").arg(n->minimumSamplingInterval(), 0, 'g', 17)
              << QStringLiteral("Historizing=%1").arg(n->historizing())
              << QStringLiteral("ContainsNoLoops=%1").arg(n->containsNoLoops())
              << QStringLiteral("IsAbstract=%1").arg(n->isAbstract())
              << QStringLiteral("Executable=%1").arg(n->executable())
              << QStringLiteral("Symmetric=%1").arg(n->symmetric())
              << QStringLiteral("EventNotifier=%1").arg(n->eventNotifier())
              << QStringLiteral("DataType=%1").arg(id(n->dataType()))
              << QStringLiteral("InverseName=%1").arg(localized(n->inverseName()))
              << QStringLiteral("Value=%1").arg(value(n->value()))
              << QStringLiteral("Extensions=%1")
                     .arg(list(n->extensions(), [this](const QDomNode& x) { return xmlFragment(x); }))
              << QStringLiteral("Documentation=%1")
                     .arg(n->documentation() ? text(n->documentation()->toText()) : QStringLiteral("none"))
              << QStringLiteral("Categories=%1")
                     .arg(list(n->categories(), [this](const UaQualifiedName& q) { return name(q); }))
              << QStringLiteral("AccessInfo=%1").arg(accessInfo(n->nodeAccessInfo()));
        if (const auto* variable = dynamic_cast<const UaVariable*>(n)) {
            if (!m_losses.testFlag(SnapshotLoss::ValueHandling))
                lines << QStringLiteral("ValueHandling=%1").arg(variable->valueHandling());
        }
        if (const auto* dataType = dynamic_cast<const UaDataType*>(n))
            lines << QStringLiteral("Definition=%1").arg(definition(dataType->definition()));
        return lines;
    }

    static QString version(const VersionNumber& number) { return number.toString(); }

    // The state of a namespace that belongs to no single node. Without model information the list
    // ends after three lines, the third of them "ModelInformation=none". Compared with a namespace
    // that has the information, that line stands against the version of creation, and the lines
    // after it stand against nothing, so each filled one is reported.
    QStringList modelState(quint16 ns) const
    {
        QStringList lines;
        lines << QStringLiteral("Extensions=%1")
                     .arg(list(modelExtensions(ns), [this](const QDomNode& x) { return xmlFragment(x); }))
              << QStringLiteral("DefaultAccessInfo=%1").arg(accessInfo(defaultNodeAccessInfo(ns)));
        if (!hasModelInformation(ns)) {
            lines << QStringLiteral("ModelInformation=none");
            return lines;
        }
        const ModelInformation information = modelInformation(ns);
        lines << QStringLiteral("ModelerVersionOfCreation=%1").arg(version(information.modelerVersionOfCreation()));
        // Leaving this line out moves the following ones up by one, which is harmless only when
        // both snapshots leave it out.
        if (!m_losses.testFlag(SnapshotLoss::ModelerVersionCurrent))
            lines << QStringLiteral("ModelerVersionCurrent=%1").arg(version(information.modelerVersionCurrent()));
        lines << QStringLiteral("ModelerVersionXmlImport=%1").arg(version(information.modelerVersionXmlImport()))
              << QStringLiteral("CreationDate=%1").arg(information.creationDate().toUTC().toString(Qt::ISODateWithMs))
              << QStringLiteral("CreationMode=%1").arg(information.creationMode());
        return lines;
    }

private:
    SnapshotLosses m_losses;
};

// Adds the nodes of one namespace with their references, and the state of its model. The
// references are appended as they are met, so finish() has to run once after the last namespace
// and before the snapshot is compared.
void addNamespace(AddressSpaceSnapshot& snapshot, quint16 ns, const Renderer& renderer)
{
    // Duplicates go in finish(), with the sorting.
    QStringList& references = snapshot.references;
    QStringList& internals = snapshot.internalReferences;
    const NodeRegistry& registry = nodeRegistry();
    // The walk starts at numeric id 0 of the namespace and ends at the first key of another one.
    // It relies on the registry being ordered with the ids of a namespace next to each other;
    // otherwise it would stop too early.
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        const RoDidiNode* node = it.value().data();
        // A registered id whose node is gone gives no entry in the snapshot, though
        // snapshotWholeAddressSpace still counts it in the registry size.
        if (!node)
            continue;
        QStringList lines = renderer.node(node);
        // Normally the node's own id equals the key it is registered under, and no line is added.
        // The entry is kept under the registry's key, so a mismatch shows in the extra line and
        // does not move the node elsewhere in the map.
        if (node->nodeId() != it.key())
            lines.prepend(QStringLiteral("RegisteredUnder=%1").arg(Renderer::id(it.key())));
        snapshot.nodes.insert(Renderer::id(it.key()), lines);

        // A reference that is listed at both of its nodes gives the same text twice when both are
        // visited. A reference into another namespace is taken along from the node that lists it.
        const QList<QPointer<UaReference>> list = node->references();
        for (const QPointer<UaReference>& reference : list) {
            // The QPointer turns null when its reference has been deleted while the list still
            // holds the entry.
            if (!reference)
                continue;
            references.append(QStringLiteral("%1 -%2-> %3")
                                  .arg(Renderer::id(reference->sourceId()), Renderer::id(reference->referenceTypeId()),
                                       Renderer::id(reference->targetId())));
        }
        const QList<QPointer<InternalReference>> internalList = node->internalReferences();
        for (const QPointer<InternalReference>& reference : internalList) {
            if (!reference)
                continue;
            // Two internal references between the same nodes stay apart when their kinds differ.
            internals.append(QStringLiteral("%1 -kind %2-> %3")
                                 .arg(Renderer::id(reference->sourceId()))
                                 .arg(reference->kind())
                                 .arg(Renderer::id(reference->targetId())));
        }
    }
    snapshot.namespaces.insert(Renderer::uriOf(ns), renderer.modelState(ns));
}

// Sorting takes the order of registration and loading out of the comparison, and lets compareLists
// settle equal lists with one test. The nodes and namespaces need none of this, being maps ordered
// by key, and the process lines keep the order in which they were added.
void finish(AddressSpaceSnapshot& snapshot)
{
    snapshot.references.sort();
    snapshot.references.removeDuplicates();
    snapshot.internalReferences.sort();
    snapshot.internalReferences.removeDuplicates();
}

// Reports the lines found on one side only, labelled with `what`. For a, b against b, c as
// references it adds "reference only in first: a" and "reference only in second: c". Order and
// repetition alone give no line.
void compareLists(const QString& what, const QStringList& first, const QStringList& second, QStringList& out)
{
    // Most comparisons find no difference: one pass says so.
    if (first == second)
        return;
    // The sets keep each lookup short for long reference lists. The loops still run over the
    // lists, so the report follows the order of the lists.
    const QSet<QString> a(first.begin(), first.end());
    const QSet<QString> b(second.begin(), second.end());
    for (const QString& line : first) {
        if (!b.contains(line))
            out.append(QStringLiteral("%1 only in first: %2").arg(what, line));
    }
    for (const QString& line : second) {
        if (!a.contains(line))
            out.append(QStringLiteral("%1 only in second: %2").arg(what, line));
    }
}

// A key missing on one side gives a single line without its contents; a key on both sides gives
// one line for each position that differs, with the first snapshot's text left of the bar and the
// second's right of it.
void compareMaps(const QString& what, const QMap<QString, QStringList>& first,
                 const QMap<QString, QStringList>& second, QStringList& out)
{
    if (first == second)
        return;
    for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
        if (!second.contains(it.key())) {
            out.append(QStringLiteral("%1 only in first: %2").arg(what, it.key()));
            continue;
        }
        const QStringList& a = it.value();
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of this pass of the loop.
        const QStringList& b = second.value(it.key());
        // Runs to the end of the longer list. The shorter one reads as empty text beyond its end,
        // so additional lines are reported too.
        for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
            const QString left = i < a.size() ? a.at(i) : QString();
            const QString right = i < b.size() ? b.at(i) : QString();
            if (left != right)
                out.append(QStringLiteral("%1 %2: %3 | %4").arg(what, it.key(), left, right));
        }
    }
    // Keys on both sides were compared above, so only those missing from the first are left to
    // report.
    for (auto it = second.constBegin(); it != second.constEnd(); ++it) {
        if (!first.contains(it.key()))
            out.append(QStringLiteral("%1 only in second: %2").arg(what, it.key()));
    }
}

} // namespace

// Six of these flags act in Renderer. ReferenceOrder has no effect on a snapshot, whose references
// are sorted anyway, and acts in comparableNodeSet only, so the same set can be given to both.
SnapshotLosses binaryModelFileLosses()
{
    return SnapshotLoss::StatusCodeCodes | SnapshotLoss::ValueHandling | SnapshotLoss::XmlElementNamespaces
           | SnapshotLoss::TextCutAtZero | SnapshotLoss::UndecodedBodies | SnapshotLoss::ModelerVersionCurrent
           | SnapshotLoss::ReferenceOrder;
}

// Brings a node set document into a form in which the order of inverse references does not count.
// Within a block the forward references keep their order and the inverse ones follow, sorted: F1,
// Ib, F2, Ia becomes F1, F2, Ia, Ib. The Hash of a ModelInfo line is emptied as well. Without
// ReferenceOrder the document comes back unchanged, its hash included.
QByteArray comparableNodeSet(const QByteArray& document, SnapshotLosses losses)
{
    if (!losses.testFlag(SnapshotLoss::ReferenceOrder))
        return document;
    // The writer puts one reference per line between the References lines.
    const QList<QByteArray> lines = document.split('\n');
    QList<QByteArray> out;
    out.reserve(lines.size());
    QList<QByteArray> inverse;
    bool inReferences = false;
    // The space in front keeps an attribute whose name merely ends in Hash from being matched.
    static const QRegularExpression hash(QStringLiteral(" Hash=\"[^\"]*\""));
    for (const QByteArray& line : lines) {
        // Only the tests use the trimmed line; the output takes the line with its indentation.
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "<References>") {
            inReferences = true;
        } else if (inReferences && trimmed == "</References>") {
            // The closing line itself is appended after this branch, at the end of the loop, so
            // the sorted references land inside their block. The list is cleared for the next
            // block.
            std::sort(inverse.begin(), inverse.end());
            out.append(inverse);
            inverse.clear();
            inReferences = false;
        } else if (inReferences && trimmed.contains("IsForward=\"false\"")) {
            inverse.append(line);
            // Held back until the block closes; without this the line would also be written at its
            // old place.
            continue;
        } else if (trimmed.startsWith("<ua:ModelInfo ")) {
            out.append(QString::fromUtf8(line).replace(hash, QStringLiteral(" Hash=\"\"")).toUtf8());
            continue;
        }
        out.append(line);
    }
    return out.join('\n');
}

// Takes the listed namespaces only and leaves the process lines empty. A URI listed twice does no
// harm to the result: the maps overwrite the entry with the same lines and finish() drops the
// repeated references.
AddressSpaceSnapshot snapshotNamespaces(const QStringList& namespaceUris, SnapshotLosses losses)
{
    AddressSpaceSnapshot snapshot;
    const Renderer renderer(losses);
    for (const QString& uri : namespaceUris) {
        const int ns = namespaceIndex(uri);
        if (ns < 0) {
            // An entry is made for an unknown URI too, so a namespace that is present in one
            // snapshot and absent in the other is reported and not passed over.
            snapshot.namespaces.insert(uri, QStringList{QStringLiteral("not in the namespace table")});
            continue;
        }
        addNamespace(snapshot, quint16(ns), renderer);
    }
    finish(snapshot);
    return snapshot;
}

// Leaves nothing out through losses and adds state that belongs to no namespace's nodes. Here the
// index of each namespace is written next to its URI, so a changed order of the table does show,
// in the process lines.
AddressSpaceSnapshot snapshotWholeAddressSpace()
{
    AddressSpaceSnapshot snapshot;
    const Renderer renderer(SnapshotLosses{});
    for (int ns = 0; ns < namespaceCount(); ++ns) {
        addNamespace(snapshot, quint16(ns), renderer);
        snapshot.processState.append(QStringLiteral("namespace %1 %2").arg(ns).arg(namespaceUri(quint16(ns))));
        if (ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance())
            snapshot.processState.append(QStringLiteral("modified %1 %2").arg(ns).arg(modified->isModified(quint16(ns))));
    }
    // Nodes registered under a namespace index beyond the table.
    const NodeRegistry& registry = nodeRegistry();
    // With 4 namespaces the walk starts at index 4 and runs to the end of the registry. The limit
    // keeps the cast from wrapping: a count of 65536 would become index 0. The loop does not run
    // at all for such a count, as no 16-bit index can lie beyond that table.
    for (auto it = registry.lowerBound(UaNodeId(0u, quint16(qMin(namespaceCount(), 0xFFFF))));
         namespaceCount() <= 0xFFFF && it != registry.constEnd(); ++it) {
        // The key has the form of uriOf for an unknown index, such as {<ns7>} and the identifier.
        // The contents of the node are not rendered.
        snapshot.nodes.insert(Renderer::id(it.key()), QStringList{QStringLiteral("beyond the namespace table")});
    }
    snapshot.processState.append(QStringLiteral("users %1").arg(UserManagerment::users()->names().join(QLatin1Char(','))));
    snapshot.processState.append(QStringLiteral("groups %1").arg(UserManagerment::groups()->names().join(QLatin1Char(','))));
    // Counts every entry of the registry, also those without a node, which have no line of their
    // own within the known namespaces.
    snapshot.processState.append(QStringLiteral("registry size %1").arg(nodeRegistry().size()));
    finish(snapshot);
    return snapshot;
}

// Lists the differences in a fixed order: nodes, references, internal references, namespaces,
// process state. The result is empty when none is found, so a test can check for an empty list and
// print the lines otherwise.
QStringList compareSnapshots(const AddressSpaceSnapshot& first, const AddressSpaceSnapshot& second)
{
    QStringList out;
    compareMaps(QStringLiteral("node"), first.nodes, second.nodes, out);
    compareLists(QStringLiteral("reference"), first.references, second.references, out);
    compareLists(QStringLiteral("internal reference"), first.internalReferences, second.internalReferences, out);
    compareMaps(QStringLiteral("namespace"), first.namespaces, second.namespaces, out);
    compareLists(QStringLiteral("process"), first.processState, second.processState, out);
    return out;
}
