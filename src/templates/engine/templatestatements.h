#pragma once

#include "templates/engine/templatetoken.h"

#include <QString>

#include <memory>
#include <vector>

class DataModelInterface;
class QTextStream;
class TemplateProcessor;

// A node of a parsed template: literal text, a statement between "[%" and
// "%]", or a block with the statements up to its END as children.
class BaseStatement
{
public:
    BaseStatement(DataModelInterface* dataModel, const QString& fileName, int line);
    virtual ~BaseStatement();
    BaseStatement(const BaseStatement&) = delete;
    BaseStatement& operator=(const BaseStatement&) = delete;

    // The tree as indented text, for debugging templates.
    virtual void dump(int depth, QTextStream& out) const = 0;
    virtual void execute(QTextStream& out) = 0;
    virtual int typeId() const { return 0; }
    virtual bool writesOutput() const = 0;

    void addChild(std::unique_ptr<BaseStatement> child);
    const std::vector<std::unique_ptr<BaseStatement>>& children() const { return m_children; }
    const QString& fileName() const { return m_fileName; }
    int line() const { return m_line; }

protected:
    void dumpChildren(int depth, QTextStream& out) const;
    // The children of a block; stops after the first child after which the
    // processor is no longer active.
    void executeChildrenWhileActive(TemplateProcessor* processor, QTextStream& out);
    void executeChildren(QTextStream& out);
    // Statements that write no block of their own report children as errors.
    void dumpUnexpectedChildren(int depth, QTextStream& out) const;

    std::vector<std::unique_ptr<BaseStatement>> m_children;
    DataModelInterface* m_dataModel;
    QString m_fileName;
    int m_line;
};

// The root of one template file.
class Statements : public BaseStatement
{
public:
    Statements(DataModelInterface* dataModel, const QString& fileName);
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    bool writesOutput() const override { return true; }
};

class StringStatement : public BaseStatement
{
public:
    StringStatement(const QString& text, DataModelInterface* dataModel, const QString& fileName, int line);
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 2; }
    bool writesOutput() const override { return true; }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The base of statements that keep their tokens (the keyword first).
class TokenStatement : public BaseStatement
{
public:
    TokenStatement(const TemplateTokens& tokens, TemplateProcessor* processor, DataModelInterface* dataModel,
                   const QString& fileName, int line);
    const TemplateTokens& tokens() const { return m_tokens; }

protected:
    TemplateTokens m_tokens;
    TemplateProcessor* m_processor;
};

// GET, COUNTER, GETINT or a bare name: writes the value.
class GetterStatement : public TokenStatement
{
public:
    using TokenStatement::TokenStatement;
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 9; }
    bool writesOutput() const override { return true; }
};

// A command: hands its tokens to the processor.
class SetterStatement : public TokenStatement
{
public:
    using TokenStatement::TokenStatement;
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 10; }
    bool writesOutput() const override { return false; }
};

// IMPORT: another template's output into this one.
class ImportStatement : public TokenStatement
{
public:
    using TokenStatement::TokenStatement;
    void dump(int depth, QTextStream& out) const override;
    void execute(QTextStream& out) override;
    int typeId() const override { return 13; }
    bool writesOutput() const override { return true; }
};

// END and comments: kept by the parser only while it reads the line.
class EndStatement : public BaseStatement
{
public:
    using BaseStatement::BaseStatement;
    void dump(int, QTextStream&) const override {}
    void execute(QTextStream&) override {}
    int typeId() const override { return 12; }
    bool writesOutput() const override { return false; }
};

class CommentStatement : public BaseStatement
{
public:
    using BaseStatement::BaseStatement;
    void dump(int, QTextStream&) const override {}
    void execute(QTextStream&) override {}
    int typeId() const override { return 14; }
    bool writesOutput() const override { return false; }
};
