/*
 * Holds and runs the nodes of a parsed template. A node owns its children and writes to the stream
 * handed down through execute, so output follows the order of the tree. Text nodes write their own
 * text, while token nodes pass their tokens to the processor, held by plain pointer, which must
 * still exist when they run. Dumping walks the same tree with a growing indentation and executes
 * nothing.
 */
#include "templates/engine/templatestatements.h"

#include "templates/engine/templateprocessor.h"

#include <QTextStream>

namespace {

void indent(int depth, QTextStream& out)
{
    for (int i = 0; i < depth; ++i)
        out << ' ';
}

} // namespace

BaseStatement::BaseStatement(DataModelInterface* dataModel, const QString& fileName, int line)
    : m_dataModel(dataModel)
    , m_fileName(fileName)
    , m_line(line)
{
}

BaseStatement::~BaseStatement() = default;

void BaseStatement::addChild(std::unique_ptr<BaseStatement> child)
{
    m_children.push_back(std::move(child));
}

void BaseStatement::dumpChildren(int depth, QTextStream& out) const
{
    for (const auto& child : m_children)
        child->dump(depth, out);
}

// The children's own content is not shown: two of them below a statement at depth 0 give two
// "Error" lines, each indented by four spaces.
void BaseStatement::dumpUnexpectedChildren(int depth, QTextStream& out) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        indent(depth + 4, out);
        out << "Error\n";
    }
}

void BaseStatement::executeChildren(QTextStream& out)
{
    for (const auto& child : m_children)
        child->execute(out);
}

// The check comes after each child, so the first one runs even when the processor is inactive on
// entry, and what it wrote stays in the output.
void BaseStatement::executeChildrenWhileActive(TemplateProcessor* processor, QTextStream& out)
{
    for (const auto& child : m_children) {
        child->execute(out);
        if (!processor->isActive())
            return;
    }
}

Statements::Statements(DataModelInterface* dataModel, const QString& fileName)
    : BaseStatement(dataModel, fileName, 0)
{
}

void Statements::dump(int depth, QTextStream& out) const
{
    dumpChildren(depth, out);
}

void Statements::execute(QTextStream& out)
{
    executeChildren(out);
}

StringStatement::StringStatement(const QString& text, DataModelInterface* dataModel, const QString& fileName,
                                 int line)
    : BaseStatement(dataModel, fileName, line)
    , m_text(text)
{
}

void StringStatement::dump(int depth, QTextStream& out) const
{
    // "a\n  b" is shown as "a  b". Text of white space alone still gives an empty line, without
    // indentation.
    QString shown = m_text.trimmed();
    shown.remove(QLatin1Char('\n'));
    if (!shown.isEmpty())
        indent(depth, out);
    out << shown << '\n';
    dumpUnexpectedChildren(depth, out);
}

void StringStatement::execute(QTextStream& out)
{
    out << m_text;
}

TokenStatement::TokenStatement(const TemplateTokens& tokens, TemplateProcessor* processor,
                               DataModelInterface* dataModel, const QString& fileName, int line)
    : BaseStatement(dataModel, fileName, line)
    , m_tokens(tokens)
    , m_processor(processor)
{
}

void GetterStatement::dump(int depth, QTextStream& out) const
{
    indent(depth, out);
    out << "GET\n";
    dumpUnexpectedChildren(depth, out);
}

void GetterStatement::execute(QTextStream& out)
{
    out << m_processor->get(m_tokens);
}

void SetterStatement::dump(int depth, QTextStream& out) const
{
    indent(depth, out);
    out << "SET\n";
    dumpUnexpectedChildren(depth, out);
}

void SetterStatement::execute(QTextStream& out)
{
    // The size test keeps first() off an empty list. The note goes into the generated output
    // itself, ahead of the command's effects.
    if (m_processor->isDebug() && m_tokens.size() >= 2 && m_tokens.first().isKeyword(TemplateKeyword::Process))
        out << "//Calling PROCESS in line " << m_line << '\n';
    m_processor->executeCommand(m_tokens);
}

void ImportStatement::dump(int depth, QTextStream& out) const
{
    indent(depth, out);
    out << "INCLUDE\n";
    dumpUnexpectedChildren(depth, out);
}

void ImportStatement::execute(QTextStream& out)
{
    if (m_processor->isDebug())
        out << "//IMPORT " << m_fileName << ' ' << m_line << '\n';
    m_processor->executeImport(m_tokens, out);
}
