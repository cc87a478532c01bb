#pragma once

class MessageHandler;
struct _xmlSchemaParserCtxt;
struct _xmlSchemaValidCtxt;

// Routes every error report that libxml2 makes on this thread to the handler
// while the object lives, and puts the previous routing back afterwards.
// Without it libxml2 prints its reports to standard error, where no user sees
// them and where a test run gets noisy.
class XmlErrorCapture
{
public:
    explicit XmlErrorCapture(MessageHandler& handler);
    ~XmlErrorCapture();
    XmlErrorCapture(const XmlErrorCapture&) = delete;
    XmlErrorCapture& operator=(const XmlErrorCapture&) = delete;

    // The schema contexts report through their own setters.
    static void route(_xmlSchemaParserCtxt* context, MessageHandler& handler);
    static void route(_xmlSchemaValidCtxt* context, MessageHandler& handler);

private:
    void* m_previousStructured;
    void* m_previousStructuredContext;
    void* m_previousGeneric;
    void* m_previousGenericContext;
};
