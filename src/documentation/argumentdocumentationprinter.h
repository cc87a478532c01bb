#pragma once

#include <QString>

#include <functional>

class NodeDocumentation;

// Renders the documentation of a method argument for generated code.
class ArgumentDocumentationPrinter
{
public:
    virtual ~ArgumentDocumentationPrinter();

    void clear() { m_text.clear(); }
    // Appends the documentation's text (nothing for null).
    virtual void print(const NodeDocumentation* documentation) = 0;
    QString text() const { return m_text; }

protected:
    QString m_text;
};

// Plain lines for a Doxygen comment: the brief, then each paragraph of the
// details behind an empty line.
class DoxygenArgumentPrinter : public ArgumentDocumentationPrinter
{
public:
    void print(const NodeDocumentation* documentation) override;
};

// An XML documentation comment of .NET code, indented for a class member:
// the brief as summary and the details as remarks.
class DotNetArgumentPrinter : public ArgumentDocumentationPrinter
{
public:
    void print(const NodeDocumentation* documentation) override;
};

// The path of the open project's template set. The project layer registers
// it; unset, the path is empty.
using TemplateSetPathHook = std::function<QString()>;
void setTemplateSetPathHook(TemplateSetPathHook hook);
QString templateSetPath();

// The .NET printer when the last "/" part of the template-set path contains
// "net" (case-sensitive), else the Doxygen one. The caller deletes it.
ArgumentDocumentationPrinter* createArgumentDocumentationPrinter();

// Lets arguments print their documentation through
// createArgumentDocumentationPrinter; calling it again does nothing.
void installArgumentDocumentationPrint();
