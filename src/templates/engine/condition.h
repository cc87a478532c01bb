#pragma once

#include "templates/engine/templatetoken.h"
#include "templates/engine/templatevalue.h"

#include <vector>

class TemplateProcessor;

// The tree of a condition over a statement's tokens, shaped once from the
// kinds of its tokens (which loop names never change).
// "||" and "XOR" bind loosest (the first at depth 0 splits), then "&&" and
// the comparisons (the last splits), then arithmetic, then parentheses and
// "!". An operator that lacks an operand is false.
// A single token or an arithmetic expression is a leaf read before anything
// is evaluated; a name operand is looked up at every evaluation, except a
// plain name whose value nothing can have changed since it was read.
class ConditionPlan
{
public:
    explicit ConditionPlan(const TemplateTokens& tokens);

    // Reads the leaves, then evaluates. With expandNames, every name token
    // read is taken with the loop names in it replaced (as if the list had
    // been expanded first), and only the tokens the evaluation reaches are.
    bool evaluate(const TemplateTokens& tokens, TemplateProcessor* processor, bool expandNames = false) const;
    // The leaves' values, in the order they are read.
    std::vector<Value> readLeaves(const TemplateTokens& tokens, TemplateProcessor* processor,
                                  bool expandNames = false) const;
    // Evaluates with leaves read earlier.
    bool evaluateWith(const TemplateTokens& tokens, TemplateProcessor* processor,
                      const std::vector<Value>& leaves) const;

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

    // What one evaluation reads from.
    struct Context
    {
        const TemplateTokens& tokens;
        TemplateProcessor* processor;
        const std::vector<Value>& leaves;
        bool expandNames;
    };
    bool evaluateNode(int index, const Context& context) const;
    Value valueOf(int index, const Context& context) const;
    // A name operand; mapByName: an empty value of a map's name is the name.
    Value nameValue(int index, const Context& context, bool mapByName) const;

    // The value a name operand read while the processor's lookup epoch
    // stays the same, for a plain name that no loop name changes.
    struct CachedName
    {
        const TemplateProcessor* processor = nullptr;
        quint64 epoch = 0;
        Value value;
    };

    std::vector<Node> m_nodes;
    mutable std::vector<CachedName> m_cachedNames;
    // The leaf nodes, in the order their values are read.
    std::vector<int> m_builtLeaves;
    bool m_tooDeep = false;
};

// FOR's condition: its leaves are read once, when it is built; its names at
// every evaluation.
class Condition
{
public:
    Condition(const TemplateTokens& tokens, TemplateProcessor* processor);

    bool evaluate() const;

private:
    TemplateTokens m_tokens;
    ConditionPlan m_plan;
    std::vector<Value> m_leaves;
    TemplateProcessor* m_processor;
};
