#pragma once

#include "formats/nodeset/nodesetnames.h"

#include <QByteArray>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>

class QDomDocument;
class QIODevice;

// UTF-8 text of a document with a fixed attribute order. Qt's own
// serialization orders attributes by a per-process random hash, so two
// exports of one model would differ byte for byte. Namespace declarations
// come first (the NodeSet prefixes in their usual order), then the node
// attributes in the order the NodeSet writer sets them, then any others by
// name. Elements and attributes that carry a namespace not declared around
// them (imported fragments) get their declaration. Indentation: spaces per
// level; an element holding only text stays on one line.
QByteArray serializeNodeSetDocument(const QDomDocument& document, int indent);
// The same bytes written to the device as they are made; false when a
// write fails, or when the document holds what no XML text can (a name that
// is no XML name, a character XML has no form for), which `problem` then
// names: such a text would not parse, so it must not stand as a file.
[[nodiscard]] bool serializeNodeSetDocument(const QDomDocument& document, int indent, QIODevice& device,
                                            QString* problem = nullptr);

// With node elements taken out of the document as they were completed
// (detachNodeElement): the same bytes as if they had stayed in it.
[[nodiscard]] bool serializeNodeSetDocument(const QDomDocument& document, int indent,
                                            const QList<DetachedElement>& detached, QIODevice& device,
                                            QString* problem = nullptr);
QByteArray serializeNodeSetDocument(const QDomDocument& document, int indent, const QList<DetachedElement>& detached);

// One Reference element of a node: its ReferenceType text, whether it is
// forward, its text (the NodeId at the other end).
struct ReferenceRow
{
    QString type;
    bool forward = true;
    QString target;
};

// Appends one Reference element per row to a References element.
void appendReferenceElements(QDomElement& list, const QList<ReferenceRow>& rows);

// Takes complete child elements of a root out of the document, keeping
// each one's text (at this indentation) and its canonical text for the model
// hash, made in one pass, so that a large document is never held whole. The
// root is read once: its attributes must not change while elements are
// detached. An element whose text could still change (a prefix that the
// root does not declare yet) stays in the document and is named in the
// answer. What the element holds that no XML text can is named in the
// answer's `problem`.
class NodeElementDetacher
{
public:
    NodeElementDetacher(const QDomElement& root, int indent);
    ~NodeElementDetacher();
    // References of the next element detached, written as its "References"
    // child would be with one "Reference" child per row: the element then
    // holds an empty "References" child in their place, which saves building
    // and reading an element per reference. No rows: the child is written
    // as it stands.
    void setReferences(QList<ReferenceRow> rows) { m_references = std::move(rows); }
    DetachedElement detach(const QDomElement& element);

private:
    QDomElement m_root;
    int m_indent;
    QHash<QString, QString> m_scope;
    CanonicalScope m_canonicalScope;
    QString m_problem;
    bool m_rootOutsideScope = false;
    QList<ReferenceRow> m_references;
};
