// GET and the modifier chain of the template processor.

#include "templates/engine/templateprocessor.h"

#include "templates/engine/textescapes.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Removes n characters at p; a negative p counts from the end once.
void removeAt(QString& text, qint64 position, qint64 count)
{
    // With six characters, -2 becomes 4, while -9 becomes -3 and leaves the text unchanged, as
    // does a position at or past the end.
    const qint64 length = text.size();
    if (position < 0)
        position += length;
    if (position < 0 || position >= length)
        return;
    // The count is compared with the length that remains, because position + count could overflow
    // for a huge count. A count of zero or below fails both tests and removes nothing.
    if (count >= length - position)
        text.truncate(qsizetype(position));
    else if (count > 0)
        text.remove(qsizetype(position), qsizetype(count));
}

// A part that is absent or not a decimal number counts as 0: "4,2" gives 2 for part 1, and "4"
// gives 0.
qint64 commaPart(const QString& text, int part)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (part >= parts.size())
        return 0;
    bool ok = false;
    const qint64 value = parts.at(part).trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

bool isQuoted(const QString& text)
{
    // The size test keeps a lone quote from serving as both ends, so a caller may cut off two
    // characters.
    return text.size() > 1 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
}

} // namespace

// The tokens come by value, so taking them off here leaves the caller's statement intact for
// another pass, such as the next turn of a loop.
QString TemplateProcessor::get(TemplateTokens tokens)
{
    using namespace TemplateKeyword;
    expandLoopNames(tokens);
    if (tokens.isEmpty())
        return QString();
    const TemplateToken first = tokens.takeFirst();
    // A bare name gets its non-ASCII characters escaped here; the GET branch below returns its
    // text without that step.
    if (first.kind == TemplateToken::Name)
        return escapeNonAsciiOctal(argumentValue(first.text));
    if (first.kind != TemplateToken::Keyword)
        return QString();
    switch (first.number) {
    case Get: {
        QString result;
        if (!tokens.isEmpty()) {
            const TemplateToken next = tokens.takeFirst();
            if (next.kind == TemplateToken::Name) {
                result = argumentValue(next.text);
            } else if (next.isKeyword(Get) && !tokens.isEmpty()) {
                // GET GET reads a variable whose text names another one. If a holds "b" and b
                // holds "x", GET GET a yields "x".
                const TemplateToken named = tokens.takeFirst();
                result = variable(expandLoopName(variable(named.text)));
            }
        }
        // Modifiers run even when no name was read, so an APPEND can still build text from an
        // empty result.
        applyModifiers(result, tokens);
        return result;
    }
    case Counter:
        // Reading has a side effect: each evaluation answers the present value and then steps the
        // counter.
        return QString::number(m_counterValue++);
    case GetInt:
        return QString::number(tokens.isEmpty() ? 0 : m_counters.value(tokens.first().text, 0));
    default:
        return QString();
    }
}

