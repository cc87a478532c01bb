#pragma once

#include <QString>

class MessageHandler;
class QByteArray;
struct _xmlParserInputBuffer;
struct _xmlSchema;

// The schemas that NodeSet2 model files are checked against are embedded in
// the program. The entry schema imports the others by "qrc:///ressources/..."
// URLs, which libxml2 resolves through the program's own resource loader; that
// loader refuses every other URL, so neither a schema nor a model file can make
// the program read a file or open a connection.

// ":ressources/brennholt_super.xsd"
QString nodeSetEntrySchema();

// Target namespace of the embedded vendor extension schema; the NodeSet writer
// declares it with the prefix "ua".
QString vendorExtensionNamespaceUri();

// Target namespace of the entry schema itself (it declares nothing).
QString entrySchemaNamespaceUri();

// The namespace of UANodeSet documents (2011/03).
QString uaNodeSetNamespaceUri();

// The schema read from the file (a resource path such as nodeSetEntrySchema()
// or a local file), compiled on first use and kept for the life of the
// process, so that each model file costs only its own validation. Null when
// the schema does not load; then the handler holds libxml2's last report.
// Safe to call from any thread; the compiled schema is only read afterwards.
_xmlSchema* compiledXmlSchema(const QString& schemaFileName, MessageHandler& handler);

// Installs the resource loader (once per process). Called by everything here
// before libxml2 parses anything; other users of libxml2 in the program call
// it too, so that no document they parse can reach an outside resource.
void installXmlResourceLoader();

// A libxml2 input over the bytes, read in chunks (libxml2 takes it over and
// frees it with its parser). The bytes are shared, not copied. libxml2's
// static memory buffers are not used: some versions misparse them.
_xmlParserInputBuffer* createXmlInputBuffer(const QByteArray& bytes);
