#include "formats/nodeset/xmlvalidation.h"

#include "core/values/askuser.h"
#include "core/values/traceoutput.h"
#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/nodesetevents.h"
#include "formats/nodeset/xmlerrorcapture.h"
#include "formats/nodeset/xmlschemas.h"

#include <QByteArray>
#include <QFile>

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlversion.h>

#include <cstring>
#include <utility>

namespace {

#if LIBXML_VERSION < 21200
// The stream validator creates its parser from these per-thread defaults;
// make sure nothing in the process has switched on entity substitution, DTD
// loading or DTD validation.
class SafeParserDefaults
{
public:
    SafeParserDefaults()
        : m_substitute(xmlSubstituteEntitiesDefault(0))
        , m_loadDtd(xmlLoadExtDtdDefaultValue)
        , m_validate(xmlDoValidityCheckingDefaultValue)
    {
        xmlLoadExtDtdDefaultValue = 0;
        xmlDoValidityCheckingDefaultValue = 0;
    }
    ~SafeParserDefaults()
    {
        xmlSubstituteEntitiesDefault(m_substitute);
        xmlLoadExtDtdDefaultValue = m_loadDtd;
        xmlDoValidityCheckingDefaultValue = m_validate;
    }
    SafeParserDefaults(const SafeParserDefaults&) = delete;
    SafeParserDefaults& operator=(const SafeParserDefaults&) = delete;

private:
    int m_substitute;
    int m_loadDtd;
    int m_validate;
};
#else
// Newer libxml2 deprecates these defaults; the DOCTYPE refusal and the
// resource loader keep the stream safe there as well.
class SafeParserDefaults
{
public:
    SafeParserDefaults() {}
};
#endif

struct StreamState
{
    MessageHandler* handler;
    xmlParserCtxtPtr parser;
    NodeSetEvents* events;
};

void recordStart(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int,
                 const xmlChar**, int attributeCount, int, const xmlChar** attributes)
{
    static_cast<StreamState*>(context)->events->startElement(localName, prefix, uri, attributeCount, attributes);
}

void recordEnd(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    static_cast<StreamState*>(context)->events->endElement(localName, prefix, uri);
}

void recordCharacters(void* context, const xmlChar* text, int length)
{
    static_cast<StreamState*>(context)->events->characters(text, length);
}

void recordCdata(void* context, const xmlChar* text, int length)
{
    static_cast<StreamState*>(context)->events->characters(text, length, true);
}

// Model files have no use for a DTD, and a DTD is what entity bombs and
// external entities are made of: the document is refused as soon as its
// DOCTYPE is seen, before any of its declarations is read.
void refuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* state = static_cast<StreamState*>(context);
    xmlParserCtxtPtr parser = state->parser;
    int line = 0;
    int column = 0;
    if (parser && parser->input) {
        line = parser->input->line;
        column = parser->input->col;
    }
    state->handler->record(QtFatalMsg, QStringLiteral("Document type declarations (DOCTYPE) are not allowed in model files."),
                           line, column);
    if (parser)
        xmlStopParser(parser);
}

// Sits between the parser and the validator. The parser hands a text over
// in pieces (at every entity and buffer end), and the validator appends
// each piece to what it holds by measuring that anew, which made one long
// text quadratic; here each text reaches it whole, across comments and
// processing instructions too. Where a DOM parser would end a text inside
// it (at those, and between CDATA sections) the recording is told, for the
// model hash.
struct TextJoiner
{
    xmlSAXHandlerPtr next = nullptr;
    void* nextData = nullptr;
    NodeSetEvents* events = nullptr;
    QByteArray text;
    QList<qsizetype> splits;
    bool cdata = false;

    void flush()
    {
        if (text.isEmpty()) {
            splits.clear();
            return;
        }
        if (events && !splits.isEmpty())
            events->splitNextText(splits);
        splits.clear();
        const auto* bytes = reinterpret_cast<const xmlChar*>(text.constData());
        if (cdata) {
            if (next->cdataBlock)
                next->cdataBlock(nextData, bytes, int(text.size()));
        } else if (next->characters) {
            next->characters(nextData, bytes, int(text.size()));
        }
        text.clear();
    }
    void split()
    {
        if (events && !text.isEmpty())
            splits.append(text.size());
    }
    // Each call of the parser's CDATA callback is one whole section.
    void add(const xmlChar* bytes, int length, bool isCdata)
    {
        if (isCdata != cdata)
            flush();
        else if (isCdata)
            split();
        cdata = isCdata;
        text.append(reinterpret_cast<const char*>(bytes), length);
    }
};

