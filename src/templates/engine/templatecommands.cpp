// The command dispatcher of the template processor and its plain commands;
// the list commands are in templatelists.cpp.

#include "templates/engine/templateprocessor.h"

#include "core/values/traceoutput.h"
#include "templates/engine/datamodelinterface.h"

#include <QDir>
#include <QUuid>

namespace {

// The length test keeps a lone quote character from counting as both the opening and the closing
// one.
bool isQuoted(const QString& text)
{
    return text.size() > 1 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
}

// Cuts the first and last character without looking at them, so callers must have asked isQuoted
// before.
QString unquoted(const QString& text)
{
    return text.mid(1, text.size() - 2);
}

// The decimal text of a counter's low 32 bits, read as a signed number.
QString counterText(qint64 value)
{
    // 4294967295 gives "-1" and 2147483648 gives "-2147483648"; going through unsigned types just
    // keeps the low bits.
    return QString::number(qint32(quint32(quint64(value))));
}

// The commands whose arguments all go through expandLoopNames before their handler runs. Set and
// OutputName are left out because their handlers expand at a point of their own: Set must first
// take its target name as written. A new command that accepts loop names in any argument belongs
// in this list.
bool isExpanded(int code)
{
    using namespace TemplateKeyword;
    switch (code) {
    case MapInsert:
    case ListInsert:
    case SetObjectsList:
    case SetArgumentList:
    case SetArrayDimensionsList:
    case ClearArrayDimensionsList:
    case SetLocalizedTextList:
    case ClearLocalizedTextList:
    case SetEnumValueList:
    case ClearEnumValueList:
    case SetEnumList:
    case ClearEnumList:
    case Define:
    case ClearArgumentList:
    case ClearBrowseList:
    case ClearList:
    case SetFieldList:
    case SetFullFieldList:
    case ClearFieldList:
    case SetValue:
    case CreateDir:
        return true;
    default:
        return false;
    }
}

} // namespace