// Works as a small state machine: FILTER, REMOVE and REMOVELAST set a pending flag, and a later
// token supplies the operand. The operand tests come before the keyword tests, so a waiting
// modifier gets the first claim on a token. Tokens are taken off the caller's list, and what is
// left there was not used.
void TemplateProcessor::applyModifiers(QString& text, TemplateTokens& tokens)
{
    using namespace TemplateKeyword;
    bool filterPending = false;
    bool removePending = false;
    bool positionRead = false;
    bool removeLastPending = false;
    qint64 position = 0;

    while (!tokens.isEmpty()) {
        TemplateToken token = tokens.takeFirst();
        if (token.isKeyword(Filter) && !filterPending) {
            filterPending = true;
            continue;
        }
        if (filterPending && token.kind == TemplateToken::Name) {
            text = applyTextModifier(text, token.text);
            filterPending = false;
            continue;
        }
        if (removePending && !positionRead) {
            if (token.kind == TemplateToken::Number) {
                position = token.number;
                positionRead = true;
                continue;
            }
            if (token.kind == TemplateToken::Name) {
                position = commaPart(token.text, 0);
                // The lexer does not split at commas, so "2,3" arrives as one name and removes
                // three characters at 2. With "2," the second part is empty and the count is
                // awaited in the next token.
                const QStringList parts = token.text.split(QLatin1Char(','));
                if (parts.size() > 1 && !parts.at(1).isEmpty()) {
                    removeAt(text, position, commaPart(token.text, 1));
                    removePending = false;
                } else {
                    positionRead = true;
                }
                continue;
            }
            if (token.isOperator(TemplateOperator::Minus)) {
                if (!tokens.isEmpty()) {
                    // The lexer delivers a minus as its own token, so the sign is written into the
                    // token that follows and read on the next turn. "REMOVE -3 2" turns "abcdef"
                    // into "abcf". Negating as unsigned keeps the smallest qint64 from
                    // overflowing.
                    TemplateToken& next = tokens.first();
                    if (next.kind == TemplateToken::Number)
                        next.number = qint64(0 - quint64(next.number));
                    else if (next.kind == TemplateToken::Name)
                        next.text.prepend(QLatin1Char('-'));
                }
                continue;
            }
        } else if (removePending && positionRead) {
            if (token.kind == TemplateToken::Number || token.kind == TemplateToken::Name) {
                // Part 1 is read from a name because "5 ,3" arrives as the number 5 and the name
                // ",3", whose part 0 is empty.
                const qint64 count = token.kind == TemplateToken::Number ? token.number : commaPart(token.text, 1);
                removeAt(text, position, count);
                removePending = false;
                positionRead = false;
                continue;
            }
        }
        if (removeLastPending && token.kind == TemplateToken::Number) {
            removeAt(text, qint64(text.size()) - token.number, token.number);
            removeLastPending = false;
            continue;
        }
        if (token.kind == TemplateToken::Keyword || token.kind == TemplateToken::Operator) {
            // A modifier that needs an operand starts only when none is waiting; otherwise its
            // keyword is dropped. The others below act at once.
            const bool nonePending = !filterPending && !removePending && !removeLastPending;
            if (token.isKeyword(Remove)) {
                if (nonePending) {
                    removePending = true;
                    positionRead = false;
                }
            } else if (token.isKeyword(RemoveLast)) {
                if (nonePending)
                    removeLastPending = true;
            } else if (token.isKeyword(RemovePrefix)) {
                // Cuts through the first colon only: "a:b:c" becomes "b:c".
                const qsizetype colon = text.indexOf(QLatin1Char(':'));
                if (colon >= 0)
                    text.remove(0, colon + 1);
            } else if (token.isKeyword(Replace)) {
                if (!tokens.isEmpty()) {
                    const TemplateToken rules = tokens.takeFirst();
                    if (rules.kind == TemplateToken::Name)
                        text = replaceByRules(text, rules.text);
                }
            } else if (token.isKeyword(Append) || token.isOperator(TemplateOperator::Plus)) {
                if (!tokens.isEmpty()) {
                    const TemplateToken appended = tokens.takeFirst();
                    // The lexer leaves the quotes on a literal, so they are cut off here; an
                    // unquoted name is looked up as a variable.
                    if (appended.kind == TemplateToken::Name)
                        text += isQuoted(appended.text) ? appended.text.mid(1, appended.text.size() - 2)
                                                        : variable(appended.text);
                    else if (appended.kind == TemplateToken::Number)
                        text += QString::number(appended.number);
                }
            }
            continue;
        }
        if (token.kind == TemplateToken::Name && !filterPending && !removePending) {
            // A name that no modifier claims ends the chain and goes back to the front for the
            // caller.
            tokens.prepend(token);
            return;
        }
    }
}

namespace {

// Templates apply the same few rules to every name they write: each pattern
// is compiled once, not at every use.
QRegularExpression compiledRule(const QString& pattern)
{
    static QHash<QString, QRegularExpression> cache;
    const auto found = cache.constFind(pattern);
    if (found != cache.constEnd())
        return found.value();
    // Clearing the whole table bounds its size without tracking use. Invalid patterns are stored
    // too, so a bad rule is not compiled again at each use.
    if (cache.size() >= 256)
        cache.clear();
    QRegularExpression expression(pattern);
    expression.optimize();
    cache.insert(pattern, expression);
    return expression;
}

} // namespace

QString TemplateProcessor::replaceByRules(const QString& text, const QString& rulesText)
{
    // Rules apply in order, each to the result of the one before: "a->b;b->c" turns "a" into "c".
    QString result = text;
    const QStringList rules = argumentValue(rulesText).split(QLatin1Char(';'));
    for (const QString& rule : rules) {
        const QStringList parts = rule.split(QStringLiteral("->"));
        // A rule needs exactly one arrow. "x->" still has two parts and deletes its matches, while
        // the empty piece after a trailing semicolon is skipped.
        if (parts.size() != 2)
            continue;
        const QRegularExpression pattern = compiledRule(parts.at(0));
        if (!pattern.isValid())
            continue;
        result.replace(pattern, parts.at(1));
    }
    return result;
}
