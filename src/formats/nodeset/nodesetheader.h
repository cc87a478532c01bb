#pragma once

#include <QString>
#include <QStringList>

// The namespaces of a NodeSet file read from its header alone (NamespaceUris
// and Models, up to the first node), without validating or reading the rest:
// the URIs its Model elements name (else its first URI, else the base
// namespace) go to `modelUris`, the other URIs and required models to
// `otherUris`, as XmlReaderNewSchema::readNamespaceUris answers them from a
// whole document. A file of the older schema ("Opc.Ua.NodeSet.xml") is asked
// through its reader. False, after a line, for a file that cannot be read,
// holds a DOCTYPE or is no UANodeSet document.
bool readNodeSetHeaderNamespaceUris(const QString& fileName, QStringList& modelUris, QStringList& otherUris);
