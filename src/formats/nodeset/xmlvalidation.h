#pragma once

#include <QString>

#include <functional>

class MessageHandler;
class NodeSetEvents;
class QByteArray;
class QFile;
struct _xmlSchema;

// True when the schema loads and the file is valid against it. The file must
// be open for reading; it is read from its start, as stored. On failure the
// reason is traced (and shown as a critical box through askUser); see
// validateXmlData.
[[nodiscard]] bool validateXmlFile(const QString& schemaFileName, QFile& inputFile);

// The same for a document already in memory; fileName names it in the report.
// A schema that does not load traces "Schema is not valid." (level 1); a
// document that does not match traces "Error in xml file %1." and
// "line %2, column %3: %1" (level 0) with libxml2's last report, and asks
// "Error in XML file %1" / "Error in line %1 column %2:%3" (plain text, Ok).
[[nodiscard]] bool validateXmlData(const QString& schemaFileName, const QByteArray& data, const QString& fileName);

// The check alone, without any report: parses the bytes once as a stream
// (no tree is built) with the compiled schema plugged in. External entities
// and DTDs are never loaded, entities are not substituted, and libxml2's
// default limits stay in force. The handler receives every report; true when
// the document is well-formed, valid, and no error was reported.
[[nodiscard]] bool validateXmlBytes(_xmlSchema* schema, const QByteArray& data, MessageHandler& handler);
// The same, recording the parse events into `events` on the way (when not
// null), so that the document need not be parsed again; they are whole only
// when the answer is true.
[[nodiscard]] bool validateXmlBytes(_xmlSchema* schema, const QByteArray& data, MessageHandler& handler,
                                    NodeSetEvents* events);
