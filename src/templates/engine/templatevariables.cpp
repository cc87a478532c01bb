// The variable lookup of the template processor: built-in names, the tables
// by kind, the data model for everything else, and the loop-name expansion.

#include "templates/engine/templateprocessor.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/daenumvalue.h"
#include "core/values/namespacetable.h"
#include "templates/engine/arithmeticexpression.h"
#include "templates/engine/datamodelinterface.h"
#include "templates/engine/nodeproperties.h"
#include "templates/engine/textescapes.h"

#include <QDate>
#include <QTime>
#include <QUuid>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>

namespace {

// The index part of a name: a decimal number, anything else 0.
int indexOf(const QString& text)
{
    bool ok = false;
    // A sign is accepted, so "-1" gives -1 and the callers have to check the lower bound as well
    // as the upper.
    const int index = text.toInt(&ok, 10);
    // A word in the place of an index therefore means the first entry, not a missing one.
    return ok ? index : 0;
}

// What name.split('.') gives, in one allocation for the list.
QStringList dottedParts(const QString& name)
{
    QStringList parts;
    qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        parts.append(name);
        return parts;
    }
    parts.reserve(name.count(QLatin1Char('.')) + 1);
    qsizetype start = 0;
    // Empty parts are kept, as split does by default: "a..b" gives "a", "" and "b".
    while (dot >= 0) {
        parts.append(name.sliced(start, dot - start));
        start = dot + 1;
        dot = name.indexOf(QLatin1Char('.'), start);
    }
    parts.append(name.sliced(start));
    return parts;
}

