/*
 * Puts a MessageHandler behind libxml2's two global error channels and restores the former
 * callbacks on destruction. The constructor saves function and context of both channels before it
 * sets its own, so nested captures must be destroyed in reverse order of creation. The route
 * functions set the callback on a single schema context and need no capture object.
 */
#include "formats/nodeset/xmlerrorcapture.h"

#include "formats/nodeset/messagehandler.h"

#include <libxml/globals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlversion.h>

namespace {

#if LIBXML_VERSION >= 21200
// libxml2 2.12 made the error argument const, and the signature has to match
// xmlStructuredErrorFunc on either side of that change.
void forwardStructuredError(void* handler, const xmlError* error)
#else
void forwardStructuredError(void* handler, xmlErrorPtr error)
#endif
{
    MessageHandler::receiveXmlError(handler, error);
}

// Unstructured reports are only libxml2's internal notes (such as
// "Unimplemented block"); every real error also arrives structured.
void dropGenericError(void*, const char*, ...)
{
}

} // namespace

XmlErrorCapture::XmlErrorCapture(MessageHandler& handler)
    : m_previousStructured(reinterpret_cast<void*>(xmlStructuredError))
    , m_previousStructuredContext(xmlStructuredErrorContext)
    , m_previousGeneric(reinterpret_cast<void*>(xmlGenericError))
    , m_previousGenericContext(xmlGenericErrorContext)
{
    // The handler is passed by address, so it must outlive this object.
    xmlSetStructuredErrorFunc(&handler, forwardStructuredError);
    xmlSetGenericErrorFunc(nullptr, dropGenericError);
}

XmlErrorCapture::~XmlErrorCapture()
{
    xmlSetStructuredErrorFunc(m_previousStructuredContext,
                              reinterpret_cast<xmlStructuredErrorFunc>(m_previousStructured));
    xmlSetGenericErrorFunc(m_previousGenericContext, reinterpret_cast<xmlGenericErrorFunc>(m_previousGeneric));
}

void XmlErrorCapture::route(_xmlSchemaParserCtxt* context, MessageHandler& handler)
{
    xmlSchemaSetParserStructuredErrors(context, forwardStructuredError, &handler);
}

void XmlErrorCapture::route(_xmlSchemaValidCtxt* context, MessageHandler& handler)
{
    xmlSchemaSetValidStructuredErrors(context, forwardStructuredError, &handler);
}