void TemplateProcessor::executeCommand(TemplateTokens tokens)
{
    using namespace TemplateKeyword;
    if (!isActive() || tokens.isEmpty())
        return;
    // Any command may change what a name reads.
    touchLookups();
    // The keyword is taken off here, so the argument counts tested in the cases and handlers do
    // not include it.
    const TemplateToken keyword = tokens.takeFirst();
    if (keyword.kind != TemplateToken::Keyword)
        return;
    const int code = int(keyword.number);
    if (isExpanded(code))
        expandLoopNames(tokens);

    switch (code) {
    case OutputName:
        commandOutputName(tokens);
        break;
    case Set:
        commandSet(tokens);
        break;
    case SetInt:
        commandSetInt(tokens);
        break;
    case SetNewGuid:
        if (tokens.size() == 1 && tokens.first().kind == TemplateToken::Name)
            setVariable(tokens.first().text, QUuid::createUuid().toString(QUuid::WithBraces));
        break;
    case Inc:
        if (!tokens.isEmpty()) {
            const QString name = tokenText(tokens.first());
            // A counter not set yet counts as 0, so its first Inc gives 1. The addition is done
            // unsigned because signed overflow is undefined: 2147483647 becomes -2147483648.
            const qint32 low = qint32(quint32(quint64(m_counters.value(name, 0))));
            m_counters.insert(name, qint32(quint32(low) + 1u));
        }
        break;
    case Process: {
        if (tokens.isEmpty())
            break;
        const QString file = templateFileArgument(tokens);
        // The state is asked again because the argument was evaluated in between. The result of
        // the nested template becomes this processor's own abort state.
        if (isActive() && !file.isEmpty())
            m_abortState = processTemplate(file);
        break;
    }
    case Append:
        if (tokens.size() >= 2) {
            const QString name = tokenText(tokens.at(0));
            const QString value = tokenText(tokens.at(1));
            // Quoted text is added literally, anything else is looked up as a variable. The []
            // operator creates a missing target as an empty text, so Append needs no Set before
            // it.
            m_textVariables[name] += isQuoted(value) ? unquoted(value) : variable(value);
        }
        break;
    case SetBrowseList:
        commandSetBrowseList(tokens);
        break;
    case MapInsert:
        commandMapInsert(tokens);
        break;
    case ListInsert:
        commandListInsert(tokens);
        break;
    case SetObjectsList:
        commandSetObjectsList(tokens);
        break;
    case SetArgumentList:
        commandSetArgumentList(tokens);
        break;
    case SetArrayDimensionsList:
        commandSetArrayDimensionsList(tokens);
        break;
    case SetLocalizedTextList:
        commandSetLocalizedTextList(tokens);
        break;
    case SetEnumValueList:
        commandSetEnumValueList(tokens);
        break;
    case SetEnumList:
        commandSetEnumList(tokens);
        break;
    case Define:
        commandDefine(tokens);
        break;
    case DoNotOverwrite:
        m_overwriteAllowed = false;
        break;
    case ClearArgumentList:
        commandClearList(tokens, ArgumentListKind);
        break;
    case ClearArrayDimensionsList:
        commandClearList(tokens, ArrayDimensionsListKind);
        break;
    case ClearLocalizedTextList:
        commandClearList(tokens, LocalizedTextListKind);
        break;
    case ClearEnumValueList:
        commandClearList(tokens, EnumValueListKind);
        break;
    case ClearEnumList:
        commandClearList(tokens, EnumListKind);
        break;
    case ClearFieldList:
        commandClearList(tokens, FieldListKind);
        break;
    case ClearBrowseList:
        commandClearBrowseList(tokens);
        break;
    case ClearMap:
        // An empty map is stored instead of removing the entry, so the name still leads to a map
        // afterwards. The name is used as written, whereas that of ClearList has been through
        // expandLoopNames.
        if (tokens.size() == 1 && tokens.first().kind == TemplateToken::Name)
            m_textMaps.insert(tokens.first().text, {});
        break;
    case ClearList:
        if (tokens.size() == 1 && tokens.first().kind == TemplateToken::Name)
            m_textLists.insert(tokens.first().text, {});
        break;
    case SetFieldList:
        commandSetFieldList(tokens, false);
        break;
    case SetFullFieldList:
        commandSetFieldList(tokens, true);
        break;
    case SetValue:
        commandSetValue(tokens);
        break;
    case CreateDir:
        commandCreateDir(tokens);
        break;
    default:
        break;
    }
}

// Import has its own entry because it needs the stream; in executeCommand the keyword would reach
// the default case and do nothing.
void TemplateProcessor::executeImport(TemplateTokens tokens, QTextStream& stream)
{
    if (!isActive() || tokens.isEmpty() || !tokens.first().isKeyword(TemplateKeyword::Import))
        return;
    tokens.removeFirst();
    if (tokens.isEmpty())
        return;
    const QString file = templateFileArgument(tokens);
    if (!file.isEmpty())
        importTemplate(file, stream);
}

QString TemplateProcessor::templateFileArgument(TemplateTokens& tokens)
{
    if (tokens.isEmpty())
        return QString();
    const QString text = tokenText(tokens.takeFirst());
    // A lone main.vo2 is a file name as it stands, and any other lone text is evaluated. Once more
    // tokens follow, the first is evaluated whatever its ending, and the rest are read as
    // modifiers.
    if (tokens.isEmpty())
        return text.endsWith(QLatin1String(".vo2")) ? text : argumentValue(text);
    QString name = argumentValue(text);
    applyModifiers(name, tokens);
    return name;
}

void TemplateProcessor::commandOutputName(TemplateTokens& tokens)
{
    QString name;
    // Each turn has to consume at least one token or the loop would not end. The modifiers get the
    // whole name built so far, not just the part read last.
    while (!tokens.isEmpty()) {
        expandLoopNames(tokens);
        readNameExpression(name, tokens);
        applyModifiers(name, tokens);
    }
    // An empty result leaves the earlier output name in force.
    if (!name.isEmpty())
        m_outputName = name;
}