// What toInt(&ok, 10) gives, 0 when it fails; plain digits are read by
// hand, as a loop element's index always is.
int decimalIndex(QStringView text)
{
    const qsizetype size = text.size();
    // Nine digits cannot overflow an int, as the largest value is 999999999. Longer texts, signs
    // and stray characters go to toInt, which checks the range.
    if (size > 0 && size <= 9) {
        int value = 0;
        qsizetype i = 0;
        for (; i < size; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + int(c - u'0');
        }
        if (i == size)
            return value;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// A part of a name as a QString without a copy, for a lookup that keeps
// nothing of it; the part must outlive it.
QString rawText(QStringView part)
{
    return QString::fromRawData(part.data(), part.size());
}

// The names whose values the processor makes itself; the first letter
// turns away nearly every other name at once.
bool isBuiltInName(const QString& name)
{
    if (name.isEmpty())
        return false;
    switch (name.at(0).unicode()) {
    case u'D':
        // The prefix is enough here, so an unknown name that starts with it still counts as built
        // in. It then reads as empty and reaches neither the tables nor the data model.
        return name == QLatin1String("Date") || name.startsWith(QLatin1String("DefaultNodeAccessInfo"));
    case u'T':
        return name == QLatin1String("Time");
    case u'C':
        return name == QLatin1String("CreateGuid");
    default:
        return false;
    }
}

// The size test keeps out a lone quote, which would be both start and end; the callers take size -
// 2 characters from the middle.
bool isQuoted(const QString& text)
{
    return text.size() > 1 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
}

} // namespace

// The counter is shared by all processors and atomic, so two of them never get the same number,
// even from different threads. The first number given is 1.
void TemplateProcessor::touchLookups()
{
    static std::atomic<quint64> last{0};
    m_lookupEpoch = ++last;
}

// True for a name that lookUp answers straight from one of three tables. A dot or a closing
// bracket would send the name through its parts or the index rewriting, whose result can depend on
// other variables.
bool TemplateProcessor::isPlainTableName(const QString& name) const
{
    if (name.isEmpty() || name.contains(QLatin1Char('.')) || name.endsWith(QLatin1Char(']')))
        return false;
    // Built-in values change by themselves.
    if (isBuiltInName(name))
        return false;
    const int kind = kindOf(name);
    return kind == TextKind || kind == CounterKind || kind == DefineKind;
}

// `found` tells whether the name is reserved, not whether a value came out: it is true with an
// empty result for an unknown name with the access info prefix.
QString TemplateProcessor::builtInVariable(const QString& name, bool* found)
{
    *found = isBuiltInName(name);
    if (!*found)
        return QString();
    if (name == QLatin1String("Date"))
        return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (name == QLatin1String("Time"))
        return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    if (name == QLatin1String("CreateGuid"))
        return QUuid::createUuid().toString();
    const NodeAccessInfo info = defaultNodeAccessInfo(namespaceIndex());
    if (name == QLatin1String("DefaultNodeAccessInfoIsNull"))
        return info.isNull() ? QStringLiteral("true") : QStringLiteral("false");
    if (name == QLatin1String("DefaultNodeAccessInfoRights"))
        return nodeAccessFlagExpression(info);
    if (name == QLatin1String("DefaultNodeAccessInfoUserName"))
        return UserManagerment::users()->name(info.userPermission().id());
    if (name == QLatin1String("DefaultNodeAccessInfoGroupName"))
        return UserManagerment::groups()->name(info.groupPermission().id());
    return QString();
}

QString TemplateProcessor::variable(const QString& written)
{
    // A name can make the lookup look up a part of it again (maps, text
    // lists, index forms); a name built to nest deeper reads as empty.
    if (m_lookupDepth >= 64)
        return QString();
    // The count covers nested calls only and is back at its old value on return. For "a[b[c]]" the
    // whole name runs at depth 1, "b[c]" at 2 and "c" at 3.
    ++m_lookupDepth;
    const QString result = lookUp(written);
    --m_lookupDepth;
    return result;
}

// Tries the sources in a fixed order: the bracket form is rewritten to a dotted one, then come
// built-in names, the table for the whole name, the table for its first part and last the data
// model. A new source has to be placed with care, since an earlier one hides the later ones.
QString TemplateProcessor::lookUp(const QString& written)
{
    QString name = written;
    if (name.endsWith(QLatin1Char(']'))) {
        const qsizetype open = name.indexOf(QLatin1Char('['));
        if (open >= 0) {
            // The index runs from the first opening bracket to the final closing one, so inner
            // brackets stay in it and are resolved by a nested lookup. With i holding 3, "list[i]"
            // becomes list."3". For maps and text lists the quotes mark the index as final:
            // argumentValue strips them and does not look the text up again.
            const QString index = argumentValue(expandLoopName(name.mid(open + 1, name.size() - open - 2)));
            name = name.left(open) + QStringLiteral(".\"") + index + QLatin1Char('"');
        }
    }
    // This comes before the tables, so a variable stored under a built-in name cannot replace the
    // built-in value.
    if (isBuiltInName(name)) {
        bool builtIn = false;
        return builtInVariable(name, &builtIn);
    }

    int kind = kindOf(name);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // The first part, looked up without a copy; it lives as long as name.
    const QString firstPart = dot < 0 ? name : rawText(QStringView(name).left(dot));
    // The first part counts only when the whole name has no kind, so a variable stored under a
    // dotted name wins over one named by the part before the dot.
    if (kind < 0 && dot >= 0)
        kind = kindOf(firstPart);
    // No table knows the name, so the data model gets it in full, after any bracket rewriting.
    if (kind < 0)
        return m_dataModel ? m_dataModel->value(name) : QString();
    // The commonest name of all, a browse record's property in a loop: its
    // parts need no list.
    if (kind == BrowseListKind) {
        // Up to eight pieces need no heap allocation. They are views into name, which must stay
        // unchanged until the call below returns. A name without a dot skips the loop and gives
        // one piece.
        QVarLengthArray<QStringView, 8> pieces;
        qsizetype start = 0;
        for (qsizetype next = dot; next >= 0; next = name.indexOf(QLatin1Char('.'), start)) {
            pieces.append(QStringView(name).mid(start, next - start));
            start = next + 1;
        }
        pieces.append(QStringView(name).mid(start));
        return browseListEntry(firstPart, pieces);
    }
    // Names without a dot need no parts.
    switch (kind) {
    case TextKind:
        if (dot < 0) {
            const auto text = m_textVariables.constFind(name);
            return text != m_textVariables.constEnd() ? text.value() : QString();
        }
        // A dotted name goes on to the second switch, as its first part may have to be replaced by
        // its value.
        break;
    case CounterKind: {
        // Counters are keyed by the whole name. When only the first part is a counter, as in "n.x"
        // with a counter n, nothing is found and the result is empty.
        const auto counter = m_counters.constFind(name);
        return counter == m_counters.constEnd() ? QString() : QString::number(counter.value());
    }
    case DefineKind: {
        const auto define = m_defines.constFind(name);
        return define == m_defines.constEnd() ? QString() : QString::number(define.value());
    }
    default:
        break;
    }
    const QString first = dot < 0 ? name : name.left(dot);
    const QStringList parts = dottedParts(name);

    switch (kind) {
    case TextKind: {
        const auto text = m_textVariables.constFind(name);
        if (text != m_textVariables.constEnd())
            return text.value();
        if (parts.size() > 1 && m_dataModel) {
            // The variable's value stands in for the first part of a path. With node holding
            // "A.B", "node.Name" is asked of the data model as "A.B.Name".
            QStringList path = parts;
            path.first() = variable(first);
            return m_dataModel->value(path.join(QLatin1Char('.')));
        }
        return QString();
    }
    case CounterKind: {
        const auto counter = m_counters.constFind(name);
        return counter == m_counters.constEnd() ? QString() : QString::number(counter.value());
    }
    case MapKind:
        return mapEntry(first, parts);
    case TextListKind:
        return textListEntry(first, parts);
    case ExtensionObjectListKind: {
        const auto list = m_extensionObjectLists.constFind(first);
        // Only the form list.index.property has an answer; any other number of parts reads as
        // empty. The argument, enum value and enum lists below keep the same rule.
        if (list == m_extensionObjectLists.constEnd() || parts.size() != 3)
            return QString();
        const int index = indexOf(parts.at(1));
        return index >= 0 && index < list->size() ? list->at(index).property(parts.at(2)) : QString();
    }
    case ArgumentListKind: {
        const auto list = m_argumentLists.constFind(first);
        if (list == m_argumentLists.constEnd() || parts.size() != 3)
            return QString();
        const int index = indexOf(parts.at(1));
        // Unlike the properties of extension objects above, these pass through
        // escapeNonAsciiOctal.
        return index >= 0 && index < list->size() ? escapeNonAsciiOctal(list->at(index).property(parts.at(2)))
                                                  : QString();
    }
    case DefineKind: {
        const auto define = m_defines.constFind(name);
        return define == m_defines.constEnd() ? QString() : QString::number(define.value());
    }
    case LocalizedTextListKind:
        return localizedTextEntry(first, parts);
    case EnumValueListKind: {
        const auto list = m_enumValueLists.constFind(first);
        if (list == m_enumValueLists.constEnd() || parts.size() != 3)
            return QString();
        const int index = indexOf(parts.at(1));
        if (index < 0 || index >= list->size())
            return QString();
        const UaEnumValueType& entry = list->at(index);
        const QString& property = parts.at(2);
        if (property == QLatin1String("Value"))
            return QString::number(entry.value());
        if (property == QLatin1String("DisplayName"))
            return escapeLineBreaks(escapeQuotes(entry.displayName().text()));
        if (property == QLatin1String("Description"))
            return escapeLineBreaks(escapeQuotes(entry.description().text()));
        return QString();
    }
    case EnumListKind: {
        const auto list = m_enumLists.constFind(first);
        if (list == m_enumLists.constEnd() || parts.size() != 3)
            return QString();
        const int index = indexOf(parts.at(1));
        // An index out of range and an entry without an enum value both end as a null pointer, so
        // one check covers them.
        const DaEnumValue* entry = index >= 0 && index < list->size() ? list->at(index).enumValue() : nullptr;
        if (!entry)
            return QString();
        const QString& property = parts.at(2);
        if (property == QLatin1String("Value"))
            return QString::number(entry->value());
        if (property == QLatin1String("DisplayName"))
            return escapeLineBreaks(escapeQuotes(entry->name()));
        if (property == QLatin1String("Description"))
            return escapeLineBreaks(escapeQuotes(entry->description().text()));
        // The same text as Description, but only escapeCommentEnd is applied: quotes and line
        // breaks do not go through the other two escapes.
        if (property == QLatin1String("DescriptionComment"))
            return escapeCommentEnd(entry->description().text());
        if (property == QLatin1String("SymbolicName"))
            return entry->symbolicName();
        return QString();
    }
    case FieldListKind: {
        const auto list = m_fieldLists.constFind(first);
        if (list == m_fieldLists.constEnd())
            return QString();
        // "size" is answered before fieldProperty is asked, which gets the whole dotted name and
        // not the parts.
        if (parts.size() > 1 && parts.at(1) == QLatin1String("size"))
            return QString::number(list->size());
        return fieldProperty(*list, name);
    }
    case ValueNodeKind: {
        // An unknown name gives a default-made entry, so the null check covers a missing entry as
        // well as one without a node.
        RoDidiNode* node = m_valueNodes.value(first).data();
        return node ? valueProperty(node, name) : QString();
    }
    default:
        return QString();
    }
}

// The number of parts picks the form. With two records in nodes, "nodes.size" gives 2,
// "nodes.Name" reads the first record and "nodes.1.Name" the second. The bare list name, or more
// than four parts, reads as empty.
QString TemplateProcessor::browseListEntry(const QString& name, const QVarLengthArray<QStringView, 8>& parts)
{
    const auto list = m_browseLists.constFind(name);
    if (list == m_browseLists.constEnd())
        return QString();
    switch (parts.size()) {
    case 2:
        if (parts.at(1) == QLatin1String("size"))
            return QString::number(list->size());
        return list->isEmpty() ? QString() : browseRecordProperty(*list->first(), rawText(parts.at(1)));
    case 3: {
        // Text that is no number gives index 0, so "nodes.x.Name" reads the first record.
        const int index = decimalIndex(parts.at(1));
        if (index < 0 || index >= list->size())
            return QString();
        // The property name is passed without a copy of its characters, so browseRecordProperty
        // must not keep it beyond the call.
        return browseRecordProperty(*list->at(index), rawText(parts.at(2)));
    }
    case 4:
        // Four parts read no record: the second part itself is the answer.
        return parts.at(1).toString();
    default:
        return QString();
    }
}

QString TemplateProcessor::mapEntry(const QString& name, const QStringList& parts)
{
    const auto map = m_textMaps.constFind(name);
    if (map == m_textMaps.constEnd() || parts.size() < 2)
        return QString();
    const QString& last = parts.last();
    // Only the exact words have an answer. A last part that merely ends in one, such as
    // "oldvalue", reads as empty and is not tried as a key.
    if (parts.size() > 2 && (last.endsWith(QLatin1String("value")) || last.endsWith(QLatin1String("key")))) {
        // The middle is taken literally, dots included: "m.a.b.value" reads the entry "a.b". The
        // "key" form gives "a.b" back without checking that the map holds it.
        const QString key = parts.mid(1, parts.size() - 2).join(QLatin1Char('.'));
        if (last == QLatin1String("value"))
            return map->value(key);
        if (last == QLatin1String("key"))
            return key;
        return QString();
    }
    // Without such an ending the rest is an argument: m."x" reads the entry x, "m.5" the entry 5,
    // and "m.k" the entry whose key is the value of k. A missing key gives an empty text.
    const QString key = argumentValue(expandLoopName(parts.mid(1).join(QLatin1Char('.'))));
    return map->value(key);
}

QString TemplateProcessor::textListEntry(const QString& name, const QStringList& parts)
{
    if (parts.size() < 2)
        return QString();
    const QStringList elements = listElementTexts(name);
    if (parts.at(1) == QLatin1String("size"))
        return QString::number(elements.size());
    // The parts after the list name are joined again, because a quoted index or a nested name may
    // hold dots.
    const QString index = argumentValue(parts.size() == 2 ? parts.at(1) : parts.mid(1).join(QLatin1Char('.')));
    bool isNumber = false;
    const int position = index.toInt(&isNumber, 10);
    // An index that is no position in the list is itself the answer, here and in the range check
    // below. With three elements, list."abc" gives "abc" and "list.7" gives "7".
    if (!isNumber)
        return index;
    if (position < 0 || position >= elements.size())
        return index;
    const QString& element = elements.at(position);
    // An element of a list of LISTINSERT is the list name, a dot and the
    // quoted item, which may hold dots of its own. Its item is the answer:
    // looking the element up again would find the same element once more
    // when the item is its own index.
    const QString prefix = name + QLatin1Char('.');
    if (element.startsWith(prefix))
        return argumentValue(element.mid(prefix.size()));
    // A quote at either end means the element must not be cut at a dot, which may lie inside the
    // quoted text. "a.b" in quotes gives a.b, while m."k" is looked up as a whole.
    if (element.startsWith(QLatin1Char('"')) || element.endsWith(QLatin1Char('"')))
        return argumentValue(element);
    // Only the text after the last dot counts: "other.3" gives "3", and "other.x" gives the value
    // of x.
    return argumentValue(element.section(QLatin1Char('.'), -1));
}

// The list only has to exist; the answer is cut out of the name itself. "t.en:Hello.Text" gives
// "Hello" and "t.en:Hello.Locale" gives "en".
QString TemplateProcessor::localizedTextEntry(const QString& name, const QStringList& parts)
{
    if (!m_localizedTextLists.contains(name) || parts.size() < 2)
        return QString();
    QString result;
    if (parts.size() == 2) {
        result = parts.at(1);
    } else {
        const QString middle = parts.mid(1, parts.size() - 2).join(QLatin1Char('.'));
        const QString& property = parts.last();
        // Exactly one colon separates locale and text. With none or several the whole middle is
        // the text and the locale is empty, so "t.en:a:b.Text" gives "en:a:b".
        const QStringList pieces = middle.split(QLatin1Char(':'));
        if (property == QLatin1String("Text"))
            result = pieces.size() == 2 ? pieces.at(1) : middle;
        else if (property == QLatin1String("Locale"))
            result = pieces.size() == 2 ? pieces.at(0) : QString();
    }
    return escapeLineBreaks(escapeQuotes(escapeNonAsciiOctal(result)));
}

bool TemplateProcessor::hasTextList(const QString& name) const
{
    // NamespaceUris counts as a list even when nothing is stored under that name.
    return m_textLists.contains(name) || name == QLatin1String("NamespaceUris");
}

// Tells a missing key from one with an empty value, which mapEntry answers alike.
bool TemplateProcessor::mapHasKey(const QString& map, const QString& key) const
{
    const auto found = m_textMaps.constFind(map);
    return found != m_textMaps.constEnd() && found->contains(key);
}

void TemplateProcessor::expandLoopNames(TemplateTokens& tokens) const
{
    if (m_loopVariable.isEmpty())
        return;
    // The list is copied (detached) only when a name changes.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const TemplateToken& token = std::as_const(tokens).at(i);
        if (token.kind != TemplateToken::Name)
            continue;
        QString text = token.text;
        expandLoopNamesIn(text);
        // The copy shares its characters with the token until expandLoopNamesIn assigns a new
        // string, so sharing alone shows that nothing changed and no text is compared. The token
        // reference may dangle once tokens[i] detaches the list, so it must not be used after
        // this.
        if (!text.isSharedWith(token.text))
            tokens[i].text = std::move(text);
    }
}

