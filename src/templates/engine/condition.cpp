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

// A quoted literal becomes its inside, a number or a boolean its number.
Value constantValue(const TemplateToken& token)
{
    Value value;
    switch (token.kind) {
    case TemplateToken::Name:
        value.setFromText(token.text);
        break;
    case TemplateToken::Number:
        value.setNumber(double(token.number));
        break;
    case TemplateToken::Boolean:
        value.setNumber(token.number == 1 ? 1.0 : 0.0);
        break;
    default:
        break;
    }
    return value;
}

// What a condition of a single token reads as: a name, quoted or not, is
// looked up.
Value singleTokenValue(const TemplateToken& token, TemplateProcessor* processor)
{
    if (token.kind != TemplateToken::Name)
        return constantValue(token);
    Value value;
    value.setFromText(processor->variable(token.text));
    return value;
}

} // namespace

ConditionPlan::ConditionPlan(const TemplateTokens& tokens)
{
    condition(tokens, 0, tokens.size(), 0);
    m_cachedNames.resize(m_nodes.size());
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
        m_nodes[index].value = constantValue(token);
        return index;
    }
    return -1;
}

bool ConditionPlan::evaluate(const TemplateTokens& tokens, TemplateProcessor* processor, bool expandNames) const
{
    if (m_tooDeep || m_nodes.empty())
        return false;
    const std::vector<Value> leaves = readLeaves(tokens, processor, expandNames);
    return evaluateNode(0, Context{tokens, processor, leaves, expandNames});
}

std::vector<Value> ConditionPlan::readLeaves(const TemplateTokens& tokens, TemplateProcessor* processor,
                                             bool expandNames) const
{
    std::vector<Value> leaves;
    if (m_builtLeaves.empty())
        return leaves;
    leaves.resize(m_nodes.size());
    for (const int index : m_builtLeaves) {
        const Node& node = m_nodes[index];
        if (node.kind == NodeKind::SingleToken) {
            const TemplateToken& token = tokens.at(node.from);
            if (token.kind != TemplateToken::Name) {
                leaves[index] = constantValue(token);
            } else if (expandNames) {
                QString text = token.text;
                processor->expandLoopNamesIn(text);
                leaves[index].setFromText(processor->variable(text));
            } else {
                leaves[index] = singleTokenValue(token, processor);
            }
        } else {
            TemplateTokens range = tokens.mid(node.from, node.to - node.from);
            if (expandNames)
                processor->expandLoopNames(range);
            leaves[index].setNumber(ArithmeticExpression(processor, range).evaluateDouble());
        }
    }
    return leaves;
}

bool ConditionPlan::evaluateWith(const TemplateTokens& tokens, TemplateProcessor* processor,
                                 const std::vector<Value>& leaves) const
{
    if (m_tooDeep || m_nodes.empty())
        return false;
    return evaluateNode(0, Context{tokens, processor, leaves, false});
}

bool ConditionPlan::evaluateNode(int index, const Context& context) const
{
    using namespace TemplateOperator;
    const Node& node = m_nodes[index];
    switch (node.kind) {
    case NodeKind::Fixed:
    case NodeKind::Constant:
        return node.value.isTrue();
    case NodeKind::SingleToken:
    case NodeKind::Arithmetic:
        return context.leaves[index].isTrue();
    case NodeKind::Name:
        return nameValue(index, context, false).isTrue();
    case NodeKind::Operator:
        break;
    }
    if (node.code == Not)
        return node.right >= 0 ? !evaluateNode(node.right, context) : false;
    if (node.left < 0 || node.right < 0)
        return false;
    switch (node.code) {
    case And:
        return evaluateNode(node.right, context) && evaluateNode(node.left, context);
    case Or:
        return evaluateNode(node.left, context) || evaluateNode(node.right, context);
    case Xor: {
        const bool left = evaluateNode(node.left, context);
        const bool right = evaluateNode(node.right, context);
        return left != right;
    }
    default: {
        // The left operand is read first.
        const Value left = valueOf(node.left, context);
        const Value right = valueOf(node.right, context);
        return compare(node.code, left, right, context.processor);
    }
    }
}

Value ConditionPlan::nameValue(int index, const Context& context, bool mapByName) const
{
    CachedName& cached = m_cachedNames[std::size_t(index)];
    const quint64 epoch = context.processor->lookupEpoch();
    if (cached.epoch == epoch && cached.processor == context.processor)
        return cached.value;
    const QString& written = context.tokens.at(m_nodes[index].from).text;
    QString text = written;
    if (context.expandNames)
        context.processor->expandLoopNamesIn(text);
    Value result;
    if (text.startsWith(QLatin1Char('"'))) {
        result.setFromText(text);
        return result;
    }
    // Expanded once more before it is looked up, as an operand always was.
    context.processor->expandLoopNamesIn(text);
    QString found = context.processor->variable(text);
    // Compared, a map's name stands for itself.
    if (mapByName && found.isEmpty() && context.processor->hasMap(text))
        found = text;
    result.setFromText(found);
    // No loop name was replaced (the text is still the token's own) and the
    // tables alone answered.
    if (text.isSharedWith(written) && context.processor->isPlainTableName(text)) {
        cached.processor = context.processor;
        cached.epoch = epoch;
        cached.value = result;
    }
    return result;
}

Value ConditionPlan::valueOf(int index, const Context& context) const
{
    const Node& node = m_nodes[index];
    switch (node.kind) {
    case NodeKind::Fixed:
    case NodeKind::Constant:
        return node.value;
    case NodeKind::SingleToken:
    case NodeKind::Arithmetic:
        return context.leaves[index];
    case NodeKind::Name:
        return nameValue(index, context, true);
    case NodeKind::Operator:
        break;
    }
    // An operator's own value is empty.
    return Value();
}

Condition::Condition(const TemplateTokens& tokens, TemplateProcessor* processor)
    : m_tokens(tokens)
    , m_plan(m_tokens)
    , m_leaves(m_plan.readLeaves(m_tokens, processor))
    , m_processor(processor)
{
}

bool Condition::evaluate() const
{
    return m_plan.evaluateWith(m_tokens, m_processor, m_leaves);
}
