#include "templates/engine/condition.h"

#include "templates/engine/arithmeticexpression.h"
#include "templates/engine/templateprocessor.h"

#include <QRegularExpression>

namespace {

// Deeper nesting (a long run of "!" or of parentheses) is malformed input;
// it evaluates as false instead of exhausting the stack.
constexpr int maximumDepth = 256;

bool isComparison(int code)
{
    using namespace TemplateOperator;
    return code == Equal || code == NotEqual || code == Less || code == LessOrEqual || code == Greater
           || code == GreaterOrEqual || code == EndsWith || code == StartsWith || code == Contains;
}

bool isArithmetic(int code)
{
    using namespace TemplateOperator;
    return code == Plus || code == Minus || code == Times || code == Divide || code == Modulo;
}

bool isOpening(const TemplateToken& token)
{
    return token.kind == TemplateToken::Parenthesis && token.number != 1;
}

bool isClosing(const TemplateToken& token)
{
    return token.kind == TemplateToken::Parenthesis && token.number == 1;
}

} // namespace

BaseCondition::~BaseCondition() = default;

Condition::Condition(const TemplateTokens& tokens, TemplateProcessor* processor, int depth)
    : m_operator(TemplateOperator::Leaf)
    , m_processor(processor)
{
    if (tokens.isEmpty()) {
        m_value.setNumber(1.0);
        return;
    }
    if (tokens.size() == 1) {
        setSingleToken(tokens.first());
        return;
    }
    build(tokens, depth);
}

Condition::~Condition() = default;

void Condition::setSingleToken(const TemplateToken& token)
{
    // Here a name, quoted or not, is looked up.
    if (token.kind == TemplateToken::Name)
        m_value.setFromText(m_processor->variable(token.text));
    else
        m_value = ConstantCondition(token).value();
}

void Condition::build(TemplateTokens tokens, int depth)
{
    using namespace TemplateOperator;
    // Parentheses around the whole list are taken off in a loop, so that
    // only "!" and operands nest.
    for (;;) {
        if (depth > maximumDepth) {
            m_tooDeep = true;
            return;
        }
        if (tokens.size() == 1 && tokens.first().kind == TemplateToken::Boolean) {
            m_value.setNumber(tokens.first().number == 1 ? 1.0 : 0.0);
            return;
        }
        int nesting = 0;
        qsizetype lastAnd = -1;
        qsizetype lastComparison = -1;
        qsizetype lastArithmetic = -1;
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const TemplateToken& token = tokens.at(i);
            if (token.kind == TemplateToken::Parenthesis) {
                nesting += isClosing(token) ? -1 : 1;
                continue;
            }
            if (token.kind != TemplateToken::Operator || nesting != 0)
                continue;
            const int code = int(token.number);
            if (code == Or || code == Xor) {
                m_operator = code;
                m_left = operand(tokens, 0, i, depth + 1);
                m_right = operand(tokens, i + 1, tokens.size(), depth + 1);
                return;
            }
            if (code == And)
                lastAnd = i;
            else if (isComparison(code))
                lastComparison = i;
            else if (isArithmetic(code))
                lastArithmetic = i;
        }
        const qsizetype split = lastAnd >= 0 ? lastAnd : lastComparison;
        if (split >= 0) {
            m_operator = int(tokens.at(split).number);
            m_left = operand(tokens, 0, split, depth + 1);
            m_right = operand(tokens, split + 1, tokens.size(), depth + 1);
            return;
        }
        if (lastArithmetic >= 0) {
            m_value.setNumber(ArithmeticExpression(m_processor, tokens).evaluateDouble());
            return;
        }
        if (tokens.size() >= 2 && isOpening(tokens.first()) && isClosing(tokens.last())) {
            tokens.removeFirst();
            tokens.removeLast();
            // A parenthesised single token reads as the token itself.
            if (tokens.size() == 1) {
                setSingleToken(tokens.first());
                return;
            }
            if (tokens.isEmpty())
                return;
            ++depth;
            continue;
        }
        if (tokens.first().isOperator(Not)) {
            m_operator = Not;
            m_right = operand(tokens, 1, tokens.size(), depth + 1);
            return;
        }
        return;
    }
}

