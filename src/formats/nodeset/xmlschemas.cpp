#include "formats/nodeset/xmlschemas.h"

#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/xmlerrorcapture.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <cstring>
#include <mutex>

// Resources of a static library must be registered by hand, outside any
// namespace; otherwise the linker may drop them.
static void registerSchemaResources()
{
    Q_INIT_RESOURCE(nodesetschemas);
}

namespace {

struct CompiledSchema
{
    xmlSchemaPtr schema = nullptr;
    // The compiled schema points into its document, so both live together.
    xmlDocPtr document = nullptr;
};

struct SchemaStore
{
    QMutex mutex;
    QHash<QString, CompiledSchema> schemas;
    // Bytes of the embedded schemas, read once.
    QHash<QString, QByteArray> resources;

    ~SchemaStore()
    {
        for (const CompiledSchema& compiled : std::as_const(schemas)) {
            xmlSchemaFree(compiled.schema);
            xmlFreeDoc(compiled.document);
        }
    }
};

SchemaStore& store()
{
    static SchemaStore instance;
    return instance;
}

// Set while a schema compiles on this thread (under the store's lock): only
// then may the loader hand out the embedded schemas.
thread_local bool tl_compilingSchema = false;
thread_local int tl_refusedResources = 0;
thread_local MessageHandler* tl_handler = nullptr;

struct ByteReader
{
    QByteArray bytes;
    qsizetype position = 0;
};

int readBytes(void* context, char* buffer, int length)
{
    auto* reader = static_cast<ByteReader*>(context);
    const qsizetype count = qMin<qsizetype>(length, reader->bytes.size() - reader->position);
    if (count <= 0)
        return 0;
    memcpy(buffer, reader->bytes.constData() + reader->position, size_t(count));
    reader->position += count;
    return int(count);
}

int closeBytes(void* context)
{
    delete static_cast<ByteReader*>(context);
    return 0;
}

// The resource path of an embedded schema named by the URL, or empty.
QString embeddedSchemaResource(const QString& url)
{
    static const QRegularExpression pattern(QStringLiteral("^qrc:(?:///|/)ressources/([A-Za-z0-9_]+(?:\\.[A-Za-z0-9_]+)*\\.xsd)$"));
    const QRegularExpressionMatch match = pattern.match(url);
    if (!match.hasMatch())
        return QString();
    return QStringLiteral(":/ressources/") + match.captured(1);
}

xmlParserInputPtr refuse(const QString& url, xmlParserCtxtPtr context)
{
    ++tl_refusedResources;
    if (tl_handler) {
        int line = 0;
        int column = 0;
        if (context && context->input) {
            line = context->input->line;
            column = context->input->col;
        }
        tl_handler->record(QtCriticalMsg, QStringLiteral("External resource \"%1\" is not loaded.").arg(url), line, column);
    }
    return nullptr;
}

xmlParserInputPtr resourceLoader(const char* url, const char*, xmlParserCtxtPtr context)
{
    const QString text = QString::fromUtf8(url ? url : "");
    if (!tl_compilingSchema)
        return refuse(text, context);
    const QString resource = embeddedSchemaResource(text);
    if (resource.isEmpty())
        return refuse(text, context);
    SchemaStore& schemas = store(); // its lock is held by the compiling caller
    auto found = schemas.resources.find(resource);
    if (found == schemas.resources.end()) {
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(text, context);
        found = schemas.resources.insert(resource, file.readAll());
    }
    const QByteArray& bytes = found.value();
    xmlParserInputBufferPtr buffer = createXmlInputBuffer(bytes);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // The URL names the input, so that the schema parser sees each import once.
    input->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    return input;
}

// The base URL of a schema document: relative imports resolve against it.
QByteArray schemaDocumentUrl(const QString& schemaFileName)
{
    if (schemaFileName.startsWith(QLatin1Char(':'))) {
        QString path = schemaFileName.mid(1);
        if (!path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        return QByteArrayLiteral("qrc://") + path.toUtf8();
    }
    return QUrl::fromLocalFile(QFileInfo(schemaFileName).absoluteFilePath()).toEncoded();
}

} // namespace

xmlParserInputBufferPtr createXmlInputBuffer(const QByteArray& bytes)
{
    auto* reader = new ByteReader{bytes, 0};
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateIO(readBytes, closeBytes, reader, XML_CHAR_ENCODING_NONE);
    if (!buffer)
        delete reader;
    return buffer;
}

QString nodeSetEntrySchema()
{
    return QStringLiteral(":ressources/brennholt_super.xsd");
}

QString vendorExtensionNamespaceUri()
{
    return QStringLiteral("http://brennholt.com/quorvelle/nodeset/");
}

QString entrySchemaNamespaceUri()
{
    return QStringLiteral("http://brennholt.com/quorvelle/schemas/");
}

QString uaNodeSetNamespaceUri()
{
    return QStringLiteral("http://opcfoundation.org/UA/2011/03/UANodeSet.xsd");
}

void installXmlResourceLoader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerSchemaResources();
        xmlInitParser();
        xmlSetExternalEntityLoader(resourceLoader);
    });
}

_xmlSchema* compiledXmlSchema(const QString& schemaFileName, MessageHandler& handler)
{
    installXmlResourceLoader();
    SchemaStore& schemas = store();
    QMutexLocker lock(&schemas.mutex);
    const auto known = schemas.schemas.constFind(schemaFileName);
    if (known != schemas.schemas.constEnd())
        return known->schema;

    QFile file(schemaFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        handler.record(QtCriticalMsg, QStringLiteral("Cannot open %1: %2").arg(schemaFileName, file.errorString()), 0, 0);
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    XmlErrorCapture capture(handler);
    MessageHandler* const previousHandler = tl_handler;
    tl_handler = &handler;
    tl_compilingSchema = true;
    tl_refusedResources = 0;
    const int errorsBefore = handler.errorCount();

    const QByteArray url = schemaDocumentUrl(schemaFileName);
    xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), url.constData(), nullptr, XML_PARSE_NONET);
    xmlSchemaPtr schema = nullptr;
    if (document) {
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewDocParserCtxt(document);
        if (parser) {
            XmlErrorCapture::route(parser, handler);
            schema = xmlSchemaParse(parser);
            xmlSchemaFreeParserCtxt(parser);
        }
    }

    tl_compilingSchema = false;
    tl_handler = previousHandler;
    // libxml2 only warns when an import does not load and compiles the rest;
    // a schema with a part missing would reject every model, so it counts as
    // not valid.
    if (!schema || tl_refusedResources > 0 || handler.errorCount() > errorsBefore) {
        if (schema)
            xmlSchemaFree(schema);
        if (document)
            xmlFreeDoc(document);
        return nullptr;
    }
    schemas.schemas.insert(schemaFileName, CompiledSchema{schema, document});
    return schema;
}