// Reads the source after Get, following a name to a second name. If x holds "y" and y holds "5",
// both forms arrive at "5". With twoLevels the second lookup also tries the counters first and may
// take modifiers; without it, the text found has its loop name expanded and is read by variable().
QString TemplateProcessor::getValueForSet(TemplateTokens& tokens, bool twoLevels)
{
    // One level: a counter (no modifiers), else a text variable, else the
    // data model, these two followed by the modifiers.
    auto level = [&](const QString& name) -> QString {
        const auto counter = m_counters.constFind(name);
        // Returning before applyModifiers leaves the modifier tokens unread, so with two levels
        // they are still there for the outer lookup.
        if (counter != m_counters.constEnd())
            return counterText(counter.value());
        QString text;
        const auto found = m_textVariables.constFind(name);
        if (found != m_textVariables.constEnd())
            text = found.value();
        else if (m_dataModel)
            text = m_dataModel->value(name);
        applyModifiers(text, tokens);
        return text;
    };
    if (tokens.isEmpty())
        return QString();
    const QString name = tokenText(tokens.takeFirst());
    if (twoLevels)
        return level(level(name));
    return variable(expandLoopName(level(name)));
}

void TemplateProcessor::commandSet(TemplateTokens& tokens)
{
    if (tokens.size() < 2)
        return;
    const QString name = tokenText(tokens.takeFirst());
    // The part before the first dot must expand to a list name and an index, since browseEntry
    // needs both. If "item" expands to "nodes.3", then item.userData means the fourth record of
    // nodes. This branch returns on every path, so no text variable with a dotted name is made.
    if (name.contains(QLatin1Char('.'))) {
        // A field of a browse-list entry; only "userData" is kept.
        const QString entryName = expandLoopName(name.section(QLatin1Char('.'), 0, 0));
        const QString field = name.section(QLatin1Char('.'), 1);
        const BrowseRecordPointer record = browseEntry(entryName);
        if (!record)
            return;
        expandLoopNames(tokens);
        const TemplateToken source = tokens.takeFirst();
        QString value;
        if (source.kind == TemplateToken::Name) {
            value = isQuoted(source.text) ? unquoted(source.text) : variable(source.text);
            applyModifiers(value, tokens);
        } else if (source.isKeyword(TemplateKeyword::Get)) {
            value = getValueForSet(tokens, true);
        }
        if (field == QLatin1String("userData"))
            record->setUserData(value);
        return;
    }
    // The target name was taken off before the expansion, so only the source side is expanded.
    setKind(name, TextKind);
    expandLoopNames(tokens);
    const TemplateToken source = tokens.takeFirst();
    QString value;
    if (source.kind == TemplateToken::Name) {
        value = isQuoted(source.text) ? unquoted(source.text) : argumentValue(source.text);
        applyModifiers(value, tokens);
    } else if (source.isKeyword(TemplateKeyword::Get)) {
        value = getValueForSet(tokens, false);
    }
    // Stored in any case: a source that is neither a name nor Get, such as a number, leaves an
    // empty text.
    m_textVariables.insert(name, value);
}

// Splits "nodes.3" into the list nodes and the index 3, counted from zero. Without a dot, with an
// unknown list, or with an index that is not decimal or out of range, the result is a null
// pointer, which callers must test.
BrowseRecordPointer TemplateProcessor::browseEntry(const QString& path) const
{
    if (!path.contains(QLatin1Char('.')))
        return {};
    const auto list = m_browseLists.constFind(path.section(QLatin1Char('.'), 0, 0));
    if (list == m_browseLists.constEnd())
        return {};
    bool ok = false;
    const int index = path.section(QLatin1Char('.'), -1).toInt(&ok, 10);
    if (!ok || index < 0 || index >= list->size())
        return {};
    return list->at(index);
}

void TemplateProcessor::commandSetInt(TemplateTokens& tokens)
{
    if (tokens.isEmpty())
        return;
    const QString name = tokenText(tokens.takeFirst());
    setKind(name, CounterKind);
    // Counted after the name was removed: exactly one token is handled below, while none or
    // several go to evaluateInteger.
    if (tokens.size() != 1) {
        m_counters.insert(name, evaluateInteger(tokens));
        return;
    }
    const TemplateToken value = tokens.first();
    if (value.kind == TemplateToken::Number) {
        m_counters.insert(name, value.number);
    } else if (value.kind == TemplateToken::Name) {
        // A counter comes before any other meaning of the name and is copied as stored, without a
        // detour through text.
        const auto counter = m_counters.constFind(value.text);
        if (counter != m_counters.constEnd()) {
            m_counters.insert(name, counter.value());
            return;
        }
        bool ok = false;
        // Text has to be a whole decimal number in the range of int: "12" gives 12, while "abc"
        // and "3000000000" give 0.
        const int number = argumentValue(expandLoopName(value.text)).toInt(&ok, 10);
        m_counters.insert(name, ok ? number : 0);
    }
}