std::unique_ptr<BaseCondition> Condition::operand(const TemplateTokens& tokens, qsizetype from, qsizetype to,
                                                  int depth)
{
    // Most operands are one token: they need no list of their own.
    if (to - from >= 2) {
        auto condition = std::make_unique<Condition>(tokens.mid(from, to - from), m_processor, depth);
        m_tooDeep = m_tooDeep || condition->m_tooDeep;
        return condition;
    }
    if (to - from != 1)
        return nullptr;
    const TemplateToken& token = tokens.at(from);
    if (token.kind == TemplateToken::Name) {
        if (token.text.startsWith(QLatin1Char('"')))
            return std::make_unique<ConstantCondition>(token);
        return std::make_unique<VariableCondition>(token.text, m_processor);
    }
    if (token.kind == TemplateToken::Number || token.kind == TemplateToken::Boolean)
        return std::make_unique<ConstantCondition>(token);
    return nullptr;
}

bool Condition::evaluate()
{
    using namespace TemplateOperator;
    if (m_tooDeep)
        return false;
    if (m_operator == Leaf)
        return m_value.isTrue();
    if (m_operator == Not)
        return m_right ? !m_right->evaluate() : false;
    if (!m_left || !m_right)
        return false;
    switch (m_operator) {
    case Equal:
        return m_left->value() == m_right->value();
    case NotEqual:
        return m_left->value() != m_right->value();
    case Less:
        return m_left->value() < m_right->value();
    case LessOrEqual:
        return m_left->value() <= m_right->value();
    case Greater:
        return m_left->value() > m_right->value();
    case GreaterOrEqual:
        return m_left->value() >= m_right->value();
    case EndsWith:
        return m_left->value().toString().endsWith(m_right->value().toString());
    case StartsWith:
        return m_left->value().toString().startsWith(m_right->value().toString());
    case Contains: {
        const QString left = m_left->value().toString();
        const QString right = m_right->value().toString();
        if (m_processor->hasMap(left))
            return m_processor->mapHasKey(left, right);
        const QRegularExpression pattern(right);
        return pattern.isValid() && pattern.match(left).hasMatch();
    }
    case And:
        return m_right->evaluate() && m_left->evaluate();
    case Or:
        return m_left->evaluate() || m_right->evaluate();
    case Xor: {
        const bool left = m_left->evaluate();
        const bool right = m_right->evaluate();
        return left != right;
    }
    default:
        return false;
    }
}

ConstantCondition::ConstantCondition(const TemplateToken& token)
{
    // A quoted literal becomes its inside, a number or a boolean its number.
    switch (token.kind) {
    case TemplateToken::Name:
        m_value.setFromText(token.text);
        break;
    case TemplateToken::Number:
        m_value.setNumber(double(token.number));
        break;
    case TemplateToken::Boolean:
        m_value.setNumber(token.number == 1 ? 1.0 : 0.0);
        break;
    default:
        break;
    }
}

VariableCondition::VariableCondition(const QString& name, TemplateProcessor* processor)
    : m_name(name)
    , m_processor(processor)
{
}

QString VariableCondition::lookUp(QString* name) const
{
    *name = m_name;
    m_processor->expandLoopNamesIn(*name);
    return m_processor->variable(*name);
}

bool VariableCondition::evaluate()
{
    QString name;
    Value result;
    result.setFromText(lookUp(&name));
    return result.isTrue();
}

Value VariableCondition::value()
{
    QString name;
    QString text = lookUp(&name);
    if (text.isEmpty() && m_processor->hasMap(name))
        text = name;
    Value result;
    result.setFromText(text);
    return result;
}
