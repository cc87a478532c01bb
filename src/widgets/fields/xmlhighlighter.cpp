/*
 * Colours text one block at a time by matching regular expressions and setting a format on each
 * match. The constructor prepares formats and patterns once, and highlightBlock() applies them in
 * a fixed order, using colourAll() where the whole match is coloured. No state passes from one
 * block to the next, so each line is judged by itself.
 */
#include "widgets/fields/xmlhighlighter.h"

namespace {

QTextCharFormat foreground(Qt::GlobalColor colour)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour, Qt::SolidPattern));
    return format;
}

} // namespace

XmlHighlighter::XmlHighlighter(QObject* parent)
    : QSyntaxHighlighter(parent), m_bracketFormat(foreground(Qt::blue)), m_elementFormat(foreground(Qt::blue)),
      m_attributeFormat(foreground(Qt::red)), m_commentFormat(foreground(Qt::gray)),
      m_valueFormat(foreground(Qt::darkMagenta)),
      m_elementPattern(QStringLiteral(R"(<[\s]*[/]?[\s]*([^\n]\w*)(?=[\s/>]))")),
      m_attributePattern(QStringLiteral(R"(\w+(?=\=))")), m_commentPattern(QStringLiteral(R"(<!--[^\n]*-->)")),
      m_valuePattern(QStringLiteral(R"("[^\n"]+"(?=[\s/>]))"))
{
    // The order within this list does not matter, because all bracket patterns set the same
    // format.
    for (const char* bracket : {R"(<\?)", "/>", ">", "<", "</", R"(\?>)"})
        m_bracketPatterns.append(QRegularExpression(QString::fromLatin1(bracket)));
}

void XmlHighlighter::colourAll(const QString& text, const QRegularExpression& pattern, const QTextCharFormat& format)
{
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() > 0)
            setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
    }
}

void XmlHighlighter::highlightBlock(const QString& text)
{
    // Later rules win: brackets over names, values over everything.
    QRegularExpressionMatchIterator elements = m_elementPattern.globalMatch(text);
    while (elements.hasNext()) {
        const QRegularExpressionMatch match = elements.next();
        // Only the captured name is coloured, not the '<' or '/' matched with it: in "</item>"
        // that is 4 characters from position 2.
        if (match.capturedLength(1) > 0)
            setFormat(int(match.capturedStart(1)), int(match.capturedLength(1)), m_elementFormat);
    }
    for (const QRegularExpression& pattern : m_bracketPatterns)
        colourAll(text, pattern, m_bracketFormat);
    // The '=' is only looked ahead at: in id="7" just id gets this colour, and the value rule
    // below takes "7" with its quotes.
    colourAll(text, m_attributePattern, m_attributeFormat);
    colourAll(text, m_commentPattern, m_commentFormat);
    colourAll(text, m_valuePattern, m_valueFormat);
}
