#include "templates/engine/conditionstatements.h"

#include "templates/engine/templateprocessor.h"

#include <QTextStream>

namespace {

void indent(int depth, QTextStream& out)
{
    for (int i = 0; i < depth; ++i)
        out << ' ';
}

QString dumpToken(const TemplateToken& token)
{
    using namespace TemplateOperator;
    switch (token.kind) {
    case TemplateToken::Name:
        return token.text;
    case TemplateToken::Number:
        return QString::number(token.number);
    case TemplateToken::Operator:
        if (token.number == Equal)
            return QStringLiteral("==");
        if (token.number == And)
            return QStringLiteral("&&");
        if (token.number == Or)
            return QStringLiteral("||");
        return QStringLiteral("OP");
    case TemplateToken::Boolean:
        return token.number == 1 ? QStringLiteral("true") : QStringLiteral("false");
    case TemplateToken::Parenthesis:
        return token.number == 1 ? QStringLiteral(")") : QStringLiteral("(");
    default:
        return QString();
    }
}

} // namespace

ConditionStatement::ConditionStatement(const TemplateTokens& tokens, bool* branchFlag, TemplateProcessor* processor,
                                       DataModelInterface* dataModel, const QString& fileName, int line)
    : TokenStatement(tokens, processor, dataModel, fileName, line)
    , m_branchFlag(branchFlag)
    , m_condition(tokens.mid(1))
    , m_plan(m_condition)
{
}

bool ConditionStatement::evaluate() const
{
    return m_plan.evaluate(m_condition, m_processor, true);
}

void ConditionStatement::dumpCondition(const char* name, int depth, QTextStream& out) const
{
    indent(depth, out);
    out << name;
    for (qsizetype i = 1; i < m_tokens.size(); ++i)
        out << ' ' << dumpToken(m_tokens.at(i));
    out << '\n';
    dumpChildren(depth + 1, out);
}

void IfStatement::dump(int depth, QTextStream& out) const
{
    dumpCondition("IF", depth, out);
}

void IfStatement::execute(QTextStream& out)
{
    if (!evaluate()) {
        *m_branchFlag = false;
        return;
    }
    *m_branchFlag = true;
    executeChildren(out);
    *m_branchFlag = true;
}

void ElseIfStatement::dump(int depth, QTextStream& out) const
{
    dumpCondition("ELSEIF", depth, out);
}

void ElseIfStatement::execute(QTextStream& out)
{
    if (*m_branchFlag || !evaluate())
        return;
    *m_branchFlag = true;
    executeChildren(out);
    *m_branchFlag = true;
}

void UnlessStatement::dump(int depth, QTextStream& out) const
{
    dumpCondition("UNLESS", depth, out);
}

void UnlessStatement::execute(QTextStream& out)
{
    if (!evaluate())
        executeChildren(out);
}

ElseStatement::ElseStatement(bool* branchFlag, DataModelInterface* dataModel, const QString& fileName, int line)
    : BaseStatement(dataModel, fileName, line)
    , m_branchFlag(branchFlag)
{
}

void ElseStatement::dump(int depth, QTextStream& out) const
{
    indent(depth, out);
    out << "ELSE\n";
    dumpChildren(depth + 1, out);
}

void ElseStatement::execute(QTextStream& out)
{
    if (*m_branchFlag)
        return;
    executeChildren(out);
    *m_branchFlag = false;
}