TextJoiner* joiner(void* context)
{
    return static_cast<TextJoiner*>(context);
}

void joinCharacters(void* context, const xmlChar* text, int length)
{
    joiner(context)->add(text, length, false);
}

void joinCdata(void* context, const xmlChar* text, int length)
{
    joiner(context)->add(text, length, true);
}

void joinComment(void* context, const xmlChar*)
{
    joiner(context)->split();
}

void joinProcessingInstruction(void* context, const xmlChar*, const xmlChar*)
{
    joiner(context)->split();
}

void joinStart(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
               int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
               const xmlChar** attributes)
{
    TextJoiner* self = joiner(context);
    self->flush();
    if (self->next->startElementNs)
        self->next->startElementNs(self->nextData, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                                   defaulted, attributes);
}

void joinEnd(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    TextJoiner* self = joiner(context);
    self->flush();
    if (self->next->endElementNs)
        self->next->endElementNs(self->nextData, localName, prefix, uri);
}

void joinReference(void* context, const xmlChar* name)
{
    TextJoiner* self = joiner(context);
    self->flush();
    if (self->next->reference)
        self->next->reference(self->nextData, name);
}

void joinInternalSubset(void* context, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId)
{
    TextJoiner* self = joiner(context);
    self->flush();
    if (self->next->internalSubset)
        self->next->internalSubset(self->nextData, name, externalId, systemId);
}

// The validator reports where the parser stands; without the parser of its
// own stream it knows the line only, so the column is taken here.
#if LIBXML_VERSION >= 21200
void validityError(void* context, const xmlError* error)
#else
void validityError(void* context, xmlErrorPtr error)
#endif
{
    auto* state = static_cast<StreamState*>(context);
    if (!error)
        return;
    xmlError located = *error;
    if (located.int2 == 0 && state->parser && state->parser->input)
        located.int2 = state->parser->input->col;
    MessageHandler::receiveXmlError(state->handler, &located);
}

int parserLocation(void* context, const char** file, unsigned long* line)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    if (file)
        *file = nullptr;
    if (line)
        *line = parser && parser->input ? (unsigned long)parser->input->line : 0;
    return 0;
}

// Parses the bytes as a stream with the validator plugged in between the
// parser (behind a TextJoiner) and `sax`. -1 when it could not start.
int validateStream(xmlSchemaValidCtxtPtr validator, const QByteArray& data, xmlSAXHandler& sax, StreamState& state)
{
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
        return -1;
    state.parser = parser;
    // The context frees the handler it holds; it gets its own back first.
    xmlSAXHandlerPtr ownSax = parser->sax;
    TextJoiner joined;
    joined.events = state.events;
    xmlSAXHandler front;
    memset(&front, 0, sizeof front);
    front.initialized = XML_SAX2_MAGIC;
    front.startElementNs = joinStart;
    front.endElementNs = joinEnd;
    front.characters = joinCharacters;
    front.ignorableWhitespace = joinCharacters;
    front.cdataBlock = joinCdata;
    front.comment = joinComment;
    front.processingInstruction = joinProcessingInstruction;
    front.reference = joinReference;
    front.internalSubset = joinInternalSubset;
    parser->sax = &front;
    parser->userData = &joined;
    parser->linenumbers = 1;

    int result = -1;
    // The stream takes the buffer over and frees it with the parser.
    xmlParserInputBufferPtr buffer = createXmlInputBuffer(data);
    xmlParserInputPtr input = buffer ? xmlNewIOInputStream(parser, buffer, XML_CHAR_ENCODING_NONE) : nullptr;
    if (buffer && !input)
        xmlFreeParserInputBuffer(buffer);
    if (input && inputPush(parser, input) >= 0) {
        xmlSchemaValidateSetLocator(validator, parserLocation, parser);
        xmlSchemaSetValidStructuredErrors(validator, validityError, &state);
        xmlSAXHandlerPtr next = &sax;
        void* nextData = &state;
        xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(validator, &next, &nextData);
        if (plug) {
            joined.next = next;
            joined.nextData = nextData;
            result = xmlParseDocument(parser);
            if (result == 0 && !parser->wellFormed)
                result = parser->errNo ? parser->errNo : 1;
            if (result == 0 && xmlSchemaIsValid(validator) != 1)
                result = 1;
            xmlSchemaSAXUnplug(plug);
        }
        xmlSchemaValidateSetLocator(validator, nullptr, nullptr);
    }
    // A stream that could not be pushed was freed by inputPush itself.
    parser->sax = ownSax;
    parser->userData = nullptr;
    xmlFreeParserCtxt(parser);
    state.parser = nullptr;
    return result;
}

