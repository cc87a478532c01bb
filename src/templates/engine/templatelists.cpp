// The lists of the template processor: the loop stacks, the element texts
// FOREACH walks, and the commands that build lists from the address space.

#include "templates/engine/templateprocessor.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "templates/engine/browseargumentreader.h"
#include "templates/engine/datamodelinterface.h"
#include "templates/engine/nodeproperties.h"
#include "templates/engine/templatestatements.h"

#include <algorithm>

namespace {

// Builds the texts a loop over an indexed list walks: "nodes" with a count of 3 gives nodes.0,
// nodes.1 and nodes.2. A count of zero gives an empty list.
QStringList indexElements(const QString& name, qsizetype count)
{
    QStringList elements;
    elements.reserve(count);
    // A loop over "allNodes" makes thousands of these: the digits are
    // written by hand instead of through QString::number.
    for (qsizetype i = 0; i < count; ++i) {
        // A 64-bit count has at most 19 decimal digits, so the buffer cannot overflow.
        char16_t digits[24];
        int length = 0;
        // The digits come out lowest first, 12 as '2' and '1', and are written backwards below.
        // The test for a length of zero gives index 0 its one digit.
        for (qsizetype rest = i; rest > 0 || length == 0; rest /= 10)
            digits[length++] = char16_t(u'0' + rest % 10);
        // The string starts uninitialized, so its size must match exactly what is written below:
        // the name, one dot and the digits.
        QString element(name.size() + 1 + length, Qt::Uninitialized);
        QChar* out = element.data();
        std::copy(name.constBegin(), name.constEnd(), out);
        out += name.size();
        *out++ = QLatin1Char('.');
        while (length > 0)
            *out++ = QChar(digits[--length]);
        elements.append(std::move(element));
    }
    return elements;
}

DaAbstractEncoding* definitionOf(RoDidiNode* node)
{
    // The class test is what makes the cast below valid. Callers must expect null, also for a null
    // node.
    if (!node || node->nodeClass() != RoDidiNode::DataType)
        return nullptr;
    return static_cast<UaDataType*>(node)->definition();
}

// The field rows of a list: an array field with a DataType takes a length
// row before its own.
int rowCount(const QList<DefinitionEntry>& fields)
{
    // Loop indexes count rows, not fields. With a scalar, an array and another scalar there are
    // four rows: 0, then 1 and 2 for the array, then 3. commandSetArrayDimensionsList() repeats
    // this condition to turn a row back into its field, so the two must change together.
    int rows = 0;
    for (const DefinitionEntry& entry : fields) {
        const DaField* field = entry.field();
        rows += field && field->valueRank() > 0 && !field->dataTypeId().isNull() ? 2 : 1;
    }
    return rows;
}

// A union's definition lists its choices as fields, too.
bool isStructureDefinition(DaAbstractEncoding* definition)
{
    return definition
           && (definition->definitionType() == DaAbstractEncoding::Structure
               || definition->definitionType() == DaAbstractEncoding::Union);
}

// An entry stores a guard of the type node and a position instead of a field pointer, and field()
// looks the field up anew at each use. A null type or one without a definition adds nothing.
void appendFields(QList<DefinitionEntry>& fields, RoDidiNode* type)
{
    DaAbstractEncoding* definition = definitionOf(type);
    for (int i = 0; definition && i < definition->childCount(); ++i)
        fields.append({guardOf(type), i});
}

// Serves twice in commandSetFieldList(): to fetch the structure, and to recognize it in the
// supertype chain so its fields are not added again.
const UaNodeId optionSetStructure(StandardNodeIds::OptionSet, 0);

} // namespace

// Null when the type node is gone, has no definition or is an enumeration, so each use has to test
// the result. Unions take the same cast as structures.
DaField* DefinitionEntry::field() const
{
    DaAbstractEncoding* definition = definitionOf(dataType.data());
    if (!definition || definition->definitionType() == DaAbstractEncoding::Enumeration)
        return nullptr;
    return static_cast<DaStructure*>(definition)->child(index);
}

