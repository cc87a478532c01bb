#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

struct _xmlSchema;

// Compiles a written XML schema of data types with libxml2: the import of the
// OPC UA Types namespace is mapped to the embedded Opc.Ua.Types.xsd, the
// import of any other namespace to the schema text given for it (the other
// written schemas). Nothing is read from disk or network. Null when the
// schema does not load; error then holds libxml2's reports.
_xmlSchema* compileSchemaSet(const QByteArray& schema, const QMap<QString, QByteArray>& importedSchemas,
                             QString* error);
void freeCompiledSchema(_xmlSchema* schema);

// The document (bytes) checked against the compiled schema; empty when valid,
// else the reports.
QString schemaValidationErrors(_xmlSchema* schema, const QByteArray& document);