void TemplateProcessor::expandLoopNamesIn(QString& text) const
{
    if (m_loopVariable.isEmpty())
        return;
    // constData leaves the string shared. A detaching read here would make every name look changed
    // to expandLoopNames.
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    // The start of the last dotted part equal to the loop name (the parts of
    // split('.'), empty ones too), -1 for none.
    auto lastPart = [&](const QString& loopName) -> qsizetype {
        const qsizetype length = loopName.size();
        if (length > size)
            return -1;
        const char16_t* wanted = reinterpret_cast<const char16_t*>(loopName.constData());
        qsizetype end = size;
        // Position -1 acts as a dot before the text, so the first part is compared too. For the
        // loop name "i" in "a.i.b", the dot at 3 gives the part "b", which differs, and the dot at
        // 1 gives the match at 2.
        for (qsizetype i = size - 1; i >= -1; --i) {
            if (i >= 0 && data[i] != u'.')
                continue;
            const qsizetype start = i + 1;
            if (end - start == length && std::equal(wanted, wanted + length, data + start))
                return start;
            end = i;
        }
        return -1;
    };
    // The parts without a list: the last part equal to a loop name, the
    // innermost loop first.
    qsizetype position = lastPart(m_loopVariable);
    // m_loopVariable is paired with the last entry of the names, so the search through the outer
    // loops starts one before it.
    qsizetype loop = m_loopVariableNames.size() - 1;
    for (qsizetype k = m_loopVariableNames.size() - 2; position < 0 && k >= 0; --k) {
        position = lastPart(m_loopVariableNames.at(k));
        loop = k;
    }
    if (position < 0)
        return;
    const QString& replaced = m_loopVariableNames.at(loop);
    // The values run one place ahead of the names: the name at index 1 has its value at index 2.
    // When that place does not exist, the last value is used.
    const QString& element = loop + 1 < m_loopValues.size() ? m_loopValues.at(loop + 1) : m_loopValues.last();
    // The length is exact, so the three copies fill every uninitialized character. Replacing "i"
    // by "x.3" in "a.i.b" needs 5 - 1 + 3 = 7 characters and gives "a.x.3.b".
    QString expanded(text.size() - replaced.size() + element.size(), Qt::Uninitialized);
    QChar* out = std::copy(text.constBegin(), text.constBegin() + position, expanded.data());
    out = std::copy(element.constBegin(), element.constEnd(), out);
    std::copy(text.constBegin() + position + replaced.size(), text.constEnd(), out);
    text = std::move(expanded);
}

