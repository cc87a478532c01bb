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

// A comparison of two operands; any other operator is false.
bool compare(int code, const Value& left, const Value& right, TemplateProcessor* processor)
{
    using namespace TemplateOperator;
    switch (code) {
    case Equal:
        return left == right;
    case NotEqual:
        return left != right;
    case Less:
        return left < right;
    case LessOrEqual:
        return left <= right;
    case Greater:
        return left > right;
    case GreaterOrEqual:
        return left >= right;
    case EndsWith:
        return left.toString().endsWith(right.toString());
    case StartsWith:
        return left.toString().startsWith(right.toString());
    case Contains: {
        const QString leftText = left.toString();
        const QString rightText = right.toString();
        if (processor->hasMap(leftText))
            return processor->mapHasKey(leftText, rightText);
        const QRegularExpression pattern(rightText);
        return pattern.isValid() && pattern.match(leftText).hasMatch();
    }
    default:
        return false;
    }
}

bool isQuotedName(const TemplateToken& token)
{
    return token.kind == TemplateToken::Name && token.text.startsWith(QLatin1Char('"'));
}

// Where a token range splits at its outermost level: the first "||" or "^^",
// else the last "&&", comparison and arithmetic operator (-1 for none).
struct OperatorSplit
{
    qsizetype orAt = -1;
    qsizetype andAt = -1;
    qsizetype comparisonAt = -1;
    qsizetype arithmeticAt = -1;

    // Where a condition splits into two operands, -1 for nowhere.
    qsizetype binaryAt() const { return orAt >= 0 ? orAt : (andAt >= 0 ? andAt : comparisonAt); }
};

