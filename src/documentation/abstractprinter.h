#pragma once

#include "documentation/nodedocumentation.h"

#include <QString>

// A renderer that accumulates the documentation printed into it as one text.
class NodeDocumentation::AbstractPrinter
{
public:
    virtual ~AbstractPrinter();

    void clear() { m_text.clear(); }
    // Appends the documentation's text (nothing for null).
    virtual void print(const NodeDocumentation* documentation) = 0;
    virtual QString text() const { return m_text; }

protected:
    QString m_text;
};