QString TemplateProcessor::expandLoopName(const QString& text) const
{
    if (m_loopVariable.isEmpty())
        return text;
    for (qsizetype k = m_loopVariableNames.size() - 1; k >= 0; --k) {
        const QString& loopName = m_loopVariableNames.at(k);
        if (loopName.isEmpty() || !text.contains(loopName))
            continue;
        const QString element = k + 1 < m_loopValues.size() ? m_loopValues.at(k + 1) : QString();
        QStringList parts = text.split(QLatin1Char('.'));
        // Every equal part is replaced, where expandLoopNamesIn changes only the last one: with i
        // standing for 2, "i.x.i" gives "2.x.2".
        for (QString& part : parts) {
            if (part == loopName)
                part = element;
        }
        return parts.join(QLatin1Char('.'));
    }
    return text;
}

// Quoted text loses its quotes, a whole number stays as written and anything else is looked up as
// a name. The parse is only a test, so "007" keeps its zeros; a number beyond 64 bits fails it and
// is treated as a name.
QString TemplateProcessor::argumentValue(const QString& text)
{
    if (isQuoted(text))
        return text.mid(1, text.size() - 2);
    bool isNumber = false;
    text.toLongLong(&isNumber, 10);
    if (isNumber)
        return text;
    return variable(text);
}