void TemplateProcessor::commandDefine(TemplateTokens& tokens)
{
    if (tokens.size() < 2)
        return;
    const QString name = argumentValue(tokenText(tokens.at(0)));
    const TemplateToken& source = tokens.at(1);
    qint32 value = 0;
    if (source.kind == TemplateToken::Number) {
        value = qint32(source.number);
    } else if (source.kind == TemplateToken::Name) {
        bool ok = false;
        value = argumentValue(source.text).toInt(&ok, 10);
        if (!ok)
            value = 0;
    }
    setKind(name, DefineKind);
    // The first definition wins: defining a name as 1 and later as 2 leaves it at 1. Templates can
    // therefore give defaults that do not disturb a value defined earlier.
    if (!m_defines.contains(name))
        m_defines.insert(name, value);
}

void TemplateProcessor::commandMapInsert(TemplateTokens& tokens)
{
    if (tokens.size() < 3)
        return;
    const QString map = tokenText(tokens.at(0));
    setKind(map, MapKind);
    const QString key = argumentValue(tokenText(tokens.at(1)));
    // A copy, not a reference, because the tokens are removed below while the source is in use.
    const TemplateToken source = tokens.at(2);
    QString value;
    if (source.kind == TemplateToken::Number) {
        value = QString::number(source.number);
    } else if (source.kind == TemplateToken::Name) {
        value = argumentValue(source.text);
        // Takes away map, key and source, so that applyModifiers starts at the first token after
        // them.
        tokens.remove(0, 3);
        applyModifiers(value, tokens);
    }
    m_textMaps[map].insert(key, value);
}

// Appends without comparing, so equal values stay as separate entries. Modifiers apply to a name
// only; a number is stored as its decimal text.
void TemplateProcessor::commandListInsert(TemplateTokens& tokens)
{
    if (tokens.size() < 2)
        return;
    const QString list = tokenText(tokens.takeFirst());
    setKind(list, TextListKind);
    const TemplateToken source = tokens.takeFirst();
    QString value;
    if (source.kind == TemplateToken::Number) {
        value = QString::number(source.number);
    } else if (source.kind == TemplateToken::Name) {
        value = argumentValue(source.text);
        applyModifiers(value, tokens);
    }
    m_textLists[list].append(value);
}

void TemplateProcessor::commandSetValue(TemplateTokens& tokens)
{
    if (tokens.size() != 2)
        return;
    const QString name = tokenText(tokens.at(0));
    RoDidiNode* node = nodeArgument(tokens.at(1));
    // Without a node nothing changes, not even the kind of the name, and a value set earlier
    // stays.
    if (!node)
        return;
    setKind(name, ValueNodeKind);
    m_valueNodes.insert(name, guardOf(node));
}

void TemplateProcessor::commandCreateDir(TemplateTokens& tokens)
{
    if (tokens.size() != 1
        || (tokens.first().kind != TemplateToken::Name && tokens.first().kind != TemplateToken::Number))
        return;
    const QString path = argumentValue(tokenText(tokens.first()));
    // A relative path is taken from the output folder, not from the working directory: "gen/inc"
    // with the output path /out gives /out/gen/inc. An absolute path is used as it is.
    const QString folder = QDir::isRelativePath(path) ? QDir(m_outputPath).filePath(path) : path;
    // mkpath also makes missing parents and succeeds when the folder is already there, so
    // repeating the command does no harm. A failure is traced with the path as the template gave
    // it, and marks the run as failed.
    if (!QDir().mkpath(folder)) {
        tracePrintLine(tr("Error creating directory %1").arg(path), 1);
        m_abortState = Failed;
    }
}