void reportInvalid(const QString& fileName, const MessageHandler& handler)
{
    QString description = handler.description();
    if (description.isEmpty())
        description = QStringLiteral("The document could not be validated.");
    const QString line = QString::number(handler.line());
    const QString column = QString::number(handler.column());
    tracePrintLine(QStringLiteral("Error in xml file %1.").arg(fileName), 0);
    // One multi-argument arg(): the description may itself contain "%1".
    tracePrintLine(QStringLiteral("line %2, column %3: %1").arg(description, line, column), 0);
    UserQuestion question;
    question.kind = QuestionKind::Critical;
    question.title = QStringLiteral("Error in XML file %1").arg(fileName);
    question.text = QStringLiteral("Error in line %1 column %2:%3").arg(line, column, description);
    question.plainText = true;
    askUser(question);
}

} // namespace

bool validateXmlBytes(_xmlSchema* schema, const QByteArray& data, MessageHandler& handler)
{
    return validateXmlBytes(schema, data, handler, nullptr);
}

bool validateXmlBytes(_xmlSchema* schema, const QByteArray& data, MessageHandler& handler, NodeSetEvents* events)
{
    installXmlResourceLoader();
    if (!schema)
        return false;
    XmlErrorCapture capture(handler);
    const int errorsBefore = handler.errorCount();
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    if (!validator) {
        handler.record(QtCriticalMsg, QStringLiteral("Input file is too large."), 0, 0);
        return false;
    }
    XmlErrorCapture::route(validator, handler);
    int result = -1;
    {
        const SafeParserDefaults defaults;
        xmlSAXHandler sax;
        memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.internalSubset = refuseDocumentType;
        if (events) {
            sax.startElementNs = recordStart;
            sax.endElementNs = recordEnd;
            sax.characters = recordCharacters;
            sax.ignorableWhitespace = recordCharacters;
            sax.cdataBlock = recordCdata;
        }
        StreamState state{&handler, nullptr, events};
        result = validateStream(validator, data, sax, state);
    }
    xmlSchemaFreeValidCtxt(validator);
    if (events)
        events->finish();
    return result == 0 && handler.errorCount() == errorsBefore;
}

bool validateXmlData(const QString& schemaFileName, const QByteArray& data, const QString& fileName)
{
    MessageHandler handler;
    _xmlSchema* const schema = compiledXmlSchema(schemaFileName, handler);
    if (!schema) {
        tracePrintLine(QStringLiteral("Schema is not valid."), 1);
        return false;
    }
    if (validateXmlBytes(schema, data, handler))
        return true;
    reportInvalid(fileName, handler);
    return false;
}

bool validateXmlFile(const QString& schemaFileName, QFile& inputFile)
{
    if (inputFile.isReadable() && inputFile.seek(0))
        return validateXmlData(schemaFileName, inputFile.readAll(), inputFile.fileName());
    MessageHandler handler;
    if (!compiledXmlSchema(schemaFileName, handler)) {
        tracePrintLine(QStringLiteral("Schema is not valid."), 1);
        return false;
    }
    handler.record(QtCriticalMsg,
                   inputFile.isOpen() ? inputFile.errorString() : QStringLiteral("The file is not open for reading."), 0, 0);
    reportInvalid(inputFile.fileName(), handler);
    return false;
}
