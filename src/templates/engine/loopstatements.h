#pragma once

#include "templates/engine/templatestatements.h"

#include <memory>

class Condition;

// FOREACH v IN L ["sort_numeric"]: the children once per element of L, v
// standing for the element's text.
class ForeachStatement : public TokenStatement
{
public:
    ForeachStatement(const TemplateTokens& tokens, TemplateProcessor* processor, DataModelInterface* dataModel,
                     const QString& fileName, int line);
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 3; }
    bool writesOutput() const override { return false; }

private:
    bool m_valid;
};

// FOR first ; condition ; step. The first part is kept but never run; the
// condition is built once and read before every round; the step is a command.
class ForStatement : public TokenStatement
{
public:
    ForStatement(const TemplateTokens& tokens, TemplateProcessor* processor, DataModelInterface* dataModel,
                 const QString& fileName, int line);
    ~ForStatement() override;
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 4; }
    bool writesOutput() const override { return false; }

    // A runaway loop is stopped after this many rounds (10 million) and fails
    // the run; tests lower the bound to reach it quickly.
    static qint64 maximumRounds();
    static void setMaximumRounds(qint64 rounds);

private:
    TemplateTokens m_step;
    std::unique_ptr<Condition> m_condition;
    QString m_firstPart;
    bool m_valid = false;
};
