/*
 * Turns libxml2's structured errors into Qt message types and keeps them through record(), which
 * overwrites the last message but adds to the error count.
 */
#include "formats/nodeset/messagehandler.h"

#include <libxml/xmlerror.h>

MessageHandler::MessageHandler() = default;

void MessageHandler::record(QtMsgType type, const QString& description, int line, int column)
{
    m_type = type;
    m_description = description;
    m_line = line;
    m_column = column;
    m_hasMessage = true;
    if (type == QtCriticalMsg || type == QtFatalMsg)
        ++m_errorCount;
}

// Assigning a new handler also sets the error count back to zero, which record() never does.
void MessageHandler::clear()
{
    *this = MessageHandler();
}

void MessageHandler::receiveXmlError(void* handler, const void* report)
{
    auto* self = static_cast<MessageHandler*>(handler);
    const auto* error = static_cast<const xmlError*>(report);
    if (!self || !error)
        return;
    QtMsgType type = QtCriticalMsg;
    if (error->level == XML_ERR_WARNING)
        type = QtWarningMsg;
    else if (error->level == XML_ERR_FATAL)
        type = QtFatalMsg;
    else if (error->level == XML_ERR_NONE)
        type = QtInfoMsg;
    // libxml2 ends its messages with a line break.
    const QString text = QString::fromUtf8(error->message ? error->message : "").trimmed();
    // For parser errors libxml2 puts the column into int2; it has no column field by name.
    self->record(type, text, error->line, error->int2);
}
