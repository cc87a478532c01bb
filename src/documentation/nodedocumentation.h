#pragma once

#include "core/values/uaqualifiedname.h"

#include <QString>
#include <QStringList>

// The documentation of a node or of a method argument: a brief text and the
// paragraphs of the details. Whoever holds one owns it.
class NodeDocumentation
{
public:
    // Renderers of a documentation into one kind of text.
    class AbstractPrinter;
    class AttributesPrinter;
    // Reads documentation files into the documentation of nodes.
    class Importer;

    NodeDocumentation();
    virtual ~NodeDocumentation();

    // Group name; when its text is not empty the node makes it a category.
    UaQualifiedName name() const { return m_name; }
    void setName(const UaQualifiedName& name) { m_name = name; }

    QString brief() const { return m_brief; }
    void setBrief(const QString& brief) { m_brief = brief; }
    QStringList details() const { return m_details; }
    void setDetails(const QStringList& paragraphs) { m_details = paragraphs; }

    bool isEmpty() const;

    // Storage markup: paragraphs separated by one empty line, lines wrapped at
    // 10000 characters, no trailing line break.
    QString toText() const;

    static constexpr int LineWidth = 10000;

private:
    UaQualifiedName m_name;
    QString m_brief;
    QStringList m_details;
};

// A new documentation read from storage markup (the first paragraph is the
// brief, the rest the details); null for a text without content. The caller
// owns the result.
NodeDocumentation* parseDocumentationText(const QString& text);