// The counterpart of field(): for a given entry at most one of the two answers a pointer,
// depending on the kind of definition.
DaEnumValue* DefinitionEntry::enumValue() const
{
    DaAbstractEncoding* definition = definitionOf(dataType.data());
    if (!definition || definition->definitionType() != DaAbstractEncoding::Enumeration)
        return nullptr;
    return static_cast<DaEnumeration*>(definition)->child(index);
}

// The bottom entry of the value stack belongs to no loop, so the value of loop variable i stands
// at i + 1. Two nested loops give the names [outer, inner] and the values [placeholder, outer,
// inner]. Inner loops find the stack filled and add no second placeholder.
void TemplateProcessor::pushLoopPlaceholder(const QString& text)
{
    if (m_loopValues.isEmpty())
        m_loopValues.append(text);
}

void TemplateProcessor::pushLoopVariable(const QString& name)
{
    // This copy must equal the last name on the stack; popLoopVariable() restores it from there.
    // Both call touchLookups() after changing the names.
    m_loopVariable = name;
    m_loopVariableNames.append(name);
    touchLookups();
}

void TemplateProcessor::pushLoopValue(const QString& text)
{
    m_loopValues.append(text);
}

void TemplateProcessor::popLoopValue()
{
    if (!m_loopValues.isEmpty())
        m_loopValues.removeLast();
}

void TemplateProcessor::dropLoopPlaceholder()
{
    // More than one entry means an enclosing loop still has its value on the stack, and its
    // placeholder has to stay.
    if (m_loopValues.size() == 1)
        m_loopValues.clear();
}

void TemplateProcessor::popLoopVariable()
{
    if (!m_loopVariableNames.isEmpty())
        m_loopVariableNames.removeLast();
    // With no loop left the current name becomes empty; otherwise the enclosing loop's name takes
    // over again.
    m_loopVariable = m_loopVariableNames.isEmpty() ? QString() : m_loopVariableNames.last();
    touchLookups();
}

QStringList TemplateProcessor::listElementTexts(const QString& name)
{
    // This name is built in and needs no SET command. Its elements are the quoted URIs alone,
    // without the list name in front that other text lists have.
    if (name == QLatin1String("NamespaceUris")) {
        QStringList uris;
        for (int i = 0; i < namespaceCount(); ++i)
            uris.append(QLatin1Char('"') + namespaceUri(quint16(i)) + QLatin1Char('"'));
        return uris;
    }
    QStringList elements;
    // An item b of list a becomes a."b". The lexer reads such a text as one name even when the
    // item holds blanks.
    const QString prefix = name + QStringLiteral(".\"");
    for (const QString& item : m_textLists.value(name))
        elements.append(prefix + item + QLatin1Char('"'));
    return elements;
}

