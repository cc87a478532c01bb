#pragma once

#include <QByteArray>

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
// write fails.
[[nodiscard]] bool serializeNodeSetDocument(const QDomDocument& document, int indent, QIODevice& device);
