/*
 * Computes the value of a token list by recursive descent, in integers or in doubles. Evaluator
 * holds the grammar once: sum calls product, product calls unary, unary calls primary, and primary
 * returns to sum for a parenthesis, all moving the shared m_position forward. The number form
 * comes in as IntegerOps or DoubleOps, whose operations give a value for every input, so there is
 * no error path. Names are looked up through the processor during evaluation.
 */
#include "templates/engine/arithmeticexpression.h"

#include "templates/engine/templateprocessor.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Each open parenthesis adds four nested calls, so the limit bounds the stack that a long row of
// them can use.
constexpr int maximumDepth = 256;

// The two number forms share one descent; only the operations differ.
struct IntegerOps
{
    using Type = qint64;
    // Signed overflow is undefined in C++, so the sum is formed unsigned and wraps around;
    // subtract, multiply and negate do the same.
    static Type add(Type a, Type b) { return Type(quint64(a) + quint64(b)); }
    static Type subtract(Type a, Type b) { return Type(quint64(a) - quint64(b)); }
    static Type multiply(Type a, Type b) { return Type(quint64(a) * quint64(b)); }
    static Type divide(Type a, Type b)
    {
        if (b == 0)
            return 0;
        // The smallest qint64 divided by -1 does not fit and can stop the program; negate wraps
        // instead. modulo leaves out -1 for the same reason, and its remainder would be 0 anyway.
        if (b == -1)
            return negate(a);
        return a / b;
    }
    static Type modulo(Type a, Type b)
    {
        if (b == 0 || b == -1)
            return 0;
        return a % b;
    }
    static Type negate(Type a) { return Type(0 - quint64(a)); }
    static Type fromNumber(qint64 number) { return number; }
    static Type fromText(const QString& text)
    {
        bool ok = false;
        // Tried first because a double cannot hold every 64-bit integer exactly. Text such as
        // "2.9" or "1e3" fails here and is read below as a double, giving 2 and 1000.
        const qint64 integer = text.toLongLong(&ok, 10);
        if (ok)
            return integer;
        const double number = QLocale::c().toDouble(text, &ok);
        if (!ok || !std::isfinite(number))
            return 0;
        // The limits lie a little inside the qint64 range of about 9.22e18, so the cast below
        // never meets a value that it cannot represent. Anything beyond becomes the smallest or
        // largest integer.
        if (number >= 9.2e18 || number <= -9.2e18)
            return number < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        return qint64(number);
    }
};

struct DoubleOps
{
    using Type = double;
    static Type add(Type a, Type b) { return a + b; }
    static Type subtract(Type a, Type b) { return a - b; }
    static Type multiply(Type a, Type b) { return a * b; }
    // A zero divisor gives 0, as in the integer form, instead of infinity or not-a-number.
    static Type divide(Type a, Type b) { return b == 0.0 ? 0.0 : a / b; }
    static Type modulo(Type a, Type b) { return b == 0.0 ? 0.0 : std::fmod(a, b); }
    static Type negate(Type a) { return -a; }
    static Type fromNumber(qint64 number) { return double(number); }
    static Type fromText(const QString& text)
    {
        bool ok = false;
        const double number = QLocale::c().toDouble(text, &ok);
        return ok ? number : 0.0;
    }
};

// Holds the tokens by reference, so they must outlive the evaluator. An instance is good for one
// run, as m_position is not reset.
template<typename Ops>
class Evaluator
{
public:
    using Type = typename Ops::Type;

    Evaluator(TemplateProcessor* processor, const TemplateTokens& tokens)
        : m_processor(processor)
        , m_tokens(tokens)
    {
    }

    // Tokens left over after a complete sum are not read: "1 2" gives 1.
    Type run() { return sum(0); }

private:
    const TemplateToken* peek() const { return m_position < m_tokens.size() ? &m_tokens.at(m_position) : nullptr; }

    Type sum(int depth)
    {
        Type result = product(depth);
        // Looping instead of recursing makes the operators group from the left: 10 - 4 - 3 is 6 -
        // 3 = 3. Since operands come from product, 2 + 3 * 4 is 14.
        while (const TemplateToken* token = peek()) {
            if (token->isOperator(TemplateOperator::Plus)) {
                ++m_position;
                result = Ops::add(result, product(depth));
            } else if (token->isOperator(TemplateOperator::Minus)) {
                ++m_position;
                result = Ops::subtract(result, product(depth));
            } else {
                break;
            }
        }
        return result;
    }

    Type product(int depth)
    {
        Type result = unary(depth);
        while (const TemplateToken* token = peek()) {
            if (token->isOperator(TemplateOperator::Times)) {
                ++m_position;
                result = Ops::multiply(result, unary(depth));
            } else if (token->isOperator(TemplateOperator::Divide)) {
                ++m_position;
                result = Ops::divide(result, unary(depth));
            } else if (token->isOperator(TemplateOperator::Modulo)) {
                ++m_position;
                result = Ops::modulo(result, unary(depth));
            } else {
                break;
            }
        }
        return result;
    }

    Type unary(int depth)
    {
        // A run of minus signs needs no stack: count them.
        bool negative = false;
        while (const TemplateToken* token = peek()) {
            if (!token->isOperator(TemplateOperator::Minus))
                break;
            negative = !negative;
            ++m_position;
        }
        const Type value = primary(depth);
        // The sign applies to the operand alone, before any multiplication. Three minus signs
        // before 5 give -5, two give 5.
        return negative ? Ops::negate(value) : value;
    }

    Type primary(int depth)
    {
        const TemplateToken* token = peek();
        // A missing operand counts as 0, so "4 +" is 4 and an empty list is 0.
        if (!token)
            return Type(0);
        ++m_position;
        switch (token->kind) {
        case TemplateToken::Number:
            return Ops::fromNumber(token->number);
        case TemplateToken::Boolean:
            return Ops::fromNumber(token->number == 1 ? 1 : 0);
        case TemplateToken::Name:
            return Ops::fromText(m_processor->argumentValue(token->text));
        case TemplateToken::Parenthesis:
            if (token->number == 1)
                return Type(0);
            if (depth >= maximumDepth) {
                // Moving to the end makes the outer loops find no more tokens and unwind. 256
                // nested parentheses are evaluated, the 257th stops the run.
                m_position = m_tokens.size();
                return Type(0);
            }
            {
                const Type inner = sum(depth + 1);
                const TemplateToken* close = peek();
                // A missing closing parenthesis is tolerated: "(1 + 2" is 3.
                if (close && close->kind == TemplateToken::Parenthesis && close->number == 1)
                    ++m_position;
                return inner;
            }
        default:
            return Type(0);
        }
    }

    TemplateProcessor* m_processor;
    const TemplateTokens& m_tokens;
    qsizetype m_position = 0;
};

} // namespace

ArithmeticExpression::ArithmeticExpression(TemplateProcessor* processor, const TemplateTokens& tokens)
    : m_processor(processor)
    , m_tokens(tokens)
{
}

double ArithmeticExpression::evaluateDouble() const
{
    return Evaluator<DoubleOps>(m_processor, m_tokens).run();
}

qint64 ArithmeticExpression::evaluateInteger() const
{
    return Evaluator<IntegerOps>(m_processor, m_tokens).run();
}
