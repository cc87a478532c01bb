/*
 * Runs the loops of a template, FOREACH over a list of texts and FOR over a condition and a step
 * command. The constructors check or split the tokens once, and a statement found malformed
 * reports itself in the trace and later runs nothing. Both loops share the processor: FOREACH
 * keeps its names and current element on the processor's stacks, and both stop when the processor
 * is no longer active. The bound on the rounds of a FOR is one value for all of them.
 */
#include "templates/engine/loopstatements.h"

#include "core/values/traceoutput.h"
#include "templates/engine/condition.h"
#include "templates/engine/templateprocessor.h"

#include <QLoggingCategory>
#include <QTextStream>

Q_DECLARE_LOGGING_CATEGORY(templateDebug)

namespace {

void indent(int depth, QTextStream& out)
{
    for (int i = 0; i < depth; ++i)
        out << ' ';
}

// A word of the condition that lost its ";": a number when it reads as one.
TemplateToken conditionWord(const QString& text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber, 10);
    return isNumber ? TemplateToken::numberToken(number) : TemplateToken::name(text);
}

qint64 g_maximumRounds = 10000000;

} // namespace

qint64 ForStatement::maximumRounds()
{
    return g_maximumRounds;
}

// Zero or a negative bound restores the default of 10 million. The value is shared by all FOR
// statements, so a test that lowers it has to set it back.
void ForStatement::setMaximumRounds(qint64 rounds)
{
    g_maximumRounds = rounds > 0 ? rounds : 10000000;
}

// Four tokens are the least: the keyword, the variable, IN and the list. Only their number is
// checked, and execute relies on it when it reads tokens 1 and 3.
ForeachStatement::ForeachStatement(const TemplateTokens& tokens, TemplateProcessor* processor,
                                   DataModelInterface* dataModel, const QString& fileName, int line)
    : TokenStatement(tokens, processor, dataModel, fileName, line)
    , m_valid(tokens.size() >= 4)
{
    if (!m_valid)
        tracePrintLine(QStringLiteral("FOREACH in line %1 of file %2 needs a variable, IN and a list; it runs nothing.")
                           .arg(line)
                           .arg(fileName),
                       0);
}

// Dumps malformed statements as well, so each token is tested before it is read.
void ForeachStatement::dump(int depth, QTextStream& out) const
{
    indent(depth, out);
    out << "FOREACH " << (m_tokens.size() > 1 ? tokenText(m_tokens.at(1)) : QString()) << " IN "
        << (m_tokens.size() > 3 ? tokenText(m_tokens.at(3)) : QString()) << '\n';
    dumpChildren(depth + 1, out);
}

void ForeachStatement::execute(QTextStream& out)
{
    if (!m_valid)
        return;
    // The placeholder and the variable are pushed before the elements are asked for, and both are
    // taken off after the loop. An early return between these points would leave them on the
    // processor's stacks for the statements that follow.
    m_processor->pushLoopPlaceholder(tokenText(m_tokens.at(3)));
    m_processor->pushLoopVariable(tokenText(m_tokens.at(1)));
    QStringList elements = m_processor->foreachElements(m_tokens);
    // The option token keeps its quotation marks, so they are part of the comparison. Sorting
    // happens once, before the first round.
    if (m_tokens.size() > 4 && m_tokens.at(4).kind == TemplateToken::Name
        && m_tokens.at(4).text == QLatin1String("\"sort_numeric\""))
        TemplateProcessor::sortNumeric(elements, tokenText(m_tokens.at(3)));
    if (m_processor->isDebug())
        out << "//FOREACH " << m_fileName << ' ' << m_line << '\n';
    for (const QString& element : std::as_const(elements)) {
        // The value is taken off again before the test that may leave the loop, so pushes and pops
        // match even when the children stop the run.
        m_processor->pushLoopValue(element);
        executeChildrenWhileActive(m_processor, out);
        m_processor->popLoopValue();
        m_processor->keepResponsive();
        if (!m_processor->isActive())
            break;
    }
    m_processor->dropLoopPlaceholder();
    m_processor->popLoopVariable();
}