// Finds the list by trying one table after another; the first that knows the name wins, and the
// data model is asked last. Most elements carry the list name in front, so that a later lookup can
// find the entry again.
QStringList TemplateProcessor::foreachElements(const TemplateTokens& tokens)
{
    // The list stands fourth, as in FOREACH v IN list, so the caller must pass at least four
    // tokens.
    const QString list = tokenText(tokens.at(3));
    if (const auto browse = m_browseLists.constFind(list); browse != m_browseLists.constEnd())
        return indexElements(list, browse->size());
    if (const auto map = m_textMaps.constFind(list); map != m_textMaps.constEnd()) {
        QStringList elements;
        for (auto it = map->constBegin(); it != map->constEnd(); ++it)
            elements.append(list + QLatin1Char('.') + it.key());
        return elements;
    }
    // v.values: the value text of the record that loop v stands at.
    const QStringList parts = list.split(QLatin1Char('.'));
    if (parts.size() == 2 && parts.at(1) == QLatin1String("values")) {
        // Searching from the end finds the innermost loop when a name is used twice. The value is
        // read one place higher because of the placeholder at the bottom of the stack.
        const qsizetype loop = m_loopVariableNames.lastIndexOf(parts.at(0));
        const QString current = loop >= 0 && loop + 1 < m_loopValues.size() ? m_loopValues.at(loop + 1) : QString();
        // If v stands at nodes.3, this is "nodes", and each value text t of that record becomes
        // nodes.t.0.0. A name that is no running loop, or whose loop does not walk a browse list,
        // falls through to the tables below.
        const QString browseList = current.section(QLatin1Char('.'), 0, 0);
        if (loop >= 0 && m_browseLists.contains(browseList)) {
            const BrowseRecordPointer record = browseEntry(current);
            QStringList elements;
            // Without a record the loop has no elements; the search does not go on to other
            // tables.
            if (record) {
                for (const QString& text : browseRecordValueTexts(*record))
                    elements.append(browseList + QLatin1Char('.') + text + QStringLiteral(".0.0"));
            }
            return elements;
        }
    }
    if (const auto objects = m_extensionObjectLists.constFind(list); objects != m_extensionObjectLists.constEnd())
        return indexElements(list, objects->size());
    if (const auto arguments = m_argumentLists.constFind(list); arguments != m_argumentLists.constEnd())
        return indexElements(list, arguments->size());
    if (hasTextList(list))
        return listElementTexts(list);
    const int kind = kindOf(list);
    // The content counts only while the name still has this kind. The localized text, enum value
    // and enum tables below are tested in the same way.
    if (kind == ArrayDimensionsListKind && m_arrayDimensionsLists.contains(list)) {
        QStringList elements;
        // Elements are the bare numbers, without the list name, so the loop variable itself holds
        // the dimension.
        for (const quint32 dimension : m_arrayDimensionsLists.value(list))
            elements.append(QString::number(dimension));
        return elements;
    }
    if (kind == LocalizedTextListKind && m_localizedTextLists.contains(list)) {
        QStringList elements;
        for (const UaLocalizedText& text : m_localizedTextLists.value(list)) {
            // The locale and its colon appear only when there is a locale: list.en:Text, else
            // list.Text.
            if (text.locale().isEmpty())
                elements.append(list + QLatin1Char('.') + text.text());
            else
                elements.append(list + QLatin1Char('.') + text.locale() + QLatin1Char(':') + text.text());
        }
        return elements;
    }
    if (kind == EnumValueListKind && m_enumValueLists.contains(list))
        return indexElements(list, m_enumValueLists.value(list).size());
    if (kind == EnumListKind && m_enumLists.contains(list))
        return indexElements(list, m_enumLists.value(list).size());
    // Counts rows instead of fields, so an array field that has a DataType is visited twice in a
    // row.
    if (const auto fields = m_fieldLists.constFind(list); fields != m_fieldLists.constEnd())
        return indexElements(list, rowCount(*fields));

    if (!m_dataModel)
        return {};
    // The model is asked first with the loop names in the tokens expanded. If that finds nothing,
    // the name is taken as an argument, and its value names the list.
    TemplateTokens expanded = tokens;
    expandLoopNames(expanded);
    QStringList elements = m_dataModel->list(tokenText(expanded.at(3)));
    if (elements.isEmpty())
        elements = m_dataModel->list(expandLoopName(argumentValue(list)));
    return elements;
}

void TemplateProcessor::sortNumeric(QStringList& elements, const QString& listName)
{
    // Skips the list name and the dot behind it: for "list.10" the key is read from "10".
    const qsizetype skip = listName.size() + 1;
    std::vector<std::pair<int, QString>> keyed;
    keyed.reserve(std::size_t(elements.size()));
    // Elements are taken from the back, and the stable sort keeps that order among equal keys.
    // Texts without a number get the key 0, so l.a, l.2, l.b come out as l.b, l.a, l.2.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        bool ok = false;
        const int key = it->mid(skip).toInt(&ok, 10);
        keyed.emplace_back(ok ? key : 0, *it);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    elements.clear();
    for (const auto& entry : keyed)
        elements.append(entry.second);
}

RoDidiNode* TemplateProcessor::nodeArgument(const TemplateToken& token, bool byShortNodeId)
{
    // Goes through get(), so loop names are expanded and the variable is read before the text is
    // taken as a node id. Callers must handle null.
    const QString text = get({token});
    if (byShortNodeId)
        return findNodeByShortNodeId(text);
    return findNode(UaNodeId::fromShortString(text));
}

