#pragma once

#include "templates/engine/templatestatements.h"

#include <memory>

class DataModelInterface;
class TemplateProcessor;

// Turns a template's text into its statement tree: literal text and the
// statements between "[%" and "%]", blocks nested up to their END. A line
// that holds only blanks and statements that write nothing vanishes with its
// line break; every other line stays as written. What it cannot read (an
// unclosed statement or block, an END, ELSE or CASE without its block, a
// character no token is made of, blocks nested too deep) it reports with its
// file and line as "Invalid content" and answers ok false: such a template
// does not run.
class TemplateParser
{
public:
    TemplateParser(TemplateProcessor* processor, DataModelInterface* dataModel);

    // Sets the branch flag to false. Never null.
    std::unique_ptr<Statements> parse(const QString& text, const QString& fileName, bool* ok, bool* branchFlag);

    // Deeper block nesting makes the whole file an empty tree.
    static constexpr int maximumNesting = 256;

private:
    TemplateProcessor* m_processor;
    DataModelInterface* m_dataModel;
};
