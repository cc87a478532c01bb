#pragma once

#include "documentation/abstractprinter.h"

// Plain text for the attribute panel: the brief and each paragraph of the
// details, one empty line between paragraphs, no trailing line break.
class NodeDocumentation::AttributesPrinter : public NodeDocumentation::AbstractPrinter
{
public:
    AttributesPrinter() = default;

    // Empty paragraphs are left out, so that an empty brief leaves no gap.
    void print(const NodeDocumentation* documentation) override;
    QString text() const override;
};