OperatorSplit outermostOperators(const TemplateTokens& tokens, qsizetype from, qsizetype to)
{
    using namespace TemplateOperator;
    OperatorSplit split;
    int nesting = 0;
    for (qsizetype i = from; i < to; ++i) {
        const TemplateToken& token = tokens.at(i);
        if (token.kind == TemplateToken::Parenthesis) {
            nesting += isClosing(token) ? -1 : 1;
            continue;
        }
        if (token.kind != TemplateToken::Operator || nesting != 0)
            continue;
        const int code = int(token.number);
        if (code == Or || code == Xor) {
            split.orAt = i;
            return split;
        }
        if (code == And)
            split.andAt = i;
        else if (isComparison(code))
            split.comparisonAt = i;
        else if (isArithmetic(code))
            split.arithmeticAt = i;
    }
    return split;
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

Value Condition::singleTokenValue(const TemplateToken& token, TemplateProcessor* processor)
{
    if (token.kind != TemplateToken::Name)
        return ConstantCondition(token).value();
    Value value;
    value.setFromText(processor->variable(token.text));
    return value;
}

void Condition::setSingleToken(const TemplateToken& token)
{
    m_value = singleTokenValue(token, m_processor);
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
        const OperatorSplit found = outermostOperators(tokens, 0, tokens.size());
        const qsizetype split = found.binaryAt();
        if (split >= 0) {
            m_operator = int(tokens.at(split).number);
            m_left = operand(tokens, 0, split, depth + 1);
            m_right = operand(tokens, split + 1, tokens.size(), depth + 1);
            return;
        }
        if (found.arithmeticAt >= 0) {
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
        if (isQuotedName(token))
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
        return compare(m_operator, m_left->value(), m_right->value(), m_processor);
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

bool VariableCondition::evaluate()
{
    return evaluateName(m_name, m_processor);
}

Value VariableCondition::value()
{
    return valueOfName(m_name, m_processor);
}

bool VariableCondition::evaluateName(const QString& name, TemplateProcessor* processor)
{
    QString expanded = name;
    processor->expandLoopNamesIn(expanded);
    Value result;
    result.setFromText(processor->variable(expanded));
    return result.isTrue();
}

Value VariableCondition::valueOfName(const QString& name, TemplateProcessor* processor)
{
    QString expanded = name;
    processor->expandLoopNamesIn(expanded);
    QString text = processor->variable(expanded);
    if (text.isEmpty() && processor->hasMap(expanded))
        text = expanded;
    Value result;
    result.setFromText(text);
    return result;
}

ConditionPlan::ConditionPlan(const TemplateTokens& tokens)
{
    condition(tokens, 0, tokens.size(), 0);
}

int ConditionPlan::add(NodeKind kind)
{
    Node node;
    node.kind = kind;
    m_nodes.push_back(node);
    const int index = int(m_nodes.size()) - 1;
    if (kind == NodeKind::SingleToken || kind == NodeKind::Arithmetic)
        m_builtLeaves.push_back(index);
    return index;
}

// Mirrors Condition's constructor and build() over a range of the tokens.
int ConditionPlan::condition(const TemplateTokens& tokens, qsizetype from, qsizetype to, int depth)
{
    using namespace TemplateOperator;
    if (to == from) {
        const int index = add(NodeKind::Fixed);
        m_nodes[index].value.setNumber(1.0);
        return index;
    }
    if (to - from == 1) {
        const int index = add(NodeKind::SingleToken);
        m_nodes[index].from = from;
        return index;
    }
    for (;;) {
        if (depth > maximumDepth) {
            m_tooDeep = true;
            return add(NodeKind::Fixed);
        }
        if (to - from == 1 && tokens.at(from).kind == TemplateToken::Boolean) {
            const int index = add(NodeKind::Fixed);
            m_nodes[index].value.setNumber(tokens.at(from).number == 1 ? 1.0 : 0.0);
            return index;
        }
        const OperatorSplit found = outermostOperators(tokens, from, to);
        const qsizetype split = found.binaryAt();
        if (split >= 0) {
            const int index = add(NodeKind::Operator);
            m_nodes[index].code = int(tokens.at(split).number);
            const int left = operand(tokens, from, split, depth + 1);
            const int right = operand(tokens, split + 1, to, depth + 1);
            m_nodes[index].left = left;
            m_nodes[index].right = right;
            return index;
        }
        if (found.arithmeticAt >= 0) {
            const int index = add(NodeKind::Arithmetic);
            m_nodes[index].from = from;
            m_nodes[index].to = to;
            return index;
        }
        if (to - from >= 2 && isOpening(tokens.at(from)) && isClosing(tokens.at(to - 1))) {
            ++from;
            --to;
            if (to - from == 1) {
                const int index = add(NodeKind::SingleToken);
                m_nodes[index].from = from;
                return index;
            }
            if (to == from)
                return add(NodeKind::Fixed);
            ++depth;
            continue;
        }
        if (tokens.at(from).isOperator(Not)) {
            const int index = add(NodeKind::Operator);
            m_nodes[index].code = Not;
            const int right = operand(tokens, from + 1, to, depth + 1);
            m_nodes[index].right = right;
            return index;
        }
        return add(NodeKind::Fixed);
    }
}

int ConditionPlan::operand(const TemplateTokens& tokens, qsizetype from, qsizetype to, int depth)
{
    if (to - from >= 2)
        return condition(tokens, from, to, depth);
    if (to - from != 1)
        return -1;
    const TemplateToken& token = tokens.at(from);
    if (token.kind == TemplateToken::Name) {
        // Whether it is quoted is decided on the token as evaluated.
        const int index = add(NodeKind::Name);
        m_nodes[index].from = from;
        return index;
    }
    if (token.kind == TemplateToken::Number || token.kind == TemplateToken::Boolean) {
        const int index = add(NodeKind::Constant);
        m_nodes[index].value = ConstantCondition(token).value();
        return index;
    }
    return -1;
}

bool ConditionPlan::evaluate(const TemplateTokens& tokens, TemplateProcessor* processor) const
{
    if (m_tooDeep || m_nodes.empty())
        return false;
    // A Condition reads these while it is built, before anything is
    // evaluated: read them first, in the same order.
    std::vector<Value> leaves;
    if (!m_builtLeaves.empty()) {
        leaves.resize(m_nodes.size());
        for (const int index : m_builtLeaves) {
            const Node& node = m_nodes[index];
            if (node.kind == NodeKind::SingleToken)
                leaves[index] = Condition::singleTokenValue(tokens.at(node.from), processor);
            else
                leaves[index].setNumber(
                    ArithmeticExpression(processor, tokens.mid(node.from, node.to - node.from)).evaluateDouble());
        }
    }
    return evaluateNode(0, tokens, processor, leaves);
}

bool ConditionPlan::evaluateNode(int index, const TemplateTokens& tokens, TemplateProcessor* processor,
                                 const std::vector<Value>& leaves) const
{
    using namespace TemplateOperator;
    const Node& node = m_nodes[index];
    switch (node.kind) {
    case NodeKind::Fixed:
    case NodeKind::Constant:
        return node.value.isTrue();
    case NodeKind::SingleToken:
    case NodeKind::Arithmetic:
        return leaves[index].isTrue();
    case NodeKind::Name: {
        const TemplateToken& token = tokens.at(node.from);
        if (isQuotedName(token))
            return ConstantCondition(token).value().isTrue();
        return VariableCondition::evaluateName(token.text, processor);
    }
    case NodeKind::Operator:
        break;
    }
    if (node.code == Not)
        return node.right >= 0 ? !evaluateNode(node.right, tokens, processor, leaves) : false;
    if (node.left < 0 || node.right < 0)
        return false;
    switch (node.code) {
    case And:
        return evaluateNode(node.right, tokens, processor, leaves) && evaluateNode(node.left, tokens, processor, leaves);
    case Or:
        return evaluateNode(node.left, tokens, processor, leaves) || evaluateNode(node.right, tokens, processor, leaves);
    case Xor: {
        const bool left = evaluateNode(node.left, tokens, processor, leaves);
        const bool right = evaluateNode(node.right, tokens, processor, leaves);
        return left != right;
    }
    default: {
        // The left operand is read first, as the comparisons of a Condition do.
        const Value left = valueOf(node.left, tokens, processor, leaves);
        const Value right = valueOf(node.right, tokens, processor, leaves);
        return compare(node.code, left, right, processor);
    }
    }
}

Value ConditionPlan::valueOf(int index, const TemplateTokens& tokens, TemplateProcessor* processor,
                             const std::vector<Value>& leaves) const
{
    const Node& node = m_nodes[index];
    switch (node.kind) {
    case NodeKind::Fixed:
    case NodeKind::Constant:
        return node.value;
    case NodeKind::SingleToken:
    case NodeKind::Arithmetic:
        return leaves[index];
    case NodeKind::Name: {
        const TemplateToken& token = tokens.at(node.from);
        if (isQuotedName(token))
            return ConstantCondition(token).value();
        return VariableCondition::valueOfName(token.text, processor);
    }
    case NodeKind::Operator:
        break;
    }
    // An operator's own value is empty.
    return Value();
}
