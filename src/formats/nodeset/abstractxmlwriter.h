#pragma once

#include <QString>

// What code generation and the main window export NodeSet2 XML through.
class AbstractXmlWriter
{
public:
    virtual ~AbstractXmlWriter();
    // Exports the namespace with that URI into the file; false, with an
    // error line, when nothing was saved.
    [[nodiscard]] virtual bool write(const QString& fileName, const QString& namespaceUri) = 0;
};

// A new writer of the current schema; the caller owns it.
AbstractXmlWriter* createXmlWriter();
