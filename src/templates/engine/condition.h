#pragma once

#include "templates/engine/templatetoken.h"
#include "templates/engine/templatevalue.h"

#include <memory>
#include <vector>

class TemplateProcessor;

// A node of a condition tree over a statement's tokens.
class BaseCondition
{
public:
    virtual ~BaseCondition();
    virtual int kind() const = 0;
    virtual bool evaluate() = 0;
    virtual Value value() { return m_value; }

protected:
    Value m_value;
};

// An operator with its operands, or a leaf whose result is its own value (a
// single token, an arithmetic expression), fixed when it is built.
// "||" and "XOR" bind loosest (the first at depth 0 splits), then "&&" and
// the comparisons (the last splits), then arithmetic, then parentheses and
// "!". An operator that lacks an operand is false.
class Condition : public BaseCondition
{
public:
    Condition(const TemplateTokens& tokens, TemplateProcessor* processor, int depth = 0);
    ~Condition() override;

    int kind() const override { return 0; }
    bool evaluate() override;

    // What a single token reads as: a name, quoted or not, is looked up.
    static Value singleTokenValue(const TemplateToken& token, TemplateProcessor* processor);

private:
    void build(TemplateTokens tokens, int depth);
    void setSingleToken(const TemplateToken& token);
    // The operand of tokens [from, to).
    std::unique_ptr<BaseCondition> operand(const TemplateTokens& tokens, qsizetype from, qsizetype to, int depth);

    int m_operator;
    // Nested beyond the limit somewhere below: the whole condition is false.
    bool m_tooDeep = false;
    std::unique_ptr<BaseCondition> m_left;
    std::unique_ptr<BaseCondition> m_right;
    TemplateProcessor* m_processor;
};

// A quoted literal, a number or a boolean.
class ConstantCondition : public BaseCondition
{
public:
    explicit ConstantCondition(const TemplateToken& token);
    int kind() const override { return 1; }
    bool evaluate() override { return m_value.isTrue(); }
};

// A name, looked up anew at every evaluation (loop variables replaced).
class VariableCondition : public BaseCondition
{
public:
    VariableCondition(const QString& name, TemplateProcessor* processor);
    int kind() const override { return 2; }
    bool evaluate() override;
    Value value() override;

    static bool evaluateName(const QString& name, TemplateProcessor* processor);
    static Value valueOfName(const QString& name, TemplateProcessor* processor);

private:

    QString m_name;
    TemplateProcessor* m_processor;
};

// The tree of a Condition, shaped once from the kinds of its tokens (which
// loop names never change); each evaluation reads its leaves from the tokens
// it is given, exactly as a Condition built over them would.
class ConditionPlan
{
public:
    explicit ConditionPlan(const TemplateTokens& tokens);

    bool evaluate(const TemplateTokens& tokens, TemplateProcessor* processor) const;

private:
    enum class NodeKind { Fixed, SingleToken, Arithmetic, Operator, Constant, Name };
    struct Node
    {
        NodeKind kind = NodeKind::Fixed;
        int code = 0;
        qsizetype from = 0;
        qsizetype to = 0;
        int left = -1;
        int right = -1;
        Value value;
    };

    int condition(const TemplateTokens& tokens, qsizetype from, qsizetype to, int depth);
    int operand(const TemplateTokens& tokens, qsizetype from, qsizetype to, int depth);
    int add(NodeKind kind);

    bool evaluateNode(int index, const TemplateTokens& tokens, TemplateProcessor* processor,
                      const std::vector<Value>& leaves) const;
    Value valueOf(int index, const TemplateTokens& tokens, TemplateProcessor* processor,
                  const std::vector<Value>& leaves) const;

    std::vector<Node> m_nodes;
    // Nodes whose value a Condition computes while it is built, in that order.
    std::vector<int> m_builtLeaves;
    bool m_tooDeep = false;
};