// Splits the tokens at two semicolons, each of which may stand alone or be glued to the word
// before or after it. From the tokens FOR, "a;", "n", ";", "s" come the first part "a", the
// condition "n" and the step "s". The first part is one token only.
ForStatement::ForStatement(const TemplateTokens& tokens, TemplateProcessor* processor, DataModelInterface* dataModel,
                           const QString& fileName, int line)
    : TokenStatement(tokens, processor, dataModel, fileName, line)
{
    TemplateTokens rest = tokens.mid(1);
    bool firstEnded = false;
    if (!rest.isEmpty()) {
        const TemplateToken first = rest.takeFirst();
        m_firstPart = tokenText(first);
        if (first.kind == TemplateToken::Name && m_firstPart.endsWith(QLatin1Char(';'))) {
            m_firstPart.chop(1);
            firstEnded = true;
        }
    }
    if (!firstEnded) {
        if (!rest.isEmpty() && rest.first().kind == TemplateToken::Name
            && rest.first().text == QLatin1String(";")) {
            rest.removeFirst();
        } else if (!rest.isEmpty() && rest.first().kind == TemplateToken::Name
                   && rest.first().text.startsWith(QLatin1Char(';'))) {
            // A word such as ";5" loses its semicolon and goes back to the front as the number 5,
            // the first token of the condition.
            rest.first() = conditionWord(rest.first().text.mid(1));
        } else {
            qCDebug(templateDebug, "Error in ForStatement");
        }
    }

    TemplateTokens condition;
    bool conditionEnded = false;
    while (!rest.isEmpty() && !conditionEnded) {
        TemplateToken token = rest.takeFirst();
        // Tokens of other kinds can't end the condition, whatever their text.
        if (token.kind != TemplateToken::Name) {
            condition.append(token);
            continue;
        }
        if (token.text == QLatin1String(";")) {
            conditionEnded = true;
        } else if (token.text.endsWith(QLatin1Char(';'))) {
            condition.append(conditionWord(token.text.chopped(1)));
            conditionEnded = true;
        } else if (token.text.startsWith(QLatin1Char(';'))) {
            // The semicolon was glued to the first word of the step, so the word is put back for
            // m_step.
            rest.prepend(conditionWord(token.text.mid(1)));
            conditionEnded = true;
        } else {
            condition.append(token);
        }
    }
    if (!conditionEnded) {
        tracePrintLine(QStringLiteral("FOR in line %1 of file %2 has no \";\" after its condition; it runs nothing.")
                           .arg(line)
                           .arg(fileName),
                       0);
        // Leaves m_valid false and m_condition null; execute therefore has to test m_valid before
        // it reads the condition.
        return;
    }
    m_valid = true;
    m_condition = std::make_unique<Condition>(condition, processor);
    m_step = rest;
}

// Defined here because the header only declares Condition, and the unique_ptr needs the complete
// type to delete it.
ForStatement::~ForStatement() = default;

void ForStatement::dump(int depth, QTextStream& out) const
{
    indent(depth, out);
    out << "FOR \n";
    dumpChildren(depth + 1, out);
}

// The condition is read before the first round, so the children may not run at all; after that
// each round is children, step, condition.
void ForStatement::execute(QTextStream& out)
{
    if (m_processor->isDebug())
        out << "//FOR " << m_fileName << ' ' << m_line << '\n';
    if (!m_valid || !m_condition->evaluate())
        return;
    qint64 rounds = 0;
    while (m_processor->isActive()) {
        executeChildrenWhileActive(m_processor, out);
        m_processor->executeCommand(m_step);
        if (!m_condition->evaluate())
            break;
        // Counted only when the condition asks for another round. With a bound of 3 the children
        // run three times; if the condition still holds then, the run fails, and if it is false by
        // then, the loop ends normally.
        if (++rounds >= g_maximumRounds) {
            tracePrintLine(QStringLiteral("FOR in line %1 of file %2 stopped after %3 rounds.")
                               .arg(m_line)
                               .arg(m_fileName)
                               .arg(g_maximumRounds),
                           0);
            m_processor->fail();
            break;
        }
        m_processor->keepResponsive();
    }
}