// Takes the leading name tokens out of the caller's list and appends their values to result, which
// is not cleared first. The first token of another kind ends the loop and stays in the list for
// the caller. With x holding "b", the token "a"+x appends "ab".
void TemplateProcessor::readNameExpression(QString& result, TemplateTokens& tokens)
{
    while (!tokens.isEmpty() && tokens.first().kind == TemplateToken::Name) {
        const QString text = tokens.takeFirst().text;
        const QStringList pieces = text.split(QLatin1Char('+'), Qt::SkipEmptyParts);
        for (const QString& piece : pieces) {
            if (isQuoted(piece)) {
                result += piece.mid(1, piece.size() - 2);
                continue;
            }
            const qsizetype open = piece.indexOf(QLatin1Char('('));
            if (open >= 0 && piece.endsWith(QLatin1Char(')'))) {
                const QString modifier = piece.left(open).trimmed();
                const QString argument = piece.mid(open + 1, piece.size() - open - 2).trimmed();
                // A quoted argument is trimmed again once its quotes are gone, while the value of
                // a variable keeps its outer white space.
                const QString value = isQuoted(argument) ? argument.mid(1, argument.size() - 2).trimmed()
                                                         : variable(argument);
                result += applyTextModifier(value, modifier);
                continue;
            }
            result += variable(piece);
        }
    }
}

qint64 TemplateProcessor::evaluateInteger(const TemplateTokens& tokens)
{
    // The expression lives for this one call, and the caller's tokens stay as they are, unlike in
    // readNameExpression.
    return ArithmeticExpression(this, tokens).evaluateInteger();
}