void TemplateProcessor::commandSetBrowseList(TemplateTokens& tokens)
{
    // Needs at least a name and a source; the tokens behind the source are left for the browse
    // reader.
    if (tokens.size() < 2)
        return;
    const QString name = tokenText(tokens.takeFirst());
    setKind(name, BrowseListKind);
    const TemplateToken source = tokens.takeFirst();
    // Stays empty when the source is of another sort or names no known list. It is stored all the
    // same, so the name then stands for an empty list.
    BrowseRecordList list;
    if (source.isKeyword(TemplateKeyword::Browse))
        list = BrowseArgumentReader::browse(this, m_dataModel, tokens);
    else if (source.isKeyword(TemplateKeyword::BrowseFlat))
        list = BrowseArgumentReader::browseFlat(this, m_dataModel, tokens);
    else if (source.kind == TemplateToken::Name)
        list = m_browseLists.value(source.text);
    // The records are shared: those of a replaced list live on in any list
    // that still holds them.
    m_browseLists.insert(name, list);
}

void TemplateProcessor::commandClearBrowseList(TemplateTokens& tokens)
{
    if (tokens.size() != 1 || tokens.first().kind != TemplateToken::Name)
        return;
    const QString& name = tokens.first().text;
    // The kind is dropped only if a browse list was really removed; a name that belongs to another
    // sort of list keeps its kind.
    if (m_browseLists.remove(name) > 0)
        m_variableKinds.remove(name);
}

void TemplateProcessor::commandClearList(TemplateTokens& tokens, int kind)
{
    if (tokens.size() != 1 || tokens.first().kind != TemplateToken::Name)
        return;
    const QString& name = tokens.first().text;
    // Only the table of the given kind is touched. If the name is not in it, or the kind has no
    // case here, this stays zero and the name keeps its kind.
    qsizetype removed = 0;
    switch (kind) {
    case ArgumentListKind:
        removed = m_argumentLists.remove(name);
        break;
    case ArrayDimensionsListKind:
        removed = m_arrayDimensionsLists.remove(name);
        break;
    case LocalizedTextListKind:
        removed = m_localizedTextLists.remove(name);
        break;
    case EnumValueListKind:
        removed = m_enumValueLists.remove(name);
        break;
    case EnumListKind:
        removed = m_enumLists.remove(name);
        break;
    case FieldListKind:
        removed = m_fieldLists.remove(name);
        break;
    default:
        break;
    }
    if (removed > 0)
        m_variableKinds.remove(name);
}

namespace {

bool twoNames(const TemplateTokens& tokens)
{
    // The commands below read both tokens by position and rely on this test. A word that is also a
    // keyword, or a number, is no name to the lexer and makes the command do nothing.
    return tokens.size() == 2 && tokens.at(0).kind == TemplateToken::Name && tokens.at(1).kind == TemplateToken::Name;
}

} // namespace

void TemplateProcessor::commandSetObjectsList(TemplateTokens& tokens)
{
    if (!twoNames(tokens))
        return;
    const QString name = tokens.at(0).text;
    setKind(name, ExtensionObjectListKind);
    const QStringList parts = tokens.at(1).text.split(QLatin1Char('.'));
    // The source has the form list.index.property. The first two parts lead to the browse record;
    // the third must be present but is not read.
    if (parts.size() != 3 || !m_browseLists.contains(parts.first()))
        return;
    const BrowseRecordPointer record = browseEntry(parts.at(0) + QLatin1Char('.') + parts.at(1));
    if (record)
        m_extensionObjectLists.insert(name, browseRecordExtensionObjects(*record));
}

