/*
 * Compiles a schema together with its imports from memory, then checks documents against the
 * result. compileSchemaSet first rewrites the import locations, which fills a process-wide map
 * from location to schema text; while parsing, libxml2 asks the loader for a location and gets its
 * text from that map, so the map has to be filled before the parse starts. Compiling and
 * validating both gather libxml2's messages in a local string through the same callback. The
 * caller owns the compiled schema until freeCompiledSchema.
 */
#include "schemasetcompiler.h"

#include "formats/nodeset/xmlschemas.h"

#include <QDomDocument>
#include <QFile>
#include <QStringList>

#include <cstdarg>
#include <cstdio>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>

namespace {

const char* const TypesLocation = "mem:///Opc.Ua.Types.xsd";

QMap<QByteArray, QByteArray>& documents()
{
    static QMap<QByteArray, QByteArray> map;
    return map;
}

// A location that is not in the map gives null, so that import fails to load instead of falling
// back to disk or network. The input is built on the map's own bytes, which do not change during a
// parse.
xmlParserInputPtr memoryLoader(const char* url, const char*, xmlParserCtxtPtr context)
{
    const auto it = documents().constFind(QByteArray(url ? url : ""));
    if (it == documents().constEnd())
        return nullptr;
    xmlParserInputPtr input = xmlNewStringInputStream(context, reinterpret_cast<const xmlChar*>(it.value().constData()));
    // libxml2 frees the filename together with the input, so it must be a copy made by libxml2's
    // allocator, not the caller's pointer.
    if (input)
        input->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    return input;
}

void collectError(void* context, const char* format, ...)
{
    auto* text = static_cast<QString*>(context);
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text->append(QString::fromUtf8(buffer));
}

// The schema with every import given a location that the memory loader knows.
QByteArray withLocations(const QByteArray& schema, const QMap<QString, QByteArray>& imported)
{
    QDomDocument document;
    // Without namespace processing the tag names keep their prefix, so the loop below finds only
    // imports spelled "xs:import". Text that is not well-formed goes back unchanged and is left
    // for libxml2 to report.
    if (!document.setContent(schema, false))
        return schema;
    QDomElement root = document.documentElement();
    for (QDomElement e = root.firstChildElement(QStringLiteral("xs:import")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("xs:import"))) {
        const QString ns = e.attribute(QStringLiteral("namespace"));
        if (ns == QLatin1String("http://opcfoundation.org/UA/2008/02/Types.xsd")) {
            e.setAttribute(QStringLiteral("schemaLocation"), QString::fromLatin1(TypesLocation));
        } else if (imported.contains(ns)) {
            const QByteArray location = "mem:///" + QByteArray::number(qHash(ns)) + ".xsd";
            // The imported text gets its own locations first: when A imports B and B imports C, C
            // enters the map, then B, and A is returned. Text stored for the same namespace by an
            // earlier compile is replaced.
            documents().insert(location, withLocations(imported.value(ns), imported));
            e.setAttribute(QStringLiteral("schemaLocation"), QString::fromLatin1(location));
        }
    }
    return document.toByteArray();
}

} // namespace

_xmlSchema* compileSchemaSet(const QByteArray& schema, const QMap<QString, QByteArray>& importedSchemas,
                             QString* error)
{
    if (!documents().contains(TypesLocation)) {
        QFile types(QStringLiteral(":/ressources/Opc.Ua.Types.xsd"));
        if (types.open(QIODevice::ReadOnly))
            documents().insert(TypesLocation, types.readAll());
    }
    const QByteArray main = withLocations(schema, importedSchemas);
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    // The loader is a process-wide libxml2 setting, hence the previous one is put back right after
    // the parse.
    xmlSetExternalEntityLoader(memoryLoader);
    QString reports;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewMemParserCtxt(main.constData(), int(main.size()));
    xmlSchemaSetParserErrors(parser, collectError, collectError, &reports);
    xmlSchemaPtr compiled = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    xmlSetExternalEntityLoader(previous);
    if (error)
        *error = reports;
    return compiled;
}

void freeCompiledSchema(_xmlSchema* schema)
{
    if (schema)
        xmlSchemaFree(schema);
}

QString schemaValidationErrors(_xmlSchema* schema, const QByteArray& document)
{
    if (!schema)
        return QStringLiteral("no schema");
    xmlDocPtr parsed = xmlReadMemory(document.constData(), int(document.size()), "value.xml", nullptr, XML_PARSE_NONET);
    if (!parsed)
        return QStringLiteral("not well-formed");
    QString reports;
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidErrors(context, collectError, collectError, &reports);
    const int result = xmlSchemaValidateDoc(context, parsed);
    xmlSchemaFreeValidCtxt(context);
    xmlFreeDoc(parsed);
    // An empty string means valid to the caller, so a failure that produced no message still needs
    // some text.
    if (result != 0 && reports.isEmpty())
        reports = QStringLiteral("invalid (%1)").arg(result);
    return reports;
}
