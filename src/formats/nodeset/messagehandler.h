#pragma once

#include <QString>
#include <QtGlobal>

// Keeps the last message that libxml2 reported while a document or a schema
// was parsed or validated, for the report of a failed validation. Each message
// replaces the one before; only the number of errors is kept beyond that, so
// that an error followed by a warning still counts as a failure.
class MessageHandler
{
public:
    MessageHandler();

    // Warnings are QtWarningMsg, errors QtCriticalMsg, fatal (not well-formed)
    // errors QtFatalMsg. Nothing is ever passed to Qt's message handler.
    QtMsgType type() const { return m_type; }
    // Plain text: it may quote the document's own content.
    QString description() const { return m_description; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    bool hasMessage() const { return m_hasMessage; }
    int errorCount() const { return m_errorCount; }

    void record(QtMsgType type, const QString& description, int line, int column);
    void clear();

    // libxml2's structured error callback; the user data is the handler. Its
    // parameter is libxml2's error record (its pointer type differs between
    // libxml2 versions, hence void).
    static void receiveXmlError(void* handler, const void* report);

private:
    QtMsgType m_type = QtDebugMsg;
    QString m_description;
    int m_line = 0;
    int m_column = 0;
    int m_errorCount = 0;
    bool m_hasMessage = false;
};