void TemplateProcessor::commandSetArgumentList(TemplateTokens& tokens)
{
    if (!twoNames(tokens))
        return;
    const QString name = tokens.at(0).text;
    setKind(name, ArgumentListKind);
    const QStringList parts = tokens.at(1).text.split(QLatin1Char('.'));
    // Converts one object to one argument without leaving any out, so an index into the result is
    // also the index of the object.
    auto arguments = [](const QList<UaExtensionObject>& objects) {
        QList<UaArgument> result;
        for (const UaExtensionObject& object : objects)
            result.append(object.toArgument());
        return result;
    };
    // Three parts point into a browse list, two parts are resolved to a node whose value is read.
    // With any other number of parts the stored arguments are not touched.
    if (parts.size() == 3 && m_browseLists.contains(parts.first())) {
        const BrowseRecordPointer record = browseEntry(parts.at(0) + QLatin1Char('.') + parts.at(1));
        if (record)
            m_argumentLists.insert(name, arguments(browseRecordExtensionObjects(*record)));
        return;
    }
    if (parts.size() != 2)
        return;
    RoDidiNode* node = nodeArgument(tokens.at(1));
    // A missing node or a null value removes the list, so that arguments stored earlier under this
    // name do not pass for those of the new node.
    if (node && node->value().valueType() != UaValue::Null)
        m_argumentLists.insert(name, arguments(node->value().extensionObjects()));
    else
        m_argumentLists.remove(name);
}

void TemplateProcessor::commandSetArrayDimensionsList(TemplateTokens& tokens)
{
    if (!twoNames(tokens))
        return;
    const QString name = tokens.at(0).text;
    setKind(name, ArrayDimensionsListKind);
    QList<quint32> dimensions;
    // A node is tried first. Only if the argument leads to none is the text read as list.index,
    // for an argument list or else a field list.
    if (RoDidiNode* node = nodeArgument(tokens.at(1))) {
        dimensions = node->arrayDimensions();
    } else {
        const QStringList parts = tokens.at(1).text.split(QLatin1Char('.'));
        if (parts.size() == 2) {
            bool ok = false;
            const int index = parts.at(1).toInt(&ok, 10);
            if (const auto list = m_argumentLists.constFind(parts.first()); list != m_argumentLists.constEnd()) {
                // A bad or out-of-range index leaves the dimensions empty.
                if (ok && index >= 0 && index < list->size())
                    dimensions = list->at(index).arrayDimensions();
            } else if (const auto fields = m_fieldLists.constFind(parts.first()); fields != m_fieldLists.constEnd()) {
                // Walks the fields while counting rows as rowCount() does. With a scalar in row 0
                // and an array in rows 1 and 2, index 2 meets the array, since 2 is at least 1 and
                // below 3. The length row, index 1, answers the same dimensions.
                int row = 0;
                for (const DefinitionEntry& entry : *fields) {
                    const DaField* field = entry.field();
                    const int rows = field && field->valueRank() > 0 && !field->dataTypeId().isNull() ? 2 : 1;
                    if (ok && index >= row && index < row + rows) {
                        if (field)
                            dimensions = field->arrayDimensions();
                        break;
                    }
                    row += rows;
                }
            }
        }
    }
    // Stored even when nothing was found, so that older dimensions do not stay and a loop over the
    // list runs zero times.
    m_arrayDimensionsLists.insert(name, dimensions);
}

void TemplateProcessor::commandSetLocalizedTextList(TemplateTokens& tokens)
{
    if (!twoNames(tokens))
        return;
    const QString name = tokens.at(0).text;
    setKind(name, LocalizedTextListKind);
    RoDidiNode* node = nodeArgument(tokens.at(1));
    const UaValue value = node ? node->value() : UaValue();
    // There are three outcomes: localized texts are stored, a null value gives an empty list, and
    // anything else removes the list. An empty list ends the search in foreachElements(), while a
    // removed one lets it go on to the later tables and the data model.
    if (node && value.valueType() == UaValue::LocalizedText)
        m_localizedTextLists.insert(name, value.localizedTexts());
    else if (node && value.isNull())
        m_localizedTextLists.insert(name, {});
    else
        m_localizedTextLists.remove(name);
}

void TemplateProcessor::commandSetEnumValueList(TemplateTokens& tokens)
{
    if (!twoNames(tokens))
        return;
    const QString name = tokens.at(0).text;
    setKind(name, EnumValueListKind);
    RoDidiNode* node = nodeArgument(tokens.at(1));
    // Only a value made of extension objects can hold enum values; for a missing node or another
    // value type the list is removed.
    if (node && node->value().valueType() == UaValue::ExtensionObject)
        m_enumValueLists.insert(name, node->value().toEnumValueTypeArray());
    else
        m_enumValueLists.remove(name);
}

