#pragma once

#include "documentation/abstractprinter.h"

#include <QString>

#include <functional>

// Renders the documentation of a method argument, or of a node a template
// asks for, for generated code.
class ArgumentDocumentationPrinter : public NodeDocumentation::AbstractPrinter
{
public:
    ~ArgumentDocumentationPrinter() override;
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
