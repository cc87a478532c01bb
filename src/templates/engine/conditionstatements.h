#pragma once

#include "templates/engine/condition.h"
#include "templates/engine/templatestatements.h"

// IF, ELSEIF, UNLESS (and SWITCH, CASE as IF and ELSEIF): each execution
// evaluates the statement's condition over its tokens, loop variables
// replaced; the condition's tree is shaped once. All of them share the
// processor's branch flag, which tells an ELSEIF or ELSE whether a branch of
// its chain already ran.
class ConditionStatement : public TokenStatement
{
public:
    ConditionStatement(const TemplateTokens& tokens, bool* branchFlag, TemplateProcessor* processor,
                       DataModelInterface* dataModel, const QString& fileName, int line);
    int typeId() const override { return 11; }
    bool writesOutput() const override { return false; }
    bool evaluate() const;

protected:
    void dumpCondition(const char* name, int depth, QTextStream& out) const;

    bool* m_branchFlag;
    // The tokens after the keyword; an evaluation expands the loop names of
    // those it reads only.
    TemplateTokens m_condition;
    ConditionPlan m_plan;
};

class IfStatement : public ConditionStatement
{
public:
    using ConditionStatement::ConditionStatement;
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 5; }
};

class ElseIfStatement : public ConditionStatement
{
public:
    using ConditionStatement::ConditionStatement;
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 6; }
};

class UnlessStatement : public ConditionStatement
{
public:
    using ConditionStatement::ConditionStatement;
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 8; }
};

// ELSE and DEFAULT.
class ElseStatement : public BaseStatement
{
public:
    ElseStatement(bool* branchFlag, DataModelInterface* dataModel, const QString& fileName, int line);
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 7; }
    bool writesOutput() const override { return false; }

private:
    bool* m_branchFlag;
};
