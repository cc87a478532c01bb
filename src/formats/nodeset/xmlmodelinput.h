#pragma once

#include <QByteArray>
#include <QString>

class AbstractXmlReader;
class NodeSetEvents;

// The reader for a NodeSet XML file, or null. A file whose name ends in
// "/Opc.Ua.NodeSet.xml" (or is that name) gets the reader of the older
// schema, which reads the file itself. Any other file is read once, checked
// (well-formed, no DOCTYPE, root in the UANodeSet namespace) and validated
// against the embedded schemas; the reader gets the bytes and the parse
// events recorded while they were validated, which it reads when it imports.
// Failures are traced; the caller owns the reader.
AbstractXmlReader* createXmlReader(const QString& fileName);

// Registers createXmlReader as the ".xml" branch of createImporter. Calling
// it again does nothing.
void installXmlReaderFactory();

// Who reports a failed check: the factory with its own texts, or a reader
// that reads a file itself (it adds "Cannot set XML content of file %1" or
// "File %1 does not match the schema").
enum class NodeSetCheckMessages { Factory, Reader };

// The checks and the validation of createXmlReader on bytes already read.
// Model files never make the parser read a DTD, resolve an entity or open a
// file or connection.
[[nodiscard]] bool checkNodeSetDocument(const QString& fileName, const QByteArray& bytes,
                                        NodeSetCheckMessages messages);
// The same, recording the parse events of the validation into `events`
// (when not null): whole when the answer is true.
[[nodiscard]] bool checkNodeSetDocument(const QString& fileName, const QByteArray& bytes,
                                        NodeSetCheckMessages messages, NodeSetEvents* events);
