#pragma once

#include "templates/engine/templatetoken.h"

class TemplateProcessor;

// + - * / MOD over numbers and names (* / MOD before + -, left to right),
// parentheses and unary minus. A name is read through the processor; one that
// is no number counts 0. Integers wrap in 64 bits and a division by 0 gives
// 0, in both forms.
class ArithmeticExpression
{
public:
    ArithmeticExpression(TemplateProcessor* processor, const TemplateTokens& tokens);

    double evaluateDouble() const;
    qint64 evaluateInteger() const;

private:
    TemplateProcessor* m_processor;
    TemplateTokens m_tokens;
};