void TemplateProcessor::commandSetEnumList(TemplateTokens& tokens)
{
    if (!twoNames(tokens))
        return;
    const QString name = tokens.at(0).text;
    setKind(name, EnumListKind);
    RoDidiNode* node = nodeArgument(tokens.at(1));
    // Remains empty unless the node is a DataType with an enumeration definition, and is stored
    // either way, so a loop over it finds no elements instead of old ones.
    QList<DefinitionEntry> entries;
    DaAbstractEncoding* definition = definitionOf(node);
    if (definition && definition->definitionType() == DaAbstractEncoding::Enumeration) {
        for (int i = 0; i < definition->childCount(); ++i)
            entries.append({guardOf(node), i});
    }
    m_enumLists.insert(name, entries);
}

// Stores the fields of a DataType: its own, or with full set also those it inherits, supertypes
// first. Unlike the other list commands it looks the node up by its short node id.
void TemplateProcessor::commandSetFieldList(TemplateTokens& tokens, bool full)
{
    if (!twoNames(tokens))
        return;
    const QString name = tokens.at(0).text;
    setKind(name, FieldListKind);
    RoDidiNode* node = nodeArgument(tokens.at(1), true);
    if (!node)
        return;
    QList<DefinitionEntry> fields;
    // A node that is no DataType gets an empty list, so a loop over it does nothing. The message
    // is traced for the plain command only.
    if (node->nodeClass() != RoDidiNode::DataType) {
        if (!full)
            tracePrintLine(QStringLiteral("setFieldList: DataType %1 has wrong encoding").arg(node->nodeId().toShortString()),
                           3);
        m_fieldLists.insert(name, fields);
        return;
    }
    auto* type = static_cast<UaDataType*>(node);
    // Both tests are needed: the type must count as a structure, and its definition must be one
    // that appendFields() entries can be read from as fields.
    const bool structure = type->isStructure() && isStructureDefinition(type->definition());
    if (!full) {
        // A structure type whose definition is of another kind gives an empty list without a
        // message.
        if (structure)
            appendFields(fields, type);
        else if (!(type->isStructure() && type->definition()))
            tracePrintLine(QStringLiteral("setFieldList: DataType %1 has wrong encoding").arg(node->nodeId().toShortString()),
                           3);
        m_fieldLists.insert(name, fields);
        return;
    }

    bool optionSetFields = false;
    if (!structure) {
        // An option set is not a structure itself, so the fields of the OptionSet structure are
        // put in first. The flag keeps the walk below from adding them a second time when it
        // reaches that type.
        if (type->isOptionSet()) {
            appendFields(fields, findNode(optionSetStructure));
            optionSetFields = true;
        } else {
            tracePrintLine(
                QStringLiteral("setFullFieldList: DataType %1 has wrong encoding").arg(node->nodeId().toShortString()), 3);
        }
    }
    // Supertypes first: each structure's fields go in front of those of its
    // subtypes. A loop in the supertype chain ends the walk.
    QList<RoDidiNode*> visited;
    // The walk also runs after the message above, since a supertype may still have fields. The
    // skips in the body go on to the next supertype and do not end the loop.
    for (RoDidiNode* current = type; current && current->nodeClass() == RoDidiNode::DataType;
         current = current->supertype()) {
        // Without this test a type that is its own ancestor would keep the loop running forever.
        if (visited.contains(current))
            break;
        visited.append(current);
        auto* currentType = static_cast<UaDataType*>(current);
        if (optionSetFields && current->nodeId() == optionSetStructure)
            continue;
        if (!currentType->isStructure() || !isStructureDefinition(currentType->definition()))
            continue;
        QList<DefinitionEntry> own;
        appendFields(own, current);
        // Placing own fields in front puts the root first: if Derived has b and its supertype Base
        // has a, the list is b after the first turn and a, b after the second.
        fields = own + fields;
    }
    m_fieldLists.insert(name, fields);
}
